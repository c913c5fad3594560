// The maturity legend and the badges it holds.
#include "charts/frmMaturity.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/canvas.h"
#include "ui/design.h"

namespace {

// Lays out a fixed legend of five rows, each pairing a text with a badge drawn in code. Entry i
// holds the text of level i + 1, and the constructor asks MaturityBadge for the same i + 1, so the
// order here must stay ascending. The thresholds are wording only: nothing here computes a level
// from them.
constexpr const char* kLevelTexts[5] = {
    "LEVEL 1 [INITIAL] - Minimal performance; monitor Routine estimate & stability. [Times "
    "Generated < 5]",
    "LEVEL 2 [MANAGED] - Routine possibly stable; continue to monitor. [Times Generated >= 5]",
    "LEVEL 3 [DEFINED] - Routine stable. Improve On-Time performance. [Times Generated >= 10,  "
    "On-Time % >= 60%]",
    "LEVEL 4 [OPTIMIZING] - Routine is stable; On-Time performance good. [Times Generated >= 15 "
    "& On-Time % >= 95%]",
    "LEVEL 5 [OPTIMIZED] - Routine is stable and On-Time performance excellent. [Times "
    "Generated >= 20 & On-Time % >= 98%]",
};

// In twips, shared by the badge boxes and the drawing, so that a badge fills its box exactly.
constexpr int kBadgeSize = 480;

}  // namespace

frmMaturity::frmMaturity(core::Program& p) : Form(p.Driver(), "frmMaturity"), p_(p) {
  using ui::Design;
  SetCaption("Routine Maturity Levels");
  // A legend of a fixed size: its banner and texts do not follow a resize.
  SetBorderStyle(ui::vbFixedSingle);
  SetShowInTaskbar(false);
  SetMinButton(false);
  SetMaxButton(false);
  Move(0, 0, 9600, 4830);
  Design(Picture2).Border(0).At(0, 0, 9600, 600);
  Design(Label6).Caption("ROUTINE MATURITY LEVELS").Bold().At(240, 700, 6000, 255);
  // Rows stand 560 apart and are 480 high; the last starts at 3320 and ends at 3800, just above
  // the Close button at 3900.
  for (int i = 0; i < 5; ++i) {
    const int top = 1080 + i * 560;
    // The constructor's parameter p hides the array of the same name, hence this->.
    Design(this->p[i]).Border(0).At(240, top, kBadgeSize, kBadgeSize);
    this->p[i].SetPicture(charts::MaturityBadge(i + 1));
    Design(Label[i]).Caption(kLevelTexts[i]).Wrap().At(840, top, 8500, 480);
    // The texts' "&" is a word of the text, not a key's mark.
    Label[i].SetUseMnemonic(false);
  }
  Design(Command1).Caption("Close").At(8040, 3900, 1200, 400);
  Load = [this] { Form_Load(); };
  Command1.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmMaturity::Form_Load() {
  core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
}

namespace charts {

ui::Picture MaturityBadge(int level) {
  static constexpr ui::Color kColors[5] = {ui::RGB(192, 57, 43), ui::RGB(231, 111, 81),
                                           ui::RGB(233, 196, 106), ui::RGB(60, 154, 60),
                                           ui::RGB(42, 111, 151)};
  // Level 0 draws as 1 and level 9 as 5, which keeps the colour index in range and the number to
  // one digit.
  const int n = std::clamp(level, 1, 5);
  auto drawing = std::make_shared<ui::DrawList>();
  ui::DrawCommand disc;
  disc.kind = ui::DrawCommand::Kind::Circle;
  disc.X1 = disc.Y1 = kBadgeSize / 2.0;
  // A radius of 225 in a box of 480 leaves 15 twips free on every side.
  disc.Radius = kBadgeSize / 2.0 - 15;
  disc.PenColor = disc.FillColor = kColors[n - 1];
  disc.FillStyle = ui::vbFSSolid;
  drawing->Commands.push_back(disc);
  ui::DrawCommand text;
  text.kind = ui::DrawCommand::Kind::Text;
  // The offsets centre a single digit of this font size; a longer text would need others.
  text.X1 = kBadgeSize / 2.0 - 60;
  text.Y1 = kBadgeSize / 2.0 - 150;
  text.Text = std::to_string(n);
  text.TextFont.Size = 14;
  text.TextFont.Bold = true;
  text.PenColor = ui::RGB(255, 255, 255);
  // Added after the disc, so that the number lies on top of it.
  drawing->Commands.push_back(text);
  return ui::Picture::FromDrawing(drawing, kBadgeSize, kBadgeSize, ui::RGB(255, 255, 255));
}

void ShowMaturityLegend(core::Program& p, int top, int right) {
  frmMaturity& f = p.Form<frmMaturity>();
  // Placed by its right edge: with right at 12000 and a width of 9600 the left edge is 2400. This
  // comes before the modal Show, which returns only once the window is closed.
  core::Guard(p, [&] { f.Move(right - f.Width(), top); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace charts
