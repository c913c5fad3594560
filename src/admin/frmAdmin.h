// The administration window, "Palveron Administration": the administrator's
// control panel over the option store (core/option_store.h). Its boxes
// Check1 to Check60 (1 to 16 the system rights, 17 to 60 the options) and
// its fields Text1 and Text2 (the active and backup database folders, "$APP"
// for the program folder) show the store when the window is made and after
// each settings load (ShowOptions); what the user changes goes into the
// store at once. The frame " Functions " opens the other administration
// windows; Command13 saves and Command2 (like the close box) only hides: the
// window stays loaded for the whole run.
#pragma once

#include <array>

#include "core/option_store.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmAdmin : public ui::Form {
 public:
  explicit frmAdmin(core::Program& p);

  // Box n, 1 to 60 (error 9 outside).
  ui::CheckBox& Check(int n);
  bool IsChecked(core::OptionBox box) { return Check(box).Value() == ui::vbChecked; }

  // " Databases "
  ui::Frame Frame1{this, "Frame1"};
  ui::Label Label1{this, "Label1"};
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command8{this, "Command8"};
  ui::Label Label2{this, "Label2"};
  ui::TextBox Text2{this, "Text2"};
  ui::CommandButton Command9{this, "Command9"};

  // "System Parameters": three pages and their selectors and marks. The
  // selectors are buttons captioned with what their page holds.
  ui::Frame Frame2{this, "Frame2"};
  ui::CommandButton Picture4{this, "Picture4"};  // "Account Rights": page 1
  ui::CommandButton Picture5{this, "Picture5"};  // "General Options": page 2
  ui::CommandButton Picture7{this, "Picture7"};  // "Work Order Options": page 3
  ui::Shape Shape2{this, "Shape2"};
  ui::Shape Shape3{this, "Shape3"};
  ui::Shape Shape4{this, "Shape4"};
  ui::PictureBox Picture3{this, "Picture3"};
  ui::PictureBox Picture6{this, "Picture6"};
  ui::PictureBox Picture8{this, "Picture8"};

  ui::CheckBox Check1{this, "Check1"}, Check2{this, "Check2"}, Check3{this, "Check3"},
      Check4{this, "Check4"}, Check5{this, "Check5"}, Check6{this, "Check6"},
      Check7{this, "Check7"}, Check8{this, "Check8"}, Check9{this, "Check9"},
      Check10{this, "Check10"}, Check11{this, "Check11"}, Check12{this, "Check12"},
      Check13{this, "Check13"}, Check14{this, "Check14"}, Check15{this, "Check15"},
      Check16{this, "Check16"}, Check17{this, "Check17"}, Check18{this, "Check18"},
      Check19{this, "Check19"}, Check20{this, "Check20"}, Check21{this, "Check21"},
      Check22{this, "Check22"}, Check23{this, "Check23"}, Check24{this, "Check24"},
      Check25{this, "Check25"}, Check26{this, "Check26"}, Check27{this, "Check27"},
      Check28{this, "Check28"}, Check29{this, "Check29"}, Check30{this, "Check30"},
      Check31{this, "Check31"}, Check32{this, "Check32"}, Check33{this, "Check33"},
      Check34{this, "Check34"}, Check35{this, "Check35"}, Check36{this, "Check36"},
      Check37{this, "Check37"}, Check38{this, "Check38"}, Check39{this, "Check39"},
      Check40{this, "Check40"}, Check41{this, "Check41"}, Check42{this, "Check42"},
      Check43{this, "Check43"}, Check44{this, "Check44"}, Check45{this, "Check45"},
      Check46{this, "Check46"}, Check47{this, "Check47"}, Check48{this, "Check48"},
      Check49{this, "Check49"}, Check50{this, "Check50"}, Check51{this, "Check51"},
      Check52{this, "Check52"}, Check53{this, "Check53"}, Check54{this, "Check54"},
      Check55{this, "Check55"}, Check56{this, "Check56"}, Check57{this, "Check57"},
      Check58{this, "Check58"}, Check59{this, "Check59"}, Check60{this, "Check60"};

  // " Functions "
  ui::Frame Frame3{this, "Frame3"};
  ui::CommandButton Command1{this, "Command1"};        // OVERRIDE ACCESS
  ui::CommandButton cmdAppUsers{this, "cmdAppUsers"};  // APPROVAL ACCESS
  ui::CommandButton Command3{this, "Command3"};        // TASK TYPE FILTERING
  ui::CommandButton Command4{this, "Command4"};        // COST / CLASS ASSOCIATIONS
  ui::CommandButton Command5{this, "Command5"};        // REPAIR DATABASES
  ui::CommandButton Command6{this, "Command6"};        // CONFIGURABLE PARAMETERS
  ui::CommandButton Command7{this, "Command7"};        // BACKUP / RESTORE DB
  ui::CommandButton Command10{this, "Command10"};      // REPORTING OPTIONS
  ui::CommandButton Command11{this, "Command11"};      // CHECK ADD-IN CONNECTIVITY
  ui::CommandButton Command12{this, "Command12"};      // PRIORITY EDITOR
  ui::CommandButton Command14{this, "Command14"};      // FM/RC REQUIREMENTS
  ui::CommandButton Command15{this, "Command15"};      // ALERT CONDITIONS
  ui::CommandButton Command16{this, "Command16"};      // REPORT EDITOR
  ui::CommandButton Command17{this, "Command17"};      // SET DEFAULTS
  ui::CommandButton Command18{this, "Command18"};      // SUMMARY REPORT
  ui::CommandButton Command19{this, "Command19"};      // DATA CLEANUP
  ui::CommandButton Command20{this, "Command20"};      // BULK DELETE
  ui::CommandButton Command21{this, "Command21"};      // ARCHIVE WORK ORDERS
  ui::CommandButton Command22{this, "Command22"};      // VIEW ARCHIVE
  ui::CommandButton Command23{this, "Command23"};      // STARTUP SCREEN SIZING
  ui::CommandButton Command24{this, "Command24"};      // ADDITIONAL FUNCTIONS
  ui::CommandButton Command25{this, "Command25"};      // DELETE ALL OPEN WO'S

  // Save and close, pictures only.
  ui::CommandButton Command13{this, "Command13"};
  ui::CommandButton Command2{this, "Command2"};

  // The title picture, moved under large fonts.
  ui::PictureBox Picture2{this, "Picture2"};
  // The browse buttons' file dialog.
  ui::CommonDialog CommonDialog1{this, "CommonDialog1"};

  // Hidden pictures: the logo and the fading banner copied into the windows
  // this one opens.
  ui::PictureBox Picture1{this, "Picture1"};
  ui::PictureBox Picture9{this, "Picture9"};

  // Shows one page of options (1 to 3) with its mark.
  void ShowPage(int page);
  // Sets the boxes and fields from the option store.
  void ShowOptions();

  void Check57_Click();
  void Form_Load();
  void Command8_Click();
  void Command9_Click();

 private:
  // The browse of one folder field (Command8, Command9).
  struct Browse;
  void BrowseFolder(const Browse& b, ui::TextBox& field);
  void DesignFunctions();
  void BindFunctions();
  // A box or field the user changed: its value into the store.
  void BoxClicked(int n);
  core::Program& p_;
  std::array<ui::CheckBox*, 61> boxes_{};
  bool showing_ = false;  // set while ShowOptions fills the controls
};
