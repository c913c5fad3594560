// "Archive Work Orders": the cut-off date, then the run that moves the
// history orders closed before it into a new archive file of the data
// folder (archive.h). Opened from the administration window.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmArchive : public ui::Form {
 public:
  explicit frmArchive(core::Program& p);

  ui::PictureBox Picture9{this, "Picture9"};  // the background
  ui::PictureBox Picture5{this, "Picture5"};  // the logo's frame
  ui::PictureBox Picture2{this, "Picture2"};  // the logo
  ui::Label Label3{this, "Label3"};           // the warning
  ui::Label Label2{this, "Label2"};
  ui::TextBox Text1{this, "Text1"};                // the cut-off as shown
  ui::TextBox Text3{this, "Text3"};                // the cut-off as "MM/DD/YYYY", hidden
  ui::CommandButton Command29{this, "Command29"};  // the calendar
  ui::Label Label1{this, "Label1"};                // where the file goes
  ui::TextBox Text2{this, "Text2"};                // the data folder
  ui::CommandButton Command4{this, "Command4"};    // archive
  ui::Label lblGo{this, "lblGo"};
  ui::CommandButton Command2{this, "Command2"};  // close

  void Form_Load();
  void Command29_Click();
  void Command4_Click();
  void Command2_Click();

 private:
  core::Program& p_;
};

namespace history {
// Shows frmArchive modally (the administration window's "ARCHIVE WORK
// ORDERS").
void ShowArchive(core::Program& p);
}  // namespace history
