// The two lists of the routine window that come from the routine and task
// tables: its tasks and the routines a cascading routine may follow.
#pragma once

class frmAddRoutine;
namespace core {
class Program;
}

namespace routines {

// Fills the task list Combo3 with every task as "NUMBER : DESCRIPTION" (in
// capitals, in table order), then fills the parent list. A failure is
// reported (PV183) and leaves the rest undone.
void LoadRoutineTaskList(core::Program& p, frmAddRoutine& w);

// Selects the Task Manager's task (GenByTaskNum) in the task list when one
// is given, which runs the task choice. The new-routine command calls it
// after its presets, so that the window is set up for that task (a meter
// task's meter section, a cascading task's parent routine).
void ChooseGenByTask(core::Program& p, frmAddRoutine& w);

// Fills the parent list Combo5 with the routines whose task is not
// cascading. Nothing is reported; a failing step is skipped.
void LoadCascadeParents(core::Program& p, frmAddRoutine& w);

}  // namespace routines
