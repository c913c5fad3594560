// Acting as the user in tests: clicks, typing, keys, choices from lists and
// menus, drag and drop.
//
// Each helper does what the user's action does on a real screen, in the
// same order of events (MouseDown, MouseUp, Click; KeyDown, KeyPress,
// KeyUp...), and fails (through the headless driver's failure report, else
// by throwing HeadlessFailure) when the user could not do it: the control is
// hidden or disabled, its form is not shown, the item does not exist.
#pragma once

#include <string_view>

#include "ui/control.h"

namespace ui {

class Form;
class ComboBox;
class ListBox;
class Menu;
class RangeControl;
class FlexGrid;
class TreeView;

namespace testing {

// A click with the left button (or another): gives the control the focus
// when it can take it (no click when the control losing the focus refuses
// in Validate), then MouseDown, MouseUp and Click. A check box toggles, an
// option button turns on, a menu item is chosen.
void Click(Control& control, int button = vbLeftButton, int shift = 0, float x = 0, float y = 0);
void Click(Form& form, int button = vbLeftButton, int shift = 0, float x = 0, float y = 0);
void DblClick(Control& control);
void DblClick(Form& form);

// Types a text into a text box or a combo box key by key: each character
// goes through KeyDown, KeyPress (which may change or cancel it) and KeyUp,
// and the typed text fires Change. "\n" is Enter, "\b" backspace. A box
// that has the focus takes the text at its caret (replacing the selection);
// one that gets the focus now takes it after its text, unless its GotFocus
// handler selects otherwise.
void Type(Control& control, std::string_view text);

// Presses a key (vbKeyReturn, vbKeyF2...) on a control (it takes the focus)
// or on a form (on its focused control). Enter and Esc click the Default
// and Cancel buttons; the key's character, if any, follows as KeyPress.
void PressKey(Control& control, int keyCode, int shift = 0);
void PressKey(Form& form, int keyCode, int shift = 0);

// Chooses an entry of a combo box or list box as the user does (Click
// fires). By text, the entry must exist (letter case ignored).
void Pick(ComboBox& combo, int index);
void Pick(ComboBox& combo, std::string_view text);
void Pick(ListBox& list, int index, int shift = 0);
void Pick(ListBox& list, std::string_view text, int shift = 0);

// Clicks a cell of a grid (it must be on screen: scroll to it first) or a
// node of a tree (its parents must be expanded), with the grid's and tree's
// own mouse handling: the press selects, then MouseDown, MouseUp, Click (and
// NodeClick).
void ClickCell(FlexGrid& grid, long row, long col, int button = vbLeftButton, int shift = 0);
void ClickNode(TreeView& tree, std::string_view key, int button = vbLeftButton);

// Drags the thumb of a scroll bar or slider to `value`.
void Scroll(RangeControl& bar, int value);

// Drops `source` on `target` at (x, y) of the target: DragOver, then
// DragDrop.
void DragDrop(Control& source, Control& target, float x = 0, float y = 0);

// Chooses a menu item from the menu bar (each menu on the way fires Click
// as it opens). The item and its menus must be visible and enabled.
void ChooseMenu(Menu& item);
// Scripts the choice in the next pop-up menu of the form's driver: `path`
// is the captions from the pop-up menu down ("Snap Indicators/Show All");
// "" closes it without a choice.
void ChoosePopup(Form& form, std::string_view path);

// The user closes the window with its close button (QueryUnload with
// vbFormControlMenu).
void Close(Form& form);

}  // namespace testing
}  // namespace ui
