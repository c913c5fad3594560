// A history of more than 32,767 closed work orders, one more than a 16-bit
// count holds: the counting reports, the charts, the predictive figures, the
// dashboard, the summary counts and the history viewer count every order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "admin/frmSummary.h"
#include "admin/maintenance.h"
#include "charts/charts_site.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "predictive/dashboard.h"
#include "predictive/frmPredictive.h"
#include "predictive/reliability.h"
#include "reports/reports_site.h"
#include "support/rows.h"
#include "ui/flexgrid.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace {

using reports_test::Strings;

constexpr long kOrders = 40000;  // every tenth skipped
constexpr long kClosed = 36000;

struct LargeHistory : reports_test::ReportsSite {
  LargeHistory() {
    vb::SetClock([] { return vb::DateSerial(2024, 6, 15); });
    p().SysRights[15] = "1";
    p().EquipDLOC = site.addInDataFolder("Equipment").string();
    p().Get<core::Settings>().ChartMaxBars = 10;
    test::Exec(site.qtasks(), "Delete from tType");
    test::Exec(site.qtasks(), "Delete from tPrior");
    test::Add(site, test::tType{.TaskType = "PM"});
    test::Add(site, test::tPrior{.tPrior = "(3) NORMAL"});
    test::Add(site, test::Equip{.e_ID = "PUMP-1", .e_Desc = "Feed pump"});
    // One pump's orders, all closed in the first two weeks of June 2024.
    test::ExecRaw(
        site.qwoc(),
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kOrders) +
            ") INSERT INTO WOC (WONum, DueOn, RoutNum, RoutType, RoutItem, WOGenDate, "
            "PerComp, TaskNum, TaskDesc, TaskType, Priority, EstTime, CmpMin, Downtime, "
            "CloseType, CloseDate, ClosedBy, FailCode, RCFACode, NWOProj) SELECT "
            "printf('%06d', i), '06/01/2024', 'R1', 'EQUIPMENT', 'PUMP-1', '06/01/2024', "
            "'100', 'T1', 'GREASE', 'PM', '(3) NORMAL', '30', '30', '15', CASE WHEN i % 10 "
            "= 0 THEN '1' ELSE '0' END, printf('06/%02d/2024', 1 + i % 14), 'ANNA', "
            "'WEAR', 'AGE', '0' FROM n");
  }
  ~LargeHistory() { vb::ResetClock(); }

  // The lines of report `code` in the viewer, after the runner's heading.
  Strings Report(long code) {
    reports_test::ViewerCapture v;
    v.Arm(driver);
    InReports([&](frmReports& f) { Run(f, "_" + std::to_string(code)); });
    EXPECT_EQ(v.shown, 1) << code;
    return v.lines.size() > 2 ? Strings(v.lines.begin() + 2, v.lines.end()) : Strings();
  }
};

TEST(LargeHistory, EveryCountOfClosedOrdersPassesThe16BitLimit) {
  LargeHistory s;

  // The history viewer lists them all, with their counts.
  s.p().Get<history::ViewerState>().HistViewMode = 1;
  frmSelWO& viewer = s.p().Form<frmSelWO>();
  EXPECT_EQ(viewer.List1.ListCount(), kOrders);
  EXPECT_EQ(viewer.Label51.Caption(), std::to_string(kOrders));
  EXPECT_EQ(viewer.Label49.Caption(), "36,000");
  EXPECT_EQ(viewer.Label50.Caption(), "4,000");
  ui::Unload(viewer);

  // The reports that count them: completion, closers, the open/close matrix
  // (skipped orders included) and the failure modes.
  struct Case {
    long code;
    bool june;  // asks for a date range
    std::string line;
  };
  const Case cases[] = {
      {18, false, "     \u00b7 Closed work orders: 36000 - 90.00%"},
      {14, false, "36000 - ANNA"},
      {80, true,
       "2024/06                                                       0          40000          "
       "40000         100.0%"},
      {58, false, "36000           WEAR: "},
  };
  for (const Case& c : cases) {
    if (c.june) s.AnswerRange("06/01/2024", "06/30/2024");
    const Strings lines = s.Report(c.code);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.code;
  }

  // The charts window draws the closed orders by month at once.
  s.driver.OnModalOnce<frmCharts>([&](frmCharts& f) {
    EXPECT_EQ(charts_test::GridRows(f), Strings{"2024/06|36000"});
    EXPECT_EQ(f.cht1.Value(1, 1), kClosed);
    ui::Unload(f);
  });
  s.p().Get<core::ChartWindowHooks>().showPerformanceCharts();

  // The pump's failures in the predictive analysis, and the dashboard's
  // closings of the last 30 days.
  s.driver.OnModalOnce<frmPredictive>([&](frmPredictive& w) {
    ui::testing::Click(w.Check2);
    ui::testing::Click(w.Check3);
    for (int i = 0; i < w.List1.ListCount(); ++i)
      w.List1.SetSelected(i, predictive::EntryId(w.List1.List(i)) == "PUMP-1");
    ui::testing::Click(w.Command1);
    ASSERT_EQ(w.grd1.Rows(), 2);
    EXPECT_EQ(w.grd1.TextMatrix(1, 1), "36000");
    ui::Unload(w);
  });
  s.p().Get<core::MainCommandHooks>().showPredictive();
  const predictive::FixedCounts counts =
      predictive::CountFixedIndicators(s.p(), predictive::ChooseScope(s.p(), true));
  EXPECT_EQ(counts.closed30, kOrders);

  // The administrator's summary counts.
  admin::LoadTableCounts(s.p());
  EXPECT_EQ(s.p().Form<frmSummary>().Label11.Caption(), std::to_string(kOrders));
}

}  // namespace
