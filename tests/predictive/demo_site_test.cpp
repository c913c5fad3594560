// A new user on the demo site: every item analysed, sorted by the next
// prediction, one item's weekly detail and the export.
#include <gtest/gtest.h>

#include "core/main_command_hooks.h"
#include "predictive/frmPredictive.h"
#include "program/install_all.h"
#include "support/demo_program.h"
#include "support/xlsx_reader.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

namespace t = ui::testing;

TEST(PredictiveOnTheDemoSite, ANewUserAnalysesEveryItem) {
  test::DemoProgramFixture s;
  InstallAll(s.p());
  s.p().UserInfo.AccessLevel = "2";
  bool shown = false;
  s.driver.OnModalOnce<frmPredictive>([&](frmPredictive& w) {
    shown = true;
    ASSERT_GT(w.List1.ListCount(), 0);
    t::Click(w.Check1);
    t::Click(w.Check2);
    t::Click(w.Check3);
    t::Click(w.Command1);
    ASSERT_EQ(w.grd1.Rows(), w.List1.ListCount() + 1);
    long withData = 0, busiest = 0, busiestRow = 0;
    for (long r = 1; r < w.grd1.Rows(); ++r) {
      const long n = static_cast<long>(vb::Val(w.grd1.TextMatrix(r, 1)));
      withData += !w.grd1.TextMatrix(r, 1).empty();
      if (n > busiest) busiest = n, busiestRow = r;
    }
    ASSERT_GT(withData, 0);
    // The figures agree with a count of the item's qualifying rows.
    const std::string item = predictive::EntryId(w.grd1.TextMatrix(busiestRow, 0));
    EXPECT_EQ(test::Rows(s.site.qwoc(),
                         "Select Count(*) from WOC where RoutItem = ? and CloseType = '0' and "
                         "Val(Downtime) > 0 and StoredDate(CloseDate) Is Not Null",
                         {item}),
              std::vector<std::string>{std::to_string(busiest)});

    // Sorted by the next prediction: its keys in order.
    w.grd1.UserDblClickCell(0, 7);
    for (long r = 2; r < w.grd1.Rows(); ++r)
      EXPECT_LE(w.grd1.TextMatrix(r - 1, 8), w.grd1.TextMatrix(r, 8));

    // The busiest item week by week: the weeks hold all its closures.
    const long row = [&] {
      for (long r = 1; r < w.grd1.Rows(); ++r)
        if (predictive::EntryId(w.grd1.TextMatrix(r, 0)) == item) return r;
      return 0L;
    }();
    w.grd1.SetTopRow(row);
    t::ClickCell(w.grd1, row, 0);
    t::Click(w.Command3);
    ASSERT_GT(w.grd2.Rows(), 1);
    long sum = 0;
    for (long r = 1; r < w.grd2.Rows(); ++r)
      sum += static_cast<long>(vb::Val(w.grd2.TextMatrix(r, 2)));
    EXPECT_EQ(sum, busiest);
    EXPECT_EQ(w.grd2.TextMatrix(w.grd2.Rows() - 1, 4), w.grd1.TextMatrix(row, 3));
    EXPECT_TRUE(w.m1.Visible());

    t::Click(w.cmdExport);
    ASSERT_FALSE(s.driver.ShellCalls().empty());
    host_test::XlsxSheet sheet = host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
    EXPECT_EQ(sheet.cells["A1"].text, "Beginning Date");
    ui::Unload(w);
  });
  s.p().Get<core::MainCommandHooks>().showPredictive();
  EXPECT_TRUE(shown);
}

}  // namespace
