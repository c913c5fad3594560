// "Custom Categories": an open order's four custom category values beside
// the categories' names. LoadWOCustomCats fills it and shows it modally,
// read-only from the main window (and the zoom), editable from the edit
// window, where Save writes the values the user changed.
#pragma once

#include <string>

#include "core/row_changes.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmORMsg : public ui::Form {
 public:
  explicit frmORMsg(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label1{this, "Label1"};  // "CATEGORIES"
  ui::Label Label2{this, "Label2"}, Label3{this, "Label3"}, Label4{this, "Label4"},
      Label5{this, "Label5"};
  ui::ComboBox Combo1{this, "Combo1"}, Combo2{this, "Combo2"}, Combo3{this, "Combo3"},
      Combo4{this, "Combo4"};
  ui::Label lblWO{this, "lblWO"};
  ui::CommandButton Command21{this, "Command21"};  // save
  ui::CommandButton Command15{this, "Command15"};  // close

  void Form_Load();
  void Command21_Click();
  void Command15_Click();

  // Category n (0 to 3): its label and list.
  ui::Label& Caption(int n);
  ui::ComboBox& List(int n);
  // The order's four values as stored when the window was filled, with
  // what the lists showed: a list the user leaves alone keeps its stored
  // value (also one no longer allowed, or one another workstation stored
  // meanwhile), and one changed on both is refused (core/row_changes.h).
  core::StoredRow loaded;

 private:
  core::Program& p_;
};

namespace workorders {

// Fills frmORMsg for an order and shows it modally; `mode` non-zero lets
// the user change and save the values. Every step is guarded; nothing is
// reported.
void LoadWOCustomCats(core::Program& p, const std::string& wo, int mode);

}  // namespace workorders
