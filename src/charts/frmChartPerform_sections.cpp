// The Item Analyzer's sections: routines, history snapshot, histograms,
// summary counts and breakdown, each filled from its read under its own
// failure code, and the enlarged histogram.
#include <optional>

#include "charts/frmChartPerform.h"
#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "generation/forecast.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr ui::Color kHeader = ui::RGB(0, 0, 100);
using ui::kBlack;
using ui::kRed;
using ui::kWhite;

// One grid column. The numeric flag right-aligns the header cell only, so each section has to
// align its own data cells below it.
struct Column {
  const char* title;
  int width;
  bool numeric;
};

// The SetCell... calls take no row or column and act on the current cell, so a cell has to be made
// current here before it is coloured, aligned or given a picture. SetTextMatrix takes its own
// coordinates and does not need this.
void At(ui::FlexGrid& g, long r, long c) {
  g.SetRow(r);
  g.SetCol(c);
}

// Clears the grid down to its header row in the section's columns.
void Header(ui::FlexGrid& g, const std::vector<Column>& cols) {
  g.Clear();
  g.ClearFormatting();
  g.SetFixedCols(0);
  // Only row 0 is left, so data always starts at row 1 and entry i of a section's result belongs
  // in row i + 1. A section that stops for an empty item key shows just these titles.
  g.SetRows(1);
  g.SetCols(static_cast<long>(cols.size()));
  g.SetFixedRows(1);
  for (size_t i = 0; i < cols.size(); ++i) {
    const long c = static_cast<long>(i);
    g.SetColWidth(c, cols[i].width);
    g.SetTextMatrix(0, c, cols[i].title);
    At(g, 0, c);
    g.SetCellBackColor(kHeader);
    g.SetCellForeColor(kWhite);
    if (cols[i].numeric) g.SetCellAlignment(ui::flexAlignRightCenter);
  }
}

// Ends a section by showing the grid that was hidden while it was filled. It then puts the current
// cell back on the header, because the formatting left it on the last cell touched.
void ShowOnHeader(core::Program& p, ui::FlexGrid& g) {
  core::Guard(p, [&] { g.SetVisible(true); });
  core::Guard(p, [&] {
    g.SetRow(0);
    g.SetCol(0);
  });
}

// The two column sets must stay at five columns each, because the code below fills columns 2 to 4
// for either one. Their widths both add up to 7130, so switching Check1 leaves the table as wide
// as before; a change to one column should be balanced by another.
const std::vector<Column> kRoutinesPlain{{"Routine #", 900, false},
                                         {"Task Description", 2330, false},
                                         {"Last Completed", 1300, true},
                                         {"Open Due", 1300, true},
                                         {"Next Scheduled", 1300, true}};
const std::vector<Column> kRoutinesMetrics{{"Routine #", 900, false},
                                           {"Task Description", 3130, false},
                                           {"# Gen / In Hist", 1100, true},
                                           {"On-Time %", 900, true},
                                           {"% of Sched", 1100, true}};

}  // namespace

// Fills MF1 in stages: first the routines with placeholders, then either the metrics or the dates,
// and last the forecast column. Only the plain view reaches the forecasts, and only there does the
// method let other events run, which is why it needs the number of its own compile.
void frmChartPerform::CompileRoutines(long compile) {
  static constexpr core::Failure kFail{"PV407", "Retrieval Error",
                                       "Could not retrieve data from database."};
  core::Program& p = p_;
  // A copy of the shared flag, not the member: the window may be gone once events have run, and
  // then no member may be read. The copy keeps the flag itself readable.
  const std::shared_ptr<bool> alive = alive_;
  const bool metrics = Check1.Value() == ui::vbChecked;
  const charts::ItemRef item = Item();
  core::Guard(p, [&] { Header(MF1, metrics ? kRoutinesMetrics : kRoutinesPlain); });
  if (item.key.empty()) return;
  core::Guard(p, [&] { MF1.SetVisible(false); });
  std::vector<charts::ItemRoutine> routines;
  const bool read = core::Retry(p, kFail, [&] {
    routines = charts::ReadItemRoutines(p, item);
    MF1.SetRows(static_cast<long>(routines.size()) + 1);
    for (size_t i = 0; i < routines.size(); ++i) {
      const long r = static_cast<long>(i) + 1;
      MF1.SetTextMatrix(r, 0, routines[i].routNum);
      MF1.SetTextMatrix(r, 1, routines[i].taskDesc);
      for (long c = 2; c <= 4; ++c) {
        // Text shown until a later stage overwrites it. In the plain view columns 2 and 3 are
        // replaced by the dates, while column 4 keeps "Retrieving..." until the forecasts are in.
        // In the metrics view column 4 starts as "---".
        MF1.SetTextMatrix(r, c, metrics ? (c == 4 ? "---" : "") : "Retrieving...");
        At(MF1, r, c);
        MF1.SetCellAlignment(ui::flexAlignRightCenter);
      }
    }
  });
  // With no rows to complete, the later reads are skipped, but the grid was hidden above and has
  // to be shown again before leaving.
  if (!read || routines.empty()) return ShowOnHeader(p, MF1);

  if (metrics) {
    core::Retry(p, kFail, [&] {
      const std::vector<charts::RoutineMetrics> m = charts::ReadRoutineMetrics(p, item, routines);
      // Rows are matched by position alone: entry i of the metrics goes beside routine i, so the
      // read must answer in the order of the routines it was given.
      for (size_t i = 0; i < m.size(); ++i) {
        const long r = static_cast<long>(i) + 1;
        MF1.SetTextMatrix(r, 2, m[i].generated);
        MF1.SetTextMatrix(r, 3, m[i].onTime);
        MF1.SetTextMatrix(r, 4, m[i].share);
      }
    });
    return ShowOnHeader(p, MF1);
  }

  core::Retry(p, kFail, [&] {
    const std::vector<charts::RoutineDates> d = charts::ReadRoutineDates(p, item, routines);
    // The serial is cut to a whole day so that work due today does not count as overdue. With
    // today at 45000, a due date of 44999 turns red, while 45000 stays yellow.
    const double today = static_cast<double>(static_cast<long>(vb::Today().serial));
    for (size_t i = 0; i < d.size(); ++i) {
      const long r = static_cast<long>(i) + 1;
      MF1.SetTextMatrix(
          r, 2,
          d[i].lastCompleted.empty() ? "No History" : core::ShownStoredDate(p, d[i].lastCompleted));
      At(MF1, r, 3);
      // Leaves the cell uncoloured; the red and yellow below are for routines that have an open
      // order.
      if (!d[i].hasOpen) {
        MF1.SetTextMatrix(r, 3, "No Open WO's");
        continue;
      }
      MF1.SetTextMatrix(r, 3, core::ShownStoredDate(p, d[i].openDue));
      const std::optional<vb::Date> due = core::StoredDate(d[i].openDue);
      // A stored due date that cannot be read as a date fails this test too, and so gets the
      // yellow of an order that is not overdue.
      if (due && due->serial < today) {
        MF1.SetCellBackColor(kRed);
        MF1.SetCellForeColor(kWhite);
        MF1.SetCellFontBold(true);
      } else {
        MF1.SetCellBackColor(ui::RGB(255, 255, 0));
      }
    }
  });
  // The grid is shown before the forecasts start, so the dates can be read while the last column
  // is still waiting.
  ShowOnHeader(p, MF1);

  // The forecasts, all routines in one run; the window stays usable while
  // it lasts, and a newer compile or the closing drops its answers.
  const charts::ItemAnalyzerForecast& f = p.Get<charts::ItemAnalyzerForecast>();
  core::Guard(p, [&] { p.Driver().DoEvents(); });
  // Events have just run, so the item may have changed or the window closed. The flag must be
  // tested first, because Stale reads members of the window. The same holds for the second test
  // after the forecast.
  if (!*alive || Stale(compile)) return;
  std::vector<std::string> numbers;
  for (const charts::ItemRoutine& r : routines) numbers.push_back(r.routNum);
  std::vector<std::string> answers(numbers.size());
  core::Guard(p, [&] {
    answers = f.nextDues ? f.nextDues(p, numbers) : generation::ForecastNextDues(p, numbers);
  });
  // The loop below reads one answer for each routine, so a short or absent result is padded with
  // empty strings. With three routines and two answers, the third cell goes blank instead of being
  // read past the end.
  answers.resize(numbers.size());
  core::Guard(p, [&] { p.Driver().DoEvents(); });
  if (!*alive || Stale(compile)) return;
  for (size_t i = 0; i < routines.size(); ++i) {
    const std::string& answer = answers[i];
    const long r = static_cast<long>(i) + 1;
    std::string shown = answer;
    ui::Color fore = kBlack;
    // An answer other than the two marks is shown as it came, in black.
    if (answer == "X") {
      shown = "Unknown";
      fore = kRed;
    } else if (answer == "*") {
      shown = ">365 Days";
      fore = ui::RGB(200, 0, 0);
      // The reason for finding no date replaces ">365 Days" where one is known. A cascade routine
      // is tested before a meter type, so a routine with both shows the cascade: with cascRoutine
      // "12" the cell reads "Casc:12" in blue.
      if (!routines[i].cascRoutine.empty()) {
        shown = "Casc:" + routines[i].cascRoutine;
        fore = ui::RGB(0, 0, 200);
      } else if (!routines[i].metType.empty()) {
        shown = "Meter-based";
        fore = ui::RGB(0, 0, 200);
      }
    }
    core::Guard(p, [&] {
      MF1.SetTextMatrix(r, 4, shown);
      At(MF1, r, 4);
      MF1.SetCellForeColor(fore);
    });
  }
  core::Guard(p, [&] {
    MF1.SetRow(0);
    MF1.SetCol(0);
  });
}

// Fills MF2 and, in the same pass over the rows, counts how each one met its schedule. The three
// percentages are worked out from those counts afterwards, so they describe exactly the rows
// listed and not the item's whole history.
void frmChartPerform::CompileSnapshot() {
  static constexpr core::Failure kFail{"PV405", "Retrieval Error",
                                       "Could not retrieve data from database."};
  core::Program& p = p_;
  // The same variance goes into the caption and into the classing of each row, so the heading
  // states the limit that the colours follow.
  const long variance = p.Get<core::Settings>().OnTimeVar;
  core::Guard(p, [&] {
    Label7.SetCaption("Work Order History Snapshot: (Last 30 Work Orders - On-Time Variance +" +
                      std::to_string(variance) + " Days)");
  });
  core::Guard(p, [&] {
    Header(MF2, {{"WO #", 900, false},
                 {"Task Description", 3020, false},
                 {"Created On", 920, true},
                 {"Due On", 920, true},
                 {"Closed On", 920, true},
                 {"Delta", 500, true}});
  });
  const charts::ItemRef item = Item();
  if (item.key.empty()) return;
  core::Guard(p, [&] { MF2.SetVisible(false); });
  charts::SnapshotShares shares;
  core::Retry(p, kFail, [&] {
    const std::vector<charts::SnapshotRow> rows = charts::ReadSnapshot(p, item);
    // The counts restart with each run of this body; otherwise a retry after a partial fill would
    // count the same rows twice.
    shares = {};
    MF2.SetRows(static_cast<long>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
      const charts::SnapshotRow& s = rows[i];
      const long r = static_cast<long>(i) + 1;
      // The leading spaces keep the number clear of the picture set in the same cell. The
      // description of an "N/A" row is indented for the same reason.
      MF2.SetTextMatrix(r, 0, "     " + s.woNum);
      At(MF2, r, 0);
      MF2.SetCellPicture(s.closeType == "0" ? picClose.GetPicture() : picSkip.GetPicture());
      if (s.routNum == "N/A") {
        MF2.SetTextMatrix(r, 1, "      " + s.taskDesc);
        At(MF2, r, 1);
        MF2.SetCellPicture(picWR.GetPicture());
      } else {
        MF2.SetTextMatrix(r, 1, s.taskDesc);
      }
      // In column order: column c takes entry c - 2, so column 2 shows generatedOn, column 3 dueOn
      // and column 4 closeDate.
      const std::string* dates[] = {&s.generatedOn, &s.dueOn, &s.closeDate};
      for (long c = 2; c <= 4; ++c) {
        MF2.SetTextMatrix(r, c, core::ShownStoredDate(p, *dates[c - 2]));
        At(MF2, r, c);
        MF2.SetCellAlignment(ui::flexAlignRightCenter);
      }
      std::string delta;
      // Only a positive delta needs its sign added: 3 becomes "+3", 0 stays "0" and -2 is already
      // "-2". A row without a delta keeps an empty cell.
      if (s.delta) delta = (*s.delta > 0 ? "+" : "") + std::to_string(*s.delta);
      MF2.SetTextMatrix(r, 5, delta);
      At(MF2, r, 5);
      MF2.SetCellFontBold(true);
      switch (charts::ClassOfDelta(s.delta, variance)) {
        case charts::DeltaClass::kMet:
          ++shares.met;
          MF2.SetCellBackColor(ui::RGB(0, 200, 0));
          break;
        case charts::DeltaClass::kWithin:
          ++shares.within;
          MF2.SetCellBackColor(ui::RGB(55, 255, 0));
          break;
        case charts::DeltaClass::kLate:
          ++shares.late;
          MF2.SetCellBackColor(kRed);
          MF2.SetCellForeColor(kWhite);
          break;
      }
      // Counted outside the switch, so a row that falls in none of the three cases still belongs
      // to the total, and the shares then add up to less than 100%.
      ++shares.rows;
    }
  });
  // The test for no rows avoids a division by zero. The format multiplies by 100 itself, so the
  // plain fraction is passed: 18 of 30 rows is 0.6 and shows as "60.0%".
  const auto share = [&](int n) {
    return shares.rows == 0 ? std::string("N/A")
                            : vb::Format(vb::Variant(static_cast<double>(n) / shares.rows), "0.0%");
  };
  core::Guard(p, [&] { Label24.SetCaption(share(shares.met)); });
  // This share is cumulative: it includes the rows already counted in Label24. With 18 met and 6
  // within the variance out of 30, it shows "80.0%".
  core::Guard(p, [&] { Label25.SetCaption(share(shares.met + shares.within)); });
  core::Guard(p, [&] { Label26.SetCaption(share(shares.late)); });
  ShowOnHeader(p, MF2);
}

// Fills the three charts from the same list of months. There is no early return for an empty item
// key here, so ReadHistograms is called with that item as well.
void frmChartPerform::CompileHistograms() {
  static constexpr core::Failure kFails[] = {
      {"PV402", "Retrieval Error", "Could not retrieve data from database."},
      {"PV403", "Retrieval Error", "Could not retrieve data from database."},
      {"PV404", "Retrieval Error", "Could not retrieve data from database."}};
  core::Program& p = p_;
  const charts::ItemRef item = Item();
  ui::Chart* charts[] = {&cht1, &cht2, &CHT3};
  // One read serves the three charts; a chart whose turn finds it missing
  // reads again under its own code.
  std::optional<std::vector<charts::MonthTotals>> months;
  for (int i = 0; i < 3; ++i) {
    ui::Chart& c = *charts[i];
    core::Guard(p, [&] {
      // Emptied before the read, so a chart whose read fails does not go on showing the previous
      // item's bars.
      c.SetVisible(true);
      c.SetRowCount(0);
    });
    core::Retry(p, kFails[i], [&] {
      if (!months) months = charts::ReadHistograms(p, item);
      c.SetColumnCount(1);
      c.SetRowCount(static_cast<int>(months->size()));
      for (size_t m = 0; m < months->size(); ++m) {
        const charts::MonthTotals& t = (*months)[m];
        // Chart rows and columns count from 1 and the list from 0, so months entry 0 becomes row
        // 1.
        const int r = static_cast<int>(m) + 1;
        const double v = i == 0 ? t.downtime : i == 1 ? t.worked : static_cast<double>(t.orders);
        c.SetValue(r, 1, v);
        c.SetRowLabelAt(r, t.month);
      }
      c.SetAllowSelections(false);
      c.SetAllowSeriesSelection(false);
    });
  }
}

void frmChartPerform::CompileSummary() {
  static constexpr core::Failure kFail{"PV401", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Program& p = p_;
  ui::Label* values[] = {&Label14, &Label20, &Label13, &Label12, &Label18, &Label17};
  // The old figures are blanked and the window repainted before the reads, so that the previous
  // item's counts are not taken for the new one's while they run. With an empty key the labels
  // simply stay blank.
  for (ui::Label* l : values) core::Guard(p, [&] { l->SetCaption(""); });
  core::Guard(p, [&] { Refresh(); });
  const charts::ItemRef item = Item();
  if (item.key.empty()) return;
  core::Retry(p, kFail, [&] {
    const charts::ItemCounts c = charts::ReadItemCounts(p, item);
    Label14.SetCaption(c.closed);
    Label20.SetCaption(c.skipped);
    Label13.SetCaption(c.open);
    Label12.SetCaption(c.timespan);
    Label18.SetCaption(c.tasks);
  });
  // Read apart from the counts, so that either part can be filled without the other. Both report
  // under the same code.
  core::Retry(p, kFail, [&] {
    const charts::Operational o = charts::ReadOperational(p, item);
    // The text colour comes with the fill of Shape7 and goes to the value and to its caption,
    // Label19, so both stay legible on that fill.
    const ui::Color text = o.white ? kWhite : kBlack;
    Label17.SetCaption(o.value);
    Label17.SetForeColor(text);
    Caption[5].SetForeColor(text);
    Shape7.SetFillColor(o.shape);
  });
}

void frmChartPerform::CompileBreakdown() {
  static constexpr core::Failure kFail{"PV406", "Retrieval Error",
                                       "Could not retrieve data from database."};
  core::Program& p = p_;
  // Option1 is not read: workload is what remains when none of the other three is chosen.
  const charts::Breakdown kind = Option2.Value()   ? charts::Breakdown::kFailureMode
                                 : Option3.Value() ? charts::Breakdown::kRootCause
                                 : Option4.Value() ? charts::Breakdown::kClosures
                                                   : charts::Breakdown::kWorkload;
  const charts::ItemRef item = Item();
  core::Guard(p, [&] {
    switch (kind) {
      case charts::Breakdown::kWorkload:
        Header(MF3, {{"User", 1600, false},
                     {"# Activity Logs", 1350, true},
                     {"Time Worked", 1350, true},
                     {"Total Downtime", 1350, true}});
        break;
      case charts::Breakdown::kFailureMode:
        Header(MF3, {{"Failure Code", 2960, false},
                     {"Occurrences", 1350, true},
                     {"% of Total", 1300, true}});
        break;
      case charts::Breakdown::kRootCause:
        Header(
            MF3,
            {{"Root Cause", 2960, false}, {"Occurrences", 1350, true}, {"% of Total", 1300, true}});
        break;
      case charts::Breakdown::kClosures:
        Header(MF3, {{"User", 3010, false}, {"# Closed", 1300, true}, {"% Closed", 1300, true}});
        break;
    }
  });
  if (item.key.empty()) return;
  core::Guard(p, [&] { MF3.SetVisible(false); });
  core::Retry(p, kFail, [&] {
    const std::vector<std::vector<std::string>> rows = charts::ReadBreakdown(p, item, kind);
    MF3.SetRows(static_cast<long>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
      const long r = static_cast<long>(i) + 1;
      // Bounded by both the row and the grid: values beyond the titled columns are dropped, and a
      // short row leaves its last cells empty.
      for (size_t c = 0; c < rows[i].size() && c < static_cast<size_t>(MF3.Cols()); ++c) {
        MF3.SetTextMatrix(r, static_cast<long>(c), rows[i][c]);
        if (c > 0) {
          At(MF3, r, static_cast<long>(c));
          MF3.SetCellAlignment(ui::flexAlignRightCenter);
        }
      }
    }
  });
  ShowOnHeader(p, MF3);
}

// Takes 1, 2 or 3 for cht1, cht2 or CHT3. The number is not checked before it indexes the arrays,
// so the caller must keep to that range. Command1_Click undoes each step, and a change to one
// needs its counterpart in the other.
void frmChartPerform::Enlarge(int chart) {
  core::Program& p = p_;
  static constexpr const char* kTitles[] = {"Downtime Histogram", "Time Worked Histogram",
                                            "Work Order Count Histogram"};
  ui::Chart* charts[] = {&cht1, &cht2, &CHT3};
  enlarged_ = chart;
  ui::Chart& c = *charts[chart - 1];
  core::Guard(p, [&] { c.SetTitleText(kTitles[chart - 1]); });
  for (int i = 0; i < 3; ++i)
    if (i != chart - 1) core::Guard(p, [&] { charts[i]->SetVisible(false); });
  for (ui::PictureBox* b : {&Picture2, &Picture4, &Picture5})
    core::Guard(p, [&] { b->SetVisible(false); });
  // The outer panel is moved first, because the inner panel and the chart then take their size
  // from it.
  core::Guard(p, [&] { picLg.Move(0, 1000, Width(), Height() - Label1.Top()); });
  core::Guard(p, [&] { picLgIn.Move(0, 0, picLg.Width(), picLg.Height()); });
  core::Guard(p, [&] { c.Move(0, 0, picLg.Width(), picLg.Height()); });
  core::Guard(p, [&] { Command1.SetVisible(true); });
  core::Guard(p, [&] {
    c.Series(1).SetLabelLocation(ui::VtChLabelLocationTypeOutside).SetLabelFontSize(7);
  });
}

void frmChartPerform::Command1_Click() {
  core::Program& p = p_;
  ui::Chart* charts[] = {&cht1, &cht2, &CHT3};
  // The small charts stand 1920 apart, which is the chart width of 1900 and a gap of 20.
  const int lefts[] = {120, 2040, 3960};
  core::Guard(p, [&] { Command1.SetVisible(false); });
  for (ui::PictureBox* b : {&Picture2, &Picture4, &Picture5})
    core::Guard(p, [&] { b->SetVisible(true); });
  core::Guard(p, [&] { picLg.Move(7680, 2280, 6015, 2775); });
  core::Guard(p, [&] { picLgIn.Move(-120, 480, 6015, 2175); });
  // With no chart enlarged the panels are still put back, but there is no chart to restore.
  if (enlarged_ < 1 || enlarged_ > 3) return;
  ui::Chart& c = *charts[enlarged_ - 1];
  core::Guard(p, [&] { c.SetTitleText(""); });
  core::Guard(p, [&] { c.Move(lefts[enlarged_ - 1], 0, kSmallChartWidth, kSmallChartHeight); });
  for (ui::Chart* other : charts) core::Guard(p, [&] { other->SetVisible(true); });
  core::Guard(p, [&] { c.Series(1).SetLabelLocation(ui::VtChLabelLocationTypeNone); });
  // Cleared last, since the lines above still use it to find the chart and its place.
  enlarged_ = 0;
}
