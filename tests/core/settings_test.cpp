/*
 * Each test seeds a throwaway site with option keys, a folder row and rights, runs
 * core::LoadSettings once or more, and compares what comes out. The results land in three places:
 * the program object (folders, rights, EstTimeHidden), the core::Settings store, and the
 * administration window, which Admin reopens so that its boxes show the latest load. Seeds, hooks
 * and expected message boxes must be in place before the load that uses them. The cases cover
 * defaults, the reading rule of single keys, retry on failure, the choice of data folder, and the
 * options that depend on each other or on the access level.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "admin/frmAdmin.h"
#include "core/rights.h"
#include "support/core_site.h"

namespace {

// Returns the live store, not a copy, so a test can also change a setting between two loads, as
// the FilterMine test does.
core::Settings& S(test::CoreSite& f) {
  return f.p().Get<core::Settings>();
}
// LoadSettings calls these callbacks while it runs, so a test assigns them before the load they
// should affect.
core::SettingsHooks& Hooks(test::CoreSite& f) {
  return f.p().Get<core::SettingsHooks>();
}
// The administration window as it shows the option store now.
frmAdmin& Admin(test::CoreSite& f) {
  // Unloading first makes the Form call build the window again; otherwise boxes filled before the
  // last load could be read as its result.
  f.p().Slot<frmAdmin>().Unload();
  return f.p().Form<frmAdmin>();
}
// Copies the site's QMPARM and QTASKS into the program folder, which serves
// as the data folder when mPath names it.
void CopyDataToProgramFolder(test::CoreSite& f) {
  // Cached connections are closed before their files are copied. Keys and rights have to be seeded
  // before this helper is called, since the copy takes the databases as they stand. It can run
  // once per site: copy_file throws when the target already exists.
  jet::CloseAllCached();
  std::filesystem::copy_file(f.site.qmparm(), f.site.appFolder() / "QMPARM.MDB");
  std::filesystem::copy_file(f.site.qtasks(), f.site.appFolder() / "QTASKS.MDB");
}

TEST(CoreSettings, AnEmptyKeyTableGivesEveryDefault) {
  test::CoreSite f;
  // Digit n of the string is right n, counted from 1. Here rights 1, 3, 12 and 16 are on, which is
  // why the box for the closed system and the one for costs are checked, the task manager box is
  // clear, and SysRights[3] and SysRights[4] read "1" and "0" below.
  f.SetRights("1010000000010001");
  core::LoadSettings(f.p());
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  const core::Settings& s = S(f);
  frmAdmin& a = Admin(f);

  EXPECT_EQ(f.p().DataFolder, f.site.dataFolder().string());
  EXPECT_EQ(f.p().BackupFolder, f.site.backupFolder().string());
  EXPECT_EQ(a.Text1.Text(), f.site.dataFolder().string());
  EXPECT_EQ(a.Text1.ToolTipText(), "The path of the active database.");
  EXPECT_EQ(a.Text2.ToolTipText(), "The path where the backup database will be saved. ");
  // Loading the window to read its boxes must not put it on the screen.
  EXPECT_FALSE(a.Visible());

  EXPECT_TRUE(a.IsChecked(core::kBoxSystemClosed));
  EXPECT_FALSE(a.IsChecked(core::kBoxViewTaskMgr));
  EXPECT_TRUE(a.IsChecked(core::kBoxViewCosts));
  EXPECT_EQ(f.p().SysRights[3], "1");
  EXPECT_EQ(f.p().SysRights[4], "0");

  EXPECT_TRUE(a.IsChecked(core::kBoxGenerateAtStart));
  EXPECT_TRUE(a.IsChecked(core::kBoxRefresh));
  EXPECT_FALSE(a.IsChecked(core::kBoxReadOnlyRequests));
  // The box number is streamed into the failure message, because the loop would otherwise not tell
  // which box was checked.
  for (core::OptionBox n :
       {core::kBoxApproveGenerated, core::kBoxApproveRequests, core::kBoxOnlyMine,
        core::kBoxMaximizeAtStart, core::kBoxLogsOff, core::kBoxQuietMode, core::kBoxIndividualLogs,
        core::kBoxTimespans, core::kBoxHideEstimates, core::kBoxEstimatesForApprovers})
    EXPECT_FALSE(a.IsChecked(n)) << n;
  // This box can be used only while estimates are hidden, and hiding is off by default.
  EXPECT_FALSE(a.Check58.Enabled());
  EXPECT_TRUE(s.main.refreshVisible);
  EXPECT_TRUE(s.main.newRequestEnabled);
  EXPECT_TRUE(s.main.mailEnabled);
  EXPECT_TRUE(s.main.logEnabled);
  EXPECT_FALSE(s.main.auditHistVisible);
  // Three states are kept apart: no value while INDAUDIT is not stored, and true or false once it
  // is. The INDAUDIT cases of the main window test cover the other two.
  EXPECT_FALSE(s.main.snapshotVisible.has_value());

  EXPECT_EQ(s.BalanceDays, 14);
  EXPECT_EQ(s.BalanceDaysDef, 14);
  EXPECT_EQ(s.ManualPostDays, 1);
  EXPECT_EQ(s.PrintBGColor, "#EBEBEB");
  EXPECT_EQ(s.OutBGColor, "16777215");
  EXPECT_EQ(s.OutBGColor2, "16711680");
  EXPECT_EQ(s.OutFGColor, "8388608");
  EXPECT_EQ(s.OutFontSize, "8");
  EXPECT_EQ(s.OutCellWidth, "2500");
  EXPECT_TRUE(s.UIFontArialBlack);
  EXPECT_TRUE(s.UIFontSegoeUI);
  EXPECT_EQ(s.MemoFontSize, "8");
  EXPECT_EQ(s.TaskFontSize, "10");
  EXPECT_EQ(s.CloseMsgOn, 1);
  EXPECT_TRUE(s.AutoSizeForms);
  EXPECT_TRUE(s.NewItemInd);
  EXPECT_EQ(s.NewItemDays, 2);
  EXPECT_EQ(s.ChartMaxBars, 10);
  EXPECT_TRUE(s.MailRegular);
  EXPECT_TRUE(s.MailReadOnly);
  EXPECT_EQ(s.ShowAuditTab, 1);
  EXPECT_EQ(s.ShowSafetyTab, 1);
  EXPECT_EQ(s.DeltaInWeeks, 0);
  EXPECT_EQ(s.QueueSort1, "SORT WORK ORDERS BY DUE DATE");
  EXPECT_EQ(s.QueueSort2, "WORK ORDER NUMBER & DUE DATE");
  EXPECT_EQ(s.DefTaxLabor, 1);
  EXPECT_EQ(s.TaxLock, 1);
  EXPECT_EQ(s.AttachTypes, "0000");
  EXPECT_EQ(s.OnTimeSample, 10);
  EXPECT_EQ(s.Health0, 7);
  EXPECT_EQ(s.Health1, 14);
  EXPECT_EQ(s.Health2, 30);
  EXPECT_EQ(s.Health3, 45);
  EXPECT_EQ(s.VSHeadFont, "8");
  EXPECT_EQ(s.VSDataFont, "6");
  EXPECT_EQ(s.MainHeight, 9360);
  EXPECT_EQ(s.MainWidth, 13875);

  // The loaders at the end: colours and the priority levels of the one-column
  // priority table.
  EXPECT_EQ(s.ColorEmergency, "255");
  EXPECT_EQ(s.ColorLow, "61440");
  EXPECT_EQ(s.ColorRoutMgrFont, "0");
  EXPECT_EQ(s.PriorityName3, "(3) NORMAL");
}

// One stored value and what it must turn into. The value is a Variant so that a case can store
// Null, and `read` runs after the load and gives its result as text, so boxes, numbers and strings
// compare alike.
struct RuleCase {
  const char* key;
  vb::Variant stored;
  std::function<std::string(test::CoreSite&)> read;
  std::string expected;
};

// Reads a box as "1" or "0". The number is captured by value because the returned function
// outlives this call.
std::function<std::string(test::CoreSite&)> Box(int n) {
  return [n](test::CoreSite& f) { return std::to_string(Admin(f).Check(n).Value()); };
}
// Reads a member of the store as text: strings as they are, numbers and flags through to_string,
// so true becomes "1".
template <class T>
std::function<std::string(test::CoreSite&)> Var(T core::Settings::*member) {
  return [member](test::CoreSite& f) {
    // The branch has to be chosen at compile time, since to_string does not accept a std::string.
    if constexpr (std::is_same_v<T, std::string>)
      return S(f).*member;
    else
      return std::to_string(S(f).*member);
  };
}

TEST(CoreSettings, EachRuleReadsItsStoredValue) {
  // A case checks only the target it names, even where one key feeds both a box and a member:
  // "1.0" leaves the REGSTAT box clear, while " 1 " sets RegStatusEdit. Numbers are taken from the
  // start of the text, so "25 bars" gives 25, "9.50pt" gives 9.5 and "abc" gives 0. Blank text has
  // no common meaning: it gives "0" for OUTBG, but the default for SFIL1 and TXLOK.
  const RuleCase cases[] = {
      {"REFSTART", "1.0", Box(core::kBoxGenerateAtStart), "1"},  // the number 1
      {"REFSTART", "2", Box(core::kBoxGenerateAtStart), "0"},
      {"REFSTART", vb::Null, Box(core::kBoxGenerateAtStart), "0"},  // Null reads as empty text
      {"REGSTAT", "1.0", Box(core::kBoxRegularStatusEdit), "0"},    // exactly the text "1"
      {"REGSTAT", " 1 ", Var(&core::Settings::RegStatusEdit), "1"},
      {"CNFBYP", " yes ", Var(&core::Settings::QuietMode), "1"},
      {"CNFBYP", "Y", Box(core::kBoxQuietMode), "0"},
      {"DISABLEMLACCT", "-3", Var(&core::Settings::MailAcctOff), "1"},  // any number but 0
      {"ALLOWROML", "abc", Var(&core::Settings::MailReadOnly), "0"},
      {"wbDH", " 21 ", Var(&core::Settings::BalanceDaysDef), "21"},
      {"MEMFNT", "9.50pt", Var(&core::Settings::MemoFontSize), "9.5"},
      {"OUTBG", "", Var(&core::Settings::OutBGColor), "0"},
      {"OUTFONT", "12", Var(&core::Settings::OutFontSize), "12"},
      {"CHARTMAX", "25 bars", Var(&core::Settings::ChartMaxBars), "25"},
      {"CM_ENABLE", "0", Var(&core::Settings::CloseMsgOn), "0"},
      {"DASHSTART", "2.5", Var(&core::Settings::DashStart), "2"},  // halves to even
      {"DASHSTART", "3.5", Var(&core::Settings::DashStart), "4"},
      {"SFIL1", "   ", Var(&core::Settings::QueueSort1), "SORT WORK ORDERS BY DUE DATE"},
      {"SFIL1", "sort work orders by item", Var(&core::Settings::QueueSort1),
       "SORT WORK ORDERS BY ITEM"},
      {"TXLOK", "", Var(&core::Settings::TaxLock), "1"},
      {"TXLOK", "0", Var(&core::Settings::TaxLock), "0"},
      {"STLOCK", "1", Var(&core::Settings::StatusLock), "1"},
      {"CM_MSG", "  Thank you  ", Var(&core::Settings::CloseMsgText), "Thank you"},
      {"VSSEP", "2", Var(&core::Settings::VSSeparator), "2"},
      {"_WSIZ", "15000.4", Var(&core::Settings::MainWidth), "15000"},
      {"FMREQ", "1", Box(core::kBoxFailModeRequired), "1"},
      {"INDAUDIT", "1", Var(&core::Settings::IndLogging), "1"},
      {"TSPANACT", "1", Var(&core::Settings::TimespanOn), "1"},
  };
  test::CoreSite f;
  for (const RuleCase& c : cases) {
    // All cases share one site, so the key of the previous case is removed and only the tested one
    // differs from the defaults.
    f.ClearKeys();
    f.SetKey(c.key, c.stored);
    core::LoadSettings(f.p());
    // Nz comes first because CStr raises an error on Null, and one case stores Null.
    EXPECT_EQ(c.read(f), c.expected) << c.key << " = '" << vb::CStr(vb::Nz(c.stored)) << "'";
  }
  // None of the odd values above, the Null under REFSTART included, may count as a failed read.
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

// The keys are read together: a name stored in another letter case is the
// same key, and of two rows of one name the first is read.
TEST(CoreSettings, KeysMatchInAnyCaseAndTheFirstOfTwoRowsCounts) {
  test::CoreSite f;
  f.ClearKeys();
  f.SetKey("memFnt", "11");
  jet::Database db = f.Data("QMPARM.MDB");
  // The rows are inserted directly to get two of the same name. 30 goes in first and is the value
  // expected below; the 40 must be ignored.
  for (const char* wbdh : {"30", "40"})
    db.Execute("INSERT INTO eKeys (Variable, [Value]) VALUES ('WBDH', ?)", {wbdh});
  core::LoadSettings(f.p());
  EXPECT_EQ(S(f).MemoFontSize, "11");
  EXPECT_EQ(S(f).BalanceDaysDef, 30);
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CoreSettings, AFailingReadRepeatsTheWholeLoadThenReports) {
  test::CoreSite f;
  f.p().RetryLimit = 3;
  int attempts = 0;
  // The load asks this once per attempt, so the count shows that a retry starts the load over
  // instead of resuming at the key that failed.
  Hooks(f).mainWindowVisible = [&] {
    ++attempts;
    return false;
  };
  f.SetKey("REFSTART", "0");
  // The Null fails in the same way on each attempt, so all three are used up before the message
  // appears.
  f.SetKey("HEALTH2", vb::Null);  // a strict rule
  f.driver.ExpectMsgBox("PV202 : Retrieval Failure");
  core::LoadSettings(f.p());
  EXPECT_EQ(attempts, 3);
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt,
            "Could not retrieve data from database.\r\n(Palveron: 94: Invalid use of Null)");
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV202 : Retrieval Failure (Palveron)"),
            std::string::npos);
  // The store keeps what the attempts read; the loaders at the end do not run.
  EXPECT_FALSE(Admin(f).IsChecked(core::kBoxGenerateAtStart));
  EXPECT_EQ(S(f).Health1, 14);
  // HEALTH1 was handled before the failure and has its default of 14. Health2 stays at 0 instead
  // of taking its default of 30, because the failing read never assigned it.
  EXPECT_EQ(S(f).Health2, 0);
  EXPECT_EQ(S(f).ColorEmergency, "");
}

TEST(CoreSettings, ProgramFolderTokenAndEmptyBackup) {
  test::CoreSite f;
  // The token is recognised in lower case too, and a backup folder of blanks counts as empty and
  // follows the active folder.
  f.SetMPath("$app", "  ");
  CopyDataToProgramFolder(f);
  core::LoadSettings(f.p());
  frmAdmin& a = Admin(f);
  EXPECT_EQ(f.p().DataFolder, f.p().AppFolder);
  EXPECT_EQ(f.p().BackupFolder, f.p().AppFolder);
  EXPECT_EQ(a.Text1.Text(), "$APP");
  EXPECT_EQ(a.Text1.ToolTipText(), "The path of the active database. $APP = " + f.p().AppFolder);
  EXPECT_EQ(a.Text2.Text(), "$APP");
  EXPECT_EQ(a.Text2.ToolTipText(),
            "The path where the backup database will be saved. $APP = " + f.p().AppFolder);
  // The window shows the token in capitals, but the stored row keeps its spelling: this load does
  // not write the folders back.
  EXPECT_EQ(test::Rows(f.site.appFolder() / "FMAIN.MDB", "SELECT ActiveDB FROM mPath"),
            std::vector<std::string>{"$app"});
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CoreSettings, AnEmptyActiveFolderIsTheProgramFolderAndIsSavedBack) {
  test::CoreSite f;
  // With no active folder the stored backup folder is dropped as well: both become the program
  // folder, and D:\BACKUP is overwritten in the row.
  f.SetMPath(vb::Null, "D:\\BACKUP");
  f.SeedOptionKeys();
  CopyDataToProgramFolder(f);
  core::LoadSettings(f.p());
  const std::string app = f.p().AppFolder;
  EXPECT_EQ(f.p().DataFolder, app);
  EXPECT_EQ(Admin(f).Text1.Text(), app);
  EXPECT_EQ(Admin(f).Text2.Text(), app);
  // The save at the end writes both folders and the boxes, without a message.
  EXPECT_EQ(test::Rows(f.site.appFolder() / "FMAIN.MDB", "SELECT ActiveDB, BackupDB FROM mPath"),
            std::vector<std::string>{app + "|" + app});
  EXPECT_EQ(f.p().BackupFolder, app);
  EXPECT_EQ(test::Rows(f.site.appFolder() / "QMPARM.MDB",
                       "SELECT [Value] FROM eKeys WHERE Variable = 'REFSTART'"),
            std::vector<std::string>{"0"});
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CoreSettings, WithoutAFolderRowTheLoadSkipsFailingStepsAndSaves) {
  test::CoreSite f;
  f.ClearMPath();
  // The program folder now serves as the data folder; its QMPARM holds a
  // Null under a strict rule, which takes its default instead of failing.
  f.SetRights("1100000000000000");
  // With a folder row present, a Null under such a rule ends in PV202, as the retry test shows.
  // Here only that step is skipped and Health0 gets 7.
  f.SetKey("HEALTH0", vb::Null);
  f.SeedOptionKeys();
  CopyDataToProgramFolder(f);
  f.p().RetryLimit = 5;
  core::LoadSettings(f.p());
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.p().DataFolder, f.p().AppFolder);
  EXPECT_EQ(S(f).Health0, 7);
  // Keys that can be read still count: the seeded REFSTART clears a box that is checked by
  // default.
  EXPECT_FALSE(Admin(f).IsChecked(core::kBoxGenerateAtStart));
  EXPECT_TRUE(Admin(f).IsChecked(core::kBoxViewTaskMgr));
  // A colour is present, so the loaders at the end did run, unlike after a load that gave up.
  EXPECT_EQ(S(f).ColorHigh, "65535");
  // No row is made for the folders.
  EXPECT_TRUE(test::Rows(f.site.appFolder() / "FMAIN.MDB", "SELECT * FROM mPath").empty());
}

TEST(CoreSettings, WithoutAFolderRowNorDataTheOptionsTakeTheirDefaults) {
  test::CoreSite f;
  f.ClearMPath();
  // Nothing to read in the program folder: every option takes its default;
  // only the loaders and the save at the end report.
  f.driver.ExpectMsgBox("PV319 : Retrieval Failure");
  f.driver.ExpectMsgBox("PV245 : Retrieval Error");
  f.driver.ExpectMsgBox("PV203 : Update Failed");
  core::LoadSettings(f.p());
  // Exactly three, so no option reported its own failed read.
  EXPECT_EQ(f.driver.MsgBoxes().size(), 3u);
  EXPECT_TRUE(Admin(f).IsChecked(core::kBoxGenerateAtStart));
  EXPECT_EQ(S(f).Health3, 45);
  EXPECT_EQ(S(f).PriorityName1, "(1) EMERGENCY");
}

TEST(CoreSettings, ASiteFolderReplacesBothFoldersAndLocksThem) {
  test::CoreSite f;
  // Neither folder exists, so the load can only succeed if the site folder wins over the stored
  // row.
  f.SetMPath("/nowhere/at/all", "/nowhere");
  f.p().Paths.SiteFolder = f.site.dataFolder().string();
  // The default is on, so a clear box below proves that the key was read from the site folder.
  f.SetKey("REFSTART", "0");
  core::LoadSettings(f.p());
  frmAdmin& a = Admin(f);
  EXPECT_EQ(f.p().DataFolder, f.site.dataFolder().string());
  EXPECT_EQ(f.p().BackupFolder, f.site.dataFolder().string());
  EXPECT_EQ(a.Text1.Text(), f.site.dataFolder().string());
  EXPECT_EQ(a.Text2.Text(), f.site.dataFolder().string());
  EXPECT_TRUE(a.Text1.Locked());
  EXPECT_TRUE(a.Text2.Locked());
  EXPECT_FALSE(a.Command8.Enabled());
  EXPECT_FALSE(a.Command9.Enabled());
  EXPECT_FALSE(a.IsChecked(core::kBoxGenerateAtStart));
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CoreSettings, EstimatedTimeBoxesGoTogether) {
  test::CoreSite f;
  f.SetKey("ESTORSHOW", "1");
  core::LoadSettings(f.p());
  EXPECT_FALSE(Admin(f).IsChecked(core::kBoxEstimatesForApprovers));
  EXPECT_FALSE(Admin(f).Check58.Enabled());
  // The stored permission is kept although its box is clear and disabled. Once ESTHIDE is stored,
  // the same ESTORSHOW value checks the box without being set again.
  EXPECT_TRUE(S(f).EstShowApprovers);

  f.SetKey("ESTHIDE", "1");
  core::LoadSettings(f.p());
  EXPECT_TRUE(Admin(f).IsChecked(core::kBoxHideEstimates));
  EXPECT_TRUE(Admin(f).IsChecked(core::kBoxEstimatesForApprovers));
  EXPECT_TRUE(Admin(f).Check58.Enabled());
  // Administrators see the estimates when approvers may.
  EXPECT_FALSE(f.p().EstTimeHidden);
}

TEST(CoreSettings, OnlyMineFilterSurvivesAReloadWhileTheMainWindowShows) {
  test::CoreSite f;
  bool mainVisible = false;
  // Captured by reference, so changing mainVisible affects the next load.
  Hooks(f).mainWindowVisible = [&] { return mainVisible; };
  f.SetKey("FILTERBYUSER", "1");
  core::LoadSettings(f.p());
  EXPECT_EQ(S(f).FilterMine, 1);
  EXPECT_TRUE(Admin(f).IsChecked(core::kBoxOnlyMine));

  mainVisible = true;
  S(f).FilterMine = 0;  // the user turned it off
  core::LoadSettings(f.p());
  EXPECT_EQ(S(f).FilterMine, 0);

  // A stored 0 wins even while the main window shows. Only a stored 1 leaves the current filter
  // alone, so the 1 set by hand here has to go back to 0.
  f.SetKey("FILTERBYUSER", "0");
  S(f).FilterMine = 1;
  core::LoadSettings(f.p());
  EXPECT_EQ(S(f).FilterMine, 0);
  EXPECT_FALSE(Admin(f).IsChecked(core::kBoxOnlyMine));
}

TEST(CoreSettings, MainWindowControlsFollowOptionsAndAccessLevel) {
  using WL = core::MainControlOptions::WorkList;
  // An access level, the digit for right 11 and the stored keys, with a check on the control
  // options the load works out from them.
  struct Case {
    const char* level;
    const char* right11;
    std::vector<std::pair<const char*, const char*>> keys;
    std::function<void(const core::MainControlOptions&)> check;
  };
  // Administrators keep the refresh and new request controls even when the keys turn them off.
  // ALLOWROML affects read-only accounts and not regular ones, who have ALLOWREGML. With UWLIST
  // on, the list is in place for administrators and for regular accounts with right 11, and comes
  // after the approvals for the others tested.
  const Case cases[] = {
      {"1",
       "0",
       {{"REFWORK", "0"}, {"ROWRKREQ", "0"}},
       [](const auto& m) {
         EXPECT_FALSE(m.refreshVisible);
         EXPECT_FALSE(m.newRequestEnabled);
       }},
      {"2",
       "0",
       {{"REFWORK", "0"}, {"ROWRKREQ", "0"}},
       [](const auto& m) {
         EXPECT_TRUE(m.refreshVisible);
         EXPECT_TRUE(m.newRequestEnabled);
       }},
      {"0", "0", {{"ALLOWROML", "0"}}, [](const auto& m) { EXPECT_FALSE(m.mailEnabled); }},
      {"1", "0", {{"ALLOWROML", "0"}}, [](const auto& m) { EXPECT_TRUE(m.mailEnabled); }},
      {"1", "0", {{"ALLOWREGML", "0"}}, [](const auto& m) { EXPECT_FALSE(m.mailEnabled); }},
      {"2", "0", {{"DISABLML", "1"}}, [](const auto& m) { EXPECT_FALSE(m.mailEnabled); }},
      {"0",
       "0",
       {{"UWLIST", "1"}},
       [](const auto& m) { EXPECT_EQ(m.workList, WL::AfterApprovals); }},
      {"1",
       "0",
       {{"UWLIST", "1"}},
       [](const auto& m) { EXPECT_EQ(m.workList, WL::AfterApprovals); }},
      {"1", "1", {{"UWLIST", "1"}}, [](const auto& m) { EXPECT_EQ(m.workList, WL::InPlace); }},
      {"2", "0", {{"UWLIST", "1"}}, [](const auto& m) { EXPECT_EQ(m.workList, WL::InPlace); }},
      {"2", "0", {{"UWLIST", "0"}}, [](const auto& m) { EXPECT_EQ(m.workList, WL::Hidden); }},
      {"2",
       "0",
       {{"INDAUDIT", "0"}, {"DISABLELOG", "1"}, {"TSPANACT", "1"}, {"NWOPROJ", "1"}},
       [](const auto& m) {
         // Compared as an optional, because a plain truth test would only tell whether a value is
         // present, and a stored false would pass as true.
         EXPECT_EQ(m.snapshotVisible, std::optional<bool>(false));
         EXPECT_FALSE(m.auditHistVisible);
         EXPECT_FALSE(m.logEnabled);
         EXPECT_TRUE(m.timespanVisible);
         EXPECT_TRUE(m.projectSwitchVisible);
       }},
      {"2",
       "0",
       {{"INDAUDIT", "1"}},
       [](const auto& m) {
         EXPECT_EQ(m.snapshotVisible, std::optional<bool>(true));
         EXPECT_TRUE(m.auditHistVisible);
       }},
  };
  test::CoreSite f;
  int applied = 0;
  Hooks(f).applyMainControls = [&] { ++applied; };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n++));
    f.ClearKeys();
    for (const auto& [key, value] : c.keys) f.SetKey(key, value);
    // Ten digits, then right 11, then five more make up the sixteen rights.
    f.SetRights(std::string("0000000000") + c.right11 + "00000");
    // The level has to be set before the load, which uses it to work out the control options.
    f.p().UserInfo.AccessLevel = c.level;
    core::LoadSettings(f.p());
    c.check(S(f).main);
  }
  // The hook runs once per load, and n has counted one load for each case.
  EXPECT_EQ(applied, n);
}

}  // namespace
