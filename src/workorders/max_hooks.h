// The zoom window's calls into windows of later subsystems that only it
// opens this way: the task window with a save decided by the caller, the
// history viewer on the order's item, the description editor and the
// activity history with its edit buttons as the caller allows. Each is set
// by the Install of the subsystem that builds the window; unset, a call
// does nothing (and the description stays).
#pragma once

#include <optional>
#include <string>

#include "core/hooks.h"

namespace workorders {

// How the zoom window opens the activity history of its order.
struct ActivityHistoryOpening {
  std::string woNum;
  // Command4 (edit) and Command21 (delete) of frmActivityHistory hidden.
  bool hideEditDelete = false;
  // lblMode: "0" while the zoom window's Edit command is enabled, else "1".
  std::string lblMode;
};

struct MaxHooks : core::HookGroup<MaxHooks> {
  // LoadTask, then the task window frmWOSetup with EditMode "EDIT", its
  // save button Command1 enabled as given and the main window's logo, shown
  // modally. False when the task could not be loaded.
  core::Hook<bool(const std::string& taskNum, bool canSave)> showTask{this, "MaxHooks::showTask"};
  // The history viewer frmSelWO on one item (right 15 is checked by the
  // viewer's link).
  core::Hook<void(const std::string& itemType, const std::string& item)> showItemHistory{
      this, "MaxHooks::showItemHistory"};
  // frmEditTaskDesc on a description, modally: the new description when it
  // was saved, nullopt when it was closed without.
  core::Hook<std::optional<std::string>(const std::string& description)> editTaskDesc{
      this, "MaxHooks::editTaskDesc"};
  // frmActivityHistory.LoadForm on the open order, then shown modally.
  core::Hook<void(const ActivityHistoryOpening&)> showActivityHistory{
      this, "MaxHooks::showActivityHistory"};
};

}  // namespace workorders
