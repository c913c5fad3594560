// The work-order number counter.
#include "workorders/wonumbers.h"

#include <algorithm>
#include <optional>

#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace workorders {

namespace {

constexpr long kLastNumber = 999999;

std::string SixDigits(long n) {
  return vb::Format(vb::Variant(n), "000000");
}

// The numbers a range of draws looks at, read at once.
constexpr long kCheckedRange = 1000;

// Adds the six-digit numbers that a query of a range finds in use.
void UsedNumbers(jet::Database& db, std::string_view sql, const jet::Params& range,
                 std::set<long>& used) {
  jet::Recordset rs = db.OpenRecordset(sql, range);
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string n = core::FieldText(rs.Value(0));
    if (n.size() == 6 &&
        std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
      used.insert(std::stol(n));
  }
}

bool Holds(jet::Database& db, std::string_view sql, const std::string& number) {
  return !db.OpenRecordset(sql, {number}).Eof();
}

}  // namespace

std::string GetNextWONum(core::Program& p) {
  jet::Database tasks = p.OpenData(core::kQTasks);
  // The first statement of the transaction takes the file's write lock, so
  // the read, the checks and the write-back are one step for every other
  // workstation.
  tasks.BeginTrans();
  std::string number = GetNextWONum(p, tasks);
  tasks.CommitTrans();
  return number;
}

std::string GetNextWONum(core::Program& p, jet::Database& tasks, jet::Database* history,
                         WONumberDraws* draws) {
  long last = draws ? draws->counter : -1;
  if (last < 0) {
    jet::Recordset rs = tasks.OpenRecordset("Select WONum from Counters");
    if (rs.Eof()) throw jet::Error(jet::kErrNoCurrentRecord, "No current record.", "DAO.Recordset");
    last = static_cast<long>(vb::Val(vb::Trim(core::FieldText(rs.Value("WONum")))));
    if (last < 0 || last >= kLastNumber) last = 0;
  }

  std::optional<jet::Database> ownHistory;
  auto qwoc = [&]() -> jet::Database& {
    if (!history) history = &ownHistory.emplace(p.OpenData(core::kQWoc));
    return *history;
  };
  long next = last;
  std::string number;
  for (long tries = 0;; ++tries) {
    if (tries >= kLastNumber)
      throw jet::Error(jet::kErrInvalidOperation, "No work-order number is free.", "Palveron");
    next = next >= kLastNumber ? 1 : next + 1;
    number = SixDigits(next);
    if (draws) {
      if (next < draws->checkedFrom || next > draws->checkedTo) {
        draws->checkedFrom = next;
        draws->checkedTo = std::min(kLastNumber, next + kCheckedRange - 1);
        draws->used.clear();
        const jet::Params range{number, SixDigits(draws->checkedTo)};
        UsedNumbers(tasks, "Select WONum from OpenWO where WONum >= ? and WONum <= ?", range,
                    draws->used);
        UsedNumbers(qwoc(), "Select WONum from WOC where WONum >= ? and WONum <= ?", range,
                    draws->used);
      }
      if (draws->used.count(next)) continue;
      break;
    }
    if (Holds(tasks, "Select WONum from OpenWO where WONum = ?", number)) continue;
    if (Holds(qwoc(), "Select WONum from WOC where WONum = ?", number)) continue;
    break;
  }
  // The last statement: a draw that fails has written nothing.
  tasks.Execute("Update Counters set WONum = ?", {number});
  if (draws) draws->counter = next;
  return number;
}

}  // namespace workorders
