// The calendar window: the grid's rows by the look-ahead, the first cell
// and today's cell by the weekday, the size commands and their limits, one
// draw per burst of resizes, narrow cells, the view switch, the keys and the
// close.
#include <gtest/gtest.h>

#include <cmath>

#include "calendar_site.h"
#include "core/pictures.h"
#include "core/startup.h"
#include "queue/frmWOSearch.h"

namespace {

using calendar_test::CalendarSite;
using calendar_test::Strings;
namespace t = ui::testing;

TEST(CalendarLayout, WeekRowsFollowTheLookAhead) {
  struct Case {
    const char* woDays;  // nullptr: no row
    long weeks;
  };
  for (const Case& c :
       {Case{"14", 5}, Case{"10", 4}, Case{"0", 3}, Case{"24", 6}, Case{nullptr, 3}}) {
    SCOPED_TRACE(c.woDays ? c.woDays : "no row");
    CalendarSite f;
    if (c.woDays) {
      test::Exec(f.site.qmparm(), "Update WODays set WODays = ?", {c.woDays});
    } else {
      test::Exec(f.site.qmparm(), "Delete from WODays");
    }
    f.WithCalendar([&](frmCalSched& w) {
      EXPECT_EQ(f.p().Get<calendar::Geometry>().CalWeeks, c.weeks);
      EXPECT_EQ(w.CalCellCount, c.weeks * 7);
      EXPECT_TRUE(w.picMain.Exists(static_cast<int>(c.weeks * 7)));
      EXPECT_FALSE(w.picMain.Exists(static_cast<int>(c.weeks * 7 + 1)));
    });
  }
}

TEST(CalendarLayout, CellOneIsTheSundayOfThePreviousWeekAndTodayIsYellow) {
  struct Case {
    int day;  // of March 2026
    int todayCell;
    const char* today;
  };
  for (const Case& c : {Case{8, 8, "SUN - 03/08/2026"}, Case{11, 11, "WED - 03/11/2026"},
                        Case{14, 14, "SAT - 03/14/2026"}}) {
    SCOPED_TRACE(c.today);
    CalendarSite f;
    vb::SetClock([&] { return vb::Date{vb::DateSerial(2026, 3, c.day).serial + 0.5}; });
    f.WithCalendar([&](frmCalSched& w) {
      EXPECT_EQ(w.lblDate[1].Caption(), "SUN - 03/01/2026");
      EXPECT_EQ(w.lblDate[c.todayCell].Caption(), c.today);
      EXPECT_EQ(w.lblDate[c.todayCell].ForeColor(), ui::RGB(255, 255, 0));
      for (int k : {1, c.todayCell - 1, c.todayCell + 1})
        EXPECT_EQ(w.lblDate[k].ForeColor(), ui::RGB(255, 255, 255)) << k;
      // Weekends are off: Sunday and Saturday cells carry the non-working
      // background, a weekday's cell none.
      EXPECT_EQ(w.picMain[1].GetPicture(), w.picNoWork.GetPicture());
      EXPECT_EQ(w.picMain[7].GetPicture(), w.picNoWork.GetPicture());
      EXPECT_TRUE(w.picMain[2].GetPicture().IsNothing());
    });
  }
}

TEST(CalendarLayout, SizeCommandsStepBy700WithinTheirLimits) {
  CalendarSite f;
  f.WithCalendar([&](frmCalSched& w) {
    t::Click(w.cmdResetSize);
    EXPECT_EQ(w.picMain[1].Height(), 2055);
    Strings heights;
    for (int i = 0; i < 2; ++i) {
      t::Click(w.cmdShrinkSize);
      heights.push_back(std::to_string(w.picMain[1].Height()));
    }
    EXPECT_EQ(heights, (Strings{"1355", "655"}));
    f.driver.ExpectMsgBox("Minimum limit reached.");
    t::Click(w.cmdShrinkSize);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Limit Reached");
    EXPECT_EQ(w.picMain[1].Height(), 655);

    t::Click(w.cmdResetSize);
    heights.clear();
    for (int i = 0; i < 6; ++i) {
      t::Click(w.cmdExpandSize);
      heights.push_back(std::to_string(w.picMain[1].Height()));
    }
    EXPECT_EQ(heights, (Strings{"2755", "3455", "4155", "4855", "5555", "6255"}));
    f.driver.ExpectMsgBox("Maximum limit reached.");
    t::Click(w.cmdExpandSize);
    EXPECT_EQ(w.picMain[1].Height(), 6255);
    // The next row starts one cell height further down.
    EXPECT_EQ(w.picMain[8].Top(), 6255);
  });
}

TEST(CalendarLayout, ABurstOfResizesCostsOneDraw) {
  CalendarSite f;
  f.WithCalendar([&](frmCalSched& w) {
    EXPECT_TRUE(w.ResizeSeen);
    EXPECT_FALSE(w.Timer2.Enabled());
    w.picMain[1].SetTag("before");
    for (int width : {14000, 13000, 12000}) w.SetWidth(width);
    EXPECT_TRUE(w.Timer2.Enabled());
    const int doEvents = f.driver.DoEventsCount();
    f.driver.AdvanceTime(50);
    EXPECT_FALSE(w.Timer2.Enabled());
    EXPECT_EQ(f.driver.DoEventsCount() - doEvents, 1);
    EXPECT_EQ(w.picMain[1].Tag(), "");  // drawn again
    EXPECT_FALSE(w.picAdjust.Visible());
    // The cells fill the narrower scroller.
    EXPECT_EQ(f.p().Get<calendar::Geometry>().CalCellWidth,
              std::lround((w.picScroller[0].Width() - 20) / 7.0));
    // The scroll bar stands inside the grid's border, the days end where it
    // begins.
    EXPECT_EQ(w.VScroll1.Left() + w.VScroll1.Width(), w.picMaster.ScaleWidth());
    EXPECT_EQ(w.picScroller[0].Width() - 20, w.VScroll1.Left());
  });
}

// Narrowed to a window opened on a small screen with large fonts, every
// day keeps its date on the one line of its strip (all in one smaller font
// where they must), and a weekend's or an urgent day's band goes on in its last
// colour to the cell's foot, so that its white figures show throughout.
TEST(CalendarLayout, NarrowCellsKeepTheirDateOnOneLineAndTheirBandToTheFoot) {
  CalendarSite f;
  f.driver.SetTwipsPerPixel(12, 12);
  f.p().Get<core::Settings>().VSStartView = "0";
  f.WithCalendar([&](frmCalSched& w) {
    w.Move(0, 0, 750 * 12, 550 * 12);
    f.driver.AdvanceTime(50);
    ASSERT_LT(w.picMain[1].Width(), 1400);
    for (int k = 1; k <= static_cast<int>(w.CalCellCount); ++k) {
      const ui::Label& date = w.lblDate[k];
      EXPECT_LE(f.driver.TextWidth(date.GetFont(), date.Caption()), date.Width()) << date.Caption();
      EXPECT_GE(date.GetFont().Size, 5.5);
      EXPECT_EQ(date.GetFont(), w.lblDate[1].GetFont());  // one size for the row
    }
    for (int k : {1, 7}) {
      EXPECT_EQ(w.picMain[k].GetPicture(), w.picNoWork.GetPicture());
      EXPECT_EQ(w.picMain[k].BackColor(), core::kCalNoWorkEnd) << k;
    }
    EXPECT_EQ(w.picMain[2].BackColor(), ui::RGB(255, 255, 255));
  });
}

TEST(CalendarLayout, ViewSwitchByOptionsDoubleClickAndCtrlF) {
  CalendarSite f;
  f.p().Get<core::Settings>().VSStartView = "0";
  f.Order("000123", "03/11/2026");
  f.WithCalendar([&](frmCalSched& w) {
    EXPECT_TRUE(w.Option1.Value());
    EXPECT_EQ(w.Caption(), "Visual Scheduler - Summary View");
    EXPECT_FALSE(w.cmdSearch.Enabled());
    // Ctrl+F does nothing while the search is disabled.
    t::PressKey(w, ui::vbKeyF, ui::vbCtrlMask);
    t::DblClick(w.lblDetail[3]);
    EXPECT_TRUE(w.picWait.Visible());
    f.driver.AdvanceTime(5);
    EXPECT_TRUE(w.Option2.Value());
    EXPECT_FALSE(w.picWait.Visible());
    EXPECT_EQ(w.Caption(), "Visual Scheduler - Work Order View");
    EXPECT_EQ(w.BarCount(), 1);
    bool searched = false;
    f.driver.OnModalOnce<frmWOSearch>([&](frmWOSearch& s) {
      searched = true;
      ui::Unload(s);
    });
    t::PressKey(w, ui::vbKeyF, ui::vbCtrlMask);
    EXPECT_TRUE(searched);
    t::DblClick(w.picMain[3]);
    f.driver.AdvanceTime(5);
    EXPECT_TRUE(w.Option1.Value());
    EXPECT_EQ(w.BarCount(), 0);
  });
}

TEST(CalendarLayout, EscClosesTheOpenPanelThenTheCalendarAndTheQueueIsRefilled) {
  CalendarSite f;
  int refills = 0;
  f.p().Get<core::StartUpHooks>().loadWOQueue = [&] { ++refills; };
  f.p().Get<calendar::Shared>().ForecastDB = "left over";
  bool closedByEsc = false;
  f.WithCalendar([&](frmCalSched& w) {
    t::Click(w.cmdFieldChooser);
    EXPECT_TRUE(w.picDisplays.Visible());
    EXPECT_FALSE(w.cmdShowFilterOptions.Enabled());
    t::PressKey(w, ui::vbKeyEscape);
    EXPECT_FALSE(w.picDisplays.Visible());
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.cmdShowFilterOptions.Enabled());
    t::PressKey(w, ui::vbKeyEscape);
    closedByEsc = !f.p().Visible<frmCalSched>();
  });
  EXPECT_TRUE(closedByEsc);
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(f.p().Get<calendar::Shared>().ForecastDB, "");
}

// The trash stands whole on the window, clear of the toolbar and of the
// count and view options under the grid, at the window's sizes on either
// screen: on a narrow window the place halfway to the export's progress
// lies under the toolbar, where only a red corner of it shows.
TEST(CalendarLayout, TheTrashLiesClearOfTheToolbar) {
  struct Case {
    int twipsPerPixel, width, height;  // pixels
  } cases[] = {{12, 750, 550}, {15, 800, 600}, {15, 1920, 1040}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.twipsPerPixel << ": " << c.width << "x" << c.height);
    CalendarSite f;
    f.driver.SetTwipsPerPixel(c.twipsPerPixel, c.twipsPerPixel);
    f.WithCalendar([&](frmCalSched& w) {
      w.Move(0, 0, c.width * c.twipsPerPixel, c.height * c.twipsPerPixel);
      f.driver.AdvanceTime(50);
      EXPECT_FALSE(w.TrashCovered());
      EXPECT_GE(w.picDelete.Left(), 0);
      EXPECT_LE(w.picDelete.Top() + w.picDelete.Height(), w.ScaleHeight());
    });
  }
}

TEST(CalendarLayout, TheTrashIsOfferedByAccessLevelAndRightNine) {
  struct Case {
    const char* level;
    const char* right9;
    bool trash;
  };
  for (const Case& c :
       {Case{"0", "1", false}, Case{"1", "0", false}, Case{"1", "1", true}, Case{"2", "0", true}}) {
    SCOPED_TRACE(std::string(c.level) + "/" + c.right9);
    CalendarSite f;
    f.p().UserInfo.AccessLevel = c.level;
    f.p().SysRights[9] = c.right9;
    f.WithCalendar([&](frmCalSched& w) {
      EXPECT_EQ(w.CanDeleteWO, c.trash);
      EXPECT_EQ(w.picDelete.Visible(), c.trash);
      t::Click(w.Option1);
      EXPECT_FALSE(w.picDelete.Visible());
    });
  }
}

}  // namespace
