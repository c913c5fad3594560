// The user-or-contractor picker, "Select User or Contractor": a list of
// users and classes (Combo2) and a list of contractors (Combo1), of which
// only one may hold a choice. OK answers SelValue the user or class and
// SelType the contractor, the other one empty.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmSelUserCont : public ui::Form {
 public:
  explicit frmSelUserCont(core::Program& p);

  ui::Label Label1{this, "Label1"};
  ui::ComboBox Combo2{this, "Combo2"};
  ui::Label Label2{this, "Label2"};
  ui::ComboBox Combo1{this, "Combo1"};
  ui::CommandButton Command3{this, "Command3"};
  ui::CommandButton Command15{this, "Command15"};

  void Command3_Click();
  void Command15_Click();

 private:
  void Form_Load();
  // The history's assignees, closers, classes and contractors, read once
  // for both lists into `history` (left empty when the users' list failed
  // before it).
  void FillUsers(std::vector<std::vector<std::string>>& history);
  void FillContractors(std::vector<std::vector<std::string>>& history);
  core::Program& p_;
};
