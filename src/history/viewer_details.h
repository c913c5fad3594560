// What the history viewer's detail side shares with the windows beside it:
// the on-time indicator, a list entry's order number, a stored date as the
// windows show it, an item with its description, deletion from history and
// the viewer as the report catalogue's first report opens it.
#pragma once

#include <string>

#include "ui/control.h"

namespace core {
class Program;
}

namespace history {

// The on-time indicator of a closed order: `span` the days from the close
// date to the due date (positive when closed before due), `tolerance` the
// days of OnTimeVar.
struct OnTime {
  std::string caption;
  ui::Color color;
};
OnTime OnTimeIndicator(long span, long tolerance);

// The order number of a list entry: the text before its first colon (the
// whole entry without one), trimmed, in capitals.
std::string EntryNumber(const std::string& entry);

// A date stored as "MM/DD/YYYY" in the host's display format (DateFmt); a
// text that is no date is shown as stored, trimmed (empty when empty).
std::string ShownStoredDate(core::Program& p, const std::string& stored);

// An item as the detail windows show it: for the types EQUIPMENT and
// INVENTORY followed by " : " and the item's description, trimmed.
std::string ItemWithDescription(core::Program& p, const std::string& type, const std::string& item);

// Deletes one order from WOC, CPARTS, CATTACH and CAUDIT in one
// transaction: a failure changes none of them. PV238. True when deleted.
bool DeleteFromHistory(core::Program& p, const std::string& woNum);

// The report catalogue's report [01]: every selection emptied, the viewer
// opened in mode 1 with its edit button enabled for administrators.
void OpenViewerForReport01(core::Program& p);

}  // namespace history
