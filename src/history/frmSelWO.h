// The work-order history viewer, "Work Order History Viewer": the closed
// and skipped orders of WOC narrowed by the shared selections (viewer_state.h)
// and the filtering menu, in one of eleven sorts, with the counts and totals
// under the list; the closed-order report, the Excel export, the search
// button and the search offset.
//
// The details of the selected order, their texts, links and zooms, deletion
// from history and the layout on resize are in viewer_details.cpp.
#pragma once

#include <string>

#include "history/viewer_query.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"

namespace core {
class Program;
}

class frmSelWO : public ui::Form {
 public:
  explicit frmSelWO(core::Program& p);

  // --- The list, its sort and what stands under it ---
  ui::Label Label47{this, "Label47"};  // "Sort by:"
  ui::ComboBox Combo1{this, "Combo1"};
  ui::Label Label46{this, "Label46"};  // "Loading... please wait...", behind the list
  ui::ListBox List1{this, "List1"};
  ui::Label Label51{this, "Label51"};  // the number of rows
  ui::Label lblInfo{this, "lblInfo"};  // "# Closed:"
  ui::Label Label49{this, "Label49"};
  ui::Label Label48{this, "Label48"};  // "# Skipped:"
  ui::Label Label50{this, "Label50"};
  ui::Label lblSearchOffset{this, "lblSearchOffset"};
  ui::Label lblFilter{this, "lblFilter"};
  ui::PictureBox Picture17{this, "Picture17"};  // the totals
  ui::Label Label61{this, "Label61"}, lblTimeWorked{this, "lblTimeWorked"};
  ui::Label Label62{this, "Label62"}, lblDowntime{this, "lblDowntime"};
  ui::Label Label63{this, "Label63"}, lblPerComp{this, "lblPerComp"};
  ui::Label Label21{this, "Label21"};         // "Work Order Details:"
  ui::PictureBox Picture1{this, "Picture1"};  // the details frame
  ui::TextBox Text4{this, "Text4"};           // the embedded text pane
  ui::Shape Shape1{this, "Shape1"};           // the band behind the header
  ui::PictureBox Picture6{this, "Picture6"};  // the logo
  ui::PictureBox Picture8{this, "Picture8"};  // the background

  // --- The details, caption and value (in Picture1) ---
  ui::Label Label1{this, "Label1"}, Label16{this, "Label16"};    // work order #
  ui::Label Label53{this, "Label53"}, Label58{this, "Label58"};  // item type
  ui::Label Label20{this, "Label20"}, Label19{this, "Label19"};  // item
  ui::Label Label4{this, "Label4"}, Label17{this, "Label17"};    // task #, a link
  ui::Label Label5{this, "Label5"}, Label18{this, "Label18"};    // routine #, a link
  ui::Label Label7{this, "Label7"}, Label14{this, "Label14"};    // requested by
  ui::Label Label25{this, "Label25"}, Label26{this, "Label26"};  // task type
  ui::Label Label30{this, "Label30"}, Label31{this, "Label31"};  // priority
  ui::Label Label32{this, "Label32"}, Label33{this, "Label33"};  // project
  ui::Label Label40{this, "Label40"}, Label41{this, "Label41"};  // description
  ui::Label Label6{this, "Label6"}, Label15{this, "Label15"};    // generated, a pop-up
  ui::Label Label27{this, "Label27"}, Label28{this, "Label28"};  // due, a pop-up
  ui::Label Label10{this, "Label10"}, Label11{this, "Label11"};  // closed, a pop-up
  ui::Label Label8{this, "Label8"}, Label13{this, "Label13"};    // closure method
  ui::Label Label9{this, "Label9"}, Label12{this, "Label12"};    // closed by
  ui::Label Label44{this, "Label44"}, Label45{this, "Label45"};  // days ago
  ui::Label Label22{this, "Label22"}, Label29{this, "Label29"};  // completion %
  ui::Label Label34{this, "Label34"}, Label37{this, "Label37"};  // time estimate
  ui::Label Label35{this, "Label35"}, Label38{this, "Label38"};  // actual time
  ui::Label Label36{this, "Label36"}, Label39{this, "Label39"};  // downtime
  ui::Label Label3{this, "Label3"}, Label42{this, "Label42"};    // parts
  ui::Label Label23{this, "Label23"}, Label43{this, "Label43"};  // attachments
  ui::Label Label59{this, "Label59"};                            // on time, late, early
  ui::PictureBox picMulti{this, "picMulti"};                     // a multi-item order
  ui::Shape Shape2{this, "Shape2"};
  ui::PictureBox picProjReq{this, "picProjReq"};  // a project request
  ui::PictureBox Picture3{this, "Picture3"};      // closed or skipped
  ui::PictureBox Picture5{this, "Picture5"};      // the closed picture, hidden
  ui::PictureBox Picture4{this, "Picture4"};      // the skipped picture, hidden
  ui::Line Line1{this, "Line1"};                  // under the labels
  ui::PictureBox Picture24{this, "Picture24"};    // zooms Text4
  ui::PictureBox Picture21{this, "Picture21"};    // the tab strip
  ui::CommandButton Command1{this, "Command1"};   // "Work Instructions"
  ui::CommandButton Command4{this, "Command4"};   // "Activity Log History"
  ui::CommandButton Command5{this, "Command5"};   // "Safety Instructions"

  // --- The floating text panel ---
  ui::PictureBox Picture9{this, "Picture9"};
  ui::PictureBox Picture23{this, "Picture23"};  // its title bar
  ui::Label Label24{this, "Label24"};
  ui::PictureBox Picture22{this, "Picture22"};     // the grip
  ui::CommandButton Command20{this, "Command20"};  // copy to the clipboard
  ui::CommandButton Command19{this, "Command19"};  // close the panel
  ui::TextBox Text1{this, "Text1"};                // WorkInst
  ui::TextBox Text2{this, "Text2"};                // AuditTrail
  ui::TextBox Text3{this, "Text3"};                // SafetyInst

  // --- The bottom row, right to left ---
  ui::CommandButton Command2{this, "Command2"};    // close
  ui::CommandButton Command17{this, "Command17"};  // print the order
  ui::CommandButton Command21{this, "Command21"};  // delete the order
  ui::CommandButton Command11{this, "Command11"};  // edit the order
  ui::CommandButton Command14{this, "Command14"};  // tools and parts
  ui::CommandButton Command13{this, "Command13"};  // attachments
  ui::CommandButton Command25{this, "Command25"};  // performance charts
  ui::CommandButton Command22{this, "Command22"};  // item analyzer
  ui::CommandButton Command15{this, "Command15"};  // refresh
  // and from the left
  ui::CommandButton Command3{this, "Command3"};  // the closed-order report
  ui::CommandButton Command7{this, "Command7"};  // search
  ui::CommandButton cmdShowFilterOptions{this, "cmdShowFilterOptions"};
  ui::CommandButton Command18{this, "Command18"};  // export to Excel
  ui::CommandButton Command6{this, "Command6"};    // archived orders

  // --- The filtering menu ---
  ui::PictureBox Picture14{this, "Picture14"};
  ui::Label Label60{this, "Label60"};  // "FILTERING MENU"
  ui::Label Label55{this, "Label55"};  // "Sub-Filters"
  ui::CommandButton cmdItemType{this, "cmdItemType"}, cmdItem{this, "cmdItem"},
      cmdTaskType{this, "cmdTaskType"}, cmdPriority{this, "cmdPriority"},
      cmdProject{this, "cmdProject"}, cmdTaskNumber{this, "cmdTaskNumber"},
      cmdRoutineNumber{this, "cmdRoutineNumber"}, cmdAssignedTo{this, "cmdAssignedTo"},
      cmdContractor{this, "cmdContractor"}, cmdCostCenter{this, "cmdCostCenter"},
      cmdFailureMode{this, "cmdFailureMode"}, cmdRootCause{this, "cmdRootCause"},
      cmdClosedBy{this, "cmdClosedBy"}, RequestedBy{this, "RequestedBy"};
  ui::Label lblItemType{this, "lblItemType"}, lblItem{this, "lblItem"},
      lblTaskType{this, "lblTaskType"}, lblPriority{this, "lblPriority"},
      lblProject{this, "lblProject"}, lblTaskNumber{this, "lblTaskNumber"},
      lblRoutineNumber{this, "lblRoutineNumber"}, lblAssignedTo{this, "lblAssignedTo"},
      lblContractor{this, "lblContractor"}, lblCostCenter{this, "lblCostCenter"},
      lblFailureMode{this, "lblFailureMode"}, lblRootCause{this, "lblRootCause"},
      lblClosedBy{this, "lblClosedBy"}, lblRequestedBy{this, "lblRequestedBy"};
  ui::CommandButton cmdItemTypeCancel{this, "cmdItemTypeCancel"},
      cmdItemCancel{this, "cmdItemCancel"}, cmdTaskTypeCancel{this, "cmdTaskTypeCancel"},
      cmdPriorityCancel{this, "cmdPriorityCancel"}, cmdProjectCancel{this, "cmdProjectCancel"},
      cmdTaskNumberCancel{this, "cmdTaskNumberCancel"},
      cmdRoutineNumberCancel{this, "cmdRoutineNumberCancel"},
      cmdAssignedToCancel{this, "cmdAssignedToCancel"},
      cmdContractorCancel{this, "cmdContractorCancel"},
      cmdCostCenterCancel{this, "cmdCostCenterCancel"},
      cmdFailureModeCancel{this, "cmdFailureModeCancel"},
      cmdRootCauseCancel{this, "cmdRootCauseCancel"}, cmdClosedByCancel{this, "cmdClosedByCancel"},
      cmdRequestedByCancel{this, "cmdRequestedByCancel"};
  ui::CommandButton Command12{this, "Command12"};  // closing dates
  ui::Label lblTimeframe{this, "lblTimeframe"};
  ui::Label Label57{this, "Label57"};  // the range
  ui::CommandButton cmdDateFilterCancel{this, "cmdDateFilterCancel"};
  ui::PictureBox Picture15{this, "Picture15"};  // "Work Order Type" (Label67)
  ui::CheckBox Check1{this, "Check1"};          // "Scheduled"
  ui::CheckBox Check2{this, "Check2"};          // "Work Requests"
  ui::PictureBox Picture16{this, "Picture16"};  // "Classifications" (Label68)
  ui::CheckBox Check4{this, "Check4"};          // "Work Orders"
  ui::CheckBox Check3{this, "Check3"};          // "Project Requests"
  ui::PictureBox Picture18{this, "Picture18"};  // "Closure Type" (Label69)
  ui::CheckBox Check6{this, "Check6"};          // "Closed"
  ui::CheckBox Check5{this, "Check5"};          // "Skipped"
  ui::Label Label67{this, "Label67"}, Label68{this, "Label68"}, Label69{this, "Label69"};
  ui::PictureBox Picture13{this, "Picture13"};  // search term and query clause
  ui::Label Label64{this, "Label64"};           // "Search Term:"
  ui::TextBox txtSearchterm{this, "txtSearchterm"};
  ui::CommandButton Command9{this, "Command9"};
  ui::CheckBox chkSearch1{this, "chkSearch1"}, chkSearch2{this, "chkSearch2"},
      chkSearch3{this, "chkSearch3"}, chkSearch4{this, "chkSearch4"};
  ui::Label Label65{this, "Label65"};  // "Query Clause:"
  ui::TextBox txtQuery{this, "txtQuery"};
  ui::CommandButton Command16{this, "Command16"};
  ui::CommandButton Command10{this, "Command10"};  // deselect all filters
  ui::CommandButton Command23{this, "Command23"};  // apply
  ui::CommandButton Command8{this, "Command8"};    // close the menu
  ui::PictureBox picFilterRefresh{this, "picFilterRefresh"};
  ui::Label Label66{this, "Label66"};  // on picFilterRefresh

  // --- The list's pop-up menu ---
  ui::Menu menPopup{this, "menPopup"};
  ui::Menu menReOpen{this, "menReOpen", menPopup};
  ui::Menu menSep1{this, "menSep1", menPopup};
  ui::Menu menChgOffset{this, "menChgOffset", menPopup};
  ui::Menu menResetSO{this, "menResetSO", menPopup};

  // The ORDER BY of the current sort.
  std::string SortClause;
  // Set when the list's query with a query clause failed to open.
  bool QueryClauseFailed = false;
  // The conditions and the typed clause of the list as last loaded; the
  // search of the listed orders covers the same orders.
  history::ListConditions Listed;
  std::string ListedClause;

  // Rebuilds the list from the current selections; false when the user
  // cancelled it, which leaves the list, its totals and the details as
  // they were.
  bool LoadHistoryList();
  // Empties the details of the order shown.
  void ClearForm();

  void Form_Load();
  void Combo1_Click();
  void List1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command7_Click();
  void Command15_Click();
  void Command18_Click();
  void cmdShowFilterOptions_Click();
  void Command8_Click();
  void Command23_Click();
  void Command10_Click();
  void Command12_Click();
  void cmdDateFilterCancel_Click();
  void menChgOffset_Click();
  void menResetSO_Click();

  // The details, their commands and the layout (viewer_details.cpp).
  void DeleteWOHist(const std::string& woNum);
  void SetOnTime();
  void ShowTab(int tab);  // 1 work instructions, 2 activity log, 3 safety
  void Command19_Click();
  void Command20_Click();
  void Command17_Click();
  void Command21_Click();
  void Command11_Click();
  void Command13_Click();
  void Command14_Click();
  void Command22_Click();
  void Command25_Click();
  void Command6_Click();
  void Label17_Click();
  void Label18_Click();
  void DateClick(ui::Label& value);
  void menReOpen_Click();
  void List1_KeyDown(int& keyCode);
  void List1_MouseDown(int button);
  void Form_Activate();
  void Form_Resize();

 private:
  // The filter label's width at design, the least it takes.
  static constexpr int kFilterWidth = 3000;
  void DesignList();
  void PlaceFilterLabel();
  void DesignBottomRow();
  void DesignFilterMenu();
  void ShowList(bool shown);
  void BindFilterMenu();
  // The picker of a selection button, then its label's colour.
  void PickSelection(const char* kind, ui::Label& label);
  // A clear button: its selection emptied, its label navy.
  void ClearSelection(const char* kind, ui::Label& label);
  void ApplyFilters();
  void ShowOffsetReset();
  void DesignDetails();
  void BindDetails();
  void Zoom(const std::string& text);
  core::Program& p_;
  bool activated_ = false;
  // The floating panel's drag: whether one is in progress, and the grab
  // point in whole twips.
  bool dragging_ = false;
  int dragX_ = 0, dragY_ = 0;
  // Set while the load selects the first sort, whose Click must not load
  // the list before the load has set the item type.
  bool loading_ = false;
};
