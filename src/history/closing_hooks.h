// The windows of later subsystems that the closing windows open: the
// activity log (frmLog) of an order being closed and the meter recording
// window (frmMetRecord) offered after a close. The activity and routine
// subsystems set them in their Install; unset, nothing opens.
#pragma once

#include <string>
#include <vector>

#include "core/hooks.h"

namespace history {

// What the Close Work Order window's log command presets into frmLog.
struct LogOpening {
  std::string woNum;     // Label9: the main window's order
  std::string itemType;  // Label21: its item type
  // Label22: the item, with " : " and its description for equipment and
  // inventory items.
  std::string item;
  // A multi-item order with individual logging on: the log applies to the
  // items the user picks (picMulti and Label16 shown, the narrow text box,
  // Picture6 and Command14 hidden, the item in bold, chkKeepVisible ticked,
  // the banner Label25, LoadLogMultiItems); otherwise the single-item
  // layout.
  bool multiItem = false;
  // LogTSActive: a timespan runs on the order (the main window's picTS).
  bool timespanActive = false;
};

struct ClosingHooks : core::HookGroup<ClosingHooks> {
  // frmLog preset for the order, shown modally.
  core::Hook<void(const LogOpening& opening)> showLog{this, "ClosingHooks::showLog"};
  // Unloads frmLog when it is loaded.
  core::Hook<void()> unloadLog{this, "ClosingHooks::unloadLog"};
  // frmMetRecord offering the meter types (Combo1); with exactly one type
  // it is selected and "Keep Visible" (Check1) is cleared; the logo is
  // copied in and the window shown modally.
  core::Hook<void(const std::vector<std::string>& meterTypes)> showMeterRecording{
      this, "ClosingHooks::showMeterRecording"};
};

}  // namespace history
