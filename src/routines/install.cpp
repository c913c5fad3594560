// The routine subsystem's hooks: the routine window's item link, the task
// window's call back into the routine window's task choice, and the routine
// number links of the work-order windows.
#include "routines/install.h"

#include <optional>
#include <string>

#include "core/itemlinks.h"
#include "core/program.h"
#include "core/routine_links.h"
#include "routines/frmAddRoutine.h"
#include "routines/hooks.h"
#include "routines/routine_openers.h"
#include "tasks/hooks.h"
#include "vb/strings.h"

namespace routines {

void Install(core::Program& p) {
  // While shown, the routine window's item answers the links; a contact
  // only while the addendum window, whose contractor comes later in the
  // links' order, is not shown over it.
  p.Get<core::ItemLinkHooks>().addRoutine =
      [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmAddRoutine* w = p.IfLoaded<frmAddRoutine>();
    if (!w || !w->Visible()) return std::nullopt;
    if (kind == core::ItemKind::Contact && p.Get<RoutineHooks>().routineXtraVisible())
      return std::nullopt;
    return vb::UCase(vb::Trim(w->Combo2.Text()));
  };
  p.Get<tasks::TaskHooks>().routineTaskChosen = [&p] { ChooseTaskAgain(p); };
  p.Get<core::RoutineOpenerHooks>().openRoutine = [&p](const std::string& routNum,
                                                       core::RoutineCaller caller) {
    OpenRoutineLink(p, routNum, caller);
  };
}

}  // namespace routines
