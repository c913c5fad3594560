// The administration window's opening and its save.
#pragma once

namespace core {
class Program;
}

namespace admin {

// The main window's administration command: nothing while the busy bar is
// up; otherwise reloads the settings, selects the first page, copies the
// main window's logo and shows the window modally, owned by the main window.
void ShowAdministration(core::Program& p);

// Writes the option store the window shows (core::SaveOptionStore: rights
// and options, then folders, then the mirrored option variables). Then,
// when the window is visible and confirmations are not bypassed, shows
// "Parameters successfully updated."; and hides the window. A failed write
// reports PV203, leaves the window as it is and answers false.
bool SaveAdminSettings(core::Program& p);

// The window's Save (Command13): the folder checks, the timespan rule and
// question, the change of individual logging, then SaveAdminSettings, the
// settings reload and, after a successful save, the host-log line. A check
// that refuses leaves the stored settings as they were.
void SaveAdministration(core::Program& p);

}  // namespace admin
