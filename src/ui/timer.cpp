// The Timer control tells the driver when it must run or stop.
#include "ui/timer.h"

#include "ui/driver.h"
#include "ui/errors.h"
#include "ui/form.h"

namespace ui {

// Passes timer changes on to the driver of the parent form, which is also told when the timer is
// destroyed; a timer with no parent tells nobody. SetInterval reports its change as Prop::Value,
// one of the two kinds that OnChanged forwards.
Timer::Timer(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

Timer::~Timer() {
  if (Parent()) Parent()->GetDriver().TimerDestroyed(*this);
}

void Timer::SetInterval(int ms) {
  if (ms < 0 || ms > 65535) RaiseError(kErrInvalidPropertyValue);
  interval_ = ms;
  Changed(Prop::Value);
}

bool Timer::Running() const {
  return Enabled() && interval_ > 0 && Parent() && Parent()->IsLoaded();
}

void Timer::OnChanged(Prop what) {
  if ((what == Prop::Enabled || what == Prop::Value) && Parent()) {
    Parent()->GetDriver().TimerChanged(*this);
  }
}

void Timer::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const Timer*>(&other)) {
    // Written straight to the field, so this line gives no change notice.
    interval_ = o->interval_;
    ticksThroughLongWork_ = o->ticksThroughLongWork_;
    Tick = o->Tick.handler();
  }
}

}  // namespace ui
