// Work-order numbers: six-digit texts ("000001" to "999999") drawn from the
// one-row table Counters of QTASKS, whose WONum holds the number handed out
// last.
#pragma once

#include <string>

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace workorders {

// Takes the next number and writes it back as the counter, in one
// transaction on QTASKS: two workstations drawing at once wait for each
// other and never get the same number. After "999999" the counter starts
// again at "000001"; a number still held by an open order (OpenWO) or a
// closed one (WOC of QWOC) is passed over. An empty or non-numeric counter
// counts as 0.
//
// Throws the database error when the counter cannot be read or written (no
// QTASKS, no Counters row, a lock held too long), leaving the counter as it
// was: call it inside the caller's retry section, whose report then names
// the failure.
std::string GetNextWONum(core::Program& p);

// The same draw through `tasks`, a connection on QTASKS that the caller has
// open, in a transaction nested in the caller's: a caller that holds the
// write lock (generation writing its orders) draws without waiting for
// itself, and a number drawn in its transaction is free for its insert.
// `history`, a connection on QWOC the caller keeps open, saves opening one
// per draw.
std::string GetNextWONum(core::Program& p, jet::Database& tasks, jet::Database* history = nullptr);

}  // namespace workorders
