// The routine reports. The on-time figures come from the program's one
// on-time rule (charts::AnalyzeRoutine) given the saved variance, sample
// and early-completion switch, on one history connection for the run; a
// routine without a sample, or whose reading fails, shows "NH". The last
// performed dates are read in one grouped pass; when that read fails each
// routine shows "UNAVAILABLE". A failing routine listing is thrown to the
// runner (PV163, no viewer).
#include "reports/routine_reports.h"

#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "charts/analyze_routine.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "routines/meter_date.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

std::string RoutineReportsText(const vb::Variant& v) {
  return vb::Trim(core::FieldText(v));
}

// --- On-time percentages (78, 79) ---

BodyEnd OnTime(ReportRun& r) {
  // Codes 78 and 79 share this body. Code 79 adds one question and one filter, both decided by
  // r.code.
  core::Program& p = r.p;
  core::Pickers& a = p.Get<core::Pickers>();
  if (r.code == 79) {
    core::PromptTaskType(p);
    // A blank task type counts as a cancel. Stopping here, before the first Put, leaves the viewer
    // with just its two heading lines.
    if (vb::Trim(a.SelValue).empty()) return r.Stop();
  }
  const core::Settings& s = p.Get<core::Settings>();
  // The rule is built once from the saved settings, so each routine of the run is measured the
  // same way as the figures printed in the heading.
  const charts::OnTimeRule rule = charts::SavedOnTimeRule(s);
  r.Put(" ");
  if (r.code == 79) r.Put("Task Type: " + a.SelValue);
  r.Put("Variance +/- " + std::to_string(s.OnTimeVar) + " days.");
  r.Put("Sample Size: <=" + std::to_string(s.OnTimeSample));
  r.Put(" ");

  jet::Where w;
  // The join of the two tables is the first condition, so the clause is never empty. The picked
  // task type is added as a parameter, which is why w.Params() has to go along with w.Sql().
  w.And("r.TaskNum = q.TaskNum");
  if (r.code == 79) w.And("q.TaskType = ?", a.SelValue);
  jet::Database tasks = p.OpenData(core::kQTasks);
  jet::Recordset rs =
      tasks.OpenRecordset("Select r.RoutNum, r.RoutSuspend, q.TaskDesc from rTasks r, qTasks q" +
                              w.Sql() + " order by r.RoutNum asc",
                          w.Params());
  // The history is opened apart from the routine listing because a failure here must not end the
  // report. The optional then stays empty and each routine is still listed, with "NH" as its
  // figure.
  std::optional<jet::Database> history;
  try {
    history.emplace(p.OpenData(core::kQWoc));
  } catch (const std::exception&) {
    history.reset();
  }
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string routNum = core::FieldText(rs.Value(0));
    std::string figure = "NH";
    if (history) {
      // The try block is inside the loop so that one routine whose analysis throws loses only its
      // own figure and the rows after it are still written.
      try {
        const charts::RoutineOnTime t = charts::AnalyzeRoutine(p, *history, routNum, rule);
        if (t.Measured()) figure = t.PercentText();
      } catch (const std::exception&) {
        figure = "NH";
      }
    }
    // The flag is read as a number from its text, so "0" or a text without a leading number means
    // not suspended.
    const bool suspended = vb::Val(core::FieldText(rs.Value(1))) != 0;
    r.Put(routNum + " = " + Pad(figure, "!@@@@@@@") + core::FieldText(rs.Value(2)) + " " +
          (suspended ? "(Routine Suspended)" : ""));
  }
  return BodyEnd::Finished;
}

// --- Last performed dates (86, 87) ---

BodyEnd LastPerformed(ReportRun& r) {
  core::Program& p = r.p;
  r.Put("");
  r.Put("Routine #       Last Performed Date       Task Description");
  r.Put(std::string(10, '-') + std::string(6, ' ') + std::string(19, '-') + std::string(7, ' ') +
        std::string(106, '-'));
  jet::Database tasks = p.OpenData(core::kQTasks);
  // Codes 86 and 87 list the same rows and differ only in the sort column.
  jet::Recordset rs = tasks.OpenRecordset(
      std::string("Select r.RoutNum, q.TaskDesc from rTasks r, qTasks q where r.TaskNum = "
                  "q.TaskNum order by ") +
      (r.code == 86 ? "r.RoutNum asc" : "q.TaskDesc asc"));
  // Two kinds of absence are kept apart: an empty optional means the whole history read failed
  // ("UNAVAILABLE"), while a routine absent from a filled map has no closed order with a date ("NO
  // HISTORY").
  std::optional<std::map<std::string, double>> last;
  try {
    last = LastClosedDates(p);
  } catch (const std::exception&) {
    last.reset();
  }
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string routNum = core::FieldText(rs.Value(0));
    std::string date = "UNAVAILABLE";
    if (last) {
      const auto it = last->find(routNum);
      date = it == last->end() ? "NO HISTORY"
                               : vb::Format(vb::Variant(vb::Date{it->second}), p.Flags.DateFmt);
    }
    r.Put(routNum + std::string(10, ' ') + date + std::string(16, ' ') +
          RoutineReportsText(rs.Value(1)));
  }
  return BodyEnd::Finished;
}

// --- Meter-based routines (39) ---

BodyEnd MeterSheet(ReportRun& r) {
  r.Put(" ");
  jet::Database tasks = r.p.OpenData(core::kQTasks);
  // The condition drops rows with an empty MetType and also those where it is null, as a
  // comparison with null is not true in SQL.
  jet::Recordset rs = tasks.OpenRecordset(
      "Select RoutType, RoutItem, MetType, MetCurr, LastMeterDate from rTasks where MetType <> ''");
  for (; !rs.Eof(); rs.MoveNext()) {
    r.Put(RoutineReportsText(rs.Value(0)) + ": " + RoutineReportsText(rs.Value(1)) +
          "  Meter Name: " + RoutineReportsText(rs.Value(2)));
    // An empty answer means there is no date to show, and the " on " is then left out together
    // with it.
    const std::string readOn = routines::ShownMeterDate(r.p, RoutineReportsText(rs.Value(4)));
    r.Put("  Last reading: " + RoutineReportsText(rs.Value(3)) +
          (readOn.empty() ? "" : " on " + readOn));
    r.Put("  New Reading:  ___________________");
    r.Put("");
  }
  return BodyEnd::Finished;
}

}  // namespace

std::map<std::string, double> LastClosedDates(core::Program& p) {
  std::map<std::string, double> out;
  jet::Database db = p.OpenData(core::kQWoc);
  // Grouping gives one row for each routine number, so the emplace below has one date to store for
  // it and no later row to compare.
  jet::Recordset rs = db.OpenRecordset("Select RoutNum, " + LatestOf(StoredDateOf("CloseDate")) +
                                       " from WOC where CloseType = '0' group by RoutNum");
  for (; !rs.Eof(); rs.MoveNext()) {
    const vb::Variant v = rs.Value(1);
    // A group without a latest date is left out of the map, not stored as zero, which would
    // otherwise be shown as a real date.
    if (v.isNull() || v.isEmpty()) continue;
    // The latest date can arrive as a date or as a plain number. Both end up as a day serial, for
    // example 45292 for 1 January 2024.
    out.emplace(core::FieldText(rs.Value(0)), v.isDate() ? v.asDate().serial : v.asDouble());
  }
  return out;
}

void InstallRoutineReports(core::Program& p) {
  SetBody(p, 78, OnTime);
  SetBody(p, 79, OnTime);
  SetBody(p, 86, LastPerformed);
  SetBody(p, 87, LastPerformed);
  SetBody(p, 39, MeterSheet);
}

}  // namespace reports
