// The main window's commands on the selected order and the openers of the
// later subsystems' windows (see commands.cpp).
#pragma once

class frmMain;
namespace core {
class Program;
}

namespace queue {

// The guards the main window's commands share. busy: generation shows its
// busy bar. row: the grid's current cell holds text and the detail pane
// shows an order. exists: the pane's order is still open; otherwise
// "Work Order Removed" is shown and the answer is false.
bool Busy(core::Program& p);
bool RowSelected(core::Program& p);
bool PaneOrderStillOpen(core::Program& p);

// "Multi-Selection Delete": up to 30 selected rows deleted after one
// question, the queue refreshed once. Nothing while generation runs.
void MultiSelectionDelete(core::Program& p);
// "Unapprove Work Order": the current row's order back to awaiting
// approval with its status cleared, in one transaction; the approval count
// and the queue refilled. Nothing while generation runs.
void UnapproveWO(core::Program& p);

// Binds the commands to the main window's buttons and pop-up items.
void BindCommands(core::Program& p, frmMain& m);

}  // namespace queue
