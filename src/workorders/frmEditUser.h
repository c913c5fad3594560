// The requester dialog of the zoom window's edit mode, "Request
// Information": who asked for the work and how to reach them. OK writes
// both into the zoom window's Label41 and Label43; the order's row changes
// only with the window's Save.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmEditUser : public ui::Form {
 public:
  explicit frmEditUser(core::Program& p);

  ui::Label Label1{this, "Label1"};       // "Requested By:"
  ui::ComboBox Combo11{this, "Combo11"};  // chosen from the list or typed, at most 50 characters
  ui::Label Label2{this, "Label2"};       // "Phone / Ext. :"
  ui::TextBox Text5{this, "Text5"};       // at most 50 characters
  ui::CommandButton Command3{this, "Command3"};    // OK
  ui::CommandButton Command15{this, "Command15"};  // cancel (Esc)

  void Command3_Click();
  void Command15_Click();

 private:
  core::Program& p_;
};
