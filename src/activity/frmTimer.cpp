// The log timer's design and commands.
#include "activity/frmTimer.h"

#include <cmath>
#include <cstdio>

#include "activity/frmLog.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"

// Runs a stopwatch from two values: started_, the moment of the current run, and banked_, the
// seconds gathered before the last pause. An empty started_ means stopped or paused. Elapsed
// combines them, ClockText formats the result and Redraw shows it, while the timer tick merely
// asks for a redraw. Recording appends the shown time to the log window's text if that window is
// loaded, then clears both values and unloads.
frmTimer::frmTimer(core::Program& p) : Form(p.Driver(), "frmTimer"), p_(p) {
  SetCaption("Log Timer");
  SetBorderStyle(ui::vbFixedToolWindow);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  Move(0, 0, 3960, 1980);
  // clang-format off
  d(Picture2).Border(0).At(0, 0, 3960, 1980);
  d(Picture1).In(Picture2).Border(1).Back(ui::RGB(0, 0, 0)).At(120, 120, 3600, 600);
  d(Label1).In(Picture1).Caption("00:00:00").Clear().Bold().Size(18).Fore(ui::RGB(0, 255, 0))
      .Align(ui::vbCenter).At(0, 90, 3540, 435);
  d(Command3).In(Picture2).Tip("Start.").At(120, 840, 540, 420);
  d(Command2).In(Picture2).Tip("Pause or resume.").At(720, 840, 540, 420);
  d(Command6).In(Picture2).Tip("Reset.").At(1320, 840, 540, 420);
  d(Command1).In(Picture2).Tip("Record the time in the log.").At(1920, 840, 540, 420);
  d(Command5).In(Picture2).Tip("Cancel.").At(2520, 840, 540, 420);
  d(Command4).In(Picture2).Tip("Move to the corner of the screen.").At(3120, 840, 540, 420);
  for (auto [button, role] : {std::pair{&Command3, "start"}, {&Command2, "pause"}, {&Command6, "refresh"},
                              {&Command1, "logwork"}, {&Command5, "exit"}, {&Command4, "corner"}})
    core::PictureButton(p_, *button, role);
  // clang-format on
  Command2.SetEnabled(false);
  // One redraw a second, off until Start; the interval affects the display and not the time
  // measured.
  Timer1.SetInterval(1000);
  Timer1.SetEnabled(false);
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command4.Click = [this] { Command4_Click(); };
}

void frmTimer::Form_Load() {
  core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
}

void frmTimer::Form_Activate() {
  core::Guard(p_, [&] { Command5.SetFocus(); });
}

// With 90 seconds banked and a run begun 30 seconds ago the result is 120. While paused it is
// banked_ alone.
long frmTimer::Elapsed() const {
  if (!started_) return banked_;
  const long run = std::lround((vb::Now().serial - started_->serial) * 86400);
  // If the clock was set back during a run the difference is negative; it then counts as 0, so
  // banked time is never reduced.
  return banked_ + (run > 0 ? run : 0);
}

std::string frmTimer::ClockText() const {
  const long s = Elapsed();
  char b[32];
  // For 3725 seconds this gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, "01:02:05". Hours do
  // not wrap at 24 and take a third digit from 100 on.
  std::snprintf(b, sizeof b, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return b;
}

void frmTimer::Redraw() {
  core::Guard(p_, [&] { Picture1.SetVisible(false); });
  core::Guard(p_, [&] { Label1.SetCaption(ClockText()); });
  core::Guard(p_, [&] { Picture1.SetVisible(true); });
}

void frmTimer::Timer1_Timer() {
  Redraw();
}

// Start disables itself, so later clicks go through pause and resume until a reset. The pause
// button is enabled before it is given the focus, as a disabled control cannot take it.
void frmTimer::Command3_Click() {
  started_ = vb::Now();
  core::Guard(p_, [&] { Timer1.SetEnabled(true); });
  core::Guard(p_, [&] { Command2.SetEnabled(true); });
  core::Guard(p_, [&] { Command3.SetEnabled(false); });
  core::Guard(p_, [&] { Command2.SetFocus(); });
}

void frmTimer::Command2_Click() {
  if (started_) {
    // Elapsed reads started_, so the run has to be banked before started_ is cleared; the other
    // way round the current run would be lost.
    banked_ = Elapsed();
    started_.reset();
    core::Guard(p_, [&] { Timer1.SetEnabled(false); });
    Redraw();
    return;
  }
  // Resuming opens a new run and leaves banked_ as it is, so the pause itself is not counted.
  started_ = vb::Now();
  core::Guard(p_, [&] { Timer1.SetEnabled(true); });
}

// Reset returns to the state before Start: no run, nothing banked, pause disabled and Start
// enabled.
void frmTimer::Command6_Click() {
  core::Guard(p_, [&] { Timer1.SetEnabled(false); });
  started_.reset();
  banked_ = 0;
  core::Guard(p_, [&] { Label1.SetCaption("00:00:00"); });
  core::Guard(p_, [&] { Command2.SetEnabled(false); });
  core::Guard(p_, [&] { Command3.SetEnabled(true); });
}

void frmTimer::Command1_Click() {
  core::Program& p = p_;
  // The log line takes its time from the label, which may be up to a tick old, so the label is
  // refreshed first.
  Redraw();
  const vb::Variant now(vb::Now());
  const std::string line = vb::Format(now, p.Flags.DateFmt) + vb::Format(now, " hh:mm am/pm") +
                           " : " + p.UserInfo.FullName + " - Time recorded " + Label1.Caption() +
                           "\r\n";
  core::Guard(p, [&] {
    if (frmLog* log = p.IfLoaded<frmLog>()) log->txtWorkTrail.SetText(log->txtWorkTrail.Text() + line);
  });
  started_.reset();
  banked_ = 0;
  core::Guard(p, [&] { ui::Unload(*this); });
}

void frmTimer::Command5_Click() {
  started_.reset();
  banked_ = 0;
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmTimer::Command4_Click() {
  core::Guard(p_, [&] {
    // The window is lifted above the screen before it moves sideways: at -4000 with a height of
    // 1980 its lower edge is at -2020. It then drops to the top right corner.
    SetTop(-4000);
    SetLeft(p_.Driver().ScreenWidth() - Width());
    SetTop(0);
  });
  core::Guard(p_, [&] { Command2.SetFocus(); });
}
