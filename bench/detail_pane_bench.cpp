// The detail pane on the large demo site: its immediate stage and its
// deferred stage for 200 orders of every kind (50 requests, 50 routine
// orders with history, 50 multi-item orders, 50 contracted orders); and the
// queue analysis and the activity-health pass over the listed rows. Each
// beside its baseline: the same queries written for SQLite on connections
// opened once.
//
// Targets (Release build): each pane stage at most 3x its baseline, under
// 50 ms per order on average and never over 100 ms ("max_ms"); the
// analysis and the health pass at most 3x a raw read of the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/frmMain.h"
#include "core/settings.h"
#include "large_site.h"
#include "queue/detail_pane.h"
#include "queue/frmQueue.h"
#include "queue/snap.h"

namespace {

using bench::Site;
using bench::TheSite;
using Clock = std::chrono::steady_clock;

// One read-only SQLite connection with the statements of a case.
class Raw {
 public:
  explicit Raw(const std::string& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  }
  ~Raw() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  void Attach(const std::string& file, const char* as) {
    sqlite3_exec(db_, ("ATTACH '" + file + "' AS " + as).c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    statements_.push_back(s);
    return s;
  }
  // Runs a statement with text parameters, reading every column of every
  // row as text; answers the first column of the first row.
  static std::string Run(sqlite3_stmt* s, std::initializer_list<std::string> params) {
    int i = 1;
    for (const std::string& v : params) sqlite3_bind_text(s, i++, v.c_str(), -1, SQLITE_TRANSIENT);
    std::string first;
    bool any = false;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        benchmark::DoNotOptimize(t);
        if (!any && c == 0 && t) first = reinterpret_cast<const char*>(t);
      }
      any = true;
    }
    sqlite3_reset(s);
    return first;
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

struct Order {
  std::string wo, rout, task, type, item;
  bool multi = false;
};

// The 200 orders: 50 of each kind among the listed ones.
const std::vector<Order>& Orders() {
  static const std::vector<Order> orders = [] {
    Raw raw(TheSite().qtasks);
    const char* kinds[] = {
        "RoutNum = 'N/A'",
        "RoutNum <> 'N/A' AND RoutItem <> 'MULTIPLE ITEM TASK' AND Resp <> '1'",
        "RoutItem = 'MULTIPLE ITEM TASK'",
        "Resp = '1'",
    };
    std::vector<Order> all;
    // The large site lists fewer than 50 multi-item orders: more routine
    // orders make up the 200.
    for (int k = 0; k < 5; ++k) {
      const char* kind = kinds[k < 4 ? k : 1];
      const std::string limit =
          k < 4 ? " LIMIT 50" : " LIMIT " + std::to_string(200 - all.size()) + " OFFSET 50";
      const std::string sql =
          std::string(
              "SELECT WONum, RoutNum, TaskNum, RoutType, RoutItem FROM OpenWO WHERE "
              "ReqApproval = '0' AND ") +
          kind + " ORDER BY WONum" + limit;
      sqlite3_stmt* s = raw.Prepare(sql.c_str());
      while (sqlite3_step(s) == SQLITE_ROW) {
        auto text = [s](int c) {
          const unsigned char* t = sqlite3_column_text(s, c);
          return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        all.push_back(
            {text(0), text(1), text(2), text(3), text(4), text(4) == "MULTIPLE ITEM TASK"});
      }
    }
    return all;
  }();
  return orders;
}

void Report(benchmark::State& state, double maxSeconds) {
  state.counters["orders"] = static_cast<double>(Orders().size());
  state.counters["max_ms"] = maxSeconds * 1000;
  state.counters["per_order_ms"] = benchmark::Counter(
      static_cast<double>(Orders().size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times `each` on every order, one iteration being the 200 orders; `before`
// runs untimed ahead of each.
template <class Each, class Before>
void TimeEachOrder(benchmark::State& state, Each each, Before before) {
  double worst = 0;
  for (auto _ : state) {
    double total = 0;
    for (const Order& o : Orders()) {
      before(o);
      const auto t0 = Clock::now();
      each(o);
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      worst = std::max(worst, s);
      total += s;
    }
    state.SetIterationTime(total);
  }
  Report(state, worst);
}

void BM_PaneImmediate(benchmark::State& state) {
  core::Program& p = TheSite().p();
  TimeEachOrder(
      state, [&](const Order& o) { queue::LoadWODetails(p, o.wo); }, [](const Order&) {});
}

void BM_PaneImmediate_Baseline(benchmark::State& state) {
  Site& site = TheSite();
  const bool logs = site.p().Get<core::Settings>().IndLogging;
  Raw q(site.qtasks);
  Raw eq(site.equipment);
  sqlite3_stmt* row = q.Prepare("SELECT * FROM OpenWO WHERE WONum = ?");
  sqlite3_stmt* multi = q.Prepare("SELECT miRoutNum FROM rMultiItem WHERE miRoutNum = ? LIMIT 1");
  sqlite3_stmt* attach = q.Prepare("SELECT count(WONum) FROM WOAttach WHERE WONum = ?");
  sqlite3_stmt* parts = q.Prepare("SELECT sum(PartQty) FROM WOParts WHERE WONum = ?");
  sqlite3_stmt* logCount = q.Prepare("SELECT count(WONum) FROM Ind_Audit WHERE WONum = ?");
  sqlite3_stmt* lastLog = q.Prepare(
      "SELECT max(substr(LogDate, 7, 4) || substr(LogDate, 1, 2) || substr(LogDate, 4, 2)) "
      "FROM Ind_Audit WHERE WONum = ?");
  sqlite3_stmt* desc = eq.Prepare("SELECT e_Desc FROM Equip WHERE e_ID = ?");
  sqlite3_stmt* image = eq.Prepare("SELECT Image FROM Equip WHERE e_ID = ?");
  auto each = [&](const Order& o) {
    Raw::Run(row, {o.wo});
    if (o.multi) Raw::Run(multi, {o.rout});
    Raw::Run(attach, {o.wo});
    Raw::Run(parts, {o.wo});
    if (logs) {
      Raw::Run(logCount, {o.wo});
      Raw::Run(lastLog, {o.wo});
    }
    if (!o.multi && o.type == "EQUIPMENT") {
      Raw::Run(desc, {o.item});
      Raw::Run(image, {o.item});
    }
  };
  TimeEachOrder(state, each, [](const Order&) {});
}

void BM_PaneDeferred(benchmark::State& state) {
  core::Program& p = TheSite().p();
  // The pane the stage reads is filled first, untimed.
  TimeEachOrder(
      state, [&](const Order&) { queue::DetailDeferredStage(p); },
      [&](const Order& o) { queue::LoadWODetails(p, o.wo); });
}

void BM_PaneDeferred_Baseline(benchmark::State& state) {
  Site& site = TheSite();
  Raw w(site.qwoc);
  Raw q(site.qtasks);
  sqlite3_stmt* last = w.Prepare(
      "SELECT max(substr(CloseDate, 7, 4) || substr(CloseDate, 1, 2) || substr(CloseDate, 4, 2)) "
      "FROM WOC WHERE RoutNum = ? AND TaskNum = ? AND CloseType = '0'");
  sqlite3_stmt* count =
      w.Prepare("SELECT count(RoutItem) FROM WOC WHERE RoutType = ? AND RoutItem = ?");
  sqlite3_stmt* items = q.Prepare("SELECT DISTINCT miRoutItem FROM rMultiItem WHERE miRoutNum = ?");
  auto each = [&](const Order& o) {
    if (o.rout != "N/A") {
      Raw::Run(last, {o.rout, o.task});
      Raw::Run(count, {o.type, o.item});
    }
    if (o.multi) Raw::Run(items, {o.rout});
  };
  TimeEachOrder(state, each, [](const Order&) {});
}

void BM_QueueAnalysis(benchmark::State& state) {
  Site& site = TheSite();
  frmQueue& q = site.p().Form<frmQueue>();  // its load computes once
  for (auto _ : state) q.ComputeQueueStatistics();
  state.counters["rows"] = static_cast<double>(site.main().MF1.Rows() - 1);
}

void BM_QueueAnalysis_Baseline(benchmark::State& state) {
  Raw q(TheSite().qtasks);
  sqlite3_stmt* rows = q.Prepare(
      "SELECT WONum, RoutNum, RoutType, AssignTo, Class, Resp, CmpMin, Downtime, EstTime FROM "
      "OpenWO");
  sqlite3_stmt* lines = q.Prepare("SELECT miRoutNum, miResp, miClass FROM rMultiItem");
  for (auto _ : state) {
    Raw::Run(rows, {});
    Raw::Run(lines, {});
  }
}

void BM_HealthPass(benchmark::State& state) {
  Site& site = TheSite();
  frmMain& m = site.main();
  for (auto _ : state) {
    queue::ShowActivityHealth(site.p());
    state.PauseTiming();
    m.menHealth.SetChecked(false);  // paint again next time, not restore
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(m.MF1.Rows() - 1);
}

void BM_HealthPass_Baseline(benchmark::State& state) {
  Raw q(TheSite().qtasks);
  sqlite3_stmt* logs = q.Prepare(
      "SELECT WONum, max(substr(LogDate, 7, 4) || substr(LogDate, 1, 2) || substr(LogDate, 4, 2) "
      "|| substr(LogDate, 11)), count(*) FROM Ind_Audit GROUP BY WONum");
  sqlite3_stmt* generated = q.Prepare("SELECT WONum, WOGenDate FROM OpenWO");
  for (auto _ : state) {
    Raw::Run(logs, {});
    Raw::Run(generated, {});
  }
}

BENCHMARK(BM_PaneImmediate_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneImmediate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneDeferred_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneDeferred)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueAnalysis_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HealthPass_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HealthPass)->Unit(benchmark::kMillisecond);

}  // namespace
