// The user's input, as a driver (or a test helper) passes it to the forms:
// what a press, a release or a key does to a control, in the original
// toolkit's order of events.
#pragma once

#include "ui/control.h"

namespace ui {

class Form;

// A mouse button pressed on a control: the left button first gives it the
// focus (when it can take it) and returns false, doing nothing more, when
// the control losing the focus refuses in Validate; then MouseDown.
bool UserMouseDown(Control& control, int button, int shift, float x, float y);
// The button released: MouseUp, then the click. A check box toggles, an
// option button turns on (those and command buttons only for the left
// button); other controls fire Click for any button.
void UserMouseUp(Control& control, int button, int shift, float x, float y);

// A key pressed on the form (its focused control): KeyDown; then, unless a
// Default or Cancel button took the key, the character `ch` (0: none)
// through KeyPress into a text box or combo box, or the key's own action
// (Delete in a text box). Returns false when a button took the key (no
// KeyUp follows then); KeyUp is the form's UserKeyUp.
bool UserKeyStroke(Form& form, int keyCode, int shift, int ch);

}  // namespace ui
