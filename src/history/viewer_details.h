// What the history viewer's detail side shares with the windows beside it:
// the on-time indicator, a list entry's order number, a stored date as the
// windows show it, an item with its description, deletion from history and
// the viewer as the report catalogue's first report opens it.
#pragma once

#include <optional>
#include <string>

#include "history/viewer_state.h"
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

// How the report catalogue's reports [01] to [03] open the viewer.
struct ReportViewerPresets {
  long mode = 1;  // 1, 2 or 3: the report
  // [02] and [03]: the picked item's type and the item.
  std::string itemType;
  std::string item;
  // [03]: the closing dates (both ends included) and the range as picked,
  // shown as " from -> to".
  std::optional<ClosedDates> dates;
  std::string fromText;
  std::string toText;
};

// The report catalogue's reports [01] to [03]: every selection emptied, the
// presets in force (the item label red for an item, the timeframe label
// red and the range shown for dates), the viewer opened in the report's
// mode with its edit button enabled for administrators, modally.
void OpenViewerForReport(core::Program& p, const ReportViewerPresets& presets);
// Report [01].
inline void OpenViewerForReport01(core::Program& p) { OpenViewerForReport(p, {}); }

}  // namespace history
