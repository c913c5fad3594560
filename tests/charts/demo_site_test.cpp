// A new user on the demo site: the charts window draws the closed orders by
// month at once, then a date-range chart, the failure modes of one item and
// the weekly compliance; the picture saves and the grid exports.
#include <gtest/gtest.h>

#include <algorithm>

#include "charts_site.h"
#include "core/chart_hooks.h"
#include "core/shared.h"
#include "support/demo_program.h"
#include "support/xlsx_reader.h"

namespace charts_test {
namespace {

struct DemoCharts : test::DemoProgramFixture {
  ~DemoCharts() { jet::CloseAllCached(); }
};

TEST(ChartsOnTheDemoSite, ANewUserDrawsSavesAndExports) {
  DemoCharts s;
  const auto qwoc = s.site.dataFolder() / "QWOC.MDB";
  // The latest ten months with closed work orders (the queue shows work
  // orders, the project requests apart), keyed from the stored text.
  ASSERT_TRUE(s.p().Get<core::Settings>().ProjReqOn);
  ASSERT_NE(s.p().Get<core::PrefSwitches>().CombineWOPR, 1);
  Strings months = test::Rows(
      qwoc,
      "SELECT Mid(CloseDate, 7, 4) & '/' & Left(CloseDate, 2) AS K, Count(*) FROM WOC "
      "WHERE CloseType = '0' AND Len(CloseDate) = 10 AND (NWOProj <> '1' OR NWOProj Is Null OR "
      "Trim(NWOProj) = '') GROUP BY Mid(CloseDate, 7, 4) & '/' & Left(CloseDate, 2) "
      "ORDER BY 1 DESC");
  months.resize(std::min<size_t>(months.size(),
                                 static_cast<size_t>(s.p().Get<core::Settings>().ChartMaxBars)));
  ASSERT_FALSE(months.empty());
  // The equipment item with the most failure-mode codes.
  const std::string item =
      test::Rows(qwoc,
                 "SELECT TOP 1 RoutItem FROM WOC WHERE RoutType = 'EQUIPMENT' AND FailCode <> '' "
                 "AND CloseType = '0' GROUP BY RoutItem ORDER BY Count(*) DESC, RoutItem")
          .at(0);
  const auto png = s.site.root() / "chart.png";

  s.driver.OnModalOnce<frmCharts>([&](frmCharts& f) {
    EXPECT_EQ(GridRows(f), months);
    EXPECT_EQ(s.p().Get<charts::ChartState>().ChartTitle, "CLOSED WORK ORDERS BY MONTH");

    s.driver.OnModalOnce<frmDateRange>([](frmDateRange& d) { ui::testing::Click(d.Command3); });
    GenerateChart(f, 22);  // the last 30 days, as the dialog offers them
    EXPECT_EQ(s.p().Get<charts::ChartState>().ChartTitle.rfind("CLOSED WORK ORDERS BY MONTH (", 0),
              0u);
    EXPECT_EQ(Shown(f), "bar");

    s.driver.OnModalOnce<frmSelItem>([&](frmSelItem& w) {
      ui::testing::Pick(w.Combo1, "EQUIPMENT");
      for (int i = 0; i < w.Combo2.ListCount(); ++i)
        if (w.Combo2.List(i).rfind(item + " : ", 0) == 0) ui::testing::Pick(w.Combo2, i);
      ui::testing::Click(w.Command3);
    });
    GenerateChart(f, 26);
    EXPECT_EQ(s.p().Get<charts::ChartState>().ChartTitle,
              "FAILURE MODE SUMMARY BY ITEM (EQUIPMENT-" + item + ")");
    EXPECT_FALSE(GridRows(f).empty());

    GenerateChart(f, 39);
    EXPECT_EQ(Shown(f), "line");
    ASSERT_FALSE(GridRows(f).empty());
    EXPECT_NE(GridRows(f).front().find(" : WEEK CONTAINING "), std::string::npos);

    s.driver.ExpectFileDialog(png.string());
    s.driver.ExpectMsgBox("Graph has been successfully saved.");
    ui::testing::Click(f.cmdClip);

    ui::testing::Click(f.Command3);
    ASSERT_EQ(s.driver.ShellCalls().size(), 1u);
    host_test::XlsxSheet sheet = host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
    EXPECT_EQ(sheet.cells["A1"].text, f.mg1.TextMatrix(0, 0));
    EXPECT_EQ(sheet.cells["B1"].text, f.mg1.TextMatrix(0, 1));
    ui::Unload(f);
  });
  s.p().Get<core::ChartWindowHooks>().showPerformanceCharts();
  EXPECT_EQ(test::ReadFile(png).substr(0, 4), "\x89PNG");
}

}  // namespace
}  // namespace charts_test
