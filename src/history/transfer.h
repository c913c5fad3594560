// The transfer of work orders between the open tables of QTASKS (OpenWO,
// WOParts, WOAttach, Ind_Audit, oMultiItem) and the history of QWOC (WOC,
// cParts, cAttach, cAudit): closing, skipping, deleting and re-opening, with
// no window of their own.
//
// Each move is one transaction on one QTASKS connection whose first
// statement reaches QWOC, so both files are locked, QTASKS first, for the
// whole move and commit together (SQLite's super-journal): a failed or
// killed attempt leaves the order whole where it was, and two workstations
// moving orders queue rather than deadlock. Rows are copied with INSERT ...
// SELECT, a Null becoming an empty text, and every value is bound. The
// inventory add-in is called after the commit, once; its errors are logged
// like a refusal.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/hooks.h"
#include "vb/variant.h"

namespace core {
class Program;
struct Failure;
}

namespace history {

// CloseWO's steps 1 to 16, reading no window: the WOC row with CloseType
// '0', the closing date as "MM/DD/YYYY" and the closed-by name (the current
// user's full name when blank), the class and individual wages; earlier
// history rows of the number replaced; parts, log rows and attachments
// copied; the open rows deleted (oMultiItem untouched); the routine's start
// moved to the closing date for a variable routine with no other open
// order. After the commit, the inventory add-in consumes the order's
// reserved parts and releases the reservations. False after the PV199
// report, or at once when the order is no longer open (closed meanwhile by
// another workstation), after the box that says so.
bool CloseWOCore(core::Program& p, const std::string& woNum, const std::string& closedBy,
                 vb::Date closeDate);

// CloseWO: the core, then (unless it failed) the queue refill keeping the
// grid's place and the closure notice (neither for an entry log), the close
// and work-order windows unloaded, and the confirmation unless QuietMode.
void CloseWO(core::Program& p, const std::string& woNum, bool entryLog, const std::string& closedBy,
             vb::Date closeDate);

// SkipWO: the order into history with CloseType '1', closed by `closedBy`
// (the current user's full name when blank) on `closeDate`, its running
// timespan ended and its start marks dropped, its multi-item rows deleted,
// the totals rebuilt from the filed log rows when timespans are on; then
// the reservations released, the queue refilled, the skip notice, frmMax
// unloaded and the confirmation. "Invalid Work Order" when the order is no
// longer open; PV198 on failure.
void SkipWO(core::Program& p, const std::string& woNum, const std::string& closedBy,
            vb::Date closeDate);

// DeleteWO: the deletion notice first (once), then the open rows deleted in
// one transaction, its timespan ended; the reservations released; unless a
// multi-selection delete runs (MultiDeleteOn of core::QueueState), the queue
// refilled, frmMax unloaded and the confirmation; "Deleted work order #<n>"
// to the host log; the focus back on the queue. PV197 on failure.
void DeleteWO(core::Program& p, const std::string& woNum);

// The rows part of DeleteWO: the order's open rows (OpenWO, attachments,
// parts, log rows, multi-item lines) deleted in one transaction, its running
// timespan ended, then its part reservations released. No notice, refill,
// box or host-log line. False after `failure` was reported; every row is
// kept then.
bool DeleteWORows(core::Program& p, const std::string& woNum, const core::Failure& failure);

enum class ReopenResult {
  Reopened,
  Declined,      // the confirmation answered No
  AlreadyOpen,   // OpenWO holds the number: refused, nothing changed
  NotInHistory,  // no WOC row of the number: refused, nothing changed
  Failed,        // after the PV330 report
};

// The re-open of a closed or skipped order: its WOC row back into OpenWO
// (trimmed, wStat "Q", wUser and wDate, the re-opening note at the head of
// the audit trail), its parts, log rows (without timespan marks) and
// attachments back, the history rows deleted; the success message, with the
// NOTICE on inventoried parts. `confirm`, when given, is asked at the start
// of every attempt; false ends without a change.
ReopenResult ReopenWO(core::Program& p, const std::string& woNum,
                      const std::function<bool()>& confirm = {});

// The windows the transfer unloads or looks at, set by the issues of those
// windows in history::Install.
struct TransferWindowHooks : core::HookGroup<TransferWindowHooks> {
  // Unloads frmCloseWO when it is visible.
  core::Hook<void()> unloadCloseWO{this, "TransferWindowHooks::unloadCloseWO"};
  // Whether the work-order window frmMax is visible, and its unload.
  core::Hook<bool()> maxVisible{this, "TransferWindowHooks::maxVisible"};
  core::Hook<void()> unloadMax{this, "TransferWindowHooks::unloadMax"};
};

// For tests: called after each statement of a move's transaction, with the
// move's name ("close", "skip", "delete", "re-open"), the statement's number
// in the attempt (from 1) and its SQL. It may throw to fail the statement.
using MoveStatementHook =
    std::function<void(const char* move, int statement, std::string_view sql)>;
void SetMoveStatementHook(MoveStatementHook hook);

}  // namespace history
