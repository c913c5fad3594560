// The start-up sequence on an upgraded site: the normal start, each refusal
// with its message and the program's end, the notice without add-ins, the
// alert jump, the hooks of later subsystems and the rights on the buttons.
#include "core/startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "admin/upgrade.h"
#include "core/frmMain.h"
#include "core/frmWait.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "host/siblings.h"
#include "program/install_all.h"
#include "support/start_site.h"
#include "support/versioned_inventory.h"
#include "vb/collection.h"

namespace {

using test::StartSite;

// Runs the program's start on a prepared site and judges it by what the headless driver recorded:
// boxes shown, forms shown and how often the program was ended. A test sets options, keys, rights
// and hooks first, then calls Start, with an alert's order number if there is one, because the
// start reads them as it goes. A refusal shows one box, ends the program once and leaves the main
// window unseen. Some tests skip the full start and call a single step, such as the instance lock,
// the retry limit or the add-in detection, directly.
bool MainShown(core::Program& p) {
  return p.Visible<frmMain>();
}

// Returns the first box with this title, or null when none was shown, which the tests also use to
// prove that a box stayed away. The pointer leads into the driver's own record, so it is good only
// while that driver lives.
const ui::MsgBoxCall* FindBox(const ui::HeadlessDriver& d, const std::string& title) {
  for (const ui::MsgBoxCall& b : d.MsgBoxes()) {
    if (b.Title == title) return &b;
  }
  return nullptr;
}

TEST(CoreStartUp, NormalStartShowsTheMainWindow) {
  StartSite f;
  core::Program& p = f.p();
  int started = 0;
  // Set before Start, since the callback is due at the end of the sequence; the count also catches
  // a start that finishes twice.
  p.Get<core::StartUpState>().started = [&] { ++started; };
  f.Start();

  ASSERT_TRUE(MainShown(p));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(f.driver.EndCount(), 0);
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  frmMain& m = p.Form<frmMain>();
  EXPECT_EQ(m.Caption(), "QIVO\u2122 Palveron");
  EXPECT_EQ(m.Width(), p.Get<core::Settings>().MainWidth);
  EXPECT_EQ(m.Height(), p.Get<core::Settings>().MainHeight);
  EXPECT_FALSE(m.Timer1.Enabled());
  EXPECT_FALSE(p.Slot<frmWait>().Loaded());
  // The sample site stores no retry count, so the start falls back to 50.
  EXPECT_EQ(p.RetryLimit, 50);  // no Retry_Count row
  EXPECT_TRUE(p.MonthFirst);
  EXPECT_EQ(m.Combo1.ListCount(), 9);
  EXPECT_EQ(m.Combo1.Text(), "SORT WORK ORDERS BY DUE DATE");
  EXPECT_EQ(m.Combo2.ListCount(), 6);
  EXPECT_EQ(m.Combo2.Text(), "WORK ORDER NUMBER & DUE DATE");
  // The add-ins of the profile were found.
  EXPECT_FALSE(p.EquipDLOC.empty());
  // Equal folders mean that the inventory add-in found here is new enough to take reservations; an
  // older one would leave InvResvDLOC empty.
  EXPECT_EQ(p.InvResvDLOC, p.InvDLOC);
  EXPECT_EQ(p.Get<core::RoutineValues>().RoutMgrSort, 1);
  // The window was shown once, the wait window before it, and the busy
  // window of the start-up's generation in between.
  std::vector<std::string> shown;
  for (const ui::ShownForm& s : f.driver.Shown()) shown.push_back(s.Name);
  // The order matters as much as the names: a window shown twice, or the main window ahead of the
  // wait window, would change this list.
  EXPECT_EQ(shown, (std::vector<std::string>{"frmWait", "frmWOSplash", "frmMain"}));
}

TEST(CoreStartUp, TitleNamesTheSiteWhenASiteFolderIsSet) {
  StartSite f;
  core::Program& p = f.p();
  // The site folder must be set before Start, which takes DataFolder from it and adds the site's
  // name to the title.
  p.Paths.SiteFolder = f.site.dataFolder().string();
  p.Flags.CurSiteName = "NORTH PLANT";
  f.Start();
  ASSERT_TRUE(MainShown(p));
  EXPECT_EQ(p.Form<frmMain>().Caption(), "QIVO\u2122 Palveron - NORTH PLANT");
  EXPECT_EQ(p.DataFolder, f.site.dataFolder().string());
}

TEST(CoreStartUp, LowScreenIsRefusedOnlyWhenBothSidesAreSmall) {
  {
    StartSite f;
    // 700 by 500 pixels are below 800 by 600 on both sides, the one combination that is refused.
    f.driver.SetScreenSize(700 * 15, 500 * 15);
    f.driver.ExpectMsgBox("Invalid Resolution");
    f.Start();
    const ui::MsgBoxCall* box = FindBox(f.driver, "Invalid Resolution");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Prompt,
              "The PALVERON add-in does not support your current resolution mode.\r\n\r\n"
              "Please change your resolution to at least 800x600 pixels.");
    EXPECT_EQ(box->Buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(f.driver.EndCount(), 1);
    EXPECT_FALSE(MainShown(f.p()));
    EXPECT_FALSE(f.p().Slot<frmWait>().Loaded());
  }
  // Wide but low; and 800x600 pixels with large fonts, fewer twips than
  // the limits at 15 twips per pixel.
  struct Screen {
    int width, height, twipsPerPixel;
  };
  // 1024 by 500 passes on its width alone. 800 by 600 at 12 twips is 9600 by 7200 twips, less than
  // the 12000 by 9000 the same pixels take at 15, so the check has to count pixels.
  for (const Screen s : {Screen{1024, 500, 15}, Screen{800, 600, 12}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    StartSite f;
    f.driver.SetTwipsPerPixel(s.twipsPerPixel, s.twipsPerPixel);
    f.driver.SetScreenSize(s.width * s.twipsPerPixel, s.height * s.twipsPerPixel);
    f.Start();
    EXPECT_TRUE(MainShown(f.p()));
    EXPECT_EQ(f.driver.EndCount(), 0);
  }
}

TEST(CoreStartUp, SecondInstanceIsRefusedWhenTheUserForbidsIt) {
  struct Case {
    std::string multiInst;
    bool refused;
  };
  // Only "0" forbids a second instance; an empty setting allows it just as "1" does.
  for (const Case& c : {Case{"0", true}, Case{"1", false}, Case{"", false}}) {
    SCOPED_TRACE("MultiInst " + c.multiInst);
    StartSite f;
    // Another running instance holds the lock.
    std::filesystem::create_directories(f.LockFile().parent_path());
    // A separate open of the file gives a lock of its own, which conflicts with the program's even
    // inside one process. The folder is made first because O_CREAT creates the file but not its
    // parents.
    const int other = ::open(f.LockFile().c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    // A shared lock is enough to stand for a running instance: it lets other shared holders in and
    // blocks an exclusive request, which is what a start that forbids others needs.
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    f.p().UserInfo.MultiInst = c.multiInst;
    if (c.refused) f.driver.ExpectMsgBox("Multiple Instances Prohibited");
    f.Start();
    EXPECT_EQ(f.driver.EndCount(), c.refused ? 1 : 0);
    EXPECT_EQ(MainShown(f.p()), !c.refused);
    if (c.refused) {
      EXPECT_FALSE(f.p().Slot<frmWait>().Loaded());
    }
    ::close(other);
  }
}

TEST(CoreStartUp, SingleInstanceLockIsHeldWhileTheProgramRuns) {
  StartSite f;
  f.p().UserInfo.MultiInst = "0";
  f.Start();
  ASSERT_TRUE(MainShown(f.p()));
  // A second instance that forbids others is refused...
  core::InstanceLock second(f.LockFile());
  EXPECT_FALSE(second.Acquire(true));
  // ...until the first one is gone.
  f.p().Get<core::StartUpState>().instanceLock.reset();
  EXPECT_TRUE(second.Acquire(true));
}

// The rule holds whatever order instances come and go in. (flock locks
// belong to an open file, so each lock object stands for a process.)
TEST(CoreStartUp, SingleInstanceRuleHoldsForEveryOrderOfStarts) {
  test_files::TempDir dir;
  const std::filesystem::path file = dir / "run" / "instance.lock";
  // Held by pointer so that reset can end one instance at a chosen point while the others go on.
  auto first = std::make_unique<core::InstanceLock>(file);
  ASSERT_TRUE(first->Acquire(true));  // forbids others
  auto second = std::make_unique<core::InstanceLock>(file);
  // This succeeds although the first instance forbade others, so Acquire(true) cannot keep an
  // exclusive lock after its check; it must go on with a shared one. The setting binds the
  // instance that is starting, not those that come later.
  EXPECT_TRUE(second->Acquire(false));  // allows others: starts beside it
  core::InstanceLock refused(file);
  EXPECT_FALSE(refused.Acquire(true));  // forbids others while two run
  // Only the first instance's share goes. The second still holds the file, so a start that forbids
  // others is refused until that one has gone too.
  first.reset();
  core::InstanceLock third(file);
  EXPECT_FALSE(third.Acquire(true)) << "the second instance still runs";
  second.reset();
  EXPECT_TRUE(third.Acquire(true));
  core::InstanceLock fourth(file);
  EXPECT_TRUE(fourth.Acquire(false));
  // The object refused earlier is asked again: a failed Acquire leaves it usable, and now the
  // third and fourth stand in its way.
  EXPECT_FALSE(refused.Acquire(true));
}

TEST(CoreStartUp, DateFormatsMustAgree) {
  struct Case {
    std::string shortDate, hostFmt;
    bool refused;
    bool monthFirst, noSlash;
  };
  // Only the order of day, month and year has to agree, not the separator: M/d/yyyy goes with
  // MM-DD-YYYY. monthFirst follows the regional format, as the refused rows show, and noSlash
  // follows the host's.
  const Case cases[] = {
      {"M/d/yyyy", "MM/DD/YYYY", false, true, false},
      {"M/d/yyyy", "MM-DD-YYYY", false, true, true},
      {"d/M/yyyy", "DD/MM/YYYY", false, false, false},
      {"d/M/yyyy", "MM/DD/YYYY", true, false, false},
      {"yyyy-MM-dd", "YYYY-MM-DD", false, false, true},
      {"M/d/yyyy", "DD/MM/YYYY", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortDate + " with " + c.hostFmt);
    // The site is built from these options, so both formats must be set before the fixture is
    // constructed.
    test::SiteOptions o;
    o.shortDateFormat = c.shortDate;
    o.dateFmt = c.hostFmt;
    StartSite f(o);
    if (c.refused) f.driver.ExpectMsgBox("Date Formatting Error");
    f.Start();
    EXPECT_EQ(f.driver.EndCount(), c.refused ? 1 : 0);
    EXPECT_EQ(MainShown(f.p()), !c.refused);
    // Checked for refused starts as well: both date settings are filled in before the comparison
    // can end the program.
    EXPECT_EQ(f.p().MonthFirst, c.monthFirst);
    EXPECT_EQ(f.p().Get<core::DateSettings>().DateNoSlash, c.noSlash);
    if (c.refused) {
      EXPECT_EQ(FindBox(f.driver, "Date Formatting Error")->Prompt,
                "The Palveron as detected a difference between your regional settings and your "
                "preferred date format.\r\n\r\nPlease change the preferred date format setting "
                "within your Qivo Console to match your regional settings.");
    }
  }
}

TEST(CoreStartUp, ClosedSystemEndsTheProgramForAllButAdministrators) {
  for (const std::string level : {"0", "1", "2"}) {
    SCOPED_TRACE("access level " + level);
    test::SiteOptions o;
    o.accessLevel = level;
    StartSite f(o);
    // With the first switch of the rights string on, the system counts as closed. Levels 0 and 1
    // are turned away, and level 2 still gets in to open it again.
    f.SetRights("1000000000000000");
    const bool refused = level != "2";
    if (refused) f.driver.ExpectMsgBox("System Closed");
    f.Start();
    EXPECT_EQ(f.driver.EndCount(), refused ? 1 : 0);
    EXPECT_EQ(MainShown(f.p()), !refused);
    if (refused) {
      EXPECT_EQ(FindBox(f.driver, "System Closed")->Prompt,
                "The System Administrator has closed the\r\nPALVERON from all accounts.\r\n\r\n"
                "Contact your System Administrator for details.");
      EXPECT_FALSE(f.p().Slot<frmWait>().Loaded());
    }
  }
}

TEST(CoreStartUp, NoticeWithoutAddInsUnlessAnAlertIsPending) {
  const std::string notice =
      "Your system does not have any of the required add-in's installed to generated work "
      "orders.\r\n\r\nDepending on your requirements, you will need to install at least one of "
      "the following add-in's:\r\n\r\n\u00B7 To create work orders for assets/equipment, you need "
      "the Quenmar installed.\r\n\r\n\u00B7 To create work orders for inventoried items, you need "
      "the Tarvence installed.\r\n\r\n\u00B7 To create work orders for contacts/contractors, you "
      "need the Dastrel installed.\r\n\r\nYou can download any of these add-in's from our web "
      "site.";
  test::SiteOptions o;
  o.addIns = false;
  {
    StartSite f(o);
    // The missing add-ins are a notice and not a refusal: the main window opens after it, and the
    // reservation folder stays empty.
    f.driver.ExpectMsgBox("Notice");
    f.Start();
    const ui::MsgBoxCall* box = FindBox(f.driver, "Notice");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Prompt, notice);
    EXPECT_EQ(box->Buttons, ui::vbOKOnly | ui::vbInformation);
    EXPECT_TRUE(MainShown(f.p()));
    EXPECT_TRUE(f.p().InvResvDLOC.empty());
  }
  {
    // With an alert there is no notice; the alerted order is not in the
    // (empty) queue, and the window still opens.
    StartSite f(o);
    f.driver.ExpectMsgBox("Failure to Locate");
    f.Start("004711");
    // The pending alert suppresses the notice, so the failed search is the only box to expect.
    EXPECT_EQ(FindBox(f.driver, "Notice"), nullptr);
    EXPECT_EQ(FindBox(f.driver, "Failure to Locate")->Prompt,
              "The object referenced in this alert / reminder either cannot be located in the "
              "current view, or it no longer exists.");
    EXPECT_TRUE(MainShown(f.p()));
  }
}

TEST(CoreStartUp, AlertJumpSelectsTheAlertedOrder) {
  StartSite f;
  core::Program& p = f.p();
  std::vector<std::string> details;
  auto& h = p.Get<core::StartUpHooks>();
  // The queue fill of the queue subsystem, reduced to three rows.
  h.loadWOQueue = [&] {
    ui::FlexGrid& g = p.Form<frmMain>().MF1;
    g.SetRows(4);
    g.SetTextMatrix(1, 0, "000101");
    g.SetTextMatrix(2, 0, "000102");
    g.SetTextMatrix(3, 0, "000103");
  };
  h.loadWODetails = [&](const std::string& wo) { details.push_back(wo); };
  f.Start("000102");
  ASSERT_TRUE(MainShown(p));
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  frmMain& m = p.Form<frmMain>();
  EXPECT_EQ(m.MF1.Row(), 2);
  EXPECT_TRUE(m.MF1.CellFontUnderline());
  EXPECT_TRUE(m.MF1.Visible());
  // Filled once by the jump and once when the grid is shown again.
  EXPECT_EQ(details, (std::vector<std::string>{"000102", "000102"}));
}

TEST(CoreStartUp, FirstQueueIsGeneratedUnlessAnAlertIsPending) {
  struct Case {
    std::string refStart;  // "" leaves the key out (on)
    std::string alert;
    bool generated;
  };
  // Generation needs both the option, which is on when the key is missing, and no pending alert. A
  // waiting alert such as 000999 gets a plain fill instead, so that the order can be looked for.
  const Case cases[] = {{"", "", true}, {"0", "", false}, {"", "000999", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("REFSTART '" + c.refStart + "' alert '" + c.alert + "'");
    StartSite f;
    if (!c.refStart.empty()) f.SetKey("REFSTART", c.refStart);
    int generated = 0, filled = 0;
    auto& h = f.p().Get<core::StartUpHooks>();
    // Both hooks only count. With the scheduler replaced nothing is generated, and the expected
    // counts show that a start calls one of the two, never both.
    h.runScheduler = [&] { ++generated; };
    h.loadWOQueue = [&] { ++filled; };
    if (!c.alert.empty()) f.driver.ExpectMsgBox("Failure to Locate");
    f.Start(c.alert);
    EXPECT_EQ(generated, c.generated ? 1 : 0);
    EXPECT_EQ(filled, c.generated ? 0 : 1);
  }
}

TEST(CoreStartUp, LaterStepsRunThroughTheirHooks) {
  StartSite f;
  // These keys switch on the optional steps. A DASHSTART of 1 is the bit that opens the dashboard
  // for access level 2.
  f.SetKey("TSPANACT", "1");
  f.SetKey("DASHSTART", "1");
  std::vector<std::string> calls;
  auto& h = f.p().Get<core::StartUpHooks>();
  h.handOverReservations = [&] { calls.push_back("reservations"); };
  h.checkHistorySize = [&] { calls.push_back("history"); };
  h.refreshTSLinks = [&] { calls.push_back("timespans"); };
  h.getUserWorkList = [&] {
    calls.push_back("worklist");
    // The empty name means that no list was chosen; the step still runs and takes its place in the
    // order.
    return std::string();
  };
  h.showDashboard = [&] {
    // The dashboard must come after the main window, so visibility is checked at the moment of the
    // call and not at the end.
    EXPECT_TRUE(f.p().Visible<frmMain>());
    calls.push_back("dashboard");
  };
  h.checkPendingApprovals = [&] { calls.push_back("approvals"); };
  f.p().Get<core::StartUpState>().started = [&] { calls.push_back("started"); };
  f.Start();
  // One list for all hooks proves the order as well as the calls: a step left out, repeated or
  // moved changes it.
  EXPECT_EQ(calls, (std::vector<std::string>{"reservations", "history", "timespans", "worklist",
                                             "dashboard", "approvals", "started"}));
}

TEST(CoreStartUp, WorkListAtStartNarrowsTheQueue) {
  StartSite f;
  f.SetKey("UWLIST", "1");
  f.SetKey("WLLOAD", "1");
  core::Program& p = f.p();
  auto& h = p.Get<core::StartUpHooks>();
  // The chosen list's name becomes the caption and triggers a second fill of the queue.
  h.getUserWorkList = [] { return std::string("NIGHT SHIFT"); };
  int filled = 0;
  h.loadWOQueue = [&] { ++filled; };
  // With REFSTART off the first queue comes from the counted fill hook and not from the scheduler.
  f.SetKey("REFSTART", "0");
  f.driver.ExpectMsgBox("Link Disabled");
  f.driver.ExpectMsgBox("Failure to Locate");
  // The alert meets a list that is already in force, so the user is told that links are disabled
  // as well as that 000777 was not found.
  f.Start("000777");
  frmMain& m = p.Form<frmMain>();
  EXPECT_EQ(m.lblWorkList.Caption(), "NIGHT SHIFT");
  EXPECT_TRUE(m.lblWorkList.Visible());
  EXPECT_TRUE(m.Picture27.Visible());
  EXPECT_EQ(filled, 2);  // the first queue, then the work list's
  EXPECT_EQ(FindBox(f.driver, "Link Disabled")->Prompt,
            "Since you are viewing work orders in a work list, reminders links are disabled. You "
            "will need to locate Work Order #000777 manually.");
  // Without a work list the option is off for the rest of the run.
  StartSite g;
  g.SetKey("UWLIST", "1");
  g.SetKey("WLLOAD", "1");
  g.Start();
  EXPECT_FALSE(g.p().Get<core::Settings>().WorkListAtStart);
  EXPECT_FALSE(g.p().Form<frmMain>().lblWorkList.Visible());
}

TEST(CoreStartUp, DashboardOpensByTheAccessLevelsBit) {
  struct Case {
    std::string level;
    int dashStart;
    bool opens;
  };
  // The levels take the bits in reverse: 0 tests 4, 1 tests 2 and 2 tests 1. So 6, which is 4 + 2,
  // opens the dashboard for levels 0 and 1 but not for 2, while 5 opens it for level 2.
  const Case cases[] = {{"0", 3, false}, {"0", 4, true},  {"0", 7, true},  {"1", 4, false},
                        {"1", 6, true},  {"1", 2, true},  {"1", 1, false}, {"2", 1, true},
                        {"2", 5, true},  {"2", 6, false}, {"2", 0, false}};
  test::ProgramFixture f;
  for (const Case& c : cases) {
    f.p().UserInfo.AccessLevel = c.level;
    f.p().Get<core::Settings>().DashStart = static_cast<int16_t>(c.dashStart);
    EXPECT_EQ(core::DashboardAtStart(f.p()), c.opens) << c.level << " " << c.dashStart;
  }
}

TEST(CoreStartUp, PreferenceSwitchesAreRead) {
  StartSite f;
  f.SetPrefVar("_APPBUTTONHIDE", "1");
  f.SetPrefVar("_WOFILTERMENU", "1");
  f.SetPrefVar("_TASKTYPENOEDIT", "10");
  f.SetPrefVar("_ACTIVITYCELLMERGE", "1");
  f.SetPrefVar("_ACTIVITYDEFRANGE", "3");
  f.SetPrefVar("_ACTIVITYHIDESYS", "2");
  f.SetPrefVar("_VISEQUIPFIELD", "  e_Serial ");
  int collapses = 0;
  // Loading the form ahead of the start lets the test replace the click handler, which the start
  // fires by itself.
  f.p().Form<frmMain>().Picture41.Click = [&] { ++collapses; };
  f.Start();
  const core::PrefSwitches& s = f.p().Get<core::PrefSwitches>();
  EXPECT_EQ(s.AppButtonHide, 1);
  EXPECT_EQ(s.WOFilterMenu, 1);
  EXPECT_EQ(s.TaskTypeNoEdit, 10);
  EXPECT_EQ(s.ActivityCellMerge, 1);
  EXPECT_EQ(s.ActivityDefRange, 3);
  // The stored 2 is not kept here and reads as 0, whereas ActivityDefRange above takes its 3
  // unchanged.
  EXPECT_EQ(s.ActivityHideSys, 0);
  EXPECT_EQ(s.CombineWOPR, 0);  // no row
  // The blanks around the field name are trimmed and its letter case is kept.
  EXPECT_EQ(s.VisEquipField, "e_Serial");
  EXPECT_EQ(collapses, 1);
}

TEST(CoreStartUp, UpgradesRunOnAFreshSite) {
  test::ProgramFixture f;  // the host's databases before any upgrade
  // The lock goes into the test's own folder so that starts on other sites cannot meet it.
  f.p().Get<core::StartUpState>().instanceLockFile = f.site.root() / "run" / "lock";
  // The subsystems must be installed before M_Execute, which runs the upgrades and the start on
  // what they registered.
  InstallAll(f.p());
  core::clsMain(f.p()).M_Execute();
  f.driver.AdvanceTime(10);
  EXPECT_TRUE(f.p().Visible<frmMain>());
  // The upgrades leave a YES under their version's key, which shows that they ran and not merely
  // that the window opened.
  EXPECT_EQ(test::Rows(f.site.qmparm(), "SELECT [Value] FROM eKeys WHERE Variable = 'V130'"),
            std::vector<std::string>{"YES"});
}

TEST(CoreStartUp, RetryLimitComesFromTheSiteDatabase) {
  struct Case {
    std::optional<std::string> stored;
    int limit;
  };
  // No row gives 50, but a stored 0 is respected. Fractions are cut, 2.5 to 2, and text without a
  // number counts as 0.
  const Case cases[] = {{std::nullopt, 50}, {"0", 0}, {"7", 7}, {"2.5", 2}, {"abc", 0}};
  for (const Case& c : cases) {
    test::SiteOptions o;
    o.retryCount = c.stored;
    test::ProgramFixture f(o);
    // A value that no case expects, so a limit left untouched cannot pass for one that was read.
    f.p().RetryLimit = 3;
    core::GetRetryCount(f.p());
    EXPECT_EQ(f.p().RetryLimit, c.limit) << c.stored.value_or("(none)");
  }
  // An unreadable database keeps the limit and reports PV144.
  test::ProgramFixture f;
  f.p().Paths.SiteDbFolder = (f.site.root() / "nowhere").string();
  f.p().RetryLimit = 3;
  f.driver.ExpectMsgBox("PV144 : Retrieval Error");
  core::GetRetryCount(f.p());
  EXPECT_EQ(f.p().RetryLimit, 3);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV144 : Retrieval Error"), std::string::npos);
}

TEST(CoreStartUp, InventoryServesReservationsFromVersionTwo) {
  struct Case {
    std::string version;
    bool reserves;
  };
  // The number after the word is compared as a number: as text, 10.4 would sort before 2.0 and
  // lose its reservations. A version without a number does not qualify.
  for (const Case& c : {Case{"Version 1.9", false}, Case{"Version 2.0", true},
                        Case{"Version 10.4", true}, Case{"beta", false}}) {
    test::ProgramFixture f;
    core::Program& p = f.p();
    auto profile = f.site.sharedProfile();
    // The factory keeps copies of the profile and the version, as it is called later, during
    // detection.
    p.Automation().Register(host::kInventoryProgId, [profile, v = c.version] {
      return std::make_unique<test::VersionedInventory>(profile, v);
    });
    core::DetectAddIns(p);
    // The add-in's own folder is filled in for each version; only the reservation folder depends
    // on it.
    EXPECT_FALSE(p.InvDLOC.empty());
    EXPECT_EQ(p.InvResvDLOC, c.reserves ? p.InvDLOC : std::string()) << c.version;
  }
  // An add-in that is not installed leaves its folders as they were.
  test::SiteOptions o;
  o.addIns = false;
  test::ProgramFixture f(o);
  // A marker value shows that detection does not clear the folder of an add-in it cannot find.
  f.p().EquipCLOC = "kept";
  core::DetectAddIns(f.p());
  EXPECT_EQ(f.p().EquipCLOC, "kept");
  EXPECT_TRUE(f.p().InvDLOC.empty());
}

}  // namespace
