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
// How long a hand-over lets the turn go between its passes: longer than a
// waiting one's tries are apart, so that it gets the turn in between.
constexpr std::chrono::milliseconds kBetweenPasses{kTurnEvery + std::chrono::milliseconds(2)};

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

// What the add-in answered of a refused line ("order·part·quantity·reason",
// a part's own "·" included): its quantity and reason, as a row that waits
// again keeps them (ResvPending.Refused).
std::string RefusalOf(const std::string& line) {
  const std::vector<std::string> f = vb::Split(line, std::string(kDot));
  if (f.size() == 3) return vb::Trim(f[2]) + std::string(kDot);
  if (f.size() < 4) return vb::Trim(line);
  return vb::Trim(f[f.size() - 2]) + std::string(kDot) + vb::Trim(f.back());
}

// An order and part to hand over, with the lines it gives the add-in.
struct Pending {
  std::string woNum, part;
  std::vector<std::string> lines;
  double qty = 0;                  // their sum
  std::set<std::string> refusals;  // as its rows that wait again keep them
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
  void AddPart(const std::string& woNum, const std::string& part, const std::string& refusal = {}) {
    const auto [it, added] = index_.try_emplace(Key(woNum, part), list_.size());
    if (added) list_.push_back({vb::Trim(woNum), vb::Trim(part), {}, 0, {}});
    if (!refusal.empty()) list_[it->second].refusals.insert(refusal);
  }
  // A stored line; kept when its part was recorded for its order.
  void AddLine(const std::string& woNum, const std::string& part, const std::string& qty,
               const std::string& inventoried) {
    if (vb::Val(inventoried) != 1) return;
    const auto it = index_.find(Key(woNum, part));
    if (it == index_.end()) return;
    Pending& p = list_[it->second];
    p.lines.push_back(ReservationLine(p.woNum, vb::Trim(part), vb::Trim(qty)));
    p.qty += vb::Val(qty);
  }
  const std::vector<Pending>& List() const { return list_; }
  const Pending* Find(const std::string& woNum, const std::string& part) const {
    const auto it = index_.find(Key(woNum, part));
    return it == index_.end() ? nullptr : &list_[it->second];
  }

 private:
  static std::string Key(const std::string& woNum, const std::string& part) {
    return OrderKey(woNum) + '\x1f' + vb::FoldCase(vb::Trim(part));
  }
  std::vector<Pending> list_;
  std::unordered_map<std::string, size_t> index_;
};

struct SettleRow {
  long id = 0;
  std::string woNum;
  bool consume = false;
  std::string userName;
  std::vector<long> rows;  // the ResvPending rows of the order read with it
  PartList parts;          // its recorded parts, with its stored lines once read
};

// What one pass of a hand-over read, in one transaction on QTASKS: a run of
// the rows of ResvPending (ResvID after `after` up to `lastRow`) with the
// open orders' recorded parts and their stored lines, and, once the rows up
// to the hand-over's bound are read, settlements waiting, each with the rows
// of its order.
struct Pass {
  long after = 0, lastRow = 0;
  bool rowsLeft = false;  // rows up to the bound wait for the next pass
  // Rows of the run left for their order's settlement; the others are
  // removed once the open orders' parts are handed over (those of orders
  // neither open nor to be settled too).
  std::vector<long> skipped;
  PartList open;
  std::vector<long> droppedSettles;  // of orders open again
  std::vector<SettleRow> settles;
  bool settlesLeft = false;  // settlements wait for the next pass
};

long LastRow(jet::Database& db) {
  jet::Recordset rs = db.OpenRecordset("Select Max(ResvID) from ResvPending");
  return rs.Eof() || rs.Value(0).isNull() ? 0 : vb::CLng(rs.Value(0));
}

std::unordered_set<std::string> OrdersOf(jet::Recordset rs) {
  std::unordered_set<std::string> orders;
  std::string spill;
  for (; !rs.Eof(); rs.MoveNext())
    orders.insert(OrderKey(std::string(core::FieldText(rs, 0, spill))));
  return orders;
}

// The run of at most `limit` rows after `after` up to `bound`, in four
// reads whatever its length.
void ReadRows(jet::Database& db, long after, long bound, long limit, Pass& r) {
  struct Row {
    long id;
    std::string woNum, part, refusal;
  };
  std::vector<Row> rows;
  {
    jet::Recordset rs = db.OpenRecordset(
        "Select Top " + std::to_string(limit) +
            " ResvID, WONum, Part, ResvLine, Refused from ResvPending where ResvID > ? and ResvID "
            "<= ? order by ResvID",
        {vb::Variant(after), vb::Variant(bound)});
    std::string spill;
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string woNum = vb::Trim(core::FieldText(rs, 1, spill));
      std::string part = vb::Trim(core::FieldText(rs, 2, spill));
      // Rows an older program wrote name the part in their line only.
      if (part.empty()) part = RowPart(woNum, {}, std::string(core::FieldText(rs, 3, spill)));
      rows.push_back(
          {vb::CLng(rs.Value(0)), woNum, std::move(part), vb::Trim(core::FieldText(rs, 4, spill))});
    }
  }
  r.after = after;
  r.lastRow = rows.empty() ? after : rows.back().id;
  r.rowsLeft = static_cast<long>(rows.size()) >= limit && r.lastRow < bound;
  if (rows.empty()) return;
  const jet::Params range{vb::Variant(after), vb::Variant(r.lastRow)};
  const std::string ofRun = " in (Select WONum from ResvPending where ResvID > ? and ResvID <= ?)";
  const std::unordered_set<std::string> open =
      OrdersOf(db.OpenRecordset("Select WONum from OpenWO where WONum" + ofRun, range));
  // Rows of an order that left the queue go with its settlement.
  const std::unordered_set<std::string> settled =
      OrdersOf(db.OpenRecordset("Select WONum from ResvSettle where WONum" + ofRun, range));
  for (const Row& row : rows) {
    const std::string order = OrderKey(row.woNum);
    if (open.count(order)) {
      if (!row.part.empty()) r.open.AddPart(row.woNum, row.part, row.refusal);
    } else if (settled.count(order)) {
      r.skipped.push_back(row.id);
    }
  }
  if (r.open.List().empty()) return;
  jet::Recordset rs = db.OpenRecordset(
      "Select WONum, Part, PartQty from WOParts where Inventoried = 1 and WONum" + ofRun, range);
  std::string s0, s1, s2;
  for (; !rs.Eof(); rs.MoveNext()) {
    r.open.AddLine(std::string(core::FieldText(rs, 0, s0)), std::string(core::FieldText(rs, 1, s1)),
                   std::string(core::FieldText(rs, 2, s2)), "1");
  }
}

// At most `limit` settlements, with the rows of their orders, in three
// reads.
void ReadSettlements(jet::Database& db, long limit, Pass& r) {
  std::vector<SettleRow> read;
  {
    jet::Recordset rs =
        db.OpenRecordset("Select Top " + std::to_string(limit) +
                         " SettleID, WONum, Settle, UserName from ResvSettle order by SettleID");
    for (; !rs.Eof(); rs.MoveNext()) {
      SettleRow s;
      s.id = vb::CLng(rs.Value(0));
      s.woNum = vb::Trim(core::FieldText(rs.Value(1)));
      s.consume = vb::EqualsNoCase(vb::Trim(core::FieldText(rs.Value(2))), kConsume);
      s.userName = core::FieldText(rs.Value(3));
      read.push_back(std::move(s));
    }
  }
  r.settlesLeft = static_cast<long>(read.size()) >= limit;
  if (read.empty()) return;
  std::vector<std::string> orders;
  for (const SettleRow& s : read) orders.push_back(s.woNum);
  jet::Where inOrders;
  inOrders.And("WONum in", orders);
  const std::unordered_set<std::string> open =
      OrdersOf(db.OpenRecordset("Select WONum from OpenWO" + inOrders.Sql(), inOrders.Params()));
  std::map<std::string, std::vector<size_t>> settlesOf;  // folded order -> its settlements
  std::vector<std::string> settling;
  for (SettleRow& s : read) {
    // A settlement of an order open again (re-opened) is dropped: the
    // order's next move settles it.
    if (open.count(OrderKey(s.woNum))) {
      r.droppedSettles.push_back(s.id);
      continue;
    }
    std::vector<size_t>& of = settlesOf[OrderKey(s.woNum)];
    if (of.empty()) settling.push_back(s.woNum);
    of.push_back(r.settles.size());
    r.settles.push_back(std::move(s));
  }
  if (settling.empty()) return;
  jet::Where w;
  w.And("WONum in", settling);
  jet::Recordset rs = db.OpenRecordset(
      "Select ResvID, WONum, Part, ResvLine from ResvPending" + w.Sql() + " order by ResvID",
      w.Params());
  for (; !rs.Eof(); rs.MoveNext()) {
    const long id = vb::CLng(rs.Value(0));
    const std::string woNum = vb::Trim(core::FieldText(rs.Value(1)));
    const std::string part =
        RowPart(woNum, core::FieldText(rs.Value(2)), core::FieldText(rs.Value(3)));
    const auto it = settlesOf.find(OrderKey(woNum));
    if (it == settlesOf.end()) continue;
    for (const size_t i : it->second) {
      r.settles[i].rows.push_back(id);
      if (!part.empty()) r.settles[i].parts.AddPart(woNum, part);
    }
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

// An open order's part whose lines the add-in refused, to wait again.
struct Again {
  const Pending* part;
  std::string refusal;  // RefusalOf its line
};

// Removes the run of rows `r` read, less those left for settlements, in one
// statement whatever its length; in the same transaction the open orders'
// parts `again` are recorded anew with what the add-in answered, to wait
// for the next hand-over.
void RemoveHanded(jet::Database& db, const Pass& r, const std::vector<Again>& again) {
  if (r.lastRow <= r.after && again.empty()) return;
  db.BeginTrans();
  for (const Again& a : again) {
    const Pending& x = *a.part;
    db.Execute("Insert into ResvPending (WONum, Part, ResvLine, Refused) values (?, ?, ?, ?)",
               {vb::Variant(x.woNum), vb::Variant(x.part),
                vb::Variant(ReservationLine(x.woNum, x.part, vb::NumberToString(x.qty))),
                vb::Variant(a.refusal.substr(0, 255))});
  }
  if (r.lastRow > r.after) {
    jet::Where w;
    w.And("ResvID > ?", r.after);
    w.And("ResvID <= ?", r.lastRow);
    if (!r.skipped.empty()) w.And("ResvID not in", r.skipped);
    db.Execute("Delete from ResvPending" + w.Sql(), w.Params());
  }
  db.CommitTrans();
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
// anchored in QTASKS, whose note RESERVE.HOLDER names the workstation whose
// hand-over holds it and is its sign of life.
class Turn {
 public:
  // Waits for the turn at most `waitMs`, and not at all once its holder has
  // given no sign of life for `silentAfter` seconds. Not held then, nor
  // when the file can be neither made nor read, or locked at all: a
  // hand-over without its turn could send older sums after a newer one's,
  // so its rows wait for another.
  Turn(const core::Program& p, int waitMs, double silentAfter)
      : lock_(p, kLockFile, kHolderNote, core::kQTasks, /*anchored=*/true) {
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
        if (holder && holder->silentFor && *holder->silentFor > silentAfter) {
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
  // The holder, when it has given no sign of life for longer than a step
  // of a hand-over takes.
  const std::optional<core::LockHolder>& Hung() const { return hung_; }
  // A sign of life, given before and after each step.
  void Renew() { lock_.Renew(); }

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
  const HandOverPasses limits = p.Get<HandOverPasses>();
  Handing handing(p, addin);
  const int attempts = patience == Patience::kFull ? p.RetryLimit : 1;
  // Another hand-over that keeps the turn longer than a brief wait is not
  // waited for again: the rows wait for the next hand-over.
  bool leftWaiting = false;
  std::optional<core::LockHolder> hung;
  // What the add-in refused, by order and part (the last answer), and
  // whether that refusal is one that no earlier hand-over had.
  std::map<PartKey, std::pair<std::string, bool>> refusals;
  out.handedOver = core::RetrySilently(p, attempts, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    if (RowCount(db, "ResvPending") == 0 && RowCount(db, "ResvSettle") == 0) return;
    // The rows recorded when this attempt began: those recorded since wait
    // for the hand-over of whoever recorded them.
    std::optional<long> bound;
    long after = 0;
    long rowsPerPass = std::max(1L, limits.rowsPerPass);
    for (bool first = true;; first = false) {
      if (!first) std::this_thread::sleep_for(kBetweenPasses);
      Turn turn(p, jet::LockTimeout(), limits.silentAfter);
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
      if (after < *bound) ReadRows(db, after, *bound, rowsPerPass, r);
      if (!r.rowsLeft) ReadSettlements(db, limits.settlementsPerPass, r);
      db.CommitTrans();
      ReadClosedLines(p, r.settles);
      std::vector<Again> again;
      std::set<PartKey> refusedNow;
      if (!r.open.List().empty()) {
        std::vector<std::string> lines = LinesOf(r.open.List());
        turn.Renew();
        const bool all = handing.Reserve(lines);
        turn.Renew();
        if (!all) {
          for (const std::string& line : lines) {
            // order·part·quantity·reason, a part's own "·" included; an
            // add-in that gives no reason leaves order·part·quantity, and
            // one that cannot tell the part, the order alone.
            const std::vector<std::string> f = vb::Split(line, std::string(kDot));
            const size_t end = f.size() >= 4 ? f.size() - 2 : std::min<size_t>(f.size(), 2);
            const std::string part =
                f.size() < 2
                    ? std::string()
                    : vb::Join(std::vector<std::string>(f.begin() + 1, f.begin() + end), kDot);
            const std::string refusal = RefusalOf(line);
            const Pending* x = r.open.Find(f[0], part);
            // New when its rows did not keep it, or when an earlier pass or
            // attempt of this hand-over found it new.
            auto& [text, isNew] = refusals[KeyOf(f[0], part)];
            text = line;
            isNew = isNew || !x || !x->refusals.count(refusal);
            refusedNow.insert(KeyOf(f[0], part));
            // A part whose name holds the separator is not recorded again:
            // the add-in can never reserve it.
            if (x && vb::Trim(x->part).find(kDot) == std::string::npos &&
                std::none_of(again.begin(), again.end(),
                             [&](const Again& a) { return a.part == x; }))
              again.push_back({x, refusal});
          }
        }
      }
      // The parts that got through no longer wait: a refusal they had is
      // over.
      for (const Pending& x : r.open.List()) {
        if (!refusedNow.count(KeyOf(x.woNum, x.part))) refusals.erase(KeyOf(x.woNum, x.part));
      }
      RemoveHanded(db, r, again);
      after = r.lastRow;
      RemoveRows(db, {}, r.droppedSettles);
      for (size_t i = 0; i < r.settles.size(); ++i) {
        // The pass has held the turn long enough: the rest wait for the
        // next pass.
        if (std::chrono::steady_clock::now() - passStarted >
            std::chrono::duration<double>(limits.passSeconds)) {
          r.settlesLeft = true;
          break;
        }
        turn.Renew();
        handing.Settle(r.settles[i]);
        turn.Renew();
        RemoveRows(db, r.settles[i].rows, {r.settles[i].id});
      }
      if (!r.rowsLeft && !r.settlesLeft) return;
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - passStarted;
      if (took.count() < limits.passSeconds / 4) {
        rowsPerPass = std::min(std::max(1L, limits.rowsPerPassAtMost), rowsPerPass * 2);
      } else if (took.count() > limits.passSeconds) {
        rowsPerPass = std::max(1L, rowsPerPass / 2);
      }
    }
  });
  if (leftWaiting) {
    out.handedOver = false;
    out.heldBy = hung;
  }
  // The refusals of the passes made, whether or not all got through.
  for (const auto& [key, refusal] : refusals) {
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
