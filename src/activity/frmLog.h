// The activity log window, "Activity Log": where a technician records the
// work done on an open work order, with the time worked and the downtime,
// the failure-mode and root-cause codes, the finished mark and, with
// timespans on, the start or end of the item's downtime timespan.
//
// Its commands open it through ShowLog with one set of presets
// (core::LogPresets) in one of three modes: single (one row per save),
// multi-item (one row per chosen item line) and multi-item closure (the
// rows, then the order closed from its log).
#pragma once

#include <string>
#include <vector>

#include "core/log_window_hooks.h"
#include "core/row_changes.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmLog : public ui::Form {
 public:
  explicit frmLog(core::Program& p);

  // --- Header ---
  ui::PictureBox Picture12{this, "Picture12"};
  ui::PictureBox Picture3{this, "Picture3"};  // the header picture
  ui::Label Label1{this, "Label1"};           // "Work Order #"
  ui::Label Label9{this, "Label9"};           // the order's number
  ui::Label Label2{this, "Label2"};           // "Item Type:"
  ui::Label Label21{this, "Label21"};
  ui::Label Label3{this, "Label3"};  // "Item:"
  ui::Label Label22{this, "Label22"};
  ui::PictureBox Picture6{this, "Picture6"};  // the item's history
  ui::Label lblTaskType{this, "lblTaskType"};
  ui::Label lblClose{this, "lblClose"};         // "1": the save closes the order
  ui::PictureBox Picture17{this, "Picture17"};  // the closure banner
  ui::Label Label17{this, "Label17"};           // "Multi-Item Work Order Closure"
  ui::Label Label25{this, "Label25"};           // the multi-item banner

  // --- Items of a multi-item order ---
  ui::PictureBox picMulti{this, "picMulti"};
  ui::Label Label16{this, "Label16"};  // "Apply this log to the following items:"
  ui::ListBox List1{this, "List1"};
  ui::CommandButton Command7{this, "Command7"};  // select all
  ui::CommandButton Command8{this, "Command8"};  // select none
  ui::CommandButton Command9{this, "Command9"};  // invert
  ui::CheckBox Check3{this, "Check3"};

  // --- Description ---
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label4{this, "Label4"};  // "Describe the work that was performed:"
  ui::TextBox txtWorkTrail{this, "txtWorkTrail"};

  // --- Time ---
  ui::PictureBox Picture7{this, "Picture7"};
  ui::Label Label5{this, "Label5"};  // "Enter time worked:"
  ui::TextBox Text4{this, "Text4"};  // hours
  ui::Label Label6{this, "Label6"};  // "hrs"
  ui::TextBox Text5{this, "Text5"};  // minutes
  ui::Label Label7{this, "Label7"};  // "min"
  ui::Label Label8{this, "Label8"};  // "Downtime experienced:"
  ui::TextBox Text1{this, "Text1"};  // hours
  ui::Label Label14{this, "Label14"};
  ui::TextBox Text2{this, "Text2"};  // minutes
  ui::Label Label19{this, "Label19"};
  ui::Line Line1{this, "Line1"}, Line2{this, "Line2"}, Line3{this, "Line3"};
  ui::CheckBox Check1{this, "Check1"};  // downtime equals time worked
  ui::CheckBox Check2{this, "Check2"};  // finished

  // --- Codes ---
  ui::PictureBox Picture8{this, "Picture8"};
  ui::Label Label20{this, "Label20"};  // "Failure Mode:"
  ui::ComboBox Combo5{this, "Combo5"};
  ui::CommandButton Command11{this, "Command11"};
  ui::Label Label23{this, "Label23"};  // "Root Cause:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::CommandButton Command2{this, "Command2"};

  // --- User and date (override users) ---
  ui::PictureBox Picture14{this, "Picture14"};
  ui::Label Label24{this, "Label24"};  // "User:"
  ui::ComboBox Combo12{this, "Combo12"};
  ui::Label Label26{this, "Label26"};  // "Date:"
  ui::Label Label10{this, "Label10"};

  // --- Timespan ---
  ui::PictureBox Picture13{this, "Picture13"};
  ui::Label Label11{this, "Label11"};  // "TIMESPAN DOWNTIME"
  ui::CommandButton Command4{this, "Command4"};
  ui::TextBox txtTimeSpan{this, "txtTimeSpan"};
  ui::Label Label12{this, "Label12"};
  ui::CommandButton Command5{this, "Command5"};  // SET
  ui::Label Label13{this, "Label13"};            // "1" once SET
  ui::PictureBox Picture16{this, "Picture16"};   // the lock banner
  ui::Label Label15{this, "Label15"};

  // --- Busy ---
  ui::PictureBox Picture19{this, "Picture19"};
  ui::Label Label18{this, "Label18"};

  // --- Commands ---
  ui::CheckBox chkKeepVisible{this, "chkKeepVisible"};
  ui::CommandButton Command1{this, "Command1"};    // the activity text
  ui::CommandButton Command10{this, "Command10"};  // the timer
  ui::CommandButton Command14{this, "Command14"};  // tools and parts
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  void Form_Load();
  void Form_Activate();
  // Puts the header picture at `left`, `top` and the multi-item banner
  // from `bannerLeft` on its line along the header's bottom; the banner
  // stays inside the header, and while it shows, the picture stays above
  // its line.
  void PlaceHeaderPicture(int left, int top, int bannerLeft);
  void Form_Unload(bool& cancel);

  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void Check3_Click();
  void Check1_Click();
  void Command11_Click();
  void Command2_Click();
  void Command1_Click();
  void Command10_Click();
  void Command14_Click();
  void Label22_Click();
  void Picture6_Click();
  void Label10_Click();
  void cmdExit_Click();
  // The timespan panel (timespans.cpp).
  void ApplyTimespanState();
  void Command4_Click();
  void Command5_Click();
  // The save (log_save.cpp).
  void cmdSave_Click();

  // A save happened while the window stayed open.
  bool saved = false;
  // Check2 as the rights of the load leave it.
  bool finishAllowed = false;
  // The order's codes as the lists were filled with them and show them:
  // the save writes a code only when the user changed it.
  core::StoredRow codes;

 private:
  void DesignHeader();
  void DesignEntry();
  void DesignPanels();
  void BindHandlers();
  void BindKeys();
  core::Program& p_;
};

namespace activity {

// Whether the selected order showed the timespan indicator when the log
// window was opened.
struct LogState {
  bool LogTSActive = false;
};

// Presets frmLog and shows it modally; EmpListBusy is cleared first.
void ShowLog(core::Program& p, const core::LogPresets& presets);

// Fills the user list Combo12 once per opening (EmpListBusy): the
// employees in capitals (those of the current site with a site folder),
// the user's own name selected; "SYSTEM" alone when there is none. PV186.
void LoadLogStaff(core::Program& p);

// Fills List1 with the routine's item lines (the routine shown in the main
// window). PV366.
void LoadLogMultiItems(core::Program& p, const std::string& routNum);

// One line of the item list for an rMultiItem row.
std::string MultiItemLine(const std::string& type, const std::string& item,
                          const std::string& description, const std::string& resp,
                          const std::string& cls, const std::string& assignee,
                          const std::string& contractor);

// Item, type and responsibility ("0" in-house, "1" contracted) of a line.
struct ItemLine {
  std::string item, type, resp;
};
ItemLine ParseItemLine(const std::string& line);

}  // namespace activity
