// The administration window on the demo site: opened as the main window
// opens it, its Save with every refusal, the write of all sixty boxes, the
// failures that must leave the folders alone, the browse buttons and the
// close box.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "admin/admin_settings.h"
#include "admin/frmAdmin.h"
#include "core/activity_hooks.h"
#include "core/main_command_hooks.h"
#include "core/option_store.h"
#include "core/settings.h"
#include "jet/database.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;
using ui::testing::Click;

// The line a completed save writes to the host log. Counting it tells a save that went through
// from one that was stopped, whatever messages were shown.
constexpr const char* kSaved = "Administrative options were updated/saved.";

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// What a refused save must leave as it was.
struct Stored {
  // The folders, the rights row, the option keys and the log marks. The default comparison covers
  // all four, so a change in any of them fails the test.
  Rows mPath, sysP, eKeys, indAudit;
  bool operator==(const Stored&) const = default;
};

// The values must be given in the order of the members of Stored. The option keys are sorted so
// that two readings can be compared row by row.
Stored Read(test::DemoProgramFixture& f) {
  return {test::Rows(f.site.appFolder() / "FMAIN.MDB", "SELECT ActiveDB, BackupDB FROM mPath"),
          test::Rows(f.site.qmparm(), "SELECT * FROM sysP"),
          test::Rows(f.site.qmparm(), "SELECT Variable, [Value] FROM eKeys ORDER BY Variable"),
          test::Rows(f.site.qtasks(), "SELECT WONum, TimeMark, AuditTrail FROM Ind_Audit")};
}

// Runs the main window's administration command with `inside` as the
// user's work on the shown window, which is then closed by its close box.
void WithAdminWindow(test::DemoProgramFixture& f, std::function<void(frmAdmin&)> inside) {
  // The handler is set before the command that shows the window. A successful save hides the
  // window itself, so the close box is used only while it is still visible.
  f.driver.OnModalOnce<frmAdmin>([&](frmAdmin& a) {
    inside(a);
    if (a.Visible()) ui::testing::Close(a);
  });
  f.p().Get<core::MainCommandHooks>().showAdministration();
}

// Each case spoils one thing, clicks Save and then checks that the window stays open, one message
// came, and the databases and the folder in use are as before.
TEST(AdminWindowSave, RefusalsLeaveTheStoredSettingsAlone) {
  // The demo site stores individual logging and timespans on, and has open
  // orders with active timespans.
  struct Case {
    const char* name;
    std::function<void(test::DemoProgramFixture&, frmAdmin&)> setUp;
    const char* message;  // the refusal, or empty when an answer stopped the save
    const char* title;
    const char* focus;                // the control with the focus afterwards, or nullptr
    // Also decides what the replaced logging hook answers: no value lets the change pass, a value
    // declines it.
    std::optional<bool> loggingBack;  // a declined change of logging: the state put back
  };
  const Case cases[] = {
      {"empty active folder",
       [](auto&, frmAdmin& a) { a.Text1.SetText("  "); },
       "Invalid Active Path. Please enter path of active database.",
       "Missing Path",
       "Text1",
       {}},
      {"empty backup folder",
       [](auto&, frmAdmin& a) { a.Text2.SetText("\\"); },
       "Invalid Backup Path. Please enter path of backup database.",
       "Missing Path",
       "Text2",
       {}},
      {"folder without QTASKS.MDB",
       [](test::DemoProgramFixture& f, frmAdmin& a) {
         a.Text1.SetText(f.site.backupFolder().string());
       },
       "The path of the ACTIVE DATABASE does not contain the QTASKS.MDB database.\r\n\r\nThis "
       "database must exist in the assigned location before you can change it.",
       "Invalid Path",
       "Text1",
       {}},
      {"site folder without QTASKS.MDB",
       [](test::DemoProgramFixture& f, frmAdmin&) {
         // Leaves the text boxes alone and moves the program's own site folder instead. The
         // refusal is the same and the focus still goes to the active folder's box.
         f.p().Paths.SiteFolder = f.site.backupFolder().string();
       },
       "The path of the ACTIVE DATABASE",
       "Invalid Path",
       "Text1",
       {}},
      {"timespans without individual logging",
       [](auto&, frmAdmin& a) { a.Check47.SetValue(ui::vbUnchecked); },
       "You cannot enable the TIMESPAN functionality unless you enable the INDIVIDUAL ACTIVITY "
       "LOG RECORDING option.",
       "Invalid Condition",
       nullptr,
       {}},
      {"active timespans kept",
       [](test::DemoProgramFixture& f, frmAdmin& a) {
         // Individual logging stays on, so the only obstacle is the question about losing the
         // active timespans. Answering No ends the save without a further message.
         a.Check50.SetValue(ui::vbUnchecked);
         f.driver.ExpectMsgBox("Warning - Potential Data Loss", ui::vbNo);
       },
       "",
       "",
       nullptr,
       {}},
      // When the open orders cannot be read, the save asks all the same.
      {"timespans unreadable",
       [](test::DemoProgramFixture& f, frmAdmin& a) {
         // The table is dropped and the cached connections are closed before the save looks for
         // active timespans. The before and after readings do not use OpenWO, so they still work.
         test::Exec(f.site.qtasks(), "DROP TABLE OpenWO");
         jet::CloseAllCached();
         a.Check50.SetValue(ui::vbUnchecked);
         f.driver.ExpectMsgBox("Warning - Potential Data Loss", ui::vbNo);
       },
       "",
       "",
       nullptr,
       {}},
      {"logging change declined",
       [](test::DemoProgramFixture& f, frmAdmin& a) {
         // Both boxes go off together, since timespans without logging would be refused earlier.
         // The Yes gets the save past the data question and on to the logging hook, which
         // declines.
         a.Check50.SetValue(ui::vbUnchecked);
         a.Check47.SetValue(ui::vbUnchecked);
         f.driver.ExpectMsgBox("Warning - Potential Data Loss", ui::vbYes);
       },
       "", "", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DemoProgramFixture f;
    int auditCalls = 0;
    // Stands in for the real change of logging, so the test can count the calls and choose the
    // answer.
    f.p().Get<core::ActivityHooks>().applyIndAuditOption = [&] {
      ++auditCalls;
      return c.loggingBack;
    };
    const Stored before = Read(f);
    const std::string folder = f.p().DataFolder;
    if (*c.message) f.driver.ExpectMsgBox(c.message);
    WithAdminWindow(f, [&](frmAdmin& a) {
      c.setUp(f, a);
      Click(a.Command13);
      EXPECT_TRUE(a.Visible());
      // No control may have the focus, so the pointer is tested first; the comparison then fails
      // with an empty name instead of crashing.
      const ui::Control* focus = a.ActiveControl();
      if (c.focus) {
        EXPECT_EQ(focus ? focus->Name() : "", c.focus);
      }
      if (c.loggingBack) {
        // The setup unticked this box, so finding it ticked shows that the save put the declined
        // state back.
        EXPECT_EQ(a.IsChecked(core::kBoxIndividualLogs), *c.loggingBack);
      }
    });
    // One message in total: either the refusal or the question. A second one would mean that the
    // save went on after it should have stopped. The assertion also guards the index used next.
    ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
    if (*c.message) {
      EXPECT_EQ(f.driver.MsgBoxes()[0].Title, c.title);
      EXPECT_EQ(f.driver.MsgBoxes()[0].Buttons, ui::vbCritical);
    }
    EXPECT_TRUE(Read(f) == before);
    EXPECT_EQ(f.p().DataFolder, folder);
    EXPECT_EQ(Count(f.site.HostLogText(), kSaved), 0);
    // The change of logging is asked for after every other check.
    EXPECT_EQ(auditCalls, c.loggingBack ? 1 : 0);
  }
}

TEST(AdminWindowSave, EveryBoxIsWrittenMirroredAndReloaded) {
  test::DemoProgramFixture f;
  core::OptionStore& store = f.p().Get<core::OptionStore>();
  // Every third box on, and the reverse: each box is seen both ways.
  for (int shift : {0, 1}) {
    SCOPED_TRACE(shift);
    // Shift 0 ticks boxes 3, 6, 9 and so on; shift 1 ticks 2, 5, 8 and so on.
    auto wanted = [&](int n) { return (n + shift) % 3 == 0; };
    // Turning timespans off asks once, while open orders still have some.
    if (!wanted(core::kBoxTimespans))
      f.driver.ExpectMsgBox("Warning - Potential Data Loss", ui::vbYes);
    // Queued after the data question, because the save asks first and reports success last.
    f.driver.ExpectMsgBox("Parameters successfully updated.");
    WithAdminWindow(f, [&](frmAdmin& a) {
      a.ShowPage(3);
      for (int n = 1; n <= core::kOptionBoxCount; ++n)
        a.Check(n).SetValue(wanted(n) ? ui::vbChecked : ui::vbUnchecked);
      // Timespans need individual logging; the approvers' box needs the
      // hidden estimates.
      a.Check47.SetValue(ui::vbChecked);
      // These three are set after the loop, which would otherwise overwrite them. They are also
      // the exceptions in the expected values below.
      a.Check57.SetValue(ui::vbChecked);
      a.Check39.SetValue(ui::vbUnchecked);
      Click(a.Command13);
      EXPECT_FALSE(a.Visible());
    });
    auto expected = [&](int n) { return n == 47 || n == 57 || (n != 39 && wanted(n)); };
    // The rights are one row with a column per box, in box order, and Rows joins the columns with
    // a bar. With shift 0 the text begins "0|0|1"; the bar after the last value is removed.
    std::string rights;
    for (int n = 1; n <= core::kRightBoxCount; ++n) rights += expected(n) ? "1|" : "0|";
    rights.pop_back();
    EXPECT_EQ(test::Rows(f.site.qmparm(), "SELECT * FROM sysP"), Rows{rights});
    for (const core::OptionBoxDef& d : core::kOptionBoxes) {
      // Boxes without a key have no row in eKeys.
      if (!d.key) continue;
      const bool on = expected(d.box);
      // Quiet mode is kept as a word and not as a digit. Its box is forced off in both passes, so
      // the word is NO each time.
      const std::string text = d.box == core::kBoxQuietMode ? "NO" : (on ? "1" : "0");
      EXPECT_EQ(test::Rows(f.site.qmparm(), "SELECT [Value] FROM eKeys WHERE Variable = ?",
                           {vb::Variant(d.key)}),
                Rows{text})
          << d.key;
      // The reload shows what was stored.
      EXPECT_EQ(store.IsChecked(d.box), on) << d.key;
    }
    // The running program must follow the save without a restart. For example, box 41 is ticked in
    // the second pass, as 42 divides by three, and OnHoldLimit becomes 1.
    const core::Settings& s = f.p().Get<core::Settings>();
    EXPECT_EQ(f.p().SysRights[3], expected(3) ? "1" : "0");
    EXPECT_EQ(s.RegStatusEdit, expected(40) ? 1 : 0);
    EXPECT_EQ(s.OnHoldLimit, expected(41) ? 1 : 0);
    EXPECT_EQ(s.FailModeReq, expected(44));
    EXPECT_EQ(s.RegularSkip, expected(49));
    EXPECT_EQ(s.WorkListNoClear, expected(60));
    // Boxes 47 and 39 are forced, so these two are the same in both passes.
    EXPECT_TRUE(s.IndLogging);
    EXPECT_FALSE(s.QuietMode);
  }
  EXPECT_EQ(Count(f.site.HostLogText(), kSaved), 2);

  // Confirmations bypassed: saved without a message.
  WithAdminWindow(f, [&](frmAdmin& a) {
    a.Check39.SetValue(ui::vbChecked);
    Click(a.Command13);
  });
  EXPECT_EQ(test::Rows(f.site.qmparm(), "SELECT [Value] FROM eKeys WHERE Variable = 'CNFBYP'"),
            Rows{"YES"});
  EXPECT_TRUE(f.p().Get<core::Settings>().QuietMode);
  // Two success messages and one data question, asked in the first pass, when the timespan box was
  // off. The quiet save added none, yet it still writes its log line.
  EXPECT_EQ(f.driver.MsgBoxes().size(), 3u);
  EXPECT_EQ(Count(f.site.HostLogText(), kSaved), 3);
}

// Both cases pass the checks of the window and fail only while writing, so they show that a
// failure partway leaves nothing half stored.
TEST(AdminWindowSave, AFailedWriteKeepsTheFoldersAndLogsNothing) {
  // A folder that holds QTASKS.MDB but no QMPARM.MDB, and a settings key
  // without its row: neither save writes anything.
  struct Case {
    const char* name;
    std::function<void(test::DemoProgramFixture&, frmAdmin&)> setUp;
    const char* errorPart;
  };
  const Case cases[] = {
      {"folder without QMPARM",
       [](test::DemoProgramFixture& f, frmAdmin& a) {
         const fs::path other = f.site.root() / "other";
         fs::create_directories(other);
         // With a QTASKS.MDB in place the folder passes the path check; the missing QMPARM.MDB is
         // met only when the settings are written.
         fs::copy_file(f.site.qtasks(), other / "qtasks.mdb");
         a.Text1.SetText(other.string() + "/");
       },
       "QMPARM"},
      {"option key without its row",
       [](test::DemoProgramFixture& f, frmAdmin&) {
         // The key has no row to update. The rights row must then stay unchanged as well, although
         // its own write could succeed.
         test::Exec(f.site.qmparm(), "DELETE FROM eKeys WHERE Variable = 'WLNGCLEAR'");
       },
       "WLNGCLEAR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DemoProgramFixture f;
    f.p().RetryLimit = 2;
    Stored before;
    const std::string data = f.p().DataFolder, backup = f.p().BackupFolder;
    f.driver.ExpectMsgBox("PV203 : Update Failed");
    WithAdminWindow(f, [&](frmAdmin& a) {
      c.setUp(f, a);
      // Read after the setup, because one setup deletes a row itself and that must not count as a
      // change made by the save.
      before = Read(f);
      // Gives the save a real change to write, so that unchanged tables mean something.
      a.Check1.SetValue(ui::vbChecked);
      Click(a.Command13);
      EXPECT_TRUE(a.Visible());
      // The reload put the stored values back.
      EXPECT_FALSE(a.IsChecked(core::kBoxSystemClosed));
    });
    ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
    // The message must name what failed, the database or the key.
    EXPECT_NE(f.driver.MsgBoxes()[0].Prompt.find(c.errorPart), std::string::npos);
    EXPECT_TRUE(Read(f) == before);
    EXPECT_EQ(f.p().DataFolder, data);
    EXPECT_EQ(f.p().BackupFolder, backup);
    EXPECT_EQ(Count(f.site.HostLogText(), kSaved), 0);
  }
}

TEST(AdminWindowSave, ANewFolderGetsTheSettingsBeforeItIsNamed) {
  test::DemoProgramFixture f;
  const fs::path other = f.site.root() / "other";
  fs::create_directories(other);
  // Names in any letter case are found.
  fs::copy_file(f.site.qtasks(), other / "qtasks.mdb");
  fs::copy_file(f.site.qmparm(), other / "QMPARM.MDB");
  fs::copy_file(f.site.qwoc(), other / "QWOC.MDB");
  f.driver.ExpectMsgBox("Parameters successfully updated.");
  WithAdminWindow(f, [&](frmAdmin& a) {
    // The trailing backslash is dropped before the folder is stored.
    a.Text1.SetText(other.string() + "\\");
    // Blanks are trimmed and the word is stored in capitals as $APP; the program's own
    // BackupFolder holds the application folder it stands for.
    a.Text2.SetText(" $app ");
    a.Check14.SetValue(ui::vbChecked);
    Click(a.Command13);
  });
  EXPECT_EQ(test::Rows(f.site.appFolder() / "FMAIN.MDB", "SELECT ActiveDB, BackupDB FROM mPath"),
            Rows{other.string() + "|$APP"});
  // Folders keep their letter case, as the system's paths do.
  EXPECT_EQ(f.p().DataFolder, other.string());
  EXPECT_EQ(f.p().BackupFolder, f.p().AppFolder);
  // The ticked box went to the QMPARM.MDB of the new folder, while the one in the old folder keeps
  // its 0.
  EXPECT_EQ(test::Rows(other / "QMPARM.MDB", "SELECT sysPar14 FROM sysP"), Rows{"1"});
  EXPECT_EQ(test::Rows(f.site.qmparm(), "SELECT sysPar14 FROM sysP"), Rows{"0"});
}

TEST(AdminWindow, OpenedFromTheMainWindowOnItsFirstPage) {
  test::DemoProgramFixture f;
  core::OptionStore& store = f.p().Get<core::OptionStore>();
  // A box changed and closed unsaved is in force until the next load.
  WithAdminWindow(f, [&](frmAdmin& a) {
    EXPECT_TRUE(a.Picture3.Visible());
    a.ShowPage(3);
    Click(a.Check51);
    EXPECT_TRUE(store.IsChecked(core::kBoxWorkLists));
    // Leaves without saving, so the changed box lives only in the option store and not in the
    // database.
    Click(a.Command2);
    EXPECT_FALSE(a.Visible());
  });
  EXPECT_TRUE(store.IsChecked(core::kBoxWorkLists));
  ASSERT_NE(f.p().IfLoaded<frmAdmin>(), nullptr);
  // Opening the hidden window again loads the stored options, which clears the unsaved tick, and
  // returns from page 3 to the first page.
  WithAdminWindow(f, [&](frmAdmin& a) {
    EXPECT_TRUE(a.Picture3.Visible());
    EXPECT_FALSE(a.Picture8.Visible());
    EXPECT_FALSE(a.IsChecked(core::kBoxWorkLists));
  });
  // The close box hides the window; it stays loaded.
  EXPECT_NE(f.p().IfLoaded<frmAdmin>(), nullptr);
  EXPECT_EQ(f.driver.Shown().back().Name, "frmAdmin");
  EXPECT_TRUE(f.driver.Shown().back().Modal);
}

TEST(AdminWindow, BrowseTakesTheChosenDatabasesFolder) {
  test::DemoProgramFixture f;
  WithAdminWindow(f, [&](frmAdmin& a) {
    a.Text1.SetText("$App");
    const std::string before = a.Text1.Text();
    // Cancelled, unchanged name, a wrong file: the field stays.
    f.driver.ExpectFileDialog(std::nullopt);
    Click(a.Command8);
    // The dialog's own starting name in other letter case and with blanks around it counts as
    // nothing chosen, so no message is expected here.
    f.driver.ExpectFileDialog(" *.mdb ");
    Click(a.Command8);
    f.driver.ExpectFileDialog("/srv/db/QWOC.MDB");
    f.driver.ExpectMsgBox("Invalid Database. You must select a QTASKS.MDB file.");
    Click(a.Command8);
    EXPECT_EQ(a.Text1.Text(), before);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Database");
    const ui::DialogCall& call = f.driver.Dialogs().at(0);
    EXPECT_EQ(call.Kind, ui::DialogKind::Save);
    EXPECT_EQ(call.Filter, "Active Database (QTASKS.MDB)");
    EXPECT_EQ(call.FileName, "*.MDB");
    EXPECT_EQ(call.DialogTitle, "Select Active Database:");
    // The dialog opens in the folder that $App stands for, not in the text as typed.
    EXPECT_EQ(call.InitDir, f.p().AppFolder);

    // The name is accepted in small letters, and the box takes only the folder, with its case and
    // its blank kept.
    f.driver.ExpectFileDialog("/srv/Site Data/qtasks.mdb");
    Click(a.Command8);
    EXPECT_EQ(a.Text1.Text(), "/srv/Site Data");

    a.Text2.SetText("/srv/old");
    // The same file the active folder asks for is wrong here: each button accepts only its own
    // database.
    f.driver.ExpectFileDialog("/srv/old/QTASKS.MDB");
    f.driver.ExpectMsgBox("Invalid Database. You must select a QTASKS.BAK file.");
    Click(a.Command9);
    f.driver.ExpectFileDialog("/srv/bak/qtasks.bak");
    Click(a.Command9);
    EXPECT_EQ(a.Text2.Text(), "/srv/bak");
    const ui::DialogCall& backup = f.driver.Dialogs().back();
    EXPECT_EQ(backup.Filter, "Backup Database (QTASKS.BAK)");
    EXPECT_EQ(backup.FileName, "*.BAK");
    EXPECT_EQ(backup.DialogTitle, "Select Backup Database:");
    EXPECT_EQ(backup.InitDir, "/srv/old");
  });
}

TEST(AdminWindow, LargeFontsShrinkTheFunctionButtons) {
  test::DemoProgramFixture f;
  // 12 twips per pixel is 120 dots per inch, the large fonts setting, against 15 at the usual 96.
  // It has to be set before the form loads, when the sizes are adjusted.
  f.driver.SetTwipsPerPixel(12, 12);
  frmAdmin& a = f.p().Form<frmAdmin>();
  ui::Load(a);
  EXPECT_EQ(a.Picture2.Top(), 360);
  // The panel's right edge must stay 200 twips inside the window's width.
  EXPECT_EQ(a.Picture2.Left() + a.Picture2.Width(), a.Width() - 200);
  EXPECT_EQ(a.Check5.GetFont().Size, 8);
  EXPECT_EQ(a.Check41.GetFont().Size, 8);
  // Only some of the function buttons go down to size 7; Command21 and Command25 must not.
  EXPECT_EQ(a.Command20.GetFont().Size, 7);
  EXPECT_EQ(a.Command1.GetFont().Size, 7);
  EXPECT_NE(a.Command21.GetFont().Size, 7);
  EXPECT_NE(a.Command25.GetFont().Size, 7);
  EXPECT_EQ(a.Frame3.Caption(), " Functions ");
  EXPECT_EQ(a.Command25.Caption(), "DELETE ALL OPEN WO'S");
}

}  // namespace
