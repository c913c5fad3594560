// Every open order of the small demo site, and of the old one, that the
// queue lists, work orders and project requests, opened for editing, its
// costs window opened and saved, and the order saved, all as they are: no
// stored field or line changes but the values the two saves fill in where
// an order stores a blank (test::ExpectedOrderFills), and the inventory
// add-in's reservations stay as they were. (The orders awaiting approval
// are edited from the approval window: tests/approvals.)
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/row_changes.h"
#include "core/shared.h"
#include "jet/database.h"
#include "max_site.h"
#include "support/reservations.h"
#include "support/save_fills.h"
#include "support/table_dump.h"
#include "workorders/frmCosts.h"

namespace max_test {
namespace {

// The rows the edit window's and the costs window's saves may touch.
test::TableDump OrderTables(const std::filesystem::path& qtasks) {
  return test::DumpTables(
      qtasks, {"OpenWO", "WOParts", "WOAttach", "oMultiItem", "Ind_Audit", "qTasks", "rTasks"});
}

Strings Listed(const frmMain& m) {
  Strings listed;
  for (long r = 1; r < m.MF1.Rows(); ++r) listed.push_back(m.MF1.TextMatrix(r, 0));
  return listed;
}

class OrdersSavedAsTheyAre : public testing::TestWithParam<host::DemoSize> {};
INSTANTIATE_TEST_SUITE_P(Tidy, OrdersSavedAsTheyAre, testing::Values(host::DemoSize::Small));
INSTANTIATE_TEST_SUITE_P(Old, OrdersSavedAsTheyAre, testing::Values(host::DemoSize::Old));

TEST_P(OrdersSavedAsTheyAre, EveryOpenOrderOfTheDemoSiteChangesNothing) {
  MaxSite f({.demo = GetParam()});
  f.settings().QuietMode = true;
  f.settings().OnHoldLimit = 0;  // on-hold orders open for editing too
  const test::TableDump before = OrderTables(f.site.qtasks());
  const test::TableDump reserved = test::DumpTables(test::InventoryFile(f.site), {"Reserved"});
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
  const test::TableDump expected = test::ExpectedOrderFills(stored, before, saved, rates);
  EXPECT_EQ(test::Differences(expected, OrderTables(f.site.qtasks())), "");
  EXPECT_EQ(
      test::Differences(reserved, test::DumpTables(test::InventoryFile(f.site), {"Reserved"})), "");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.site.HostLogErrors(), "");
}

}  // namespace
}  // namespace max_test
