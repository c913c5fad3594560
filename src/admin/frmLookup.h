// "Lookup Table" (frmLookup): the values of one pick list, picked for the
// box that opened the window, added, deleted and, for projects and task
// types, renamed through "Rename Value" (frmRename).
//
// Two states: the list (grid and buttons enabled, entry panel hidden) and
// the entry (panel shown, grid and the close, add and delete buttons
// disabled, Esc closes the panel).
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/datacontrol.h"
#include "ui/flexgrid.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmLookup : public ui::Form {
 public:
  explicit frmLookup(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the fading background
  ui::PictureBox Picture1{this, "Picture1"};  // the title, moved under large fonts
  ui::DataControl Data1{this, "Data1"};
  ui::FlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  ui::Label Label20{this, "Label20"};              // value count
  ui::CommandButton Command14{this, "Command14"};  // add
  ui::CommandButton Command13{this, "Command13"};  // delete
  ui::CommandButton Command59{this, "Command59"};  // rename
  ui::CommandButton Command1{this, "Command1"};    // close
  ui::PictureBox Picture2{this, "Picture2"};       // the entry panel
  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"};  // the entry label
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command16{this, "Command16"};  // save the new value
  ui::CommandButton Command5{this, "Command5"};    // close the entry panel

  void Command14_Click();
  void Command13_Click();
  void Command59_Click();
  void Command16_Click();
  void Command5_Click();
  // Double click or Enter in the grid.
  void Pick();

  // The value of the grid's current row (its first column), trimmed; empty
  // on the header row.
  std::string CurrentValue() const;
  // The count label: the grid's rows less the header row.
  void ShowCount();
  // Back to the list state's buttons, the panel left as it is.
  void EnableList();

 private:
  void Form_Load();
  void Form_Activate();
  core::Program& p_;
};

// "Rename Value" (frmRename): the new name of the value in Label3.
class frmRename : public ui::Form {
 public:
  explicit frmRename(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the fading background
  ui::Label Label2{this, "Label2"};
  ui::Label Label3{this, "Label3"};  // the current value O
  ui::Label Label1{this, "Label1"};
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command3{this, "Command3"};  // OK
  ui::CommandButton Command1{this, "Command1"};  // cancel

  void Command3_Click();

 private:
  core::Program& p_;
};

namespace admin {
// Prepares frmLookup for Pickers::LookupType (its list, entry label and
// length limit) and shows it modally; an unknown kind shows nothing.
void ShowLookup(core::Program& p);
}  // namespace admin
