// The busy bar: a small borderless window shown while work-order generation
// runs. Its bar grows by 50 twips about five times a second and starts
// again from nothing; a click on its text stops it and unloads the window,
// which a running generation takes as a cancel. A line under the text tells
// how far the run has come. While it is visible the
// program counts as busy and the main window's commands do nothing.
#pragma once

#include <functional>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace core {
class Program;
// Whether the busy bar is up (the guard the main window's commands test).
bool BusyBarVisible(Program& p);
}  // namespace core

class frmWOSplash : public ui::Form {
 public:
  explicit frmWOSplash(core::Program& p);

  ui::Label Label1{this, "Label1"};
  ui::Shape Shape1{this, "Shape1"};
  ui::Label lblMil{this, "lblMil"};  // the tick count of the last step
  // The run's progress: routines checked of the total, the pass, orders made.
  ui::Label lblProgress{this, "lblProgress"};
  ui::Timer Timer1{this, "Timer1"};

  // Milliseconds since some fixed start; the system's tick count unless a
  // test sets another clock.
  std::function<long()> GetTickCount;

  void Form_Load();
  void Form_Activate();
  void Timer1_Timer();
  void Label1_Click();

 private:
  core::Program& p_;
};
