// The main window's views of the queue: the hot keys, the search by number
// and its dialog, Refresh, the quick-button panel, the delta unit, and the
// grid's events (clicks, keys, the pop-up menu and the row changes that the
// detail pane follows unless something silences them).
#include <gtest/gtest.h>

#include <functional>

#include "core/frmAbout.h"
#include "core/frmWOSplash.h"
#include "core/startup.h"
#include "queue/filter_state.h"
#include "queue/frmWOSearch.h"
#include "queue/views.h"
#include "queue_site.h"
#include "ui/testing.h"

namespace {

using queue_test::Numbers;
using queue_test::QueueSite;
using test::OpenWO;
using ui::testing::Click;
using ui::testing::PressKey;

// A started queue of three orders whose detail fills are recorded.
struct ViewSite : QueueSite {
  // The three numbers sort into rows 1 to 3, so a row number in these tests maps straight to an
  // order: row 2 is 000012. The hook stands in for the real detail fill and captures this, so a
  // site must stay where it was built.
  explicit ViewSite(test::SiteOptions o = {}) : QueueSite(std::move(o)) {
    SetKey("SFIL1", "SORT WORK ORDERS BY NUMBER");
    for (const char* n : {"000011", "000012", "000013"}) Add(OpenWO{.WONum = n});
    p().Get<core::StartUpHooks>().loadWODetails = [this](const std::string& wo) {
      details.push_back(wo);
    };
  }
  // Fills recorded while the queue starts are dropped, so a test sees only those its own actions
  // cause.
  void StartAndForget() {
    Start();
    details.clear();
  }
  // Order numbers in the order of their fills. Repeats are kept, so comparing the whole vector
  // also catches a second fill of the same order.
  std::vector<std::string> details;
};

// Counts the clicks of a control, whoever would handle them.
struct Clicks {
  // Replaces the control's own Click handler, so the real command does not run. The new handler
  // points at this counter, which must therefore outlive the last click of the control.
  Clicks(ui::Control& c) {
    c.Click = [this] { ++count; };
  }
  int count = 0;
};

// Each case presses its key with the condition met, again with it broken, and once more without
// Alt. The count is never reset, so it must reach 1 at the first press and stay there.
TEST(QueueViews, HotKeysFireTheirTargetsWhenTheirConditionHolds) {
  struct Case {
    const char* what;
    int key, shift;
    // The control is looked up through a function because the table is built before the site and
    // its main window exist.
    std::function<ui::Control&(frmMain&)> target;
    std::function<void(frmMain&)> allow, refuse;  // make the condition hold or fail
  };
  // Alt+A is pressed with Ctrl held as well, which shows that the extra modifier does not stop the
  // key.
  const int alt = ui::vbAltMask, ctrlAlt = ui::vbAltMask | ui::vbCtrlMask;
  // These take a pointer to a control member and return a function for any main window, so one
  // table can hold both kinds of condition: commands refused when hidden and commands refused when
  // disabled.
  auto visible = [](auto member) { return [member](frmMain& m) { (m.*member).SetVisible(true); }; };
  auto hidden = [](auto member) { return [member](frmMain& m) { (m.*member).SetVisible(false); }; };
  auto off = [](auto member) { return [member](frmMain& m) { (m.*member).SetEnabled(false); }; };
  const Case cases[] = {
      {"Alt+K", ui::vbKeyK, alt, [](frmMain& m) -> ui::Control& { return m.picAuditHist; },
       visible(&frmMain::picAuditHist), hidden(&frmMain::picAuditHist)},
      {"Alt+A", ui::vbKeyA, ctrlAlt, [](frmMain& m) -> ui::Control& { return m.Command10; },
       [](frmMain&) {}, off(&frmMain::Command10)},
      {"Alt+R", ui::vbKeyR, alt, [](frmMain& m) -> ui::Control& { return m.Command12; },
       [](frmMain&) {}, hidden(&frmMain::Command12)},
      {"Alt+Q", ui::vbKeyQ, alt, [](frmMain& m) -> ui::Control& { return m.Command31; },
       [](frmMain&) {}, off(&frmMain::Command31)},
      {"Alt+Z", ui::vbKeyZ, alt, [](frmMain& m) -> ui::Control& { return m.Command22; },
       [](frmMain&) {}, off(&frmMain::Command22)},
      {"Alt+H", ui::vbKeyH, alt, [](frmMain& m) -> ui::Control& { return m.Picture14; },
       [](frmMain&) {}, hidden(&frmMain::Picture14)},
      {"Alt+C", ui::vbKeyC, alt, [](frmMain& m) -> ui::Control& { return m.Command18; },
       [](frmMain&) {}, off(&frmMain::Command18)},
      {"Alt+V", ui::vbKeyV, alt, [](frmMain& m) -> ui::Control& { return m.Command28; },
       [](frmMain&) {}, hidden(&frmMain::Command28)},
      {"Alt+E", ui::vbKeyE, alt, [](frmMain& m) -> ui::Control& { return m.cmdMail; },
       [](frmMain&) {}, off(&frmMain::cmdMail)},
      {"Alt+S", ui::vbKeyS, alt, [](frmMain& m) -> ui::Control& { return m.Picture28; },
       [](frmMain&) {}, [](frmMain&) {}},
  };
  ViewSite f;
  // With this key at 0, Alt+S has no state in which it fires here. Its case has empty allow and
  // refuse steps, skips the first press and expects a count of 0 throughout.
  f.SetKey("NWOPROJ", "0");
  f.StartAndForget();
  frmMain& m = f.main();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clicks clicks(c.target(m));
    c.allow(m);
    if (std::string(c.what) != "Alt+S") {
      PressKey(m.MF1, c.key, c.shift);
      EXPECT_EQ(clicks.count, 1);
    }
    c.refuse(m);
    PressKey(m.MF1, c.key, c.shift);
    // Alt+S does nothing while project requests are off.
    EXPECT_EQ(clicks.count, std::string(c.what) == "Alt+S" ? 0 : 1);
    PressKey(m.MF1, c.key, 0);  // without Alt nothing
    EXPECT_EQ(clicks.count, std::string(c.what) == "Alt+S" ? 0 : 1);
  }
  // F12 opens the bar-code window through its hook.
  int barCode = 0;
  // Assigned after the start and before the key, so that the count covers this one press.
  f.p().Get<queue::QueueHooks>().showBarCode = [&] { ++barCode; };
  PressKey(m.MF1, ui::vbKeyF12);
  EXPECT_EQ(barCode, 1);
}

// The counterpart of the Alt+S case above: the same key now turns ShowWOs off. The grid then holds
// only the project order, which becomes the first row and is filled once.
TEST(QueueViews, AltSSwitchesTheQueueWhenProjectRequestsAreOn) {
  ViewSite f;
  f.SetKey("NWOPROJ", "1");
  f.Add(OpenWO{.WONum = "000014", .NWOProj = "1"});
  f.StartAndForget();
  PressKey(f.main().MF1, ui::vbKeyS, ui::vbAltMask);
  EXPECT_FALSE(f.p().Get<core::QueueState>().ShowWOs);
  EXPECT_EQ(f.Numbers(), (Numbers{"000014"}));
  EXPECT_EQ(f.details, (std::vector<std::string>{"000014"}));
}

// Each case gets a new site, so no row or answer carries over. The leftover "12" would lead to row
// 2 if a cancelled or blank dialog still searched, and the empty list of fills shows that it does
// not.
TEST(QueueViews, CtrlFFindsANumberInTheCurrentView) {
  struct Case {
    std::function<void(frmWOSearch&)> answer;
    long row;  // 0: not moved
    bool notFound;
  };
  // The text is captured by value because the returned function runs long after this call has
  // ended.
  auto typed = [](std::string text) {
    return [text](frmWOSearch& w) {
      ui::testing::Type(w.Text1, text);
      PressKey(w.Text1, ui::vbKeyReturn);
    };
  };
  const Case cases[] = {
      {typed("  13 "), 3, false},  // read as a number: 13 is 000013
      {typed("000012"), 2, false},
      {typed("0"), 0, false},  // zero does nothing
      {typed(""), 0, false},   // nor does nothing typed
      {typed("14"), 0, true},  // awaiting approval: not in this view
      {[](frmWOSearch& w) { Click(w.Command2); }, 0, false},
      {[](frmWOSearch& w) { ui::testing::Close(w); }, 0, false},
  };
  for (const Case& c : cases) {
    ViewSite f;
    // The order is in the table but not in the grid, so the search for 14 shows that only the
    // listed rows are looked through.
    f.Add(OpenWO{.WONum = "000014", .ReqApproval = "1"});
    f.StartAndForget();
    // An answer left from an earlier search never counts.
    f.p().Get<queue::SearchAnswer>().SearchText = "12";
    frmMain& m = f.main();
    // The message box and the dialog's answer are both set up before the key is pressed, because
    // the whole search runs inside that PressKey call.
    if (c.notFound) f.driver.ExpectMsgBox("Work Order Not Found");
    f.driver.OnModalOnce<frmWOSearch>([&](frmWOSearch& w) {
      EXPECT_EQ(w.Caption(), "Work Order Search");
      c.answer(w);
      // Whichever way the dialog is left, it must be unloaded and not just hidden.
      EXPECT_FALSE(w.IsLoaded());
    });
    PressKey(m.MF1, ui::vbKeyF, ui::vbCtrlMask);
    // A hit moves the row and fills the detail pane once. Without a hit there must be no fill at
    // all, not even of the current row.
    if (c.row) {
      EXPECT_EQ(m.MF1.Row(), c.row);
      EXPECT_EQ(f.details, (std::vector<std::string>{m.MF1.TextMatrix(c.row, 0)}));
    } else {
      EXPECT_TRUE(f.details.empty());
    }
    if (c.notFound) {
      const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
      // The message repeats the number as 14, not padded to 000014 as the grid shows it.
      EXPECT_EQ(box.Prompt, "Work Order #14 could not be located within the current view.");
      EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbInformation);
    }
  }
}

// The dialog hands over its text through SearchAnswer. Here it is shown directly, without the
// search that follows Ctrl+F, so the text comes back trimmed but not read as a number: "  R0042 "
// gives "R0042".
TEST(QueueViews, TheSearchDialogAnswersOnlyWhenLeftWithEnter) {
  ViewSite f;
  f.StartAndForget();
  std::string& answer = f.p().Get<queue::SearchAnswer>().SearchText;
  struct Case {
    std::function<void(frmWOSearch&)> leave;
    std::string answer;
  };
  const Case cases[] = {
      {[](frmWOSearch& w) {
         ui::testing::Type(w.Text1, "  R0042 ");
         PressKey(w.Text1, ui::vbKeyReturn);
       },
       "R0042"},
      {[](frmWOSearch& w) { PressKey(w.Text1, ui::vbKeyReturn); }, ""},
      {[](frmWOSearch& w) {
         ui::testing::Type(w.Text1, "7");
         Click(w.Command2);
       },
       ""},
      {[](frmWOSearch& w) {
         ui::testing::Type(w.Text1, "7");
         PressKey(w.Text1, ui::vbKeyEscape);
       },
       ""},
      {[](frmWOSearch& w) {
         ui::testing::Type(w.Text1, "7");
         ui::testing::Close(w);
       },
       ""},
  };
  for (const Case& c : cases) {
    // The old value tells a dialog that clears the answer from one that merely leaves it alone.
    // The cancelling cases expect an empty answer, not "OLD".
    answer = "OLD";
    // A caller retitles it and sets its prompt.
    frmWOSearch& w = f.p().Form<frmWOSearch>();
    w.SetCaption("Routine Search");
    w.Label5.SetCaption("Enter Routine #:");
    f.driver.OnModalOnce<frmWOSearch>(c.leave);
    // The modal Show returns only after the leave step has closed the dialog, so the answer can be
    // compared right away.
    w.Show(ui::vbModal);
    EXPECT_EQ(answer, c.answer);
  }
}

// Each full refresh adds two entries to calls. The button brings it to 2 and the pop-up item to 4,
// and the key pressed while the splash window shows must leave it at 4.
TEST(QueueViews, RefreshRunsItsStepsUnlessTheBusyBarShows) {
  ViewSite f;
  f.SetKey("TSPANACT", "1");
  f.StartAndForget();
  std::vector<std::string> calls;
  core::StartUpHooks& h = f.p().Get<core::StartUpHooks>();
  // The hooks are replaced after the start, so that calls made while starting are not counted.
  h.refreshTSLinks = [&] { calls.push_back("timespans"); };
  h.updateApprovalCount = [&] { calls.push_back("approvals"); };
  frmMain& m = f.main();
  // Generation's run refills and shows the first row.
  m.menHealth.SetChecked(true);
  // Deleted directly in the database, behind the grid's back. The order can vanish from the
  // listing only if Refresh reads the table again, and row 1 then becomes 000012.
  test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = '000011'");
  Click(m.Command12);
  EXPECT_EQ(calls, (std::vector<std::string>{"timespans", "approvals"}));
  EXPECT_FALSE(m.menHealth.Checked());
  EXPECT_EQ(f.Numbers(), (Numbers{"000012", "000013"}));
  EXPECT_EQ(m.MF1.Row(), 1);
  EXPECT_EQ(f.details, (std::vector<std::string>{"000012"}));
  // The pop-up item and Alt+R are the same command.
  f.driver.ExpectPopup("Refresh Listing");
  ui::testing::ClickCell(m.MF1, 1, 0, ui::vbRightButton);
  EXPECT_EQ(calls.size(), 4u);
  f.p().Form<frmWOSplash>().Show();
  PressKey(m.MF1, ui::vbKeyR, ui::vbAltMask);
  EXPECT_EQ(calls.size(), 4u);
}

// Positions are checked against each other, because the button and the grid's frame are placed
// from the panel's edges. The second click must bring back the exact starting top, or the panel
// would drift with each toggle.
TEST(QueueViews, ThePanelCollapsesAndExpandsWithItsButton) {
  ViewSite f;
  f.StartAndForget();
  frmMain& m = f.main();
  // Read before the first click, as collapsing moves the panel itself down by 1000.
  const int top = m.Picture13.Top();
  Click(m.Picture41);
  EXPECT_EQ(f.p().Get<core::QueueState>().FilterPanelCollapsed, 1);
  EXPECT_FALSE(m.Picture13.Visible());
  EXPECT_EQ(m.Picture13.Top(), top + 1000);
  EXPECT_EQ(m.Picture41.Top(), m.Picture13.Top() - 285);
  EXPECT_EQ(m.Picture41.Left(), m.Picture13.Left() + m.Picture13.Width() - 530);
  EXPECT_EQ(m.Picture41.ToolTipText(), "Expand Menu");
  EXPECT_EQ(m.Picture41.BorderStyle(), 1);
  EXPECT_TRUE(m.Picture41.GetPicture() == f.p().Form<frmAbout>().picUp.GetPicture());
  // The frame ends 80 above the panel's new top, so the grid gains the room the panel gave up. The
  // hidden panel still serves as the reference for the layout.
  EXPECT_EQ(m.Picture17.Top() + m.Picture17.Height(), m.Picture13.Top() - 80);
  EXPECT_EQ(m.MF1.Height(), m.Picture17.Height() + 80);
  Click(m.Picture41);
  EXPECT_EQ(f.p().Get<core::QueueState>().FilterPanelCollapsed, 0);
  EXPECT_TRUE(m.Picture13.Visible());
  EXPECT_EQ(m.Picture13.Top(), top);
  EXPECT_EQ(m.Picture41.Top(), top + 50);
  EXPECT_EQ(m.Picture41.Left(), m.Picture13.Left() + m.Picture13.Width() - 240);
  EXPECT_EQ(m.Picture41.ToolTipText(), "Minimize Menu");
  EXPECT_EQ(m.Picture41.BorderStyle(), 0);
}

// Choosing the unit changes the check marks and the setting at once but leaves the grid alone. The
// heading "(#w)" appears only when another column choice causes a fill.
TEST(QueueViews, TheDeltaUnitShowsAtTheNextFill) {
  ViewSite f;
  f.SetKey("DELSHOW", "1");
  f.SetKey("SFIL2", "WORK ORDER NUMBER & TASK TYPE");
  f.StartAndForget();
  frmMain& m = f.main();
  EXPECT_TRUE(m.menShowdays.Checked());
  f.driver.ExpectPopup("Delta/Delta: Show in Weeks");
  ui::testing::ClickCell(m.MF1, 1, 0, ui::vbRightButton);
  EXPECT_TRUE(m.menShowWeeks.Checked());
  EXPECT_FALSE(m.menShowdays.Checked());
  EXPECT_EQ(f.settings().DeltaInWeeks, 1);
  EXPECT_EQ(m.MF1.TextMatrix(0, 3), "Task Type");  // nothing visible yet
  m.Combo2.SetText("WORK ORDER NUMBER & DUE DATE");
  EXPECT_EQ(m.MF1.TextMatrix(0, 3), "Date Due (#w)");
}

// The row is first moved to 3, so that ending on row 1 is the refill's doing. That move itself
// fills 000013, the very order expected later, so the record is cleared before the list changes.
TEST(QueueViews, ListChangesRefillAndShowTheFirstRow) {
  ViewSite f;
  f.StartAndForget();
  frmMain& m = f.main();
  m.MF1.SetRow(3);
  f.details.clear();
  m.Combo1.SetText("SORT WORK ORDERS BY STATUS");  // wStat, then the number downwards
  EXPECT_EQ(f.Numbers(), (Numbers{"000013", "000012", "000011"}));
  EXPECT_EQ(m.MF1.Row(), 1);
  EXPECT_EQ(m.MF1.Col(), 0);
  EXPECT_EQ(m.MF1.ColSel(), 3);
  EXPECT_EQ(f.details, (std::vector<std::string>{"000013"}));
}

// Every case makes the same moves: to row 2 while silenced, which must fill nothing, then to row 3
// with the silence lifted. The single fill of 000013 also shows that the missed row 2 is not made
// up for afterwards.
TEST(QueueViews, TheDetailPaneFollowsTheRowUnlessSilenced) {
  ViewSite f;
  f.StartAndForget();
  frmMain& m = f.main();
  core::QueueState& q = f.p().Get<core::QueueState>();
  bool hierarchyShows = false;
  // The silencer is a function asked at the time of a row change, so switching the flag takes
  // effect without registering it again.
  f.p().Get<queue::RowChangeSilencers>().Add("frmOpenHier", [&] { return hierarchyShows; });
  struct Case {
    const char* what;
    std::function<void(bool)> silence;
  };
  const Case cases[] = {
      {"a silencing window", [&](bool on) { hierarchyShows = on; }},
      {"a detail fill", [&](bool on) { q.RowChangeBusy = on; }},
      {"a status repaint", [&](bool on) { q.PrintBusy = on; }},
      {"a fill", [&](bool on) { m.Picture17.SetVisible(!on); }},
      {"a hidden main window", [&](bool on) { m.SetVisible(!on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before ended on row 3. Going back to row 1 makes the next two moves real row
    // changes.
    m.MF1.SetRow(1);
    f.details.clear();
    c.silence(true);
    m.MF1.SetRow(2);
    EXPECT_TRUE(f.details.empty());
    c.silence(false);
    m.MF1.SetRow(3);
    EXPECT_EQ(f.details, (std::vector<std::string>{"000013"}));
  }
  // A click keeps the row and widens the selection without a second fill.
  f.details.clear();
  // The click lands in column 2, and the column is then set back to 0 with the selection reaching
  // column 3. Those adjustments must not count as another row change.
  ui::testing::ClickCell(m.MF1, 2, 2);
  EXPECT_EQ(f.details, (std::vector<std::string>{"000012"}));
  EXPECT_EQ(m.MF1.Col(), 0);
  EXPECT_EQ(m.MF1.ColSel(), 3);
}

TEST(QueueViews, DoubleClickEditsOrZoomsAndDeleteDeletes) {
  ViewSite f;
  f.StartAndForget();
  frmMain& m = f.main();
  Clicks edit(m.Command11), zoom(m.Command22), del(m.Command21);
  bool gridOnDuringCommand = true;
  // Replaces the handler that Clicks installed, so it has to keep the count itself. It also notes
  // whether the grid was enabled while the command ran.
  m.Command11.Click = [&] {
    ++edit.count;
    gridOnDuringCommand = m.MF1.Enabled();
  };
  m.Command11.SetEnabled(true);
  ui::testing::DblClick(m.MF1);
  EXPECT_EQ(edit.count, 1);
  // The grid is off only for the duration of the command and must be back on afterwards.
  EXPECT_FALSE(gridOnDuringCommand);
  EXPECT_TRUE(m.MF1.Enabled());
  m.Command11.SetEnabled(false);  // the edit command checks no rights itself
  ui::testing::DblClick(m.MF1);
  // With the edit command disabled, a double click goes to the zoom command instead, so the edit
  // count stays at 1.
  EXPECT_EQ(edit.count, 1);
  EXPECT_EQ(zoom.count, 1);
  m.Command21.SetEnabled(true);
  PressKey(m.MF1, ui::vbKeyDelete);
  EXPECT_EQ(del.count, 1);
  m.Command21.SetEnabled(false);
  PressKey(m.MF1, ui::vbKeyDelete);
  EXPECT_EQ(del.count, 1);
}

// At level 0 the menu opens only for an approver, while levels 1 and 2 get it without being one.
TEST(QueueViews, ThePopUpMenuIsForApproversAndRegularAccounts) {
  struct Case {
    std::string level;
    bool approver;
    bool menu;
  };
  const Case cases[] = {
      {"0", false, false}, {"0", true, true}, {"1", false, true}, {"2", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + c.level + (c.approver ? " approver" : ""));
    test::SiteOptions o;
    o.accessLevel = c.level;
    ViewSite f(o);
    if (c.approver) {
      // The approver is recognised by the name of the site's default user, and the row is added
      // before the queue starts.
      test::Exec(f.site.qtasks(), "INSERT INTO WOApprovers (UserName) VALUES ('Ada Byron')");
    }
    f.StartAndForget();
    frmMain& m = f.main();
    // Hiding the Refresh button must disable both the refresh and the health item of the menu,
    // though the menu itself still opens.
    m.Command12.SetVisible(false);
    if (c.menu) f.driver.ExpectPopup("");
    ui::testing::ClickCell(m.MF1, 1, 0, ui::vbRightButton);
    EXPECT_EQ(f.driver.Popups().size(), c.menu ? 1u : 0u);
    if (c.menu) {
      EXPECT_FALSE(m.menRefresh.Enabled());
      EXPECT_FALSE(m.menHealth.Enabled());
    }
  }
}

TEST(QueueViews, TheWorkListBadgeRunsTheWorkListButton) {
  ViewSite f;
  f.StartAndForget();
  frmMain& m = f.main();
  // The counter sits on the button, not on the badge, so a count of 1 shows that the badge passes
  // its click on.
  Clicks workLists(m.Command23);
  m.Picture27.SetVisible(true);
  Click(m.Picture27);
  EXPECT_EQ(workLists.count, 1);
}

}  // namespace
