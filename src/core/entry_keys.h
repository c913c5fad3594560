// The key rules that entry boxes of many windows share: whole-text
// selection on focus, numbers only, and texts that refuse characters the
// stored data cannot hold.
//
// Each rule is a KeyPress or GotFocus handler set on the box; a window that
// needs more (Enter moving on) wraps the key first and leaves the rest to
// the rule:
//   core::DecimalKeys(Text1);
//   core::OnEnter(Text1, [this] { Command10_Click(); });
#pragma once

#include <functional>

namespace ui {
class TextBox;
}

namespace core {

class Program;

// Control characters below this code (backspace, tab...) pass every rule.
inline constexpr int kControlKeysBelow = 10;

// On getting the focus the box selects its whole trimmed text.
void SelectOnFocus(ui::TextBox& box);
// Digits and the control keys; every other key is dropped.
void DigitKeys(ui::TextBox& box);
// Digits, one decimal point (a second one is dropped) and the control keys.
void DecimalKeys(ui::TextBox& box);
// Drops the apostrophe and "|" and turns a to z into capitals.
void NameKeys(ui::TextBox& box);

// Enter in the box runs `action` and goes no further; other keys go to the
// KeyPress rule set before.
void OnEnter(ui::TextBox& box, std::function<void()> action);

// A minute field: digits only, the second only after a first of 0 to 5.
void MinuteKeys(ui::TextBox& box);

// The hours-and-minutes boxes of time worked and downtime: each selects its
// text on focus, hours take digits, minutes follow MinuteKeys, and Enter
// moves from box to box in that order and then runs `save`.
void TimeBoxKeys(Program& p, ui::TextBox& workedHours, ui::TextBox& workedMinutes,
                 ui::TextBox& downHours, ui::TextBox& downMinutes, std::function<void()> save);

}  // namespace core
