// Settings rows updated as one change, a missing row refusing the change.
#include "core/ekeys.h"

#include "core/program.h"
#include "jet/database.h"

namespace core {

std::string UpdateKeys(jet::Database& db, const std::vector<KeyValue>& values,
                       const std::string& table) {
  for (const KeyValue& kv : values) {
    db.Execute("Update " + table + " set [value] = ? where Variable = ?", {kv.value, kv.key});
    if (db.RecordsAffected() == 0) return kv.key;
  }
  return {};
}

void ReportMissingKey(Program& p, const Failure& failure, const std::string& key) {
  p.LastErrText = "The settings key " + key + " has no row in eKeys.";
  ReportFailure(p, failure);
}

bool SaveKeys(Program& p, const Failure& failure, const std::vector<KeyValue>& values) {
  std::string missing;
  const bool written = Retry(p, failure, [&] {
    jet::Database parm = p.OpenData(kQMParm);
    parm.BeginTrans();
    missing = UpdateKeys(parm, values);
    if (!missing.empty()) {
      parm.Rollback();
      return;
    }
    parm.CommitTrans();
  });
  if (!written) return false;
  if (missing.empty()) return true;
  ReportMissingKey(p, failure, missing);
  return false;
}

}  // namespace core
