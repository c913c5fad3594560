// The breakdown chart: the groupings and their 20 bars, the filters it
// honours, the selection text and who may transfer dates.
#include <gtest/gtest.h>

#include "balance_site.h"
#include "calendar/frmResource.h"
#include "core/frmMain.h"
#include "core/option_store.h"
#include "queue/filter_state.h"
#include "queue/views.h"
#include "support/workstations.h"

namespace {

using calendar_test::BalanceSite;
namespace t = ui::testing;

// The main list grouped as `format` (the queue refills as it does when the
// user picks it).
void GroupBy(BalanceSite& f, const std::string& format) {
  frmMain& m = f.p().Form<frmMain>();
  // The format is added just when it is absent, so the lookup below finds an entry and the list
  // holds no duplicate.
  if (m.Combo2.FindExact(format) < 0) m.Combo2.AddItem(format);
  m.Combo2.SetListIndex(m.Combo2.FindExact(format));
}

// Builds the chart and runs `body` while it shows.
void WithBreakdown(BalanceSite& f, const std::function<void(frmResource&)>& body) {
  // The body is registered before the chart opens, and Command3 closes the chart after it; without
  // that click the modal call would not come to its end.
  f.driver.OnModalOnce<frmResource>([&](frmResource& w) {
    body(w);
    t::Click(w.Command3);
  });
  f.p().Get<queue::QueueHooks>().showWOBreakdown();
}

std::vector<std::string> Labels(frmResource& w) {
  std::vector<std::string> labels;
  // Chart rows count from 1. The value is cut to a whole number because to_string would turn 2.0
  // into "2.000000", where the tests expect "03/12/2026=2".
  for (int r = 1; r <= w.m1.RowCount(); ++r)
    labels.push_back(w.m1.RowLabelAt(r) + "=" + std::to_string(static_cast<int>(w.m1.Value(r, 1))));
  return labels;
}

TEST(CalendarBreakdown, ByDueDateOverdueFirstWithTheSelectionText) {
  BalanceSite f;
  f.Order("000701", "03/20/2026");
  f.Order("000702", "03/12/2026");
  f.Order("000703", "03/12/2026");
  // With the clock on 11 March this order is overdue, and it comes first because the bars run by
  // date, although it was added fourth.
  f.Order("000704", "02/27/2026");
  f.Order("000705", "");  // no due date: no bar
  // An order awaiting approval is left out: the bar of 12 March stays at 2, not 3.
  f.Order("000706", "03/12/2026", {.ReqApproval = "1"});
  WithBreakdown(f, [&](frmResource& w) {
    EXPECT_EQ(w.m1.TitleText(), "Number of Open Work Orders by Due Date");
    EXPECT_EQ(Labels(w),
              (std::vector<std::string>{"02/27/2026=1", "03/12/2026=2", "03/20/2026=1"}));
    EXPECT_TRUE(w.cmdTransfer.Enabled());
    w.m1.UserClickPoint(1, 1);
    // One order reads "1 work order", two read "2 work orders", so both forms are checked.
    EXPECT_EQ(w.Label1.Caption(), "02/27/2026 has 1 work order.");
    EXPECT_EQ(w.Label2.Caption(), "02/27/2026");
    w.m1.UserClickPoint(1, 2);
    EXPECT_EQ(w.Label1.Caption(), "03/12/2026 has 2 work orders.");
  });
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CalendarBreakdown, TwentyTaskTypesWithTheMostOrders) {
  BalanceSite f;
  int n = 800;
  for (char c = 'A'; c < 'A' + 25; ++c) {
    // Types A to T get two orders and U to Y one, 45 orders in all. The five single ones must fall
    // off the chart, which stops at 20 bars.
    const int orders = c < 'A' + 20 ? 2 : 1;
    for (int i = 0; i < orders; ++i)
      f.Order("000" + std::to_string(n++), "03/12/2026", {.TaskType = std::string("type ") + c});
  }
  GroupBy(f, "WORK ORDER NUMBER & TASK TYPE");
  WithBreakdown(f, [&](frmResource& w) {
    EXPECT_EQ(w.m1.TitleText(), "Number of Open Work Orders by Task Type");
    const std::vector<std::string> labels = Labels(w);
    // An assertion, because front and back of an empty vector are undefined.
    ASSERT_EQ(labels.size(), 20u);
    EXPECT_EQ(labels.front(), "TYPE A=2");
    EXPECT_EQ(labels.back(), "TYPE T=2");
    w.m1.UserClickPoint(1, 1);
    // The bar label is in capitals, while the selection text keeps the stored spelling.
    EXPECT_EQ(w.Label1.Caption(), "type A has 2 work orders.");
  });
}

TEST(CalendarBreakdown, TransfersNeedTheDueGroupingAndTheRight) {
  // The button needs two things at once: a grouping by due date, and either level "2" or the
  // CATXFER box. The last two cases have the right but not the grouping.
  struct Case {
    const char* name;
    const char* level;
    bool catxfer;
    const char* format;
    bool enabled;
  };
  const Case cases[] = {
      {"administrator", "2", false, "WORK ORDER NUMBER & DUE DATE", true},
      {"regular", "1", false, "WORK ORDER NUMBER & SCHEDULE DATE", false},
      {"regular with CATXFER", "1", true, "WORK ORDER NUMBER & DUE DATE", true},
      {"administrator by item", "2", true, "WORK ORDER NUMBER & ITEM", false},
      {"administrator by description", "2", true, "WORK ORDER NUMBER & DESCRIPTION", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BalanceSite f;
    f.Order("000701", "03/12/2026");
    f.p().UserInfo.AccessLevel = c.level;
    // The right and the grouping are set before the chart opens, so the button is checked as it
    // first appears.
    f.p().Get<core::OptionStore>().SetChecked(core::kBoxDateTransfers, c.catxfer);
    GroupBy(f, c.format);
    WithBreakdown(f, [&](frmResource& w) { EXPECT_EQ(w.cmdTransfer.Enabled(), c.enabled); });
  }
}

TEST(CalendarBreakdown, OnlyMineWithAProjectCountsTheUsersOrdersOfThatProject) {
  BalanceSite f;
  f.p().UserInfo.UserClass = "MECH";
  f.p().UserClassList = {"MECH"};
  f.p().UserInfo.FullName = "Ada Byron";
  f.p().Get<core::Settings>().FilterMine = 1;
  queue::FilterState& q = f.p().Get<queue::FilterState>();
  q.FilterProjOn = 1;
  q.FilterProject = "P1";
  // Counted through the user's class. 000703 counts through the assigned name, whose capitals
  // differ from FullName; 000702 fails on the project, and 000704 and 000705 match neither class
  // nor name. That leaves 2.
  f.Order("000701", "03/12/2026", {.Project = "P1", .Class = "MECH"});
  f.Order("000702", "03/12/2026", {.Project = "P2", .Class = "MECH"});
  f.Order("000703", "03/12/2026", {.Project = "P1", .Class = "ELEC", .AssignTo = "ADA BYRON"});
  f.Order("000704", "03/12/2026", {.Project = "P1", .Class = "ELEC"});
  f.Order("000705", "03/12/2026", {.Project = "P1", .Class = "ELEC", .AssignTo = "O'HARA"});
  WithBreakdown(
      f, [&](frmResource& w) { EXPECT_EQ(Labels(w), (std::vector<std::string>{"03/12/2026=2"})); });
}

TEST(CalendarBreakdown, ADueRangeReadsMonthFirstOnADayFirstWorkstation) {
  // Declared before the site so that the workstation's date order is already in place when the
  // site is built; it lasts until the test ends.
  test::DayFirstWorkstation dayFirst;
  BalanceSite f;
  f.p().MonthFirst = false;
  f.p().Flags.DateFmt = "DD/MM/YYYY";
  queue::FilterState& q = f.p().Get<queue::FilterState>();
  // Month first this is 1 March; read day first it would be 3 January. The end of the range,
  // 03/31/2026, would not be a date at all when read day first.
  q.FilterDueFrom = "03/01/2026";
  q.FilterDueTo = "03/31/2026";
  f.Order("000701", "03/05/2026");
  f.Order("000702", "03/25/2026");
  f.Order("000703", "04/02/2026");
  f.Order("000704", "");
  WithBreakdown(f, [&](frmResource& w) {
    // The filter is read month first but the labels follow DateFmt, so 5 March shows as
    // 05/03/2026. The April order and the one without a date stay out.
    EXPECT_EQ(Labels(w), (std::vector<std::string>{"05/03/2026=1", "25/03/2026=1"}));
  });
}

TEST(CalendarBreakdown, NoMatchingOrderShowsAnEmptyChart) {
  BalanceSite f;
  WithBreakdown(f, [&](frmResource& w) {
    EXPECT_EQ(w.m1.RowCount(), 0);
    // An empty result still opens the chart, with its neutral text and no message box.
    EXPECT_EQ(w.Label1.Caption(), "No data point selected.");
  });
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

}  // namespace
