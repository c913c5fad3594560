// The administration subsystem's hooks: the database upgrade and the
// history-size notice at start-up, the administration window showing each
// settings load and opened from the main window, the defaults window
// following each settings load, and the lookup windows that other windows
// open for their pick lists.
#include "admin/install.h"

#include "admin/admin_settings.h"
#include "admin/frmAdmin.h"
#include "admin/frmDefaults.h"
#include "admin/frmLookup.h"
#include "admin/frmLookup2.h"
#include "admin/maintenance.h"
#include "admin/upgrade.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"

namespace admin {

void Install(core::Program& p) {
  core::StartUpHooks& start = p.Get<core::StartUpHooks>();
  start.upgradeDatabases = [&p] { UpgradeDatabases(p); };
  start.checkHistorySize = [&p] { CheckHistorySize(p); };
  start.finishInterruptedSets = [&p] { return FinishInterruptedSets(p); };
  core::SettingsHooks& settings = p.Get<core::SettingsHooks>();
  settings.showOptions = [&p] {
    if (frmAdmin* f = p.IfLoaded<frmAdmin>()) f->ShowOptions();
  };
  settings.applyDefaultsWindow = [&p] {
    if (frmDefaults* f = p.IfLoaded<frmDefaults>()) f->PresetReport();
  };
  p.Get<core::MainCommandHooks>().showAdministration = [&p] { ShowAdministration(p); };
  core::AdminLookupHooks& lookups = p.Get<core::AdminLookupHooks>();
  lookups.showLookup = [&p] { ShowLookup(p); };
  lookups.showLookup2 = [&p](const std::string& kind) { ShowLookup2(p, kind); };
}

}  // namespace admin
