#include "predictive/install.h"

#include "core/main_command_hooks.h"
#include "core/program.h"
#include "core/startup.h"
#include "predictive/frmDashBoard.h"

namespace predictive {

void Install(core::Program& p) {
  p.Get<core::StartUpHooks>().showDashboard = [&p] { ShowDashboard(p); };
  p.Get<core::MainCommandHooks>().showDashboard = [&p] { ShowDashboard(p); };
}

}  // namespace predictive
