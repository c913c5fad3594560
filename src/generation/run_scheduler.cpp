// The generation run. Cost: bench/generation_bench.cpp runs it on the large
// demo site beside the same rows written by bare SQLite statements.
#include "generation/run_scheduler.h"

#include <fmt/format.h>

#include <chrono>
#include <optional>
#include <unordered_set>

#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/frmWait.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "generation/due_dates.h"
#include "generation/gen_context.h"
#include "generation/notice_handoff.h"
#include "generation/placement.h"
#include "generation/procedure.h"
#include "generation/reservations.h"
#include "generation/run_state.h"
#include "host/addins.h"
#include "jet/where.h"
#include "queue/views.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace generation {

namespace {

using Clock = std::chrono::steady_clock;

constexpr core::Failure kRunFailure = ScheduleFailure("PV051");

// Routines re-read per statement in the later passes.
constexpr size_t kReadChunk = 500;

// Routines read per statement in a batch, ahead of their occurrences.
constexpr size_t kPreload = 200;

struct RoutineRow {
  std::string TaskNum, RoutNum, RoutStart;  // as stored
};

// What a pass does with a due routine: the occurrences missed before today
// dropped (the start moved to the last of them), the next one placed.
struct Occurrence {
  const RoutineRow* row;
  const TaskFacts* task;
  vb::Date due{}, dropped{};
  bool drop = false, place = false;
};

using vb::Blank;

class Run {
 public:
  Run(core::Program& p, bool forecast, ui::ProgressBar* progress, bool reportFailure)
      : p_(p),
        forecast_(forecast),
        reportFailure_(reportFailure),
        progress_(progress),
        inventory_(p) {}

  void Go();

 private:
  void Attempt();
  void ShowBusy();
  long LookAhead();
  void Passes();
  std::vector<RoutineRow> ReadRoutines(bool first);
  std::optional<Occurrence> Plan(const RoutineRow& row);
  void Preload(const std::vector<std::optional<Occurrence>>& plans, size_t from);
  void Issue(const Occurrence& o, std::vector<std::string>& moved);
  void BeginBatch();
  void CommitBatch();
  void Yield(bool now);
  void Advance();
  bool Cancelled();
  long ForecastLook(const std::string& routNum) const;
  void NarrowForecastLook(const std::string& routNum, vb::Date due);
  void SetAside(const std::string& routNum, bool report);
  void ReportOnce();
  void End();

  core::Program& p_;
  const bool forecast_;
  const bool reportFailure_;  // false: a failed run is the caller's to report
  ui::ProgressBar* progress_;
  RunReport& report_ = p_.Get<RunReport>();
  const RunPacing& pacing_ = p_.Get<RunPacing>();
  InventoryUse inventory_;
  bool splashShown_ = false;
  bool reported_ = false;
  std::unordered_set<std::string> setAside_;
  std::vector<std::string> moved_;  // routines the last pass advanced or moved
  // A forecast of several routines: the look-ahead of each routine whose
  // first order is made, in committed batches and in the open one.
  std::unordered_map<std::string, long> looks_, batchLooks_;
  long lookAhead_ = 0;
  // Declared in this order so that a batch ends before its context.
  std::optional<GenContext> ctx_;
  std::optional<GenContext::Unit> batch_;
  Clock::time_point batchStart_{}, lastYield_{};
  long total_ = 0, checked_ = 0;
};

void Run::Go() {
  RunState& st = p_.Get<RunState>();
  report_ = RunReport{};
  st.WideBypassLogged.clear();
  const int limit = std::max(1, p_.RetryLimit);
  for (int attempt = 1;; ++attempt) {
    try {
      Attempt();
      break;
    } catch (...) {
      p_.RecordError();
    }
    batch_.reset();
    batchLooks_.clear();
    ctx_.reset();
    inventory_.Drop();
    if (attempt >= limit) {
      st.ForecastMode = false;
      report_.failed = true;
      core::Guard(p_, [&] { p_.Form<frmMain>().Picture5.SetVisible(true); });
      if (reportFailure_) ReportOnce();
      return;
    }
  }
  if (!forecast_) End();
}

void Run::Attempt() {
  frmMain& m = p_.Form<frmMain>();
  m.menHealth.SetChecked(false);
  m.menSNWA.SetChecked(false);
  RunState& st = p_.Get<RunState>();
  st.ForecastMode = forecast_;
  const ForecastRequest& request = p_.Get<ForecastRequest>();
  // A live run's notices go to the mail queue: the run does not wait for
  // the relay.
  struct Queueing {
    core::NoticeQueueing& q;
    const bool was = q.on;
    const unsigned long run = q.run;
    ~Queueing() {
      q.on = was;
      q.run = run;
    }
  } queueing{p_.Get<core::NoticeQueueing>()};
  if (!forecast_) {
    static unsigned long runs = 0;
    queueing.q.on = true;
    queueing.q.run = ++runs;
    inventory_.Create();
    // Lines and notices left by a run that ended before handing them over.
    inventory_.Reserve();
    core::Guard(p_, [&] { ResumeNoticeHandOffs(p_); });
    ShowBusy();
  }
  lookAhead_ = LookAhead();
  LoadSchedOptions(p_);
  if (forecast_) {
    lookAhead_ = request.ForecastDays;
    if (Blank(request.ForecastRoutNum) && progress_) progress_->SetValue(0);
  }
  ctx_.emplace(p_, forecast_ ? request.ForecastPath : std::string());
  Passes();
  batch_.reset();
  if (!forecast_) core::Guard(p_, [&] { ctx_->ReleaseNotices(); });
  ctx_.reset();
  if (forecast_) {
    st.ForecastMode = false;
    return;
  }
  inventory_.Reserve();
  core::ApprovalHooks& h = p_.Get<core::ApprovalHooks>();
  if (h.sendQueuedNotices) h.sendQueuedNotices();
}

// The busy window over the main window (unless the approvals window is up),
// the queue and the detail pane hidden, then automatic approval.
void Run::ShowBusy() {
  frmMain& m = p_.Form<frmMain>();
  m.Picture17.SetVisible(false);
  core::ApprovalHooks& h = p_.Get<core::ApprovalHooks>();
  if (!(h.approvalsVisible && h.approvalsVisible())) {
    core::SplashOnTop(p_);
    frmWOSplash& s = p_.Form<frmWOSplash>();
    const bool owner = p_.Visible<frmMain>();
    if (!owner) {
      s.Move((p_.Driver().ScreenWidth() - s.Width()) / 2,
             (p_.Driver().ScreenHeight() - s.Height()) / 2);
    }
    if (frmWait* w = p_.IfLoaded<frmWait>(); w && w->Visible()) ui::Unload(*w);
    if (owner) {
      s.Show(ui::vbModeless, &m);
    } else {
      s.Show(ui::vbModeless);
    }
    s.Refresh();
    splashShown_ = true;
  }
  m.Picture5.SetVisible(false);
  m.MF1.SetRows(1);
  m.VScroll1.SetVisible(false);
  if (h.applyAutoApproval) h.applyAutoApproval();
}

long Run::LookAhead() {
  jet::Database parm = p_.OpenData(core::kQMParm);
  jet::Recordset rs = parm.OpenRecordset("SELECT WODays from WODays");
  rs.MoveFirst();
  return static_cast<long>(vb::Val("0" + core::FieldText(rs.Value(0))));
}

void Run::Passes() {
  bool first = true;
  for (;;) {
    ++report_.passes;
    Yield(first);
    const std::vector<RoutineRow> rows = ReadRoutines(first);
    first = false;
    total_ = static_cast<long>(rows.size());
    checked_ = 0;
    // The dates are worked out in memory first: the occurrences then know
    // which routines their batch reads.
    std::vector<std::optional<Occurrence>> plans;
    plans.reserve(rows.size());
    for (const RoutineRow& row : rows) plans.push_back(Plan(row));
    std::vector<std::string> moved;
    bool handled = false;
    bool cancelled = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      Yield(false);
      if (plans[i]) {
        handled = true;
        if (!batch_) BeginBatch();
        if (!ctx_->Preloaded(rows[i].RoutNum)) Preload(plans, i);
        Issue(*plans[i], moved);
      }
      ++checked_;
      ++report_.routines;
      if (forecast_) Advance();
      if (!forecast_ && Cancelled()) {
        cancelled = true;
        break;
      }
      if (batch_ && Clock::now() - batchStart_ >= pacing_.batchLength) CommitBatch();
    }
    CommitBatch();
    if (cancelled) {
      report_.cancelled = true;
      return;
    }
    if (!handled) return;
    moved_ = std::move(moved);
  }
}

// The active routines: all of them (or the forecast's one) in the first
// pass, afterwards those the last pass advanced or moved.
std::vector<RoutineRow> Run::ReadRoutines(bool first) {
  const ForecastRequest& request = p_.Get<ForecastRequest>();
  std::vector<RoutineRow> rows;
  auto read = [&](const jet::Where& w) {
    jet::Recordset rs = ctx_->Tasks().OpenRecordset(
        "Select TaskNum, RoutNum, RoutStart from rTasks" + w.Sql(), w.Params());
    if (rs.Eof()) return;
    rs.MoveLast();
    rows.reserve(rows.size() + static_cast<size_t>(rs.RecordCount()));
    rs.MoveFirst();
    std::string spill;
    auto text = [&](int c) { return std::string(core::FieldText(rs, c, spill)); };
    for (; !rs.Eof(); rs.MoveNext()) rows.push_back({text(0), text(1), text(2)});
  };
  jet::Where base;
  base.And("AutoGen = '1'").And("RoutSuspend = '0'");
  if (forecast_ && !Blank(request.ForecastRoutNum)) {
    base.And("RoutNum = ?", request.ForecastRoutNum);
  } else if (forecast_ && !request.ForecastRoutines.empty()) {
    std::vector<std::string> numbers;
    for (const auto& [routNum, days] : request.ForecastRoutines) numbers.push_back(routNum);
    base.And("RoutNum in", numbers);
  }
  if (first) {
    read(base);
    return rows;
  }
  for (size_t i = 0; i < moved_.size(); i += kReadChunk) {
    jet::Where w = base;
    const size_t end = std::min(moved_.size(), i + kReadChunk);
    w.And("RoutNum in", std::vector<std::string>(moved_.begin() + i, moved_.begin() + end));
    read(w);
  }
  return rows;
}

// A routine of a pass: its next due date and, when that falls within the
// look-ahead, its occurrence (or the occurrences it has missed). A routine
// whose dates cannot be worked with is set aside.
std::optional<Occurrence> Run::Plan(const RoutineRow& row) {
  if (setAside_.count(vb::FoldCase(row.RoutNum))) return std::nullopt;
  const TaskFacts* task = ctx_->Task(row.TaskNum);
  if (!task || !task->Active()) return std::nullopt;
  const std::string& type = task->FreqType();
  if (type != "1" && type != "2" && type != "3" && type != "6") return std::nullopt;

  const vb::Date today = vb::Today();
  const bool pastPost = p_.Get<core::Settings>().PastPost;
  Occurrence o{&row, task};
  try {
    const std::optional<vb::Date> start = vb::ParseDate(row.RoutStart, vb::DateOrder::MonthFirst);
    if (!start) {
      throw vb::Error(vb::kErrTypeMismatch,
                      fmt::format("Routine {}: its start date '{}' is not a date.",
                                  vb::Trim(row.RoutNum), row.RoutStart),
                      "Palveron");
    }
    auto next = [&](vb::Date from) {
      const vb::Date d = NextDueDate(from, type, task->FreqAmount());
      if (d <= from) {
        throw vb::Error(
            vb::kErrInvalidCall,
            fmt::format("Routine {}: its frequency ({} {}) does not move it past {}.",
                        vb::Trim(row.RoutNum), type, task->FreqAmount(), StoredDateText(from)),
            "Palveron");
      }
      return d;
    };
    o.due = next(*start);
    // Without past posting the occurrences missed before today are dropped
    // together.
    while (!pastPost && o.due < today) {
      o.dropped = o.due;
      o.drop = true;
      o.due = next(o.due);
    }
  } catch (...) {
    p_.RecordError();
    SetAside(row.RoutNum, true);
    return std::nullopt;
  }
  const long days = forecast_ ? ForecastLook(row.RoutNum) : lookAhead_;
  RunState& st = p_.Get<RunState>();
  st.HorizonDate = vb::DateAdd("d", static_cast<double>(days), today);
  o.place = o.due <= st.HorizonDate;
  if (!o.place && !(o.drop && o.dropped <= st.HorizonDate)) return std::nullopt;
  return o;
}

// Reads the rows of the next due routines, from the i-th, under the
// batch's lock.
void Run::Preload(const std::vector<std::optional<Occurrence>>& plans, size_t from) {
  std::vector<std::string> numbers;
  for (size_t i = from; i < plans.size() && numbers.size() < kPreload; ++i) {
    if (plans[i]) numbers.push_back(plans[i]->row->RoutNum);
  }
  ctx_->PreloadRoutines(numbers);
}

// One due routine as a unit: nothing, when another workstation has issued
// its occurrence since the pass read it (its start has moved).
void Run::Issue(const Occurrence& o, std::vector<std::string>& moved) {
  const RoutineRow& row = *o.row;
  try {
    GenContext::Unit unit(*ctx_);
    const size_t orders = ctx_->OrdersInUnit();
    const RoutineFacts* now = ctx_->ReadRoutine(row.RoutNum);
    if (now && now->RoutStart == row.RoutStart) {
      if (o.drop) SetRoutStart(p_, *ctx_, row.RoutNum, o.dropped);
      if (o.place) {
        PlaceOccurrence(p_, *ctx_, row.TaskNum, row.RoutNum, o.due, o.task->SuspendWO(),
                        o.task->SuspendStart(), o.task->SuspendEnd());
      }
      unit.Commit();
      if (forecast_ && ctx_->OrdersInUnit() > orders) NarrowForecastLook(row.RoutNum, o.due);
      for (const ChildRoutine& c : ctx_->Children(row.RoutNum)) moved.push_back(c.RoutNum);
    }
  } catch (const OccurrenceFailed&) {
    ctx_->ForgetRoutine();
    SetAside(row.RoutNum, false);
    return;
  }
  ctx_->ForgetRoutine();
  moved.push_back(row.RoutNum);
}

void Run::BeginBatch() {
  batch_.emplace(*ctx_);
  // The first statement takes the write lock for the batch.
  ctx_->Tasks().Execute("Update Counters set WONum = WONum where 1 = 0");
  batchStart_ = Clock::now();
}

void Run::CommitBatch() {
  if (!batch_) return;
  batch_->Commit();
  batch_.reset();
  looks_.merge(batchLooks_);
  batchLooks_.clear();
  report_.orders = ctx_->OrdersMade();
}

// Lets the user interface run (the busy window animates, its label can be
// clicked), at most every RunPacing::yieldEvery.
void Run::Yield(bool now) {
  const Clock::time_point t = Clock::now();
  if (!now && t - lastYield_ < pacing_.yieldEvery) return;
  lastYield_ = t;
  if (splashShown_) {
    if (frmWOSplash* s = p_.IfLoaded<frmWOSplash>(); s && s->Visible()) {
      const long orders = report_.orders;
      core::Guard(p_, [&] {
        s->lblProgress.SetCaption(
            fmt::format("Pass {} - routines checked: {} of {} - orders made: {}", report_.passes,
                        checked_, total_, orders));
      });
    }
  }
  core::Guard(p_, [&] { p_.Driver().DoEvents(); });
}

// The maker's progress bar moves by one routine, starting again when full.
void Run::Advance() {
  if (!progress_) return;
  core::Guard(p_, [&] {
    if (progress_->Value() + 1 > progress_->Max()) progress_->SetValue(0);
    progress_->SetValue(progress_->Value() + 1);
  });
}

// The user closed the busy window.
bool Run::Cancelled() {
  return splashShown_ && !p_.Visible<frmWOSplash>();
}

// A forecast's look-ahead for the routine, in days from today.
long Run::ForecastLook(const std::string& routNum) const {
  const std::string key = vb::FoldCase(vb::Trim(routNum));
  const std::map<std::string, std::vector<long>>& own = p_.Get<ForecastRequest>().ForecastRoutines;
  const auto it = own.find(key);
  if (it == own.end() || it->second.empty()) return lookAhead_;
  if (const auto narrowed = looks_.find(key); narrowed != looks_.end()) return narrowed->second;
  return it->second.back();
}

// A routine of a forecast of several routines has made its first order, due
// (before its placement) on `due`. Under creation rule "1" each later
// occurrence would move that order, so the routine goes on only as far as
// its own forecast looks: the narrowest of its look-aheads that holds `due`.
void Run::NarrowForecastLook(const std::string& routNum, vb::Date due) {
  const std::string key = vb::FoldCase(vb::Trim(routNum));
  const std::map<std::string, std::vector<long>>& own = p_.Get<ForecastRequest>().ForecastRoutines;
  const auto it = own.find(key);
  if (it == own.end() || looks_.count(key) || batchLooks_.count(key)) return;
  const vb::Date today = vb::Today();
  for (const long days : it->second) {
    if (due <= vb::DateAdd("d", static_cast<double>(days), today)) {
      batchLooks_.emplace(key, days);
      return;
    }
  }
}

void Run::SetAside(const std::string& routNum, bool report) {
  setAside_.insert(vb::FoldCase(routNum));
  if (report) ReportOnce();
}

void Run::ReportOnce() {
  if (reported_) return;
  reported_ = true;
  core::ReportFailure(p_, kRunFailure);
}

// The end of a live run, each step on its own: the queue refilled and shown
// from its first row, the add-in let go, the busy window closed.
void Run::End() {
  frmMain& m = p_.Form<frmMain>();
  core::Guard(p_, [&] { p_.Get<core::StartUpHooks>().loadWOQueue(); });
  core::Guard(p_, [&] { m.Picture17.SetVisible(true); });
  queue::SelectFirstRow(p_);
  core::Guard(p_, [&] { m.MF1.SetFocus(); });
  core::Guard(p_, [&] { m.Picture5.SetVisible(true); });
  inventory_.Drop();
  if (frmWOSplash* s = p_.IfLoaded<frmWOSplash>()) {
    core::Guard(p_, [&] { s->Timer1.SetEnabled(false); });
    core::Guard(p_, [&] { ui::Unload(*s); });
  }
}

}  // namespace

void RunScheduler(core::Program& p, int mode, ui::ProgressBar* progress, bool reportFailure) {
  Run(p, mode == 1, progress, reportFailure).Go();
}

}  // namespace generation
