// The writes of the settings windows: existing eKeys rows of QMPARM
// updated, never a row inserted (the upgrade steps create every row).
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

}  // namespace core
