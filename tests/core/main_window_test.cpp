// The main window's frame after a start: the rights on its commands by
// access level, the resize rules of the detail pane, the page buttons, the
// switches and the lock, closing, help, the About box and the picture zoom.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/frmAbout.h"
#include "core/frmBigLogo.h"
#include "core/frmHelpView.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/help_page.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "host/profile.h"
#include "support/start_site.h"
#include "ui/layout_check.h"

namespace {

using test::StartSite;

// One row of the rights table: a level and a rights string, then the expected state of the
// commands. The rows are filled by position, so a member added or moved here must be added or
// moved in every row too. Some members stand for more than one control: print is checked on three,
// and balanceShown, reports and logWork on two each.
struct RightsCase {
  std::string level;
  std::string rights;  // sysPar1..16
  // Expected states, by button.
  bool taskMgr, routineMgr, adminMenu, newRequest, print, costs, edit, del, close, skip;
  bool balanceShown, predictiveShown, setup, meter, reports, logWork, approvals, charts;
};

TEST(CoreMainWindow, CommandsFollowAccessLevelAndRights) {
  // The first character stays 0 even in this fullest set, so no row tells what a 1 there would do.
  const std::string all = "0111111111111111";
  const std::string none = "0000000000000000";
  // level rights | task routine admin new print costs edit del close skip | balance
  // predictive setup meter reports log approvals charts
  const RightsCase cases[] = {
      {"2",  none, true, true, true, true, true, true, true, true, true, true,  //
       true, true, true, true, true, true, true, true},
      {"1",  all,   true, true, false, true, true,  true, true, true, true, false,  //
       true, false, true, true, true,  true, false, false},
      {"1",   none,  false, false, false, false, true,  false, false, false, false, false,  //
       false, false, false, false, false, true,  false, false},
      {"0",   all,   true,  true,  false, true,  true,  true, false, false, false, false,  //
       false, false, false, false, true,  false, false, false},
      {"0",   none,  false, false, false, true,  false, false, false, false, false, false,  //
       false, false, false, false, false, false, false, false},
  };
  // Level 2 gets every command although its row holds no rights. Without rights, level 1 keeps
  // printing and the log, and level 0 keeps the new request alone. With all rights, level 0 still
  // cannot edit, delete, close or skip.
  for (const RightsCase& c : cases) {
    SCOPED_TRACE("level " + c.level + " rights " + c.rights);
    test::SiteOptions o;
    o.accessLevel = c.level;
    // Each row needs a site of its own: the level goes in with the options, and the rights and
    // keys must be in place before Start() applies them to the window.
    StartSite f(o);
    f.SetRights(c.rights);
    f.SetKey("ROWRKREQ", "1");
    // With these three options off, level 1 lacks skip, predictive and charts even with all
    // rights, while level 2 has them all the same. An option left on here would blur what the
    // rights alone decide.
    for (const char* off : {"SKIPOPT", "PREDICTREG", "VIEWCHTS"}) f.SetKey(off, "0");
    f.Start();
    frmMain& m = f.p().Form<frmMain>();
    EXPECT_EQ(m.Command4.Enabled(), c.taskMgr);
    EXPECT_EQ(m.Command9.Enabled(), c.routineMgr);
    EXPECT_EQ(m.Command16.Visible(), c.adminMenu);
    EXPECT_EQ(m.Command10.Enabled(), c.newRequest);
    EXPECT_EQ(m.Command1.Enabled(), c.print);
    EXPECT_EQ(m.Command17.Enabled(), c.print);
    EXPECT_EQ(m.menPrintPrev.Enabled(), c.print);
    EXPECT_EQ(m.Command15.Enabled(), c.costs);
    EXPECT_EQ(m.Command11.Enabled(), c.edit);
    EXPECT_EQ(m.Command21.Enabled(), c.del);
    EXPECT_EQ(m.Command18.Enabled(), c.close);
    EXPECT_EQ(m.Command19.Enabled(), c.skip);
    EXPECT_EQ(m.Command24.Visible(), c.balanceShown);
    EXPECT_EQ(m.Command28.Visible(), c.balanceShown);
    EXPECT_EQ(m.Command29.Visible(), c.predictiveShown);
    EXPECT_EQ(m.Command6.Enabled(), c.setup);
    EXPECT_EQ(m.Command5.Enabled(), c.meter);
    EXPECT_EQ(m.Command7.Enabled(), c.reports);
    EXPECT_EQ(m.Command30.Enabled(), c.reports);
    EXPECT_EQ(m.cmdLogWork.Enabled(), c.logWork);
    EXPECT_EQ(m.cmdSnapshot.Enabled(), c.logWork);
    EXPECT_EQ(m.Command31.Enabled(), c.approvals);
    EXPECT_EQ(m.Command25.Enabled(), c.charts);
    // The row for level 2 was started with sixteen zeros, so a "1" here can only come from the
    // start itself, which raises the stored rights as well as the buttons.
    if (c.level == "2") {
      EXPECT_EQ(f.p().SysRights[15], "1");
    }
  }
}

TEST(CoreMainWindow, LogButtonsFollowTheirOptions) {
  struct Case {
    std::string level, disableLog, readOnlyLog;
    bool enabled;
  };
  // DISABLELOG beats the rest: it shuts the button for level 2, and for level 0 even when LOGRO is
  // on. LOGRO matters in the two middle rows for level 0, which has no log without it. Level 1
  // needs neither key.
  const Case cases[] = {{"2", "1", "0", false},
                        {"1", "0", "0", true},
                        {"0", "0", "0", false},
                        {"0", "0", "1", true},
                        {"0", "1", "1", false}};
  for (const Case& c : cases) {
    test::SiteOptions o;
    o.accessLevel = c.level;
    StartSite f(o);
    f.SetKey("DISABLELOG", c.disableLog);
    f.SetKey("LOGRO", c.readOnlyLog);
    f.Start();
    EXPECT_EQ(f.p().Form<frmMain>().cmdLogWork.Enabled(), c.enabled)
        << c.level << c.disableLog << c.readOnlyLog;
  }
}

TEST(CoreMainWindow, PopupItemsFollowAccessLevel) {
  struct Case {
    std::string level, regStat;
    bool markHold, markSkip, clearAll, unapprove;
  };
  const Case cases[] = {
      {"0", "1", false, true, false, true},  // read-only keeps "Unapprove" as designed
      {"1", "0", false, true, false, false},
      {"1", "1", true, true, false, false},
      {"2", "0", true, true, true, true},
  };
  // REGSTAT decides for level 1 only: "0" hides the hold items there, while level 2 keeps them
  // with "0" and level 0 lacks them even with "1". Unapprove does not grow with the level, since
  // levels 0 and 2 have it and level 1 does not.
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + c.level + " REGSTAT " + c.regStat);
    test::SiteOptions o;
    o.accessLevel = c.level;
    StartSite f(o);
    // The rights are full, so an item that is missing is missing because of the level or REGSTAT
    // and not for want of a right.
    f.SetRights("0111111111111111");
    f.SetKey("REGSTAT", c.regStat);
    f.Start();
    frmMain& m = f.p().Form<frmMain>();
    EXPECT_EQ(m.menOpt1.Visible(), c.markHold);
    EXPECT_EQ(m.menDetails.Visible(), c.markHold);
    EXPECT_EQ(m.menSkip.Visible(), c.markSkip);
    EXPECT_EQ(m.menClearAll.Visible(), c.clearAll);
    EXPECT_EQ(m.menDash.Visible(), c.clearAll);
    EXPECT_EQ(m.menUnapprove.Visible(), c.unapprove);
  }
}

// A site that is already started when the test body begins. A test that sets keys, rights or the
// screen's scale before the start must use StartSite and call Start() itself.
struct StartedSite : StartSite {
  StartedSite() {
    Start();
    m = &p().Form<frmMain>();
  }
  frmMain* m = nullptr;
};

TEST(CoreMainWindow, ShortContentIsStretchedToItsPanel) {
  StartedSite f;
  frmMain& m = *f.m;
  m.Picture6.SetVisible(true);
  m.Move(0, 0, 15000, 14500);  // a panel taller than the 10,200-twip content
  EXPECT_GT(m.Picture4.Height(), 10200);
  EXPECT_EQ(m.Picture6.Height(), m.Picture4.Height());
  EXPECT_EQ(m.Picture6.Top(), 0);
  // The bar stays in view with a range of 200 even though the content has been stretched to the
  // full height of the panel.
  EXPECT_EQ(m.VScroll1.Max(), 200);
  EXPECT_TRUE(m.VScroll1.Visible());
  // The split: the queue takes 27 % of the main panel.
  EXPECT_EQ(m.Picture3.Width(), 15000 - 280);
  EXPECT_EQ(m.Picture17.Width(), 3974);  // 14,720 x 0.27 = 3,974.4
  // A gap of 250 twips parts the queue from the detail pane: 3,974 + 250 = 4,224.
  EXPECT_EQ(m.Picture4.Left(), m.Picture17.Width() + 250);
  EXPECT_EQ(m.Command43.Left(), 15000 - 780);
  // The bottom row is laid out in slots of 660 twips. This button stands ten slots to the left of
  // Command43: 15,000 - 780 - 6,600 = 7,620.
  EXPECT_EQ(m.Command12.Left(), 15000 - 780 - 10 * 660);
  EXPECT_EQ(m.Command17.Left() + m.Command17.Width(), m.Picture4.Left() + m.Picture4.Width());
  // Column 3 takes the width that is left after 1,445 twips, so it alone grows and shrinks with
  // the grid.
  EXPECT_EQ(m.MF1.ColWidth(3), m.MF1.Width() - 1445);
}

// A long description wraps before the marks at its right (a timespan,
// categories, a re-opening, a work list) and shows whole, at the window's
// design size and on a wide screen; on a narrow one, where the marks stand
// under its caption, nothing covers it either.
TEST(CoreMainWindow, ALongTaskDescriptionWrapsBeforeItsMarks) {
  StartedSite f;
  frmMain& m = *f.m;
  m.Picture6.SetVisible(true);
  m.Label22.SetCaption(std::string(
      "INSPECT AND TUNE GAS BURNER, CHECK THE FLAME SENSOR, THE IGNITION ELECTRODE AND THE "
      "AIR DAMPER LINKAGE - OPERATOR`S ROUND | LINE 2"));
  // The marks are shown before the window is moved, so that each resize below lays the description
  // out with all four of them present.
  for (ui::PictureBox* mark : {&m.picTS, &m.picOR, &m.picReopened, &m.picBanner})
    mark->SetVisible(true);
  // The list is built once, before the first pass, so its first pair keeps the size the window had
  // after the start although the later passes change it.
  for (const auto& [width, height] :
       {std::pair{m.Width(), m.Height()}, {28800, 16200}, {9000, 9000}}) {
    SCOPED_TRACE(width);
    m.Move(0, 0, width, height);
    std::vector<std::string> covered;
    for (const ui::LayoutProblem& problem : ui::CheckLayout(m, {"Picture6"})) {
      // At 9,000 twips only a text that something covers counts as a fault, since the marks stand
      // elsewhere there. At the other two widths any problem reported for the label fails the
      // test.
      if (problem.control == "Label22" &&
          (width != 9000 || problem.text.find("covered") != std::string::npos))
        covered.push_back(problem.text);
    }
    EXPECT_EQ(covered, std::vector<std::string>{});
  }
}

TEST(CoreMainWindow, TheActivityLogHistoryButtonFollowsTheCountOfLogs) {
  StartedSite f;
  frmMain& m = *f.m;
  for (const int width : {12000, 15000, 28800}) {
    m.Move(0, 0, width, 9000);
    // The distance to the label is the same at all three widths, so the button travels with the
    // label and is not tied to an edge of the window.
    EXPECT_EQ(m.picAuditHist.Left(), m.Label64.Left() + 628) << width;
  }
}

TEST(CoreMainWindow, PageButtonsScrollTheDetailPane) {
  StartedSite f;
  frmMain& m = *f.m;
  // The bar is shown and given its range by hand, because the page buttons act only while it is
  // visible, and 6,000 leaves room for the full step to 4,700.
  m.VScroll1.SetVisible(true);
  m.VScroll1.SetMax(6000);
  m.cmdPageTwo.Fire(m.cmdPageTwo.Click);
  EXPECT_EQ(m.VScroll1.Value(), 4700);
  EXPECT_EQ(m.Picture6.Top(), -4700);
  m.cmdPageOne.Fire(m.cmdPageOne.Click);
  EXPECT_EQ(m.VScroll1.Value(), 0);
  EXPECT_EQ(m.Picture6.Top(), 0);
  // One twip short of the second page's place: the button must stop at the end of the range and
  // not set 4,700.
  m.VScroll1.SetMax(4699);
  m.cmdPageTwo.Fire(m.cmdPageTwo.Click);
  EXPECT_EQ(m.VScroll1.Value(), 4699);
  // Without the scroll bar the buttons do nothing.
  m.VScroll1.SetVisible(false);
  // A working button would bring the value back to 0, so the unchanged 4,699 shows that the click
  // was ignored.
  m.cmdPageOne.Fire(m.cmdPageOne.Click);
  EXPECT_EQ(m.VScroll1.Value(), 4699);
}

TEST(CoreMainWindow, SwitchesShareTheContentBetweenTheTextPanels) {
  StartedSite f;
  frmMain& m = *f.m;
  core::Program& p = f.p();
  m.Check3.SetValue(ui::vbChecked);
  m.Check4.SetValue(ui::vbChecked);
  // The height of one panel with all three shown is the measure for the rest of the test. Three
  // times that height must be shared out in full, whichever panels are left.
  const int c = m.Picture7.Height();
  const int total = 3 * c;
  EXPECT_TRUE(m.Picture7.Visible() && m.Picture16.Visible() && m.Picture12.Visible());
  EXPECT_EQ(m.Picture16.Top(), m.Picture7.Top() + c);

  // The captions and the check pictures work as switches too: a click on either turns the hidden
  // check box, and the panels follow it.
  m.Label71.Fire(m.Label71.Click);  // activity log off
  EXPECT_EQ(m.Check3.Value(), ui::vbUnchecked);
  EXPECT_FALSE(m.Picture16.Visible());
  // Only the sum is compared, so two panels may differ by a twip when the total is odd. With a
  // height of 1,001 each, 3,003 cannot be halved evenly.
  EXPECT_EQ(m.Picture7.Height() + m.Picture12.Height(), total);
  EXPECT_EQ(m.Picture12.Top(), m.Picture7.Top() + m.Picture7.Height());
  EXPECT_EQ(m.Picture30.GetPicture(), core::ProgramPicture(p, core::kPicCheckNo));
  EXPECT_FALSE(m.Label64.GetFont().Underline);

  m.Picture31.Fire(m.Picture31.Click);  // safety off too
  EXPECT_TRUE(m.Picture7.Visible());
  EXPECT_FALSE(m.Picture12.Visible());
  EXPECT_FALSE(m.Picture16.Visible());
  EXPECT_EQ(m.Picture7.Height(), total);
  // The text box grows with its panel and keeps 30 twips free at the bottom.
  EXPECT_EQ(m.Text1.Height(), total - m.Text1.Top() - 30);

  // Turning a panel back on must share the space again with the safety panel still off, which the
  // earlier steps, going from three panels to one, do not show.
  m.Picture30.Fire(m.Picture30.Click);  // activity log on, safety off
  EXPECT_TRUE(m.Label64.GetFont().Underline);
  EXPECT_FALSE(m.Picture12.Visible());
  EXPECT_EQ(m.Picture7.Height() + m.Picture16.Height(), total);
  EXPECT_EQ(m.Picture30.GetPicture(), core::ProgramPicture(p, core::kPicCheckYes));
}

TEST(CoreMainWindow, LockTogglesItsPicture) {
  StartedSite f;
  frmMain& m = *f.m;
  frmAbout& about = f.p().Form<frmAbout>();
  // The state after the start is read and not assumed, so the test holds for a window that opens
  // locked or unlocked. The two pictures come from the About form, which keeps both.
  const bool locked = m.Check1.Value() == ui::vbChecked;
  m.picLock.Fire(m.picLock.Click);
  EXPECT_EQ(m.Check1.Value() == ui::vbChecked, !locked);
  EXPECT_EQ(m.picLock.GetPicture(),
            (locked ? about.picLockOpen : about.picLockClosed).GetPicture());
  m.picLock.Fire(m.picLock.Click);
  EXPECT_EQ(m.picLock.GetPicture(),
            (locked ? about.picLockClosed : about.picLockOpen).GetPicture());
}

TEST(CoreMainWindow, ExitAndCloseEndTheProgram) {
  StartedSite f;
  frmMain& m = *f.m;
  // The driver counts the calls that would end the program and returns, so the test can go on to
  // the close box. One call here and two from the close box make 3.
  m.Command2.Fire(m.Command2.Click);
  EXPECT_EQ(f.driver.EndCount(), 1);
  // The window's close box: its query-unload and unload both end it.
  m.NotifyCloseRequested();
  EXPECT_EQ(f.driver.EndCount(), 3);
}

TEST(CoreMainWindow, HelpOpensTheDocumentationUnlessBusy) {
  StartedSite f;
  frmMain& m = *f.m;
  // The splash window being open is what counts as busy; help opens only after it has been
  // unloaded.
  f.p().Form<frmWOSplash>().Show();
  m.Command43.Fire(m.Command43.Click);
  EXPECT_TRUE(f.driver.ShellCalls().empty());
  ui::Unload(f.p().Form<frmWOSplash>());
  m.Command43.Fire(m.Command43.Click);
  // The next lines read the first call, so the test must stop here if there is none.
  ASSERT_EQ(f.driver.ShellCalls().size(), 1u);
  // The guide that comes with the program, on this computer.
  const std::filesystem::path page = f.driver.ShellCalls()[0].Target;
  EXPECT_EQ(page.filename(), "index.html");
  EXPECT_EQ(page.parent_path().filename(), "help");
  // Reading the page proves that the path leads to a file that is there, and its title that it is
  // the right guide.
  EXPECT_NE(test::ReadFile(page).find("<title>Palveron: the main window</title>"),
            std::string::npos);
  // Nothing opens it: the program's own help window shows the guide, and
  // its Close (Escape) closes it.
  f.driver.SetShellResult(false);
  m.Command43.Fire(m.Command43.Click);
  // The window is looked up without creating it, so a null pointer means that it was never opened.
  // After its Close the pointer is stale, which is why the last check looks the form up again.
  frmHelpView* help = f.p().IfLoaded<frmHelpView>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->Visible());
  EXPECT_EQ(help->wb.Target(), page.string());
  EXPECT_EQ(help->EscapeButton(), &help->cmdClose);
  help->cmdClose.Fire(help->cmdClose.Click);
  EXPECT_EQ(f.p().IfLoaded<frmHelpView>(), nullptr);
  // A profile may name a page of its own.
  host::HostProfile own = f.p().Profile();
  own.helpPage = "https://intranet.example/palveron-help";
  EXPECT_EQ(core::HelpPageAddress(own), "https://intranet.example/palveron-help");
}

TEST(CoreMainWindow, AboutBoxShowsTheUser) {
  StartedSite f;
  frmMain& m = *f.m;
  // The checks in the handler run only if the box opens. Without this flag the test would pass
  // when the click did nothing.
  bool shown = false;
  f.driver.OnModalOnce<frmAbout>([&](frmAbout& a) {
    shown = true;
    EXPECT_EQ(a.Label2.Caption(), "Qivo\u2122 Palveron");
    EXPECT_EQ(a.Label9.Caption(), "ADA BYRON");
    EXPECT_EQ(a.Label13.Caption(), "0042");
    EXPECT_EQ(a.Label14.Caption(), "PLANNER");
    EXPECT_EQ(a.Label10.Caption(), "SYSTEM ADMINISTRATOR");
    EXPECT_EQ(a.Label4.Caption(), "Version 1.0 - B3");
    EXPECT_FALSE(a.picPreRelease.Visible());
    EXPECT_EQ(a.Picture5.GetPicture(), m.picFade.GetPicture());
    // The web link: a failing shell is reported as a DLL failure.
    f.driver.SetShellResult(false);
    // The message must be announced before the click that raises it, while the box is still open.
    // The handler then closes the box, which lets the click on Picture1 return.
    f.driver.ExpectMsgBox("PV157 : DLL Call Failure");
    a.lblChip.Fire(a.lblChip.Click);
    a.cmdClose.Fire(a.cmdClose.Click);
  });
  m.Picture1.Fire(m.Picture1.Click);
  EXPECT_TRUE(shown);
  const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
  EXPECT_EQ(box.Prompt,
            "An incompatibility problem has been experienced with your DLL.\r\n"
            "Your QIVOLIB.DLL file needs to be updated.");
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV157 : DLL Call Failure"), std::string::npos);
}

TEST(CoreMainWindow, ItemPictureOpensTheImageZoomSizedToIt) {
  struct Case {
    int widthPx, heightPx;
    int width, height;
  };
  // The main window's frame overhead is its caption: 19 pixels of 15 twips.
  const Case cases[] = {{20, 10, 2800, 1650}, {400, 300, 6120, 4500 + 285 + 410}};
  // The large picture gives 400 x 15 + 120 = 6,120 wide and 300 x 15 + 285 + 410 = 5,195 high. The
  // small one would come to 420 by 845 in the same way, so its 2,800 by 1,650 is the least size of
  // the window.
  for (const Case& c : cases) {
    StartedSite f;
    frmMain& m = *f.m;
    m.Image1.SetPicture(ui::Picture::Blank(c.widthPx, c.heightPx));
    int width = 0, height = 0;
    f.driver.OnModalOnce<frmBigLogo>([&](frmBigLogo& z) {
      // The sizes are copied out while the form is loaded, since the unload that ends the dialog
      // comes right after. The zeros set before it would fail the test if the window never opened.
      width = z.Width();
      height = z.Height();
      ui::Unload(z);
    });
    m.Image1.Fire(m.Image1.Click);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(CoreMainWindow, LargeFontsLayout) {
  StartSite f;
  // Twelve twips to the pixel mean 1,440 / 12 = 120 dots per inch, against 96 at the usual
  // fifteen. It must be set before Start(), which lays out both the main window and the splash
  // window by it.
  f.driver.SetTwipsPerPixel(12, 12);
  f.Start();
  frmMain& m = f.p().Form<frmMain>();
  EXPECT_EQ(m.Label9.GetFont().Size, 12);
  EXPECT_EQ(m.Label8.Top(), 50);
  EXPECT_EQ(m.Picture18.Height(), 190);
  EXPECT_EQ(m.Picture5.BackColor(), ui::RGB(246, 246, 246));
  EXPECT_TRUE(m.Picture5.GetPicture().IsNothing());
  EXPECT_EQ(m.cmdPageOne.Height(), 215);
  frmWOSplash& splash = f.p().Form<frmWOSplash>();
  EXPECT_EQ(splash.Width(), 4480);
  EXPECT_EQ(splash.Height(), 912);
  EXPECT_EQ(splash.Shape1.Top(), 770);
}

TEST(CoreMainWindow, SettingsReloadAppliesTheMainWindowOptions) {
  StartSite f;
  f.SetKey("UWLIST", "1");
  f.SetKey("TSPANACT", "1");
  f.SetKey("INDAUDIT", "0");
  f.Start();
  frmMain& m = f.p().Form<frmMain>();
  EXPECT_TRUE(m.Command23.Visible());
  // The work-list button takes the slot between Command28 and Command29, so the buttons after it
  // stand one slot further right while it is shown.
  EXPECT_EQ(m.Command29.Left(), m.Command23.Left() + 660);
  EXPECT_EQ(m.Command16.Left(), m.Command29.Left() + 660);
  EXPECT_TRUE(m.cmdTS.Visible());
  EXPECT_EQ(m.cmdDashboard.Left(), 2680);
  EXPECT_FALSE(m.cmdSnapshot.Visible());
  EXPECT_FALSE(m.menVAL.Enabled());
  // A later load (the administration window's save) moves them back.
  f.SetKey("UWLIST", "0");
  // The changed key takes effect with this load and needs no new start; the slot that Command23
  // gives up must close again.
  core::LoadSettings(f.p());
  EXPECT_FALSE(m.Command23.Visible());
  EXPECT_EQ(m.Command29.Left(), m.Command28.Left() + 660);
}

// On a window narrow enough to close the bottom row up (800x600 with large
// fonts), a load of the settings (the administration window closing) keeps
// each button in its slot of the row, clear of its neighbours, as does the
// next resize; the work-list option still takes its slot.
TEST(CoreMainWindow, ASettingsReloadKeepsTheNarrowBottomRowInItsSlots) {
  for (const char* workList : {"0", "1"}) {
    SCOPED_TRACE(workList);
    StartSite f;
    f.driver.SetTwipsPerPixel(12, 12);
    f.SetKey("UWLIST", workList);
    f.Start();
    frmMain& m = f.p().Form<frmMain>();
    m.Move(0, 0, 800 * 12, 600 * 12);
    // Two neighbours in the row give the real distance between slots. If it were still 660, the
    // row would not be closed up and the test would prove nothing, hence the stop on the next
    // line.
    const int pitch = m.Command10.Left() - m.Command2.Left();
    ASSERT_LT(pitch, 660);
    // A hidden button is entered as -1, so a button that appears or vanishes in the reload shows
    // up as a difference, just like one that moves.
    const auto lefts = [&] {
      std::vector<int> out;
      for (const ui::CommandButton* b :
           {&m.Command28, &m.Command23, &m.Command29, &m.Command16, &m.Command12})
        out.push_back(b->Visible() ? b->Left() : -1);
      return out;
    };
    const std::vector<int> before = lefts();
    core::LoadSettings(f.p());
    EXPECT_EQ(lefts(), before);
    // One pixel more in width makes the window lay itself out again without changing the row's
    // slots.
    m.Move(0, 0, 800 * 12 + 12, 600 * 12);
    EXPECT_EQ(lefts(), before);
    const int worklists = std::string(workList) == "1" ? 1 : 0;
    // With the work list on, Command29 stands two slots after Command28, otherwise one. Measured
    // in the narrow pitch, this fails if the reload falls back to 660.
    EXPECT_EQ(m.Command29.Left(), m.Command28.Left() + (1 + worklists) * pitch);
    EXPECT_EQ(m.Command16.Left(), m.Command29.Left() + pitch);
    for (const ui::LayoutProblem& problem : ui::CheckLayout(m)) {
      EXPECT_EQ(problem.text.find("overlaps"), std::string::npos) << problem.text;
    }
  }
}

}  // namespace
