// The history viewer's shared values: how the viewer was opened, the
// selections that narrow its list (preset by its openers, written by its
// pickers, cleared by its clear buttons and the report runner), whether the
// list is narrowed, and where the search of the listed orders starts.
//
// A selection is a list of values, which go into the list's query as bound
// parameters, so a value holding an apostrophe finds its rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hooks.h"
#include "vb/variant.h"

namespace core {
class Program;
}

namespace history {

using Selection = std::vector<std::string>;

// The closing dates in force: both ends included.
struct ClosedDates {
  vb::Date from{};
  vb::Date to{};
};

// p.Get<history::ViewerState>().
struct ViewerState {
  // 1 a link of another window or report [01], 2 report [02], 3 report
  // [03]; the list is loaded only for these.
  long HistViewMode = 0;
  // Which selection the picker serves: "ITEM", "ITEMTYPE", "TASKTYPE"...
  std::string HistSelKind;
  // "EQUIPMENT", "CONTACT" or "INVENTORY"; empty when not in force.
  std::string HistSelItemType;
  Selection HistSelItem, HistSelTaskType, HistSelPriority, HistSelProject, HistSelTaskNum,
      HistSelRoutNum, HistSelAssignTo, HistSelContractor, HistSelCostCenter, HistSelFailMode,
      HistSelRootCause, HistSelClosedBy, HistSelReqBy;
  std::optional<ClosedDates> HistSelDates;
  // True when nothing but the item type narrows the list; set at each load.
  bool HistFilterOn = false;
  // Where the search of a narrowed list starts (0 to 255,000); 0 at each
  // load.
  long HistSearchOffset = 0;
  // The item type was preset by an item link, so the window's load keeps
  // it instead of taking "EQUIPMENT". Every opener sets it.
  bool HistItemTypeByLink = false;
};

// The selection a picker kind writes ("ITEM" HistSelItem, "TASKTYPE"
// HistSelTaskType...); nullptr for "ITEMTYPE" and unknown kinds.
Selection* SelectionOfKind(ViewerState& s, std::string_view kind);

// Empties every selection, the item type included (the report runner,
// before each report).
void ClearHistorySelections(ViewerState& s);

// What the viewer takes from windows of later issues.
struct ViewerHooks : core::HookGroup<ViewerHooks> {
  // The closed-order search frmSearchClose: centred, with the main window's
  // logo, shown modally.
  core::Hook<void()> showSearchClose{this, "ViewerHooks::showSearchClose"};
  // The title of the report selected in the report catalogue ("" when the
  // catalogue shows none): the first line of the closed-order report.
  core::Hook<std::string()> selectedReportTitle{this, "ViewerHooks::selectedReportTitle"};
  // The attachment window frmAttach for viewing only: a node per entry of
  // the attachment arrays (title, " · · ", path; the image of its icon
  // code), its add, remove and save buttons disabled, the main window's
  // logo, shown modally.
  core::Hook<void()> showAttachments{this, "ViewerHooks::showAttachments"};
  // The item analyzer frmChartPerform on an item type and an item (for
  // equipment and inventory "ID : description"), shown modally.
  core::Hook<void(const std::string& itemType, const std::string& item)> showItemAnalyzer{
      this, "ViewerHooks::showItemAnalyzer"};
  // The activity history frmActivityHistory on a closed order's rows, its
  // edit and delete buttons shown, lblMode "1", shown modally.
  core::Hook<void(const std::string& woNum)> showClosedActivityHistory{
      this, "ViewerHooks::showClosedActivityHistory"};
  // Whether the work-order balancing window frmBalWO is visible.
  core::Hook<bool()> balWOVisible{this, "ViewerHooks::balWOVisible"};
};

}  // namespace history
