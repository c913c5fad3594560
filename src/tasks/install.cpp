// The task subsystem's hooks: the task window answers the contact link
// while it is shown, its history link opens the history viewer, and the
// main window's detail pane opens it on the order's task.
#include "tasks/install.h"

#include <optional>
#include <string>

#include "core/itemlinks.h"
#include "core/program.h"
#include "history/viewer_links.h"
#include "queue/views.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"
#include "tasks/tasks.h"

namespace tasks {

void Install(core::Program& p) {
  p.Get<TaskHooks>().showTaskHistory = [&p](const std::string& taskNum) {
    history::ShowTaskHistory(p, taskNum);
  };
  // The detail pane's task link: the task window without its save button.
  p.Get<queue::QueueHooks>().showTask = [&p](const std::string& taskNum) {
    OpenTask(p, taskNum, false);
  };
  p.Get<core::ItemLinkHooks>().woSetup = [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmWOSetup* f = p.IfLoaded<frmWOSetup>();
    if (!f || kind != core::ItemKind::Contact || !f->Visible()) return std::nullopt;
    return f->Combo8.Text();
  };
}

}  // namespace tasks
