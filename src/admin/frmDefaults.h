// "Defaults" (frmDefaults): the program-wide display and entry defaults:
// priority and manager colours, the managers' default sorts, the queue's
// start-up order and format, the report grid's colours and sizes, the tax
// options and the dashboard at start-up; and the buttons to the settings
// windows of other subsystems.
#pragma once

#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmDefaults : public ui::Form {
 public:
  explicit frmDefaults(core::Program& p);

  // " Priority Indicator Colors "
  ui::Frame Frame1{this, "Frame1"};
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
      Label4{this, "Label4"};
  ui::PictureBox picColorEmergency{this, "picColorEmergency"}, picColorHigh{this, "picColorHigh"},
      picColorNormal{this, "picColorNormal"}, picColorLow{this, "picColorLow"};
  ui::CommandButton cmdChange1{this, "cmdChange1"}, cmdChange2{this, "cmdChange2"},
      cmdChange3{this, "cmdChange3"}, cmdChange4{this, "cmdChange4"};
  ui::CommandButton cmdResetPriority{this, "cmdResetPriority"};

  // " Task && Routine Managers "
  ui::Frame Frame2{this, "Frame2"};
  ui::Label Label5{this, "Label5"}, Label6{this, "Label6"}, Label7{this, "Label7"},
      Label8{this, "Label8"}, Label9{this, "Label9"}, Label10{this, "Label10"};
  ui::PictureBox picColorTM{this, "picColorTM"}, picColorTMF{this, "picColorTMF"},
      picColorRM{this, "picColorRM"}, picColorRMF{this, "picColorRMF"};
  ui::CommandButton cmdChange5{this, "cmdChange5"}, cmdChange8{this, "cmdChange8"},
      cmdChange6{this, "cmdChange6"}, cmdChange7{this, "cmdChange7"};
  ui::ComboBox cboTaskDef{this, "cboTaskDef"};
  ui::ComboBox cboRoutineDef{this, "cboRoutineDef"};
  ui::CommandButton cmdResetGeneral{this, "cmdResetGeneral"};

  // " Startup Filters "
  ui::Frame Frame3{this, "Frame3"};
  ui::Label Label11{this, "Label11"}, Label12{this, "Label12"};
  ui::ComboBox cboWOList{this, "cboWOList"};
  ui::ComboBox cboListType{this, "cboListType"};
  ui::CheckBox chkLockit{this, "chkLockit"};

  // " Report Matrix Preferences "
  ui::Frame Frame4{this, "Frame4"};
  ui::Label Label13{this, "Label13"}, Label14{this, "Label14"}, Label15{this, "Label15"},
      Label16{this, "Label16"}, Label17{this, "Label17"}, Label18{this, "Label18"},
      Label19{this, "Label19"};
  ui::PictureBox Picture5{this, "Picture5"}, Picture6{this, "Picture6"}, Picture7{this, "Picture7"},
      Picture8{this, "Picture8"}, Picture9{this, "Picture9"};
  ui::CommandButton Command3{this, "Command3"}, Command4{this, "Command4"},
      Command6{this, "Command6"}, Command7{this, "Command7"}, Command8{this, "Command8"};
  ui::TextBox Text2{this, "Text2"};  // OUTFONT
  ui::TextBox Text3{this, "Text3"};  // OUTCELLWIDTH
  ui::CommandButton cmdReset{this, "cmdReset"};

  // " Taxes "
  ui::Frame Frame5{this, "Frame5"};
  ui::CheckBox chkLabor{this, "chkLabor"}, chkParts{this, "chkParts"}, chkMisc{this, "chkMisc"},
      chkTaxLok{this, "chkTaxLok"};

  // "  Dashboard on Startup "
  ui::Frame Frame6{this, "Frame6"};
  ui::CheckBox Check2{this, "Check2"}, Check3{this, "Check3"}, Check4{this, "Check4"};

  // Buttons without captions.
  ui::CommandButton cmdSaveDef{this, "cmdSaveDef"};
  ui::CommandButton cmdExitFilter{this, "cmdExitFilter"};
  ui::CommandButton Command2{this, "Command2"};              // default views
  ui::CommandButton Command1{this, "Command1"};              // routine categories
  ui::CommandButton cmdAttachPrint{this, "cmdAttachPrint"};  // attachment printing
  ui::CommandButton Command5{this, "Command5"};              // activity health
  ui::CommandButton Command11{this, "Command11"};            // e-mail notifications
  ui::CommandButton cmdVisSchedCfg{this, "cmdVisSchedCfg"};  // visual scheduler
  ui::CommandButton Command12{this, "Command12"};            // on-time settings

  ui::PictureBox Picture1{this, "Picture1"};  // the logo
  ui::PictureBox Picture2{this, "Picture2"};  // the fading banner
  ui::PictureBox Picture4{this, "Picture4"};  // the title, moved under large fonts
  ui::CommonDialog CommonDialog1{this, "CommonDialog1"};

  // The report swatches and the two size fields from their shared values.
  void PresetReport();
  // The refill each time the window becomes active.
  void Form_Activate();
  void cmdSaveDef_Click();

 private:
  // A CHANGE button's colour choice for its swatch.
  void ChooseColor(ui::PictureBox& swatch);
  core::Program& p_;
};

namespace admin {
// The administration window's "SET DEFAULTS": presets the report swatches
// and sizes, the tax and dashboard boxes and the logo, and shows the window
// modally.
void ShowDefaults(core::Program& p);
}  // namespace admin
