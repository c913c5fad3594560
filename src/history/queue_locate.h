// Finding a work order in the main window's queue for the open search's
// double-click and the bar-code window: the row whose number is exactly the
// one asked is made current, underlined, scrolled to the top and shown in
// the detail pane; an order the queue does not list is explained, and the
// queue's current row and the pane stay as they were.
#pragma once

#include <string>

namespace core {
class Program;
}

namespace history {

// Answers whether the number was found. With `showGrid`, the queue grid is
// shown as soon as the row is found (the open search hides it first).
bool LocateInQueue(core::Program& p, const std::string& number, bool showGrid);

}  // namespace history
