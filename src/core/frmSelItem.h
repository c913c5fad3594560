// The item picker, "Item Selection": a kind (Combo1: CONTACT, EQUIPMENT,
// INVENTORY, preset to EQUIPMENT) and an item of that kind (Combo2, filled
// from the kind's sibling add-in whenever a kind is chosen). OK answers
// SelType the kind and SelValue the item ID.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmSelItem : public ui::Form {
 public:
  explicit frmSelItem(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the inner panel
  ui::Label Label1{this, "Label1"};
  ui::ComboBox Combo1{this, "Combo1"};
  ui::Label Label2{this, "Label2"};
  ui::ComboBox Combo2{this, "Combo2"};
  ui::CommandButton Command3{this, "Command3"};
  ui::CommandButton Command15{this, "Command15"};

  void Combo1_Click();
  void Command3_Click();
  void Command15_Click();

 private:
  void Form_Load();
  core::Program& p_;
};
