// The rows of the hand-over of part reservations: read in passes, removed
// once handed over, recorded again when a pass's work must be done again.
#include "workorders/reservation_rows.h"

#include <map>
#include <unordered_set>

#include "core/lookups.h"
#include "core/program.h"
#include "host/host_schema.h"
#include "jet/database.h"
#include "jet/error.h"
#include "jet/where.h"
#include "workorders/part_reservations.h"

namespace workorders::resv {

namespace {

// Turns ResvPending and ResvSettle rows into the Pass that a hand-over works from, and clears or
// rewrites them afterwards. ReadRows takes the rows of open orders in id order and sets those of
// settled orders aside; ReadSettlements gathers the latter under their settlement, and
// ReadClosedLines adds the closed order's part lines to the consuming ones. RemoveHanded deletes
// the id range that ReadRows noted, so it needs that same Pass, while RemoveRows deletes by listed
// ids. AskAgain writes rows back from what was sent. In memory, orders are matched through
// OrderKey.
std::unordered_set<std::string> OrdersOf(jet::Recordset rs) {
  std::unordered_set<std::string> orders;
  std::string spill;
  for (; !rs.Eof(); rs.MoveNext())
    orders.insert(OrderKey(std::string(core::FieldText(rs, 0, spill))));
  return orders;
}

}  // namespace

// Gives the stored part, or else the text between the order number and the last separator of the
// line. With kDot written as |, order 1001 and line "1001|PUMP|A|2" give "PUMP|A", so a part may
// itself contain the separator. A line of another order, or one with no second separator, gives
// "".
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

// Keeps the tail of an answered line, counted from its end so that separators inside the part do
// no harm. With kDot as |, "1001|PUMP|2|No stock" gives "2|No stock", and three fields,
// "1001|PUMP|2", give "2|" with an empty reason. Anything shorter comes back whole.
std::string RefusalOf(const std::string& line) {
  const std::vector<std::string> f = vb::Split(line, std::string(kDot));
  if (f.size() == 3) return vb::Trim(f[2]) + std::string(kDot);
  if (f.size() < 4) return vb::Trim(line);
  return vb::Trim(f[f.size() - 2]) + std::string(kDot) + vb::Trim(f.back());
}

std::vector<std::string> LinesOf(const std::vector<Pending>& pending) {
  std::vector<std::string> lines;
  for (const Pending& r : pending) {
    // A part without lines still yields one, with quantity 0, so that it is not lost from the
    // result.
    if (r.lines.empty()) lines.push_back(ReservationLine(r.woNum, r.part, "0"));
    lines.insert(lines.end(), r.lines.begin(), r.lines.end());
  }
  return lines;
}

long LastRow(jet::Database& db) {
  jet::Recordset rs = db.OpenRecordset("Select Max(ResvID) from ResvPending");
  // Max over an empty table still returns one row, holding Null, so Eof alone would not catch that
  // case.
  return rs.Eof() || rs.Value(0).isNull() ? 0 : vb::CLng(rs.Value(0));
}

// Reads at most `limit` rows with ids above `after` and up to `bound`, then sorts them by the
// state of their order. The range it notes in the Pass is what RemoveHanded later deletes.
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
  // A full batch means more rows only if it stopped short of the bound: with limit 3 and bound 50,
  // ids 11, 12, 15 leave rows to read, while 11, 12, 50 do not.
  r.rowsLeft = static_cast<long>(rows.size()) >= limit && r.lastRow < bound;
  if (rows.empty()) return;
  // The range ends at the last row read, not at `bound`, so the order queries below cover this
  // batch only.
  const jet::Params range{vb::Variant(after), vb::Variant(r.lastRow)};
  const std::string ofRun = " in (Select WONum from ResvPending where ResvID > ? and ResvID <= ?)";
  const std::unordered_set<std::string> open =
      OrdersOf(db.OpenRecordset("Select WONum from OpenWO where WONum" + ofRun, range));
  // Rows of an order that left the queue go with its settlement.
  const std::unordered_set<std::string> settled =
      OrdersOf(db.OpenRecordset("Select WONum from ResvSettle where WONum" + ofRun, range));
  // An open order wins over a settlement. A row whose order is neither open nor settled goes into
  // no list, and so is deleted with the range by RemoveHanded; the same holds for an open order's
  // row that names no part.
  for (const Row& row : rows) {
    const std::string order = OrderKey(row.woNum);
    if (open.count(order)) {
      if (!row.part.empty()) r.open.AddPart(row.woNum, row.part, row.refusal);
    } else if (settled.count(order)) {
      r.skipped.push_back(row.id);
    }
  }
  if (r.open.List().empty()) return;
  // Quantities come from the order's present WOParts lines; the one in ResvLine is not used here.
  jet::Recordset rs = db.OpenRecordset(
      "Select WONum, Part, PartQty from WOParts where Inventoried = 1 and WONum" + ofRun, range);
  std::string s0, s1, s2;
  for (; !rs.Eof(); rs.MoveNext()) {
    r.open.AddLine(std::string(core::FieldText(rs, 0, s0)), std::string(core::FieldText(rs, 1, s1)),
                   std::string(core::FieldText(rs, 2, s2)), "1");
  }
}

// Reads the oldest settlements first and attaches to each the pending rows of its order, whatever
// their ids, without regard to the range of ReadRows.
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
  // A batch of exactly `limit` rows counts as having more, even when it was the last; the next
  // read then finds none.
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
    // Holds positions in r.settles rather than pointers, since that vector still grows. For
    // settlements of orders A, B, A into an empty list, A maps to 0 and 2, and `settling` names A
    // once.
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
    // Each settlement of the order receives the row. Its id is kept even when no part can be read
    // from it, so the row can still be removed with the settlement.
    for (const size_t i : it->second) {
      r.settles[i].rows.push_back(id);
      if (!part.empty()) r.settles[i].parts.AddPart(woNum, part);
    }
  }
}

// Works on consuming settlements only, and reads their lines from the closed orders' cParts.
void ReadClosedLines(core::Program& p, std::vector<SettleRow>& settles) {
  std::vector<std::string> orders;
  // Points into `settles`, which must not be resized while this map is in use.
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
      // Brings in an inventoried part of the closed order even if no pending row named it.
      s->parts.AddPart(s->woNum, part);
      s->parts.AddLine(woNum, part, core::FieldText(rs.Value(2)), inventoried);
    }
  }
}

// Deletes both lists in one transaction, so a settlement does not go without its rows. An empty
// list runs no delete.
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

// Rewrites the parts to be asked again and deletes the handed range in one transaction, so neither
// change is committed without the other. Each Again must still point to a live Pending.
void RemoveHanded(jet::Database& db, const Pass& r, const std::vector<Again>& again) {
  if (r.lastRow <= r.after && again.empty()) return;
  db.BeginTrans();
  for (const Again& a : again) {
    const Pending& x = *a.part;
    // The new row carries the quantity in its line and at most 255 characters of the refusal.
    db.Execute("Insert into ResvPending (WONum, Part, ResvLine, Refused) values (?, ?, ?, ?)",
               {vb::Variant(x.woNum), vb::Variant(x.part),
                vb::Variant(ReservationLine(x.woNum, x.part, vb::NumberToString(x.qty))),
                vb::Variant(a.refusal.substr(0, 255))});
  }
  if (r.lastRow > r.after) {
    jet::Where w;
    w.And("ResvID > ?", r.after);
    w.And("ResvID <= ?", r.lastRow);
    // Rows of settled orders stay for ReadSettlements. With after 10, lastRow 15 and 12 skipped,
    // ids 11 and 13 to 15 go.
    if (!r.skipped.empty()) w.And("ResvID not in", r.skipped);
    db.Execute("Delete from ResvPending" + w.Sql(), w.Params());
  }
  db.CommitTrans();
}

// Records every sent part anew, once per order and part, in one transaction.
void AskAgain(core::Program& p, const Sent& sent) {
  if (sent.parts.empty() && sent.settles.empty()) return;
  jet::Database db = p.OpenData(core::kQTasks);
  std::set<PartKey> recorded;
  auto record = [&](const std::string& woNum, const std::string& part, const std::string& qty) {
    // The first quantity recorded for a key wins: a part sent with 5 keeps 5 when a later source
    // gives 2. The order of the three sources below therefore matters.
    if (vb::Trim(part).empty() || !recorded.insert(KeyOf(woNum, part)).second) return;
    RecordReservation(db, woNum, part, ReservationLine(woNum, vb::Trim(part), qty));
  };
  db.BeginTrans();
  // Must come before the first record call, as the table may not exist yet.
  host::CreateProgramTables(db, core::kQTasks);
  for (const Pending* x : sent.parts) record(x->woNum, x->part, vb::NumberToString(x->qty));
  std::vector<std::string> orders;
  for (const SettleRow* s : sent.settles) {
    orders.push_back(s->woNum);
    for (const Pending& x : s->parts.List()) record(x.woNum, x.part, vb::NumberToString(x.qty));
  }
  // Last come the inventoried WOParts lines of the settled orders, which add only parts not
  // recorded above.
  if (!orders.empty()) {
    jet::Where w;
    w.And("Inventoried = 1");
    w.And("WONum in", orders);
    jet::Recordset rs =
        db.OpenRecordset("Select WONum, Part, PartQty from WOParts" + w.Sql(), w.Params());
    std::string s0, s1, s2;
    for (; !rs.Eof(); rs.MoveNext()) {
      record(vb::Trim(core::FieldText(rs, 0, s0)), std::string(core::FieldText(rs, 1, s1)),
             vb::Trim(core::FieldText(rs, 2, s2)));
    }
  }
  db.CommitTrans();
}

}  // namespace workorders::resv
