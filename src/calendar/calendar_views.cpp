// The calendar's two views: the day cells common to both, the summary of
// each day (counts, completion and hours), the bars of the work-order view
// with their captions and colours, the caption chooser and the search.
//
// Each view reads its days in one statement: the summary groups the
// approved orders by due date (the running open count comes from the same
// groups), the work-order view reads the bars of every day of the grid at
// once and deals them out to the cells in table order.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "calendar/frmCalSched.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/reading_words.h"
#include "core/settings.h"
#include "jet/database.h"
#include "queue/frmWOSearch.h"
#include "ui/busy.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using core::Step;

constexpr core::Failure kSummaryFailure{"PV375", "Retrieval Failure",
                                        "Could not retrieve data from database."};
constexpr core::Failure kBarsFailure{"PV376", "Retrieval Failure",
                                     "Could not retrieve data from database."};

// Stored due dates are "MM/DD/YYYY" texts.
std::string StoredText(vb::Date d) {
  // The same text serves as key for the days of both views and as the value the drag writes, so
  // the three must keep one format.
  return vb::Format(vb::Variant(d), "MM/DD/YYYY");
}

std::string Field(jet::Recordset& rs, const char* name) {
  return vb::Trim(core::FieldText(rs[name]));
}

// The caption of a bar in format 1 to 11.
std::string BarCaption(int format, jet::Recordset& rs) {
  // Reads from the row the recordset stands on, so the caption must be built before MoveNext.
  auto f = [&rs](const char* name) { return Field(rs, name); };
  switch (format) {
    case 2:
      return f("RoutItem") + " " + f("TaskDesc");
    case 3:
      return f("RoutItem") + " " + f("TaskType");
    case 4:
      return f("RoutNum") + " " + f("RoutItem");
    case 5:
      return f("TaskNum") + " " + f("RoutItem");
    case 6:
      // An order without a project gets an empty caption, not its task description alone.
      return f("Project").empty() ? "" : f("Project") + " " + f("TaskDesc");
    case 7: {
      // Resp "0" names the class, or the assignee when the class is blank; other values name the
      // contractor.
      std::string who;
      if (f("Resp") == "0") {
        who = !f("Class").empty() ? f("Class") : f("AssignTo");
      } else {
        who = f("Contractor");
      }
      return who + " " + f("TaskDesc");
    }
    case 8:
      return f("WONum") + " " + f("EstTime") + " MINS";
    case 9:
      return f("WONum") + " " + f("ScheduleDate");
    case 10:
      return f("RoutItem") + " " + f("TaskDesc") + " " + f("WONum");
    case 11:
      return f("PerComp") + "% " + f("TaskDesc") + " " + f("WONum");
    // Format 1 and numbers outside the list end here.
    default:
      return f("PerComp") + "% " + f("TaskDesc");
  }
}

// A day's background band, its last colour going on below it to the foot
// of a cell taller than the band, so that the day's white figures show on
// it throughout.
void ShowDayBand(ui::PictureBox& cell, const ui::Picture& band, ui::Color end) {
  cell.SetPicture(band);
  cell.SetBackColor(end);
}

// The font in which the days' dates keep to the one line of their strips:
// on cells too narrow for the widest, a smaller one, down to 5.5 points,
// and then not bold; the same for every day, so that the row reads evenly.
ui::Font DateFont(const ui::ControlArray<ui::Label>& dates, long count, const ui::Driver& d) {
  // Label 1 stands for all the dates here, since LayoutCells gives them the same width; a pixel is
  // kept free on each side.
  ui::Font font = dates[1].GetFont();
  const double room = dates[1].Width() - 2 * std::max(1, d.TwipsPerPixelX());
  const auto fits = [&] {
    for (int k = 1; k <= static_cast<int>(count); ++k)
      if (d.TextWidth(font, dates[k].Caption()) > room) return false;
    return true;
  };
  // Shrinks by half a point until the captions fit. From 8.25 bold it tries 7.75, 7.25, 6.75,
  // 6.25, 5.75 and 5.5, then 5.5 without bold. If even that is too wide it stops there, which also
  // ends the loop.
  while (!fits()) {
    if (font.Size > 5.5) {
      font.Size = std::max(5.5, font.Size - 0.5);
    } else if (font.Bold) {
      font.Bold = false;
    } else {
      break;
    }
  }
  return font;
}

}  // namespace

// Controls go before the pictures that contain them: dates before their strips, captions before
// the bars' pictures, completion bars before their holders, and the day cells last. The elements
// loaded at run time go, while element 0 stays as the pattern LayoutCells measures and loads from.
void frmCalSched::ClearControls() {
  // A drawing that runs as long work answers between the sets of controls.
  lblDetail.UnloadLoaded();
  lblDate.UnloadLoaded();
  picTop.UnloadLoaded();
  jet::TickLongWork();
  lblWODesc.UnloadLoaded();
  jet::TickLongWork();
  picPCBar.UnloadLoaded();
  picPCholder.UnloadLoaded();
  picWOBg.UnloadLoaded();
  jet::TickLongWork();
  picMain.UnloadLoaded();
  // Bar numbers are positions in bars_, so the found bar's number means nothing once the list is
  // empty.
  bars_.clear();
  FoundBarIndex = 0;
}

// Builds the grid from empty control arrays, so ClearControls must have run first. Cells are
// numbered from 1 by rows of seven: row 2, column 3 is cell 10. Both views rely on this numbering
// and on CalCellCount, which is set at the end.
void frmCalSched::LayoutCells() {
  core::Program& p = p_;
  calendar::Geometry& g = p.Get<calendar::Geometry>();
  if (g.CalColumns == 0) g.CalColumns = 7;
  // A scroller 10000 wide with 7 columns gives 9980 / 7, rounded to 1426 for a cell.
  g.CalCellWidth = std::lround((picScroller[0].Width() - 20) / static_cast<double>(g.CalColumns));
  picMain[0].SetWidth(static_cast<int>(g.CalCellWidth));
  g.CalCellHeight = picMain[0].Height();
  // The grid stays hidden while it is built; FinishCells shows it again.
  picMaster.SetVisible(false);
  const vb::Date today = vb::Today();
  const int wd = vb::Weekday(today);
  g.CalToday = vb::Format(vb::Variant(today), p.Flags.DateFmt);
  // Taking off the weekday number puts the base on the same day of the week whatever today is, and
  // the 7 puts it one week further back. With weekday number 4 the base is 11 days before today.
  CalFirstDay = vb::Date{today.serial - (7 + wd)};
  ui::PictureBox& scroller = picScroller[0];
  long k = 0;
  for (long r = 1; r <= g.CalWeeks; ++r) {
    for (long c = 1; c <= 7; ++c) {
      ++k;
      const int i = static_cast<int>(k);
      const vb::Date day = CellDate(k);
      ui::PictureBox& cell = picMain.Load(i);
      cell.Move(static_cast<int>((c - 1) * g.CalCellWidth),
                static_cast<int>((r - 1) * g.CalCellHeight), static_cast<int>(g.CalCellWidth),
                static_cast<int>(g.CalCellHeight));
      // The first cell of a row that passes the scroller's foot makes it one cell taller, and the
      // rest of the row then fits. The height is not reduced here when there are fewer weeks.
      if (cell.Top() + cell.Height() > scroller.Height()) {
        scroller.SetHeight(scroller.Height() + static_cast<int>(g.CalCellHeight));
      }
      // The date strip spans the inside of the cell's border, its caption
      // centred on it.
      const int inside = static_cast<int>(cell.ScaleWidth());
      ui::PictureBox& strip = picTop.Load(i);
      strip.SetContainer(&cell);
      strip.Move(0, 0, inside, strip.Height());
      strip.SetVisible(true);
      ui::Label& date = lblDate.Load(i);
      date.SetContainer(&strip);
      date.Move(0, static_cast<int>(g.CalDateTop), inside, date.Height());
      date.SetCaption(g.CalDayNames[c] + " - " + vb::Format(vb::Variant(day), p.Flags.DateFmt));
      if (day == today) date.SetForeColor(ui::RGB(255, 255, 0));
      date.SetVisible(true);
      // NoWorkDays holds one character for each column, '1' for a day off; a shorter text marks no
      // days.
      if (NoWorkDays.size() >= 7 && NoWorkDays[c - 1] == '1')
        ShowDayBand(cell, picNoWork.GetPicture(), core::kCalNoWorkEnd);
      cell.SetVisible(true);
    }
    jet::TickLongWork();
  }
  CalCellCount = k;
  if (k > 0) {
    // The font is chosen after all the captions are set, because the widest of them decides it for
    // the whole grid.
    const ui::Font font = DateFont(lblDate, k, p.Driver());
    for (int i = 1; i <= static_cast<int>(k); ++i) {
      if (font.Size != lblDate[i].GetFont().Size) lblDate[i].SetFontSize(font.Size);
      if (font.Bold != lblDate[i].GetFont().Bold) lblDate[i].SetFontBold(font.Bold);
    }
  }
}

// Needs the cell height LayoutCells has set, and ends the hiding it began, so both views call it
// last, even after a failed read.
void frmCalSched::FinishCells() {
  calendar::Geometry& g = p_.Get<calendar::Geometry>();
  VScroll1.SetMax(10000);
  VScroll1.SetLargeChange(1500);
  // The bar's 10000 steps cover all weeks but one. Cells 2000 high over 5 weeks give 8000 / 10000,
  // so 0.8 for a step.
  g.CalScrollFactor = static_cast<double>(g.CalCellHeight) * (g.CalWeeks - 1) / 10000.0;
  // The arrows step one row of bars, and a notch of the wheel the desktop's
  // lines per notch of them, as lists and grids scroll by their rows.
  const double barRow = g.CalScrollFactor > 0 ? g.CalBarPitch / g.CalScrollFactor : 1;
  // With a factor of 0.8 and bars 240 apart, an arrow moves 300 steps. The limits keep it from 1
  // up to the large change; a single week has a factor of 0 and takes 1.
  VScroll1.SetSmallChange(
      static_cast<int>(std::clamp(std::lround(barRow), 1L, long{VScroll1.LargeChange()})));
  picMaster.SetVisible(true);
}

void frmCalSched::DrawSummaryView() {
  core::Program& p = p_;
  Step(p, [&] { SetCaption("Visual Scheduler - Summary View"); });
  // Blinking stops before the controls go, while the found bar can still be shown again.
  StopBlink();
  if (CalDrawn == 1) ClearControls();
  const std::string urgentName = p.Get<core::Settings>().PriorityName1;
  Step(p, [&] { picDelete.SetVisible(false); });
  Step(p, [&] { cmdFieldChooser.SetEnabled(false); });
  Step(p, [&] { cmdSearch.SetEnabled(false); });
  long total = 0;
  core::Retry(p, kSummaryFailure, [&] {
    // A repeated attempt starts from an empty grid and a zero total, since the one before may have
    // stopped halfway.
    ClearControls();
    total = 0;
    LayoutCells();
    struct Day {
      long n = 0, e = 0;
      double perComp = 0, est = 0, act = 0;
    };
    // Keyed by the due date's text in capitals; groups whose texts differ in case alone are added
    // together.
    std::unordered_map<std::string, Day> days;
    std::vector<std::pair<vb::Date, long>> dated;  // due date, orders, for the open-up-to count
    {
      jet::Database db(CalDataPath, p.DbPassword());
      // Parameters are taken by position. The priority name comes first because its mark stands in
      // the select list, ahead of the filter's marks in the WHERE part.
      jet::Params params{urgentName};
      params.insert(params.end(), CalFilterClause.params.begin(), CalFilterClause.params.end());
      jet::Recordset rs = db.OpenRecordset(
          "SELECT DueOn, count(*) as N, sum(PerComp) as PC, sum(IIf(Priority = ?, 1, 0)) as E, "
          "sum(EstTime) as ET, sum(CmpMin) as CM from OpenWO where ReqApproval = '0'" +
              CalFilterClause.sql + " GROUP BY DueOn",
          params);
      for (; !rs.Eof(); rs.MoveNext()) {
        const std::string due = core::FieldText(rs["DueOn"]);
        Day d;
        d.n = static_cast<long>(vb::Val(core::FieldText(rs["N"])));
        d.perComp = vb::Val("0" + core::FieldText(rs["PC"]));
        d.e = static_cast<long>(vb::Val(core::FieldText(rs["E"])));
        d.est = vb::Val(core::FieldText(rs["ET"]));
        d.act = vb::Val(core::FieldText(rs["CM"]));
        Day& sum = days[vb::UCase(due)];
        sum.n += d.n;
        sum.e += d.e;
        sum.perComp += d.perComp;
        sum.est += d.est;
        sum.act += d.act;
        // Due dates that cannot be read as dates stay out of the running count. The time of day is
        // cut off so that an order counts from its own day on.
        if (auto date = vb::ParseDate(vb::Trim(due), vb::DateOrder::MonthFirst)) {
          dated.emplace_back(vb::Date{std::floor(date->serial)}, d.n);
        }
      }
    }
    // The single pass below needs the dates in ascending order. Orders due before the grid are
    // counted at its first cell. With 3 such orders, 2 due on cell 1 and 4 on cell 3, the count is
    // 5 at cells 1 and 2, and 9 at cell 3.
    std::sort(dated.begin(), dated.end());
    size_t next = 0;
    long openUpTo = 0;
    for (long k = 1; k <= CalCellCount; ++k) {
      const int i = static_cast<int>(k);
      const vb::Date day = CellDate(k);
      while (next < dated.size() && dated[next].first <= day) openUpTo += dated[next++].second;
      const auto it = days.find(StoredText(day));
      const Day d = it == days.end() ? Day{} : it->second;
      ui::PictureBox& cell = picMain[i];
      ui::Label& text = lblDetail.Load(i);
      text.SetContainer(&cell);
      ui::PictureBox& holder = picPCholder.Load(i);
      holder.SetContainer(&cell);
      // Cells narrower than designed (a small screen) keep the figures and
      // the completion bar inside them.
      const int inside = static_cast<int>(cell.ScaleWidth());
      text.SetWidth(std::min(text.Width(), inside - 2 * text.Left()));
      holder.SetWidth(std::min(holder.Width(), inside - 2 * holder.Left()));
      ui::PictureBox& bar = picPCBar.Load(i);
      bar.SetContainer(&holder);
      const long c = (k - 1) % 7;
      const bool noWork = NoWorkDays.size() >= 7 && NoWorkDays[c] == '1';
      if (noWork) ShowDayBand(cell, picNoWork.GetPicture(), core::kCalNoWorkEnd);
      // Drawn after the no-work band, so a day off with an urgent order shows the urgent band.
      if (d.e != 0) ShowDayBand(cell, picUrgent.GetPicture(), core::kCalUrgentEnd);
      if (noWork || d.e != 0) text.SetForeColor(ui::RGB(255, 255, 255));
      // A day without orders shows no figures, not even the running count, though that count still
      // goes on to later days.
      if (d.n == 0) {
        text.SetCaption(" ");
        holder.SetVisible(false);
        bar.SetVisible(false);
      } else {
        // PerComp is a sum over the day's orders: 250 over 3 orders gives 83, cut off and not
        // rounded, so 100 appears only when the average reaches it.
        const long average = static_cast<long>(std::trunc(d.perComp / d.n));
        // The bar begins where the completed share ends: 83 in a holder 1000 wide puts its left
        // edge at 830, and 100 moves it out of the holder altogether.
        bar.SetLeft(static_cast<int>(average / 100.0 * holder.Width()));
        holder.SetVisible(true);
        bar.SetVisible(true);
        const std::string crlf = "\r\n";
        // EstTime and CmpMin are summed in minutes, so 90 shows as 1.50 hours.
        text.SetCaption(std::to_string(d.n) + " Due" + crlf + std::to_string(d.e) + " Emergency" +
                        crlf + std::to_string(openUpTo) + " Total WO's Open" + crlf +
                        std::to_string(average) + "% Complete" + crlf + crlf +
                        vb::Format(vb::Variant(d.est / 60.0), "##0.00") + " Hours (Est) " + crlf +
                        vb::Format(vb::Variant(d.act / 60.0), "##0.00") + " Hours (Act)");
        total += d.n;
      }
      text.SetVisible(true);
    }
  });
  Step(p, [&] { lblWOCount.SetCaption(std::to_string(total)); });
  Step(p, [&] { FinishCells(); });
}

// Reads the orders into rows, sorts them by day and turns them into entries of bars_. Controls are
// made just for the bars in view, by ShowVisibleBars, so a long list costs little to draw.
void frmCalSched::DrawWorkOrderView() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  Step(p, [&] { SetCaption("Visual Scheduler - Work Order View"); });
  const calendar::Geometry& g = p.Get<calendar::Geometry>();
  // A data path other than the live one means that the forecast copy is on show.
  const bool forecastShown = CalDataPath != calendar::LiveDataPath(p);
  const std::string urgent = vb::UCase(s.PriorityName1), high = vb::UCase(s.PriorityName2),
                    rest = vb::UCase(s.PriorityName3), low = vb::UCase(s.PriorityName4);
  // A month of a large site's orders takes tenths of a second to read and
  // lay out: long work, so that the windows answer meanwhile. Cancelled, the
  // view shows its days without bars.
  std::optional<ui::BusyWork> busy;
  busy.emplace(p.Driver(), "Visual Scheduler",
               [] { return std::string("Drawing the work orders..."); });
  busy->SetReading(core::ReadingWords);
  try {
    if (CalDrawn == 1) ClearControls();
    core::Retry(p, kBarsFailure, [&] {
      // As in the summary view, a repeated attempt must not add to the cells and bars of the one
      // before.
      ClearControls();
      picMaster.SetVisible(false);
      picDelete.SetVisible(CanDeleteWO);
      cmdFieldChooser.SetEnabled(Option2.Value());
      cmdSearch.SetEnabled(true);
      p.Get<calendar::Geometry>().CalColumns = 7;
      LayoutCells();
      // While a forecast shows, the live numbers tell live bars from forecast
      // ones; a failed read makes every bar a forecast bar.
      std::set<std::string> live;
      // Without a forecast there is nothing to tell apart, so the numbers count as known and no
      // bar is marked. With one, this turns true after the last row, so a read that breaks off
      // halfway does not count.
      bool liveKnown = !forecastShown;
      if (forecastShown) {
        core::Guard(p, [&] {
          jet::Database db(calendar::LiveDataPath(p), p.DbPassword());
          jet::Recordset rs = db.OpenRecordset("Select WONum from OpenWO");
          for (; !rs.Eof(); rs.MoveNext()) live.insert(vb::UCase(Field(rs, "WONum")));
          liveKnown = true;
        });
      }
      // The one loop fills the lookup from date text to cell, the parameters and the marks of the
      // IN list, so these agree in number. The filter's values follow, as its text does in the
      // statement.
      std::unordered_map<std::string, long> cellOf;
      jet::Params params;
      std::string in;
      for (long k = 1; k <= CalCellCount; ++k) {
        const std::string text = StoredText(CellDate(k));
        cellOf[text] = k;
        params.emplace_back(text);
        in += in.empty() ? "?" : ", ?";
      }
      params.insert(params.end(), CalFilterClause.params.begin(), CalFilterClause.params.end());
      jet::Database db(CalDataPath, p.DbPassword());
      jet::Recordset rs = db.OpenRecordset(
          "SELECT WONum, DueOn, TaskDesc, RoutItem, TaskType, PerComp, RoutNum, TaskNum, Project, "
          "Resp, Class, AssignTo, Contractor, EstTime, ScheduleDate, Priority from OpenWO where "
          "ReqApproval = '0' and DueOn in (" +
              in + ")" + CalFilterClause.sql,
          params);
      // The rows of each day in table order, the days in grid order.
      struct Row {
        long cell;
        std::string wo, caption, tip, priority;
      };
      std::vector<Row> rows;
      for (; !rs.Eof(); rs.MoveNext()) {
        const auto it = cellOf.find(core::FieldText(rs["DueOn"]));
        // The lookup compares the text exactly, so a row whose due date is written otherwise than
        // StoredText has no cell and is left out.
        if (it == cellOf.end()) continue;
        rows.push_back({it->second, Field(rs, "WONum"), BarCaption(BarLabelFormat, rs),
                        Field(rs, "WONum") + " - " + Field(rs, "TaskDesc") + " - " +
                            Field(rs, "RoutItem") + " - " + Field(rs, "TaskType"),
                        Field(rs, "Priority")});
      }
      rs.Close();
      db.Close();
      // The stable sort brings each day's rows together without disturbing their table order,
      // which the stacking below and RestackDay both follow.
      std::stable_sort(rows.begin(), rows.end(),
                       [](const Row& a, const Row& b) { return a.cell < b.cell; });
      long n = 0, lastCell = 0, offset = 0;
      bars_.reserve(rows.size());
      for (Row& r : rows) {
        // Rows of one cell are adjacent, so a change of cell means a new day and starts the stack
        // again. With CalBarTop 100 and CalBarPitch 200, two orders on one day get 300 and 500,
        // and the next day starts at 300.
        if (r.cell != lastCell) {
          lastCell = r.cell;
          offset = g.CalBarTop;
        }
        ++n;
        offset += g.CalBarPitch;
        Bar b;
        b.cell = b.captionCell = r.cell;
        // A number missing from the live file marks the bar as forecast, which also bars it from
        // dragging to another day and from deletion.
        b.forecast = !liveKnown || (forecastShown && !live.count(vb::UCase(r.wo)));
        b.top = offset;
        const std::string priority = vb::UCase(r.priority);
        // The forecast colour goes before the priority. If two priority names are the same, the
        // earlier test wins; a priority that matches none leaves the colour unset, and LoadBar
        // then keeps the picture the control was loaded with.
        if (b.forecast) {
          b.colour = &picColorForecast;
        } else if (priority == urgent) {
          b.colour = &picColorUrgent;
          b.whiteText = true;
        } else if (priority == high) {
          b.colour = &picColorHigh;
        } else if (priority == rest) {
          b.colour = &picColorRest;
        } else if (priority == low) {
          b.colour = &picColorLow;
        }
        b.wo = std::move(r.wo);
        b.caption = std::move(r.caption);
        b.tip = std::move(r.tip);
        bars_.push_back(std::move(b));
      }
      ShowVisibleBars();
      lblWOCount.SetCaption(std::to_string(n));
    });
  } catch (const vb::Cancelled&) {
    // The long work ends before the grid is laid out again, because LayoutCells ticks as well and
    // should no longer do so on behalf of the cancelled work.
    busy.reset();
    Step(p, [&] {
      ClearControls();
      LayoutCells();
      lblWOCount.SetCaption("0");
    });
  }
  Step(p, [&] { FinishCells(); });
}

bool frmCalSched::IsForecastBar(long bar) const {
  return bar >= 1 && bar <= BarCount() && bars_[bar - 1].forecast;
}

long frmCalSched::BarCell(long bar) const {
  // Cells count from 1, so 0 stands for no such bar.
  return bar >= 1 && bar <= BarCount() ? bars_[bar - 1].cell : 0;
}

const std::string& frmCalSched::BarWONum(long bar) const {
  // The empty text is static because the method returns a reference, which must outlive the call.
  static const std::string none;
  return bar >= 1 && bar <= BarCount() ? bars_[bar - 1].wo : none;
}

const std::string& frmCalSched::BarText(long bar) const {
  static const std::string none;
  return bar >= 1 && bar <= BarCount() ? bars_[bar - 1].caption : none;
}

// A bar counts as in view when it starts above its cell's foot and the cell overlaps the window.
// The scroller's top is negative once scrolled: a cell 2000 high at 0 with the scroller at -2500
// ends at -500 and is out of view.
bool frmCalSched::BarCanBeSeen(const Bar& bar) const {
  const calendar::Geometry& g = p_.Get<calendar::Geometry>();
  if (bar.top >= g.CalCellHeight || !picMain.Exists(static_cast<int>(bar.cell))) return false;
  const ui::PictureBox& cell = picMain[static_cast<int>(bar.cell)];
  const long top = cell.Top() + picScroller[0].Top();
  return top < picMaster.Height() && top + cell.Height() > 0;
}

// Does nothing for a bar that already has its controls, so it can be called again after a scroll
// or a move. Position, text and colour come from bars_, which is why moves must be recorded there
// first.
void frmCalSched::LoadBar(long n) {
  const int i = static_cast<int>(n);
  if (n < 1 || n > BarCount() || picWOBg.Exists(i)) return;
  const Bar& b = bars_[n - 1];
  const calendar::Geometry& g = p_.Get<calendar::Geometry>();
  ui::PictureBox& bg = picWOBg.Load(i);
  ui::Label& caption = lblWODesc.Load(i);
  caption.SetContainer(&bg);
  if (b.colour) bg.SetPicture(b.colour->GetPicture());
  if (b.whiteText) caption.SetForeColor(ui::RGB(255, 255, 255));
  bg.SetContainer(&picMain[static_cast<int>(b.cell)]);
  bg.Move(static_cast<int>(g.CalBarLeft), static_cast<int>(b.top),
          static_cast<int>(g.CalCellWidth + 40), bg.Height());
  bg.SetVisible(true);
  caption.SetFontSize(g.CalBarFontSize);
  // One line of the caption shows (its tooltip names the order): a caption
  // that wraps keeps its second line out of sight instead of showing half
  // of it.
  const int line = static_cast<int>(p_.Driver().TextHeight(caption.GetFont()));
  caption.SetHeight(std::min(caption.Height(), line));
  caption.SetVisible(true);
  bg.SetTag(std::to_string(b.cell) + "|" + std::to_string(n));
  caption.SetCaption(b.caption);
  caption.SetToolTipText(b.tip);
  // The mouse, drop and trash handlers take the order number from this tag, not from the caption,
  // whose content depends on the chosen format.
  caption.SetTag(b.wo);
}

void frmCalSched::ShowVisibleBars() {
  for (long n = 1; n <= BarCount(); ++n) {
    if (!BarCanBeSeen(bars_[n - 1])) continue;
    LoadBar(n);
    jet::TickLongWork();  // a drawing that runs as long work answers between bars
  }
}

long frmCalSched::CaptionCell(long bar) const {
  return bar >= 1 && bar <= BarCount() ? bars_[bar - 1].captionCell : 0;
}

void frmCalSched::StopBlink() {
  Step(p_, [&] { Timer3.SetEnabled(false); });
  if (FoundBarIndex > 0 && picWOBg.Exists(static_cast<int>(FoundBarIndex))) {
    // Blinking may stop while the bar is hidden, so it is made visible again.
    Step(p_, [&] { picWOBg[static_cast<int>(FoundBarIndex)].SetVisible(true); });
  }
}

void frmCalSched::Timer3_Timer() {
  if (FoundBarIndex <= 0 || !picWOBg.Exists(static_cast<int>(FoundBarIndex))) return;
  ui::PictureBox& bar = picWOBg[static_cast<int>(FoundBarIndex)];
  Step(p_, [&] { bar.SetVisible(!bar.Visible()); });
}

void frmCalSched::lblWODesc_MouseMove(int index) {
  if (index == FoundBarIndex && Timer3.Enabled()) StopBlink();
}

// Compares numbers, not texts, so "00123" finds order 123. An entry without a leading number, or
// with the value 0, ends the search without a message. The first match in bar order is taken.
void frmCalSched::cmdSearch_Click() {
  core::Program& p = p_;
  StopBlink();
  Step(p, [&] { p.Form<frmWOSearch>().Show(ui::vbModal, *this); });
  const std::string text = vb::Trim(p.Get<queue::SearchAnswer>().SearchText);
  if (text.empty() || vb::Val(text) == 0) return;
  const double wanted = vb::Val(text);
  for (long n = 1; n <= BarCount(); ++n) {
    if (vb::Val(bars_[n - 1].wo) == wanted) {
      // An order out of view may have no controls yet, and Timer3_Timer leaves a bar without them
      // alone, so they are loaded before the blinking starts.
      Step(p, [&] { LoadBar(n); });
      FoundBarIndex = n;
      Step(p, [&] { Timer3.SetEnabled(true); });
      return;
    }
  }
  Step(p, [&] {
    p.Driver().MsgBox("Could not locate work order #" + text + ".", ui::vbInformation,
                      "No Work Order");
  });
}

void frmCalSched::cmdFieldChooser_Click() {
  ui::OptionButton* options[] = {&optView1, &optView2, &optView3, &optView4,  &optView5, &optView6,
                                 &optView7, &optView8, &optView9, &optView10, &optView11};
  // A format outside 1 to 11 selects the nearest option instead of reaching past the array.
  const int f = std::clamp(BarLabelFormat, 1, 11);
  Step(p_, [&] { options[f - 1]->SetValue(true); });
  // Escape now closes the panel and not the calendar; CloseDisplayPanel gives the key back to
  // cmdCloseCalendar.
  Step(p_, [&] { cmdCloseViewOptions.SetCancel(true); });
  Step(p_, [&] { cmdShowFilterOptions.SetEnabled(false); });
  Step(p_, [&] { picDisplays.SetVisible(true); });
  Step(p_, [&] { optView1.SetFocus(); });
}

void frmCalSched::ApplyViewOption() {
  ui::OptionButton* options[] = {&optView1, &optView2, &optView3, &optView4,  &optView5, &optView6,
                                 &optView7, &optView8, &optView9, &optView10, &optView11};
  for (int f = 0; f < 11; ++f) {
    // The format must be stored before the redraw, since the captions are built from it while the
    // rows are read. The options are in format order, so the third one gives 3.
    if (options[f]->Value()) BarLabelFormat = f + 1;
  }
  // Choosing an option that is already chosen would change nothing, so the redraw is called
  // directly when the work-order view is on. Otherwise the view is switched by choosing Option2.
  if (Option2.Value()) {
    RedrawWithWait(picWait);
  } else {
    Step(p_, [&] { Option2.SetValue(true); });
  }
  CloseDisplayPanel();
}

void frmCalSched::cmdCloseViewOptions_Click() {
  CloseDisplayPanel();
}

void frmCalSched::CloseDisplayPanel() {
  Step(p_, [&] { cmdShowFilterOptions.SetEnabled(true); });
  Step(p_, [&] { picDisplays.SetVisible(false); });
  Step(p_, [&] { cmdCloseCalendar.SetCancel(true); });
}
