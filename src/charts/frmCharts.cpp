// The Performance Charts window: design, opening, the catalogue and its
// options, generating and redrawing, marking a bar's row and the resize
// layout. Saving and exporting are in frmCharts_output.cpp.
#include "charts/frmCharts.h"

#include <algorithm>
#include <string>

#include "charts/catalogue.h"
#include "charts/chart_defs.h"
#include "charts/chart_draw.h"
#include "charts/chart_state.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using ui::kBlack;
using ui::kWhite;
constexpr ui::Color kLightGrey = ui::RGB(224, 224, 224);
using ui::kNavy;
using ui::kYellow;

// The enter key in the catalogue.
constexpr int kEnter = 13;
// The height of a switch under the catalogue: its box and frame whole.
constexpr int kSwitchHeight = 240;
// The least height of the chart's description box on a short window.
constexpr int kDescriptionHeight = 1100;
// The grid's label and value columns as designed, and what its border and
// vertical scroll bar take of its width, in pixels.
constexpr long kLabelWidth = 4200, kValueWidth = 3200;
constexpr int kGridFramePixels = 24;

}  // namespace

// Design runs before any handler is attached, so the values it gives to switches and options
// cannot set off a redraw from a half-built window. The button, a double-click and the enter key
// in the list all lead to cmdRun_Click.
frmCharts::frmCharts(core::Program& p) : Form(p.Driver(), "frmCharts"), p_(p) {
  SetCaption("Performance Charts");
  SetSavesNothing(true);  // its boxes choose what it shows
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  Move(0, 0, 15360, 9600);
  Design();
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  List1.Click = [this] { List1_Click(); };
  List1.DblClick = [this] { cmdRun_Click(); };
  List1.KeyPress = [this](int& key) {
    if (key == kEnter) cmdRun_Click();
  };
  cmdRun.Click = [this] { cmdRun_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  Check2.Click = [this] { Check2_Click(); };
  for (ui::OptionButton* o : {&Option1, &Option2, &Option3}) o->Click = [this] { OptionClick(); };
  Picture8.Click = [this] { Picture8_Click(); };
  lblAsterisk.Click = [this] { Picture8_Click(); };
  Label3.Click = [this] { Label3_Click(); };
  // Bar and pie selections both pass just the series number on, because a series stands for one
  // grid row. CHT3 has no such handler.
  cht1.SeriesSelected = [this](int series, int, int&) { SeriesSelected(series); };
  cht2.SeriesSelected = [this](int series, int, int&) { SeriesSelected(series); };
  // A click that selects a bar or slice as a point marks its row as well.
  cht1.PointSelected = [this](int series, int, int, int&) { SeriesSelected(series); };
  cht2.PointSelected = [this](int series, int, int, int&) { SeriesSelected(series); };
  cmdClip.Click = [this] { cmdClip_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// clang-format off
void frmCharts::Design() {
  core::Program& p = p_;
  auto button = [&p](std::string_view role) {
    return core::ProgramPicture(p, core::ButtonPicture(role));
  };
  // The banner's white goes on past its fading picture as the window widens.
  d(Picture6).Border(0).Back(kWhite).At(0, 0, 15560, 1000);
  Shape1.SetShape(ui::vbShapeRectangle);
  d(Shape1).Line(ui::RGB(160, 170, 185)).At(0, 1000, 15560, 15);
  d(Picture4).Border(0).At(11860, 120, 3300, 690);
  d(Picture1).In(Picture4).Border(0).At(0, 0, 3300, 690);

  d(Picture2).Border(0).At(120, 1100, 10960, 7800);
  // The three charts lie on top of each other and are told apart by visibility: the bar chart cht1
  // starts visible and the other two are hidden below. Redraw relies on this to know which kind is
  // on display.
  for (ui::Chart* c : {&cht1, &cht2, &CHT3}) {
    d(*c).In(Picture2).At(0, 0, 10960, 5460);
    c->SetColumnCount(1);
    c->SetRowCount(1);
    c->SetShowLegend(false);
  }
  cht2.SetChartType(ui::VtChChartType2dPie);
  CHT3.SetChartType(ui::VtChChartType2dLine);
  cht2.SetVisible(false);
  CHT3.SetVisible(false);
  d(mg1).In(Picture2).At(20, 5465, 10920, 2300);
  // With no fixed rows the first data row is row 0, which SeriesSelected counts on when it turns a
  // series into a row.
  mg1.SetRows(0);
  mg1.SetCols(2);
  mg1.SetFixedRows(0);
  mg1.SetFixedCols(0);
  mg1.SetColWidth(0, kLabelWidth);
  mg1.SetColWidth(1, kValueWidth);
  mg1.SetSelectionMode(1);  // by row
  // The places of this panel and the waiting box are only starting values; Form_Resize centres
  // both in the chart area.
  d(Picture7).In(Picture2).Border(0).Hidden().At(3980, 3400, 3000, 1000);
  d(picWait).In(Picture2).Border(1).Back(kWhite).Hidden().At(3980, 3500, 3000, 800);
  d(Label2).In(picWait).Caption("Generating chart... please wait.").Clear().Bold()
      .Align(ui::vbCenter).Fore(kNavy).At(60, 270, 2850, 255);

  d(Picture3).Border(0).At(11240, 1100, 3960, 5760);
  d(Picture16).In(Picture3).Border(0).At(0, 0, 3960, 280);
  d(Label1).In(Picture16).Caption("Available Charts:").Clear().Bold().Fore(kNavy)
      .At(60, 20, 1900, 255);
  d(Label51).In(Picture16).Clear().Align(ui::vbRightJustify).Fore(kNavy)
      .Tip("Number of lines in the catalogue.").At(2040, 20, 1860, 255);
  d(List1).In(Picture3).At(60, 280, 3840, 3900);
  List1.SetFontName("Courier New");
  List1.SetFontSize(8);
  d(Option1).In(Picture3).Caption("Use both Scheduled WO's && Work Requests.").At(60, 4480, 3840, 240);
  d(Option2).In(Picture3).Caption("Use Scheduled Work Orders only.").At(60, 4720, 3840, 240);
  d(Option3).In(Picture3).Caption("Use Work Requests only.").At(60, 4960, 3840, 240);
  d(Check3).In(Picture3).Caption("Combine Work Orders && Project Requests").At(60, 5200, 3840, 240);
  d(Picture5).In(Picture3).Border(0).At(60, 5320, 1900, 390);
  d(Label4).In(Picture5).Caption("Max Limit:").Clear().Bold().At(0, 75, 900, 255);
  d(txtCNT).In(Picture5).At(930, 30, 600, 315);
  // A starting value that Form_Load replaces with the ChartMaxBars setting.
  txtCNT.SetText("10");
  d(Picture8).In(Picture5).Border(0).Tip("About the asterisk (*).").At(1600, 30, 270, 315);
  d(lblAsterisk).In(Picture8).Caption("(*)").Clear().Fore(ui::RGB(0, 0, 255)).Tip("About the asterisk (*).")
      .At(0, 45, 270, 255);
  lblAsterisk.SetFontUnderline(true);
  d(cmdRun).In(Picture3).Caption("Generate Chart").Bold().At(2040, 5320, 1860, 390);

  d(Shape2).Line(ui::RGB(160, 170, 185)).At(11240, 6960, 3960, 1410);
  Shape2.SetShape(ui::vbShapeRectangle);
  d(Label3).Clear().Wrap().Tip("Click to see the whole description.").At(11370, 7040, 3700, 1150);

  // Each switch is as high as its box, the two one above the other.
  d(Check1).Caption("Show &Legend (<26)").At(11240, 8490, 1960, kSwitchHeight);
  Check1.SetValue(ui::vbChecked);
  // Placed one switch height below Check1, at 8490 + 240 = 8730; Form_Resize keeps the same
  // spacing.
  d(Check2).Caption("Show &Values").At(11240, 8490 + kSwitchHeight, 1960, kSwitchHeight);
  d(Command3).Style(1).Tip("Export the listing to an Excel spreadsheet.").Picture(button("reports"))
      .At(13260, 8520, 600, 500);
  d(cmdClip).Style(1).Tip("Save chart to a file.").Picture(button("print")).At(13920, 8520, 600, 500);
  d(Command2).Style(1).Tip("Close form.").Picture(button("exit")).At(14580, 8520, 600, 500);
  Command2.SetLeavesWindow(true);  // the exit picture
  CD1.SetCancelError(false);

  Option1.SetValue(true);
  // Called directly, because the options have no click handler yet and their colours would
  // otherwise not match the value just set.
  OptionClick();
}
// clang-format on

void frmCharts::Form_Load() {
  // The settings have to be in the controls and a catalogue line selected before cmdRun_Click is
  // called, since that reads them. This is how the window opens with a chart already generated.
  core::Program& p = p_;
  // The main window may not be loaded, hence the test of the pointer each time its mouse pointer
  // is changed.
  frmMain* m = p.IfLoaded<frmMain>();
  if (m) core::Guard(p, [&] { m->SetMousePointer(ui::vbHourglass); });
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] { txtCNT.SetText(std::to_string(s.ChartMaxBars)); });
  core::Guard(p, [&] {
    const ui::Picture fade = core::FadePicture(p);
    Picture16.SetPicture(fade);
    Picture6.SetPicture(fade);
  });
  // Both the preference and the project request setting must be on; the preference alone leaves
  // the box unticked.
  const bool combined = p.Get<core::PrefSwitches>().CombineWOPR == 1 && s.ProjReqOn;
  core::Guard(p, [&] { Check3.SetValue(combined ? ui::vbChecked : ui::vbUnchecked); });
  core::Guard(p, [&] {
    for (const std::string& line : charts::CatalogueLines()) List1.AddItem(line);
  });
  // Positions count from 0, so this selects the second line of the catalogue.
  core::Guard(p, [&] { List1.SetListIndex(1); });
  core::Guard(p, [&] { Label51.SetCaption(std::to_string(List1.ListCount())); });
  cmdRun_Click();
  if (m) core::Guard(p, [&] { m->SetMousePointer(ui::vbDefault); });
}

void frmCharts::List1_Click() {
  // The position is negative when nothing is selected; the line is then empty instead of being
  // read from the list.
  const std::string line = List1.ListIndex() >= 0 ? List1.List(List1.ListIndex()) : std::string();
  const long code = charts::ChartCode(charts::CodeText(line));
  core::Guard(p_, [&] { Label3.SetCaption(charts::ChartDescription(static_cast<int>(code))); });
}

// Turns the selected line into a chart code, gathers the conditions from the options and hands
// over to the drawing code, with the waiting box up meanwhile.
void frmCharts::cmdRun_Click() {
  core::Program& p = p_;
  const std::string line = List1.ListIndex() >= 0 ? List1.List(List1.ListIndex()) : std::string();
  const std::string codeText = charts::CodeText(vb::Trim(line));
  // Leaves before the hourglass and the waiting box are set, so a line without a code has nothing
  // to put back.
  if (codeText.empty()) return;
  core::Guard(p, [&] { SetMousePointer(ui::vbHourglass); });
  core::Guard(p, [&] {
    picWait.SetVisible(true);
    // Painted at once, because the chart is generated within this same call and an ordinary
    // repaint would come only after it.
    picWait.Refresh();
  });
  const long code = charts::ChartCode(codeText);

  const core::Settings& s = p.Get<core::Settings>();
  const charts::ChartOrigin origin = Option2.Value()   ? charts::ChartOrigin::Scheduled
                                     : Option3.Value() ? charts::ChartOrigin::Requests
                                                       : charts::ChartOrigin::All;
  // Kept in the member before the chart runs: the definition receives this window, and the open
  // analysis is passed the same text. The options therefore take effect at the next run and not
  // when they are clicked.
  projReqWhere_ = charts::ProjReqCondition(s.ProjReqOn, Check3.Value() == ui::vbChecked,
                                           p.Get<core::QueueState>().ShowWOs, origin);
  core::Guard(p, [&] { Check3.SetEnabled(s.ProjReqOn); });

  // Code 54 takes its own route when it has no definition. Any other code without one draws
  // nothing, and the steps below still remove the waiting box and the hourglass.
  if (const charts::ChartDef* def = charts::FindChartDef(static_cast<int>(code))) {
    charts::RunChartDefinition(p, *this, *def);
  } else if (code == 54) {
    p.Get<charts::ChartHooks>().showOpenAnalysis(projReqWhere_);
  }

  core::Guard(p, [&] { mg1.SetFontSize(vb::Val(s.MemoFontSize)); });
  core::Guard(p, [&] { picWait.SetVisible(false); });
  core::Guard(p, [&] { SetMousePointer(ui::vbDefault); });
}

// Chooses the drawing by which chart is visible, not by the selected catalogue line, so a switch
// changes the chart on display even after another line has been picked.
void frmCharts::Redraw() {
  core::Program& p = p_;
  if (CHT3.Visible()) {
    charts::DrawComplianceChart(p, *this);
  } else if (cht2.Visible()) {
    charts::DrawPieChart(p, *this);
  } else {
    charts::DrawBarChart(p, *this);
  }
}

void frmCharts::Check1_Click() {
  // A drawing that clears the switch itself hides the legend of the chart
  // it has just drawn.
  if (legendCleared) return;
  Redraw();
}

void frmCharts::Check2_Click() {
  Redraw();
}

void frmCharts::OptionClick() {
  // All three are coloured each time, because choosing one also takes the value from another,
  // which must lose its black.
  for (ui::OptionButton* o : {&Option1, &Option2, &Option3}) {
    core::Guard(p_, [&] {
      o->SetBackColor(o->Value() ? kBlack : kLightGrey);
      o->SetForeColor(o->Value() ? kWhite : kBlack);
    });
  }
}

void frmCharts::Picture8_Click() {
  core::Guard(p_, [&] {
    p_.Driver().MsgBox(
        "Reports that are suffixed with an asterisk (*) indicate reports that are not limited by "
        "the TOP N value; all results are displayed.",
        ui::vbOKOnly | ui::vbInformation, "Information");
  });
}

void frmCharts::Label3_Click() {
  core::Guard(p_, [&] {
    frmDataZoom& z = p_.Form<frmDataZoom>();
    // The text is set first, since a modal Show does not return until that window is closed.
    z.Text1.SetText(Label3.Caption());
    z.Show(ui::vbModal);
  });
}

// Marks the grid row that belongs to the selected series. Series count from 1 and rows from 0, so
// series 3 marks row 2.
void frmCharts::SeriesSelected(int series) {
  core::Program& p = p_;
  const long marked = series - 1;
  // Hidden so that the grid does not repaint for every cell. The three steps are guarded
  // separately, so the grid's return does not hang on the colouring.
  core::Guard(p, [&] { mg1.SetVisible(false); });
  core::Guard(p, [&] {
    const long cols = std::min<long>(2, mg1.Cols());
    for (long r = 0; r < mg1.Rows(); ++r) {
      for (long c = 0; c < cols; ++c) {
        mg1.SetRow(r);
        mg1.SetCol(c);
        // Every row is coloured, not just the marked one, which also wipes the previous mark.
        mg1.SetCellBackColor(r == marked ? kYellow : kWhite);
      }
    }
  });
  core::Guard(p, [&] {
    // Scrolls only for a row that exists and is out of view, so a visible row does not jump to the
    // top. A series of 0 gives -1 and is ignored.
    if (marked >= 0 && marked < mg1.Rows() && !mg1.RowIsVisible(marked)) mg1.SetTopRow(marked);
  });
  core::Guard(p, [&] { mg1.SetVisible(true); });
}

// Places everything from the window's size, and many lines read a position set by an earlier one.
// The order therefore matters: the side panel and chart area come first, then the buttons, the
// switches beside them, and the description frame between panel and buttons.
void frmCharts::Form_Resize() {
  core::Program& p = p_;
  const int w = Width();
  const int h = Height();
  core::Guard(p, [&] { Picture6.SetWidth(w + 200); });
  core::Guard(p, [&] { Shape1.SetWidth(w + 200); });
  // The chart list takes six tenths of the height, less on a short window,
  // where the description below it keeps room for a few lines.
  core::Guard(p, [&] {
    // What is left above the description and the buttons. With the panel's top at 1100, a height
    // of 9600 leaves 6070 and the panel takes its 5760; a height of 8000 leaves only 4470, less
    // than the 4800 of six tenths.
    const int room = h - 1080 - 150 - kDescriptionHeight - 100 - Picture3.Top();
    Picture3.Move(w - 4120, Picture3.Top(), Picture3.Width(), std::min(h * 6 / 10, room));
  });
  core::Guard(p, [&] { Picture2.Move(Picture2.Left(), Picture2.Top(), w - 4400, h - 1800); });
  const int areaW = Picture2.Width(), areaH = Picture2.Height();
  for (ui::Chart* c : {&cht1, &cht2, &CHT3})
    core::Guard(p, [&] { c->Move(0, 0, areaW, areaH * 7 / 10); });
  core::Guard(p, [&] {
    // Starts just under the charts and takes the other three tenths. An area 7800 high gives
    // charts of 5460 and a grid of 2300.
    mg1.Move(mg1.Left(), cht1.Top() + cht1.Height() + 5, areaW - 40, areaH * 3 / 10 - 40);
  });
  // The text has not changed, so the widths measured earlier are used again and only the available
  // room is new.
  FitGridColumns(false);
  for (ui::PictureBox* b : {&picWait, &Picture7}) {
    core::Guard(p, [&] {
      b->Move((areaW - b->Width()) / 2, (areaH - b->Height()) / 2, b->Width(), b->Height());
    });
  }
  // The exit button fixes the row: the other two are set leftwards from it, 660 apart, and the
  // switches and the frame take their place from these buttons.
  core::Guard(p, [&] { Command2.Move(w - 780, h - 1080); });
  core::Guard(p, [&] { cmdClip.Move(Command2.Left() - 660, Command2.Top()); });
  core::Guard(p, [&] { Command3.Move(cmdClip.Left() - 660, Command2.Top()); });
  // The switches end short of the export button.
  for (ui::CheckBox* c : {&Check1, &Check2})
    core::Guard(p, [&] { c->SetWidth(std::max(600, Command3.Left() - 60 - Picture3.Left())); });
  core::Guard(p, [&] { Check1.Move(Picture3.Left(), Command2.Top() - 30); });
  core::Guard(p, [&] { Check2.Move(Picture3.Left(), Check1.Top() + kSwitchHeight); });

  // The panel from its foot up: the Max Limit box and the button, the
  // combine switch, the three options and the list above them.
  const int ph = Picture3.Height();
  core::Guard(p, [&] { Picture5.SetTop(ph - Picture5.Height() - 30); });
  core::Guard(p, [&] { cmdRun.SetTop(Picture5.Top()); });
  core::Guard(p, [&] { Check3.SetTop(cmdRun.Top() - 360); });
  core::Guard(p, [&] { Option3.SetTop(Check3.Top() - 240); });
  core::Guard(p, [&] { Option2.SetTop(Option3.Top() - 240); });
  core::Guard(p, [&] { Option1.SetTop(Option2.Top() - 240); });
  core::Guard(p, [&] { List1.SetHeight(Option1.Top() - 300 - List1.Top()); });

  core::Guard(p, [&] {
    const int top = Picture3.Top() + Picture3.Height() + 100;
    // The frame fills the gap between the panel and the buttons, so both must already be in place.
    Shape2.Move(Picture3.Left(), top, Picture3.Width(), cmdClip.Top() - 150 - top);
  });
  core::Guard(p, [&] {
    Label3.Move(Shape2.Left() + 130, Shape2.Top() + 80, Shape2.Width() - 260,
                Shape2.Height() - 260);
  });
  core::Guard(p, [&] {
    // 12 twips to a pixel is a display at 120 dots per inch. There the logo panel is also moved
    // down to 360; otherwise only its left edge changes.
    if (p.Driver().TwipsPerPixelX() == 12) {
      Picture4.Move(w - Picture4.Width() - 200, 360);
    } else {
      Picture4.SetLeft(w - 3500);
    }
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture1); });
}

// Shares the grid's width between labels and values. With measure set it first reads the text of
// all rows and keeps the widths they need; without it the kept widths serve, so it has to be
// called with measure after the grid's text changes.
void frmCharts::FitGridColumns(bool measure) {
  core::Guard(p_, [&] {
    ui::FlexGrid& g = mg1;
    if (g.Cols() < 1) return;
    const ui::Driver& d = p_.Driver();
    // Kept at 1 or more, so the pixel allowances below never turn to zero or negative.
    const int px = std::max(1, d.TwipsPerPixelX());
    if (measure) {
      double labels = 0, values = 0;
      for (long r = 0; r < g.Rows(); ++r) {
        labels = std::max(labels, d.TextWidth(g.GetFont(), g.TextMatrixView(r, 0)));
        if (g.Cols() > 1)
          values = std::max(values, d.TextWidth(g.GetFont(), g.TextMatrixView(r, 1)));
      }
      const long inset = ui::FlexGrid::kCellInsetPixels * px + px;
      // A column with no text needs nothing, not even the inset.
      labelsNeed_ = labels > 0 ? static_cast<long>(labels) + inset : 0;
      valuesNeed_ = values > 0 ? static_cast<long>(values) + inset : 0;
    }
    // The grid's inside, its border and a vertical scroll bar off.
    const long room = g.Width() - kGridFramePixels * px;
    if (g.Cols() == 1) {
      // The measured need wins over the room, so a long label makes the column wider than the grid
      // instead of being cut.
      g.SetColWidth(0, std::max(labelsNeed_, std::min(kLabelWidth, room)));
      return;
    }
    // Values get what the labels' 4200 leaves, but no less than their text needs and never more
    // than 3200. With room for 5000 and values needing 1500, only 800 would be left, so they take
    // 1500 and the labels 3500, or more if their own text needs it.
    const long values = std::min(kValueWidth, std::max(valuesNeed_, room - kLabelWidth));
    const long labels = std::max(labelsNeed_, std::min(kLabelWidth, room - values));
    g.SetColWidth(0, labels);
    g.SetColWidth(1, values);
  });
}
