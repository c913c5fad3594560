// The task subsystem's hooks: the task window answers the contact link
// while it is shown, and its history link opens the history viewer.
#include "tasks/install.h"

#include <optional>
#include <string>

#include "core/itemlinks.h"
#include "core/program.h"
#include "history/viewer_links.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"

namespace tasks {

void Install(core::Program& p) {
  p.Get<TaskHooks>().showTaskHistory = [&p](const std::string& taskNum) {
    history::ShowTaskHistory(p, taskNum);
  };
  p.Get<core::ItemLinkHooks>().woSetup = [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmWOSetup* f = p.IfLoaded<frmWOSetup>();
    if (!f || kind != core::ItemKind::Contact || !f->Visible()) return std::nullopt;
    return f->Combo8.Text();
  };
}

}  // namespace tasks
