// "Configurable System Parameters" (frmParams): the days the workload chart
// shows, the days manual posting advances a due date, the bars per chart.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmParams : public ui::Form {
 public:
  explicit frmParams(core::Program& p);

  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
      Label4{this, "Label4"}, Label5{this, "Label5"}, Label6{this, "Label6"},
      Label7{this, "Label7"};
  ui::TextBox Text1{this, "Text1"};  // wbDH
  ui::TextBox Text2{this, "Text2"};  // mpAhead
  ui::TextBox Text3{this, "Text3"};  // ChartMax
  ui::CommandButton cmdResetGeneral{this, "cmdResetGeneral"};
  ui::CommandButton Command4{this, "Command4"};
  ui::CommandButton Command5{this, "Command5"};
  // The preferences editor, close, save.
  ui::CommandButton Command1{this, "Command1"};
  ui::CommandButton Command2{this, "Command2"};
  ui::CommandButton Command3{this, "Command3"};
  // The banner first, so that the logo and the title show on it.
  ui::PictureBox Picture1{this, "Picture1"};  // the fading banner
  ui::PictureBox Picture3{this, "Picture3"};  // the logo
  ui::PictureBox Picture7{this, "Picture7"};  // the title, moved under large fonts

  void Command3_Click();

 private:
  void Form_Load();
  core::Program& p_;
};

namespace admin {
// The administration window's "CONFIGURABLE PARAMETERS": presets the boxes
// from BalanceDays, ManualPostDays and ChartMaxBars, copies the logo and
// shows the window modally.
void ShowParams(core::Program& p);
// Writes the three parameters from the window (one transaction, PV206) and
// sets their shared values. False when nothing was written.
bool SaveSysParams(core::Program& p);
}  // namespace admin
