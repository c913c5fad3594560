// The report run: the history viewer for codes 1 to 3, a body's ending
// (finished, stopped, failed, cancelled), code 700, the viewer it shows,
// and the run as long work (its progress, its Cancel, questions over it).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/settings.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "reports/conventions.h"
#include "reports_site.h"
#include "ui/busy.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

using reports_test::ReportsSite;
using reports_test::Strings;
using reports_test::ViewerCapture;

// Runs report codes through the reports window and checks what the user would see afterwards. Each
// test arms handlers on the driver for the windows, questions and busy events it expects, and only
// then starts the run, because the handlers act while the run is inside a modal call. History
// codes are read through RunHistory. For the others SetBody puts a small test body under a code,
// and the outcome is read from ViewerCapture, the message boxes, the log and the RunState kept by
// the program.
constexpr ui::Color kRed = ui::RGB(255, 0, 0);

// Copies of what the history window showed, taken while it was open so that they can be checked
// after the run. `shown` stays 0 and the other fields keep these defaults if the window did not
// open.
struct HistoryShown {
  int shown = 0;
  bool editEnabled = false;
  bool itemRed = false, timeframeRed = false, rangeShown = false;
  std::string range;
  Strings listed;
  long mode = 0;
};

// Runs code `code` in the reports window, capturing the history viewer.
HistoryShown RunHistory(ReportsSite& s, long code, bool opens = true) {
  HistoryShown h;
  // A run that should end before the window opens passes false, and then no handler is armed for
  // frmSelWO.
  if (opens)
    s.driver.OnModalOnce<frmSelWO>([&](frmSelWO& w) {
      ++h.shown;
      h.editEnabled = w.Command11.Enabled();
      h.itemRed = w.lblItem.ForeColor() == kRed;
      h.timeframeRed = w.lblTimeframe.ForeColor() == kRed;
      h.rangeShown = w.Label57.Visible();
      h.range = w.Label57.Caption();
      h.mode = s.p().Get<history::ViewerState>().HistViewMode;
      for (int i = 0; i < w.List1.ListCount(); ++i) {
        const std::string row = w.List1.List(i);
        // A row starts with the work order number, followed by a colon. The text before the first
        // colon is kept and trimmed; a row without a colon would be taken whole, since find then
        // gives npos.
        h.listed.push_back(vb::Trim(row.substr(0, row.find(':'))));
      }
      w.Command2.Click();
    });
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "_" + std::to_string(code));
    // The label and the picture must be hidden again after the run, whether the viewer opened or a
    // question was cancelled.
    EXPECT_FALSE(f.Label3.Visible());
    EXPECT_FALSE(f.Picture4.Visible());
  });
  // Sorting makes the comparisons independent of the order in which the window lists its rows.
  std::sort(h.listed.begin(), h.listed.end());
  return h;
}

// The caller varies just the number, type, item and closing date, which are the values the history
// presets select on. The other columns are the same for each order.
void AddClosed(ReportsSite& s, const char* wo, const char* type, const char* item,
               const char* closed) {
  test::Add(s.site, test::WOC{.WONum = wo,
                              .RoutType = type,
                              .RoutItem = item,
                              .TaskDesc = "T",
                              .CloseType = "0",
                              .CloseDate = closed,
                              .NWOProj = "0"});
}

TEST(ReportsRunner, HistoryReportsOpenTheViewerWithTheirPresets) {
  for (const std::string level : {"1", "2"}) {
    SCOPED_TRACE("access level " + level);
    test::SiteOptions o;
    o.accessLevel = level;
    ReportsSite s(o);
    // This right is set at both access levels, so the level alone accounts for Command11 being
    // enabled at "2" and disabled at "1".
    s.p().SysRights[15] = "1";
    // Each order tests one condition. 000303 has the same item name under another type, so
    // selecting by name alone would list it, and 000304 has the right type but another item.
    AddClosed(s, "000301", "EQUIPMENT", "PUMP-1", "03/05/2024");
    AddClosed(s, "000302", "EQUIPMENT", "PUMP-1", "03/25/2024");
    AddClosed(s, "000303", "INVENTORY", "PUMP-1", "03/10/2024");
    AddClosed(s, "000304", "EQUIPMENT", "FAN-2", "03/10/2024");

    HistoryShown h = RunHistory(s, 1);
    EXPECT_EQ(h.shown, 1);
    EXPECT_EQ(h.mode, 1);
    EXPECT_EQ(h.editEnabled, level == "2");
    EXPECT_FALSE(h.itemRed);
    EXPECT_FALSE(h.rangeShown);

    // [02]: only the picked item, of the picked type.
    s.AnswerItem("EQUIPMENT", "PUMP-1");
    h = RunHistory(s, 2);
    EXPECT_EQ(h.mode, 2);
    EXPECT_TRUE(h.itemRed);
    EXPECT_FALSE(h.timeframeRed);
    EXPECT_EQ(h.editEnabled, level == "2");
    EXPECT_EQ(h.listed, (Strings{"000301", "000302"}));

    // [03]: and closed within the range, both ends included.
    s.AnswerItem("EQUIPMENT", "PUMP-1");
    // 000301 was closed on 03/05/2024, the last day of this range, so it is listed only if the end
    // date counts. 000302, closed on 03/25/2024, falls outside.
    s.AnswerRange("03/01/2024", "03/05/2024");
    h = RunHistory(s, 3);
    EXPECT_EQ(h.mode, 3);
    EXPECT_TRUE(h.itemRed);
    EXPECT_TRUE(h.timeframeRed);
    EXPECT_TRUE(h.rangeShown);
    EXPECT_EQ(h.range, " 03/01/2024 -> 03/05/2024");
    EXPECT_EQ(h.listed, Strings{"000301"});
    EXPECT_EQ(s.p().IfLoaded<frmRepDisplay>(), nullptr);
  }
}

TEST(ReportsRunner, ACancelledQuestionOfAHistoryReportOpensNothing) {
  ReportsSite s;
  // Empty answers stand for a cancelled question. The three runs cancel the item of code 2, the
  // item of code 3, and the range of code 3 after its item was given.
  s.AnswerItem("", "");
  RunHistory(s, 2, false);
  s.AnswerItem("", "");
  RunHistory(s, 3, false);
  s.AnswerItem("EQUIPMENT", "PUMP-1");
  s.AnswerRange("", "");
  RunHistory(s, 3, false);
  EXPECT_EQ(s.p().IfLoaded<frmSelWO>(), nullptr);
  EXPECT_EQ(s.p().IfLoaded<frmRepDisplay>(), nullptr);
}

// A body that asks one question and writes one line, failing on its first
// read when told.
struct CountingBody {
  int asked = 0;
  bool fail = false;
  reports::BodyEnd operator()(reports::ReportRun& r) {
    // Counted before the question, so a cancelled run counts as well. Tests use this to tell how
    // often the body was entered.
    ++asked;
    core::PromptDateRange(r.p);
    // The check has to come straight after the question, since the line written below is built
    // from the range that was answered.
    if (reports::Cancelled(r.p)) return r.Stop();
    r.Put(" ");
    r.Put(reports::DateRangeLine(r.p));
    // The unknown column makes opening the recordset fail after two lines were already put, so a
    // failing run also has to discard lines and not merely start without them.
    if (fail) {
      jet::Database db = r.p.OpenData(core::kQWoc);
      db.OpenRecordset("Select NoSuchColumn from WOC");
    }
    r.Put("done");
    return reports::BodyEnd::Finished;
  }
};

TEST(ReportsRunner, AFinishedBodyShowsItsLinesUnderTheHeadings) {
  ReportsSite s;
  s.p().Get<core::Settings>().MemoFontSize = "11";
  CountingBody body;
  // The lambda refers to `body` instead of storing it, so the count and the `fail` flag stay with
  // the object the test can see.
  reports::SetBody(s.p(), 41, [&](reports::ReportRun& r) { return body(r); });
  // The whole part of a date serial is the day and the fraction is the time: 0.75 of a day is
  // 18:00, which the heading prints as 06:00:00 PM.
  vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 3, 15).serial + 0.75}; });
  ViewerCapture v;
  v.Arm(s.driver);
  s.AnswerRange("03/01/2024", "03/15/2024");
  s.InReports([&](frmReports& f) {
    ui::testing::Click(f.Check1);  // maximised output
    // Selects the node and double-clicks it as a user would, after ticking the box, instead of
    // going through ReportsSite::Run.
    f.TV1.SetSelectedItem(f.TV1.Nodes.Item("_41"));
    f.TV1.UserDblClick();
  });
  vb::ResetClock();
  EXPECT_EQ(v.shown, 1);
  // The first two lines come from the run itself, the title in capitals and the time of the run.
  // The body's own three lines follow.
  EXPECT_EQ(v.lines, (Strings{"[58] COST BY EQUIPMENT SUMMARY - ALL.", "03/15/2024 06:00:00 PM",
                              " ", "DATE RANGE   : 03/01/2024 - 03/15/2024", "done"}));
  EXPECT_EQ(v.state, ui::vbMaximized);
  EXPECT_EQ(s.p().Get<reports::RunState>().ReportCode, 41);
  EXPECT_EQ(s.p().Get<history::ViewerState>().HistViewMode, 41);
}

TEST(ReportsRunner, TheViewerScrollsAsFarAsItsWidestLine) {
  ReportsSite s;
  const std::string wide = std::string(220, 'W') + " " + std::string(80, 'x');
  std::string widest;
  // The short line leaves the title as the widest text, while the long one, 220 + 1 + 80 = 301
  // characters, exceeds it. Together they show that the extent follows the widest line, wherever
  // it comes from.
  for (const std::string& line : {std::string("short"), wide}) {
    reports::SetBody(s.p(), 41, [&](reports::ReportRun& r) {
      r.Put(line);
      r.Put("");
      return reports::BodyEnd::Finished;
    });
    ViewerCapture v;
    v.Arm(s.driver);
    ui::Font font;
    s.InReports([&](frmReports& f) {
      ReportsSite::Run(f, "_41");
      // The font is taken from the viewer's own list, so the width below is measured with the font
      // the lines are drawn in.
      font = s.p().Form<frmRepDisplay>().List1.GetFont();
    });
    // The title line is the widest of a short report.
    widest = line == wide ? wide : v.lines.front();
    // Dividing by 15 brings the measured width to the unit of `extent`. The extent may not be
    // smaller, or the end of the line could not be reached, and may exceed it by less than 20.
    const double pixels = s.driver.TextWidth(font, widest) / 15;
    EXPECT_GE(v.extent, pixels) << line;
    EXPECT_LT(v.extent, pixels + 20) << line;
  }
}

// Writes lines until the run is cancelled; `written` counts them.
reports::BodyEnd Endless(reports::ReportRun& r, long& written) {
  // The loop has no exit of its own, so it ends when Put throws on a cancelled run. The increment
  // follows a Put that returned, so the line being put at the moment of cancelling is not counted.
  for (;; ++written) r.Put("line " + std::to_string(written));
}

TEST(ReportsRunner, CancelStopsTheRunAtOnceAndShowsNothing) {
  ReportsSite s;
  long written = 0;
  reports::SetBody(s.p(), 41, [&](reports::ReportRun& r) { return Endless(r, written); });
  std::vector<std::string> texts;
  // Both flags are combined over all busy events with progress, so a single event with a wrong
  // title or with running timers leaves them false.
  bool titled = true, held = true;
  s.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
    if (!progress) return false;
    titled = titled && progress->title == "[58] Cost by Equipment Summary - all.";
    held = held && s.driver.TimersHeld();
    texts.push_back(progress->text);
    return written == 1000;
  });
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "_41");
    EXPECT_FALSE(f.Label3.Visible());
    EXPECT_FALSE(f.Picture4.Visible());
  });
  EXPECT_EQ(written, 1000);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Generating report... 1 line so far");
  EXPECT_EQ(texts.back(), "Generating report... 1,001 lines so far");
  EXPECT_TRUE(titled);
  EXPECT_TRUE(held);
  // The timers were held during the run and must be released after a cancel too, or they would
  // stay stopped in the reports window.
  EXPECT_FALSE(s.driver.TimersHeld());
  EXPECT_EQ(s.driver.BusyWindowsClosed(), 1);
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
  EXPECT_EQ(s.p().IfLoaded<frmRepDisplay>(), nullptr);
}

TEST(ReportsRunner, CancelStopsALongStatementThroughTheBodysGuards) {
  ReportsSite s;
  // Sixty orders, 000710 to 000769. The query below joins the table with itself twice, giving 60 *
  // 60 * 60 = 216,000 rows.
  for (int i = 0; i < 60; ++i) {
    const std::string wo = "0007" + std::to_string(10 + i);
    AddClosed(s, wo.c_str(), "EQUIPMENT", "PUMP-1", "03/05/2024");
  }
  static constexpr core::Failure kRead{"PV999", "Read Failure", "Could not read."};
  // Each guard wraps the same read. A cancel has to pass through all three without being handled
  // as a failure: no message, no further line of the body and no viewer.
  for (const std::string guard : {"Guard", "Retry", "GuardIf"}) {
    SCOPED_TRACE(guard);
    bool after = false;
    int ticks = 0;
    reports::SetBody(s.p(), 41, [&](reports::ReportRun& r) {
      // Some 216,000 rows sorted: a statement of many steps before its first row.
      const auto read = [&] {
        jet::Database db = r.p.OpenData(core::kQWoc);
        db.OpenRecordset("Select a.WONum from WOC a, WOC b, WOC c order by b.WONum & c.WONum");
      };
      if (guard == "Guard") core::Guard(r.p, read);
      if (guard == "Retry") core::Retry(r.p, kRead, read);
      // The comma runs the read and then yields false, which gives GuardIf the bool result it
      // takes.
      if (guard == "GuardIf") core::GuardIf(r.p, [&] { return read(), false; });
      after = true;
      r.Put("after");
      return reports::BodyEnd::Finished;
    });
    // Events without progress are not counted. The first one with progress cancels, and the count
    // of 1 checked below shows that no other came after it.
    s.driver.OnBusyEvents(
        [&](const ui::BusyProgress* progress) { return progress && ++ticks == 1; });
    s.InReports([&](frmReports& f) { ReportsSite::Run(f, "_41"); });
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(after);
    EXPECT_TRUE(s.driver.MsgBoxes().empty());
    EXPECT_EQ(s.p().IfLoaded<frmRepDisplay>(), nullptr);
  }
  // Checked once after all three guards: the cancelled read must not have been logged as the
  // failure that Retry was given.
  EXPECT_EQ(s.site.HostLogText().find("PV999"), std::string::npos);
}

TEST(ReportsRunner, AQuestionDuringTheRunStandsOverItsProgressAndLetsTheTimersRun) {
  ReportsSite s;
  reports::SetBody(s.p(), 41, [](reports::ReportRun& r) {
    r.Put("before");
    r.p.Driver().MsgBox("Go on?", ui::vbOKOnly);
    r.Put("after");
    return reports::BodyEnd::Finished;
  });
  std::vector<bool> shownAndHeld;
  s.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
    // An entry is true only if progress was showing and the timers were held, so the expected pair
    // of true values covers both conditions on either side of the question.
    shownAndHeld.push_back(progress && s.driver.TimersHeld());
    return false;
  });
  bool heldDuringQuestion = true;
  int closedByQuestion = 0;
  s.driver.OnMsgBox([&](const ui::MsgBoxCall&) -> std::optional<int> {
    heldDuringQuestion = s.driver.TimersHeld();
    // One busy window is already closed when the question appears, and two are closed after the
    // run. The progress is therefore taken down for the question and opened again for the rest of
    // the body.
    closedByQuestion = s.driver.BusyWindowsClosed();
    return ui::vbOK;
  });
  ViewerCapture v;
  v.Arm(s.driver);
  s.InReports([&](frmReports& f) { ReportsSite::Run(f, "_41"); });
  EXPECT_EQ(shownAndHeld, (std::vector<bool>{true, true}));
  EXPECT_FALSE(heldDuringQuestion);
  EXPECT_EQ(closedByQuestion, 1);
  EXPECT_EQ(s.driver.BusyWindowsClosed(), 2);
  EXPECT_FALSE(s.driver.TimersHeld());
  EXPECT_EQ(v.shown, 1);
  EXPECT_EQ(v.lines.back(), "after");
}

TEST(ReportsRunner, ABodyFailingOnceEndsInOneReportAndNoViewer) {
  ReportsSite s;
  // With a retry limit of 5 the body must still be entered just once. Running it again would
  // repeat its question to the user.
  s.p().RetryLimit = 5;
  CountingBody body;
  body.fail = true;
  reports::SetBody(s.p(), 80, [&](reports::ReportRun& r) { return body(r); });
  s.AnswerRange("03/01/2024", "03/15/2024");
  s.driver.ExpectMsgBox("PV163 : Retrieval Error");
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "_80");
    EXPECT_FALSE(f.Label3.Visible());
  });
  EXPECT_EQ(body.asked, 1);
  EXPECT_EQ(s.driver.MsgBoxes().size(), 1u);
  EXPECT_NE(s.driver.MsgBoxes().back().Prompt.find("Could not retrieve data from database."),
            std::string::npos);
  EXPECT_EQ(s.p().IfLoaded<frmRepDisplay>(), nullptr);
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV163 : Retrieval Error"), std::string::npos);
}

TEST(ReportsRunner, StoppedUnregisteredAndCode700ShowNoViewer) {
  test::SiteOptions o;
  o.clientReportSet = "4";
  ReportsSite s(o);
  CountingBody body;
  reports::SetBody(s.p(), 701, [&](reports::ReportRun& r) { return body(r); });
  reports::SetBody(s.p(), 700, [&](reports::ReportRun& r) { return body(r); });
  // SetBody refuses code 47 by throwing, instead of adding a body for it.
  EXPECT_THROW(
      reports::SetBody(s.p(), 47, [](reports::ReportRun&) { return reports::BodyEnd::Finished; }),
      std::out_of_range);
  // A code whose family has not registered its body.
  *s.p().Get<reports::ReportBodies>().Of(14) = nullptr;
  ViewerCapture v;
  v.Arm(s.driver);
  // The answers are used up in the order of the runs below. The run of code 14 has no body and
  // asks nothing, so the second answer goes to code 700.
  s.AnswerRange("", "");                      // 701 cancelled
  s.AnswerRange("03/01/2024", "03/15/2024");  // 700 finished
  s.AnswerRange("03/01/2024", "03/15/2024");  // 701 finished
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "_701");
    EXPECT_FALSE(f.Label3.Visible());
    ReportsSite::Run(f, "_14");  // no body yet
    ReportsSite::Run(f, "_700");
    // Still zero although the body of code 700 has finished: that code ends without a viewer,
    // whereas the same body under 701 opens one in the next run.
    EXPECT_EQ(v.shown, 0);
    ReportsSite::Run(f, "_701");
  });
  EXPECT_EQ(body.asked, 3);
  EXPECT_EQ(v.shown, 1);
}

TEST(ReportsRunner, AutoSizedViewerAndEachRunsFreshState) {
  ReportsSite s;
  s.p().Get<core::Settings>().AutoSizeForms = true;
  frmMain& m = s.p().Form<frmMain>();
  m.Move(0, 0, 15000, 11000);
  reports::SetBody(s.p(), 19, [](reports::ReportRun& r) {
    reports::RunState& st = r.p.Get<reports::RunState>();
    // These checks are made on each run. The first run changes both values at its end, so the
    // second passes only if the state was reset in between.
    EXPECT_FALSE(st.RepWrapLines);
    EXPECT_EQ(st.TotalCostSum, 0);
    st.RepWrapLines = true;
    st.TotalCostSum = 12.5;
    return reports::BodyEnd::Finished;
  });
  int width = 0, height = 0;
  // The handler stays armed, unlike one set with OnModalOnce, because the viewer opens once for
  // each of the two runs.
  s.driver.OnModal<frmRepDisplay>([&](frmRepDisplay& v) {
    width = v.Width();
    height = v.Height();
    v.Command2_Click();
  });
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "_19");
    ReportsSite::Run(f, "_19");
  });
  // The viewer takes its size from the main window set above, less 600 each way: 14400 by 10400.
  EXPECT_EQ(width, 15000 - 600);
  EXPECT_EQ(height, 11000 - 600);
  // The print reads them while the viewer is open; they last till the next run.
  EXPECT_TRUE(s.p().Get<reports::RunState>().RepWrapLines);
}

}  // namespace
