// The activity log window as the commands on one open work order open it:
// what a command presets into frmLog travels as one struct, which the
// window reads when it fills itself.
//
// activity::Install sets them; unset, the command ends after its own guards.
#pragma once

#include <optional>
#include <string>

#include "core/hooks.h"

namespace core {

// What a command presets into the activity log frmLog.
struct LogPresets {
  std::string Label9;   // the order's number
  std::string Label21;  // item type
  std::string Label22;  // the item; "ITEM : description" for one piece of equipment or inventory
  bool itemBold = false;
  std::optional<std::string> lblTaskType;
  // A multi-item order: picMulti, Label16 ("Apply this log to the following
  // items:") and the banner Label25 shown, txtWorkTrail and Picture5 6,600
  // wide, Picture6 and Command14 hidden, the items filled by
  // LoadLogMultiItems. Otherwise picMulti and Label16 hidden and the two
  // 10,575 wide.
  bool multiItem = false;
  int workTrailWidth = 10575;
  bool keepVisible = false;        // chkKeepVisible checked
  bool keepVisibleEnabled = true;  // chkKeepVisible enabled
  // Closing through the log: lblClose "1" (the save closes the order),
  // Picture17 shown, Picture3 with the close window's Picture2 picture and
  // the banner Label25 beside it.
  bool closeOrder = false;
  // Where the caller puts Picture3 (left, top) and the banner (left) when
  // closing through the log; unset, the log window places them by its own
  // width.
  std::optional<int> closePictureLeft, closePictureTop, bannerLeft;
};

struct LogWindowHooks : HookGroup<LogWindowHooks> {
  // frmLog filled from the presets and shown modally.
  Hook<void(const LogPresets&)> showLog{this, "LogWindowHooks::showLog"};
  // Unloads frmLog when it is loaded.
  Hook<void()> unloadLog{this, "LogWindowHooks::unloadLog"};
};

}  // namespace core
