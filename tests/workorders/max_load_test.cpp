// The zoom and edit loaders on the demo site: each kind of order in each
// mode and access level, the estimate's rules, the guards, a failed read,
// the window's own Edit command, the assignment lists and the window's
// layout and registry value.
#include <gtest/gtest.h>

#include "core/option_store.h"
#include "core/picklists.h"
#include "core/registry.h"
#include "core/rights.h"
#include "max_site.h"
#include "support/site.h"
#include "workorders/zoom_window.h"

namespace max_test {
namespace {

// The order commands enabled, by name, in a fixed order.
std::string Commands(const frmMax& f) {
  const std::pair<const char*, const ui::CommandButton*> buttons[] = {
      {"edit", &f.Command11},    {"close", &f.Command18}, {"skip", &f.Command19},
      {"delete", &f.Command8},   {"log", &f.Command2},    {"print", &f.Command17},
      {"costs", &f.Command15},   {"save", &f.Command21},  {"due", &f.Command29},
      {"schedule", &f.Command4}, {"reports", &f.Command7}};
  std::string s;
  for (const auto& [name, b] : buttons)
    if (b->Enabled()) s += (s.empty() ? "" : " ") + std::string(name);
  return s;
}

// The panels enabled and the entry fields unlocked.
std::string Editable(const frmMax& f) {
  std::string s = std::string(f.Picture6.Enabled() ? "resp " : "") +
                  (f.Picture9.Enabled() ? "times " : "") + (f.Picture10.Enabled() ? "prio " : "");
  const std::pair<const char*, const ui::TextBox*> boxes[] = {
      {"1", &f.Text1}, {"2", &f.Text2},   {"3", &f.Text3},   {"4", &f.Text4},   {"5", &f.Text5},
      {"6", &f.Text6}, {"10", &f.Text10}, {"11", &f.Text11}, {"12", &f.Text12}, {"13", &f.Text13}};
  s += "open:";
  for (const auto& [name, b] : boxes)
    if (!b->Locked()) s += std::string(" ") + name;
  return s;
}

// Responsibility and times as shown.
std::string Fields(const frmMax& f) {
  return f.Label6.Caption() + f.Combo1.Text() + "|" + f.Combo4.Text() + "|" + f.Text6.Text() + "|" +
         f.Text4.Text() + ":" + f.Text5.Text() + "|" + f.Text11.Text() + ":" + f.Text10.Text() +
         "|" + f.Text12.Text() + ":" + f.Text13.Text() + "|" + f.Label26.Caption();
}

// The edit pictures shown.
std::string Editors(const frmMax& f) {
  std::string s;
  const std::pair<const char*, const ui::PictureBox*> pics[] = {
      {"title", &f.picTitleEdit},  {"type", &f.picTypeEdit},  {"item", &f.Picture17},
      {"requester", &f.Picture20}, {"history", &f.Picture12}, {"multi", &f.picMulti}};
  for (const auto& [name, p] : pics)
    if (p->Visible()) s += (s.empty() ? "" : " ") + std::string(name);
  return s;
}

enum class Mode { Zoom, Edit };

struct LoadCase {
  const char* wo;
  Mode mode;
  const char* level;
  std::initializer_list<int> rights;
  const char* caption;
  const char* commands;
  const char* editable;
  const char* fields;
  const char* editors;
};

const char* kPress = "P2L3-PRESS-03 : STAMPING PRESS 03 - ARLEN PRESSWORKS";

TEST(ZoomLoad, EachKindInEachModeAndAccessLevel) {
  const std::string inHouse =
      std::string("Assigned To:MECHANIC|FELIX MARSH|1|1:30|0:15|1:0|") + kPress;
  const LoadCase cases[] = {
      {kInHouse,
       Mode::Zoom,
       "2",
       {},
       "Work Order Zoom",
       "edit close skip delete log print costs reports",
       "open:",
       inHouse.c_str(),
       "history"},
      {kInHouse,
       Mode::Zoom,
       "1",
       {7, 9, 15},
       "Work Order Zoom",
       "edit skip delete log print reports",
       "open:",
       inHouse.c_str(),
       "history"},
      {kInHouse,
       Mode::Zoom,
       "1",
       {},
       "Work Order Zoom",
       "skip log print",
       "open:",
       inHouse.c_str(),
       "history"},
      {kInHouse, Mode::Zoom, "0", {}, "Work Order Zoom", "", "open:", inHouse.c_str(), "history"},
      {kInHouse,
       Mode::Zoom,
       "0",
       {12, 16},
       "Work Order Zoom",
       "print costs",
       "open:",
       inHouse.c_str(),
       "history"},
      // Individual logging (the demo's) keeps worked time, downtime and the
      // log text locked in edit mode.
      {kInHouse,
       Mode::Edit,
       "2",
       {},
       "Work Order Zoom (Edit Mode)",
       "costs save due schedule reports",
       "resp times prio open: 1 2 6 12 13",
       inHouse.c_str(),
       "title type item requester history"},
      // The demo's maintenance manager approves requests: the due date opens.
      {kInHouse,
       Mode::Edit,
       "1",
       {7},
       "Work Order Zoom (Edit Mode)",
       "save due schedule",
       "resp times prio open: 1 2 6 12 13",
       inHouse.c_str(),
       "title type item requester history"},
      {kContracted,
       Mode::Zoom,
       "2",
       {},
       "Work Order Zoom",
       "edit close skip delete log print costs reports",
       "open:",
       "Contractor: |CLEARFLOW HVAC|N/A|0:0|0:0|2:0|P2L1-OVEN-01-TC : TEMPERATURE CONTROLLER",
       "history"},
      // A generated order offers no item or requester editor.
      {kGenerated,
       Mode::Edit,
       "2",
       {},
       "Work Order Zoom (Edit Mode)",
       "costs save due schedule reports",
       "resp times prio open: 1 2 6 12 13",
       "Assigned To:MECHANIC|FELIX MARSH|1|0:20|0:0|0:0|P2L3-PRESS-03 : STAMPING PRESS 03 - "
       "ARLEN PRESSWORKS",
       "title type history"},
      // A multi-item order: the banner, the item in blue, no item history,
      // the responsibility panel off in both modes.
      {kMulti,
       Mode::Edit,
       "2",
       {},
       "Work Order Zoom (Edit Mode)",
       "costs save due schedule reports",
       "times prio open: 1 2 6 12 13",
       "Assigned To:MECHANIC||1|0:0|0:0|1:0|MULTIPLE ITEM TASK",
       "title type multi"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(std::string(c.wo) + (c.mode == Mode::Zoom ? " zoom " : " edit ") + c.level);
    MaxSite f;
    f.Access(c.level, c.rights);
    core::ApplyRights(f.p());
    bool shown = false;
    auto check = [&](frmMax& w) {
      shown = true;
      EXPECT_EQ(w.Caption(), c.caption);
      EXPECT_EQ(Commands(w), c.commands);
      EXPECT_EQ(Editable(w), c.editable);
      EXPECT_EQ(Fields(w), c.fields);
      EXPECT_EQ(Editors(w), c.editors);
      EXPECT_EQ(w.Label9.Caption(), c.wo);
      EXPECT_EQ(w.Text1.Text(), f.main().Text1.Text());
    };
    if (c.mode == Mode::Zoom) {
      f.Zoom(c.wo, check);
    } else {
      f.Edit(c.wo, check);
    }
    EXPECT_TRUE(shown);
  }
}

TEST(ZoomLoad, TheWindowTakesThePanesDatesTextsAndCompletion) {
  MaxSite f;
  f.Zoom(kInHouse, [&](frmMax& w) {
    EXPECT_EQ(w.Label23.Caption(), "03/03/2025");
    EXPECT_EQ(w.Label28.Caption(), "03/14/2025");
    EXPECT_EQ(w.Label50.Caption(), "03/12/2025");
    EXPECT_EQ(w.Text9.Text(), "03/14/2025");
    EXPECT_EQ(w.Text14.Text(), "03/12/2025");
    EXPECT_EQ(w.Text8.Text(), "03/03/2025");
    EXPECT_EQ(w.Text7.Text(), f.main().Text6.Text());
    EXPECT_EQ(w.Label41.Caption(), "NORA GRANT");
    EXPECT_EQ(w.Label43.Caption(), "X214");
    EXPECT_EQ(w.Label16.Caption(), "N/A");
    EXPECT_EQ(w.Combo2.Text(), "(3) NORMAL");
    // 90 minutes on a 60-minute estimate.
    EXPECT_EQ(w.Label30.Caption(), " 150% ");
    EXPECT_EQ(w.Label30.BackColor(), ui::RGB(200, 0, 0));
    EXPECT_EQ(w.Picture19.Left(), 0);
    EXPECT_EQ(w.Label40.Caption(), "You have exceeded the time estimated for this task.");
    EXPECT_EQ(w.Text2.Text(), "Lock out the press.");
    EXPECT_TRUE(w.picAuditHist.Visible());
    EXPECT_EQ(w.cmdReminder.Left(), 1620);
    // Only the work instructions show; the unload sets EmpListBusy back.
    EXPECT_TRUE(w.Picture23.Visible());
    EXPECT_FALSE(w.Picture7.Visible());
    f.p().Get<core::PickLists>().EmpListBusy = 1;
  });
  EXPECT_FALSE(f.p().Visible<frmMax>());
  EXPECT_EQ(f.p().Get<core::PickLists>().EmpListBusy, 0);
  EXPECT_EQ(f.calls, (Strings{"unload close", "unload mi"}));
  EXPECT_EQ(f.main().MF1.TextMatrix(f.main().MF1.Row(), 0), kInHouse);
}

TEST(ZoomLoad, EstimateRulesAndHiddenEstimates) {
  {
    // An empty estimate shows 0 hours and 0 minutes; a long number moves
    // the reminder button.
    MaxSite f;
    f.Edit(kGenerated, [](frmMax& w) {
      EXPECT_EQ(w.Text12.Text() + ":" + w.Text13.Text(), "0:0");
      EXPECT_EQ(w.Label30.Caption(), " 0% ");
      EXPECT_EQ(w.Label40.Caption(), "Cumulative work time is below estimate.");
    });
    f.Zoom(kLongNumber, [](frmMax& w) { EXPECT_EQ(w.cmdReminder.Left(), 1990); });
  }
  for (Mode mode : {Mode::Zoom, Mode::Edit}) {
    MaxSite f;
    f.p().EstTimeHidden = true;
    auto check = [](frmMax& w) {
      for (ui::Control* c : std::initializer_list<ui::Control*>{&w.Text12, &w.Text13, &w.Label47,
                                                                &w.Label48, &w.Label34, &w.Label40})
        EXPECT_FALSE(c->Visible()) << c->Name();
    };
    mode == Mode::Zoom ? f.Zoom(kInHouse, check) : f.Edit(kInHouse, check);
  }
}

TEST(ZoomLoad, ProjectRequestBoxFollowsTheOptions) {
  struct Case {
    bool on, adminOnly;
    const char* level;
    bool visible, enabled;
  } cases[] = {{true, false, "1", true, true},
               {true, true, "1", true, false},
               {true, true, "2", true, true},
               {false, false, "2", false, true}};
  for (const Case& c : cases) {
    MaxSite f;
    f.Access(c.level, {7});
    f.settings().ProjReqOn = c.on;
    f.settings().ProjReqAdminOnly = c.adminOnly;
    f.Zoom(kInHouse, [&](frmMax& w) {
      EXPECT_EQ(w.Check4.Visible(), c.visible);
      EXPECT_EQ(w.Check4.Enabled(), c.enabled);
      EXPECT_EQ(w.Check4.Value(), ui::vbUnchecked);
    });
  }
  // A project request is listed in the project queue and opens checked.
  MaxSite f;
  queue::SwitchQueue(f.p());
  f.Edit(kProject, [](frmMax& w) {
    EXPECT_EQ(w.Check4.Value(), ui::vbChecked);
    EXPECT_EQ(w.Combo3.Text(), "LINE AUTOMATION");
  });
}

TEST(ZoomLoad, ValuesTheListsLackAreAddedAndShown) {
  MaxSite f;
  test::Exec(f.site.qtasks(),
             "UPDATE OpenWO SET Class = 'RIGGER', Priority = '(5) SHUTDOWN', Project = 'OLD "
             "PROJECT' WHERE WONum = ?",
             {kInHouse});
  f.Edit(kInHouse, [](frmMax& w) {
    EXPECT_EQ(w.Combo1.Text(), "RIGGER");
    EXPECT_EQ(w.Combo2.Text(), "(5) SHUTDOWN");
    EXPECT_EQ(w.Combo3.Text(), "OLD PROJECT");
    EXPECT_EQ(w.Combo4.Text(), "FELIX MARSH");
  });
}

TEST(ZoomLoad, GuardsStopBeforeTheWindowOpens) {
  MaxSite f;
  // On hold with OHLIMIT: no edit; the zoom opens without its Log command.
  f.Select(kOnHold);
  f.driver.ExpectMsgBox("You cannot edit a work order that is on-hold.");
  f.main().Command11.Fire(f.main().Command11.Click);
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid State");
  EXPECT_FALSE(f.p().IfLoaded<frmMax>());
  f.Zoom(kOnHold, [&](frmMax& w) {
    EXPECT_FALSE(w.Command2.Enabled());
    // The window's own Edit refuses it too.
    f.driver.ExpectMsgBox("You cannot edit a work order that is on-hold.");
    Click(w.Command11);
    EXPECT_EQ(w.Caption(), "Work Order Zoom");
  });

  // Removed by another user since the queue was filled.
  f.Select(kInHouse);
  test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = ?", {kInHouse});
  for (ui::CommandButton* b : {&f.main().Command22, &f.main().Command11}) {
    f.driver.ExpectMsgBox(
        "Another user has already closed this work order. Please refresh your "
        "listing.");
    b->Fire(b->Click);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Removed");
  }
  EXPECT_FALSE(f.p().IfLoaded<frmMax>());
}

TEST(ZoomLoad, AFailedReadIsReportedAndLeavesTheWindowUnloaded) {
  MaxSite f;
  f.p().RetryLimit = 2;
  f.Select(kInHouse);
  // The row is there, but the read of its four columns fails.
  test::ExecRaw(f.site.qtasks(), "ALTER TABLE OpenWO RENAME COLUMN NWOProj TO NWOProjGone");
  for (const char* code : {"PV117", "PV115"}) {
    f.driver.ExpectMsgBox(std::string(code) + " : Retrieval Failure");
    ui::CommandButton& b = std::string(code) == "PV117" ? f.main().Command22 : f.main().Command11;
    b.Fire(b.Click);
    EXPECT_FALSE(f.p().IfLoaded<frmMax>()) << code;
    EXPECT_EQ(f.main().MousePointer(), ui::vbDefault);
    EXPECT_NE(f.site.HostLogText().find(std::string("ERROR: ") + code + " : Retrieval Failure"),
              std::string::npos);
  }
  // The next opening starts from the design state.
  test::ExecRaw(f.site.qtasks(), "ALTER TABLE OpenWO RENAME COLUMN NWOProjGone TO NWOProj");
  f.Zoom(kInHouse, [](frmMax& w) { EXPECT_EQ(w.Caption(), "Work Order Zoom"); });
}

TEST(ZoomLoad, TheWindowsOwnEditSwitchesInPlace) {
  MaxSite f;
  f.p().UserInfo.FullName = "Felix Marsh";  // no approver: the due date stays
  f.Access("1", {7});
  core::ApplyRights(f.p());
  f.Zoom(kInHouse, [&](frmMax& w) {
    Click(w.Command11);
    EXPECT_EQ(w.Caption(), "Work Order Zoom (Edit Mode)");
    EXPECT_EQ(Commands(w), "save schedule");
    // The log text is unlocked whatever the logging option.
    EXPECT_EQ(Editable(w), "resp times prio open: 1 2 3 6 12 13");
    EXPECT_TRUE(w.picTitleEdit.Visible());
  });
  // With AUDITLOCK a regular account's log text stays locked.
  f.p().Get<core::OptionStore>().SetChecked(core::kBoxLockLogsInEdit, true);
  f.Zoom(kInHouse, [&](frmMax& w) {
    Click(w.Command11);
    EXPECT_TRUE(w.Text3.Locked());
  });
  // The order removed meanwhile.
  f.Zoom(kInHouse, [&](frmMax& w) {
    test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = ?", {kInHouse});
    f.driver.ExpectMsgBox(
        "Another user has already closed this work order. Cannot edit work order.");
    Click(w.Command11);
    EXPECT_EQ(w.Caption(), "Work Order Zoom");
  });
}

TEST(ZoomLoad, AssignmentListsKeepTheSiteAndOfferSystemWithoutEmployees) {
  MaxSite f;
  workorders::LoadWOAssignLists(f.p());
  frmMax& w = f.p().Form<frmMax>();
  EXPECT_EQ(w.Combo4.List(0), "LUKAS CASTILLO");
  EXPECT_EQ(w.Combo4.List(w.Combo4.ListCount() - 1), " ");
  EXPECT_EQ(w.Combo1.List(w.Combo1.ListCount() - 1), " ");
  EXPECT_NE(w.Combo1.FindExact("PLANNER"), -1);
  test::ExecRaw(f.site.userDbFolder() / "q_udat.mdb", "DELETE FROM EMPS");
  workorders::LoadWOAssignLists(f.p());
  ASSERT_EQ(w.Combo4.ListCount(), 2);
  EXPECT_EQ(w.Combo4.List(0), " ");
  EXPECT_EQ(w.Combo4.List(1), "SYSTEM");
  ui::Unload(w);
}

TEST(ZoomLoad, LayoutSizeAndTheMaximizeValue) {
  MaxSite f;
  f.settings().AutoSizeForms = true;
  f.main().Move(0, 0, 15000, 9000);
  core::SaveRegFlag(f.p(), "PV_WOEditMax", 1);
  f.Zoom(kInHouse, [&](frmMax& w) {
    EXPECT_EQ(w.Check3.Value(), ui::vbChecked);
    EXPECT_EQ(w.WindowState(), ui::vbMaximized);
    Click(w.Check3);
  });
  EXPECT_FALSE(core::RegFlagIsSet(f.p(), "PV_WOEditMax"));
  f.Zoom(kInHouse, [&](frmMax& w) {
    EXPECT_EQ(w.WindowState(), ui::vbNormal);
    // Sized to the main window less 600, but never lower than 8600.
    EXPECT_EQ(w.Width(), 14400);
    EXPECT_EQ(w.Height(), 8600);
    EXPECT_EQ(w.Picture3.Top(), 8600 - 1065);
    EXPECT_EQ(w.Command20.Left(), 14400 - 760);
    EXPECT_EQ(w.Check3.Left(), 14400 - 760 - 1300);
    EXPECT_EQ(w.Picture21.Height(), 8600 - 1065 - 1800);
    EXPECT_EQ(w.Picture23.Height(), w.Picture21.Height() - 2900);
    EXPECT_EQ(w.Text1.Width(), w.Picture23.Width() - 310);
    EXPECT_EQ(w.Label22.Width(), 14400 - 1950 - 300);
    // Individual logging greys the worked time and disables the copy box.
    EXPECT_EQ(w.Text4.BackColor(), ui::RGB(0xE0, 0xE0, 0xE0));
    EXPECT_FALSE(w.Check1.Enabled());
  });
}

// On a small screen the window is narrower and shorter than designed: the
// dates take two rows, the row of buttons and the tabs share the width, and
// nothing reaches past the fields' panel. Wide again, every control is back
// where it was designed.
TEST(ZoomLoad, ANarrowWindowLaysItselfOutAndGivesItBackWhenWideAgain) {
  MaxSite f;
  f.Zoom(kInHouse, [&](frmMax& w) {
    w.Move(0, 0, 12000, 8700);
    struct Place {
      int left, top, width, height;
      bool operator==(const Place&) const = default;
    };
    std::vector<Place> design;
    for (const ui::Control* c : w.Controls())
      design.push_back({c->Left(), c->Top(), c->Width(), c->Height()});

    w.Move(0, 0, 9000, 7200);  // 750 by 600 pixels with large fonts, frame included
    EXPECT_GT(w.Label45.Top(), w.Label23.Top());  // last performed below generated
    EXPECT_EQ(w.Label45.Left(), w.Label23.Left());
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{
             &w.Label45, &w.Label50, &w.Command4, &w.picTypeEdit, &w.Label35, &w.picOR})
      EXPECT_LE(c->Left() + c->Width(), w.Picture21.Width()) << c->Name();
    EXPECT_LE(w.Picture30.Left() + w.Picture30.Width(), w.Picture21.Width());
    EXPECT_LE(w.Command7.Left() + w.Command7.Width(), w.Check3.Left());
    EXPECT_GE(w.Picture23.Height(), 1500);  // the panels keep a useful height

    w.Move(0, 0, 12000, 8700);
    size_t i = 0;
    for (const ui::Control* c : w.Controls()) {
      EXPECT_EQ((Place{c->Left(), c->Top(), c->Width(), c->Height()}), design[i]) << c->Name();
      ++i;
    }
  });
}

}  // namespace
}  // namespace max_test
