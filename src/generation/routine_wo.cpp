// The order of an issued occurrence and the cascaded routines.
#include "generation/routine_wo.h"

#include <fmt/format.h>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "generation/due_dates.h"
#include "generation/placement.h"
#include "generation/procedure.h"
#include "generation/run_state.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/strings.h"
#include "workorders/wonumbers.h"

namespace generation {

namespace {

// Drops any fraction and writes no decimal point, so 3.0 is stored as "3".
std::string Count(double n) {
  return fmt::format("{}", static_cast<long long>(n));
}

// The bypass rule's verdict on this occurrence, and the LastCount to store
// ("" leaves it).
struct Bypass {
  bool skip = false;
  std::string lastCount;
};

// Works out the verdict without writing anything; MakeOrder stores lastCount together with the
// routine's other changes. With BypCount "3" and an empty LastCount, the occurrences store "1",
// "2" and "3", and the third is skipped. The next one reaches 4, which is over the count, so it is
// made and stores "1" again.
Bypass ApplyBypass(core::Program& p, const TaskFacts& task, const RoutineFacts& r,
                   const std::string& taskNum) {
  if (!task.hasBypass) return {};
  const double count = vb::Val(task.BypCount);
  // LastCount holds one character: a count it cannot reach is left out,
  // and the occurrence is made uncounted.
  if (count >= 10) {
    // The insert succeeds only the first time a task is seen, whatever the case of its number, so
    // one task with many routines logs a single line. Run::Go empties the set at the start of a
    // run.
    if (p.Get<RunState>().WideBypassLogged.insert(vb::FoldCase(taskNum)).second) {
      core::WriteHostLog(p, fmt::format("Task {}: its occurrence bypass count {} is more than a "
                                        "routine can count; its orders are made without the "
                                        "bypass.",
                                        vb::Trim(taskNum), vb::Trim(task.BypCount)));
    }
    return {};
  }
  const double next = vb::Val(r.LastCount) + 1;
  if (next == count) return {true, Count(next)};
  if (next > count) return {false, "1"};
  return {false, Count(next)};
}

// The order's row; the values that are the same for every generated order
// are written in the statement.
constexpr const char* kRoutineWoInsertOrder =
    "INSERT into OpenWO (WONum, DueOn, RoutNum, RoutType, RoutItem, WOGenDate, PerComp, tasknum, "
    "taskdesc, tasktype, project, priority, esttime, tasknotes, taskstatus, resp, class, "
    "assignto, IHCostC, StaffQty, IHTax, Contractor, RateHR, ConCostC, ConTax, WorkInst, "
    "FreqType, FreqAmount, MeterUnit, SuspendWO, SuspendStart, SuspendEnd, SafetyInst, "
    "AuditTrail, ReqBy, ReqExt, CmpMin, rVariable, ReqApproval, Downtime, TaxOpt, TaxMisc, "
    "rCat1, rCat2, rCat3, rCat4, rtOR, FailCode, RCFACode, ScheduleDate, TSActive, MeterPost, "
    "NWOProj) values (?, ?, ?, ?, ?, ?, '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, '', 'SYSTEM', 'N/A', '0', ?, ?, '0', ?, ?, ?, ?, ?, ?, ?, '', '', "
    "'', ?, ?, ?)";

// One attempt of CreateRoutineWO, inside its unit.
void MakeOrder(core::Program& p, GenContext& ctx, vb::Date placed, const std::string& routNum,
               const std::string& taskNum, const std::optional<vb::Date>& restart) {
  jet::Database& db = ctx.Tasks();
  // The routine as the run read it in this unit, under the write lock.
  std::optional<RoutineFacts> kept = ctx.TakeRoutine(routNum);
  const std::string due = StoredDateText(placed);
  const std::string& rule = p.Get<SchedOptions>().WOCreateRule;
  // These two rules matter only while the routine still has an open order. With none, the code
  // goes on and makes one as under the other rules. When one is found, the return below comes
  // before the count and the bypass, so TimesGen and LastCount stay as they are.
  if (rule == "1" || rule == "2") {
    if (!db.OpenRecordset("Select WONum from OpenWO where RoutNum = ?", {routNum}).Eof()) {
      // The start must move even though no order is made. Otherwise the next pass would work out
      // the same due date from the old RoutStart and plan this occurrence again.
      if (restart) {
        ctx.Touched(routNum);
        db.Execute("Update rTasks set RoutStart = ? where RoutNum = ?",
                   {StoredDateText(*restart), routNum});
      }
      // Changes every open order of the routine, not just the one row the query looked at. Rule
      // "2" skips this and leaves their due dates alone.
      if (rule == "1") db.Execute("Update OpenWO set DueOn = ? where RoutNum = ?", {due, routNum});
      return;
    }
  }
  if (!kept) {
    const RoutineFacts* read = ctx.ReadRoutine(routNum);
    // A missing row is raised as an error, so the attempt ends before anything is written for it.
    // Procedure counts it like any other failure and reports PV055 once the attempts are used up.
    if (!read) {
      throw vb::Error(vb::kErrInvalidCall, "Routine " + routNum + " no longer exists.", "Palveron");
    }
    kept = ctx.TakeRoutine(routNum);
  }
  // The reference is to the local copy in `kept`, so it holds for the rest of the function,
  // whatever the context does with its own facts.
  const RoutineFacts& r = *kept;
  const TaskFacts* task = ctx.Task(taskNum);
  if (!task) {
    throw vb::Error(vb::kErrInvalidCall, "Task " + taskNum + " no longer exists.", "Palveron");
  }
  const core::Settings& s = p.Get<core::Settings>();

  // The flag becomes "A" when another open order for the same RoutType and RoutItem already has
  // TSActive 'Y'. With timespans off, or no such order, it stays "N".
  std::string tsActive = "N";
  if (s.TimespanOn) {
    jet::Recordset rs = db.OpenRecordset(
        "Select TOP 1 TSActive from OpenWO where RoutType = ? and RoutItem = ? and TSActive = 'Y'",
        {r.RoutType, r.RoutItem});
    if (!rs.Eof() && vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))) == "Y") tsActive = "A";
  }

  // The occurrence counts; a phantom routine's never becomes an order, and
  // the bypass leaves out every n-th.
  ctx.Touched(routNum);
  // Counted before the phantom and bypass tests, so occurrences that yield no order count too. An
  // empty TimesGen becomes "1", and "7" becomes "8".
  const std::string timesGen = Count(vb::Val(r.TimesGen) + 1);
  const bool phantom = vb::UCase(r.Phantom) == "Y";
  // A phantom routine gets an empty verdict, so its LastCount is not written and its place in the
  // cycle does not move.
  const Bypass bypass = phantom ? Bypass{} : ApplyBypass(p, *task, r, taskNum);
  // One write of the routine: its new start, its count, its place in the
  // bypass cycle.
  std::string set = "TimesGen = ?";
  // Values are bound by position, so each one is added in step with its "?" in the text. With all
  // parts present the order is TimesGen, LastCount, RoutStart and, last, RoutNum for the where
  // clause.
  jet::Params values{timesGen};
  if (!bypass.lastCount.empty()) {
    set += ", LastCount = ?";
    values.emplace_back(bypass.lastCount);
  }
  if (restart) {
    set += ", RoutStart = ?";
    values.emplace_back(StoredDateText(*restart));
  }
  values.emplace_back(routNum);
  db.Execute("Update rTasks set " + set + " where RoutNum = ?", values);
  // This return must follow the update, since a skipped occurrence still has to advance its
  // routine. It also comes before the number is drawn, so no work order number is used up.
  if (phantom || bypass.skip) return;

  const std::string woNum = ctx.OnCopy()
                                ? workorders::GetNextWONum(p)
                                : workorders::GetNextWONum(p, db, &ctx.History(), ctx.Draws());
  // The switch is all or nothing: any nonzero EnableOR takes all ten assignment values and the tax
  // option from the routine, even where they are blank, and none from the task.
  const bool overridden = vb::Val(r.EnableOR) != 0;
  const std::array<bool, 4>& categories = ctx.EnabledCategories();
  const bool approve = p.Get<core::OptionStore>().IsChecked(core::kBoxApproveGenerated);

  // The 44 values must follow the order of the "?" marks in kRoutineWoInsertOrder. Columns with
  // fixed values there, such as PerComp and CmpMin, get no entry. A new column needs its mark and
  // its value at the same position.
  jet::Params v;
  v.reserve(44);
  for (const std::string& x :
       {woNum, due, vb::Trim(routNum), r.RoutType, r.RoutItem, StoredDateText(vb::Today())})
    v.emplace_back(x);
  for (const std::string& x : task->head) v.emplace_back(x);
  for (size_t i = 0; i < 10; ++i) v.emplace_back(overridden ? r.over[i] : task->assign[i]);
  for (const std::string& x : task->work) v.emplace_back(x);
  v.emplace_back(r.rVariable);
  v.emplace_back(std::string(approve ? "1" : "0"));
  v.emplace_back(overridden ? r.ORTaxOpt : task->TaxOpt);
  v.emplace_back(std::to_string(s.DefTaxMisc));
  // A category that is switched off still takes its place in the list, as empty text, so the
  // values after it stay aligned with their columns.
  for (int i = 0; i < 4; ++i) v.emplace_back(categories[i] ? r.rCat[i] : std::string());
  v.emplace_back(r.EnableOR);
  v.emplace_back(tsActive);
  v.emplace_back(p.Get<core::RoutineValues>().MeterPostValue);
  v.emplace_back(r.RProj);
  db.Execute(kRoutineWoInsertOrder, v);

  if (s.IndLogging) {
    db.Execute(
        "Insert into Ind_Audit(WONum, AccountID, LogDate, AuditTrail, CmpMin, Downtime, TimeMark, "
        "TimeSpan) values (?, 'SYSTEM', ?, 'CREATION RECORD', '0', '0', '', '')",
        {woNum, LogDateText(vb::Now())});
  }
  // Forecast orders get the same rows as live ones, but they queue no part reservations.
  const bool live = !p.Get<RunState>().ForecastMode;
  ctx.AddOrder(woNum, live);
  for (const AttachLine& a : task->attachments) {
    db.Execute(
        "Insert into WOAttach (WONum, TaskNum, AttachTitle, AttachPath, AttachPic) values (?, ?, "
        "?, ?, ?)",
        {woNum, a.TaskNum, a.AttachTitle, a.AttachPath, a.AttachPic});
  }
  for (const PartLine& part : task->parts) {
    db.Execute(
        "Insert into WOParts (WONum, TaskNum, Part, PartQty, PartCost, Inventoried) values (?, ?, "
        "?, ?, ?, ?)",
        {woNum, part.TaskNum, part.Part, part.PartQty, part.PartCost, part.Inventoried});
    // Each part is copied to the order, but only those with Inventoried exactly "1" are also
    // queued for reservation.
    if (live && part.Inventoried == "1") {
      ctx.AddReservation(woNum, part.Part,
                         woNum + kResvSeparator + part.Part + kResvSeparator + part.PartQty);
    }
  }
  for (const std::vector<std::string>& line : ctx.MultiItemLines(routNum)) {
    // The order number comes first, so each line must supply the remaining twelve values in column
    // order, from miRoutNum to miEstTime.
    jet::Params m{woNum};
    for (const std::string& x : line) m.emplace_back(x);
    db.Execute(
        "Insert into oMultiItem (miWONUM, miRoutNum, miRoutType, miRoutItem, miResp, miClass, "
        "miAssignTo, miIHCostC, miStaffQty, miContractor, miRateHR, miConCostC, miEstTime) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        m);
  }
}

}  // namespace

namespace {

void CreateOrder(core::Program& p, GenContext& ctx, vb::Date placed, const std::string& routNum,
                 const std::string& taskNum, const std::optional<vb::Date>& restart) {
  Procedure(p, ScheduleFailure("PV055"), [&] {
    // The unit is opened inside the attempt, so an error before Commit drops that attempt's writes
    // and the retry does not count the occurrence twice.
    GenContext::Unit unit(ctx);
    MakeOrder(p, ctx, placed, routNum, taskNum, restart);
    unit.Commit();
  });
}

}  // namespace

void CreateRoutineWO(core::Program& p, GenContext& ctx, vb::Date placed, const std::string& routNum,
                     const std::string& taskNum) {
  // Without a restart date, RoutStart is left out of the update and keeps its stored value.
  CreateOrder(p, ctx, placed, routNum, taskNum, std::nullopt);
}

void CreateRoutineWO(core::Program& p, GenContext& ctx, vb::Date placed, const std::string& routNum,
                     const std::string& taskNum, vb::Date restart) {
  CreateOrder(p, ctx, placed, routNum, taskNum, restart);
}

void GenCascadeRoutines(core::Program& p, GenContext& ctx, const std::string& parentRoutNum,
                        vb::Date computed, vb::Date placed) {
  // A forecast of several routines reads each routine's own orders only.
  if (p.Get<RunState>().ForecastMode && !p.Get<ForecastRequest>().ForecastRoutines.empty()) return;
  // A child's order that fails has already used its own attempts and reported PV055. Its
  // OccurrenceFailed passes straight through here, so PV230 stands for errors in reading the
  // children.
  Procedure(p, ScheduleFailure("PV230"), [&] {
    for (const ChildRoutine& child : ctx.Children(parentRoutNum)) {
      // A child deleted since the run read its routines is passed over.
      if (!ctx.ReadRoutine(child.RoutNum)) continue;
      // The two dates part here: `computed` becomes the child's new start and `placed` its order's
      // due date. If the parent fell on the 15th and was moved to the 14th, the child restarts
      // from the 15th and its order is due on the 14th. CreateRoutineWO does not cascade, so the
      // child's own children are not reached.
      CreateRoutineWO(p, ctx, placed, child.RoutNum, child.TaskNum, computed);
    }
  });
}

}  // namespace generation
