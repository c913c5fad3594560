// The calendar's forecast: the question, the rows, the window's copy of
// QTASKS and its removal, and a failing copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "calendar_site.h"
#include "jet/path.h"

namespace {

using calendar_test::CalendarSite;
using calendar_test::Strings;
namespace fs = std::filesystem;
namespace t = ui::testing;

// Matches the whole name without regard to case, so "qwoforc123.mdb" counts, while "QWOFORC.MDB"
// and "QWOFORC123.MDB.bak" do not. The names are sorted because a directory iterator gives no
// fixed order and a test compares the result with a list.
Strings Copies(const fs::path& folder) {
  Strings out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (std::regex_match(name, std::regex("QWOFORC[0-9]+\\.MDB", std::regex::icase)))
      out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The day count goes into the text, so expecting Question(30) or Question(45) also checks which
// period the panel has chosen.
std::string Question(long days) {
  return "You are about to forecast work for the next " + std::to_string(days) +
         " days from today's date. Are you sure you want to proceed?";
}

// The failure's message, answered once the splash, its timer, the wait
// picture, the bar and the pointer behind it are put away.
void ExpectFailureOverAQuietWindow(CalendarSite& f, frmCalSched& w) {
  // The handler runs while the failure's box is open, so it sees the window as the user would at
  // that moment. If the box never opens, none of these checks run, which is why the callers also
  // look at the last box's title. It holds w by reference and must not outlive the window.
  f.driver.OnMsgBox([&w](const ui::MsgBoxCall& box) -> std::optional<int> {
    // An empty answer declines the box, so the confirmation that opens first in the same click is
    // left to the answer queued with ExpectMsgBox.
    if (box.Title != "PV379 : Forecasting Failure") return std::nullopt;
    EXPECT_FALSE(w.picForecastSplash.Visible());
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_FALSE(w.picWait.Visible());
    EXPECT_EQ(w.forecast.pb1.Value(), 0);
    EXPECT_EQ(w.MousePointer(), ui::vbDefault);
    return ui::vbOK;
  });
}

TEST(CalendarForecast, GeneratesReplacesAndLeavesOthersFiles) {
  CalendarSite f;
  f.Order("000501", "03/12/2026");
  // A weekly routine from Wednesday 03/25/2026, beyond the look-ahead.
  Add(f.site, test::qTasks{.TaskNum = "099001", .TaskDesc = "FORECAST ME", .TaskType = "PM",
                           .TaskStatus = "0", .Resp = "0", .FreqType = "1", .FreqAmount = "7",
                           .SuspendWO = "0", .TaxOpt = "3"});
  Add(f.site, test::rTasks{.RoutNum = "099001", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-9",
                           .RoutStart = "03/25/2026", .AutoGen = "1", .RoutSuspend = "0",
                           .TaskNum = "099001", .TimesGen = "0", .EnableOR = "0",
                           .Phantom = "N", .RProj = "0"});
  const fs::path data = f.site.dataFolder();
  fs::path drawn;
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalForecastPanel& fc = w.forecast;
    // A file of another workstation under the name this window drew.
    drawn = data / fs::path(w.ForecastPath).filename();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // forecast looks for a name. Plain text also lets the end of the test show that the file was
    // neither overwritten nor removed.
    std::ofstream(drawn) << "another workstation's";
    t::Click(w.Command5);
    ASSERT_TRUE(w.picForecast.Visible());
    EXPECT_TRUE(fc.cmdCloseForecast.Cancel());
    // No: the panel stays, nothing is made.
    f.driver.ExpectMsgBox(Question(30), ui::vbNo);
    t::Click(fc.cmdGenForecast);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Generate Forecasted Work Orders?");
    EXPECT_TRUE(w.picForecast.Visible());
    // The one match is the file planted above.
    EXPECT_EQ(Copies(data).size(), 1u);

    f.driver.ExpectMsgBox(Question(30), ui::vbYes);
    t::Click(fc.cmdGenForecast);
    // The grid grows with the period: 7 week rows for 30 days here, 9 for 45 days below.
    EXPECT_EQ(f.p().Get<calendar::Geometry>().CalWeeks, 7);
    EXPECT_EQ(fc.pb1.Max(), 21);
    EXPECT_FALSE(w.picForecast.Visible());
    EXPECT_FALSE(w.picForecastSplash.Visible());
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_TRUE(w.picForecasted.Visible());
    EXPECT_TRUE(w.cmdCloseCalendar.Cancel());
    // Kept so that the second forecast can be shown to use another file and to remove this one.
    const std::string first = w.CalDataPath;
    EXPECT_NE(first, calendar::LiveDataPath(f.p()));
    // The drawn name was already taken, so the copy has to stand under another.
    EXPECT_NE(fs::path(first).filename(), drawn.filename());
    EXPECT_TRUE(jet::FindPath(first));
    // The copy keeps the live orders: a live bar beside forecast ones.
    const long live = CalendarSite::BarOf(w, "000501");
    // Bars are numbered from 1, so a value above 0 means the order was found. The test stops here
    // otherwise, as the next check needs a real bar.
    ASSERT_GT(live, 0);
    EXPECT_FALSE(w.IsForecastBar(live));
    long forecastBars = 0;
    for (long n = 1; n <= w.BarCount(); ++n) forecastBars += w.IsForecastBar(n);
    EXPECT_GT(forecastBars, 0);

    // A second forecast replaces the window's copy.
    t::Click(w.Command5);
    t::Click(fc.OptFC2);
    f.driver.ExpectMsgBox(Question(45), ui::vbYes);
    t::Click(fc.cmdGenForecast);
    EXPECT_EQ(f.p().Get<calendar::Geometry>().CalWeeks, 9);
    EXPECT_NE(w.CalDataPath, first);
    EXPECT_FALSE(jet::FindPath(first));
    // The planted file and the new copy make two; a first copy left behind would make three.
    EXPECT_EQ(Copies(data).size(), 2u);
  });
  // The window is gone by now and its copy with it, so the planted file alone remains.
  EXPECT_EQ(Copies(data), Strings{drawn.filename().string()});
  EXPECT_EQ(test::ReadFile(drawn), "another workstation's");
}

// However the window goes, its copy goes with it.
TEST(CalendarForecast, NoCopyAfterAnyClose) {
  const std::pair<const char*, std::function<void(frmCalSched&)>> closers[] = {
      {"button", [](frmCalSched& w) { t::Click(w.cmdCloseCalendar); }},
      {"Esc", [](frmCalSched& w) { t::PressKey(w, ui::vbKeyEscape); }},
      {"unload", [](frmCalSched& w) { t::Close(w); }},
  };
  for (const auto& [name, close] : closers) {
    // Each way of closing gets its own site, so a copy left by one cannot be counted against the
    // next.
    CalendarSite f;
    f.WithCalendar([&](frmCalSched& w) {
      t::Click(w.Command5);
      f.driver.ExpectMsgBox(Question(30), ui::vbYes);
      t::Click(w.forecast.cmdGenForecast);
      // Without this check the test would pass even if no copy had ever been made. A failing
      // ASSERT leaves the lambda, not the whole test.
      ASSERT_EQ(Copies(f.site.dataFolder()).size(), 1u) << name;
      close(w);
      EXPECT_FALSE(w.Visible()) << name;
    });
    EXPECT_TRUE(Copies(f.site.dataFolder()).empty()) << name;
  }
}

// No name left for a copy: PV379 after the attempts, the live view kept.
TEST(CalendarForecast, AFailingCopyKeepsTheLiveView) {
  CalendarSite f;
  f.Order("000501", "03/12/2026");
  // Takes the 400 names from QWOFORC100.MDB to QWOFORC499.MDB.
  for (int n = 100; n <= 499; ++n)
    std::ofstream(f.site.dataFolder() / ("QWOFORC" + std::to_string(n) + ".MDB")) << "x";
  f.WithCalendar([&](frmCalSched& w) {
    // Read before the click, since the row count must come out of the failure unchanged.
    const long weeks = f.p().Get<calendar::Geometry>().CalWeeks;
    t::Click(w.Command5);
    f.driver.ExpectMsgBox(Question(30), ui::vbYes);
    ExpectFailureOverAQuietWindow(f, w);
    t::Click(w.forecast.cmdGenForecast);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV379 : Forecasting Failure");
    EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("Could not generate forecast."),
              std::string::npos);
    EXPECT_EQ(f.p().Get<calendar::Geometry>().CalWeeks, weeks);
    EXPECT_EQ(w.CalDataPath, calendar::LiveDataPath(f.p()));
    EXPECT_FALSE(w.picForecasted.Visible());
    EXPECT_FALSE(w.picForecastSplash.Visible());
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_EQ(w.forecast.pb1.Value(), 0);
    EXPECT_GT(CalendarSite::BarOf(w, "000501"), 0);
  });
  // Exactly 400 means that the failed attempts neither added a file nor removed one of those
  // already there.
  EXPECT_EQ(Copies(f.site.dataFolder()).size(), 400u);
}

// A run that fails inside the calendar is the forecast's failure: PV379
// with the run's error, and the live view kept.
TEST(CalendarForecast, AFailingRunIsAForecastingFailure) {
  CalendarSite f;
  f.p().RetryLimit = 2;
  f.Order("000501", "03/12/2026");
  f.WithCalendar([&](frmCalSched& w) {
    // The table is dropped once the calendar is open, so the forecast's run meets the error and
    // not the opening of the window.
    test::Exec(f.site.qmparm(), "DROP TABLE WODays");
    t::Click(w.Command5);
    f.driver.ExpectMsgBox(Question(30), ui::vbYes);
    ExpectFailureOverAQuietWindow(f, w);
    t::Click(w.forecast.cmdGenForecast);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV379 : Forecasting Failure");
    const std::string prompt = f.driver.MsgBoxes().back().Prompt;
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
    // The run's own error follows in the parenthesis and names the missing table.
    EXPECT_EQ(prompt.rfind("Could not generate forecast.\r\n(", 0), 0u) << prompt;
    EXPECT_NE(prompt.find("WODays"), std::string::npos) << prompt;
    EXPECT_EQ(w.CalDataPath, calendar::LiveDataPath(f.p()));
    EXPECT_FALSE(w.picForecasted.Visible());
    EXPECT_FALSE(w.picForecastSplash.Visible());
  });
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV379 : Forecasting Failure"), std::string::npos);
  // The failure is logged under the forecast's number and not a second time under PV051.
  EXPECT_EQ(f.site.HostLogText().find("PV051"), std::string::npos);
  EXPECT_TRUE(Copies(f.site.dataFolder()).empty());
}

}  // namespace
