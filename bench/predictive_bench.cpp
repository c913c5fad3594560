// The predictive analysis on the large demo site (about 500,000 closed
// orders), the window loaded headless with "Select ALL items" and every
// task type and priority:
//   BM_PredictAll             "Analyze" with "All": every item's figures
//   BM_PredictBegin           "Analyze" with "Begin:" one year back
//   BM_PredictAll_Baseline    one plain SQLite grouped scan of the same rows
//   BM_PredictBegin_Baseline  with the same filter (dates compared on the
//                             stored text as YYYYMMDD)
//   BM_WeeklyDetail           the weekly detail of the item with most closures
//   BM_WeeklyDetail_Baseline  a plain read of that item's qualifying rows
// Target: each at most twice its baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "large_site.h"
#include "predictive/frmPredictive.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

// The state that the measured cases and their baselines share: the window with its three boxes
// ticked, and the task types and priorities read off that window, so that the plain SQL filters on
// the same values the window offers.
struct Predictive {
  // w is initialised from site, so site has to stay declared before it: members are initialised in
  // declaration order.
  Predictive() : site(bench::TheSite()), w(site.p().Form<frmPredictive>()) {
    site.p().UserInfo.AccessLevel = "2";
    w.Check1.SetValue(ui::vbChecked);
    w.Check2.SetValue(ui::vbChecked);
    w.Check3.SetValue(ui::vbChecked);
    // Takes every entry of the two lists, selected or not, which matches the window's choice only
    // while the boxes above stay ticked.
    for (int i = 0; i < w.List2.ListCount(); ++i) types.push_back(w.List2.List(i));
    for (int i = 0; i < w.List3.ListCount(); ++i) priorities.push_back(w.List3.List(i));
    begin = vb::Date{vb::Today().serial - 365};
    // The baseline's date filter starts from this day, not from begin itself.
    beginSunday = predictive::SundayOnOrBefore(static_cast<long>(begin.serial));
  }
  // The window is shared, so a case sets its mode before it runs and does not inherit the one an
  // earlier case left.
  void Mode(bool fromBegin) {
    if (fromBegin) {
      w.Option2.SetValue(true);
      w.Text1.SetText(vb::Format(vb::Variant(begin), "mm/dd/yyyy"));
    } else {
      w.Option1.SetValue(true);
    }
  }
  bench::Site& site;
  frmPredictive& w;
  std::vector<std::string> types, priorities;
  vb::Date begin{};
  long beginSunday = 0;
};

Predictive& ThePredictive() {
  // Built on the first call, which the cases make before their timed loop, so loading the site and
  // window is not measured.
  static Predictive p;
  return p;
}

void Analyze(benchmark::State& state, bool fromBegin) {
  Predictive& p = ThePredictive();
  p.Mode(fromBegin);
  long rows = 0, withData = 0;
  for (auto _ : state) {
    p.w.Command1_Click();
    rows = p.w.grd1.Rows() - 1;
  }
  // Counted after the loop to stay out of the timing. Row 0 is the heading, and a row whose column
  // 1 is empty adds 0.
  for (long r = 1; r <= rows; ++r) withData += !p.w.grd1.TextMatrix(r, 1).empty();
  state.counters["items"] = static_cast<double>(rows);
  state.counters["withData"] = static_cast<double>(withData);
}

void BM_PredictAll(benchmark::State& state) {
  Analyze(state, false);
}
BENCHMARK(BM_PredictAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PredictBegin(benchmark::State& state) {
  Analyze(state, true);
}
BENCHMARK(BM_PredictBegin)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string Ymd(const std::string& column) {
  // SQLite's substr counts from 1: '03/09/2024' gives '2024', '03' and '09', joined as '20240309',
  // so comparing text compares dates. Month and day must have two digits.
  return "(substr(" + column + ", 7, 4) || substr(" + column + ", 1, 2) || substr(" + column +
         ", 4, 2))";
}

std::string QuotedList(const std::vector<std::string>& values) {
  std::string out;
  // Values A and B become 'A','B': only the first goes without a leading comma.
  for (const std::string& v : values) out += (out.empty() ? "'" : ",'") + v + "'";
  return out;
}

// The qualifying rows' filter in plain SQL.
std::string RawFilter(const Predictive& p) {
  // Downtime that is null or not numeric fails the "> 0" test, since such text casts to 0. The
  // caller supplies the "where" or "and" in front.
  return "CloseType = '0' and cast(Downtime as real) > 0 and TaskType in (" + QuotedList(p.types) +
         ") and Priority in (" + QuotedList(p.priorities) + ")";
}

void Baseline(benchmark::State& state, bool fromBegin) {
  Predictive& p = ThePredictive();
  sqlite3* db = nullptr;
  sqlite3_open_v2(p.site.qwoc.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // The dates are rearranged before min and max because the stored text would sort by month first,
  // putting '12/01/2023' after '01/05/2024'.
  std::string sql = "select RoutItem, min(" + Ymd("CloseDate") + "), max(" + Ymd("CloseDate") +
                    "), count(*), sum(cast(Downtime as real)) from WOC where " + RawFilter(p);
  if (fromBegin)
    sql += " and " + Ymd("CloseDate") + " >= '" +
           vb::Format(vb::Variant(vb::Date{static_cast<double>(p.beginSunday)}), "yyyymmdd") + "'";
  sql += " group by RoutItem";
  sqlite3_stmt* st = nullptr;
  // Prepared once ahead of the loop, so the timing leaves out opening the database and parsing the
  // SQL.
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  long rows = 0;
  for (auto _ : state) rows = bench::Drain(st);
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.counters["items"] = static_cast<double>(rows);
}

void BM_PredictAll_Baseline(benchmark::State& state) {
  Baseline(state, false);
}
BENCHMARK(BM_PredictAll_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PredictBegin_Baseline(benchmark::State& state) {
  Baseline(state, true);
}
BENCHMARK(BM_PredictBegin_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// The item with most qualifying closures.
std::string BusiestItem(const Predictive& p) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(p.site.qwoc.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const std::string sql = "select RoutItem from WOC where " + RawFilter(p) +
                          " group by RoutItem order by count(*) desc limit 1";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  std::string item;
  // The text belongs to the statement and is copied before the finalize below frees it. With no
  // qualifying row the item stays empty.
  if (sqlite3_step(st) == SQLITE_ROW)
    item = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return item;
}

void BM_WeeklyDetail(benchmark::State& state) {
  Predictive& p = ThePredictive();
  p.Mode(false);
  // Static, so the search runs once even if the benchmark function is entered again, and outside
  // the timed loop.
  static const std::string item = BusiestItem(p);
  long weeks = 0;
  for (auto _ : state) {
    p.w.ShowWeeklyDetail(item, item);
    weeks = p.w.grd2.Rows() - 1;
  }
  state.counters["weeks"] = static_cast<double>(weeks);
}
BENCHMARK(BM_WeeklyDetail)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WeeklyDetail_Baseline(benchmark::State& state) {
  Predictive& p = ThePredictive();
  // Looked up separately from BM_WeeklyDetail, so this case also works when it is run alone.
  static const std::string item = BusiestItem(p);
  sqlite3* db = nullptr;
  sqlite3_open_v2(p.site.qwoc.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const std::string sql =
      "select CloseDate, Downtime from WOC where RoutItem = ? and " + RawFilter(p);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  // SQLITE_TRANSIENT makes SQLite keep its own copy of the item. The binding survives a reset, so
  // it is made only once.
  sqlite3_bind_text(st, 1, item.c_str(), -1, SQLITE_TRANSIENT);
  long rows = 0;
  for (auto _ : state) rows = bench::Drain(st);
  sqlite3_finalize(st);
  sqlite3_close(db);
  // Counts single orders, whereas the measured case counts the grid's weeks, so the two counters
  // are not meant to agree.
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_WeeklyDetail_Baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
