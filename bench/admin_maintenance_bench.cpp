// The administrator's maintenance on the large demo site, each against
// SQLite alone doing the same work:
// - BM_Backup: the three data files backed up as one set and restored from
//   it (admin::BackupDatabases, admin::RestoreDatabases);
//   BM_Backup_Baseline: plain file copies the same both ways, each copy
//   flushed, given the PRAGMA integrity_check that every backup and every
//   restore makes, and renamed into place, the folder flushed. At most 1.3
//   times.
// - BM_Repair: QWOC, QTASKS, QMPARM and FMAIN compacted
//   (admin::RepairDatabases); BM_Repair_Baseline: VACUUM of each in place.
//   At most 1.3 times.
// - BM_Cleanup: the data clean-up (admin::CleanupDatabase);
//   BM_Cleanup_Baseline: the same statements prepared and run raw. At most
//   2 times.
// Each pass works on its own copy of the site's data files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/frmAdmin.h"
#include "admin/maintenance.h"
#include "core/program.h"
#include "host/profile.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "large_site.h"
#include "ui/constants.h"
#include "ui/headless_driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Seconds since `from` on the steady clock, which changes to the system time do not move; this is
// the unit SetIterationTime expects.
double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// A copy of the site's data files with FMAIN.MDB beside them and an empty
// backup folder.
struct Copy : bench::DataCopy {
  // The base class has already made the folder and copied the data files when this body runs, so
  // dir() can be used here.
  Copy() {
    fs::copy_file(bench::LargeSite() / "app" / core::kFMain, dir() / core::kFMain);
    fs::create_directories(backups());
  }
  fs::path backups() const { return dir() / "backup"; }
};

// A program set up to work on one copy. The cases build it before they start their clock, so its
// construction is not part of the result.
struct ProgramOnCopy {
  explicit ProgramOnCopy(const Copy& copy) {
    // Loaded once and shared by the programs of all passes.
    static const auto profile = std::make_shared<const host::HostProfile>(
        host::LoadHostProfile(host::DemoProfilePath(bench::LargeSite())));
    // Boxes titled "Notice" are answered with Yes and the others with OK, so the maintenance runs
    // through without waiting for anyone.
    driver.OnMsgBox([](const ui::MsgBoxCall& box) -> std::optional<int> {
      return box.Title == "Notice" ? ui::vbYes : ui::vbOK;
    });
    p = std::make_unique<core::Program>(
        core::Program::Config{&driver, profile, bench::LargeSite() / "app", nullptr});
    core::TakeProfile(*p, *profile);
    // Set after TakeProfile, so the copy's folder is the one in force whatever the profile brought
    // along.
    p->DataFolder = copy.dir().string();
    p->RetryLimit = 1;
    frmAdmin& a = p->Form<frmAdmin>();
    // The admin form gets the copy's folders too: Text1 the data folder, Text2 the backup folder.
    a.Text1.SetText(copy.dir().string());
    a.Text2.SetText(copy.backups().string());
    // FMAIN of the copy, not of the shared site.
    a.Command8.SetEnabled(false);
  }
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> p;
};

// Owns one SQLite connection and closes it at the end of its scope. The baselines use braces
// around it to close one file before the next step opens another.
class Raw {
 public:
  explicit Raw(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr))
      throw std::runtime_error("cannot open " + file.string());
    // Registered before any statement runs, so SQL and indexes that depend on these functions work
    // on this connection.
    jet::RegisterFunctions(db_);
    // Waits up to 3 seconds for a locked file before a statement fails.
    sqlite3_busy_timeout(db_, 3000);
  }
  ~Raw() { sqlite3_close(db_); }
  sqlite3* db() const { return db_; }

  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
  }
  // The first column of each row.
  std::vector<std::string> Column(const std::string& sql) {
    // Values are copied out as text, with NULL as an empty string, because SQLite's pointers do
    // not outlive the next step.
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      out.emplace_back(t ? t : "");
    }
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Flushes a file or a folder to disk; `flags` lets the caller add O_DIRECTORY for a folder. It
// throws if the path cannot be opened.
void Sync(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  ::fsync(fd);
  ::close(fd);
}

// --- Backup ----------------------------------------------------------------------

void BM_Backup(benchmark::State& state) {
  // Each pass starts from a fresh copy. With manual time only the span given to SetIterationTime
  // counts, so copying the site and building the program stay out of the result.
  for (auto _ : state) {
    Copy copy;
    ProgramOnCopy on(copy);
    const auto start = Clock::now();
    admin::BackupDatabases(*on.p, copy.dir().string(), copy.backups().string(), true, true, true);
    // Must follow the backup, since it reads the set that the backup has just written.
    admin::RestoreDatabases(*on.p, copy.dir().string(), copy.backups().string(), true, true, true);
    state.SetIterationTime(Seconds(start));
    // Each of the two calls is expected to show one box, the last of them a success. Tested after
    // the time is taken, so the check costs nothing in the result.
    if (on.driver.MsgBoxes().size() != 2 || on.driver.MsgBoxes().back().Title != "Success")
      state.SkipWithError("backup or restore failed");
  }
}
// Three fixed passes, because each one copies the whole set of files first, and that untimed work
// would grow with the pass count.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Copies `from` to `to` as a plain file copy, flushed and checked.
void PlainCheckedCopy(const fs::path& from, const fs::path& to) {
  // Written under a second name in the same folder, so `to` keeps its old content until the new
  // file is complete and checked.
  const fs::path temp = to.string() + ".new";
  fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
  // Flushed before the rename, so the final name never points at data that has not reached the
  // disk.
  Sync(temp, O_RDONLY);
  {
    // The block closes the connection before the file is renamed.
    Raw check(temp);
    // integrity_check answers the single row "ok" for a sound file; anything else throws before
    // `to` is touched.
    if (check.Column("PRAGMA integrity_check") != std::vector<std::string>{"ok"})
      throw std::runtime_error("damaged copy");
  }
  fs::rename(temp, to);
  // The rename changes the folder and not the file, so the folder needs its own flush.
  Sync(to.parent_path(), O_RDONLY | O_DIRECTORY);
}

void BM_Backup_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    Copy copy;
    const auto start = Clock::now();
    const char* names[] = {"QTASKS", "QWOC", "QMPARM"};
    // Three checked copies out, QTASKS.MDB to QTASKS.BAK and so on, then three back from the
    // backups just made.
    for (const char* name : names)
      PlainCheckedCopy(copy.dir() / (std::string(name) + ".MDB"),
                       copy.backups() / (std::string(name) + ".BAK"));
    for (const char* name : names)
      PlainCheckedCopy(copy.backups() / (std::string(name) + ".BAK"),
                       copy.dir() / (std::string(name) + ".MDB"));
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_Backup_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// --- Repair ----------------------------------------------------------------------

void BM_Repair(benchmark::State& state) {
  for (auto _ : state) {
    Copy copy;
    ProgramOnCopy on(copy);
    const auto start = Clock::now();
    admin::RepairDatabases(*on.p);
    state.SetIterationTime(Seconds(start));
    // At least one box must have come, and the last one decides whether the pass counts.
    if (on.driver.MsgBoxes().empty() || on.driver.MsgBoxes().back().Title != "Success")
      state.SkipWithError("the repair failed");
  }
}
BENCHMARK(BM_Repair)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_Repair_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    Copy copy;
    const auto start = Clock::now();
    for (const char* name : {"QWOC", "QTASKS", "QMPARM", "FMAIN"}) {
      // One file at a time: the connection closes at the end of each turn, inside the timed span.
      Raw db(copy.dir() / (std::string(name) + ".MDB"));
      db.Exec("VACUUM");
    }
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_Repair_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// --- Clean-up --------------------------------------------------------------------

void BM_Cleanup(benchmark::State& state) {
  // A fresh copy matters here, because a second clean-up of the same files would find little left
  // to delete.
  for (auto _ : state) {
    Copy copy;
    ProgramOnCopy on(copy);
    const auto start = Clock::now();
    admin::CleanupDatabase(*on.p);
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_Cleanup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_Cleanup_Baseline(benchmark::State& state) {
  static const auto profile = host::LoadHostProfile(host::DemoProfilePath(bench::LargeSite()));
  // The user database is the shared site's own file and not a copy; this baseline only reads from
  // it.
  const fs::path users = fs::path(profile.paths.UserDbFolder) / core::kUserDb;
  for (auto _ : state) {
    Copy copy;
    const auto start = Clock::now();
    {
      Raw woc(copy.dir() / core::kQWoc);
      woc.Column("SELECT count(WONum) FROM WOC");
    }
    {
      Raw t(copy.dir() / core::kQTasks);
      // With no BEGIN around them, each statement commits on its own. The last one turns NULL,
      // empty and blank schedule dates alike into ''.
      for (const char* sql : {
               "DELETE FROM WOParts WHERE WONum NOT IN (SELECT WONum FROM OpenWO)",
               "DELETE FROM WOAttach WHERE WONum NOT IN (SELECT WONum FROM OpenWO)",
               "DELETE FROM Parts WHERE TaskNum NOT IN (SELECT TaskNum FROM qTasks)",
               "DELETE FROM Attach WHERE TaskNum NOT IN (SELECT TaskNum FROM qTasks)",
               "DELETE FROM rMultiItem WHERE miRoutNum NOT IN (SELECT RoutNum FROM rTasks)",
               "DELETE FROM oMultiItem WHERE miWONum NOT IN (SELECT WONum FROM OpenWO)",
               "DELETE FROM OpenWO WHERE RoutNum IS NULL",
               "UPDATE OpenWO SET Downtime = '0' WHERE Downtime IS NULL",
               "UPDATE OpenWO SET CmpMin = '0' WHERE CmpMin IS NULL",
               "UPDATE OpenWO SET EstTime = '0' WHERE EstTime IS NULL",
               "DELETE FROM OpenWO WHERE RoutNum = '#####'",
               "DELETE FROM OpenWO WHERE WONum = '################'",
               "UPDATE OpenWO SET ScheduleDate = '' WHERE trim(ifnull(ScheduleDate, '')) = ''",
           })
        t.Exec(sql);
    }
    {
      Raw w(copy.dir() / core::kQWoc);
      // NULL and '' need separate updates, since NWOProj = '' is not true for NULL.
      for (const char* sql : {"DELETE FROM WOC WHERE RoutNum = '#####'",
                              "DELETE FROM WOC WHERE WONum = '################'",
                              "UPDATE WOC SET NWOProj = '0' WHERE NWOProj IS NULL",
                              "UPDATE WOC SET NWOProj = '0' WHERE NWOProj = ''"})
        w.Exec(sql);
    }
    {
      Raw t(copy.dir() / core::kQTasks);
      // An item with an 'A' order and no 'Y' order has all its orders set to 'N'; an item with
      // both 'A' and 'Y' is left alone. Running it after the 'Y' update below would change the
      // outcome, because that update can remove an item's last 'Y'.
      t.Exec(
          "UPDATE OpenWO SET TSActive = 'N' WHERE RoutItem IN (SELECT RoutItem FROM OpenWO WHERE "
          "TSActive = 'A' AND RoutItem NOT IN (SELECT RoutItem FROM OpenWO WHERE TSActive = "
          "'Y'))");
      // Must come before the next update: an order whose only START row has a blank TimeSpan loses
      // that row here and then its 'Y' there.
      t.Exec("DELETE FROM Ind_Audit WHERE TimeMark = 'START' AND trim(ifnull(TimeSpan, '')) = ''");
      t.Exec(
          "UPDATE OpenWO SET TSActive = 'N' WHERE TSActive = 'Y' AND WONum NOT IN (SELECT WONum "
          "FROM Ind_Audit WHERE TimeMark = 'START')");
    }
    {
      Raw w(copy.dir() / core::kQWoc);
      // Runs after the deletes from WOC above, so the log rows of the orders removed there go as
      // well.
      w.Exec("DELETE FROM cAudit WHERE WONum NOT IN (SELECT WONum FROM WOC)");
    }
    {
      Raw t(copy.dir() / core::kQTasks);
      const std::vector<std::string> accounts =
          t.Column("SELECT DISTINCT Account FROM NotifyRules");
      Raw u(users);
      std::set<std::string> names;
      // The names are read once into a set, so each account costs a lookup in memory and not a
      // query.
      for (const std::string& n : u.Column("SELECT upper(EmpName) FROM EMPS")) names.insert(n);
      for (const std::string& a : accounts) benchmark::DoNotOptimize(names.count(a));
    }
    // Taken after the blocks above have closed their connections, so closing the files is timed
    // too.
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_Cleanup_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
