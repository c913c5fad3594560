// GenContext: the connections a generation run works through (the target
// task database, live QTASKS or a forecast copy, and QMPARM), the facts it
// reads once (tasks with their parts, attachments and bypass counts, the
// routines' cascaded children and multi-item lines, the enabled categories,
// the placement direction, the non-working dates), and its units of work.
//
// A unit is a transaction on the target nested in those open: it commits
// whole or leaves nothing. The inventory parts of a new live order are rows
// of ResvPending written in the unit, so that they are kept exactly when
// the order is, a crash included; the inventory add-in gets the order's
// lines of those parts as stored at the end of a live run
// (InventoryUse::Reserve). What a new live order does
// beyond the database (its notices) waits with the unit and takes effect
// only when the outermost unit commits, since a nested commit is undone
// when an enclosing transaction fails; in a live run whose notices go to
// the relay's queue they are recorded in its transaction as well
// (generation/notice_handoff.h). The meter recording opens a context
// of its own around its placements, and writes its own rows of rTasks
// through ctx.Tasks() inside the unit (another connection would wait for
// the unit's write lock):
//
//   generation::GenContext ctx(p);
//   generation::LoadSchedOptions(p);
//   generation::GenContext::Unit unit(ctx);
//   generation::PlaceOccurrence(p, ctx, taskNum, routNum, tomorrow, suspendWO,
//                               suspendStart, suspendEnd);  // throws OccurrenceFailed
//   unit.Commit();  // the notices now
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "generation/notice_handoff.h"
#include "jet/database.h"
#include "workorders/wonumbers.h"

namespace core {
class Program;
}

namespace generation {

// A procedure that has used up its attempts and reported: the occurrence it
// worked for must leave nothing, and no caller retries it.
class OccurrenceFailed : public std::runtime_error {
 public:
  OccurrenceFailed() : std::runtime_error("The occurrence failed.") {}
};

struct PartLine {
  std::string TaskNum, Part, PartQty, PartCost, Inventoried;  // trimmed
};
struct AttachLine {
  std::string TaskNum, AttachTitle, AttachPath, AttachPic;  // trimmed
};

// A task as generation uses it: the columns copied into its orders, its
// parts and attachments in stored order, and its occurrence bypass.
struct TaskFacts {
  std::string TaskStatus;              // as stored; "0" active
  std::array<std::string, 8> head;     // TaskNum TaskDesc TaskType Project Priority EstTime
                                       // TaskNotes TaskStatus, trimmed
  std::array<std::string, 10> assign;  // Resp Class AssignTo IHCostC StaffQty IHTax Contractor
                                       // RateHR ConCostC ConTax, trimmed
  std::array<std::string, 8> work;     // WorkInst FreqType FreqAmount MeterUnit SuspendWO
                                       // SuspendStart SuspendEnd SafetyInst, trimmed
  std::string TaxOpt;                  // as stored
  std::vector<PartLine> parts;
  std::vector<AttachLine> attachments;
  bool hasBypass = false;
  std::string BypCount;  // as stored

  bool Active() const { return TaskStatus == "0"; }
  const std::string& FreqType() const { return work[1]; }
  const std::string& FreqAmount() const { return work[2]; }
  const std::string& SuspendWO() const { return work[4]; }
  const std::string& SuspendStart() const { return work[5]; }
  const std::string& SuspendEnd() const { return work[6]; }
};

// The routine's columns that its occurrences read, trimmed but RoutStart.
struct RoutineFacts {
  std::string RoutStart;  // as stored
  std::string RoutType, RoutItem, TimesGen, rVariable, EnableOR, ORTaxOpt, Phantom, RProj,
      LastCount;
  std::array<std::string, 4> rCat;
  std::array<std::string, 10> over;  // ORResp ORClass ORAssignTo ORIHCostC ORStaffQty ORIHTax
                                     // ORContractor ORRateHR ORConCostC ORConTax
};

// A routine that cascades from another and generates automatically.
struct ChildRoutine {
  std::string RoutNum, TaskNum;  // as stored
};

class GenContext {
 public:
  // Opens `target` (a forecast copy), or QTASKS of the data folder when it
  // is empty, and QMPARM of the data folder; throws when either fails.
  explicit GenContext(core::Program& p, const std::string& target = {});
  ~GenContext();
  GenContext(const GenContext&) = delete;
  GenContext& operator=(const GenContext&) = delete;

  jet::Database& Tasks() { return tasks_; }
  jet::Database& Parm() { return parm_; }
  // QWOC of the data folder, for the number draw's check; opened on first use.
  jet::Database& History();
  // Whether the target is a forecast copy (its orders take live numbers).
  bool OnCopy() const { return onCopy_; }

  // --- Facts read on first use and kept for the context's life; a failed
  // read throws and is tried again at the next use. ---
  // The task of that number (letter case ignored), nullptr when there is none.
  const TaskFacts* Task(const std::string& taskNum);
  // The routines that cascade from `parentRoutNum`, in stored order.
  const std::vector<ChildRoutine>& Children(const std::string& parentRoutNum);
  // The routine's rMultiItem rows, each its twelve columns from miRoutNum to
  // miEstTime as stored.
  const std::vector<std::vector<std::string>>& MultiItemLines(const std::string& routNum);
  // Categories 1 to 4 in use (tRoutineHdr).
  const std::array<bool, 4>& EnabledCategories();
  // Whether a placement moves forward to the next working day (WOpt).
  bool MoveForward();
  // The answer IsWorkingDate found for a month and day (month * 100 + day).
  std::optional<bool> KnownWorkingDate(int monthDay) const;
  void KeepWorkingDate(int monthDay, bool working) { workingDates_[monthDay] = working; }

  // --- The routine of the occurrence in hand ---
  // Reads the routine's row (nullptr when it is gone) and keeps it, so that
  // the order made for it in the same unit needs no second read.
  const RoutineFacts* ReadRoutine(const std::string& routNum);
  // Reads the rows of routines that the open outermost unit will issue, in
  // one statement: each serves ReadRoutine until that unit ends (the write
  // lock is let go) or the run writes to the routine.
  void PreloadRoutines(const std::vector<std::string>& routNums);
  bool Preloaded(const std::string& routNum) const;
  // The run has written to the routine: its preloaded row is no more.
  void Touched(const std::string& routNum);
  // The routine last read when it is that one and not forgotten since.
  std::optional<RoutineFacts> TakeRoutine(const std::string& routNum);
  void ForgetRoutine() { routine_.reset(); }

  // --- Units of work ---
  class Unit {
   public:
    explicit Unit(GenContext& ctx);
    ~Unit();  // rolls back unless committed
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;
    void Commit();

   private:
    GenContext& ctx_;
    size_t orders_;
    bool open_ = true;
  };
  bool InUnit() const { return depth_ > 0; }

  // A new order made in the open unit, and an inventory part of a live one
  // with its line ("order·part·quantity"), recorded in the unit for the
  // add-in when it serves reservations (workorders::RecordReservation).
  void AddOrder(const std::string& woNum, bool live);
  void AddReservation(const std::string& woNum, const std::string& part, const std::string& line);
  // Orders made in committed outermost units.
  long OrdersMade() const { return ordersMade_; }
  // Orders made so far in the open outermost unit.
  size_t OrdersInUnit() const { return orders_.size(); }
  // Hands the notices composed after the last commit to the mail queue's
  // sender (the end of a live run; outside a unit). A failure throws and
  // leaves them to the next live run.
  void ReleaseNotices();
  // What the number draws of the open outermost unit keep between them.
  workorders::WONumberDraws* Draws() { return &draws_; }

 private:
  struct NewOrder {
    std::string woNum;
    bool live;
  };
  void LoadTasks();
  void LoadRoutines();
  std::vector<std::string> LiveOrders() const;
  void Hold();
  void Flush();

  core::Program& p_;
  jet::Database tasks_, parm_;
  std::optional<jet::Database> history_;
  bool onCopy_ = false;
  int depth_ = 0;
  std::vector<NewOrder> orders_;
  // The notices of the outermost unit's orders, held in its transaction;
  // those of earlier commits composed, whose rows the next transaction
  // removes (those of `removing_` in the open one); the queue folder they
  // go to (asked once).
  std::optional<HeldNotices> held_;
  std::vector<HeldNotices> composed_, removing_;
  std::optional<std::filesystem::path> noticeQueue_;
  long ordersMade_ = 0;
  workorders::WONumberDraws draws_;

  bool tasksRead_ = false, routinesRead_ = false;
  std::unordered_map<std::string, TaskFacts> taskFacts_;
  std::unordered_map<std::string, std::vector<ChildRoutine>> children_;
  std::unordered_map<std::string, std::vector<std::vector<std::string>>> multiItems_;
  std::optional<std::array<bool, 4>> categories_;
  std::optional<bool> forward_;
  std::map<int, bool> workingDates_;
  std::optional<std::pair<std::string, RoutineFacts>> routine_;
  std::unordered_map<std::string, RoutineFacts> preloaded_;
};

}  // namespace generation
