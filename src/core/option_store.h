// The option store: the values behind the administration window's sixty
// boxes (boxes 1 to 16 the system rights, 17 to 60 the on/off options) and
// its two folder fields. The settings load fills it, every subsystem reads
// an option from it by the box's name, the administration window shows and
// edits it, and SaveOptionStore writes it back.
//
//   const core::OptionStore& admin = p.Get<core::OptionStore>();
//   if (admin.IsChecked(core::kBoxGenerateAtStart)) ...
#pragma once

#include <array>
#include <string>

namespace core {

class Program;

// The boxes, named for what they hold; the comment gives the window's box
// and, for an option, its settings key.
enum OptionBox : int {
  kBoxSystemClosed = 1,               // Check1 (right 1)
  kBoxViewTaskMgr = 2,                // Check2
  kBoxEditTasks = 3,                  // Check3
  kBoxViewRoutineMgr = 4,             // Check4
  kBoxEditRoutines = 5,               // Check5
  kBoxRegularRequests = 6,            // Check6
  kBoxEditWO = 7,                     // Check7
  kBoxCloseWO = 8,                    // Check8
  kBoxDeleteWO = 9,                   // Check9
  kBoxMeterReadings = 10,             // Check10
  kBoxBalanceWork = 11,               // Check11
  kBoxReadOnlyPrint = 12,             // Check12
  kBoxTimingParameters = 13,          // Check13
  kBoxEditLookups = 14,               // Check14
  kBoxReports = 15,                   // Check15
  kBoxViewCosts = 16,                 // Check16 (right 16)
  kBoxGenerateAtStart = 17,           // Check17, REFSTART
  kBoxReadOnlyRequests = 18,          // Check18, ROWRKREQ
  kBoxApproveGenerated = 19,          // Check19, WOAPPROVE
  kBoxApproveRequests = 20,           // Check20, WRAPPROVE
  kBoxOnlyMine = 21,                  // Check21, FILTERBYUSER
  kBoxMaximizeAtStart = 22,           // Check22, MAXSCREEN
  kBoxReadOnlyLogs = 23,              // Check23, LOGRO
  kBoxLockLogsInEdit = 24,            // Check24, AUDITLOCK
  kBoxLogsOff = 25,                   // Check25, DISABLELOG
  kBoxViewOthersWork = 26,            // Check26, VIEWMINE
  kBoxAnimations = 27,                // Check27, WINANIMATE
  kBoxRefresh = 28,                   // Check28, REFWORK
  kBoxBreakdown = 29,                 // Check29, CATBREAK
  kBoxDateTransfers = 30,             // Check30, CATXFER
  kBoxIgnoreMissingImages = 31,       // Check31, MISSIMAGE
  kBoxAdminSeesAll = 32,              // Check32, ADMINSHOWALL
  kBoxHtmlLineBreaks = 33,            // Check33, ADDCR
  kBoxNoTaskLinks = 34,               // Check34, DISABLELINX
  kBoxNoPrintPreview = 35,            // Check35, PRINTPREV
  kBoxNoPendingBalloon = 36,          // Check36, BYPBUBBLE
  kBoxViewCharts = 37,                // Check37, VIEWCHTS
  kBoxMeterPromptOnClose = 38,        // Check38, PROMPTMETER
  kBoxQuietMode = 39,                 // Check39, CNFBYP ("YES"/"NO")
  kBoxRegularStatusEdit = 40,         // Check40, REGSTAT
  kBoxOnHoldLimit = 41,               // Check41, OHLIMIT
  kBoxShowDelta = 42,                 // Check42, DELSHOW
  kBoxBalanceNetWork = 43,            // Check43, REMWKBAL
  kBoxFailModeRequired = 44,          // Check44, FMREQ
  kBoxRootCauseRequired = 45,         // Check45, RCREQ
  kBoxRequestLogStamp = 46,           // Check46, DSTMPWR
  kBoxIndividualLogs = 47,            // Check47, INDAUDIT
  kBoxDueDateEdit = 48,               // Check48, LOCKDUE
  kBoxRegularSkip = 49,               // Check49, SKIPOPT
  kBoxTimespans = 50,                 // Check50, TSPANACT
  kBoxWorkLists = 51,                 // Check51, UWLIST
  kBoxWorkListApprovers = 52,         // Check52, UWLISTAPP
  kBoxRequestEquipFilter = 53,        // Check53, WREQUIPFILT
  kBoxProjectRequests = 54,           // Check54, NWOPROJ
  kBoxProjectRequestsAdminOnly = 55,  // Check55, NWOPROJADM
  kBoxRegularPredictive = 56,         // Check56, PREDICTREG
  kBoxHideEstimates = 57,             // Check57, ESTHIDE
  kBoxEstimatesForApprovers = 58,     // Check58, ESTORSHOW
  kBoxWorkListAtStart = 59,           // Check59, WLLOAD
  kBoxWorkListNoClear = 60,           // Check60, WLNGCLEAR
};

inline constexpr int kOptionBoxCount = 60;
inline constexpr int kRightBoxCount = 16;

// A box: the page of the administration window it sits on (1 to 3), the
// settings key an option is saved under (none for a right: rights go to
// sysPar1 to sysPar16 of sysP), and its caption.
struct OptionBoxDef {
  OptionBox box;
  int page;
  const char* key;
  const char* caption;
};

// Boxes 1 to 60 in order.
inline constexpr OptionBoxDef kOptionBoxes[kOptionBoxCount] = {
    {kBoxSystemClosed, 1, nullptr, "Close system from all non-administrator accounts."},
    {kBoxViewTaskMgr, 1, nullptr, "Allow non-administrator accounts to view the task manager."},
    {kBoxEditTasks, 1, nullptr,
     "Allow regular accounts to create / edit / delete tasks from the task manager."},
    {kBoxViewRoutineMgr, 1, nullptr,
     "Allow non-administrator accounts to view the routine manager."},
    {kBoxEditRoutines, 1, nullptr,
     "Allow regular accounts to create / edit / delete routines from the routine manager."},
    {kBoxRegularRequests, 1, nullptr, "Allow regular accounts to create a work request."},
    {kBoxEditWO, 1, nullptr, "Allow regular accounts to edit a work order."},
    {kBoxCloseWO, 1, nullptr, "Allow regular accounts to close work orders."},
    {kBoxDeleteWO, 1, nullptr, "Allow regular accounts to delete work orders."},
    {kBoxMeterReadings, 1, nullptr, "Allow regular accounts to enter meter recordings."},
    {kBoxBalanceWork, 1, nullptr,
     "Allow regular accounts to balance work load && use visual scheduler."},
    {kBoxReadOnlyPrint, 1, nullptr, "Allow read-only accounts to print work orders."},
    {kBoxTimingParameters, 1, nullptr,
     "Allow regular accounts to make changes to timing parameters."},
    {kBoxEditLookups, 1, nullptr, "Allow regular accounts to modify lookup tables."},
    {kBoxReports, 1, nullptr,
     "Allow non-administrator accounts to access reports && item analyzer."},
    {kBoxViewCosts, 1, nullptr, "Allow costs to be viewed by non-administrator accounts."},
    {kBoxGenerateAtStart, 2, "REFSTART", "Automatically generate new work orders on startup."},
    {kBoxReadOnlyRequests, 1, "ROWRKREQ", "Allow read-only accounts to create a work request."},
    {kBoxApproveGenerated, 1, "WOAPPROVE",
     "Require all system-generated work orders to be approved."},
    {kBoxApproveRequests, 1, "WRAPPROVE", "Require all work requests to be approved."},
    {kBoxOnlyMine, 2, "FILTERBYUSER", "Default by only showing user's assigned work orders."},
    {kBoxMaximizeAtStart, 2, "MAXSCREEN", "Maximize to full screen on startup."},
    {kBoxReadOnlyLogs, 2, "LOGRO", "Allow read-only accounts to enter an activity log."},
    {kBoxLockLogsInEdit, 2, "AUDITLOCK",
     "Lock activity logs for regular accounts when editing a work order."},
    {kBoxLogsOff, 2, "DISABLELOG", "Disable activity log entries."},
    {kBoxViewOthersWork, 2, "VIEWMINE",
     "Allow non-administrators to view work orders for other users/classes."},
    {kBoxAnimations, 2, "WINANIMATE", "Enable window animations."},
    {kBoxRefresh, 2, "REFWORK", "Allow non-administrator accounts to refresh work orders."},
    {kBoxBreakdown, 2, "CATBREAK",
     "Allow non-administrator accounts to view work order breakdown."},
    {kBoxDateTransfers, 2, "CATXFER", "Allow regular accounts to perform date transfers."},
    {kBoxIgnoreMissingImages, 2, "MISSIMAGE", "Bypass missing image errors."},
    {kBoxAdminSeesAll, 2, "ADMINSHOWALL", "Always show all work orders to administrators."},
    {kBoxHtmlLineBreaks, 2, "ADDCR", "Utilize HTML cursor returns on all printouts."},
    {kBoxNoTaskLinks, 1, "DISABLELINX",
     "Disable links to view tasks && routines for non-administrator accounts."},
    {kBoxNoPrintPreview, 2, "PRINTPREV", "Bypass print preview screen when printing."},
    {kBoxNoPendingBalloon, 2, "BYPBUBBLE",
     "Do not display the \"Items Pending\" balloon on startup."},
    {kBoxViewCharts, 1, "VIEWCHTS",
     "Allow non-administrator accounts to access the performance charts."},
    {kBoxMeterPromptOnClose, 2, "PROMPTMETER", "Prompt for meter updates when closing work order."},
    {kBoxQuietMode, 2, "CNFBYP", "Bypass confirmation messages."},
    {kBoxRegularStatusEdit, 2, "REGSTAT", "Allow regular accounts to change status indicators."},
    {kBoxOnHoldLimit, 2, "OHLIMIT",
     "Prevent activity logs / closure to be performed on ON-HOLD work orders."},
    {kBoxShowDelta, 2, "DELSHOW",
     "Show delta indicators with due date on main work order listing."},
    {kBoxBalanceNetWork, 3, "REMWKBAL",
     "Remove time worked when viewing totals on workload balancing graph."},
    {kBoxFailModeRequired, 3, "FMREQ",
     "Require Failure Mode selection when closing WO / logging work."},
    {kBoxRootCauseRequired, 3, "RCREQ",
     "Require Root Cause selection when closing WO / logging work."},
    {kBoxRequestLogStamp, 3, "DSTMPWR",
     "Insert date / time stamp into activity log history on work requests."},
    {kBoxIndividualLogs, 3, "INDAUDIT", "Utilize individual activity log recording."},
    {kBoxDueDateEdit, 3, "LOCKDUE", "Allow non-administrators / non-approvers to edit due date."},
    {kBoxRegularSkip, 3, "SKIPOPT", "Allow regular accounts to skip work orders."},
    {kBoxTimespans, 3, "TSPANACT", "Enable 'Timespan' downtime recording capability."},
    {kBoxWorkLists, 3, "UWLIST", "Enable Work List functionality."},
    {kBoxWorkListApprovers, 3, "UWLISTAPP",
     "Allow those with Approval Access to modify work lists."},
    {kBoxRequestEquipFilter, 3, "WREQUIPFILT",
     "Remove non-operational equipment from selection on work requests."},
    {kBoxProjectRequests, 3, "NWOPROJ", "Enable Project Request functionality."},
    {kBoxProjectRequestsAdminOnly, 3, "NWOPROJADM",
     "Only allow administrators to create Project Requests."},
    {kBoxRegularPredictive, 3, "PREDICTREG",
     "Allow regular accounts to access Predictive Analysis menu."},
    {kBoxHideEstimates, 3, "ESTHIDE", "Hide Estimated Time from work orders."},
    {kBoxEstimatesForApprovers, 3, "ESTORSHOW",
     "Show Estimated Time for Administrators and users with Approval access."},
    {kBoxWorkListAtStart, 3, "WLLOAD", "Display user's private work list on startup."},
    {kBoxWorkListNoClear, 3, "WLNGCLEAR",
     "Prevent users from clearing work lists (to view all open work orders.)"},
};

// A folder field of the administration window (Text1 active, Text2 backup):
// the folder as shown ("$APP" for the program folder) and its tooltip.
struct FolderField {
  std::string text;
  std::string toolTip;
};

// p.Get<OptionStore>(); every box starts unchecked and the fields empty.
class OptionStore {
 public:
  // A box's value: 0 unchecked, 1 checked, 2 grayed (a right stored as "2",
  // kept as it is). Another value is error 380, as on the window's box.
  int Value(OptionBox box) const { return boxes_[box]; }
  void SetValue(OptionBox box, int value);
  bool IsChecked(OptionBox box) const { return Value(box) == 1; }
  void SetChecked(OptionBox box, bool on) { SetValue(box, on ? 1 : 0); }

  FolderField activeFolder;  // Text1: the folder of QTASKS, QWOC and QMPARM
  FolderField backupFolder;  // Text2
  // Under a site folder both fields are locked and their browse buttons off.
  bool foldersLocked = false;

 private:
  std::array<int, kOptionBoxCount + 1> boxes_{};  // element 0 unused
};

// Writes the store: the rights into sysP and the options into their
// eKeys rows ("YES"/"NO" for CNFBYP, else "1"/"0") of the QMPARM in the
// folder being saved, as one transaction; only after that the folders into
// mPath of FMAIN.MDB (unless a site folder is set; only an existing row is
// updated). Then sets DataFolder, BackupFolder, SysRights and the option
// variables that mirror a box, and with timespans off clears the open
// orders' timespan marks. An option key without a row writes nothing.
// False when it failed (PV203, "Update Failed", reported; a missing key is
// named in the report), with the folders and variables unchanged.
bool SaveOptionStore(Program& p);

}  // namespace core
