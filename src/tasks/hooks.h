// The task subsystem's calls into windows that come later: the Task
// Manager, the sub-editors of the task window, the routine side (the
// routine manager and the task hierarchy that the Task Manager opens), and
// the history viewer until the task window calls it directly. Unset, a call
// does nothing.
#pragma once

#include <string>

#include "core/hooks.h"

class frmWOSetup;

namespace tasks {

struct TaskHooks : core::HookGroup<TaskHooks> {
  // Refills the Task Manager's list (LoadTaskList) while the Task Manager is
  // loaded. With `keepPlace` its grid gets back the TopRow and Row it had
  // and the whole row is selected (Col 0, ColSel 10).
  core::Hook<void(bool keepPlace)> refillTaskManager{this, "TaskHooks::refillTaskManager"};
  // The routine window's public Combo3_Click while that window is visible,
  // so that it reads the saved task's frequency kind, meter unit and
  // multi-item flag again.
  core::Hook<void()> routineTaskChosen{this, "TaskHooks::routineTaskChosen"};
  // Unloads the multi-item associations window (frmMIRoutine).
  core::Hook<void()> closeMIRoutine{this, "TaskHooks::closeMIRoutine"};
  // The history viewer (frmSelWO) for one task: HistViewMode 1, the task
  // number selected, its lblTaskNumber red, shown modally.
  core::Hook<void(const std::string& taskNum)> showTaskHistory{this, "TaskHooks::showTaskHistory"};

  // The task window's buttons that open other windows. Each opens its
  // window over the task window, with that window's editing buttons enabled
  // exactly when the task window's save button Command1 is, and writes what
  // it edits back into the task window (its holder boxes, the shared part
  // or attachment arrays, the face of Command5).
  using WindowButton = core::Hook<void(frmWOSetup&)>;
  WindowButton showFrequency{this, "TaskHooks::showFrequency"};                // Command4
  WindowButton showWorkInstructions{this, "TaskHooks::showWorkInstructions"};  // Command6
  WindowButton showSafety{this, "TaskHooks::showSafety"};                      // Command8
  WindowButton showToolsAndParts{this, "TaskHooks::showToolsAndParts"};        // Command7
  WindowButton showAttachments{this, "TaskHooks::showAttachments"};            // Command5
  WindowButton showEstimation{this, "TaskHooks::showEstimation"};              // Command16
};

// The Task Manager's calls into the routine side.
struct TaskManagerHooks : core::HookGroup<TaskManagerHooks> {
  // Whether the routine manager (frmRoutineMgr) is open beneath.
  core::Hook<bool()> routineManagerOpen{this, "TaskManagerHooks::routineManagerOpen"};
  // Command9: the routine manager in its default sort, filled, with its
  // rights, logo, header row, PV_RMMax and AutoSizeForms, shown modally.
  core::Hook<void()> showRoutineManager{this, "TaskManagerHooks::showRoutineManager"};
  // menGenByTask: the routine manager's new-routine command
  // (frmRoutineMgr's Command10_Click), which presets the new routine's task
  // from GenByTaskNum.
  core::Hook<void()> newRoutineForTask{this, "TaskManagerHooks::newRoutineForTask"};
  // cmdHeir: the task hierarchy (frmHeirView with lblMgr "1", LoadHierarchy,
  // caption "Task Hierarchy", Picture1 hidden and Picture4 shown), its edit
  // button enabled as given, shown modally.
  core::Hook<void(bool canEdit)> showTaskHierarchy{this, "TaskManagerHooks::showTaskHierarchy"};
};

}  // namespace tasks
