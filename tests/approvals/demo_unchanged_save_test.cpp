// Every order of the small demo site that awaits approval, edited from the
// approval window and saved as it is: no stored field or line changes but
// the values the save fills in where an order stores a blank.
#include <gtest/gtest.h>

#include <string>

#include "approvals/frmApprovals.h"
#include "approvals_site.h"
#include "support/table_dump.h"
#include "ui/testing.h"
#include "workorders/frmMax.h"

namespace approvals_test {
namespace {

TEST(ApprovalQueueOnDemoSite, EveryWaitingOrderSavedAsItIsChangesNothing) {
  ApprovalsSite f;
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
  // The order the site adds stores Nulls where the edit window writes its
  // own values: in-house responsibility, one staff for its assignee without
  // a class, no time worked (and so no completion) and no project request.
  // Its half minute of downtime, which the window cannot show, stays.
  test::TableDump expected = before;
  for (const auto& [column, value] : {std::pair{"Resp", "0"},
                                      {"StaffQty", "1"},
                                      {"CmpMin", "0"},
                                      {"PerComp", "0"},
                                      {"NWOProj", "0"}})
    test::SetField(expected, "OpenWO", kOpenOrder, column, value);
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
}

}  // namespace
}  // namespace approvals_test
