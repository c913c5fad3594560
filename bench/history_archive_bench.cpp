// Archiving and the bulk deletion of history on a site of benchmark size,
// each against SQLite alone doing the same work in the same run:
// - archiving about 30,000 orders (ArchiveOrders, the making of the archive
//   file included) against the same rows moved by SQLite alone in the same
//   batches (INSERT ... SELECT into the attached archive, DELETE), into an
//   archive made beforehand and not timed; at most 3 times the raw time;
// - deleting the first year of history (BulkDeleteHistory) against the same
//   DELETE statements run raw; at most 3 times.
//
// The large demo site is the benchmarks' shared one (bench/large_site.h);
// each pass works on copies of its data files, the two sides on copies of
// their own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/demo.h"
#include "core/program.h"
#include "history/archive.h"
#include "history/frmBulkDelete.h"
#include "host/profile.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "large_site.h"
#include "ui/constants.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;

// About this many orders are archived.
constexpr long kArchived = 30000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// SQLite alone on a copy's QWOC, with the program's SQL functions (the raw
// side reads close dates through the same function as the program).
class Raw {
 public:
  explicit Raw(const fs::path& qwoc) {
    if (sqlite3_open_v2(qwoc.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr))
      throw std::runtime_error("cannot open QWOC");
    jet::RegisterFunctions(db_);
    sqlite3_busy_timeout(db_, 3000);
  }
  ~Raw() { sqlite3_close(db_); }

  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
  }
  // Runs `sql` with `texts` bound to ?1, ?2...; a SELECT's first column of
  // each row is added to `out`.
  void Run(const std::string& sql, const std::vector<std::string>& texts, double date,
           std::vector<std::string>* out = nullptr) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    int i = 1;
    for (const std::string& t : texts) sqlite3_bind_text(st, i++, t.c_str(), -1, SQLITE_TRANSIENT);
    for (; i <= sqlite3_bind_parameter_count(st); ++i) sqlite3_bind_double(st, i, date);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (out) out->push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
};

constexpr const char* kTables[] = {"WOC", "cParts", "cAttach", "cAudit"};

// The raw archive: the copy emptied (not timed), then the numbers moved
// batch by batch. Answers the time the moves took.
double RawArchive(const fs::path& dir, double cutOff) {
  Raw raw(dir / core::kQWoc);
  const fs::path archive = dir / "RAW.MDB";
  raw.Exec("VACUUM INTO '" + archive.string() + "'");
  {
    Raw copy(archive);
    copy.Exec("BEGIN");
    for (const char* t : kTables) copy.Exec(std::string("DELETE FROM ") + t);
    copy.Exec("COMMIT");
  }
  const auto moves = Clock::now();
  std::vector<std::string> numbers;
  raw.Run("SELECT DISTINCT WONum FROM WOC WHERE jet_storeddate(CloseDate) < ?", {}, cutOff,
          &numbers);
  raw.Exec("ATTACH DATABASE '" + archive.string() + "' AS a");
  for (size_t first = 0; first < numbers.size(); first += history::kArchiveBatch) {
    const size_t last = std::min(numbers.size(), first + history::kArchiveBatch);
    const std::vector<std::string> batch(numbers.begin() + first, numbers.begin() + last);
    std::string in = "(";
    for (size_t i = 0; i < batch.size(); ++i) in += i ? ", ?" : "?";
    in += ")";
    raw.Exec("BEGIN IMMEDIATE");
    for (const char* t : kTables)
      raw.Run(
          std::string("INSERT INTO a.") + t + " SELECT * FROM main." + t + " WHERE WONum IN " + in,
          batch, 0);
    for (const char* t : kTables)
      raw.Run(std::string("DELETE FROM main.") + t + " WHERE WONum IN " + in, batch, 0);
    raw.Exec("COMMIT");
  }
  const double moved = Seconds(moves);
  raw.Exec("DETACH DATABASE a");
  return moved;
}

// The close date before which about kArchived orders were closed.
vb::Date CutOffFor(long orders) {
  std::vector<std::string> dates;
  Raw raw(bench::LargeSite() / "data" / core::kQWoc);
  raw.Run(
      "SELECT jet_storeddate(CloseDate) FROM WOC WHERE jet_storeddate(CloseDate) IS NOT NULL "
      "ORDER BY 1 LIMIT 1 OFFSET " +
          std::to_string(orders),
      {}, 0, &dates);
  if (dates.empty()) throw std::runtime_error("the site has too little history");
  return vb::Date{std::stod(dates[0])};
}

std::unique_ptr<core::Program> ProgramOn(const fs::path& dir, ui::HeadlessDriver& driver) {
  static const auto profile = std::make_shared<const host::HostProfile>(
      host::LoadHostProfile(host::DemoProfilePath(bench::LargeSite())));
  auto p = std::make_unique<core::Program>(
      core::Program::Config{&driver, profile, bench::LargeSite() / "app", nullptr});
  core::TakeProfile(*p, *profile);
  p->DataFolder = dir.string();
  p->RetryLimit = 1;
  return p;
}

// The program's time is reported; the raw time and the ratio are counters,
// and so is the ratio of the moves alone (the program's time after its
// archive file is made, its first batch counted as the average batch). The
// two sides alternate which goes first.
void BM_ArchiveAgainstRawSqlite(benchmark::State& state) {
  const vb::Date cutOff = CutOffFor(kArchived);
  double ours = 0, raw = 0, ourMoves = 0;
  long moved = 0;
  for (auto _ : state) {
    bench::DataCopy forOurs, forRaw;
    ui::HeadlessDriver driver;
    auto p = ProgramOn(forOurs.dir(), driver);
    moved = history::CountArchivable(*p, cutOff);
    jet::CloseAllCached();
    for (int turn = 0; turn < 2; ++turn) {
      const auto start = Clock::now();
      if ((turn == 0) == (state.iterations() % 2 == 0)) {
        std::vector<Clock::time_point> batches;
        history::ArchiveOrders(*p, cutOff, (forOurs.dir() / "ARCHIVE.MDB").string(),
                               [&] { batches.push_back(Clock::now()); });
        const double t = Seconds(start);
        state.SetIterationTime(t);
        ours += t;
        if (batches.size() > 1) {
          const double n = static_cast<double>(batches.size());
          ourMoves +=
              std::chrono::duration<double>(batches.back() - batches.front()).count() * n / (n - 1);
        }
      } else {
        raw += RawArchive(forRaw.dir(), cutOff.serial);
      }
      jet::CloseAllCached();
    }
  }
  state.counters["orders"] = static_cast<double>(moved);
  state.counters["raw_ms"] = 1000 * raw / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / raw;
  state.counters["moves_ratio"] = ourMoves / raw;
}
BENCHMARK(BM_ArchiveAgainstRawSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

void BM_BulkDeleteYearAgainstRawSqlite(benchmark::State& state) {
  const vb::Date day = CutOffFor(0);
  const vb::Date yearOn{day.serial + 365};
  const std::string stored = vb::Format(vb::Variant(yearOn), "mm/dd/yyyy");
  double ours = 0, raw = 0;
  for (auto _ : state) {
    bench::DataCopy forOurs, forRaw;
    ui::HeadlessDriver driver;
    driver.OnMsgBox([](const ui::MsgBoxCall& box) -> std::optional<int> {
      return box.Title == "Warning!" ? ui::vbYes : ui::vbOK;
    });
    auto p = ProgramOn(forOurs.dir(), driver);
    for (int turn = 0; turn < 2; ++turn) {
      const auto start = Clock::now();
      if ((turn == 0) == (state.iterations() % 2 == 0)) {
        history::BulkDeleteHistory(*p, stored, true);
        const double t = Seconds(start);
        state.SetIterationTime(t);
        ours += t;
      } else {
        Raw db(forRaw.dir() / core::kQWoc);
        db.Exec("BEGIN IMMEDIATE");
        for (const char* lines : {"cParts", "cAttach", "cAudit"})
          db.Run(std::string("DELETE FROM ") + lines +
                     " WHERE WONum IN (SELECT WONum FROM WOC WHERE jet_storeddate(CloseDate) < ?)"
                     " AND WONum NOT IN (SELECT WONum FROM WOC WHERE jet_storeddate(CloseDate) "
                     ">= ? OR jet_storeddate(CloseDate) IS NULL)",
                 {}, yearOn.serial);
        db.Run("DELETE FROM WOC WHERE jet_storeddate(CloseDate) < ?", {}, yearOn.serial);
        db.Exec("COMMIT");
        raw += Seconds(start);
      }
      jet::CloseAllCached();
    }
  }
  state.counters["raw_ms"] = 1000 * raw / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_BulkDeleteYearAgainstRawSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace
