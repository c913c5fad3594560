// The workload chart and its openers. The daily totals come from one query
// grouped by the due day read month first; an empty estimate or worked time
// counts 0 and an order whose due date is no date stays off the chart.
// Cost: bench/balance_bench.cpp.
#include "calendar/frmBalance.h"

#include <algorithm>
#include <map>

#include "calendar/balance.h"
#include "calendar/balance_util.h"
#include "calendar/calendar.h"
#include "calendar/frmBalWO.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using core::Step;

// Doubles as a state: Command1_Click compares the label with this text to tell whether a day has
// been chosen.
constexpr const char* kNoPoint = "No point selected.";
// The selected point's line below the chart, as designed; a narrow window
// ends it short of the buttons.
constexpr int kNoteWidth = 9000;

// A default DayTotal, 0 minutes and 0 orders, stands for a day the query returned no row for.
struct DayTotal {
  long minutes = 0;
  long count = 0;
};

}  // namespace

namespace calendar {

// Reads all days into a map, then lays a window of BalanceDays rows over it, starting today.
// RowMinutes, WorkloadDates and WorkloadCounts are filled in row order, so index i in each belongs
// to chart row i + 1, which PointSelected relies on.
void LoadWorkloadChart(core::Program& p) {
  static constexpr core::Failure kLoad{"PV201", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  frmBalance& w = p.Form<frmBalance>();
  Balancing& b = p.Get<Balancing>();
  const core::Settings& s = p.Get<core::Settings>();
  const std::string forecast = p.Get<Shared>().ForecastDB;
  b.WorkloadDates.clear();
  b.WorkloadCounts.clear();
  jet::Where where;
  where.And("ReqApproval = '0'").And(balance::QueueKind(p)).And("StoredDate(DueOn) Is Not Null");
  // The '0' in front makes empty values count as 0. CLng rounds each order's value before the sum,
  // halves to the even number: 12.5 adds 12 and 13.5 adds 14.
  const std::string sql =
      "SELECT StoredDate(DueOn) AS mDay, Sum(CLng(Val('0' & Nz(EstTime, '')))) AS mEst, "
      "Sum(CLng(Val('0' & Nz(CmpMin, '')))) AS mCmp, Count(WONum) AS TTL FROM OpenWO" +
      where.Sql() + " GROUP BY StoredDate(DueOn)";
  std::map<long, DayTotal> days;
  const bool ok = core::Retry(p, kLoad, [&] {
    // A second run after a failure must not mix with the days already read.
    days.clear();
    // With a forecast path set, the totals come from that copy, otherwise from the live file. The
    // query is the same for both.
    jet::Database db =
        forecast.empty() ? p.OpenData(core::kQTasks) : jet::Database(forecast, p.DbPassword());
    jet::Recordset rs = db.OpenRecordset(sql, where.Params());
    for (; !rs.Eof(); rs.MoveNext()) {
      // The whole part of a date's serial is its day, and today's number below is cut the same
      // way, so the two can be compared as integers.
      const long day = static_cast<long>(rs.Value("mDay").asDate().serial);
      // With BalanceNetWork, two orders of 60 minutes, one with 90 minutes worked and the other
      // with none, give 120 - 90 = 30 for the day; flooring each order would give 0 + 60 = 60. A
      // day with more worked than estimated shows 0.
      long minutes = vb::CLng(rs.Value("mEst"));
      // The remaining work is floored per day, not per order.
      if (s.BalanceNetWork) minutes = std::max(0L, minutes - vb::CLng(rs.Value("mCmp")));
      days[day] = {minutes, vb::CLng(rs.Value("TTL"))};
    }
  });
  if (!ok) return;
  const bool copy = !forecast.empty();
  const std::string kind = s.BalanceNetWork ? "(Estimates - Actuals)" : "(Estimates)";
  Step(p, [&] {
    w.m1.SetTitleText((copy ? "Scheduled + Forecasted Workload " : "Scheduled Workload ") + kind);
  });
  // A setting of 0 or less still gives a chart of one row.
  const int n = std::max<int>(1, s.BalanceDays);
  long total = 0, shown = 0;
  // Takes in every day read, overdue ones and those past the window too, so that the part not
  // charted can be found by subtraction.
  for (const auto& [day, t] : days) total += t.minutes;
  w.RowMinutes.assign(static_cast<size_t>(n), 0);
  Step(p, [&] {
    w.m1.SetColumnCount(1);
    w.m1.SetRowCount(n);
  });
  const long today = static_cast<long>(vb::Today().serial);
  // Row 1 is today and row j is j - 1 days later. With 14 rows and today's serial 45000, the
  // window runs from 45000 to 45013.
  for (int j = 1; j <= n; ++j) {
    const vb::Date day{static_cast<double>(today + j - 1)};
    // A day without orders still gets its row, with 0; skipping it would shift the later rows away
    // from their dates.
    const auto it = days.find(today + j - 1);
    const DayTotal t = it == days.end() ? DayTotal{} : it->second;
    shown += t.minutes;
    w.RowMinutes[static_cast<size_t>(j - 1)] = t.minutes;
    b.WorkloadDates.push_back(balance::StoredText(day));
    b.WorkloadCounts.push_back(std::to_string(t.count));
    Step(p, [&] { w.m1.SetValue(j, 1, static_cast<double>(t.minutes)); });
    Step(p, [&] { w.m1.SetRowLabelAt(j, vb::Format(vb::Variant(day), p.Flags.DateFmt)); });
  }
  Step(p, [&] {
    w.m1.Series(1)
        .SetLabelLocation(ui::VtChLabelLocationTypeOutside)
        .SetLabelComponent(ui::VtChLabelComponentValue)
        .SetLabelFontSize(7);
  });
  // In the window 45000 to 45013, work due on 44998 or on 45020 ends up here: it is in the total
  // but was never added to the shown sum.
  const long outside = total - shown;
  Step(p, [&] {
    w.Label3.SetCaption(outside == 0 ? ""
                                     : "(Cumulative workload from non-visible dates: " +
                                           balance::HoursMinutes(outside, " Hours ", " Minutes.)"));
  });
}

// The shared values are set before the chart is loaded, because LoadWorkloadChart takes its data
// source from ForecastDB. An empty path means the live data.
void ShowWorkload(core::Program& p, const std::string& forecastDb, bool fromCalendar) {
  Shared& shared = p.Get<Shared>();
  // Cleared on each opening, so that closing the chart refills the main queue only after an Apply
  // made during this opening.
  shared.BalanceFromWO = false;
  shared.ForecastDB = forecastDb;
  LoadWorkloadChart(p);
  frmBalance& w = p.Form<frmBalance>();
  // Hiding the Day button also closes the way in by double-click, since that handler runs only
  // while the button is visible.
  if (fromCalendar) {
    Step(p, [&] { w.Command28.SetVisible(false); });
    Step(p, [&] { w.Command1.SetVisible(false); });
  }
  frmMain* m = p.IfLoaded<frmMain>();
  if (m && p.Get<core::Settings>().AutoSizeForms) {
    Step(p, [&] { w.Move(w.Left(), w.Top(), m->Width() - 600, m->Height() - 600); });
  }
  if (m) Step(p, [&] { core::ShowLogoIn(p, w.Picture2); });
  Step(p, [&] { w.Show(ui::vbModal); });
}

}  // namespace calendar

frmBalance::frmBalance(core::Program& p) : Form(p.Driver(), "frmBalance"), p_(p) {
  SetCaption("Work Load Balancing");
  Move(0, 0, 12000, 8500);
  // clang-format off
  d(Picture2).Border(0).At(120, 60, 1500, 600);
  // The faded background is a header band across the window's top, white
  // past its picture's end; the logo lies on it.
  d(Picture3).Border(0).Back(ui::RGB(255, 255, 255)).At(0, 0, 12000, 720);
  d(Picture5).Border(0).Back(ui::RGB(255, 255, 255)).At(0, 0, 12000, 720);
  d(m1).At(240, 1200, 11300, 6200);
  d(Label1).Caption(kNoPoint).At(240, 7735, kNoteWidth, 255);
  d(Label2).Hidden().At(240, 7735, 1200, 255);
  d(Label3).At(240, 7335, kNoteWidth, 255);
  d(Command2).Caption("Close").At(11205, 7450, 600, 600);
  d(Command1).Caption("Day").At(10545, 7450, 600, 600);
  d(Command28).Caption("Calendar").At(9585, 7450, 900, 600);
  d(Command5).Caption("-7").At(9980, 780, 480, 375);
  d(Command4).Caption("Default").At(10520, 780, 720, 375);
  d(Command3).Caption("+7").At(11300, 780, 480, 375);
  // clang-format on
  Picture2.ZOrder(0);
  m1.SetChartType(ui::VtChChartType2dBar);
  m1.SetAllowSelections(true);
  m1.SetShowLegend(false);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  m1.PointSelected = [this](int, int point, int, int&) { PointSelected(point); };
  m1.DblClick = [this] {
    if (Command1.Visible()) Command1_Click();
  };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command28.Click = [this] { Command28_Click(); };
}

void frmBalance::Form_Load() {
  if (frmMain* m = p_.IfLoaded<frmMain>()) {
    Step(p_, [&] { Picture3.SetPicture(m->picFade.GetPicture()); });
    Step(p_, [&] { Picture5.SetPicture(m->picFade.GetPicture()); });
  }
  Step(p_, [&] { core::ShowLogoIn(p_, Picture2); });
}

// The order matters: the chart is sized first because the +7, Default and -7 buttons hang from its
// right edge, and Close, Day and Calendar are each placed from the one before. At a width of 12000
// these three land at 11205, 10545 and 9585.
void frmBalance::Form_Resize() {
  const int w = Width(), h = Height();
  for (ui::PictureBox* band : {&Picture3, &Picture5}) Step(p_, [&] { band->SetWidth(w); });
  Step(p_, [&] { m1.Move(m1.Left(), m1.Top(), w - 700, h - 2300); });
  Step(p_, [&] { Command2.Move(w - 795, h - 1050); });
  Step(p_, [&] { Command1.Move(Command2.Left() - 660, h - 1050); });
  Step(p_, [&] { Command28.Move(Command1.Left() - 960, h - 1050); });
  Step(p_, [&] {
    const int right = m1.Left() + m1.Width();
    Command3.Move(right - 540, m1.Top() - 420);
    Command4.Move(right - 1320, m1.Top() - 420);
    Command5.Move(right - 1860, m1.Top() - 420);
  });
  // The selected point and the note above it end short of the buttons.
  const int room = Command28.Left() - 120 - Label1.Left();
  // At a width of 12000 there is room for 9585 - 120 - 240 = 9225, so the designed 9000 is kept;
  // at 10000 the room is 7225 and the label shrinks to that.
  Step(p_, [&] { Label1.Move(Label1.Left(), h - 765, std::min(kNoteWidth, room)); });
  // The note sits between the chart and the selected point, clear of both.
  Step(p_, [&] { Label3.Move(Label3.Left(), Label1.Top() - 310, Label1.Width()); });
}

// Chart rows count from 1 and the vectors from 0. The minutes, date and order count of the row
// come from what LoadWorkloadChart stored, without another query.
void frmBalance::PointSelected(int row) {
  const calendar::Balancing& b = p_.Get<calendar::Balancing>();
  if (row < 1 || row > static_cast<int>(RowMinutes.size())) return;
  const size_t i = static_cast<size_t>(row - 1);
  Step(p_, [&] { m1.SetRow(row); });
  const std::optional<vb::Date> day = core::StoredDate(b.WorkloadDates[i]);
  if (!day) return;
  // The count is kept as text, so the singular is chosen by comparing with "1".
  const std::string& count = b.WorkloadCounts[i];
  Step(p_, [&] {
    Label1.SetCaption(vb::Format(vb::Variant(*day), p_.Flags.DateFmt) + " (" +
                      vb::WeekdayName(vb::Weekday(*day)) + ") : Estimated Work Load is " +
                      calendar::balance::HoursMinutes(RowMinutes[i], " hours and ", " minutes.") +
                      " (" + count + (count == "1" ? " Work Order)" : " Work Orders)"));
  });
  // Label2 keeps the day month first whatever DateFmt says, because ShowBalWO reads its argument
  // in that form. Label1 is for the reader only.
  Step(p_, [&] { Label2.SetCaption(vb::Format(vb::Variant(*day), "MM/DD/YYYY")); });
}

void frmBalance::Command1_Click() {
  const std::string shown = Label1.Caption();
  if (shown.empty() || shown == kNoPoint) return;
  Step(p_, [&] { calendar::ShowBalWO(p_, Label2.Caption()); });
}

// The queue is refilled after the window has been taken down, and only if the day balancing was
// applied during this opening.
void frmBalance::Command2_Click() {
  Step(p_, [&] { ui::Unload(*this); });
  if (p_.Get<calendar::Shared>().BalanceFromWO) calendar::balance::RefillMainQueue(p_);
}

// The window grows to at most 80 days on live data and 800 on a forecast. With the limit at 80, 73
// days become 80 while 74 stay, since 81 would pass it. The new count is kept in Settings, not in
// the window, so the next load uses it too.
void frmBalance::Command3_Click() {
  core::Settings& s = p_.Get<core::Settings>();
  const int limit = p_.Get<calendar::Shared>().ForecastDB.empty() ? 80 : 800;
  if (s.BalanceDays + 7 > limit) return;
  s.BalanceDays = static_cast<int16_t>(s.BalanceDays + 7);
  calendar::LoadWorkloadChart(p_);
}

void frmBalance::Command4_Click() {
  core::Settings& s = p_.Get<core::Settings>();
  s.BalanceDays = s.BalanceDaysDef;
  calendar::LoadWorkloadChart(p_);
}

// Below 14 days nothing happens, so a step cannot leave fewer than 7: 14 becomes 7, and 13 stays
// 13.
void frmBalance::Command5_Click() {
  core::Settings& s = p_.Get<core::Settings>();
  if (s.BalanceDays < 14) return;
  s.BalanceDays = static_cast<int16_t>(s.BalanceDays - 7);
  calendar::LoadWorkloadChart(p_);
}

// Refresh paints the window before control passes to the scheduler. The pointer is put back only
// when that call returns, which is after the calendar has been closed.
void frmBalance::Command28_Click() {
  Step(p_, [&] { SetMousePointer(ui::vbHourglass); });
  Step(p_, [&] { Refresh(); });
  Step(p_, [&] { calendar::ShowVisualScheduler(p_); });
  Step(p_, [&] { SetMousePointer(ui::vbDefault); });
}
