// Settings rows updated as one change: a missing row refuses the change, or
// is skipped and named where a window saves each setting on its own.
#include "core/ekeys.h"

#include "core/program.h"
#include "jet/database.h"

namespace core {

// Stops at the first key without a row. Rows earlier in the list are then already updated in the
// open transaction, so the caller has to roll back, as SaveKeys does, to leave nothing written.
std::string UpdateKeys(jet::Database& db, const std::vector<KeyValue>& values,
                       const std::string& table) {
  for (const KeyValue& kv : values) {
    db.Execute("Update " + table + " set [value] = ? where Variable = ?", {kv.value, kv.key});
    if (db.RecordsAffected() == 0) return kv.key;
  }
  return {};
}

void ReportMissingKey(Program& p, const Failure& failure, const std::string& key) {
  // ReportFailure shows LastErrText under the sentence, and no exception has set it here, so it is
  // filled first.
  p.LastErrText = "The settings key " + key + " has no row in eKeys.";
  ReportFailure(p, failure);
}

bool SaveExistingKeys(Program& p, const Failure& failure, const std::vector<KeyValue>& values,
                      std::vector<std::string>& missing) {
  return Retry(p, failure, [&] {
    // A retried attempt starts over; without this, keys found missing by the failed attempt would
    // be listed twice.
    missing.clear();
    jet::Database parm = p.OpenData(kQMParm);
    parm.BeginTrans();
    for (const KeyValue& kv : values) {
      parm.Execute("Update eKeys set [value] = ? where Variable = ?", {kv.value, kv.key});
      if (parm.RecordsAffected() == 0) missing.push_back(kv.key);
    }
    parm.CommitTrans();
  });
}

void ReportMissingKeys(Program& p, const Failure& failure,
                       const std::vector<std::string>& missing) {
  std::string keys;
  for (const std::string& key : missing) keys += (keys.empty() ? "" : ", ") + key;
  p.LastErrText = (missing.size() == 1 ? "The settings key " + keys + " has no row"
                                       : "The settings keys " + keys + " have no rows") +
                  " in eKeys and could not be saved; the other settings were saved.";
  ReportFailure(p, failure);
}

bool SaveKeys(Program& p, const Failure& failure, const std::vector<KeyValue>& values) {
  std::string missing;
  const bool written = Retry(p, failure, [&] {
    jet::Database parm = p.OpenData(kQMParm);
    parm.BeginTrans();
    missing = UpdateKeys(parm, values);
    // Rolling back and returning ends the attempt without an exception, so Retry counts it as
    // completed and does not repeat it; the missing key is reported after the section.
    if (!missing.empty()) {
      parm.Rollback();
      return;
    }
    parm.CommitTrans();
  });
  // Retry has already reported this failure, so a second report would show it twice.
  if (!written) return false;
  if (missing.empty()) return true;
  ReportMissingKey(p, failure, missing);
  return false;
}

}  // namespace core
