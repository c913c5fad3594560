// The rows of the activity snapshot: every log row of open and closed
// orders logged since a moment, each with its order's item, type and task,
// newest first. Each file is read on its own connection and the rows are
// merged here, so no path or password goes into SQL; dates are compared as
// dates. Costs: one read of each log, one read of each order table for
// all the rows' orders, one of the users and one of each item file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vb/variant.h"

namespace core {
class Program;
}

namespace activity {

struct SnapshotRow {
  bool closed = false;
  std::string woNum, accountId, logDate, cmpMin, downtime, notes;
  vb::Date when;
  // "SYSTEM", the employee's name, or the account and "**" (`unknownAccount`).
  std::string account;
  bool unknownAccount = false;
  // The order as found: its item text ("UNKNOWN" when it is gone), type and
  // task description; a closed order's project flag.
  bool orderFound = false;
  bool project = false;
  std::string item, routType, taskDesc;
};

// The rows logged at or after `since`, creation records left out, and the
// "SYSTEM" rows too with `hideSystem`. Throws on a failing read.
std::vector<SnapshotRow> ReadSnapshot(core::Program& p, vb::Date since, bool hideSystem);

// The sort key of a log date: "YYYYMMDDHHMMSS" on the 24-hour clock.
std::string LogDateKey(vb::Date when);

// "225 (3.75 Hrs)": the minutes and, as the caption says hours, the hours
// as a decimal number, one or two decimals ("60 (1.0 Hrs)", "125 (2.08 Hrs)").
// Hours and minutes after a dot ("3.45" for 225) would read as 3.45 hours.
std::string TotalText(double minutes);

}  // namespace activity
