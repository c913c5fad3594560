// The recorded part reservations and settlements, and their hand-over to
// the inventory add-in.
#include "workorders/part_reservations.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/site_lock.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/host_schema.h"
#include "jet/database.h"
#include "jet/error.h"
#include "jet/where.h"
#include "vb/collection.h"
#include "vb/strings.h"
#include "workorders/reservation_rows.h"
#include "workorders/woparts.h"

namespace workorders {

namespace {

using namespace resv;

constexpr const char* kLockFile = "RESERVE.LOCK";
constexpr const char* kHolderNote = "RESERVE.HOLDER";
// How often a hand-over waiting for its turn tries again, and how many of
// those tries go by before it reads again who holds the turn.
constexpr std::chrono::milliseconds kTurnEvery{10};
constexpr int kHolderReadEvery = 50;
// How long a hand-over lets the turn go between its passes: longer than a
// waiting one's tries are apart, so that it gets the turn in between.
constexpr std::chrono::milliseconds kBetweenPasses{kTurnEvery + std::chrono::milliseconds(2)};

// The host hand-over, rebuilt in its order and with its item types, for
// the add-in's consumption.
vb::Collection HandedPaths(const core::Program& p) {
  const host::HostPaths& h = p.Paths;
  vb::Collection c;
  for (const std::string* s : {&h.HostFolder1, &h.HostFolder2, &h.HostFolder3, &h.HostFolder4,
                               &h.UserDbFolder, &h.SiteDbFolder, &h.HostAppFolder, &h.SiteFolder})
    c.Add(vb::Variant(*s));
  return c;
}

vb::Collection HandedUser(const core::Program& p) {
  const core::UserRec& u = p.UserInfo;
  vb::Collection c;
  for (const std::string* s :
       {&u.AcctID, &u.FullName, &u.JobTitle, &u.UserClass, &u.Info5, &u.Info6, &u.Info7, &u.Info8,
        &u.Info9, &u.Info10, &u.Info11, &u.Info12, &u.Info13, &u.AccessLevel})
    c.Add(vb::Variant(*s));
  c.Add(u.UserDate);
  c.Add(vb::Variant(u.EMailAddr));
  c.Add(vb::Variant(u.MultiInst));
  return c;
}

vb::Collection HandedFlags(const core::Program& p) {
  const host::HostFlags& f = p.Flags;
  vb::Collection c;
  for (const std::string* s : {&f.HostFlag1, &f.HostFlag2, &f.HostFlag3, &f.HostFlag4})
    c.Add(vb::Variant(*s));
  for (int b : {f.RemindersOff, f.ReadOnlyReminders, f.CalStyle})
    c.Add(vb::Variant(static_cast<int16_t>(b)));
  for (const std::string* s : {&f.ReminderDays, &f.HostFlag9, &f.DateFmt, &f.CurSiteName})
    c.Add(vb::Variant(*s));
  return c;
}

std::unique_ptr<host::InventoryAddin> MakeInventory(core::Program& p) {
  std::unique_ptr<host::InventoryAddin> inv =
      p.Automation().CreateObjectAs<host::InventoryAddin>(host::kInventoryProgId);
  if (!vb::Trim(p.Paths.SiteFolder).empty())
    inv->SetOverride(p.Paths.SiteFolder, p.Profile().constants.overrideKey);
  return inv;
}

// The hand-overs' turn: the site lock on RESERVE.LOCK (core::SiteLock),
// anchored in QTASKS and in the data folder, whose note RESERVE.HOLDER
// names the workstation whose hand-over holds it and is its sign of life.
class Turn {
 public:
  // Waits for the turn at most what is left of `wait` (and takes from it
  // the time waited), and not at all once this program has watched its
  // holder give no sign of life for `silentAfter` seconds. Not held then,
  // nor when the file can be neither made nor read, or locked at all: a
  // hand-over without its turn could send older sums after a newer one's,
  // so its rows wait for another.
  Turn(core::Program& p, std::chrono::steady_clock::duration& wait, double silentAfter)
      : lock_(p, kLockFile, kHolderNote, core::kQTasks, /*anchored=*/true) {
    possible_ = lock_.Opened();
    if (!possible_) return;
    core::SilenceWatch& watch = p.Get<core::SilenceWatch>();
    const auto began = std::chrono::steady_clock::now();
    for (int tries = 0;; ++tries) {
      const jet::FlockAttempt attempt = lock_.TryTake();
      if (attempt != jet::FlockAttempt::HeldByAnother) {
        possible_ = attempt == jet::FlockAttempt::Taken;
        break;
      }
      if (tries % kHolderReadEvery == 0) {
        const std::optional<core::LockHolder> holder = lock_.Holder();
        if (holder && watch.SilentFor(*holder) >= silentAfter) {
          hung_ = holder;
          break;
        }
      }
      if (std::chrono::steady_clock::now() - began >= wait) break;
      std::this_thread::sleep_for(kTurnEvery);
    }
    wait -= std::min(wait, std::chrono::steady_clock::now() - began);
  }

  bool Held() const { return lock_.Held(); }
  // Whether another hand-over keeps the turn (rather than the turn's file
  // being out of reach).
  bool KeptByAnother() const { return possible_ && !Held(); }
  // The holder, when this program has watched it give no sign of life for
  // longer than a step of a hand-over takes.
  const std::optional<core::LockHolder>& Hung() const { return hung_; }
  // A sign of life, given before and after each step.
  void Renew() { lock_.Renew(); }
  // Whether `db`, read under the turn, is still the file QTASKS names, and
  // no other hand-over can have taken the turn since this one took it:
  // asked before each call to the add-in and once a pass is done.
  bool Intact(const jet::Database& db) const { return !db.Replaced() && lock_.StillExclusive(); }

 private:
  core::SiteLock lock_;
  bool possible_ = false;
  std::optional<core::LockHolder> hung_;
};

// Thrown when a pass finds its database file replaced under it, or its turn
// open to another hand-over: what it gave the add-in has been recorded
// again in the file QTASKS names now, and the hand-over starts over there.
struct TurnLost {};

// How many times a hand-over starts over on the files named now before its
// rows wait for the next.
constexpr int kTurnLostRounds = 3;

// One hand-over's calls to the add-in.
class Handing {
 public:
  Handing(core::Program& p, host::InventoryAddin* addin) : p_(p), addin_(addin) {}
  ~Handing() {
    if (own_) core::Guard(p_, [&] { own_->Drop(); });
  }

  // AddReserved of `lines`; false with the lines it handed back when it
  // refused some.
  bool Reserve(std::vector<std::string>& lines) {
    bool monthFirst = p_.MonthFirst;
    return Addin().AddReserved(lines, monthFirst, p_.Profile().constants.reservationKey);
  }

  // The settlement of one order that left the queue, its false answers
  // logged.
  void Settle(const SettleRow& s) {
    const std::string& key = p_.Profile().constants.reservationKey;
    host::InventoryAddin& inv = Addin();
    if (s.consume) {
      std::vector<std::string> lines = LinesOf(s.parts.List());
      if (!lines.empty() && !Reserve(lines))
        core::WriteHostLog(p_, "ERROR: Part Reservation failed on Work Order #" + s.woNum);
      inv.R_PATH(HandedPaths(p_));
      inv.R_USER(HandedUser(p_));
      inv.R_FLAG(HandedFlags(p_));
      if (!inv.ConsumeParts(s.woNum, key, p_.MonthFirst, s.userName)) {
        core::WriteHostLog(p_, "ERROR: Part consumption failed on Work Order #" + s.woNum);
        return;
      }
    }
    if (!inv.DeleteReserved(s.woNum, key, s.userName))
      core::WriteHostLog(p_,
                         "ERROR: Could not delete part reservations for Work Order #" + s.woNum);
  }

 private:
  host::InventoryAddin& Addin() {
    if (!addin_) {
      own_ = MakeInventory(p_);
      addin_ = own_.get();
    }
    return *addin_;
  }
  core::Program& p_;
  host::InventoryAddin* addin_;
  std::unique_ptr<host::InventoryAddin> own_;
};

// One hand-over: its attempts, each of passes over the rows recorded when
// it began.
class HandOver {
 public:
  HandOver(core::Program& p, host::InventoryAddin* addin)
      : p_(p),
        limits_(p.Get<HandOverPasses>()),
        handing_(p, addin),
        ownWait_(std::chrono::milliseconds(jet::LockTimeout())),
        wait_(SharedWait(p, ownWait_)),
        rowsPerPass_(std::max(1L, limits_.rowsPerPass)) {}

  // One attempt, started over on the files named now when a pass lost its
  // turn, a few times at most.
  void Attempt() {
    for (int round = 1;; ++round) {
      try {
        Passes();
        return;
      } catch (const TurnLost&) {
        if (round == kTurnLostRounds)
          throw jet::Error(jet::kErrCouldNotLock,
                           "The files of the hand-over's turn were replaced while it held it.");
      }
    }
  }

  // Another hand-over kept the turn longer than a brief wait: it is not
  // waited for again, and the rows wait for the next hand-over.
  bool leftWaiting = false;
  std::optional<core::LockHolder> hung;
  // What the add-in refused, by order and part (the last answer), and
  // whether that refusal is one that no earlier hand-over had.
  std::map<PartKey, std::pair<std::string, bool>> refusals;

 private:
  // The wait for another's turn: a start's, shared by its hand-overs, or
  // this hand-over's own.
  static std::chrono::steady_clock::duration& SharedWait(core::Program& p,
                                                         std::chrono::steady_clock::duration& own) {
    core::LockWaitShare& share = p.Get<core::LockWaitShare>();
    return share.left ? *share.left : own;
  }

  // The passes over the rows recorded when they began (those recorded
  // since wait for the hand-over of whoever recorded them), on the file
  // QTASKS names now.
  void Passes() {
    jet::Database db = p_.OpenData(core::kQTasks);
    if (RowCount(db, "ResvPending") == 0 && RowCount(db, "ResvSettle") == 0) return;
    std::optional<long> bound;
    long after = 0;
    for (bool first = true;; first = false) {
      if (!first) std::this_thread::sleep_for(kBetweenPasses);
      Turn turn(p_, wait_, limits_.silentAfter);
      if (turn.KeptByAnother()) {
        leftWaiting = true;
        hung = turn.Hung();
        return;
      }
      if (!turn.Held()) {
        throw jet::Error(jet::kErrCouldNotLock, "The hand-over lock " + std::string(kLockFile) +
                                                    " cannot be opened or locked.");
      }
      const auto passStarted = std::chrono::steady_clock::now();
      // Read in one short transaction; the add-in then works while others
      // write the queue.
      Pass r;
      db.BeginTrans();
      if (!bound) {
        host::CreateProgramTables(db, core::kQTasks);
        bound = LastRow(db);
      }
      if (after < *bound) ReadRows(db, after, *bound, rowsPerPass_, r);
      if (!r.rowsLeft) ReadSettlements(db, limits_.settlementsPerPass, r);
      db.CommitTrans();
      ReadClosedLines(p_, r.settles);
      // Nothing is given the add-in from a file no longer named QTASKS, or
      // while another hand-over may hold the turn too; what was given is
      // asked for again once either is found.
      Sent sent;
      const auto checked = [&] {
        if (turn.Intact(db)) return;
        AskAgain(p_, sent);
        throw TurnLost{};
      };
      // A removal refused because the file was replaced under the pass.
      const auto removing = [&](const auto& remove) {
        try {
          remove();
        } catch (const jet::Error&) {
          if (!db.Replaced()) throw;
          checked();
        }
      };
      std::vector<Again> again;
      std::set<PartKey> refusedNow;
      if (!r.open.List().empty()) {
        std::vector<std::string> lines = LinesOf(r.open.List());
        turn.Renew();
        checked();
        for (const Pending& x : r.open.List()) sent.parts.push_back(&x);
        const bool all = handing_.Reserve(lines);
        turn.Renew();
        if (!all) Refused(r, lines, again, refusedNow);
      }
      // The parts that got through no longer wait: a refusal they had is
      // over.
      for (const Pending& x : r.open.List()) {
        if (!refusedNow.count(KeyOf(x.woNum, x.part))) refusals.erase(KeyOf(x.woNum, x.part));
      }
      removing([&] { RemoveHanded(db, r, again); });
      after = r.lastRow;
      removing([&] { RemoveRows(db, {}, r.droppedSettles); });
      for (SettleRow& settle : r.settles) {
        // The pass has held the turn long enough: the rest wait for the
        // next pass.
        if (std::chrono::steady_clock::now() - passStarted >
            std::chrono::duration<double>(limits_.passSeconds)) {
          r.settlesLeft = true;
          break;
        }
        turn.Renew();
        checked();
        sent.settles.push_back(&settle);
        handing_.Settle(settle);
        turn.Renew();
        removing([&] { RemoveRows(db, settle.rows, {settle.id}); });
      }
      // The pass's work ran alone, on the file named QTASKS.
      checked();
      if (!r.rowsLeft && !r.settlesLeft) return;
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - passStarted;
      if (took.count() < limits_.passSeconds / 4) {
        rowsPerPass_ = std::min(std::max(1L, limits_.rowsPerPassAtMost), rowsPerPass_ * 2);
      } else if (took.count() > limits_.passSeconds) {
        rowsPerPass_ = std::max(1L, rowsPerPass_ / 2);
      }
    }
  }

  // What the add-in answered of the lines of `r` it refused: each refusal
  // noted, and the open orders' parts refused to wait again (`again`).
  void Refused(const Pass& r, const std::vector<std::string>& lines, std::vector<Again>& again,
               std::set<PartKey>& refusedNow) {
    for (const std::string& line : lines) {
      // order·part·quantity·reason, a part's own "·" included; an add-in
      // that gives no reason leaves order·part·quantity, and one that
      // cannot tell the part, the order alone.
      const std::vector<std::string> f = vb::Split(line, std::string(kDot));
      const size_t end = f.size() >= 4 ? f.size() - 2 : std::min<size_t>(f.size(), 2);
      const std::string part =
          f.size() < 2 ? std::string()
                       : vb::Join(std::vector<std::string>(f.begin() + 1, f.begin() + end), kDot);
      const std::string refusal = RefusalOf(line);
      const Pending* x = r.open.Find(f[0], part);
      // New when its rows did not keep it, or when an earlier pass or
      // attempt of this hand-over found it new.
      auto& [text, isNew] = refusals[KeyOf(f[0], part)];
      text = line;
      isNew = isNew || !x || !x->refusals.count(refusal);
      refusedNow.insert(KeyOf(f[0], part));
      // A part whose name holds the separator is not recorded again: the
      // add-in can never reserve it.
      if (x && vb::Trim(x->part).find(kDot) == std::string::npos &&
          std::none_of(again.begin(), again.end(), [&](const Again& a) { return a.part == x; }))
        again.push_back({x, refusal});
    }
  }

  core::Program& p_;
  const HandOverPasses limits_;
  Handing handing_;
  std::chrono::steady_clock::duration ownWait_;
  std::chrono::steady_clock::duration& wait_;
  long rowsPerPass_;
};

// What this program wrote to the host log of rows left waiting.
struct WaitTold {
  bool waiting = false;  // the line of LogReservationsWaiting
  std::string heldBy;    // the hand-over named as holding them up
};

}  // namespace

bool RecordReservation(jet::Database& tasks, const std::string& woNum, const std::string& part,
                       const std::string& line) {
  // The add-in cannot reserve a part without a name: such a line of an
  // older site is stored, and never handed over.
  if (vb::Trim(part).empty()) return false;
  tasks.Execute("Insert into ResvPending (WONum, Part, ResvLine) values (?, ?, ?)",
                {vb::Variant(woNum), vb::Variant(vb::Trim(part)), vb::Variant(line)});
  return true;
}

void RecordSettlement(jet::Database& tasks, const std::string& woNum, bool consume,
                      const std::string& userName) {
  // The table refuses an empty text: a blank name is stored as Null.
  const vb::Variant user =
      vb::Trim(userName).empty() ? vb::Variant(vb::Null) : vb::Variant(userName);
  tasks.Execute("Insert into ResvSettle (WONum, Settle, UserName) values (?, ?, ?)",
                {vb::Variant(vb::Trim(woNum)), vb::Variant(consume ? kConsume : kRelease), user});
}

bool ReservationWaits(jet::Database& tasks, const std::string& woNum) {
  try {
    jet::Recordset rs = tasks.OpenRecordset("Select Count(*) from ResvPending where WONum = ?",
                                            {vb::Variant(vb::Trim(woNum))});
    return !rs.Eof() && vb::CLng(rs.Value(0)) > 0;
  } catch (const jet::Error& e) {
    // A site whose table is still to be made has nothing recorded.
    if (e.number() == jet::kErrCantFindTable) return false;
    throw;
  }
}

ReservationHandOver HandOverReservations(core::Program& p, Patience patience,
                                         host::InventoryAddin* addin) {
  ReservationHandOver out;
  if (vb::Trim(p.InvResvDLOC).empty()) return out;
  HandOver run(p, addin);
  const int attempts = patience == Patience::kFull ? p.RetryLimit : 1;
  out.handedOver = core::RetrySilently(p, attempts, [&] { run.Attempt(); });
  if (run.leftWaiting) {
    out.handedOver = false;
    out.heldBy = run.hung;
  }
  // The refusals of the passes made, whether or not all got through.
  for (const auto& [key, refusal] : run.refusals) {
    out.allReserved = false;
    out.refused.push_back(refusal.first);
    if (!refusal.second) continue;
    out.newlyRefused.push_back(refusal.first);
    const std::string woNum = vb::Trim(refusal.first.substr(0, refusal.first.find(kDot)));
    if (std::none_of(out.refusedOrders.begin(), out.refusedOrders.end(),
                     [&](const std::string& o) { return vb::EqualsNoCase(o, woNum); }))
      out.refusedOrders.push_back(woNum);
  }
  return out;
}

void LogReservationsWaiting(core::Program& p) {
  core::WriteHostLog(p,
                     "ERROR: Part reservations could not be handed to the inventory add-in; they "
                     "will be handed over again.");
}

bool LogHandOver(core::Program& p, const ReservationHandOver& h, const std::string& woNum) {
  for (const std::string& refused : h.refusedOrders)
    core::WriteHostLog(p, "ERROR: Part Reservation failed on Work Order #" + refused);
  // What the log has said of rows left waiting since a hand-over of this
  // program last got through: each is told once, until then or until
  // another hand-over holds the rows up.
  WaitTold& told = p.Get<WaitTold>();
  if (h.handedOver) {
    told = {};
    return true;
  }
  // A save's own reservation that waits is told each time: it is new.
  if (!woNum.empty()) {
    core::WriteHostLog(p, "ERROR: Part Reservation failed on Work Order #" + woNum);
  } else if (!told.waiting) {
    LogReservationsWaiting(p);
    told.waiting = true;
  }
  if (h.heldBy) {
    const std::string holder = h.heldBy->workstation + "\n" + h.heldBy->user;
    if (holder != told.heldBy) core::WriteHostLog(p, "ERROR: " + HeldUpText(p, *h.heldBy));
    told.heldBy = holder;
  }
  return false;
}

std::string HeldUpText(const core::Program& p, const core::LockHolder& holder) {
  return "The hand-overs of part reservations are held up by the one running on " +
         core::HolderText(p, holder) +
         ". If Palveron has stopped responding there, end it on that workstation.";
}

bool HandOverReservationsLogged(core::Program& p, Patience patience, const std::string& woNum) {
  return LogHandOver(p, HandOverReservations(p, patience), woNum);
}

std::vector<std::string> RefusalsOf(const ReservationHandOver& h, const std::string& woNum) {
  std::vector<std::string> out;
  for (const std::string& line : h.refused) {
    const std::vector<std::string> f = vb::Split(line, std::string(kDot));
    if (f.size() < 4 || !vb::EqualsNoCase(vb::Trim(f[0]), vb::Trim(woNum))) continue;
    // order·part·quantity·reason, a part's own "·" included
    const std::vector<std::string> part(f.begin() + 1, f.end() - 2);
    out.push_back("Part " + vb::Trim(vb::Join(part, kDot)) + ": " + vb::Trim(f.back()));
  }
  return out;
}

}  // namespace workorders
