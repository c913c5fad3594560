// The simple controls: labels, text boxes, buttons, check boxes, option
// buttons, frames, picture boxes, images, shapes, lines, progress bars,
// scroll bars and sliders.
//
// Properties set from code fire the events the original toolkit fires for
// them: a TextBox's Text fires Change, a CheckBox's Value and an
// OptionButton's Value fire Click, a CommandButton's Value clicks it, a
// scroll bar's or slider's Value fires Change; each only when the value
// actually changes (the button always clicks).
#pragma once

#include <string>
#include <string_view>

#include "ui/canvas.h"
#include "ui/constants.h"
#include "ui/control.h"
#include "ui/editable_text.h"
#include "ui/picture.h"

namespace ui {

class Label : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "Label"; }
  bool CanFocus() const override { return false; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  int Alignment() const { return alignment_; }
  void SetAlignment(int v);
  // With AutoSize the label takes the size of its caption (with WordWrap
  // only its height changes).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  int BackStyle() const { return backStyle_; }
  void SetBackStyle(int v);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v);
  // "&" marks the access key when on (then "&&" shows one "&").
  bool UseMnemonic() const { return useMnemonic_; }
  void SetUseMnemonic(bool v);
  // A caption that keeps to one line: one wider than the label ends in
  // "..." on screen, and the whole of it shows as the tooltip (unless the
  // label has one of its own). Ours: for a value of any length in a row of
  // fixed height.
  bool OneLine() const { return oneLine_; }
  void SetOneLine(bool v);
  // Whether the label is a bar of colour: filled with a colour other than
  // what holds it (a badge, a percentage on its bar). The screen draws a
  // caption of one line in a bar's middle, not at its top as a label's.
  bool IsColourBar() const;

  Event<> Change;  // the caption changed

  void CopyDesignFrom(const Control& other) override;

 private:
  void Fit();
  std::string caption_;
  int alignment_ = vbLeftJustify;
  bool autoSize_ = false;
  bool wordWrap_ = false;
  int backStyle_ = vbOpaque;
  int borderStyle_ = 0;
  bool useMnemonic_ = true;
  bool oneLine_ = false;
};

struct TextBoxArrayEvents;

class TextBox : public Control, public EditableText {
 public:
  TextBox(Form* form, std::string name, int index = -1);
  std::string_view TypeName() const override { return "TextBox"; }
  using ArrayEvents = TextBoxArrayEvents;
  // A locked box shows a value nobody types over; it takes keys only when
  // the program listens for them there (F2 for a lookup, say).
  bool TakesKeys() const override { return !Locked() || KeyDown || KeyPress || KeyUp; }

  // Fires Change when the text differs; the caret goes to the start.
  void SetText(std::string v);
  // Characters a user may type (0: no limit); text set from code may be
  // longer.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool v);
  int ScrollBars() const { return scrollBars_; }
  void SetScrollBars(int v);
  int Alignment() const { return alignment_; }
  void SetAlignment(int v);
  const std::string& PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(std::string v);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v) { hideSelection_ = v; }

  // Replaces the selection (fires Change); the caret follows the new text.
  void SetSelText(std::string_view v);

  Event<> Change;

  // --- For drivers and test helpers: the user's editing ---
  // Types one character (backspace 8 deletes) at the caret, within
  // MaxLength and not when Locked. Returns whether the text changed.
  bool UserTypeChar(int keyAscii);
  // The user's edit left this text (Locked refuses it).
  void UserSetText(std::string v);
  // The user typed or pasted `v` over the selection (Locked refuses it).
  void UserSetSelText(std::string_view v);

  void CopyDesignFrom(const Control& other) override;

 protected:
  void EditChanged(Prop what) override { Changed(what); }

 private:
  void ReplaceSelection(std::string_view with);
  int maxLength_ = 0;
  bool multiLine_ = false;
  int scrollBars_ = vbSBNone;
  int alignment_ = vbLeftJustify;
  std::string passwordChar_;
  bool hideSelection_ = true;
};

class CommandButton : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "CommandButton"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  // The Enter key clicks the Default button, Esc the Cancel button; setting
  // either on one button clears it on the others of the form.
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v);
  // The button leaves the window, as a "Close" or "Exit" caption says, for
  // a button that shows a picture instead (Form::EscapeButton).
  bool LeavesWindow() const { return leavesWindow_; }
  void SetLeavesWindow(bool v) { leavesWindow_ = v; }
  int Style() const { return style_; }  // 0 standard, 1 graphical
  void SetStyle(int v);
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture p);
  // Always False; setting True clicks the button.
  bool Value() const { return false; }
  void SetValue(bool v);

  void CopyDesignFrom(const Control& other) override;

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
  bool leavesWindow_ = false;
  int style_ = 0;
  Picture picture_;
};

// A check box's box or an option's circle, and where its caption starts
// after it, in twips from the control's left edge. The screen draws both at
// its resolution, as it draws fonts (14 and 20 pixels at 96 dpi, 17 and 24
// at 120 dpi), so that in twips they keep their size.
inline constexpr int kIndicatorTwips = 210, kCaptionIndentTwips = 300;

class CheckBox : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "CheckBox"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  // vbUnchecked, vbChecked, vbGrayed; another value is error 380. A change
  // fires Click.
  int Value() const { return value_; }
  void SetValue(int v);
  int Alignment() const { return alignment_; }
  void SetAlignment(int v);
  int Style() const { return style_; }
  void SetStyle(int v);

  // A user click: checks an unchecked box and unchecks a checked or grayed
  // one; fires Click.
  void UserToggle();

  void CopyDesignFrom(const Control& other) override;

 private:
  std::string caption_;
  int value_ = vbUnchecked;
  int alignment_ = vbLeftJustify;
  int style_ = 0;
};

// Option buttons with the same container (or all on the form outside any
// container) form one group: at most one of them is on.
class OptionButton : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "OptionButton"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  // Setting True clears the others of the group and fires Click when the
  // button was off; setting False fires nothing.
  bool Value() const { return value_; }
  void SetValue(bool v);
  // The user chose the button (a click, or Space on it).
  void UserChoose();
  int Alignment() const { return alignment_; }
  void SetAlignment(int v);
  int Style() const { return style_; }
  void SetStyle(int v);

  void CopyDesignFrom(const Control& other) override;

 private:
  std::string caption_;
  bool value_ = false;
  int alignment_ = vbLeftJustify;
  int style_ = 0;
};

class Frame : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "Frame"; }
  bool CanFocus() const override { return false; }
  bool IsContainer() const override { return true; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v);

  void CopyDesignFrom(const Control& other) override;

 private:
  std::string caption_;
  int borderStyle_ = 1;
};

// A container and a drawing surface. Drawing goes to a display list; with
// AutoRedraw off the list is cleared before each Paint, so a Paint handler
// draws the content again, as on a real screen.
class PictureBox : public Control, public Canvas {
 public:
  PictureBox(Form* form, std::string name, int index = -1);
  std::string_view TypeName() const override { return "PictureBox"; }
  bool IsContainer() const override { return true; }
  bool TakesKeys() const override { return KeyDown || KeyPress || KeyUp; }

  // The background picture (Cls keeps it).
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture p);
  // The picture and the drawing on it, as one picture.
  Picture Image() const;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool v) { autoRedraw_ = v; }
  int BorderStyle() const { return borderStyle_; }  // 0 none, 1 fixed single
  void SetBorderStyle(int v);
  int Appearance() const { return appearance_; }  // 0 flat, 1 3D
  void SetAppearance(int v);

  Event<> Paint;
  Event<> Resize;

  // The driver repaints the box.
  void NotifyPaint();

  void CopyDesignFrom(const Control& other) override;

 protected:
  void OnChanged(Prop what) override;
  const Font& CanvasFont() const override { return GetFont(); }
  Color CanvasForeColor() const override { return ForeColor(); }
  const Driver* CanvasDriver() const override;
  Extent CanvasSize() const override;
  void CanvasChanged() override { Changed(Prop::Picture); }

 private:
  int BorderTwips() const;
  void FitPicture();
  Picture picture_;
  bool autoSize_ = false;
  bool autoRedraw_ = false;
  int borderStyle_ = 1;
  int appearance_ = 1;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

class Image : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "Image"; }
  bool CanFocus() const override { return false; }

  // Without Stretch the control takes the picture's size.
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture p);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v);

  void CopyDesignFrom(const Control& other) override;

 private:
  void Fit();
  Picture picture_;
  bool stretch_ = false;
  int borderStyle_ = 0;
};

class Shape : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "Shape"; }
  bool CanFocus() const override { return false; }

  int GetShape() const { return shape_; }  // vbShapeRectangle...vbShapeRoundedSquare
  void SetShape(int v);
  int FillStyle() const { return fillStyle_; }
  void SetFillStyle(int v);
  Color FillColor() const { return fillColor_; }
  void SetFillColor(Color c);
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v);
  int BackStyle() const { return backStyle_; }
  void SetBackStyle(int v);

  void CopyDesignFrom(const Control& other) override;

 private:
  int shape_ = vbShapeRectangle;
  int fillStyle_ = vbFSTransparent;
  Color fillColor_ = 0;
  Color borderColor_ = 0x80000008;  // vbWindowText
  int borderStyle_ = 1;             // 1 solid (0 is transparent for shapes)
  int borderWidth_ = 1;
  int backStyle_ = vbTransparent;
};

class Line : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "Line"; }
  bool CanFocus() const override { return false; }

  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  void SetX1(int v);
  void SetY1(int v);
  void SetX2(int v);
  void SetY2(int v);
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v);

  void CopyDesignFrom(const Control& other) override;

 private:
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  Color borderColor_ = 0x80000008;
  int borderWidth_ = 1;
  int borderStyle_ = 1;
};

// Min, Max and Value; a Value outside Min..Max is error 380.
class ProgressBar : public Control {
 public:
  using Control::Control;
  std::string_view TypeName() const override { return "ProgressBar"; }
  bool CanFocus() const override { return false; }

  double Min() const { return min_; }
  double Max() const { return max_; }
  double Value() const { return value_; }
  // Min must stay below Max (error 380); a Value left outside is pulled in.
  void SetMin(double v);
  void SetMax(double v);
  void SetValue(double v);

  void CopyDesignFrom(const Control& other) override;

 private:
  double min_ = 0, max_ = 100, value_ = 0;
};

struct ScrollArrayEvents;

// The common part of HScrollBar, VScrollBar and Slider: a Value kept within
// Min..Max (either may be the larger for scroll bars); setting it fires
// Change when it changes.
class RangeControl : public Control {
 public:
  using ArrayEvents = ScrollArrayEvents;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  void SetMin(int v);
  void SetMax(int v);
  // Clamped into the range.
  void SetValue(int v);
  int SmallChange() const { return smallChange_; }
  void SetSmallChange(int v);
  int LargeChange() const { return largeChange_; }
  void SetLargeChange(int v);

  Event<> Change;
  Event<> Scroll;

  // The user drags the thumb (fires Scroll while moving, then Change).
  void UserScroll(int value);

  void CopyDesignFrom(const Control& other) override;

 protected:
  RangeControl(Form* form, std::string name, int index, int max, int largeChange);
  virtual void CheckRange(int min, int max) const;

 private:
  int Clamp(int v) const;
  int min_ = 0;
  int max_;
  int value_ = 0;
  int smallChange_ = 1;
  int largeChange_;
};

// Scroll bars: Min, Max and Value are 16-bit (outside -32768..32767 is
// error 380).
class HScrollBar : public RangeControl {
 public:
  HScrollBar(Form* form, std::string name, int index = -1)
      : RangeControl(form, std::move(name), index, 32767, 1) {}
  std::string_view TypeName() const override { return "HScrollBar"; }

 protected:
  void CheckRange(int min, int max) const override;
};

class VScrollBar : public HScrollBar {
 public:
  using HScrollBar::HScrollBar;
  std::string_view TypeName() const override { return "VScrollBar"; }
};

// Min must stay below Max (error 380).
class Slider : public RangeControl {
 public:
  Slider(Form* form, std::string name, int index = -1)
      : RangeControl(form, std::move(name), index, 10, 5) {}
  std::string_view TypeName() const override { return "Slider"; }

  int TickFrequency() const { return tickFrequency_; }
  void SetTickFrequency(int v);
  int TickStyle() const { return tickStyle_; }
  void SetTickStyle(int v);
  int Orientation() const { return orientation_; }  // 0 horizontal, 1 vertical
  void SetOrientation(int v);

  void CopyDesignFrom(const Control& other) override;

 protected:
  void CheckRange(int min, int max) const override;

 private:
  int tickFrequency_ = 1;
  int tickStyle_ = 0;
  int orientation_ = 0;
};

}  // namespace ui
