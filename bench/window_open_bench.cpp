// Opening and closing the program's main windows on the large demo site
// under the Qt driver (offscreen), each against the same window's queries
// run raw:
//   BM_OpenWindow/<form>           the main window's button clicked, the
//                                  window shown, its first events run, closed
//   BM_OpenWindow_Baseline/<form>  the reads the opening made, captured from
//                                  SQLite as they ran (with their bound
//                                  values), each stepped to its end on plain
//                                  connections with the same files attached
//   BM_OpenWindow/frmMain          the program started on a queue of about
//                                  44,000 orders, the main window shown
//   BM_OpenWindow_Baseline/frmMain the reads of that start-up
//   BM_StartUpQueue                the same start-up, against
//   BM_StartUpQueue_Baseline       its queue read alone (the statement
//                                  that reads the grid's orders)
// Target: each window at most 2x its baseline (Release build). A window
// whose reads take a millisecond or two cannot meet it: making its widgets
// alone takes 10 to 40 ms; it is enough that it opens within a tenth of a
// second. The label names the window that showed.
//
// Every SQLite connection the program opens gets a statement trace (an
// automatic extension); while a capture runs it records the statements that
// read. A read that needs what the program made on its own connection (a
// temporary table) cannot run raw: the baseline counts it as "skipped".
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTimer>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/startup.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "large_site.h"
#include "program/install_all.h"
#include "qt_app.h"
#include "qtui/qt_driver.h"

namespace {

// --- Capturing the reads ---------------------------------------------------

struct Read {
  std::string sql;                                            // with its bound values
  std::string file;                                           // the connection's main file
  std::vector<std::pair<std::string, std::string>> attached;  // name, file
};

std::vector<Read>* captureSink = nullptr;

bool IsRead(const char* sql) {
  while (*sql && std::isspace(static_cast<unsigned char>(*sql))) ++sql;
  auto starts = [sql](const char* word) {
    for (size_t i = 0; word[i]; ++i) {
      if (std::toupper(static_cast<unsigned char>(sql[i])) != word[i]) return false;
    }
    return true;
  };
  return starts("SELECT") || starts("WITH");
}

int TraceRead(unsigned, void*, void* p, void*) {
  if (!captureSink) return 0;
  auto* st = static_cast<sqlite3_stmt*>(p);
  if (!sqlite3_stmt_readonly(st) || !IsRead(sqlite3_sql(st))) return 0;
  sqlite3* db = sqlite3_db_handle(st);
  char* expanded = sqlite3_expanded_sql(st);
  if (!expanded) return 0;
  Read r{expanded, sqlite3_db_filename(db, "main"), {}};
  sqlite3_free(expanded);
  for (int i = 2; const char* name = sqlite3_db_name(db, i); ++i) {
    const char* file = sqlite3_db_filename(db, name);
    r.attached.emplace_back(name, file ? file : "");
  }
  captureSink->push_back(std::move(r));
  return 0;
}

int InstallTrace(sqlite3* db, const char**, const void*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, TraceRead, nullptr);
  return SQLITE_OK;
}

class Capture {
 public:
  explicit Capture(std::vector<Read>& into) { captureSink = &into; }
  ~Capture() { captureSink = nullptr; }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
};

// The captured reads prepared on plain connections, one per main file and
// set of attached files, with the layer's SQL functions.
class Replay {
 public:
  explicit Replay(const std::vector<Read>& reads) {
    for (const Read& r : reads) {
      std::string key = r.file;
      for (const auto& [name, file] : r.attached) key += "|" + name + "=" + file;
      std::unique_ptr<bench::Raw>& raw = raws_[key];
      if (!raw) {
        raw = std::make_unique<bench::Raw>(r.file);
        jet::RegisterFunctions(raw->db);
        for (const auto& [name, file] : r.attached) {
          char* sql = sqlite3_mprintf("ATTACH %Q AS \"%w\"",
                                      file.empty() ? ":memory:" : file.c_str(), name.c_str());
          sqlite3_exec(raw->db, sql, nullptr, nullptr, nullptr);
          sqlite3_free(sql);
        }
      }
      if (sqlite3_stmt* st = raw->Prepare(r.sql)) {
        statements_.push_back(st);
      } else {
        raw->statements.pop_back();
        ++skipped_;
      }
    }
  }
  long Run() {
    long rows = 0;
    for (sqlite3_stmt* st : statements_) rows += bench::Drain(st);
    return rows;
  }
  long statements() const { return static_cast<long>(statements_.size()); }
  long skipped() const { return skipped_; }

 private:
  std::map<std::string, std::unique_ptr<bench::Raw>> raws_;
  std::vector<sqlite3_stmt*> statements_;
  long skipped_ = 0;
};

// --- The program under the Qt driver ---------------------------------------

// The Qt driver, with nobody at the screen: a message box takes its safe
// answer at once, and each window shown over the main window is closed once
// its first events have run.
class BenchDriver : public qtui::QtDriver {
 public:
  void ShowForm(ui::Form& form, bool modal, ui::Form* owner) override {
    if (closing && form.Name() != "frmMain") {
      live_.insert(&form);
      if (shownFirst.empty()) shownFirst = form.Name();
      ui::Form* f = &form;
      QTimer::singleShot(0, [this, f] {
        bench::Settle();
        if (live_.count(f) && !f->IsUnloaded()) ui::Unload(*f);
      });
    }
    QtDriver::ShowForm(form, modal, owner);
  }
  void FormDestroyed(ui::Form& form) override {
    live_.erase(&form);
    QtDriver::FormDestroyed(form);
  }
  // Closes what is still open over the main window.
  void CloseAll() {
    for (ui::Form* f : std::vector<ui::Form*>(live_.begin(), live_.end())) {
      if (live_.count(f) && !f->IsUnloaded()) ui::Unload(*f);
    }
    bench::Settle();
  }

  bool closing = false;
  std::string shownFirst;
  std::set<std::string> messages;

 protected:
  int ShowMsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    messages.insert(title + ": " + prompt);
    switch (buttons & 7) {
      case ui::vbOKOnly:
        return ui::vbOK;
      case 2:
        return ui::vbAbort;
      case ui::vbYesNo:
        return ui::vbNo;
      default:
        return ui::vbCancel;
    }
  }
  std::string ShowInputBox(const std::string&, const std::string&, const std::string&, int,
                           int) override {
    return {};
  }

 private:
  std::set<ui::Form*> live_;
};

QApplication& App() {
  return bench::QtApp("window_open_bench");
}

// The program started on the large site under the Qt driver, the main
// window shown with its queue.
struct QtProgram {
  QtProgram() {
    const std::filesystem::path folder = bench::LargeSite();
    program = bench::SiteProgram(driver, folder);
    core::Program& p = *program;
    driver.closing = true;
    bench::StartUnderQt(p, driver, folder / "bench-window-instance.lock");
    driver.closing = false;
  }
  ~QtProgram() { bench::EndProgram(program); }
  bool appMade = (App(), true);  // before the driver
  BenchDriver driver;
  std::unique_ptr<core::Program> program;
};

// --- The windows -----------------------------------------------------------

struct Window {
  const char* form;
  ui::CommandButton frmMain::*button;
};

const Window kWindows[] = {
    {"frmCalSched", &frmMain::Command28},     {"frmBalance", &frmMain::Command24},
    {"frmReports", &frmMain::Command7},       {"frmCharts", &frmMain::Command25},
    {"frmTaskMgr", &frmMain::Command4},       {"frmRoutineMgr", &frmMain::Command9},
    {"frmAdmin", &frmMain::Command16},        {"frmApprovals", &frmMain::Command31},
    {"frmPredictive", &frmMain::Command29},   {"frmChartPerform", &frmMain::Command30},
    {"frmMetRecord", &frmMain::Command5},     {"frmSetDays", &frmMain::Command6},
    {"frmWorkList", &frmMain::Command23},     {"frmWorkRequest", &frmMain::Command10},
    {"frmBulkPrint", &frmMain::Command1},     {"frmSearch", &frmMain::Command3},
    {"frmDashBoard", &frmMain::cmdDashboard}, {"frmQueue", &frmMain::cmdFuture},
    {"frmFilter", &frmMain::cmdFilter},       {"frmActiveTS", &frmMain::cmdTS},
};

QtProgram& Started() {
  static QtProgram program;
  return program;
}

std::map<std::string, std::vector<Read>>& Reads() {
  static std::map<std::string, std::vector<Read>> reads;
  return reads;
}

void OpenAndClose(const Window& w) {
  QtProgram& q = Started();
  frmMain& m = q.program->Form<frmMain>();
  ui::CommandButton& b = m.*w.button;
  q.driver.closing = true;
  b.Fire(b.Click);
  bench::Settle();
  q.driver.CloseAll();
  q.driver.closing = false;
}

void CaptureWindow(const Window& w) {
  if (Reads().count(w.form)) return;
  std::vector<Read> reads;
  {
    Capture capture(reads);
    OpenAndClose(w);
  }
  Reads()[w.form] = std::move(reads);
}

void BM_OpenWindow(benchmark::State& state, const Window* w) {
  QtProgram& q = Started();
  OpenAndClose(*w);  // the first opening reads what later ones find cached
  CaptureWindow(*w);
  q.driver.shownFirst.clear();
  q.driver.messages.clear();
  for (auto _ : state) OpenAndClose(*w);
  state.SetLabel(q.driver.shownFirst.empty() ? "no window" : q.driver.shownFirst);
  for (const std::string& message : q.driver.messages)
    std::fprintf(stderr, "%s: %s\n", w->form, message.c_str());
}

void BM_OpenWindow_Baseline(benchmark::State& state, const Window* w) {
  Started();
  CaptureWindow(*w);
  Replay replay(Reads()[w->form]);
  long rows = 0;
  for (auto _ : state) rows = replay.Run();
  state.counters["statements"] = static_cast<double>(replay.statements());
  state.counters["skipped"] = static_cast<double>(replay.skipped());
  state.counters["rows"] = static_cast<double>(rows);
}

// The start-up: the program made, started and shown, then taken down
// outside the timing.
std::vector<Read>& StartUpReads() {
  static std::vector<Read> reads = [] {
    std::vector<Read> r;
    Capture capture(r);
    QtProgram program;
    return r;
  }();
  return reads;
}

void BM_OpenMainWindow(benchmark::State& state) {
  App();
  StartUpReads();
  long rows = 0;
  for (auto _ : state) {
    auto program = std::make_unique<QtProgram>();
    state.PauseTiming();
    rows = program->program->Form<frmMain>().MF1.Rows();
    program.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The start-up's read of the queue: the statement that reads the columns of
// the main window's grid from OpenWO.
std::vector<Read> QueueReads() {
  std::vector<Read> reads;
  for (const Read& r : StartUpReads()) {
    if (r.sql.find(R"("WONum", "Priority", "WOGenDate", "wStat")") != std::string::npos)
      reads.push_back(r);
  }
  return reads;
}

void BM_StartUpQueue_Baseline(benchmark::State& state) {
  Replay replay(QueueReads());
  long rows = 0;
  for (auto _ : state) rows = replay.Run();
  state.counters["statements"] = static_cast<double>(replay.statements());
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_OpenMainWindow_Baseline(benchmark::State& state) {
  Replay replay(StartUpReads());
  long rows = 0;
  for (auto _ : state) rows = replay.Run();
  state.counters["statements"] = static_cast<double>(replay.statements());
  state.counters["skipped"] = static_cast<double>(replay.skipped());
  state.counters["rows"] = static_cast<double>(rows);
}

[[maybe_unused]] const bool registered = [] {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&InstallTrace));
  benchmark::RegisterBenchmark("BM_OpenWindow/frmMain", BM_OpenMainWindow)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("BM_OpenWindow_Baseline/frmMain", BM_OpenMainWindow_Baseline)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_StartUpQueue", BM_OpenMainWindow)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("BM_StartUpQueue_Baseline", BM_StartUpQueue_Baseline)
      ->Unit(benchmark::kMillisecond);
  for (const Window& w : kWindows) {
    benchmark::RegisterBenchmark((std::string("BM_OpenWindow/") + w.form).c_str(), BM_OpenWindow,
                                 &w)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_OpenWindow_Baseline/") + w.form).c_str(),
                                 BM_OpenWindow_Baseline, &w)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
