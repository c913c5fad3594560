// The report run: the history viewer for codes 1 to 3, a body's ending
// (finished, stopped, failed), code 700, and the viewer it shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/frmMain.h"
#include "core/settings.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "reports/conventions.h"
#include "reports_site.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

using reports_test::ReportsSite;
using reports_test::Strings;
using reports_test::ViewerCapture;

constexpr ui::Color kRed = ui::RGB(255, 0, 0);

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
        h.listed.push_back(vb::Trim(row.substr(0, row.find(':'))));
      }
      w.Command2.Click();
    });
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "_" + std::to_string(code));
    EXPECT_FALSE(f.Label3.Visible());
    EXPECT_FALSE(f.Picture4.Visible());
  });
  std::sort(h.listed.begin(), h.listed.end());
  return h;
}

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
    s.p().SysRights[15] = "1";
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
    ++asked;
    core::PromptDateRange(r.p);
    if (reports::Cancelled(r.p)) return r.Stop();
    r.Put(" ");
    r.Put(reports::DateRangeLine(r.p));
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
  reports::SetBody(s.p(), 41, [&](reports::ReportRun& r) { return body(r); });
  vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 3, 15).serial + 0.75}; });
  ViewerCapture v;
  v.Arm(s.driver);
  s.AnswerRange("03/01/2024", "03/15/2024");
  s.InReports([&](frmReports& f) {
    ui::testing::Click(f.Check1);  // maximised output
    f.TV1.SetSelectedItem(f.TV1.Nodes.Item("_41"));
    f.TV1.UserDblClick();
  });
  vb::ResetClock();
  EXPECT_EQ(v.shown, 1);
  EXPECT_EQ(v.lines, (Strings{"[58] COST BY EQUIPMENT SUMMARY - ALL.", "03/15/2024 06:00:00 PM",
                              " ", "DATE RANGE   : 03/01/2024 - 03/15/2024", "done"}));
  EXPECT_EQ(v.state, ui::vbMaximized);
  EXPECT_EQ(v.extent, 6000);
  EXPECT_EQ(s.p().Get<reports::RunState>().ReportCode, 41);
  EXPECT_EQ(s.p().Get<history::ViewerState>().HistViewMode, 41);
}

TEST(ReportsRunner, ABodyFailingOnceEndsInOneReportAndNoViewer) {
  ReportsSite s;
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
  EXPECT_THROW(
      reports::SetBody(s.p(), 47, [](reports::ReportRun&) { return reports::BodyEnd::Finished; }),
      std::out_of_range);
  // A code whose family has not registered its body.
  *s.p().Get<reports::ReportBodies>().Of(14) = nullptr;
  ViewerCapture v;
  v.Arm(s.driver);
  s.AnswerRange("", "");                      // 701 cancelled
  s.AnswerRange("03/01/2024", "03/15/2024");  // 700 finished
  s.AnswerRange("03/01/2024", "03/15/2024");  // 701 finished
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "_701");
    EXPECT_FALSE(f.Label3.Visible());
    ReportsSite::Run(f, "_14");  // no body yet
    ReportsSite::Run(f, "_700");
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
    EXPECT_FALSE(st.RepWrapLines);
    EXPECT_EQ(st.TotalCostSum, 0);
    st.RepWrapLines = true;
    st.TotalCostSum = 12.5;
    return reports::BodyEnd::Finished;
  });
  int width = 0, height = 0;
  s.driver.OnModal<frmRepDisplay>([&](frmRepDisplay& v) {
    width = v.Width();
    height = v.Height();
    v.Command2_Click();
  });
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "_19");
    ReportsSite::Run(f, "_19");
  });
  EXPECT_EQ(width, 15000 - 600);
  EXPECT_EQ(height, 11000 - 600);
  // The print reads them while the viewer is open; they last till the next run.
  EXPECT_TRUE(s.p().Get<reports::RunState>().RepWrapLines);
}

}  // namespace
