// Forwarding of control-array members' events to the array's handlers.
#include "ui/control_array.h"

#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/timer.h"

namespace ui {

// Connects the handler slots of one array member to the array's own slots: each lambda puts the
// member's index in front of the arguments and calls the array event of the same name. The lambdas
// keep a pointer to the array, so it must stay at its address while a member can still fire.
// ControlArray binds design-time members as it adds them and loaded ones after CopyDesignFrom, so
// the forwarding replaces handlers copied from the model. The typed variants bind the common
// events first and then add their own.
void CommonArrayEvents::Bind(Control& c, int index) {
  c.Click = [this, index] { Click(index); };
  c.DblClick = [this, index] { DblClick(index); };
  c.GotFocus = [this, index] { GotFocus(index); };
  c.LostFocus = [this, index] { LostFocus(index); };
  c.MouseDown = [this, index](int b, int s, float x, float y) { MouseDown(index, b, s, x, y); };
  c.MouseMove = [this, index](int b, int s, float x, float y) { MouseMove(index, b, s, x, y); };
  c.MouseUp = [this, index](int b, int s, float x, float y) { MouseUp(index, b, s, x, y); };
  // The key code travels by reference through both calls, so an array handler that sets it to 0
  // changes the variable of whoever fired the member's event.
  c.KeyDown = [this, index](int& k, int s) { KeyDown(index, k, s); };
  c.KeyPress = [this, index](int& k) { KeyPress(index, k); };
  c.KeyUp = [this, index](int& k, int s) { KeyUp(index, k, s); };
  c.DragDrop = [this, index](Control& src, float x, float y) { DragDrop(index, src, x, y); };
  c.DragOver = [this, index](Control& src, float x, float y, int st) {
    DragOver(index, src, x, y, st);
  };
  c.Validate = [this, index](bool& cancel) { Validate(index, cancel); };
}

void TextBoxArrayEvents::Bind(TextBox& c, int index) {
  // This Bind hides the base one rather than overriding it, so without the explicit call a text
  // box would forward Change but no click, key or focus event.
  CommonArrayEvents::Bind(c, index);
  c.Change = [this, index] { Change(index); };
}

void ScrollArrayEvents::Bind(RangeControl& c, int index) {
  CommonArrayEvents::Bind(c, index);
  c.Change = [this, index] { Change(index); };
  c.Scroll = [this, index] { Scroll(index); };
}

void ListBoxArrayEvents::Bind(ListBox& c, int index) {
  CommonArrayEvents::Bind(c, index);
  c.ItemCheck = [this, index](int item) { ItemCheck(index, item); };
}

void TimerArrayEvents::Bind(Timer& c, int index) {
  CommonArrayEvents::Bind(c, index);
  c.Tick = [this, index] { Tick(index); };
}

}  // namespace ui
