// The predictive window's views of the results: one item's weekly detail as
// grid and chart with the chart's buttons, the averages of the result rows
// with their copy to the clipboard, and the export of the grid shown to a
// spreadsheet.
#include <algorithm>
#include <memory>

#include "core/failure.h"
#include "core/program.h"
#include "core/workbook_work.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "jet/database.h"
#include "predictive/frmPredictive.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// Fill for a week without closures.
constexpr ui::Color kNoClosure = ui::RGB(210, 210, 210);
using ui::kWhite;
using ui::kYellow;

// The repeat fill style makes one colour call cover the selected columns, and is set back to
// single afterwards. Row and Col come first because setting them resets the selection.
void PaintRow(ui::FlexGrid& g, long row, long col1, long col2, ui::Color color) {
  g.SetRow(row);
  g.SetCol(col1);
  g.SetRowSel(row);
  g.SetColSel(col2);
  g.SetFillStyle(ui::flexFillRepeat);
  g.SetCellBackColor(color);
  g.SetFillStyle(ui::flexFillSingle);
}

// A grid cell as a number; thousands separators allowed.
std::optional<double> CellNumber(const std::string& text) {
  // "1,234.50" gives 1234.5; a blank cell or the "-" of a missing figure gives nothing.
  const std::string t = vb::Trim(vb::Replace(text, ",", ""));
  if (t.empty() || !vb::IsNumeric(vb::Variant(t))) return std::nullopt;
  return vb::CDbl(vb::Variant(t));
}

}  // namespace

// The chart's buttons show with the detail. The chart and the weekly grid
// lie over the filters and the results: while the chart shows, what they
// cover is hidden (it is locked besides), and it shows again as it was when
// the detail goes.
void frmPredictive::ChartButtonsVisible(bool shown) {
  for (ui::CommandButton* b : {&Command12, &Command13, &Command14, &Command15, &Command11,
                               &Command9, &Command10, &Command5})
    b->SetVisible(shown);
  // covered_ is both the list of hidden controls and the sign that they are hidden. While it holds
  // entries a second call with true collects nothing, so the list needed to show them again is not
  // lost.
  if (!shown) {
    for (ui::Control* c : covered_) c->SetVisible(true);
    covered_.clear();
  } else if (covered_.empty() && m1.Visible()) {
    // Only controls visible at this moment are noted, so those already hidden for another reason
    // stay hidden when the chart goes. The test on m1 means nothing is hidden when no chart came
    // up.
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Label5,   &Combo1, &Check1,   &Label7,  &Label2,    &List1,    &Label12, &Label6,
             &Check2,   &List2,  &Label51,  &Label8,  &Check3,    &List3,    &Label1,  &Command4,
             &Picture3, &Shape2, &Picture8, &Label11, &Command16, &Command8, &Label10, &grd1})
      if (c->Visible()) covered_.push_back(c);
    for (ui::Control* c : covered_) c->SetVisible(false);
  }
  // The note beside "Results:" lies under the chart too.
  Label4.SetVisible(!resultsInRow_ || covered_.empty());
}

// The button's caption is its state: "Hide Data" takes the detail away. Otherwise the detail is
// shown, either as already loaded for the same item or after a new read.
void frmPredictive::Command3_Click() {
  core::Program& p = p_;
  Picture15.SetVisible(false);
  if (Command3.Caption() == "Hide Data") {
    // A caption longer than plain "Results:" carries a group's name, so the rows came from
    // grdGroup and the way back to it is offered again.
    Command17.SetVisible(Label10.Caption() != "Results:");
    PlaceResultButtons();
    Command3.SetCaption("Show Data");
    Command3.SetToolTipText("Show Data");
    Picture7.SetVisible(false);
    m1.SetVisible(false);
    grd2.SetVisible(false);
    ChartButtonsVisible(false);
    // Pairs with the LockPredFilters calls on the two paths that show the detail.
    UnlockPredFilters();
    return;
  }
  Command17.SetVisible(false);
  PlaceResultButtons();
  const long r = grd1.Row();
  const std::string item = r >= 1 && r < grd1.Rows() ? vb::Trim(grd1.TextMatrix(r, 0)) : "";
  // The weeks of this item are still in the grid and chart, so they are only shown again.
  // WaitPanel resets DetailItem at each analysis, which keeps weeks read under an earlier filter
  // from matching.
  if (item == DetailItem) {
    Command3.SetCaption("Hide Data");
    Command3.SetToolTipText("Hide Data");
    m1.SetVisible(true);
    Picture7.SetVisible(true);
    grd2.SetVisible(true);
    ChartButtonsVisible(true);
    LockPredFilters();
    return;
  }
  Picture7.SetVisible(true);
  DetailItem = item;
  Command3.SetEnabled(false);
  pb1.SetValue(0);
  picWait.SetVisible(true);
  // Paints the panel at once, before the read below keeps the window busy.
  picWait.Refresh();
  Command3.SetCaption("Hide Data");
  Command3.SetToolTipText("Hide Data");
  ShowItemDetail();
  picWait.SetVisible(false);
  Command3.SetEnabled(true);
  // Has to follow ShowItemDetail: it hides the controls beneath only if m1 is visible by then.
  ChartButtonsVisible(true);
  LockPredFilters();
  (void)p;
}

// Works on the current row of grd1 and does nothing when that is the heading, out of range or
// blank.
void frmPredictive::ShowItemDetail() {
  const long r = grd1.Row();
  if (r < 1 || r >= grd1.Rows()) return;
  const std::string text = vb::Trim(grd1.TextMatrix(r, 0));
  if (text.empty()) return;
  ShowWeeklyDetail(predictive::EntryId(text), text);
}

// Runs in three stages: the chart is set up, the weeks are read, then each week goes into the grid
// and the chart together. Failure in either of the first two, or an item without data, ends it
// with a message before any week is written.
void frmPredictive::ShowWeeklyDetail(const std::string& itemId, const std::string& itemText) {
  core::Program& p = p_;
  try {
    // Keeps the heading and drops the weeks of the item shown before.
    grd2.SetRows(1);
    m1.SetColumnCount(3);
    m1.SetColumnLabelAt(1, "Availability %");
    m1.SetColumnLabelAt(2, "MTBF (HR)");
    m1.SetColumnLabelAt(3, "Downtime (Min)");
    // Availability is a percentage and gets its own axis; on the one shared by hours and minutes
    // its small changes would hardly show.
    m1.Series(1).SetSecondaryAxis(true);
    m1.SetShowLegend(true);
    m1.SetLegendLocation(ui::VtChLocationTypeBottom);
  } catch (...) {
    p.RecordError();
    core::WriteHostLog(p, "ERROR: PV388 : Retrieval Failure");
    core::Guard(p, [&] {
      p.Driver().MsgBox("Could not generate details for this item.\r\n(" + p.Err.Description + ")",
                        ui::vbOKOnly | ui::vbCritical, "PV388 : Retrieval Failure");
    });
    return;
  }
  // Built from the controls as they are now, without the messages of CheckedFilter.
  const predictive::ClosureFilter filter = CurrentFilter();
  std::optional<std::vector<predictive::WeekRow>> weeks;
  try {
    jet::Database qwoc = p.OpenData(core::kQWoc);
    weeks = predictive::ReadWeeklyDetail(qwoc, filter, itemId);
  } catch (...) {
    p.RecordError();
    core::Guard(p, [&] {
      p.Driver().MsgBox("Error retrieving information.", ui::vbOKOnly | ui::vbCritical,
                        "Data Error");
    });
    return;
  }
  // An empty result means the item has no data, which is no error; a failed read has already been
  // reported by the handler above.
  if (!weeks) {
    p.Driver().MsgBox("No data available.", ui::vbOKOnly | ui::vbInformation, "No Data");
    return;
  }
  core::Guard(p, [&] {
    m1.SetVisible(false);
    grd2.SetVisible(false);
    m1.SetTitleText(itemText);
    // The points must exist before values are set on them; they count from 1, one per week.
    m1.SetRowCount(static_cast<int>(weeks->size()));
    p.Driver().SetScreenMousePointer(ui::vbHourglass);
    p.Driver().DoEvents();
    // At least 1, so that the bar has a range even without weeks.
    pb1.SetMax(std::max<double>(1, static_cast<double>(weeks->size())));
  });
  // Starts at the highest possible percentage, so the first week with an availability can lower
  // it.
  double lowest = 100;
  grd2.SetRedraw(false);
  for (size_t i = 0; i < weeks->size(); ++i) {
    core::Guard(p, [&] {
      const predictive::WeekRow& w = (*weeks)[i];
      const int point = static_cast<int>(i) + 1;
      pb1.SetValue(static_cast<double>(i));
      const long r = grd2.Rows();
      grd2.SetRows(r + 1);
      grd2.SetTextMatrix(r, 0, vb::Format(vb::Variant(w.start), p.Flags.DateFmt));
      grd2.SetTextMatrix(r, 1, vb::Format(vb::Variant(w.end), p.Flags.DateFmt));
      grd2.SetTextMatrix(r, 2, std::to_string(w.count));
      grd2.SetTextMatrix(r, 3, w.count ? vb::Format(vb::Variant(w.downtime)) : "0");
      m1.SetValue(point, 3, w.count ? w.downtime : 0);
      // AxisMax follows the highest value of both downtime and MTBF, because those two series
      // share the primary axis.
      if (w.count && w.downtime > AxisMax) AxisMax = w.downtime;
      const std::string availability =
          w.availability ? vb::Format(vb::Variant(*w.availability), "0.000%") : "-";
      grd2.SetTextMatrix(r, 4, availability);
      grd2.SetTextMatrix(r, 5, w.mtbf ? vb::Format(vb::Variant(*w.mtbf), "#,##0.00") : "");
      if (w.availability) {
        // The chart takes the rounded figure from the grid text, so both show the same: 0.987654
        // becomes "98.765%" and then 98.765.
        const double shown = vb::Val(vb::Replace(availability, "%", ""));
        m1.SetValue(point, 1, shown);
        lowest = std::min(lowest, shown);
      } else {
        // Null marks the week as having no value; a zero would draw a fall that never happened.
        m1.SetNull(point, 1);
      }
      if (w.mtbf) {
        m1.SetValue(point, 2, *w.mtbf);
        AxisMax = std::max(AxisMax, *w.mtbf);
      } else {
        m1.SetNull(point, 2);
      }
      PaintRow(grd2, r, 0, 5, w.count ? kWhite : kNoClosure);
    });
  }
  grd2.SetRedraw(true);
  core::Guard(p, [&] {
    // Starts the availability axis just under the lowest week, so that small differences can be
    // seen: a lowest value of 97.5 gives 97.3. If no week has an availability, it starts at 99.8.
    m1.Axis(ui::VtChAxisIdY2).SetMinimum(lowest - 0.2);
    m1.Axis(ui::VtChAxisIdY).SetMinimum(0);
    // With neither downtime nor MTBF the maximum would equal the minimum of 0, so 1 stands in.
    m1.Axis(ui::VtChAxisIdY).SetMaximum(AxisMax > 0 ? AxisMax : 1);
    m1.SetVisible(true);
    grd2.SetVisible(true);
  });
  p.Driver().SetScreenMousePointer(ui::vbDefault);
}

// The argument is the number in the name of the button pressed.
void frmPredictive::ChartButton(int which) {
  core::Guard(p_, [&] {
    switch (which) {
      case 12:
      case 13:
      case 14: {
        // Buttons 12, 13 and 14 switch series 1, 2 and 3: availability, MTBF and downtime.
        const int series = which - 11;
        m1.Series(series).SetHidden(!m1.SeriesAt(series).hidden);
        break;
      }
      case 15: {
        // The state of series 1 decides for all three, so the markers go on or off together.
        const bool on = !m1.SeriesAt(1).markerVisible;
        for (int s = 1; s <= 3; ++s) m1.Series(s).SetMarkerVisible(on);
        break;
      }
      case 11:
        // Raising the maximum flattens the hour and minute lines, and case 9 takes back exactly
        // one such step: 300 becomes 450, then 300 again. The availability axis is left alone.
        m1.Axis(ui::VtChAxisIdY).SetMaximum(m1.AxisAt(ui::VtChAxisIdY).maximum * 1.5);
        break;
      case 9:
        m1.Axis(ui::VtChAxisIdY).SetMaximum(m1.AxisAt(ui::VtChAxisIdY).maximum / 1.5);
        break;
      case 10:
        // Returns to the maximum ShowWeeklyDetail set, with the same fallback to 1, and caps
        // availability at 100.
        m1.Axis(ui::VtChAxisIdY).SetMaximum(AxisMax > 0 ? AxisMax : 1);
        m1.Axis(ui::VtChAxisIdY2).SetMaximum(100);
        break;
      case 5:
        bigChart_ = !bigChart_;
        PlaceChart();
        break;
    }
  });
}

// A point's number is also its row in grd2, as the weeks were added in the same order below the
// heading in row 0.
void frmPredictive::m1_PointSelected(int point) {
  core::Guard(p_, [&] {
    if (point < 1 || point >= grd2.Rows()) return;
    grd2.SetVisible(false);
    // Each row is repainted, which clears the previous mark. Only the two date columns change, so
    // columns 2 to 5 keep the grey of weeks without closures.
    for (long r = 1; r < grd2.Rows(); ++r) PaintRow(grd2, r, 0, 1, r == point ? kYellow : kWhite);
    // Scrolls so that the week before the chosen one is on top: point 10 puts row 9 there. Point 1
    // is left out, since the row before it is the heading.
    if (point - 1 >= 1 && !grd2.RowIsVisible(point - 1)) grd2.SetTopRow(point - 1);
    grd2.SetVisible(true);
  });
}

// Averages the figures as the result rows show them, so they carry the rounding of the cells. Each
// row weighs the same, whatever its number of closures.
void frmPredictive::Command19_Click() {
  core::Program& p = p_;
  long counted = 0;
  double availability = 0, mttr = 0, mtbf = 0, weeks = 0;
  for (long r = 1; r < grd1.Rows(); ++r) {
    const std::string a = vb::Trim(grd1.TextMatrix(r, 3));
    // Rows without data have blank cells and are left out. A "-" is not blank: the row counts, and
    // its availability adds 0.
    if (a.empty()) continue;
    ++counted;
    availability += CellNumber(vb::Replace(a, "%", "")).value_or(0);
    mttr += CellNumber(grd1.TextMatrix(r, 4)).value_or(0);
    mtbf += CellNumber(grd1.TextMatrix(r, 5)).value_or(0);
    weeks += CellNumber(grd1.TextMatrix(r, 6)).value_or(0);
  }
  if (counted == 0) {
    p.Driver().MsgBox("No records available to use to make calculations.",
                      ui::vbOKOnly | ui::vbInformation, "No Records");
    return;
  }
  const double c = static_cast<double>(counted);
  // The cells hold percentages while the format expects a fraction, hence the division by 100. 95
  // and 97 add up to 192, then 192 / 2 / 100 = 0.96 shows as "96.000%".
  Label16.SetCaption(vb::Format(vb::Variant(availability / c / 100), "0.000%"));
  Label17.SetCaption(vb::Format(vb::Variant(mttr / c), "#,##0.00"));
  Label22.SetCaption(vb::Format(vb::Variant(mtbf / c), "#,##0.00"));
  Label18.SetCaption(vb::Format(vb::Variant(weeks / c), "#,##0.00"));
  Picture15.SetVisible(true);
}

void frmPredictive::Command20_Click() {
  core::Program& p = p_;
  // Taken from the labels, so the copy matches what Command19_Click last put on the panel.
  const std::string text = "Summation Averages\r\n\r\nTotal Availability %\r\n" +
                           Label16.Caption() + "\r\n\r\nTotal MMTR (HR):\r\n" + Label17.Caption() +
                           "\r\n\r\nTotal MTBF (HR):\r\n" + Label22.Caption() +
                           "\r\n\r\nTotal MTBF (WK):\r\n" + Label18.Caption();
  core::Guard(p, [&] {
    p.Driver().ClipboardClear();
    p.Driver().ClipboardSetText(text);
  });
  p.Driver().MsgBox("Information has been copied.", ui::vbOKOnly | ui::vbInformation, "Success");
}

// Exports the grid in view: the groups first, then the weekly detail, otherwise the results.
// lastCol counts from 0 and must agree with the heading range, so 7 goes with A to H. This leaves
// out the "View Details" column of grdGroup and the sort key in column 8 of grd1.
void frmPredictive::cmdExport_Click() {
  core::Program& p = p_;
  Label3.SetVisible(true);
  Picture4.SetVisible(true);
  ui::FlexGrid* grid = &grd1;
  long lastCol = 7;
  std::string header = "A1:H1";
  if (grdGroup.Visible()) {
    grid = &grdGroup;
    lastCol = 6;
    header = "A1:G1";
  } else if (grd2.Visible()) {
    grid = &grd2;
    lastCol = 5;
    header = "A1:F1";
  }
  // The grids and panels that were showing come back as they were.
  std::vector<ui::Control*> shown;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&grd1, &grd2, &grdGroup, &Picture14})
    if (c->Visible()) shown.push_back(c);
  for (ui::Control* c : shown) c->SetVisible(false);
  std::unique_ptr<host::excel::Application> app;
  // Each way out of the export calls this, so the grids come back after success, cancel and
  // failure alike.
  auto restore = [&] {
    Label3.SetVisible(false);
    Picture4.SetVisible(false);
    for (ui::Control* c : shown) c->SetVisible(true);
  };
  // The windows answer while a long grid goes over, and the progress
  // window's Cancel ends the export with nothing shown.
  core::WorkbookWork work(p, "Exporting to Excel", app);
  try {
    app = p.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
    // Named after the window it comes from.
    app->AddWorkbook().SetTitle(Caption());
    ui::FlexGrid& g = *grid;
    host::excel::SheetRows rows(app->ActiveWorkbook(), 1);
    for (long r = 0; r < g.Rows(); ++r) {
      // Grid rows count from 0 and sheet rows from 1. Place says which row to write to, so the
      // cells below use its answer and not r + 1.
      const long row = rows.Place(r + 1);
      for (long c = 0; c <= lastCol; ++c) {
        // The pair is replaced first, so a line break becomes one space and leaves no stray
        // carriage return.
        std::string value = vb::Replace(vb::Replace(g.TextMatrix(r, c), "\r\n", " "), "\n", " ");
        // The leading apostrophe makes Excel keep the value as text; otherwise it could turn a
        // date or similar text into a value of its own format.
        if (!vb::IsNumeric(vb::Variant(value))) value = "'" + value;
        app->Cells(row, c + 1).SetValue(vb::Variant(value));
      }
      work.Step();
    }
    rows.Finish([&](long lastRow) {
      for (long c = 1; c <= g.Cols(); ++c) app->Columns(c).AutoFit();
      const std::string address = app->Columns(g.Cols() + 1).AddressLocal();
      // Cuts the column letters out of an address such as "$J:$J": from position 1 up to the colon
      // gives "J", and "$AA:$AA" gives "AA".
      const std::string letter = address.substr(1, address.find(':') - 1);
      app->GetRange("a1:" + letter + std::to_string(lastRow)).AutoFormat(0);
      host::excel::Range head = app->GetRange(header);
      head.Font().SetBold(true);
      // Excel packs a colour as red + 256 * green + 65536 * blue; here that comes to 16535170.
      head.Interior().SetColor(130 + 256L * 78 + 65536L * 252);
    });
    // Shown only once all rows are written and formatted, so the user does not meet a half-filled
    // sheet.
    app->SetVisible(true);
  } catch (const vb::Cancelled&) {
    restore();
    return;
  } catch (...) {
    // Recorded before anything else, since the message below takes its text from LastErrText.
    p.RecordError();
    app.reset();
    restore();
    core::Guard(p, [&] {
      p.Driver().MsgBox("Could not create an Excel object.\r\n(" + p.LastErrText + ")",
                        ui::vbOKOnly | ui::vbCritical, "PV386 : Object Creation Error");
    });
    return;
  }
  // Reached only when the export is complete; the cancel and failure paths return before it.
  work.Release(app);
  restore();
}
