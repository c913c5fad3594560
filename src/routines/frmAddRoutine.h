// The routine window, "Maintenance Routine": shows and edits one routine
// (routine_record.h), and saves it (routine_save.h). Its panels are the routine setup, the options,
// the cascading parent, the meter and the routine and task information; the hidden holders keep
// what other windows edit (associations, categories, the assignment override) until the save reads
// them.
//
// Choosing an item type, an item, a task or a meter rearranges the window;
// the handlers run as well when a program sets a list's text, which the
// load and the pickers rely on. Its two modes are the opener's: EditMode
// "NEW" (a new or copied routine) or "EDIT" (a stored one), which the
// window keeps as its own, and RoutViewMode "VIEW" (look only) or "EDIT".
#pragma once

#include <string>
#include <vector>

#include "core/line_changes.h"
#include "core/row_changes.h"
#include "routines/routine_record.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}
namespace jet {
class Database;
}
namespace routines {
struct RoutineSave;
}

class frmAddRoutine : public ui::Form {
 public:
  explicit frmAddRoutine(core::Program& p);

  // --- Background panels (the main window's faded picture) ---
  ui::PictureBox Picture2{this, "Picture2"};
  ui::PictureBox Picture19{this, "Picture19"};
  ui::PictureBox Picture11{this, "Picture11"};
  ui::PictureBox Picture12{this, "Picture12"};
  ui::PictureBox Picture13{this, "Picture13"};
  ui::PictureBox Picture3{this, "Picture3"};  // holds the logo
  ui::PictureBox Picture1{this, "Picture1"};  // logo, copied in by the opener

  // --- Routine setup ---
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label18{this, "Label18"};  // "ROUTINE SETUP"
  ui::Label capRoutNum{this, "capRoutNum"};
  ui::TextBox Text1{this, "Text1"};  // routine number
  ui::Label capRoutType{this, "capRoutType"};
  ui::ComboBox Combo1{this, "Combo1"};  // item type
  ui::Label capItem{this, "capItem"};
  ui::ComboBox Combo2{this, "Combo2"};  // item
  ui::Label capTask{this, "capTask"};
  ui::ComboBox Combo3{this, "Combo3"};  // task: "number : description"
  ui::Label capStart{this, "capStart"};
  ui::TextBox Text2{this, "Text2"};  // starting date in DateFmt
  ui::Label capLastOcc{this, "capLastOcc"};
  ui::TextBox txtOC{this, "txtOC"};             // last occurrence in the bypass cycle
  ui::Label lblBypCount{this, "lblBypCount"};   // the task's bypass count
  ui::Label Label33{this, "Label33"};           // "Not applicable"
  ui::PictureBox Picture18{this, "Picture18"};  // the multi-item panel
  ui::Label Label31{this, "Label31"};
  ui::Label Label51{this, "Label51"};  // number of associations
  ui::CommandButton Command10{this, "Command10"};
  ui::Image Image1{this, "Image1"};  // the item's picture
  ui::Shape Shape2{this, "Shape2"};
  ui::Shape Shape3{this, "Shape3"};
  ui::CommandButton Command3{this, "Command3"};    // "Today"
  ui::CommandButton Command29{this, "Command29"};  // calendar
  ui::CommandButton Command5{this, "Command5"};    // item details
  ui::CommandButton Command8{this, "Command8"};    // item hierarchy
  ui::CommandButton Command6{this, "Command6"};    // task window
  ui::CommandButton Command7{this, "Command7"};    // task hierarchy
  ui::CommandButton Command13{this, "Command13"};  // forecast

  // --- Routine options ---
  ui::PictureBox Picture7{this, "Picture7"};
  ui::Label Label19{this, "Label19"};   // "ROUTINE OPTIONS"
  ui::CheckBox Check1{this, "Check1"};  // "Generate W.O. Automatically"
  ui::CheckBox Check2{this, "Check2"};  // "Suspend Routine"
  ui::CheckBox Check4{this, "Check4"};  // "Use Variable Timing"
  ui::CheckBox Check6{this, "Check6"};  // "Project Request"
  ui::CheckBox chkPhantom{this, "chkPhantom"};
  ui::PictureBox picOR{this, "picOR"};    // the assignment override is active
  ui::PictureBox picHdr{this, "picHdr"};  // a custom category is set

  // --- Cascading parent ---
  ui::PictureBox Picture8{this, "Picture8"};
  ui::Label Label21{this, "Label21"};  // "CASCADING FREQUENCY - ASSOCIATED ITEM"
  ui::Label capAssocRout{this, "capAssocRout"};
  ui::ComboBox Combo5{this, "Combo5"};  // parent routine
  ui::CommandButton Command1{this, "Command1"};
  ui::PictureBox Picture10{this, "Picture10"};  // the task is cascading

  // --- Meter ---
  ui::Frame Frame1{this, "Frame1"};
  ui::Label Label16{this, "Label16"};  // "METER READING SETUP"
  ui::Label capMeter{this, "capMeter"};
  ui::ComboBox Combo4{this, "Combo4"};  // meter type
  ui::CommandButton Command11{this, "Command11"};
  ui::CommandButton cmdHeir{this, "cmdHeir"};
  ui::Label capCurrent{this, "capCurrent"};
  ui::TextBox Text3{this, "Text3"};  // current reading
  ui::Label capRollPoint{this, "capRollPoint"};
  ui::TextBox Text4{this, "Text4"};  // rollover point
  ui::Label capRollStart{this, "capRollStart"};
  ui::TextBox Text5{this, "Text5"};    // rollover start
  ui::Label Label13{this, "Label13"};  // the task's meter unit
  ui::CheckBox Check3{this, "Check3"};
  ui::CheckBox Check5{this, "Check5"};
  ui::PictureBox Picture9{this, "Picture9"};    // the task is meter-based
  ui::PictureBox Picture14{this, "Picture14"};  // more than one routine on this meter

  // --- Routine and task information ---
  ui::PictureBox Picture4{this, "Picture4"};
  ui::Label Label14{this, "Label14"};  // "ROUTINE INFORMATION"
  ui::Label Label25{this, "Label25"};  // "TASK INFORMATION"
  ui::Label Label6{this, "Label6"};
  ui::Label Label17{this, "Label17"};         // times generated
  ui::PictureBox Picture6{this, "Picture6"};  // maturity badge
  ui::Label capOnTime{this, "capOnTime"};
  ui::Label lblOT{this, "lblOT"};  // on-time percentage
  ui::Label capLastDone{this, "capLastDone"};
  ui::Label Label5{this, "Label5"};             // last closed work order, or "NO HISTORY"
  ui::PictureBox Picture15{this, "Picture15"};  // work-order history
  ui::Label capTaskNum{this, "capTaskNum"};
  ui::Label Label29{this, "Label29"};  // task number
  ui::CommandButton cmdViewTask{this, "cmdViewTask"};
  ui::Label capTaskType{this, "capTaskType"};
  ui::Label Label27{this, "Label27"};  // task type
  ui::Label capTaskStatus{this, "capTaskStatus"};
  ui::Label Label24{this, "Label24"};  // task status
  ui::Label capFrequency{this, "capFrequency"};
  ui::Label Label22{this, "Label22"};  // frequency phrase

  // --- Window commands ---
  ui::CommandButton Command4{this, "Command4"};    // save
  ui::CommandButton Command2{this, "Command2"};    // close
  ui::CommandButton Command9{this, "Command9"};    // addendums
  ui::CommandButton Command12{this, "Command12"};  // routine analyzer

  // --- Hidden holders ---
  ui::TextBox Text22{this, "Text22"};  // starting date "MM/DD/YYYY", as stored
  ui::TextBox Text6{this, "Text6"};    // the stored metLast
  ui::TextBox Text7{this, "Text7"};    // last closing date in the workstation's order
  ui::ListBox List1{this, "List1"};    // the associations, one line each (AssocLine::Text)
  ui::Label lblCat1{this, "lblCat1"};
  ui::Label lblCat2{this, "lblCat2"};
  ui::Label lblCat3{this, "lblCat3"};
  ui::Label lblCat4{this, "lblCat4"};
  ui::Label lblORActive{this, "lblORActive"};  // "1" override active
  ui::Label lblTaxLabor{this, "lblTaxLabor"};  // "1" taxed
  ui::Label lblTaxParts{this, "lblTaxParts"};
  ui::Label lblResp{this, "lblResp"};  // "0" in-house, "1" contracted
  ui::Label lblClass{this, "lblClass"};
  ui::Label lblAssignTo{this, "lblAssignTo"};
  ui::Label lblIHCostCenter{this, "lblIHCostCenter"};
  ui::Label lblIHStaffQty{this, "lblIHStaffQty"};
  ui::Label lblIHTax{this, "lblIHTax"};
  ui::Label lblContractor{this, "lblContractor"};
  ui::Label lblRateHR{this, "lblRateHR"};
  ui::Label lblConCostCenter{this, "lblConCostCenter"};
  ui::Label lblConTax{this, "lblConTax"};
  ui::Image Image3{this, "Image3"};  // no picture for the item
  ui::Image Image4{this, "Image4"};  // the item's picture file is missing

  // The task choice, which the task window's save runs again.
  void Combo3_Click();

  // The routine's rTasks row as the load read it, with the values the
  // window showed (empty for a new routine): the save of a stored routine
  // writes only what the user changed (core/row_changes.h).
  core::StoredRow loaded;
  // Records in `loaded` what the save would write from the window as the
  // load left it, so that a field the user leaves as it is keeps its stored
  // value where the window shows it, and takes the save's value where the
  // window fills one in. The load calls it last.
  void RecordShown();
  // Whether the add-in of an item type holds the item, retired or not
  // (frmAddRoutine_choices.cpp); false when it cannot tell.
  bool ItemInAddIn(const std::string& type, const std::string& item);
  // Its associations as the load read them (AssociationLines): the save
  // writes only those added, changed or removed since.
  core::Lines loadedAssociations;
  // Its associations as the window has them, each field apart; the save
  // stores these. Set them with SetAssociations, which shows them in List1
  // and counts them in Label51.
  std::vector<routines::AssocLine> associations;
  void SetAssociations(std::vector<routines::AssocLine> lines);

  // The opener's modes, set after the window was filled: the window's own
  // mode and the shared EditMode and RoutViewMode. The forecast button is
  // then enabled for a stored routine of a date-based task only. A stored
  // routine ("EDIT") keeps the number it was loaded with: the number box is
  // locked, and the save writes under that number.
  void SetModes(const std::string& editMode, const std::string& viewMode);
  // The mode the opener gave, "NEW" or "EDIT" ("" until it gives one); the
  // save, the forecast and the maturity read this one, not the shared
  // EditMode that other windows change.
  const std::string& Mode() const { return mode_; }

 private:
  void Design();
  void DesignSetup();
  void DesignOptions();
  void DesignMeter();
  void DesignInformation();

  void Form_Load();
  void Form_Resize();
  void Form_Activate();
  void Combo1_Click();
  void Combo2_Click();
  void Combo4_Click();
  void ShowGenerationState();
  void Check6_Click();
  void BindKeys();
  void BindCommands();

  // The save (frmAddRoutine_save.cpp).
  void Command4_Click();
  bool PassesChecks();
  bool ItemAndTaskFree(const std::string& number);
  void SaveRoutine();
  routines::RoutineSave ReadSave(const std::string& number);
  // The start a routine whose window shows none (a meter or cascading one)
  // is saved with: the day the load recorded what the window showed, else
  // today, so that a window left open past midnight saves what it showed.
  std::string StartDay() const;
  // The number the routine is saved under.
  std::string SaveNumber() const;

  // The commands and links (frmAddRoutine_commands.cpp).
  void Command3_Click();
  void Command29_Click();
  void Command13_Click();
  void Command12_Click();
  void Command11_Click();
  void Command5_Click();
  void ViewTask(const std::string& taskText);
  void Command1_Click();
  void Picture15_Click();
  void Label5_Click();
  void Picture6_Click();

  // The windows over this one (frmAddRoutine_windows.cpp): the task and
  // item hierarchy pickers, the meter hierarchy and the associations.
  void Command7_Click();
  void Command8_Click();
  void cmdHeir_Click();
  void Command10_Click();

  // The task choice's steps.
  void ArrangeSections(int freqType, const std::string& meterUnit);
  void ArrangeMultiItem(bool multiItem, bool& noticeShown);
  void ReadBypassRule(jet::Database& qtasks, const std::string& task);

  core::Program& p_;
  std::string mode_;
  std::string startDay_;  // "MM/DD/YYYY" once RecordShown ran
  // The number of the stored routine the window was opened on.
  std::string storedNum_;
  // The last task chosen is date-based (neither meter nor cascading).
  bool dateTask_ = false;
};

namespace routines {
// The task window's save: runs the routine window's task choice again while
// that window shows, so that a changed task shows at once.
void ChooseTaskAgain(core::Program& p);
}  // namespace routines
