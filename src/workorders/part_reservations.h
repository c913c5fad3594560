// The inventory add-in's reservations of the open orders' parts, what it
// does with them when an order leaves the queue, and their hand-over.
//
// What is recorded, and when. Whatever changes an order's inventory part
// lines (a part save, a generation run, a work request) records, in the
// transaction of those lines, which parts of which order the add-in must be
// told again: a row of ResvPending per part. A part save that adds, changes
// or removes an inventory line records every inventory part of the order,
// not only those it changed; one that changes only other lines records
// nothing, and hands over only when a row of the order waits. A close, a
// skip, a delete or a close from the activity log records, in the
// transaction that moves or deletes the order, what the add-in must do with
// its reservation: a row of ResvSettle, "CONSUME" for a close that met an
// inventory part, else "RELEASE". Nothing is recorded while the add-in
// serves no reservations (InvResvDLOC blank).
//
// The hand-over (HandOverReservations) carries the rows out, in passes.
// For each open order and part recorded it gives the add-in the order's
// stored lines of that part ("order·part·quantity" each), or quantity 0
// when it holds none any more, in one AddReserved a pass: the add-in adds
// an order's lines of a part together and replaces what it held for them,
// so that it keeps the sum of the stored lines. Then, row by row of
// ResvSettle: a consumption hands over the closed order's stored lines
// (cParts) the same way, 0 for each part recorded for it without a line,
// and calls ConsumeParts and, when that answered true, DeleteReserved; a
// release calls DeleteReserved. A row goes once the add-in has answered (a
// false answer is written to the host log). A part of an open order whose
// lines the add-in refused (short stock, a part it does not know) is
// recorded again, with the add-in's answer (ResvPending.Refused), in the
// transaction that removes the rows handed over, so that it waits and the
// next hand-over asks for it again; a part whose name holds the separator
// is not, since the add-in can never reserve it. The close window hands an
// order's waiting rows over before it asks the add-in whether the parts
// can be consumed, and refuses the close when the add-in would not reserve
// the stored lines. Rows of orders neither open nor settled, and
// settlements of an order open again, are dropped. The hand-over runs after
// each part save, request, close, skip or delete that recorded a row or
// found one of its order waiting (carrying every row waiting), at the
// start and end of a live generation run, and at start-up.
//
// Passes. A hand-over carries out the rows recorded when it began (ResvID
// up to the last one then), in passes, each in a turn of its own
// (HandOverPasses): a pass reads a run of rows in ResvID order with their
// open orders, settlements and stored lines in four queries whatever its
// length, gives the add-in their sums in one AddReserved, and removes the
// run (less the rows left for settlements) and records the refused parts
// again in one transaction; once the rows are read, passes carry out the
// settlements, a number of them a pass and none begun after the pass has
// taken a few seconds. The turn is let go between passes, long enough for
// a waiting hand-over to take it, so that a start with thousands of rows
// waiting holds the others up for one pass at a time, never for minutes.
// A pass reads under the turn and removes what it read, so the sums stay
// right whatever runs between two passes: a part handed over by a later
// pass or by another hand-over is simply given its current sum again.
//
// Order without waiting. Hand-overs take turns by a lock of their own, the
// site lock on RESERVE.LOCK in the data folder (core::SiteLock: made with
// the group and permissions of QTASKS, since any user may hand over; its
// note RESERVE.HOLDER names the workstation and user of the hand-over that
// holds it, and is its sign of life), anchored in QTASKS and in the data
// folder itself so that it stays one at a time whatever becomes of the
// site's files; each reads the rows and lines only once it holds the turn,
// so the last to read is the last to send and the add-in keeps the current
// sums. Before each call to the add-in, and once a pass is done, a pass
// makes sure that the file it read is still the one named QTASKS, and that
// its lock file or QTASKS is still the file it locked (so that no other
// hand-over can have taken the turn beside it, even where a file system
// keeps the folder's lock to one workstation): when not, it gives the
// add-in nothing more, records again in the file named QTASKS now what it
// gave (so that the next hand-over gives the sums that file holds), and the
// hand-over starts over there (a few times at most; then its rows wait).
// No database lock is
// held while the add-in works: the read is one short transaction, and the
// rows handed over are removed by what was read (the run of ResvID read,
// and the settled rows by id), so that a row recorded meanwhile waits for
// its own hand-over. No hand-over waits for another's turn longer in all
// than for a database lock, whatever its patience and its passes, and the
// hand-overs of a start (its generation run's two and its own) wait that
// long together (core::ShareLockWait); then the rows wait, and the next
// hand-over takes them. The user is told where the rows wait (the "Parts
// Saved" box for a part save, the host log for the others). Patience
// counts only the attempts at a busy add-in: a user's save or move makes
// one, a start or a generation run as many as the retry limit allows.
//
// Whether the holder lives. A hand-over renews its note (SiteLock::Renew)
// before and after each call to the add-in, and takes it anew with each
// pass, so that a live hand-over, however long it runs, is never more than
// one step of its work (one AddReserved of a pass, one settlement) without
// a sign of life. Its silence is judged by the judging program's own steady
// clock (core::SilenceWatch): a holder whose note this program has watched
// unchanged (its file, size, modification time and text, which each
// renewal changes) for 30 s (HandOverPasses::silentAfter) has stopped (its
// program frozen, or suspended), or hangs in a call to the add-in: either
// way its workstation does not answer. No time that a machine stamped is
// compared with another's, so neither workstation's clock or time zone, nor
// a file-sharing client that stamps files with its own clock, enters it; a
// program that has only begun to watch names no one before it has watched
// for 30 s, the looks of its successive hand-overs adding up. Then it does
// not wait for the holder at all, and names it (HeldUpText), so that
// someone can end that program; a holder that renews is never named, and
// is waited for as any other. Naming lets no hand-over take the turn: the
// rows wait. A single add-in call that takes longer than 30 s is taken for
// hung: a pass hands the add-in a bounded run of rows, which takes it a
// second or two. The holder's name tells when it took the turn in the
// judging workstation's own clock.
//
// What the host log is told. A refusal is written once: a hand-over that
// meets the refusal its part's rows kept (the same quantity and reason)
// does not write it again; one that meets a new or changed refusal, or a
// refusal after the part had been reserved, does. Rows left waiting are
// written once by each program until one of its hand-overs gets through
// (the line of LogReservationsWaiting), and the hand-over named as holding
// them up once until another is named; a save's own waiting reservation is
// written with each save.
//
// Cases it survives:
// - Odd stored values: an inventory line whose part is blank ('', '   ')
//   cannot be reserved (the add-in refuses an empty part), so nothing is
//   recorded for it and saves and runs go on; padded names are trimmed; a
//   part with "·" in its name is refused by the add-in, logged, and not
//   asked for again. Rows an older program wrote without Part name it in
//   ResvLine, and rows without Refused count as never refused. A holder's
//   note that cannot be read, or tells no time, names no one, and its turn
//   is waited for as any other.
// - A busy or hung add-in: only a workstation with rows of its own to hand
//   over waits, at most the attempts its patience allows; then the rows
//   wait. A save or move that has nothing to hand over does not call the
//   add-in. A hand-over whose add-in call hangs, or whose program stops,
//   keeps the turn and renews nothing: the others wait for it briefly, then
//   once it has been silent for 30 s not at all, and name it.
// - Clocks: a holder whose clock runs behind or ahead, or in another time
//   zone, or whose note's times a client stamps with its own clock, is
//   judged as any other, since only the judge's steady clock enters the
//   judgement; a long live hand-over is never named.
// - Many rows: a start with a waiting row for every open order of a large
//   site hands them over in a few passes of one AddReserved each, and holds
//   the turn for one pass at a time.
// - Another workstation: saves, runs, moves and starts on other
//   workstations go on while a hand-over waits for the add-in; two
//   hand-overs leave the sum of the lines stored last, whichever reaches
//   the add-in first. The turn's files or QTASKS removed or replaced while
//   a hand-over holds the turn (a clean-up of lock files, a sync tool that
//   writes them, a copy moved over QTASKS): the turn is also held on the
//   data folder, which none of that reaches, so another workstation does
//   not hand over beside it; its rows wait, and the holder writes its note
//   anew at its next renewal. A holder whose QTASKS was replaced gives the
//   add-in nothing more from the file it read, and starts over on the one
//   named now. Where the folder's lock does not reach the other (a file
//   system that keeps it to its workstation) and all three files were
//   replaced, the other may hand over beside the holder and the holder's
//   older sum reach the add-in after its newer one; the holder then finds
//   its files replaced and asks again for what it gave, so that the add-in
//   is given the newer sum again, by the holder's own hand-over or, if it
//   is killed before, once that part is saved again.
// - A kill at any step: the locks and the note's lock die with the process;
//   a row outlives a hand-over (or a pass) that did not finish and is
//   carried out again by the next, so whatever became of the files the
//   next start leaves the add-in holding the open orders' lines. Giving the
//   same sums again and releasing again change nothing, and the add-in
//   consumes for an order what it holds reserved for it less what it has
//   already consumed for it, so a consumption carried out twice takes the
//   stock once.
// - A user who may read the lock file but not write it (one made by
//   another user, or by hand) takes the turn all the same, and replaces a
//   note it may not write unless its writer lives; one who cannot even read
//   the lock file leaves the rows to another user's hand-over. One who may
//   not touch the lock file judges the holder's silence by a file of its
//   own, made and removed at once; one who can do neither names no one.
//
//   db.BeginTrans();
//   ... the order's part lines ...
//   host::CreateProgramTables(db, core::kQTasks);
//   workorders::RecordReservation(db, woNum, part, ReservationLine(woNum, part, qty));
//   db.CommitTrans();
//   if (!workorders::HandOverReservationsLogged(p, Patience::kBrief, woNum)) ...  // rows wait
//
//   ... a close's transaction, the order's rows moved to history ...
//   workorders::RecordSettlement(db, woNum, /*consume=*/true, p.UserInfo.FullName);
//   db.CommitTrans();
//   workorders::HandOverReservationsLogged(p, Patience::kBrief);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/site_lock.h"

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
// column (host::CreateProgramTables). A blank part is not recorded: false.
bool RecordReservation(jet::Database& tasks, const std::string& woNum, const std::string& part,
                       const std::string& line);

// Records on the transaction that moves order `woNum` out of OpenWO what the
// add-in must do with its reservation: with `consume` (a close that met an
// inventory part) take its stored lines out of stock, else release it (a
// skip, a delete, a close from the activity log, or a close without an
// inventory part while a reservation of the order waits). `userName` is
// the full name of the user who moved it. The table must exist
// (host::CreateProgramTables).
void RecordSettlement(jet::Database& tasks, const std::string& woNum, bool consume,
                      const std::string& userName);
// Whether a reservation of `woNum` waits to be handed over.
bool ReservationWaits(jet::Database& tasks, const std::string& woNum);

// How often a hand-over tries a busy add-in. Either waits for another's
// turn at most as long as for a database lock, and once.
enum class Patience {
  kBrief,  // one attempt
  kFull,   // as many as the retry limit allows
};

// How a hand-over divides its work into passes, each in a turn of its own,
// and how long this program watches a holder of the turn give no sign of
// life before it takes it for stopped or hung. A test or a benchmark may change them (through
// Program::Get) to try many passes on a few rows.
struct HandOverPasses {
  // Rows of ResvPending read in the first pass. A pass that took less than
  // a quarter of `passSeconds` doubles the next pass's rows, up to
  // `rowsPerPassAtMost`; one that took longer halves them.
  long rowsPerPass = 20000;
  long rowsPerPassAtMost = 20000;
  long settlementsPerPass = 50;  // rows of ResvSettle read in a pass
  double passSeconds = 5;        // and no settlement is begun past this
  double silentAfter = 30;       // seconds of this program's steady clock
};

struct ReservationHandOver {
  // False when the rows could not all be carried out in the attempts the
  // patience allows, or another hand-over kept the turn: they wait for the
  // next hand-over.
  bool handedOver = true;
  // False when the add-in answered that it could not reserve some lines;
  // those lines are then in `refused` ("order·part·quantity·reason"), the
  // last answer for each order and part.
  bool allReserved = true;
  std::vector<std::string> refused;
  // Those of `refused` whose refusal no earlier hand-over had (the part was
  // not refused when it last waited, or for another quantity or reason),
  // and their orders, each once: what is new to tell.
  std::vector<std::string> newlyRefused;
  std::vector<std::string> refusedOrders;
  // When the rows wait because another hand-over has held the turn longer
  // than a hand-over takes: its holder, as its note names it.
  std::optional<core::LockHolder> heldBy;
};

// Carries out every recorded row as the contract above says, through
// `addin` (or an add-in made for the call and let go after it). A false
// answer of ConsumeParts ("ERROR: Part consumption failed on Work Order #")
// or DeleteReserved ("ERROR: Could not delete part reservations for Work
// Order #") is written to the host log here, and so is a refused
// reservation of a closed order's lines; those of open orders are the
// caller's to report. Nothing when the site's add-in serves no
// reservations. Never throws.
ReservationHandOver HandOverReservations(core::Program& p, Patience patience = Patience::kFull,
                                         host::InventoryAddin* addin = nullptr);

// Writes to the host log that recorded reservations wait for the next
// hand-over.
void LogReservationsWaiting(core::Program& p);

// HandOverReservations with host-log lines for what did not get through:
// each order whose reservation the add-in newly refused (refusedOrders:
// "ERROR: Part Reservation failed on Work Order #" and the number), and
// when the rows wait, the order `woNum` of a save that recorded a
// reservation of it that way, and once until a hand-over of this program
// gets through or another holds the rows up, the line of
// LogReservationsWaiting (without `woNum`) and the hand-over that holds
// them up when it has hung ("ERROR: " and HeldUpText). Answers whether the
// hand-over got through.
bool HandOverReservationsLogged(core::Program& p, Patience patience, const std::string& woNum = {});
// The host-log lines of HandOverReservationsLogged for a hand-over made.
bool LogHandOver(core::Program& p, const ReservationHandOver& h, const std::string& woNum = {});

// What the user is told of a hand-over that holds the others up
// (ReservationHandOver::heldBy): who runs it, since when, and that the
// program there should be ended if it has stopped responding.
std::string HeldUpText(const core::Program& p, const core::LockHolder& holder);

// The add-in's reasons for refusing lines of order `woNum` in `h`, one per
// line: "Part " + part + ": " + reason.
std::vector<std::string> RefusalsOf(const ReservationHandOver& h, const std::string& woNum);

}  // namespace workorders
