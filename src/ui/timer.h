// The Timer control: fires Tick every Interval milliseconds while it is
// enabled and its form is loaded. The driver keeps the clock.
#pragma once

#include <string>
#include <string_view>

#include "ui/control.h"

namespace ui {

struct TimerArrayEvents;

class Timer : public Control {
 public:
  Timer(Form* form, std::string name, int index = -1);
  ~Timer() override;
  std::string_view TypeName() const override { return "Timer"; }
  bool CanFocus() const override { return false; }
  using ArrayEvents = TimerArrayEvents;

  // Milliseconds, 0 to 65535 (error 380 outside); 0 stops the timer.
  // Setting it starts the countdown again.
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // Enabled, a positive interval, and the form loaded.
  bool Running() const;

  // While long work runs the program's timers wait for its end, for their
  // handlers read the files the work reads (ui::BusyWork). A timer whose
  // Tick only moves, shows or hides its own window, reads no file and
  // starts no work, keeps its time instead.
  bool TicksThroughLongWork() const { return ticksThroughLongWork_; }
  void SetTicksThroughLongWork(bool ticks) { ticksThroughLongWork_ = ticks; }

  // The original calls this event Timer (Timer1_Timer).
  Event<> Tick;

  // The driver's clock reached the timer.
  void NotifyElapsed() { Fire(Tick); }

  void CopyDesignFrom(const Control& other) override;

 protected:
  void OnChanged(Prop what) override;

 private:
  int interval_ = 0;
  bool ticksThroughLongWork_ = false;
};

}  // namespace ui
