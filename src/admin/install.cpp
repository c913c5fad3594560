// The administration subsystem's hooks: the database upgrade at start-up.
#include "admin/install.h"

#include "admin/upgrade.h"
#include "core/program.h"
#include "core/startup.h"

namespace admin {

void Install(core::Program& p) {
  p.Get<core::StartUpHooks>().upgradeDatabases = [&p] { UpgradeDatabases(p); };
}

}  // namespace admin
