// Closing a multi-item work order from the activity log: every item line
// (a distinct item, item type and responsibility of the order's log rows)
// becomes its own history row "<order>-1", "<order>-2", ... with the item's
// log rows, estimate, totals, responsibility and wages, and a copy of all
// the order's attachments; then the open order is deleted. Parts are not
// filed; their reservations are released.
//
// The whole close is one transaction, so a failing item leaves the order
// open and nothing in history.
#pragma once

#include <optional>
#include <string>

#include "vb/variant.h"

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace history {

// What the activity log's closure save hands over: its failure mode
// (Combo5), root cause (Combo1), the order's task type (lblTaskType), and,
// when its date-and-user panel shows, the date picked there (Label10) and
// its user box (Combo12).
struct LogClosing {
  std::string failMode, rootCause, taskType;
  std::optional<vb::Date> panelDate;  // set only while the panel shows
  std::string user;                   // blank: the current user
};

enum class LogCloseResult {
  Closed,
  MissingFailMode,   // the focus belongs on the failure-mode list
  MissingRootCause,  // the focus belongs on the root-cause list
  Removed,           // "Work Order Removed": no longer open
  NoItems,           // no log row names an item: nothing changed
  Failed,            // after the PV363 report: nothing changed
};

// CloseWOFromLog. After the commit: the reservations released, one closure
// notice per history number, the queue refilled, frmMax unloaded, the
// confirmation unless QuietMode, and the log window unloaded.
LogCloseResult CloseWOFromLog(core::Program& p, const std::string& woNum, const LogClosing& c);

// The estimate in minutes of a routine's item line (rMultiItem); 0 without
// one or on an error. On the given QTASKS connection, or its own.
long GetMIEstTime(jet::Database& qtasks, const std::string& routNum, const std::string& item,
                  const std::string& itemType, const std::string& resp);
long GetMIEstTime(core::Program& p, const std::string& routNum, const std::string& item,
                  const std::string& itemType, const std::string& resp);

}  // namespace history
