// The generation run on the large demo site (20,000 routines), each beside
// its baseline in bare SQLite. Targets (Release build): each at most 5x its
// baseline.
//   BM_LiveRun          a live run with a look-ahead of 30 days on a copy of
//                       the site's data files (the site was generated up to
//                       today plus 7 days); the approval hooks, the queue
//                       refill and the part reservations are left out.
//   BM_LiveRun_Baseline the same rows (orders, creation records, parts,
//                       attachments, multi-item lines, one routine update
//                       and one counter update per order) written by
//                       prepared statements in one transaction, on another
//                       copy.
//   BM_NothingDue       a second run, with nothing due.
//   BM_NothingDue_Baseline  the active routines joined with their tasks,
//                       read once.
//   BM_LiveRunNotices   the live run with a notice of every order to two
//                       accounts through a mail relay; at most 1.5x
//   BM_LiveRunNotices_Baseline  the same run with the notices off.
//
// The site is made on the first run of a day (about half a minute) and kept
// for the day's later runs: in $PALVERON_BENCH_SITE-<yyyymmdd>, else
// palveron-bench-generation-<yyyymmdd> in the temporary folder.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "approvals/mail.h"
#include "core/approval_hooks.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "generation/run_scheduler.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/demo_site.h"
#include "host/mail_addin.h"
#include "host/mail_queue.h"
#include "jet/database.h"
#include "large_site.h"
#include "program/install_all.h"
#include "support/smtp_server.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Today() {
  return vb::Format(vb::Variant(vb::Today()), "yyyymmdd");
}

fs::path SiteFolder() {
  if (const char* dir = std::getenv("PALVERON_BENCH_SITE"); dir && *dir)
    return std::string(dir) + "-" + Today();
  return fs::temp_directory_path() / ("palveron-bench-generation-" + Today());
}

constexpr const char* kFiles[] = {"QTASKS.MDB", "QWOC.MDB", "QMPARM.MDB"};

// A fresh copy of the site's data files with a look-ahead of 30 days.
fs::path CopyData(const fs::path& site, const std::string& name) {
  jet::CloseAllCached();
  const fs::path to = site / "bench" / name;
  fs::remove_all(to);
  fs::create_directories(to);
  for (const char* f : kFiles) fs::copy_file(site / "data" / f, to / f);
  jet::Database parm((to / "QMPARM.MDB").string());
  parm.Execute("UPDATE WODays SET WODays = 30");
  return to;
}

// A program on the site, its settings loaded, the whole program installed
// but for the queue refill and the approval hooks.
struct Site {
  Site() {
    folder = SiteFolder();
    program = bench::DemoSiteProgram(driver, folder);
    core::Program& p = *program;
    p.RetryLimit = 50;
    InstallAll(p);
    core::LoadSettings(p);
    p.Get<core::StartUpHooks>().loadWOQueue = nullptr;
  }
  // A live run on a fresh copy; its time.
  double LiveRun(const fs::path& data) {
    program->DataFolder = data.string();
    const auto t0 = Clock::now();
    generation::RunScheduler(*program, 0);
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }

  fs::path folder;
  ui::HeadlessDriver driver;
  std::unique_ptr<core::Program> program;
};

Site& TheSite() {
  static Site site;
  return site;
}

// --- The rows a live run writes, read back from its copy for the baseline.

struct Table {
  std::string insert;
  std::vector<std::vector<std::string>> rows;
};

struct Written {
  std::vector<Table> tables;
  long orders = 0;
};

// What a live run wrote: every row of the new orders, and per order one
// update of its routine and one of the counter.
Written WrittenBy(const fs::path& run, long lastNumber) {
  sqlite3* db = nullptr;
  sqlite3_open_v2((run / "QTASKS.MDB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const std::string newer = fmt::format("'{:06}'", lastNumber);
  Written w;
  auto table = [&](const char* name, const char* key) {
    const auto cols =
        bench::ReadRows(db, fmt::format("SELECT name FROM pragma_table_info('{}')", name));
    std::string list, marks;
    for (const auto& c : cols) {
      list += (list.empty() ? "" : ", ") + c[0];
      marks += marks.empty() ? "?" : ", ?";
    }
    Table t{fmt::format("INSERT INTO {} ({}) VALUES ({})", name, list, marks),
            bench::ReadRows(
                db, fmt::format("SELECT {} FROM {} WHERE {} > {}", list, name, key, newer))};
    w.tables.push_back(std::move(t));
  };
  table("OpenWO", "WONum");
  table("Ind_Audit", "WONum");
  table("WOParts", "WONum");
  table("WOAttach", "WONum");
  table("oMultiItem", "miWONum");
  w.orders = static_cast<long>(w.tables[0].rows.size());
  Table routines{
      "UPDATE rTasks SET RoutStart = ?, TimesGen = ?, LastCount = ? WHERE RoutNum = ?",
      bench::ReadRows(db,
                      "SELECT r.RoutStart, r.TimesGen, r.LastCount, r.RoutNum FROM "
                      "OpenWO o JOIN rTasks r ON r.RoutNum = o.RoutNum WHERE o.WONum > " +
                          newer)};
  w.tables.push_back(std::move(routines));
  Table counter{"UPDATE Counters SET WONum = ?",
                bench::ReadRows(db, "SELECT WONum FROM OpenWO WHERE WONum > " + newer)};
  w.tables.push_back(std::move(counter));
  sqlite3_close(db);
  return w;
}

long CounterOf(const fs::path& data) {
  jet::Database tasks((data / "QTASKS.MDB").string());
  return std::stol(core::FieldText(tasks.OpenRecordset("SELECT WONum FROM Counters").Value(0)));
}

// One live run on the first call: its rows, its report and its copy (which
// the second runs then find with nothing due).
struct Reference {
  Reference() {
    Site& s = TheSite();
    data = CopyData(s.folder, "reference");
    const long last = CounterOf(data);
    s.LiveRun(data);
    report = s.program->Get<generation::RunReport>();
    written = WrittenBy(data, last);
  }
  fs::path data;
  generation::RunReport report;
  Written written;
};

Reference& TheReference() {
  static Reference r;
  return r;
}

void Report(benchmark::State& state, const generation::RunReport& r) {
  state.counters["routines"] = static_cast<double>(r.routines);
  state.counters["passes"] = r.passes;
  state.counters["orders"] = static_cast<double>(r.orders);
}

void BM_LiveRun(benchmark::State& state) {
  Site& s = TheSite();
  TheReference();
  for (auto _ : state) {
    const fs::path data = CopyData(s.folder, "live");
    state.SetIterationTime(s.LiveRun(data));
  }
  Report(state, s.program->Get<generation::RunReport>());
}

void BM_LiveRun_Baseline(benchmark::State& state) {
  Site& s = TheSite();
  const Written& w = TheReference().written;
  for (auto _ : state) {
    const fs::path data = CopyData(s.folder, "baseline");
    sqlite3* db = nullptr;
    sqlite3_open_v2((data / "QTASKS.MDB").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 3000);
    const auto t0 = Clock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const Table& t : w.tables) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, t.insert.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        break;
      }
      for (const auto& row : t.rows) {
        for (size_t i = 0; i < row.size(); ++i)
          sqlite3_bind_text(st, static_cast<int>(i + 1), row[i].c_str(), -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    sqlite3_close(db);
  }
  state.counters["orders"] = static_cast<double>(w.orders);
}

void BM_NothingDue(benchmark::State& state) {
  Site& s = TheSite();
  const fs::path data = TheReference().data;
  for (auto _ : state) state.SetIterationTime(s.LiveRun(data));
  Report(state, s.program->Get<generation::RunReport>());
}

void BM_NothingDue_Baseline(benchmark::State& state) {
  const fs::path data = TheReference().data;
  sqlite3* db = nullptr;
  sqlite3_open_v2((data / "QTASKS.MDB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT r.TaskNum, r.RoutNum, r.RoutStart, t.FreqType, t.FreqAmount, "
                     "t.SuspendWO, t.SuspendStart, t.SuspendEnd FROM rTasks r JOIN qTasks t ON "
                     "t.TaskNum = r.TaskNum WHERE r.AutoGen = '1' AND r.RoutSuspend = '0' AND "
                     "t.TaskStatus = '0'",
                     -1, &st, nullptr);
  long rows = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 8; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      ++rows;
    }
    sqlite3_reset(st);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["routines"] = static_cast<double>(rows);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// The live run with the notices on: two accounts told of every order made,
// through the e-mail stand-in and a mail relay on the loopback interface
// (a sink that takes every message). The run queues the notices; the
// queue's sender hands them to the relay in the background.
struct Notices {
  Notices() {
    Site& s = TheSite();
    core::Program& p = *s.program;
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs =
        users.OpenRecordset("Select Top 2 EmpName from EMPS where EMail like '*@*' order by EmpNo");
    for (; !rs.Eof(); rs.MoveNext()) accounts.push_back(core::FieldText(rs.Value(0)));
    auto profile = std::make_shared<host::HostProfile>(p.Profile());
    profile->mail.relayHost = "127.0.0.1";
    profile->mail.relayPort = relay.port();
    profile->mail.tls = host::MailTls::None;
    profile->mail.outboxFolder = (s.folder / "bench" / "outbox").string();
    settings = profile->mail;
    p.Automation().Register(host::kMailProgId,
                            [profile] { return std::make_unique<host::MailStandIn>(profile); });
  }
  // Notices on for a run on `data`, with a sender of the queue.
  void On(const fs::path& data) {
    core::Program& p = *TheSite().program;
    p.MailCLOC = "/mail";
    jet::Database tasks((data / "QTASKS.MDB").string());
    tasks.Execute("Delete from NotifyRules");
    for (const std::string& a : accounts)
      tasks.Execute("Insert into NotifyRules (Account, Rule) values (?, 'CREATED')", {a});
    p.Get<approvals::QueuedMailSender>().sender =
        std::make_unique<host::MailSender>(settings, std::chrono::milliseconds(300));
  }
  void Off() {
    core::Program& p = *TheSite().program;
    p.MailCLOC.clear();
    p.Get<approvals::QueuedMailSender>().sender.reset();
    std::error_code ec;
    fs::remove_all(settings.outboxFolder, ec);
  }
  testing_support::SmtpServer relay;
  host::MailSettings settings;
  std::vector<std::string> accounts;
};

Notices& TheNotices() {
  static Notices n;
  return n;
}

void BM_LiveRunNotices(benchmark::State& state) {
  Site& s = TheSite();
  TheReference();
  Notices& n = TheNotices();
  size_t queued = 0;
  for (auto _ : state) {
    const fs::path data = CopyData(s.folder, "live");
    n.On(data);
    state.SetIterationTime(s.LiveRun(data));
    queued = host::QueuedMailCount(host::MailQueueFolder(n.settings));
    n.Off();
  }
  Report(state, s.program->Get<generation::RunReport>());
  state.counters["accounts"] = static_cast<double>(n.accounts.size());
  state.counters["queued"] = static_cast<double>(queued);
}

// The same run with the notices off.
void BM_LiveRunNotices_Baseline(benchmark::State& state) {
  BM_LiveRun(state);
}

BENCHMARK(BM_LiveRun_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LiveRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NothingDue_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NothingDue)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveRunNotices_Baseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LiveRunNotices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
