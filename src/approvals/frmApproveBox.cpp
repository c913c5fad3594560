/*
 * Shows a small shaped balloon near the bottom of the main window and takes it away by counting
 * timer ticks. Loading paints the text into a hidden picture box, takes that picture as background
 * and cuts the window shape. Once the timer is enabled, each tick places the balloon against the
 * main window again and raises a counter kept in BalloonState, outside the form.
 */
#include "approvals/frmApproveBox.h"

#include "approvals/pending.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"

namespace {

constexpr ui::Color kBalloonBack = ui::RGB(255, 255, 225);
constexpr ui::Color kBalloonText = ui::RGB(0, 0, 128);

}  // namespace

frmApproveBox::frmApproveBox(core::Program& p) : Form(p.Driver(), "frmApproveBox"), p_(p) {
  SetBorderStyle(0);
  SetShowInTaskbar(false);
  SetWidth(1530);
  SetHeight(1110);
  SetBackColor(kBalloonBack);
  ui::Design(picDraw).Border(0).Hidden().At(0, 0, 1530, 1110);
  picDraw.SetAutoRedraw(true);
  Timer1.SetInterval(300);
  Timer1.SetEnabled(false);
  // Its ticks only place, show and hide the balloon: it leaves on its time
  // while long work runs too.
  Timer1.SetTicksThroughLongWork(true);
  Load = [this] { Form_Load(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  MouseDown = [this](int, int, float, float) { Form_MouseDown(); };
}

void frmApproveBox::DrawBackground() {
  picDraw.SetBackColor(kBalloonBack);
  picDraw.Cls();
  picDraw.SetForeColor(kBalloonText);
  picDraw.SetFontBold(true);
  picDraw.SetFontSize(9);
  picDraw.SetCurrentX(150);
  picDraw.SetCurrentY(180);
  picDraw.Print("Items Pending");
  picDraw.SetFontBold(false);
  picDraw.SetFontSize(8);
  picDraw.SetCurrentX(150);
  picDraw.Print("awaiting approval");
  SetPicture(picDraw.Image());
}

void frmApproveBox::Form_Load() {
  core::Guard(p_, [&] { DrawBackground(); });
  core::Guard(p_, [&] { SetWindowShape(approvals::BuildBalloonRegion(p_, 1, 1, 0, 0)); });
}

void frmApproveBox::Timer1_Timer() {
  core::Guard(p_, [&] {
    frmMain& m = p_.Form<frmMain>();
    // 1440 twips to the inch make 12 per pixel 120 DPI, which has its own offsets.
    if (p_.Driver().TwipsPerPixelX() == 12) {
      Move(m.Left() + 1780, m.Top() + m.Height() - 1600);
    } else {
      Move(m.Left() + 1680, m.Top() + m.Height() - 1700);
    }
  });
  int& ticks = p_.Get<approvals::BalloonState>().BalloonTicks;
  ++ticks;
  // Counting from 0 at 300 ms a tick, the first tick shows the balloon and the ninth, after 2.7
  // seconds, ends it.
  if (ticks >= 1 && ticks <= 5) core::Guard(p_, [&] { SetVisible(true); });
  if (ticks < 9) {
    core::Guard(p_, [&] { Refresh(); });
    return;
  }
  // Stopped before events are pumped, so that no further tick arrives during the unload.
  Timer1.SetEnabled(false);
  // Long work running has the windows' events itself, and keeps the user's
  // input from the other windows meanwhile.
  if (!p_.Driver().RunningWork()) core::Guard(p_, [&] { p_.Driver().DoEvents(); });
  core::Guard(p_, [&] { UnloadForm(); });
}

void frmApproveBox::Form_MouseDown() {
  core::Guard(p_, [&] { BeginMove(); });
}
