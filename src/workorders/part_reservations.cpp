// The recorded part reservations and their hand-over to the inventory add-in.
#include "workorders/part_reservations.h"

#include <map>
#include <memory>
#include <utility>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/host_schema.h"
#include "jet/database.h"
#include "jet/error.h"
#include "vb/strings.h"
#include "workorders/woparts.h"

namespace workorders {

namespace {

constexpr std::string_view kDot = "\xC2\xB7";

using PartKey = std::pair<std::string, std::string>;  // order and part, folded

PartKey KeyOf(const std::string& woNum, const std::string& part) {
  return {vb::FoldCase(vb::Trim(woNum)), vb::FoldCase(vb::Trim(part))};
}

// An order and part to hand over, with the lines it gives the add-in.
struct Pending {
  std::string woNum, part;
  std::vector<std::string> lines;
};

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

long PendingCount(jet::Database& db) {
  try {
    jet::Recordset rs = db.OpenRecordset("Select Count(*) from ResvPending");
    return rs.Eof() ? 0 : vb::CLng(rs.Value(0));
  } catch (const jet::Error& e) {
    // A site whose table is still to be made has nothing recorded.
    if (e.number() == jet::kErrCantFindTable) return 0;
    throw;
  }
}

// The recorded orders and parts of orders still open, each once, in the
// order they were first recorded, each with the order's stored lines of the
// part: one read of the rows and one of the lines.
std::vector<Pending> ReadPending(jet::Database& db) {
  std::vector<Pending> pending;
  std::map<PartKey, size_t> index;
  {
    jet::Recordset rs = db.OpenRecordset(
        "Select WONum, Part, ResvLine from ResvPending where WONum in (Select WONum from OpenWO) "
        "order by ResvID");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string woNum = vb::Trim(core::FieldText(rs.Value(0)));
      const std::string part =
          RowPart(woNum, core::FieldText(rs.Value(1)), core::FieldText(rs.Value(2)));
      if (woNum.empty() || part.empty()) continue;
      if (index.try_emplace(KeyOf(woNum, part), pending.size()).second)
        pending.push_back({woNum, part, {}});
    }
  }
  if (pending.empty()) return pending;
  jet::Recordset rs = db.OpenRecordset(
      "Select WONum, Part, PartQty, Inventoried from WOParts where WONum in (Select WONum from "
      "ResvPending)");
  for (; !rs.Eof(); rs.MoveNext()) {
    if (vb::Val(core::FieldText(rs.Value(3))) != 1) continue;
    const std::string part = vb::Trim(core::FieldText(rs.Value(1)));
    const auto it = index.find(KeyOf(core::FieldText(rs.Value(0)), part));
    if (it == index.end()) continue;
    Pending& p = pending[it->second];
    p.lines.push_back(ReservationLine(p.woNum, part, vb::Trim(core::FieldText(rs.Value(2)))));
  }
  return pending;
}

std::unique_ptr<host::InventoryAddin> MakeInventory(core::Program& p) {
  std::unique_ptr<host::InventoryAddin> inv =
      p.Automation().CreateObjectAs<host::InventoryAddin>(host::kInventoryProgId);
  if (!vb::Trim(p.Paths.SiteFolder).empty())
    inv->SetOverride(p.Paths.SiteFolder, p.Profile().constants.overrideKey);
  return inv;
}

}  // namespace

void RecordReservation(jet::Database& tasks, const std::string& woNum, const std::string& part,
                       const std::string& line) {
  tasks.Execute("Insert into ResvPending (WONum, Part, ResvLine) values (?, ?, ?)",
                {vb::Variant(woNum), vb::Variant(part), vb::Variant(line)});
}

ReservationHandOver HandOverReservations(core::Program& p, host::InventoryAddin* addin) {
  ReservationHandOver out;
  if (vb::Trim(p.InvResvDLOC).empty()) return out;
  std::unique_ptr<host::InventoryAddin> own;
  out.handedOver = core::RetrySilently(p, [&] {
    out = {};
    jet::Database db = p.OpenData(core::kQTasks);
    if (PendingCount(db) == 0) return;
    // The lines are read and handed over, and the rows removed, under the
    // write lock of QTASKS, which every writer of the lines takes for its
    // transaction: no line changes between the read and the hand-over, and
    // two hand-overs reach the add-in in the order they read, so the last
    // one gives the current sum whatever the timing. The lock is QTASKS's
    // and not the add-in file's because the add-in opens its file through a
    // connection of its own, which would wait for ours. Locks are only ever
    // taken in this order (QTASKS, then the add-in's file), so two programs
    // cannot hold one each while waiting for the other; each wait is bounded
    // by the lock timeout, and a failed attempt rolls back and leaves the
    // rows. An add-in that reserved but whose rows outlived a failure is
    // only given the same sums again.
    db.BeginTrans();
    host::CreateProgramTables(db, core::kQTasks);
    const std::vector<Pending> pending = ReadPending(db);
    if (!pending.empty()) {
      std::vector<std::string> lines;
      for (const Pending& r : pending) {
        if (r.lines.empty()) lines.push_back(ReservationLine(r.woNum, r.part, "0"));
        lines.insert(lines.end(), r.lines.begin(), r.lines.end());
      }
      if (!addin) {
        if (!own) own = MakeInventory(p);
        addin = own.get();
      }
      bool monthFirst = p.MonthFirst;
      if (!addin->AddReserved(lines, monthFirst, p.Profile().constants.reservationKey)) {
        out.allReserved = false;
        out.refused = std::move(lines);
      }
    }
    db.Execute("Delete from ResvPending");
    db.CommitTrans();
  });
  if (!out.handedOver) out.refused.clear();
  for (const std::string& line : out.refused) {
    const std::string woNum = vb::Trim(line.substr(0, line.find(kDot)));
    bool known = false;
    for (const std::string& o : out.refusedOrders) known = known || vb::EqualsNoCase(o, woNum);
    if (!known) out.refusedOrders.push_back(woNum);
  }
  if (own) core::Guard(p, [&] { own->Drop(); });
  return out;
}

void LogReservationsWaiting(core::Program& p) {
  core::WriteHostLog(p,
                     "ERROR: Part reservations could not be handed to the inventory add-in; they "
                     "will be handed over again.");
}

bool HandOverReservationsLogged(core::Program& p, const std::string& woNum, bool recorded) {
  const ReservationHandOver h = HandOverReservations(p);
  for (const std::string& refused : h.refusedOrders)
    core::WriteHostLog(p, "ERROR: Part Reservation failed on Work Order #" + refused);
  if (h.handedOver) return true;
  if (recorded) {
    core::WriteHostLog(p, "ERROR: Part Reservation failed on Work Order #" + woNum);
  } else {
    LogReservationsWaiting(p);
  }
  return false;
}

}  // namespace workorders
