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
//   BM_StartHandOver_Baseline the same reads (the waiting rows, their open
//                             orders and settlements, the orders' lines; the
//                             add-in's items, stock and reservations) and the
//                             same writes (each reservation that changed,
//                             updated or added, in one transaction; the
//                             waiting rows removed, in another) by prepared
//                             statements in bare SQLite, on another copy.
// The copies are made once, in the temporary folder, and copied afresh for
// each iteration; only the work itself is timed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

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

std::vector<std::vector<std::string>> Rows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      row.emplace_back(t ? t : "");
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return rows;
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
    for (const auto& r : Rows(inv, "SELECT Item FROM qItems ORDER BY Item")) items.push_back(r[0]);
    Exec(inv, "UPDATE Inventory SET QtyOnHand = QtyOnHand + 1000");
    Exec(tasks, "BEGIN");
    const auto bare =
        Rows(tasks,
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
    waiting = std::stol(Rows(tasks, "SELECT Count(*) FROM ResvPending")[0][0]);
    sqlite3_close(tasks);
    // The add-in's own column, table and index, as its first call makes them.
    {
      host::InventoryStandIn addin(
          std::make_shared<host::HostProfile>(TheProgram().program->Profile()), nullptr);
      addin.SetOverride(folder.string(), TheProgram().program->Profile().constants.overrideKey);
      const auto held = Rows(inv, "SELECT WONum, Item, Qty FROM Reserved LIMIT 1");
      std::vector<std::string> same{held[0][0] + kDot + held[0][1] + kDot + held[0][2]};
      bool monthFirst = true;
      addin.AddReserved(same, monthFirst, TheProgram().program->Profile().constants.reservationKey);
    }
    std::map<std::pair<std::string, std::string>, std::pair<int, std::string>> before;
    for (const auto& r : Rows(inv, "SELECT WONum, Item, Qty FROM Reserved")) {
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
    for (const auto& r : Rows(after, "SELECT WONum, Item, Qty FROM Reserved")) {
      const auto b = before.find({r[0], r[1]});
      if (b != before.end() && b->second.first == 1 && b->second.second == r[2]) continue;
      writes.push_back({b != before.end() && b->second.first == 1, r[0], r[1], r[2]});
    }
    sqlite3_close(after);
    sqlite3* left = OpenRaw(reference / core::kQTasks);
    leftWaiting = std::stol(Rows(left, "SELECT Count(*) FROM ResvPending")[0][0]);
    sqlite3_close(left);
  }
  fs::path folder;
  long waiting = 0;
  long leftWaiting = 0;
  std::vector<Write> writes;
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

long Drain(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  const long rows = bench::Drain(st);
  sqlite3_finalize(st);
  return rows;
}

void BM_StartHandOver_Baseline(benchmark::State& state) {
  const Prepared& prepared = ThePrepared();
  for (auto _ : state) {
    const fs::path run = CopyPrepared(prepared.folder, "baseline");
    sqlite3* tasks = OpenRaw(run / core::kQTasks);
    sqlite3* inv = OpenRaw(run / "qInvm.mdb");
    const auto t0 = Clock::now();
    Exec(tasks, "BEGIN");
    Drain(tasks, "SELECT ResvID, WONum, Part, ResvLine, Refused FROM ResvPending ORDER BY ResvID");
    Drain(tasks, "SELECT WONum FROM OpenWO WHERE WONum IN (SELECT WONum FROM ResvPending)");
    Drain(tasks, "SELECT WONum FROM ResvSettle WHERE WONum IN (SELECT WONum FROM ResvPending)");
    Drain(tasks,
          "SELECT WONum, Part, PartQty, Inventoried FROM WOParts WHERE WONum IN (SELECT WONum FROM "
          "ResvPending)");
    Exec(tasks, "COMMIT");
    Exec(inv, "BEGIN IMMEDIATE");
    Drain(inv, "SELECT Item FROM qItems");
    Drain(inv, "SELECT Item, Sum(QtyOnHand) FROM Inventory GROUP BY Item");
    Drain(inv, "SELECT WONum, Item, Qty FROM Reserved");
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(inv,
                       "UPDATE Reserved SET Qty = ?, ReservedOn = '01/01/2026', ReservedBy = 'x' "
                       "WHERE WONum = ? AND Item = ?",
                       -1, &update, nullptr);
    sqlite3_prepare_v2(inv,
                       "INSERT INTO Reserved (WONum, Item, Qty, ReservedOn, ReservedBy) VALUES (?, "
                       "?, ?, '01/01/2026', 'x')",
                       -1, &insert, nullptr);
    for (const Write& w : prepared.writes) {
      sqlite3_stmt* st = w.update ? update : insert;
      const int q = w.update ? 1 : 3;
      const int first = w.update ? 2 : 1;
      sqlite3_bind_double(st, q, std::stod(w.qty));
      sqlite3_bind_text(st, first, w.wo.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, first + 1, w.item.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(update);
    sqlite3_finalize(insert);
    Exec(inv, "COMMIT");
    Exec(tasks, "BEGIN IMMEDIATE");
    Exec(tasks, "DELETE FROM ResvPending WHERE ResvID <= (SELECT Max(ResvID) FROM ResvPending)");
    Exec(tasks, "COMMIT");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    sqlite3_close(inv);
    sqlite3_close(tasks);
  }
  state.counters["waiting"] = static_cast<double>(prepared.waiting);
  state.counters["written"] = static_cast<double>(prepared.writes.size());
}

BENCHMARK(BM_StartHandOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartHandOver_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
