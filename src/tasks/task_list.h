// The Task Manager's list: the grid Flx1 of frmTaskMgr filled from qTasks
// in the current sort order, with each task's routine count and its
// attachment, multi-item and seasonal icons, coloured by status and
// priority.
#pragma once

#include <string>

namespace core {
class Program;
}

namespace tasks {

// The order clause of a sort order (TaskMgrSort): 1 by number, 2 type,
// 3 priority, 4 project, 5 last update date, 6 last updated by, 7 status,
// 8 description, 9 multi-item status first. Anything else sorts as 1. The
// date of sort 5 is read from the stored "MM/DD/YYYY" text, whatever the
// workstation's order; texts that are no date come first.
std::string TaskListOrder(int sort);

// Fills the Task Manager's grid (loading the window when it is not) in the
// order of Settings::TaskMgrSort, writes the number of tasks into label2,
// and leaves the current row and selection to the caller. Opening QTASKS
// and the list, and the first task's row up to its STATUS cell, run under
// PV182 "Retrieval Failure"; after that a failing step is skipped. The
// routine counts and the attachment flags are read once per fill, on the
// fill's connection (a failed read counts none).
void LoadTaskList(core::Program& p);

}  // namespace tasks
