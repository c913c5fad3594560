// The main window's layout while a work list is shown: the queue panel moves
// down under the list's name and its badge shows. Start-up and the work-list
// selection window share it.
#pragma once

class frmMain;

namespace core {

class Program;

// Moves the queue panel down for the list's name and shows the name and the
// badge; does nothing while the badge already shows, so the layout moves
// once however often a list is applied. Each step is guarded.
void ShowWorkListView(Program& p, frmMain& m);

// The reverse, while the list's name shows: the panel moves back up and
// takes its height again, the name and the badge hide.
void HideWorkListView(Program& p, frmMain& m);

}  // namespace core
