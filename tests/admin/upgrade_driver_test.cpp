// The upgrade driver: which steps run, the progress window, the failure modes
// of the steps, and steps that run a second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "admin/frmVersionUpdate.h"
#include "admin/upgrade.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "upgrade_test_util.h"

namespace {

using admin_test::HostSite;
using admin_test::Row;
using core::kQMParm;
using core::kQTasks;
using core::kQWoc;

int UpgradeDriverTestCount(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

int ProgressShows(HostSite& s) {
  return static_cast<int>(std::count_if(
      s.driver.Shown().begin(), s.driver.Shown().end(),
      [](const ui::ShownForm& f) { return f.Name == "frmVersionUpdate" && !f.Modal; }));
}

bool HasKey(HostSite& s, const std::string& key) {
  return !s.Rows(kQMParm, "SELECT Variable FROM eKeys WHERE Variable = '" + key + "'").empty();
}

TEST(AdminUpgradeDriver, EachStepShowsTheWindowAndTheDriverHidesItAfter) {
  HostSite s;
  admin::UpgradeDatabases(s.p());
  EXPECT_EQ(s.driver.Shown().size(), 39u);
  EXPECT_EQ(ProgressShows(s), 39);
  // Shown then repainted by the step, hidden then repainted by the driver.
  std::vector<bool> want;
  for (int i = 0; i < 39; ++i) want.insert(want.end(), {true, false});
  EXPECT_EQ(s.progress, want);
  EXPECT_EQ(s.p().Form<admin::frmVersionUpdate>().Label1.Caption(),
            "Upgrading system... Please wait.");
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
}

TEST(AdminUpgradeDriver, ASecondRunChangesNothingAndShowsNoWindow) {
  HostSite s;
  admin::UpgradeDatabases(s.p());
  const auto before = s.Dump();
  const size_t shown = s.driver.Shown().size(), repaints = s.progress.size();
  admin::UpgradeDatabases(s.p());
  EXPECT_EQ(s.Dump(), before);
  EXPECT_EQ(s.driver.Shown().size(), shown);
  EXPECT_EQ(s.progress.size(), repaints);
}

TEST(AdminUpgradeDriver, AnyMarkerRowCountsAsDoneWhateverItsValue) {
  HostSite s;
  for (const admin::UpgradeStep& step : admin::UpgradeSteps()) {
    const std::string value = step.marker == std::string("V30")   ? ""
                              : step.marker == std::string("V31") ? "NO"
                                                                  : "YES";
    s.Execute(kQMParm, "INSERT INTO eKeys (Variable, [Value]) VALUES ('" +
                           std::string(step.marker) + "', '" + value + "')");
  }
  admin::UpgradeDatabases(s.p());
  EXPECT_TRUE(s.driver.Shown().empty());
  EXPECT_EQ(s.driver.DoEventsCount(), 0);
  EXPECT_FALSE(HasKey(s, "PRINTBGCOL"));
}

TEST(AdminUpgradeDriver, OnlyTheMissingMarkersStepRuns) {
  HostSite s;
  admin::UpgradeDatabases(s.p());
  const auto keys = s.Keys();
  s.Execute(kQMParm, "DELETE FROM eKeys WHERE Variable = 'V130'");
  s.Execute(kQWoc, "INSERT INTO WOC (WONum, NWOProj) VALUES ('000001', NULL)");
  s.Execute(kQWoc, "INSERT INTO WOC (WONum, NWOProj) VALUES ('000002', '')");
  s.Execute(kQWoc, "INSERT INTO WOC (WONum, NWOProj) VALUES ('000003', '1')");
  const size_t shown = s.driver.Shown().size();

  admin::UpgradeDatabases(s.p());
  EXPECT_EQ(s.driver.Shown().size(), shown + 1);
  EXPECT_EQ(s.Rows(kQWoc, "SELECT NWOProj FROM WOC ORDER BY WONum"),
            (std::vector<Row>{{"0"}, {"0"}, {"1"}}));
  // The marker comes back after the settings, which are there already.
  auto want = keys;
  want.erase(std::find(want.begin(), want.end(), "V130=YES"));
  want.push_back("V130=YES");
  EXPECT_EQ(s.Keys(), want);
}

struct OpenFailureCase {
  int limit;
  int attempts;
};

TEST(AdminUpgradeDriver, QmparmThatCannotBeOpenedIsReportedOnceAfterItsAttempts) {
  for (const OpenFailureCase c : {OpenFailureCase{3, 3}, {1, 1}, {0, 1}, {-2, 1}}) {
    SCOPED_TRACE(c.limit);
    HostSite s;
    std::filesystem::remove(s.site.qmparm());
    s.p().RetryLimit = c.limit;
    s.driver.ExpectMsgBox("PV241 : Retrieval Error");
    admin::UpgradeDatabases(s.p());
    EXPECT_EQ(s.p().RetryCount, c.attempts);
    ASSERT_EQ(s.driver.MsgBoxes().size(), 1u);
    const ui::MsgBoxCall& box = s.driver.MsgBoxes()[0];
    EXPECT_EQ(box.Title, "PV241 : Retrieval Error");
    EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(box.Prompt, "Could not retrieve data from database.\r\n(" + s.p().LastErrText + ")");
    EXPECT_NE(s.p().LastErrText.find("3024"), std::string::npos);
    EXPECT_EQ(
        UpgradeDriverTestCount(s.site.HostLogText(), "ERROR: PV241 : Retrieval Error (Palveron)"),
        1);
    EXPECT_TRUE(s.driver.Shown().empty());
    const auto tables = s.p().OpenData(kQTasks).TableDefNames();
    EXPECT_EQ(std::find(tables.begin(), tables.end(), "Reports"), tables.end());
  }
}

TEST(AdminUpgradeDriver, GuardedStepsSkipWhatFailsAndDoTheRest) {
  HostSite s;
  s.Execute(kQTasks, "DROP TABLE qTasks");  // extended by V31 and V75
  s.Execute(kQTasks, "DROP TABLE Attach");  // updated by V100
  s.Execute(kQTasks, "INSERT INTO OpenWO (WONum) VALUES ('000001')");
  s.Execute(kQTasks,
            "INSERT INTO WOAttach (WONum, AttachPath, AttachPic) VALUES ('1', 'a.PDF', '1')");
  admin::UpgradeDatabases(s.p());
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
  for (const admin::UpgradeStep& step : admin::UpgradeSteps())
    EXPECT_TRUE(HasKey(s, step.marker)) << step.marker;
  EXPECT_EQ(s.Rows(kQTasks, "SELECT TaxOpt, TaxMisc FROM OpenWO"), (std::vector<Row>{{"3", "1"}}));
  EXPECT_EQ(s.Rows(kQTasks, "SELECT AttachPic FROM WOAttach"), (std::vector<Row>{{"6"}}));
  EXPECT_EQ(admin_test::Fields(s.p(), kQTasks, "rMultiItem").size(), 12u);
}

// V40 stops the run at its first failure without a word; its own changes to
// QTASKS are rolled back, and the next start-up runs it again from the start.
TEST(AdminUpgradeDriver, AFailureInV40StopsTheRunSilentlyAndTheNextRunResumes) {
  HostSite s;
  s.Execute(kQTasks, "DROP TABLE tPrior");
  admin::UpgradeDatabases(s.p());
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
  EXPECT_EQ(s.site.HostLogText(), "");
  EXPECT_TRUE(HasKey(s, "V37"));
  for (const char* key : {"V40", "PROMPTMETER", "V41", "REGSTAT", "V42", "V130"})
    EXPECT_FALSE(HasKey(s, key)) << key;
  EXPECT_EQ(ProgressShows(s), 11);  // V20 to V40
  EXPECT_FALSE(s.progress.back());
  const auto tables = s.p().OpenData(kQTasks).TableDefNames();
  EXPECT_EQ(std::find(tables.begin(), tables.end(), "AutoApprove"), tables.end());

  s.Execute(kQTasks, "CREATE TABLE tPrior (tPrior TEXT(50))");
  s.Execute(kQTasks, "INSERT INTO tPrior (tPrior) VALUES ('(2) HIGH')");
  admin::UpgradeDatabases(s.p());
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
  EXPECT_EQ(ProgressShows(s), 11 + 29);  // V40 to V130
  for (const char* key : {"V40", "PROMPTMETER", "V41", "REGSTAT", "V130"})
    EXPECT_TRUE(HasKey(s, key)) << key;
  EXPECT_EQ(s.Rows(kQTasks, "SELECT KeyClass, DaysOut FROM tPrior"),
            (std::vector<Row>{{"2", "0"}}));
}

TEST(AdminUpgradeDriver, V20FailingAfterItsMarkerIsRetriedThenReportedOnceAndCountsAsDone) {
  HostSite s;
  s.Execute(kQTasks, "DROP TABLE Parts");
  s.p().RetryLimit = 3;
  s.driver.ExpectMsgBox("PV242 : Update Failed");
  admin::UpgradeV20(s.p());
  EXPECT_EQ(s.p().RetryCount, 3);
  ASSERT_EQ(s.driver.MsgBoxes().size(), 1u);
  const ui::MsgBoxCall& box = s.driver.MsgBoxes()[0];
  EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_EQ(box.Prompt, "Attempt to update the system has failed.\r\n(" + s.p().LastErrText + ")");
  EXPECT_NE(s.p().LastErrText.find("3265"), std::string::npos);
  EXPECT_EQ(UpgradeDriverTestCount(s.site.HostLogText(), "ERROR: PV242 : Update Failed (Palveron)"),
            1);
  // Three attempts wrote the marker and the settings once.
  const auto keys = s.Keys();
  ASSERT_EQ(keys.size(), 42u);
  EXPECT_EQ(keys.front(), "V20=YES");
  EXPECT_EQ(keys.back(), "REPBG=16777215");
  // The window stays up until the driver hides it.
  EXPECT_TRUE(s.p().Visible<admin::frmVersionUpdate>());

  admin::UpgradeDatabases(s.p());
  EXPECT_EQ(s.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(ProgressShows(s), 1 + 38);  // V20 is not run again
  EXPECT_TRUE(HasKey(s, "V130"));
}

TEST(AdminUpgradeDriver, AGuardedStepWithoutQmparmMakesItsChangesAndRunsAgainLater) {
  HostSite s;
  s.Execute(kQTasks, "INSERT INTO qTasks (TaskNum) VALUES ('000001')");
  const auto aside = s.site.root() / "QMPARM.aside";
  std::filesystem::rename(s.site.qmparm(), aside);
  admin::UpgradeV31(s.p());
  std::filesystem::rename(aside, s.site.qmparm());
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
  EXPECT_EQ(s.Rows(kQTasks, "SELECT TaxOpt, TaxMisc FROM qTasks"), (std::vector<Row>{{"3", "1"}}));
  EXPECT_TRUE(s.Keys().empty());

  // Run again with its marker missing, it fills nothing a second time.
  s.Execute(kQTasks, "UPDATE qTasks SET TaxOpt = '2'");
  admin::UpgradeDatabases(s.p());
  EXPECT_EQ(s.Rows(kQTasks, "SELECT TaxOpt, TaxMisc FROM qTasks"), (std::vector<Row>{{"2", "1"}}));
  EXPECT_EQ(s.Rows(kQMParm, "SELECT [Value] FROM eKeys WHERE Variable = 'V31'"),
            (std::vector<Row>{{"YES"}}));
}

// Steps whose markers are gone run again over what they made the first time:
// no row is inserted twice and nothing users changed is filled over.
TEST(AdminUpgradeRerun, StepsRunAgainKeepToWhatIsMissing) {
  HostSite s;
  s.Execute(kQTasks, "INSERT INTO OpenWO (WONum) VALUES ('000001')");
  s.Execute(kQTasks, "INSERT INTO rTasks (RoutNum, metCurr, metLast) VALUES ('000001', '2', '1')");
  admin::UpgradeDatabases(s.p());

  const char* edits[][2] = {
      {kQMParm, "UPDATE eKeys SET [Value] = '0' WHERE Variable = 'REFSTART'"},
      {kQMParm, "UPDATE eKeys SET [Value] = 'Done.' WHERE Variable = 'CM_MSG'"},
      {kQMParm, "UPDATE eKeys SET [Value] = '30' WHERE Variable = 'mpAhead'"},
      {kQTasks, "INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES ('MINE', 'x', '1')"},
      {kQTasks, "UPDATE Reports SET RepSQL = 'y' WHERE RepTitle = 'TOTAL COSTS BY ITEM'"},
      {kQTasks, "UPDATE tRoutineHdr SET rHeader = 'AREA', rEnabled = '1' WHERE rHdrType = '1'"},
      {kQTasks, "UPDATE Dash SET dm_active = '1' WHERE dm_indno = '3'"},
      {kQTasks, "UPDATE OpenWO SET TSActive = 'Y', RVariable = '1', wStat = 'H', rCat1 = 'X'"},
      {kQTasks, "UPDATE rTasks SET metPoint = '', Phantom = 'Y', RProj = '1', EnableOR = '1'"},
      {kQTasks, "UPDATE tPrior SET DaysOut = '5', KeyClass = '9' WHERE tPrior = '(2) HIGH'"},
      {kQTasks, "INSERT INTO WorkList (WL_Name, Scope, Owner) VALUES ('LIST', '1', '0042')"},
      {kQTasks, "INSERT INTO AutoApprove (AppType) VALUES ('1100')"},
  };
  for (const auto& e : edits) s.Execute(e[0], e[1]);
  s.p().Get<core::Settings>().PriorityDays2 = 5;
  const auto before = s.Dump();

  s.Execute(kQMParm, "DELETE FROM eKeys WHERE Variable LIKE 'V#*'");
  admin::UpgradeDatabases(s.p());
  EXPECT_EQ(ProgressShows(s), 39 + 39);
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
  // The same tables, fields and rows; only the markers moved to where each
  // step writes them.
  auto after = s.Dump();
  auto withoutMarkers = [](std::vector<std::string> d) {
    std::erase_if(
        d, [](const std::string& l) { return l.rfind("|V", 0) == 0 && l.ends_with("|YES|"); });
    return d;
  };
  EXPECT_EQ(withoutMarkers(after), withoutMarkers(before));
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(s.p().Get<core::Settings>().PriorityDays2, 5);
}

}  // namespace
