// The frequency window, "Task Frequency": how often a task's work falls due
// (one of six frequency types with its amount, and a unit for meter tasks)
// and the seasonal window inside which no work orders are generated.
//
// It edits the six values that the task window holds in its hidden boxes
// Text11 to Text16 (type, amount, unit, suspension flag, window start and
// end): ShowFrequency fills it from them, and OK writes them back after its
// checks. Seasonal dates are month and day, stored "MM/DD" whatever the
// workstation's date order.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}
class frmWOSetup;

class frmFreq : public ui::Form {
 public:
  explicit frmFreq(core::Program& p);

  ui::PictureBox Picture15{this, "Picture15"};  // background, the main window's fade
  ui::Label Label1{this, "Label1"};
  ui::PictureBox Picture7{this, "Picture7"};  // the logo box
  ui::PictureBox Picture1{this, "Picture1"};  // the main window's logo

  ui::Frame Frame1{this, "Frame1"};  // " Select Task Frequency "
  ui::OptionButton Option1{this, "Option1"}, Option2{this, "Option2"}, Option3{this, "Option3"};
  ui::OptionButton Option4{this, "Option4"}, Option5{this, "Option5"}, Option6{this, "Option6"};

  ui::PictureBox Picture3{this, "Picture3"};  // days
  ui::Label Label2{this, "Label2"}, Label3{this, "Label3"};
  ui::TextBox Text2{this, "Text2"};
  ui::PictureBox Picture4{this, "Picture4"};  // fixed month day
  ui::Label Label4{this, "Label4"}, Label5{this, "Label5"};
  ui::TextBox Text1{this, "Text1"};
  ui::PictureBox Picture5{this, "Picture5"};  // years
  ui::Label Label6{this, "Label6"}, Label7{this, "Label7"};
  ui::TextBox Text3{this, "Text3"};
  ui::PictureBox Picture6{this, "Picture6"};  // meter
  ui::Label Label8{this, "Label8"};
  ui::TextBox Text4{this, "Text4"};
  ui::ComboBox Combo3{this, "Combo3"};  // unit
  ui::CommandButton Command3{this, "Command3"};
  ui::PictureBox Picture10{this, "Picture10"};  // cascading
  ui::Label Label9{this, "Label9"};
  ui::PictureBox Picture16{this, "Picture16"};  // fixed weekday
  ui::Label Label10{this, "Label10"}, Label11{this, "Label11"};
  ui::ComboBox Combo1{this, "Combo1"};  // week
  ui::ComboBox Combo2{this, "Combo2"};  // weekday

  ui::CheckBox Check1{this, "Check1"};          // "SEASONAL SUSPENSION"
  ui::PictureBox Picture14{this, "Picture14"};  // the seasonal window
  ui::Label Label12{this, "Label12"}, Label13{this, "Label13"}, Label14{this, "Label14"};
  ui::TextBox Text5{this, "Text5"};  // start, month and day
  ui::TextBox Text6{this, "Text6"};  // end

  ui::CommandButton Command1{this, "Command1"};  // OK
  ui::CommandButton Command2{this, "Command2"};  // close

  // The task window whose values this window edits; set by ShowFrequency.
  frmWOSetup* taskWindow = nullptr;

  // Paints the type panels grey and the chosen one light green, and the
  // seasonal panel light green while Check1 is ticked.
  void Highlight();

  void Form_Load();
  void Option_Click(int type);
  void Check1_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

 private:
  void Design();
  void BindHandlers();
  // The chosen type, 1 to 6; 0 for none.
  int ChosenType() const;
  core::Program& p_;
};

namespace tasks {

// Fills the frequency window from the task window's hidden boxes and shows
// it modally (the task window's Command4, and its save when no frequency
// is set). Its OK is enabled as the task window's save button.
void ShowFrequency(core::Program& p, frmWOSetup& taskWindow);

}  // namespace tasks
