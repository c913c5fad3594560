// The Close Work Order window, "Close Work Order": where a user closes one
// ordinary open work order. The user describes the work performed, enters
// the time worked and the downtime of this last stretch of work, picks the
// failure mode and root cause and, as an override user, who closed it and
// on which date. The save checks the entries and the order's state, writes
// the closing entry (an activity-log row, or the order's own activity text
// and totals) with the codes, and hands the order to CloseWO; then it
// offers the item's meter readings.
//
// The Close commands of the main window and the work-order window open it
// through ShowCloseWO with their presets (core::CloseWindowHooks). It also
// opens the activity log, the parts editor, the item's history and the
// item's associations.
#pragma once

#include <optional>
#include <string>

#include "core/close_window_hooks.h"
#include "core/row_changes.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "vb/variant.h"

namespace core {
class Program;
}

class frmCloseWO : public ui::Form {
 public:
  explicit frmCloseWO(core::Program& p);

  // --- Header ---
  ui::PictureBox Picture12{this, "Picture12"};  // shading
  ui::PictureBox Picture2{this, "Picture2"};    // the logo's frame
  ui::PictureBox Picture3{this, "Picture3"};    // the logo
  ui::Label Label1{this, "Label1"};             // "Work Order #"
  ui::Label Label9{this, "Label9"};             // the order's number
  ui::Label Label2{this, "Label2"};             // "Date Due:"
  ui::Label Label27{this, "Label27"};           // the due date as shown
  ui::Label Label3{this, "Label3"};             // "Today's Date:"
  ui::Label Label29{this, "Label29"};           // today
  ui::Label Label4{this, "Label4"};             // "Closing Status:"
  ui::PictureBox picCloseState{this, "picCloseState"};
  ui::Label Label32{this, "Label32"};  // days early or late

  // --- Item line ---
  ui::PictureBox Picture9{this, "Picture9"};  // shading
  ui::Label Label5{this, "Label5"};           // "Item Type:"
  ui::Label Label21{this, "Label21"};
  ui::Label Label6{this, "Label6"};  // "Item:"
  ui::Label Label22{this, "Label22"};
  ui::PictureBox Picture6{this, "Picture6"};  // the item's history
  ui::Label lblTaskType{this, "lblTaskType"};

  // --- Summary ---
  ui::PictureBox Picture1{this, "Picture1"};
  ui::Label Label7{this, "Label7"};  // "Parts to be consumed:"
  ui::Label Label12{this, "Label12"};
  ui::Label Label8{this, "Label8"};  // "Project:"
  ui::Label Label19{this, "Label19"};
  ui::Label Label10{this, "Label10"};  // "Completion Percentage:"
  ui::Label Label17{this, "Label17"};
  ui::Label Label34{this, "Label34"};  // "Estimated Time:"
  ui::Label Label36{this, "Label36"};
  ui::Label Label11{this, "Label11"};  // "Actual Time Worked:"
  ui::Label Label48{this, "Label48"};
  ui::Label Label14{this, "Label14"};  // "Total Downtime Recorded:"
  ui::Label Label52{this, "Label52"};
  ui::Label Label13{this, "Label13"};
  // The closing totals so far, filled by the opener: minutes worked
  // (CmpMin), downtime minutes and the estimate in minutes.
  ui::Label Label23{this, "Label23"}, Label24{this, "Label24"}, Label25{this, "Label25"};

  // --- Time entry ---
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label15{this, "Label15"};  // "Enter time worked:"
  ui::TextBox Text4{this, "Text4"};    // hours
  ui::Label Label16{this, "Label16"};  // "hrs"
  ui::TextBox Text5{this, "Text5"};    // minutes
  ui::Label Label18{this, "Label18"};  // "min"
  ui::Label Label20{this, "Label20"};  // "Downtime experienced:"
  ui::TextBox Text1{this, "Text1"};    // hours
  ui::Label Label26{this, "Label26"};  // "hrs"
  ui::TextBox Text2{this, "Text2"};    // minutes
  ui::Label Label28{this, "Label28"};  // "min"
  ui::CheckBox Check1{this, "Check1"};
  ui::PictureBox picTS{this, "picTS"};  // the timespan marker
  ui::PictureBox picActive{this, "picActive"}, picLink{this, "picLink"};

  // --- Codes ---
  ui::PictureBox Picture10{this, "Picture10"};
  ui::Label Label30{this, "Label30"};  // "Failure Mode:"
  ui::ComboBox Combo5{this, "Combo5"};
  ui::CommandButton Command11{this, "Command11"};
  ui::Label Label33{this, "Label33"};  // "Root Cause:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::CommandButton Command1{this, "Command1"};

  // --- Text panes ---
  ui::PictureBox Picture27{this, "Picture27"};
  ui::Label Label39{this, "Label39"};  // "Closing Comments"
  ui::PictureBox Picture26{this, "Picture26"};
  ui::Label Label42{this, "Label42"};  // "Activity Log History"
  ui::Label Label31{this, "Label31"};  // the pane's caption
  ui::TextBox txtWorkTrail{this, "txtWorkTrail"};
  ui::TextBox Text3{this, "Text3"};
  ui::PictureBox Picture17{this, "Picture17"};  // the closure message

  // --- User and date (override users) ---
  ui::PictureBox Picture14{this, "Picture14"};
  ui::Label Label37{this, "Label37"};  // "User:"
  ui::ComboBox Combo12{this, "Combo12"};
  ui::Label Label38{this, "Label38"};  // "Date:"
  ui::Label Label35{this, "Label35"};  // the closing date (DateFmt)

  // --- Commands ---
  ui::CommandButton cmdLogWork{this, "cmdLogWork"};
  ui::CommandButton Command14{this, "Command14"};  // tools and parts
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  void Form_Load();
  void Form_Activate();
  void Form_Unload(bool& cancel);

  // Time fields (frmCloseWO_commands.cpp).
  void TimeWorked_Change();  // Text4, Text5
  void Downtime_Change();    // Text1, Text2
  void Check1_Click();
  // Panes and small commands.
  void ShowComments();  // Label39, Picture27
  void ShowActivity();  // Label42, Picture26
  void Label31_Click();
  void Label19_Click();
  void Picture17_Click();
  void Label35_Click();
  void Label22_Click();
  void Picture6_Click();
  void Command11_Click();
  void Command1_Click();
  void Command14_Click();
  void cmdExit_Click();
  void cmdLogWork_Click();
  // The save (close_save.cpp).
  void cmdSave_Click();

  // Step 5 of the load: the closure-message button's rule.
  void ShowClosureButton();

  // The order's codes as the lists were filled with them and show them:
  // the save writes a code only when the user changed it.
  core::StoredRow codes;

 private:
  void DesignHeader();
  void DesignSummary();
  void DesignEntry();
  void DesignPanes();
  void BindHandlers();
  void BindKeys();
  core::Program& p_;
};

namespace history {

// Presets frmCloseWO for the order and shows it modally (the Close
// commands): the labels from the presets, the activity tab disabled without
// a log text, the estimate labels hidden when asked; the activity log window
// is unloaded first.
void ShowCloseWO(core::Program& p, const core::CloseWOPresets& presets);

// Fills the closed-by list Combo12 once per opening (EmpListBusy): the
// employees in capitals (those of the current site with a site folder),
// "SYSTEM" alone when there is none; the user's own name when listed.
// PV186.
void LoadCloseStaff(core::Program& p);

// After a close, when the user may enter meter readings (administrators,
// regular accounts with right 10): for the item's meter-based routines
// asks whether to record the meter readings and opens the meter recording
// window on their meter types. PV318, with an "ERROR" box before each new
// attempt.
void PromptMeterUpdate(core::Program& p, const std::string& itemType, const std::string& item);

// The failure-mode and root-cause codes a close needs: a blank code is
// refused when its option (FMREQ, RCREQ) is on or, with the option off,
// when the task type requires it (RCFAReq). The refusal shows its message
// unless QuietMode is on.
enum class MissingCode { None, FailMode, RootCause };
MissingCode CheckCloseCodes(core::Program& p, const std::string& failMode,
                            const std::string& rootCause, const std::string& taskType);

// The closing status of an order due on `due`, closed on `today`, with the
// on-time tolerance in days: the picture and the text of Label32 ("" when
// hidden).
enum class ClosingState { OnTime, OnTimeStar, Late, Early };
struct ClosingStatus {
  ClosingState state;
  std::string days;
};
ClosingStatus ClosingStatusOf(std::optional<vb::Date> today, std::optional<vb::Date> due,
                              int onTimeVar);

}  // namespace history
