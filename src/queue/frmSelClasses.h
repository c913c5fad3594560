// "Filter Override: User/Contractor/Class(es)": replaces the user's own
// assignment in the queue's only-mine filter by another user, a contractor
// (or every contracted order) and any classes. The display filter's override
// button shows it; Command3 applies the choice to the filter state, which
// reaches the queue when only-mine is on at the next fill.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmSelClasses : public ui::Form {
 public:
  explicit frmSelClasses(core::Program& p);

  ui::Label Label1{this, "Label1"};
  ui::ComboBox Combo2{this, "Combo2"};  // users
  ui::Label Label2{this, "Label2"};
  ui::ComboBox Combo1{this, "Combo1"};  // contractors
  ui::Label Label3{this, "Label3"};
  ui::ListBox List1{this, "List1"};  // classes, several may be chosen
  ui::CommandButton Command7{this, "Command7"};
  ui::CommandButton Command8{this, "Command8"};
  ui::CommandButton Command9{this, "Command9"};
  ui::CommandButton Command3{this, "Command3"};
  ui::CommandButton Command1{this, "Command1"};
  ui::CommandButton Command15{this, "Command15"};

  void Form_Load();
  void Combo1_Click();
  void Combo2_Click();
  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void Command1_Click();
  void Command3_Click();
  void Command15_Click();

 private:
  void FillLists();
  void Preselect();
  // The classes selected, inverted or cleared, then the first made current.
  template <class F>
  void SetClasses(F&& selected);
  // Set while one list is put back by the other, so that they do not set
  // each other off.
  bool syncing_ = false;
  core::Program& p_;
};
