#include "reports/closed_common.h"

#include <cmath>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "vb/strings.h"

namespace reports {

std::string FieldOf(jet::Recordset& rs, const char* column) {
  return core::FieldText(rs.Value(column));
}

long RowCount(jet::Recordset& rs) {
  if (rs.Eof()) return 0;
  rs.MoveLast();
  const long count = rs.RecordCount();
  rs.MoveFirst();
  return count;
}

std::string ItemDescriptions::Of(const std::string& itemType, const std::string& item) {
  const std::string type = vb::UCase(vb::Trim(itemType));
  const auto* all = type == "EQUIPMENT"   ? &allEquip_
                    : type == "INVENTORY" ? &allInventory_
                                          : nullptr;
  if (all && *all) {
    const auto it = (*all)->find(vb::UCase(vb::Trim(item)));
    return it == (*all)->end() ? std::string() : it->second;
  }
  std::string answer;
  core::Guard(p_, [&] {
    if (type == "EQUIPMENT" && !vb::Trim(p_.EquipDLOC).empty()) {
      if (!equip_) equip_ = p_.OpenFile(p_.EquipDLOC, core::kEquipDb);
      answer = core::GetEquipDescOpen(p_, *equip_, item);
    } else if (type == "INVENTORY" && !vb::Trim(p_.InvDLOC).empty()) {
      if (!inventory_) inventory_ = p_.OpenFile(p_.InvDLOC, core::kInvDb);
      answer = core::GetItemDescOpen(p_, *inventory_, item);
    }
  });
  return answer;
}

void ItemDescriptions::ReadAll() {
  const auto read = [&](const std::string& folder, const char* file, const char* sql,
                        std::optional<std::unordered_map<std::string, std::string>>& into) {
    into.emplace();
    if (vb::Trim(folder).empty()) return;
    core::Guard(p_, [&] {
      jet::Database db = p_.OpenFile(folder, file);
      jet::Recordset rs = db.OpenRecordset(sql);
      for (; !rs.Eof(); rs.MoveNext())
        into->emplace(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))),
                      vb::Trim(core::FieldText(rs.Value(1))));
    });
  };
  read(p_.EquipDLOC, core::kEquipDb, "Select e_ID, e_Desc from Equip", allEquip_);
  read(p_.InvDLOC, core::kInvDb, "Select Item, Desc from qItems", allInventory_);
}

std::string ItemDescriptions::Suffix(const std::string& itemType, const std::string& item) {
  const std::string type = vb::UCase(vb::Trim(itemType));
  if (type != "EQUIPMENT" && type != "INVENTORY") return "";
  return " - " + Of(type, item);
}

jet::Where ClosedWhere(core::Program& p, const std::string& closeType,
                       const std::optional<DateWindow>* window) {
  jet::Where w = OrdersWhere(p);
  if (!closeType.empty()) w.And("CloseType = ?", closeType);
  if (window) AndDateWindow(w, StoredDateOf("CloseDate"), *window);
  return w;
}

HoursMinutes SplitMinutes(double minutes) {
  return HoursMinutes{static_cast<long>(std::trunc(minutes / 60)),
                      static_cast<long>(std::llround(minutes) % 60)};
}

std::string HoursAndMinutesText(double minutes) {
  const HoursMinutes hm = SplitMinutes(minutes);
  return std::to_string(hm.hours) + (hm.hours == 1 ? " HOUR " : " HOURS ") +
         std::to_string(hm.minutes) + (hm.minutes == 1 ? " MINUTE" : " MINUTES");
}

}  // namespace reports
