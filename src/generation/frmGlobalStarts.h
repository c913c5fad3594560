// "Start Date Change": restarts the count of routines from today, for
// every active routine, every routine, or the routines picked from a list.
// It writes nothing but RoutStart. The Routine Manager's Command7 shows it.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmGlobalStarts : public ui::Form {
 public:
  explicit frmGlobalStarts(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // background
  ui::PictureBox Picture1{this, "Picture1"};  // logo
  ui::Label Label1{this, "Label1"};           // "Please select an option:"
  ui::OptionButton Option1{this, "Option1"}, Option2{this, "Option2"}, Option3{this, "Option3"};
  ui::ListBox List1{this, "List1"};
  ui::PictureBox Picture4{this, "Picture4"};  // sort panel
  ui::Label Label2{this, "Label2"};           // "Sort Options:"
  ui::OptionButton Option4{this, "Option4"}, Option5{this, "Option5"}, Option6{this, "Option6"};
  ui::CommandButton Command3{this, "Command3"};  // apply
  ui::CommandButton Command2{this, "Command2"};  // close

  void Form_Load();
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Command3_Click();
  void Command2_Click();

  // Fills List1 by the selected sort: "<routine> : <item> (<task>) - CSD:
  // <start in DateFmt>" for every routine with a task and a start date.
  void LoadList();

 private:
  // The routine numbers of the selected lines, in list order.
  std::vector<std::string> SelectedRoutines();
  core::Program& p_;
};

namespace generation {

// The Routine Manager's Command7: frmGlobalStarts, modally.
void ShowGlobalStarts(core::Program& p);

}  // namespace generation
