// The task window's staff lists: the employees (of the current site when a
// site folder is set) and the employee classes of q_udat, each under the
// retry convention with the code of the step that fills it.
#pragma once

#include <string_view>

namespace core {
class Program;
}
namespace ui {
class ComboBox;
}

namespace tasks {

// Clears the list and adds every employee's name in capitals.
void FillEmployees(core::Program& p, std::string_view code, ui::ComboBox& list);
// Clears the list and adds every class, trimmed and in capitals.
void FillClasses(core::Program& p, std::string_view code, ui::ComboBox& list);

}  // namespace tasks
