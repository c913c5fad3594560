// The Routine Analyzer's design, layout and commands.
#include "charts/frmRoutineAnalyzer.h"

#include <algorithm>
#include <cmath>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {
// Shows how punctually one routine's work orders were closed, as a chart above a listing. Loading,
// resizing and Recalculate all end in Command12_Click, which analyses the routine by the rule read
// from the window's boxes and redraws both. The routine's number comes from the shared
// WindowModes, not from a parameter. The mouse draws freehand on the chart in this pen colour.
constexpr ui::Color kPen = ui::RGB(255, 0, 0);
// Both the opening width and the limit below which Form_Resize changes to the narrow layout.
constexpr int kDesignWidth = 12000;
// The title's widest; Form_Resize cuts it to the window's width less 360, so 9640 in a window of
// 10000.
constexpr int kTitleWidth = 11000;
}  // namespace

frmRoutineAnalyzer::frmRoutineAnalyzer(core::Program& p)
    : Form(p.Driver(), "frmRoutineAnalyzer"), p_(p) {
  using ui::Design;
  SetCaption("Routine Analyzer");
  SetSavesNothing(true);  // its boxes choose what it shows
  SetShowInTaskbar(false);
  SetMinButton(false);
  SetStartUpPosition(ui::vbStartUpScreen);
  Move(0, 0, kDesignWidth, 9000);
  // clang-format off
  // White goes on past the fading picture as the window widens.
  Design(Picture2).Border(0).Back(ui::kWhite).At(0, 0, 12000, 1000);
  Design(Picture3).Border(0).At(8940, 60, 1920, 780);
  Design(Label1).At(120, 1080, kTitleWidth, 255).Bold();
  Design(Picture1).Back(ui::RGB(0, 0, 0)).At(120, 1380, 11640, 4300);
  Design(List1).At(120, 5730, 11640, 2000);
  Design(Label2).Caption("On-Time Variance (+/- Days):").At(120, 7920, 2400, 240);
  Design(txtBuff).At(120, 8160, 900, 285);
  Design(Check1).Caption("Do not include early completions in the ON-TIME % calculation.")
      .At(1140, 8210, 5400, 255);
  Design(Command12).Caption("Recalculate").At(7200, 8020, 1300, 400);
  Design(Command20).Caption("Copy").At(8600, 8020, 1300, 400);
  Design(Command4).Caption("Close").At(10000, 8020, 1300, 400);
  // clang-format on
  txtBuff.SetText("0");
  // Keeps what is drawn, chart and pen strokes alike, when the window is covered and uncovered.
  Picture1.SetAutoRedraw(true);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Command12.Click = [this] { Command12_Click(); };
  Command20.Click = [this] { Command20_Click(); };
  Command4.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  // The button's number is dropped, so any mouse button draws.
  Picture1.MouseDown = [this](int, int, float, float) { Picture1_MouseDown(); };
  Picture1.MouseMove = [this](int, int, float x, float y) { Picture1_MouseMove(x, y); };
  Picture1.MouseUp = [this](int, int, float, float) { Picture1_MouseUp(); };
}

// Starts from the saved rule and replaces only the two parts the window offers. Nothing is written
// back to the settings, so a trial value lasts no longer than the window's boxes.
charts::OnTimeRule frmRoutineAnalyzer::Rule() const {
  charts::OnTimeRule rule = charts::SavedOnTimeRule(p_.Get<core::Settings>());
  // Val takes the leading number, so text without one gives 0. Halves round to the even neighbour
  // by default: 2.5 becomes 2 and 3.5 becomes 4.
  const double v = std::nearbyint(vb::Val(txtBuff.Text()));
  // The limit keeps the conversion within a 32-bit long; anything beyond it counts as 0. Negative
  // values pass.
  rule.variance = std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<long>(v) : 0;
  rule.excludeEarly = Check1.Value() == ui::vbChecked;
  return rule;
}

void frmRoutineAnalyzer::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] { Picture2.SetPicture(core::FadePicture(p)); });
  // With large fonts the logo stands lower; placed before it is drawn, its
  // box ends inside the banner, above the chart's title.
  if (p.Driver().TwipsPerPixelX() == 12)
    core::Guard(p, [&] { Picture3.Move(Width() - 200 - Picture3.Width(), 360); });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
  core::Guard(p, [&] { txtBuff.SetText(std::to_string(s.OnTimeVar)); });
  core::Guard(p, [&] { Check1.SetValue(s.OnTimeExclEarly ? ui::vbChecked : ui::vbUnchecked); });
  core::Guard(p, [&] {
    Label1.SetCaption("Closure Chart from the last " + std::to_string(s.OnTimeSample) +
                      " closed work orders for routine #" +
                      p.Get<core::WindowModes>().AnalyzerRoutNum);
  });
  // Last, because Rule reads the variance box and the check box filled above.
  Command12_Click();
}

// Works from the bottom row upwards: the buttons hang on the window's height, the variance row on
// the buttons, and the chart and list share what is left. Later steps read positions set by
// earlier ones, so the order matters.
void frmRoutineAnalyzer::Form_Resize() {
  core::Program& p = p_;
  const int buttonsTop = Height() - 980;
  core::Guard(p, [&] { Picture2.SetWidth(Width() + 600); });
  core::Guard(p, [&] { Picture1.SetWidth(Width() - 360); });
  core::Guard(p, [&] { List1.SetWidth(Width() - 360); });
  for (ui::CommandButton* b : {&Command12, &Command20, &Command4})
    core::Guard(p, [&] { b->SetTop(buttonsTop); });
  core::Guard(p, [&] { Command4.SetLeft(Width() - 840 - Command4.Width()); });
  // A button's width of 1300 and a gap of 100.
  core::Guard(p, [&] { Command20.SetLeft(Command4.Left() - 1400); });
  core::Guard(p, [&] { Command12.SetLeft(Command20.Left() - 1400); });
  // Narrower than designed, the switch for early completions leaves the
  // buttons' row for a row of its own beside the variance's caption.
  const bool narrow = Width() < kDesignWidth;
  // The narrow layout lifts the variance row by 300, and the chart and list give up the same
  // height.
  const int up = narrow ? 300 : 0;
  core::Guard(p, [&] { Label1.SetWidth(std::min(kTitleWidth, Width() - 360)); });
  core::Guard(p, [&] { Label2.SetTop(buttonsTop - 100 - up); });
  core::Guard(p, [&] { txtBuff.SetTop(Label2.Top() + 240); });
  // 2640 clears Label2, which ends at 2520. In a window 10000 wide the switch gets 7000.
  narrow_.Apply(p, narrow, {{&Check1, 2640, Check1.Top(), Width() - 360 - 2640}});
  core::Guard(p, [&] { Check1.SetTop(narrow ? Label2.Top() : Label2.Top() + 290); });
  core::Guard(p, [&] {
    // At the designed height of 9000, buttonsTop is 8020 and room is 6490: the chart gets 4218 and
    // the list 2271. With the gap of 50 the list ends at 7919, just above the caption at 7920.
    const int room = buttonsTop - up - Picture1.Top() - 150;
    const int chart = static_cast<int>(room * 0.65);
    Picture1.SetHeight(chart);
    List1.Move(List1.Left(), Picture1.Top() + chart + 50, List1.Width(),
               static_cast<int>(room * 0.35));
  });
  core::Guard(p, [&] {
    if (p.Driver().TwipsPerPixelX() == 12) {
      Picture3.Move(Width() - 200 - Picture3.Width(), 360);
    } else {
      Picture3.SetLeft(Width() - 3060);
    }
  });
  // The chart is drawn to its box's size, so a new size needs a new drawing. This also applies a
  // variance typed but not yet recalculated.
  Command12_Click();
}

void frmRoutineAnalyzer::Command12_Click() {
  core::Program& p = p_;
  const charts::RoutineOnTime r =
      charts::AnalyzeRoutine(p, p.Get<core::WindowModes>().AnalyzerRoutNum, Rule());
  // Without a routine the chart still shows its grid and legend, empty.
  core::Guard(p, [&] { charts::DrawClosureChart(r, Picture1); });
  // Leaves the list as it was.
  if (r.answer == charts::RoutineOnTime::Answer::kBlankNumber) return;
  core::Guard(p, [&] { charts::FillClosureListing(p, r, List1); });
  // A stroke in progress must not be joined to a point on the chart just replaced.
  hasLast_ = false;
}

void frmRoutineAnalyzer::Command20_Click() {
  core::Program& p = p_;
  std::string text;
  // Every line ends in a line break, the last one too.
  for (int i = 0; i < List1.ListCount(); ++i) text += List1.List(i) + "\r\n";
  core::Guard(p, [&] { p.Driver().ClipboardClear(); });
  core::Guard(p, [&] { p.Driver().ClipboardSetText(text); });
  core::Guard(p, [&] {
    p.Driver().MsgBox("Information have been copied to your clipboard.",
                      ui::vbOKOnly | ui::vbInformation, "Copy to Clipboard");
  });
}

void frmRoutineAnalyzer::Picture1_MouseDown() {
  // Only arms the pen; a click without a move leaves no mark.
  penDown_ = true;
}

void frmRoutineAnalyzer::Picture1_MouseMove(float x, float y) {
  if (!penDown_) return;
  core::Guard(p_, [&] {
    // The first move of a stroke has no earlier point and leaves just a dot. From then on a line
    // joins each point to the last, closing the gaps that a fast mouse leaves between dots.
    if (hasLast_) Picture1.Line(lastX_, lastY_, x, y, kPen);
    Picture1.Circle(x, y, 2, kPen);
  });
  lastX_ = x;
  lastY_ = y;
  hasLast_ = true;
}

void frmRoutineAnalyzer::Picture1_MouseUp() {
  penDown_ = false;
  // Forgotten, so that the next stroke does not start with a line from the end of this one.
  hasLast_ = false;
}

namespace charts {

// AnalyzerRoutNum in WindowModes must be set before this call, since loading the window already
// reads it for the title and the analysis.
void ShowRoutineAnalyzer(core::Program& p) {
  frmRoutineAnalyzer& f = p.Form<frmRoutineAnalyzer>();
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace charts
