// The busy bar's design and its growing bar.
#include "core/frmWOSplash.h"

#include <chrono>

#include "core/failure.h"
#include "core/program.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace core {
bool BusyBarVisible(Program& p) {
  return p.Visible<frmWOSplash>();
}
}  // namespace core

namespace {
constexpr int kBarStep = 50;     // twips the bar grows each step
constexpr int kLongest = 5415;   // past this the bar starts again
constexpr long kStepTime = 200;  // milliseconds between steps
}  // namespace

frmWOSplash::frmWOSplash(core::Program& p) : Form(p.Driver(), "frmWOSplash"), p_(p) {
  // The window system names the window by its caption (task switchers,
  // window lists), though it has no title bar.
  SetCaption("Generating Work Orders");
  SetBorderStyle(ui::vbBSNone);
  SetShowInTaskbar(false);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetBackColor(ui::RGB(255, 255, 255));
  Move(0, 0, 5520, 1140);
  Label1.SetCaption("Generating work orders...  (click here to stop)");
  Label1.SetBackStyle(0);
  Label1.SetAlignment(ui::vbCenter);
  Label1.SetFontSize(9.75);
  Label1.SetFontBold(true);
  Label1.SetForeColor(ui::RGB(40, 60, 90));
  Label1.Move(0, 330, 5520, 300);
  lblProgress.SetBackStyle(0);
  lblProgress.SetAlignment(ui::vbCenter);
  lblProgress.SetFontSize(8.25);
  lblProgress.SetForeColor(ui::RGB(40, 60, 90));
  lblProgress.Move(0, 630, 5520, 255);
  Shape1.SetShape(ui::vbShapeRectangle);
  Shape1.SetFillStyle(ui::vbFSSolid);
  Shape1.SetFillColor(ui::RGB(42, 111, 151));
  Shape1.SetBorderColor(ui::RGB(42, 111, 151));
  Shape1.Move(0, 960, 0, 180);
  lblMil.SetVisible(false);
  Timer1.SetInterval(2);
  Timer1.SetEnabled(false);

  GetTickCount = [] {
    using namespace std::chrono;
    return static_cast<long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Unload = [this](bool&) { Timer1.SetEnabled(false); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Label1.Click = [this] { Label1_Click(); };
}

void frmWOSplash::Form_Load() {
  core::Guard(p_, [&] { Shape1.SetWidth(0); });
  if (p_.Driver().TwipsPerPixelX() == 12) {
    core::Guard(p_, [&] { Move(Left(), Top(), 4480, 912); });
    // The texts keep to the narrower window and stand a little higher, so
    // that the progress line has the room of its larger font above the bar,
    // and the bar ends at the window's bottom edge.
    core::Guard(p_, [&] { Label1.Move(0, 240, 4480, 300); });
    core::Guard(p_, [&] { lblProgress.Move(0, 540, 4480, 230); });
    core::Guard(p_, [&] { Shape1.Move(0, 770, Shape1.Width(), 912 - 770); });
  }
}

void frmWOSplash::Form_Activate() {
  core::Guard(p_, [&] { Timer1.SetEnabled(true); });
  core::Guard(p_, [&] { lblMil.SetCaption(std::to_string(GetTickCount())); });
}

void frmWOSplash::Timer1_Timer() {
  long last = 0;
  core::Guard(p_, [&] { last = static_cast<long>(vb::Val(lblMil.Caption())); });
  const long now = GetTickCount();
  if (now - last < kStepTime) return;
  core::Guard(p_, [&] { lblMil.SetCaption(std::to_string(now)); });
  core::Guard(p_, [&] {
    Shape1.SetVisible(false);
    int width = Shape1.Width() + kBarStep;
    if (width > kLongest) width = 0;
    Shape1.SetWidth(width);
    Shape1.SetVisible(true);
  });
}

void frmWOSplash::Label1_Click() {
  core::Guard(p_, [&] { Timer1.SetEnabled(false); });
  core::Guard(p_, [&] { ui::Unload(*this); });
}
