// Internal to the transfer: one move's transaction, the column lists the
// moves copy, and the steps that the moves share after their commit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "jet/database.h"
#include "jet/recordset.h"
#include "vb/variant.h"

namespace core {
class Program;
}

namespace history::detail {

// The transaction of one attempt of a move, on a QTASKS connection. With
// `history`, its first statement reaches QWOC (it counts the number's WOC
// rows), so that both files are locked from the start, QTASKS first. An
// object that goes without Commit rolls everything back.
class Move {
 public:
  Move(core::Program& p, const char* name, const std::string& woNum, bool history);
  Move(const Move&) = delete;
  Move& operator=(const Move&) = delete;

  // " IN '<QWOC>'", to follow the name of a history table.
  const std::string& Q() const { return q_; }
  // The WOC rows of the number when the move began (with `history`).
  long HistoryRows() const { return historyRows_; }

  jet::Recordset Read(std::string_view sql, const jet::Params& params);
  // The first field of the first row as a number (a Count(*)).
  long Count(std::string_view sql, const jet::Params& params);
  void Run(std::string_view sql, const jet::Params& params);
  // For the procedures of other subsystems that work on the move's
  // connection.
  jet::Database& Db() { return db_; }
  void Commit();

 private:
  void Stepped(std::string_view sql);
  const char* name_;
  int statement_ = 0;
  jet::Database db_;
  std::string q_;
  long historyRows_ = 0;
};

// The 52 columns that an open order and its history row share, in the
// order of the history insert, each as `wrap` makes it, joined by ", ";
// the names alone, and each Null read as "" for a SELECT (CopiedValue),
// but where the column refuses an empty text.
std::string CopiedValue(const std::string& column);
std::string OrderList(const std::function<std::string(const std::string&)>& wrap);
const std::string& OrderColumns();
const std::string& OrderValues();
// The insert of an open order's history row with its CloseType ('0' closed,
// '1' skipped). ? marks: CloseDate, ClosedBy, ClassWage, IndWage, the number.
std::string HistoryRowInsert(const std::string& q, const char* closeType);
// ClosedBy and CloseDate as a close or a skip writes them: the name given
// (the current user's full name when it is blank) and the date as
// "MM/DD/YYYY".
struct Closing {
  std::string by, date;
};
Closing ClosingOf(const core::Program& p, const std::string& closedBy, vb::Date closeDate);
// The copies of the child rows: "(columns) SELECT values", Nulls as ""
// but in the log columns that refuse an empty text.
extern const char* const kPartsCopy;
extern const char* const kAuditCopy;
extern const char* const kAttachCopy;

// What the inventory add-in must do with the reservation of the order a
// move takes out of the queue.
enum class Settlement {
  kConsume,           // a close that met an inventory part
  kRelease,           // a skip, a delete, a close from the activity log
  kReleaseIfWaiting,  // a close without one: only when a reservation of it waits
};
// Records it in the move's transaction when the add-in serves reservations
// (workorders::RecordSettlement). True when something was recorded: the
// move then hands it over after its commit (HandOverSettlement).
bool RecordSettlement(core::Program& p, Move& m, const std::string& woNum, Settlement settlement);

// Steps after a move's commit, each run once and guarded.
// The recorded settlement, and every other reservation waiting, handed to
// the add-in (workorders::HandOverReservations), waiting for another
// workstation's hand-over no longer than for a database lock; what does not
// get through waits for the next hand-over.
void HandOverSettlement(core::Program& p);
// The queue refill (LoadWOQueue) keeping the grid's top row and current row.
void RefillQueueKeepingPlace(core::Program& p);
// An information box titled "Success".
void ShowSuccess(core::Program& p, const std::string& text);

// The individual wage: the rate of the assignee in EMPS for an in-house
// order, else (or without a rate) a single blank.
std::string IndividualWage(core::Program& p, const std::string& resp, const std::string& assignee,
                           bool trimRate);

// The class's average wage as "0.00", "0.00" for a class without a row, and
// a single blank without a class ("NONE" counts as none).
std::string ClassWage(core::Program& p, const std::string& cls);

// A variable routine (`rVariable` "1") without another open order starts
// again from `base`, unless its start is later. A start that is no date is
// replaced too.
void RestartVariableRoutine(Move& m, const std::string& routNum, const std::string& rVariable,
                            vb::Date base);

}  // namespace history::detail
