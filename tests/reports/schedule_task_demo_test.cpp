// The schedule, task, failure-mode and routine reports run to their end on
// the small demo site, as a new user would run them.
#include <gtest/gtest.h>

#include <string>

#include "core/frmSelCustom.h"
#include "reports_site.h"
#include "support/demo_program.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using reports_test::Strings;
using reports_test::ViewerCapture;

// Runs real report bodies on the demo site and checks the rough shape of their output, since the
// exact rows depend on the demo data. Run arms the pickers, the viewer capture and the reports
// window in that order, and then calls the showReports hook, which works through them as modal
// windows. The tests fill the shared Pickers from inside the handlers, where the body will read
// its answers.
struct ScheduleTaskDemoTestDemoReports : test::DemoProgramFixture {
  explicit ScheduleTaskDemoTestDemoReports(test::SiteOptions options = {})
      : DemoProgramFixture(std::move(options)) {
    InstallAll(p());
  }
  // Closes the cached databases before the base fixture is destroyed, as a derived destructor runs
  // first.
  ~ScheduleTaskDemoTestDemoReports() { jet::CloseAllCached(); }
  core::Pickers& answers() { return p().Get<core::Pickers>(); }

  // Runs `code` after `ask` arms its pickers; the body's lines.
  Strings Run(long code, const std::function<void()>& ask = {}) {
    if (ask) ask();
    ViewerCapture v;
    v.Arm(driver);
    driver.OnModalOnce<frmReports>([&](frmReports& f) {
      reports_test::ReportsSite::Run(f, "_" + std::to_string(code));
      f.Command2_Click();
    });
    p().Get<core::MainCommandHooks>().showReports();
    EXPECT_EQ(v.shown, 1);
    // Drops the two heading lines, title and time, so that callers see just what the body wrote.
    // With fewer than two lines the result is empty, because begin() + 2 would pass the end.
    return v.lines.size() < 2 ? Strings{} : Strings(v.lines.begin() + 2, v.lines.end());
  }
};

TEST(ScheduleTaskReports, RunToTheirEndOnTheDemoSite) {
  ScheduleTaskDemoTestDemoReports s;
  std::string type, item;
  {
    // The block closes the recordset and the database before a report is run. Only the first row
    // is read, the pair with the most closed orders.
    jet::Database db = s.p().OpenData(core::kQWoc);
    jet::Recordset rs = db.OpenRecordset(
        "Select RoutType, RoutItem from WOC Group by RoutType, RoutItem Order by Count(*) desc");
    ASSERT_FALSE(rs.Eof());
    type = vb::CStr(rs.Value(0));
    item = vb::CStr(rs.Value(1));
  }
  // Dates are typed into the picker in the order the program is set to, so the answers fit either
  // setting.
  const char* order = s.p().MonthFirst ? "mm/dd/yyyy" : "dd/mm/yyyy";
  const std::string today = vb::Format(vb::Variant(vb::Today()), order);
  const std::string later = vb::Format(vb::Variant(vb::DateAdd("d", 30, vb::Today())), order);

  // [11] the next 30 days: a heading for every day.
  const Strings schedule = s.Run(36);
  int days = 0;
  // rfind with position 0 tests whether the line starts with the text, and each match adds 1. If
  // nothing is due, the body writes a blank and one message instead of the days, hence the size of
  // 2 accepted below.
  for (const std::string& line : schedule) days += line.rfind("Items Due on: ", 0) == 0;
  EXPECT_TRUE(days == 30 || schedule.size() == 2u) << schedule.size();

  // [20] by custom category, none chosen: every open order of the range.
  const Strings byCategory = s.Run(57, [&] {
    s.driver.OnModalOnce<frmSelCustom>([&s](frmSelCustom& w) {
      s.answers().SelOK = "x";
      s.answers().SelType = s.answers().SelValue = s.answers().SelValue3 = s.answers().SelValue4 =
          "";
      ui::Unload(w);
    });
    s.driver.OnModalOnce<frmDateRange>([&](frmDateRange& w) {
      s.answers().SelOK = "x";
      s.answers().SelFromDate = today;
      s.answers().SelToDate = later;
      ui::Unload(w);
    });
  });
  EXPECT_GT(byCategory.size(), 3u);

  // [32] the closure history of the item with the most history.
  const Strings history = s.Run(9, [&] {
    s.driver.OnModalOnce<frmSelItem>([&](frmSelItem& w) {
      s.answers().SelOK = "x";
      s.answers().SelType = type;
      s.answers().SelValue = item;
      ui::Unload(w);
    });
  });
  // Three lines of heading and four for each closure: one closure makes 7 lines, so more than 7
  // means at least two.
  EXPECT_GT(history.size(), 7u);

  // [50] failure modes, [78] on-time percentages, [75] the meter sheet.
  EXPECT_GE(s.Run(58).size(), 3u);
  EXPECT_GT(s.Run(78).size(), 4u);
  EXPECT_GE(s.Run(39).size(), 1u);
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
}

TEST(ScheduleTaskReports, AccountabilityShowsItsThirteenFiguresOnTheDemoSite) {
  ScheduleTaskDemoTestDemoReports s(test::SiteOptions{.clientReportSet = "4"});
  const Strings lines = s.Run(702, [&] {
    s.driver.OnModalOnce<frmDateRange>([&](frmDateRange& w) {
      s.answers().SelOK = "x";
      s.answers().SelFromDate = "01/01/2000";
      s.answers().SelToDate = s.p().MonthFirst ? "12/31/2099" : "31/12/2099";
      ui::Unload(w);
    });
  });
  int captions = 0;
  // A caption starts with a digit from 1 to 9 and has ". " before position 3: at 1 in "9. " and at
  // 2 in "13. ". A line without it gives npos, which is far larger.
  for (const std::string& line : lines)
    captions += !line.empty() && line[0] >= '1' && line[0] <= '9' && line.find(". ") < 3;
  EXPECT_EQ(captions, 13);
  EXPECT_EQ(lines.back(), "(*) = Selected Date Range does not apply.");
}

}  // namespace
