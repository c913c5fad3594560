// Opening the Routine Manager (frmRoutineMgr) and its command rights.
#pragma once

namespace core {
class Program;
}
class frmRoutineMgr;

namespace routines {

// Who opens the Routine Manager: the main window's button keeps the wait
// pointer up while the window is prepared.
enum class RoutineManagerOpener { MainWindow, TaskManager };

// Enables the commands that change routines by the user's access level
// and right 5, and the task manager button by right 2. An administrator's
// commands are left as they are.
void SetRoutineMgrRights(core::Program& p, frmRoutineMgr& f);

// The openers (MainCommandHooks::showRoutineManager after the main
// window's busy guard, TaskManagerHooks::showRoutineManager): the default
// sort, the list filled, the rights, the main window's logo, the header
// row selected, PV_RMMax ticked and maximised, the main window's size less
// 600 twips under AutoSizeForms, then shown modally.
void OpenRoutineManager(core::Program& p, RoutineManagerOpener opener);

// The manager's grid place for the routine save (RoutineHooks), and the
// refill that keeps nothing else (RoutineHooks::refreshRoutineList).
void RefreshRoutineList(core::Program& p);

}  // namespace routines
