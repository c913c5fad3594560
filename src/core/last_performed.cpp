/*
 * Finds when a routine and task were last closed with one aggregate query, which orders without a
 * routine never reach.
 */
#include "core/last_performed.h"

#include "vb/strings.h"
#include "vb/variant.h"

namespace core {

bool HasLastPerformance(std::string_view routNum) {
  return vb::UCase(vb::Trim(routNum)) != "N/A";
}

LastPerformance LastPerformed(jet::Database& qwoc, std::string_view routNum,
                              std::string_view taskNum) {
  if (!HasLastPerformance(routNum)) return {LastPerformance::Kind::NotApplicable};
  jet::Recordset rs = qwoc.OpenRecordset(
      "Select Max(StoredDate(CloseDate)) as MD from WOC where RoutNum = ? and TaskNum = ? and "
      "CloseType = '0'",
      {vb::Trim(routNum), vb::Trim(taskNum)});
  const vb::Variant md = rs.Eof() ? vb::Variant(vb::Null) : rs["MD"].Value();
  // Max over no matching rows still gives one row, holding Null, so this test finds the missing
  // history.
  if (md.isNull() || md.isEmpty()) return {LastPerformance::Kind::NoHistory};
  return {LastPerformance::Kind::Performed, vb::CDate(md)};
}

}  // namespace core
