// The analyses of the predictive window: each chosen item's figures in
// grd1, each asset group's summary in grdGroup, and sorting by a header's
// double-click.
#include <cmath>

#include "core/failure.h"
#include "core/program.h"
#include "core/reading_words.h"
#include "jet/database.h"
#include "predictive/frmPredictive.h"
#include "ui/busy.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// Fill for a row without figures, in the item grid and the group grid alike.
constexpr ui::Color kGrey = ui::RGB(150, 150, 150);
// Marks a predicted date that has already passed.
constexpr ui::Color kPaleYellow = ui::RGB(245, 255, 170);
using ui::kRed;
using ui::kWhite;
// Sets the clickable "View Details" cell apart from the white group row.
constexpr ui::Color kPaleGreen = ui::RGB(240, 244, 164);

// The weekly-detail item after an analysis: equal to no item's text.
const char* const kNoDetailItem = "\u00B7 \u00B7./";

// How often the wait panel repaints, in rows.
constexpr long kRepaintEvery = 64;

// Colours columns col1 to col2 of one row. With flexFillRepeat a single SetCellBackColor reaches
// the whole selection. The style goes back to single so that later cell settings touch one cell
// only. The current cell is left at col1, so callers move it with CellAt before setting anything
// else.
void PaintCells(ui::FlexGrid& g, long row, long col1, long col2, ui::Color color) {
  // Row and Col come before RowSel and ColSel, because setting the current cell collapses the
  // selection to it.
  g.SetRow(row);
  g.SetCol(col1);
  g.SetRowSel(row);
  g.SetColSel(col2);
  g.SetFillStyle(ui::flexFillRepeat);
  g.SetCellBackColor(color);
  g.SetFillStyle(ui::flexFillSingle);
}

void CellAt(ui::FlexGrid& g, long row, long col) {
  g.SetRow(row);
  g.SetCol(col);
}

// Two decimals with thousands separators: 1234.5 gives "1,234.50". Code that reads the cell back
// has to strip the commas.
std::string Num(double v) {
  return vb::Format(vb::Variant(v), "#,##0.00");
}

// Takes a fraction, since the % in the format multiplies by 100: 0.98765 gives "98.765%".
std::string Percent(double v) {
  return vb::Format(vb::Variant(v), "0.000%");
}

// Ends a failed analysis: the report, the wait panel down, the rows so far.
void ReportAnalysisFailure(core::Program& p, const char* code) {
  // Both callers run RecordError first; the box below shows the description from p.Err.
  const std::string title = std::string(code) + " : Retrieval Failure";
  core::WriteHostLog(p, "ERROR: " + title);
  core::Guard(p, [&] {
    p.Driver().MsgBox("A problem occurred during the analysis.\r\n(" + p.Err.Description + ")",
                      ui::vbOKOnly | ui::vbCritical, title);
  });
}

}  // namespace

// Reads the controls as they stand and complains about nothing. With Option2 on, an empty beginOn
// means that BeginDate gave no date; CheckedFilter turns that case away.
predictive::ClosureFilter frmPredictive::CurrentFilter() const {
  predictive::ClosureFilter f;
  for (int i = 0; i < List2.ListCount(); ++i)
    if (List2.Selected(i)) f.taskTypes.push_back(List2.List(i));
  for (int i = 0; i < List3.ListCount(); ++i)
    if (List3.Selected(i)) f.priorities.push_back(List3.List(i));
  f.orJoin = Joiner == " OR ";
  if (Option2.Value()) f.beginOn = BeginDate();
  return f;
}

// Returns the filter, or nothing once the user has been told what is missing. The checks stop at
// the first gap, so one message shows at a time. The analyses treat nothing as finished and return
// true, not as a cancelled read.
std::optional<predictive::ClosureFilter> frmPredictive::CheckedFilter() {
  core::Program& p = p_;
  predictive::ClosureFilter f = CurrentFilter();
  if (f.taskTypes.empty()) {
    p.Driver().MsgBox("Please select at least one task type.", ui::vbOKOnly | ui::vbCritical,
                      "Missing Selection");
    core::Guard(p, [&] { List2.SetFocus(); });
    return std::nullopt;
  }
  if (f.priorities.empty()) {
    p.Driver().MsgBox("Please select at least one priority.", ui::vbOKOnly | ui::vbCritical,
                      "Missing Selection");
    core::Guard(p, [&] { List3.SetFocus(); });
    return std::nullopt;
  }
  // Without this check an unusable date would look the same as no begin date at all.
  if (Option2.Value() && !f.beginOn) {
    RefuseBeginDate();
    return std::nullopt;
  }
  return f;
}

// Showing the panel also hides the chart and weekly grid and disables Command3. Taking it down
// hides the panel alone: Command3 stays disabled and the chart stays hidden.
void frmPredictive::WaitPanel(bool shown) {
  if (shown) {
    // Command3_Click shows the loaded weeks again when the row's text equals DetailItem. After a
    // new analysis those weeks may belong to another filter, so no row may match.
    DetailItem = kNoDetailItem;
    m1.SetVisible(false);
    grd2.SetVisible(false);
    picWait.SetVisible(true);
    Command3.SetEnabled(false);
    Command3.SetCaption("Show Data");
    Command3.SetToolTipText("Show Data");
    p_.Driver().DoEvents();
  } else {
    picWait.SetVisible(false);
  }
}

// Fills columns 1 to 8 of a row that already exists and has its item text in column 0. Both
// analyses use it, so a group's members look the same as directly chosen items.
void frmPredictive::WriteItemRow(long r, const predictive::Figures& f) {
  ui::FlexGrid& g = grd1;
  if (!f.hasData) {
    // The cells stay blank as well as grey; Command19_Click leaves out rows whose availability
    // cell is blank.
    PaintCells(g, r, 0, 7, kGrey);
    return;
  }
  g.SetTextMatrix(r, 1, std::to_string(f.N));
  g.SetTextMatrix(r, 2, Num(f.minutes));
  g.SetTextMatrix(r, 3, f.availability ? Percent(*f.availability) : "-");
  g.SetTextMatrix(r, 4, Num(f.mttr));
  g.SetTextMatrix(r, 5, Num(f.mtbf));
  g.SetTextMatrix(r, 6, Num(f.mtbf / WeekHours));
  // The colour and the picture below go to the current cell, so it has to be column 7 in both
  // branches.
  CellAt(g, r, 7);
  if (f.prediction) {
    g.SetTextMatrix(r, 7, vb::Format(vb::Variant(*f.prediction), p_.Flags.DateFmt));
    // Column 8 is the sort key for column 7. 5 March 2024 becomes "20240305", which sorts by date
    // as plain text, whatever order DateFmt uses for display.
    g.SetTextMatrix(r, 8, vb::Format(vb::Variant(*f.prediction), "yyyymmdd"));
    // A prediction for today is not yet overdue and keeps its colour.
    if (f.prediction->serial < vb::Today().serial) g.SetCellBackColor(kPaleYellow);
    // The picture follows the number of closures behind the prediction: up to 4, 5 to 8, 9 to 12,
    // and 13 or more. N = 8 gives Picture11, N = 9 gives Picture12.
    ui::PictureBox& pic = f.N < 5    ? Picture10
                          : f.N < 9  ? Picture11
                          : f.N < 13 ? Picture12
                                     : Picture13;
    g.SetCellPicture(pic.GetPicture());
  } else {
    g.SetTextMatrix(r, 7, "-");
    // "0" sorts ahead of every yyyymmdd key, so items without a prediction stand together at one
    // end.
    g.SetTextMatrix(r, 8, "0");
    g.SetCellPicture(Picture9.GetPicture());
  }
  // A negative MTBF is flagged in the count cell, column 1, not in the MTBF cell itself.
  if (f.mtbf < 0) {
    CellAt(g, r, 1);
    g.SetCellBackColor(kRed);
  }
}

// The values are matched to the fields of ShownBefore by position, so a field added or moved there
// must be added or moved here too.
frmPredictive::ShownBefore frmPredictive::Shown() const {
  return {Picture15.Visible(),    Command17.Visible(), grdGroup.Visible(), Picture14.Visible(),
          grd1.Visible(),         m1.Visible(),        grd2.Visible(),     picWait.Visible(),
          Command3.Enabled(),     Label10.BackStyle(), Label10.Caption(),  Command3.Caption(),
          Command3.ToolTipText(), DetailItem,          LoadedAssetGroup};
}

// Undoes what a cancelled analysis did to the window. The rows of grd1 need no copy, because
// AnalyzeReliability clears them only after its read has succeeded. The buttons are placed last,
// when the visibility they depend on is back.
void frmPredictive::PutBack(const ShownBefore& b) {
  core::Guard(p_, [&] {
    Picture15.SetVisible(b.averages);
    Command17.SetVisible(b.returnButton);
    grdGroup.SetVisible(b.groupGrid);
    Picture14.SetVisible(b.groupPanel);
    grd1.SetVisible(b.results);
    m1.SetVisible(b.chart);
    grd2.SetVisible(b.weekly);
    picWait.SetVisible(b.wait);
    Command3.SetEnabled(b.showData);
    Command3.SetCaption(b.showDataCaption);
    Command3.SetToolTipText(b.showDataTip);
    Label10.SetBackStyle(b.labelBack);
    Label10.SetCaption(b.label);
  });
  DetailItem = b.detailItem;
  LoadedAssetGroup = b.loadedGroup;
  PlaceResultButtons();
}

// Gives nothing when the user cancelled; any other failure is thrown on to the caller. All ids go
// into one read, so the history is opened once however many items there are.
std::optional<predictive::ClosureSummary> frmPredictive::ReadSummary(
    const predictive::ClosureFilter& filter, const std::vector<std::string>& ids) {
  const std::string items = vb::Format(vb::Variant(static_cast<double>(ids.size())), "#,##0");
  // Declared outside the try block so that the handlers can still ask whether Cancel was pressed.
  ui::BusyWork busy(p_.Driver(), "Predictive Analysis", [&] {
    return "Analyzing " + items + (ids.size() == 1 ? " item..." : " items...");
  });
  busy.SetReading(core::ReadingWords);
  try {
    jet::Database qwoc = p_.OpenData(core::kQWoc);
    predictive::ClosureSummary summary = predictive::ReadClosureSummary(qwoc, filter, ids);
    // A cancel need not arrive as an exception: the read may have returned normally, and its
    // result is then dropped.
    if (busy.Cancelled()) return std::nullopt;
    return summary;
  } catch (const vb::Cancelled&) {
    return std::nullopt;
  } catch (...) {
    // An error that follows a cancel counts as the cancel, so the user gets no failure message for
    // it.
    if (busy.Cancelled()) return std::nullopt;
    throw;
  }
}

// Returns false only when the read was cancelled; a refused filter or a reported failure returns
// true. An empty groupMarker analyses the selection in List1, any other text the group on the
// current row of grdGroup.
bool frmPredictive::AnalyzeReliability(const std::string& groupMarker) {
  core::Program& p = p_;
  Label10.SetBackStyle(0);
  Label10.SetCaption("Results:");
  if (groupMarker.empty() && Combo1.Text() == "* GROUPS") return AnalyzeAssetGroups();
  grdGroup.SetVisible(false);
  Picture14.SetVisible(false);
  const std::optional<predictive::ClosureFilter> filter = CheckedFilter();
  if (!filter) return true;

  // The rows of the last analysis stay until the new one has read the
  // history: a cancelled read shows them again.
  grd1.SetVisible(false);
  std::vector<std::string> entries;
  if (groupMarker.empty()) {
    for (int i = 0; i < List1.ListCount(); ++i)
      if (List1.Selected(i)) entries.push_back(List1.List(i));
  } else {
    // The group is taken from the current row, so that row must not move between the click and
    // this point.
    const std::string group = vb::Trim(grdGroup.TextMatrix(grdGroup.Row(), 0));
    Label10.SetBackStyle(1);
    Label10.SetCaption("Results: " + group);
    LoadAssetGroupItems(group);
    for (int i = 0; i < lstHidden.ListCount(); ++i)
      if (lstHidden.Selected(i)) entries.push_back(lstHidden.List(i));
  }
  // One more than the number of entries keeps the maximum above zero for an empty list. Three
  // entries give a maximum of 4 and values 1 to 3.
  pb1.SetMax(static_cast<double>(entries.size()) + 1);
  WaitPanel(true);

  try {
    std::vector<std::string> ids;
    ids.reserve(entries.size());
    // ids[i] belongs to entries[i]; the loop below relies on the two lists staying in step.
    for (const std::string& e : entries) ids.push_back(predictive::EntryId(e));
    const std::optional<predictive::ClosureSummary> read = ReadSummary(*filter, ids);
    // The wait panel is still up and grd1 still hidden here. The caller has to put the window
    // back, as grdGroup_Click does with PutBack.
    if (!read) return false;
    const predictive::ClosureSummary& summary = *read;
    grd1.SetRows(1);
    grd1.SetRedraw(false);
    for (size_t i = 0; i < entries.size(); ++i) {
      pb1.SetValue(static_cast<double>(i + 1));
      if ((i + 1) % kRepaintEvery == 0) p.Driver().DoEvents();
      const long r = grd1.Rows();
      grd1.SetRows(r + 1);
      grd1.SetTextMatrix(r, 0, entries[i]);
      CellAt(grd1, r, 0);
      grd1.SetCellAlignment(ui::flexAlignLeftCenter);
      // An item without an entry in the summary is passed as a null pointer, not skipped, so every
      // chosen item gets its row.
      const auto it = summary.find(predictive::ItemKey(ids[i]));
      WriteItemRow(
          r, predictive::ComputeFigures(it == summary.end() ? nullptr : &it->second, *filter));
    }
  } catch (...) {
    p.RecordError();
    // Redraw was switched off above; unless it is switched on again the grid would not show the
    // rows written so far.
    grd1.SetRedraw(true);
    WaitPanel(false);
    grd1.SetVisible(true);
    ReportAnalysisFailure(p, "PV389");
    return true;
  }
  grd1.SetRedraw(true);
  // With only the heading there is no row 1 to select. Otherwise the first result becomes current,
  // which is the row Command3_Click reads.
  if (grd1.Rows() > 1) {
    grd1.SetRow(1);
    grd1.SetCol(0);
  }
  grd1.SetVisible(true);
  WaitPanel(false);
  return true;
}

// Works out each group's members in grd1, kept hidden as a work area, and adds one row per group
// to grdGroup. Like AnalyzeReliability it returns false only for a cancelled read.
bool frmPredictive::AnalyzeAssetGroups() {
  core::Program& p = p_;
  const std::optional<predictive::ClosureFilter> filter = CheckedFilter();
  if (!filter) return true;
  grdGroup.SetVisible(false);
  Picture14.SetVisible(false);

  std::vector<std::string> groups;
  for (int i = 0; i < List1.ListCount(); ++i)
    if (List1.Selected(i)) groups.push_back(List1.List(i));
  // Every group's members first, so that one pass over the history serves
  // all groups.
  std::vector<std::vector<std::string>> members;
  std::vector<std::string> ids;
  for (const std::string& g : groups) {
    // Each call loads lstHidden for one group, so the selected entries are copied out before the
    // next call.
    LoadAssetGroupItems(g);
    std::vector<std::string>& m = members.emplace_back();
    for (int i = 0; i < lstHidden.ListCount(); ++i) {
      if (!lstHidden.Selected(i)) continue;
      m.push_back(lstHidden.List(i));
      ids.push_back(predictive::EntryId(lstHidden.List(i)));
    }
  }

  try {
    const std::optional<predictive::ClosureSummary> read = ReadSummary(*filter, ids);
    if (!read) return false;
    const predictive::ClosureSummary& summary = *read;
    grdGroup.SetRows(1);
    for (size_t gi = 0; gi < groups.size(); ++gi) {
      const std::vector<std::string>& items = members[gi];
      grd1.SetRows(1);
      grd1.SetVisible(false);
      pb1.SetMax(static_cast<double>(items.size()) + 1);
      WaitPanel(true);
      // Two sets of totals run side by side: the unrounded N, D and T for the pooled MTBF, and the
      // rounded figures for the other columns.
      double sumN = 0, sumD = 0, sumT = 0;
      long shown = 0, occurrences = 0;
      double downtime = 0, availability = 0;  // downtime in minutes
      for (size_t i = 0; i < items.size(); ++i) {
        pb1.SetValue(static_cast<double>(i + 1));
        const long r = grd1.Rows();
        grd1.SetRows(r + 1);
        grd1.SetTextMatrix(r, 0, items[i]);
        CellAt(grd1, r, 0);
        grd1.SetCellAlignment(ui::flexAlignLeftCenter);
        const auto it = summary.find(predictive::ItemKey(predictive::EntryId(items[i])));
        const predictive::Figures f =
            predictive::ComputeFigures(it == summary.end() ? nullptr : &it->second, *filter);
        WriteItemRow(r, f);
        if (!f.hasData) continue;
        sumN += static_cast<double>(f.N);
        sumD += f.D;
        sumT += f.T;
        // The group row adds the members' figures as the grid shows them.
        ++shown;
        occurrences += f.N;
        // Rounded to the places the cells show: minutes to two decimals (10.006 becomes 10.01),
        // availability to five, which is three decimals of a percentage.
        downtime += std::round(f.minutes * 100) / 100;
        if (f.availability) availability += std::round(*f.availability * 100000) / 100000;
      }
      const long r = grdGroup.Rows();
      grdGroup.SetRows(r + 1);
      grdGroup.SetTextMatrix(r, 0, groups[gi]);
      // Set for grey rows too, because grdGroup_Click ignores a row whose column 7 is blank.
      grdGroup.SetTextMatrix(r, 7, "View Details");
      if (shown == 0) {
        PaintCells(grdGroup, r, 0, 7, kGrey);
      } else {
        grdGroup.SetTextMatrix(r, 1, std::to_string(occurrences));
        grdGroup.SetTextMatrix(r, 2, Num(downtime));
        // A plain mean over the members with data, not weighted by their closures.
        grdGroup.SetTextMatrix(r, 3, Percent(availability / static_cast<double>(shown)));
        // Downtime shows in minutes; the repair time is in hours.
        grdGroup.SetTextMatrix(r, 4, Num(occurrences < 1 ? 0 : downtime / 60 / occurrences));
        // Pooled over the group, not averaged from the members: T = 1000, D = 40 and N = 5 give
        // 960 / 4 = 240. One closure or none has no interval to divide by and gives 0.
        const double mtbf = sumN > 1 ? (sumT - sumD) / (sumN - 1) : 0;
        grdGroup.SetTextMatrix(r, 5, Num(mtbf));
        grdGroup.SetTextMatrix(r, 6, Num(mtbf / WeekHours));
        PaintCells(grdGroup, r, 0, 7, kWhite);
        CellAt(grdGroup, r, 7);
        grdGroup.SetCellBackColor(kPaleGreen);
      }
      // Needed again for the grey branch, where PaintCells left the current cell in column 0.
      CellAt(grdGroup, r, 7);
      grdGroup.SetCellFontUnderline(true);
      grdGroup.SetCellAlignment(ui::flexAlignRightCenter);
      CellAt(grdGroup, r, 0);
      grdGroup.SetCellAlignment(ui::flexAlignLeftCenter);
    }
  } catch (...) {
    p.RecordError();
    // The groups finished before the failure stay on view; the one in progress has no complete
    // row.
    WaitPanel(false);
    grd1.SetVisible(false);
    grdGroup.SetVisible(true);
    Picture14.SetVisible(true);
    ReportAnalysisFailure(p, "PV398");
    return true;
  }
  grd1.SetVisible(false);
  grdGroup.SetVisible(true);
  Picture14.SetVisible(true);
  WaitPanel(false);
  return true;
}

// Remembers whether the press was on the heading row, for GridDblClick to test.
void frmPredictive::GridMouseDown(ui::FlexGrid& grid) {
  headerPressed_ = grid.MouseRow() == 0;
}

void frmPredictive::GridDblClick(ui::FlexGrid& grid) {
  // With the heading and a single row there is nothing to sort.
  if (!headerPressed_ || grid.Rows() < 3) return;
  core::Guard(p_, [&] {
    long col = grid.MouseCol();
    if (col < 0) return;
    // One direction flag serves both grids and all columns, so each sort reverses the one before
    // it, even on another column.
    sortAscending_ = !sortAscending_;
    int how = sortAscending_ ? ui::flexSortGenericAscending : ui::flexSortGenericDescending;
    // The displayed dates would not sort by date; column 8 holds their key, compared as text. In
    // grdGroup column 7 is the "View Details" text and is sorted as it is.
    if (&grid == &grd1 && col == 7) {
      col = 8;
      how = sortAscending_ ? ui::flexSortStringAscending : ui::flexSortStringDescending;
    }
    // The selection runs from row 1 to the last row, which keeps the heading out of the sort.
    grid.SetRow(1);
    grid.SetCol(col);
    grid.SetRowSel(grid.Rows() - 1);
    grid.SetColSel(col);
    grid.SetSort(how);
  });
}

void frmPredictive::grdGroup_Click() {
  const long r = grdGroup.Row();
  if (r < 1 || r >= grdGroup.Rows() || grdGroup.Col() != 7) return;
  if (vb::Trim(grdGroup.TextMatrix(r, 7)).empty()) return;
  // Taken before the analysis, which changes these controls before its read can be cancelled.
  const ShownBefore before = Shown();
  if (!AnalyzeReliability("*")) return PutBack(before);
  Command17.SetVisible(true);
  PlaceResultButtons();
}

// Goes back to the group rows still held in grdGroup; nothing is read again.
void frmPredictive::Command17_Click() {
  Label10.SetBackStyle(0);
  Label10.SetCaption("Results:");
  grdGroup.SetVisible(true);
  Picture14.SetVisible(true);
  Command17.SetVisible(false);
  PlaceResultButtons();
}
