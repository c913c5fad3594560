// "Scheduler Configuration": the weekdays on which orders may fall, the
// look-ahead, where an occurrence on a non-working day moves, what happens
// while a routine has an open order, and whether past occurrences are still
// posted; with the non-working days window (frmBadDays) on top. The main
// window's Command6 opens it through ShowSchedulerConfig.
#pragma once

#include <array>

#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmSetDays : public ui::Form {
 public:
  explicit frmSetDays(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // background panel
  ui::Label Label1{this, "Label1"};
  // Index 0 the logo; Monday to Saturday 1 to 6, Sunday 7.
  ui::ControlArray<ui::PictureBox> Picture1{this, "Picture1", 8};
  ui::ControlArray<ui::Label> lblDay{this, "lblDay", 8};
  ui::PictureBox Picture10{this, "Picture10"};  // the selected tile's picture
  ui::PictureBox Picture11{this, "Picture11"};  // the not-selected tile's picture
  ui::Label Label2{this, "Label2"}, Label3{this, "Label3"};
  ui::TextBox Text1{this, "Text1"};  // look-ahead days
  ui::Frame Frame1{this, "Frame1"};
  ui::OptionButton Option1{this, "Option1"}, Option2{this, "Option2"};
  ui::Frame Frame2{this, "Frame2"};
  ui::OptionButton Option3{this, "Option3"}, Option4{this, "Option4"}, Option5{this, "Option5"};
  ui::CheckBox chkPostinPast{this, "chkPostinPast"};
  ui::CommandButton Command3{this, "Command3"};  // non-working days
  ui::CommandButton Command1{this, "Command1"};  // save
  ui::CommandButton Command2{this, "Command2"};  // close

  void Picture1_Click(int index);
  void Text1_KeyPress(int& keyAscii);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

  // Gives tile 1..7 the selected or not-selected look.
  void SetTile(int index, bool selected);
  bool TileSelected(int index) const { return selected_[index]; }

 private:
  core::Program& p_;
  std::array<bool, 8> selected_{};
};

namespace generation {

// The main window's Command6 (its busy guard runs before): loads the stored
// configuration into frmSetDays and shows it modally. PV119 to PV121 when a
// table has no row, PV118 when the reads fail.
void ShowSchedulerConfig(core::Program& p);

}  // namespace generation
