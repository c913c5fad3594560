/*
 * Small helpers that read fields and row counts, name items, build the condition for closed orders
 * and word a duration; they keep no state of their own.
 */
#include "reports/closed_common.h"

#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/program.h"
#include "vb/strings.h"

namespace reports {

std::string FieldOf(jet::Recordset& rs, const char* column) {
  return core::FieldText(rs.Value(column));
}

long RowCount(jet::Recordset& rs) {
  // An empty recordset has no last row to move to, so it is answered first. Otherwise the move to
  // the end makes the count complete, and the move back loses any place the caller had reached.
  if (rs.Eof()) return 0;
  rs.MoveLast();
  const long count = rs.RecordCount();
  rs.MoveFirst();
  return count;
}

std::string ItemDescriptions::Suffix(const std::string& itemType, const std::string& item) {
  const std::string type = vb::UCase(vb::Trim(itemType));
  if (type != "EQUIPMENT" && type != "INVENTORY") return "";
  return " - " + Of(type, item);
}

std::string OneItemSuffix(core::Program& p, const std::string& itemType, const std::string& item) {
  const std::string type = vb::UCase(vb::Trim(itemType));
  if (type == "EQUIPMENT") return " - " + core::GetEquipDesc(p, item);
  if (type == "INVENTORY") return " - " + core::GetItemDesc(p, item);
  return "";
}

jet::Where ClosedWhere(core::Program& p, const std::string& closeType,
                       const std::optional<DateWindow>* window) {
  jet::Where w = OrdersWhere(p);
  if (!closeType.empty()) w.And("CloseType = ?", closeType);
  // A null pointer means no date condition at all; a pointer to an empty window still goes to
  // AndDateWindow.
  if (window) AndDateWindow(w, StoredDateOf("CloseDate"), *window);
  return w;
}

std::string HoursAndMinutesText(double minutes) {
  const core::HoursMinutes hm = core::SplitMinutes(minutes);
  return std::to_string(hm.hours) + (hm.hours == 1 ? " HOUR " : " HOURS ") +
         std::to_string(hm.minutes) + (hm.minutes == 1 ? " MINUTE" : " MINUTES");
}

}  // namespace reports
