// The shared key rules of entry boxes.
#include "core/entry_keys.h"

#include <string>
#include <utility>

#include "core/failure.h"
#include "ui/constants.h"
#include "ui/controls.h"
#include "vb/strings.h"

namespace core {

namespace {

bool IsDigit(int key) {
  return key >= '0' && key <= '9';
}

}  // namespace

void SelectOnFocus(ui::TextBox& box) {
  box.GotFocus = [&box] {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(vb::Len(vb::Trim(box.Text()))));
  };
}

// Setting the key to 0 drops it. Enter is 13, not below kControlKeysBelow, so it is dropped too
// unless OnEnter wraps this rule.
void DigitKeys(ui::TextBox& box) {
  box.KeyPress = [](int& key) {
    if (!(key < kControlKeysBelow || IsDigit(key))) key = 0;
  };
}

void DecimalKeys(ui::TextBox& box) {
  box.KeyPress = [&box](int& key) {
    if (key < kControlKeysBelow || IsDigit(key)) return;
    // The text is checked before the key goes in: "1" takes a point, "1.5" refuses another.
    if (key == '.' && box.Text().find('.') == std::string::npos) return;
    key = 0;
  };
}

void NameKeys(ui::TextBox& box) {
  box.KeyPress = [](int& key) {
    if (key == '\'' || key == '|') key = 0;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  };
}

// The handler present now is copied into the new one before the assignment replaces it, so the
// box's key rule has to be set first; a rule set afterwards would discard the Enter action.
void OnEnter(ui::TextBox& box, std::function<void()> action) {
  box.KeyPress = [rule = box.KeyPress.handler(), action = std::move(action)](int& key) {
    if (key == ui::vbKeyReturn) {
      key = 0;
      action();
      return;
    }
    if (rule) rule(key);
  };
}

void MinuteKeys(ui::TextBox& box) {
  box.KeyPress = [&box](int& key) {
    if (key < kControlKeysBelow) return;
    // Val reads the text as it stands before this key: after "5" a 9 is taken, giving 59, while
    // after "6" any further digit is dropped.
    if (!IsDigit(key) || vb::Val(box.Text()) > 5) key = 0;
  };
}

void TimeBoxKeys(Program& p, ui::TextBox& workedHours, ui::TextBox& workedMinutes,
                 ui::TextBox& downHours, ui::TextBox& downMinutes, std::function<void()> save) {
  for (ui::TextBox* box : {&workedHours, &workedMinutes, &downHours, &downMinutes})
    SelectOnFocus(*box);
  DigitKeys(workedHours);
  DigitKeys(downHours);
  MinuteKeys(workedMinutes);
  MinuteKeys(downMinutes);
  // The returned handler keeps references to the program and the next box, so both must outlive
  // it. A SetFocus that fails is recorded and skipped.
  auto focus = [&p](ui::TextBox& next) {
    return [&p, &next] { Guard(p, [&] { next.SetFocus(); }); };
  };
  OnEnter(workedHours, focus(workedMinutes));
  OnEnter(workedMinutes, focus(downHours));
  OnEnter(downHours, focus(downMinutes));
  OnEnter(downMinutes, std::move(save));
}

}  // namespace core
