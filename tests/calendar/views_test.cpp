// The two views: the summary of a day (counts, completion, hours, the
// open-up-to count, backgrounds), the bars (places, captions in the eleven
// formats, colours, forecast bars) and the search.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "calendar/cal_output.h"
#include "calendar_site.h"
#include "queue/frmWOSearch.h"

namespace {

using calendar_test::CalendarSite;
using calendar_test::Strings;
namespace t = ui::testing;

// Cells of the fixture's grid (cell 1 is Sunday 1 March 2026).
constexpr int kSunday8 = 8;
constexpr int kViewsTestMonday9 = 9;
constexpr int kTuesday10 = 10;
constexpr int kViewsTestThursday12 = 12;

TEST(CalendarSummary, CountsHoursAndCompletionOfADay) {
  CalendarSite f;
  f.p().Get<core::Settings>().VSStartView = "0";
  f.Order("000101", "03/09/2026", {.PerComp = "0", .EstTime = "60", .CmpMin = "30"});
  f.Order("000102", "03/09/2026", {.PerComp = "50", .EstTime = "45", .CmpMin = "0"});
  f.Order("000103", "03/09/2026", {.PerComp = "100", .EstTime = "15", .CmpMin = "15"});
  // Never counted: awaiting approval, and a project request while the queue
  // shows work orders.
  f.Order("000104", "03/09/2026", {.ReqApproval = "1"});
  f.Order("000105", "03/09/2026", {.NWOProj = "1"});
  // Still open from last year, and an emergency on a Sunday.
  f.Order("000099", "12/30/2025");
  f.Order("000106", "03/08/2026", {.Priority = "EMERGENCY"});
  f.WithCalendar([&](frmCalSched& w) {
    EXPECT_EQ(w.lblDetail[kViewsTestMonday9].Caption(),
              "3 Due\r\n0 Emergency\r\n5 Total WO's Open\r\n50% Complete\r\n\r\n"
              "2.00 Hours (Est) \r\n0.75 Hours (Act)");
    EXPECT_TRUE(w.picPCholder[kViewsTestMonday9].Visible());
    EXPECT_EQ(w.picPCBar[kViewsTestMonday9].Left(), w.picPCholder[kViewsTestMonday9].Width() / 2);
    // A day without orders shows only its date.
    EXPECT_EQ(w.lblDetail[kTuesday10].Caption(), " ");
    EXPECT_FALSE(w.picPCholder[kTuesday10].Visible());
    EXPECT_FALSE(w.picPCBar[kTuesday10].Visible());
    EXPECT_EQ(w.lblDetail[kTuesday10 + 1].Caption(), " ");
    // The urgent background wins over the non-working one; the text turns
    // white on both.
    EXPECT_EQ(w.picMain[kSunday8].GetPicture(), w.picUrgent.GetPicture());
    EXPECT_EQ(w.lblDetail[kSunday8].ForeColor(), ui::RGB(255, 255, 255));
    EXPECT_EQ(w.lblDetail[kSunday8].Caption().substr(0, 39),
              "1 Due\r\n1 Emergency\r\n2 Total WO's Open\r\n");
    EXPECT_EQ(w.picMain[1].GetPicture(), w.picNoWork.GetPicture());
    // The count: orders due within the grid.
    EXPECT_EQ(w.lblWOCount.Caption(), "4");
  });
}

TEST(CalendarSummary, ProjectRequestsAloneWhileTheQueueShowsThem) {
  CalendarSite f;
  f.p().Get<core::Settings>().VSStartView = "0";
  f.p().Get<core::QueueState>().ShowWOs = false;
  f.Order("000101", "03/09/2026");
  f.Order("000102", "03/09/2026", {.NWOProj = "1"});
  f.WithCalendar([&](frmCalSched& w) {
    EXPECT_EQ(w.lblDetail[kViewsTestMonday9].Caption().substr(0, 6), "1 Due\r");
    EXPECT_EQ(w.lblWOCount.Caption(), "1");
    EXPECT_EQ(w.picType.GetPicture(), core::ProgramPicture(f.p(), core::kPicViewPR));
  });
}

TEST(CalendarBars, StackedFromTheCellTopWiderThanTheCell) {
  CalendarSite f;
  for (const char* wo : {"000201", "000202", "000203", "000204", "000205"})
    f.Order(wo, "03/12/2026");
  f.Order("000210", "03/09/2026");
  f.WithCalendar([&](frmCalSched& w) {
    ASSERT_EQ(w.BarCount(), 6);
    EXPECT_EQ(w.lblWOCount.Caption(), "6");
    // Bars are numbered by day, then in table order.
    EXPECT_EQ(w.lblWODesc[1].Tag(), "000210");
    Strings tops;
    for (int n = 2; n <= 6; ++n) {
      ui::PictureBox& bar = w.picWOBg[n];
      EXPECT_EQ(bar.Container(), &w.picMain[kViewsTestThursday12]);
      EXPECT_EQ(bar.Tag(), std::to_string(kViewsTestThursday12) + "|" + std::to_string(n));
      EXPECT_EQ(bar.Left(), -20);
      EXPECT_EQ(bar.Width(), w.picMain[kViewsTestThursday12].Width() + 40);
      tops.push_back(std::to_string(bar.Top()));
    }
    EXPECT_EQ(tops, (Strings{"260", "500", "740", "980", "1220"}));
    EXPECT_EQ(w.lblWODesc[2].ToolTipText(), "000201 - TASK 000201 - P-1 - PM");
    // A bar's caption has room for one line: no part of a wrapped second
    // line shows.
    EXPECT_LE(w.lblWODesc[2].Height(), f.driver.TextHeight(w.lblWODesc[2].GetFont()));
  });
}

TEST(CalendarBars, CaptionsInEveryFormat) {
  const test::OpenWO row{.RoutNum = "000012", .RoutItem = "PUMP-7", .PerComp = "40",
                         .TaskNum = "000077", .TaskDesc = " GREASE ", .TaskType = "PM",
                         .Project = "", .EstTime = "90", .Resp = "0", .Class = "MECH",
                         .AssignTo = "LEE PARK", .Contractor = "ACME", .ScheduleDate = "03/10/2026"};
  struct Case {
    const char* vsdisp;
    const char* caption;
  };
  const Case cases[] = {{"0", "40% GREASE"},         {"1", "40% GREASE 000301"},
                        {"2", "PUMP-7 GREASE"},      {"3", "PUMP-7 GREASE 000301"},
                        {"4", "PUMP-7 PM"},          {"5", "000012 PUMP-7"},
                        {"6", "000077 PUMP-7"},      {"7", ""},
                        {"8", "MECH GREASE"},        {"9", "000301 90 MINS"},
                        {"10", "000301 03/10/2026"}, {"x", "40% GREASE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vsdisp);
    CalendarSite f;
    f.p().Get<core::Settings>().VSDisplay = c.vsdisp;
    f.Order("000301", "03/12/2026", row);
    f.WithCalendar([&](frmCalSched& w) { EXPECT_EQ(w.lblWODesc[1].Caption(), c.caption); });
  }
  // Assignment: the employee without a class, the contractor for outside
  // work; the display panel switches the format of the open window.
  CalendarSite f;
  f.p().Get<core::Settings>().VSDisplay = "8";
  test::OpenWO single = row, outside = row;
  single.Class = "";
  outside.Resp = "1";
  f.Order("000302", "03/12/2026", single);
  f.Order("000303", "03/12/2026", outside);
  f.WithCalendar([&](frmCalSched& w) {
    EXPECT_EQ(w.lblWODesc[1].Caption(), "LEE PARK GREASE");
    EXPECT_EQ(w.lblWODesc[2].Caption(), "ACME GREASE");
    t::Click(w.cmdFieldChooser);
    EXPECT_TRUE(w.optView7.Value());
    t::Click(w.optView8);
    t::Click(w.cmdApplyView);
    EXPECT_EQ(w.BarLabelFormat, 8);
    EXPECT_EQ(w.lblWODesc[1].Caption(), "000302 90 MINS");
    EXPECT_FALSE(w.picDisplays.Visible());
  });
}

TEST(CalendarBars, ColoursByPriorityClassAndForecastBarsByTheLiveFile) {
  CalendarSite f;
  f.Order("000401", "03/12/2026", {.Priority = "EMERGENCY"});
  f.Order("000402", "03/12/2026", {.Priority = "HIGH"});
  f.Order("000403", "03/12/2026", {.Priority = "NORMAL"});
  f.Order("000404", "03/12/2026", {.Priority = "LOW"});
  // A forecast copy holds the live orders and one generated into it.
  const std::filesystem::path copy = f.site.dataFolder() / "QWOFORC123.MDB";
  std::filesystem::copy_file(f.site.qtasks(), copy);
  test::Exec(copy, "Update OpenWO set WONum = '000405' where WONum = '000404'");
  f.WithCalendar([&](frmCalSched& w) {
    ui::PictureBox* expected[] = {&w.picColorUrgent, &w.picColorHigh, &w.picColorRest,
                                  &w.picColorLow};
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(w.picWOBg[n].GetPicture(), expected[n - 1]->GetPicture()) << n;
      EXPECT_FALSE(w.IsForecastBar(n));
    }
    EXPECT_EQ(w.lblWODesc[1].ForeColor(), ui::RGB(255, 255, 255));
    EXPECT_NE(w.lblWODesc[2].ForeColor(), ui::RGB(255, 255, 255));

    w.CalDataPath = copy.string();
    w.DrawWorkOrderView();
    ASSERT_EQ(w.BarCount(), 4);
    EXPECT_EQ(w.lblWODesc[4].Tag(), "000405");
    EXPECT_TRUE(w.IsForecastBar(4));
    EXPECT_EQ(w.picWOBg[4].GetPicture(), w.picColorForecast.GetPicture());
    EXPECT_FALSE(w.IsForecastBar(1));
    EXPECT_EQ(w.picWOBg[1].GetPicture(), w.picColorUrgent.GetPicture());
  });
}

// Bars get their controls when they can be seen: the weeks below the grid's
// visible part when scrolled to, the bars below a cell's bottom when a drag
// moves them up, a found one when searched for. The printout lists them all.
TEST(CalendarBars, LoadedWhenTheyCanBeSeen) {
  CalendarSite f;
  test::Exec(f.site.qmparm(), "Update WODays set WODays = 35");  // eight week rows
  for (int k = 201; k <= 210; ++k) f.Order("000" + std::to_string(k), "03/12/2026");
  f.Order("000300", "04/25/2026");  // the grid's last day
  f.driver.OnModalOnce<frmWOSearch>([](frmWOSearch& s) { t::Type(s.Text1, "210\n"); });
  f.WithCalendar([&](frmCalSched& w) {
    ASSERT_EQ(w.CalCellCount, 56);
    ASSERT_EQ(w.BarCount(), 11);
    EXPECT_EQ(w.lblWOCount.Caption(), "11");
    // Eight bars fit in a cell; the last day's week is out of sight.
    EXPECT_TRUE(w.lblWODesc.Exists(8));
    EXPECT_FALSE(w.lblWODesc.Exists(9));
    EXPECT_FALSE(w.lblWODesc.Exists(11));
    EXPECT_THAT(calendar::CalendarPrintHtml(w), testing::HasSubstr("10.</b> 0% TASK 000210"));

    t::DragDrop(w.lblWODesc[1], w.picMain[kViewsTestMonday9]);
    ASSERT_TRUE(w.picWOBg.Exists(9));
    EXPECT_EQ(w.picWOBg[9].Top(), 1940);
    EXPECT_EQ(w.lblWODesc[9].Tag(), "000209");

    w.VScroll1.SetValue(w.VScroll1.Max());
    ASSERT_TRUE(w.lblWODesc.Exists(11));
    EXPECT_EQ(w.lblWODesc[11].Tag(), "000300");
    EXPECT_EQ(w.picWOBg[11].Container(), &w.picMain[56]);
    EXPECT_TRUE(w.picWOBg[11].Visible());

    t::Click(w.cmdSearch);
    EXPECT_EQ(w.FoundBarIndex, 10);
    EXPECT_EQ(w.lblWODesc[10].Tag(), "000210");
  });
}

// The bars are read and laid out as long work: cancelled, the view shows
// its days without bars, and the next drawing shows them all.
TEST(CalendarBars, ACancelledDrawingShowsTheDaysWithoutBars) {
  CalendarSite f;
  for (int k = 201; k <= 205; ++k) f.Order("000" + std::to_string(k), "03/12/2026");
  f.WithCalendar([&](frmCalSched& w) {
    ASSERT_EQ(w.BarCount(), 5);
    std::string title;
    f.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
      if (progress) title = progress->title;
      return progress != nullptr;
    });
    w.DrawWorkOrderView();
    f.driver.OnBusyEvents(nullptr);
    EXPECT_EQ(title, "Visual Scheduler");
    EXPECT_EQ(w.BarCount(), 0);
    EXPECT_FALSE(w.picWOBg.Exists(1));
    EXPECT_EQ(w.lblWOCount.Caption(), "0");
    EXPECT_TRUE(w.picMain.Exists(static_cast<int>(w.CalCellCount)));

    w.DrawWorkOrderView();
    EXPECT_EQ(w.BarCount(), 5);
    EXPECT_EQ(w.lblWOCount.Caption(), "5");
  });
}

TEST(CalendarSearch, FindsByNumberAndBlinksTheBar) {
  CalendarSite f;
  f.Order("000120", "03/09/2026");
  f.Order("000123", "03/12/2026");
  auto search = [&](const std::string& text) {
    f.driver.OnModalOnce<frmWOSearch>([text](frmWOSearch& s) {
      if (!text.empty()) t::Type(s.Text1, text + "\n");
      if (s.Visible()) ui::Unload(s);
    });
  };
  f.WithCalendar([&](frmCalSched& w) {
    search("123");
    t::Click(w.cmdSearch);
    EXPECT_EQ(w.FoundBarIndex, 2);
    EXPECT_TRUE(w.Timer3.Enabled());
    f.driver.AdvanceTime(500);
    EXPECT_FALSE(w.picWOBg[2].Visible());
    f.driver.AdvanceTime(500);
    EXPECT_TRUE(w.picWOBg[2].Visible());
    f.driver.AdvanceTime(500);
    // Moving the mouse over the found bar stops the blinking, the bar shown.
    w.lblWODesc[2].Fire(w.lblWODesc[2].MouseMove, 0, 0, 10.0f, 10.0f);
    EXPECT_FALSE(w.Timer3.Enabled());
    EXPECT_TRUE(w.picWOBg[2].Visible());

    for (const char* nothing : {"", "0", "  "}) {
      search(nothing);
      t::Click(w.cmdSearch);
    }
    EXPECT_FALSE(w.Timer3.Enabled());
    search("999");
    f.driver.ExpectMsgBox("Could not locate work order #999.");
    t::Click(w.cmdSearch);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "No Work Order");
  });
}

}  // namespace
