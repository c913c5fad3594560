// The dashboard on the large demo site (497,000 closed and 50,000 open
// orders), with all twelve custom slots active (a spread of bases, six of
// them with a filter):
//   BM_DashboardOpen           frmDashBoard loaded headless: the fixed
//                              indicators and the custom ones
//   BM_DashboardOpen_Baseline  the same 12 fixed and 12 custom counts with
//                              plain SQLite, one statement per count, dates
//                              compared on the stored text as YYYYMMDD
// Target: at most three times the baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "large_site.h"
#include "predictive/frmDashBoard.h"
#include "program/install_all.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// One custom slot as both benchmarks use it. An empty filter means no extra condition; otherwise
// it is an SQL condition with its text values in single quotes.
struct SlotDef {
  const char* base;
  const char* filter;
};
// Entry 0 becomes dm_indno 1, and so on to 12. The baseline takes the period and the tables from
// the wording of the base, so "WO's Opened", "WO's Closed", "Yesterday" and "last N Days" must
// keep this form.
constexpr SlotDef kSlots[12] = {
    {"Open Work Orders", "Priority = 'HIGH'"},
    {"WO's Opened Yesterday", ""},
    {"WO's Opened last 30 Days", "Priority = 'LOW' or Priority = 'HIGH'"},
    {"WO's Opened last 365 Days", ""},
    {"Closed Work Orders", "CloseType = '1'"},
    {"WO's Closed Yesterday", ""},
    {"WO's Closed last 30 Days", "Priority = 'EMERGENCY' or Priority = 'HIGH'"},
    {"WO's Closed last 60 Days", ""},
    {"WO's Closed last 90 Days", "RoutType = 'EQUIPMENT'"},
    {"WO's Closed last 180 Days", ""},
    {"WO's Closed last 365 Days", "TaskType = 'PM'"},
    {"WO's Opened last 90 Days", ""},
};

// The large site's data files with the twelve slots defined.
struct Dashboard {
  Dashboard() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    InstallAll(*program);
    core::LoadSettings(*program);
    program->UserInfo.AccessLevel = "2";
    jet::Database db((copy.dir() / core::kQTasks).string());
    // Deleting before inserting leaves one row for each number, whatever the copied file already
    // held.
    for (int n = 1; n <= 12; ++n) {
      db.Execute("Delete from Dash where dm_indno = ?", {std::to_string(n)});
      std::string base = kSlots[n - 1].base, filter = kSlots[n - 1].filter;
      // The stored filter carries backquotes in place of single quotes, so Priority = 'HIGH' is
      // written as Priority = `HIGH`. The baseline uses the unchanged text from kSlots.
      for (std::string* s : {&base, &filter})
        for (char& c : *s)
          if (c == '\'') c = '`';
      db.Execute(
          "Insert into Dash (dm_indno, dm_base, dm_subtitle, dm_filter, dm_active) values (?, ?, "
          "'bench', ?, '1')",
          {std::to_string(n), base, filter});
    }
    // The program is pointed at the copy only once the slots are in it, and before a form is
    // loaded.
    program->DataFolder = copy.dir().string();
  }
  core::Program& p() { return *program; }
  // Members are destroyed in reverse order, so the program goes first, while its driver and the
  // copied files still exist.
  bench::DataCopy copy;
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

// Built on the first call and then shared, so both benchmarks read the same copied files. Each
// calls it ahead of its timed loop, which keeps the setup out of the measurement.
Dashboard& TheDashboard() {
  static Dashboard d;
  return d;
}

void BM_DashboardOpen(benchmark::State& state) {
  Dashboard& d = TheDashboard();
  std::string pastDue;
  double custom = 0, failed = 0;
  for (auto _ : state) {
    frmDashBoard& w = d.p().Form<frmDashBoard>();
    pastDue = w.lblPastDue.Caption();
    custom = failed = 0;
    // A slot showing "Err" has no leading number, so it adds nothing to custom and one to failed.
    for (const frmDashBoard::Slot& s : w.slots) {
      custom += vb::Val(s.count->Caption());
      failed += s.count->Caption() == "Err";
    }
    // Without the unload, the next pass would find the form already loaded and would not measure
    // opening it.
    ui::Unload(w);
  }
  state.counters["pastDue"] = vb::Val(pastDue);
  state.counters["custom"] = custom;
  state.counters["failed"] = failed;
}
BENCHMARK(BM_DashboardOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stored "MM/DD/YYYY" text as YYYYMMDD.
std::string Ymd(const std::string& column) {
  // Text in this order sorts as the dates do: "03/09/2024" becomes "20240309". A null date stays
  // null, so its row fails every comparison.
  return "(substr(" + column + ", 7, 4) || substr(" + column + ", 1, 2) || substr(" + column +
         ", 4, 2))";
}

// Answers -1 if the statement cannot be prepared or gives no row. A null result reads as 0, and a
// fraction is cut to a whole number.
long CountRaw(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return -1;
  long n = -1;
  if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

void BM_DashboardOpen_Baseline(benchmark::State& state) {
  Dashboard& d = TheDashboard();
  const std::string qtasks = (d.copy.dir() / core::kQTasks).string();
  const std::string qwoc = (d.copy.dir() / core::kQWoc).string();
  // Date serials count days, so subtracting 30 gives the day 30 days ago, in the same form as Ymd.
  auto day = [](int back) {
    return vb::Format(vb::Variant(vb::Date{vb::Today().serial - back}), "yyyymmdd");
  };
  const std::string today = day(0), yesterday = day(1);
  // In SQL, null <> '1' is not true, so orders with a null NWOPROJ need their own test to be
  // counted.
  const std::string wo = "(NWOPROJ <> '1' or NWOPROJ is null or trim(NWOPROJ) = '')";
  const std::string priority = d.p().Get<core::Settings>().PriorityName1;
  long total = 0;
  for (auto _ : state) {
    // The connections are opened anew in each pass, so their cost is part of the baseline time.
    sqlite3 *t = nullptr, *c = nullptr;
    sqlite3_open_v2(qtasks.c_str(), &t, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(qwoc.c_str(), &c, SQLITE_OPEN_READONLY, nullptr);
    total = 0;
    const std::string open = "select count(*) from OpenWO where WONum <> '-32767' and ";
    const std::string closed = "select count(*) from WOC where WONum <> '-32767' and ";
    // The fixed indicators.
    total += CountRaw(c, closed + Ymd("CloseDate") + " = '" + yesterday + "'");
    total += CountRaw(c, closed + Ymd("CloseDate") + " >= '" + day(30) + "'");
    // An order generated in the period may have been closed since, so the WOGenDate counts are
    // taken from both WOC and OpenWO.
    total += CountRaw(c, closed + Ymd("WOGenDate") + " = '" + yesterday + "'");
    total += CountRaw(c, closed + Ymd("WOGenDate") + " >= '" + day(30) + "'");
    total += CountRaw(t, open + Ymd("WOGenDate") + " = '" + yesterday + "'");
    total += CountRaw(t, open + Ymd("WOGenDate") + " >= '" + day(30) + "'");
    total += CountRaw(t, open + Ymd("DueOn") + " < '" + today + "'");
    total += CountRaw(t, open + "ReqApproval = '1'");
    total += CountRaw(t, open + "TSActive = 'Y'");
    total += CountRaw(t, open + "Priority = '" + priority + "'");
    total += CountRaw(t, open + "wStat = 'H'");
    total += CountRaw(t, open + "wStat = 'W'");
    total += CountRaw(t, open + "wStat = 'F'");
    // An average, not a count: CountRaw cuts 37.5 to 37, and an empty table gives null, thus 0.
    total += CountRaw(t,
                      "select sum(cast(PerComp as real)) / count(PerComp) from OpenWO where WONum "
                      "<> '-32767'");
    // The custom slots.
    for (const SlotDef& s : kSlots) {
      const std::string base = s.base;
      // The parentheses keep an "or" inside the filter. Without them, "Priority = 'LOW' or
      // Priority = 'HIGH'" would let in every HIGH order, whatever its date.
      const std::string filter = *s.filter ? std::string(" and (") + s.filter + ")" : "";
      const bool opened = base.rfind("WO's Opened", 0) == 0;
      const bool closedBase = base.rfind("WO's Closed", 0) == 0;
      // For "WO's Opened last 30 Days" the text after "last " is "30 Days", and stoi stops at the
      // space, giving 30. "Yesterday" gives 1; a base with neither gives 0 and gets no date
      // condition.
      const int days = base.find("Yesterday") != std::string::npos ? 1
                       : base.find("Days") != std::string::npos
                           ? std::stoi(base.substr(base.find("last ") + 5))
                           : 0;
      const std::string column = opened ? "WOGenDate" : "CloseDate";
      // This one base counts orders whatever their NWOPROJ; "1 = 1" keeps the condition valid for
      // the parts appended with "and".
      std::string cond = base == "WO's Closed Yesterday" ? "1 = 1" : wo;
      if (days == 1) cond += " and " + Ymd(column) + " = '" + yesterday + "'";
      if (days > 1) cond += " and " + Ymd(column) + " >= '" + day(days) + "'";
      // An opened base passes this test and the next one, so its figure is the sum of two
      // statements, one for each table. The other bases run one.
      if (base == "Open Work Orders" || opened)
        total += CountRaw(t, "select count(*) from OpenWO where " + cond + filter);
      if (base == "Closed Work Orders" || opened || closedBase)
        total += CountRaw(c, "select count(*) from WOC where " + cond + filter);
    }
    sqlite3_close(t);
    sqlite3_close(c);
  }
  // The total is reset in each pass, so this is the sum of one pass, with the PerComp average
  // included.
  state.counters["total"] = static_cast<double>(total);
}
BENCHMARK(BM_DashboardOpen_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
