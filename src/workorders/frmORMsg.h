// "Custom Categories": an open order's four custom category values beside
// the categories' names. LoadWOCustomCats fills it and shows it modally,
// read-only from the main window (and the zoom), editable from the edit
// window, where Save writes the four values at once.
#pragma once

#include <array>
#include <string>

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
  // What the order held when the window was filled, and the entry that
  // showed it (-1 for a value no longer allowed), so that a list the user
  // leaves alone keeps its stored value.
  std::array<std::string, 4> stored;
  std::array<int, 4> shownIndex{-1, -1, -1, -1};

 private:
  core::Program& p_;
};

namespace workorders {

// Fills frmORMsg for an order and shows it modally; `mode` non-zero lets
// the user change and save the values. Every step is guarded; nothing is
// reported.
void LoadWOCustomCats(core::Program& p, const std::string& wo, int mode);

}  // namespace workorders
