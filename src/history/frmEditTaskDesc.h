// "Edit Task Description": edits one order's description for the history
// edit window and the work-order zoom. Its save writes the text into the
// description label of whichever of the two is visible.
#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmEditTaskDesc : public ui::Form {
 public:
  explicit frmEditTaskDesc(core::Program& p);

  ui::PictureBox Picture6{this, "Picture6"};  // the background
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton cmdSaveDef{this, "cmdSaveDef"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  void cmdSaveDef_Click();

 private:
  core::Program& p_;
};

namespace history {

// The text the window saved last (each apostrophe as a grave accent,
// trimmed), p.Get<TaskDescAnswer>(); nullopt when it was left without.
struct TaskDescAnswer {
  std::optional<std::string> saved;
};

// Opens the window modally on a description; the saved text, or nullopt
// when it was left without saving.
std::optional<std::string> EditTaskDesc(core::Program& p, const std::string& description);

}  // namespace history
