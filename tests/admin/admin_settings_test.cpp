/*
 * Checks saving from the administration window and loading of colours and priority levels, each
 * against its own CoreSite, so no state passes between tests. A test seeds tables and sets
 * controls on frmAdmin, calls one function, then compares the rows in the database files with the
 * values held in the program and in core::Settings. Message boxes are announced with ExpectMsgBox
 * before the call that raises them.
 */
#include "admin/admin_settings.h"

#include <gtest/gtest.h>

#include "admin/frmAdmin.h"
#include "core/settings.h"
#include "support/core_site.h"

namespace {

using Rows = std::vector<std::string>;

// Returns a reference, so a test can preset a setting through it as well as read the result.
core::Settings& S(test::CoreSite& f) {
  return f.p().Get<core::Settings>();
}

TEST(AdminSettingsSave, WritesFoldersRightsAndExistingOptionRows) {
  test::CoreSite f;
  f.SeedOptionKeys();
  // Four of these rows start at the opposite of what the save must leave, for example SKIPOPT 0
  // becomes 1 and REFSTART 1 becomes 0. ESTORSHOW starts at 1 and must stay there.
  f.SetKey("REFSTART", "1");
  f.SetKey("CNFBYP", "YES");
  f.SetKey("SKIPOPT", "0");
  f.SetKey("INDAUDIT", "0");
  f.SetKey("ESTORSHOW", "1");
  frmAdmin& a = f.p().Form<frmAdmin>();
  // The blanks and lower case are deliberate: mPath must receive "$APP", while DataFolder in
  // memory becomes the real program folder.
  a.Text1.SetText(" $app ");
  a.Text2.SetText(f.site.backupFolder().string());
  for (int n : {2, 12, 49, 47, 50, 57, 58}) a.Check(n).SetValue(ui::vbChecked);
  // A grayed box has the value 2, which must reach sysPar16 as "2" and not be flattened to 1.
  a.Check(16).SetValue(ui::vbGrayed);
  // The program folder serves as the data folder from now on.
  jet::CloseAllCached();
  // Copied after the keys are seeded, so both folders hold the same rows, and before the save,
  // which writes to the copies. The originals then show whether the old folder was touched.
  std::filesystem::copy_file(f.site.qmparm(), f.site.appFolder() / "QMPARM.MDB");
  std::filesystem::copy_file(f.site.qtasks(), f.site.appFolder() / "QTASKS.MDB");

  admin::SaveAdminSettings(f.p());
  EXPECT_TRUE(f.driver.MsgBoxes().empty());  // hidden: no confirmation

  const auto fmain = f.site.appFolder() / "FMAIN.MDB";
  const auto parm = f.site.appFolder() / "QMPARM.MDB";
  EXPECT_EQ(test::Rows(fmain, "SELECT ActiveDB, BackupDB FROM mPath"),
            Rows{"$APP|" + f.site.backupFolder().string()});
  EXPECT_EQ(f.p().DataFolder, f.p().AppFolder);
  EXPECT_EQ(f.p().BackupFolder, f.site.backupFolder().string());

  EXPECT_EQ(test::Rows(parm, "SELECT sysPar1, sysPar2, sysPar12, sysPar16 FROM sysP"),
            Rows{"0|1|1|2"});
  // SysRights is indexed by the number in the column name, so element 16 matches sysPar16.
  EXPECT_EQ(f.p().SysRights[2], "1");
  EXPECT_EQ(f.p().SysRights[16], "2");
  EXPECT_EQ(test::Rows(parm,
                       "SELECT Variable & '=' & [Value] FROM eKeys WHERE Variable IN ('CNFBYP', "
                       "'ESTORSHOW', 'INDAUDIT', 'REFSTART', 'SKIPOPT') ORDER BY Variable"),
            (Rows{"CNFBYP=NO", "ESTORSHOW=1", "INDAUDIT=1", "REFSTART=0", "SKIPOPT=1"}));
  // The data folder named before the save is not written.
  EXPECT_EQ(test::Rows(f.site.qmparm(), "SELECT [Value] FROM eKeys WHERE Variable = 'SKIPOPT'"),
            Rows{"0"});
  EXPECT_FALSE(S(f).QuietMode);
  EXPECT_TRUE(S(f).RegularSkip);
  EXPECT_TRUE(S(f).IndLogging);
  EXPECT_TRUE(S(f).EstShowApprovers);
}

TEST(AdminSettingsSave, TimespansOffClearTheOpenOrdersMarks) {
  test::CoreSite f;
  f.SeedOptionKeys();
  const auto tasks = f.site.qtasks();
  Add(f.site, test::OpenWO{.WONum = "000001", .TSActive = "Y"});
  Add(f.site, test::OpenWO{.WONum = "000002", .TSActive = "A"});
  // One mark of each kind, because the clearing must remove START and keep END.
  Add(f.site, test::Ind_Audit{.WONum = "000001", .TimeMark = "START"});
  Add(f.site, test::Ind_Audit{.WONum = "000001", .TimeMark = "END"});
  f.p().Paths.SiteFolder = f.site.dataFolder().string();
  frmAdmin& a = f.p().Form<frmAdmin>();
  a.Check50.SetValue(ui::vbChecked);
  // The first save, with the box checked, is the control: marks and TSActive stay as seeded, so
  // the later change can only come from unchecking it.
  admin::SaveAdminSettings(f.p());
  EXPECT_EQ(test::Rows(tasks, "SELECT TimeMark FROM Ind_Audit ORDER BY TimeMark"),
            (Rows{"END", "START"}));
  EXPECT_EQ(test::Rows(tasks, "SELECT TSActive FROM OpenWO ORDER BY WONum"), (Rows{"Y", "A"}));

  a.Check50.SetValue(ui::vbUnchecked);
  admin::SaveAdminSettings(f.p());
  EXPECT_EQ(test::Rows(tasks, "SELECT TimeMark FROM Ind_Audit"), Rows{"END"});
  // Both "Y" and "A" are reset to "N".
  EXPECT_EQ(test::Rows(tasks, "SELECT TSActive FROM OpenWO ORDER BY WONum"), (Rows{"N", "N"}));
  // With a site folder the folder row is left alone.
  EXPECT_EQ(test::Rows(f.site.appFolder() / "FMAIN.MDB", "SELECT ActiveDB FROM mPath"),
            Rows{f.site.dataFolder().string()});
  EXPECT_EQ(f.p().BackupFolder, f.site.dataFolder().string());
}

TEST(AdminSettingsSave, AVisibleWindowConfirmsAndHides) {
  test::CoreSite f;
  f.SeedOptionKeys();
  f.p().Paths.SiteFolder = f.site.dataFolder().string();
  frmAdmin& a = f.p().Form<frmAdmin>();
  a.Show();
  f.driver.ExpectMsgBox("Parameters successfully updated.");
  admin::SaveAdminSettings(f.p());
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.driver.MsgBoxes()[0].Title, "Success");
  EXPECT_FALSE(a.Visible());

  // Bypassed confirmations, as just saved from box 39.
  a.Show();
  a.Check39.SetValue(ui::vbChecked);
  admin::SaveAdminSettings(f.p());
  // The count is still 1 from the first save, so this one showed no box, yet the window hides all
  // the same.
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_FALSE(a.Visible());
}

TEST(AdminSettingsSave, AFailedSaveReportsAndLeavesTheStoredRowsWhole) {
  test::CoreSite f;
  f.p().Paths.SiteFolder = f.site.dataFolder().string();
  // A sysP without its last column: the rights written before it are undone.
  const auto parm = f.site.qmparm();
  test::Exec(parm, "DROP TABLE sysP");
  std::string cols;
  // Builds "sysPar1 TEXT(5), sysPar2 TEXT(5)" and so on up to 15; the first name takes no leading
  // comma.
  for (int n = 1; n <= 15; ++n)
    cols += (n > 1 ? ", sysPar" : "sysPar") + std::to_string(n) + " TEXT(5)";
  test::Exec(parm, "CREATE TABLE sysP (" + cols + ")");
  test::Exec(parm, "INSERT INTO sysP (sysPar1) VALUES ('0')");
  frmAdmin& a = f.p().Form<frmAdmin>();
  // A checked box would store "1", so finding "0" afterwards proves that the write was rolled
  // back.
  a.Check1.SetValue(ui::vbChecked);
  a.Show();
  f.p().RetryLimit = 2;
  f.driver.ExpectMsgBox("PV203 : Update Failed");
  admin::SaveAdminSettings(f.p());
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  // rfind with position 0 is a prefix test; the detail after the bracket is left open.
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt.rfind("Could not update database.\r\n(", 0), 0u);
  EXPECT_EQ(test::Rows(parm, "SELECT sysPar1 FROM sysP"), Rows{"0"});
  // Unlike a successful save, a failed one keeps the window open with its entries.
  EXPECT_TRUE(a.Visible());
}

TEST(AdminColors, StoredOrDefault) {
  test::CoreSite f;
  f.SetKey("COLHIH", "33023");
  // An empty stored value counts as stored: it must come back empty and not be replaced by a
  // default.
  f.SetKey("COLTMF", "");
  core::LoadColors(f.p());
  const core::Settings& s = S(f);
  EXPECT_EQ(s.ColorEmergency, "255");
  EXPECT_EQ(s.ColorHigh, "33023");
  EXPECT_EQ(s.ColorNormal, "16777215");
  EXPECT_EQ(s.ColorLow, "61440");
  EXPECT_EQ(s.ColorTaskMgr, "15461355");
  EXPECT_EQ(s.ColorTaskMgrFont, "");
  EXPECT_EQ(s.ColorRoutMgr, "15461355");
  EXPECT_EQ(s.ColorRoutMgrFont, "0");

  test::Exec(f.site.qmparm(), "DROP TABLE eKeys");
  f.driver.ExpectMsgBox("PV245 : Retrieval Error");
  core::LoadColors(f.p());
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
}

TEST(AdminPriorityLevels, RequiredLevelsFromTheirClasses) {
  test::CoreSite f;
  const auto tasks = f.site.qtasks();
  // The one-column table of a database not yet upgraded.
  core::LoadPriorityLevels(f.p());
  EXPECT_EQ(S(f).PriorityName1, "(1) EMERGENCY");
  EXPECT_EQ(S(f).PriorityName4, "(4) LOW");
  EXPECT_EQ(S(f).PriorityDays1, 0);

  {
    // The inner block ends the life of this handle before the cached connections are closed.
    jet::Database db = f.Data("QTASKS.MDB");
    test::EnsureTable(db, "tPrior",
                      {{"tPrior"}, {"KeyClass", jet::dbText, 2}, {"DaysOut", jet::dbText, 5}});
  }
  // Statements kept by the database layer do not see the new columns.
  jet::CloseAllCached();
  test::Exec(tasks, "DELETE FROM tPrior");
  // Covers trimming, upper case and rounding in one row: " urgent " becomes "URGENT" and "2.5"
  // becomes 2.
  Add(f.site, test::tPrior{.tPrior = " urgent ", .KeyClass = "1", .DaysOut = "2.5"});
  // The class is read as a number, so "02" fills level 2.
  Add(f.site, test::tPrior{.tPrior = "Soon", .KeyClass = "02", .DaysOut = "7"});
  // Neither an empty class nor class 5 belongs to levels 1 to 4, so this row and the next must
  // leave no trace and raise no message.
  Add(f.site, test::tPrior{.tPrior = "Other", .KeyClass = "", .DaysOut = "99"});
  Add(f.site, test::tPrior{.tPrior = "Fifth", .KeyClass = "5", .DaysOut = "1"});
  Add(f.site, test::tPrior{.tPrior = "Whenever", .KeyClass = "4", .DaysOut = vb::Null});
  // No row has class 3, so this preset must survive the load.
  S(f).PriorityName3 = "KEPT";
  S(f).PriorityDays4 = 9;
  core::LoadPriorityLevels(f.p());
  EXPECT_EQ(S(f).PriorityName1, "URGENT");
  EXPECT_EQ(S(f).PriorityDays1, 2);  // halves to even
  EXPECT_EQ(S(f).PriorityName2, "SOON");
  EXPECT_EQ(S(f).PriorityDays2, 7);
  EXPECT_EQ(S(f).PriorityName3, "KEPT");
  EXPECT_EQ(S(f).PriorityName4, "WHENEVER");
  EXPECT_EQ(S(f).PriorityDays4, 9);  // an unreadable value leaves it
  EXPECT_TRUE(f.driver.MsgBoxes().empty());

  test::Exec(tasks, "DROP TABLE tPrior");
  f.driver.ExpectMsgBox("PV319 : Retrieval Failure");
  core::LoadPriorityLevels(f.p());
  EXPECT_EQ(S(f).PriorityName1, "(1) EMERGENCY");
  // A failed read differs from an absent row: "KEPT" gives way to the default name.
  EXPECT_EQ(S(f).PriorityName3, "(3) NORMAL");
}

}  // namespace
