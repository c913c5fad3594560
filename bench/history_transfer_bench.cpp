// The history transfer on a site of benchmark size: 1,000 open orders with
// parts, log rows and attachments, some of variable routines, closed by
// CloseWOCore, against the same rows moved by SQLite alone (INSERT ...
// SELECT into the attached QWOC and the DELETEs, one transaction per order,
// the same durability). The close should take at most 3 times the raw move.
//
// The large demo site is the benchmarks' shared one (bench/large_site.h);
// each pass works on copies of its data files.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/demo.h"
#include "core/program.h"
#include "history/transfer.h"
#include "history/transfer_move.h"
#include "host/profile.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "large_site.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOrders = 1000;

// The orders to close: in-house orders of single-item routines with parts,
// log rows and attachments, a tenth of them of variable routines.
std::vector<std::string> PickOrders(const fs::path& qtasks) {
  jet::Database db(qtasks.string());
  std::vector<std::string> orders;
  for (const char* variable : {"1", "0"}) {
    const int want = variable[0] == '1' ? kOrders / 10 : kOrders - static_cast<int>(orders.size());
    jet::Recordset rs = db.OpenRecordset(
        "SELECT Top " + std::to_string(want) +
            " WONum FROM OpenWO AS o WHERE RVariable = ? AND RoutNum <> 'N/A' AND EXISTS (SELECT "
            "WONum FROM WOParts AS p WHERE p.WONum = o.WONum) AND EXISTS (SELECT WONum FROM "
            "Ind_Audit AS a WHERE a.WONum = o.WONum) AND EXISTS (SELECT WONum FROM WOAttach AS t "
            "WHERE t.WONum = o.WONum) AND NOT EXISTS (SELECT miWONum FROM oMultiItem AS m WHERE "
            "m.miWONum = o.WONum) ORDER BY WONum",
        {variable});
    for (; !rs.Eof(); rs.MoveNext()) orders.push_back(vb::CStr(rs.Value(0)));
  }
  if (orders.size() != kOrders) throw std::runtime_error("the site has too few such orders");
  return orders;
}

// The same rows moved by SQLite alone.
class RawMove {
 public:
  explicit RawMove(const fs::path& dir) {
    if (sqlite3_open_v2((dir / core::kQTasks).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr))
      throw std::runtime_error("cannot open QTASKS");
    jet::RegisterFunctions(db_);
    sqlite3_busy_timeout(db_, 3000);
    Exec("ATTACH DATABASE '" + (dir / core::kQWoc).string() + "' AS q");
    const std::string cols = history::detail::OrderColumns();
    std::string values;
    for (size_t b = 0; b < cols.size();) {
      size_t e = cols.find(", ", b);
      if (e == std::string::npos) e = cols.size();
      values += (values.empty() ? "" : ", ") + ("coalesce(" + cols.substr(b, e - b) + ", '')");
      b = e + 2;
    }
    const char* texts = "coalesce(WONum, ''), coalesce(TaskNum, '')";
    for (const std::string& sql : {
             std::string("DELETE FROM q.WOC WHERE WONum = ?1"),
             "INSERT INTO q.WOC (" + cols +
                 ", CloseType, CloseDate, ClosedBy, ClassWage, IndWage) SELECT " + values +
                 ", '0', ?2, ?3, ?4, ?5 FROM main.OpenWO WHERE WONum = ?1",
             std::string("DELETE FROM q.cParts WHERE WONum = ?1"),
             std::string("INSERT INTO q.cParts (WONum, TaskNum, Part, PartQty, PartCost, "
                         "Inventoried) SELECT ") +
                 texts +
                 ", coalesce(Part, ''), coalesce(PartQty, ''), coalesce(PartCost, ''), "
                 "Inventoried FROM main.WOParts WHERE WONum = ?1",
             std::string("DELETE FROM q.cAudit WHERE WONum = ?1"),
             std::string(
                 "INSERT INTO q.cAudit (WONum, AccountID, LogDate, AuditTrail, CmpMin, "
                 "Downtime, TimeMark, TimeSpan, miRoutItem, miRoutType, miResp) SELECT "
                 "coalesce(WONum, ''), coalesce(AccountID, ''), coalesce(LogDate, ''), "
                 "coalesce(AuditTrail, ''), coalesce(CmpMin, ''), coalesce(Downtime, ''), "
                 "coalesce(TimeMark, ''), coalesce(TimeSpan, ''), coalesce(miRoutItem, ''), "
                 "coalesce(miRoutType, ''), coalesce(miResp, '') FROM main.Ind_Audit "
                 "WHERE WONum = ?1"),
             std::string("DELETE FROM q.cAttach WHERE WONum = ?1"),
             std::string("INSERT INTO q.cAttach (WONum, TaskNum, AttachTitle, AttachPath, "
                         "AttachPic) SELECT ") +
                 texts +
                 ", coalesce(AttachTitle, ''), coalesce(AttachPath, ''), coalesce(AttachPic, '') "
                 "FROM main.WOAttach WHERE WONum = ?1",
             std::string("DELETE FROM main.OpenWO WHERE WONum = ?1"),
             std::string("DELETE FROM main.WOAttach WHERE WONum = ?1"),
             std::string("DELETE FROM main.WOParts WHERE WONum = ?1"),
             std::string("DELETE FROM main.Ind_Audit WHERE WONum = ?1"),
         }) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
      statements_.push_back(st);
    }
  }
  ~RawMove() {
    for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }

  void Move(const std::string& wo) {
    Exec("BEGIN IMMEDIATE");
    for (sqlite3_stmt* st : statements_) {
      sqlite3_bind_text(st, 1, wo.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_bind_parameter_count(st) > 1) {
        sqlite3_bind_text(st, 2, "03/20/2025", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "Bench User", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "12.50", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, " ", -1, SQLITE_STATIC);
      }
      if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
      sqlite3_reset(st);
    }
    Exec("COMMIT");
  }

 private:
  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
  }
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// This thread's processor time (user and system), in seconds.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Both on fresh copies of the site, order by order in turns (which goes
// first alternates), so that both see the same load of a shared machine.
// The time reported is the close's; the raw move's and their ratio are
// counters, and so is the ratio of the processor time.
void BM_CloseWOCoreAgainstRawSqlite(benchmark::State& state) {
  const auto profile = std::make_shared<const host::HostProfile>(
      host::LoadHostProfile(host::DemoProfilePath(bench::LargeSite())));
  double closeTotal = 0, rawTotal = 0, closeCpu = 0, rawCpu = 0;
  for (auto _ : state) {
    bench::DataCopy forClose, forRaw;
    const std::vector<std::string> orders = PickOrders(forClose.dir() / core::kQTasks);
    ui::HeadlessDriver driver;
    core::Program p({&driver, profile, bench::LargeSite() / "app", nullptr});
    core::TakeProfile(p, *profile);
    p.DataFolder = forClose.dir().string();
    p.RetryLimit = 1;
    const vb::Date today = vb::Today();
    jet::CloseAllCached();
    RawMove raw(forRaw.dir());
    double closeTime = 0;
    for (size_t i = 0; i < orders.size(); ++i) {
      for (int turn = 0; turn < 2; ++turn) {
        const bool close = (turn == 0) == (i % 2 == 0);
        const auto start = Clock::now();
        const double cpu = CpuSeconds();
        if (close) {
          if (!history::CloseWOCore(p, orders[i], "", today)) state.SkipWithError("a close failed");
          closeTime += Seconds(start);
          closeCpu += CpuSeconds() - cpu;
        } else {
          raw.Move(orders[i]);
          rawTotal += Seconds(start);
          rawCpu += CpuSeconds() - cpu;
        }
      }
    }
    state.SetIterationTime(closeTime);
    closeTotal += closeTime;
  }
  state.SetItemsProcessed(state.iterations() * kOrders);
  state.counters["raw_ms"] = 1000 * rawTotal / static_cast<double>(state.iterations());
  state.counters["ratio"] = closeTotal / rawTotal;
  state.counters["cpu_ratio"] = closeCpu / rawCpu;
}
BENCHMARK(BM_CloseWOCoreAgainstRawSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->UseManualTime();

}  // namespace
