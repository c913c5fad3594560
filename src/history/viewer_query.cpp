// The history list's conditions, sorts and row texts.
//
// Every value that reaches the statement (selected values, the item type,
// the dates, the search pattern) is a bound parameter. The dates stored as
// "MM/DD/YYYY" texts are compared and sorted through StoredDate, which reads
// them month first on any workstation and gives Null for a text that is no
// date: such a row matches no range and sorts after the dated ones. The
// time columns sort by Val, which reads an empty text as 0 where CDbl
// would fail the whole list.
#include "history/viewer_query.h"

#include <algorithm>
#include <array>

#include "core/helpers.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace history {
namespace {

constexpr const char* kOtherFilters = " ACTIVE FILTER ENABLED";

constexpr std::array<HistorySort, 11> kSorts = {{
    {"BY WORK ORDER #", kDefaultSortClause, nullptr},
    {"BY TASK #", "order by TaskNum asc, WONum desc", "TaskNum"},
    {"BY ROUTINE #", "order by RoutNum asc, WONum desc", "RoutNum"},
    {"BY TASK DESCRIPTION", "order by TaskDesc asc, WONum desc", nullptr},
    {"BY DOWNTIME", "order by Val(Downtime) desc, WONum desc", "Downtime"},
    {"BY TIME WORKED", "order by Val(CmpMin) desc, WONum desc", "CmpMin"},
    {"BY DATE CLOSED", "order by StoredDate(CloseDate) desc, WONum desc", "CloseDate"},
    {"BY TASK TYPE", "order by TaskType asc, WONum desc", "TaskType"},
    {"BY PRIORITY", "order by Priority asc, WONum desc", "Priority"},
    {"BY PROJECT", "order by Project asc, WONum desc", "Project"},
    {"BY ITEM", "order by RoutItem asc, WONum desc", "RoutItem"},
}};

bool InForce(const Selection& s) {
  return !s.empty();
}

}  // namespace

ListConditions BuildListConditions(const ViewerState& s, const ListFilters& f) {
  ListConditions c;
  jet::Where& w = c.where;
  bool others = false;

  const std::string itemType = vb::Trim(s.HistSelItemType);
  if (!itemType.empty()) {
    // "& ''" keeps the planner off the item index, the same value compared.
    const bool search = !f.broadItemType || InForce(s.HistSelItem);
    w.And(search ? "RoutType = ?" : "RoutType & '' = ?", itemType);
  }
  const std::pair<const char*, const Selection*> lists[] = {
      {"RoutItem in", &s.HistSelItem},      {"TaskType in", &s.HistSelTaskType},
      {"Priority in", &s.HistSelPriority},  {"Project in", &s.HistSelProject},
      {"TaskNum in", &s.HistSelTaskNum},    {"RoutNum in", &s.HistSelRoutNum},
      {"AssignTo in", &s.HistSelAssignTo},  {"Contractor in", &s.HistSelContractor},
      {nullptr, &s.HistSelCostCenter},      {"FailCode in", &s.HistSelFailMode},
      {"RCFACode in", &s.HistSelRootCause}, {"ClosedBy in", &s.HistSelClosedBy},
      {"ReqBy in", &s.HistSelReqBy},
  };
  for (const auto& [columnIn, sel] : lists) {
    if (!InForce(*sel)) continue;
    if (columnIn) {
      w.And(columnIn, *sel);
    } else {  // a cost centre of either side
      jet::Where either;
      either.Or("IHCostC in", *sel).Or("ConCostC in", *sel);
      w.And(either);
    }
    others = true;
  }
  if (s.HistSelDates) {
    w.And("StoredDate(CloseDate) >= ?", vb::Variant(s.HistSelDates->from));
    w.And("StoredDate(CloseDate) <= ?", vb::Variant(s.HistSelDates->to));
    others = true;
  }

  // The work-order type, the classification and the closure type.
  if (f.scheduled && !f.requests) w.And("RoutNum <> 'N/A'");
  if (f.requests && !f.scheduled) w.And("RoutNum = 'N/A'");
  if (!f.scheduled && !f.requests) w.And("RoutNum = '-99999'");
  const char* kWorkOrdersOnly = "(NWOProj = '0' or trim(NWOProj) = '')";
  const char* kNeither = "NWOProj <> '1' and NWOProj <> '0' and trim(NWOProj) <> ''";
  if (!f.projectRequestsEnabled) {
    w.And(f.workOrders ? kWorkOrdersOnly : kNeither);
  } else if (f.workOrders && !f.projectRequests) {
    w.And(kWorkOrdersOnly);
  } else if (f.projectRequests && !f.workOrders) {
    w.And("NWOProj = '1'");
  } else if (!f.workOrders && !f.projectRequests) {
    w.And(kNeither);
  }
  if (f.closed && !f.skipped) w.And("CloseType = '0'");
  if (f.skipped && !f.closed) w.And("CloseType = '1'");
  if (!f.closed && !f.skipped) w.And("CloseType = '-1'");

  // The text search: a "*" typed in the term stays a wildcard.
  const std::string term = vb::Trim(f.searchTerm);
  const std::pair<bool, const char*> columns[] = {{f.searchTaskDesc, "TaskDesc like ?"},
                                                  {f.searchWorkInst, "WorkInst like ?"},
                                                  {f.searchAuditTrail, "AuditTrail like ?"},
                                                  {f.searchSafetyInst, "SafetyInst like ?"}};
  if (!term.empty()) {
    jet::Where search;
    for (const auto& [ticked, condition] : columns)
      if (ticked) search.Or(condition, "*" + term + "*");
    if (!search.empty()) w.And(search);
  }

  if (!itemType.empty()) {
    c.caption = "ITEM TYPE FILTER ACTIVE: " + itemType;
  } else if (!others) {
    c.caption = "ALL CLOSED & SKIPPED WORK ORDERS";
  }
  c.filterOn = !others;
  if (others) c.caption = kOtherFilters;
  const bool boxesNarrow = !f.scheduled || !f.requests || !f.workOrders || !f.skipped ||
                           !f.closed || (!f.projectRequests && f.projectRequestsEnabled);
  if (c.filterOn && (boxesNarrow || !term.empty())) {
    c.caption = kOtherFilters;
    c.filterOn = false;
  }
  c.opaque = !c.filterOn;
  return c;
}

bool ItemTypeHoldsMuch(jet::Database& db, const std::string& itemType) {
  // More than a quarter is more than three times the other orders. Both
  // are counted up to a bound that grows fourfold until one of them is
  // known whole: a type of nearly every order is decided by the few
  // others, a rare one by its own few.
  const jet::Params type{vb::Variant(itemType)};
  const jet::Params others{vb::Variant(itemType), vb::Variant(itemType)};
  const auto upTo = [&](const char* condition, const jet::Params& params, long limit) -> long {
    if (limit <= 0) return 0;
    jet::Recordset rs =
        db.OpenRecordset("Select Count(*) from (Select Top " + std::to_string(limit) +
                             " 1 from WOC where " + condition + ")",
                         params);
    return static_cast<long>(vb::CDbl(rs.Value(0)));
  };
  constexpr const char* kOfType = "RoutType = ?";
  constexpr const char* kOthers = "RoutType < ? or RoutType > ? or RoutType Is Null";
  for (long bound = 1024;; bound *= 4) {
    const long ofType = upTo(kOfType, type, bound + 1);
    if (ofType <= bound) return upTo(kOthers, others, 3 * ofType) < 3 * ofType;
    if (upTo(kOthers, others, 3 * bound) < 3 * bound) return true;
  }
}

bool ItemTypeShareMatters(const ViewerState& s) {
  return !vb::Trim(s.HistSelItemType).empty() && !InForce(s.HistSelItem) && !s.HistSelDates;
}

const HistorySort* HistorySorts(size_t* count) {
  *count = kSorts.size();
  return kSorts.data();
}

const HistorySort& SortByCaption(std::string_view caption) {
  for (const HistorySort& s : kSorts)
    if (vb::EqualsNoCase(s.caption, caption)) return s;
  return kSorts[0];
}

const HistorySort& SortByClause(std::string_view orderBy) {
  for (const HistorySort& s : kSorts)
    if (vb::EqualsNoCase(s.orderBy, orderBy)) return s;
  return kSorts[0];
}

std::string ListStatement(const HistorySort& sort, const ListConditions& c,
                          const std::string& queryClause) {
  std::string sql = "Select WONum, TaskDesc, CloseType, CmpMin, Downtime, PerComp";
  if (sort.column) sql += std::string(", ") + sort.column;
  sql += " from WOC where WONum <> '0'";
  if (!c.where.empty()) sql += " and " + c.where.Conditions();
  if (!queryClause.empty()) sql += " " + queryClause;
  return sql + " " + sort.orderBy;
}

bool OnlyReadsHistory(std::string_view statement) {
  const jet::StatementReads reads = jet::DescribeReads(statement);
  if (reads.kind != jet::StatementKind::Select || reads.hasUnion || reads.otherFiles) return false;
  static constexpr const char* kHistoryTables[] = {"WOC", "cParts", "cAttach", "cAudit"};
  return std::all_of(reads.tables.begin(), reads.tables.end(), [](const std::string& t) {
    return std::any_of(std::begin(kHistoryTables), std::end(kHistoryTables),
                       [&](const char* h) { return vb::EqualsNoCase(t, h); });
  });
}

std::string ShownDate(core::Program& p, const std::string& stored) {
  return core::ShownStoredDate(p, stored);
}

std::string RowText(core::Program& p, const HistorySort& sort, const ListedOrder& o) {
  std::string middle;
  if (sort.column) {
    const std::string_view column = sort.column;
    if (column == "CloseDate") {
      middle = ShownDate(p, o.column) + " - ";
    } else if (column == "Project" && vb::Trim(o.column).empty()) {
      middle = "(N/A) - ";
    } else {
      middle = o.column + " - ";
    }
  }
  return vb::Trim(o.WONum + " : " + middle + o.TaskDesc);
}

}  // namespace history
