// Placing one occurrence as the meter recording does (a context of its own,
// no expected start): working weekdays and non-working dates in both
// directions, seasons, and occurrences that fall before today.
#include "generation/placement.h"

#include <gtest/gtest.h>

#include "support/gen_site.h"
#include "generation/due_dates.h"
#include "generation/gen_context.h"
#include "vb/datetime.h"

namespace {

using test::Exec;
using test::Rows;

vb::Date PlacementTestD(int y, int m, int d) {
  return vb::DateSerial(y, m, d);
}

struct PlaceSite : test::GenSite {
  PlaceSite() {
    Task("000001");
    Routine("000010", "000001", "01/01/2025");
    Exec(site.qmparm(), "INSERT INTO NoDay (NoDays) VALUES ('03/19')");
  }
  void Place(vb::Date due, const std::string& suspendWO = "0", const std::string& from = "",
             const std::string& to = "") {
    // The task's own suspension, which the issue checks again.
    Exec(site.qtasks(), "UPDATE qTasks SET SuspendWO = ?, SuspendStart = ?, SuspendEnd = ?",
         {suspendWO, from, to});
    generation::LoadSchedOptions(p());
    generation::GenContext ctx(p());
    generation::GenContext::Unit unit(ctx);
    generation::PlaceOccurrence(p(), ctx, "000001", "000010", due, suspendWO, from, to);
    unit.Commit();
  }
  void Reset() {
    Exec(site.qtasks(), "DELETE FROM OpenWO");
    Exec(site.qtasks(), "UPDATE rTasks SET RoutStart = '01/01/2025'");
  }
};

// Today is Monday 03/10/2025; Saturday and Sunday have no maintenance and
// 03/19 (a Wednesday) is a non-working date.
TEST(GenerationPlacement, MovesOffNonWorkingDaysAndSeasons) {
  struct Case {
    const char* name;
    vb::Date due;
    bool forward;
    const char* season;  // "MM/DD-MM/DD", or ""
    const char* dueOn;   // the order's, "" for none
    const char* routStart;
  };
  const Case cases[] = {
      {"working day", PlacementTestD(2025, 3, 12), false, "", "03/12/2025", "03/12/2025"},
      {"Saturday back", PlacementTestD(2025, 3, 15), false, "", "03/14/2025", "03/15/2025"},
      {"Saturday forward", PlacementTestD(2025, 3, 15), true, "", "03/17/2025", "03/17/2025"},
      {"NoDay back", PlacementTestD(2025, 3, 19), false, "", "03/18/2025", "03/19/2025"},
      {"NoDay forward", PlacementTestD(2025, 3, 19), true, "", "03/20/2025", "03/20/2025"},
      {"in season", PlacementTestD(2025, 7, 4), false, "06/01-08/31", "", "07/04/2025"},
      {"season over the new year, January", PlacementTestD(2026, 1, 15), false, "11/01-02/28", "",
       "01/15/2026"},
      {"moved into the season", PlacementTestD(2025, 3, 15), false, "03/14-03/14", "",
       "03/15/2025"},
      {"after the season", PlacementTestD(2025, 3, 12), false, "11/01-02/28", "03/12/2025",
       "03/12/2025"},
      // Without past posting a day before today gets no order.
      {"Saturday before today, back", PlacementTestD(2025, 3, 8), false, "", "", "03/08/2025"},
      {"Saturday before today, forward to today", PlacementTestD(2025, 3, 8), true, "",
       "03/10/2025", "03/10/2025"},
  };
  PlaceSite f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.Reset();
    f.SetForward(c.forward);
    const std::string season = c.season;
    if (season.empty()) {
      f.Place(c.due);
    } else {
      f.Place(c.due, "1", season.substr(0, 5), season.substr(6));
    }
    const std::vector<std::string> orders = f.Orders();
    if (std::string(c.dueOn).empty()) {
      EXPECT_TRUE(orders.empty());
    } else {
      EXPECT_EQ(orders, std::vector<std::string>{std::string("000010|") + c.dueOn});
    }
    EXPECT_EQ(f.RoutineField("000010", "RoutStart"), c.routStart);
  }
}

TEST(GenerationPlacement, TodayMovedBackIsDroppedWithoutPastPosting) {
  PlaceSite f;
  Exec(f.site.qmparm(), "INSERT INTO NoDay (NoDays) VALUES ('03/10')");
  f.Place(PlacementTestD(2025, 3, 10));
  EXPECT_TRUE(f.Orders().empty());
  EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "03/10/2025");
  // With past posting the order is due on the Friday before.
  f.SetKey("PASTPOST", "1");
  f.Place(PlacementTestD(2025, 3, 10));
  EXPECT_EQ(f.Orders(), std::vector<std::string>{"000010|03/07/2025"});
}

TEST(GenerationPlacement, AnEmptyWeekdayValueIsAWorkingDay) {
  PlaceSite f;
  Exec(f.site.qmparm(), "UPDATE MaintDay SET Sat = ''");
  f.Place(PlacementTestD(2025, 3, 15));
  EXPECT_EQ(f.Orders(), std::vector<std::string>{"000010|03/15/2025"});
}

// With every day of the year listed the search stops after a year, as a
// failure of the placement: nothing is written and the next routine goes on.
TEST(GenerationPlacement, ASearchWithoutAWorkingDayFailsAfterAYear) {
  PlaceSite f;
  Exec(f.site.qmparm(),
       "UPDATE MaintDay SET Sun = '1', Mon = '1', Tue = '1', Wed = '1', "
       "Thu = '1', Fri = '1', Sat = '1'");
  f.driver.ExpectMsgBox("PV052 : Schedule Failure");
  EXPECT_THROW(f.Place(PlacementTestD(2025, 3, 12)), generation::OccurrenceFailed);
  EXPECT_TRUE(f.Orders().empty());
  EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "01/01/2025");
  EXPECT_NE(f.LogText().find("ERROR: PV052 : Schedule Failure"), std::string::npos);
  EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("No working day within 366 days of 03/12/2025"),
            std::string::npos);
}

}  // namespace
