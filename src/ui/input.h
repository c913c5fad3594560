// The user's input, as a driver (or a test helper) passes it to the forms:
// what a press, a release or a key does to a control, in the original
// toolkit's order of events.
#pragma once

#include "ui/control.h"

namespace ui {

class Form;

// Whether the user can act on a control: its form is loaded, shown and
// enabled, and the control and every container holding it are visible and
// enabled. A control that cannot takes no click, key, drop or access key;
// every driver asks here before it passes the user's input on.
bool AcceptsInput(const Control& control);
// Whether the user can act on a form itself (its own mouse and keys).
bool AcceptsInput(const Form& form);

// A mouse button pressed on a control: the left button first gives it the
// focus (when it can take it) and returns false, doing nothing more, when
// the control losing the focus refuses in Validate; then MouseDown.
bool UserMouseDown(Control& control, int button, int shift, float x, float y);
// The button released: MouseUp, then the click. A check box toggles, an
// option button turns on (those and command buttons only for the left
// button); other controls fire Click for any button. With `click` false
// (the pointer left the control, or the press was a double click's), only
// MouseUp.
void UserMouseUp(Control& control, int button, int shift, float x, float y, bool click = true);
// The second press of a double click: DblClick.
void UserDblClick(Control& control);
// The pointer moving over a control, buttons held or not: MouseMove.
void UserMouseMove(Control& control, int buttons, int shift, float x, float y);
// A control being dragged over `target` (state vbEnter, vbOver, vbLeave):
// DragOver; and dropped there: DragDrop. False when the target takes none.
bool UserDragOver(Control& target, Control& source, float x, float y, int state);
bool UserDragDrop(Control& target, Control& source, float x, float y);

// A key pressed on the form (its focused control): KeyDown; then, unless a
// Default or Cancel button took the key, the character `ch` (0: none)
// through KeyPress into a text box or combo box, or the key's own action
// (Delete in a text box). Returns false when a button took the key, or the
// form takes no keys (no KeyUp follows then); KeyUp is the form's UserKeyUp.
// A focused control that cannot take input gets no KeyDown, KeyPress or
// character.
bool UserKeyStroke(Form& form, int keyCode, int shift, int ch);

}  // namespace ui
