// Forecasts: the first forecast due date for the routine analyzer, the
// Routine Forecaster's list and clipboard text, and the forecast copy (a
// free name, removed on every path, never another's file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "generation/forecast.h"
#include "generation/frmAddRoutineForecast.h"
#include "routines/frmAddRoutine.h"
#include "routines/hooks.h"
#include "support/gen_site.h"
#include "support/workstations.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using test::Exec;
using test::Rows;
using Strings = std::vector<std::string>;

// Routine 000010 every 7 days from Thursday 03/06/2025; today is Monday
// 03/10/2025.
struct ForecastSite : test::GenSite {
  ForecastSite() {
    Task("000001");
    Routine("000010", "000001", "03/06/2025");
  }
  // The forecast copies in the data folder.
  Strings Copies() {
    Strings names;
    for (const auto& e : fs::directory_iterator(site.dataFolder())) {
      const std::string name = e.path().filename().string();
      if (vb::UCase(name).rfind("QWOFORC", 0) == 0) names.push_back(name);
    }
    return names;
  }
  // The forecaster over the routine window showing `start` for 000010,
  // forecast over `option`'s span.
  frmAddRoutineForecast& Forecast(const std::string& start,
                                  ui::OptionButton frmAddRoutineForecast::*option) {
    frmAddRoutine& w = p().Form<frmAddRoutine>();
    w.Text1.SetText("000010");
    w.Text2.SetText(start);
    frmAddRoutineForecast& f = p().Form<frmAddRoutineForecast>();
    (f.*option).SetValue(true);
    f.cmdSaveFilter_Click();
    return f;
  }
  Strings Lines(frmAddRoutineForecast& f) {
    Strings lines;
    for (int i = 0; i < f.List1.ListCount(); ++i) lines.push_back(f.List1.List(i));
    return lines;
  }
};

TEST(Forecast, NextDueDate) {
  ForecastSite f;
  f.Task("000002", "4", "100");  // by meter: the run passes it over
  f.Routine("000020", "000002", "");
  EXPECT_EQ(generation::ForecastNextDue(f.p(), "NONE"), "X");
  EXPECT_EQ(generation::ForecastNextDue(f.p(), "000010"), "03/13/2025");
  EXPECT_EQ(generation::ForecastNextDue(f.p(), "000020"), "*");
  EXPECT_TRUE(f.Copies().empty());
  // The live site is untouched: no order, the routine's start as it was.
  EXPECT_TRUE(f.Orders().empty());
  EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "03/06/2025");
}

// Several routines in one run answer as each alone: each looks a year past
// its own start, however far another's start lies.
TEST(Forecast, NextDueDatesOfSeveralRoutinesInOneRun) {
  ForecastSite f;
  f.Task("000002", "4", "100");  // by meter
  f.Task("000003", "1", "400");
  f.Routine("000020", "000002", "");
  f.Routine("000030", "000003", "03/06/2025");  // next 04/10/2026, past its year
  f.Routine("000040", "000001", "03/02/2026");
  const Strings routines = {"000040", "NONE", "000010", "000030", "000020"};
  const Strings answers = {"03/09/2026", "X", "03/13/2025", "*", "*"};
  EXPECT_EQ(generation::ForecastNextDues(f.p(), routines), answers);
  Strings alone;
  for (const std::string& r : routines) alone.push_back(generation::ForecastNextDue(f.p(), r));
  EXPECT_EQ(alone, answers);
  EXPECT_TRUE(f.Copies().empty());
  EXPECT_TRUE(f.Orders().empty());
  EXPECT_EQ(f.RoutineField("000040", "RoutStart"), "03/02/2026");
}

// One run answers for each routine what its own forecast answers, under
// every creation rule and on either kind of workstation. Rule "1" moves a
// routine's one order to each later occurrence, so its answer is the last
// occurrence within the first of 30, 90, 180, 270 and 365 days past the
// start that holds one; a cascading routine gets no order of its own.
struct RuleAnswers {
  int rule;
  Strings monthFirst, dayFirst;  // for 000010, 000050, 000040, 000060
};

void PrintTo(const RuleAnswers& c, std::ostream* os) {
  *os << "rule " << c.rule;
}

class ForecastRules : public testing::TestWithParam<RuleAnswers> {};

TEST_P(ForecastRules, OneRunAnswersAsEachRoutineAlone) {
  const RuleAnswers& c = GetParam();
  ForecastSite f;
  f.SetRule(c.rule);
  f.Task("000004", "1", "60");
  f.Task("000005", "5", "");
  f.Routine("000050", "000004", "03/06/2025");  // every 60 days: none within 30
  f.Routine("000040", "000001", "03/02/2026");  // weekly from a start a year ahead
  f.Routine("000060", "000005", "03/06/2025", {.CascRoutine = "000010"});
  const Strings routines = {"000010", "000050", "000040", "000060"};
  Strings alone;
  for (const std::string& r : routines) alone.push_back(generation::ForecastNextDue(f.p(), r));
  EXPECT_EQ(alone, c.monthFirst);
  EXPECT_EQ(generation::ForecastNextDues(f.p(), routines), c.monthFirst);
  {
    test::DayFirstWorkstation dayFirst;
    f.p().MonthFirst = false;
    f.p().Flags.DateFmt = "dd/mm/yyyy";
    EXPECT_EQ(generation::ForecastNextDues(f.p(), routines), c.dayFirst);
  }
  EXPECT_TRUE(f.Copies().empty());
  EXPECT_TRUE(f.Orders().empty());
  EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "03/06/2025");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ForecastRules,
    testing::Values(RuleAnswers{0,
                                {"03/13/2025", "05/05/2025", "03/09/2026", "*"},
                                {"13/03/2025", "05/05/2025", "09/03/2026", "*"}},
                    RuleAnswers{1,
                                {"04/03/2025", "05/05/2025", "03/30/2026", "*"},
                                {"03/04/2025", "05/05/2025", "30/03/2026", "*"}},
                    RuleAnswers{2,
                                {"03/13/2025", "05/05/2025", "03/09/2026", "*"},
                                {"13/03/2025", "05/05/2025", "09/03/2026", "*"}}),
    [](const testing::TestParamInfo<RuleAnswers>& i) {
      return "Rule" + std::to_string(i.param.rule);
    });

TEST(Forecast, TheForecasterListsEveryOccurrenceWithinTheSpan) {
  ForecastSite f;
  frmAddRoutineForecast& w = f.Forecast("03/06/2025", &frmAddRoutineForecast::Option8);
  const Strings lines = f.Lines(w);
  // 730 days from the start: up to 03/04/2027, a Thursday every week.
  ASSERT_EQ(lines.size(), 104u);
  EXPECT_EQ(lines.front(), "01. 03/13/2025 - Thursday");
  EXPECT_EQ(lines[99], "100. 02/04/2027 - Thursday");
  EXPECT_EQ(lines.back(), "104. 03/04/2027 - Thursday");
  EXPECT_FALSE(w.picWait.Visible());
  EXPECT_EQ(w.pb1.Value(), 0);
  EXPECT_TRUE(f.Copies().empty());
  EXPECT_TRUE(f.Orders().empty());
}

TEST(Forecast, TheForecasterStartsFromTheWindowsUnsavedDate) {
  ForecastSite f;
  frmAddRoutineForecast& w = f.Forecast("04/01/2025", &frmAddRoutineForecast::Option1);
  // 30 days from the date shown, not from the stored 03/06/2025.
  EXPECT_EQ(f.Lines(w), (Strings{"01. 04/08/2025 - Tuesday", "02. 04/15/2025 - Tuesday",
                                 "03. 04/22/2025 - Tuesday", "04. 04/29/2025 - Tuesday"}));
  EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "03/06/2025");
}

TEST(Forecast, CreationRulesOneAndTwoListOneLine) {
  for (int rule : {1, 2}) {
    SCOPED_TRACE(rule);
    ForecastSite f;
    f.SetRule(rule);
    frmAddRoutineForecast& w = f.Forecast("03/06/2025", &frmAddRoutineForecast::Option3);
    EXPECT_EQ(f.Lines(w).size(), 1u);
  }
}

TEST(Forecast, ASuspendedRoutineHasNoDatesAndTheClipboardTellsSo) {
  ForecastSite f;
  Exec(f.site.qtasks(), "UPDATE rTasks SET RoutSuspend = '1'");
  frmAddRoutine& r = f.p().Form<frmAddRoutine>();
  r.Text1.SetText("000010");
  r.Text2.SetText("03/06/2025");
  f.driver.OnModalOnce<frmAddRoutineForecast>([&](frmAddRoutineForecast& w) {
    EXPECT_EQ(w.txtRnum.Text(), "000010");
    EXPECT_EQ(w.Text2.Text(), "03/06/2025");
    ui::testing::Click(w.cmdSaveFilter);
    f.driver.ExpectMsgBox("Information has been copied.");
    ui::testing::Click(w.Command20);
    ui::testing::Click(w.Command2);
  });
  f.p().Get<routines::RoutineHooks>().showForecast(r);
  EXPECT_EQ(f.driver.ClipboardGetText(),
            "Routine #000010\r\nStarting Date: 03/06/2025\r\nForecast: 30 days\r\n\r\n"
            "Forecasted Dates:\r\n   No forecasted dates exist within this timeframe.\r\n");
}

// A failed attempt removes its copy; after the attempts, PV378.
TEST(Forecast, AFailedForecastLeavesNoCopy) {
  ForecastSite f;
  test::ExecRaw(
      f.site.qtasks(),
      "CREATE TRIGGER refuse BEFORE UPDATE ON rTasks BEGIN SELECT RAISE(ABORT, 'refused'); END");
  f.driver.ExpectMsgBox("PV378 : Forecasting Failure");
  frmAddRoutineForecast& w = f.Forecast("03/06/2025", &frmAddRoutineForecast::Option1);
  EXPECT_EQ(w.List1.ListCount(), 0);
  EXPECT_FALSE(w.picWait.Visible());
  EXPECT_TRUE(f.Copies().empty());
}

TEST(Forecast, ACopyTakesAFreeNameAndRemovesOnlyItsOwnFile) {
  ForecastSite f;
  test::Add(f.site, test::OpenWO{.WONum = "000500", .DueOn = "03/01/2025", .RoutNum = "000010"});
  const fs::path other = f.site.dataFolder() / "QWOFORC100.MDB";
  std::ofstream(other) << "another workstation's forecast";
  {
    generation::ForecastCopy copy(f.p(), 100, 101, false);
    EXPECT_EQ(fs::path(copy.Path()).filename(), "QWOFORC101.MDB");
    // Without the emptying option the copy keeps the live orders.
    EXPECT_EQ(Rows(copy.Path(), "SELECT WONum FROM OpenWO"), (Strings{"000500"}));
  }
  {
    generation::ForecastCopy copy(f.p(), 100, 101, true);
    EXPECT_TRUE(Rows(copy.Path(), "SELECT WONum FROM OpenWO").empty());
  }
  EXPECT_EQ(f.Copies(), (Strings{"QWOFORC100.MDB"}));
  std::ifstream in(other);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "another workstation's forecast");
}

}  // namespace
