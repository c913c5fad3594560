// The on-time rule. One read per routine of only the columns the rule
// needs (WOC also holds memos); the deltas and durations come from stored
// dates read month first, so a day-first workstation judges alike.
#include "charts/analyze_routine.h"

#include <cmath>
#include <cstdlib>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace charts {

namespace {

// Judges a routine's closed orders against their due dates and renders the result as text lines or
// a bar chart. AnalyzeRoutine reads the sample, turns stored dates into day counts, has ClassOf
// place each order and tallies the totals. ClosureListing and DrawClosureChart work from that
// finished RoutineOnTime alone and never go back to the database. Missing or unreadable data
// surfaces as an answer value, not as an exception from the read.
constexpr ui::Color kEarly = ui::RGB(60, 101, 244);
constexpr ui::Color kOnTime = ui::RGB(0, 200, 0);
constexpr ui::Color kLate = ui::RGB(200, 0, 0);
using ui::kWhite;

// Signed count from `from` to `to`: due on the 10th and closed on the 12th gives 2, the reverse
// gives -2. One unreadable date makes the whole result empty, which keeps it apart from a true 0.
std::optional<long> DaysBetween(const std::string& from, const std::string& to) {
  const std::optional<vb::Date> a = core::StoredDate(from);
  const std::optional<vb::Date> b = core::StoredDate(to);
  if (!a || !b) return std::nullopt;
  return static_cast<long>(vb::DateDiff("d", *a, *b));
}

ui::Font FontOf(double size) {
  ui::Font f;
  f.Size = size;
  return f;
}

// kLate leaves the switch for the final return, so every path yields a colour.
ui::Color ColorOf(OnTimeClass c) {
  switch (c) {
    case OnTimeClass::kEarly:
      return kEarly;
    case OnTimeClass::kOnTime:
      return kOnTime;
    case OnTimeClass::kLate:
      break;
  }
  return kLate;
}

}  // namespace

OnTimeRule SavedOnTimeRule(const core::Settings& s) {
  return {s.OnTimeSample, s.OnTimeVar, s.OnTimeExclEarly};
}

// The cast comes before the division, since two ints would truncate 9 / 10 to 0. An empty tally
// gives 0 instead of dividing by zero.
double RoutineOnTime::Ratio() const {
  const int all = onTime + notOnTime;
  return all == 0 ? 0.0 : static_cast<double>(onTime) / all;
}

std::string RoutineOnTime::PercentText() const {
  if (answer == Answer::kBlankNumber) return "";
  return vb::Format(vb::Variant(Ratio()), "0%");
}

// The variance itself still counts as on time: with 2, deltas from -2 to 2 are on time, 3 is late
// and -3 is early. The empty case must come first because the later tests dereference the delta.
OnTimeClass ClassOf(std::optional<long> delta, long variance) {
  if (!delta) return OnTimeClass::kLate;
  if (*delta > variance) return OnTimeClass::kLate;
  if (*delta < -variance) return OnTimeClass::kEarly;
  return OnTimeClass::kOnTime;
}

RoutineOnTime AnalyzeRoutine(core::Program& p, const std::string& routNum, const OnTimeRule& rule) {
  RoutineOnTime r;
  if (vb::Trim(routNum).empty()) return r;
  // Set before the try, so that a failed open returns kNoSample and not the initial kBlankNumber.
  r.answer = RoutineOnTime::Answer::kNoSample;
  try {
    jet::Database db = p.OpenData(core::kQWoc);
    return AnalyzeRoutine(p, db, routNum, rule);
  } catch (...) {
    return r;  // an unreadable file is judged as no sample
  }
}

RoutineOnTime AnalyzeRoutine(core::Program& /*p*/, jet::Database& history,
                             const std::string& routNum, const OnTimeRule& rule) {
  RoutineOnTime r;
  const std::string routine = vb::Trim(routNum);
  if (routine.empty()) return r;
  r.answer = RoutineOnTime::Answer::kNoSample;
  // A sample below 1 cannot form a usable TOP clause, so it ends as kNoSample without a query.
  if (rule.sample < 1) return r;
  try {
    // The descending order decides which rows TOP keeps, not just how they are listed. The columns
    // are read by position below, so the select list and the indexes 0 to 4 must change together.
    jet::Recordset rs = history.OpenRecordset(
        "Select TOP " + std::to_string(rule.sample) +
            " WONum, WOGenDate, DueOn, CloseDate, MeterPost from WOC where RoutNum = ? and "
            "closeType = '0' order by WONum desc",
        {routine});
    for (; !rs.Eof(); rs.MoveNext()) {
      ClosedOrder o;
      o.woNum = core::FieldText(rs.Value(0));
      o.generatedOn = core::FieldText(rs.Value(1));
      o.dueOn = core::FieldText(rs.Value(2));
      o.closeDate = core::FieldText(rs.Value(3));
      o.meterPost = core::FieldText(rs.Value(4));
      o.delta = DaysBetween(o.dueOn, o.closeDate);
      // An unreadable date gives a duration of 0 while an unreadable due or close date leaves the
      // delta empty, so an order can be late and still add no days.
      o.duration = DaysBetween(o.generatedOn, o.closeDate).value_or(0);
      r.orders.push_back(std::move(o));
    }
  } catch (...) {
    // A failure part way drops the rows already read, so a partial sample is not judged; the loop
    // below then has nothing to do and the answer stays kNoSample.
    r.orders.clear();
  }
  for (ClosedOrder& o : r.orders) {
    o.cls = ClassOf(o.delta, rule.variance);
    r.totalDays += o.duration;
    // Excluding early orders changes only the tally; cls stays kEarly, so the chart still shows
    // them in the early colour.
    const bool onTime =
        o.cls == OnTimeClass::kOnTime || (o.cls == OnTimeClass::kEarly && !rule.excludeEarly);
    ++(onTime ? r.onTime : r.notOnTime);
  }
  if (!r.orders.empty()) r.answer = RoutineOnTime::Answer::kMeasured;
  return r;
}

std::vector<std::string> ClosureListing(core::Program& p, const RoutineOnTime& r) {
  std::vector<std::string> lines{
      "WO #    Generated On        Due On              Closed On         Meter Reading       "
      "+/- Delta (Days)"};
  for (const ClosedOrder& o : r.orders) {
    // Pads the reading to 21 characters so the delta column lines up: "1234" gets 17 blanks. The
    // size test comes first because the unsigned subtraction would wrap on a longer reading.
    const std::string meterGap(o.meterPost.size() < 21 ? 21 - o.meterPost.size() : 0, ' ');
    std::string delta;
    // Zero shows as "+0" and a negative number brings its own sign; an unreadable delta leaves the
    // column empty.
    if (o.delta) delta = (*o.delta >= 0 ? "+" : "") + std::to_string(*o.delta);
    lines.push_back(o.woNum + "  " + core::ShownStoredDate(p, o.generatedOn) +
                    std::string(10, ' ') + core::ShownStoredDate(p, o.dueOn) +
                    std::string(10, ' ') + core::ShownStoredDate(p, o.closeDate) +
                    std::string(8, ' ') + o.meterPost + meterGap + delta);
  }
  return lines;
}

void FillClosureListing(core::Program& p, const RoutineOnTime& r, ui::ListBox& list) {
  list.Clear();
  for (std::string& line : ClosureListing(p, r)) list.AddItem(std::move(line));
  list.SetListIndex(0);
}

void DrawClosureChart(const RoutineOnTime& r, ui::PictureBox& chart) {
  const double width = chart.Width();
  chart.Cls();
  // Chart units per day, keeping 900 units of the width free: a width of 9900 and 30 days in total
  // give 300 per day.
  const double scale =
      r.totalDays == 0 ? 0.0 : std::round((width - 900) / static_cast<double>(r.totalDays));
  for (double at = 250; at <= width; at += 115) {
    chart.Line(0, at, 25000, at, ui::RGB(20, 20, 20));
    chart.Line(at, 0, at, 25000, ui::RGB(20, 20, 20));
  }
  const ui::Font legend = FontOf(8);
  chart.Line(50, 50, 180, 180, kEarly, ui::LineKind::FilledBox);
  chart.TextOut(330, 0, "EARLY", legend, 0, kWhite);
  chart.Line(1150, 50, 1280, 180, kOnTime, ui::LineKind::FilledBox);
  chart.TextOut(1430, 0, "ON-TIME", legend, 0, kWhite);
  chart.Line(2350, 50, 2480, 180, kLate, ui::LineKind::FilledBox);
  chart.TextOut(2630, 0, "LATE", legend, 0, kWhite);

  double left = 100;
  double top = 800;
  for (const ClosedOrder& o : r.orders) {
    const ui::Color c = ColorOf(o.cls);
    // Each bar starts one unit past the end of the last and 460 lower, which forms the staircase.
    // An order of 0 days gets no width but keeps its step and its labels.
    const double right = left + static_cast<double>(o.duration) * scale;
    chart.Line(left, top, left, 6000, c);
    chart.Line(left, top, right, top + 250, c, ui::LineKind::FilledBox);
    chart.TextOut(left + 5, top + 5,
                  std::to_string(o.duration) + (o.duration == 1 ? " day" : " days"), FontOf(10), 0,
                  kWhite);
    std::string label = "#" + o.woNum;
    if (o.delta) {
      // The sign is written separately, hence the absolute value: -3 gives "(-3)" and 0 gives
      // "(0)".
      const char* sign = *o.delta > 0 ? "+" : *o.delta < 0 ? "-" : "";
      label += " (" + std::string(sign) + std::to_string(std::labs(*o.delta)) + ")";
    }
    chart.TextOut(left + 5, top - 215, label, FontOf(9), 0, ui::RGB(140, 150, 160));
    left = right + 1;
    top += 460;
  }

  const ui::Font title = FontOf(22);
  if (!r.Measured()) {
    chart.TextOut(width - 3720, 220, "No Data", title, 0, ui::RGB(85, 85, 85));
    return;
  }
  const std::string text = "On-Time: " + r.PercentText();
  // The blue copy, 40 units to the left, must be drawn first so that the white text lies on top
  // and the blue shows as its shadow.
  chart.TextOut(width - 3760, 220, text, title, 0, ui::RGB(0, 0, 255));
  chart.TextOut(width - 3720, 220, text, title, 0, kWhite);
}

}  // namespace charts
