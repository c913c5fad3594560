// "Additional Functions" (frmFunctions): bulk switches of routines and open
// orders between work orders and project requests, and the rebuild of the
// activity log histories of every open order.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmFunctions : public ui::Form {
 public:
  explicit frmFunctions(core::Program& p);

  ui::CommandButton Command1{this, "Command1"};  // routines to project requests
  ui::CommandButton Command3{this, "Command3"};  // routines to work orders
  ui::CommandButton Command5{this, "Command5"};  // open project requests to work orders
  ui::CommandButton Command4{this, "Command4"};  // audit trails
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::PictureBox Picture2{this, "Picture2"};     // the fading banner
  ui::PictureBox Picture3{this, "Picture3"};     // the logo
  ui::PictureBox Picture1{this, "Picture1"};     // the title

  void Command4_Click();

 private:
  // Asks; on Yes runs `sql` on QTASKS and says so.
  void Switch(const char* question, const char* sql);
  core::Program& p_;
};
