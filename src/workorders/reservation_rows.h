// Internal to the hand-over of part reservations (part_reservations.cpp):
// the recorded rows it reads in a pass, and the transactions that remove
// them or record them again.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vb/strings.h"
#include "workorders/woparts.h"

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace workorders::resv {

inline constexpr std::string_view kDot = "\xC2\xB7";
inline constexpr const char* kConsume = "CONSUME";
inline constexpr const char* kRelease = "RELEASE";

using PartKey = std::pair<std::string, std::string>;  // order and part, folded

inline std::string OrderKey(const std::string& woNum) {
  return vb::FoldCase(vb::Trim(woNum));
}

inline PartKey KeyOf(const std::string& woNum, const std::string& part) {
  return {OrderKey(woNum), vb::FoldCase(vb::Trim(part))};
}

// The part of a row: its column, or in a row an older program wrote, what
// its line holds between the order and the quantity (a part's own "·"
// included).
std::string RowPart(const std::string& woNum, const std::string& part, const std::string& line);

// The rows of `table` (ResvPending, ResvSettle); 0 on a site without it.
long RowCount(jet::Database& db, const char* table);

// What the add-in answered of a refused line ("order·part·quantity·reason",
// a part's own "·" included): its quantity and reason, as a row that waits
// again keeps them (ResvPending.Refused).
std::string RefusalOf(const std::string& line);

// An order and part to hand over, with the lines it gives the add-in.
struct Pending {
  std::string woNum, part;
  std::vector<std::string> lines;
  double qty = 0;                  // their sum
  std::set<std::string> refusals;  // as its rows that wait again keep them
};

// The lines of `pending` for the add-in: the stored lines of each order and
// part, or one line of quantity 0 for a part without any.
std::vector<std::string> LinesOf(const std::vector<Pending>& pending);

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

// The last row recorded (ResvID), 0 when none.
long LastRow(jet::Database& db);

// The run of at most `limit` rows after `after` up to `bound`, in four
// reads whatever its length.
void ReadRows(jet::Database& db, long after, long bound, long limit, Pass& r);

// At most `limit` settlements, with the rows of their orders, in three
// reads.
void ReadSettlements(jet::Database& db, long limit, Pass& r);

// The stored lines of the closed orders to consume, from their history rows
// (cParts), in one read.
void ReadClosedLines(core::Program& p, std::vector<SettleRow>& settles);

// Removes rows of ResvPending and of ResvSettle by id, in one transaction.
void RemoveRows(jet::Database& db, const std::vector<long>& rows, const std::vector<long>& settles);

// An open order's part whose lines the add-in refused, to wait again.
struct Again {
  const Pending* part;
  std::string refusal;  // RefusalOf its line
};

// Removes the run of rows `r` read, less those left for settlements, in one
// statement whatever its length; in the same transaction the open orders'
// parts `again` are recorded anew with what the add-in answered, to wait
// for the next hand-over.
void RemoveHanded(jet::Database& db, const Pass& r, const std::vector<Again>& again);

// What a pass gave the add-in: open orders' parts, and orders settled.
struct Sent {
  std::vector<const Pending*> parts;
  std::vector<const SettleRow*> settles;
};

// Records again, in the file that QTASKS names now, each part that a pass
// gave the add-in, and every part recorded for an order it settled or
// stored on it there: the next hand-over then gives the add-in the sums
// that file holds (and drops the rows of orders that it holds neither open
// nor to settle).
void AskAgain(core::Program& p, const Sent& sent);

}  // namespace workorders::resv
