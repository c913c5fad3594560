// Work-order numbers: six-digit texts ("000001" to "999999") drawn from the
// one-row table Counters of QTASKS, whose WONum holds the number handed out
// last.
#pragma once

#include <set>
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

// What a caller keeps between its draws in one transaction that holds the
// write lock: the counter as its last draw left it, and the numbers found in
// use in the range looked at last, so that a run of draws reads the orders'
// numbers once per range instead of once per number. Start each
// transaction with a fresh one.
struct WONumberDraws {
  long counter = -1;  // below 0: read the counter
  long checkedFrom = 1, checkedTo = 0;
  std::set<long> used;
};

// The same draw through `tasks`, a connection on QTASKS in a transaction
// of the caller's that holds the write lock (its first statement has run):
// generation draws for the orders it writes without waiting for itself, and
// a number drawn in its transaction is free for its insert. A draw that
// fails has written nothing. `history`, a connection on QWOC the caller
// keeps open, saves opening one per draw.
std::string GetNextWONum(core::Program& p, jet::Database& tasks, jet::Database* history = nullptr,
                         WONumberDraws* draws = nullptr);

}  // namespace workorders
