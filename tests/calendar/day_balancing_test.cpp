// The day balancing and the date transfer: the day's list and details,
// applying a new date in one transaction, the links, and the transfer's
// refusals, log line and rebuilt breakdown.
#include <gtest/gtest.h>

#include "balance_site.h"
#include "calendar/frmBalWO.h"
#include "calendar/frmBalance.h"
#include "calendar/frmResource.h"
#include "calendar/frmTransfer.h"
#include "core/frmDataZoom.h"
#include "core/itemlinks.h"
#include "history/frmRemote.h"

namespace {

using calendar_test::BalanceSite;
namespace t = ui::testing;

// Four orders due on 12 March (one awaiting approval, one without an
// estimate) and one on the 13th.
void Day(BalanceSite& f) {
  // Estimates are in minutes: 90 shows as "1 HOURS 30 MINUTES". The numbers are not in order of
  // size, so a list sorted by estimate differs from one sorted by number.
  f.Order("000601", "03/12/2026", {.EstTime = "90"});
  f.Order("000602", "03/12/2026", {.EstTime = "120"});
  f.Order("000603", "03/12/2026", {.EstTime = ""});
  f.Order("000604", "03/12/2026", {.EstTime = "30", .ReqApproval = "1"});
  f.Order("000605", "03/13/2026", {.EstTime = "10"});
}

// Opens the day of 12 March from the workload chart and runs `body` in it.
void WithDay(BalanceSite& f, const std::function<void(frmBalWO&)>& body) {
  f.driver.OnModalOnce<frmBalance>([&](frmBalance& chart) {
    // Point 2 is 12 March, the day after the fixed clock's date. It has to be chosen before
    // Command1, which opens the day of the chosen point.
    chart.m1.UserClickPoint(1, 2);
    f.driver.OnModalOnce<frmBalWO>([&](frmBalWO& w) {
      body(w);
      // The body may have closed the window by applying a date, so it is closed here just when it
      // still shows.
      if (w.Visible()) t::Click(w.Command2);
    });
    t::Click(chart.Command1);
    if (chart.Visible()) t::Click(chart.Command2);
  });
  calendar::ShowWorkload(f.p(), "", false);
}

TEST(CalendarDayBalancing, ListsTheDayLargestEstimateFirstWithTheFirstRowUnselected) {
  BalanceSite f;
  Day(f);
  WithDay(f, [&](frmBalWO& w) {
    EXPECT_EQ(w.Label1.Caption(), "Work Orders due on 03/12/2026:");
    // An assertion, since the checks below read rows by position. The order without an estimate
    // comes last, after 120, 90 and 30 minutes.
    ASSERT_EQ(w.List1.ListCount(), 4);
    EXPECT_EQ(w.List1.List(0), "000602 : TASK 000602");
    EXPECT_EQ(w.List1.List(1), "000601 : TASK 000601");
    EXPECT_EQ(w.List1.List(2), "000604 : TASK 000604");  // awaiting approval, listed too
    EXPECT_EQ(w.Label51.Caption(), "4");
    // The current row and the selection are separate here: row 0 is current and fills the details,
    // yet nothing is selected, so an apply at this point would move no order.
    EXPECT_EQ(w.List1.ListIndex(), 0);
    EXPECT_EQ(w.List1.SelCount(), 0);
    EXPECT_EQ(w.Label6.Caption(), "000602");
    EXPECT_EQ(w.Label7.Caption(), "2 HOURS 0 MINUTES");
    EXPECT_EQ(w.Label8.Caption(), "03/12/2026");
    EXPECT_EQ(w.Label12.Caption(), "EQUIPMENT");
    // The date panel follows the selection: disabled and grey with no row selected, enabled and
    // white after the click on row 1.
    EXPECT_FALSE(w.Picture3.Enabled());
    EXPECT_EQ(w.Text2.BackColor(), ui::RGB(224, 224, 224));
    w.List1.UserClickItem(1);
    EXPECT_EQ(w.Label6.Caption(), "000601");
    EXPECT_EQ(w.Label7.Caption(), "1 HOURS 30 MINUTES");
    EXPECT_TRUE(w.Picture3.Enabled());
    EXPECT_EQ(w.Text2.BackColor(), ui::RGB(255, 255, 255));
    t::Click(w.Command4);
    EXPECT_EQ(w.List1.SelCount(), 4);
    // Selecting all rows leaves the current row at 1, so the details stay on 000601.
    EXPECT_EQ(w.List1.ListIndex(), 1);
    t::Click(w.Command3);
    EXPECT_EQ(w.List1.SelCount(), 0);
  });
}

TEST(CalendarDayBalancing, ApplyingMovesTheSelectedOrders) {
  struct Case {
    const char* name;
    std::vector<int> rows;
    std::string picked;  // "" cancels the picker
    std::string message;
    std::string dueOns;
  };
  const Case cases[] = {
      {"two rows to a picked date",
       {0, 2},
       "3/20/2026",
       "Work order(s) successfully rescheduled.",
       "000601|03/12/2026 000602|03/20/2026 000603|03/12/2026 000604|03/20/2026 "
       "000605|03/13/2026 "},
      {"nothing selected",
       {},
       "3/20/2026",
       "No changes were made.",
       "000601|03/12/2026 000602|03/12/2026 000603|03/12/2026 000604|03/12/2026 "
       "000605|03/13/2026 "},
      {"picker cancelled: the row's own date",
       {0},
       "",
       "Work order(s) successfully rescheduled.",
       "000601|03/12/2026 000602|03/12/2026 000603|03/12/2026 000604|03/12/2026 "
       "000605|03/13/2026 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BalanceSite f;
    Day(f);
    f.driver.ExpectMsgBox(c.message);
    // The nesting of WithDay is written out because the chart itself is checked after the day
    // window has closed.
    f.driver.OnModalOnce<frmBalance>([&](frmBalance& chart) {
      chart.m1.UserClickPoint(1, 2);
      f.driver.OnModalOnce<frmBalWO>([&](frmBalWO& w) {
        // A click adds to the selection instead of replacing it. Rows 0 and 2 are 000602 and
        // 000604 in the order by estimate, and these are the two that move.
        for (int row : c.rows) w.List1.UserClickItem(row);
        if (!c.rows.empty()) {  // the date panel is enabled on a selected row
          // The calendar's answer is queued before Command29 opens it. "3/20/2026" as typed is
          // stored as "03/20/2026".
          f.PickNext(c.picked);
          t::Click(w.Command29);
        }
        t::Click(w.Command1);
        // The window closes after an apply in all three cases, even when nothing was selected.
        EXPECT_FALSE(w.Visible());
      });
      t::Click(chart.Command1);
      // Back on the chart the earlier choice of a point is gone, and BalanceFromWO is set in the
      // case without changes as well.
      EXPECT_EQ(chart.Label1.Caption(), "...");
      EXPECT_TRUE(f.p().Get<calendar::Shared>().BalanceFromWO);
      t::Click(chart.Command2);
    });
    calendar::ShowWorkload(f.p(), "", false);
    // Comparing the whole table also shows that 000605, due on the 13th, was left alone.
    EXPECT_EQ(f.DueOns(), c.dueOns);
  }
}

TEST(CalendarDayBalancing, AFailureOnTheSecondOrderMovesNone) {
  BalanceSite f;
  Day(f);
  // 000601 is the second row of the list, after 000602. The first update therefore succeeds before
  // the second is refused, and the unchanged dates show that it was rolled back.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE UPDATE ON OpenWO WHEN NEW.WONum = '000601' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::string before = f.DueOns();
  f.driver.ExpectMsgBox("PV110 : Update Failure");
  WithDay(f, [&](frmBalWO& w) {
    // Selecting all rows also enables the date panel, which Command29 needs.
    t::Click(w.Command4);
    f.PickNext("3/20/2026");
    t::Click(w.Command29);
    t::Click(w.Command1);
    EXPECT_TRUE(w.Visible());
  });
  EXPECT_EQ(f.DueOns(), before);
  // The flag stays off after a failure, so the chart is not told of a change that did not happen.
  EXPECT_FALSE(f.p().Get<calendar::Shared>().BalanceFromWO);
}

TEST(CalendarDayBalancing, LinksZoomsAndTheOrderWindowThatClosesAlone) {
  BalanceSite f;
  Day(f);
  WithDay(f, [&](frmBalWO& w) {
    // While the day window is open the hook answers with the current order's item. After it has
    // closed the same call must return an empty answer and not reach into a window that is gone,
    // which the last line of the test checks.
    EXPECT_EQ(f.p().Get<core::ItemLinkHooks>().balWO(core::ItemKind::Equipment), "P-1 :");
    f.driver.OnModalOnce<frmDataZoom>([](frmDataZoom& z) {
      EXPECT_EQ(z.Text1.Text(), "2 HOURS 0 MINUTES");
      ui::Unload(z);
    });
    t::Click(w.Label7);
    f.driver.OnModalOnce<frmRemote>([&](frmRemote& r) {
      // The order window is limited to the one order of the current row, with Command1 and Label11
      // hidden.
      EXPECT_EQ(r.List1.ListCount(), 1);
      EXPECT_EQ(r.List1.List(0), "000602");
      EXPECT_EQ(r.Label43.Caption(), " OPEN WORK ORDERS ");
      EXPECT_FALSE(r.Command1.Visible());
      EXPECT_FALSE(r.Label11.Visible());
      t::Click(r.Command2);
    });
    t::Click(w.Command22);
    // Closing the order window must return to the day and not end the program, hence also the end
    // count of 0 below.
    EXPECT_TRUE(w.Visible());
  });
  EXPECT_EQ(f.driver.EndCount(), 0);
  EXPECT_FALSE(f.p().Get<core::ItemLinkHooks>().balWO(core::ItemKind::Equipment));
}

// Runs `body` in the date transfer opened on its own.
void WithTransfer(BalanceSite& f, const std::function<void(frmTransfer&)>& body) {
  f.driver.OnModalOnce<frmTransfer>([&](frmTransfer& w) {
    body(w);
    if (w.Visible()) t::Click(w.Command2);
  });
  // Opened without a chosen bar, so the starting date is unset until the calendar fills it.
  f.p().Form<frmTransfer>().Show(ui::vbModal);
}

TEST(CalendarDateTransfer, DatesCountOnlyOnceTheCalendarSetThem) {
  struct Case {
    const char* name;
    std::string from, to;  // picked; "" leaves it unset
    std::string typedFrom;
    std::string message;
  };
  const Case cases[] = {
      {"no FROM", "", "3/20/2026", "", "Starting date has not been set."},
      {"no TO", "3/12/2026", "", "", "Ending date has not been set."},
      {"FROM typed only", "", "3/20/2026", "03/12/2026", "Starting date has not been set."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BalanceSite f;
    Day(f);
    const std::string before = f.DueOns();
    f.driver.ExpectMsgBox(c.message);
    WithTransfer(f, [&](frmTransfer& w) {
      if (!c.from.empty()) {
        f.PickNext(c.from);
        t::Click(w.Command29);
      }
      if (!c.to.empty()) {
        f.PickNext(c.to);
        t::Click(w.Command3);
      }
      // Typing a date that looks right does not set it. In the other cases the box gets its own
      // text back, which must not unset a picked date: "no TO" still complains about the ending
      // date.
      w.Text1.SetText(c.typedFrom.empty() ? w.Text1.Text() : c.typedFrom);
      t::Click(w.Command1);
      EXPECT_TRUE(w.Visible());
    });
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Date");
    EXPECT_EQ(f.DueOns(), before);
  }
}

TEST(CalendarDateTransfer, MovesEveryOrderOfTheDayLogsAndRebuildsTheBreakdown) {
  struct Case {
    const char* name;
    bool projReqOn;
    std::string to;
    std::string dueOns;
  };
  const Case cases[] = {
      {"requests not in use", false, "3/20/2026",
       "000601|03/20/2026 000602|03/20/2026 000603|03/20/2026 000604|03/20/2026 "
       "000605|03/13/2026 000606|03/20/2026 "},
      {"requests in use", true, "3/20/2026",
       "000601|03/20/2026 000602|03/20/2026 000603|03/20/2026 000604|03/20/2026 "
       "000605|03/13/2026 000606|03/12/2026 "},
      {"FROM equal to TO", false, "3/12/2026",
       "000601|03/12/2026 000602|03/12/2026 000603|03/12/2026 000604|03/12/2026 "
       "000605|03/13/2026 000606|03/12/2026 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BalanceSite f;
    Day(f);
    // An order with NWOProj "1" moves along while ProjReqOn is off and stays on 12 March while it
    // is on. It is the one order on which the first two cases differ.
    f.Order("000606", "03/12/2026", {.NWOProj = "1"});
    f.p().Get<core::Settings>().ProjReqOn = c.projReqOn;
    f.driver.ExpectMsgBox("Transfer has been succesfully performed.");
    int rebuilt = 0;
    f.driver.OnModalOnce<frmResource>([&](frmResource& chart) {
      // A handler serves one showing. This second one is registered while the first chart is open,
      // so it meets the chart that is built again after the transfer.
      f.driver.OnModalOnce<frmResource>([&](frmResource& again) {
        ++rebuilt;
        t::Click(again.Command3);
      });
      // Point 1 is 12 March, the earliest due date on the breakdown.
      chart.m1.UserClickPoint(1, 1);
      f.driver.OnModalOnce<frmTransfer>([&](frmTransfer& w) {
        EXPECT_EQ(w.Text1.Text(), "03/12/2026");  // the chosen bar's date
        f.PickNext(c.to);
        // Just the ending date is picked: a starting date handed over by the chart counts as set,
        // unlike one that was typed.
        t::Click(w.Command3);
        t::Click(w.Command1);
      });
      t::Click(chart.cmdTransfer);
    });
    calendar::ShowWOBreakdown(f.p());
    // Exactly one rebuild, also when FROM equals TO and no date changes.
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(f.p().Get<calendar::Balancing>().TransferDone);
    EXPECT_EQ(f.DueOns(), c.dueOns);
    // The log line gives both dates in the display format, so the picked "3/20/2026" appears as
    // 03/20/2026.
    EXPECT_NE(
        f.site.HostLogText().find("Date Transfer performed: 03/12/2026 to " +
                                  std::string(c.to == "3/20/2026" ? "03/20/2026" : "03/12/2026")),
        std::string::npos);
  }
}

}  // namespace
