// Work requests and entry logs: the new-request command of the main window,
// the request window's clearing and list fillers, the save that turns the
// window's entries into an open work order, and the selection of the new
// order in the queue. The window itself is frmWorkRequest.
#pragma once

#include <optional>
#include <string>

#include "vb/variant.h"

namespace core {
class Program;
}
namespace ui {
class ComboBox;
}

namespace workorders {

// The request's shared value, p.Get<RequestState>().
struct RequestState {
  // The number of the order the last save committed; "" until then, and
  // after a save that wrote nothing.
  std::string NewWONum;
};

// The main window's new-request command (Command10, Alt+A): empties the part
// and attachment arrays, clears and fills the request window, presets the
// priority, the item type and the project-request box, and shows it
// modally. Nothing happens while generation runs.
void OpenNewRequest(core::Program& p);

// Prepares the request window for a new request: the work-instruction
// window emptied, in-house staff, the entry boxes emptied, every list
// filled again.
void ClearRequestForm(core::Program& p);

// The fillers of the request window's lists (nothing while it is not
// loaded). Task types (PV171; without the approvers' types for users who
// are neither administrator nor approver), projects (PV172), contractors
// (not reported), priorities (not reported), staff and classes (PV186),
// cost centres (PV174, "NONE" first), failure-mode and root-cause codes
// (a blank entry first, not reported).
void LoadReqTaskTypes(core::Program& p);
void LoadReqProjects(core::Program& p);
void LoadReqContractors(core::Program& p);
void LoadReqPriorities(core::Program& p);
void LoadReqStaff(core::Program& p);
void LoadReqCostCenters(core::Program& p);
void LoadReqFailCodes(core::Program& p);
// A code list: a blank entry, then the codes of one table (QTASKS), trimmed;
// a row that cannot be read is passed over.
void LoadCodes(core::Program& p, ui::ComboBox& list, const char* sql, const char* column);
// The same list with the order's current code as its text, added when the
// table lacks it. A failing step is skipped.
void LoadCodeList(core::Program& p, ui::ComboBox& list, const char* sql, const char* column,
                  const std::string& current);
void LoadReqRootCauses(core::Program& p);

// Saves the request window's entries as a new open work order: mode 1 a
// work request, mode 0 an entry log (the order of work already done, which
// the entry log then closes). The order's row, its log rows, parts and
// attachments are written in one transaction, and the number is drawn in
// it; a failed attempt leaves nothing and the next one starts again (PV176,
// "Update Failed"). After the commit, and never causing another attempt:
// the log totals, the part reservation, for a request the notices and its
// message, the window's unload and the queue's refill. True when the order
// was committed; RequestState::NewWONum then holds its number.
bool SaveWorkRequest(core::Program& p, int mode);

// A date as the request window shows it (the host's format, DateFmt), read
// in that format's order; nullopt when the text is blank or no date.
std::optional<vb::Date> RequestShownDate(core::Program& p, const std::string& text);

// Makes the row of the new order (RequestState::NewWONum) current in the
// main window's queue, the row before it at the top and the four columns
// selected. Nothing when the order is not listed.
void SelectNewWO(core::Program& p);

}  // namespace workorders
