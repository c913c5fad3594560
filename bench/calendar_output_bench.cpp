// The calendar's filter, schedule report and forecast copy on the large
// demo site, each against plain SQLite doing the same reading or copying:
//   BM_CalendarFiltered            the work-order view with a project and a
//                                  list of 20 task types applied
//   BM_CalendarFiltered_Baseline   one statement, same conditions and columns
//   BM_ScheduleReport              the schedule report's lines, the equipment
//                                  field beside each order
//   BM_ScheduleReport_Baseline     one statement of its rows with the field
//                                  joined
//   BM_ForecastCopy                the window's forecast copy made and removed
//   BM_ForecastCopy_Baseline       VACUUM INTO of the same QTASKS
// Targets: the filtered view at most 4x, the report at most 3x, the copy at
// most 1.5x its baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calendar/cal_filters.h"
#include "calendar/cal_output.h"
#include "calendar/calendar.h"
#include "calendar/frmCalSched.h"
#include "core/frmRepDisplay.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "core/shared.h"
#include "generation/forecast.h"
#include "large_site.h"
#include "program/install_all.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr const char* kTypePiece =
    " AND (NWOPROJ <> '1' OR NWOPROJ IS NULL OR trim(NWOPROJ) = '')";

std::string Quoted(const std::string& s) {
  return "'" + vb::Replace(s, "'", "''") + "'";
}

// A program on the large site with the calendar loaded on a four-week grid
// from the site's busiest day, a project and 20 task types chosen.
struct Calendar {
  Calendar() {
    const std::filesystem::path folder = bench::LargeSite();
    jet::Database db((folder / "data" / "QTASKS.MDB").string());
    {
      jet::Recordset rs = db.OpenRecordset(
          "Select Top 1 DueOn, Count(*) as N from OpenWO where ReqApproval = '0' group by DueOn "
          "order by Count(*) desc");
      const auto date =
          vb::ParseDate(core::FieldText(rs["DueOn"]), vb::DateOrder::MonthFirst);
      today = date ? *date : vb::Today();
    }
    {
      // The busiest day's commonest project, and the 20 commonest task types.
      jet::Recordset rs = db.OpenRecordset(
          "Select Top 1 Project, Count(*) as N from OpenWO where trim(Project) <> '' and DueOn "
          "= ? group by Project order by Count(*) desc",
          {vb::Format(vb::Variant(today), "MM/DD/YYYY")});
      if (!rs.Eof()) project = vb::Trim(core::FieldText(rs["Project"]));
    }
    {
      jet::Recordset rs = db.OpenRecordset(
          "Select Top 20 TaskType, Count(*) as N from OpenWO group by TaskType order by "
          "Count(*) desc");
      for (; !rs.Eof(); rs.MoveNext()) types.push_back(vb::Trim(core::FieldText(rs[0])));
    }
    const vb::Date day = today;
    vb::SetClock([day] { return day; });
    program = bench::DemoSiteProgram(driver, folder);
    core::Program& p = *program;
    InstallAll(p);
    core::LoadSettings(p);
    p.Get<core::Settings>().VSStartView = "0";
    p.Get<core::PrefSwitches>().VisEquipField = "e_Desc";
    p.Get<calendar::Geometry>().CalWeeks = 4;
    w = &p.Form<frmCalSched>();
    calendar::CalFilterApplied applied;
    applied.CalFilterProject = project;
    applied.CalFilterTaskType = "MULTI";
    calendar::CalFilterLists lists;
    lists.CalFilterTaskTypes = types;
    w->CalFilterClause = calendar::BuildCalFilterClause(applied, lists, true);
    driver.OnMsgBox([](const ui::MsgBoxCall&) { return std::optional<int>(ui::vbYes); });
    driver.OnModal<frmRepDisplay>([](frmRepDisplay& v) { v.Command2_Click(); });
  }
  // The grid's days as stored due dates.
  std::string Days(long from, long to) const {
    std::string in;
    for (long k = from; k <= to; ++k) {
      in += in.empty() ? "'" : ", '";
      in += vb::Format(vb::Variant(vb::Date{today.serial + k}), "MM/DD/YYYY") + "'";
    }
    return in;
  }
  std::string FilterSql() const {
    std::string list;
    for (const std::string& t : types) list += (list.empty() ? "" : ",") + Quoted(t);
    return " AND TaskType IN (" + list + ") AND Project = " + Quoted(project) + kTypePiece;
  }

  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  frmCalSched* w = nullptr;
  vb::Date today{};
  std::string project;
  std::vector<std::string> types;
};

Calendar& TheCalendar() {
  static Calendar calendar;
  return calendar;
}

void RunBaseline(benchmark::State& state, const std::string& sql, const std::string& attach = {}) {
  bench::RunBaseline(state, sql,
                     attach.empty() ? "" : "ATTACH DATABASE " + Quoted(attach) + " AS eq");
}

void BM_CalendarFiltered(benchmark::State& state) {
  frmCalSched& w = *TheCalendar().w;
  for (auto _ : state) w.DrawWorkOrderView();
  state.counters["bars"] = static_cast<double>(w.BarCount());
}
BENCHMARK(BM_CalendarFiltered)->Unit(benchmark::kMillisecond);

void BM_CalendarFiltered_Baseline(benchmark::State& state) {
  Calendar& c = TheCalendar();
  frmCalSched& w = *c.w;
  const long first = static_cast<long>(w.CalFirstDay.serial - c.today.serial) + 1;
  RunBaseline(state,
              "SELECT WONum, DueOn, TaskDesc, RoutItem, TaskType, PerComp, RoutNum, TaskNum, "
              "Project, Resp, Class, AssignTo, Contractor, EstTime, ScheduleDate, Priority FROM "
              "OpenWO WHERE ReqApproval = '0' AND DueOn IN (" +
                  c.Days(first, first + w.CalCellCount - 1) + ")" + c.FilterSql());
}
BENCHMARK(BM_CalendarFiltered_Baseline)->Unit(benchmark::kMillisecond);

void BM_ScheduleReport(benchmark::State& state) {
  frmCalSched& w = *TheCalendar().w;
  for (auto _ : state) calendar::ScheduleReport(w);
}
BENCHMARK(BM_ScheduleReport)->Unit(benchmark::kMillisecond);

void BM_ScheduleReport_Baseline(benchmark::State& state) {
  Calendar& c = TheCalendar();
  const std::string equip =
      (bench::LargeSite() / "addindata" / "Equipment" / "qEInfo.mdb").string();
  RunBaseline(state,
              "SELECT o.DueOn, o.WONum, o.RoutType, o.RoutItem, o.TaskDesc, o.EstTime, "
              "o.Priority, e.e_Desc FROM OpenWO o LEFT JOIN eq.Equip e ON e.e_ID = o.RoutItem "
              "WHERE o.ReqApproval = '0' AND o.DueOn IN (" +
                  c.Days(1, c.w->CalCellCount) + ")" + c.FilterSql() +
                  " ORDER BY o.Priority, o.RoutItem, o.EstTime",
              equip);
}
BENCHMARK(BM_ScheduleReport_Baseline)->Unit(benchmark::kMillisecond);

void BM_ForecastCopy(benchmark::State& state) {
  core::Program& p = *TheCalendar().program;
  for (auto _ : state) {
    generation::ForecastCopy copy(p, 100, 499, false);
    benchmark::DoNotOptimize(copy.Path());
  }
}
BENCHMARK(BM_ForecastCopy)->Unit(benchmark::kMillisecond);

void BM_ForecastCopy_Baseline(benchmark::State& state) {
  const std::string file = (bench::LargeSite() / "data" / "QTASKS.MDB").string();
  const std::string target =
      (std::filesystem::temp_directory_path() / "palveron_bench_forecast_baseline.mdb").string();
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    std::filesystem::remove(target);
    sqlite3_exec(db, ("VACUUM INTO " + Quoted(target)).c_str(), nullptr, nullptr, nullptr);
  }
  std::filesystem::remove(target);
  sqlite3_close(db);
}
BENCHMARK(BM_ForecastCopy_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
