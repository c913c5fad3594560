// Values between SQLite's storage classes and the language's Variant, with
// the engine's conversions for each Jet field type.
#include "jet/values.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "jet/connection.h"
#include "jet/recordset.h"
#include "vb/datetime.h"

namespace jet::detail {
namespace {

// Because this never returns, ToColumn can end a branch with it and the compiler accepts that no
// value follows.
[[noreturn]] void TypeMismatch() {
  throw Error(vb::kErrTypeMismatch, "Type mismatch", "DAO.Field");
}

[[noreturn]] void Overflow() {
  throw Error(3349, "Numeric field overflow.", "DAO.Field");
}

// int64_t is long on some platforms and long long on others; the cast makes the choice of Variant
// constructor the same on both.
vb::Variant WholeNumber(int64_t i) {
  return vb::Variant(static_cast<long long>(i));
}

// A number for a numeric field: texts must read as numbers, dates give their
// serial, Booleans -1/0.
double NumberFrom(const vb::Variant& v) {
  // Strings are tested before vb::CDbl sees them, so a text that is no number is reported as the
  // field's own error 13.
  if (v.isString() && !vb::IsNumeric(v)) TypeMismatch();
  if (v.isDate()) return v.asDate().serial;
  return vb::CDbl(v);
}

}  // namespace

// The match is exact and case-sensitive: "TEXT" gives Text, while "text", an empty name or an
// unlisted one gives Expr, which ToVariant and ToColumn then treat as a column without a type.
JetKind KindOfJetType(std::string_view t) {
  struct Entry {
    std::string_view name;
    JetKind kind;
  };
  static constexpr Entry kTable[] = {
      {"TEXT", JetKind::Text},         {"MEMO", JetKind::Memo},     {"BYTE", JetKind::Byte},
      {"INTEGER", JetKind::Integer},   {"LONG", JetKind::Long},     {"COUNTER", JetKind::Counter},
      {"SINGLE", JetKind::Single},     {"DOUBLE", JetKind::Double}, {"CURRENCY", JetKind::Currency},
      {"DATETIME", JetKind::DateTime}, {"YESNO", JetKind::YesNo},
  };
  for (const auto& e : kTable) {
    if (e.name == t) return e.kind;
  }
  return JetKind::Expr;
}

// Long and Counter share dbLong, so the way back through JetTypeName yields "LONG" and the counter
// property is lost. Callers must handle the 0 of Expr themselves; GetTableDef puts dbText in its
// place.
int DaoTypeOf(JetKind kind) {
  switch (kind) {
    case JetKind::Text:
      return dbText;
    case JetKind::Memo:
      return dbMemo;
    case JetKind::Byte:
      return dbByte;
    case JetKind::Integer:
      return dbInteger;
    case JetKind::Long:
    case JetKind::Counter:
      return dbLong;
    case JetKind::Single:
      return dbSingle;
    case JetKind::Double:
      return dbDouble;
    case JetKind::Currency:
      return dbCurrency;
    case JetKind::DateTime:
      return dbDate;
    case JetKind::YesNo:
      return dbBoolean;
    case JetKind::Expr:
      break;
  }
  return 0;
}

// Fixed-width kinds give their width in bytes, but Text hands back the declared size, which
// ToColumn measures in characters. Memo and Expr give 0 because they have no set size.
int DaoSizeOf(JetKind kind, int textSize) {
  switch (kind) {
    case JetKind::Text:
      return textSize;
    case JetKind::Memo:
      return 0;
    case JetKind::Byte:
    case JetKind::YesNo:
      return 1;
    case JetKind::Integer:
      return 2;
    case JetKind::Long:
    case JetKind::Counter:
    case JetKind::Single:
      return 4;
    case JetKind::Double:
    case JetKind::Currency:
    case JetKind::DateTime:
      return 8;
    case JetKind::Expr:
      break;
  }
  return 0;
}

// An empty result marks a type that cannot be declared, and ToColumnDef turns it into error 3259.
// The names must stay spelled as in the table of KindOfJetType, or a field created here would not
// be recognised when read back.
std::string_view JetTypeName(int daoType) {
  switch (daoType) {
    case dbBoolean:
      return "YESNO";
    case dbByte:
      return "BYTE";
    case dbInteger:
      return "INTEGER";
    case dbLong:
      return "LONG";
    case dbCurrency:
      return "CURRENCY";
    case dbSingle:
      return "SINGLE";
    case dbDouble:
      return "DOUBLE";
    case dbDate:
      return "DATETIME";
    case dbText:
      return "TEXT";
    case dbMemo:
      return "MEMO";
    default:
      return "";
  }
}

SqlValue SqlValue::FromColumn(sqlite3_stmt* stmt, int col) {
  SqlValue v;
  // The storage class has to be asked before the value is fetched, since SQLite leaves it
  // undefined after a conversion. Blobs share the default branch with texts and come out as Text.
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      v.kind = Int;
      v.i = sqlite3_column_int64(stmt, col);
      break;
    case SQLITE_FLOAT:
      v.kind = Real;
      v.d = sqlite3_column_double(stmt, col);
      break;
    case SQLITE_NULL:
      break;
    default: {
      // SQLite returns a null pointer for a zero-length blob, hence the fallback to "". The bytes
      // are copied by length, which keeps embedded zeros and lets the value outlive the
      // statement's next step.
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
      v.kind = Text;
      v.s.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
    }
  }
  return v;
}

// No column type is consulted here, so the Variant's own type decides the storage class. Empty and
// Null both leave the default Null kind. ToColumn ends here too for Expr columns.
SqlValue FromVariant(const vb::Variant& v) {
  SqlValue out;
  switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
      break;
    case vb::VarType::Boolean:
      out.kind = SqlValue::Int;
      out.i = v.asBool() ? -1 : 0;
      break;
    case vb::VarType::Integer:
      out.kind = SqlValue::Int;
      out.i = v.asInteger();
      break;
    case vb::VarType::Long:
      out.kind = SqlValue::Int;
      out.i = v.asLong();
      break;
    case vb::VarType::Single:
      out.kind = SqlValue::Real;
      out.d = v.asSingle();
      break;
    case vb::VarType::Double:
      out.kind = SqlValue::Real;
      out.d = v.asDouble();
      break;
    case vb::VarType::Currency:
      out.kind = SqlValue::Real;
      out.d = v.asCurrency().ToDouble();
      break;
    case vb::VarType::Date:
      out.kind = SqlValue::Real;
      out.d = v.asDate().serial;
      break;
    case vb::VarType::String:
      out.kind = SqlValue::Text;
      out.s = v.asString();
      break;
  }
  return out;
}

// Only the argument that matches `kind` is read. Indexes start at 1, as in SQLite, and
// SQLITE_TRANSIENT makes SQLite copy the text, so `s` may go away before the statement runs.
void Bind(sqlite3_stmt* stmt, int index, SqlValue::Kind kind, int64_t i, double d,
          std::string_view s) {
  switch (kind) {
    case SqlValue::Null:
      sqlite3_bind_null(stmt, index);
      break;
    case SqlValue::Int:
      sqlite3_bind_int64(stmt, index, i);
      break;
    case SqlValue::Real:
      sqlite3_bind_double(stmt, index, d);
      break;
    case SqlValue::Text:
      sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      break;
  }
}

vb::Variant ToVariant(SqlValue::Kind kind, int64_t i, double d, std::string_view s, JetKind jet) {
  if (kind == SqlValue::Null) return vb::Null;
  // A case returns when the stored value suits the column's type and otherwise breaks to the lines
  // after the switch, which type it by its storage class. A text "abc" in a Double column
  // therefore reads as a string instead of raising an error.
  switch (jet) {
    case JetKind::Text:
    case JetKind::Memo:
      if (kind == SqlValue::Int) return vb::Variant(std::to_string(i));
      if (kind == SqlValue::Real) return vb::Variant(vb::NumberToString(d));
      return vb::Variant(s);
    case JetKind::Byte:
    case JetKind::Integer:
      // Byte values are returned as 16-bit integers as well. The range test keeps the cast from
      // wrapping: 40000 in an Integer column falls through and comes back as a whole number.
      if (kind == SqlValue::Int && i >= INT16_MIN && i <= INT16_MAX)
        return vb::Variant(static_cast<int16_t>(i));
      break;
    case JetKind::Single:
      if (kind == SqlValue::Int) return vb::Variant(static_cast<float>(i));
      if (kind == SqlValue::Real) return vb::Variant(static_cast<float>(d));
      break;
    case JetKind::Double:
      if (kind == SqlValue::Int) return vb::Variant(static_cast<double>(i));
      break;
    case JetKind::Currency:
      if (kind != SqlValue::Text) {
        const double x = kind == SqlValue::Int ? static_cast<double>(i) : d;
        // Currency is a 64-bit integer scaled by 10,000, so it ends near 9.22e14. Larger amounts
        // stay plain numbers.
        if (std::fabs(x) < 9.2e14) return vb::Variant(vb::Currency::FromDouble(x));
      }
      break;
    case JetKind::DateTime:
      if (kind == SqlValue::Int) return vb::Variant(vb::Date{static_cast<double>(i)});
      if (kind == SqlValue::Real) return vb::Variant(vb::Date{d});
      if (auto date = vb::ParseDate(s)) return vb::Variant(*date);
      break;
    case JetKind::YesNo:
      // Any non-zero number is True, so rows holding 1 read the same as rows holding -1.
      if (kind == SqlValue::Int) return vb::Variant(i != 0);
      if (kind == SqlValue::Real) return vb::Variant(d != 0);
      break;
    case JetKind::Long:
    case JetKind::Counter:
    case JetKind::Expr:
      break;
  }
  if (kind == SqlValue::Int) return WholeNumber(i);
  if (kind == SqlValue::Real) return vb::Variant(d);
  return vb::Variant(s);
}

SqlValue ToColumn(const vb::Variant& v, JetKind kind, int size) {
  SqlValue out;
  if (v.isNull() || v.isEmpty()) {
    // `i` is already 0, so setting the kind is enough to store No.
    if (kind == JetKind::YesNo) out.kind = SqlValue::Int;  // a yes/no field is never Null
    return out;
  }
  switch (kind) {
    case JetKind::Text:
    case JetKind::Memo:
      out.kind = SqlValue::Text;
      out.s = v.isString() ? v.asString() : vb::CStr(v);
      // The limit counts characters, not bytes, so 50 accented letters fit a size of 50 although
      // they take 100 bytes in UTF-8. A size of 0 sets no limit.
      if (kind == JetKind::Text && size > 0 && CharCount(out.s) > static_cast<size_t>(size))
        throw FieldTooSmallError("DAO.Field");
      return out;
    case JetKind::Byte:
    case JetKind::Integer:
    case JetKind::Long:
    case JetKind::Counter: {
      // Rounding comes before the range test: for a Byte, 255.4 becomes 255 and is stored, while
      // 255.5 becomes 256 and overflows. Ties go to the even neighbour, so 2.5 is stored as 2.
      const double x = std::nearbyint(NumberFrom(v));  // half to even
      const double lo = kind == JetKind::Byte      ? 0
                        : kind == JetKind::Integer ? INT16_MIN
                                                   : INT32_MIN;
      const double hi = kind == JetKind::Byte      ? 255
                        : kind == JetKind::Integer ? INT16_MAX
                                                   : INT32_MAX;
      // Written as a negation so that NaN fails too. It must precede the cast below, because
      // converting an out-of-range double to an integer is undefined.
      if (!(x >= lo && x <= hi)) Overflow();
      out.kind = SqlValue::Int;
      out.i = static_cast<int64_t>(x);
      return out;
    }
    case JetKind::Single: {
      const double x = NumberFrom(v);
      // Only finite numbers can overflow; an infinity passes on unchanged.
      if (std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max()) Overflow();
      out.kind = SqlValue::Real;
      // Narrowing to float first stores the precision a Single really has, so the value read back
      // by ToVariant is the same float.
      out.d = static_cast<float>(x);
      return out;
    }
    case JetKind::Double:
      out.kind = SqlValue::Real;
      out.d = NumberFrom(v);
      return out;
    case JetKind::Currency:
      // vb::CCur works on the Variant itself, so this branch repeats the text test of NumberFrom
      // instead of going through its double.
      if (v.isString() && !vb::IsNumeric(v)) TypeMismatch();
      out.kind = SqlValue::Real;
      out.d = vb::CCur(v).ToDouble();
      return out;
    case JetKind::DateTime:
      out.kind = SqlValue::Real;
      if (v.isString()) {
        // The date reading wins over the numeric one. Only a text that vb::ParseDate refuses is
        // tried as a serial day number.
        auto date = vb::ParseDate(v.asString());
        if (date) {
          out.d = date->serial;
        } else if (vb::IsNumeric(v)) {
          out.d = vb::CDbl(v);
        } else {
          TypeMismatch();
        }
      } else {
        out.d = v.isDate() ? v.asDate().serial : vb::CDbl(v);
      }
      return out;
    case JetKind::YesNo: {
      bool b;
      try {
        // A failed conversion surfaces as the field's type mismatch rather than as vb::CBool's own
        // error, and since TypeMismatch never returns, `b` is set whenever the code below runs.
        b = vb::CBool(v);
      } catch (const vb::Error&) {
        TypeMismatch();
      }
      out.kind = SqlValue::Int;
      out.i = b ? -1 : 0;
      return out;
    }
    case JetKind::Expr:
      break;
  }
  return FromVariant(v);
}

size_t CharCount(std::string_view s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each lead byte counts
  // once: "aé€" is 1 + 2 + 3 = 6 bytes and gives 3.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace jet::detail
