// The reports over closed orders on the large demo site, each case beside
// a baseline that does the same reads with prepared plain SQLite
// statements, in the same run:
// - BM_CostByEquipment runs report 41 as an administrator: every closed
//   order listed and costed (the part sums of all of them read in one
//   statement). Target: at most 3x; the counter ms_per_order.
// - BM_ClosedByUser (report 14) and BM_DowntimeByItem (report 26) over the
//   whole history against the plain GROUP BY. Target: at most 1.5x.
// - BM_DowntimeByMonth (report 32 over the whole history) against a
//   GROUP BY on a substr month key. Target: at most 1.5x.
// - BM_WorkHistory (report 19 for the item with the most history, costs
//   shown) against its plain select and parts reads. Target: at most 2x.
// - BM_AssigneeWorkLoad (report 48 for the orders assigned to nobody, the
//   whole history) and BM_LabourByAssignee (report 45) against their plain
//   selects and one read of each add-in's descriptions. Target: at most 3x
//   and 2x.
// The baselines read most of WOC as a table scan ("+" keeps plain SQLite
// off the item index), as the reports do.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/frmDateRange.h"
#include "core/frmRepDisplay.h"
#include "core/frmSelItem.h"
#include "core/frmSelUser.h"
#include "core/pickers.h"
#include "core/program.h"
#include "large_site.h"
#include "program/install_all.h"
#include "reports/run.h"
#include "ui/headless_driver.h"

namespace {

// One program on the large site with both ways into its data: the reports run through `program`,
// the baselines read the closed-order file through `raw`. The constructor's dialog handlers
// capture `this`, so the object must stay at one address for as long as the program can open a
// dialog.
struct ClosedSite {
  ClosedSite() {
    program = bench::LargeSiteReportProgram(driver);
    core::Program& p = *program;
    // The add-ins as start-up finds them: the reports name their items.
    p.EquipDLOC = (bench::LargeSite() / "addindata" / "Equipment").string();
    p.InvDLOC = (bench::LargeSite() / "addindata" / "Inventory").string();
    qwoc = (bench::LargeSite() / "data" / core::kQWoc).string();
    // Answers the item picker without a user by filling in the shared Pickers values and unloading
    // the window. `itemType` and `item` are read when the dialog opens, not here, so the query
    // further down can still set them.
    driver.OnModal<frmSelItem>([this](frmSelItem& w) {
      core::Pickers& a = program->Get<core::Pickers>();
      a.SelOK = "x";
      a.SelType = itemType;
      a.SelValue = item;
      ui::Unload(w);
    });
    // The blank value picks the orders assigned to nobody, which the work-load baseline selects
    // with AssignTo = ''. The two must change together.
    driver.OnModal<frmSelUser>([this](frmSelUser& w) {
      core::Pickers& a = program->Get<core::Pickers>();
      a.SelOK = "x";
      a.SelValue = "";
      ui::Unload(w);
    });
    // These limits stand for the whole history. The downtime-by-month baseline writes the same
    // limits as '19000101' and '20991231', so a change here needs one there to keep the two sides
    // comparable.
    driver.OnModal<frmDateRange>([this](frmDateRange& w) {
      core::Pickers& a = program->Get<core::Pickers>();
      a.SelOK = "x";
      a.SelFromDate = "01/01/1900";
      a.SelToDate = "12/31/2099";
      ui::Unload(w);
    });
    sqlite3_open_v2(qwoc.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The item with the most history.
    sqlite3_stmt* st = Prepare(
        "SELECT RoutType, RoutItem FROM WOC GROUP BY RoutType, RoutItem ORDER BY count(*) DESC "
        "LIMIT 1");
    // The texts are copied into the strings before the statement is finalized, because SQLite's
    // pointers end with it. With no rows in WOC, `itemType` keeps its default and `item` stays
    // empty.
    if (sqlite3_step(st) == SQLITE_ROW) {
      itemType = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      item = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    }
    sqlite3_finalize(st);
  }
  // This body runs before the members are destroyed, so the program and driver still exist while
  // the cached connections close. sqlite3_close refuses a connection that still has open
  // statements, so each case must finalize what it prepared on `raw`.
  ~ClosedSite() {
    sqlite3_close(raw);
    jet::CloseAllCached();
  }
  core::Program& p() { return *program; }

  // The caller owns the statement and must finalize it. SQL that does not compile ends the whole
  // run, so callers use the result without a check.
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    return st;
  }

  // Runs report `code`'s body into an emptied viewer; its line count.
  long Run(long code) {
    // Calls the report's body directly from the registry. `code` must have a body there, as the
    // result of the lookup is dereferenced at once.
    core::Program& pr = p();
    frmRepDisplay& viewer = pr.Form<frmRepDisplay>();
    // The viewer form belongs to the program and is used again by the next run, so without this
    // the count returned would include the lines of earlier runs.
    viewer.List1.Clear();
    reports::RunState& s = pr.Get<reports::RunState>();
    // RunState also outlives a run; the cost sums start from zero so that repeated iterations do
    // not add to each other.
    s.LaborCostSum = s.MaterialCostSum = s.MiscCostSum = s.TotalCostSum = 0;
    reports::ReportRun run(pr, code, viewer, {});
    (*pr.Get<reports::ReportBodies>().Of(code))(run);
    return viewer.List1.ListCount();
  }

  // Declared before `program`, which is built on it: members are destroyed in reverse order, so
  // the program goes first and never outlives its driver.
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
  std::string qwoc;
  sqlite3* raw = nullptr;
  std::string itemType = "EQUIPMENT", item;
};

// Built by the first case that asks for it and then shared. The cases call this before their
// timing loop, so the set-up is not part of the measured time.
ClosedSite& TheClosedSite() {
  static ClosedSite site;
  return site;
}

// A NULL column becomes an empty string. The copy is needed because SQLite's pointer is valid only
// until the statement is stepped, reset or finalized.
std::string Text(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// Steps through a prepared statement's rows, keeping each row's texts as
// a report would.
long StepAll(sqlite3_stmt* st, std::vector<std::string>& sink) {
  // Texts are appended to `sink`, one per column, so 5 rows of 2 columns add 10 strings while 5 is
  // returned.
  long rows = 0;
  const int columns = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) sink.push_back(Text(st, c));
  }
  // Reset, not finalized, so that the caller can run the same statement again in its next
  // iteration.
  sqlite3_reset(st);
  return rows;
}

long ClosedOrders(ClosedSite& s) {
  sqlite3_stmt* st = s.Prepare("SELECT count(*) FROM WOC WHERE CloseType = '0'");
  // An aggregate without GROUP BY gives exactly one row, even over an empty table, so the count
  // can be read straight after the step.
  sqlite3_step(st);
  const long n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

// The part sums of the orders a WOC condition selects, read in one
// statement into a map by order number, as the costing reads them.
std::unordered_map<std::string, double> RawPartSums(ClosedSite& s, const char* where,
                                                    const std::vector<std::string>& values) {
  // `where` goes into the SQL as it stands, and its ?1, ?2 take `values` in order. Each part falls
  // in just one of the two sums: with Inventoried = 2, PartQty 3 and PartCost 10 it gives 0 and
  // 30. Parts whose Inventoried is NULL are left out.
  const std::string sql =
      "SELECT upper(WONum), sum(CASE WHEN Inventoried = 2 THEN 0 ELSE PartQty * PartCost END), "
      "sum(CASE WHEN Inventoried = 2 THEN PartQty * PartCost ELSE 0 END) FROM cParts WHERE "
      "Inventoried IS NOT NULL AND WONum IN (SELECT WONum FROM WOC WHERE " +
      std::string(where) + ") GROUP BY WONum";
  sqlite3_stmt* st = s.Prepare(sql.c_str());
  // SQLite numbers parameters from 1, so values[0] is bound to ?1. An empty list binds nothing,
  // for conditions without parameters.
  for (size_t i = 0; i < values.size(); ++i)
    sqlite3_bind_text(st, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
  // Rows are grouped by WONum but keyed by its capitals, so += joins groups that differ only in
  // case: "a1" with 5 and "A1" with 7 would give 12 under "A1".
  std::unordered_map<std::string, double> sums;
  while (sqlite3_step(st) == SQLITE_ROW)
    sums[Text(st, 0)] += sqlite3_column_double(st, 1) + sqlite3_column_double(st, 2);
  sqlite3_finalize(st);
  return sums;
}

// Takes the order number by value to put it in capitals, matching the keys RawPartSums makes with
// upper(). An order without parts has no entry and costs 0.
double Lookup(const std::unordered_map<std::string, double>& sums, std::string wo) {
  for (char& c : wo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto it = sums.find(wo);
  return it == sums.end() ? 0 : it->second;
}

// The closed orders and the milliseconds per order of `ms` over the
// iterations.
void PerOrder(benchmark::State& state, ClosedSite& s, double ms) {
  // Call this after the timing loop: the count is a query of its own, and `ms` is the sum over all
  // iterations. For example, 250,000 ms in one iteration over 500,000 orders gives 0.5 ms per
  // order.
  const long orders = ClosedOrders(s);
  state.counters["orders"] = static_cast<double>(orders);
  state.counters["ms_per_order"] = ms / static_cast<double>(state.iterations()) / orders;
}

void BM_CostByEquipment(benchmark::State& state) {
  ClosedSite& s = TheClosedSite();
  long lines = 0;
  double ms = 0;
  for (auto _ : state) {
    // Timed by hand as well, because the ms_per_order counter needs the elapsed milliseconds as a
    // number within the case.
    const auto start = std::chrono::steady_clock::now();
    lines = s.Run(41);
    ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  PerOrder(state, s, ms);
  state.counters["lines"] = static_cast<double>(lines);
}
// A single fixed pass; otherwise the library would choose the number of iterations itself.
BENCHMARK(BM_CostByEquipment)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CostByEquipment_Baseline(benchmark::State& state) {
  ClosedSite& s = TheClosedSite();
  // Prepared once, outside the timing. The loop reads columns by position (4 is WONum, 10 CmpMin,
  // 13 RateHR), so a change to this list must be carried over there.
  sqlite3_stmt* list = s.Prepare(
      "SELECT CloseDate, TaskDesc, RoutType, RoutItem, WONum, Resp, Class, AssignTo, StaffQty, "
      "Contractor, CmpMin, IndWage, ClassWage, RateHR, IHTax, ConTax, TaxOpt, TaxMisc FROM WOC "
      "WHERE CloseType = '0' ORDER BY +RoutType, RoutItem, WONum");
  double total = 0, ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Read again in each iteration and inside the timed part, since the report's own time includes
    // reading its part sums.
    const auto parts = RawPartSums(s, "CloseType = '0'", {});
    std::vector<std::string> out;
    while (sqlite3_step(list) == SQLITE_ROW) {
      const std::string wo = Text(list, 4);
      out.push_back("     " + Text(list, 0) + ", " + Text(list, 1));
      // CmpMin / 60 times RateHR, plus the order's parts: 90, 40 and parts of 25 give 1.5 * 40 +
      // 25 = 85.
      total += sqlite3_column_double(list, 10) / 60 * sqlite3_column_double(list, 13) +
               Lookup(parts, wo);
    }
    sqlite3_reset(list);
    // Nothing reads the lines afterwards; this keeps the compiler from dropping the work of
    // building them.
    benchmark::DoNotOptimize(out);
    ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  sqlite3_finalize(list);
  PerOrder(state, s, ms);
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_CostByEquipment_Baseline)->Unit(benchmark::kMillisecond)->Iterations(1);

// A plain statement run to its end in each iteration.
void RawCase(benchmark::State& state, const char* sql) {
  ClosedSite& s = TheClosedSite();
  sqlite3_stmt* st = s.Prepare(sql);
  long rows = 0;
  for (auto _ : state) {
    // A new sink for each iteration, so memory does not grow over the run and the cost of
    // allocating and freeing the texts is counted.
    std::vector<std::string> sink;
    rows = StepAll(st, sink);
  }
  sqlite3_finalize(st);
  state.counters["rows"] = static_cast<double>(rows);
}

void BodyCase(benchmark::State& state, long code) {
  ClosedSite& s = TheClosedSite();
  long lines = 0;
  // Run empties the viewer first, so `lines` is the count of the last run, not a sum over
  // iterations.
  for (auto _ : state) lines = s.Run(code);
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_ClosedByUser(benchmark::State& state) {
  BodyCase(state, 14);
}
BENCHMARK(BM_ClosedByUser)->Unit(benchmark::kMillisecond);

void BM_ClosedByUser_Baseline(benchmark::State& state) {
  RawCase(state,
          "SELECT ClosedBy, count(ClosedBy) FROM WOC WHERE CloseType = '0' GROUP BY ClosedBy "
          "ORDER BY count(ClosedBy) DESC");
}
BENCHMARK(BM_ClosedByUser_Baseline)->Unit(benchmark::kMillisecond);

void BM_DowntimeByItem(benchmark::State& state) {
  BodyCase(state, 26);
}
BENCHMARK(BM_DowntimeByItem)->Unit(benchmark::kMillisecond);

// The cast to INTEGER drops fractions before summing, so a Downtime of 12.7 counts as 12.
void BM_DowntimeByItem_Baseline(benchmark::State& state) {
  RawCase(state,
          "SELECT sum(CAST(Downtime AS INTEGER)), RoutType, RoutItem FROM WOC WHERE CloseType = "
          "'0' GROUP BY +RoutItem, RoutType ORDER BY sum(CAST(Downtime AS INTEGER)) DESC");
}
BENCHMARK(BM_DowntimeByItem_Baseline)->Unit(benchmark::kMillisecond);

void BM_DowntimeByMonth(benchmark::State& state) {
  BodyCase(state, 32);
}
BENCHMARK(BM_DowntimeByMonth)->Unit(benchmark::kMillisecond);

// Dates are stored as MM/DD/YYYY, so the pieces are put in year-first order to compare and sort as
// text: "03/15/2024" gives the month key "2024/03" and the range key "20240315".
void BM_DowntimeByMonth_Baseline(benchmark::State& state) {
  RawCase(state,
          "SELECT substr(CloseDate, 7, 4) || '/' || substr(CloseDate, 1, 2) AS m, "
          "sum(CAST(Downtime AS INTEGER)) FROM WOC WHERE CloseType = '0' AND "
          "substr(CloseDate, 7, 4) || substr(CloseDate, 1, 2) || substr(CloseDate, 4, 2) "
          "BETWEEN '19000101' AND '20991231' GROUP BY m ORDER BY m DESC");
}
BENCHMARK(BM_DowntimeByMonth_Baseline)->Unit(benchmark::kMillisecond);

void BM_WorkHistory(benchmark::State& state) {
  BodyCase(state, 19);
}
BENCHMARK(BM_WorkHistory)->Unit(benchmark::kMillisecond);

void BM_WorkHistory_Baseline(benchmark::State& state) {
  ClosedSite& s = TheClosedSite();
  sqlite3_stmt* st = s.Prepare(
      "SELECT * FROM WOC WHERE RoutType = ?1 AND RoutItem = ?2 ORDER BY substr(CloseDate, 7, 4) "
      "|| substr(CloseDate, 1, 2) || substr(CloseDate, 4, 2) DESC");
  long rows = 0;
  double total = 0;
  for (auto _ : state) {
    // Both statements use the same ?1 and ?2, so the part sums cover exactly the orders listed
    // below.
    const auto parts = RawPartSums(s, "RoutType = ?1 AND RoutItem = ?2", {s.itemType, s.item});
    sqlite3_bind_text(st, 1, s.itemType.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, s.item.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> sink;
    const int columns = sqlite3_column_count(st);
    // Set back in each iteration so that the counter shows one pass; `total` runs on, as it only
    // keeps the lookups from being optimized away.
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < columns; ++c) sink.push_back(Text(st, c));
      // Column 0 of SELECT * is used as the order number, which relies on WONum being the first
      // column of WOC.
      total += Lookup(parts, Text(st, 0));
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  state.counters["rows"] = static_cast<double>(rows);
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_WorkHistory_Baseline)->Unit(benchmark::kMillisecond);

// The descriptions of an add-in's items by key in capitals, read in one
// statement.
std::unordered_map<std::string, std::string> RawDescriptions(const char* folder, const char* file,
                                                             const char* sql) {
  bench::Raw raw((bench::LargeSite() / "addindata" / folder / file).string());
  sqlite3_stmt* st = raw.Prepare(sql);
  std::unordered_map<std::string, std::string> out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string key = Text(st, 0);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // emplace keeps the first entry, so of two keys that differ only in case the description read
    // first wins.
    out.emplace(std::move(key), Text(st, 1));
  }
  return out;
}

// Constructing one reads both add-in tables in full. The baselines make it inside their loops, so
// that reading is part of their time.
struct RawItemDescriptions {
  std::unordered_map<std::string, std::string> equipment =
      RawDescriptions("Equipment", "qEInfo.mdb", "SELECT e_ID, e_Desc FROM Equip");
  std::unordered_map<std::string, std::string> inventory =
      RawDescriptions("Inventory", "qInvm.mdb", "SELECT Item, Desc FROM qItems");
  std::string Of(const std::string& type, std::string item) const {
    // The type must match exactly. Any other type gives an empty string, while a known type with
    // an unlisted item still gives " - ". With P1 stored as "Pump", "EQUIPMENT" and "p1" give " -
    // Pump".
    const auto* book = type == "EQUIPMENT" ? &equipment : type == "INVENTORY" ? &inventory : nullptr;
    if (!book) return "";
    for (char& c : item) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto it = book->find(item);
    return " - " + (it == book->end() ? std::string() : it->second);
  }
};

void BM_AssigneeWorkLoad(benchmark::State& state) {
  BodyCase(state, 48);
}
BENCHMARK(BM_AssigneeWorkLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AssigneeWorkLoad_Baseline(benchmark::State& state) {
  ClosedSite& s = TheClosedSite();
  bench::Raw qtasks((bench::LargeSite() / "data" / core::kQTasks).string());
  // Open and closed orders are in separate database files, so this statement runs on its own
  // connection and the next one on the site's.
  sqlite3_stmt* open = qtasks.Prepare(
      "SELECT WONum, TaskDesc, RoutType, RoutItem, CmpMin FROM OpenWO WHERE AssignTo = ''");
  sqlite3_stmt* closed = s.Prepare(
      "SELECT WONum, TaskDesc, RoutType, RoutItem, CmpMin, CloseType FROM WOC WHERE AssignTo = ''");
  long lines = 0;
  for (auto _ : state) {
    const RawItemDescriptions d;
    std::vector<std::string> out;
    // An open order adds 5 lines, counting the blank one, and a closed order 6 with its closure: 2
    // open and 3 closed orders make 28.
    for (sqlite3_stmt* st : {open, closed}) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        out.push_back("Work Order #" + Text(st, 0));
        out.push_back("  Description: " + Text(st, 1));
        out.push_back("  Item       : " + Text(st, 3) + d.Of(Text(st, 2), Text(st, 3)));
        out.push_back("  Time Worked: " + Text(st, 4));
        if (st == closed) out.push_back("  Closure    : " + Text(st, 5));
        out.emplace_back();
      }
      sqlite3_reset(st);
    }
    lines = static_cast<long>(out.size());
  }
  sqlite3_finalize(closed);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AssigneeWorkLoad_Baseline)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LabourByAssignee(benchmark::State& state) {
  BodyCase(state, 45);
}
BENCHMARK(BM_LabourByAssignee)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LabourByAssignee_Baseline(benchmark::State& state) {
  ClosedSite& s = TheClosedSite();
  sqlite3_stmt* st = s.Prepare(
      "SELECT WONum, RoutType, RoutItem, sum(CAST(CmpMin AS REAL)), IndWage, AssignTo, TaskDesc "
      "FROM WOC WHERE CloseType = '0' AND trim(AssignTo) <> '' GROUP BY AssignTo, RoutType, "
      "RoutItem, IndWage, WONum, TaskDesc ORDER BY AssignTo, RoutType, RoutItem, WONum, TaskDesc");
  long lines = 0;
  for (auto _ : state) {
    const RawItemDescriptions d;
    std::vector<std::string> out;
    // The rows come sorted by item within each assignee, so comparing with the previous key is
    // enough to write an item's heading once for a run of its rows. It starts empty in each
    // iteration, and no real key is empty because of the separator, so the first row always gets a
    // heading.
    std::string key;
    while (sqlite3_step(st) == SQLITE_ROW) {
      // The separator keeps type and item apart; without it "AB" with "C" and "A" with "BC" would
      // make the same key.
      const std::string item = Text(st, 1) + '\x1f' + Text(st, 2);
      if (item != key) {
        key = item;
        out.push_back("      Item: " + Text(st, 2) + d.Of(Text(st, 1), Text(st, 2)));
      }
      out.push_back("            - " + Text(st, 6) + " (WO#" + Text(st, 0) + ") - " +
                    std::to_string(sqlite3_column_double(st, 3)));
    }
    sqlite3_reset(st);
    lines = static_cast<long>(out.size());
  }
  sqlite3_finalize(st);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LabourByAssignee_Baseline)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
