// The large demo site with the program started on it, as the benchmarks of
// the main window's lists use it: made on the first run (about half a
// minute) and kept for the next ones, in $PALVERON_BENCH_SITE, else
// palveron-bench-large-demo in the temporary folder. And the plain SQLite
// side of their baselines.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/demo.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/startup.h"
#include "host/demo_site.h"
#include "host/profile.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"

namespace bench {

inline std::filesystem::path LargeSiteFolder() {
  if (const char* dir = std::getenv("PALVERON_BENCH_SITE"); dir && *dir) return dir;
  return std::filesystem::temp_directory_path() / "palveron-bench-large-demo";
}

// A program on the demo site in `folder` with `driver` (the headless one or
// Qt's) and the hand-over of its profile.
inline std::unique_ptr<core::Program> SiteProgram(ui::Driver& driver,
                                                  const std::filesystem::path& folder) {
  core::Program::Config config;
  config.driver = &driver;
  config.profile =
      std::make_shared<host::HostProfile>(host::LoadHostProfile(host::DemoProfilePath(folder)));
  config.appFolder = folder / "app";
  auto program = std::make_unique<core::Program>(std::move(config));
  core::TakeProfile(*program, program->Profile());
  return program;
}

// A program on a demo site in `folder` (made there first when missing, as a
// large site) with the headless driver and the hand-over of its profile.
inline std::unique_ptr<core::Program> DemoSiteProgram(ui::HeadlessDriver& driver,
                                                      const std::filesystem::path& folder) {
  if (!host::DemoSiteExists(folder)) admin::MakeDemoSite(folder, host::DemoSize::Large);
  driver.SetFailureHandler([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  return SiteProgram(driver, folder);
}

// A program on the large site with every subsystem installed but without
// its start-up, for a benchmark that runs report bodies: the site's data
// folder, an administrator, dates month first.
inline std::unique_ptr<core::Program> LargeSiteReportProgram(ui::HeadlessDriver& driver);

// The program as start-up leaves it on the large site.
struct StartedLargeSite {
  StartedLargeSite() : folder(LargeSiteFolder()) {
    program = DemoSiteProgram(driver, folder);
    core::Program& p = *program;
    p.Get<core::StartUpState>().instanceLockFile = folder / "bench-instance.lock";
    InstallAll(p);
    core::clsMain(p).M_Execute();
    driver.AdvanceTime(10);
  }
  core::Program& p() { return *program; }
  // A database file of the site's data folder.
  std::string Data(const char* file) const { return (folder / "data" / file).string(); }

  std::filesystem::path folder;
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

// The started large site with the paths of its main files, shared by the
// benchmarks of the queue and the detail pane.
struct Site : StartedLargeSite {
  Site()
      : qtasks(Data("QTASKS.MDB")),
        qwoc(Data("QWOC.MDB")),
        equipment((folder / "addindata" / "Equipment" / "qEInfo.mdb").string()),
        inventory((folder / "addindata" / "Inventory" / "qInvm.mdb").string()) {}
  frmMain& main() { return program->Form<frmMain>(); }

  std::string qtasks, qwoc, equipment, inventory;
};

inline Site& TheSite() {
  static Site site;
  return site;
}

// The large site's folder, made on the first call when missing.
inline const std::filesystem::path& LargeSite() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path f = LargeSiteFolder();
    if (!host::DemoSiteExists(f)) admin::MakeDemoSite(f, host::DemoSize::Large);
    return f;
  }();
  return folder;
}

// The large site's busiest due date among its open orders not waiting for
// approval (today when it has none), where a calendar's grid holds its
// densest weeks; read once.
inline vb::Date BusiestDueDay() {
  static const vb::Date day = [] {
    jet::Database db((LargeSite() / "data" / "QTASKS.MDB").string());
    jet::Recordset rs = db.OpenRecordset(
        "Select Top 1 DueOn, Count(*) as N from OpenWO where ReqApproval = '0' group by DueOn "
        "order by Count(*) desc");
    const auto date = vb::ParseDate(core::FieldText(rs["DueOn"]), vb::DateOrder::MonthFirst);
    return date ? *date : vb::Today();
  }();
  return day;
}

// Today as BusiestDueDay(), until vb::ResetClock.
inline void SetClockToBusiestDay() {
  const vb::Date day = BusiestDueDay();
  vb::SetClock([day] { return day; });
}

inline std::unique_ptr<core::Program> LargeSiteReportProgram(ui::HeadlessDriver& driver) {
  auto program = DemoSiteProgram(driver, LargeSite());
  core::Program& p = *program;
  InstallAll(p);
  p.DataFolder = (LargeSite() / "data").string();
  p.UserInfo.AccessLevel = "2";
  p.MonthFirst = true;
  return program;
}

// Copies of the large site's data files (QTASKS, QWOC, QMPARM) for one
// pass of a benchmark that changes them; removed with the object.
class DataCopy {
 public:
  DataCopy() {
    static int copies = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("palveron_bench_data_" + std::to_string(::getpid()) + "_" + std::to_string(++copies));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (const char* name : {core::kQTasks, core::kQWoc, core::kQMParm})
      std::filesystem::copy_file(LargeSite() / "data" / name, dir_ / name);
  }
  ~DataCopy() {
    jet::CloseAllCached();
    std::filesystem::remove_all(dir_);
  }
  DataCopy(const DataCopy&) = delete;
  DataCopy& operator=(const DataCopy&) = delete;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Every row of `sql` on a raw connection, each column as text ("" for
// NULL).
inline std::vector<std::vector<std::string>> ReadRows(sqlite3* db, const std::string& sql) {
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

// Steps a statement to its end, touching every column as text, and resets
// it; answers the number of rows.
inline long Drain(sqlite3_stmt* st) {
  long rows = 0;
  const int cols = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    ++rows;
  }
  sqlite3_reset(st);
  return rows;
}

// A read-only connection and the statements prepared on it, finalized and
// closed together.
struct Raw {
  explicit Raw(const std::string& file) {
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  }
  ~Raw() {
    for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
    sqlite3_close(db);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    statements.push_back(st);
    return st;
  }
  sqlite3* db = nullptr;
  std::vector<sqlite3_stmt*> statements;
};

// A baseline: one statement on the large site's QTASKS, read to its end on
// every iteration; `setup` (an ATTACH, say) runs on the connection first.
inline void RunBaseline(benchmark::State& state, const std::string& sql,
                        const std::string& setup = {}) {
  Raw raw((LargeSite() / "data" / "QTASKS.MDB").string());
  if (!setup.empty()) sqlite3_exec(raw.db, setup.c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* st = raw.Prepare(sql);
  if (!st) {
    state.SkipWithError(sqlite3_errmsg(raw.db));
    return;
  }
  long rows = 0;
  for (auto _ : state) rows = Drain(st);
  state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace bench
