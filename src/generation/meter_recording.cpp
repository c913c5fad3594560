// The meter recording: one read, one transaction for the meter's columns,
// then the placements.
#include "generation/meter_recording.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "generation/gen_context.h"
#include "generation/placement.h"
#include "jet/database.h"
#include "routines/meter_date.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace generation {

namespace {

// Stores one meter reading on the meter's routines and places orders for those it makes due.
// RecordMeterReading runs ReadAndDecide, LoadSchedOptions and WriteMeter as one retryable step,
// with the writes in a single unit. The decisions stay in a vector that outlives the step, and the
// placement loop then works from them with the same GenContext. Placement follows the commit, so
// an order that fails cannot undo the stored reading.
constexpr core::Failure kRecord{"PV204", "Update Failed", "Could not update database."};

struct MeterRoutine {
  std::string RoutNum, TaskNum;
  double metCurr = 0, metLast = 0, metRollover = 0, metRollStart = 0, metPoint = 0;
  // From the task.
  double freqAmount = 0;
  std::string suspendWO, suspendStart, suspendEnd;
  MeterDecision decision;
};

// What the recording found before it wrote: the routines with their
// decisions, or the stop it met.
enum class Stop { None, MissingReading, MissingInformation };

void Notice(core::Program& p, const char* text, const char* title) {
  core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, title); });
}

// Reads the meter's routines and their tasks and decides each routine.
Stop ReadAndDecide(jet::Database& tasks, const std::string& meterType, double reading,
                   std::vector<MeterRoutine>& routines) {
  // A retry passes the same vector again; without the clear, routines of the failed attempt would
  // be listed twice.
  routines.clear();
  {
    jet::Recordset rs = tasks.OpenRecordset(
        "Select RoutNum, TaskNum, metCurr, metLast, metRollover, metRollStart, metPoint from "
        "rTasks where MetType = ? order by TaskNum asc",
        {meterType});
    for (; !rs.Eof(); rs.MoveNext()) {
      auto num = [&](const char* c) { return vb::Val(core::FieldText(rs.Value(c))); };
      MeterRoutine r;
      r.RoutNum = vb::Trim(core::FieldText(rs.Value("RoutNum")));
      r.TaskNum = vb::Trim(core::FieldText(rs.Value("TaskNum")));
      r.metCurr = num("metCurr");
      r.metLast = num("metLast");
      r.metRollover = num("metRollover");
      r.metRollStart = num("metRollStart");
      r.metPoint = num("metPoint");
      routines.push_back(std::move(r));
    }
  }
  if (routines.empty()) return Stop::MissingReading;
  for (MeterRoutine& r : routines) {
    jet::Recordset rs = tasks.OpenRecordset(
        "Select freqAmount, SuspendWO, SuspendStart, SuspendEnd from qTasks where TaskNum = ?",
        {r.TaskNum});
    // One missing task stops the whole recording, even for routines already decided; nothing has
    // been written yet.
    if (rs.Eof()) return Stop::MissingInformation;
    r.freqAmount = vb::Val(core::FieldText(rs.Value("freqAmount")));
    r.suspendWO = core::FieldText(rs.Value("SuspendWO"));
    r.suspendStart = core::FieldText(rs.Value("SuspendStart"));
    r.suspendEnd = core::FieldText(rs.Value("SuspendEnd"));
    r.decision = DecideMeterRoutine(reading, r.metCurr, r.metLast, r.metPoint, r.metRollover,
                                    r.metRollStart, r.freqAmount);
  }
  return Stop::None;
}

// The meter's columns of every routine, as decided.
void WriteMeter(jet::Database& tasks, const std::string& meterType, const std::string& reading,
                const std::vector<MeterRoutine>& routines) {
  // A due routine measures afresh from this reading with no roll-overs. One that is not due keeps
  // its metLast and stores the new count, so later readings still measure from its last order.
  for (const MeterRoutine& r : routines) {
    if (r.decision.due) {
      tasks.Execute(
          "Update rTasks set metLast = ?, MetPoint = '0' where MetType = ? and RoutNum = ?",
          {reading, meterType, r.RoutNum});
    } else {
      tasks.Execute("Update rTasks set MetPoint = ? where MetType = ? and RoutNum = ?",
                    {std::to_string(r.decision.rollovers), meterType, r.RoutNum});
    }
  }
  // MetCurr is what the next reading is compared with to detect a roll-over. It can be overwritten
  // here because the decisions were made from the old value beforehand.
  tasks.Execute("Update rTasks set MetCurr = ?, LastMeterDate = ? where MetType = ?",
                {reading, routines::MeterDateText(vb::Today()), meterType});
}

}  // namespace

MeterDecision DecideMeterRoutine(double reading, double c, double l, double point, double m,
                                 double s, double amount) {
  MeterDecision d;
  // A reading at or below the current one adds one roll-over to the stored count. With c 9900, l
  // 9800, point 0, m 9999 and s 0, a reading of 50 gives one roll-over and a usage of 50 - 9800 +
  // 9999 = 249, which is due for an amount of 200.
  d.rollovers = static_cast<long>(point) + (reading <= c ? 1 : 0);
  d.usage = vb::CLng(vb::Variant(reading - l + static_cast<double>(d.rollovers) * (m - s)));
  d.due = static_cast<double>(d.usage) >= amount;
  return d;
}

bool RecordMeterReading(core::Program& p, const std::string& meterType, const std::string& entry) {
  const double reading = vb::Val(entry);
  // The number the entry begins with, as stored: "00120" is 120.
  const std::string stored = vb::CStr(vb::Variant(reading));
  // Declared outside the retried step because the placements use it later; each attempt replaces
  // it, so no state of a failed one carries over.
  std::optional<GenContext> ctx;
  std::vector<MeterRoutine> routines;
  Stop stop = Stop::None;
  const bool written = core::Retry(p, kRecord, [&] {
    ctx.reset();
    ctx.emplace(p);
    stop = ReadAndDecide(ctx->Tasks(), meterType, reading, routines);
    // A stop leaves the step normally, before any write; its notice is shown after the step has
    // ended.
    if (stop != Stop::None) return;
    // Loaded before the unit opens: the placements need these options, and a failure here still
    // leaves the meter unwritten.
    LoadSchedOptions(p);
    GenContext::Unit unit(*ctx);
    WriteMeter(ctx->Tasks(), meterType, stored, routines);
    unit.Commit();
    for (const MeterRoutine& r : routines) ctx->Touched(r.RoutNum);
  });
  if (!written) return false;
  if (stop == Stop::MissingReading) {
    Notice(p, "Meter reading could not be retrieved or no longer exists.", "Missing Reading");
    return false;
  }
  if (stop == Stop::MissingInformation) {
    Notice(p, "Meter information could not be retrieved.", "Missing Information");
    return false;
  }

  // The meter is stored; each due occurrence now stands on its own.
  const vb::Date tomorrow = vb::DateAdd("d", 1, vb::Today());
  for (const MeterRoutine& r : routines) {
    if (!r.decision.due) continue;
    try {
      // One unit per routine, so leaving the block without Commit drops this routine's order and
      // no other.
      GenContext::Unit unit(*ctx);
      PlaceOccurrence(p, *ctx, r.TaskNum, r.RoutNum, tomorrow, r.suspendWO, r.suspendStart,
                      r.suspendEnd);
      unit.Commit();
    } catch (const OccurrenceFailed&) {
      // Reported by the procedure that failed; the unit left nothing.
    } catch (...) {
      p.RecordError();
    }
  }
  // Released before the message box, so the context is not kept while the box waits for an answer.
  ctx.reset();
  if (!p.Get<core::Settings>().QuietMode) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Meter recording saved successfully.", ui::vbOKOnly | ui::vbInformation,
                        "Success");
    });
  }
  return true;
}

}  // namespace generation
