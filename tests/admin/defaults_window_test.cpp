// The defaults window on the demo site: what each control stores, the
// colour choice, the refill when a window opened from it closes, and a
// save that meets a missing settings row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/frmDefaultViews.h"
#include "admin/frmDefaults.h"
#include "core/settings.h"
#include "settings_windows.h"
#include "support/demo_program.h"
#include "ui/testing.h"

namespace {

using Rows = std::vector<std::string>;
using ui::testing::Click;
using ui::testing::Pick;

// Opens the window as the administration window does, lets `edit` work on
// it and saves.
void SaveDefaults(test::DemoProgramFixture& f, std::function<void(frmDefaults&)> edit) {
  // The message box is announced before the window opens, because the save that raises it runs
  // inside the modal call below.
  f.driver.ExpectMsgBox("Default settings updated successfully.");
  // ShowDefaults blocks while the window is up, so the edits and the click on save run from this
  // handler, which has to be registered first.
  f.driver.OnModalOnce<frmDefaults>([&](frmDefaults& w) {
    edit(w);
    Click(w.cmdSaveDef);
  });
  admin::ShowDefaults(f.p());
}

// Runs the cases one after another on a single site, so each save builds on the ones before it.
// The settings checked after the loop are therefore those of the last case for each key.
TEST(AdminDefaultsWindow, EachControlStoresItsKey) {
  struct Case {
    const char* key;
    // The fixture is passed along with the window because the colour cases must queue the dialog's
    // answer before they click.
    std::function<void(test::DemoProgramFixture&, frmDefaults&)> edit;
    const char* stored;
  };
  const Case cases[] = {
      {"TMDEF", [](auto&, frmDefaults& w) { Pick(w.cboTaskDef, "SORT BY DESCRIPTION"); }, "8"},
      {"TMDEF", [](auto&, frmDefaults& w) { Pick(w.cboTaskDef, "SORT BY MULTI-ITEM STATUS"); },
       "9"},
      {"RMDEF", [](auto&, frmDefaults& w) { Pick(w.cboRoutineDef, "SORT BY TASK DESCRIPTION"); },
       "13"},
      {"DASHSTART",
       [](auto&, frmDefaults& w) {
         // The three boxes add up as bits: all set gives 1 + 2 + 4 = 7, none gives 0.
         for (ui::CheckBox* b : {&w.Check2, &w.Check3, &w.Check4}) b->SetValue(ui::vbChecked);
       },
       "7"},
      {"DASHSTART",
       [](auto&, frmDefaults& w) {
         for (ui::CheckBox* b : {&w.Check2, &w.Check3, &w.Check4}) b->SetValue(ui::vbUnchecked);
       },
       "0"},
      {"COLEMG",
       [](test::DemoProgramFixture& f, frmDefaults& w) {
         // Black is 0 as a number, yet the key is expected to hold 1.
         f.driver.ExpectColorDialog(ui::RGB(0, 0, 0));
         Click(w.cmdChange1);
       },
       "1"},
      // The colour the dialog starts with counts as no choice.
      {"COLHIH",
       [](test::DemoProgramFixture& f, frmDefaults& w) {
         // The picked colour would be 20 + 10 * 256 + 30 * 65536 = 1968660. The expected 65535
         // shows that the earlier colour stays.
         f.driver.ExpectColorDialog(ui::RGB(20, 10, 30));
         Click(w.cmdChange2);
       },
       "65535"},
      {"OUTFG2",
       [](test::DemoProgramFixture& f, frmDefaults& w) {
         // Red is the low byte: 1 + 2 * 256 + 3 * 65536 = 197121.
         f.driver.ExpectColorDialog(ui::RGB(1, 2, 3));
         Click(w.Command7);
       },
       "197121"},
      {"REPBG",
       [](auto&, frmDefaults& w) {
         // A colour other than white first, so that the expected 16777215 can only come from the
         // reset.
         w.Picture9.SetBackColor(5);
         Click(w.cmdReset);
       },
       "16777215"},
      {"OUTFONT", [](auto&, frmDefaults& w) { w.Text2.SetText(""); }, ""},
      {"OUTCELLWIDTH",
       [](auto&, frmDefaults& w) {
         w.Text3.SetText("");
         // Only the digits get through: the letter, the point and the space are dropped, which
         // leaves 125.
         ui::testing::Type(w.Text3, "1a2. 5");
       },
       "125"},
      {"SFIL1", [](auto&, frmDefaults& w) { Pick(w.cboWOList, "SORT WORK ORDERS BY ITEM"); },
       "SORT WORK ORDERS BY ITEM"},
      {"SFIL2", [](auto&, frmDefaults& w) { Pick(w.cboListType, "WORK ORDER NUMBER & TASK TYPE"); },
       "WORK ORDER NUMBER & TASK TYPE"},
      {"STLOCK", [](auto&, frmDefaults& w) { Click(w.chkLockit); }, "1"},
      {"TXLOK", [](auto&, frmDefaults& w) { Click(w.chkTaxLok); }, "1"},
  };
  test::DemoProgramFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" ") + c.stored);
    SaveDefaults(f, [&](frmDefaults& w) { c.edit(f, w); });
    EXPECT_EQ(test::StoredKey(f.site, c.key), c.stored);
    // A successful save also unloads the window, so the next case starts with a new one.
    EXPECT_EQ(f.p().IfLoaded<frmDefaults>(), nullptr);
  }
  const core::Settings& s = f.p().Get<core::Settings>();
  EXPECT_EQ(s.ColorEmergency, "1");  // read back by LoadColors
  // Two cases set this key, 8 and then 9; the later one counts.
  EXPECT_EQ(s.TaskMgrSort, 9);
  EXPECT_EQ(s.RoutMgrDefSort, 13);
  EXPECT_EQ(s.DashStart, 0);
  EXPECT_EQ(s.OutFontSize, "");
  EXPECT_EQ(s.OutCellWidth, "125");
  EXPECT_EQ(s.QueueSort1, "SORT WORK ORDERS BY ITEM");
  EXPECT_EQ(s.StatusLock, 1);
  EXPECT_EQ(s.TaxLock, 1);
  EXPECT_NE(f.site.HostLogText().find("Default settings updated."), std::string::npos);
}

TEST(AdminDefaultsWindow, PresetsAndRefillsAfterAWindowItOpenedCloses) {
  test::DemoProgramFixture f;
  core::Settings& s = f.p().Get<core::Settings>();
  // 5 is 4 + 1, so the middle box, worth 2, must come up clear. These values are set in memory
  // only, not in the database.
  s.DashStart = 5;
  s.OutFGColor = "255";
  s.TaskMgrSort = 3;
  f.driver.OnModalOnce<frmDefaults>([&](frmDefaults& w) {
    EXPECT_EQ(w.Check2.Value(), ui::vbChecked);
    EXPECT_EQ(w.Check3.Value(), ui::vbUnchecked);
    EXPECT_EQ(w.Check4.Value(), ui::vbChecked);
    EXPECT_EQ(w.Picture6.BackColor(), 255u);
    EXPECT_EQ(w.cboTaskDef.Text(), "SORT BY PRIORITY");
    EXPECT_EQ(w.cboWOList.Text(), "SORT WORK ORDERS BY DUE DATE");
    EXPECT_EQ(w.picColorLow.BackColor(), 61440u);

    // Unsaved changes; then the default views open and close.
    w.picColorLow.SetBackColor(7);
    Pick(w.cboTaskDef, "SORT BY TYPE");
    w.chkLockit.SetValue(ui::vbChecked);
    w.Picture6.SetBackColor(9);
    w.Text3.SetText("99");
    w.Check3.SetValue(ui::vbChecked);
    // Registered before the click, since Command2 opens the second window modally while this
    // handler is still running.
    f.driver.OnModalOnce<frmDefaultViews>([](frmDefaultViews& v) { Click(v.cmdCancel); });
    Click(w.Command2);
    // Back from the stored values: the colours, sorts and start-up lists.
    EXPECT_EQ(w.picColorLow.BackColor(), 61440u);
    EXPECT_EQ(w.cboTaskDef.Text(), "SORT BY PRIORITY");
    EXPECT_EQ(w.chkLockit.Value(), ui::vbUnchecked);
    // Kept as changed: report swatches, sizes, dashboard.
    EXPECT_EQ(w.Picture6.BackColor(), 9u);
    EXPECT_EQ(w.Text3.Text(), "99");
    EXPECT_EQ(w.Check3.Value(), ui::vbChecked);

    // A settings load while the window is loaded presets its report part.
    core::LoadSettings(f.p());
    // The load replaces the 255 set in memory at the start, which never reached the database, as
    // well as the unsaved 9.
    EXPECT_EQ(w.Picture6.BackColor(), 8388608u);
    EXPECT_EQ(w.Text3.Text(), "2500");
    Click(w.cmdExitFilter);
  });
  admin::ShowDefaults(f.p());
  // The box was ticked but the window was left without saving, so the stored key is unchanged.
  EXPECT_EQ(test::StoredKey(f.site, "STLOCK"), "0");
}

TEST(AdminDefaultsWindow, AMissingRowWritesNothing) {
  test::DemoProgramFixture f;
  f.p().RetryLimit = 2;
  // The save updates existing rows, so without this one the update for SFIL2 finds nothing to
  // change.
  test::Exec(f.site.qmparm(), "DELETE FROM eKeys WHERE Variable = 'SFIL2'");
  f.driver.ExpectMsgBox("PV223 : Update Failed");
  f.driver.OnModalOnce<frmDefaults>([&](frmDefaults& w) {
    // A change to a key whose row does exist; the checks at the end show that it is not written
    // either.
    w.Check2.SetValue(ui::vbChecked);
    Click(w.cmdSaveDef);
    EXPECT_TRUE(w.Visible());
    // The failed save leaves the window open, so it has to be closed here for ShowDefaults to
    // return.
    Click(w.cmdExitFilter);
  });
  admin::ShowDefaults(f.p());
  // An assertion that stops the test, because the next line reads the first message.
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_NE(f.driver.MsgBoxes()[0].Prompt.find("SFIL2"), std::string::npos);
  EXPECT_EQ(test::StoredKey(f.site, "DASHSTART"), "0");
  // The settings in memory must not run ahead of the database after a failed save.
  EXPECT_EQ(f.p().Get<core::Settings>().DashStart, 0);
  EXPECT_EQ(f.site.HostLogText().find("Default settings updated."), std::string::npos);
}

}  // namespace
