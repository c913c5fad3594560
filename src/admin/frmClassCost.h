// "Cost-to-Class Associations" (frmClassCost) and "New Cost-to-Class
// Association" (frmAddCost): the average wage per hour of employee classes,
// kept in ClassWage (QMPARM), and the procedures that read and write it.
#pragma once

#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmClassCost : public ui::Form {
 public:
  explicit frmClassCost(core::Program& p);

  ui::Label Label4{this, "Label4"};
  ui::ListBox List1{this, "List1"};  // classes with a wage
  ui::Label Label1{this, "Label1"};
  ui::TextBox Text4{this, "Text4"};                // the selected class's wage
  ui::CommandButton Command21{this, "Command21"};  // save the wage
  ui::CommandButton Command10{this, "Command10"};  // new association
  ui::CommandButton Command8{this, "Command8"};    // delete
  ui::CommandButton Command2{this, "Command2"};    // close
  ui::PictureBox Picture1{this, "Picture1"};       // panel with the fade picture
  ui::PictureBox Picture3{this, "Picture3"};       // the logo

  void List1_Click();
  void Command21_Click();
  void Command10_Click();
  void Command8_Click();

 private:
  core::Program& p_;
};

class frmAddCost : public ui::Form {
 public:
  explicit frmAddCost(core::Program& p);

  ui::Label Label4{this, "Label4"};
  ui::ComboBox Combo1{this, "Combo1"};  // classes without a wage
  ui::Label Label1{this, "Label1"};
  ui::TextBox Text4{this, "Text4"};              // the wage
  ui::CommandButton Command4{this, "Command4"};  // save
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::PictureBox Picture1{this, "Picture1"};     // the logo
  ui::PictureBox Picture2{this, "Picture2"};     // the title
  ui::PictureBox Picture3{this, "Picture3"};     // panel with the fade picture

  void Command4_Click();

 private:
  core::Program& p_;
};

namespace admin {

// A wage as stored: the number the text begins with (0 when it begins with
// none), in its shortest form with "." as decimal point ("15.50" as
// "15.5", "007" as "7").
std::string StoredWage(std::string_view text);
// A stored wage as shown, "0.00".
std::string ShownWage(std::string_view stored);

void LoadClassWages(core::Program& p);      // PV154
void LoadUnwagedClasses(core::Program& p);  // PV150
void ShowClassWage(core::Program& p);       // PV149
void UpdateClassWage(core::Program& p);     // PV151
void DeleteClassWage(core::Program& p);     // PV152
void AddClassWage(core::Program& p);        // PV153

// "COST / CLASS ASSOCIATIONS": the list, the logo, the window modally.
void ShowClassCosts(core::Program& p);

}  // namespace admin
