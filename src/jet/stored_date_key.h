// Date ranges on the stored-date columns that the files index by key (see
// StoredDateKeySql in sql.h): finding them among a WHERE clause's
// conditions, and the rows of the key's index that such a range takes.
#pragma once

#include <string>
#include <vector>

#include "jet/sql_ast.h"
#include "vb/variant.h"

namespace jet::sql {

// The tables a WHERE clause reads; `plain` false when something else (a
// derived table) is among them.
struct KeyScope {
  std::vector<const TableRef*> tables;
  bool plain = true;
};
void AddToKeyScope(const TableRef& t, KeyScope& scope);

// A StoredDate range on a keyed column of one of the scope's tables: the
// values bounding it from below and above (nullptr where it is open).
struct KeyRange {
  const TableRef* table;
  std::string column;
  const Expr* lower = nullptr;
  const Expr* upper = nullptr;
};

// The ranges that the conditions `parts` (joined by AND) set, one per
// keyed column: StoredDate(column) compared with, or Between, values that
// read no column.
std::vector<KeyRange> KeyRangesOf(const std::vector<const Expr*>& parts, const KeyScope& scope);

// "<alias>.rowid IN (...)": the rows of `table` whose key of `column` lies
// between the bounds (SQL of jet_storeddatekey; "" where open) or is '',
// which every row of the range has.
std::string KeyedRowsSql(const std::string& aliasSql, const std::string& tableSql,
                         const std::string& column, const std::string& lowerSql,
                         const std::string& upperSql);

// jet_storeddatekey(value, upper): the key of a date's day, for the bound
// of a range.
vb::Variant StoredDateKey(const vb::Variant& v, const vb::Variant& upper);

}  // namespace jet::sql
