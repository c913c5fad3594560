// The activity subsystem's hooks: the log totals and text, on the caller's
// connection, for the work requests and the history transfer.
#include "activity/install.h"

#include "activity/log_totals.h"
#include "core/activity_hooks.h"
#include "core/program.h"

namespace activity {

void Install(core::Program& p) {
  core::ActivityHooks& h = p.Get<core::ActivityHooks>();
  h.syncWOFromLog = [&p](jet::Database& db, const std::string& woNum, int closed) {
    return SyncWOFromLog(p, db, woNum, closed);
  };
  h.updateLogTotals = [&p](jet::Database& db, const std::string& woNum, int closed) {
    return UpdateLogTotals(p, db, woNum, closed);
  };
  h.buildAuditTrail = [&p](jet::Database& db, const std::string& woNum, int closed) {
    return BuildAuditTrail(p, db, woNum, closed);
  };
  h.hasLogEntries = [&p](jet::Database& db, const std::string& woNum, int closed) {
    return HasLogEntries(p, db, woNum, closed);
  };
}

}  // namespace activity
