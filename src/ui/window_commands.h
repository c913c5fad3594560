// A window's commands: the buttons a user acts through, and the row of them
// along the window's bottom. A window too large for the screen keeps that
// row in view while its inside scrolls, and the window check makes sure
// every command can be reached on a small screen.
#pragma once

#include <vector>

namespace ui {

class Control;
class Form;

// A rectangle in twips of the form's client area.
struct TwipBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Where a control lies in its form's client area: its place in each holder
// added up, inside the holders' borders. Nothing is cut off.
TwipBox PlaceInForm(const Control& c);

// Where the controls a holder contains start, from its top left corner, in
// twips: inside a picture box's border.
int InnerOffset(const Control& holder);

// Whether a control is a command: a command button (with a caption or a
// picture), or a small picture that acts on a click as a button does.
bool IsCommand(const Control& c);

// The commands the window shows, in control order.
std::vector<const Control*> WindowCommands(const Form& form);

// The commands that stand in a line of three or more at one height in one
// holder (a window's row of buttons, a toolbar), in control order.
std::vector<const Control*> CommandRows(const Form& form);

// The row of them along the window's bottom: the commands level with the
// lowest one shown, but for the end of a column of commands or of a panel
// holding others that reaches above the row, and with the lines of
// commands stacked right above it (three or more, or fewer with check
// boxes and options beside them to make three). Empty when the window shows none, or
// when the lowest lie in its upper two thirds.
std::vector<const Control*> BottomCommands(const Form& form);

// The innermost holder of every control of `row` (nullptr: the form).
const Control* RowHolder(const std::vector<const Control*>& row);

// The control in `holder` (nullptr: the form) that holds `c`, or `c`
// itself when it lies in the holder.
const Control* HolderChild(const Control* holder, const Control& c);

}  // namespace ui
