// The activity log's totals and text, as the subsystems before it reach
// them: each works on a connection the caller holds, so that the caller's
// transaction covers what it writes. The connection may be the file of the
// order's tables (QTASKS for an open order, QWOC for a closed one) or the
// other of the two, which then reaches them through an IN clause.
//
// `closed` is 0 for an open order (Ind_Audit, OpenWO), any other value for a
// closed one (cAudit, WOC). activity::Install sets them; unset they answer
// false and change nothing.
#pragma once

#include <optional>
#include <string>

#include "core/hooks.h"

namespace jet {
class Database;
}

namespace core {

struct ActivityHooks : HookGroup<ActivityHooks> {
  // UpdateLogTotals, then BuildAuditTrail; false with individual logging off.
  Hook<bool(jet::Database& db, const std::string& woNum, int closed)> syncWOFromLog{
      this, "ActivityHooks::syncWOFromLog"};
  // CmpMin, Downtime and PerComp of the order from its log rows.
  Hook<bool(jet::Database& db, const std::string& woNum, int closed)> updateLogTotals{
      this, "ActivityHooks::updateLogTotals"};
  // AuditTrail of the order from its log rows, newest first.
  Hook<bool(jet::Database& db, const std::string& woNum, int closed)> buildAuditTrail{
      this, "ActivityHooks::buildAuditTrail"};
  // Whether the order has log rows, whatever the logging option.
  Hook<bool(jet::Database& db, const std::string& woNum, int closed)> hasLogEntries{
      this, "ActivityHooks::hasLogEntries"};
  // ApplyIndAuditOption: applies a change of individual logging (the
  // option store's box against the stored INDAUDIT) after its questions.
  // Answers nothing to go on, or the state to put back on the box when the
  // administrator declined. Unset, the save goes on.
  Hook<std::optional<bool>()> applyIndAuditOption{this, "ActivityHooks::applyIndAuditOption"};
};

}  // namespace core
