// What the user's presses and keys do to controls.
#include "ui/input.h"

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace ui {

bool UserMouseDown(Control& c, int button, int shift, float x, float y) {
  Form* f = c.Parent();
  if (button == vbLeftButton && f && c.CanFocus() && !f->MoveFocus(&c)) return false;
  c.Fire(c.MouseDown, button, shift, x, y);
  return true;
}

void UserMouseUp(Control& c, int button, int shift, float x, float y) {
  c.Fire(c.MouseUp, button, shift, x, y);
  if (auto* check = dynamic_cast<CheckBox*>(&c)) {
    if (button == vbLeftButton) check->UserToggle();
  } else if (auto* option = dynamic_cast<OptionButton*>(&c)) {
    if (button == vbLeftButton) option->SetValue(true);
  } else if (dynamic_cast<CommandButton*>(&c)) {
    if (button == vbLeftButton) c.Fire(c.Click);
  } else {
    c.Fire(c.Click);
  }
}

bool UserKeyStroke(Form& f, int keyCode, int shift, int ch) {
  int code = keyCode;
  if (!f.UserKeyDown(code, shift)) return false;  // a Default or Cancel button took it
  Control* focus = f.ActiveControl();
  if (ch) {
    const int left = f.UserKeyPress(ch);
    focus = f.ActiveControl();
    if (!left || !focus) return true;
    if (auto* t = dynamic_cast<TextBox*>(focus)) {
      t->UserTypeChar(left);
    } else if (auto* cb = dynamic_cast<ComboBox*>(focus)) {
      cb->UserTypeChar(left);
    }
  } else if (code == vbKeyDelete) {
    if (auto* t = dynamic_cast<TextBox*>(focus); t && !t->Locked()) {
      if (t->SelLength() == 0) t->SetSelLength(1);
      if (t->SelLength() > 0) t->SetSelText("");
    }
  }
  return true;
}

}  // namespace ui
