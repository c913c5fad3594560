// The Workload Performance Analysis window: its fill, rating and marker.
#include "charts/frmOpenAnalysis.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "charts/workload.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/canvas.h"
#include "ui/design.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

// A colour lightened towards white, so that the red marker shows on every
// band of the scale.
ui::Color Pale(ui::Color c) {
  // One third of the colour and two thirds white: 0 becomes 170, and 255 stays 255.
  const auto mix = [](ui::Color v) { return static_cast<int>((v + 2 * 255) / 3); };
  // Red is the lowest byte of a colour, then green, then blue.
  return ui::RGB(mix(c & 0xFF), mix((c >> 8) & 0xFF), mix((c >> 16) & 0xFF));
}

// The scale under the marker: the verdicts' bands side by side, each in its
// box colour, from where its marker stands to where the next one's does.
// A drawn picture takes 15 twips to its pixel, whatever the screen's scale.
ui::Picture Scale(const ui::PictureBox& box, int twipsPerPixel) {
  // At 15 twips per pixel the factor is 1, at 12 it is 1.25. The lower bound of 1 avoids a
  // division by zero.
  const double toDrawn = 15.0 / std::max(1, twipsPerPixel);
  std::vector<const charts::WorkloadVerdict*> bands;
  // Finds the bands by asking for the verdict of every rate and noting each change, so the scale
  // follows VerdictOf without a table of limits here. Verdicts are compared by address, which
  // relies on VerdictOf returning the same lasting object for every rate of a band.
  for (int rate = 0; rate <= 100; ++rate) {
    const charts::WorkloadVerdict* v = &charts::VerdictOf(rate);
    if (bands.empty() || bands.back() != v) bands.push_back(v);
  }
  // The marker stands 70 twips inside its band's left edge.
  constexpr int kInset = 70;
  // The marker reaches from 120 to 600 in the box, so it stands out 120 twips above and below the
  // bands.
  constexpr int kTop = 240, kBottom = 480;
  auto drawing = std::make_shared<ui::DrawList>();
  for (size_t i = 0; i < bands.size(); ++i) {
    const int left = bands[i]->markerLeft - kInset;
    // A band ends exactly where the next begins, and the last one runs to the box's right edge.
    // The bands' markerLeft values must therefore rise with the rate.
    const int right = i + 1 < bands.size() ? bands[i + 1]->markerLeft - kInset : box.Width();
    ui::DrawCommand band;
    band.kind = ui::DrawCommand::Kind::FilledBox;
    band.X1 = left * toDrawn;
    band.Y1 = kTop * toDrawn;
    band.X2 = right * toDrawn;
    band.Y2 = kBottom * toDrawn;
    band.PenColor = Pale(bands[i]->box);
    drawing->Commands.push_back(band);
    // The outline reuses the band's rectangle and follows its fill, which would otherwise cover
    // it.
    ui::DrawCommand edge = band;
    edge.kind = ui::DrawCommand::Kind::Box;
    edge.PenColor = ui::RGB(160, 160, 160);
    drawing->Commands.push_back(edge);
  }
  // The picture's size is scaled like its contents. At 12 twips per pixel a box 12240 wide gives
  // 15300 drawn twips, which at 15 to the pixel is 1020 pixels, the box's own width on that
  // screen.
  return ui::Picture::FromDrawing(std::move(drawing), static_cast<int>(box.Width() * toDrawn),
                                  static_cast<int>(box.Height() * toDrawn), box.BackColor());
}

}  // namespace

frmOpenAnalysis::frmOpenAnalysis(core::Program& p) : Form(p.Driver(), "frmOpenAnalysis"), p_(p) {
  using ui::Design;
  SetCaption("Workload Performance Analysis");
  // The layout is made for this size only.
  SetBorderStyle(ui::vbFixedSingle);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  SetMinButton(false);
  SetStartUpPosition(ui::vbStartUpScreen);
  Move(0, 0, 12600, 9600);
  // clang-format off
  // White goes on past the banner's fading picture on a wide screen.
  Design(Picture1).Border(0).Back(ui::kWhite).At(0, 0, 12600, 900);
  Design(Picture3).Border(0).At(10500, 60, 1920, 780);
  Design(cht1).At(120, 960, 12240, 4800);
  Design(Label11).Caption("PEFRORMANCE RATE").Bold().At(240, 5880, 2400, 255);
  Design(Label13).Caption("0").Bold().Size(18).At(240, 6150, 2400, 480);
  Design(Label6).Caption("Total Work Orders Created:").At(2880, 5880, 2400, 255);
  Design(Label8).Caption("0").At(5340, 5880, 1200, 255);
  Design(Label7).Caption("Total Work Orders Closed:").At(2880, 6180, 2400, 255);
  Design(Label9).Caption("0").At(5340, 6180, 1200, 255);
  Design(Shape2).At(120, 6720, 12240, 1080);
  Design(Label14).Caption("Results:").Bold().Clear().At(240, 6780, 1200, 255);
  Design(Label12).Wrap().Clear().At(1440, 6780, 10800, 960);
  Design(Picture2).Border(0).At(120, 7920, 12240, 720);
  // Inside Picture2, so that a verdict's markerLeft counts from the scale's left edge and not from
  // the window's.
  Design(Shape4).In(Picture2).At(70, 120, 300, 480);
  // Stays hidden until Fill has counted the active months.
  Design(Picture4).Border(0).Hidden().At(6600, 5880, 5760, 720);
  Design(Label15).In(Picture4).Wrap()
      .Caption("Fewer than five active months: the rate says little yet.").At(60, 60, 5640, 600);
  Design(Command1).Caption("Close").At(11160, 8760, 1200, 400);
  // clang-format on
  Shape2.SetFillStyle(ui::vbFSSolid);
  // Blank until the verdict gives the box its colour.
  Shape2.SetFillColor(ui::RGB(255, 255, 255));
  Shape4.SetFillStyle(ui::vbFSSolid);
  Shape4.SetFillColor(ui::RGB(255, 0, 0));
  // Each tick flips the marker, so a full blink takes two intervals.
  Timer1.SetInterval(600);

  Load = [this] { Form_Load(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Command1.Click = [this] { Command1_Click(); };
}

// Sets only the banner, logo and scale. The figures come from Fill, so neither depends on the
// other having run first.
void frmOpenAnalysis::Form_Load() {
  core::Program& p = p_;
  core::Guard(p, [&] { Picture1.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
  core::Guard(p, [&] { Picture2.SetPicture(Scale(Picture2, p.Driver().TwipsPerPixelX())); });
}

// Reads the months, puts them into the chart, then has Rate work from the chart. The chart must be
// filled before Rate runs, and Rate must run before the notice is decided, since it sets
// activeMonths.
void frmOpenAnalysis::Fill(const jet::Where& projReq) {
  core::Program& p = p_;
  // Cleared first, so that no figures of an earlier fill remain if the reading throws.
  createdTotal = closedTotal = activeMonths = 0;
  const charts::WorkloadMonths m = charts::ReadWorkload(p, projReq, vb::Today().serial);
  core::Guard(p, [&] {
    cht1.SetVisible(true);
    cht1.SetChartType(ui::VtChChartType2dBar);
    cht1.SetRowCount(charts::kWorkloadMonths);
    cht1.SetColumnCount(2);
    cht1.SetShowLegend(true);
    cht1.SetLegendLocation(ui::VtChLocationTypeBottomLeft);
    cht1.Series(1).SetLabelLocation(ui::VtChLabelLocationTypeOutside).SetLabelFontSize(8);
    cht1.Series(2).SetLabelLocation(ui::VtChLabelLocationTypeBase).SetLabelFontSize(8);
    for (int r = 1; r <= charts::kWorkloadMonths; ++r) {
      // Chart rows count from 1, the months' arrays from 0.
      const size_t i = static_cast<size_t>(r - 1);
      cht1.SetRowLabelAt(r, m.labels[i]);
      cht1.SetValue(r, 1, static_cast<double>(m.created[i]));
      cht1.SetValue(r, 2, static_cast<double>(m.closed[i]));
    }
    // A column gets its title only when the flag of its own reading is set; the other column is
    // labelled independently.
    if (m.createdRead) cht1.SetColumnLabelAt(1, "Total Work Orders Created");
    if (m.closedRead) cht1.SetColumnLabelAt(2, "Total Work Orders Closed/Skipped");
    cht1.SetAllowSelections(false);
    cht1.SetAllowSeriesSelection(false);
  });
  createdTotal = m.createdTotal;
  closedTotal = m.closedTotal;
  Rate();
  core::Guard(p, [&] { Label8.SetCaption(vb::Format(vb::Variant(createdTotal), "#,###,##0")); });
  core::Guard(p, [&] { Label9.SetCaption(vb::Format(vb::Variant(closedTotal), "#,###,##0")); });
  // Four active months show the notice and five hide it, in keeping with its text, "Fewer than
  // five".
  core::Guard(p, [&] { Picture4.SetVisible(activeMonths <= 4); });
}

// Takes its numbers back from cht1, so the rate always belongs to the bars on show. Column 1 is
// created and column 2 closed, as Fill wrote them.
void frmOpenAnalysis::Rate() {
  core::Program& p = p_;
  std::vector<long> created, closed;
  core::Guard(p, [&] {
    for (int r = 1; r <= cht1.RowCount(); ++r) {
      created.push_back(static_cast<long>(cht1.Value(r, 1)));
      closed.push_back(static_cast<long>(cht1.Value(r, 2)));
    }
  });
  // A month is active if either count is nonzero: 3 created and 0 closed counts, 0 and 0 does not.
  activeMonths = 0;
  for (size_t i = 0; i < created.size(); ++i)
    if (created[i] != 0 || closed[i] != 0) ++activeMonths;
  const int rate = charts::WorkloadRate(created, closed);
  const charts::WorkloadVerdict& v = charts::VerdictOf(rate);
  core::Guard(p, [&] { Label13.SetCaption(std::to_string(rate)); });
  core::Guard(p, [&] { Label12.SetCaption(v.text); });
  core::Guard(p, [&] { Shape2.SetFillColor(v.box); });
  // Both labels are transparent and lie on the verdict box, so their text colour has to change
  // with its fill.
  const ui::Color text = v.whiteText ? ui::RGB(255, 255, 255) : ui::RGB(0, 0, 0);
  core::Guard(p, [&] { Label12.SetForeColor(text); });
  core::Guard(p, [&] { Label14.SetForeColor(text); });
  core::Guard(p, [&] {
    if (v.enlargedMarker) {
      // Grows the marker by 80 twips at each end, keeping its middle: from the designed top of 120
      // and height of 480 to 40 and 640, still within the scale's height of 720.
      Shape4.Move(v.markerLeft, Shape4.Top() - 80, Shape4.Width(), Shape4.Height() + 160);
    } else {
      Shape4.SetLeft(v.markerLeft);
    }
  });
}

void frmOpenAnalysis::Timer1_Timer() {
  core::Guard(p_, [&] { Shape4.SetVisible(!Shape4.Visible()); });
}

void frmOpenAnalysis::Command1_Click() {
  // Stopped before the unload, so that no tick reaches for the marker while the window is going
  // away.
  core::Guard(p_, [&] { Timer1.SetEnabled(false); });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace charts {

void ShowOpenAnalysis(core::Program& p, const jet::Where& projReq) {
  frmOpenAnalysis& f = p.Form<frmOpenAnalysis>();
  // Filled before it is shown, because the modal Show does not return until the window closes.
  f.Fill(projReq);
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace charts
