// The two lists of the routine window that come from the routine and task
// tables: its tasks and the routines a cascading routine may follow.
#pragma once

class frmAddRoutine;
namespace core {
class Program;
}

namespace routines {

// Fills the task list Combo3 with every task as "NUMBER : DESCRIPTION" (in
// capitals, in table order), selects the Task Manager's task (GenByTaskNum)
// when one is given, which runs the task choice, then fills the parent
// list. A failure is reported (PV183) and leaves the rest undone.
void LoadRoutineTaskList(core::Program& p, frmAddRoutine& w);

// Fills the parent list Combo5 with the routines whose task is not
// cascading. Nothing is reported; a failing step is skipped.
void LoadCascadeParents(core::Program& p, frmAddRoutine& w);

}  // namespace routines
