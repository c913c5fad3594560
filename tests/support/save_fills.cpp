/*
 * Predicts the table dump a sweep of saves should leave behind. Each function takes the earlier
 * dump by value, rewrites single fields through SetField and returns it. Blanks are judged on the
 * stored records, not on the dump, so one fill never sways a later condition. The two functions
 * that query a file must run before the program saves to it, or the blanks are already filled.
 */
#include "support/save_fills.h"

#include "core/lookups.h"
#include "support/site.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace test {

TableDump ExpectedOrderFills(const std::vector<core::StoredRow>& orders, TableDump before,
                             const std::set<std::string>& saved,
                             const std::map<std::string, std::string>& rates) {
  for (const core::StoredRow& order : orders) {
    auto text = [&](const char* column) { return vb::Trim(order.Text(column)); };
    const std::string wo = text("WONum");
    if (!saved.count(wo)) continue;
    auto fill = [&](const char* column, const std::string& value) {
      if (text(column).empty()) SetField(before, "OpenWO", wo, column, value);
    };
    const bool contracted = text("Resp") == "1";
    if (const auto rate = rates.find(wo); rate != rates.end()) {
      // A stored rate that reads the same keeps its stored spelling in the dump.
      if (!contracted && !core::ReadsSame(text("RateHR"), rate->second))
        SetField(before, "OpenWO", wo, "RateHR", rate->second);
      fill(contracted ? "ConCostC" : "IHCostC", "NONE");
      fill(contracted ? "ConTax" : "IHTax", "0");
      fill("TaxOpt", "0");
      fill("TaxMisc", "0");
    }
    // The edit window gives an order with an assignee (a contractor, for a
    // contracted one) and no class one staff, whatever it stored.
    const bool assignee = !text(contracted ? "Contractor" : "AssignTo").empty();
    if (assignee && text("Class").empty()) {
      if (!core::ReadsSame(text("StaffQty"), "1")) SetField(before, "OpenWO", wo, "StaffQty", "1");
    } else {
      fill("StaffQty", "0");
    }
    fill("Resp", "0");
    fill("NWOProj", "0");
    fill("Downtime", "0");
    if (text("EstTime").empty() || text("CmpMin").empty()) {
      const double estimate = vb::Val(text("EstTime")), worked = vb::Val(text("CmpMin"));
      fill("EstTime", "0");
      fill("CmpMin", "0");
      // One of the two is blank here and counts as 0. An estimate of 90 with blank CmpMin gives
      // 100 * 0 / 90, so "0"; a blank estimate takes the guard against dividing by zero.
      SetField(before, "OpenWO", wo, "PerComp",
               estimate == 0 ? "0" : vb::Format(vb::Variant(100 * worked / estimate), "0"));
    }
  }
  return before;
}

TableDump ExpectedTaskFills(const std::filesystem::path& qtasks, TableDump before) {
  for (const std::string& row :
       Rows(qtasks,
            "SELECT TaskNum, Resp, Trim(IHCostC & ''), Trim(StaffQty & ''), Trim(ConCostC & ''), "
            "Trim(EstTime & '') FROM qTasks WHERE MultiItem <> 'Y'")) {
    // f[0] is TaskNum, f[1] Resp, and the rest follow the SELECT's order.
    const std::vector<std::string> f = vb::Split(row, "|");
    auto fill = [&](const std::string& stored, const char* column, const char* value) {
      if (stored.empty()) SetField(before, "qTasks", f[0], column, value);
    };
    if (f[1] == "0") {
      fill(f[2], "IHCostC", "NONE");
      fill(f[3], "StaffQty", "1");
    } else if (f[1] == "1") {
      fill(f[4], "ConCostC", "NONE");
    }
    fill(f[5], "EstTime", "0");
  }
  return before;
}

TableDump ExpectedRoutineFills(const std::filesystem::path& qtasks, TableDump before) {
  // Appending '' turns Null into empty text, so Null and spaces both count as blank.
  for (const char* column : {"ORResp", "ORTaxOpt"}) {
    for (const std::string& routine :
         Rows(qtasks,
              std::string("SELECT RoutNum FROM rTasks WHERE Trim(") + column + " & '') = ''"))
      SetField(before, "rTasks", routine, column, "0");
  }
  return before;
}

}  // namespace test
