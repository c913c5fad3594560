// Internal to the database layer: values between SQLite and vb::Variant.
// Reading gives each value the type of its column's Jet type; writing
// converts a value to the column's Jet type as the engine does (texts of
// numbers, serial days for dates, -1/0 for yes/no).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vb/variant.h"

struct sqlite3_stmt;

namespace jet::detail {

enum class JetKind : uint8_t {
  Expr,  // no declared type: typed by the stored value
  Text,
  Memo,
  Byte,
  Integer,
  Long,
  Counter,
  Single,
  Double,
  Currency,
  DateTime,
  YesNo,
};

JetKind KindOfJetType(std::string_view jetType);
int DaoTypeOf(JetKind kind);  // dbText, dbLong...; Expr gives 0
int DaoSizeOf(JetKind kind, int textSize);
std::string_view JetTypeName(int daoType);  // "TEXT", "LONG"... for a DataType

// A value as SQLite holds it.
struct SqlValue {
  enum Kind : uint8_t { Null, Int, Real, Text } kind = Null;
  int64_t i = 0;
  double d = 0;
  std::string s;

  static SqlValue FromColumn(sqlite3_stmt* stmt, int col);
};

// A parameter value as bound to a statement: Boolean as -1/0, dates as
// serial days, Currency as a number.
SqlValue FromVariant(const vb::Variant& v);
void Bind(sqlite3_stmt* stmt, int index, SqlValue::Kind kind, int64_t i, double d,
          std::string_view s);
inline void Bind(sqlite3_stmt* stmt, int index, const SqlValue& v) {
  Bind(stmt, index, v.kind, v.i, v.d, v.s);
}

// The Variant a stored value reads as in a column of `kind`.
vb::Variant ToVariant(SqlValue::Kind kind, int64_t i, double d, std::string_view s, JetKind jet);

// The value to store for `v` in a column of `kind` (and, for text, of at
// most `size` characters when size > 0). Throws jet::Error as the engine
// refuses: 3163 for a too long text, 13 for a text that is no number or date,
// 3349 for a number out of the field's range.
SqlValue ToColumn(const vb::Variant& v, JetKind kind, int size);

// Characters (code points) of a UTF-8 text.
size_t CharCount(std::string_view s);

}  // namespace jet::detail
