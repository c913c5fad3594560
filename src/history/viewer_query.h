// The history viewer's query: the conditions that the selections, the
// filtering menu's boxes and the search term add, with their values bound;
// the check of a query clause that a user typed; the eleven sort orders and
// the text of a list row in each.
#pragma once

#include <string>
#include <string_view>

#include "history/viewer_state.h"
#include "jet/where.h"

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace history {

// What the filtering menu holds besides the shared selections.
struct ListFilters {
  bool scheduled = true;                // Check1 "Scheduled"
  bool requests = true;                 // Check2 "Work Requests"
  bool workOrders = true;               // Check4 "Work Orders"
  bool projectRequests = false;         // Check3 "Project Requests"
  bool projectRequestsEnabled = false;  // Check3 is enabled (project requests are on)
  bool closed = true;                   // Check6 "Closed"
  bool skipped = true;                  // Check5 "Skipped"
  std::string searchTerm;               // txtSearchterm
  bool searchTaskDesc = true;           // chkSearch1
  bool searchWorkInst = false;          // chkSearch2
  bool searchAuditTrail = true;         // chkSearch3
  bool searchSafetyInst = false;        // chkSearch4
  // The item type holds much of the history (ItemTypeHoldsMuch): without
  // an item selection its rows are then read through the history rather
  // than through the item index, whose order a sort would have to undo at
  // a greater cost than the read.
  bool broadItemType = false;
};

// The conditions of the list, and what they make of lblFilter and
// HistFilterOn.
struct ListConditions {
  jet::Where where;
  std::string caption;  // lblFilter
  bool opaque = false;  // lblFilter shows its yellow background
  bool filterOn = true;
};

ListConditions BuildListConditions(const ViewerState& s, const ListFilters& f);

// Whether more than a quarter of the history's orders (WOC of `db`, QWOC)
// are of `itemType`. The counts stop once they have passed what decides, so
// the answer costs a few times the smaller of the type's orders and the
// others, read in the item index, not the whole history.
bool ItemTypeHoldsMuch(jet::Database& db, const std::string& itemType);

// Whether the list's read of the item type's orders depends on how much of
// the history they are (ItemTypeHoldsMuch): not with items picked, whose
// index finds them, nor with a closing-date range, whose key's index finds
// the list's rows whatever the type.
bool ItemTypeShareMatters(const ViewerState& s);

// A sort order of the list: its caption in Combo1, its ORDER BY, and the
// column its row text shows between the number and the description (none
// for the number and the description sorts).
struct HistorySort {
  const char* caption;
  const char* orderBy;
  const char* column;
};
inline constexpr const char* kDefaultSortClause = "order by WONum Desc";
// The eleven sorts in Combo1's order.
const HistorySort* HistorySorts(size_t* count);
// The sort of a caption or of an ORDER BY; the number sort when none.
const HistorySort& SortByCaption(std::string_view caption);
const HistorySort& SortByClause(std::string_view orderBy);

// The statement that reads the list: the columns the rows and totals need,
// the conditions, the query clause as typed and the sort.
std::string ListStatement(const HistorySort& sort, const ListConditions& c,
                          const std::string& queryClause);

// Whether a statement that carries a typed query clause only reads: one
// SELECT without UNION, reading only the history tables (WOC, cParts,
// cAttach, cAudit) of its own file. A statement that does not parse throws.
bool OnlyReadsHistory(std::string_view statement);

// The values of one listed order that its row text and the totals use.
struct ListedOrder {
  std::string WONum, TaskDesc, CloseType, CmpMin, Downtime, PerComp, column;
};
// The row text in a sort: the number, " : ", the sort's column and " - "
// when it has one, the description; trimmed.
std::string RowText(core::Program& p, const HistorySort& sort, const ListedOrder& o);

// A stored "MM/DD/YYYY" text in the host's display format; a text that is
// no date is shown as stored.
std::string ShownDate(core::Program& p, const std::string& stored);

}  // namespace history
