// The calendar's forecast. The window owns its forecast copy: a new
// forecast replaces it only once the new copy is generated, so a failure
// leaves the calendar as it was, and the copy's file goes with the window.
#include "calendar/cal_forecast.h"

#include <cmath>

#include "calendar/calendar.h"
#include "calendar/frmCalSched.h"
#include "core/failure.h"
#include "core/program.h"
#include "generation/forecast.h"
#include "generation/run_scheduler.h"
#include "generation/run_state.h"
#include "ui/design.h"
#include "ui/driver.h"

namespace {

using core::Step;

constexpr core::Failure kForecastFailure{"PV379", "Forecasting Failure",
                                         "Could not generate forecast."};

}  // namespace

namespace calendar {

// Design, the option preset and the timer hook reach into the window through W(), so the window's
// picForecast, picForecastSplash and Timer1 must already be constructed when this panel is. OptFC1
// is preset so that a span, 30 days, is chosen from the start.
CalForecastPanel::CalForecastPanel(ui::Form& form) : form_(&form) {
  Design();
  OptFC1.SetValue(true);
  cmdGenForecast.Click = [this] { cmdGenForecast_Click(); };
  cmdCloseForecast.Click = [this] { cmdCloseForecast_Click(); };
  W().Timer1.Tick = [this] { Timer1_Timer(); };
}

CalForecastPanel::~CalForecastPanel() = default;

// The cast is unchecked: the form given to the constructor must be a frmCalSched.
frmCalSched& CalForecastPanel::W() {
  return static_cast<frmCalSched&>(*form_);
}

core::Program& CalForecastPanel::P() {
  return W().Prog();
}

void CalForecastPanel::Design() {
  frmCalSched& w = W();
  ui::PictureBox& f = w.picForecast;
  // clang-format off
  d(lblFC1).In(f).Caption("Forecasting allows you to view how upcoming work orders (outside of your work order generation window) will be scheduled.").Clear().Size(7).At(120, 60, 4560, 400);
  d(lblFC2).In(f).Caption("How many days would you like to forecast (based on today's date)?").Clear().Bold().Size(7).At(120, 480, 4560, 240);
  ui::OptionButton* options[] = {&OptFC1, &OptFC2, &OptFC3, &OptFC4, &OptFC5, &OptFC6, &OptFC7, &OptFC8, &OptFC9};
  const char* captions[] = {"30 DAYS", "45 DAYS", "60 DAYS", "90 DAYS", "120 DAYS", "180 DAYS", "270 DAYS", "365 DAYS", "730 DAYS"};
  // Fills a grid of three columns row by row: i = 4 ("120 DAYS") lands in column 1, row 1, at left
  // 1740, top 1020. The order of options and captions must match kSpans in cmdGenForecast_Click,
  // which pairs them by index.
  for (int i = 0; i < 9; ++i) {
    d(*options[i]).In(f).Caption(captions[i]).At(240 + (i % 3) * 1500, 760 + (i / 3) * 260, 1400, 240);
  }
  d(lblFC3).In(f).Caption("WARNING: Longer forecasts may take a long time to run depending on the number of active routines that your system contains.").Clear().Size(7).Fore(ui::RGB(150, 0, 0)).At(120, 1560, 4560, 360);
  d(lblFC4).In(f).Caption("Important Notes: [1] Work order numbers on forecasted items may changed based on other factors such as new routines or work requests. [2] Forecasted work orders cannot be moved. The actual due date may change based on variable timing settings and/or schedule configuration changes. [3] Priority color indicators do not appear on forecasted items.").Clear().Size(6).At(120, 1920, 3200, 640);
  d(cmdGenForecast).In(f).Caption("Forecast").At(3400, 1960, 1300, 300);
  d(cmdCloseForecast).In(f).Caption("Close").At(3400, 2270, 1300, 300);

  ui::PictureBox& s = w.picForecastSplash;
  d(lblSplash).In(s).Caption("Generating Forecast... Please wait.").Clear().Bold().Align(ui::vbCenter).At(120, 240, 4560, 255);
  d(fcMain).In(s).Border(0).At(1920, 700, 960, 960);
  // fc1 to fc3 stay hidden and only supply pictures; Timer1_Timer copies them in turn into fcMain,
  // the one that shows.
  d(fc1).In(s).Border(0).Hidden().At(0, 0, 960, 960);
  d(fc2).In(s).Border(0).Hidden().At(0, 0, 960, 960);
  d(fc3).In(s).Border(0).Hidden().At(0, 0, 960, 960);
  d(pb1).In(s).At(240, 1960, 4320, 255);
  // clang-format on
}

// Hands the Cancel role to cmdCloseForecast, so that Escape closes this panel and not the whole
// calendar; cmdCloseForecast_Click gives it back.
void CalForecastPanel::Command5_Click() {
  core::Program& p = P();
  Step(p, [&] { W().picForecast.SetVisible(true); });
  Step(p, [&] { cmdCloseForecast.SetCancel(true); });
  Step(p, [&] { OptFC1.SetFocus(); });
}

void CalForecastPanel::cmdCloseForecast_Click() {
  core::Program& p = P();
  Step(p, [&] { W().picForecast.SetVisible(false); });
  Step(p, [&] { W().cmdCloseCalendar.SetCancel(true); });
}

void CalForecastPanel::Timer1_Timer() {
  // Cycles 1, 2, 3 and back to 1: from 3, 3 % 3 + 1 is 1.
  frame_ = frame_ % 3 + 1;
  ui::PictureBox& from = frame_ == 1 ? fc1 : frame_ == 2 ? fc2 : fc3;
  Step(P(), [&] { fcMain.SetPicture(from.GetPicture()); });
}

// Asks first, then generates into a separate copy behind the splash, and only on success points
// the window at that copy and redraws.
void CalForecastPanel::cmdGenForecast_Click() {
  core::Program& p = P();
  frmCalSched& w = W();
  constexpr long kSpans[] = {30, 45, 60, 90, 120, 180, 270, 365, 730};
  const ui::OptionButton* options[] = {&OptFC1, &OptFC2, &OptFC3, &OptFC4, &OptFC5,
                                       &OptFC6, &OptFC7, &OptFC8, &OptFC9};
  // The last span used stands if no option is set. The choice is stored before the question, so it
  // is kept even when the answer is No.
  long days = ForecastDays;
  for (int i = 0; i < 9; ++i)
    if (options[i]->Value()) days = kSpans[i];
  ForecastDays = days;
  Step(p, [&] { pb1.SetValue(0); });
  Step(p, [&] { pb1.SetMax(days * 0.7); });
  // Starts as No, so a message box that yields no answer starts no forecast.
  int answer = ui::vbNo;
  Step(p, [&] {
    answer = p.Driver().MsgBox("You are about to forecast work for the next " +
                                   std::to_string(days) +
                                   " days from today's date. Are you sure you want to proceed?",
                               ui::vbYesNo | ui::vbInformation, "Generate Forecasted Work Orders?");
  });
  if (answer != ui::vbYes) return;
  Step(p, [&] { w.picForecast.SetVisible(false); });
  // Lets the hidden panel repaint before the long run begins.
  Step(p, [&] { p.Driver().DoEvents(); });
  Geometry& g = p.Get<Geometry>();
  const long weeksBefore = g.CalWeeks;
  // The week count follows the span: 30 days give 30 / 7 = 4.29, rounded to 4, plus 3 = 7 weeks;
  // 730 days give 104 + 3 = 107.
  g.CalWeeks = 3 + static_cast<long>(std::nearbyint(static_cast<double>(days) / 7.0));
  Step(p, [&] { w.picForecastSplash.SetVisible(true); });
  Step(p, [&] { w.Timer1.SetEnabled(true); });
  // Shared by the success and failure exits. It also returns Cancel to cmdCloseCalendar, since the
  // panel was hidden here without going through cmdCloseForecast_Click.
  auto endSplash = [&] {
    Step(p, [&] { w.picForecastSplash.SetVisible(false); });
    Step(p, [&] { w.Timer1.SetEnabled(false); });
    Step(p, [&] { w.cmdCloseCalendar.SetCancel(true); });
  };
  // The current copy stays until the new one is generated.
  std::unique_ptr<generation::ForecastCopy> made;
  // A run can fail in two ways: the attempt itself does not complete, or it completes and its
  // RunReport says failed. Both are checked below.
  bool runFailed = false;
  const bool generated = core::RetrySilently(p, [&] {
    // Drops what an earlier attempt left before the next copy is built; the assignment alone would
    // construct the new one while the old still existed.
    made.reset();
    made = std::make_unique<generation::ForecastCopy>(p, 100, 499, false);
    // The request is shared program state, not an argument of RunScheduler, so it is filled before
    // the call; the routine number is cleared so that none carries over from an earlier request.
    generation::ForecastRequest& req = p.Get<generation::ForecastRequest>();
    req.ForecastPath = made->Path();
    req.ForecastDays = days;
    req.ForecastRoutNum.clear();
    generation::RunScheduler(p, 1, &pb1, false);
    runFailed = p.Get<generation::RunReport>().failed;
  });
  if (!generated || runFailed) {
    // Nothing of a failed forecast is kept, and the wait is put away
    // before the message says so.
    made.reset();
    // The calendar keeps its earlier data, so it gets its earlier week count back too.
    g.CalWeeks = weeksBefore;
    Step(p, [&] { w.picWait.SetVisible(false); });
    Step(p, [&] { pb1.SetValue(0); });
    Step(p, [&] { w.SetMousePointer(ui::vbDefault); });
    endSplash();
    core::ReportFailure(p, kForecastFailure);
    return;
  }
  // The move destroys the previous copy, so both paths must be switched to the new one before a
  // view is drawn.
  copy_ = std::move(made);
  w.CalDataPath = copy_->Path();
  w.ForecastPath = copy_->Path();
  if (w.Option1.Value()) {
    w.DrawSummaryView();
  } else if (w.Option2.Value()) {
    w.DrawWorkOrderView();
  }
  Step(p, [&] { w.picForecasted.SetVisible(true); });
  endSplash();
}

// Does nothing when no copy is held. The window's CalDataPath and ForecastPath are not changed
// here.
void CalForecastPanel::RemoveCopy() {
  copy_.reset();
}

}  // namespace calendar
