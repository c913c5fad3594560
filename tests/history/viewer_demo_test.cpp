// A new user on the demo site: an item's history, the first order's
// details and texts, one order re-opened from the pop-up menu and another
// deleted; the viewer follows each change and the deleted order is gone
// from all four history tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "core/settings.h"
#include "history/frmSelWO.h"
#include "history/viewer_links.h"
#include "support/demo_program.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

using ui::testing::Click;
using Strings = std::vector<std::string>;

std::string Number(const std::string& entry) {
  return vb::Trim(entry.substr(0, entry.find(':')));
}

TEST(HistoryViewerOnTheDemoSite, DetailsTextsReopenAndDelete) {
  test::DemoProgramFixture f;
  core::Program& p = f.p();
  p.SysRights[15] = "1";
  const std::string item = test::Rows(f.site.qwoc(),
                                      "SELECT TOP 1 RoutItem FROM WOC WHERE RoutType = 'EQUIPMENT'"
                                      " GROUP BY RoutItem ORDER BY Count(*) DESC, RoutItem")
                               .at(0);
  std::string reopened, deleted;
  f.driver.OnModalOnce<frmSelWO>([&](frmSelWO& v) {
    ASSERT_GT(v.List1.ListCount(), 3);
    // The first activation shows the first order.
    const std::string first = Number(v.List1.List(0));
    EXPECT_EQ(v.List1.ListIndex(), 0);
    EXPECT_EQ(v.Label16.Caption(), first);
    const Strings row = test::Rows(
        f.site.qwoc(), "SELECT TaskDesc, WorkInst, AuditTrail FROM WOC WHERE WONum = ?", {first});
    const Strings texts = vb::Split(row.at(0), "|");
    EXPECT_EQ(v.Label41.Caption(), vb::Trim(texts[0]));
    EXPECT_EQ(v.Text4.Text(), vb::Trim(texts[1]));
    Click(v.Command4);
    EXPECT_EQ(v.Text4.Text(), vb::Trim(texts[2]));

    // Re-open the second entry: the entry above it is shown.
    ui::testing::Pick(v.List1, 1);
    reopened = Number(v.List1.Text());
    f.driver.ExpectPopup("Re-Open Work Order");
    f.driver.ExpectMsgBox("Are you sure you want to re-open work order #" + reopened + "?",
                          ui::vbYes);
    f.driver.ExpectMsgBox("Success");
    Click(v.List1, ui::vbRightButton);
    EXPECT_EQ(v.List1.ListIndex(), 0);
    EXPECT_EQ(v.Label16.Caption(), first);

    // Delete the shown order: the list is rebuilt and its first row shown.
    deleted = first;
    f.driver.ExpectMsgBox(
        "Are you sure you want to delete Work Order #" + deleted + " from History?", ui::vbYes);
    f.driver.ExpectMsgBox("Work Order successfully deleted.");
    Click(v.Command21);
    for (int i = 0; i < v.List1.ListCount(); ++i) {
      EXPECT_NE(Number(v.List1.List(i)), deleted);
      EXPECT_NE(Number(v.List1.List(i)), reopened);
    }
    EXPECT_EQ(v.Label16.Caption(), Number(v.List1.List(0)));
    Click(v.Command2);
  });
  history::ShowItemHistory(p, "EQUIPMENT", item);
  ASSERT_FALSE(deleted.empty());
  for (const char* table : {"WOC", "cParts", "cAttach", "cAudit"})
    EXPECT_TRUE(test::Rows(f.site.qwoc(),
                           std::string("SELECT WONum FROM ") + table + " WHERE WONum = ?",
                           {deleted})
                    .empty())
        << table;
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT wStat FROM OpenWO WHERE WONum = ?", {reopened}),
            Strings{"Q"});
}

}  // namespace
