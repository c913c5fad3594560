// "Priority Editor" (frmPriorEditor): the priorities of tPrior, added and
// deleted, and the four required levels EMERGENCY, HIGH, NORMAL and LOW
// with their days out.
//
// The level lists show the saved levels until the user changes them;
// nothing reaches tPrior's classes before Save, and unsaved choices still
// protect their priorities from deletion.
#pragma once

#include <array>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmPriorEditor : public ui::Form {
 public:
  explicit frmPriorEditor(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // fading backgrounds
  ui::PictureBox Picture3{this, "Picture3"};
  ui::PictureBox Picture4{this, "Picture4"};
  ui::PictureBox Picture1{this, "Picture1"};  // the main window's logo
  ui::PictureBox Picture5{this, "Picture5"};  // the title, moved under large fonts
  ui::Label Label5{this, "Label5"};
  ui::Label Label3{this, "Label3"};
  ui::ComboBox cbo1{this, "cbo1"};  // EMERGENCY
  ui::TextBox Text1{this, "Text1"};
  ui::Label Label1{this, "Label1"};
  ui::ComboBox cbo2{this, "cbo2"};  // HIGH
  ui::TextBox Text2{this, "Text2"};
  ui::Label Label2{this, "Label2"};
  ui::ComboBox cbo3{this, "cbo3"};  // NORMAL
  ui::TextBox Text3{this, "Text3"};
  ui::Label Label4{this, "Label4"};
  ui::ComboBox cbo4{this, "cbo4"};  // LOW
  ui::TextBox Text4{this, "Text4"};
  ui::Label Label7{this, "Label7"};
  ui::Label Label8{this, "Label8"};
  ui::Label Label6{this, "Label6"};
  ui::ListBox List1{this, "List1"};
  ui::Label Label20{this, "Label20"};
  ui::CommandButton Command14{this, "Command14"};  // add
  ui::CommandButton Command13{this, "Command13"};  // delete
  ui::CommandButton Command1{this, "Command1"};    // save
  ui::CommandButton cmdExit{this, "cmdExit"};

  // The five lists from tPrior (PV320).
  void LoadPriorityList();
  // The saved levels into the level lists and days boxes (PV321).
  void LoadKeyClasses();

  void Command14_Click();
  void Command13_Click();
  void Command1_Click();

 private:
  void Form_Load();
  std::array<ui::ComboBox*, 4> levels_;
  std::array<ui::TextBox*, 4> days_;
  core::Program& p_;
};

namespace admin {
// The administration window's "PRIORITY EDITOR": the window modally.
void ShowPriorEditor(core::Program& p);
}  // namespace admin
