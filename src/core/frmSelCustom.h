// The custom-category picker, "Select a Custom Category": the four routine
// categories' lists Combo1 to Combo4 under their captions Label2 to Label5,
// a disabled category greyed out. OK answers the categories 1 to 4 in
// SelType, SelValue, SelValue3 and SelValue4; none is required.
#pragma once

#include <array>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmSelCustom : public ui::Form {
 public:
  explicit frmSelCustom(core::Program& p);

  ui::Label Label2{this, "Label2"}, Label3{this, "Label3"}, Label4{this, "Label4"},
      Label5{this, "Label5"};
  ui::ComboBox Combo1{this, "Combo1"}, Combo2{this, "Combo2"}, Combo3{this, "Combo3"},
      Combo4{this, "Combo4"};
  ui::CommandButton Command3{this, "Command3"};
  ui::CommandButton Command15{this, "Command15"};

  // Category n, 1 to 4.
  ui::ComboBox& List(int n) { return *lists_.at(static_cast<size_t>(n - 1)); }
  ui::Label& Caption(int n) { return *captions_.at(static_cast<size_t>(n - 1)); }

  void Command3_Click();
  void Command15_Click();

 private:
  void Form_Load();
  core::Program& p_;
  std::array<ui::ComboBox*, 4> lists_{&Combo1, &Combo2, &Combo3, &Combo4};
  std::array<ui::Label*, 4> captions_{&Label2, &Label3, &Label4, &Label5};
};
