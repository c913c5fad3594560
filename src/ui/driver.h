// The driver: everything a real screen does for the window layer.
//
// Forms and controls are plain objects; a driver shows them, asks the user
// (message boxes, input boxes, file and colour dialogs), owns the clipboard,
// prints, opens files with the desktop's handlers, runs timers and the event
// loop, and knows the screen. The program holds one driver; the Qt driver
// puts the forms on a screen, the headless driver runs them in tests.
//
// Sizes and positions are in twips unless a name says pixels.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/constants.h"
#include "ui/control.h"

namespace ui {

class BusyWork;
struct BusyProgress;
class Form;
class Menu;
class Timer;
class CommonDialog;
class Picture;
struct PrintJob;

struct Extent {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

enum class DialogKind { Open, Save, Color, Font, Printer };

// A rectangle on the screen, in pixels; right and bottom are past its edge.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Holds(const PixelBox& o) const {
    return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
  }
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Where a control shows on the screen (Driver::PlaceOnScreen).
struct ScreenPlace {
  PixelBox whole;  // its rectangle
  PixelBox seen;   // the part of it that nothing cuts off
  // It lies in the scrolled inside of a window too large for the screen;
  // the places are those it has once scrolled into view.
  bool scrolls = false;
};

// Whether Driver::SavePicture writes `path` as a PNG image: its name ends
// in ".png", in any case.
inline bool PicturePathIsPng(std::string_view path) {
  if (path.size() < 4) return false;
  std::string_view ext = path.substr(path.size() - 4);
  const char* png = ".png";
  for (size_t i = 0; i < 4; ++i) {
    const char c = ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
    if (c != png[i]) return false;
  }
  return true;
}

// The answer Esc (or the window's close box) gives a message box of
// `buttons`: Cancel where there is one, OK in a box with OK alone, No in a
// Yes/No question marked kMsgBoxEscapeNo, Cancel in one marked
// kMsgBoxEscapeCancel; 0 where it gives none and the box waits for a
// button.
int EscapeAnswer(int buttons);

class Driver {
 public:
  virtual ~Driver() = default;

  // --- Message boxes, as the program calls them ---
  // Shows `prompt` with the buttons and icon of `buttons` (vbYesNo +
  // vbQuestion...) and returns the button pressed (vbYes...). An empty title
  // shows the application's title.
  int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::string_view title = {});
  // Asks for a line of text; Cancel gives "". x and y (twips) place the box,
  // -1 centres it.
  std::string InputBox(std::string_view prompt, std::string_view title = {},
                       std::string_view defaultText = {}, int x = -1, int y = -1);
  const std::string& AppTitle() const { return appTitle_; }
  void SetAppTitle(std::string title) { appTitle_ = std::move(title); }

  // --- Forms (called by Form) ---
  // Shows a form. For a modal show the call returns only when the form is
  // hidden or unloaded; the driver runs events meanwhile.
  virtual void ShowForm(Form& form, bool modal, Form* owner) = 0;
  virtual void HideForm(Form& form) = 0;
  // Brings a visible form to the front and gives it the focus.
  virtual void ActivateForm(Form& form) = 0;
  // The form unloaded: close its window and end its modal show.
  virtual void FormUnloaded(Form& form) = 0;
  // The form object is being destroyed (its controls are already gone).
  virtual void FormDestroyed(Form& form) = 0;
  virtual void FormChanged(Form& form, Prop what) = 0;
  // A control added to a loaded form at run time (a control-array member),
  // once fully built; and a control being destroyed (its derived parts are
  // already gone: use it only as an identity).
  virtual void ControlCreated(Control& control) = 0;
  virtual void ControlDestroyed(Control& control) = 0;
  // Shows a pop-up menu of `form` and returns the item chosen, or nullptr.
  virtual Menu* ShowPopupMenu(Form& form, Menu& menu, int flags, float x, float y,
                              Menu* boldItem) = 0;
  // Starts moving the form's window with the mouse.
  virtual void BeginFormMove(Form& form) = 0;
  // Drag of a control (vbBeginDrag, vbEndDrag, vbCancelDrag).
  virtual void ControlDrag(Control& control, int action) = 0;
  // The width and height that a form's frame and caption take.
  virtual Extent FormFrameSize(const Form& form) const = 0;
  // The form that has the focus, or nullptr.
  virtual Form* ActiveForm() const = 0;

  // --- Dialogs ---
  // Runs a common dialog; the driver reads and writes the dialog's
  // properties (FileName, FileTitle, FilterIndex, Color, font...). Returns
  // false when the user cancelled.
  virtual bool ShowCommonDialog(CommonDialog& dialog, DialogKind kind) = 0;

  // --- Clipboard ---
  virtual void ClipboardClear() = 0;
  virtual void ClipboardSetText(const std::string& text) = 0;
  virtual std::string ClipboardGetText() = 0;
  virtual void ClipboardSetPicture(const Picture& picture) = 0;
  virtual Picture ClipboardGetPicture() = 0;
  // vbCFText, vbCFBitmap...
  virtual bool ClipboardHasFormat(int format) = 0;

  // --- Printing and the desktop ---
  // A document finished with Printer.EndDoc.
  virtual void PrintDocument(const PrintJob& job) = 0;
  // The printable area of a page in twips for an orientation.
  virtual Extent PrinterPageSize(int orientation) const = 0;
  // Prints an HTML file (or address), with the printer dialog when
  // `promptUser`. The document is named `documentName` (what the page
  // shows: a report's title, a window's caption), else by the page's title,
  // in the printer's queue and in the name of the PDF file it becomes
  // without a printer (PdfFileNames). Returns false when it could not be
  // printed or was cancelled.
  bool PrintHtml(const std::string& file, bool promptUser, std::string_view documentName = {});
  // Whether the desktop has a printer. Without one, a document or page
  // printed without the printer dialog is saved as a PDF file, and the user
  // is told where.
  virtual bool HasPrinter() const = 0;
  // A run of documents printed as one (a batch of work orders): those saved
  // as PDF files for want of a printer are not told one by one; EndPrintRun
  // answers their paths, for the run to tell at its end.
  virtual void BeginPrintRun() = 0;
  virtual std::vector<std::string> EndPrintRun() = 0;
  // Opens a file or address with the desktop's handler; verb "open" or
  // "print". Returns whether it started.
  virtual bool ShellOpen(const std::string& target, const std::string& verb) = 0;
  // Writes a picture to a file: a PNG image when the name ends in ".png"
  // (PicturePathIsPng), else a bitmap. Returns false when there is no
  // picture to write; a file that cannot be written whole throws the
  // run-time error that names it and why (ui::WholeFile), and what was
  // there stays.
  virtual bool SavePicture(const Picture& picture, const std::string& path) = 0;

  // --- Long work on the windows' thread (ui::BusyWork) ---
  // How often the windows have their events during long work, and after
  // how long its progress window shows (milliseconds).
  struct BusyPace {
    int eventsMs = 30;
    int showAfterMs = 500;
  };
  virtual BusyPace PaceOfBusyWork() const { return {}; }
  // The windows have their events once. With `progress`, the progress
  // window shows it (opening the first time), with its Cancel, and only
  // that window takes the user's input; without, the user's input waits.
  // Answers whether the Cancel was pressed.
  virtual bool BusyEvents(const BusyProgress* progress) = 0;
  // The progress window closes: the work ended, or a question stands over
  // it.
  virtual void CloseBusyWindow() = 0;
  // While held the program's timers do not tick; let go, each that came
  // due meanwhile ticks once, after the code running now has returned.
  virtual void HoldTimers(bool hold) = 0;
  // The innermost long work running, or nullptr.
  BusyWork* RunningWork() const { return busy_; }

  // A question (a modal form, a message box, an input box, a common dialog)
  // stands over the long work running while it lives (BusyWork::Pause).
  class Question {
   public:
    explicit Question(Driver& driver);
    ~Question();
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

   private:
    BusyWork* work_;
  };

  // --- Event loop ---
  virtual void DoEvents() = 0;
  // A timer's Enabled, Interval or running state changed: (re)start its
  // countdown from now, or stop it.
  virtual void TimerChanged(Timer& timer) = 0;
  virtual void TimerDestroyed(Timer& timer) = 0;
  // The End statement: the program stops.
  virtual void End() = 0;

  // --- Screen ---
  virtual int ScreenWidth() const = 0;  // twips
  virtual int ScreenHeight() const = 0;
  virtual int TwipsPerPixelX() const = 0;  // 15 normally, 12 with large fonts
  virtual int TwipsPerPixelY() const = 0;
  // Screen.MousePointer (vbHourglass 11...).
  virtual int ScreenMousePointer() const = 0;
  virtual void SetScreenMousePointer(int pointer) = 0;
  // Where a control of a shown form is on the screen; nothing when it is
  // not shown. By default the form's place and its controls' places, with
  // a frame of FormFrameSize around the client area; a driver that shows
  // forms answers with the places its windows really have.
  virtual std::optional<ScreenPlace> PlaceOnScreen(const Control& control) const;
  // The labels a shown chart writes along a value axis (VtChAxisIdY or
  // VtChAxisIdY2), top to bottom; nothing when the driver does not draw
  // charts or the axis is not shown.
  virtual std::vector<std::string> ValueAxisLabels(const Control& chart, int axisId) const;
  // Where a label draws the top of its caption's first line, in twips from
  // its own top: by default at its top, as labels draw; a driver that shows
  // labels answers for its own.
  virtual double CaptionTop(const Control& label) const;
  // Text metrics of a font, in twips.
  virtual double TextWidth(const Font& font, std::string_view text) const = 0;
  virtual double TextHeight(const Font& font) const = 0;

 protected:
  virtual int ShowMsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
  virtual bool PrintHtmlPage(const std::string& file, bool promptUser,
                             const std::string& documentName) = 0;
  virtual std::string ShowInputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText, int x, int y) = 0;

 private:
  friend class HandlerScope;
  friend class Form;
  friend class BusyWork;
  BusyWork* busy_ = nullptr;
  std::string appTitle_ = "Palveron";
  HandlerScope* innermostHandler_ = nullptr;
};

}  // namespace ui
