// The work-request window's calls into the task subsystem's editors, which
// come later in the build order; tasks::Install sets them.
#pragma once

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
};

}  // namespace workorders
