// The inventory add-in's reservations of the open orders' parts, and their
// hand-over. Whatever changes an order's inventory part lines (a part save,
// a generation run, a work request) records, in the transaction of those
// lines, which parts of which order the add-in must be told again: a row of
// ResvPending. A hand-over then gives the add-in, for each such order and
// part, the lines of that part the order holds at that moment, and removes
// the rows, so that what the add-in keeps is always the sum of the stored
// lines. A hand-over that does not get through leaves its rows for the next
// one: after the next part save, at the next generation run and at start-up.
//
//   db.BeginTrans();
//   ... the order's part lines ...
//   host::CreateProgramTables(db, core::kQTasks);
//   workorders::RecordReservation(db, woNum, part, ReservationLine(woNum, part, qty));
//   db.CommitTrans();
//   if (!workorders::HandOverReservations(p).handedOver) ...  // the rows wait
#pragma once

#include <string>
#include <vector>

namespace core {
class Program;
}
namespace host {
class InventoryAddin;
}
namespace jet {
class Database;
}

namespace workorders {

// Records on the caller's transaction on QTASKS that the reservation of
// `part` on order `woNum` is to be handed to the add-in. `line` is that
// reservation as the caller sees it ("order·part·quantity"): older programs
// on the site hand a row over by that text. The table must have its Part
// column (host::CreateProgramTables).
void RecordReservation(jet::Database& tasks, const std::string& woNum, const std::string& part,
                       const std::string& line);

struct ReservationHandOver {
  // False when the add-in could not be reached in the attempts the retry
  // limit allows: the rows wait for the next hand-over.
  bool handedOver = true;
  // False when the add-in answered that it could not reserve some lines;
  // those lines are then in `refused` ("order·part·quantity·reason").
  bool allReserved = true;
  std::vector<std::string> refused;
  std::vector<std::string> refusedOrders;  // the orders of `refused`, each once
};

// Hands every recorded reservation of an order still open to `addin` (or to
// an add-in made for the call and let go after it) and removes the rows;
// those of orders no longer open are dropped. For each order and part it
// gives "order·part·quantity" once per stored inventory line of that part,
// or with quantity 0 when the order holds none any more, which gives the
// reservation back; the add-in adds an order's lines of a part together and
// replaces what it held for them. Nothing when the site's add-in serves no
// reservations. Never throws.
ReservationHandOver HandOverReservations(core::Program& p, host::InventoryAddin* addin = nullptr);

// Writes to the host log that recorded reservations wait for the next
// hand-over.
void LogReservationsWaiting(core::Program& p);

// HandOverReservations after a save of order `woNum`'s lines, or at
// start-up (no order), with host-log lines for what did not get through:
// each order whose reservation the add-in refused ("ERROR: Part Reservation
// failed on Work Order #" and the number), and when the add-in cannot be
// reached, the save's order when the save recorded a reservation of it
// (`recorded`), else the line of LogReservationsWaiting. Answers whether
// the hand-over got through.
bool HandOverReservationsLogged(core::Program& p, const std::string& woNum = {},
                                bool recorded = false);

}  // namespace workorders
