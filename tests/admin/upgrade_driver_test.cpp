// The upgrade driver: which steps run, the progress window, the failure modes
// of the steps, and steps that run a second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "admin/frmVersionUpdate.h"
#include "admin/upgrade.h"
#include "core/frmWait.h"
#include "core/settings.h"
#include "jet/database.h"
#include "support/site.h"
#include "ui/constants.h"
#include "upgrade_test_util.h"

namespace {

namespace fs = std::filesystem;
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

// The start-up's "Loading..." window stands aside while the progress window
// shows in its place (its edges would show around it), and comes back after.
TEST(AdminUpgradeDriver, TheLoadingWindowStandsAsideForTheProgressAndComesBack) {
  HostSite s;
  admin::UpgradeDatabases(s.p());
  s.Execute(kQMParm, "DELETE FROM eKeys WHERE Variable = 'V130'");
  s.p().Form<frmWait>().Show();
  std::vector<bool> loadingWithProgress;
  s.driver.OnDoEvents([&] {
    if (s.p().Visible<admin::frmVersionUpdate>())
      loadingWithProgress.push_back(s.p().Visible<frmWait>());
  });
  admin::UpgradeDatabases(s.p());
  EXPECT_EQ(loadingWithProgress, std::vector<bool>{false});
  EXPECT_TRUE(s.p().Visible<frmWait>());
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

// What makes one step fail on a site with rows to fill, and what mends it
// before the next start-up.
struct FailingStepCase {
  const char* marker;
  int attempts;  // V20 retries under the retry limit of 3
  const char* file;
  const char* breakSql;
  const char* mendSql;
};

const FailingStepCase kFailingSteps[] = {
    {"V20", 3, kQTasks, "ALTER TABLE Parts RENAME TO PartsAside",
     "ALTER TABLE PartsAside RENAME TO Parts"},
    // The fill of qTasks fails once its fields are added in the file.
    {"V31", 1, kQTasks,
     "CREATE TRIGGER NoFill BEFORE UPDATE ON qTasks BEGIN SELECT RAISE(ABORT, 'refused'); END",
     "DROP TRIGGER NoFill"},
    {"V40", 1, kQTasks, "ALTER TABLE tPrior RENAME TO tPriorAside",
     "ALTER TABLE tPriorAside RENAME TO tPrior"},
    // QTASKS has committed its updates when QWOC fails.
    {"V100", 1, kQWoc, "ALTER TABLE cAttach RENAME TO cAttachAside",
     "ALTER TABLE cAttachAside RENAME TO cAttach"},
};

// A step that fails is reported, keeps no marker, and ends the run; the next
// start-up runs it again first and ends with the files of an upgrade that
// never failed.
TEST(AdminUpgradeDriver, AFailingStepIsReportedAndFinishedByTheNextStart) {
  HostSite clean;
  clean.AddRowsToFill();
  admin::UpgradeDatabases(clean.p());
  const auto never = clean.Dump();

  for (const FailingStepCase& c : kFailingSteps) {
    SCOPED_TRACE(c.marker);
    HostSite s;
    s.AddRowsToFill();
    const fs::path file = s.site.dataFolder() / c.file;
    test::ExecRaw(file, c.breakSql);
    s.p().RetryLimit = 3;
    s.driver.ExpectMsgBox("PV242 : Update Failed");
    admin::UpgradeDatabases(s.p());

    ASSERT_EQ(s.driver.MsgBoxes().size(), 1u);
    const ui::MsgBoxCall& box = s.driver.MsgBoxes()[0];
    EXPECT_EQ(box.Title, "PV242 : Update Failed");
    EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(box.Prompt,
              "Attempt to update the system has failed.\r\n(" + s.p().LastErrText + ")");
    EXPECT_EQ(
        UpgradeDriverTestCount(s.site.HostLogText(), "ERROR: PV242 : Update Failed (Palveron)"), 1);
    if (c.attempts > 1) {
      EXPECT_EQ(s.p().RetryCount, c.attempts);
    }
    // The steps before it are marked; it and those after are not run again.
    int ran = 0;
    bool reached = false;
    for (const admin::UpgradeStep& step : admin::UpgradeSteps()) {
      if (!reached) ++ran;
      reached = reached || step.marker == std::string(c.marker);
      EXPECT_EQ(HasKey(s, step.marker), !reached) << step.marker;
    }
    EXPECT_FALSE(HasKey(s, "wbDH"));
    EXPECT_EQ(ProgressShows(s), ran);
    EXPECT_FALSE(s.progress.back());

    test::ExecRaw(file, c.mendSql);
    admin::UpgradeDatabases(s.p());
    EXPECT_EQ(s.driver.MsgBoxes().size(), 1u);
    EXPECT_EQ(ProgressShows(s), 39 + 1);  // the failed step shows twice
    EXPECT_EQ(s.Dump(), never);
  }
}

// A step whose QMPARM cannot be opened keeps the work its other files have
// committed, and its next run fills nothing a second time.
TEST(AdminUpgradeDriver, AStepWithoutQmparmKeepsItsOtherWorkAndRunsAgainLater) {
  HostSite s;
  s.Execute(kQTasks, "INSERT INTO qTasks (TaskNum) VALUES ('000001')");
  const auto aside = s.site.root() / "QMPARM.aside";
  fs::rename(s.site.qmparm(), aside);
  s.driver.ExpectMsgBox("PV242 : Update Failed");
  admin::UpgradeV31(s.p());
  fs::rename(aside, s.site.qmparm());
  EXPECT_EQ(s.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(s.Rows(kQTasks, "SELECT TaxOpt, TaxMisc FROM qTasks"), (std::vector<Row>{{"3", "1"}}));
  EXPECT_TRUE(s.Keys().empty());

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
