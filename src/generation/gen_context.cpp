// The run's connections, the facts it reads once, and its units of work.
#include "generation/gen_context.h"

#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "generation/run_state.h"
#include "host/host_schema.h"
#include "host/mail_queue.h"
#include "jet/where.h"
#include "vb/strings.h"
#include "workorders/part_reservations.h"

namespace generation {

namespace {

std::string Text(const jet::Recordset& rs, const char* name) {
  return core::FieldText(rs.Value(name));
}
std::string Trimmed(const jet::Recordset& rs, const char* name) {
  return vb::Trim(Text(rs, name));
}

// Keys compare as the text columns do: without regard to letter case.
std::string Key(const std::string& value) {
  return vb::FoldCase(value);
}

// The order of the names in these tables is the index order of TaskFacts::head, assign and work,
// and the accessors use fixed positions: FreqType() reads work[1], SuspendWO() reads work[4].
// Moving a name here without moving the accessor changes what callers get.
constexpr const char* kHeadColumns[8] = {"TaskNum",  "TaskDesc", "TaskType",  "Project",
                                         "Priority", "EstTime",  "TaskNotes", "TaskStatus"};
constexpr const char* kAssignColumns[10] = {"Resp",     "Class", "AssignTo",   "IHCostC",
                                            "StaffQty", "IHTax", "Contractor", "RateHR",
                                            "ConCostC", "ConTax"};
constexpr const char* kWorkColumns[8] = {"WorkInst",  "FreqType",     "FreqAmount", "MeterUnit",
                                         "SuspendWO", "SuspendStart", "SuspendEnd", "SafetyInst"};
constexpr const char* kMultiItemColumns[12] = {
    "miRoutNum", "miRoutType", "miRoutItem",   "miResp",   "miClass",    "miAssignTo",
    "miIHCostC", "miStaffQty", "miContractor", "miRateHR", "miConCostC", "miEstTime"};

}  // namespace

// Settles the target for the context's life. Without a target it opens the live QTASKS and runs
// CreateProgramTables on it; with one it opens that copy and sets onCopy_, which later keeps
// reservations and held notices from being recorded. QMPARM comes from the data folder in both
// cases.
GenContext::GenContext(core::Program& p, const std::string& target) : p_(p) {
  if (target.empty()) {
    tasks_ = p.OpenData(core::kQTasks);
    host::CreateProgramTables(tasks_, core::kQTasks);
  } else {
    tasks_ = jet::Database(target, p.DbPassword());
    onCopy_ = true;
  }
  parm_ = p.OpenData(core::kQMParm);
}

GenContext::~GenContext() = default;

jet::Database& GenContext::History() {
  if (!history_) history_.emplace(p_.OpenData(core::kQWoc));
  return *history_;
}

// --- Facts ---

void GenContext::LoadTasks() {
  // Everything is gathered in a local map and moved into taskFacts_ at the end. A read that throws
  // halfway leaves tasksRead_ false, so the next Task() call starts over instead of serving tasks
  // without their parts.
  std::unordered_map<std::string, TaskFacts> facts;
  {
    jet::Recordset rs = tasks_.OpenRecordset("Select * from qTasks");
    for (; !rs.Eof(); rs.MoveNext()) {
      TaskFacts f;
      for (size_t i = 0; i < f.head.size(); ++i) f.head[i] = Trimmed(rs, kHeadColumns[i]);
      for (size_t i = 0; i < f.assign.size(); ++i) f.assign[i] = Trimmed(rs, kAssignColumns[i]);
      for (size_t i = 0; i < f.work.size(); ++i) f.work[i] = Trimmed(rs, kWorkColumns[i]);
      f.TaskStatus = Text(rs, "TaskStatus");
      f.TaxOpt = Text(rs, "TaxOpt");
      facts.emplace(Key(Text(rs, "TaskNum")), std::move(f));
    }
  }
  {
    jet::Recordset rs =
        tasks_.OpenRecordset("Select TaskNum, Part, PartQty, PartCost, Inventoried from Parts");
    for (; !rs.Eof(); rs.MoveNext()) {
      auto it = facts.find(Key(Text(rs, "TaskNum")));
      // Parts of a task number that qTasks does not hold are dropped, as are attachments and
      // bypass rows below.
      if (it == facts.end()) continue;
      it->second.parts.push_back({Trimmed(rs, "TaskNum"), Trimmed(rs, "Part"),
                                  Trimmed(rs, "PartQty"), Trimmed(rs, "PartCost"),
                                  Trimmed(rs, "Inventoried")});
    }
  }
  {
    jet::Recordset rs =
        tasks_.OpenRecordset("Select TaskNum, AttachTitle, AttachPath, AttachPic from Attach");
    for (; !rs.Eof(); rs.MoveNext()) {
      auto it = facts.find(Key(Text(rs, "TaskNum")));
      if (it == facts.end()) continue;
      it->second.attachments.push_back({Trimmed(rs, "TaskNum"), Trimmed(rs, "AttachTitle"),
                                        Trimmed(rs, "AttachPath"), Trimmed(rs, "AttachPic")});
    }
  }
  {
    jet::Recordset rs = tasks_.OpenRecordset("Select TaskNum, BypCount from BypassOC");
    for (; !rs.Eof(); rs.MoveNext()) {
      auto it = facts.find(Key(Text(rs, "TaskNum")));
      // The first BypassOC row of a task counts; later rows for the same task are skipped.
      if (it == facts.end() || it->second.hasBypass) continue;
      it->second.hasBypass = true;
      it->second.BypCount = Text(rs, "BypCount");
    }
  }
  taskFacts_ = std::move(facts);
  tasksRead_ = true;
}

// The returned pointer stays valid for the context's life, since the map is filled once and not
// changed afterwards.
const TaskFacts* GenContext::Task(const std::string& taskNum) {
  if (!tasksRead_) LoadTasks();
  auto it = taskFacts_.find(Key(taskNum));
  return it == taskFacts_.end() ? nullptr : &it->second;
}

void GenContext::LoadRoutines() {
  std::unordered_map<std::string, std::vector<ChildRoutine>> children;
  {
    // One pass groups the children by parent, so following a cascade costs a map lookup per
    // routine. Suspended routines and those without AutoGen are left out, hence a parent with only
    // such children looks childless.
    jet::Recordset rs = tasks_.OpenRecordset(
        "Select RoutNum, TaskNum, CascRoutine from rTasks where AutoGen = '1' and RoutSuspend = "
        "'0'");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string parent = Text(rs, "CascRoutine");
      if (parent.empty()) continue;
      children[Key(parent)].push_back({Text(rs, "RoutNum"), Text(rs, "TaskNum")});
    }
  }
  std::unordered_map<std::string, std::vector<std::vector<std::string>>> multiItems;
  {
    jet::Recordset rs = tasks_.OpenRecordset(
        "Select miRoutNum, miRoutType, miRoutItem, miResp, miClass, miAssignTo, miIHCostC, "
        "miStaffQty, miContractor, miRateHR, miConCostC, miEstTime from rMultiItem");
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<std::string> line;
      for (const char* c : kMultiItemColumns) line.push_back(Text(rs, c));
      multiItems[Key(line[0])].push_back(std::move(line));
    }
  }
  children_ = std::move(children);
  multiItems_ = std::move(multiItems);
  routinesRead_ = true;
}

const std::vector<ChildRoutine>& GenContext::Children(const std::string& parentRoutNum) {
  // The empty result is static because the method returns a reference, which has to outlive the
  // call.
  static const std::vector<ChildRoutine> kNone;
  if (!routinesRead_) LoadRoutines();
  auto it = children_.find(Key(parentRoutNum));
  return it == children_.end() ? kNone : it->second;
}

const std::vector<std::vector<std::string>>& GenContext::MultiItemLines(
    const std::string& routNum) {
  static const std::vector<std::vector<std::string>> kNone;
  if (!routinesRead_) LoadRoutines();
  auto it = multiItems_.find(Key(routNum));
  return it == multiItems_.end() ? kNone : it->second;
}

const std::array<bool, 4>& GenContext::EnabledCategories() {
  if (!categories_) {
    std::array<bool, 4> on{};
    jet::Recordset rs = tasks_.OpenRecordset("Select rHdrType, rEnabled from tRoutineHdr");
    for (; !rs.Eof(); rs.MoveNext()) {
      // The range and whole-number tests come before the index is formed: type 3 sets on[2], while
      // 0, 5 and 2.5 set nothing. With several rows for one type, a single row whose rEnabled is 1
      // is enough.
      const double n = vb::Val(Text(rs, "rHdrType"));
      if (n >= 1 && n <= 4 && n == static_cast<int>(n) && vb::Val(Text(rs, "rEnabled")) == 1)
        on[static_cast<int>(n) - 1] = true;
    }
    categories_ = on;
  }
  return *categories_;
}

bool GenContext::MoveForward() {
  if (!forward_) {
    jet::Recordset rs = parm_.OpenRecordset("SELECT * from WOpt");
    // When WOpt has a row, only a stored "0" turns forward placement off, so a blank value leaves
    // it on. An empty table gives false.
    forward_ = !rs.Eof() && vb::Trim(Text(rs, "woSched")) != "0";
  }
  return *forward_;
}

std::optional<bool> GenContext::KnownWorkingDate(int monthDay) const {
  auto it = workingDates_.find(monthDay);
  if (it == workingDates_.end()) return std::nullopt;
  return it->second;
}

// --- The routine in hand ---

namespace {

constexpr const char* kRoutineColumns =
    "RoutNum, RoutStart, RoutType, RoutItem, TimesGen, rVariable, EnableOR, ORTaxOpt, Phantom, "
    "RProj, LastCount, rCat1, rCat2, rCat3, rCat4, ORResp, ORClass, ORAssignTo, ORIHCostC, "
    "ORStaffQty, ORIHTax, ORContractor, ORRateHR, ORConCostC, ORConTax";

RoutineFacts RoutineOf(const jet::Recordset& rs) {
  RoutineFacts r;
  // Columns are read by position, so the order here must match kRoutineColumns. Column 0, RoutNum,
  // is skipped because the callers key by it; RoutStart is 1 and stays untrimmed, RoutType to
  // LastCount are 2 to 10, rCat is 11 to 14 and the override columns are 15 to 24.
  int c = 1;
  auto next = [&] { return vb::Trim(core::FieldText(rs.Value(c++))); };
  r.RoutStart = core::FieldText(rs.Value(c++));
  for (std::string* f : {&r.RoutType, &r.RoutItem, &r.TimesGen, &r.rVariable, &r.EnableOR,
                         &r.ORTaxOpt, &r.Phantom, &r.RProj, &r.LastCount})
    *f = next();
  for (std::string& f : r.rCat) f = next();
  for (std::string& f : r.over) f = next();
  return r;
}

}  // namespace

const RoutineFacts* GenContext::ReadRoutine(const std::string& routNum) {
  routine_.reset();
  const std::string key = Key(routNum);
  // A preloaded row is used once: it moves into routine_ and leaves the map, so a second read of
  // the same routine queries rTasks again.
  if (auto it = preloaded_.find(key); it != preloaded_.end()) {
    routine_.emplace(key, std::move(it->second));
    preloaded_.erase(it);
    return &routine_->second;
  }
  jet::Recordset rs = tasks_.OpenRecordset(
      std::string("Select ") + kRoutineColumns + " from rTasks where RoutNum = ?", {routNum});
  if (rs.Eof()) return nullptr;
  routine_.emplace(key, RoutineOf(rs));
  return &routine_->second;
}

void GenContext::PreloadRoutines(const std::vector<std::string>& routNums) {
  jet::Where w;
  w.And("RoutNum in", routNums);
  jet::Recordset rs = tasks_.OpenRecordset(
      std::string("Select ") + kRoutineColumns + " from rTasks" + w.Sql(), w.Params());
  for (; !rs.Eof(); rs.MoveNext())
    preloaded_.emplace(Key(core::FieldText(rs.Value(0))), RoutineOf(rs));
}

bool GenContext::Preloaded(const std::string& routNum) const {
  return preloaded_.count(Key(routNum)) > 0;
}

void GenContext::Touched(const std::string& routNum) {
  preloaded_.erase(Key(routNum));
}

std::optional<RoutineFacts> GenContext::TakeRoutine(const std::string& routNum) {
  std::optional<RoutineFacts> out;
  // routine_ is cleared whether or not the number matches, so a kept row serves one order at most
  // and cannot reach the order of another routine.
  if (routine_ && routine_->first == Key(routNum)) out = std::move(routine_->second);
  routine_.reset();
  return out;
}

// --- Units ---

GenContext::Unit::Unit(GenContext& ctx) : ctx_(ctx), orders_(ctx.orders_.size()) {
  // BeginTrans comes before the count. If it throws, the constructor fails, the destructor does
  // not run, and depth_ still matches the open transactions.
  ctx_.tasks_.BeginTrans();
  ++ctx_.depth_;
}

GenContext::Unit::~Unit() {
  if (!open_) return;
  try {
    ctx_.tasks_.Rollback();
  } catch (...) {
    // The transaction is gone with its connection; nothing is left to undo.
  }
  // The end of the outermost unit discards what was tied to its transaction: number draws,
  // preloaded rows and held notices. The deletion of the rows of removing_ was undone as well, so
  // those sets go back to composed_ for the next attempt.
  if (--ctx_.depth_ == 0) {
    ctx_.draws_ = {};
    ctx_.preloaded_.clear();
    if (ctx_.held_) {
      DropHeldNotices(*ctx_.held_);
      ctx_.held_.reset();
    }
    for (HeldNotices& h : ctx_.removing_) ctx_.composed_.push_back(std::move(h));
    ctx_.removing_.clear();
  }
  // Orders added since this unit began are forgotten and those of the enclosing unit stay: with 2
  // orders at the start and 3 now, the list shrinks back to 2.
  ctx_.orders_.resize(orders_);
}

void GenContext::Unit::Commit() {
  // Hold must run before CommitTrans so that the notice rows commit together with the orders.
  // open_ is cleared only after the commit has succeeded, so if Hold or CommitTrans throws, the
  // destructor still rolls back. A nested unit just lowers depth_, and Flush waits for the
  // outermost one.
  if (ctx_.depth_ == 1) ctx_.Hold();
  ctx_.tasks_.CommitTrans();
  open_ = false;
  if (--ctx_.depth_ == 0) ctx_.Flush();
}

void GenContext::AddOrder(const std::string& woNum, bool live) {
  orders_.push_back({woNum, live});
}

void GenContext::AddReservation(const std::string& woNum, const std::string& part,
                                const std::string& line) {
  if (onCopy_ || vb::Blank(p_.InvResvDLOC)) return;
  workorders::RecordReservation(tasks_, woNum, part, line);
}

std::vector<std::string> GenContext::LiveOrders() const {
  std::vector<std::string> live;
  for (const NewOrder& o : orders_) {
    if (o.live) live.push_back(o.woNum);
  }
  return live;
}

// The outermost unit is about to commit: the rows of the notices composed
// since the last commit go, and its live orders' notices are recorded with
// them when they go to the relay's queue.
void GenContext::Hold() {
  if (!composed_.empty()) {
    try {
      RemoveHeldRows(tasks_, composed_);
      removing_ = std::move(composed_);
      composed_.clear();
    } catch (...) {
      // Tried again with the next transaction.
      p_.RecordError();
    }
  }
  // This test stands after the removal above, so a commit without new orders still clears the rows
  // of notices composed earlier.
  if (onCopy_ || orders_.empty()) return;
  std::vector<PendingNotice> notices = NoticesOfOrders(p_, LiveOrders());
  if (notices.empty()) return;
  if (!noticeQueue_) noticeQueue_ = NoticeQueueFolder(p_);
  held_ = HoldNotices(tasks_, *noticeQueue_, std::move(notices));
}

void GenContext::ReleaseNotices() {
  if (composed_.empty()) return;
  const std::vector<HeldNotices> composed = std::move(composed_);
  composed_.clear();
  // The rows go before the notices are released; if the removal throws, the release is not
  // reached.
  RemoveHeldRows(tasks_, composed);
  ReleaseHeldNotices(p_, composed);
}

// The outermost unit has committed: its orders are there for good.
void GenContext::Flush() {
  // The write lock is let go: other workstations may draw and write.
  draws_ = {};
  preloaded_.clear();
  // The live numbers are taken before orders_ is cleared. ordersMade_ counts the orders that are
  // not live too.
  const std::vector<std::string> live = LiveOrders();
  ordersMade_ += static_cast<long>(orders_.size());
  orders_.clear();
  if (!removing_.empty()) {
    const std::vector<HeldNotices> removed = std::move(removing_);
    removing_.clear();
    core::Guard(p_, [&] { ReleaseHeldNotices(p_, removed); });
  }
  // Held notices were recorded in the transaction just committed, so they are composed from that
  // record, and the return keeps them out of the direct path below. A set joins composed_ only
  // when ComposeHeldNotices returns true; its rows then go with the next outermost commit or in
  // ReleaseNotices.
  if (held_) {
    HeldNotices held = std::move(*held_);
    held_.reset();
    core::Guard(p_, [&] {
      if (ComposeHeldNotices(p_, tasks_, held)) composed_.push_back(std::move(held));
    });
    return;
  }
  if (live.empty()) return;
  // The notices of a live run go to the mail queue together: one file for
  // the orders of this commit, read together through the connection that
  // wrote them.
  core::ApprovalHooks& h = p_.Get<core::ApprovalHooks>();
  // Batching needs both the queueing switch and an installed batch hook; otherwise ComposeNotices
  // gets a null batch.
  const bool together = p_.Get<core::NoticeQueueing>().on && h.queueNoticeBatch;
  host::MailQueueBatch batch;
  ComposeNotices(p_, tasks_, NoticesOfOrders(p_, live), together ? &batch : nullptr);
  if (!batch.Empty()) core::Guard(p_, [&] { h.queueNoticeBatch(batch); });
}

}  // namespace generation
