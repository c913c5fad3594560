// The meter recording window (frmMetRecord) that the close window's save
// offers after a close. The routine subsystem sets it in its Install; unset,
// nothing opens.
#pragma once

#include <string>
#include <vector>

#include "core/hooks.h"

namespace history {

struct ClosingHooks : core::HookGroup<ClosingHooks> {
  // frmMetRecord offering the meter types (Combo1); with exactly one type
  // it is selected and "Keep Visible" (Check1) is cleared; the logo is
  // copied in and the window shown modally.
  core::Hook<void(const std::vector<std::string>& meterTypes)> showMeterRecording{
      this, "ClosingHooks::showMeterRecording"};
};

}  // namespace history
