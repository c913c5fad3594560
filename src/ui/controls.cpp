// The simple controls.
#include "ui/controls.h"

#include <algorithm>
#include <cmath>

#include "ui/control_array.h"
#include "ui/driver.h"
#include "ui/errors.h"
#include "ui/form.h"
#include "ui/input.h"
#include "ui/utf8.h"
#include "vb/error.h"

namespace ui {

namespace {

// Holds the state of the simple controls and reports its changes to the observer and to the
// program's handlers. A typical setter checks the value, stores it, calls Changed and then fires
// the control's event, so a handler finds the new state in place. The User methods take what a
// person does: they ask AcceptsInput first, and those that count as an edit call UserEdits before
// the text or value changes. Controls that size themselves do so in a fit method called by their
// setters. CopyDesignFrom copies the base state first, then writes the fields directly instead of
// going through these setters.
void CheckRangeValue(int v, int lo, int hi) {
  // Both bounds are allowed values. Callers check before they store, so a refused value leaves the
  // property as it was.
  if (v < lo || v > hi) RaiseError(kErrInvalidPropertyValue);
}

}  // namespace

// --- Label ---

void Label::SetCaption(std::string v) {
  // Setting the same caption again is silent: no redraw, no refit and no Change.
  if (v == caption_) return;
  caption_ = std::move(v);
  Changed(Prop::Text);
  // The label is refitted before Change fires, so the handler reads the size that belongs to the
  // new caption.
  Fit();
  Fire(Change);
}

void Label::SetAlignment(int v) {
  CheckRangeValue(v, 0, 2);
  alignment_ = v;
  Changed(Prop::Other);
}

void Label::SetAutoSize(bool v) {
  // The flag itself is not reported; what the observer sees is the change of size that Fit may
  // make. Turning it off leaves the label at its present size.
  autoSize_ = v;
  Fit();
}

void Label::SetWordWrap(bool v) {
  wordWrap_ = v;
  Fit();
}

void Label::SetBackStyle(int v) {
  CheckRangeValue(v, 0, 1);
  backStyle_ = v;
  Changed(Prop::Colors);
}

void Label::SetBorderStyle(int v) {
  CheckRangeValue(v, 0, 1);
  borderStyle_ = v;
  Changed(Prop::Other);
}

void Label::SetUseMnemonic(bool v) {
  useMnemonic_ = v;
  Changed(Prop::Text);
}

void Label::SetOneLine(bool v) {
  oneLine_ = v;
  Changed(Prop::Text);
}

// True for an opaque label whose colour stands out from what lies under it: its container if it
// has one, else the form. With neither, the label is compared with itself and the answer is false.
bool Label::IsColourBar() const {
  if (backStyle_ != vbOpaque) return false;
  const Control* holder = Container();
  const Color under = holder ? holder->BackColor() : Parent() ? Parent()->BackColor() : BackColor();
  return BackColor() != under;
}

void Label::Fit() {
  // Text is measured by the form's driver, so a label without a form cannot be fitted.
  if (!autoSize_ || !Parent()) return;
  const Driver& d = Parent()->GetDriver();
  // Access key markers take no room on screen, so "&Save" is measured as "Save" unless mnemonics
  // are off.
  const std::string shown = useMnemonic_ ? StripAccessKeys(caption_) : caption_;
  const double lineHeight = d.TextHeight(GetFont());
  int lines = 0;
  double widest = 0;
  for (std::string_view line : utf8::SplitLines(shown)) {
    double w = d.TextWidth(GetFont(), line);
    widest = std::max(widest, w);
    // A wrapped line takes as many rows as its width needs.
    lines += (wordWrap_ && Width() > 0) ? std::max(1, static_cast<int>(std::ceil(w / Width()))) : 1;
  }
  // Two pixels in all, so 30 twips on a driver with 15 twips per pixel.
  const int border = borderStyle_ ? 2 * d.TwipsPerPixelX() : 0;
  // When wrapping, the width decides the row count and must stay as set, so only the height
  // follows the text. Otherwise both follow it.
  if (wordWrap_) {
    SetHeight(static_cast<int>(std::lround(lines * lineHeight)) + border);
  } else {
    Move(Left(), Top(), static_cast<int>(std::lround(widest)) + border,
         static_cast<int>(std::lround(lines * lineHeight)) + border);
  }
}

void Label::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  // A source of another type contributes the common state and nothing more.
  if (auto* o = dynamic_cast<const Label*>(&other)) {
    caption_ = o->caption_;
    alignment_ = o->alignment_;
    autoSize_ = o->autoSize_;
    wordWrap_ = o->wordWrap_;
    backStyle_ = o->backStyle_;
    borderStyle_ = o->borderStyle_;
    useMnemonic_ = o->useMnemonic_;
    oneLine_ = o->oneLine_;
    Change = o->Change.handler();
  }
}

// --- TextBox ---

TextBox::TextBox(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetBackColor(0x80000005);  // vbWindowBackground
  SetForeColor(0x80000008);  // vbWindowText
}

void TextBox::SetText(std::string v) {
  // The caret returns to the start even when the text is the same, which is why this comes before
  // the comparison.
  selStart_ = 0;
  selLength_ = 0;
  if (v == text_) return;
  text_ = std::move(v);
  Changed(Prop::Text);
  Fire(Change);
}

void TextBox::SetMaxLength(int v) {
  // Zero is accepted and means no limit, since typing tests the length only when the maximum is
  // above 0.
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  maxLength_ = v;
}

void TextBox::SetMultiLine(bool v) {
  multiLine_ = v;
  Changed(Prop::Other);
}

void TextBox::SetScrollBars(int v) {
  CheckRangeValue(v, 0, 3);
  scrollBars_ = v;
  Changed(Prop::Other);
}

void TextBox::SetAlignment(int v) {
  CheckRangeValue(v, 0, 2);
  alignment_ = v;
  Changed(Prop::Other);
}

void TextBox::SetPasswordChar(std::string v) {
  // Keeps one whole character, which in UTF-8 may be several bytes.
  passwordChar_ = utf8::Sub(v, 0, 1);
  Changed(Prop::Text);
}

// Common path for typing and for setting the selected text. With "abcd", start 1 and length 2,
// putting in "X" gives "aXd" with the caret at 2. The new text is built first because it depends
// on the selection that the next lines move.
void TextBox::ReplaceSelection(std::string_view with) {
  std::string next = Spliced(with);
  selStart_ += utf8::Length(with);
  selLength_ = 0;
  // Replacing a selection with identical text still moves the caret and drops the selection, but
  // nothing is reported.
  if (next == text_) return;
  text_ = std::move(next);
  Changed(Prop::Text);
  Fire(Change);
}

void TextBox::SetSelText(std::string_view v) {
  ReplaceSelection(v);
}

// Applies one typed character and tells whether the text changed. A code of 0, as left by a
// KeyPress handler that swallowed the key, does nothing.
bool TextBox::UserTypeChar(int keyAscii) {
  if (!AcceptsInput(*this)) return false;
  if (locked_ || keyAscii <= 0) return false;
  const std::string before = text_;
  if (keyAscii == vbKeyBack) {
    // With nothing selected, Backspace selects the character before the caret and lets the
    // replacement delete it: "abc" with the caret at 2 becomes "ac" with the caret at 1. At the
    // very start there is nothing to delete.
    if (selLength_ == 0) {
      if (selStart_ == 0) return false;
      --selStart_;
      selLength_ = 1;
    }
    UserEdits();
    ReplaceSelection({});
    // Compared after Change has run, so a handler that puts the old text back makes the result
    // false.
    return text_ != before;
  }
  if (keyAscii == vbKeyReturn) {
    if (!multiLine_) return false;
    // The line break counts as two characters, and a selection frees the room it takes. With a
    // maximum of 10, 9 characters and no selection, 9 - 0 + 2 = 11 is refused.
    if (maxLength_ > 0 && utf8::Length(text_) - selLength_ + 2 > maxLength_) return false;
    UserEdits();
    ReplaceSelection("\r\n");
    return true;
  }
  // The remaining control codes insert nothing.
  if (keyAscii < 32) return false;
  if (maxLength_ > 0 && utf8::Length(text_) - selLength_ + 1 > maxLength_) return false;
  UserEdits();
  ReplaceSelection(utf8::FromKey(keyAscii));
  return text_ != before;
}

// Locked stops the user here, while the program can still change the text through SetSelText.
void TextBox::UserSetSelText(std::string_view v) {
  if (!AcceptsInput(*this) || locked_) return;
  UserEdits();
  ReplaceSelection(v);
}

void TextBox::UserSetText(std::string v) {
  if (!AcceptsInput(*this)) return;
  // Unchanged text returns before UserEdits, so it does not mark the form as edited.
  if (locked_ || v == text_) return;
  UserEdits();
  text_ = std::move(v);
  // The caret ends up after the new text, whereas SetText puts it at the start.
  selStart_ = utf8::Length(text_);
  selLength_ = 0;
  Changed(Prop::Text);
  Fire(Change);
}

void TextBox::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const TextBox*>(&other)) {
    // The caret and selection are not part of the design state and stay as they are in the copy.
    text_ = o->text_;
    maxLength_ = o->maxLength_;
    locked_ = o->locked_;
    multiLine_ = o->multiLine_;
    scrollBars_ = o->scrollBars_;
    alignment_ = o->alignment_;
    passwordChar_ = o->passwordChar_;
    hideSelection_ = o->hideSelection_;
    Change = o->Change.handler();
  }
}

// --- CommandButton ---

void CommandButton::SetCaption(std::string v) {
  if (v == caption_) return;
  caption_ = std::move(v);
  Changed(Prop::Text);
}

// Keeps at most one default button on a form by clearing the others first. Each button that loses
// the role is reported too, so that a driver can redraw it.
void CommandButton::SetDefault(bool v) {
  if (v && Parent()) {
    for (Control* c : Parent()->Controls()) {
      if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this && b->default_) {
        b->default_ = false;
        b->Changed(Prop::Other);
      }
    }
  }
  default_ = v;
  Changed(Prop::Other);
}

// Same rule as for the default button, one per form, but neither side is reported to the observer.
void CommandButton::SetCancel(bool v) {
  if (v && Parent()) {
    for (Control* c : Parent()->Controls()) {
      if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->cancel_ = false;
    }
  }
  cancel_ = v;
}

void CommandButton::SetStyle(int v) {
  CheckRangeValue(v, 0, 1);
  style_ = v;
  Changed(Prop::Other);
}

void CommandButton::SetPicture(Picture p) {
  picture_ = std::move(p);
  Changed(Prop::Picture);
}

// Works as a press from code: True fires Click and False does nothing. No value is stored, so
// setting True twice fires twice.
void CommandButton::SetValue(bool v) {
  if (v) Fire(Click);
}

void CommandButton::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const CommandButton*>(&other)) {
    // The default and cancel roles are left out, because a copy that took them would give the form
    // two such buttons.
    caption_ = o->caption_;
    style_ = o->style_;
    picture_ = o->picture_;
    leavesWindow_ = o->leavesWindow_;
  }
}

// --- CheckBox ---

void CheckBox::SetCaption(std::string v) {
  if (v == caption_) return;
  caption_ = std::move(v);
  Changed(Prop::Text);
}

// A change made by the program fires Click just as a user's tick does; setting the present value
// again does not.
void CheckBox::SetValue(int v) {
  CheckRangeValue(v, vbUnchecked, vbGrayed);
  if (v == value_) return;
  value_ = v;
  Changed(Prop::Value);
  Fire(Click);
}

void CheckBox::SetAlignment(int v) {
  CheckRangeValue(v, 0, 1);
  alignment_ = v;
  Changed(Prop::Other);
}

void CheckBox::SetStyle(int v) {
  CheckRangeValue(v, 0, 1);
  style_ = v;
  Changed(Prop::Other);
}

void CheckBox::UserToggle() {
  if (!AcceptsInput(*this)) return;
  UserEdits();
  // A grayed box goes to unchecked, so the user moves between two states and cannot bring back the
  // grayed one.
  SetValue(value_ == vbUnchecked ? vbChecked : vbUnchecked);
}

void CheckBox::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const CheckBox*>(&other)) {
    caption_ = o->caption_;
    // Written directly, so copying a ticked box fires no Click.
    value_ = o->value_;
    alignment_ = o->alignment_;
    style_ = o->style_;
  }
}

// --- OptionButton ---

void OptionButton::SetCaption(std::string v) {
  if (v == caption_) return;
  caption_ = std::move(v);
  Changed(Prop::Text);
}

// Choosing a button clears the others of its group, meaning those with the same container; buttons
// directly on the form share a null container and so form one group. Click comes last, when the
// group is already consistent, and fires for the chosen button, not for those cleared.
void OptionButton::SetValue(bool v) {
  if (v == value_) return;
  value_ = v;
  Changed(Prop::Value);
  // Switching a button off reports the change but fires no Click and chooses no other, so a group
  // may have no choice at all.
  if (!v) return;
  if (Parent()) {
    for (Control* c : Parent()->Controls()) {
      auto* o = dynamic_cast<OptionButton*>(c);
      if (o && o != this && o->value_ && o->Container() == Container()) {
        o->value_ = false;
        o->Changed(Prop::Value);
      }
    }
  }
  Fire(Click);
}

void OptionButton::UserChoose() {
  if (!AcceptsInput(*this)) return;
  // Picking the button that is already chosen is no edit, and SetValue then returns without a
  // Click.
  if (!value_) UserEdits();
  SetValue(true);
}

void OptionButton::SetAlignment(int v) {
  CheckRangeValue(v, 0, 1);
  alignment_ = v;
  Changed(Prop::Other);
}

void OptionButton::SetStyle(int v) {
  CheckRangeValue(v, 0, 1);
  style_ = v;
  Changed(Prop::Other);
}

void OptionButton::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const OptionButton*>(&other)) {
    caption_ = o->caption_;
    value_ = false;  // a new member never takes the group's choice
    alignment_ = o->alignment_;
    style_ = o->style_;
  }
}

// --- Frame ---

void Frame::SetCaption(std::string v) {
  if (v == caption_) return;
  caption_ = std::move(v);
  Changed(Prop::Text);
}

void Frame::SetBorderStyle(int v) {
  CheckRangeValue(v, 0, 1);
  borderStyle_ = v;
  Changed(Prop::Other);
}

void Frame::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const Frame*>(&other)) {
    caption_ = o->caption_;
    borderStyle_ = o->borderStyle_;
  }
}

// --- PictureBox ---

PictureBox::PictureBox(Form* form, std::string name, int index)
    : Control(form, std::move(name), index), lastWidth_(Width()), lastHeight_(Height()) {}

void PictureBox::SetPicture(Picture p) {
  picture_ = std::move(p);
  Changed(Prop::Picture);
  FitPicture();
}

// Builds a picture of what the box holds now: the picture at the bottom, then copies of the
// drawing commands over it. The size is the area inside the border. The list is a new one, so
// later drawing on the box does not add to a picture already returned.
Picture PictureBox::Image() const {
  auto list = std::make_shared<DrawList>();
  if (picture_) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Picture;
    cmd.Image = picture_;
    cmd.Width = picture_.WidthTwips();
    cmd.Height = picture_.HeightTwips();
    list->Commands.push_back(cmd);
  }
  list->Commands.insert(list->Commands.end(), Drawing().Commands.begin(), Drawing().Commands.end());
  Extent size = CanvasSize();
  return Picture::FromDrawing(std::move(list), size.Width, size.Height, BackColor());
}

void PictureBox::SetAutoSize(bool v) {
  autoSize_ = v;
  FitPicture();
}

void PictureBox::SetBorderStyle(int v) {
  CheckRangeValue(v, 0, 1);
  borderStyle_ = v;
  Changed(Prop::Other);
}

void PictureBox::SetAppearance(int v) {
  CheckRangeValue(v, 0, 1);
  appearance_ = v;
  Changed(Prop::Other);
}

void PictureBox::NotifyPaint() {
  // Without AutoRedraw the old drawing is dropped before Paint, so the handler starts empty and
  // commands do not pile up from one paint to the next. With it, the drawing stays.
  if (!autoRedraw_) ClearDrawing();
  Fire(Paint);
}

// Null for a box that has no form, so callers must allow for that.
const Driver* PictureBox::CanvasDriver() const {
  return Parent() ? &Parent()->GetDriver() : nullptr;
}

int PictureBox::BorderTwips() const {
  if (!borderStyle_) return 0;
  // Without a form, 15 twips per pixel is assumed, which is 1440 twips per inch at 96 pixels per
  // inch.
  const int tpp = Parent() ? Parent()->GetDriver().TwipsPerPixelX() : 15;
  // At 15 twips per pixel this is 60 with the nonzero appearance and 30 with the other.
  return (appearance_ ? 4 : 2) * tpp;  // both sides
}

Extent PictureBox::CanvasSize() const {
  const int b = BorderTwips();
  // A box smaller than its border has an empty canvas, not one of negative size.
  return {std::max(0, Width() - b), std::max(0, Height() - b)};
}

void PictureBox::FitPicture() {
  if (!autoSize_ || !picture_) return;
  // The screen shows a picture pixel for pixel, whatever its twips per pixel.
  const int b = BorderTwips();
  const int tppX = Parent() ? Parent()->GetDriver().TwipsPerPixelX() : 15;
  const int tppY = Parent() ? Parent()->GetDriver().TwipsPerPixelY() : 15;
  // The border is added so that the canvas inside matches the picture: 100 pixels at 15 twips plus
  // a border of 60 give a width of 1560. The size change this makes leads to Resize through
  // OnChanged.
  Move(Left(), Top(), picture_.WidthPixels() * tppX + b, picture_.HeightPixels() * tppY + b);
}

// Changed calls this before it tells the observer. Geometry also covers plain moves, so the size
// is compared with the last one seen and Resize fires only when it differs.
void PictureBox::OnChanged(Prop what) {
  if (what != Prop::Geometry) return;
  if (Width() == lastWidth_ && Height() == lastHeight_) return;
  // Stored before Resize fires. A handler that sets the size again comes back in here, and the
  // comparison with these values is what ends the nesting once the size settles.
  lastWidth_ = Width();
  lastHeight_ = Height();
  Fire(Resize);
}

void PictureBox::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const PictureBox*>(&other)) {
    // The picture is copied but not what was drawn on the box.
    picture_ = o->picture_;
    autoSize_ = o->autoSize_;
    autoRedraw_ = o->autoRedraw_;
    borderStyle_ = o->borderStyle_;
    appearance_ = o->appearance_;
    Paint = o->Paint.handler();
    Resize = o->Resize.handler();
  }
}

// --- Image ---

void Image::SetPicture(Picture p) {
  picture_ = std::move(p);
  Changed(Prop::Picture);
  Fit();
}

void Image::SetStretch(bool v) {
  stretch_ = v;
  Changed(Prop::Picture);
  Fit();
}

void Image::SetBorderStyle(int v) {
  CheckRangeValue(v, 0, 1);
  borderStyle_ = v;
  Changed(Prop::Other);
}

// Without Stretch the control takes the picture's size; with it the control keeps its own size.
// Turning Stretch off therefore snaps the control back to the picture, and clearing the picture
// leaves the size alone.
void Image::Fit() {
  if (stretch_ || !picture_) return;
  Move(Left(), Top(), picture_.WidthTwips(), picture_.HeightTwips());
}

void Image::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const Image*>(&other)) {
    picture_ = o->picture_;
    stretch_ = o->stretch_;
    borderStyle_ = o->borderStyle_;
  }
}

// --- Shape ---

void Shape::SetShape(int v) {
  CheckRangeValue(v, vbShapeRectangle, vbShapeRoundedSquare);
  shape_ = v;
  Changed(Prop::Other);
}

void Shape::SetFillStyle(int v) {
  // The bounds are named constants used as the ends of one run of integers, so the check relies on
  // the styles being numbered without gaps.
  CheckRangeValue(v, vbFSSolid, vbDiagonalCross);
  fillStyle_ = v;
  Changed(Prop::Colors);
}

void Shape::SetFillColor(Color c) {
  fillColor_ = c;
  Changed(Prop::Colors);
}

void Shape::SetBorderColor(Color c) {
  borderColor_ = c;
  Changed(Prop::Colors);
}

void Shape::SetBorderStyle(int v) {
  CheckRangeValue(v, 0, 6);
  borderStyle_ = v;
  Changed(Prop::Other);
}

void Shape::SetBorderWidth(int v) {
  // A width of 0 is refused; a border is at least 1 wide.
  CheckRangeValue(v, 1, 8192);
  borderWidth_ = v;
  Changed(Prop::Other);
}

void Shape::SetBackStyle(int v) {
  CheckRangeValue(v, 0, 1);
  backStyle_ = v;
  Changed(Prop::Colors);
}

void Shape::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const Shape*>(&other)) {
    shape_ = o->shape_;
    fillStyle_ = o->fillStyle_;
    fillColor_ = o->fillColor_;
    borderColor_ = o->borderColor_;
    borderStyle_ = o->borderStyle_;
    borderWidth_ = o->borderWidth_;
    backStyle_ = o->backStyle_;
  }
}

// --- Line ---

void Line::SetX1(int v) {
  // A line is placed by its two end points. They are stored apart from Left and Top, which these
  // setters do not touch, but are reported as Geometry so a driver moves the line.
  x1_ = v;
  Changed(Prop::Geometry);
}
void Line::SetY1(int v) {
  y1_ = v;
  Changed(Prop::Geometry);
}
void Line::SetX2(int v) {
  x2_ = v;
  Changed(Prop::Geometry);
}
void Line::SetY2(int v) {
  y2_ = v;
  Changed(Prop::Geometry);
}

void Line::SetBorderColor(Color c) {
  borderColor_ = c;
  Changed(Prop::Colors);
}

void Line::SetBorderWidth(int v) {
  CheckRangeValue(v, 1, 8192);
  borderWidth_ = v;
  Changed(Prop::Other);
}

void Line::SetBorderStyle(int v) {
  CheckRangeValue(v, 0, 6);
  borderStyle_ = v;
  Changed(Prop::Other);
}

void Line::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const Line*>(&other)) {
    x1_ = o->x1_;
    y1_ = o->y1_;
    x2_ = o->x2_;
    y2_ = o->y2_;
    borderColor_ = o->borderColor_;
    borderWidth_ = o->borderWidth_;
    borderStyle_ = o->borderStyle_;
  }
}

// --- ProgressBar ---

void ProgressBar::SetMin(double v) {
  // The minimum must stay below the maximum at each step, so the order of calls matters: going
  // from 0..100 to 200..300 needs SetMax first, as SetMin(200) would be refused.
  if (v >= max_) RaiseError(kErrInvalidPropertyValue);
  min_ = v;
  // The value is pulled into the new range: with a value of 20, raising the minimum to 50 makes it
  // 50.
  value_ = std::max(value_, min_);
  Changed(Prop::Value);
}

void ProgressBar::SetMax(double v) {
  if (v <= min_) RaiseError(kErrInvalidPropertyValue);
  max_ = v;
  value_ = std::min(value_, max_);
  Changed(Prop::Value);
}

void ProgressBar::SetValue(double v) {
  // Out of range is an error here, not clamped. Written as a negation so that NaN, for which both
  // comparisons are false, is refused too.
  if (!(v >= min_ && v <= max_)) RaiseError(kErrInvalidPropertyValue);
  if (v == value_) return;
  value_ = v;
  Changed(Prop::Value);
}

void ProgressBar::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const ProgressBar*>(&other)) {
    min_ = o->min_;
    max_ = o->max_;
    value_ = o->value_;
  }
}

// --- Scroll bars and sliders ---

RangeControl::RangeControl(Form* form, std::string name, int index, int max, int largeChange)
    : Control(form, std::move(name), index), max_(max), largeChange_(largeChange) {}

// The minimum may be larger than the maximum on a scroll bar, and std::clamp needs its bounds in
// order, so they are sorted first. With 100 and 0 as the ends, 150 becomes 100.
int RangeControl::Clamp(int v) const {
  return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

void RangeControl::SetMin(int v) {
  // The new pair is checked before it is stored, by the rule of the concrete control, so a refused
  // end leaves the range intact.
  CheckRange(v, max_);
  min_ = v;
  // Brings the value into the new range and fires Change if that moves it: with a value of 80,
  // lowering the maximum to 50 gives 50 and one Change.
  SetValue(value_);
  Changed(Prop::Value);
}

void RangeControl::SetMax(int v) {
  CheckRange(min_, v);
  max_ = v;
  SetValue(value_);
  // Reported even when the value stayed put, because the thumb's place depends on the range as
  // well.
  Changed(Prop::Value);
}

void RangeControl::SetValue(int v) {
  // A value outside the range is moved to the nearest end without an error.
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  Changed(Prop::Value);
  Fire(Change);
}

void RangeControl::SetSmallChange(int v) {
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  smallChange_ = v;
}

void RangeControl::SetLargeChange(int v) {
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  largeChange_ = v;
}

void RangeControl::UserScroll(int value) {
  if (!AcceptsInput(*this)) return;
  value = Clamp(value);
  // Dragging on past an end clamps to the same value again and fires nothing.
  if (value == value_) return;
  value_ = value;
  Changed(Prop::Value);
  // Both events see the stored value, Scroll first and then Change.
  Fire(Scroll);
  Fire(Change);
}

// The base accepts any pair; scroll bars and sliders put their own limits in overrides.
void RangeControl::CheckRange(int, int) const {}

void RangeControl::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const RangeControl*>(&other)) {
    min_ = o->min_;
    max_ = o->max_;
    value_ = o->value_;
    smallChange_ = o->smallChange_;
    largeChange_ = o->largeChange_;
    // In a control array that uses ScrollArrayEvents, Load binds after this copy, so these two
    // handlers are then replaced by the forwarding ones.
    Change = o->Change.handler();
    Scroll = o->Scroll.handler();
  }
}

// Each end must fit a signed 16-bit integer, but their order is free, so a bar may run backwards.
void HScrollBar::CheckRange(int min, int max) const {
  CheckRangeValue(min, -32768, 32767);
  CheckRangeValue(max, -32768, 32767);
}

// A slider cannot run backwards or be empty. To go from 0..10 to 20..30, set the maximum first.
void Slider::CheckRange(int min, int max) const {
  if (min >= max) RaiseError(kErrInvalidPropertyValue);
}

void Slider::SetTickFrequency(int v) {
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  tickFrequency_ = v;
  Changed(Prop::Other);
}

void Slider::SetTickStyle(int v) {
  CheckRangeValue(v, 0, 3);
  tickStyle_ = v;
  Changed(Prop::Other);
}

void Slider::SetOrientation(int v) {
  CheckRangeValue(v, 0, 1);
  orientation_ = v;
  // Reported as Geometry since turning the slider changes its layout, though width and height are
  // not swapped here.
  Changed(Prop::Geometry);
}

void Slider::CopyDesignFrom(const Control& other) {
  // Goes through the range version, which copies the common state, the range, the value and both
  // handlers.
  RangeControl::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const Slider*>(&other)) {
    tickFrequency_ = o->tickFrequency_;
    tickStyle_ = o->tickStyle_;
    orientation_ = o->orientation_;
  }
}

}  // namespace ui
