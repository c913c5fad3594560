// The main window's commands that open the windows of later subsystems.
// The main window keeps each command's own guards (the busy bar, the
// rights) and its pointer; what the command then opens is a hook here, set
// by the Install of the subsystem that builds the window. Unset, the
// command opens nothing.
#pragma once

#include "core/hooks.h"

namespace core {

struct MainCommandHooks : HookGroup<MainCommandHooks> {
  // Command4: fills the Task Manager, sets its rights, logo, header row,
  // maximised state (PV_TMMax) and size (AutoSizeForms), and shows it
  // modally. The command's busy guard runs before it.
  Hook<void()> showTaskManager{this, "MainCommandHooks::showTaskManager"};
  // Command16: reloads the settings and shows the administration window on
  // its first page, modally, owned by the main window.
  Hook<void()> showAdministration{this, "MainCommandHooks::showAdministration"};
  // Command7 "Reports Menu" (also the zoom window's): the report catalogue
  // frmReports, its "Maximize output screen." box from PV_RPMax, the main
  // window's logo, shown modally.
  Hook<void()> showReports{this, "MainCommandHooks::showReports"};
  // Command31 "Approve work orders in queue." (and the pending-approval
  // badge while Command31 is enabled): frmApprovals filled, its Bypass
  // Confirmations from PV_BPConfirm, its e-mail button by MailOff, the logo,
  // shown modally. The command's busy guard runs before it.
  Hook<void()> showApprovals{this, "MainCommandHooks::showApprovals"};
  // cmdTS "View Active Timespans": the list of active timespans frmActiveTS,
  // shown modally.
  Hook<void()> showActiveTimespans{this, "MainCommandHooks::showActiveTimespans"};
};

}  // namespace core
