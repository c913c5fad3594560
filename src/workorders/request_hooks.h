// The work-request window's calls into windows of later subsystems: the
// task side's safety and work-instruction windows (tasks::Install sets
// them), the timespan window, the item hierarchy picker, the multi-item
// window and the close window. Unset, a call does nothing.
#pragma once

#include <string>

#include "core/hooks.h"

namespace ui {
class TextBox;
}

namespace workorders {

struct RequestHooks : core::HookGroup<RequestHooks> {
  // The safety window (frmSafety) over a request: edits the text of
  // `text17`, the request's hidden safety box, and writes it back there on
  // acceptance. Its template buttons are for administrators and for regular
  // accounts with right 3; accepting is always possible.
  core::Hook<void(ui::TextBox& text17)> showSafety{this, "RequestHooks::showSafety"};
  // Empties the work-instruction window's text (ClearRequestForm).
  core::Hook<void()> clearWorkInstructions{this, "RequestHooks::clearWorkInstructions"};
  // The timespan window (frmNewTS) on the start shown so far ("" for none);
  // answers the start it saved, in the host date format and " HH:MM:SS",
  // or "" when it was closed without saving.
  core::Hook<std::string(const std::string& start)> showNewTimespan{
      this, "RequestHooks::showNewTimespan"};
  // The hierarchy picker (frmGenericHier) for tree kind "1" equipment, "2"
  // inventory or "3" contacts, opened from the request; answers the picked
  // node's text without its non-working mark, trimmed, or "" when none.
  core::Hook<std::string(const std::string& kind)> showHierarchy{this,
                                                                 "RequestHooks::showHierarchy"};
  // Unloads the multi-item window (frmMIRoutine) when it is loaded.
  core::Hook<void()> closeMIRoutine{this, "RequestHooks::closeMIRoutine"};
  // Unloads the close window (frmCloseWO) when it is loaded.
  core::Hook<void()> unloadCloseWO{this, "RequestHooks::unloadCloseWO"};
};

}  // namespace workorders
