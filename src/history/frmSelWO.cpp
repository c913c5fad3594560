// The history viewer: its design, its load, the list with its counts and
// totals, the filtering menu, the sorts, the search button and the search
// offset. The conditions and row texts are in viewer_query.cpp.
//
// The list reads only the columns its rows and totals need: a recordset
// reads all its rows at open, and "Select *" would load every memo of the
// whole history. bench/history_viewer_bench.cpp measures the load.
#include "history/frmSelWO.h"

#include <algorithm>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/reading_words.h"
#include "core/settings.h"
#include "core/user_sql.h"
#include "history/closed_report.h"
#include "history/frmSelectMany.h"
#include "history/frmSelectOne.h"
#include "history/list_export.h"
#include "history/viewer_query.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "ui/busy.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using history::ViewerState;

using ui::kNavy;
using ui::kRed;
using ui::kYellow;
// Lists the closed and skipped work orders, narrows and sorts them, and hands the list on to the
// search, the report and the export. The choices made in the filtering menu gather in the shared
// ViewerState and in the menu's own boxes, and they reach the list when LoadHistoryList turns both
// into conditions; the first load, a change of sort, Refresh and Apply all go through it. What was
// listed last stays in Listed, ListedClause and HistFilterOn, which the search of closed orders
// reads. HistViewMode has to be 1, 2 or 3 before the window loads, or nothing is listed.
constexpr ui::Color kDarkRed = ui::RGB(192, 0, 0);
using ui::kWhite;
constexpr const char* kLoading = "Loading... please wait...";

void PictureButton(core::Program& p, ui::CommandButton& b, const char* role, const char* tip,
                   int left, int top) {
  d(b).Style(1)
      .Picture(core::ProgramPicture(p, core::ButtonPicture(role)))
      .Tip(tip)
      .At(left, top, 600, 480);
}

// One row of the filtering menu: the selection button, its label and its
// clear button.
void SelectionRow(core::Program& p, ui::PictureBox& menu, ui::CommandButton& pick, ui::Label& label,
                  const char* caption, ui::CommandButton& clear, int top) {
  d(pick)
      .In(menu)
      .Style(1)
      .Picture(core::ProgramPicture(p, core::ButtonPicture("filter")))
      .Tip("Filter by this field.")
      .At(120, top, 330, 300);
  d(label).In(menu).Caption(caption).Clear().Bold().Fore(kNavy).At(510, top + 30, 2700, 255);
  d(clear).In(menu).Caption("X").Tip("Clear (remove) this filter.").At(3240, top, 300, 300);
}

}  // namespace

frmSelWO::frmSelWO(core::Program& p) : Form(p.Driver(), "frmSelWO"), p_(p) {
  SetCaption("Work Order History Viewer");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  // The designed size. Form_Load uses the same 13755 and 9015 as its lower bounds, and the details
  // box and the exit button both end at 13555, so these numbers change together.
  Move(0, 0, 13755, 9015);
  // The list with its totals beside the details needs the designed size: a
  // smaller screen scrolls the window's inside rather than shrink it.
  SetMinSize(Width(), Height());
  // The fading picture the window takes is smaller than a wide window: past
  // it the window goes on in white, the colour of its top.
  SetBackColor(kWhite);
  DesignList();
  DesignBottomRow();
  DesignFilterMenu();
  DesignDetails();
  menPopup.SetCaption("Popup");
  menPopup.SetVisible(false);
  menReOpen.SetCaption("Re-Open Work Order");
  menSep1.SetCaption("-");
  menChgOffset.SetCaption("Change Search Offset");
  menResetSO.SetCaption("Reset Search Offset");

  Load = [this] { Form_Load(); };
  Combo1.Click = [this] { Combo1_Click(); };
  List1.Click = [this] { List1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  Command15.Click = [this] { Command15_Click(); };
  Command18.Click = [this] { Command18_Click(); };
  menChgOffset.Click = [this] { menChgOffset_Click(); };
  menResetSO.Click = [this] { menResetSO_Click(); };
  BindFilterMenu();
  BindDetails();
}

// clang-format off
void frmSelWO::DesignList() {
  d(Label47).Caption("Sort by:").Clear().At(120, 165, 700, 255);
  d(Combo1).Style(2).At(840, 120, 3600, 315);
  d(lblFilter).Clear().Bold().Fore(kDarkRed).Back(kYellow).Align(ui::vbCenter)
      .At(4560, 150, kFilterWidth, 255);
  // Lies in the middle of the list's area; ShowList shows either this label or the list.
  d(Label46).Caption(kLoading).Clear().Bold().Align(ui::vbCenter).Hidden().At(120, 3600, 7440, 255);
  d(List1).At(120, 480, 7440, 6525);
  d(Label51).Tip("Displays the total number of work orders.").Clear().Bold().At(120, 7005, 1200, 255);
  d(Picture17).Border(0).Back(kWhite).At(1380, 7005, 6180, 600);
  d(Label61).In(Picture17).Caption("Total Time Worked (Hrs.)").Clear().At(60, 30, 2000, 255);
  d(lblTimeWorked).In(Picture17).Clear().Bold().At(60, 300, 2000, 255);
  d(Label62).In(Picture17).Caption("Total Downtime (Hrs.)").Clear().At(2120, 30, 2000, 255);
  d(lblDowntime).In(Picture17).Clear().Bold().At(2120, 300, 2000, 255);
  d(Label63).In(Picture17).Caption("Avg. Completion %").Clear().At(4180, 30, 1900, 255);
  d(lblPerComp).In(Picture17).Clear().Bold().At(4180, 300, 1900, 255);
  d(lblSearchOffset).Back(kYellow).Fore(kDarkRed).Hidden().At(120, 7705, 2400, 255);
  d(lblInfo).Caption("# Closed:").Clear().At(3840, 7705, 720, 255);
  d(Label49).Clear().Bold().At(4560, 7705, 1080, 255);
  d(Label48).Caption("# Skipped:").Clear().At(5640, 7705, 840, 255);
  d(Label50).Clear().Bold().Align(ui::vbRightJustify).At(6480, 7705, 1080, 255);
  d(Label21).Caption("Work Order Details:").Clear().Bold().At(7660, 165, 3000, 255);
  d(Picture1).Border(1).Back(kWhite).At(7660, 480, 5895, 7400);
  d(Text4).In(Picture1).At(380, 5800, 5415, 1460);
  Text4.SetMultiLine(true);
  Text4.SetLocked(true);
  Text4.SetFontName("Courier New");
}

void frmSelWO::DesignBottomRow() {
  const int top = 8035;
  PictureButton(p_, Command2, "exit", "Close work order viewer.", 12955, top);
  PictureButton(p_, Command17, "print", "Print the selected work order.", 12295, top);
  PictureButton(p_, Command21, "delete", "Delete the work order.", 11635, top);
  PictureButton(p_, Command11, "edit", "Edit the work order.", 10975, top);
  Command11.SetEnabled(false);
  PictureButton(p_, Command14, "tools", "View tools & parts.", 10315, top);
  PictureButton(p_, Command13, "item", "View attachments.", 9655, top);
  PictureButton(p_, Command25, "charts", "Performance charts.", 8995, top);
  PictureButton(p_, Command22, "analyzer", "Item analyzer.", 8335, top);
  PictureButton(p_, Command15, "refresh", "Refresh listing.", 7675, top);
  PictureButton(p_, Command3, "zoom", "View work order record.", 120, top);
  PictureButton(p_, Command7, "search", "Search CLOSED/SKIPPED work orders.", 780, top);
  PictureButton(p_, cmdShowFilterOptions, "filter", "Filter options.", 1440, top);
  PictureButton(p_, Command18, "reports", "Click to export listing to an excel spreadsheet.",
                2100, top);
  PictureButton(p_, Command6, "history", "View archived work orders.", 2760, top);
  // Esc closes the viewer from here on. The filtering menu moves Esc to Command8 while it is open,
  // and whatever closes the menu has to give it back.
  Command2.SetCancel(true);
}

void frmSelWO::DesignFilterMenu() {
  // Covers the list, which stays loaded beneath it, so closing the menu without applying shows the
  // same rows again.
  d(Picture14).Border(1).Back(kWhite).Hidden().At(120, 485, 7440, 7400);
  d(Label60).In(Picture14).Caption("FILTERING MENU").Clear().Bold().Size(10).At(120, 90, 3000, 285);
  d(Label55).In(Picture14).Caption("Sub-Filters").Clear().Bold().At(120, 420, 2000, 255);
  // The rows refer to the form's own controls, and their order in the table is their order on the
  // screen.
  struct Row { ui::CommandButton& pick; ui::Label& label; const char* caption; ui::CommandButton& clear; };
  const Row rows[] = {
      {cmdItemType, lblItemType, "Item Type", cmdItemTypeCancel},
      {cmdItem, lblItem, "Item", cmdItemCancel},
      {cmdTaskType, lblTaskType, "Task Type", cmdTaskTypeCancel},
      {cmdPriority, lblPriority, "Priority", cmdPriorityCancel},
      {cmdProject, lblProject, "Project", cmdProjectCancel},
      {cmdTaskNumber, lblTaskNumber, "Task #", cmdTaskNumberCancel},
      {cmdRoutineNumber, lblRoutineNumber, "Routine #", cmdRoutineNumberCancel},
      {cmdAssignedTo, lblAssignedTo, "Assigned To", cmdAssignedToCancel},
      {cmdContractor, lblContractor, "Contractor", cmdContractorCancel},
      {cmdCostCenter, lblCostCenter, "Cost Center", cmdCostCenterCancel},
      {cmdFailureMode, lblFailureMode, "Failure Mode", cmdFailureModeCancel},
      {cmdRootCause, lblRootCause, "Root Cause", cmdRootCauseCancel},
      {cmdClosedBy, lblClosedBy, "Closed By", cmdClosedByCancel},
      {RequestedBy, lblRequestedBy, "Requested By", cmdRequestedByCancel},
      {Command12, lblTimeframe, "Timeframe (Closed Date)", cmdDateFilterCancel},
  };
  // Fifteen rows 330 apart: the first stands at 720, the last at 5340, and top ends at 5670.
  // Label57, placed after the loop, therefore comes at 5700, right under the timeframe row; a new
  // row moves it down.
  int top = 720;
  for (const Row& r : rows) {
    SelectionRow(p_, Picture14, r.pick, r.label, r.caption, r.clear, top);
    top += 330;
  }
  d(Label57).In(Picture14).Clear().Bold().Fore(kDarkRed).Hidden().At(510, top + 30, 3000, 255);

  d(Picture15).In(Picture14).Border(1).At(3800, 720, 3500, 930);
  d(Check1).In(Picture15).Caption("Scheduled").At(120, 300, 3000, 255);
  d(Check2).In(Picture15).Caption("Work Requests").At(120, 570, 3000, 255);
  d(Picture16).In(Picture14).Border(1).At(3800, 1740, 3500, 930);
  d(Check4).In(Picture16).Caption("Work Orders").At(120, 300, 3000, 255);
  d(Check3).In(Picture16).Caption("Project Requests").At(120, 570, 3000, 255);
  d(Picture18).In(Picture14).Border(1).At(3800, 2760, 3500, 930);
  d(Check6).In(Picture18).Caption("Closed").At(120, 300, 3000, 255);
  d(Check5).In(Picture18).Caption("Skipped").At(120, 570, 3000, 255);
  d(Label67).In(Picture15).Caption("Work Order Type").Clear().Bold().At(120, 30, 3000, 255);
  d(Label68).In(Picture16).Caption("Classifications").Clear().Bold().At(120, 30, 3000, 255);
  d(Label69).In(Picture18).Caption("Closure Type").Clear().Bold().At(120, 30, 3000, 255);
  d(Picture13).In(Picture14).Border(1).At(3800, 3780, 3500, 2700);
  d(Label64).In(Picture13).Caption("Search Term:").Clear().At(60, 60, 2000, 255);
  d(txtSearchterm).In(Picture13).At(60, 330, 2900, 315);
  txtSearchterm.SetMaxLength(150);
  d(Command9).In(Picture13).Caption("X").At(3000, 330, 300, 315);
  d(chkSearch1).In(Picture13).Caption("Task Description").At(60, 720, 3300, 255);
  d(chkSearch2).In(Picture13).Caption("Work Instructions").At(60, 990, 3300, 255);
  d(chkSearch3).In(Picture13).Caption("Audit Trail").At(60, 1260, 3300, 255);
  d(chkSearch4).In(Picture13).Caption("Safety Instructions").At(60, 1530, 3300, 255);
  d(Label65).In(Picture13).Caption("Query Clause:").Clear().At(60, 1860, 2000, 255);
  d(txtQuery).In(Picture13).At(60, 2130, 2900, 315);
  txtQuery.SetMaxLength(150);
  d(Command16).In(Picture13).Caption("X").At(3000, 2130, 300, 315);
  // On the menu's white a sunken border would show no right or bottom edge:
  // the boxes are drawn with a plain line all round.
  for (ui::PictureBox* box : {&Picture15, &Picture16, &Picture18, &Picture13})
    box->SetAppearance(0);
  d(Command10).In(Picture14).Caption("Clear All").Tip("Click to deselect all filters.")
      .At(3800, 6600, 1100, 400);
  d(Command23).In(Picture14).Caption("Apply").Tip("Apply filters.").At(5000, 6600, 1100, 400);
  d(Command8).In(Picture14).Caption("Close").Tip("Close filter menu.").At(6200, 6600, 1100, 400);
  // These ticks are the menu's fixed defaults. Check1, Check2 and Check3 get theirs in Form_Load,
  // as Check3 depends on a setting.
  for (ui::CheckBox* c : {&Check4, &Check5, &Check6, &chkSearch1, &chkSearch3})
    c->SetValue(ui::vbChecked);
  // Placed on the form and not in the menu, centred in the designed width: (13755 - 3000) / 2 is
  // about 5377.
  d(picFilterRefresh).Border(1).Back(kYellow).Hidden().At(5377, 4000, 3000, 600);
  d(Label66).In(picFilterRefresh).Caption("Applying filters... please wait.").Clear().Bold()
      .Align(ui::vbCenter).At(0, 165, 3000, 255);
}
// clang-format on

void frmSelWO::BindFilterMenu() {
  cmdShowFilterOptions.Click = [this] { cmdShowFilterOptions_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command23.Click = [this] { Command23_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command12.Click = [this] { Command12_Click(); };
  cmdDateFilterCancel.Click = [this] { cmdDateFilterCancel_Click(); };
  Command9.Click = [this] { txtSearchterm.SetText(""); };
  Command16.Click = [this] { txtQuery.SetText(""); };

  // The item type is a single choice and has its own dialog. HistSelKind tells the dialog what to
  // offer, and since it is shown modally its result can be read on the next lines. The item button
  // is enabled only while a type is chosen.
  cmdItemType.Click = [this] {
    ViewerState& h = p_.Get<ViewerState>();
    h.HistSelKind = "ITEMTYPE";
    core::Guard(p_, [&] { p_.Form<frmSelectOne>().Show(ui::vbModal); });
    if (!h.HistSelItemType.empty()) {
      lblItemType.SetForeColor(kRed);
      cmdItem.SetEnabled(true);
    } else {
      cmdItem.SetEnabled(false);
    }
  };
  cmdItemTypeCancel.Click = [this] {
    p_.Get<ViewerState>().HistSelItemType.clear();
    lblItemType.SetForeColor(kNavy);
    cmdItem.SetEnabled(false);
  };
  cmdItem.Click = [this] {
    ViewerState& h = p_.Get<ViewerState>();
    h.HistSelKind = "ITEM";
    core::Guard(p_, [&] { p_.Form<frmSelectMany>().Show(ui::vbModal); });
    if (!h.HistSelItem.empty()) lblItem.SetForeColor(kRed);
  };
  cmdItemCancel.Click = [this] { ClearSelection("ITEM", lblItem); };

  struct Pair {
    ui::CommandButton& pick;
    ui::CommandButton& clear;
    ui::Label& label;
    const char* kind;
  };
  // The fields that need nothing but a pick and a clear. Each kind string has to be one that
  // SelectionOfKind knows, as both PickSelection and ClearSelection find the stored selection by
  // it.
  const Pair pairs[] = {
      {cmdTaskType, cmdTaskTypeCancel, lblTaskType, "TASKTYPE"},
      {cmdPriority, cmdPriorityCancel, lblPriority, "PRIORITY"},
      {cmdProject, cmdProjectCancel, lblProject, "PROJECT"},
      {cmdTaskNumber, cmdTaskNumberCancel, lblTaskNumber, "TASKNUMBER"},
      {cmdRoutineNumber, cmdRoutineNumberCancel, lblRoutineNumber, "ROUTINENUMBER"},
      {cmdAssignedTo, cmdAssignedToCancel, lblAssignedTo, "ASSIGNEDTO"},
      {cmdContractor, cmdContractorCancel, lblContractor, "CONTRACTOR"},
      {cmdCostCenter, cmdCostCenterCancel, lblCostCenter, "COSTCENTER"},
      {cmdFailureMode, cmdFailureModeCancel, lblFailureMode, "FAILUREMODE"},
      {cmdRootCause, cmdRootCauseCancel, lblRootCause, "ROOTCAUSE"},
      {cmdClosedBy, cmdClosedByCancel, lblClosedBy, "CLOSEDBY"},
      {RequestedBy, cmdRequestedByCancel, lblRequestedBy, "REQUESTEDBY"},
  };
  for (const Pair& pr : pairs) {
    // The table is gone when this method returns, so the handlers capture the label's address and
    // the string literal, which both outlive it, and not a reference to the row.
    ui::Label* label = &pr.label;
    const char* kind = pr.kind;
    pr.pick.Click = [this, kind, label] { PickSelection(kind, *label); };
    pr.clear.Click = [this, kind, label] { ClearSelection(kind, *label); };
  }
}

// Passes the kind to the dialog through the shared state, waits for it to close, and then colours
// the label by what is stored: red for a selection, navy for an empty one or an unknown kind. The
// list itself does not change until the filters are applied.
void frmSelWO::PickSelection(const char* kind, ui::Label& label) {
  ViewerState& h = p_.Get<ViewerState>();
  h.HistSelKind = kind;
  core::Guard(p_, [&] { p_.Form<frmSelectMany>().Show(ui::vbModal); });
  const history::Selection* sel = history::SelectionOfKind(h, kind);
  label.SetForeColor(sel && !sel->empty() ? kRed : kNavy);
}

// Empties the stored selection and resets the label; an unknown kind changes the label alone. As
// with a pick, the list follows at the next listing.
void frmSelWO::ClearSelection(const char* kind, ui::Label& label) {
  if (history::Selection* sel = history::SelectionOfKind(p_.Get<ViewerState>(), kind)) sel->clear();
  label.SetForeColor(kNavy);
}

void frmSelWO::Form_Load() {
  const core::Settings& s = p_.Get<core::Settings>();
  ViewerState& h = p_.Get<ViewerState>();
  // 1. The size: the main window's less 600 twips, then within its bounds.
  core::Guard(p_, [&] {
    const frmMain* m = p_.IfLoaded<frmMain>();
    // Without AutoSizeForms, or without a loaded main window, the designed size stays.
    if (s.AutoSizeForms && m) {
      SetHeight(m->Height() - 600);
      SetWidth(m->Width() - 600);
    }
  });
  core::Guard(p_, [&] {
    if (Height() < 9015) SetHeight(9015);
    // A main window 20000 wide gives 19400, which is cut to 18500; one 12000 wide gives 11400,
    // which is raised to 13755.
    SetWidth(std::clamp(Width(), 13755, 18500));
  });
  // 2. The details text in the memo font size.
  core::Guard(p_, [&] { Text4.SetFontSize(vb::CDbl(vb::Variant(s.MemoFontSize))); });
  // 3. The sorts.
  SortClause = history::kDefaultSortClause;
  core::Guard(p_, [&] {
    // Emptied first, so that another load of the form does not add the sorts twice.
    Combo1.Clear();
    size_t n = 0;
    const history::HistorySort* sorts = history::HistorySorts(&n);
    for (size_t i = 0; i < n; ++i) Combo1.AddItem(sorts[i].caption);
  });
  // Setting the text selects the entry, whose Click would load the list a
  // second time: the load does that once, below.
  loading_ = true;
  core::Guard(p_, [&] { Combo1.SetText("BY WORK ORDER #"); });
  loading_ = false;
  // 4. The item type by the way the viewer was opened. An item link's own
  // type is kept; "EQUIPMENT" would list nothing for a contact or an
  // inventory item.
  if (h.HistViewMode == 2 || h.HistViewMode == 3) {
    h.HistSelItemType = p_.Get<core::Pickers>().SelType;
  } else if (h.HistViewMode == 1 && !(h.HistItemTypeByLink && !h.HistSelItemType.empty())) {
    h.HistSelItemType = "EQUIPMENT";
  }
  lblItemType.SetForeColor(kRed);
  cmdItem.SetEnabled(true);
  // A first caption for the time of loading; LoadHistoryList replaces it with the caption of the
  // conditions it listed by.
  lblFilter.SetCaption("ITEM TYPE FILTER ACTIVE: " + h.HistSelItemType);
  lblFilter.SetBackStyle(0);
  // 5. The classification and work-order type boxes.
  core::Guard(p_, [&] {
    // Without project requests the box is both unticked and disabled. LoadHistoryList passes on
    // the two states separately, so the conditions can tell a box the user cleared from one that
    // does not apply.
    Check3.SetValue(s.ProjReqOn ? ui::vbChecked : ui::vbUnchecked);
    Check3.SetEnabled(s.ProjReqOn);
    Check1.SetValue(ui::vbChecked);
    Check2.SetValue(ui::vbChecked);
  });
  // 6. The list, under the hourglass.
  frmMain* m = p_.IfLoaded<frmMain>();
  core::Guard(p_, [&] {
    // The hourglass is set on the main window and followed by a repaint, so that this window is
    // drawn before the long read begins.
    if (m) m->SetMousePointer(ui::vbHourglass);
    Refresh();
  });
  // The result is not needed here: a cancelled first load leaves the list empty, and
  // LoadHistoryList reports failures itself. It also comes back after a cancel or a failed read,
  // so the pointer is reset below.
  LoadHistoryList();
  core::Guard(p_, [&] {
    if (m) m->SetMousePointer(ui::vbDefault);
  });
}

// Reads the orders by the current filters, sort and query clause and replaces the list with them.
// It returns false for a cancel alone, when everything shown stays as it was. True does not mean
// success: it also stands for a view mode outside 1 to 3, for a failure already reported, and for
// a failed query clause, which callers recognise by QueryClauseFailed.
bool frmSelWO::LoadHistoryList() {
  static constexpr core::Failure kFail{"PV147", "Retrieval Failure",
                                       "Could not retrieve information from database."};
  ViewerState& h = p_.Get<ViewerState>();
  if (h.HistViewMode < 1 || h.HistViewMode > 3) return true;
  // The delete button by the user's rights; an administrator's stays as it is.
  core::Guard(p_, [&] {
    const std::string& level = p_.UserInfo.AccessLevel;
    if (level == "0") Command21.SetEnabled(false);
    if (level == "1") Command21.SetEnabled(p_.SysRights[9] == "1");
  });
  // The details' backgrounds from the main window, and the logo's place on
  // a screen of 12 twips per pixel.
  core::Guard(p_, [&] {
    if (const frmMain* m = p_.IfLoaded<frmMain>()) {
      Picture1.SetPicture(m->Picture5.GetPicture());
      Picture8.SetPicture(m->picFade.GetPicture());
      Picture9.SetPicture(m->picFade.GetPicture());
    }
    // With large fonts the logo keeps to the heading row: lower, it would
    // stand over the details' top rows and their on-time mark.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture6.SetLeft(Width() - Picture6.Width() - 200);
  });
  core::Guard(p_, [&] { Refresh(); });

  // The boxes and texts are read once, before the long work in which the windows answer, so a box
  // changed meanwhile does not mix into this listing, and a repeated attempt uses the same
  // choices.
  history::ListFilters f;
  f.scheduled = Check1.Value() == ui::vbChecked;
  f.requests = Check2.Value() == ui::vbChecked;
  f.workOrders = Check4.Value() == ui::vbChecked;
  f.projectRequests = Check3.Value() == ui::vbChecked;
  f.projectRequestsEnabled = Check3.Enabled();
  f.closed = Check6.Value() == ui::vbChecked;
  f.skipped = Check5.Value() == ui::vbChecked;
  f.searchTerm = txtSearchterm.Text();
  f.searchTaskDesc = chkSearch1.Value() == ui::vbChecked;
  f.searchWorkInst = chkSearch2.Value() == ui::vbChecked;
  f.searchAuditTrail = chkSearch3.Value() == ui::vbChecked;
  f.searchSafetyInst = chkSearch4.Value() == ui::vbChecked;
  // Built before the attempt as well as in it, because the caption and the filter state are taken
  // from it even when no attempt gets as far as the second build.
  history::ListConditions c = history::BuildListConditions(h, f);

  const std::string clause = vb::Trim(txtQuery.Text());
  // Kept for a cancel, which has to leave the flag as the previous listing set it.
  const bool clauseFailedBefore = QueryClauseFailed;
  // A typed clause counts as the cause of failure until the recordset has opened. An error before
  // that point ends the listing with the clause's own message; one after it, or one without a
  // clause, is retried.
  QueryClauseFailed = !clause.empty();
  const history::HistorySort& sort = history::SortByClause(SortClause);

  // The rows go into entries of their own, which take the list's place once
  // read: until then the list keeps what it shows, and a cancelled listing
  // leaves it so.
  ui::ListEntries entries;
  long rows = 0, closed = 0, skipped = 0;
  double worked = 0, down = 0, percent = 0;
  // The sums are in minutes and shown in hours: 90 gives "1.50". The completion is the plain mean
  // over the rows, so 100 and 50 give "75.00%"; an empty list shows 0 instead of dividing by zero.
  const auto showTotals = [&] {
    Label51.SetCaption(std::to_string(rows));
    lblTimeWorked.SetCaption(vb::Format(vb::Variant(worked / 60), "#,###,##0.00"));
    lblDowntime.SetCaption(vb::Format(vb::Variant(down / 60), "#,###,##0.00"));
    lblPerComp.SetCaption(vb::Format(vb::Variant(rows ? percent / rows : 0.0), "##0.00") + "%");
    Label49.SetCaption(vb::Format(vb::Variant(closed), "#,###,##0"));
    Label50.SetCaption(vb::Format(vb::Variant(skipped), "#,###,##0"));
  };
  // One complete try. It empties the entries and zeroes the counts first, since a retry reads from
  // the first row again and would otherwise count rows twice.
  auto attempt = [&] {
    ShowList(false);
    entries.Clear();
    rows = closed = skipped = 0;
    worked = down = percent = 0;
    // A whole history takes a while: the windows answer meanwhile, and the
    // progress window's Cancel leaves the window as it was.
    ui::BusyWork busy(p_.Driver(), "Work Order History", [&] {
      return "Listing work orders... " + vb::Format(vb::Variant(rows), "#,##0") + " so far";
    });
    // While the statement reads, before its first row, the window says what
    // it reads rather than "0 so far".
    busy.SetReading(core::ReadingWords);
    // The list only reads; a typed clause may narrow it and nothing else,
    // within the limits of the SQL users type.
    jet::Database db = clause.empty() ? jet::Database(core::JoinPath(p_.DataFolder, core::kQWoc),
                                                      p_.DbPassword(), jet::OpenMode::ReadOnly)
                                      : core::OpenUserSql(p_, core::kQWoc);
    // The clause becomes part of the statement's text, so the whole statement is checked before it
    // is opened. The error thrown here leaves QueryClauseFailed set and so ends as a failed
    // clause, without a retry.
    if (!clause.empty() && !history::OnlyReadsHistory(history::ListStatement(sort, c, clause)))
      throw vb::Error(vb::kErrInvalidCall, "The query clause may only narrow the list.");
    // Whether the item type's orders are found in the item index is
    // counted here, within the long work, while the windows answer.
    if (history::ItemTypeShareMatters(h)) {
      f.broadItemType = history::ItemTypeHoldsMuch(db, vb::Trim(h.HistSelItemType));
      c = history::BuildListConditions(h, f);
    }
    // The values of the conditions travel as parameters in the order the conditions hold them, so
    // the statement and the parameters have to come from the same c.
    jet::Recordset rs = db.OpenRecordset(history::ListStatement(sort, c, clause), c.where.Params());
    // The statement has opened, so the clause is cleared of blame: an error while reading the rows
    // below follows the retry path.
    QueryClauseFailed = false;
    history::ListedOrder o;
    for (; !rs.Eof(); rs.MoveNext()) {
      // The values are taken by position, so the order here has to match the columns of
      // ListStatement: six fixed ones and, for a sort that has a column of its own, a seventh.
      o.WONum = core::FieldText(rs.Value(0));
      o.TaskDesc = core::FieldText(rs.Value(1));
      o.CloseType = core::FieldText(rs.Value(2));
      o.CmpMin = core::FieldText(rs.Value(3));
      o.Downtime = core::FieldText(rs.Value(4));
      o.PerComp = core::FieldText(rs.Value(5));
      if (sort.column) o.column = core::FieldText(rs.Value(6));
      ++rows;
      // Val gives 0 for an empty text, so an order with "0" or no closure type counts as closed
      // and one with "1" as skipped. Each row counts in exactly one of the two.
      if (vb::Val(o.CloseType) != 0) {
        ++skipped;
      } else {
        ++closed;
      }
      worked += vb::Val(o.CmpMin);
      down += vb::Val(o.Downtime);
      percent += vb::Val(o.PerComp);
      // Added at the end, which keeps the order the statement sorted by.
      entries.Insert(entries.size(), history::RowText(p_, sort, o));
      busy.Step();
    }
    rs.Close();
    db.Close();
  };

  // A failing query clause ends at once with its own message; any other
  // failure follows the retry convention.
  enum class End { Listed, ClauseFailed, Failed } end = End::Failed;
  p_.RetryCount = 0;
  for (;;) {
    try {
      attempt();
      end = End::Listed;
      break;
    } catch (const vb::Cancelled&) {
      // The list, its totals, the details and the filter caption stay as
      // they were before the listing.
      QueryClauseFailed = clauseFailedBefore;
      core::Guard(p_, [&] { ShowList(true); });
      return false;
    } catch (...) {
      p_.RecordError();
    }
    // The same clause would fail again, so it is not retried.
    if (QueryClauseFailed) {
      end = End::ClauseFailed;
      break;
    }
    // The count rises before the comparison: a limit of 3 allows three attempts in all.
    if (++p_.RetryCount >= p_.RetryLimit) break;
  }

  // A clause stopped at a limit may be right: the stop says what to do.
  const std::string stop = end == End::ClauseFailed ? core::StopSentence(p_) : std::string();

  // The list as read (after a failure, the rows read before it), and what
  // each listing sets anew.
  h.HistSearchOffset = 0;
  core::Guard(p_, [&] { lblSearchOffset.SetVisible(false); });
  ClearForm();
  lblFilter.SetCaption(c.caption);
  lblFilter.SetBackStyle(c.opaque ? 1 : 0);
  h.HistFilterOn = c.filterOn;
  // Kept together with ListedClause and HistFilterOn for the search of closed orders, which must
  // cover the listed rows and not the boxes as they may have been changed since.
  Listed = c;
  ListedClause = clause;
  // Hands the entries over, after which the local ones are not used again; showTotals works from
  // the counters and may follow.
  List1.TakeEntries(std::move(entries));
  if (end == End::Listed) core::Guard(p_, showTotals);
  core::Guard(p_, [&] { ShowList(true); });
  // Shown after the list is back in place. ApplyFilters relies on this message having been given
  // and then only leads the user to the clause.
  if (end == End::ClauseFailed) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(stop.empty() ? "Your query clause has caused the query to fail. Please "
                                        "correct or remove the query clause to continue."
                                      : stop,
                         ui::vbOKOnly | ui::vbCritical, "Query Clause Failed");
    });
  } else if (end == End::Failed) {
    core::ReportFailure(p_, kFail);
  }
  return true;
}

// The loading label shows in the list's place while the list is away.
void frmSelWO::ShowList(bool shown) {
  List1.SetVisible(shown);
  Label46.SetVisible(!shown);
}

// Lists again in the chosen order. The sort is stored before the load, which reads SortClause, and
// the old sort and count are kept because a cancel has to bring both back.
void frmSelWO::Combo1_Click() {
  if (loading_) return;
  const std::string sortBefore = SortClause;
  const std::string countBefore = Label51.Caption();
  SortClause = history::SortByCaption(Combo1.Text()).orderBy;
  core::Guard(p_, [&] {
    Label51.SetCaption("");
    ShowList(false);
  });
  if (!LoadHistoryList()) {
    // Cancelled: the list keeps its sort, and the box says so again.
    SortClause = sortBefore;
    // Setting the text raises the box's Click, which without the flag would start another listing
    // right after the cancelled one.
    loading_ = true;
    core::Guard(p_, [&] { Combo1.SetText(history::SortByClause(sortBefore).caption); });
    loading_ = false;
    core::Guard(p_, [&] { Label51.SetCaption(countBefore); });
    return;
  }
  // Needed when LoadHistoryList returns early because of the view mode: it then has not shown the
  // list again after it was hidden above.
  core::Guard(p_, [&] { ShowList(true); });
  core::Guard(p_, [&] { List1.SetFocus(); });
  core::Guard(p_, [&] {
    // An empty list has no entry 0 to select.
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmSelWO::Command2_Click() {
  // A blank is the sign for nothing chosen: code that trims SelOK, as Command12_Click does, finds
  // it empty.
  p_.Get<core::Pickers>().SelOK = " ";
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSelWO::Command3_Click() {
  history::ShowClosedOrderReport(p_, List1.Text());
}

void frmSelWO::Command18_Click() {
  // The list makes way for the progress, which its loading label carries.
  auto display = [this](bool shown) {
    core::Guard(p_, [&] { ShowList(!shown); });
    // The export has written its progress into the label, so the text for the next listing is put
    // back.
    if (!shown) core::Guard(p_, [&] { Label46.SetCaption(kLoading); });
  };
  auto progress = [this](const std::string& caption) {
    Label46.SetCaption(caption);
    // Repaints at once, so that each step of the progress is seen while the export is still
    // running.
    Label46.Refresh();
  };
  const history::ListExport e{history::ExportSource::History, List1,
                              core::JoinPath(p_.DataFolder, core::kQWoc), display, progress};
  history::ExportListing(p_, e);
}

void frmSelWO::Command7_Click() {
  const ViewerState& h = p_.Get<ViewerState>();
  // The note appears only when the search will leave lines out: 7,200 is the most that
  // frmSearchClose takes from the list, and with HistFilterOn it searches by conditions, without
  // that limit. Of 10,000 lines, offset 0 covers the first 7,200 and offset 7,200 the other 2,800.
  // Once an offset is set the user knows of the limit, and the note stays away.
  if (List1.ListCount() > 7200 && !h.HistFilterOn && h.HistSearchOffset == 0) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(
          "Since you are searching on a filtered list, the system will only perform a full-field "
          "search up to 7,200 work orders.\r\n\r\nYou can use change the search offset position "
          "to search additional records. Consult the manual for more information about this "
          "feature.",
          ui::vbOKOnly | ui::vbInformation, "Search Limitation");
    });
    core::Guard(p_, [&] {
      lblSearchOffset.SetCaption(" Search Offset: 0 ");
      lblSearchOffset.SetVisible(true);
    });
  }
  p_.Get<history::ViewerHooks>().showSearchClose();
}

void frmSelWO::Command15_Click() {
  // Refresh takes the same path as Apply, so filters changed in the menu but not yet applied take
  // effect here too.
  ApplyFilters();
}

void frmSelWO::cmdShowFilterOptions_Click() {
  core::Guard(p_, [&] {
    // The record, search and filter buttons rest while the menu covers the list. Command8_Click
    // and ApplyFilters both switch them on again, so a button added here belongs in those two as
    // well.
    Command3.SetEnabled(false);
    Command7.SetEnabled(false);
    cmdShowFilterOptions.SetEnabled(false);
    Command8.SetCancel(true);
    Picture14.SetVisible(true);
  });
}

// Closes the menu without listing. The choices are not undone: they stay in the boxes and in
// ViewerState and count at the next listing.
void frmSelWO::Command8_Click() {
  core::Guard(p_, [&] {
    Command3.SetEnabled(true);
    Command7.SetEnabled(true);
    cmdShowFilterOptions.SetEnabled(true);
    // The floating text panel of the details takes Esc while it shows.
    if (ui::Control* panel = FindControl("Picture9"); panel && panel->Visible()) {
      if (auto* close = dynamic_cast<ui::CommandButton*>(FindControl("Command19")))
        close->SetCancel(true);
    } else {
      Command2.SetCancel(true);
    }
    Picture14.SetVisible(false);
  });
}

void frmSelWO::Command23_Click() {
  ApplyFilters();
}

// Lists by the menu's choices and then treats the menu by the outcome. After a cancel or a failed
// clause it stays open with its buttons still off; after a listing, or a failure of another kind,
// it closes and the buttons come back.
void frmSelWO::ApplyFilters() {
  core::Guard(p_, [&] { picFilterRefresh.SetVisible(true); });
  if (!LoadHistoryList()) {
    // Cancelled: the menu stays as it was, over the list as it was.
    core::Guard(p_, [&] { picFilterRefresh.SetVisible(false); });
    return;
  }
  if (QueryClauseFailed) {
    core::Guard(p_, [&] { picFilterRefresh.SetVisible(false); });
    core::Guard(p_, [&] { txtQuery.SetFocus(); });
    core::Guard(p_, [&] {
      // Selects the clause, so that typing replaces it.
      txtQuery.SetSelStart(0);
      txtQuery.SetSelLength(vb::Len(vb::Trim(txtQuery.Text())));
    });
    return;
  }
  core::Guard(p_, [&] {
    Picture14.SetVisible(false);
    // The menu's close button is hidden now, so Esc has to go back to the viewer's.
    Command2.SetCancel(true);
  });
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
  core::Guard(p_, [&] {
    picFilterRefresh.SetVisible(false);
    Command3.SetEnabled(true);
    Command7.SetEnabled(true);
    cmdShowFilterOptions.SetEnabled(true);
  });
}

// Clears the selections in the table and the dates. The item type, the tick boxes, the search term
// and the query clause are left as they are, and the list stays unchanged until the filters are
// applied.
void frmSelWO::Command10_Click() {
  const std::pair<const char*, ui::Label*> clears[] = {
      {"ITEM", &lblItem},
      {"TASKTYPE", &lblTaskType},
      {"PRIORITY", &lblPriority},
      {"PROJECT", &lblProject},
      {"TASKNUMBER", &lblTaskNumber},
      {"ROUTINENUMBER", &lblRoutineNumber},
      {"ASSIGNEDTO", &lblAssignedTo},
      {"CONTRACTOR", &lblContractor},
      {"COSTCENTER", &lblCostCenter},
      {"FAILUREMODE", &lblFailureMode},
      {"ROOTCAUSE", &lblRootCause},
      {"CLOSEDBY", &lblClosedBy},
      {"REQUESTEDBY", &lblRequestedBy},
  };
  for (const auto& [kind, label] : clears) ClearSelection(kind, *label);
  cmdDateFilterCancel_Click();
}

void frmSelWO::Command12_Click() {
  core::PromptDateRange(p_);
  const core::Pickers& a = p_.Get<core::Pickers>();
  // A blank SelOK means the date dialog was left without a choice; the earlier dates then stay in
  // force.
  if (vb::Trim(a.SelOK).empty()) return;
  ViewerState& h = p_.Get<ViewerState>();
  // The picked dates are in the workstation's order.
  const vb::DateOrder order = p_.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst;
  const std::optional<vb::Date> from = vb::ParseDate(vb::Trim(a.SelFromDate), order);
  const std::optional<vb::Date> to = vb::ParseDate(vb::Trim(a.SelToDate), order);
  // Cleared before the test, so that the earlier range does not live on when one of the new dates
  // cannot be read. A range takes both ends.
  h.HistSelDates.reset();
  if (from && to) h.HistSelDates = history::ClosedDates{*from, *to};
  core::Guard(p_, [&] {
    Label57.SetCaption(" " + a.SelFromDate + " -> " + a.SelToDate);
    Label57.SetVisible(true);
  });
  // The colour follows the stored range, not the text, so red means that a date filter is really
  // set.
  lblTimeframe.SetForeColor(h.HistSelDates ? kRed : kNavy);
}

void frmSelWO::cmdDateFilterCancel_Click() {
  core::Guard(p_, [&] {
    Label57.SetCaption("");
    Label57.SetVisible(false);
  });
  lblTimeframe.SetForeColor(kNavy);
  p_.Get<ViewerState>().HistSelDates.reset();
}

void frmSelWO::menChgOffset_Click() {
  std::string answer;
  core::Guard(p_, [&] {
    answer = p_.Driver().InputBox("Enter a new search offset starting position: (Enter 0 to Reset)",
                                  "Search Offset");
  });
  // A cancelled or empty input box changes nothing; resetting takes a typed 0.
  if (vb::Trim(answer).empty()) return;
  // Val reads the leading number and gives 0 for text without one, so such an answer resets the
  // offset as a typed 0 does.
  const double value = vb::Val(answer);
  if (value < 0 || value > 255000) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Invalid offset value.", ui::vbOKOnly | ui::vbCritical, "Invalid Value");
    });
    return;
  }
  ViewerState& h = p_.Get<ViewerState>();
  // The range was checked before the conversion, so the value fits a long. The offset counts list
  // entries from 0: 7200 starts the search at the 7,201st line, and it has an effect only in lists
  // longer than 7,200.
  h.HistSearchOffset = vb::CLng(vb::Variant(value));
  // Tested after the conversion to a whole number, so that a small fraction that becomes 0 is also
  // announced as a reset.
  if (h.HistSearchOffset == 0) {
    ShowOffsetReset();
    return;
  }
  const std::string n = std::to_string(h.HistSearchOffset);
  core::Guard(p_, [&] {
    lblSearchOffset.SetCaption(" Search Offset: " + n + " ");
    lblSearchOffset.SetVisible(true);
  });
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Search offset is set to record " + n + ".",
                       ui::vbOKOnly | ui::vbInformation, "Offset Changed");
  });
}

void frmSelWO::menResetSO_Click() {
  p_.Get<ViewerState>().HistSearchOffset = 0;
  ShowOffsetReset();
}

// Only hides the label and tells the user; both callers have set HistSearchOffset to 0 before the
// call.
void frmSelWO::ShowOffsetReset() {
  core::Guard(p_, [&] { lblSearchOffset.SetVisible(false); });
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Search offset has been reset back to 0.", ui::vbOKOnly | ui::vbInformation,
                       "Search Offset Reset");
  });
}
