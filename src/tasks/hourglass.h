// The hourglass over the screen for a command's work: shown while the
// object lives, back to the default pointer when it goes (or when Done()
// ends it early, before a modal window shows).
#pragma once

#include "core/failure.h"
#include "core/program.h"
#include "ui/driver.h"

namespace tasks {

class Hourglass {
 public:
  explicit Hourglass(core::Program& p) : p_(p) {
    core::Guard(p_, [&] { p_.Driver().SetScreenMousePointer(ui::vbHourglass); });
  }
  ~Hourglass() { Done(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
  void Done() {
    if (done_) return;
    done_ = true;
    core::Guard(p_, [&] { p_.Driver().SetScreenMousePointer(ui::vbDefault); });
  }

 private:
  core::Program& p_;
  bool done_ = false;
};

}  // namespace tasks
