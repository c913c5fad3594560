// The failure mode and root cause of an open order, as the activity log
// and the close window show and save them. Both fill their code lists from
// the detail pane; their saves write only a code the user changed, so that
// one another workstation stored meanwhile stays, and refuse a code changed
// on both (core/row_changes.h).
#pragma once

#include <string>
#include <vector>

#include "core/row_changes.h"
#include "jet/database.h"

namespace core {
class Program;
}

namespace workorders {

// The two codes as the detail pane read them (with the order's number),
// and as the window shows them: `failMode` and `rootCause` as its save
// would write them.
core::StoredRow PaneCodes(core::Program& p, const std::string& failMode,
                          const std::string& rootCause);

// The order's codes as they stand, read in the save's transaction.
inline constexpr const char* kCodesNow =
    "Select WONum, FailCode, RCFACode from OpenWO where WONum = ?";

struct CodesWritten {
  // The names ("Failure Mode", "Root Cause") of the codes another user
  // changed too; nothing is to be written then.
  std::vector<std::string> clashes;
  // Otherwise the statement that writes the codes the user changed (none
  // when there are none) and its values.
  std::string sql;
  jet::Params params;
  // The codes as stored once it has run, shown as written: what a window
  // that stays open for the next entry compares with next time.
  core::StoredRow codes;
};

// The codes of order `woNum` that differ from what `codes` shows, against
// `now` (the row kCodesNow reads). Codes that are not of this order (the
// pane showed another) are all written.
CodesWritten ChangedCodes(const std::string& woNum, const core::StoredRow& codes,
                          core::StoredRow now, const std::string& failMode,
                          const std::string& rootCause);

// ChangedCodes read and written in the caller's transaction on QTASKS.
CodesWritten WriteChangedCodes(jet::Database& db, const std::string& woNum,
                               const core::StoredRow& codes, const std::string& failMode,
                               const std::string& rootCause);

}  // namespace workorders
