// The display filter: what each filter and the override let through (values
// with apostrophes included), the quick buttons, the dialog's Save (which
// stores nothing when a check refuses), its lists, the only-mine box and the
// override dialog, and the reset of all filters per access level.
#include <gtest/gtest.h>

#include <functional>

#include "host/host_calendar.h"
#include "host/host_library.h"
#include "queue/filter_state.h"
#include "queue/frmFilter.h"
#include "queue/frmSelClasses.h"
#include "queue/views.h"
#include "queue_site.h"
#include "ui/testing.h"

namespace {

using queue::FilterState;
using queue_test::DayFirst;
using queue_test::Numbers;
using queue_test::QueueSite;
using test::OpenWO;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;

// Five orders whose values the filters tell apart; Ada Byron (the site's
// user, class MECH) also belongs to HVAC.
void AddFilterRows(QueueSite& f) {
  test::Add(f.site, test::uMultiClass{.EmpNo = "0042", .Class = "hvac"});
  f.Add(OpenWO{.WONum = "000901",
               .DueOn = "03/10/2025",
               .RoutNum = "R0001",
               .RoutItem = "PUMP-7",
               .TaskType = "PM",
               .Project = "O'NEIL YARD",
               .Priority = "(2) HIGH",
               .Resp = "0",
               .Class = "MECH",
               .AssignTo = "ADA BYRON",
               .rCat1 = "NORTH",
               .rCat3 = "DAY",
               .WorkList = "NIGHTS"});
  f.Add(OpenWO{.WONum = "000902",
               .DueOn = "03/17/2025",
               .RoutNum = "N/A",
               .RoutItem = "FAN-1",
               .TaskType = "OPERATOR'S ROUND",
               .Project = "PLANT",
               .Priority = "(3) NORMAL",
               .Resp = "1",
               .Class = "ELEC",
               .Contractor = "O'NEIL ELECTRIC",
               .rCat1 = "NORTH",
               .rCat3 = "NIGHT"});
  f.Add(OpenWO{.WONum = "000903",
               .DueOn = "03/09/2025",
               .RoutNum = "N/A",
               .RoutItem = "PUMP-7",
               .TaskType = "REPAIR",
               .Priority = "(2) HIGH",
               .Resp = "1",
               .Class = "HVAC",
               .AssignTo = "SAM HILL",
               .Contractor = "ACME",
               .rCat1 = "SOUTH",
               .rCat3 = "DAY"});
  f.Add(OpenWO{.WONum = "000904",
               .DueOn = "03/24/2025",
               .RoutNum = "R0002",
               .RoutItem = "GEN-2",
               .TaskType = "PM",
               .Project = "PLANT",
               .Priority = "(1) EMERGENCY",
               .Resp = "0",
               .Class = "MECH",
               .AssignTo = "SAM HILL"});
  f.Add(OpenWO{.WONum = "000905",
               .DueOn = "",
               .RoutNum = "R0003",
               .RoutItem = "GEN-2",
               .TaskType = "PM",
               .Resp = "0"});
}

QueueSite& Started(QueueSite& f) {
  f.SetKey("SFIL1", "SORT WORK ORDERS BY NUMBER");
  AddFilterRows(f);
  f.Start();
  return f;
}

TEST(QueueFilter, EachFilterAndTheOverrideNarrowTheQueue) {
  struct Case {
    const char* what;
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
         f.FilterDueOn = 1;
         f.FilterDueFrom = "03/10/2025";
         f.FilterDueTo = "03/17/2025";
       },
       {"000901", "000902"}},
      {"a due bound that is no date", [](FilterState& f, S&) {
         f.FilterDueOn = 1;
         f.FilterDueFrom = "13/45/2025";
         f.FilterDueTo = "03/17/2025";
       },
       {}},
      {"custom categories 1 and 3",
       [](FilterState& f, S&) {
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
      EXPECT_TRUE(f.driver.MsgBoxes().empty());
    }
  }
}

TEST(QueueFilter, TheWorkListBadgeKeepsItsOrders) {
  QueueSite f;
  Started(f);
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

// Runs `act` in the display filter opened from the main window; `act`
// leaves the dialog.
void InDialog(QueueSite& f, std::function<void(frmFilter&)> act) {
  f.driver.OnModalOnce<frmFilter>(act);
  Click(f.main().cmdFilter);
}

TEST(QueueFilter, SaveRefusesAMissingChoiceAndStoresNothing) {
  struct Case {
    const char* message;
    const char* title;
    std::function<void(frmFilter&)> set;
    std::function<ui::Control&(frmFilter&)> focus;
  };
  // Every case first makes the earlier sections valid, so that a Save that
  // stored section by section would store them.
  auto project = [](frmFilter& w) {
    Click(w.chkPrjFilter);
    Pick(w.cboProject, "PLANT");
  };
  // clang-format off
  const Case cases[] = {
      {"Equipment selection has not been made.", "Missing Item",
       [](frmFilter& w) { Click(w.chkFilterItem); }, [](frmFilter& w) -> ui::Control& {
         return w.cboEquipment;
       }},
      {"Contact selection has not been made.", "Missing Item",
       [](frmFilter& w) {
         Click(w.chkFilterItem);
         Click(w.Option3);
       },
       [](frmFilter& w) -> ui::Control& { return w.cboContact; }},
      {"Project selection has not been made.", "Missing Item",
       [](frmFilter& w) {
         Click(w.chkFilterItem);
         Pick(w.cboEquipment, 0);
         Click(w.chkPrjFilter);
       },
       [](frmFilter& w) -> ui::Control& { return w.cboProject; }},
      {"Task Type selection has not been made.", "Missing Item",
       [&](frmFilter& w) {
         project(w);
         Click(w.Check4);
       },
       [](frmFilter& w) -> ui::Control& { return w.cboTaskType; }},
      {"Priority selection has not been made.", "Missing Item",
       [&](frmFilter& w) {
         project(w);
         Click(w.Check4);
         Type(w.cboTaskType, "PM");
         Click(w.chkPriorityFilter);
       },
       [](frmFilter& w) -> ui::Control& { return w.cboPriority; }},
      {"Starting date has not been set.", "Invalid Date",
       [&](frmFilter& w) {
         project(w);
         Click(w.chkFilterDate);
       },
       [](frmFilter& w) -> ui::Control& { return w.Text1; }},
      {"Ending date has not been set.", "Invalid Date",
       [&](frmFilter& w) {
         project(w);
         Click(w.chkFilterDate);
         w.Text1.SetText("03/12/2025");
         w.Text3.SetText("03/12/2025");
       },
       [](frmFilter& w) -> ui::Control& { return w.Text2; }},
      {"Ending date must equal or exceed starting date.", "Invalid Range",
       [&](frmFilter& w) {
         project(w);
         Click(w.Check3);
         Click(w.Option4);
         Click(w.chkFilterDate);
         w.Text1.SetText("03/12/2025");
         w.Text3.SetText("03/12/2025");
         w.Text2.SetText("03/11/2025");
         w.Text4.SetText("03/11/2025");
       },
       [](frmFilter& w) -> ui::Control& { return w.Text2; }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    QueueSite f;
    test::Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "Feed pump", .e_DateRetired = ""});
    Started(f);
    test::Exec(f.site.qtasks(), "INSERT INTO Projects (prjName) VALUES ('PLANT')");
    f.driver.ExpectMsgBox(c.title);
    InDialog(f, [&](frmFilter& w) {
      c.set(w);
      Click(w.cmdSaveFilter);
      EXPECT_TRUE(w.IsLoaded());
      EXPECT_TRUE(c.focus(w).HasFocus());
      Click(w.cmdExitFilter);
    });
    ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
    EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt, c.message);
    EXPECT_EQ(f.driver.MsgBoxes()[0].Buttons, ui::vbOKOnly | ui::vbCritical);
    const FilterState& s = f.p().Get<FilterState>();
    EXPECT_EQ(s.FilterItemType, "");
    EXPECT_EQ(s.FilterProjOn, 0);
    EXPECT_EQ(s.FilterProject, "");
    EXPECT_EQ(s.FilterTaskTypeOn, 0);
    EXPECT_EQ(s.FilterWOType, 0);
    EXPECT_EQ(f.Numbers().size(), 5u);
  }
}

TEST(QueueFilter, SaveStoresEverySectionAndRefills) {
  QueueSite f(DayFirst());
  test::Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "Feed pump", .e_DateRetired = ""});
  Started(f);
  test::Exec(f.site.qtasks(),
             "UPDATE tRoutineHdr SET rHeader = 'AREA', rEnabled = '1' WHERE "
             "rHdrType = '1'");
  test::Exec(f.site.qtasks(), "INSERT INTO tRtLookup1 (tLookup1) VALUES ('NORTH')");
  InDialog(f, [](frmFilter& w) {
    Click(w.chkFilterItem);
    Pick(w.cboEquipment, "PUMP-7 : FEED PUMP");
    Click(w.chkPrjFilter);
    Pick(w.cboProject, "O'NEIL YARD");  // an open order's project the table lacks
    Click(w.chkFilterDate);
    // Day-first boxes, month-first companions, as the pickers leave them.
    w.Text1.SetText("01/03/2025");
    w.Text3.SetText("03/01/2025");
    w.Text2.SetText("31/03/2025");
    w.Text4.SetText("03/31/2025");
    Click(w.Check2);
    Pick(w.Combo1, "NORTH");
    Click(w.Check3);
    Click(w.Option5);
    Click(w.cmdSaveFilter);
  });
  const FilterState& s = f.p().Get<FilterState>();
  EXPECT_EQ(s.FilterItemType, "1");
  EXPECT_EQ(s.FilterItem, "PUMP-7");
  EXPECT_EQ(s.FilterProjOn, 1);
  EXPECT_EQ(s.FilterProject, "O'NEIL YARD");
  EXPECT_EQ(s.FilterDueOn, 1);
  EXPECT_EQ(s.FilterDueFrom, "03/01/2025");
  EXPECT_EQ(s.FilterDueTo, "03/31/2025");
  EXPECT_EQ(s.FilterCatOn, 1);
  EXPECT_EQ(s.FilterCat1, "NORTH");
  EXPECT_EQ(s.FilterWOType, 2);
  EXPECT_EQ(f.Numbers(), (Numbers{"000901"}));
  EXPECT_EQ(f.main().cmdFilter.Caption(), "FILTER: ON");
  const ui::Picture on = core::ProgramPicture(f.p(), core::kPicCheckYes);
  EXPECT_TRUE(f.main().Picture34.GetPicture() == on);  // SCHED
  // Opening again shows the range in the host's format.
  InDialog(f, [](frmFilter& w) {
    EXPECT_EQ(w.chkFilterDate.Value(), ui::vbChecked);
    EXPECT_EQ(w.Text1.Text(), "01/03/2025");
    EXPECT_EQ(w.Text3.Text(), "03/01/2025");
    EXPECT_EQ(w.cboEquipment.Text(), "PUMP-7 : Feed pump");
    EXPECT_TRUE(w.Option5.Value());
    Click(w.cmdExitFilter);
  });
  // After "ALL" in the purview the due-date box opens unchecked. Save left
  // the purview's "ALL" on, and a button that is on does nothing.
  Click(f.main().Picture35);
  EXPECT_EQ(f.p().Get<FilterState>().FilterDueOn, 1);
  Click(f.main().Picture36);
  Click(f.main().Picture35);
  InDialog(f, [](frmFilter& w) {
    EXPECT_EQ(w.chkFilterDate.Value(), ui::vbUnchecked);
    EXPECT_EQ(w.Text1.Text(), "");
    Click(w.cmdExitFilter);
  });
}

TEST(QueueFilter, OneTaskTypeWinsOverSeveralChosenBefore) {
  QueueSite f;
  Started(f);
  for (const char* t : {"PM", "REPAIR", "OPERATOR'S ROUND"}) {
    test::Exec(f.site.qtasks(), "INSERT INTO tType (TaskType) VALUES (?)", {t});
  }
  const FilterState& s = f.p().Get<FilterState>();
  InDialog(f, [&](frmFilter& w) {
    Click(w.Check4);
    Click(w.cmdTaskTypeMulti);
    EXPECT_TRUE(w.picLargeList.Visible());
    Pick(w.lstTaskTypeList, "REPAIR");
    Pick(w.lstTaskTypeList, "OPERATOR'S ROUND");
    Click(w.Command4);
    // Taken at once.
    EXPECT_EQ(s.FilterTaskTypes, (std::vector<std::string>{"REPAIR", "OPERATOR'S ROUND"}));
    EXPECT_FALSE(w.cboTaskType.Enabled());
    EXPECT_FALSE(w.picLargeList.Visible());
    Click(w.cmdSaveFilter);
  });
  EXPECT_EQ(s.FilterTaskTypeOn, 1);
  EXPECT_EQ(s.FilterTaskType, "");
  EXPECT_EQ(f.Numbers(), (Numbers{"000902", "000903"}));
  InDialog(f, [&](frmFilter& w) {
    Click(w.cmdTaskTypeMulti);
    EXPECT_TRUE(w.lstTaskTypeList.Selected(w.lstTaskTypeList.FindExact("REPAIR")));
    EXPECT_FALSE(w.lstTaskTypeList.Selected(w.lstTaskTypeList.FindExact("PM")));
    Click(w.cmdCloseMulti);
    Type(w.cboTaskType, "PM");
    Click(w.cmdSaveFilter);
  });
  EXPECT_EQ(s.FilterTaskType, "PM");
  EXPECT_TRUE(s.FilterTaskTypes.empty());
  EXPECT_EQ(f.Numbers(), (Numbers{"000901", "000904", "000905"}));
}

TEST(QueueFilter, TheOnlyMineBoxFollowsTheRightsAndEndsTheOverride) {
  struct Case {
    std::string level;
    bool viewMine;
    bool mayChange;
    bool overrideButton;
  };
  const Case cases[] = {
      {"1", false, false, false}, {"1", true, true, false}, {"2", false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + c.level + (c.viewMine ? " with VIEWMINE" : ""));
    test::SiteOptions o;
    o.accessLevel = c.level;
    QueueSite f(o);
    f.SetKey("FILTERBYUSER", "1");
    f.SetKey("VIEWMINE", c.viewMine ? "1" : "0");
    f.SetRights("0000001000000000");
    Started(f);
    FilterState& s = f.p().Get<FilterState>();
    s.FilterOverOn = true;
    s.FilterAssignTo = "SAM HILL";
    InDialog(f, [&](frmFilter& w) {
      EXPECT_EQ(w.Check1.Value(), ui::vbChecked);
      EXPECT_EQ(w.Picture5.Enabled(), c.mayChange);
      EXPECT_EQ(w.cmdOverClass.Visible(), c.overrideButton);
      Click(w.Command1);  // clear: only-mine stays where it may not change
      EXPECT_EQ(w.Check1.Value(), c.mayChange ? ui::vbUnchecked : ui::vbChecked);
      Click(w.cmdExitFilter);
    });
    // Unchecking ended the override at once, though nothing was saved.
    EXPECT_EQ(s.FilterOverOn, !c.mayChange);
    EXPECT_EQ(f.settings().FilterMine, 1);
  }
}

TEST(QueueFilter, ResetClearsTheFilterAndOnlyMineFollowsTheOptions) {
  struct Case {
    std::string level;
    const char* byUser;
    const char* adminSeesAll;
    int mine;
  };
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
    EXPECT_EQ(s.FilterTaskTypes, (std::vector<std::string>{"PM"}));
    EXPECT_EQ(f.settings().FilterMine, c.mine);
    const ui::Picture on = core::ProgramPicture(f.p(), core::kPicCheckYes);
    EXPECT_TRUE(f.main().Picture32.GetPicture() == on);
    EXPECT_TRUE(f.main().Picture35.GetPicture() == on);
    EXPECT_EQ(f.Numbers().size(), c.mine ? 3u : 5u);
  }
}

TEST(QueueFilter, TheDialogsListsComeFromTheirTables) {
  QueueSite f;
  test::Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "Feed pump", .e_DateRetired = ""});
  test::Add(f.site, test::Equip{.e_ID = "OLD-1", .e_Desc = "Old", .e_DateRetired = "01/01/2020"});
  test::Add(f.site, test::qItems{.Item = "s-9", .Desc = "Seal kit"});
  test::Add(f.site, test::Listing{.Company_Name = "o'neil electric "});
  Started(f);
  test::Exec(f.site.qtasks(), "INSERT INTO Projects (prjName) VALUES ('PLANT')");
  test::Exec(f.site.qtasks(), "INSERT INTO tType (TaskType) VALUES ('pm ')");
  test::Exec(f.site.qtasks(), "INSERT INTO tRtLookup2 (tLookup2) VALUES ('HIGH')");
  test::Exec(f.site.qtasks(),
             "UPDATE tRoutineHdr SET rHeader = ' CRITICALITY ', rEnabled = '1' "
             "WHERE rHdrType = '2'");
  queue::LoadFilterLists(f.p());
  frmFilter& w = f.p().Form<frmFilter>();
  using queue_test::Entries;
  using V = std::vector<std::string>;
  EXPECT_EQ(Entries(w.cboEquipment), (V{"PUMP-7 : FEED PUMP"}));
  EXPECT_EQ(Entries(w.cboInventory), (V{"S-9 : SEAL KIT"}));
  EXPECT_EQ(Entries(w.cboContact), (V{"O'NEIL ELECTRIC"}));
  EXPECT_EQ(Entries(w.cboProject), (V{"PLANT", "O'NEIL YARD"}));
  EXPECT_EQ(Entries(w.cboTaskType), (V{"", "PROJECT", "pm"}));  // PROJECT: the upgrade's
  EXPECT_EQ(Entries(w.lstTaskTypeList), (V{"PROJECT", "PM"}));
  EXPECT_EQ(Entries(w.Combo2), (V{"", "HIGH"}));
  EXPECT_EQ(w.Label3.Caption(), "CRITICALITY:");
  EXPECT_EQ(w.Label3.ForeColor(), 0x800000u);
  EXPECT_TRUE(w.Combo2.Enabled());
  EXPECT_EQ(w.Label2.Caption(), "(Disabled Category)");
  EXPECT_EQ(w.Label2.ForeColor(), 0x808080u);
  EXPECT_FALSE(w.Combo1.Enabled());
  EXPECT_TRUE(w.Check2.Enabled());
  // Without one category in use the box cannot be checked.
  test::Exec(f.site.qtasks(), "UPDATE tRoutineHdr SET rEnabled = '0'");
  w.Check2.SetValue(ui::vbChecked);
  queue::LoadFilterLists(f.p());
  EXPECT_EQ(w.Check2.Value(), ui::vbUnchecked);
  EXPECT_FALSE(w.Check2.Enabled());
  EXPECT_FALSE(w.Label6.Enabled());
  ui::Unload(w);
}

TEST(QueueFilter, ThePickersFillBothEndsOfTheRange) {
  QueueSite f;
  Started(f);
  InDialog(f, [&](frmFilter& w) {
    Click(w.chkFilterDate);
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      EXPECT_EQ(c.txtDate.Text(), "3/10/2025");  // today
      c.txtDate.SetText("3/12/2025");
      Click(c.cmdOK);
    });
    ui::testing::PressKey(w.Text1, ui::vbKeyF2);
    EXPECT_EQ(w.Text1.Text(), "03/12/2025");
    EXPECT_EQ(w.Text2.Text(), "03/12/2025");  // the empty end took it too
    EXPECT_EQ(w.Text4.Text(), "03/12/2025");
    f.driver.OnModalOnce<host::HostCalendarForm>([](host::HostCalendarForm& c) {
      EXPECT_EQ(c.txtDate.Text(), "3/12/2025");  // the end's own date
      c.txtDate.SetText("3/20/2025");
      Click(c.cmdOK);
    });
    Click(w.Command3);
    EXPECT_EQ(w.Text1.Text(), "03/12/2025");
    EXPECT_EQ(w.Text4.Text(), "03/20/2025");
    f.driver.OnModalOnce<host::HostCalendarForm>(
        [](host::HostCalendarForm& c) { Click(c.cmdCancel); });
    Click(w.Command29);
    EXPECT_EQ(w.Text3.Text(), "03/12/2025");
    Click(w.cmdSaveFilter);
  });
  EXPECT_EQ(f.p().Get<FilterState>().FilterDueTo, "03/20/2025");
  EXPECT_EQ(f.Numbers(), (Numbers{"000902"}));
}

// A host library whose date picker fails.
class BrokenCalendar : public host::HostLibraryStandIn {
 public:
  using HostLibraryStandIn::HostLibraryStandIn;
  std::string qLoadCal(int) override { throw vb::Error(438); }
};

TEST(QueueFilter, ACalendarThatFailsIsReportedWithItsPickersCode) {
  test::SiteOptions o;
  o.retryCount = "2";
  QueueSite f(o);
  Started(f);
  f.p().Automation().Register("Qivolib.clsQivo", [&] {
    return std::make_unique<BrokenCalendar>(f.site.sharedProfile(), &f.driver);
  });
  f.driver.ExpectMsgBox("PV221 : DLL Call Failure");
  f.driver.ExpectMsgBox("PV222 : DLL Call Failure");
  InDialog(f, [](frmFilter& w) {
    Click(w.chkFilterDate);
    Click(w.Command29);
    Click(w.Command3);
    EXPECT_EQ(w.Text1.Text(), "");
    Click(w.cmdExitFilter);
  });
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt.find("Could not invoke calendar. \r\n"), 0u);
}

TEST(QueueFilter, TheOverrideDialogListsAppliesAndClears) {
  QueueSite f;
  test::Add(f.site, test::EMPS{.EmpNo = "7", .EmpName = "Sam Hill"});
  test::Add(f.site, test::uClass{.Class = "mech"});
  test::Add(f.site, test::Listing{.Company_Name = "Acme"});
  test::Add(f.site, test::WOC{.WONum = "000001",
                              .Class = "PAINT",
                              .AssignTo = "ZED",
                              .Contractor = "O'NEIL ELECTRIC",
                              .ClosedBy = "SAM HILL"});
  Started(f);
  FilterState& s = f.p().Get<FilterState>();
  s.FilterOverOn = true;
  s.FilterAssignTo = "SAM HILL";
  s.FilterContractors = queue::kAllContractors;
  s.FilterClasses = {"HVAC"};
  f.settings().FilterMine = 1;  // the override button works with only-mine on
  f.driver.OnModalOnce<frmSelClasses>([&](frmSelClasses& w) {
    using queue_test::Entries;
    using V = std::vector<std::string>;
    // Users of EMPS, then those only history knows; classes of the three
    // files once; contractors of the contact add-in, then history's.
    const V users = Entries(w.Combo2);
    ASSERT_GE(users.size(), 3u);
    EXPECT_EQ(users.front(), "");
    EXPECT_EQ(users.back(), "ZED");
    EXPECT_EQ(Entries(w.List1), (V{"MECH", "ELEC", "HVAC", "PAINT"}));
    EXPECT_EQ(Entries(w.Combo1), (V{queue::kAllContractors, "", "ACME", "O'NEIL ELECTRIC"}));
    // Preselected from the state.
    EXPECT_EQ(w.Combo2.Text(), "SAM HILL");
    EXPECT_EQ(w.Combo1.Text(), queue::kAllContractors);
    EXPECT_TRUE(w.List1.Selected(2));
    // A contractor puts the user back on blank, a user the contractor on all.
    Pick(w.Combo1, "O'NEIL ELECTRIC");
    EXPECT_EQ(w.Combo2.Text(), "");
    Pick(w.Combo2, "ZED");
    EXPECT_EQ(w.Combo1.Text(), queue::kAllContractors);
    Pick(w.Combo1, "O'NEIL ELECTRIC");
    Click(w.Command9);  // invert: all but HVAC
    Click(w.Command3);
  });
  f.driver.OnModalOnce<frmFilter>([](frmFilter& w) {
    Click(w.cmdOverClass);
    Click(w.cmdExitFilter);
  });
  Click(f.main().cmdFilter);
  EXPECT_TRUE(s.FilterOverOn);
  EXPECT_EQ(s.FilterAssignTo, "");
  EXPECT_EQ(s.FilterContractors, "O'NEIL ELECTRIC");
  EXPECT_EQ(s.FilterClasses, (std::vector<std::string>{"MECH", "ELEC", "PAINT"}));
  f.Fill();
  EXPECT_EQ(f.Numbers(), (Numbers{"000901", "000902", "000904"}));
  // Cleared and applied: nobody named ends the override.
  f.driver.OnModalOnce<frmSelClasses>([](frmSelClasses& w) {
    Click(w.Command1);
    Pick(w.Combo1, 1);  // the blank contractor
    Click(w.Command3);
  });
  f.driver.OnModalOnce<frmFilter>([](frmFilter& w) {
    Click(w.cmdOverClass);
    Click(w.cmdExitFilter);
  });
  Click(f.main().cmdFilter);
  EXPECT_FALSE(s.FilterOverOn);
  EXPECT_TRUE(s.FilterClasses.empty());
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
  ui::testing::PressKey(demo.main().MF1, ui::vbKeyS, ui::vbAltMask);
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
