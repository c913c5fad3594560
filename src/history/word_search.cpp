// The word search's reading and matching (bench/history_search_bench.cpp
// times it against plain SQLite reading the same columns).
#include "history/word_search.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "history/viewer_query.h"
#include "jet/database.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace history {

namespace {

// The order columns every search tests.
constexpr const char* kListA[] = {
    "WONum",   "DueOn",    "ScheduleDate", "RoutNum",  "RoutType",   "RoutItem",   "WOGenDate",
    "PerComp", "TaskNum",  "TaskDesc",     "TaskType", "Project",    "Priority",   "TaskNotes",
    "Class",   "AssignTo", "Contractor",   "WorkInst", "SafetyInst", "AuditTrail", "ReqBy",
    "ReqExt",  "rCat1",    "rCat2",        "rCat3",    "rCat4"};
// And those the search of closed orders tests besides.
constexpr const char* kListB[] = {"EstTime",   "IHCostC",  "StaffQty", "IHTax",
                                  "RateHR",    "ConCostC", "ConTax",   "CmpMin",
                                  "CloseDate", "ClosedBy", "Downtime"};
// Positions in kListA.
constexpr int kWONum = 0, kDueOn = 1, kScheduleDate = 2, kWOGenDate = 6, kTaskDesc = 9;

struct LineTable {
  const char* table;
  const char* number;  // the column of the order's number
  std::vector<const char*> columns;
};

const LineTable kOpenParts{"WOParts", "WONum", {"WONum", "TaskNum", "Part", "PartQty", "PartCost"}};
const LineTable kOpenAttach{"WOAttach", "WONum", {"WONum", "TaskNum", "AttachTitle", "AttachPath"}};
const LineTable kMultiItems{"oMultiItem",
                            "miWONum",
                            {"miRoutNum", "miRoutType", "miRoutItem", "miClass", "miAssignTo",
                             "miIHCostC", "miConCostC", "miRateHR", "miEstTime"}};
const LineTable kClosedParts{
    "cParts", "WONum", {"WONum", "TaskNum", "Part", "PartQty", "PartCost"}};
const LineTable kClosedAttach{
    "cAttach", "WONum", {"WONum", "TaskNum", "AttachTitle", "AttachPath"}};

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Joined(const std::vector<const char*>& columns) {
  std::string out;
  for (const char* c : columns) out += (out.empty() ? "" : ", ") + std::string(c);
  return out;
}

// What the search reads: the statement text after "Select <columns> from
// <table>" that keeps to the scope, and the check of a typed clause.
class Reader {
 public:
  Reader(const SearchScope& scope, const char* orders)
      : scope_(scope), orders_(orders), db_(scope.file, {}, jet::OpenMode::ReadOnly) {}

  jet::Recordset Orders(const std::vector<const char*>& columns) {
    return Open("Select " + Joined(columns) + " from " + orders_ + InScope());
  }

  // The numbers (in upper case) of the lines in scope that hold the text.
  void Matching(const LineTable& t, const std::string& upper,
                std::unordered_set<std::string>& found) {
    std::vector<const char*> columns{t.number};
    columns.insert(columns.end(), t.columns.begin(), t.columns.end());
    std::string sql = "Select " + Joined(columns) + " from " + t.table;
    if (!scope_.where.empty())
      sql +=
          std::string(" where ") + t.number + " in (Select WONum from " + orders_ + InScope() + ")";
    for (jet::Recordset rs = Open(sql); !rs.Eof(); rs.MoveNext()) {
      std::string number = vb::UCase(core::FieldText(rs.Value(0)));
      if (found.count(number)) continue;
      for (int i = 1; i < static_cast<int>(columns.size()); ++i) {
        if (TextOccurs(upper, core::FieldText(rs.Value(i)))) {
          found.insert(std::move(number));
          break;
        }
      }
    }
  }

 private:
  std::string InScope() const {
    std::string s = scope_.where.Sql();
    if (!scope_.clause.empty()) s += " " + scope_.clause;
    return s;
  }
  jet::Recordset Open(const std::string& sql) {
    if (!scope_.clause.empty() && !OnlyReadsHistory(sql))
      throw vb::Error(vb::kErrInvalidCall, "The query clause may only narrow the list.");
    return db_.OpenRecordset(sql, Params());
  }
  // The scope's values, once per "in scope" in the statement.
  jet::Params Params() const { return scope_.where.Params(); }

  const SearchScope& scope_;
  const char* orders_;
  jet::Database db_;
};

using Numbers = std::unordered_set<std::string>;

// The line searches, each over every order in scope at once: the numbers
// (in upper case) whose lines hold the text join `found`.
void PartsMatch(Reader& r, SearchStore store, const std::string& upper, Numbers& found) {
  r.Matching(store == SearchStore::Open ? kOpenParts : kClosedParts, upper, found);
}
void AttachMatch(Reader& r, SearchStore store, const std::string& upper, Numbers& found) {
  r.Matching(store == SearchStore::Open ? kOpenAttach : kClosedAttach, upper, found);
}
void MultiItemMatch(Reader& r, const std::string& upper, Numbers& found) {
  r.Matching(kMultiItems, upper, found);
}

}  // namespace

jet::Where FilterWhere(const std::vector<ColumnValue>& filter) {
  jet::Where w;
  for (const ColumnValue& c : filter) w.And(c.column + " = ?", c.value);
  return w;
}

bool TextOccurs(std::string_view upperText, std::string_view value) {
  if (upperText.empty()) return true;
  if (IsAscii(value) && IsAscii(upperText)) {
    return std::search(value.begin(), value.end(), upperText.begin(), upperText.end(),
                       [](char v, char u) {
                         return std::toupper(static_cast<unsigned char>(v)) == u;
                       }) != value.end();
  }
  return vb::UCase(value).find(upperText) != std::string::npos;
}

std::vector<std::string> FindOrders(core::Program& p, SearchStore store, const SearchScope& scope,
                                    const WordSearch& search) {
  const std::string upper = vb::UCase(search.text);
  const char* orders = store == SearchStore::Open ? "OpenWO" : "WOC";
  Reader reader(scope, orders);

  // The line tables first, each read once: the numbers whose lines match.
  // Multi-item lines count in the open search whatever the boxes say.
  Numbers byLines;
  if (store == SearchStore::Open) MultiItemMatch(reader, upper, byLines);
  if (search.parts) PartsMatch(reader, store, upper, byLines);
  if (search.attachments) AttachMatch(reader, store, upper, byLines);

  std::vector<const char*> columns(std::begin(kListA), std::end(kListA));
  if (store == SearchStore::Closed)
    columns.insert(columns.end(), std::begin(kListB), std::end(kListB));
  std::vector<std::string> lines;
  for (jet::Recordset rs = reader.Orders(columns); !rs.Eof(); rs.MoveNext()) {
    const std::string number = core::FieldText(rs.Value(kWONum));
    bool match = false;
    if (search.orderColumns) {
      for (int i = 0; i < static_cast<int>(columns.size()) && !match; ++i) {
        std::string value = core::FieldText(rs.Value(i));
        // Due, generation and schedule dates as the user sees them.
        if ((i == kDueOn || i == kWOGenDate || i == kScheduleDate) && !vb::Trim(value).empty())
          value = core::ShownStoredDate(p, value);
        match = TextOccurs(upper, value);
      }
    }
    if (!match) match = byLines.count(vb::UCase(number)) > 0;
    if (match) lines.push_back(vb::Trim(number + " : " + core::FieldText(rs.Value(kTaskDesc))));
  }
  return lines;
}

}  // namespace history
