// Every open order of the small demo site, and of the old one, that the
// queue lists, work orders and project requests, opened for editing, its
// costs window opened and saved, and the order saved, all as they are: no
// stored field or line changes but what the windows fill in, and the
// inventory add-in's reservations stay as they were. (The orders awaiting
// approval are edited from the approval window: tests/approvals.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shared.h"
#include "max_site.h"
#include "support/reservations.h"
#include "support/save_fill_ins.h"
#include "support/table_dump.h"
#include "vb/datetime.h"
#include "vb/format.h"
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
  size_t saved = 0;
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
            Click(c.Command21);
            if (c.IsLoaded()) ADD_FAILURE() << "costs not saved";
          });
          Click(w.Command15);
        }
        Click(w.Command21);
        if (w.Visible()) ADD_FAILURE() << "not saved";
      });
      ++saved;
    }
  }
  const size_t awaiting =
      test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO WHERE ReqApproval = '1'").size();
  EXPECT_EQ(saved + awaiting, test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO").size());
  EXPECT_EQ(test::Differences(before, OrderTables(f.site.qtasks()), test::SaveFillIns()), "");
  EXPECT_EQ(
      test::Differences(reserved, test::DumpTables(test::InventoryFile(f.site), {"Reserved"})), "");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.site.HostLogErrors(), "");
}

// The fill-ins a sweep allows: only a listed column, only from blank where
// the rule fills in a blank, only to the rule's value, only on the rows it
// applies to.
TEST(SaveFillIns, AllowOnlyTheChangesTheirRulesMake) {
  const std::string today = "'" + vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy") + "'";
  struct Case {
    const char* table;
    test::DumpRow before, after;
    std::string differences;
  };
  const Case cases[] = {
      {"OpenWO",
       {"WONum='1'", "StaffQty=''", "RateHR=NULL", "Class=''"},
       {"WONum='1'", "StaffQty='1'", "RateHR='35.50'", "Class='X'"},
       "OpenWO WONum='1': Class='' -> 'X'\n"},
      {"OpenWO",
       {"WONum='1'", "StaffQty='2'", "RateHR='  '"},
       {"WONum='1'", "StaffQty='1'", "RateHR='N/A'"},
       "OpenWO WONum='1': StaffQty='2' -> '1' RateHR='  ' -> 'N/A'\n"},
      {"qTasks",
       {"TaskNum='1'", "IHCostC=NULL", "StaffQty=''"},
       {"TaskNum='1'", "IHCostC='NONE'", "StaffQty='0'"},
       "qTasks TaskNum='1': StaffQty='' -> '0'\n"},
      {"rTasks",
       {"RoutNum='1'", "RoutStart='01/02/2020'", "metType='PRESS STROKES'", "CascRoutine=NULL"},
       {"RoutNum='1'", "RoutStart=" + today, "metType='PRESS STROKES'", "CascRoutine=NULL"},
       ""},
      {"rTasks",
       {"RoutNum='1'", "RoutStart='01/02/2020'", "metType=''", "CascRoutine=NULL"},
       {"RoutNum='1'", "RoutStart=" + today, "metType=''", "CascRoutine=NULL"},
       "rTasks RoutNum='1': RoutStart='01/02/2020' -> " + today + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    test::TableDump before, after;
    before.tables[c.table] = {c.before};
    after.tables[c.table] = {c.after};
    EXPECT_EQ(test::Differences(before, after, test::SaveFillIns()), c.differences);
  }
}

}  // namespace
}  // namespace max_test
