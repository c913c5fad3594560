// The sortable key of the dates kept as "MM/DD/YYYY" texts (see sql.h),
// which the files index and the translated date ranges search.
#include "jet/stored_date_key.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "jet/names.h"
#include "jet/sql.h"
#include "jet/sql_functions.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace jet {

bool IsStoredDateKeyColumn(std::string_view table, std::string_view column) {
  return (EqualsNoCase(table, "WOC") && EqualsNoCase(column, "CloseDate")) ||
         (EqualsNoCase(table, "OpenWO") && EqualsNoCase(column, "DueOn"));
}

// The month may not pass 12: StoredDate reads "13/05/2025" as 13 May. A
// day past the month's end gives a key, but StoredDate reads no date there.
std::string StoredDateKeySql(std::string_view columnSql) {
  const std::string c(columnSql);
  return "(CASE WHEN " + c + " GLOB '[01][0-9]/[0-3][0-9]/[12][0-9][0-9][0-9]' AND substr(" + c +
         ", 1, 2) <= '12' THEN substr(" + c + ", 7, 4) || substr(" + c + ", 1, 2) || substr(" + c +
         ", 4, 2) ELSE '' END)";
}

namespace sql {

namespace {

bool FreeOfColumns(const Expr& e) {
  if (e.kind == ExprKind::Column || e.kind == ExprKind::Star || e.query) return false;
  for (const auto& a : e.args)
    if (a && !FreeOfColumns(*a)) return false;
  return true;
}

// The table of the keyed column that StoredDate(column) reads; nullptr for
// anything else.
const TableRef* KeyedStoredDate(const Expr& e, const KeyScope& scope) {
  if (e.kind != ExprKind::Call || e.args.size() != 1) return nullptr;
  const Func* f = FindFunc(e.text);
  if (!f || std::strcmp(f->name, "STOREDDATE") != 0) return nullptr;
  const Expr& column = *e.args[0];
  if (column.kind != ExprKind::Column) return nullptr;
  const TableRef* table = nullptr;
  if (column.qualifier.empty()) {
    if (scope.plain && scope.tables.size() == 1) table = scope.tables[0];
  } else {
    for (const TableRef* t : scope.tables)
      if (EqualsNoCase(t->alias.empty() ? t->name : t->alias, column.qualifier)) table = t;
  }
  if (!table || !IsStoredDateKeyColumn(table->name, column.text)) return nullptr;
  return table;
}

// The key range that a condition StoredDate(keyed column) <op> value
// implies; false for any other condition.
bool KeyRangeOf(const Expr& e, const KeyScope& scope, KeyRange& r) {
  if (e.kind == ExprKind::Between && !e.negated) {
    const TableRef* table = KeyedStoredDate(*e.args[0], scope);
    if (!table || !FreeOfColumns(*e.args[1]) || !FreeOfColumns(*e.args[2])) return false;
    r = {table, e.args[0]->args[0]->text, e.args[1].get(), e.args[2].get()};
    return true;
  }
  static const char* const kOrdered[] = {"=", "<", ">", "<=", ">="};
  if (e.kind != ExprKind::Binary || std::none_of(std::begin(kOrdered), std::end(kOrdered),
                                                 [&](const char* op) { return e.text == op; }))
    return false;
  std::string op = e.text;
  const Expr* date = e.args[0].get();
  const Expr* value = e.args[1].get();
  const TableRef* table = KeyedStoredDate(*date, scope);
  if (!table) {  // value <op> StoredDate(column)
    std::swap(date, value);
    table = KeyedStoredDate(*date, scope);
    if (op[0] == '<') {
      op[0] = '>';
    } else if (op[0] == '>') {
      op[0] = '<';
    }
  }
  if (!table || !FreeOfColumns(*value)) return false;
  r = {table, date->args[0]->text, nullptr, nullptr};
  if (op != "<" && op != "<=") r.lower = value;
  if (op != ">" && op != ">=") r.upper = value;
  return true;
}

}  // namespace

void AddToKeyScope(const TableRef& t, KeyScope& scope) {
  if (t.kind == TableRef::Kind::Join) {
    AddToKeyScope(*t.left, scope);
    AddToKeyScope(*t.right, scope);
  } else if (t.kind == TableRef::Kind::Table) {
    scope.tables.push_back(&t);
  } else {
    scope.plain = false;
  }
}

std::vector<KeyRange> KeyRangesOf(const std::vector<const Expr*>& parts, const KeyScope& scope) {
  std::vector<KeyRange> ranges;
  for (const Expr* part : parts) {
    KeyRange r;
    if (!KeyRangeOf(*part, scope, r)) continue;
    auto same = std::find_if(ranges.begin(), ranges.end(), [&](const KeyRange& k) {
      return k.table == r.table && EqualsNoCase(k.column, r.column);
    });
    if (same == ranges.end()) {
      ranges.push_back(std::move(r));
      continue;
    }
    if (!same->lower) same->lower = r.lower;
    if (!same->upper) same->upper = r.upper;
  }
  return ranges;
}

// The rows are named by rowid, so that the key's index serves even where
// the planner drives the query by another index: the rows it reads are then
// kept or dropped by a lookup, not by reading the date.
std::string KeyedRowsSql(const std::string& aliasSql, const std::string& tableSql,
                         const std::string& column, const std::string& lowerSql,
                         const std::string& upperSql) {
  const std::string key = StoredDateKeySql(QuoteIdent(column));
  const std::string from = "SELECT rowid FROM " + tableSql + " WHERE ";
  std::string range;
  if (!lowerSql.empty()) range = key + " >= " + lowerSql;
  if (!upperSql.empty()) range += (range.empty() ? "" : " AND ") + key + " <= " + upperSql;
  return aliasSql + ".rowid IN (" + from + range + " UNION ALL " + from + key + " = '')";
}

// StoredDateKey: the key of a date's day as the files index stored dates
// (see StoredDateKeySql), for the bound of a range: a value that is no date
// gives the lowest key as a lower bound (second argument 0) and the highest
// as an upper one (1), so that the range on the key takes every row the
// range on the date takes (our own function).
vb::Variant StoredDateKey(const vb::Variant& v, const vb::Variant& upper) {
  const bool high = !upper.isNull() && vb::CDbl(upper) != 0;
  if (!v.isDate() && !v.isNumericType()) return std::string(high ? "~" : "");
  const double serial = v.isDate() ? v.asDate().serial : v.asDouble();
  if (std::isnan(serial)) return std::string(high ? "~" : "");
  const double first = vb::DateSerial(1000, 1, 1).serial,
               last = vb::DateSerial(9999, 12, 31).serial;
  if (serial < first) return std::string(high ? "00000000" : "");
  if (serial >= last + 1) return std::string(high ? "~" : "99991231");
  return vb::Format(vb::Variant(vb::Date{std::floor(serial)}), "yyyymmdd");
}

}  // namespace sql
}  // namespace jet
