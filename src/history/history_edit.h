// Editing a closed order: the viewer's edit button, the load and save of
// frmEditHistory and its list fillers.
#pragma once

namespace core {
class Program;
}

namespace history {

// The viewer's edit button: lays frmEditHistory out by the logging mode
// (with individual logging the time boxes and the activity text are locked
// and the activity-log button shows), then LoadHistoryEdit.
void ShowHistoryEdit(core::Program& p);
// Loads the order the viewer shows (Label16 of frmSelWO) and shows the
// window modally. PV275; an order no longer in WOC is answered with
// "Could not retrieve information for this work order.".
void LoadHistoryEdit(core::Program& p);
// Writes the window's values that differ from the row it loaded to the
// order's WOC row in one transaction, closes the window and refreshes the
// viewer. PV277; a row gone meanwhile is answered with "Could not retrieve
// information for this work order."; when another user changed one of
// those fields since the load, nothing is written, the user is told and
// the window stays open.
void SaveHistoryEdit(core::Program& p);
// The requesters (PV276), failure modes and root causes of the window.
void LoadHistRequesters(core::Program& p);
void LoadHistFailCodes(core::Program& p);
void LoadHistRootCauses(core::Program& p);

}  // namespace history
