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
#include "workorders/woparts.h"

namespace workorders {

namespace {

constexpr std::string_view kDot = "\xC2\xB7";
constexpr const char* kConsume = "CONSUME";
constexpr const char* kRelease = "RELEASE";
constexpr const char* kLockFile = "RESERVE.LOCK";
constexpr const char* kHolderNote = "RESERVE.HOLDER";
// How often a hand-over waiting for its turn tries again, and how many of
// those tries go by before it reads again who holds the turn.
constexpr std::chrono::milliseconds kTurnEvery{10};
constexpr int kHolderReadEvery = 50;
// A hand-over takes seconds, even one of a long generation run or one that
// waits for a busy add-in: one whose turn has lasted longer than this has
// stopped or hung.
constexpr double kHandOverTakesAtMost = 30.0 / 86400;  // days
// How many times a hand-over that finds its turn's file removed or replaced
// after it handed over does so again at once.
constexpr int kTurnRounds = 3;

using PartKey = std::pair<std::string, std::string>;  // order and part, folded

std::string OrderKey(const std::string& woNum) {
  return vb::FoldCase(vb::Trim(woNum));
}

PartKey KeyOf(const std::string& woNum, const std::string& part) {
  return {OrderKey(woNum), vb::FoldCase(vb::Trim(part))};
}

// The part of a row: its column, or in a row an older program wrote, what
// its line holds between the order and the quantity (a part's own "·"
// included).
std::string RowPart(const std::string& woNum, const std::string& part, const std::string& line) {
  if (!vb::Trim(part).empty()) return vb::Trim(part);
  const std::string head = vb::Trim(woNum) + std::string(kDot);
  const size_t last = line.rfind(kDot);
  if (line.size() < head.size() || !vb::EqualsNoCase(line.substr(0, head.size()), head) ||
      last == std::string::npos || last < head.size())
    return {};
  return vb::Trim(line.substr(head.size(), last - head.size()));
}

long RowCount(jet::Database& db, const char* table) {
  try {
    jet::Recordset rs = db.OpenRecordset(std::string("Select Count(*) from ") + table);
    return rs.Eof() ? 0 : vb::CLng(rs.Value(0));
  } catch (const jet::Error& e) {
    // A site whose table is still to be made has nothing recorded.
    if (e.number() == jet::kErrCantFindTable) return 0;
    throw;
  }
}

// An order and part to hand over, with the lines it gives the add-in.
struct Pending {
  std::string woNum, part;
  std::vector<std::string> lines;
  double qty = 0;  // their sum
};

// The lines of `pending` for the add-in: the stored lines of each order and
// part, or one line of quantity 0 for a part without any.
std::vector<std::string> LinesOf(const std::vector<Pending>& pending) {
  std::vector<std::string> lines;
  for (const Pending& r : pending) {
    if (r.lines.empty()) lines.push_back(ReservationLine(r.woNum, r.part, "0"));
    lines.insert(lines.end(), r.lines.begin(), r.lines.end());
  }
  return lines;
}

// Gathers recorded parts, each once in the order first met, and then the
// stored lines of those parts.
class PartList {
 public:
  void AddPart(const std::string& woNum, const std::string& part) {
    if (index_.try_emplace(KeyOf(woNum, part), list_.size()).second)
      list_.push_back({vb::Trim(woNum), vb::Trim(part), {}});
  }
  // A stored line; kept when its part was recorded for its order.
  void AddLine(const std::string& woNum, const std::string& part, const std::string& qty,
               const std::string& inventoried) {
    if (vb::Val(inventoried) != 1) return;
    const auto it = index_.find(KeyOf(woNum, part));
    if (it == index_.end()) return;
    Pending& p = list_[it->second];
    p.lines.push_back(ReservationLine(p.woNum, vb::Trim(part), vb::Trim(qty)));
    p.qty += vb::Val(qty);
  }
  const std::vector<Pending>& List() const { return list_; }
  const Pending* Find(const std::string& woNum, const std::string& part) const {
    const auto it = index_.find(KeyOf(woNum, part));
    return it == index_.end() ? nullptr : &list_[it->second];
  }

 private:
  std::vector<Pending> list_;
  std::map<PartKey, size_t> index_;
};

struct SettleRow {
  long id = 0;
  std::string woNum;
  bool consume = false;
  std::string userName;
  std::vector<long> rows;  // the ResvPending rows of the order read with it
  PartList parts;          // its recorded parts, with its stored lines once read
};

// What one hand-over read, in one transaction on QTASKS: the rows of
// ResvPending up to `lastRow`, the open orders' recorded parts with their
// stored lines, and the settlements waiting, each with the rows of its
// order.
struct Reading {
  long lastRow = 0;
  // Removed once the open orders' parts are handed over: the rows of open
  // orders, and of orders neither open nor to be settled.
  std::vector<long> handed;
  std::vector<long> droppedSettles;  // of orders open again
  PartList open;
  std::vector<SettleRow> settles;
};

void ReadRecorded(jet::Database& db, Reading& r) {
  struct Row {
    long id;
    std::string woNum, part;
  };
  std::vector<Row> rows;
  {
    jet::Recordset rs =
        db.OpenRecordset("Select ResvID, WONum, Part, ResvLine from ResvPending order by ResvID");
    for (; !rs.Eof(); rs.MoveNext()) {
      const long id = vb::CLng(rs.Value(0));
      const std::string woNum = vb::Trim(core::FieldText(rs.Value(1)));
      rows.push_back(
          {id, woNum, RowPart(woNum, core::FieldText(rs.Value(2)), core::FieldText(rs.Value(3)))});
      r.lastRow = std::max(r.lastRow, id);
    }
  }
  std::set<std::string> open;
  {
    jet::Recordset rs = db.OpenRecordset(
        "Select WONum from OpenWO where WONum in (Select WONum from ResvPending) or WONum in "
        "(Select WONum from ResvSettle)");
    for (; !rs.Eof(); rs.MoveNext()) open.insert(OrderKey(core::FieldText(rs.Value(0))));
  }
  std::map<std::string, std::vector<size_t>> settlesOf;  // folded order -> its settlements
  {
    jet::Recordset rs = db.OpenRecordset(
        "Select SettleID, WONum, Settle, UserName from ResvSettle order by SettleID");
    for (; !rs.Eof(); rs.MoveNext()) {
      SettleRow s;
      s.id = vb::CLng(rs.Value(0));
      s.woNum = vb::Trim(core::FieldText(rs.Value(1)));
      // A settlement of an order open again (re-opened) is dropped: the
      // order's next move settles it.
      if (open.count(OrderKey(s.woNum))) {
        r.droppedSettles.push_back(s.id);
        continue;
      }
      s.consume = vb::EqualsNoCase(vb::Trim(core::FieldText(rs.Value(2))), kConsume);
      s.userName = core::FieldText(rs.Value(3));
      settlesOf[OrderKey(s.woNum)].push_back(r.settles.size());
      r.settles.push_back(std::move(s));
    }
  }
  for (const Row& row : rows) {
    const std::string order = OrderKey(row.woNum);
    if (const auto it = settlesOf.find(order); it != settlesOf.end()) {
      for (const size_t i : it->second) {
        r.settles[i].rows.push_back(row.id);
        if (!row.part.empty()) r.settles[i].parts.AddPart(row.woNum, row.part);
      }
      continue;
    }
    r.handed.push_back(row.id);
    if (open.count(order) && !row.part.empty()) r.open.AddPart(row.woNum, row.part);
  }
  if (r.open.List().empty()) return;
  jet::Recordset rs = db.OpenRecordset(
      "Select WONum, Part, PartQty, Inventoried from WOParts where WONum in (Select WONum from "
      "ResvPending)");
  for (; !rs.Eof(); rs.MoveNext()) {
    r.open.AddLine(core::FieldText(rs.Value(0)), core::FieldText(rs.Value(1)),
                   core::FieldText(rs.Value(2)), core::FieldText(rs.Value(3)));
  }
}

// The stored lines of the closed orders to consume, from their history rows
// (cParts), in one read.
void ReadClosedLines(core::Program& p, std::vector<SettleRow>& settles) {
  std::vector<std::string> orders;
  std::map<std::string, std::vector<SettleRow*>> byOrder;
  for (SettleRow& s : settles) {
    if (!s.consume) continue;
    std::vector<SettleRow*>& of = byOrder[OrderKey(s.woNum)];
    if (of.empty()) orders.push_back(s.woNum);
    of.push_back(&s);
  }
  if (orders.empty()) return;
  jet::Database woc = p.OpenData(core::kQWoc);
  jet::Where w;
  w.And("WONum in", orders);
  jet::Recordset rs = woc.OpenRecordset(
      "Select WONum, Part, PartQty, Inventoried from cParts" + w.Sql(), w.Params());
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string woNum = core::FieldText(rs.Value(0));
    const std::string part = core::FieldText(rs.Value(1));
    const std::string inventoried = core::FieldText(rs.Value(3));
    const auto it = byOrder.find(OrderKey(woNum));
    if (it == byOrder.end() || vb::Trim(part).empty() || vb::Val(inventoried) != 1) continue;
    for (SettleRow* s : it->second) {
      s->parts.AddPart(s->woNum, part);
      s->parts.AddLine(woNum, part, core::FieldText(rs.Value(2)), inventoried);
    }
  }
}

// Removes rows of ResvPending and of ResvSettle by id, in one transaction.
void RemoveRows(jet::Database& db, const std::vector<long>& rows,
                const std::vector<long>& settles) {
  if (rows.empty() && settles.empty()) return;
  db.BeginTrans();
  if (!rows.empty()) {
    jet::Where w;
    w.And("ResvID in", rows);
    db.Execute("Delete from ResvPending" + w.Sql(), w.Params());
  }
  if (!settles.empty()) {
    jet::Where w;
    w.And("SettleID in", settles);
    db.Execute("Delete from ResvSettle" + w.Sql(), w.Params());
  }
  db.CommitTrans();
}

// Removes the rows handed over and those dropped, all read up to
// `lastRow`: by their ids, or, where they are many (after a generation
// run), as that range less the rows kept for the settlements, so that no
// statement binds thousands of values. In the same transaction the open
// orders' parts `again` are recorded anew, to wait for the next hand-over.
void RemoveHanded(jet::Database& db, const Reading& r, const std::vector<const Pending*>& again) {
  constexpr size_t kNamedAtMost = 500;
  db.BeginTrans();
  for (const Pending* x : again)
    RecordReservation(db, x->woNum, x->part,
                      ReservationLine(x->woNum, x->part, vb::NumberToString(x->qty)));
  if (r.handed.size() <= kNamedAtMost) {
    RemoveRows(db, r.handed, r.droppedSettles);
  } else {
    std::vector<long> kept;
    for (const SettleRow& s : r.settles) kept.insert(kept.end(), s.rows.begin(), s.rows.end());
    jet::Where w;
    w.And("ResvID <= ?", r.lastRow);
    w.And("ResvID not in", kept);
    db.Execute("Delete from ResvPending" + w.Sql(), w.Params());
    RemoveRows(db, {}, r.droppedSettles);
  }
  db.CommitTrans();
}

// The open orders' parts of `r` whose lines the add-in refused (`refused`,
// each beginning "order·part·" as it was sent): they wait, so that the next
// hand-over asks for them again, when stock may have come. A part whose
// name holds the separator is never found so: the add-in can never reserve
// it.
std::vector<const Pending*> RefusedParts(const Reading& r,
                                         const std::vector<std::string>& refused) {
  std::vector<const Pending*> out;
  for (const std::string& line : refused) {
    const std::vector<std::string> f = vb::Split(line, std::string(kDot));
    if (f.size() < 3) continue;
    const Pending* x = r.open.Find(f[0], f[1]);
    if (x && vb::Trim(x->part).find(kDot) == std::string::npos &&
        std::find(out.begin(), out.end(), x) == out.end())
      out.push_back(x);
  }
  return out;
}

std::vector<const Pending*> AllParts(const Reading& r) {
  std::vector<const Pending*> out;
  for (const Pending& x : r.open.List()) out.push_back(&x);
  return out;
}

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
// whose note RESERVE.HOLDER names the workstation whose hand-over holds it.
class Turn {
 public:
  // Waits for the turn at most `waitMs`, and not at all once its holder has
  // held it longer than a hand-over takes. Not held then, nor when the file
  // can be neither made nor read, or locked at all: a hand-over without its
  // turn could send older sums after a newer one's, so its rows wait for
  // another.
  Turn(const core::Program& p, int waitMs) : lock_(p, kLockFile, kHolderNote, core::kQTasks) {
    possible_ = lock_.Opened();
    if (!possible_) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (int tries = 0;; ++tries) {
      const jet::FlockAttempt attempt = lock_.TryTake();
      if (attempt != jet::FlockAttempt::HeldByAnother) {
        possible_ = attempt == jet::FlockAttempt::Taken;
        return;
      }
      if (tries % kHolderReadEvery == 0) {
        const std::optional<core::LockHolder> holder = lock_.Holder();
        if (holder && holder->since &&
            vb::Now().serial - holder->since->serial > kHandOverTakesAtMost) {
          hung_ = holder;
          return;
        }
      }
      if (std::chrono::steady_clock::now() >= end) return;
      std::this_thread::sleep_for(kTurnEvery);
    }
  }

  bool Held() const { return lock_.Held(); }
  // Whether another hand-over keeps the turn (rather than the turn's file
  // being out of reach).
  bool KeptByAnother() const { return possible_ && !Held(); }
  // The holder, when it has held the turn longer than a hand-over takes.
  const std::optional<core::LockHolder>& Hung() const { return hung_; }
  // Whether the turn's name still points to the file held: when it does
  // not, another hand-over may have taken the newer file and handed over
  // beside this one.
  bool StillNamed() const { return lock_.StillNamed(); }

 private:
  core::SiteLock lock_;
  bool possible_ = false;
  std::optional<core::LockHolder> hung_;
};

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
  Handing handing(p, addin);
  const int attempts = patience == Patience::kFull ? p.RetryLimit : 1;
  // Another hand-over that keeps the turn longer than a brief wait is not
  // waited for again: the rows wait for the next hand-over.
  bool leftWaiting = false;
  std::optional<core::LockHolder> hung;
  out.handedOver = core::RetrySilently(p, attempts, [&] {
    out = {};
    jet::Database db = p.OpenData(core::kQTasks);
    if (RowCount(db, "ResvPending") == 0 && RowCount(db, "ResvSettle") == 0) return;
    for (int round = 1;; ++round) {
      const Turn turn(p, jet::LockTimeout());
      if (turn.KeptByAnother()) {
        leftWaiting = true;
        hung = turn.Hung();
        return;
      }
      if (!turn.Held()) {
        throw jet::Error(jet::kErrCouldNotLock, "The hand-over lock " + std::string(kLockFile) +
                                                    " cannot be opened or locked.");
      }
      // Read in one short transaction; the add-in then works while others
      // write the queue.
      Reading r;
      db.BeginTrans();
      host::CreateProgramTables(db, core::kQTasks);
      ReadRecorded(db, r);
      db.CommitTrans();
      ReadClosedLines(p, r.settles);

      out = {};
      if (!r.open.List().empty()) {
        std::vector<std::string> lines = LinesOf(r.open.List());
        if (!handing.Reserve(lines)) {
          out.allReserved = false;
          out.refused = std::move(lines);
        }
      }
      // The turn's file removed or replaced meanwhile: another hand-over
      // may have sent newer sums before this one's older ones. The parts go
      // again, read anew in a turn of their own.
      if (!turn.StillNamed()) {
        RemoveHanded(db, r, AllParts(r));
        if (round < kTurnRounds) continue;
        leftWaiting = true;
        return;
      }
      RemoveHanded(db, r, RefusedParts(r, out.refused));
      for (const SettleRow& s : r.settles) {
        handing.Settle(s);
        RemoveRows(db, s.rows, {s.id});
      }
      return;
    }
  });
  if (leftWaiting) {
    out = {};
    out.handedOver = false;
    out.heldBy = hung;
  }
  if (!out.handedOver) out.refused.clear();
  for (const std::string& line : out.refused) {
    const std::string woNum = vb::Trim(line.substr(0, line.find(kDot)));
    bool known = false;
    for (const std::string& o : out.refusedOrders) known = known || vb::EqualsNoCase(o, woNum);
    if (!known) out.refusedOrders.push_back(woNum);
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
  if (h.handedOver) return true;
  if (!woNum.empty()) {
    core::WriteHostLog(p, "ERROR: Part Reservation failed on Work Order #" + woNum);
  } else {
    LogReservationsWaiting(p);
  }
  if (h.heldBy) core::WriteHostLog(p, "ERROR: " + HeldUpText(p, *h.heldBy));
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
