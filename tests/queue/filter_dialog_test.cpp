// The display filter's dialogs: Save (which stores nothing when a check
// refuses, and the due range month first), the task types chosen several at
// once, the only-mine box, the lists, the date pickers and the override
// dialog.
#include <gtest/gtest.h>

#include <functional>

#include "host/host_calendar.h"
#include "host/host_library.h"
#include "queue/filter_state.h"
#include "queue/frmFilter.h"
#include "queue/frmSelClasses.h"
#include "queue_site.h"
#include "ui/testing.h"

namespace {

using queue::FilterState;
using queue_test::DayFirst;
using queue_test::Numbers;
using queue_test::QueueSite;
using queue_test::Started;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;

// Runs `act` in the display filter opened from the main window; `act`
// leaves the dialog.
void InDialog(QueueSite& f, std::function<void(frmFilter&)> act) {
  // The handler is set before the click because cmdFilter opens the dialog modally: the click
  // comes back only after `act` has run. An `act` that neither saves nor exits would leave the
  // dialog open.
  f.driver.OnModalOnce<frmFilter>(act);
  Click(f.main().cmdFilter);
}

// Each case runs on a fresh site, leaves one section at fault and presses Save. The refusal has to
// show one box, keep the dialog open with the focus in the control at fault, and leave the stored
// filter at its defaults with the queue unfiltered.
TEST(QueueFilterDialog, SaveRefusesAMissingChoiceAndStoresNothing) {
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
         // With chkFilterItem alone Save asks for equipment, as in the case above. Option3 turns
         // the item section to contacts, so both the message and the focus move to the contact
         // box.
         Click(w.chkFilterItem);
         Click(w.Option3);
       },
       [](frmFilter& w) -> ui::Control& { return w.cboContact; }},
      {"Project selection has not been made.", "Missing Item",
       [](frmFilter& w) {
         Click(w.chkFilterItem);
         // Entry 0 is PUMP-7, the one piece of equipment the loop adds. The item section is valid
         // then, and FilterItemType must still be empty after the project check has refused.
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
         // Text3 is the month-first companion of Text1. A picker fills both boxes, so a test that
         // sets the text directly has to set both as well.
         w.Text1.SetText("03/12/2025");
         w.Text3.SetText("03/12/2025");
       },
       [](frmFilter& w) -> ui::Control& { return w.Text2; }},
      {"Ending date must equal or exceed starting date.", "Invalid Range",
       [&](frmFilter& w) {
         project(w);
         // Fills the section behind FilterWOType, which has to stay 0 because the range check
         // refuses. The range runs one day backwards, from 03/12 to 03/11.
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
    // One box, since Save stops at the first check that refuses. ASSERT keeps the index below from
    // reading an empty list when no box came up.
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

// Several sections are saved together, then read back from the state and from a reopened dialog.
// The host shows days first here, so mixing up the shown date and the stored one changes the
// result.
TEST(QueueFilterDialog, SaveStoresEverySectionAndRefills) {
  QueueSite f(DayFirst());
  test::Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "Feed pump", .e_DateRetired = ""});
  Started(f);
  // Combo1 is enabled only while category header 1 is in use, so the header is switched on before
  // the dialog opens and loads its lists.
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
  // Only the part before the colon is stored: "PUMP-7 : FEED PUMP" becomes PUMP-7.
  EXPECT_EQ(s.FilterItem, "PUMP-7");
  EXPECT_EQ(s.FilterProjOn, 1);
  EXPECT_EQ(s.FilterProject, "O'NEIL YARD");
  EXPECT_EQ(s.FilterDueOn, 1);
  // The stored range comes from the companions Text3 and Text4. Taken from the shown box,
  // 01/03/2025 would read as January 3 in month-first order and not as March 1.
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
    // The list offered the description in capitals, but the reopened box shows it as the record
    // has it. The text is therefore built again from the stored ID and not kept from the pick.
    EXPECT_EQ(w.cboEquipment.Text(), "PUMP-7 : Feed pump");
    EXPECT_TRUE(w.Option5.Value());
    Click(w.cmdExitFilter);
  });
  // After "ALL" in the purview the due-date box opens unchecked. Save left
  // the purview's "ALL" on, and a button that is on does nothing.
  Click(f.main().Picture35);
  EXPECT_EQ(f.p().Get<FilterState>().FilterDueOn, 1);
  // Picture36 moves the purview off "ALL", which makes the next click on Picture35 a real change.
  // The click before it left FilterDueOn at 1; this one switches the due range off for the
  // reopened dialog.
  Click(f.main().Picture36);
  Click(f.main().Picture35);
  InDialog(f, [](frmFilter& w) {
    EXPECT_EQ(w.chkFilterDate.Value(), ui::vbUnchecked);
    EXPECT_EQ(w.Text1.Text(), "");
    Click(w.cmdExitFilter);
  });
}

// A single type and a list of types exclude each other in the state: choosing several leaves
// FilterTaskType empty, and saving a single one empties FilterTaskTypes. With several chosen, the
// queue lists the orders that have either type.
TEST(QueueFilterDialog, OneTaskTypeWinsOverSeveralChosenBefore) {
  QueueSite f;
  Started(f);
  for (const char* t : {"PM", "REPAIR", "OPERATOR'S ROUND"}) {
    test::Exec(f.site.qtasks(), "INSERT INTO tType (TaskType) VALUES (?)", {t});
  }
  // A reference to the live state, so the check inside the handler sees what Command4 stores
  // before Save is pressed.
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
    // Save accepts the empty single type here: the types chosen in the list count as the
    // selection, so the check for a missing task type does not refuse.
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

TEST(QueueFilterDialog, TheOnlyMineBoxFollowsTheRightsAndEndsTheOverride) {
  struct Case {
    std::string level;
    bool viewMine;
    bool mayChange;
    bool overrideButton;
  };
  // Level 1 may change the box only with VIEWMINE on. Level 2 may change it without that key, and
  // is the one case here that gets the override button.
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
    // The setting still says 1 even where the box was unchecked. The box itself waits for Save,
    // unlike the end of the override.
    EXPECT_EQ(f.settings().FilterMine, 1);
  }
}

TEST(QueueFilterDialog, TheDialogsListsComeFromTheirTables) {
  QueueSite f;
  test::Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "Feed pump", .e_DateRetired = ""});
  test::Add(f.site, test::Equip{.e_ID = "OLD-1", .e_Desc = "Old", .e_DateRetired = "01/01/2020"});
  test::Add(f.site, test::qItems{.Item = "s-9", .Desc = "Seal kit"});
  test::Add(f.site, test::Listing{.Company_Name = "o'neil electric "});
  Started(f);
  test::Exec(f.site.qtasks(), "INSERT INTO Projects (prjName) VALUES ('PLANT')");
  // The trailing blank is dropped in both task type lists, but the case differs: cboTaskType keeps
  // "pm" while lstTaskTypeList shows "PM".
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
  // Unlike cboTaskType, this list has no blank entry. Types found only on open orders, such as
  // REPAIR, are added to neither list, whereas the project list does take in the projects of open
  // orders.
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
  // The box is checked first so that the reload has something to undo. A check left on a disabled
  // box would stay on with no way for the user to remove it.
  w.Check2.SetValue(ui::vbChecked);
  queue::LoadFilterLists(f.p());
  EXPECT_EQ(w.Check2.Value(), ui::vbUnchecked);
  EXPECT_FALSE(w.Check2.Enabled());
  EXPECT_FALSE(w.Label6.Enabled());
  ui::Unload(w);
}

// The calendar opens on today for an empty end and on the end's own date otherwise. Accepting a
// date fills the shown box and its companion with leading zeros: 3/12/2025 becomes 03/12/2025.
TEST(QueueFilterDialog, ThePickersFillBothEndsOfTheRange) {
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
    // A cancelled calendar must leave the start at 03/12, neither blanking it nor taking over the
    // end's date.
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
  // Only this call is overridden, so the rest of the library works as usual and the failure can
  // come from the calendar alone.
  std::string qLoadCal(int) override { throw vb::Error(438); }
};

TEST(QueueFilterDialog, ACalendarThatFailsIsReportedWithItsPickersCode) {
  test::SiteOptions o;
  o.retryCount = "2";
  QueueSite f(o);
  Started(f);
  f.p().Automation().Register("Qivolib.clsQivo", [&] {
    return std::make_unique<BrokenCalendar>(f.site.sharedProfile(), &f.driver);
  });
  // The titles follow the clicks below: Command29 picks the start and reports PV221, Command3
  // picks the end and reports PV222.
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

// Two modal dialogs are nested here, each with its own handler set before the click that opens it.
// What the override dialog applies goes straight into the state, so it holds although the filter
// dialog is left by Exit and not by Save.
TEST(QueueFilterDialog, TheOverrideDialogListsAppliesAndClears) {
  QueueSite f;
  test::Add(f.site, test::EMPS{.EmpNo = "7", .EmpName = "Sam Hill"});
  test::Add(f.site, test::uClass{.Class = "mech"});
  test::Add(f.site, test::Listing{.Company_Name = "Acme"});
  // A history row that gives each list of the override dialog a last entry: PAINT for the classes,
  // ZED for the users and O'NEIL ELECTRIC for the contractors.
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
    // Picked once more so that the contractor, and not ZED, is what gets applied. FilterAssignTo
    // must therefore come out empty.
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
  // With a blank user, a blank contractor and no class there is nothing left to override with, so
  // applying switches the override off and does not keep an empty one.
  EXPECT_FALSE(s.FilterOverOn);
  EXPECT_TRUE(s.FilterClasses.empty());
}

// Lists that cannot be read are reported with their dialog's code, and the
// dialog still opens.
TEST(QueueFilterDialog, ListsThatCannotBeReadAreReported) {
  struct Case {
    const char* title;
    // Runs after the site has started, so start-up still finds the table and the dialog's own read
    // is the one that fails.
    std::function<void(QueueSite&)> breakTable;
    std::function<void(QueueSite&)> open;
  };
  const Case cases[] = {
      {"PV243 : Retrieval Failure",
       [](QueueSite& f) { test::Exec(f.site.qtasks(), "DROP TABLE tType"); },
       [](QueueSite& f) {
         f.driver.OnModalOnce<frmFilter>([](frmFilter& w) { Click(w.cmdExitFilter); });
         Click(f.main().cmdFilter);
       }},
      {"PV328 : Retrieval Failure",
       [](QueueSite& f) { test::Exec(f.site.userDbFolder() / "q_udat.mdb", "DROP TABLE uClass"); },
       [](QueueSite& f) {
         f.driver.OnModalOnce<frmSelClasses>([](frmSelClasses& w) { Click(w.Command15); });
         f.p().Form<frmSelClasses>().Show(ui::vbModal);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::SiteOptions o;
    o.retryCount = "2";
    QueueSite f(o);
    Started(f);
    c.breakTable(f);
    f.driver.ExpectMsgBox(c.title);
    c.open(f);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt.find("Could not retrieve data from database."), 0u);
  }
}

}  // namespace
