// The log timer, "Log Timer": a stopwatch a technician runs while working
// and records into the activity log window's description. The clock shows
// the time on the program's clock since the start, less the pauses; the
// timer's ticks only redraw it, so late or dropped ticks lose nothing.
#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "vb/variant.h"

namespace core {
class Program;
}

class frmTimer : public ui::Form {
 public:
  explicit frmTimer(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // the window's shading
  ui::PictureBox Picture1{this, "Picture1"};  // the clock's panel
  ui::Label Label1{this, "Label1"};           // the clock
  ui::Timer Timer1{this, "Timer1"};
  ui::CommandButton Command3{this, "Command3"};  // start
  ui::CommandButton Command2{this, "Command2"};  // pause and resume
  ui::CommandButton Command6{this, "Command6"};  // reset
  ui::CommandButton Command1{this, "Command1"};  // record
  ui::CommandButton Command5{this, "Command5"};  // cancel
  ui::CommandButton Command4{this, "Command4"};  // to the corner

  void Form_Load();
  void Form_Activate();
  void Timer1_Timer();
  void Command3_Click();
  void Command2_Click();
  void Command6_Click();
  void Command1_Click();
  void Command5_Click();
  void Command4_Click();

  // Hours, minutes and seconds shown, "00:00:00" before the start.
  std::string ClockText() const;

 private:
  // Whole seconds run so far.
  long Elapsed() const;
  void Redraw();
  core::Program& p_;
  std::optional<vb::Date> started_;  // since the start or the last resume
  long banked_ = 0;                  // seconds run before the last pause
};
