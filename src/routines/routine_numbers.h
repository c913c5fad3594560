// Routine numbers and the deletion of a routine.
//
// Numbers are six-digit texts, proposed from the counter RouteNum of the
// one-row table Counters in QTASKS, which holds the next number to try
// (read by its numeric value, with or without leading zeros). Proposing does
// not consume a number: it only moves the counter past numbers already used;
// the save of a new routine advances it. Only the counter "999999" starts
// again, at "000000"; a counter past it (left by saving routine 999999)
// offers seven digits, and so on from there.
#pragma once

#include <string>

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace routines {

// The number to propose for a new routine, drawn on a QTASKS connection the
// caller holds, so that a caller's write transaction can draw a number and
// store its routine in one step. A counter that does not read as a number
// counts as 0 ("000000"). Numbers of routines in rTasks are passed over, and
// the counter then holds the text that offers the proposal (its value
// without leading zeros, or "999999" for "000000"). Throws when the database
// fails, or when no number is free.
std::string GetNextRoutNum(jet::Database& qtasks);
// The same on a connection of its own, in one write transaction; for the
// new-routine proposal. Answers "" when the database fails or no number
// is free, and reports nothing.
std::string GetNextRoutNum(core::Program& p);

// After a new routine was saved: the counter becomes the routine's number
// plus one, as six digits ("000123" gives "000124", "999999" gives
// "1000000"). Throws when the database fails.
void AdvanceRoutNum(jet::Database& qtasks, const std::string& savedRoutNum);

// Deletes the routine's rTasks row and its rMultiItem rows in one
// transaction: a failure leaves both as they were and is reported (PV193).
// With `refresh`, a deletion refills the Routine Manager's list and says so
// unless confirmations are off (QuietMode). Work orders made from the
// routine, its child routines and its task stay. Answers whether the
// routine was deleted.
bool DeleteRoutine(core::Program& p, const std::string& routNum, bool refresh);

}  // namespace routines
