// The control base: geometry, common flags, focus, and the hooks through
// which a control tells its form and its driver what changed.
#include "ui/control.h"

#include "ui/driver.h"
#include "ui/errors.h"
#include "ui/form.h"
#include "vb/error.h"

namespace ui {

// A single & is dropped and a doubled one becomes one literal &, so "Save && E&xit" gives "Save &
// Exit". A lone & at the very end is dropped too, since the look-ahead checks the length first.
std::string StripAccessKeys(std::string_view caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

// Scopes form a chain through the driver: each one remembers the scope that was innermost before
// it and puts it back when it ends. They must therefore end in the reverse order of their
// creation, as local variables do. Without a form the scope does nothing at either end.
HandlerScope::HandlerScope(Form* form) : form_(form) {
  if (!form_) return;
  form_->EnterHandler();
  Driver& d = form_->GetDriver();
  outer_ = d.innermostHandler_;
  d.innermostHandler_ = this;
}

HandlerScope::~HandlerScope() {
  if (!form_) return;
  form_->GetDriver().innermostHandler_ = outer_;
  if (watching_) form_->EndChildWatch(*this);
  form_->LeaveHandler();
}

// Registration runs while only the base part exists, so a virtual call made on the control from
// AddControl would not reach the derived class.
Control::Control(Form* form, std::string name, int index)
    : form_(form), name_(std::move(name)), index_(index) {
  if (form_) form_->AddControl(*this);
}

Control::~Control() {
  // A control already marked as removed must not be taken off its form a second time.
  if (form_ && !removed_) form_->RemoveControl(*this);
}

// Null takes the control out of its container. Left and Top are kept as they are, so the control's
// place on the form shifts with the new container's origin.
void Control::SetContainer(Control* container) {
  if (container == container_) return;
  if (container) {
    if (!container->IsContainer() || container == this) RaiseError(vb::kErrInvalidCall);
    // Checked before container_ is assigned, because the walks up the chain, such as FormLeft,
    // would never end on a loop.
    for (Control* c = container; c; c = c->container_) {
      if (c == this) RaiseError(vb::kErrInvalidCall);  // a loop of containers
    }
  }
  container_ = container;
  Changed(Prop::Geometry);
}

void Control::SetLeft(int v) {
  if (v == left_) return;
  left_ = v;
  Changed(Prop::Geometry);
}

void Control::SetTop(int v) {
  if (v == top_) return;
  top_ = v;
  Changed(Prop::Geometry);
}

void Control::SetWidth(int v) {
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  if (v == width_) return;
  width_ = v;
  Changed(Prop::Geometry);
}

void Control::SetHeight(int v) {
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  if (v == height_) return;
  height_ = v;
  Changed(Prop::Geometry);
}

// For top, width and height, -1 means "leave as it is"; left has no such value. Move(-1, -1, 500,
// -1) puts Left at -1, sets the width to 500 and keeps the rest. However many values differ, one
// Geometry change is reported.
void Control::Move(int left, int top, int width, int height) {
  if ((width < 0 && width != -1) || (height < 0 && height != -1)) {
    RaiseError(kErrInvalidPropertyValue);
  }
  bool changed = false;
  auto set = [&changed](int& field, int v) {
    if (v != -1 && v != field) {
      field = v;
      changed = true;
    }
  };
  if (left != left_) {
    left_ = left;
    changed = true;
  }
  set(top_, top);
  set(width_, width);
  set(height_, height);
  if (changed) Changed(Prop::Geometry);
}

// Left counts from the container, so the offsets add up: 100 inside a container at 200 gives 300.
int Control::FormLeft() const {
  int x = left_;
  for (const Control* c = container_; c; c = c->container_) x += c->left_;
  return x;
}

int Control::FormTop() const {
  int y = top_;
  for (const Control* c = container_; c; c = c->container_) y += c->top_;
  return y;
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed(Prop::Visible);
}

void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed(Prop::Enabled);
}

bool Control::EffectivelyEnabled() const {
  for (const Control* c = this; c; c = c->container_) {
    if (!c->enabled_) return false;
  }
  return !form_ || form_->Enabled();
}

// Unlike EffectivelyEnabled, this leaves the form out; SetFocus asks for the form's visibility
// separately.
bool Control::EffectivelyVisible() const {
  for (const Control* c = this; c; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetToolTipText(std::string v) {
  if (v == toolTip_) return;
  toolTip_ = std::move(v);
  Changed(Prop::Other);
}

Font& Control::MutableFont() {
  Changed(Prop::Font);
  return font_;
}

void Control::SetFont(const Font& f) {
  if (f == font_) return;
  font_ = f;
  Changed(Prop::Font);
}

// The edit goes to a copy because SetFont compares with font_: changed in place, the two would be
// equal and no change would be reported.
void Control::SetFontName(std::string name) {
  Font f = font_;
  f.Name = std::move(name);
  SetFont(f);
}

void Control::SetFontSize(double size) {
  if (size <= 0) RaiseError(kErrInvalidPropertyValue);
  Font f = font_;
  f.Size = size;
  SetFont(f);
}

void Control::SetFontBold(bool v) {
  Font f = font_;
  f.Bold = v;
  SetFont(f);
}

void Control::SetFontItalic(bool v) {
  Font f = font_;
  f.Italic = v;
  SetFont(f);
}

void Control::SetFontUnderline(bool v) {
  Font f = font_;
  f.Underline = v;
  SetFont(f);
}

void Control::SetForeColor(Color c) {
  if (c == foreColor_) return;
  foreColor_ = c;
  Changed(Prop::Colors);
}

void Control::SetBackColor(Color c) {
  if (c == backColor_) return;
  backColor_ = c;
  Changed(Prop::Colors);
}

// The checks come first, so even the control that already has the focus raises the error once it
// is disabled or hidden.
void Control::SetFocus() {
  if (!form_ || !CanFocus() || !EffectivelyVisible() || !EffectivelyEnabled() ||
      !form_->Visible()) {
    RaiseError(vb::kErrInvalidCall);
  }
  // Asked for again, the focus shows again: a window scrolled away from
  // the box brings it back into view.
  if (form_->ActiveControl() == this) {
    form_->Changed(Prop::Selection);
    return;
  }
  form_->MoveFocus(this);
}

void Control::UserEdits() {
  if (form_ && !savesNothing_) form_->NoteUserEdit();
}

bool Control::HasFocus() const {
  return form_ && form_->ActiveControl() == this;
}

void Control::ZOrder(int position) {
  if (!form_) return;
  zRank_ = form_->NextZRank(position == 0);
  Changed(Prop::Other);
}

void Control::Refresh() {
  Changed(Prop::Other);
}

void Control::Drag(int action) {
  if (form_) form_->GetDriver().ControlDrag(*this, action);
}

// Fields are assigned directly rather than through the setters, so one notification goes out,
// after everything is in place. Form, name, index and observer stay the control's own.
void Control::CopyDesignFrom(const Control& o) {
  container_ = o.container_;
  left_ = o.left_;
  top_ = o.top_;
  width_ = o.width_;
  height_ = o.height_;
  visible_ = o.visible_;
  enabled_ = o.enabled_;
  tabStop_ = o.tabStop_;
  causesValidation_ = o.causesValidation_;
  savesNothing_ = o.savesNothing_;
  tag_ = o.tag_;
  toolTip_ = o.toolTip_;
  tabIndex_ = o.tabIndex_;
  font_ = o.font_;
  foreColor_ = o.foreColor_;
  backColor_ = o.backColor_;
  mousePointer_ = o.mousePointer_;
  dragMode_ = o.dragMode_;
  Click = o.Click.handler();
  DblClick = o.DblClick.handler();
  GotFocus = o.GotFocus.handler();
  LostFocus = o.LostFocus.handler();
  MouseDown = o.MouseDown.handler();
  MouseMove = o.MouseMove.handler();
  MouseUp = o.MouseUp.handler();
  KeyDown = o.KeyDown.handler();
  KeyPress = o.KeyPress.handler();
  KeyUp = o.KeyUp.handler();
  DragDrop = o.DragDrop.handler();
  DragOver = o.DragOver.handler();
  Validate = o.Validate.handler();
  Changed(Prop::Geometry);
}

// Setters call this after storing the new value. The control's own hook runs before the observer,
// which thus sees any state the hook has updated.
void Control::Changed(Prop what) {
  OnChanged(what);
  if (observer_) observer_->ControlChanged(*this, what);
}

}  // namespace ui
