// The detail pane of the main window: the one work order selected in the
// queue, filled in two stages. LoadWODetails reads the order's row, its
// counts and its item picture at once; the deferred stage, run by Timer2
// right after, reads history and the multi-item associations, which are
// slower. The pane's fields are also the program's record of the order
// being looked at: other windows read them instead of the database.
//
// The pane's links (dates, routine, task, item, zooms, activity history,
// the queue's count) are bound by BindDetailPane; those that open windows
// of later subsystems go through QueueHooks.
#pragma once

#include <string>

class frmMain;
namespace core {
class Program;
}

namespace queue {

// "2 HOURS 5 MINUTES" for 125 minutes (and for 124.6: the total is rounded
// first, core/hours_minutes.h), each word singular for 1.
std::string HoursMinutes(double minutes);

// Fills the pane for one order and arms the deferred stage (work requests
// have none). PV156 when the order cannot be read; PV209, PV210 or PV211
// when the item has no row in its add-in's file (unless MISSIMAGE).
void LoadWODetails(core::Program& p, const std::string& woNum);

// Timer2: the last performed date, the closures badge and the associated
// items, read from the pane's fields as they stand.
void DetailDeferredStage(core::Program& p);

// The pane's handlers on the main window.
void BindDetailPane(core::Program& p, frmMain& m);

}  // namespace queue
