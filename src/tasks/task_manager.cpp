// Opening the Task Manager and refilling it.
#include "tasks/task_manager.h"

#include <initializer_list>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/rights.h"
#include "core/settings.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/hourglass.h"
#include "tasks/task_list.h"

namespace tasks {
namespace {

// Steps 1 to 6 of an opening: everything but showing the window.
void PrepareTaskManager(core::Program& p, TaskManagerOpener opener) {
  // Comes first because it loads the window if needed and leaves row and selection unset; the
  // header row is chosen below, once the grid is filled.
  LoadTaskList(p);
  frmTaskMgr& f = p.Form<frmTaskMgr>();
  SetTaskMgrRights(p, f, opener);
  core::Guard(p, [&] { f.Flx1.SetRow(0); });
  f.SelectRow(0, 10);
  const bool maximised = core::RegFlagIsSet(p, "PV_TMMax");
  core::Guard(p, [&] { f.Check1.SetValue(maximised ? ui::vbChecked : ui::vbUnchecked); });
  core::Guard(p, [&] { f.SetWindowState(maximised ? ui::vbMaximized : ui::vbNormal); });
  if (p.Get<core::Settings>().AutoSizeForms) {
    if (const frmMain* m = p.IfLoaded<frmMain>())
      core::Guard(p, [&] { f.Move(f.Left(), f.Top(), m->Width() - 600, m->Height() - 600); });
  }
}

void ShowTaskManager(core::Program& p) {
  frmTaskMgr& f = p.Form<frmTaskMgr>();
  frmMain* m = p.IfLoaded<frmMain>();
  core::Guard(p, [&] { f.Show(ui::vbModal, m); });
}

}  // namespace

void SetTaskMgrRights(core::Program& p, frmTaskMgr& f, TaskManagerOpener opener) {
  // Administrators pass every right; regular accounts need right 3 to
  // change tasks, read-only accounts never may.
  const bool editing = core::HasRight(p, 3);
  // One guard per control, so a failure on one still lets the others be set.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&f.Command10, &f.Command1, &f.Command11,
                                                            &f.Command8, &f.mnuBulkDel, &f.cmdHeir})
    core::Guard(p, [&] { c->SetEnabled(editing); });
  if (opener == TaskManagerOpener::MainWindow) {
    core::Guard(p, [&] { f.Command9.SetEnabled(core::HasRight(p, 4)); });
    core::Guard(p, [&] { f.menGenByTask.SetEnabled(core::HasRight(p, 5)); });
  }
}

void OpenTaskManager(core::Program& p) {
  Hourglass wait(p);
  PrepareTaskManager(p, TaskManagerOpener::MainWindow);
  // Ended by hand: the modal Show below returns only when the window closes, and `wait` would
  // otherwise last until then.
  wait.Done();
  ShowTaskManager(p);
}

void OpenTaskManagerFromRoutineManager(core::Program& p) {
  Hourglass wait(p);
  // Read before the preparation, so that it tells the state the opener found; a window already on
  // screen must not be shown modally again.
  const bool shown = p.Visible<frmTaskMgr>();
  PrepareTaskManager(p, TaskManagerOpener::RoutineManager);
  wait.Done();
  if (!shown) ShowTaskManager(p);
}

void RefillTaskManager(core::Program& p, bool keepPlace) {
  frmTaskMgr* f = p.IfLoaded<frmTaskMgr>();
  // Without this return LoadTaskList would load a closed Task Manager just to refill it.
  if (!f) return;
  // Both are positions, taken before the refill, and do not follow a task: with row 12 current, a
  // new task sorted in above it leaves row 12 on the task that was in row 11.
  const long top = f->Flx1.TopRow();
  const long row = f->Flx1.Row();
  LoadTaskList(p);
  if (!keepPlace) return;
  core::Guard(p, [&] { f->Flx1.SetTopRow(top); });
  core::Guard(p, [&] { f->Flx1.SetRow(row); });
  f->SelectRow(0, 10);
}

}  // namespace tasks
