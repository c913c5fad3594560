// Snap indicators: the health bands, ages across a year end and ages that
// cannot be worked out, the restore pass, the non-working assets, and a
// failed pass that leaves the check marks as they were.
#include <gtest/gtest.h>

#include "core/pictures.h"
#include "jet/database.h"
#include "pane_site.h"
#include "queue/snap.h"

namespace {

using queue_test::PaneSite;
using test::OpenWO;

ui::Picture Pic(PaneSite& f, const char* file) {
  return core::ProgramPicture(f.p(), file);
}

struct SnapSite : PaneSite {
  SnapSite() {
    // Distinct pictures for the seven marks.
    auto& pictures = p().Get<core::ProgramPictures>().loaded;
    for (const char* file :
         {core::kPicHealthHot, core::kPicHealthWarm, core::kPicHealthCold, core::kPicHealthFrozen,
          core::kPicHealthNone, core::kPicMissingAsset, core::kPicAssetNo}) {
      pictures[file] = ui::Picture::Blank(4, 4);
    }
    SetKey("HEALTH0", "7");
    SetKey("HEALTH1", "14");
    SetKey("HEALTH2", "30");
    SetKey("HEALTH3", "45");
  }
  ui::Picture CellPicture(long row) { return Cell(row, 2).CellPicture(); }
};

// Logged 0, 7, 20, 40 and 60 days before 10 March 2025, and one order aged
// from its generation date.
TEST(SnapIndicators, HealthBandsAndTheRestore) {
  SnapSite f;
  const char* logged[] = {"03/10/2025 09:00:00 AM", "03/03/2025 09:00:00 AM",
                          "02/18/2025 09:00:00 AM", "01/29/2025 09:00:00 AM",
                          "01/09/2025 09:00:00 AM"};
  for (int i = 0; i < 5; ++i) {
    const std::string wo = "00100" + std::to_string(i + 1);
    f.Add(OpenWO{
        .WONum = wo, .WOGenDate = " 01/01/2024", .PerComp = "12.5", .EstTime = "8", .CmpMin = "1"});
    test::Add(f.site, test::Ind_Audit{.WONum = wo, .LogDate = logged[i]});
  }
  f.Add(OpenWO{.WONum = "001006", .WOGenDate = " 03/05/2025", .PerComp = "50"});
  f.Start();
  frmMain& m = f.main();
  m.menSNWA.SetChecked(true);
  m.menHealth.Fire(m.menHealth.Click);
  EXPECT_TRUE(m.menHealth.Checked());
  EXPECT_FALSE(m.menSNWA.Checked());
  const char* bands[] = {core::kPicHealthHot,    core::kPicHealthWarm, core::kPicHealthCold,
                         core::kPicHealthFrozen, core::kPicHealthNone, core::kPicHealthHot};
  for (long r = 1; r <= 6; ++r) EXPECT_EQ(f.CellPicture(r), Pic(f, bands[r - 1])) << r;
  EXPECT_EQ(f.Column(2), (std::vector<std::string>{"", "", "", "", "12%", ""}));
  EXPECT_TRUE(m.Picture3.Visible());

  // Choosing it again restores the stored percentages.
  m.menHealth.Fire(m.menHealth.Click);
  EXPECT_FALSE(m.menHealth.Checked());
  EXPECT_EQ(f.Column(2),
            (std::vector<std::string>{"12.5%", "12.5%", "12.5%", "12.5%", "12.5%", "50%"}));
  EXPECT_EQ(f.CellPicture(1), ui::Picture());
}

// The latest log is taken by date and time, not by text: 01/02/2025 wins
// over 12/30/2024.
TEST(SnapIndicators, ActivityAgeAcrossAYearEndAndWhenItCannotBeWorkedOut) {
  SnapSite f;
  f.Add(OpenWO{.WONum = "001101", .WOGenDate = " 12/01/2024"});
  test::Add(f.site, test::Ind_Audit{.WONum = "001101", .LogDate = "12/30/2024 11:00:00 PM"});
  test::Add(f.site, test::Ind_Audit{.WONum = "001101", .LogDate = "01/02/2025 01:00:00 AM"});
  f.Add(OpenWO{.WONum = "001102", .WOGenDate = " not a date"});
  f.Start();
  jet::Database db = f.p().OpenData("QTASKS.MDB");
  EXPECT_EQ(queue::GetActivityAgeDays(f.p(), db, "001101"), 67);
  EXPECT_EQ(queue::GetActivityAgeDays(f.p(), db, "001102"), 32767);
  EXPECT_EQ(queue::GetActivityAgeDays(f.p(), db, "009999"), 0);

  f.driver.ExpectMsgBox("Notice - Errors Occurred");
  frmMain& m = f.main();
  m.menHealth.Fire(m.menHealth.Click);
  EXPECT_EQ(f.CellPicture(1), Pic(f, core::kPicHealthNone));
  EXPECT_EQ(f.CellPicture(2), Pic(f, core::kPicHealthNone));
}

TEST(SnapIndicators, NonWorkingAssetsOverTheHealthPictures) {
  SnapSite f;
  const std::filesystem::path equip = f.site.addInDataFolder("Equipment") / "qEInfo.mdb";
  test::Exec(equip, "INSERT INTO OpStatus (Op_Status, OpState) VALUES ('DOWN', '0')");
  test::Exec(equip, "INSERT INTO OpStatus (Op_Status, OpState) VALUES ('RUN', '1')");
  test::Add(f.site, test::Equip{.e_ID = "PUMP-1", .e_Status = "DOWN"});
  test::Add(f.site, test::Equip{.e_ID = "PUMP-2", .e_Status = " RUN "});
  test::Add(f.site, test::Equip{.e_ID = "PUMP-3", .e_Status = ""});
  const char* items[][2] = {{"EQUIPMENT", "PUMP-1"}, {"EQUIPMENT", "PUMP-2"},
                            {"EQUIPMENT", "PUMP-3"}, {"EQUIPMENT", "GONE"},
                            {"INVENTORY", "PUMP-1"}, {"MULTIPLE ITEM TASK", "MULTIPLE ITEM TASK"}};
  for (int i = 0; i < 6; ++i) {
    f.Add(OpenWO{.WONum = "00120" + std::to_string(i + 1),
                 .RoutType = items[i][0],
                 .RoutItem = items[i][1],
                 .WOGenDate = " 03/10/2025"});
  }
  f.Start();
  frmMain& m = f.main();
  m.menHealth.Fire(m.menHealth.Click);
  m.menSNWA.Fire(m.menSNWA.Click);
  EXPECT_FALSE(m.menHealth.Checked());
  EXPECT_TRUE(m.menSNWA.Checked());
  const char* marks[] = {core::kPicAssetNo,      core::kPicHealthNone,   core::kPicHealthHot,
                         core::kPicMissingAsset, core::kPicMissingAsset, core::kPicMissingAsset};
  for (long r = 1; r <= 6; ++r) EXPECT_EQ(f.CellPicture(r), Pic(f, marks[r - 1])) << r;
}

// Without the equipment add-in the pass cannot run: PV392 after the
// attempts, the panel back, and the check marks as they were (the pass is
// not retried as a restore).
TEST(SnapIndicators, AFailedPassLeavesTheCheckMarksAsTheyWere) {
  SnapSite f;
  f.Add(OpenWO{.WONum = "001301", .PerComp = "5"});
  f.Start();
  frmMain& m = f.main();
  f.p().EquipDLOC.clear();
  f.driver.ExpectMsgBox("PV392 : Retrieval Failure");
  m.menSNWA.Fire(m.menSNWA.Click);
  EXPECT_FALSE(m.menSNWA.Checked());
  EXPECT_FALSE(m.menHealth.Checked());
  EXPECT_TRUE(m.Picture3.Visible());
  EXPECT_EQ(f.CellPicture(1), ui::Picture());
}

}  // namespace
