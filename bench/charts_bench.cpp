// Performance charts on the large demo site (about 500,000 closed orders,
// 1.4 million activity-log entries of closed orders, 50,000 open orders):
// each BM_Chart<code> runs the chart's definition and drawing as Generate
// does, on the headless driver; each BM_Chart<code>_Baseline is the same
// grouping written directly for SQLite on the same files, with keys cut
// from the stored texts, on a connection opened once. Target: each chart at
// most 2x its baseline (Release build).
//
//   2   closed work orders by month
//   12  downtime by item
//   39  schedule compliance by week
//   40  schedule compliance by month
//   45  downtime hours by item over the last year, from both activity logs
//   33  open work orders by priority
//
// The site is made on the first run and kept (bench/large_site.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "charts/catalogue.h"
#include "charts/frmCharts.h"
#include "core/frmDateRange.h"
#include "core/settings.h"
#include "jet/sql.h"
#include "large_site.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using bench::TheSite;

// The window open on the site, the date-range dialog answering the last
// 365 days.
frmCharts& Charts() {
  static frmCharts* f = [] {
    bench::Site& s = TheSite();
    s.driver.OnModal<frmDateRange>([](frmDateRange& d) {
      const vb::Date today = vb::Today();
      d.SetStart(vb::Date{today.serial - 365});
      d.SetEnd(today);
      d.Command3_Click();
    });
    s.p().Get<core::Settings>().ChartMaxBars = 10;
    return &s.p().Form<frmCharts>();
  }();
  return *f;
}

void Chart(benchmark::State& state, int code) {
  frmCharts& f = Charts();
  const auto& lines = charts::CatalogueLines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (charts::ChartCode(charts::CodeText(lines[i])) == code) f.List1.SetListIndex(static_cast<int>(i));
  for (auto _ : state) f.cmdRun_Click();
  state.counters["rows"] = static_cast<double>(f.mg1.Rows());
  if (f.mg1.Rows() == 0) state.SkipWithError("the chart drew no rows");
}

// The stored "MM/DD/YYYY" text of a column as "YYYYMMDD".
std::string Ymd(const std::string& column) {
  return "(substr(" + column + ", 7, 4) || substr(" + column + ", 1, 2) || substr(" + column +
         ", 4, 2))";
}

void Baseline(benchmark::State& state, const std::string& file, const std::string& sql,
              bool attachTasks = false) {
  bench::Site& s = TheSite();
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  jet::RegisterFunctions(db);  // the files' indexes use the program's collation
  if (attachTasks)
    sqlite3_exec(db, ("ATTACH '" + s.qtasks + "' AS t").c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  long rows = 0;
  for (auto _ : state) rows = bench::Drain(st);
  state.counters["rows"] = static_cast<double>(rows);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// The last 365 days as "YYYYMMDD" keys.
std::string LastYear(const std::string& key) {
  const vb::Date today = vb::Today();
  return key + " BETWEEN '" + vb::Format(vb::Variant(vb::Date{today.serial - 365}), "yyyymmdd") +
         "' AND '" + vb::Format(vb::Variant(today), "yyyymmdd") + "'";
}

void BM_Chart2(benchmark::State& state) {
  Chart(state, 2);
}
void BM_Chart2_Baseline(benchmark::State& state) {
  const std::string key = "substr(CloseDate, 7, 4) || '/' || substr(CloseDate, 1, 2)";
  Baseline(state, TheSite().qwoc,
           "SELECT " + key + ", count(WONum) FROM WOC WHERE CloseType = '0' GROUP BY " + key +
               " ORDER BY " + key + " DESC LIMIT 10");
}

void BM_Chart12(benchmark::State& state) {
  Chart(state, 12);
}
void BM_Chart12_Baseline(benchmark::State& state) {
  Baseline(state, TheSite().qwoc,
           "SELECT RoutItem, printf('%.2f', sum(CAST(Downtime AS REAL)) / 60), "
           "sum(CAST(Downtime AS REAL)) AS s FROM WOC WHERE CloseType = '0' GROUP BY RoutItem "
           "ORDER BY s DESC, RoutItem LIMIT 10");
}

// The week of the year, Monday first, as the stored text gives it.
void BM_Chart39(benchmark::State& state) {
  Chart(state, 39);
}
void BM_Chart39_Baseline(benchmark::State& state) {
  const std::string iso =
      "(substr(CloseDate, 7, 4) || '-' || substr(CloseDate, 1, 2) || '-' || "
      "substr(CloseDate, 4, 2))";
  const std::string key = "strftime('%Y-%W', " + iso + ")";
  Baseline(state, TheSite().qwoc,
           "SELECT " + key + " || ' : WEEK CONTAINING ' || min(CloseDate), printf('%d%%', "
           "round(100.0 * sum(" + Ymd("CloseDate") + " <= " + Ymd("DueOn") + ") / count(*))) FROM WOC "
           "WHERE CloseType = '0' GROUP BY " + key + " ORDER BY " + key + " DESC LIMIT 10");
}

void BM_Chart40(benchmark::State& state) {
  Chart(state, 40);
}
void BM_Chart40_Baseline(benchmark::State& state) {
  const std::string key = "substr(CloseDate, 7, 4) || '-' || substr(CloseDate, 1, 2)";
  Baseline(state, TheSite().qwoc,
           "SELECT " + key + ", printf('%d%%', round(100.0 * sum(" + Ymd("CloseDate") +
               " <= " + Ymd("DueOn") + ") / count(*))) FROM WOC WHERE CloseType = '0' GROUP BY " +
               key + " ORDER BY " + key + " DESC LIMIT 10");
}

void BM_Chart45(benchmark::State& state) {
  Chart(state, 45);
}
void BM_Chart45_Baseline(benchmark::State& state) {
  Baseline(state, TheSite().qwoc,
           "SELECT Item, printf('%.2f', sum(m) / 60), sum(m) AS s FROM ("
           "SELECT w.RoutItem AS Item, CAST(a.Downtime AS REAL) AS m FROM cAudit a "
           "LEFT JOIN WOC w ON a.WONum = w.WONum WHERE w.CloseType = '0' AND " +
               LastYear(Ymd("a.LogDate")) +
               " UNION ALL SELECT o.RoutItem, CAST(i.Downtime AS REAL) FROM t.Ind_Audit i "
               "LEFT JOIN t.OpenWO o ON i.WONum = o.WONum WHERE " +
               LastYear(Ymd("i.LogDate")) +
               ") GROUP BY Item ORDER BY s DESC, Item LIMIT 10",
           true);
}

void BM_Chart33(benchmark::State& state) {
  Chart(state, 33);
}
void BM_Chart33_Baseline(benchmark::State& state) {
  Baseline(state, TheSite().qtasks,
           "SELECT Priority, count(Priority) AS n FROM OpenWO GROUP BY Priority "
           "ORDER BY n DESC, Priority");
}

#define CHART(code)                                                         \
  BENCHMARK(BM_Chart##code##_Baseline)->Unit(benchmark::kMillisecond);      \
  BENCHMARK(BM_Chart##code)->Unit(benchmark::kMillisecond)

CHART(2);
CHART(12);
CHART(39);
CHART(40);
CHART(45);
CHART(33);

}  // namespace
