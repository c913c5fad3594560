// The writes of the settings windows: existing eKeys rows of QMPARM
// updated, never a row inserted (the upgrade steps create every row). A
// missing row refuses the whole save (SaveKeys) or is skipped and named
// after the others are written (SaveExistingKeys).
#pragma once

#include <string>
#include <vector>

#include "core/failure.h"

namespace jet {
class Database;
}

namespace core {

class Program;

// One settings row: its key and the text to store.
struct KeyValue {
  std::string key;
  std::string value;
};

// Updates the rows of `values` in order on `db` (the caller's transaction);
// `table` names eKeys as `db` reaches it (another file's table when QMPARM
// is attached). Returns the first key that has no row, or an empty text when
// every row was there.
std::string UpdateKeys(jet::Database& db, const std::vector<KeyValue>& values,
                       const std::string& table = "eKeys");

// Writes `values` into QMPARM of the data folder as one transaction under
// the retry convention. A key without a row writes nothing at all: the
// failure is reported naming that key. False after a report.
bool SaveKeys(Program& p, const Failure& failure, const std::vector<KeyValue>& values);

// Reports `failure` for a settings key that has no row.
void ReportMissingKey(Program& p, const Failure& failure, const std::string& key);

// Writes the rows of `values` that exist into QMPARM of the data folder as
// one transaction under the retry convention, and skips a key without a
// row, so that one missing row keeps no other setting from being saved.
// False after a report of a failed write; otherwise the keys that had no
// row, in order, are left in `missing` (written nowhere).
bool SaveExistingKeys(Program& p, const Failure& failure, const std::vector<KeyValue>& values,
                      std::vector<std::string>& missing);

// Reports `failure` in place of a save's success message, naming the keys
// that had no row and saying that the other settings were saved.
void ReportMissingKeys(Program& p, const Failure& failure, const std::vector<std::string>& missing);

}  // namespace core
