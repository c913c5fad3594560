// The multi-select picker of the history viewer: the distinct values of one
// field of the closed orders (HistSelKind says which), the current
// selection of that kind pre-selected; OK writes the chosen values into
// that selection, Cancel changes nothing.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmSelectMany : public ui::Form {
 public:
  explicit frmSelectMany(core::Program& p);

  ui::Label Label2{this, "Label2"};  // the prompt
  ui::ListBox List1{this, "List1"};
  ui::Label Label51{this, "Label51"};              // the number of entries
  ui::CommandButton Command4{this, "Command4"};    // select all
  ui::CommandButton Command3{this, "Command3"};    // select none
  ui::CommandButton Command1{this, "Command1"};    // accept
  ui::CommandButton Command15{this, "Command15"};  // cancel

  void Form_Load();
  void Command4_Click();
  void Command3_Click();
  void Command1_Click();
  void Command15_Click();

 private:
  void SelectAll(bool selected);
  // The value an entry stands for: the item id before " : " for equipment
  // and inventory items, else the whole entry.
  std::string Key(const std::string& entry) const;
  core::Program& p_;
  bool keyBeforeColon_ = false;
};
