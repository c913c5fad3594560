// The toolkit's named constants, with the values the original language gives
// them, so that the program's code can use the familiar names.
#pragma once

namespace ui {

// Form.Show styles.
enum ShowStyle : int { vbModeless = 0, vbModal = 1 };

// Why a form unloads (QueryUnload's UnloadMode).
enum UnloadMode : int {
  vbFormControlMenu = 0,  // the user closed the window
  vbFormCode = 1,         // Unload from code
  vbAppWindows = 2,
  vbAppTaskManager = 3,
  vbFormMDIForm = 4,
  vbFormOwner = 5,  // the owner form is unloading
};

enum WindowStateValue : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

enum MousePointerValue : int {
  vbDefault = 0,
  vbArrow = 1,
  vbCrosshair = 2,
  vbIbeam = 3,
  vbSizePointer = 5,
  vbSizeNESW = 6,
  vbSizeNS = 7,
  vbSizeNWSE = 8,
  vbSizeWE = 9,
  vbUpArrow = 10,
  vbHourglass = 11,
  vbNoDrop = 12,
  vbArrowHourglass = 13,
  vbArrowQuestion = 14,
  vbSizeAll = 15,
  vbCustom = 99,
};

// MsgBox buttons, icons and options (added together).
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbApplicationModal = 0,
  vbSystemModal = 4096,
  vbMsgBoxSetForeground = 65536,
  vbMsgBoxRight = 524288,
  // Ours: a Yes/No question whose No leaves everything as it was, so that
  // Esc and the window's close box answer No. Without it a Yes/No question
  // waits for a button.
  kMsgBoxEscapeNo = 1 << 24,
  // Ours: a Yes/No question asked for each of a series of items, whose No
  // passes over the item: Esc and the window's close box answer vbCancel,
  // which is none of its buttons, and which stops the series.
  kMsgBoxEscapeCancel = 1 << 25,
};

// MsgBox answers.
enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

// CheckBox values.
enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// Text alignment of labels and text boxes.
enum AlignmentValue : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

enum ScrollBarsValue : int { vbSBNone = 0, vbHorizontal = 1, vbVertical = 2, vbBoth = 3 };

enum BackStyleValue : int { vbTransparent = 0, vbOpaque = 1 };

// Form border styles.
enum FormBorderStyle : int {
  vbBSNone = 0,
  vbFixedSingle = 1,
  vbSizable = 2,
  vbFixedDialog = 3,
  vbFixedToolWindow = 4,
  vbSizableToolWindow = 5,
};

// Start-up position of a form.
enum StartUpPositionValue : int {
  vbStartUpManual = 0,
  vbStartUpOwner = 1,
  vbStartUpScreen = 2,
  vbStartUpWindowsDefault = 3,
};

// Shape control shapes.
enum ShapeValue : int {
  vbShapeRectangle = 0,
  vbShapeSquare = 1,
  vbShapeOval = 2,
  vbShapeCircle = 3,
  vbShapeRoundedRectangle = 4,
  vbShapeRoundedSquare = 5,
};

// Fill styles of shapes and drawing surfaces.
enum FillStyleValue : int {
  vbFSSolid = 0,
  vbFSTransparent = 1,
  vbHorizontalLine = 2,
  vbVerticalLine = 3,
  vbUpwardDiagonal = 4,
  vbDownwardDiagonal = 5,
  vbCross = 6,
  vbDiagonalCross = 7,
};

// Line styles (DrawStyle, BorderStyle of Shape and Line).
enum DrawStyleValue : int {
  vbSolid = 0,
  vbDash = 1,
  vbDot = 2,
  vbDashDot = 3,
  vbDashDotDot = 4,
  vbInvisible = 5,
  vbInsideSolid = 6,
};

// DrawMode raster operations (the common ones).
enum DrawModeValue : int {
  vbBlackness = 1,
  vbNotMergePen = 2,
  vbInvert = 6,
  vbXorPen = 7,
  vbMergePen = 15,
  vbCopyPen = 13,
  vbWhiteness = 16,
};

// Scale modes of drawing surfaces.
enum ScaleModeValue : int {
  vbUser = 0,
  vbTwips = 1,
  vbPoints = 2,
  vbPixels = 3,
  vbCharacters = 4,
  vbInches = 5,
  vbMillimeters = 6,
  vbCentimeters = 7,
  vbHimetric = 8,
};

// Drag actions and DragOver states.
enum DragAction : int { vbCancelDrag = 0, vbBeginDrag = 1, vbEndDrag = 2 };
enum DragOverState : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };

// PopupMenu flags.
enum PopupMenuFlags : int {
  vbPopupMenuLeftAlign = 0,
  vbPopupMenuCenterAlign = 4,
  vbPopupMenuRightAlign = 8,
  vbPopupMenuLeftButton = 0,
  vbPopupMenuRightButton = 2,
};

// Printer orientation.
enum PrinterOrientation : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

// Clipboard formats.
enum ClipboardFormat : int { vbCFText = 1, vbCFBitmap = 2, vbCFMetafile = 3, vbCFDIB = 8 };

// Common dialog flags (the ones a program sets).
enum CommonDialogFlags : long {
  cdlOFNReadOnly = 0x1,
  cdlOFNOverwritePrompt = 0x2,
  cdlOFNHideReadOnly = 0x4,
  cdlOFNNoChangeDir = 0x8,
  cdlOFNAllowMultiselect = 0x200,
  cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000,
  cdlOFNCreatePrompt = 0x2000,
  cdlOFNExplorer = 0x80000,
  cdlCCRGBInit = 0x1,
  cdlCCFullOpen = 0x2,
  cdlCFScreenFonts = 0x1,
  cdlCFEffects = 0x100,
};

// Key codes for KeyDown/KeyUp.
enum KeyCode : int {
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyReturn = 13,
  vbKeyShift = 16,
  vbKeyControl = 17,
  vbKeyMenu = 18,
  vbKeyPause = 19,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeyInsert = 45,
  vbKeyDelete = 46,
  vbKey0 = 48,
  vbKey1 = 49,
  vbKey2 = 50,
  vbKey3 = 51,
  vbKey4 = 52,
  vbKey5 = 53,
  vbKey6 = 54,
  vbKey7 = 55,
  vbKey8 = 56,
  vbKey9 = 57,
  vbKeyA = 65,
  vbKeyB = 66,
  vbKeyC = 67,
  vbKeyD = 68,
  vbKeyE = 69,
  vbKeyF = 70,
  vbKeyG = 71,
  vbKeyH = 72,
  vbKeyI = 73,
  vbKeyJ = 74,
  vbKeyK = 75,
  vbKeyL = 76,
  vbKeyM = 77,
  vbKeyN = 78,
  vbKeyO = 79,
  vbKeyP = 80,
  vbKeyQ = 81,
  vbKeyR = 82,
  vbKeyS = 83,
  vbKeyT = 84,
  vbKeyU = 85,
  vbKeyV = 86,
  vbKeyW = 87,
  vbKeyX = 88,
  vbKeyY = 89,
  vbKeyZ = 90,
  vbKeyF1 = 112,
  vbKeyF2 = 113,
  vbKeyF3 = 114,
  vbKeyF4 = 115,
  vbKeyF5 = 116,
  vbKeyF6 = 117,
  vbKeyF7 = 118,
  vbKeyF8 = 119,
  vbKeyF9 = 120,
  vbKeyF10 = 121,
  vbKeyF11 = 122,
  vbKeyF12 = 123,
  vbKeyNumlock = 144,
};

// Runtime error numbers raised by the window layer.
enum UiErrNum : long {
  kErrInvalidPropertyValue = 380,     // "Invalid property value"
  kErrInvalidPropertyIndex = 381,     // "Invalid property array index"
  kErrTextReadOnly = 383,             // "'Text' property is read-only"
  kErrControlArrayElement = 340,      // "Control array element 'n' doesn't exist"
  kErrObjectAlreadyLoaded = 360,      // "Object already loaded"
  kErrCantUnloadDesignControl = 362,  // "Can't unload controls created at design time"
  kErrObjectUnloaded = 364,           // "Object was unloaded"
  kErrCantMoveMinMax = 384,    // "A form can't be moved or sized while minimized or maximized"
  kErrFormAlreadyShown = 400,  // "Form already displayed; can't show modally"
  kErrInvalidPicture = 481,    // "Invalid picture"
  kErrCancelSelected = 32755,  // "Cancel was selected."
};

}  // namespace ui
