// The start-up's hand-over of part reservations on the large demo site, when
// every open order has an inventory line and a reservation waits for each
// line (a site whose add-in was out of reach while they were recorded):
// 50,000 open orders, 53,885 lines. The stock is raised beforehand so that
// the add-in's own stand-in can reserve every line. Target (Release build):
// at most 3x its baseline.
//   BM_StartHandOver          the start's step (StartUpHooks::
//                             handOverReservations) on a fresh copy of the
//                             site's data files and of the add-in's file,
//                             in as many passes and turns as it takes.
//   BM_StartHandOver_Baseline the same statements in bare SQLite, prepared
//                             once, pass by pass as the hand-over cuts them,
//                             on another copy: the run's rows, their open
//                             orders, settlements and lines; the add-in's
//                             items, stock, reservations by part and of the
//                             run's orders; each reservation that changed,
//                             updated or added; the run removed.
// The copies are made once, in the temporary folder, and copied afresh for
// each iteration; only the work itself is timed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/startup.h"
#include "host/host_schema.h"
#include "host/siblings.h"
#include "jet/database.h"
#include "large_site.h"
#include "program/install_all.h"
#include "ui/headless_driver.h"
#include "workorders/part_reservations.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kDot = "\xC2\xB7";

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string text = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(sql + ": " + text);
  }
}

sqlite3* OpenRaw(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + file.string());
  sqlite3_busy_timeout(db, 3000);
  return db;
}

// The folder of this process's copies, removed at its end.
struct Folder {
  Folder()
      : path(fs::temp_directory_path() /
             ("palveron_bench_handover_" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path / "log");
  }
  ~Folder() {
    jet::CloseAllCached();
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};
const fs::path& BenchFolder() {
  static const Folder folder;
  return folder.path;
}

constexpr const char* kDataFiles[] = {core::kQTasks, core::kQWoc, core::kQMParm};

// A copy of the prepared files under `name`, made afresh: the files the
// hand-over writes copied, the history file, which it only reads for
// consumptions (none here), linked.
fs::path CopyPrepared(const fs::path& prepared, const std::string& name) {
  jet::CloseAllCached();
  const fs::path to = BenchFolder() / name;
  fs::remove_all(to);
  fs::create_directories(to);
  for (const char* f : {core::kQTasks, core::kQMParm, "qInvm.mdb"})
    fs::copy_file(prepared / f, to / f);
  fs::create_hard_link(prepared / core::kQWoc, to / core::kQWoc);
  return to;
}

// A program on the large site's profile whose data, add-in data and host
// log are in `folder`.
struct HandOverProgram {
  HandOverProgram() {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    core::Program& p = *program;
    InstallAll(p);
    p.RetryLimit = 50;
    p.Paths.HostFolder4 = (BenchFolder() / "log").string();
  }
  void Use(const fs::path& folder) {
    core::Program& p = *program;
    p.DataFolder = folder.string();
    p.Paths.SiteFolder = folder.string();
    p.InvDLOC = folder.string();
    p.InvResvDLOC = folder.string();
  }
  // The start's hand-over; its time.
  double HandOver(const fs::path& folder) {
    Use(folder);
    const auto t0 = Clock::now();
    program->Get<core::StartUpHooks>().handOverReservations();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

HandOverProgram& TheProgram() {
  static HandOverProgram p;
  return p;
}

// A reservation the hand-over wrote: an update of the one row the add-in
// held for the order and part, or a row added.
struct Write {
  bool update;
  std::string wo, item, qty;
};

// The site prepared once: an inventory line for each open order without
// one, a waiting reservation for each inventory line of an open order, the
// stock raised; and what the start's hand-over wrote there, for the
// baseline.
struct Prepared {
  Prepared() {
    const fs::path site = bench::LargeSite();
    folder = BenchFolder() / "prepared";
    fs::create_directories(folder);
    for (const char* f : kDataFiles) fs::copy_file(site / "data" / f, folder / f);
    fs::copy_file(site / "addindata" / "Inventory" / "qInvm.mdb", folder / "qInvm.mdb");
    {
      jet::Database tasks((folder / core::kQTasks).string());
      host::CreateProgramTables(tasks, core::kQTasks);
    }
    jet::CloseAllCached();
    sqlite3* tasks = OpenRaw(folder / core::kQTasks);
    sqlite3* inv = OpenRaw(folder / "qInvm.mdb");
    std::vector<std::string> items;
    for (const auto& r : bench::ReadRows(inv, "SELECT Item FROM qItems ORDER BY Item"))
      items.push_back(r[0]);
    Exec(inv, "UPDATE Inventory SET QtyOnHand = QtyOnHand + 1000");
    Exec(tasks, "BEGIN");
    const auto bare =
        bench::ReadRows(tasks,
                        "SELECT WONum, TaskNum FROM OpenWO WHERE WONum NOT IN (SELECT WONum FROM "
                        "WOParts WHERE Inventoried = 1) ORDER BY WONum");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(tasks,
                       "INSERT INTO WOParts (WONum, TaskNum, Part, PartQty, PartCost, Inventoried) "
                       "VALUES (?, ?, ?, '1', '1', 1)",
                       -1, &st, nullptr);
    for (size_t i = 0; i < bare.size(); ++i) {
      sqlite3_bind_text(st, 1, bare[i][0].c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, bare[i][1].c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 3, items[i % items.size()].c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Exec(tasks,
         "INSERT INTO ResvPending (WONum, Part, ResvLine) SELECT P.WONum, P.Part, P.WONum || '" +
             kDot + "' || P.Part || '" + kDot +
             "' || P.PartQty FROM WOParts AS P WHERE P.Inventoried = 1 AND P.WONum IN (SELECT "
             "WONum FROM OpenWO) AND trim(P.Part) <> ''");
    Exec(tasks, "COMMIT");
    waiting = std::stol(bench::ReadRows(tasks, "SELECT Count(*) FROM ResvPending")[0][0]);
    sqlite3_close(tasks);
    // The add-in's own column, table and index, as its first call makes them.
    {
      host::InventoryStandIn addin(
          std::make_shared<host::HostProfile>(TheProgram().program->Profile()), nullptr);
      addin.SetOverride(folder.string(), TheProgram().program->Profile().constants.overrideKey);
      const auto held = bench::ReadRows(inv, "SELECT WONum, Item, Qty FROM Reserved LIMIT 1");
      std::vector<std::string> same{held[0][0] + kDot + held[0][1] + kDot + held[0][2]};
      bool monthFirst = true;
      addin.AddReserved(same, monthFirst, TheProgram().program->Profile().constants.reservationKey);
    }
    std::map<std::pair<std::string, std::string>, std::pair<int, std::string>> before;
    for (const auto& r : bench::ReadRows(inv, "SELECT WONum, Item, Qty FROM Reserved")) {
      auto& b = before[{r[0], r[1]}];
      ++b.first;
      b.second = r[2];
    }
    sqlite3_close(inv);

    // One hand-over, for what it writes.
    const fs::path reference = CopyPrepared(folder, "reference");
    TheProgram().HandOver(reference);
    jet::CloseAllCached();
    sqlite3* after = OpenRaw(reference / "qInvm.mdb");
    for (const auto& r : bench::ReadRows(after, "SELECT WONum, Item, Qty FROM Reserved")) {
      const auto b = before.find({r[0], r[1]});
      if (b != before.end() && b->second.first == 1 && b->second.second == r[2]) continue;
      writes.push_back({b != before.end() && b->second.first == 1, r[0], r[1], r[2]});
    }
    sqlite3_close(after);
    sqlite3* left = OpenRaw(reference / core::kQTasks);
    leftWaiting = std::stol(bench::ReadRows(left, "SELECT Count(*) FROM ResvPending")[0][0]);
    sqlite3_close(left);

    // The passes, as the hand-over's limits cut them.
    const long perPass = workorders::HandOverPasses{}.rowsPerPassAtMost;
    sqlite3* rows = OpenRaw(folder / core::kQTasks);
    const auto waitingRows = bench::ReadRows(
        rows,
        "SELECT R.ResvID, R.WONum, P.Part FROM ResvPending AS R LEFT JOIN WOParts AS P "
        "ON P.WONum = R.WONum AND P.Inventoried = 1 ORDER BY R.ResvID");
    sqlite3_close(rows);
    std::map<std::string, size_t> passOf;  // order -> its pass
    for (size_t i = 0, n = 0; i < waitingRows.size(); ++i) {
      const long id = std::stol(waitingRows[i][0]);
      if (passes.empty() || (n == static_cast<size_t>(perPass) && id != passes.back().last)) {
        passes.push_back({passes.empty() ? 0 : passes.back().last, id, {}, {}, {}});
        n = 0;
      }
      Pass& pass = passes.back();
      if (id != pass.last || n == 0) ++n;
      pass.last = id;
      if (passOf.emplace(waitingRows[i][1], passes.size() - 1).second)
        pass.orders.push_back(waitingRows[i][1]);
      if (std::find(pass.items.begin(), pass.items.end(), waitingRows[i][2]) == pass.items.end())
        pass.items.push_back(waitingRows[i][2]);
    }
    for (const Write& w : writes) passes[passOf.at(w.wo)].writes.push_back(w);
  }
  fs::path folder;
  long waiting = 0;
  long leftWaiting = 0;
  std::vector<Write> writes;
  // The hand-over's passes: the run of rows each reads, the orders and
  // parts of their lines, and the reservations it writes.
  struct Pass {
    long after = 0, last = 0;
    std::vector<std::string> orders, items;
    std::vector<Write> writes;
  };
  std::vector<Pass> passes;
};

Prepared& ThePrepared() {
  static Prepared p;
  return p;
}

void BM_StartHandOver(benchmark::State& state) {
  const Prepared& prepared = ThePrepared();
  for (auto _ : state) {
    const fs::path run = CopyPrepared(prepared.folder, "run");
    state.SetIterationTime(TheProgram().HandOver(run));
  }
  state.counters["waiting"] = static_cast<double>(prepared.waiting);
  state.counters["written"] = static_cast<double>(prepared.writes.size());
  state.counters["left"] = static_cast<double>(prepared.leftWaiting);
}

// A statement prepared once, run with text values bound.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& Bind(int at, long value) {
    sqlite3_bind_int64(st_, at, value);
    return *this;
  }
  Statement& Bind(int at, double value) {
    sqlite3_bind_double(st_, at, value);
    return *this;
  }
  Statement& Bind(int at, const std::string& value) {
    sqlite3_bind_text(st_, at, value.c_str(), -1, SQLITE_STATIC);
    return *this;
  }
  long Drain() { return bench::Drain(st_); }

 private:
  sqlite3_stmt* st_ = nullptr;
};

std::string Marks(size_t n) {
  std::string marks;
  for (size_t i = 0; i < n; ++i) marks += i ? ", ?" : "?";
  return marks;
}

// The statements of the hand-over's passes, in bare SQLite: per pass, the
// run's rows, their open orders, settlements and lines in one transaction
// on QTASKS; the add-in's items, stock, reservations by part and of the
// run's orders (500 a query) and its writes in one on qInvm; the run
// removed in one on QTASKS; then the settlements, of which there are none.
void BM_StartHandOver_Baseline(benchmark::State& state) {
  const Prepared& prepared = ThePrepared();
  const long perPass = workorders::HandOverPasses{}.rowsPerPassAtMost;
  constexpr size_t kNamedAtMost = 300, kOrdersAQuery = 500;
  for (auto _ : state) {
    const fs::path run = CopyPrepared(prepared.folder, "baseline");
    sqlite3* tasks = OpenRaw(run / core::kQTasks);
    sqlite3* inv = OpenRaw(run / "qInvm.mdb");
    const auto t0 = Clock::now();
    {
      Statement rows(tasks,
                     "SELECT ResvID, WONum, Part, ResvLine, Refused FROM ResvPending WHERE "
                     "ResvID > ? AND ResvID <= ? ORDER BY ResvID LIMIT " +
                         std::to_string(perPass));
      const std::string ofRun =
          " IN (SELECT WONum FROM ResvPending WHERE ResvID > ? AND ResvID <= ?)";
      Statement open(tasks, "SELECT WONum FROM OpenWO WHERE WONum" + ofRun);
      Statement settled(tasks, "SELECT WONum FROM ResvSettle WHERE WONum" + ofRun);
      Statement lines(
          tasks,
          "SELECT WONum, Part, PartQty FROM WOParts WHERE Inventoried = 1 AND WONum" + ofRun);
      Statement remove(tasks, "DELETE FROM ResvPending WHERE ResvID > ? AND ResvID <= ?");
      Statement settlements(tasks,
                            "SELECT SettleID, WONum, Settle, UserName FROM ResvSettle ORDER BY "
                            "SettleID LIMIT 50");
      Statement items(inv, "SELECT Item FROM qItems");
      Statement stock(inv, "SELECT Item, Sum(QtyOnHand) FROM Inventory GROUP BY Item");
      Statement reserved(inv, "SELECT Item, Sum(Qty) FROM Reserved GROUP BY Item");
      Statement held(inv, "SELECT WONum, Item, Qty FROM Reserved WHERE WONum IN (" +
                              Marks(kOrdersAQuery) + ")");
      Statement update(inv,
                       "UPDATE Reserved SET Qty = ?, ReservedOn = '01/01/2026', ReservedBy = 'x' "
                       "WHERE WONum = ? AND Item = ?");
      Statement insert(inv,
                       "INSERT INTO Reserved (WONum, Item, Qty, ReservedOn, ReservedBy) VALUES "
                       "(?, ?, ?, '01/01/2026', 'x')");
      for (const Prepared::Pass& pass : prepared.passes) {
        Exec(tasks, "BEGIN IMMEDIATE");
        rows.Bind(1, pass.after).Bind(2, pass.last).Drain();
        open.Bind(1, pass.after).Bind(2, pass.last).Drain();
        settled.Bind(1, pass.after).Bind(2, pass.last).Drain();
        lines.Bind(1, pass.after).Bind(2, pass.last).Drain();
        if (&pass == &prepared.passes.back()) settlements.Drain();
        Exec(tasks, "COMMIT");
        Exec(inv, "BEGIN IMMEDIATE");
        if (pass.items.size() > kNamedAtMost) {
          items.Drain();
          stock.Drain();
          reserved.Drain();
        }
        for (size_t at = 0; at < pass.orders.size(); at += kOrdersAQuery) {
          for (size_t i = 0; i < kOrdersAQuery; ++i) {
            const size_t k = std::min(at + i, pass.orders.size() - 1);
            held.Bind(static_cast<int>(i + 1), pass.orders[k]);
          }
          held.Drain();
        }
        for (const Write& w : pass.writes) {
          const double qty = std::stod(w.qty);
          if (w.update) {
            update.Bind(1, qty).Bind(2, w.wo).Bind(3, w.item).Drain();
          } else {
            insert.Bind(1, w.wo).Bind(2, w.item).Bind(3, qty).Drain();
          }
        }
        Exec(inv, "COMMIT");
        Exec(tasks, "BEGIN IMMEDIATE");
        remove.Bind(1, pass.after).Bind(2, pass.last).Drain();
        Exec(tasks, "COMMIT");
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    sqlite3_close(inv);
    sqlite3_close(tasks);
  }
  state.counters["waiting"] = static_cast<double>(prepared.waiting);
  state.counters["written"] = static_cast<double>(prepared.writes.size());
  state.counters["passes"] = static_cast<double>(prepared.passes.size());
}

BENCHMARK(BM_StartHandOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartHandOver_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
