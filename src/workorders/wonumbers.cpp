// The work-order number counter.
#include "workorders/wonumbers.h"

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

// Rolls back the draw's transaction level unless it was committed, so that
// a failed draw leaves the caller's transaction as it found it.
class Level {
 public:
  explicit Level(jet::Database& db) : db_(db) { db_.BeginTrans(); }
  ~Level() {
    if (open_) {
      try {
        db_.Rollback();
      } catch (...) {
      }
    }
  }
  void Commit() {
    db_.CommitTrans();
    open_ = false;
  }

 private:
  jet::Database& db_;
  bool open_ = true;
};

bool Holds(jet::Database& db, std::string_view sql, const std::string& number) {
  return !db.OpenRecordset(sql, {number}).Eof();
}

}  // namespace

std::string GetNextWONum(core::Program& p) {
  jet::Database tasks = p.OpenData(core::kQTasks);
  return GetNextWONum(p, tasks);
}

std::string GetNextWONum(core::Program& p, jet::Database& tasks, jet::Database* history) {
  // The first statement of the transaction takes the file's write lock, so
  // the read, the checks and the write-back are one step for every other
  // workstation.
  Level level(tasks);
  jet::Recordset rs = tasks.OpenRecordset("Select WONum from Counters");
  if (rs.Eof()) throw jet::Error(jet::kErrNoCurrentRecord, "No current record.", "DAO.Recordset");
  const std::string counter = vb::Trim(core::FieldText(rs.Value("WONum")));
  rs.Close();

  long last = static_cast<long>(vb::Val(counter));
  if (last < 0 || last >= kLastNumber) last = 0;

  std::optional<jet::Database> ownHistory;
  long next = last;
  std::string number;
  for (long tries = 0;; ++tries) {
    if (tries >= kLastNumber)
      throw jet::Error(jet::kErrInvalidOperation, "No work-order number is free.", "Palveron");
    next = next >= kLastNumber ? 1 : next + 1;
    number = SixDigits(next);
    if (Holds(tasks, "Select WONum from OpenWO where WONum = ?", number)) continue;
    if (!history) history = &ownHistory.emplace(p.OpenData(core::kQWoc));
    if (Holds(*history, "Select WONum from WOC where WONum = ?", number)) continue;
    break;
  }
  tasks.Execute("Update Counters set WONum = ?", {number});
  level.Commit();
  return number;
}

}  // namespace workorders
