// The description dialog of a new attachment, "Attachments": the title the
// user gives the file, refused when it holds a middle dot (the tree's
// separator) or repeats a title of the attachment window's tree.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

namespace workorders {

// The dialog's answer, p.Get<AttachNameAnswer>(): the accepted description
// in capitals, trimmed, apostrophes as grave accents; empty when cancelled.
struct AttachNameAnswer {
  std::string AttachName;
};

}  // namespace workorders

class frmAttachName : public ui::Form {
 public:
  explicit frmAttachName(core::Program& p);

  ui::Label Label1{this, "Label1"};
  ui::TextBox Text2{this, "Text2"};                // at most 30 characters, as AttachTitle holds
  ui::CommandButton Command26{this, "Command26"};  // OK
  ui::CommandButton Command2{this, "Command2"};    // cancel

  void Command26_Click();
  void Command2_Click();

 private:
  core::Program& p_;
};
