// Manual posting from the Routine Manager.
#include "generation/manual_post.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "generation/due_dates.h"
#include "generation/gen_context.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "ui/flexgrid.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/strings.h"
#include "workorders/wonumbers.h"

namespace generation {

namespace {

constexpr core::Failure kPostFailure{"PV125", "Update Failure", "Could not update database."};

// The row of the grid in hand, as the posting reads it.
struct GridRoutine {
  std::string routNum, type, item, taskNum;
};

std::string ManualPostText(const jet::Recordset& rs, const char* name) {
  return core::FieldText(rs.Value(name));
}

// The ITEM cell's item: the text before its first ":" (the whole text when
// it has none), without blanks.
std::string ItemOfCell(const std::string& cell) {
  // InStr counts from 1 and gives 0 when there is no colon. For "PUMP 7: MAIN HALL" it gives 7,
  // Left keeps the 6 characters "PUMP 7", and removing the blanks leaves "PUMP7".
  const long colon = vb::InStr(cell, ":");
  const std::string item = colon > 0 ? vb::Left(cell, colon - 1) : cell;
  return vb::Replace(item, " ", "");
}

// Days from today to the order's due date: ManualPostDays, or when it is 0
// the days of the task's priority (0 for a priority of no known name).
long PostingOffset(core::Program& p, const std::string& priority) {
  const core::Settings& s = p.Get<core::Settings>();
  // A ManualPostDays other than 0 overrides the priorities altogether. Otherwise the first level
  // whose name matches wins, ignoring letter case and outer blanks: with PriorityName2 " High "
  // and PriorityDays2 3, a task of priority "high" is due 3 days from today.
  if (s.ManualPostDays != 0) return s.ManualPostDays;
  const std::string key = vb::UCase(vb::Trim(priority));
  const std::pair<const std::string*, int16_t> levels[] = {{&s.PriorityName1, s.PriorityDays1},
                                                           {&s.PriorityName2, s.PriorityDays2},
                                                           {&s.PriorityName3, s.PriorityDays3},
                                                           {&s.PriorityName4, s.PriorityDays4}};
  for (const auto& [name, days] : levels) {
    if (key == vb::UCase(vb::Trim(*name))) return days;
  }
  return 0;
}

// RVariable as the byte the order stores.
std::string ByteText(const std::string& stored) {
  // Rounding comes before the range test, and under the default mode halves go to the even
  // neighbour: "2.5" gives 2, "255.4" gives 255, while "255.5" becomes 256 and throws. WriteOrder
  // calls this before it draws a number, so a bad value stops the posting early.
  const double v = std::nearbyint(vb::Val(stored));
  if (v < 0 || v > 255) throw vb::Error(vb::kErrOverflow, "Overflow", "Palveron");
  return fmt::format("{}", static_cast<int>(v));
}

constexpr const char* kManualPostHeadColumns[8] = {
    "TaskNum", "TaskDesc", "TaskType", "Project", "Priority", "EstTime", "TaskNotes", "TaskStatus"};
constexpr const char* kManualPostAssignColumns[10] = {"Resp",     "Class", "AssignTo",   "IHCostC",
                                                      "StaffQty", "IHTax", "Contractor", "RateHR",
                                                      "ConCostC", "ConTax"};
constexpr const char* kManualPostWorkColumns[8] = {"WorkInst",   "FreqType",  "FreqAmount",
                                                   "MeterUnit",  "SuspendWO", "SuspendStart",
                                                   "SuspendEnd", "SafetyInst"};

// The placeholders are filled by position from the 43 values WriteOrder pushes into v, so a column
// added or moved here needs the same change there. PerComp, AuditTrail, ReqExt, CmpMin,
// ReqApproval, Downtime, FailCode and RCFACode are literals and take no value from v.
constexpr const char* kInsertOrder =
    "INSERT into OpenWO (WONum, DueOn, RoutNum, RoutType, RoutItem, WOGenDate, PerComp, tasknum, "
    "taskdesc, tasktype, project, priority, esttime, tasknotes, taskstatus, resp, class, "
    "assignto, IHCostC, StaffQty, IHTax, Contractor, RateHR, ConCostC, ConTax, WorkInst, "
    "FreqType, FreqAmount, MeterUnit, SuspendWO, SuspendStart, SuspendEnd, SafetyInst, "
    "AuditTrail, ReqBy, ReqExt, CmpMin, rVariable, ReqApproval, Downtime, TaxOpt, TaxMisc, "
    "rCat1, rCat2, rCat3, rCat4, rtOR, FailCode, RCFACode, TSActive, NWOProj) values (?, ?, ?, "
    "?, ?, ?, '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "'', ?, 'N/A', '0', ?, '0', '0', ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?)";

struct Posted {
  std::string woNum;
  bool linkedToTimespan = false;
};

// Writes the order in one transaction; throws, leaving nothing, on any
// failure.
Posted WriteOrder(core::Program& p, const GridRoutine& g) {
  const core::Settings& s = p.Get<core::Settings>();
  GenContext ctx(p);
  jet::Database& db = ctx.Tasks();
  // The unit is declared after ctx, so on a throw it is destroyed first and rolls back while the
  // connection is still open.
  GenContext::Unit unit(ctx);
  const RoutineFacts* read = ctx.ReadRoutine(g.routNum);
  if (!read) {
    throw vb::Error(vb::kErrInvalidCall, "Routine " + g.routNum + " no longer exists.", "Palveron");
  }
  // A copy, because the pointer leads into the context's own routine slot, which the next
  // ReadRoutine or TakeRoutine empties.
  const RoutineFacts r = *read;
  const std::string rVariable = ByteText(r.rVariable);
  const std::string woNum = workorders::GetNextWONum(p, db, &ctx.History(), ctx.Draws());

  Posted posted{woNum};
  std::string tsActive = "N";
  if (s.TimespanOn) {
    jet::Recordset rs = db.OpenRecordset(
        "Select TSActive from OpenWO where RoutItem = ? and RoutType = ? and TSActive = 'Y'",
        {r.RoutItem, r.RoutType});
    // An open order for the same item and type that carries 'Y' makes the new order an "A";
    // without one, or with TimespanOn off, it stays "N". The flag also adds a line to the success
    // message.
    if (!rs.Eof()) {
      tsActive = "A";
      posted.linkedToTimespan = true;
    }
  }
  const std::array<bool, 4> categories = ctx.EnabledCategories();
  const bool overridden = vb::Val(r.EnableOR) != 0;

  // Reads just this task's row, without trimming; ctx.Task would load the whole table and hand
  // back mostly trimmed columns.
  jet::Recordset task = db.OpenRecordset("Select * from qTasks where TaskNum = ?", {g.taskNum});
  if (task.Eof()) {
    throw vb::Error(vb::kErrInvalidCall, "Task " + g.taskNum + " no longer exists.", "Palveron");
  }
  const long offset = PostingOffset(p, ManualPostText(task, "Priority"));
  jet::Params v;
  v.reserve(44);
  for (const std::string& x : {woNum, StoredDateText(vb::DateAdd("d", offset, vb::Today())),
                               g.routNum, g.type, ItemOfCell(g.item), StoredDateText(vb::Today())})
    v.emplace_back(x);
  for (const char* c : kManualPostHeadColumns) v.emplace_back(ManualPostText(task, c));
  // With the override on, all ten assignment values come from the routine, even blank ones, with
  // no fallback to the task. This relies on r.over and kManualPostAssignColumns having the same
  // order.
  for (size_t i = 0; i < 10; ++i)
    v.emplace_back(overridden ? r.over[i] : ManualPostText(task, kManualPostAssignColumns[i]));
  for (const char* c : kManualPostWorkColumns) v.emplace_back(ManualPostText(task, c));
  v.emplace_back("MANUAL (" + p.UserInfo.FullName + ")");
  v.emplace_back(rVariable);
  v.emplace_back(overridden ? r.ORTaxOpt : ManualPostText(task, "TaxOpt"));
  v.emplace_back(std::to_string(s.DefTaxMisc));
  // A category that is not enabled is stored empty, whatever the routine holds.
  for (int i = 0; i < 4; ++i) v.emplace_back(categories[i] ? r.rCat[i] : std::string());
  v.emplace_back(r.EnableOR);
  v.emplace_back(tsActive);
  v.emplace_back(r.RProj);
  // Taken before the recordset is replaced by an empty one, since the copies below still need the
  // task number.
  const std::string taskNum = ManualPostText(task, "TaskNum");
  task = jet::Recordset();
  db.Execute(kInsertOrder, v);

  // The audit row belongs to the same transaction, so a failure in a later copy removes it
  // together with the order.
  if (s.IndLogging) {
    db.Execute(
        "Insert into Ind_Audit(WONum, AccountID, LogDate, AuditTrail, CmpMin, Downtime, TimeMark, "
        "TimeSpan) values (?, ?, ?, 'CREATION RECORD', '0', '0', '', '')",
        {woNum, p.UserInfo.AcctID, LogDateText(vb::Now())});
  }
  // The copies, as stored; the parts are not reserved with the inventory.
  db.Execute(
      "Insert into WOAttach (WONum, TaskNum, AttachTitle, AttachPath, AttachPic) Select ?, "
      "TaskNum, AttachTitle, AttachPath, AttachPic from Attach where TaskNum = ?",
      {woNum, taskNum});
  db.Execute(
      "Insert into WOParts (WONum, TaskNum, Part, PartQty, PartCost, Inventoried) Select ?, "
      "TaskNum, Part, PartQty, PartCost, Inventoried from Parts where TaskNum = ?",
      {woNum, taskNum});
  // The selected placeholder puts the new order number on every copied row; a routine without
  // rMultiItem rows simply copies nothing.
  db.Execute(
      "Insert into oMultiItem (miWONUM, miRoutNum, miRoutType, miRoutItem, miResp, miClass, "
      "miAssignTo, miIHCostC, miStaffQty, miContractor, miRateHR, miConCostC, miEstTime) Select "
      "?, miRoutNum, miRoutType, miRoutItem, miResp, miClass, miAssignTo, miIHCostC, miStaffQty, "
      "miContractor, miRateHR, miConCostC, miEstTime from rMultiItem where miRoutNum = ?",
      {woNum, g.routNum});
  // The order was not passed to ctx.AddOrder, so this commit neither holds nor composes notices
  // for it. ManualPost calls notifyWOCreated itself once the order is stored.
  unit.Commit();
  return posted;
}

void SelectRow(ui::FlexGrid& flx1) {
  flx1.SetCol(0);
  flx1.SetColSel(18);
}

}  // namespace

bool IsRoutineSuspended(core::Program& p, const std::string& routNum) {
  // Doubt counts as suspended: a blank or non-numeric RoutSuspend and a failed read both return
  // true, which blocks the posting. A number counts only when it equals 1, so "0" and "2" both
  // mean not suspended. A routine with no row returns false here, and WriteOrder then throws when
  // it cannot find it.
  try {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select RoutSuspend from rTasks where Routnum = ?", {vb::Trim(routNum)});
    if (rs.Eof()) return false;
    const vb::Variant v = rs.Value(0);
    const std::string text = vb::Trim(core::FieldText(v));
    if (!vb::IsNumeric(vb::Variant(text))) return true;
    return vb::Val(text) == 1;
  } catch (...) {
    p.Err.SetFromCurrentException();
    return true;
  }
}

void ManualPost(core::Program& p, ui::FlexGrid& flx1) {
  ui::Driver& d = p.Driver();
  core::Guard(p, [&] { flx1.SetCol(0); });
  if (core::GuardIf(p, [&] { return vb::Trim(flx1.Text()) == "ROUTINE #"; })) {
    core::Guard(p, [&] { flx1.SetColSel(18); });
    core::Guard(p, [&] {
      d.MsgBox("You must first select a routine before performing this function.",
               ui::vbOKOnly | ui::vbInformation, "No Routine Selected");
    });
    return;
  }
  std::string routNum;
  core::Guard(p, [&] { routNum = flx1.TextMatrix(flx1.Row(), 0); });
  if (core::GuardIf(p, [&] { return IsRoutineSuspended(p, routNum); })) {
    core::Guard(p, [&] {
      d.MsgBox("You cannot manually post a routine that has been suspended.",
               ui::vbOKOnly | ui::vbCritical, "Routine Suspended");
    });
    return;
  }
  core::Guard(p, [&] { SelectRow(flx1); });
  // Starts as No, so if the dialog fails before giving an answer, nothing is posted.
  int answer = ui::vbNo;
  core::Guard(p, [&] {
    answer = d.MsgBox("You are about the manually generate a work order from routine #" + routNum +
                          ". Manually posting a work order does not change the routine's "
                          "starting date.\r\n\r\nAre you sure you want to do this?",
                      ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation, "Confirmation");
  });
  if (answer != ui::vbYes) return;
  GridRoutine g;
  // The cells are read only after the confirmation, in the order of GridRoutine's fields: columns
  // 0, 3, 4 and 5 hold the routine number, type, item and task number.
  core::Guard(p, [&] {
    const long row = flx1.Row();
    g = {flx1.TextMatrix(row, 0), flx1.TextMatrix(row, 3), flx1.TextMatrix(row, 4),
         flx1.TextMatrix(row, 5)};
  });
  core::Guard(p, [&] { SelectRow(flx1); });

  Posted posted;
  try {
    posted = WriteOrder(p, g);
  } catch (...) {
    // The exception is recorded while it is still being handled, before the failure is reported.
    // The return skips the notification and the success message, as no order was stored.
    p.RecordError();
    core::ReportFailure(p, kPostFailure);
    return;
  }
  // From here the order is committed, so each step runs under a Guard of its own and nothing below
  // undoes it.
  core::Guard(p, [&] { p.Get<core::ApprovalHooks>().notifyWOCreated(posted.woNum); });
  core::Guard(p, [&] { p.Get<core::StartUpHooks>().loadWOQueue(); });
  core::Guard(p, [&] { SelectRow(flx1); });
  core::Guard(p, [&] {
    d.MsgBox(
        "Work Order #" + vb::Trim(posted.woNum) + " successfully created.\r\n" +
            (posted.linkedToTimespan ? "(This work order is linked to an open timespan.)" : ""),
        ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

}  // namespace generation
