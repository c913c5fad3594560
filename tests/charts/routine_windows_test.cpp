// The on-time rule's windows: the routine window's figure and badge through
// the hooks, the Routine Analyzer (its own boxes, the copy, the pen), and
// the On-Time % Settings save with its refusals and failures.
#include <gtest/gtest.h>

#include "charts/frmMaturity.h"
#include "charts/frmRoutineAnalyzer.h"
#include "charts/frmRoutineAnalyzerDefaults.h"
#include "charts_site.h"
#include "core/routine_links.h"
#include "core/shared.h"
#include "routines/hooks.h"
#include "support/site.h"
#include "ui/headless_driver.h"
#include "vb/format.h"

namespace charts_test {
namespace {

using test::Add;
using ui::testing::Click;

// A closed order of R1 due on 03/10/2005 and closed `delta` days later.
void AddClosed(ChartsSite& s, int n, int delta) {
  // The serial counts days, so adding delta moves the date: 3 gives 03/13/2005, and a negative
  // delta would give an early closure.
  const vb::Date due = vb::DateSerial(2005, 3, 10);
  Add(s.site,
      test::WOC{.WONum = vb::Format(vb::Variant(n), "000000"),
                .DueOn = "03/10/2005",
                .RoutNum = "R1",
                .WOGenDate = "03/01/2005",
                .CloseType = "0",
                .CloseDate = vb::Format(vb::Variant(vb::Date{due.serial + delta}), "mm/dd/yyyy")});
}

// Returns the texts in the order they were drawn. The tests take back() for the figure drawn last,
// which needs at least one text in the drawing.
std::vector<std::string> RoutineWindowsTestTexts(const ui::PictureBox& box) {
  std::vector<std::string> out;
  for (const ui::DrawCommand& c : box.Drawing().Commands)
    if (c.kind == ui::DrawCommand::Kind::Text) out.push_back(c.Text);
  return out;
}

// The routine window asks with the saved settings: a blank number gets
// nothing ("NH" there), a routine without closed orders "0%".
TEST(RoutineOnTimeHooks, TheRoutineWindowsFigureAndBadge) {
  ChartsSite s;
  // Two days of variance against closures 0 and 3 days late: one of the two orders counts as on
  // time, which is the 50% below. Both fit in the sample of 10.
  s.p().Get<core::Settings>().OnTimeVar = 2;
  s.p().Get<core::Settings>().OnTimeSample = 10;
  AddClosed(s, 1, 0);
  AddClosed(s, 2, 3);
  routines::RoutineHooks& h = s.p().Get<routines::RoutineHooks>();
  EXPECT_EQ(h.onTimeText("R1"), "50%");
  EXPECT_EQ(h.onTimeText("R9"), "0%");
  EXPECT_EQ(h.onTimeText(" "), "");
  EXPECT_NE(h.maturityBadge(1).Handle(), nullptr);
  EXPECT_NE(h.maturityBadge(4).Handle(), h.maturityBadge(5).Handle());
  EXPECT_FALSE(s.p().IfLoaded<frmRoutineAnalyzer>());  // no hidden window left behind
}

TEST(RoutineOnTimeHooks, TheLegendShowsItsFiveLevels) {
  ChartsSite s;
  s.driver.OnModalOnce<frmMaturity>([](frmMaturity& f) {
    EXPECT_EQ(f.Top(), 3000);
    // The second argument of the hook is the right edge, not the left: Left plus Width must come
    // to the 9000 passed below.
    EXPECT_EQ(f.Left() + f.Width(), 9000);
    EXPECT_EQ(f.Label6.Caption(), "ROUTINE MATURITY LEVELS");
    EXPECT_EQ(f.Label[3].Caption(),
              "LEVEL 4 [OPTIMIZING] - Routine is stable; On-Time performance good. [Times "
              "Generated >= 15 & On-Time % >= 95%]");
    Click(f.Command1);
  });
  s.p().Get<routines::RoutineHooks>().showMaturityLegend(3000, 9000);
  EXPECT_FALSE(s.p().IfLoaded<frmMaturity>());
}

// The analyzer opens on the saved settings, recalculates on its own boxes
// without saving them, copies its listing and draws with a red pen.
TEST(RoutineAnalyzerWindow, ItsOwnBoxesTheCopyAndThePen) {
  ChartsSite s;
  core::Settings& set = s.p().Get<core::Settings>();
  set.OnTimeVar = 0;
  set.OnTimeSample = 10;
  AddClosed(s, 1, 0);
  AddClosed(s, 2, 3);
  // The hook that opens the analyzer takes no argument, so the routine is handed over through
  // AnalyzerRoutNum, which must be set first.
  s.p().Get<core::WindowModes>().AnalyzerRoutNum = "R1";
  s.driver.ExpectMsgBox("Information have been copied to your clipboard.");
  s.driver.OnModalOnce<frmRoutineAnalyzer>([&](frmRoutineAnalyzer& f) {
    EXPECT_EQ(f.Label1.Caption(),
              "Closure Chart from the last 10 closed work orders for routine #R1");
    EXPECT_EQ(f.txtBuff.Text(), "0");
    // With a variance of 0 just the order closed on its due date counts, 1 of 2.
    EXPECT_EQ(RoutineWindowsTestTexts(f.Picture1).back(), "On-Time: 50%");
    ASSERT_EQ(f.List1.ListCount(), 3);
    EXPECT_EQ(f.List1.ListIndex(), 0);

    f.txtBuff.SetText("2.6");  // rounds to 3
    Click(f.Command12);
    // At 3 days the order closed 3 days late counts too, 2 of 2. Cutting 2.6 down to 2 would have
    // left 50%.
    EXPECT_EQ(RoutineWindowsTestTexts(f.Picture1).back(), "On-Time: 100%");
    // Ticked so that the check of OnTimeExclEarly after closing has a change that could have
    // leaked. Neither order was closed early, so the figure below depends on the variance alone.
    f.Check1.SetValue(ui::vbChecked);
    f.txtBuff.SetText("x");  // no number: 0
    Click(f.Command12);
    EXPECT_EQ(RoutineWindowsTestTexts(f.Picture1).back(), "On-Time: 50%");

    Click(f.Command20);
    EXPECT_EQ(s.driver.ClipboardGetText(),
              f.List1.List(0) + "\r\n" + f.List1.List(1) + "\r\n" + f.List1.List(2) + "\r\n");
    EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Copy to Clipboard");

    // The count is copied before the pen is used, while cmds below refers to the live list, so the
    // difference is what the mouse events added.
    const size_t before = f.Picture1.Drawing().Commands.size();
    f.Picture1_MouseMove(10, 10);  // no button pressed: nothing
    f.Picture1_MouseDown();
    // The first move after the press has no previous point and adds a circle; the second adds a
    // line from there and another circle. The moves before the press and after the release add
    // nothing, which makes 3 commands.
    f.Picture1_MouseMove(100, 100);
    f.Picture1_MouseMove(200, 150);
    f.Picture1_MouseUp();
    f.Picture1_MouseMove(300, 300);
    const auto& cmds = f.Picture1.Drawing().Commands;
    ASSERT_EQ(cmds.size(), before + 3);  // circle, line and circle
    EXPECT_EQ(cmds[before + 1].kind, ui::DrawCommand::Kind::Line);
    EXPECT_DOUBLE_EQ(cmds[before + 1].X1, 100);
    EXPECT_DOUBLE_EQ(cmds[before + 1].X2, 200);
    EXPECT_EQ(cmds[before + 1].PenColor, ui::RGB(255, 0, 0));
    Click(f.Command4);
  });
  s.p().Get<core::RoutineAnalyzerHooks>().showRoutineAnalyzer();
  EXPECT_EQ(set.OnTimeVar, 0);
  EXPECT_FALSE(set.OnTimeExclEarly);
  // Had the window not opened, the checks in its handler would not have run at all; this turns
  // that into a failure.
  EXPECT_TRUE(s.driver.VerifyAllExpectationsUsed());
}

// Without a routine nothing is read or listed, and the chart shows its
// legend over an empty grid rather than a blank area.
TEST(RoutineAnalyzerWindow, WithoutARoutineTheChartIsEmpty) {
  ChartsSite s;
  s.p().Get<core::WindowModes>().AnalyzerRoutNum = "";
  s.driver.OnModalOnce<frmRoutineAnalyzer>([&](frmRoutineAnalyzer& f) {
    EXPECT_EQ(RoutineWindowsTestTexts(f.Picture1),
              (std::vector<std::string>{"EARLY", "ON-TIME", "LATE", "No Data"}));
    EXPECT_EQ(f.List1.ListCount(), 0);
    Click(f.Command4);
  });
  s.p().Get<core::RoutineAnalyzerHooks>().showRoutineAnalyzer();
  EXPECT_TRUE(s.driver.VerifyAllExpectationsUsed());
}

// The rows come sorted by name, each followed by a blank, so the expected strings end in a blank
// too. A row missing from the table is simply absent from the text.
std::string Keys(ChartsSite& s) {
  std::string out;
  for (const std::string& r :
       test::Rows(s.site.qmparm(),
                  "Select Variable & '=' & [Value] from eKeys where Variable in "
                  "('OTVAR', 'OTXLUDE', 'OTDAYS') order by Variable"))
    out += r + " ";
  return out;
}

// Opens the settings window, runs act inside it and then closes it if act left it open, as a
// refused save does. A successful save has already unloaded the window, so f may be touched again
// only after the IfLoaded check.
void SaveDefaults(ChartsSite& s, const std::function<void(frmRoutineAnalyzerDefaults&)>& act) {
  s.driver.OnModalOnce<frmRoutineAnalyzerDefaults>([&](frmRoutineAnalyzerDefaults& f) {
    act(f);
    if (s.p().IfLoaded<frmRoutineAnalyzerDefaults>()) ui::Unload(f);
  });
  charts::ShowRoutineAnalyzerDefaults(s.p());
}

TEST(RoutineAnalyzerDefaults, ASaveWritesTheRowsThenTheSharedValues) {
  ChartsSite s;
  core::Settings& set = s.p().Get<core::Settings>();
  set.OnTimeSample = 10;
  s.p().Get<core::WindowModes>().AnalyzerRoutNum = "R1";
  // Loads the analyzer without showing it, so that the save finds one to pass the new variance to.
  frmRoutineAnalyzer& analyzer = s.p().Form<frmRoutineAnalyzer>();
  s.driver.ExpectMsgBox("Default settings updated successfully.");
  SaveDefaults(s, [&](frmRoutineAnalyzerDefaults& f) {
    EXPECT_FALSE(f.Shape3.Visible());
    ui::testing::Scroll(f.Slider1, 4);
    EXPECT_EQ(f.Label2.Caption(), "4");
    Click(f.Check1);
    EXPECT_TRUE(f.Shape3.Visible());
    f.txtBuff.SetText("3.4");
    Click(f.cmdSave);
    EXPECT_FALSE(s.p().IfLoaded<frmRoutineAnalyzerDefaults>());
  });
  // 3.4 is rounded to 3 for the row and for the shared value, while the analyzer's box receives
  // the text as typed.
  EXPECT_EQ(Keys(s), "OTDAYS=4 OTVAR=3 OTXLUDE=1 ");
  EXPECT_EQ(set.OnTimeVar, 3);
  EXPECT_EQ(set.OnTimeSample, 4);
  EXPECT_TRUE(set.OnTimeExclEarly);
  EXPECT_EQ(analyzer.txtBuff.Text(), "3.4");
  EXPECT_NE(s.site.HostLogText().find("Updated routine analyzer defaults."), std::string::npos);
  EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Success");
  ui::Unload(analyzer);
}

// An empty box, a variance beyond 16 bits, a failing second update and a
// missing row: nothing is written and the shared values stay.
TEST(RoutineAnalyzerDefaults, RefusalsAndFailuresChangeNothing) {
  ChartsSite s;
  s.p().RetryLimit = 2;
  core::Settings& set = s.p().Get<core::Settings>();
  set.OnTimeSample = 10;
  const std::string before = Keys(s);

  SaveDefaults(s, [&](frmRoutineAnalyzerDefaults& f) {
    f.txtBuff.SetText("  ");
    Click(f.cmdSave);
    EXPECT_TRUE(f.Visible());
    ASSERT_NE(f.ActiveControl(), nullptr);
    EXPECT_EQ(f.ActiveControl()->Name(), "txtBuff");
  });
  EXPECT_TRUE(s.driver.MsgBoxes().empty());

  // One past each end of the signed 16-bit range, and 1e10, which is too large for 32 bits as
  // well, so the check has to come before the number is narrowed.
  for (const char* big : {"32768", "-32769", "1e10"}) {
    SCOPED_TRACE(big);
    s.driver.ExpectMsgBox("On-time variance must be between -32768 and 32767.");
    SaveDefaults(s, [&](frmRoutineAnalyzerDefaults& f) {
      f.txtBuff.SetText(big);
      Click(f.cmdSave);
      EXPECT_TRUE(f.Visible());
      EXPECT_EQ(f.ActiveControl()->Name(), "txtBuff");
    });
    EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Invalid Value");
  }

  // In SQLite, RAISE(ABORT) undoes just the refused statement. A row updated earlier in the same
  // save returns to its old value only if the save rolls its transaction back, which the
  // comparison with before tests.
  test::ExecRaw(s.site.qmparm(),
                "CREATE TRIGGER refuse BEFORE UPDATE ON eKeys WHEN old.Variable = 'OTXLUDE' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  s.driver.ExpectMsgBox("PV354 : Update Failed");
  SaveDefaults(s, [&](frmRoutineAnalyzerDefaults& f) {
    f.txtBuff.SetText("5");
    Click(f.cmdSave);
    EXPECT_TRUE(f.Visible());
  });
  EXPECT_EQ(Keys(s), before);
  EXPECT_EQ(set.OnTimeVar, 0);
  // Dropped so that the next failure can come from the missing row alone.
  test::ExecRaw(s.site.qmparm(), "DROP TRIGGER refuse");

  // An UPDATE that matches no row is no error in SQL, so the save has to notice the missing row
  // itself and undo the rest: OTVAR stays 0 although 5 was typed.
  test::Exec(s.site.qmparm(), "Delete from eKeys where Variable = 'OTDAYS'");
  s.driver.ExpectMsgBox("PV354 : Update Failed");
  SaveDefaults(s, [&](frmRoutineAnalyzerDefaults& f) {
    f.txtBuff.SetText("5");
    Click(f.cmdSave);
  });
  EXPECT_EQ(Keys(s), "OTVAR=0 OTXLUDE=0 ");
  EXPECT_NE(s.driver.MsgBoxes().back().Prompt.find("OTDAYS"), std::string::npos);
  EXPECT_EQ(set.OnTimeVar, 0);
  EXPECT_TRUE(s.driver.VerifyAllExpectationsUsed());
}

}  // namespace
}  // namespace charts_test
