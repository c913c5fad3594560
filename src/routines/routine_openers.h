// Opening the routine window on a stored routine, one function per way it
// is opened. Each loads the routine (LoadRoutine), gives the window its
// modes and its save button, copies the main window's logo into it and
// shows it modally; a routine that cannot be loaded opens nothing, and the
// next opening starts from the window's design state. Each answers whether
// the window was shown.
#pragma once

#include <functional>
#include <string>

#include "core/routine_links.h"

namespace core {
class Program;
}

namespace routines {

// The Routine Manager's edit button and the routine hierarchy's edit: a
// stored routine to edit.
bool OpenRoutineForEdit(core::Program& p, const std::string& routNum);
// The Routine Manager's double-click without the edit button: to look at,
// the save disabled.
bool OpenRoutineForView(core::Program& p, const std::string& routNum);
// The Routine Manager's copy: the routine as a new one under the next
// proposed number, starting today when it has a start date.
bool OpenRoutineCopy(core::Program& p, const std::string& routNum);
// The occurrence bypass viewer's node: editable when the viewer's mode
// label reads "1", else to look at with the save disabled.
bool OpenRoutineFromBypassViewer(core::Program& p, const std::string& routNum, bool editable);

// The routine number links of the work-order windows (the hook
// RoutineOpenerHooks::openRoutine): nothing for a blank number, "---" or
// "N/A", nor for a user who is not an administrator while the links are
// off (LinksOffForUser). The zoom's link first closes the associations
// window and allows the save by the user's rights (right 5); every other
// link opens the routine to look at, the save disabled.
bool OpenRoutineLink(core::Program& p, const std::string& routNum, core::RoutineCaller caller);

// "Disable links to view tasks && routines for non-administrator accounts."
// (DISABLELINX) is ticked and the user is not an administrator.
bool LinksOffForUser(core::Program& p);

// The task window (frmWOSetup) on a task, as the routine windows open it:
// loaded (nothing opens when it cannot be), the shared EditMode "EDIT", the
// save enabled as `canSave`, the main window's logo, then `beforeShow`, then
// shown modally. The employee-list flag is the caller's. Answers whether the
// task was loaded.
bool ShowTaskWindow(core::Program& p, const std::string& taskNum, bool canSave,
                    const std::function<void()>& beforeShow = {});

}  // namespace routines
