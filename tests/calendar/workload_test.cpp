// The workload chart: its rows from today on, the note on work outside the
// window, the chosen day's text, the day window's buttons and the openers.
#include <gtest/gtest.h>

#include "balance_site.h"
#include "calendar/calendar_hooks.h"
#include "calendar/frmBalance.h"
#include "core/calendar_hooks.h"
#include "core/frmMain.h"
#include "core/startup.h"
#include "support/workstations.h"

namespace {

using calendar_test::BalanceSite;
namespace t = ui::testing;

// Opens the chart as the main window's workload button does and runs `body`
// while it shows.
void WithChart(BalanceSite& f, const std::function<void(frmBalance&)>& body) {
  // The handler is registered before the window opens, because the modal call at the end returns
  // only once the window has closed.
  f.driver.OnModalOnce<frmBalance>([&](frmBalance& w) {
    body(w);
    // A body may close the window itself, so Command2 is clicked only while it still shows;
    // without this click the modal call would not end.
    if (w.Visible()) t::Click(w.Command2);
  });
  f.p().Get<core::CalendarHooks>().showWorkload();
}

void Select(frmBalance& w, int row) {
  // Point `row` of series 1 is the day at that row, counted from 1, so row 1 is today.
  w.m1.UserClickPoint(1, row);
}

// Today is 03/11/2026 here, the label of row 1, so the 14 rows run to 03/24/2026, index 13 of the
// zero-based WorkloadDates. The overdue 30 minutes and the 45 beyond the window make the 75 of the
// note, 1 hour 15 minutes; the undated order's 20 are in neither.
TEST(CalendarWorkload, ChartsTheDaysFromTodayAndNotesTheRest) {
  BalanceSite f;
  f.Order("000501", "03/11/2026", {.EstTime = "90"});
  f.Order("000502", "03/12/2026", {.EstTime = "0"});
  f.Order("000503", "03/12/2026", {.EstTime = "0"});
  f.Order("000504", "03/10/2026", {.EstTime = "30"});  // overdue
  f.Order("000505", "04/30/2026", {.EstTime = "45"});  // beyond the window
  // This order waits for approval and is left out: row 1 stays at 90 minutes and its count at 1.
  f.Order("000506", "03/11/2026", {.EstTime = "600", .ReqApproval = "1"});
  f.Order("000507", "03/13/2026", {.EstTime = ""});  // an empty estimate counts 0
  f.Order("000508", "", {.EstTime = "20"});          // no due date: off the chart
  WithChart(f, [&](frmBalance& w) {
    ASSERT_EQ(w.m1.RowCount(), 14);
    EXPECT_EQ(w.m1.TitleText(), "Scheduled Workload (Estimates)");
    EXPECT_EQ(w.m1.Value(1, 1), 90);
    EXPECT_EQ(w.m1.Value(2, 1), 0);
    EXPECT_EQ(w.m1.RowLabelAt(1), "03/11/2026");
    const calendar::Balancing& b = f.p().Get<calendar::Balancing>();
    EXPECT_EQ(b.WorkloadDates[13], "03/24/2026");
    // An order with a zero or empty estimate still counts as an order: two on 03/12 and one on
    // 03/13, with no minutes.
    EXPECT_EQ((std::vector<std::string>(b.WorkloadCounts.begin(), b.WorkloadCounts.begin() + 4)),
              (std::vector<std::string>{"1", "2", "1", "0"}));
    EXPECT_EQ(w.Label3.Caption(),
              "(Cumulative workload from non-visible dates: 1 Hours 15 Minutes.)");
    EXPECT_EQ(w.Label1.Caption(), "No point selected.");
    t::Click(w.Command1);  // no day chosen: no balancing window
    t::DblClick(w.m1);
    struct Case {
      int row;
      std::string text;
    };
    // Ninety minutes read as 1 hour 30; "Work Order" is singular for a count of 1 and plural for 0
    // and 2. Row 4 is a day without orders and still gets its text.
    const Case cases[] = {
        {1,
         "03/11/2026 (Wednesday) : Estimated Work Load is 1 hours and 30 minutes. (1 Work "
         "Order)"},
        {2,
         "03/12/2026 (Thursday) : Estimated Work Load is 0 hours and 0 minutes. (2 Work "
         "Orders)"},
        {4,
         "03/14/2026 (Saturday) : Estimated Work Load is 0 hours and 0 minutes. (0 Work "
         "Orders)"},
    };
    for (const Case& c : cases) {
      Select(w, c.row);
      EXPECT_EQ(w.Label1.Caption(), c.text);
    }
    // Label2 follows the last row clicked, which is row 4.
    EXPECT_EQ(w.Label2.Caption(), "03/14/2026");
  });
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

// The subtraction is made on the day's totals and the result is held at 0 or above. On 03/12 it is
// 30 - 90 = -60, charted as 0, while an order without work done, like 000502, subtracts nothing.
TEST(CalendarWorkload, RemainingWorkIsFlooredPerDay) {
  BalanceSite f;
  f.p().Get<core::Settings>().BalanceNetWork = true;
  f.Order("000501", "03/11/2026", {.EstTime = "60", .CmpMin = "100"});
  f.Order("000502", "03/11/2026", {.EstTime = "50", .CmpMin = ""});
  f.Order("000503", "03/12/2026", {.EstTime = "30", .CmpMin = "90"});
  WithChart(f, [&](frmBalance& w) {
    EXPECT_EQ(w.m1.TitleText(), "Scheduled Workload (Estimates - Actuals)");
    EXPECT_EQ(w.m1.Value(1, 1), 10);  // 110 - 100, not 0 + 50
    EXPECT_EQ(w.m1.Value(2, 1), 0);
    // The count is of orders, so a day whose remaining work is 0 still shows its one order.
    EXPECT_EQ(f.p().Get<calendar::Balancing>().WorkloadCounts[1], "1");
  });
}

// Read day first, 03/12/2026 would be 3 December, outside the 14 days, and row 2 would be 0. The
// row label follows DateFmt, while Label2 keeps the stored month-first form.
TEST(CalendarWorkload, StoredDatesReadMonthFirstOnADayFirstWorkstation) {
  test::DayFirstWorkstation dayFirst;
  BalanceSite f;
  f.p().MonthFirst = false;
  f.p().Flags.DateFmt = "DD/MM/YYYY";
  f.Order("000501", "03/12/2026", {.EstTime = "75"});
  WithChart(f, [&](frmBalance& w) {
    EXPECT_EQ(w.m1.Value(2, 1), 75);
    EXPECT_EQ(w.m1.RowLabelAt(2), "12/03/2026");
    Select(w, 2);
    EXPECT_EQ(w.Label2.Caption(), "03/12/2026");
  });
}

TEST(CalendarWorkload, TheDayWindowStepsBySevenWithinItsLimits) {
  struct Case {
    const char* name;
    int16_t days;
    std::string forecast;
    ui::CommandButton frmBalance::*button;
    int16_t after;
  };
  // The limit is checked on the current number before the step: 73 is below 77 and goes to 80,
  // past it, while 77 stays unless a forecast is charted. Going down, 14 becomes 7 but 13 stays.
  const Case cases[] = {
      {"more at 77", 77, "", &frmBalance::Command3, 77},
      {"more at 73", 73, "", &frmBalance::Command3, 80},
      {"more at 77 with a forecast copy", 77, "copy", &frmBalance::Command3, 84},
      {"fewer at 13", 13, "", &frmBalance::Command5, 13},
      {"fewer at 14", 14, "", &frmBalance::Command5, 7},
      {"default", 35, "", &frmBalance::Command4, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BalanceSite f;
    core::Settings& s = f.p().Get<core::Settings>();
    s.BalanceDays = c.days;
    std::string copy;
    if (!c.forecast.empty()) {
      // Any non-empty `forecast` only asks for a copy; the file must exist before ShowWorkload
      // gets its path.
      copy = (f.site.dataFolder() / "QWOFORC200.MDB").string();
      std::filesystem::copy_file(f.site.qtasks(), copy);
    }
    f.driver.OnModalOnce<frmBalance>([&](frmBalance& w) {
      t::Click(w.*c.button);
      EXPECT_EQ(w.m1.RowCount(), c.after);
      t::Click(w.Command2);
    });
    calendar::ShowWorkload(f.p(), copy, false);
    // The new number of days outlives the window, as it is kept in the settings.
    EXPECT_EQ(s.BalanceDays, c.after);
  }
}

TEST(CalendarWorkload, FromTheCalendarItChartsItsForecastWithoutDayOrCalendarButtons) {
  BalanceSite f;
  f.Order("000501", "03/12/2026", {.EstTime = "30"});
  const std::filesystem::path copy = f.site.dataFolder() / "QWOFORC300.MDB";
  std::filesystem::copy_file(f.site.qtasks(), copy);
  // The copy is taken after the order is added and then changed to 45 minutes, while the live file
  // keeps 30. A charted 45 therefore proves that the forecast copy was read.
  test::Exec(copy, "Update OpenWO set EstTime = '45'");
  f.WithCalendar([&](frmCalSched& cal) {
    cal.CalDataPath = copy.string();
    f.driver.OnModalOnce<frmBalance>([&](frmBalance& w) {
      EXPECT_EQ(w.m1.TitleText(), "Scheduled + Forecasted Workload (Estimates)");
      EXPECT_EQ(w.m1.Value(2, 1), 45);
      EXPECT_FALSE(w.Command1.Visible());
      EXPECT_FALSE(w.Command28.Visible());
      EXPECT_TRUE(f.p().Get<calendar::CalSchedHooks>().workloadVisible());
      EXPECT_EQ(f.p().Get<calendar::Shared>().ForecastDB, copy.string());
      // No day opens: the double-click needs the day button.
      Select(w, 2);
      t::DblClick(w.m1);
      t::Click(w.Command2);
    });
    t::Click(cal.Command24);
  });
}

TEST(CalendarWorkload, ClosingRefillsTheQueueOnlyAfterABalancing) {
  BalanceSite f;
  int refills = 0;
  // The real queue loading is replaced by a counter.
  f.p().Get<core::StartUpHooks>().loadWOQueue = [&] { ++refills; };
  f.p().Form<frmMain>();
  WithChart(f, [](frmBalance&) {});
  EXPECT_EQ(refills, 0);
  // Setting the flag while the window shows stands for a balancing done from it; closing then
  // refills once, on top of the first run's none.
  WithChart(f, [&](frmBalance&) { f.p().Get<calendar::Shared>().BalanceFromWO = true; });
  EXPECT_EQ(refills, 1);
}

TEST(CalendarWorkload, AFailingReadIsReportedAsPV201) {
  BalanceSite f;
  // The folder does not exist, so the read must fail; the chart is loaded without its window, and
  // the error has to end in the message box, since an escaping exception would fail the test.
  f.p().Get<calendar::Shared>().ForecastDB = (f.site.dataFolder() / "NO-SUCH" / "X.MDB").string();
  f.driver.ExpectMsgBox("PV201 : Retrieval Failure");
  calendar::LoadWorkloadChart(f.p());
}

}  // namespace
