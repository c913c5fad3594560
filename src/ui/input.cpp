// What the user's presses and keys do to controls.
#include "ui/input.h"

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace ui {

bool AcceptsInput(const Form& f) {
  return !f.IsUnloaded() && f.Visible() && f.Enabled();
}

// All the User functions that act on a control start with this test, so a handler that hides or
// disables the control between press and release also stops the release.
bool AcceptsInput(const Control& c) {
  // A control made on no form (only tests make one) answers for itself.
  const Form* f = c.Parent();
  return (!f || AcceptsInput(*f)) && c.EffectivelyVisible() && c.EffectivelyEnabled();
}

bool UserMouseDown(Control& c, int button, int shift, float x, float y) {
  if (!AcceptsInput(c)) return false;
  Form* f = c.Parent();
  // Other buttons skip the focus move, so a right press fires MouseDown without Validate having a
  // say.
  if (button == vbLeftButton && f && c.CanFocus() && !f->MoveFocus(&c)) return false;
  c.Fire(c.MouseDown, button, shift, x, y);
  return true;
}

void UserMouseUp(Control& c, int button, int shift, float x, float y, bool click) {
  if (!AcceptsInput(c)) return;
  c.Fire(c.MouseUp, button, shift, x, y);
  if (!click) return;
  // Check boxes and option buttons change state through their own methods rather than a bare
  // Click. For these and command buttons, a right release ends with MouseUp.
  if (auto* check = dynamic_cast<CheckBox*>(&c)) {
    if (button == vbLeftButton) check->UserToggle();
  } else if (auto* option = dynamic_cast<OptionButton*>(&c)) {
    if (button == vbLeftButton) option->UserChoose();
  } else if (dynamic_cast<CommandButton*>(&c)) {
    if (button == vbLeftButton) c.Fire(c.Click);
  } else {
    c.Fire(c.Click);
  }
}

void UserDblClick(Control& c) {
  if (AcceptsInput(c)) c.Fire(c.DblClick);
}

void UserMouseMove(Control& c, int buttons, int shift, float x, float y) {
  if (AcceptsInput(c)) c.Fire(c.MouseMove, buttons, shift, x, y);
}

bool UserDragOver(Control& target, Control& source, float x, float y, int state) {
  if (!AcceptsInput(target)) return false;
  target.Fire(target.DragOver, source, x, y, state);
  return true;
}

bool UserDragDrop(Control& target, Control& source, float x, float y) {
  if (!AcceptsInput(target)) return false;
  target.Fire(target.DragDrop, source, x, y);
  return true;
}

bool UserKeyStroke(Form& f, int keyCode, int shift, int ch) {
  if (!AcceptsInput(f)) return false;
  // The Delete test below reads this copy, as UserKeyDown leaves it, not keyCode.
  int code = keyCode;
  if (!f.UserKeyDown(code, shift)) return false;  // a Default or Cancel button took it
  Control* focus = f.ActiveControl();
  if (ch) {
    // KeyPress decides which character is left: 0 swallows it, yet the stroke still returns true
    // because no button took the key.
    const int left = f.UserKeyPress(ch);
    // The focus is read again because a KeyPress handler may have moved it; the character goes to
    // the control that has it now.
    focus = f.ActiveControl();
    if (!left || !focus || !AcceptsInput(*focus)) return true;
    if (auto* t = dynamic_cast<TextBox*>(focus)) {
      t->UserTypeChar(left);
    } else if (auto* cb = dynamic_cast<ComboBox*>(focus)) {
      cb->UserTypeChar(left);
    }
  } else if (code == vbKeyDelete && focus && AcceptsInput(*focus)) {
    if (auto* t = dynamic_cast<TextBox*>(focus); t && !t->Locked()) {
      // With nothing selected, Delete takes the character after the caret: in "abc" with the caret
      // after "a", "b" is selected and removed, leaving "ac".
      if (t->SelLength() == 0) t->SetSelLength(1);
      // The length is tested again so that no edit is made when there was nothing to select.
      if (t->SelLength() > 0) t->UserSetSelText("");
    }
  }
  return true;
}

}  // namespace ui
