// Opening the Task Manager (frmTaskMgr) and keeping its list current: the
// main window's and the routine manager's Task Manager buttons, the
// command rights, and the refill after a task is saved or deleted.
#pragma once

namespace core {
class Program;
}
class frmTaskMgr;

namespace tasks {

// Who opens the Task Manager. The routine manager's button leaves the
// routine manager button (Command9) and the new-routine menu (menGenByTask)
// as they are.
enum class TaskManagerOpener { MainWindow, RoutineManager };

// Enables the commands by the user's access level and rights 3, 4 and 5.
void SetTaskMgrRights(core::Program& p, frmTaskMgr& f, TaskManagerOpener opener);

// The main window's Task Manager button after its busy guard
// (MainCommandHooks::showTaskManager): fills the list, sets the rights,
// takes the main window's logo, selects the header row, opens maximised
// when PV_TMMax is set, takes the main window's size less 600 twips under
// AutoSizeForms, and shows the window modally.
void OpenTaskManager(core::Program& p);

// The routine manager's Task Manager button, after the routine manager has
// closed itself when the Task Manager is open beneath it: the same steps
// without the two rights; a Task Manager that is already shown is only
// refilled and set up again.
void OpenTaskManagerFromRoutineManager(core::Program& p);

// Refills the list while the window is loaded (TaskHooks::refillTaskManager);
// with `keepPlace` the grid gets back its first visible row and current
// row, the whole row selected.
void RefillTaskManager(core::Program& p, bool keepPlace);

}  // namespace tasks
