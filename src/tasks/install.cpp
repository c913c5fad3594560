// The task subsystem's hooks: the main window's Task Manager button, the
// Task Manager's refill after a save, the task window's sub-editors and
// estimation analysis, the work request's safety and work-instruction
// windows, the task window's answer to the contact link while it is shown,
// its history link, and the main window's detail pane and the zoom window
// opening it on the order's task.
#include "tasks/install.h"

#include <optional>
#include <string>

#include "core/itemlinks.h"
#include "core/main_command_hooks.h"
#include "core/program.h"
#include "core/rights.h"
#include "history/viewer_links.h"
#include "queue/views.h"
#include "tasks/estimation.h"
#include "tasks/frmFreq.h"
#include "tasks/frmSafety.h"
#include "tasks/frmWKInst.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"
#include "tasks/task_manager.h"
#include "tasks/tasks.h"
#include "workorders/attachments.h"
#include "workorders/frmAttach.h"
#include "workorders/frmTools.h"
#include "workorders/max_hooks.h"
#include "workorders/request_hooks.h"

namespace tasks {

void Install(core::Program& p) {
  // The main window's button keeps its busy guard and calls this.
  p.Get<core::MainCommandHooks>().showTaskManager = [&p] { OpenTaskManager(p); };

  p.Get<TaskHooks>().showTaskHistory = [&p](const std::string& taskNum) {
    history::ShowTaskHistory(p, taskNum);
  };
  // The detail pane's task link: the task window without its save button.
  p.Get<queue::QueueHooks>().showTask = [&p](const std::string& taskNum) {
    OpenTask(p, taskNum, false);
  };
  // The zoom window's task link decides the save itself.
  p.Get<workorders::MaxHooks>().showTask = [&p](const std::string& taskNum, bool canSave) {
    return OpenTask(p, taskNum, canSave);
  };
  p.Get<core::ItemLinkHooks>().woSetup = [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmWOSetup* f = p.IfLoaded<frmWOSetup>();
    if (!f || kind != core::ItemKind::Contact || !f->Visible()) return std::nullopt;
    return f->Combo8.Text();
  };

  // The task window's editors follow its save button: a task that may not
  // be changed is only shown.
  TaskHooks& task = p.Get<TaskHooks>();
  task.showFrequency = [&p](frmWOSetup& w) { ShowFrequency(p, w); };
  task.showWorkInstructions = [&p](frmWOSetup& w) { ShowWorkInstructions(p, w); };
  task.showSafety = [&p](frmWOSetup& w) {
    const bool canSave = w.Command1.Enabled();
    ShowSafety(p, w.Text17, canSave, canSave);
  };
  // The task's lines stay in the arrays until the task's own save.
  task.showToolsAndParts = [&p](frmWOSetup& w) {
    workorders::ShowTools(p, {.canEdit = w.Command1.Enabled()});
  };
  // The task's attachments stay in the arrays until the task's own save.
  task.showAttachments = [&p](frmWOSetup& w) {
    const bool canSave = w.Command1.Enabled();
    workorders::ShowAttach(p, {.editing = canSave ? workorders::AttachEditing::Enabled
                                                  : workorders::AttachEditing::Disabled});
    w.ShowAttachmentFace(p.Get<workorders::AttachArrays>().AttachCount);
  };
  task.showEstimation = [&p](frmWOSetup&) { ShowEstimation(p, EstimationFrom::TaskWindow); };
  task.refillTaskManager = [&p](bool keepPlace) { RefillTaskManager(p, keepPlace); };

  workorders::RequestHooks& request = p.Get<workorders::RequestHooks>();
  request.showSafety = [&p](ui::TextBox& text17) {
    ShowSafety(p, text17, core::HasRight(p, 3), true);
  };
  request.clearWorkInstructions = [&p] { ClearWorkInstructions(p); };
}

}  // namespace tasks
