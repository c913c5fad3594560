// The save of the administration window's settings.
#pragma once

namespace core {
class Program;
}

namespace admin {

// Writes the option store the window shows (core::SaveOptionStore: folders,
// rights, options, the mirrored option variables). Then, when the window is
// visible and confirmations are not bypassed, shows "Parameters
// successfully updated."; and hides the window. A failed write reports
// PV203 and leaves the window as it is.
void SaveAdminSettings(core::Program& p);

}  // namespace admin
