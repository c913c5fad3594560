// Opening the zoom and edit window (frmMax) on the order selected in the
// queue, the rules its loaders share with the approval queue's opening, and
// the clipboard copy of an order.
#pragma once

#include <functional>
#include <string>

class frmMax;
namespace core {
class Program;
}
namespace ui {
class ComboBox;
}

namespace workorders {

// frmMain.Command22_Click, "Work order zoom." (also Alt+Z and the queue's
// double-click): the order read-only, its commands by the user's rights.
void OpenZoom(core::Program& p);
// frmMain.Command11_Click, "Edit the work order.": the order in edit mode.
void OpenEdit(core::Program& p);

// Fills the window's class list Combo1 and assignee list Combo4: the
// employees (of the site, with a site folder) and the classes in capitals,
// each list ending with a blank; an assignee list without employees holds
// a blank and "SYSTEM". A failing step ends the fill where it stands,
// unreported.
void LoadWOAssignLists(core::Program& p);

// --- The loaders' common rules ---

// Set-or-add: the list shows `value`; a value it lacks (trimmed, not
// empty) is added first.
void SetOrAdd(ui::ComboBox& list, const std::string& value);
// Label26 of a single-item order: the item alone when its description is
// "N/A", else "ITEM : description".
std::string ZoomItemText(const std::string& item, const std::string& description);
// The number a completion badge shows (" 45% " is 45, " 999+% " 999).
double BadgePercent(const std::string& badge);
// Whether the queue's current row is on hold and OHLIMIT refuses it.
bool OnHoldRefused(core::Program& p);

// The edit state's controls that the edit loader, the window's own Edit
// command and the approval queue share: the responsibility panel (off for
// a multi-item order) and the times, the entry fields' locks (worked time
// and downtime locked under individual logging; Text3 too unless
// `unlockLog`, and for non-administrators under AUDITLOCK), priority and
// project, Save on with Delete, Log, Edit, Skip, Close and Print off, the
// two date buttons, the description and task-type editors, and the item
// and requester editors unless the order is generated or multi-item.
void ApplyEditControls(core::Program& p, frmMax& f, bool unlockLog);

// For tests: runs at the start of each attempt of the edit window's save,
// before it writes (another workstation acting meanwhile).
void SetBeforeOrderWrite(std::function<void()> hook);

// frmClipCopy, "Copy to Clipboard", over the zoom window when it shows,
// else over the main window's detail pane; shown modally.
void ShowClipCopy(core::Program& p);

}  // namespace workorders
