// The routine view, "Routine View": what the parent routine of a cascading
// routine is (its number, type, item and task), with a button that shows
// its task to look at. Nothing can be changed in it. The routine window's
// Command1 opens it on the routine of its Combo5.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmRoutineView : public ui::Form {
 public:
  explicit frmRoutineView(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // holds the values and Command6
  ui::Label Label18{this, "Label18"};         // "ROUTINE INFORMATION"
  ui::Label Label10{this, "Label10"};
  ui::Label Label7{this, "Label7"};  // the routine number, set by the opener
  ui::Label Label1{this, "Label1"};
  ui::Label Label4{this, "Label4"};  // RoutType
  ui::Label Label3{this, "Label3"};
  ui::Label Label5{this, "Label5"};  // the item, with its description
  ui::Label Label2{this, "Label2"};
  ui::Label Label6{this, "Label6"};  // TaskNum
  ui::CommandButton Command6{this, "Command6"};
  ui::CommandButton cmdClose{this, "cmdClose"};
  ui::PictureBox Picture4{this, "Picture4"};  // the wait notice
  ui::Label Label8{this, "Label8"};           // "Loading... Please wait."

 private:
  void Form_Load();
  void Command6_Click();
  // Shows or hides the wait notice.
  void WaitNotice(bool shown);
  core::Program& p_;
};

namespace routines {
// Fills Label4, Label5 and Label6 of the routine view for the routine in
// its Label7; "Unknown" where there is no such routine. PV248 "Retrieval
// Error" when it cannot be read.
void FillRoutineView(core::Program& p);
}  // namespace routines
