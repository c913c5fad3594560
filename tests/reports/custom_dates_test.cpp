// Custom reports over the stored "MM/DD/YYYY" dates give the same orders
// on a month-first and a day-first workstation for the same picked range:
// the catalogue's date-range reports and user SQL reading the stored dates
// through CDate, DateValue, Month, Format and the date tags.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "custom_site.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using custom_test::CustomSite;
using custom_test::Grid;

struct Range {
  vb::Date from, to;
};

// The user SQL of the patterns, by title.
const std::vector<std::pair<std::string, std::string>> kUserSql = {
    {"QUOTED TAGS",
     "SELECT WONUM FROM WOC WHERE CDATE(CLOSEDATE) >= CDATE(\"{SELDATESTART}\") "
     "AND CDATE(CLOSEDATE) <= CDATE(\"{SELDATEEND}\") ORDER BY WONUM"},
    {"BETWEEN PICKED",
     "SELECT WONUM FROM WOC WHERE CDATE(CLOSEDATE) BETWEEN '{SELDATESTART}' "
     "AND '{SELDATEEND}' ORDER BY WONUM"},
    {"DATE LITERAL TAGS",
     "SELECT WONUM FROM WOC WHERE DATEVALUE(CLOSEDATE) BETWEEN "
     "#{SELDATESTART}# AND #{SELDATEEND}# ORDER BY WONUM"},
    {"FORMATTED",
     "SELECT WONUM, FORMAT(CLOSEDATE, 'yyyymmdd') AS [DAY] FROM WOC WHERE "
     "FORMAT(CLOSEDATE, 'yyyymmdd') BETWEEN FORMAT(#{SELDATESTART}#, 'yyyymmdd') "
     "AND FORMAT(#{SELDATEEND}#, 'yyyymmdd') ORDER BY WONUM"},
    {"BY MONTH",
     "SELECT MONTH(CLOSEDATE) AS [M], COUNT(*) AS [N] FROM WOC WHERE "
     "CLOSEDATE BETWEEN #{SELDATESTART}# AND #{SELDATEEND}# GROUP BY "
     "MONTH(CLOSEDATE) ORDER BY MONTH(CLOSEDATE)"},
};

// The grids of every date-range report of the catalogue and of the user
// SQL, for each range, on one workstation.
std::map<std::string, Grid> RunAll(CustomSite& s, const std::vector<Range>& ranges) {
  for (const auto& [title, sql] : kUserSql) s.Store(title, sql);
  std::vector<std::string> titles;
  for (jet::Recordset rs = s.Tasks().OpenRecordset(
           "SELECT RepTitle FROM Reports WHERE RepSQL Like '*{SELDATESTART}*' ORDER BY RepTitle");
       !rs.Eof(); rs.MoveNext())
    titles.push_back(vb::CStr(rs.Value(0)));
  EXPECT_EQ(titles.size(), 3 + kUserSql.size());
  // The item with the most closings of the in-house cost reports.
  const std::string item = s.First(s.History(),
                                   "SELECT TOP 1 ROUTITEM FROM WOC WHERE RESP = '0' GROUP BY "
                                   "ROUTITEM ORDER BY COUNT(*) DESC, ROUTITEM");
  std::map<std::string, Grid> grids;
  for (const Range& range : ranges) {
    for (const std::string& title : titles) {
      const std::string name = title + " " + vb::Format(vb::Variant(range.from), "yyyy-mm-dd");
      SCOPED_TRACE(name);
      if (title.find("SELECTED ITEM") != std::string::npos) s.AnswerItem(item);
      s.driver.OnModalOnce<frmDateRange>([range](frmDateRange& w) {
        w.SetStart(range.from);
        w.SetEnd(range.to);
        w.Command3_Click();
      });
      EXPECT_TRUE(s.Run(title));
      grids[name] = s.Cells();
    }
  }
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
  return grids;
}

TEST(ReportsCustomDates, DateRangeReportsGiveTheSameOrdersOnEitherWorkstation) {
  // Days that read as other days the other way round (3 April) and that
  // do not (13 January, 25 December), in the demo site's history.
  const int year = vb::Year(vb::Today()) - 1;
  const std::vector<Range> ranges = {
      {vb::DateSerial(year, 4, 3), vb::DateSerial(year, 12, 25)},
      {vb::DateSerial(year, 1, 13), vb::DateSerial(year, 4, 3)},
  };
  std::map<std::string, Grid> monthFirst;
  {
    CustomSite s;
    monthFirst = RunAll(s, ranges);
    // The month-first grids are right: the orders closed in the range,
    // read from the stored texts by the program's own reading.
    for (const Range& r : ranges) {
      std::vector<std::string> expected = {"WONum"};
      for (jet::Recordset rs = s.History().OpenRecordset(
               "SELECT WONUM FROM WOC WHERE StoredDate(CLOSEDATE) BETWEEN ? AND ? ORDER BY WONUM",
               {r.from, vb::Date{r.to.serial + 1 - 1e-7}});
           !rs.Eof(); rs.MoveNext())
        expected.push_back(vb::CStr(rs.Value(0)));
      ASSERT_GT(expected.size(), 20u);
      std::vector<std::string> got;
      for (const auto& row :
           monthFirst["QUOTED TAGS " + vb::Format(vb::Variant(r.from), "yyyy-mm-dd")])
        got.push_back(row.at(0));
      EXPECT_EQ(got, expected);
    }
  }
  custom_test::CustomSiteOnWorkstation dayFirst(false);
  CustomSite& s = *dayFirst.site;
  const std::map<std::string, Grid> dayFirstGrids = RunAll(s, ranges);
  ASSERT_EQ(dayFirstGrids.size(), monthFirst.size());
  for (const auto& [name, grid] : monthFirst) {
    SCOPED_TRACE(name);
    EXPECT_GT(grid.size(), 1u);
    EXPECT_EQ(dayFirstGrids.at(name), grid);
  }
}

// A report that shows a stored date in the host's format shows the day it
// was stored on either workstation.
TEST(ReportsCustomDates, StoredDatesShowInTheHostsFormat) {
  for (const bool monthFirst : {true, false}) {
    SCOPED_TRACE(monthFirst ? "month first" : "day first");
    custom_test::CustomSiteOnWorkstation workstation(monthFirst);
    CustomSite& s = *workstation.site;
    ASSERT_TRUE(s.Run("OPEN WORK ORDER - BY ITEM"));
    const Grid g = s.Cells();
    ASSERT_GT(g.size(), 10u);
    for (size_t r = 1; r < g.size(); ++r) {
      const std::string due =
          s.First(s.Tasks(), "SELECT DueOn FROM OpenWO WHERE WONum = '" + g[r].at(0) + "'");
      const std::optional<vb::Date> day = vb::ParseDate(due, vb::DateOrder::MonthFirst);
      ASSERT_TRUE(day) << due;
      EXPECT_EQ(g[r].at(1), vb::Format(vb::Variant(*day), monthFirst ? "mm/dd/yyyy" : "dd/mm/yyyy"))
          << g[r].at(0);
    }
  }
}

}  // namespace
