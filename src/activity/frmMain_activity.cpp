// The activity subsystem's handler on the main window: the log button
// cmdLogWork opens the activity log window on the selected order.
#include "activity/frmLog.h"
#include "activity/install.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/lookups.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/settings.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace activity {

namespace {

void Box(core::Program& p, const char* text, const char* title) {
  core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, title); });
}

}  // namespace

// Checks run in order and the first failure ends the command: the early ones return silently, the
// on-hold and closed-order ones tell the user why. Only then are the presets filled from the main
// window's labels and handed to ShowLog.
void LogWork(core::Program& p) {
  p.Get<core::PickLists>().EmpListBusy = 0;
  frmMain* m = p.IfLoaded<frmMain>();
  if (!m || p.Visible<frmWOSplash>() || !m->Picture6.Visible()) return;
  if (core::GuardIf(p, [&] { return vb::Trim(m->MF1.Text()).empty(); })) return;
  const core::Settings& s = p.Get<core::Settings>();
  // The hold rule applies only when OnHoldLimit is exactly 1; the state is read from column 1 of
  // the grid's current row.
  if (s.OnHoldLimit == 1 &&
      core::GuardIf(p, [&] { return m->MF1.TextMatrix(m->MF1.Row(), 1) == "H"; })) {
    Box(p, "You cannot log work against a work order that is on-hold.", "Invalid State");
    return;
  }
  if (!core::WOExists(p, vb::Trim(m->Label9.Caption()))) {
    Box(p, "Another user has already closed this work order. Please refresh your listing.",
        "Work Order Removed");
    return;
  }
  core::Guard(p, [&] { m->SetMousePointer(ui::vbHourglass); });
  core::LogPresets log;
  log.Label9 = m->Label9.Caption();
  log.Label21 = m->Label17.Caption();
  log.Label22 = "--";
  // Both conditions are needed: with IndLogging off, a multi-item order falls to the else branch
  // and opens without the multiItem preset.
  if (m->picMulti.Visible() && s.IndLogging) {
    log.multiItem = true;
    log.workTrailWidth = 6600;
    log.Label22 = m->Label26.Caption();
    log.itemBold = true;
    log.keepVisible = true;
  } else {
    const std::string type = vb::Trim(log.Label21);
    const std::string item = m->Label26.Caption();
    // Item "P-10" of type "EQUIPMENT" described as "Pump" gives "P-10 : Pump"; any other type
    // keeps the "--" set above.
    core::Guard(p, [&] {
      if (type == "EQUIPMENT") log.Label22 = item + " : " + core::GetEquipDesc(p, item);
      if (type == "INVENTORY") log.Label22 = item + " : " + core::GetItemDesc(p, item);
    });
  }
  // Restored before ShowLog, which is modal and would otherwise hold the hourglass until the log
  // window closes.
  core::Guard(p, [&] { m->SetMousePointer(ui::vbDefault); });
  ShowLog(p, log);
}

void BindMainWindow(core::Program& p, frmMain& m) {
  // The handler keeps a reference to p, so the Program must outlive it.
  m.cmdLogWork.Click = [&p] { LogWork(p); };
}

}  // namespace activity
