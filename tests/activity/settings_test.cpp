// The individual-logging switch and the activity health settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "activity/frmHealthConfig.h"
#include "activity/logging_switch.h"
#include "activity/snapshot.h"
#include "core/activity_hooks.h"
#include "core/frmMain.h"
#include "core/option_store.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "jet/database.h"
#include "log_site.h"
#include "queue/snap.h"
#include "support/workstations.h"
#include "ui/headless_driver.h"

namespace {

using activity_test::Click;
using activity_test::kFirst;
using activity_test::kSecond;
using activity_test::kThird;
using activity_test::LogSite;
using activity_test::Strings;

// First row of the query, or "(none)" when there is none, so an empty result cannot be mistaken
// for an empty value.
std::string One(const std::filesystem::path& file, const std::string& sql) {
  const Strings rows = test::Rows(file, sql);
  return rows.empty() ? "(none)" : rows.front();
}

// The stored option and the box the administration window asks for.
void Request(LogSite& f, const char* stored, bool box) {
  // The switch acts on the difference between the two: stored "0" with the box checked asks for
  // enabling, stored "1" with it unchecked for disabling, and equal states ask nothing.
  test::Exec(f.site.qmparm(), "Update eKeys set [Value] = ? where Variable = 'INDAUDIT'", {stored});
  f.p().Get<core::OptionStore>().SetChecked(core::kBoxIndividualLogs, box);
}

// An empty result means the request was carried out or there was nothing to change. A value is the
// state still in force: false after a refused enabling, true after a failed disabling.
std::optional<bool> Apply(LogSite& f) {
  return f.p().Get<core::ActivityHooks>().applyIndAuditOption();
}

TEST(ActivityLoggingSwitch, EnablingMovesEachTextIntoOneRow) {
  LogSite f;
  f.S().IndLogging = false;
  // The three orders cover three cases: the third has text but no minutes, the second a leftover
  // log row but no text, and the first has both minutes and text from the fixture.
  test::Exec(f.site.qtasks(), "Update OpenWO set CmpMin = '', AuditTrail = 'Old text' where WONum = ?",
             {kThird});
  test::Exec(f.site.qtasks(), "Update OpenWO set AuditTrail = '' where WONum = ?", {kSecond});
  test::Add(f.site, test::Ind_Audit{.WONum = kSecond, .AccountID = "1001",
                                    .LogDate = "03/01/2025 09:00:00 am", .CmpMin = "5",
                                    .Downtime = "0", .AuditTrail = "Stale"});
  Request(f, "0", true);
  // A No to the second question changes nothing.
  f.driver.ExpectMsgBox("Enable Individual Activity Logging", ui::vbYes);
  // Answers are queued before Apply because the boxes open inside that call.
  f.driver.ExpectMsgBox("Are you ABSOLUTELY sure you want to do this?", ui::vbNo);
  EXPECT_EQ(Apply(f), std::optional<bool>(false));
  EXPECT_EQ(f.LogRows(kSecond, "AuditTrail"), Strings{"Stale"});
  EXPECT_EQ(f.Order(kThird, "AuditTrail"), "Old text");

  f.driver.ExpectMsgBox("Enable Individual Activity Logging", ui::vbYes);
  f.driver.ExpectMsgBox("Are you ABSOLUTELY sure you want to do this?", ui::vbYes);
  // No new Request is needed: the refusal left the stored option and the box as they were, so the
  // same two questions come again.
  EXPECT_EQ(Apply(f), std::nullopt);
  // Enabling clears old log rows first, and an order with an empty text gets no new one, so
  // "Stale" is gone without a replacement.
  EXPECT_TRUE(f.LogRows(kSecond, "AuditTrail").empty());
  EXPECT_EQ(f.LogRows(kFirst, "AccountID, CmpMin, Downtime, AuditTrail"),
            Strings{"SYSTEM|45|10|Earlier."});
  // An empty number becomes "0", so the text is kept.
  EXPECT_EQ(f.LogRows(kThird, "CmpMin, AuditTrail"), Strings{"0|Old text"});
  const std::string text = f.Order(kThird, "AuditTrail");
  // The order's own text is rebuilt from the new row, so the old text now stands under a heading
  // that begins with the account.
  EXPECT_EQ(text.substr(0, 7), "[SYSTEM");
  EXPECT_NE(text.find("\r\nOld text"), std::string::npos);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

// On a site whose host format is day first, the rows the switch writes on
// Monday 10 March keep their stamp month first, as every reader of the log
// takes it: the order's activity age is 0 days and the snapshot dates the
// row 10 March (not 3 October).
TEST(ActivityLoggingSwitch, OnADayFirstSiteTheRowsAreStampedMonthFirst) {
  LogSite f;
  // The workstation and the program's own date settings are both day first here, so a stamp
  // written in either display format would begin with 10/03.
  test::DayFirstWorkstation dayFirst;
  f.p().MonthFirst = false;
  f.p().Flags.DateFmt = "dd/mm/yyyy";
  f.S().IndLogging = false;
  Request(f, "0", true);
  f.driver.ExpectMsgBox("Enable Individual Activity Logging", ui::vbYes);
  f.driver.ExpectMsgBox("Are you ABSOLUTELY sure you want to do this?", ui::vbYes);
  ASSERT_EQ(Apply(f), std::nullopt);
  const Strings stamps = f.LogRows(kFirst, "LogDate");
  ASSERT_EQ(stamps.size(), 1u);
  // The fixture's clock starts at 10:00:00 on 10 March. Fourteen characters cover the date and the
  // hour; minutes and seconds are left out because each DoEvents moves the clock.
  EXPECT_EQ(stamps[0].substr(0, 14), "03/10/2025 10:");
  jet::Database qtasks = f.p().OpenData("QTASKS.MDB");
  EXPECT_EQ(queue::GetActivityAgeDays(f.p(), qtasks, kFirst), 0);
  // Without this flag a snapshot that lacks the order would pass, since the check in the loop
  // would never run.
  bool found = false;
  for (const activity::SnapshotRow& r :
       activity::ReadSnapshot(f.p(), vb::DateSerial(2025, 3, 10), false)) {
    if (r.woNum != kFirst) continue;
    found = true;
    // The key starts with year, month and day, so its first eight characters show how the stamp
    // was understood.
    EXPECT_EQ(activity::LogDateKey(r.when).substr(0, 8), "20250310");
  }
  EXPECT_TRUE(found);
}

TEST(ActivityLoggingSwitch, DisablingDeletesBothLogsTogether) {
  LogSite f;
  // Nothing to change: no question.
  Request(f, "1", true);
  EXPECT_EQ(Apply(f), std::nullopt);

  // One row in each file, so that both counts are above zero and a deletion in either file would
  // show.
  test::Add(f.site, test::Ind_Audit{.WONum = kFirst, .AccountID = "1001",
                                    .LogDate = "03/01/2025 09:00:00 am", .CmpMin = "5",
                                    .Downtime = "0", .AuditTrail = "Open row"});
  test::Add(f.site, test::cAudit{.WONum = "000001", .AccountID = "1001",
                                 .LogDate = "03/01/2025 09:00:00 am", .CmpMin = "5",
                                 .Downtime = "0", .AuditTrail = "Closed row"});
  const std::string open = One(f.site.qtasks(), "Select Count(*) from Ind_Audit");
  const std::string closed = One(f.site.qwoc(), "Select Count(*) from cAudit");
  Request(f, "1", false);
  // A single try and a 100 ms lock timeout let the blocked attempt fail quickly.
  f.p().RetryLimit = 1;
  jet::SetLockTimeout(100);
  {
    // Another workstation writing to QWOC: neither file changes.
    jet::Database writer(f.site.qwoc().string());
    // The open transaction holds its write lock on QWOC until the Rollback, so Apply can delete in
    // QTASKS but not in QWOC. Equal counts afterwards prove that the deletion in the first file
    // was undone or never made.
    writer.BeginTrans();
    writer.Execute("Update WOC set TaskNotes = 'busy' where WONum = (Select Min(WONum) from WOC)");
    f.driver.ExpectMsgBox("Disable Individual Activity Logging", ui::vbYes);
    f.driver.ExpectMsgBox("Are you ABSOLUTELY sure you want to do this?", ui::vbYes);
    f.driver.ExpectMsgBox("Update Failed");
    EXPECT_EQ(Apply(f), std::optional<bool>(true));
    writer.Rollback();
  }
  // The timeout is not part of the fixture, so it is raised again before the second attempt and
  // for later tests.
  jet::SetLockTimeout(3000);
  EXPECT_EQ(One(f.site.qtasks(), "Select Count(*) from Ind_Audit"), open);
  EXPECT_EQ(One(f.site.qwoc(), "Select Count(*) from cAudit"), closed);

  const std::string text = f.Order(kFirst, "AuditTrail");
  f.driver.ExpectMsgBox("Disable Individual Activity Logging", ui::vbYes);
  f.driver.ExpectMsgBox("Are you ABSOLUTELY sure you want to do this?", ui::vbYes);
  EXPECT_EQ(Apply(f), std::nullopt);
  EXPECT_EQ(One(f.site.qtasks(), "Select Count(*) from Ind_Audit"), "0");
  EXPECT_EQ(One(f.site.qwoc(), "Select Count(*) from cAudit"), "0");
  // Disabling removes the rows only; the text last built from them stays in the order.
  EXPECT_EQ(f.Order(kFirst, "AuditTrail"), text);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

// Sorting by Variable puts HEALTH0 to HEALTH3 in order. A missing row simply shortens the list,
// which the last test relies on.
std::string Thresholds(LogSite& f) {
  std::string joined;
  for (const std::string& v :
       test::Rows(f.site.qmparm(),
                  "Select [Value] from eKeys where Variable in ('HEALTH0', 'HEALTH1', 'HEALTH2', "
                  "'HEALTH3') order by Variable"))
    joined += (joined.empty() ? "" : ",") + v;
  return joined;
}

// The opener with the boxes typed as given, then Save.
void SaveHealth(LogSite& f, const std::function<void(frmHealthConfig&)>& act) {
  // The handler is registered before the window opens, because the window is modal and `act` has
  // to run while it is shown. A refused save leaves it open, so it is unloaded here to let the
  // opener return.
  f.driver.OnModalOnce<frmHealthConfig>([&](frmHealthConfig& h) {
    act(h);
    if (f.p().IfLoaded<frmHealthConfig>()) ui::Unload(h);
  });
  activity::ShowHealthConfig(f.p());
}

void Set(frmHealthConfig& h, const char* a, const char* b, const char* c, const char* d) {
  h.H0.SetText(a);
  h.H1.SetText(b);
  h.H2.SetText(c);
  h.H3.SetText(d);
}

TEST(ActivityHealthSettings, SavedThresholdsDriveTheQueueAndSurviveARestart) {
  LogSite f;
  // From 28 February to the fixture's 10 March is ten days, the age that both sets of thresholds
  // below are tried on.
  test::Add(f.site, test::Ind_Audit{.WONum = kFirst, .AccountID = "1001",
                                    .LogDate = "02/28/2025 09:00:00 am", .CmpMin = "0",
                                    .Downtime = "0", .AuditTrail = "Ten days ago"});
  const auto bandOfFirst = [&] {
    frmMain& m = f.main();
    // Unchecked first, so that the click switches the health display on at the second call too
    // instead of toggling it off.
    m.menHealth.SetChecked(false);
    m.menHealth.Fire(m.menHealth.Click);
    for (long r = 1; r < m.MF1.Rows(); ++r) {
      if (m.MF1.TextMatrix(r, 0) != kFirst) continue;
      // CellPicture reads the grid's current cell, so row and column must be set first.
      m.MF1.SetRow(r);
      m.MF1.SetCol(2);
      return m.MF1.CellPicture();
    }
    return ui::Picture();
  };
  f.driver.ExpectMsgBox("Activity Health settings saved successfully.");
  SaveHealth(f, [&](frmHealthConfig& h) {
    EXPECT_EQ(h.H1.Text(), std::to_string(f.S().Health1));
    Set(h, "12", "20", "30", "40");
    Click(h.cmdSave);
  });
  EXPECT_EQ(Thresholds(f), "12,20,30,40");
  // Ten days lie within the first threshold of 12, so the order counts as hot.
  EXPECT_EQ(bandOfFirst(), core::ProgramPicture(f.p(), core::kPicHealthHot));

  f.driver.ExpectMsgBox("Activity Health settings saved successfully.");
  SaveHealth(f, [&](frmHealthConfig& h) {
    Click(h.cmdReset);
    Click(h.cmdSave);
  });
  EXPECT_EQ(Thresholds(f), "3,14,60,9999");
  // With the reset values ten days are past 3 but within 14, so the same row turns from hot to
  // warm.
  EXPECT_EQ(bandOfFirst(), core::ProgramPicture(f.p(), core::kPicHealthWarm));
  // The value in memory is spoiled on purpose: 14 can only come back by being read from the file,
  // as after a restart.
  f.S().Health1 = 0;
  core::LoadSettings(f.p());
  EXPECT_EQ(f.S().Health0, 3);
  EXPECT_EQ(f.S().Health1, 14);
  EXPECT_EQ(f.S().Health3, 9999);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

TEST(ActivityHealthSettings, RefusalsAndAMissingRow) {
  LogSite f;
  struct Case {
    const char* h[4];
    const char* message;
    const char* focus;
  };
  // Each value must be greater than the one before, so an equal pair such as 14 and 14 is refused
  // too. 40000 does rise but lies outside the 16-bit range. The last column names the box that
  // must get the focus.
  const Case cases[] = {
      {{"3", "14", "14", "20"}, "greater than the value displayed above it", "H2"},
      {{"3", "2", "60", "99"}, "greater than the value displayed above it", "H1"},
      {{"3", "14", "60", "40000"}, "between -32768 and 32767", "H3"},
      {{"-40000", "14", "60", "99"}, "between -32768 and 32767", "H0"},
  };
  const std::string before = Thresholds(f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h[3]);
    f.driver.ExpectMsgBox(c.message);
    SaveHealth(f, [&](frmHealthConfig& h) {
      Set(h, c.h[0], c.h[1], c.h[2], c.h[3]);
      Click(h.cmdSave);
      EXPECT_TRUE(h.Visible());
      // A failing ASSERT here leaves only the lambda, so SaveHealth still closes the window.
      ASSERT_NE(h.ActiveControl(), nullptr);
      EXPECT_EQ(h.ActiveControl()->Name(), c.focus);
    });
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Setting");
    EXPECT_EQ(Thresholds(f), before);
  }

  // Texts become their numbers; a fractional one is stored as typed and
  // rounded in memory.
  f.S().QuietMode = true;
  SaveHealth(f, [&](frmHealthConfig& h) {
    Set(h, "abc", "005", "10", "20.5");
    Click(h.cmdSave);
  });
  // "abc" is stored as 0 and "005" as 5, while 20.5 keeps its fraction. In memory it becomes 20
  // and not 21, as VB rounds a half to the even number.
  EXPECT_EQ(Thresholds(f), "0,5,10,20.5");
  EXPECT_EQ(f.S().Health3, 20);

  // Without one of the rows nothing is written and the failure is told.
  test::Exec(f.site.qmparm(), "Delete from eKeys where Variable = 'HEALTH2'");
  f.driver.ExpectMsgBox("PV372 : Update Failed");
  SaveHealth(f, [&](frmHealthConfig& h) {
    Set(h, "1", "2", "3", "4");
    Click(h.cmdSave);
    EXPECT_TRUE(h.Visible());
  });
  // Three values are left because the HEALTH2 row is gone. They are the old ones: 1, 2 and 4 were
  // not kept although their rows exist.
  EXPECT_EQ(Thresholds(f), "0,5,20.5");
  // The setting in memory keeps its old 0 as well, so a failed save does not leave the program
  // running on values the file lacks.
  EXPECT_EQ(f.S().Health0, 0);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

}  // namespace
