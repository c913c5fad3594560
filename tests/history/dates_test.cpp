// Closing dates on a day-first workstation: the stored "MM/DD/YYYY" texts
// read month first, the picked range in the workstation's order, the rows
// of "BY DATE CLOSED" in the host's format; an empty date breaks nothing.
#include <gtest/gtest.h>

#include "core/frmDateRange.h"
#include "core/pickers.h"
#include "history_site.h"
#include "support/workstations.h"
#include "vb/datetime.h"

namespace history_test {
namespace {

using test::Add;
using test::WOC;

TEST(HistoryClosingDates, ADayFirstWorkstationListsAndShowsTheRightDays) {
  test::DayFirstWorkstation dayFirst;
  HistorySite s({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  s.p().MonthFirst = false;
  struct Row {
    const char* number;
    const char* closed;
  };
  for (const Row& r :
       {Row{"000201", "03/04/2024"}, Row{"000202", "04/03/2024"}, Row{"000203", "03/05/2024"},
        Row{"000204", ""}, Row{"000205", "03/02/2024"}, Row{"000206", "not yet"}}) {
    Add(s.site, WOC{.WONum = r.number,
                    .RoutType = "EQUIPMENT",
                    .TaskDesc = "T",
                    .CloseType = "0",
                    .CloseDate = r.closed,
                    .NWOProj = "0"});
  }
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  EXPECT_EQ(Listed(f).size(), 6u);

  // 3 to 5 March, as the date-range dialog answers it.
  s.driver.OnModalOnce<frmDateRange>([](frmDateRange& d) {
    d.SetStart(vb::DateSerial(2024, 3, 3));
    d.SetEnd(vb::DateSerial(2024, 3, 5));
    d.Command3_Click();
  });
  f.Command12_Click();
  EXPECT_EQ(s.p().Get<core::Pickers>().SelFromDate, "03/03/2024");
  EXPECT_EQ(f.Label57.Caption(), " 03/03/2024 -> 05/03/2024");
  EXPECT_TRUE(f.Label57.Visible());
  EXPECT_EQ(f.lblTimeframe.ForeColor(), kRed);
  f.LoadHistoryList();
  EXPECT_EQ(Listed(f), (std::vector<std::string>{"000203", "000201"}));

  f.cmdDateFilterCancel_Click();
  EXPECT_FALSE(f.Label57.Visible());
  EXPECT_EQ(f.lblTimeframe.ForeColor(), kNavy);
  f.Combo1.SetText("BY DATE CLOSED");
  EXPECT_EQ(Rows(f), (std::vector<std::string>{"000202 : 03/04/2024 - T", "000203 : 05/03/2024 - T",
                                               "000201 : 04/03/2024 - T", "000205 : 02/03/2024 - T",
                                               "000206 : not yet - T", "000204 :  - T"}));
}

TEST(HistoryClosingDates, ACancelledRangeChangesNothing) {
  HistorySite s;
  Add(s.site, WOC{.WONum = "000211",
                  .RoutType = "EQUIPMENT",
                  .CloseType = "0",
                  .CloseDate = "01/01/2020",
                  .NWOProj = "0"});
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  s.driver.OnModalOnce<frmDateRange>([](frmDateRange& d) { d.Command2_Click(); });
  f.Command12_Click();
  EXPECT_FALSE(s.state().HistSelDates.has_value());
  EXPECT_FALSE(f.Label57.Visible());
  EXPECT_EQ(f.lblTimeframe.ForeColor(), kNavy);
}

}  // namespace
}  // namespace history_test
