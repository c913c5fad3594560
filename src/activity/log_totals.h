// The activity log's derived columns of a work order: the totals CmpMin and
// Downtime, the percentage complete PerComp and the activity text
// AuditTrail, rebuilt from all the order's log rows after every change, and
// whether the order has rows at all.
//
// Each works on a connection the caller holds, so that the caller's
// transaction covers what it writes; the connection may be the file of the
// order's tables or the other data file, which reaches them through an IN
// clause (core/cross_file.h). `closed` is 0 for an open order (Ind_Audit and
// OpenWO in QTASKS), any other value for a closed one (cAudit and WOC in
// QWOC). None retries or reports: a failure answers false and leaves what
// was there (each writes in one statement).
#pragma once

#include <string>

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace activity {

// UpdateLogTotals and, when it succeeds, BuildAuditTrail; false when
// individual logging (INDAUDIT) is off or either fails.
bool SyncWOFromLog(core::Program& p, jet::Database& db, const std::string& woNum, int closed);

// The sums of the rows' CmpMin and Downtime and PerComp = 100 x worked /
// EstTime rounded (0 without an estimate), written in one update. False
// with individual logging off, or when a row's minutes are not a number.
bool UpdateLogTotals(core::Program& p, jet::Database& db, const std::string& woNum, int closed);

// The activity text of the rows, newest first (rows whose LogDate is no
// date after the others, in the order read), written to AuditTrail. False
// with individual logging off.
bool BuildAuditTrail(core::Program& p, jet::Database& db, const std::string& woNum, int closed);

// Whether the order has log rows, whatever the logging option; false on any
// error.
bool HasLogEntries(core::Program& p, jet::Database& db, const std::string& woNum, int closed);

// The text of one log row as the activity text shows it: its head with the
// person, the date and the hours and minutes worked and down, a line break,
// the entry, and two line breaks.
std::string AuditTrailEntry(const std::string& person, const std::string& logDate, long workedMin,
                            long downMin, const std::string& entry);

}  // namespace activity
