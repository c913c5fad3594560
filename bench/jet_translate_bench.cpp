// The Jet SQL translator and functions: translation with and without the
// cache, and a report-style grouped query over 100,000 rows through the Jet
// functions against the same query written directly for SQLite. The queue's
// date sorts and the history filters run such expressions over whole
// tables; the Jet form should take at most 1.3 times the direct one.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "jet/sql.h"
#include "jet/sql_writer.h"
#include "vb/datetime.h"

namespace {

// Two pairs of benchmarks work independently. The translation pair only turns this long report
// text into SQLite's dialect and never runs it, so it needs no database. The grouping pair runs
// its two statements through RunRows over one in-memory table, which HistoryDb builds on first use
// and both share.
const char kReportSql[] =
    "select TOP 10 RoutItem, FORMAT(sum(Total), '0.00') from (Select WOC.RoutItem,"
    " SUM(CDBL(CAUDIT.DOWNTIME))/60 as Total from [;database=C:\\data\\QWOC.MDB;PWD=x].CAUDIT"
    " LEFT JOIN [;database=C:\\data\\QWOC.MDB;PWD=x].WOC ON CAUDIT.WONUM = WOC.WONUM WHERE"
    " CLOSETYPE = '0' AND cdate(FORMAT(Format(CDate(CAUDIT.logdate),'MM/DD/YYYY'), 'mm/dd/yyyy'))"
    " >= cdate(FORMAT(FORMAT(cdate('01/01/2024'), 'MM/DD/YYYY'), 'MM/DD/YYYY')) GROUP BY"
    " WOC.ROUTITEM UNION ALL Select OPENWO.RoutItem, SUM(CDBL(IND_AUDIT.DOWNTIME))/60 as Total"
    " from IND_AUDIT LEFT JOIN OPENWO ON IND_AUDIT.WONUM = OPENWO.WONUM GROUP BY"
    " OPENWO.ROUTITEM) group by RoutItem order by sum(Total) Desc";

void BM_TranslateCached(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(jet::Translate(kReportSql));
}
BENCHMARK(BM_TranslateCached);

void BM_TranslateUncached(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(jet::sql::TranslateUncached(kReportSql));
}
BENCHMARK(BM_TranslateUncached);

// 100,000 closed orders whose close dates are month-first texts, as the
// history file keeps them.
sqlite3* HistoryDb() {
  // Built once, by whichever grouping benchmark runs first, and before its timed loop starts.
  static sqlite3* db = [] {
    // The stored texts are ambiguous without this: 02/03/2017 could be February 3 or March 2 to
    // CDate.
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
    sqlite3* d = nullptr;
    sqlite3_open(":memory:", &d);
    jet::RegisterFunctions(d);
    sqlite3_exec(
        d,
        "CREATE TABLE WOC (WONum VARCHAR(16) COLLATE NOCASE, CloseDate VARCHAR(30) COLLATE NOCASE)",
        nullptr, nullptr, nullptr);
    // One transaction spares a separate commit for each of the 100,000 inserts.
    sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d, "INSERT INTO WOC VALUES (?1, ?2)", -1, &st, nullptr);
    char num[16], date[16];
    for (int i = 0; i < 100000; ++i) {
      std::snprintf(num, sizeof num, "%06d", i);
      // Row 13 gets 02/14/2018. Days stop at 28, so every date exists in every month; month and
      // year together repeat after 60 rows, giving 60 groups.
      std::snprintf(date, sizeof date, "%02d/%02d/%04d", 1 + i % 12, 1 + i % 28, 2015 + i % 10);
      // SQLITE_TRANSIENT makes SQLite copy the text, as the next pass overwrites both buffers.
      sqlite3_bind_text(st, 1, num, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, date, -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
    return d;
  }();
  return db;
}

// Prepares afresh on each call, so SQLite's own parsing and planning are part of both timings.
int64_t RunRows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  int64_t rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) ++rows;
  sqlite3_finalize(st);
  return rows;
}

void BM_GroupByFormatCDate_Jet(benchmark::State& state) {
  sqlite3* db = HistoryDb();
  const char* jet =
      "SELECT Format(CDate(CloseDate), 'yyyy/mm') AS [MONTH], Count(WONum) AS [TOTAL] FROM WOC"
      " GROUP BY Format(CDate(CloseDate), 'yyyy/mm') ORDER BY Format(CDate(CloseDate), 'yyyy/mm')";
  // Translated once outside the loop, which keeps the translator's cost out of the comparison.
  std::string sql = jet::Translate(jet)->sql;
  for (auto _ : state) benchmark::DoNotOptimize(RunRows(db, sql));
  // Items are the table rows scanned, not the few groups returned.
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_GroupByFormatCDate_Jet)->Unit(benchmark::kMillisecond);

void BM_GroupByFormatCDate_Sqlite(benchmark::State& state) {
  sqlite3* db = HistoryDb();
  // Positions count from 1: 02/14/2018 yields 2018 and 02, joined as 2018/02, the same key the Jet
  // form makes. This relies on the fixed-width, month-first texts.
  const std::string sql =
      "SELECT substr(CloseDate, 7, 4) || '/' || substr(CloseDate, 1, 2) AS M, count(WONum) FROM WOC"
      " GROUP BY M ORDER BY M";
  for (auto _ : state) benchmark::DoNotOptimize(RunRows(db, sql));
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_GroupByFormatCDate_Sqlite)->Unit(benchmark::kMillisecond);

}  // namespace
