// The report runner: starting the entry selected in the reports window and
// running it. A run writes the two heading lines, sets the run state and
// the project-request clause, then either opens the history viewer (codes 1
// to 3) or runs the code's body (run.h) and shows the viewer when the body
// ran to its end. A body's data failure ends the run with PV163, once; no
// body is retried.
#pragma once

#include "jet/where.h"

namespace core {
class Program;
}
class frmReports;

namespace reports {

// The Run command (and a double-click on an entry): a group only puts the
// focus back on the tree; an entry sets the viewer's maximised state from
// "Maximize output screen.", empties the history selections and is run.
void StartReport(core::Program& p, frmReports& f);

// Runs the entry selected in the window's tree.
void RunReport(core::Program& p, frmReports& f);

// The project-request clause for the window's state: with project requests
// enabled and "Combine WO/PR" ticked, or with them disabled, none; else the
// work orders or the project requests, as the main window's queue shows.
// Sets RunState's conditions and texts.
void SetProjReqClause(core::Program& p, frmReports& f);

// The reports window's openers: reads PV_RPMax into "Maximize output
// screen.", copies the main window's logo and shows the window modally.
void ShowReports(core::Program& p);

}  // namespace reports
