// Every open order of the small demo site that the queue lists, work
// orders and project requests, opened for editing, its costs window opened
// and saved, and the order saved, all as they are: no stored field or line
// changes but the values the two saves fill in where an order stores a
// blank (ExpectedFills). (The orders awaiting approval are edited from the
// approval window: tests/approvals.)
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/lookups.h"
#include "core/row_changes.h"
#include "core/shared.h"
#include "jet/database.h"
#include "max_site.h"
#include "support/table_dump.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmCosts.h"

namespace max_test {
namespace {

// The rows the edit window's and the costs window's saves may touch.
test::TableDump OrderTables(const std::filesystem::path& qtasks) {
  return test::DumpTables(
      qtasks, {"OpenWO", "WOParts", "WOAttach", "oMultiItem", "Ind_Audit", "qTasks", "rTasks"});
}

// `before` with what the saves fill in on the orders saved: the costs
// window (on the orders of `rates`, each with the rate its locked box
// showed) the wage as an in-house order's rate where the stored one reads
// otherwise, and "NONE" as cost centre and "0" as tax rate and tax options
// where they are blank; the edit window, where blank, one staff for an
// order with an assignee and no class ("0" for any other), in-house
// responsibility, no project request, no time, and then the completion. On
// the demo's orders only rates and staff are blank; the orders the site
// adds store Nulls.
test::TableDump ExpectedFills(const std::vector<core::StoredRow>& orders, test::TableDump before,
                              const std::set<std::string>& saved,
                              const std::map<std::string, std::string>& rates) {
  for (const core::StoredRow& order : orders) {
    auto text = [&](const char* column) { return vb::Trim(order.Text(column)); };
    const std::string wo = text("WONum");
    if (!saved.count(wo)) continue;
    auto fill = [&](const char* column, const std::string& value) {
      if (text(column).empty()) test::SetField(before, "OpenWO", wo, column, value);
    };
    const bool contracted = text("Resp") == "1";
    if (const auto rate = rates.find(wo); rate != rates.end()) {
      if (!contracted && !core::ReadsSame(text("RateHR"), rate->second))
        test::SetField(before, "OpenWO", wo, "RateHR", rate->second);
      fill(contracted ? "ConCostC" : "IHCostC", "NONE");
      fill(contracted ? "ConTax" : "IHTax", "0");
      fill("TaxOpt", "0");
      fill("TaxMisc", "0");
    }
    const bool assignee = !text(contracted ? "Contractor" : "AssignTo").empty();
    fill("StaffQty", assignee && text("Class").empty() ? "1" : "0");
    fill("Resp", "0");
    fill("NWOProj", "0");
    fill("Downtime", "0");
    if (text("EstTime").empty() || text("CmpMin").empty()) {
      const double estimate = vb::Val(text("EstTime")), worked = vb::Val(text("CmpMin"));
      fill("EstTime", "0");
      fill("CmpMin", "0");
      test::SetField(before, "OpenWO", wo, "PerComp",
                     estimate == 0 ? "0" : vb::Format(vb::Variant(100 * worked / estimate), "0"));
    }
  }
  return before;
}

Strings Listed(const frmMain& m) {
  Strings listed;
  for (long r = 1; r < m.MF1.Rows(); ++r) listed.push_back(m.MF1.TextMatrix(r, 0));
  return listed;
}

TEST(ZoomSaveOnDemoSite, EveryOpenOrderSavedAsItIsChangesNothing) {
  MaxSite f;
  f.settings().QuietMode = true;
  f.settings().OnHoldLimit = 0;  // on-hold orders open for editing too
  const test::TableDump before = OrderTables(f.site.qtasks());
  std::vector<core::StoredRow> stored;
  {
    jet::Database db(f.site.qtasks().string());
    for (jet::Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO"); !rs.Eof(); rs.MoveNext())
      stored.push_back(core::StoredRow::Of(rs));
  }
  std::set<std::string> saved;
  std::map<std::string, std::string> rates;  // the costs window's rate, by order
  for (const bool orders : {true, false}) {
    f.p().Get<core::QueueState>().ShowWOs = orders;  // else the project requests
    queue::LoadWOQueue(f.p());
    const Strings listed = Listed(f.main());
    for (size_t i = 0; i < listed.size(); ++i) {
      const std::string& wo = listed[i];
      SCOPED_TRACE(wo);
      // Every tenth order is opened in the zoom and switched to editing
      // there, the others in the edit window.
      const bool zoom = i % 10 == 0;
      (f.*(zoom ? &MaxSite::Zoom : &MaxSite::Edit))(wo, [&](frmMax& w) {
        if (zoom) Click(w.Command11);
        if (!w.MultiItem()) {
          f.driver.OnModalOnce<frmCosts>([&](frmCosts& c) {
            rates[wo] = c.Text6.Text();
            Click(c.Command21);
            if (c.IsLoaded()) ADD_FAILURE() << "costs not saved";
          });
          Click(w.Command15);
        }
        Click(w.Command21);
        if (w.Visible()) ADD_FAILURE() << "not saved";
      });
      saved.insert(wo);
    }
  }
  const size_t awaiting =
      test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO WHERE ReqApproval = '1'").size();
  EXPECT_EQ(saved.size() + awaiting,
            test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO").size());
  const test::TableDump expected = ExpectedFills(stored, before, saved, rates);
  EXPECT_EQ(test::Differences(expected, OrderTables(f.site.qtasks())), "");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

}  // namespace
}  // namespace max_test
