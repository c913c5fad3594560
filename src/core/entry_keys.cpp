// The shared key rules of entry boxes.
#include "core/entry_keys.h"

#include <string>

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

void DigitKeys(ui::TextBox& box) {
  box.KeyPress = [](int& key) {
    if (!(key < kControlKeysBelow || IsDigit(key))) key = 0;
  };
}

void DecimalKeys(ui::TextBox& box) {
  box.KeyPress = [&box](int& key) {
    if (key < kControlKeysBelow || IsDigit(key)) return;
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

}  // namespace core
