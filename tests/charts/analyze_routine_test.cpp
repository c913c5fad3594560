// The on-time rule: classes against the variance, the exclusion of early
// completions, the sample (skipped orders left out, the highest numbers
// kept), no sample against a blank number, unreadable and day-first dates,
// and the Routine Analyzer's listing and closure chart.
#include <gtest/gtest.h>

#include "charts/analyze_routine.h"
#include "charts/frmRoutineAnalyzer.h"
#include "charts_site.h"
#include "support/workstations.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "vb/format.h"

namespace charts_test {
namespace {

using charts::OnTimeClass;
using charts::RoutineOnTime;
using test::Add;

std::string Stored(vb::Date d) {
  return vb::Format(vb::Variant(d), "mm/dd/yyyy");
}

// A closed order of `routine` generated 10 days before its due date and
// closed `delta` days after it.
void AddClosed(ChartsSite& s, int n, const std::string& routine, int delta,
               const char* closeType = "0") {
  const vb::Date due = vb::DateSerial(2005, 3, 10);
  Add(s.site, test::WOC{.WONum = vb::Format(vb::Variant(n), "000000"),
                        .DueOn = Stored(due),
                        .RoutNum = routine,
                        .WOGenDate = Stored(vb::Date{due.serial - 10}),
                        .CloseType = closeType,
                        .CloseDate = Stored(vb::Date{due.serial + delta}),
                        .MeterPost = "1200"});
}

std::vector<OnTimeClass> Classes(const RoutineOnTime& r) {
  std::vector<OnTimeClass> out;
  for (const charts::ClosedOrder& o : r.orders) out.push_back(o.cls);
  return out;
}

std::vector<std::string> Numbers(const RoutineOnTime& r) {
  std::vector<std::string> out;
  for (const charts::ClosedOrder& o : r.orders) out.push_back(o.woNum);
  return out;
}

// Deltas -3, -2, 0, 2, 3 against variance 2, highest number first.
TEST(AnalyzeRoutine, ClassesAgainstTheVarianceAndTheExclusion) {
  ChartsSite s;
  const int deltas[] = {-3, -2, 0, 2, 3};
  for (int i = 0; i < 5; ++i) AddClosed(s, i + 1, "R1", deltas[i]);
  const RoutineOnTime off = charts::AnalyzeRoutine(s.p(), "R1", {10, 2, false});
  EXPECT_EQ(Classes(off), (std::vector<OnTimeClass>{OnTimeClass::kLate, OnTimeClass::kOnTime,
                                                    OnTimeClass::kOnTime, OnTimeClass::kOnTime,
                                                    OnTimeClass::kEarly}));
  EXPECT_EQ(off.PercentText(), "80%");
  EXPECT_EQ(charts::AnalyzeRoutine(s.p(), "R1", {10, 2, true}).PercentText(), "60%");
  EXPECT_EQ(charts::AnalyzeRoutine(s.p(), "R1", {10, 0, true}).PercentText(), "20%");
}

// Four on time and one early: 100% with the exclusion off, 80% with it on.
TEST(AnalyzeRoutine, EarlyOrdersStayInTheDivisorWhenExcluded) {
  ChartsSite s;
  for (int i = 0; i < 4; ++i) AddClosed(s, i + 1, "R1", 0);
  AddClosed(s, 5, "R1", -4);
  EXPECT_EQ(charts::AnalyzeRoutine(s.p(), "R1", {10, 1, false}).PercentText(), "100%");
  EXPECT_EQ(charts::AnalyzeRoutine(s.p(), "R1", {10, 1, true}).PercentText(), "80%");
}

// Twelve closed orders and skipped ones between them: a sample of 10 holds
// the ten highest closed numbers; another routine's orders stay out.
TEST(AnalyzeRoutine, TheSampleIsTheLatestClosedOrders) {
  ChartsSite s;
  for (int i = 1; i <= 12; ++i) AddClosed(s, i, "R1", i <= 2 ? 0 : 9);
  AddClosed(s, 20, "R1", 0, "1");
  AddClosed(s, 21, "R2", 0);
  const RoutineOnTime r = charts::AnalyzeRoutine(s.p(), "R1", {10, 0, false});
  ASSERT_EQ(r.orders.size(), 10u);
  EXPECT_EQ(r.orders.front().woNum, "000012");
  EXPECT_EQ(r.orders.back().woNum, "000003");
  EXPECT_EQ(r.PercentText(), "0%");  // the two on-time orders fell out of the sample
  EXPECT_TRUE(r.Measured());
  EXPECT_EQ(Numbers(charts::AnalyzeRoutine(s.p(), "R1", {3, 0, false})),
            (std::vector<std::string>{"000012", "000011", "000010"}));
}

TEST(AnalyzeRoutine, NoSampleAndABlankNumberAreTheirOwnAnswers) {
  ChartsSite s;
  AddClosed(s, 1, "R1", 0, "1");  // skipped only
  const RoutineOnTime none = charts::AnalyzeRoutine(s.p(), "R1", {10, 0, false});
  EXPECT_EQ(none.answer, RoutineOnTime::Answer::kNoSample);
  EXPECT_EQ(none.PercentText(), "0%");
  const RoutineOnTime blank = charts::AnalyzeRoutine(s.p(), "  ", {10, 0, false});
  EXPECT_EQ(blank.answer, RoutineOnTime::Answer::kBlankNumber);
  EXPECT_EQ(blank.PercentText(), "");
}

// A quote in the number is a value like any other; an unreadable close date
// counts as late and lists as stored; a day-first workstation reads the
// stored dates month first all the same.
TEST(AnalyzeRoutine, StoredValuesAsTheyAre) {
  ChartsSite s;
  Add(s.site, test::WOC{.WONum = "000001",
                        .DueOn = "01/02/2005",
                        .RoutNum = "O'B",
                        .WOGenDate = "01/01/2005",
                        .CloseType = "0",
                        .CloseDate = "01/05/2005"});
  Add(s.site, test::WOC{.WONum = "000002",
                        .DueOn = "01/02/2005",
                        .RoutNum = "O'B",
                        .WOGenDate = "01/01/2005",
                        .CloseType = "0",
                        .CloseDate = "soon"});
  for (const bool dayFirst : {false, true}) {
    SCOPED_TRACE(dayFirst);
    std::optional<test::DayFirstWorkstation> ws;
    if (dayFirst) ws.emplace();
    const RoutineOnTime r = charts::AnalyzeRoutine(s.p(), "O'B", {10, 3, false});
    ASSERT_EQ(r.orders.size(), 2u);
    EXPECT_EQ(r.orders[0].cls, OnTimeClass::kLate);
    EXPECT_FALSE(r.orders[0].delta.has_value());
    EXPECT_EQ(r.orders[1].delta, 3);
    EXPECT_EQ(r.orders[1].duration, 4);
    EXPECT_EQ(r.PercentText(), "50%");
  }
}

TEST(AnalyzeRoutine, ListingLinesAndTheirDeltas) {
  ChartsSite s;
  s.p().Flags.DateFmt = "dd-mmm-yyyy";
  AddClosed(s, 4510, "R1", 0);
  AddClosed(s, 4512, "R1", -3);
  Add(s.site, test::WOC{.WONum = "004513",
                        .DueOn = "03/10/2005",
                        .RoutNum = "R1",
                        .WOGenDate = "03/01/2005",
                        .CloseType = "0",
                        .CloseDate = "13/45/2005",
                        .MeterPost = "12345678901234567890123"});
  const RoutineOnTime r = charts::AnalyzeRoutine(s.p(), "R1", {10, 0, false});
  EXPECT_EQ(charts::ClosureListing(s.p(), r),
            (std::vector<std::string>{
                "WO #    Generated On        Due On              Closed On         Meter Reading"
                "       +/- Delta (Days)",
                "004513  01-Mar-2005          10-Mar-2005          13/45/2005        "
                "12345678901234567890123",
                "004512  28-Feb-2005          10-Mar-2005          07-Mar-2005        1200" +
                    std::string(17, ' ') + "-3",
                "004510  28-Feb-2005          10-Mar-2005          10-Mar-2005        1200" +
                    std::string(17, ' ') + "+0"}));
}

std::vector<std::string> Texts(const ui::PictureBox& box) {
  std::vector<std::string> out;
  for (const ui::DrawCommand& c : box.Drawing().Commands)
    if (c.kind == ui::DrawCommand::Kind::Text) out.push_back(c.Text);
  return out;
}

std::vector<ui::DrawCommand> Bars(const ui::PictureBox& box) {
  std::vector<ui::DrawCommand> out;
  for (const ui::DrawCommand& c : box.Drawing().Commands)
    if (c.kind == ui::DrawCommand::Kind::FilledBox && c.Y1 >= 800) out.push_back(c);
  return out;
}

// Two orders of 1 and 3 days: 4 days over 8,100 twips less 900 is 1,800
// twips a day; the second bar starts 1 twip right of the first and 460
// lower.
TEST(AnalyzeRoutine, TheClosureChartIsAStaircase) {
  ChartsSite s;
  ui::PictureBox& chart = s.p().Form<frmRoutineAnalyzer>().Picture1;
  chart.Move(0, 0, 8100, 6000);

  charts::DrawClosureChart(charts::AnalyzeRoutine(s.p(), "R1", {10, 0, false}), chart);
  EXPECT_EQ(Texts(chart), (std::vector<std::string>{"EARLY", "ON-TIME", "LATE", "No Data"}));

  Add(s.site, test::WOC{.WONum = "004512",
                        .DueOn = "03/07/2005",
                        .RoutNum = "R1",
                        .WOGenDate = "03/09/2005",
                        .CloseType = "0",
                        .CloseDate = "03/10/2005"});
  Add(s.site, test::WOC{.WONum = "004510",
                        .DueOn = "03/10/2005",
                        .RoutNum = "R1",
                        .WOGenDate = "03/07/2005",
                        .CloseType = "0",
                        .CloseDate = "03/10/2005"});
  charts::DrawClosureChart(charts::AnalyzeRoutine(s.p(), "R1", {10, 0, false}), chart);
  EXPECT_EQ(Texts(chart),
            (std::vector<std::string>{"EARLY", "ON-TIME", "LATE", "1 day", "#004512 (+3)", "3 days",
                                      "#004510 (0)", "On-Time: 50%", "On-Time: 50%"}));
  const std::vector<ui::DrawCommand> bars = Bars(chart);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].PenColor, ui::RGB(200, 0, 0));
  EXPECT_DOUBLE_EQ(bars[0].X1, 100);
  EXPECT_DOUBLE_EQ(bars[0].X2, 1900);
  EXPECT_EQ(bars[1].PenColor, ui::RGB(0, 200, 0));
  EXPECT_DOUBLE_EQ(bars[1].X1, 1901);
  EXPECT_DOUBLE_EQ(bars[1].Y1, 1260);
  EXPECT_DOUBLE_EQ(bars[1].X2, 1901 + 3 * 1800);
}

}  // namespace
}  // namespace charts_test
