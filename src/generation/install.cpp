#include "generation/install.h"

#include "core/program.h"
#include "core/startup.h"
#include "generation/run_scheduler.h"

namespace generation {

void Install(core::Program& p) {
  p.Get<core::StartUpHooks>().runScheduler = [&p] { RunScheduler(p, 0); };
}

}  // namespace generation
