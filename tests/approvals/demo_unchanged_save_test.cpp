// Every order of the small demo site, and of the old one, that awaits
// approval, edited from the approval window and saved as it is: no stored
// field or line changes but the values the save fills in where an order
// stores a blank (test::ExpectedOrderFills; the order the site adds stores
// Nulls, its half minute of downtime, which the window cannot show, stays).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "approvals/frmApprovals.h"
#include "approvals_site.h"
#include "core/row_changes.h"
#include "jet/database.h"
#include "support/save_fills.h"
#include "support/table_dump.h"
#include "ui/testing.h"
#include "workorders/frmMax.h"

namespace approvals_test {
namespace {

class WaitingOrdersSavedAsTheyAre : public testing::TestWithParam<host::DemoSize> {};
INSTANTIATE_TEST_SUITE_P(Tidy, WaitingOrdersSavedAsTheyAre, testing::Values(host::DemoSize::Small));
INSTANTIATE_TEST_SUITE_P(Old, WaitingOrdersSavedAsTheyAre, testing::Values(host::DemoSize::Old));

TEST_P(WaitingOrdersSavedAsTheyAre, EveryWaitingOrderOfTheDemoSiteChangesNothing) {
  ApprovalsSite f({.demo = GetParam()});
  f.p().UserInfo.AccessLevel = "2";
  f.settings().QuietMode = true;
  const Strings waiting =
      test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO WHERE ReqApproval = '1'");
  ASSERT_FALSE(waiting.empty());
  auto tables = [&] {
    return test::DumpTables(f.site.qtasks(),
                            {"OpenWO", "WOParts", "WOAttach", "oMultiItem", "Ind_Audit"});
  };
  const test::TableDump before = tables();
  std::vector<core::StoredRow> stored;
  {
    jet::Database db(f.site.qtasks().string());
    for (jet::Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO"); !rs.Eof(); rs.MoveNext())
      stored.push_back(core::StoredRow::Of(rs));
  }
  const test::TableDump expected =
      test::ExpectedOrderFills(stored, before, {waiting.begin(), waiting.end()});
  frmApprovals& w = f.p().Form<frmApprovals>();
  w.LoadApprovalQueue();
  w.Show();
  size_t saved = 0;
  for (int i = 0; i < w.List1.ListCount(); ++i) {
    const std::string number = frmApprovals::EntryNumber(w.List1.List(i));
    SCOPED_TRACE(number);
    for (int j = 0; j < w.List1.ListCount(); ++j) w.List1.SetSelected(j, j == i);
    w.List1.SetListIndex(i);
    w.ShowApprovalDetails();
    f.driver.OnModalOnce<frmMax>([&](frmMax& m) {
      ui::testing::Click(m.Command21);
      if (m.Visible()) {
        ADD_FAILURE() << "not saved";
        ui::Unload(m);
      }
    });
    ui::testing::Click(w.Command5);
    ++saved;
  }
  EXPECT_EQ(saved, waiting.size());
  EXPECT_EQ(test::Differences(expected, tables()), "");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.site.HostLogErrors(), "");
}

}  // namespace
}  // namespace approvals_test
