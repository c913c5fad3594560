// Scheduler options, working days, placing and issuing an occurrence.
#include "generation/placement.h"

#include <fmt/format.h>

#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "generation/due_dates.h"
#include "generation/procedure.h"
#include "generation/routine_wo.h"
#include "generation/run_state.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace generation {

namespace {

// The longest a placement looks for a working day.
constexpr int kLongestSearch = 366;

// Decides on which day an occurrence falls and whether it becomes an order. PlaceOccurrence looks
// for a working day from the due date and hands it to IssueOccurrence, which creates the order and
// its cascades or only moves the routine's start. WorkDay needs the options that LoadSchedOptions
// puts into the program, so these must be loaded first. Answers about listed days are kept in the
// GenContext.
int PlacementMonthDay(vb::Date d) {
  return vb::Month(d) * 100 + vb::Day(d);
}

// IsWorkingDate's answer, or nullopt once its failure has been reported.
std::optional<bool> WorkingDate(core::Program& p, GenContext& ctx, vb::Date d) {
  // March 5 gives 305 and the text 03/05. The year is in neither, so a listed day counts in every
  // year.
  const int key = PlacementMonthDay(d);
  if (std::optional<bool> known = ctx.KnownWorkingDate(key)) return known;
  try {
    const bool working = Procedure(p, ScheduleFailure("PV050"), [&] {
      const std::string md = fmt::format("{:02}/{:02}", vb::Month(d), vb::Day(d));
      return ctx.Parm().OpenRecordset("Select * from NoDay where NoDays = ?", {md}).Eof();
    });
    // Only a successful answer is kept; after a failure the next call asks the table again.
    ctx.KeepWorkingDate(key, working);
    return working;
  } catch (const OccurrenceFailed&) {
    return std::nullopt;
  }
}

// A day on which an order may be due: a working weekday not listed in
// NoDay. A failed test has been reported and ends the placement.
bool WorkDay(core::Program& p, GenContext& ctx, vb::Date d) {
  // Weekday counts from 1 for Sunday while the flags start at 0 with Sun. Testing the flag first
  // saves the table lookup on weekdays off.
  if (!p.Get<SchedOptions>().WorkDayFlags[vb::Weekday(d) - 1]) return false;
  std::optional<bool> working = WorkingDate(p, ctx, d);
  // Treating a failed test as a day off would let the search go on and place the order on a wrong
  // day.
  if (!working) throw OccurrenceFailed();
  return *working;
}

}  // namespace

void LoadSchedOptions(core::Program& p) {
  jet::Database parm = p.OpenData(core::kQMParm);
  SchedOptions o;
  {
    jet::Recordset rs = parm.OpenRecordset("Select WOCreate from WOpt");
    rs.MoveFirst();
    o.WOCreateRule = vb::Trim(core::FieldText(rs.Value("WOCreate")));
  }
  jet::Recordset rs = parm.OpenRecordset("Select * from MaintDay");
  rs.MoveFirst();
  static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int i = 0; i < 7; ++i) {
    // A day is a working day when its column reads as 0.
    o.WorkDayFlags[i] = vb::Val(vb::Trim(core::FieldText(rs.Value(kDays[i])))) == 0;
  }
  // Assigned only when everything has been read, so a failed load leaves the previous options
  // whole.
  p.Get<SchedOptions>() = o;
}

bool IsWorkingDate(core::Program& p, GenContext& ctx, vb::Date d) {
  // A failed lookup counts as not working here, and the weekday flags are not consulted.
  return WorkingDate(p, ctx, d).value_or(false);
}

// Returns the number of rows changed, which is 0 when no routine has this number.
long SetRoutStart(core::Program& p, GenContext& ctx, const std::string& routNum, vb::Date d) {
  ctx.Touched(routNum);
  return Procedure(p, ScheduleFailure("PV054"), [&] {
    ctx.Tasks().Execute("Update rTasks set RoutStart = ? where RoutNum = ?",
                        {StoredDateText(d), routNum});
    return ctx.Tasks().RecordsAffected();
  });
}

void PlaceOccurrence(core::Program& p, GenContext& ctx, const std::string& taskNum,
                     const std::string& routNum, vb::Date due, const std::string& suspendWO,
                     const std::string& suspendStart, const std::string& suspendEnd) {
  Procedure(p, ScheduleFailure("PV052"), [&] {
    // A suspended occurrence makes no order, but the start still moves to its due date.
    if (suspendWO == "1" && InSeason(due, suspendStart, suspendEnd)) {
      SetRoutStart(p, ctx, routNum, due);
      return;
    }
    if (WorkDay(p, ctx, due)) {
      IssueOccurrence(p, ctx, due, taskNum, routNum, due);
      return;
    }
    const bool forward = ctx.MoveForward();
    vb::Date placed = due;
    // With Saturday and Sunday off, an order due on Saturday goes to Monday at days = 2 when
    // moving forward, or to Friday at days = 1 when moving back. The limit ends a search that
    // could otherwise run forever, such as with every weekday off.
    for (int days = 1;; ++days) {
      if (days > kLongestSearch) {
        throw vb::Error(vb::kErrInvalidCall,
                        fmt::format("No working day within {} days of {}.", kLongestSearch,
                                    StoredDateText(due)),
                        "Palveron");
      }
      placed.serial += forward ? 1 : -1;
      if (WorkDay(p, ctx, placed)) break;
    }
    IssueOccurrence(p, ctx, placed, taskNum, routNum, due);
    // After a forward move the next occurrence counts from the day the work
    // was scheduled; a backward move keeps the cadence.
    if (forward) SetRoutStart(p, ctx, routNum, placed);
  });
}

void IssueOccurrence(core::Program& p, GenContext& ctx, vb::Date placed, const std::string& taskNum,
                     const std::string& routNum, vb::Date computed) {
  Procedure(p, ScheduleFailure("PV053"), [&] {
    // With PastPost off, a day before today gets no order and only the start moves; today itself
    // still passes.
    if (!p.Get<core::Settings>().PastPost && placed < vb::Today()) {
      SetRoutStart(p, ctx, routNum, computed);
      return;
    }
    const TaskFacts* task = ctx.Task(taskNum);
    if (!task) {
      throw vb::Error(vb::kErrInvalidCall, "Task " + taskNum + " no longer exists.", "Palveron");
    }
    // Tested again with the placed day, because the move to a working day may have carried it into
    // the suspended season.
    if (task->SuspendWO() == "1" && InSeason(placed, task->SuspendStart(), task->SuspendEnd())) {
      SetRoutStart(p, ctx, routNum, computed);
      return;
    }
    CreateRoutineWO(p, ctx, placed, routNum, taskNum, computed);
    GenCascadeRoutines(p, ctx, routNum, computed, placed);
  });
}

}  // namespace generation
