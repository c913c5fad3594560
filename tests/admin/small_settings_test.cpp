// The parameters, default views and start-up size windows on the demo site:
// their limits, what they store and hold, and saves that meet a missing
// settings row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/frmAlerts.h"
#include "admin/frmDefaultViews.h"
#include "admin/frmParams.h"
#include "admin/frmSizing.h"
#include "core/frmMain.h"
#include "core/settings.h"
#include "settings_windows.h"
#include "support/demo_program.h"
#include "support/lookup_site.h"
#include "ui/testing.h"

namespace {

using Rows = std::vector<std::string>;
using ui::testing::Click;

// Each case gets its own site, so a saved case cannot change the starting values of the next. The
// handler given to OnModalOnce works in the window while ShowParams is running, which is why the
// message and the handler are set up before that call.
TEST(AdminParamsWindow, LimitsOfEachBox) {
  struct Case {
    const char* days;
    const char* ahead;
    const char* bars;
    const char* refusal;  // nullptr: saved
    const char* title;
    const char* focus;
  };
  // The refused rows have one bad box each, so the title and the focus can only come from that
  // box. 4 and 81 lie just outside 5 to 80, and 0 and 51 just outside 1 to 50. The two saved rows
  // hold the lower and the upper limits of all three boxes. A negative advance value gets another
  // message than one that is too large.
  const Case cases[] = {
      {"4", "30", "25", "Invalid value-- must be be between 5 and 80.", "Invalid View Value",
       "Text1"},
      {"81", "30", "25", "Invalid value-- must be be between 5 and 80.", "Invalid View Value",
       "Text1"},
      {"5", "0", "1", nullptr, nullptr, nullptr},
      {"80", "999", "50", nullptr, nullptr, nullptr},
      {"20", "1000", "25", "Invalid value-- must be between 0 and 999.", "Invalid Advance Value",
       "Text2"},
      {"20", "-3", "25", "Invalid value-- must be be greater than zero.", "Invalid Advance Value",
       "Text2"},
      {"20", "30", "0", "Invalid value-- must be between 1 an 50.", "Invalid Limit Value", "Text3"},
      {"20", "30", "51", "Invalid value-- must be between 1 an 50.", "Invalid Limit Value",
       "Text3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.days) + "/" + c.ahead + "/" + c.bars);
    test::DemoProgramFixture f;
    core::Settings& s = f.p().Get<core::Settings>();
    s.BalanceDays = 40;  // the chart's current days, changed from the default
    f.driver.ExpectMsgBox(c.refusal ? c.refusal : "Parameters updated successfully.");
    f.driver.OnModalOnce<frmParams>([&](frmParams& w) {
      // The box shows the running value, 40, although the stored wbDH is 14.
      EXPECT_EQ(w.Text1.Text(), "40");
      EXPECT_EQ(w.Text2.Text(), "1");
      EXPECT_EQ(w.Text3.Text(), "10");
      w.Text1.SetText(c.days);
      w.Text2.SetText(c.ahead);
      w.Text3.SetText(c.bars);
      Click(w.Command3);
      // A refusal leaves the window open with the focus in the refused box, so the test has to
      // leave it through Command2. After a save there is nothing more to click.
      if (!c.refusal) return;
      EXPECT_EQ(w.ActiveControl()->Name(), c.focus);
      Click(w.Command2);
    });
    admin::ShowParams(f.p());
    if (c.refusal) {
      EXPECT_EQ(f.driver.MsgBoxes()[0].Title, c.title);
      // Nothing is stored before all the boxes have passed: with 20/1000/25 the days are valid,
      // yet wbDH stays 14 because the second box is refused.
      EXPECT_EQ(test::StoredKey(f.site, "wbDH"), "14");
      EXPECT_EQ(s.BalanceDays, 40);
      continue;
    }
    EXPECT_EQ(test::StoredKey(f.site, "wbDH"), c.days);
    EXPECT_EQ(test::StoredKey(f.site, "mpAhead"), c.ahead);
    EXPECT_EQ(test::StoredKey(f.site, "CHARTMAX"), c.bars);
    // A save reaches the running settings as well as the table, and the chart's current days
    // change together with their default.
    EXPECT_EQ(s.BalanceDays, std::stoi(c.days));
    EXPECT_EQ(s.BalanceDaysDef, std::stoi(c.days));
    EXPECT_EQ(s.ManualPostDays, std::stoi(c.ahead));
    EXPECT_EQ(s.ChartMaxBars, std::stoi(c.bars));
    EXPECT_NE(f.site.HostLogText().find("Updated System Parameters."), std::string::npos);
  }
}

// Enter in the first two boxes moves the focus on, and in the third it saves without a click on
// Command3. Moving on checks no limits: the first box holds 2, below the minimum of 5, when the
// focus leaves it.
TEST(AdminParamsWindow, EnterMovesOnAndSavesFromTheLastBox) {
  test::DemoProgramFixture f;
  f.driver.ExpectMsgBox("Parameters updated successfully.");
  f.driver.OnModalOnce<frmParams>([&](frmParams& w) {
    w.Text1.SetFocus();
    // The focus selected the whole text, which the typing replaces.
    ui::testing::Type(w.Text1, "x2\r");
    EXPECT_EQ(w.Text1.Text(), "2");
    EXPECT_EQ(w.ActiveControl(), &w.Text2);
    // SetText puts in a fraction without going through the keys. It is stored as 7, so the
    // fraction is dropped and not rounded up to 8.
    w.Text1.SetText("7.9");
    ui::testing::Type(w.Text2, "\r");
    EXPECT_EQ(w.ActiveControl(), &w.Text3);
    ui::testing::Type(w.Text3, "\r");
  });
  admin::ShowParams(f.p());
  EXPECT_EQ(test::StoredKey(f.site, "wbDH"), "7");
}

// A missing row is skipped and named in place of the success message; the
// other parameters are saved.
TEST(AdminParamsWindow, AMissingRowIsNamedAndTheOthersAreSaved) {
  test::DemoProgramFixture f;
  // The row goes before the window opens, so the save meets two keys with rows and one without.
  test::Exec(f.site.qmparm(), "DELETE FROM eKeys WHERE Variable = 'mpAhead'");
  // The title is given here and not the prompt; the prompt is compared in full further down.
  f.driver.ExpectMsgBox("PV206 : Update Failed");
  f.driver.OnModalOnce<frmParams>([&](frmParams& w) {
    w.Text1.SetText("20");
    w.Text3.SetText("30");
    Click(w.Command3);
    // The window closes although one key failed, since the other values are already stored.
    EXPECT_FALSE(w.Visible());
  });
  admin::ShowParams(f.p());
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt,
            "Could not update database.\r\n(The settings key mpAhead has no row in eKeys and could "
            "not be saved; the other settings were saved.)");
  EXPECT_EQ(test::StoredKey(f.site, "wbDH"), "20");
  // The other test reads this key as CHARTMAX; the lookup ignores case, so both spellings find the
  // row.
  EXPECT_EQ(test::StoredKey(f.site, "ChartMax"), "30");
  EXPECT_EQ(f.p().Get<core::Settings>().BalanceDaysDef, 20);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV206 : Update Failed"), std::string::npos);
}

// Opens the default views, lets `edit` work and saves.
void SaveViews(test::DemoProgramFixture& f, std::function<void(frmDefaultViews&)> edit) {
  // The caller must queue the message it expects before calling, as the box appears while the
  // window is up. `edit` is captured by reference, which works because the handler runs before
  // ShowDefaultViews returns.
  f.driver.OnModalOnce<frmDefaultViews>([&](frmDefaultViews& w) {
    edit(w);
    Click(w.cmdSave);
    // A refused save leaves the window open, and it has to be closed for ShowDefaultViews to
    // return.
    if (w.Visible()) Click(w.cmdCancel);
  });
  admin::ShowDefaultViews(f.p());
}

TEST(AdminDefaultViewsWindow, NewItemDaysWithinTheirRange) {
  struct Case {
    const char* typed;
    const char* refusal;  // nullptr: stored as `stored`, held as `held`
    const char* stored;
    int held;
  };
  // Text that is no number is refused like 0. For 2.5 the two results differ: the table keeps the
  // text "2.5" while the running setting is the whole number 2. 32767 is the largest value
  // accepted. `held` is not read for the refused rows.
  const Case cases[] = {
      {"0", "NEW ITEM value must be greater than 0.", nullptr, 0},
      {"abc", "NEW ITEM value must be greater than 0.", nullptr, 0},
      {"40000", "NEW ITEM value must be between 1 and 32767.", nullptr, 0},
      {"2.5", nullptr, "2.5", 2},
      {"32767", nullptr, "32767", 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    test::DemoProgramFixture f;
    f.driver.ExpectMsgBox(c.refusal ? c.refusal : "Views updated successfully.");
    SaveViews(f, [&](frmDefaultViews& w) {
      EXPECT_EQ(w.Text1.Text(), "2");
      w.Text1.SetText(c.typed);
    });
    if (c.refusal) {
      EXPECT_EQ(f.driver.MsgBoxes()[0].Title, "Invalid Value");
      // The stored value is still the 2 that the window opened with.
      EXPECT_EQ(test::StoredKey(f.site, "WNEWVAL"), "2");
      continue;
    }
    EXPECT_EQ(test::StoredKey(f.site, "WNEWVAL"), c.stored);
    EXPECT_EQ(f.p().Get<core::Settings>().NewItemDays, c.held);
    EXPECT_NE(f.site.HostLogText().find("Updated default views."), std::string::npos);
  }
}

TEST(AdminDefaultViewsWindow, ClosureMessageAndTheOtherKeys) {
  test::DemoProgramFixture f;
  core::Settings& s = f.p().Get<core::Settings>();
  frmMain& main = f.p().Form<frmMain>();
  f.driver.ExpectMsgBox("Views updated successfully.");
  SaveViews(f, [&](frmDefaultViews& w) {
    EXPECT_EQ(w.Check7.Value(), ui::vbChecked);
    EXPECT_TRUE(w.Check6.Enabled());
    EXPECT_EQ(w.Label1.Caption(), " 8 ");
    w.Text2.SetText(" Don't forget ");
    // The text has 14 characters with its outer spaces, and 255 - 14 = 241: the spaces count here,
    // although the save trims them.
    EXPECT_EQ(w.Label5.Caption(), " 241 Characters Remaining");
    Click(w.Check6);
    // Turning Check7 off clears and disables Check6, whatever the click before it left there, so
    // both keys are stored as 0.
    Click(w.Check7);
    EXPECT_FALSE(w.Check6.Enabled());
    EXPECT_EQ(w.Check6.Value(), ui::vbUnchecked);
    Click(w.Check4);
    ui::testing::Scroll(w.Slider2, 14);
    EXPECT_EQ(w.Label2.Caption(), " 14 ");
    Click(w.Command1);
    // Slider1 was never moved and stays at the 8 that Label1 showed at the start. Command1 does
    // not touch Slider2 either, as the stored TASKFONT=14 shows.
    EXPECT_EQ(w.Slider1.Value(), 8);
  });
  // In the order of the key names, as the query sorts them. The message is stored without its
  // outer spaces and with a backquote for the apostrophe; the running setting below keeps the
  // apostrophe.
  const Rows expected = {"CM_ADMIN=0", "CM_ENABLE=0", "CM_MSG=Don`t forget", "DEFDELTA=1",
                         "TASKFONT=14"};
  EXPECT_EQ(test::Rows(f.site.qmparm(),
                       "SELECT Variable & '=' & [Value] FROM eKeys WHERE Variable IN ('CM_ADMIN', "
                       "'CM_ENABLE', 'CM_MSG', 'DEFDELTA', 'TASKFONT') ORDER BY Variable"),
            expected);
  EXPECT_EQ(s.CloseMsgText, "Don't forget");
  EXPECT_EQ(s.CloseMsgOn, 0);
  EXPECT_EQ(s.DeltaInWeeks, 1);
  EXPECT_EQ(s.TaskFontSize, "14");
  // The new font size reaches the main window at once, without a restart.
  EXPECT_EQ(main.Label22.GetFont().Size, 14);

  // Missing rows are named in place of the success message; the other
  // settings are saved.
  test::Exec(f.site.qmparm(), "DELETE FROM eKeys WHERE Variable IN ('UIF_SUI', 'CM_MSG')");
  f.driver.ExpectMsgBox("PV324 : Update Failed");
  // A second click on Check4 turns it back, so DEFDELTA goes from 1 to 0 and proves that this save
  // stored something.
  SaveViews(f, [&](frmDefaultViews& w) { Click(w.Check4); });
  EXPECT_FALSE(f.p().IfLoaded<frmDefaultViews>());
  // Two missing keys give the plural wording. back() is used because the list still holds the
  // message of the first save.
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
            "Could not update database.\r\n(The settings keys UIF_SUI, CM_MSG have no rows in "
            "eKeys and could not be saved; the other settings were saved.)");
  EXPECT_EQ(test::StoredKey(f.site, "DEFDELTA"), "0");
}

// The window is its own sample: it opens at the main window's width, and Command3 stores the size
// it has at that moment. The three messages are expected in the order of the three clicks on
// Command3.
TEST(AdminSizingWindow, MinimumsResetAndSave) {
  test::DemoProgramFixture f;
  core::Settings& s = f.p().Get<core::Settings>();
  s.MainWidth = 15000;
  s.MainHeight = 10000;
  f.driver.ExpectMsgBox("The minimum allowable width is 13875.");
  f.driver.ExpectMsgBox("The minimum allowable height is 5070.");
  f.driver.ExpectMsgBox("Form size has been updated.");
  f.driver.OnModalOnce<frmSizing>([&](frmSizing& w) {
    EXPECT_EQ(w.Left(), 200);
    EXPECT_EQ(w.Width(), 15000);
    EXPECT_EQ(w.tW.Text(), "15000");
    EXPECT_EQ(w.tH.Text(), "10000");
    EXPECT_EQ(w.picA.Left(), 15000 - 1200);
    // One below the least width, with a height that is allowed, so only the width is refused. The
    // window is then set to the minimum and stays open.
    w.Move(w.Left(), w.Top(), 13874, 6000);
    Click(w.Command3);
    EXPECT_EQ(w.Width(), 13875);
    EXPECT_EQ(w.tW.Text(), "13875");
    // The width is at its minimum by now and passes, so this click reaches the check of the
    // height.
    w.SetHeight(5069);
    Click(w.Command3);
    EXPECT_EQ(w.Height(), 5070);
    // Command1 resets both sizes without a message and stores nothing by itself; the sizes in the
    // table come from the last click on Command3.
    Click(w.Command1);
    EXPECT_EQ(w.Width(), 13875);
    EXPECT_EQ(w.Height(), 9360);
    w.Move(w.Left(), w.Top(), 14000, 8000);
    Click(w.Command3);
  });
  admin::ShowSizing(f.p());
  EXPECT_EQ(f.driver.MsgBoxes()[0].Title, "Invalid Setting");
  EXPECT_EQ(test::StoredKey(f.site, "_WSIZ"), "14000");
  EXPECT_EQ(test::StoredKey(f.site, "_HSIZ"), "8000");
  // The running main window keeps its size until the next start.
  EXPECT_EQ(s.MainWidth, 15000);
}

TEST(AdminSizingWindow, AFailedSaveKeepsTheWindowOpen) {
  test::DemoProgramFixture f;
  // Keeps the number of attempts on the broken file small.
  f.p().RetryLimit = 2;
  f.driver.ExpectMsgBox("PV440 : Update Failed");
  f.driver.OnModalOnce<frmSizing>([&](frmSizing& w) {
    w.Move(w.Left(), w.Top(), 14000, 8000);
    {
      // The file is broken only within this block, so that the stored width can be read at the
      // end.
      test::Broken qmparm(f.site.qmparm());
      Click(w.Command3);
    }
    // Unlike a missing row, a file that cannot be written keeps the window open, and the user can
    // try again.
    EXPECT_TRUE(w.Visible());
    Click(w.Command2);
  });
  admin::ShowSizing(f.p());
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  // Only the beginning is compared, as the bracket goes on with the error's own text.
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt.rfind("Could not update database.\r\n(", 0), 0u);
  EXPECT_EQ(test::StoredKey(f.site, "_WSIZ"), "13875");
}

// A missing row is named in place of the success message, and the width
// is saved; the success message shows also when confirmations are bypassed.
TEST(AdminSizingWindow, AMissingRowIsNamedAndTheSuccessIsAlwaysSaid) {
  test::DemoProgramFixture f;
  // The success message is expected even with this set.
  f.p().Get<core::Settings>().QuietMode = true;
  f.driver.ExpectMsgBox("Form size has been updated.");
  f.driver.OnModalOnce<frmSizing>([&](frmSizing& w) {
    w.Move(w.Left(), w.Top(), 14100, 8100);
    Click(w.Command3);
  });
  admin::ShowSizing(f.p());
  EXPECT_EQ(test::StoredKey(f.site, "_HSIZ"), "8100");

  test::Exec(f.site.qmparm(), "DELETE FROM eKeys WHERE Variable = '_HSIZ'");
  f.driver.ExpectMsgBox("PV440 : Update Failed");
  f.driver.OnModalOnce<frmSizing>([&](frmSizing& w) {
    // The width differs from the 14100 saved before, so 14000 at the end can only come from this
    // second save, the one that misses the height's row.
    w.Move(w.Left(), w.Top(), 14000, 8000);
    Click(w.Command3);
    EXPECT_FALSE(w.Visible());
  });
  admin::ShowSizing(f.p());
  EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("The settings key _HSIZ has no row"),
            std::string::npos);
  EXPECT_EQ(test::StoredKey(f.site, "_WSIZ"), "14000");
}

TEST(AdminAlertsWindow, InformationOnly) {
  test::DemoProgramFixture f;
  f.driver.OnModalOnce<frmAlerts>([&](frmAlerts& w) {
    EXPECT_EQ(w.Caption(), "Alert Conditions");
    EXPECT_EQ(w.Label1.Caption(), "No configurable alert settings are available in this release.");
    Click(w.Command15);
  });
  admin::ShowAlerts(f.p());
  // Command15 unloads the window and does not just hide it.
  EXPECT_EQ(f.p().IfLoaded<frmAlerts>(), nullptr);
}

}  // namespace
