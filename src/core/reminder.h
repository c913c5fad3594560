// A reminder on one work order, created in the host's reminder list through
// the host library: the main window's and the zoom window's reminder
// buttons.
#pragma once

#include <string>

namespace core {

class Program;

// Refuses with "Inactive Feature" while reminders are off and with
// "Invalid Access" for a read-only account that may not create them;
// otherwise hands the user and the order to the host library's RemCreate,
// due today plus ReminderDays. Every step is guarded; nothing is reported.
void CreateWOReminder(Program& p, const std::string& woNum);

}  // namespace core
