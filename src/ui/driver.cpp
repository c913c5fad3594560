// The driver's calls as the program makes them.
#include "ui/driver.h"

namespace ui {

int Driver::MsgBox(std::string_view prompt, int buttons, std::string_view title) {
  return ShowMsgBox(std::string(prompt), buttons, title.empty() ? appTitle_ : std::string(title));
}

std::string Driver::InputBox(std::string_view prompt, std::string_view title,
                             std::string_view defaultText, int x, int y) {
  return ShowInputBox(std::string(prompt), title.empty() ? appTitle_ : std::string(title),
                      std::string(defaultText), x, y);
}

}  // namespace ui
