// The lookup editors on the large demo site (about 500,000 closed orders),
// for the project that most closed orders carry:
//   InUseProject  every in-use search of a project delete, in order, until
//                 one finds it (the purchasing add-in's open orders, closed
//                 orders, tasks, open orders), against SQLite alone asking
//                 SELECT 1 ... LIMIT 1 on the same tables in the same run;
//                 at most 2 times its baseline.
//   RenameProject the rename of that project (to another name and back on
//                 alternate passes) in its one transaction, against the same
//                 updates prepared in one SQLite transaction on the same
//                 attached files; at most 1.5 times its baseline.
// The site is bench/large_site.h's; the renames work on copies of its files.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/lookup_editors.h"
#include "core/program.h"
#include "large_site.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOtherName = "BENCH RENAMED PROJECT";

fs::path Purchasing(const fs::path& site) {
  return site / "addindata" / "Purchasing";
}

class Raw {
 public:
  explicit Raw(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
    sqlite3_busy_timeout(db_, 3000);
  }
  ~Raw() {
    for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
  }
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    statements_.push_back(st);
    return st;
  }
  // Binds the texts to ?1, ?2... and steps: true when a row came.
  static bool Run(sqlite3_stmt* st, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error("step failed");
    return rc == SQLITE_ROW;
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

// The project on most closed orders of the site.
std::string BusiestProject(const fs::path& data) {
  Raw db(data / core::kQWoc);
  sqlite3_stmt* st = db.Prepare(
      "SELECT Project FROM WOC WHERE Project <> '' GROUP BY Project ORDER BY count(*) DESC "
      "LIMIT 1");
  if (sqlite3_step(st) != SQLITE_ROW) throw std::runtime_error("no project on closed orders");
  std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_reset(st);
  return name;
}

// The program on the large site, its data folder `data`, with the
// purchasing add-in's folder `purchasing`.
struct Program {
  Program(const fs::path& data, const fs::path& purchasing) {
    program = bench::DemoSiteProgram(driver, bench::LargeSite());
    program->DataFolder = data.string();
    program->PurchDLOC = purchasing.string();
    program->RetryLimit = 1;
  }
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

void BM_InUseProject(benchmark::State& state) {
  const fs::path site = bench::LargeSite();
  Program pr(site / "data", Purchasing(site));
  const std::string project = BusiestProject(site / "data");
  const admin::LookupKind& kind = *admin::FindLookupKind("PJ");
  for (auto _ : state) {
    auto used = admin::FindLookupUse(*pr.program, kind, project);
    if (!used) state.SkipWithError("the busiest project is not found in use");
    benchmark::DoNotOptimize(used);
  }
}
BENCHMARK(BM_InUseProject)->Unit(benchmark::kMillisecond);

void BM_InUseProject_Baseline(benchmark::State& state) {
  const fs::path site = bench::LargeSite();
  const std::string project = BusiestProject(site / "data");
  Raw purch(Purchasing(site) / core::kPurchDb), closed(site / "data" / core::kQWoc),
      tasks(site / "data" / core::kQTasks);
  // The columns compare without regard to case, as the site's tables do.
  sqlite3_stmt* searches[] = {
      purch.Prepare("SELECT 1 FROM ASSOC A, HEADER H WHERE A.ITEMNUMBER = H.ITEMNUMBER AND "
                    "H.STATUS = 'OPEN' AND A.PROJECT = ?1 LIMIT 1"),
      closed.Prepare("SELECT 1 FROM WOC WHERE Project = ?1 LIMIT 1"),
      tasks.Prepare("SELECT 1 FROM qTasks WHERE Project = ?1 LIMIT 1"),
      tasks.Prepare("SELECT 1 FROM OpenWO WHERE Project = ?1 LIMIT 1"),
  };
  for (auto _ : state) {
    bool found = false;
    for (sqlite3_stmt* st : searches) {
      if ((found = Raw::Run(st, {project}))) break;
    }
    if (!found) state.SkipWithError("the busiest project is not found in use");
  }
}
BENCHMARK(BM_InUseProject_Baseline)->Unit(benchmark::kMillisecond);

// Copies of the site's data files and of the purchasing add-in's file.
struct RenameCopy {
  RenameCopy() : project(BusiestProject(bench::LargeSite() / "data")) {
    fs::copy_file(Purchasing(bench::LargeSite()) / core::kPurchDb, copy.dir() / core::kPurchDb);
  }
  bench::DataCopy copy;
  std::string project;
};

void BM_RenameProject(benchmark::State& state) {
  RenameCopy c;
  Program pr(c.copy.dir(), c.copy.dir());
  const admin::LookupKind& kind = *admin::FindLookupKind("PJ");
  bool back = false;
  for (auto _ : state) {
    const std::string from = back ? kOtherName : c.project, to = back ? c.project : kOtherName;
    if (admin::RenameLookupValue(*pr.program, kind, from, to) != admin::RenameResult::Renamed)
      state.SkipWithError("the rename failed");
    back = !back;
  }
}
BENCHMARK(BM_RenameProject)->Unit(benchmark::kMillisecond);

void BM_RenameProject_Baseline(benchmark::State& state) {
  RenameCopy c;
  Raw db(c.copy.dir() / core::kQTasks);
  db.Exec("ATTACH DATABASE '" + (c.copy.dir() / core::kQWoc).string() + "' AS q");
  db.Exec("ATTACH DATABASE '" + (c.copy.dir() / core::kPurchDb).string() + "' AS pc");
  sqlite3_stmt* exists = db.Prepare("SELECT 1 FROM Projects WHERE prjName = ?1 LIMIT 1");
  std::vector<sqlite3_stmt*> updates;
  for (const char* sql : {"UPDATE Projects SET prjName = ?1 WHERE prjName = ?2",
                          "UPDATE qTasks SET Project = ?1 WHERE Project = ?2",
                          "UPDATE OpenWO SET Project = ?1 WHERE Project = ?2",
                          "UPDATE q.WOC SET Project = ?1 WHERE Project = ?2",
                          "UPDATE pc.ASSOC SET PROJECT = ?1 WHERE PROJECT = ?2"})
    updates.push_back(db.Prepare(sql));
  bool back = false;
  for (auto _ : state) {
    const std::string from = back ? kOtherName : c.project, to = back ? c.project : kOtherName;
    db.Exec("BEGIN IMMEDIATE");
    if (Raw::Run(exists, {to})) state.SkipWithError("the new name is taken");
    for (sqlite3_stmt* st : updates) Raw::Run(st, {to, from});
    db.Exec("COMMIT");
    back = !back;
  }
}
BENCHMARK(BM_RenameProject_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
