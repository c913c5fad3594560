// What the display filter lets through: each filter and the override alone
// and together (values with apostrophes included), the work-list badge, the
// quick buttons, and the reset of all filters per access level.
#include <gtest/gtest.h>

#include <functional>

#include "queue/filter_state.h"
#include "queue/frmFilter.h"
#include "queue/views.h"
#include "queue_site.h"
#include "ui/testing.h"

namespace {

using queue::FilterState;
using queue_test::DayFirst;
using queue_test::Numbers;
using queue_test::QueueSite;
using queue_test::Started;
using test::OpenWO;
using ui::testing::Click;
using ui::testing::Pick;

TEST(QueueFilter, EachFilterAndTheOverrideNarrowTheQueue) {
  struct Case {
    const char* what;
    // Each case starts from a fresh FilterState with only-mine off and sets just what it needs.
    // The second argument is there because FilterMine lives in the Settings and not in the
    // FilterState.
    std::function<void(FilterState&, core::Settings&)> set;
    Numbers numbers;
  };
  using S = core::Settings;
  // clang-format off
  const Case cases[] = {
      {"no filter", [](FilterState&, S&) {},
       {"000901", "000902", "000903", "000904", "000905"}},
      {"item",
       [](FilterState& f, S&) {
         f.FilterItemType = "1";
         f.FilterItem = "PUMP-7";
       },
       {"000901", "000903"}},
      {"project with an apostrophe",
       [](FilterState& f, S&) {
         f.FilterProjOn = 1;
         f.FilterProject = "O'NEIL YARD";
       },
       {"000901"}},
      {"work requests", [](FilterState& f, S&) { f.FilterWOType = 1; }, {"000902", "000903"}},
      {"orders from routines", [](FilterState& f, S&) { f.FilterWOType = 2; },
       {"000901", "000904", "000905"}},
      {"one task type",
       [](FilterState& f, S&) {
         f.FilterTaskTypeOn = 1;
         f.FilterTaskType = "PM";
       },
       {"000901", "000904", "000905"}},
      {"several task types",
       [](FilterState& f, S&) {
         f.FilterTaskTypeOn = 1;
         f.FilterTaskTypes = {"OPERATOR'S ROUND", "REPAIR"};
       },
       {"000902", "000903"}},
      {"priority",
       [](FilterState& f, S&) {
         f.FilterPriorityOn = 1;
         f.FilterPriority = "(2) HIGH";
       },
       {"000901", "000903"}},
      {"due range, both ends included",
       [](FilterState& f, S&) {
         // The range takes in 000901 on its first day and 000902 on its last, while 000903 is one
         // day too early. 000905 has no due date and drops out as well.
         f.FilterDueOn = 1;
         f.FilterDueFrom = "03/10/2025";
         f.FilterDueTo = "03/17/2025";
       },
       {"000901", "000902"}},
      {"a due bound that is no date", [](FilterState& f, S&) {
         // 13/45 is no date in either order. The filter then lists nothing rather than ignoring
         // the bound, and it does so without a message box, as the check in the loop requires.
         f.FilterDueOn = 1;
         f.FilterDueFrom = "13/45/2025";
         f.FilterDueTo = "03/17/2025";
       },
       {}},
      {"custom categories 1 and 3",
       [](FilterState& f, S&) {
         // Blank categories are left out and the others must all match: NORTH fits 000901 and
         // 000902, DAY fits 000901 and 000903, so 000901 alone remains.
         f.FilterCatOn = 1;
         f.FilterCat1 = "NORTH";
         f.FilterCat3 = "DAY";
       },
       {"000901"}},
      {"custom categories all blank", [](FilterState& f, S&) { f.FilterCatOn = 1; },
       {"000901", "000902", "000903", "000904", "000905"}},
      {"only mine: the user's classes or name", [](FilterState&, S& s) { s.FilterMine = 1; },
       {"000901", "000903", "000904"}},
      {"override: a user",
       [](FilterState& f, S& s) {
         // The override takes the place of the user's own name and classes: 000901 belongs to Ada
         // Byron but is not listed, since only Sam Hill's orders are asked for.
         s.FilterMine = 1;
         f.FilterOverOn = true;
         f.FilterAssignTo = "SAM HILL";
       },
       {"000903", "000904"}},
      {"override: a contractor with an apostrophe",
       [](FilterState& f, S& s) {
         s.FilterMine = 1;
         f.FilterOverOn = true;
         f.FilterContractors = "O'NEIL ELECTRIC";
       },
       {"000902"}},
      {"override: classes or a contractor",
       [](FilterState& f, S& s) {
         // Classes and contractor widen each other: ELEC gives 000902 and ACME gives 000903.
         // Joined with AND they would give nothing, since no order has both.
         s.FilterMine = 1;
         f.FilterOverOn = true;
         f.FilterContractors = "ACME";
         f.FilterClasses = {"ELEC"};
       },
       {"000902", "000903"}},
      {"override: every contracted order",
       [](FilterState& f, S& s) {
         s.FilterMine = 1;
         f.FilterOverOn = true;
         f.FilterContractors = queue::kAllContractors;
       },
       {"000902", "000903"}},
      {"override: classes or every contracted order",
       [](FilterState& f, S& s) {
         s.FilterMine = 1;
         f.FilterOverOn = true;
         f.FilterContractors = queue::kAllContractors;
         f.FilterClasses = {"MECH"};
       },
       {"000901", "000902", "000903", "000904"}},
      {"override: a user wins over a contractor",
       [](FilterState& f, S& s) {
         s.FilterMine = 1;
         f.FilterOverOn = true;
         f.FilterAssignTo = "ADA BYRON";
         f.FilterContractors = "ACME";
       },
       {"000901"}},
      {"override naming nobody",
       [](FilterState& f, S& s) {
         // An override that names nobody lifts only-mine altogether, so even 000905, which has
         // neither class nor person, is listed.
         s.FilterMine = 1;
         f.FilterOverOn = true;
       },
       {"000901", "000902", "000903", "000904", "000905"}},
      {"override without only-mine",
       [](FilterState& f, S&) {
         f.FilterOverOn = true;
         f.FilterAssignTo = "SAM HILL";
       },
       {"000901", "000902", "000903", "000904", "000905"}},
      {"project and priority",
       [](FilterState& f, S&) {
         f.FilterProjOn = 1;
         f.FilterProject = "PLANT";
         f.FilterPriorityOn = 1;
         f.FilterPriority = "(1) EMERGENCY";
       },
       {"000904"}},
  };
  // clang-format on
  for (bool dayFirst : {false, true}) {
    QueueSite f(dayFirst ? DayFirst() : test::SiteOptions{});
    Started(f);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (dayFirst ? ", day first" : ""));
      f.p().Get<FilterState>() = FilterState{};
      f.settings().FilterMine = 0;
      c.set(f.p().Get<FilterState>(), f.settings());
      f.Fill();
      EXPECT_EQ(f.Numbers(), c.numbers);
      // A fill that cannot read reports itself in a box. This check therefore tells a list that is
      // meant to be empty from one left by a failed query, as an unescaped apostrophe would cause.
      EXPECT_TRUE(f.driver.MsgBoxes().empty());
    }
  }
}

TEST(QueueFilter, TheWorkListBadgeKeepsItsOrders) {
  QueueSite f;
  Started(f);
  // The fill takes the work list from the badge itself: the caption names the list and Picture27
  // makes it visible. Only 000901 carries NIGHTS.
  f.main().lblWorkList.SetCaption("NIGHTS");
  f.main().Picture27.SetVisible(true);
  f.Fill();
  EXPECT_EQ(f.Numbers(), (Numbers{"000901"}));
  // The badge is no filter of the filter button's.
  EXPECT_EQ(f.main().cmdFilter.Caption(), "FILTER: OFF");
}

TEST(QueueFilter, QuickButtonsSetTheirRangeOrTypeAndRefresh) {
  QueueSite f;
  Started(f);
  int refreshes = 0;
  f.p().Get<core::StartUpHooks>().runScheduler = [&] {
    ++refreshes;
    queue::RunSchedulerStandIn(f.p());
  };
  frmMain& m = f.main();
  const FilterState& s = f.p().Get<FilterState>();
  struct Case {
    ui::Control* button;
    int on;
    const char* from;
    const char* to;
    Numbers numbers;
  };
  // Today is 03/10/2025.
  // clang-format off
  const Case cases[] = {
      {&m.Picture36, 1, "03/10/2025", "03/10/2025", {"000901"}},
      {&m.Label80, 1, "03/10/2025", "03/17/2025", {"000901", "000902"}},
      {&m.Picture38, 1, "03/10/2025", "03/24/2025", {"000901", "000902", "000904"}},
      {&m.Label82, 1, "01/01/1980", "03/09/2025", {"000903"}},
      {&m.Picture35, 0, "", "", {"000901", "000902", "000903", "000904", "000905"}},
  };
  // clang-format on
  int expectedRefreshes = 0;
  // The order of the cases matters: each click must change the range, because a button that is
  // already on does nothing and would not raise the count. Picture35 comes last and leaves the due
  // filter off for the checks on the types.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->Name());
    Click(*c.button);
    EXPECT_EQ(refreshes, ++expectedRefreshes);
    EXPECT_EQ(s.FilterDueOn, c.on);
    EXPECT_EQ(s.FilterDueFrom, c.from);
    EXPECT_EQ(s.FilterDueTo, c.to);
    EXPECT_EQ(f.Numbers(), c.numbers);
  }
  const ui::Picture on = core::ProgramPicture(f.p(), core::kPicCheckYes);
  EXPECT_TRUE(m.Picture35.GetPicture() == on);
  EXPECT_FALSE(m.Picture39.GetPicture() == on);
  // A button that is on already does nothing.
  Click(m.Label78);
  Click(m.Picture32);
  EXPECT_EQ(refreshes, expectedRefreshes);
  // The work-order types.
  Click(m.Label76);
  EXPECT_EQ(s.FilterWOType, 1);
  EXPECT_EQ(f.Numbers(), (Numbers{"000902", "000903"}));
  EXPECT_TRUE(m.Picture33.GetPicture() == on);
  EXPECT_FALSE(m.Picture32.GetPicture() == on);
  Click(m.Picture34);
  EXPECT_EQ(s.FilterWOType, 2);
  EXPECT_EQ(refreshes, expectedRefreshes + 2);
  queue::SetViewTypes(f.p(), 4);  // keeps the type, still refreshes
  EXPECT_EQ(s.FilterWOType, 2);
  EXPECT_EQ(refreshes, expectedRefreshes + 3);
  EXPECT_EQ(m.cmdFilter.Caption(), "FILTER: ON");
}

TEST(QueueFilter, ResetClearsTheFilterAndOnlyMineFollowsTheOptions) {
  struct Case {
    std::string level;
    const char* byUser;
    const char* adminSeesAll;
    int mine;
  };
  // Level 2 is let off only-mine when ADMINSHOWALL is 1; in the other cases FILTERBYUSER alone
  // decides.
  const Case cases[] = {
      {"1", "1", "1", 1}, {"2", "1", "1", 0}, {"2", "1", "0", 1}, {"1", "0", "0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + c.level + " FILTERBYUSER " + c.byUser + " ADMINSHOWALL " +
                 c.adminSeesAll);
    test::SiteOptions o;
    o.accessLevel = c.level;
    QueueSite f(o);
    f.SetKey("FILTERBYUSER", c.byUser);
    f.SetKey("ADMINSHOWALL", c.adminSeesAll);
    Started(f);
    // The click turns the due filter on and refills the grid, which then holds at least 000901, so
    // there is a row 1 to right-click below. The fields set by hand after it are not followed by a
    // fill before the reset.
    Click(f.main().Picture37);  // 1W
    FilterState& s = f.p().Get<FilterState>();
    s.FilterProjOn = 1;
    s.FilterProject = "PLANT";
    s.FilterWOType = 2;
    s.FilterTaskTypes = {"PM"};
    s.FilterOverOn = true;
    s.FilterAssignTo = "SAM HILL";
    f.driver.ExpectPopup("Reset All Filters");
    ui::testing::ClickCell(f.main().MF1, 1, 0, ui::vbRightButton);
    EXPECT_EQ(s.FilterProjOn, 0);
    EXPECT_EQ(s.FilterProject, "");
    EXPECT_EQ(s.FilterWOType, 0);
    EXPECT_EQ(s.FilterDueOn, 0);
    EXPECT_EQ(s.FilterDueFrom, "");
    EXPECT_FALSE(s.FilterOverOn);
    EXPECT_EQ(s.FilterAssignTo, "");
    // The reset leaves this list as it is. It narrows nothing while FilterTaskTypeOn is off:
    // without only-mine all five orders show, the REPAIR order 000903 among them.
    EXPECT_EQ(s.FilterTaskTypes, (std::vector<std::string>{"PM"}));
    EXPECT_EQ(f.settings().FilterMine, c.mine);
    const ui::Picture on = core::ProgramPicture(f.p(), core::kPicCheckYes);
    EXPECT_TRUE(f.main().Picture32.GetPicture() == on);
    EXPECT_TRUE(f.main().Picture35.GetPicture() == on);
    // Three orders are Ada Byron's by name or class, 000901, 000903 and 000904; five is the whole
    // set.
    EXPECT_EQ(f.Numbers().size(), c.mine ? 3u : 5u);
  }
}

// On the demo site, as a new user would: the project requests, filtered by
// a project whose name holds an apostrophe.
TEST(QueueFilter, TheDemoSitesProjectWithAnApostropheListsItsOrders) {
  queue_test::DemoProgram demo;
  const std::string project = "PLANT MANAGER'S IMPROVEMENTS";
  const Numbers expected = test::Rows(
      demo.qtasks(),
      "SELECT WONum FROM OpenWO WHERE ReqApproval = '0' AND NWOProj = '1' AND Project = ? "
      "ORDER BY Mid(DueOn, 7, 4) & Left(DueOn, 2) & Mid(DueOn, 4, 2), Priority, WONum",
      {project});
  ASSERT_FALSE(expected.empty());
  // Alt+S brings up the project requests, which the query above selects with NWOProj = '1'.
  ui::testing::PressKey(demo.main().MF1, ui::vbKeyS, ui::vbAltMask);
  // The handler is set before the click on cmdFilter because the dialog is modal: it has to be
  // worked and saved while that click is still running.
  demo.driver.OnModalOnce<frmFilter>([&](frmFilter& w) {
    Click(w.chkPrjFilter);
    Pick(w.cboProject, project);
    Click(w.cmdSaveFilter);
  });
  Click(demo.main().cmdFilter);
  EXPECT_EQ(demo.Listed(), expected);
  EXPECT_TRUE(demo.driver.MsgBoxes().empty());
}

}  // namespace
