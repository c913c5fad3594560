// The calls of the predictive subsystem into later ones.
#pragma once

#include "core/hooks.h"

namespace predictive {

struct DashboardHooks : core::HookGroup<DashboardHooks> {
  // The dashboard editor's field list (Command2): the field dictionary
  // frmSchema "Report Fields" with the main window's logo in its Picture3,
  // shown modally (reports::Install).
  core::Hook<void()> showSchema{this, "DashboardHooks::showSchema"};
};

}  // namespace predictive
