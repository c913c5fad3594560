/*
 * Saves an open order's two codes by comparing three states of them. PaneCodes takes the base row
 * from the detail pane, WriteChangedCodes reads the row as it stands in the table, and
 * ChangedCodes sets both against the window's values and builds the update. ChangedCodes itself
 * runs no SQL; WriteChangedCodes executes the statement, and only when there is no clash and
 * something to write.
 */
#include "workorders/order_codes.h"

#include <utility>

#include "core/lookups.h"
#include "core/program.h"
#include "core/shared.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace workorders {

namespace {

constexpr core::EditField kCodeFields[] = {{"FailCode", "Failure Mode"},
                                           {"RCFACode", "Root Cause"}};

}  // namespace

core::StoredRow PaneCodes(core::Program& p, const std::string& failMode,
                          const std::string& rootCause) {
  const core::StoredRow& pane = p.Get<core::QueueState>().PaneRow;
  core::StoredRow codes;
  // With no row in the pane the result stays empty, without even the shown codes.
  if (pane.Empty()) return codes;
  for (const char* column : {"WONum", "FailCode", "RCFACode"}) {
    if (const vb::Variant* v = pane.Find(column)) codes.Set(column, *v);
  }
  codes.ShowAs({{"FailCode", failMode}, {"RCFACode", rootCause}});
  return codes;
}

CodesWritten ChangedCodes(const std::string& woNum, const core::StoredRow& codes,
                          core::StoredRow now, const std::string& failMode,
                          const std::string& rootCause) {
  const core::FieldValues values = {{"FailCode", failMode}, {"RCFACode", rootCause}};
  const bool ofThisOrder = vb::Trim(codes.Text("WONum")) == vb::Trim(woNum);
  const core::RowChanges changes =
      core::CompareWithLoaded(ofThisOrder ? codes : core::StoredRow(), now, values, kCodeFields);
  CodesWritten out;
  out.clashes = changes.clashes;
  if (!out.clashes.empty()) return out;
  out.codes = std::move(now);
  // `now` plus the written values is what the row will hold: if the user changed only FailCode,
  // RCFACode stays as another workstation stored it.
  for (const auto& [column, value] : changes.write) out.codes.Set(column, value);
  if (!changes.write.empty()) {
    core::FieldsUpdate update = core::UpdateOfFields("OpenWO", changes.write, "WONum", woNum);
    out.sql = std::move(update.sql);
    out.params = std::move(update.params);
  }
  out.codes.ShowAs(values);
  return out;
}

CodesWritten WriteChangedCodes(jet::Database& db, const std::string& woNum,
                               const core::StoredRow& codes, const std::string& failMode,
                               const std::string& rootCause) {
  // Stays empty when the order has no row in OpenWO; the inner block ends the recordset before the
  // update runs on the same table.
  core::StoredRow now;
  {
    jet::Recordset rs = db.OpenRecordset(kCodesNow, {woNum});
    if (!rs.Eof()) now = core::StoredRow::Of(rs);
  }
  CodesWritten out = ChangedCodes(woNum, codes, std::move(now), failMode, rootCause);
  if (out.clashes.empty() && !out.sql.empty()) db.Execute(out.sql, out.params);
  return out;
}

}  // namespace workorders
