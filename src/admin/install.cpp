// The administration subsystem's hooks: the database upgrade at start-up,
// and the administration window showing each settings load.
#include "admin/install.h"

#include "admin/frmAdmin.h"
#include "admin/upgrade.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"

namespace admin {

void Install(core::Program& p) {
  p.Get<core::StartUpHooks>().upgradeDatabases = [&p] { UpgradeDatabases(p); };
  p.Get<core::SettingsHooks>().showOptions = [&p] {
    if (frmAdmin* f = p.IfLoaded<frmAdmin>()) f->ShowOptions();
  };
}

}  // namespace admin
