// The Jet functions that translated SQL calls (jet_left, jet_format, jet_sum,
// ...), LIKE with Jet patterns and the case-ignoring collation, registered on
// an SQLite connection. Each function is a thin bridge: SQLite values become
// vb::Variant, the runtime does the work, and the result goes back.
//
// Dates travel between functions as REAL serial days marked with an SQLite
// subtype, so that Format(CDate(x)) or CStr(Now()) see a date and not a plain
// number; once stored or returned as a column they are plain REALs.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jet/error.h"
#include "jet/function_bridge.h"
#include "jet/sql.h"
#include "jet/stored_date_key.h"
#include "jet/stored_dates.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/maths.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace jet {
namespace {

using functions::ReportCurrentException;

constexpr unsigned kDateSubtype = 'D';

// --- value passing ---

vb::Variant ToVariant(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return vb::Variant(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: {
      double d = sqlite3_value_double(v);
      if (sqlite3_value_subtype(v) == kDateSubtype) return vb::Date{d};
      return d;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
    }
    default:
      return vb::Null;
  }
}

void SetResult(sqlite3_context* ctx, const vb::Variant& v) {
  switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
      sqlite3_result_null(ctx);
      return;
    case vb::VarType::Boolean:
      sqlite3_result_int(ctx, v.asBool() ? -1 : 0);
      return;
    case vb::VarType::Integer:
      sqlite3_result_int(ctx, v.asInteger());
      return;
    case vb::VarType::Long:
      sqlite3_result_int(ctx, v.asLong());
      return;
    case vb::VarType::Single:
      sqlite3_result_double(ctx, v.asSingle());
      return;
    case vb::VarType::Double:
      sqlite3_result_double(ctx, v.asDouble());
      return;
    case vb::VarType::Currency:
      sqlite3_result_double(ctx, v.asCurrency().ToDouble());
      return;
    case vb::VarType::Date:
      sqlite3_result_double(ctx, v.asDate().serial);
      sqlite3_result_subtype(ctx, kDateSubtype);
      return;
    case vb::VarType::String: {
      const std::string& s = v.asString();
      sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      return;
    }
  }
  sqlite3_result_null(ctx);
}

// A runtime error as the database layer reads it back (FunctionErrorFromMessage).
void SetError(sqlite3_context* ctx, long number, const std::string& description) {
  std::string msg = "[DAO " + std::to_string(number) + "] " + description;
  sqlite3_result_error(ctx, msg.c_str(), static_cast<int>(msg.size()));
}

// --- scalar functions ---

struct Args {
  const vb::Variant* v;
  int n;
  const vb::Variant& operator[](int i) const { return v[i]; }
};

using Impl = vb::Variant (*)(const Args&);
// A way round the Variants for the arguments a query hands over by the
// hundred thousand; false leaves the call to `fn`. `fold`: see SetKey.
using FastPath = bool (*)(sqlite3_context*, int argc, sqlite3_value** argv, bool fold);

struct FuncDef {
  const char* name;
  Impl fn;
  unsigned nullArgs;  // bit i: a Null in argument i gives Null
  bool deterministic = true;
  FastPath fast = nullptr;
};

std::string S(const vb::Variant& v) {
  return vb::CStr(v);
}
long L(const vb::Variant& v) {
  return vb::CLng(v);
}
vb::Date D(const vb::Variant& v) {
  return vb::CDate(v);
}
int OptInt(const Args& a, int i, int fallback) {
  return a.n > i ? static_cast<int>(L(a[i])) : fallback;
}
double Dbl(const vb::Variant& v) {
  return vb::CDbl(v);
}
double OptDbl(const Args& a, int i) {
  return a.n > i ? Dbl(a[i]) : 0;
}
// Jet's text functions compare without case unless told otherwise.
vb::CompareMethod OptCompare(const Args& a, int i) {
  return a.n > i && L(a[i]) == 0 ? vb::CompareMethod::Binary : vb::CompareMethod::Text;
}

// Whether a text differs from its folding (vb::FoldCase).
bool NeedsFolding(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
  });
}

// The result of a function, or of its "<name>_key" twin (`fold`), which
// gives a text with its letters folded: the translator sorts and groups
// computed texts by them instead of by the case-ignoring collation. The
// order and the groups are the same, and SQLite's sorter compares the
// folded texts by their bytes, which is several times faster than calling
// a collation.
void SetKey(sqlite3_context* ctx, const vb::Variant& v, bool fold) {
  if (fold && v.isString() && NeedsFolding(v.asString())) {
    SetResult(ctx, vb::Variant(vb::FoldCase(v.asString())));
  } else {
    SetResult(ctx, v);
  }
}

void SetDate(sqlite3_context* ctx, double serial) {
  sqlite3_result_double(ctx, serial);
  sqlite3_result_subtype(ctx, kDateSubtype);
}

// CDate of a stored text, read in place; a date passes as it is.
bool FastCDate(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool) {
  if (argc != 1) return false;
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
      const std::optional<vb::Date> d =
          vb::ParseDate(std::string_view(p ? p : "", sqlite3_value_bytes(argv[0])));
      if (!d) return false;  // the general path raises CDate's error
      SetDate(ctx, d->serial);
      return true;
    }
    case SQLITE_FLOAT:
      if (sqlite3_value_subtype(argv[0]) != kDateSubtype) return false;
      SetDate(ctx, sqlite3_value_double(argv[0]));
      return true;
    default:
      return false;
  }
}

// StoredDate: a date kept as "MM/DD/YYYY" text, read month first whatever
// the workstation's order (our own function; Jet has none). An empty or
// unreadable text gives Null, so that its row sorts first and lies in no
// range; a date passes as it is.
vb::Variant StoredDate(const vb::Variant& v) {
  if (v.isDate()) return v;
  if (!v.isString()) return vb::Null;
  const std::optional<vb::Date> d = vb::ParseDate(v.asString(), vb::DateOrder::MonthFirst);
  return d ? vb::Variant(*d) : vb::Variant(vb::Null);
}

// DateInOrder: a date text read in the order its second argument names
// ("MDY", "DMY" or "YMD", by the first letter), for texts written in a
// format of the host's rather than the stored "MM/DD/YYYY" (our own
// function). An empty or unreadable text gives Null, as StoredDate does.
vb::Variant DateInOrder(const vb::Variant& v, const vb::Variant& order) {
  if (v.isDate()) return v;
  if (!v.isString()) return vb::Null;
  const std::string o = vb::UCase(vb::CStr(order));
  const vb::DateOrder d = o.rfind('D', 0) == 0   ? vb::DateOrder::DayFirst
                          : o.rfind('Y', 0) == 0 ? vb::DateOrder::YearFirst
                                                 : vb::DateOrder::MonthFirst;
  const std::optional<vb::Date> date = vb::ParseDate(v.asString(), d);
  return date ? vb::Variant(*date) : vb::Variant(vb::Null);
}

bool FastStoredDate(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool) {
  if (argc != 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) return false;
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::optional<vb::Date> d = vb::ParseDate(
      std::string_view(p ? p : "", sqlite3_value_bytes(argv[0])), vb::DateOrder::MonthFirst);
  if (d) {
    SetDate(ctx, d->serial);
  } else {
    sqlite3_result_null(ctx);
  }
  return true;
}

// jet_stored(x): the translator's wrapping of a stored text that a date
// function or a comparison with a date reads (see stored_dates.h): a text
// of the stored form becomes its date, read month first; any other value,
// a date or a text of another form included, passes as it is.
vb::Variant StoredOrAsIs(const vb::Variant& v) {
  if (v.isString()) {
    if (const std::optional<vb::Date> d = ReadStoredDate(v.asString())) return *d;
  }
  return v;
}

bool FastStored(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool) {
  if (argc != 1) return false;
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (const std::optional<vb::Date> d =
            ReadStoredDate(std::string_view(p ? p : "", sqlite3_value_bytes(argv[0])))) {
      SetDate(ctx, d->serial);
      return true;
    }
  }
  sqlite3_result_value(ctx, argv[0]);
  return true;
}

// jet_givendate(x): a value the statement was given (a parameter) compared
// with a date: a text that reads as a date, in the workstation's order as
// CDate reads it, becomes that date; any other value passes as it is.
vb::Variant GivenDate(const vb::Variant& v) {
  if (v.isString()) {
    if (const std::optional<vb::Date> d = vb::ParseDate(vb::Trim(v.asString()))) return *d;
  }
  return v;
}

// Trim, LTrim or RTrim of a stored text: its bytes less the spaces cut off.
template <bool kLeft, bool kRight>
bool FastTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool fold) {
  if (fold || argc != 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) return false;
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  int b = 0, e = sqlite3_value_bytes(argv[0]);
  while (kLeft && b < e && p[b] == ' ') ++b;
  while (kRight && e > b && p[e - 1] == ' ') --e;
  sqlite3_result_text(ctx, p + b, e - b, SQLITE_TRANSIENT);
  return true;
}

// The value Format is given. jet_storedformat is Format of a stored text
// (`kStored`): under a date pattern a text of the stored form reads as its
// stored date; any other pattern, and any other value, as Format has it.
template <bool kStored>
vb::Variant FormatValue(vb::Variant v, const vb::FormatPattern& pattern) {
  if (kStored && v.isString() && pattern.ReadsTextsAsDates()) return StoredOrAsIs(v);
  return v;
}

template <bool kStored>
vb::Variant FormatOf(const Args& a) {
  const vb::FormatPattern pattern(a.n > 1 && !a[1].isNull() ? S(a[1]) : std::string());
  return pattern.Apply(FormatValue<kStored>(a[0], pattern), OptInt(a, 2, 1), OptInt(a, 3, 1));
}

// Format with a pattern written in the statement: the pattern is read once
// per statement and kept with it.
template <bool kStored>
bool FastFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool fold) {
  if (argc != 2 || sqlite3_value_type(argv[1]) != SQLITE_TEXT) return false;
  try {
    const auto* pattern = static_cast<const vb::FormatPattern*>(sqlite3_get_auxdata(ctx, 1));
    std::unique_ptr<vb::FormatPattern> made;
    if (!pattern) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
      made = std::make_unique<vb::FormatPattern>(
          std::string_view(p ? p : "", sqlite3_value_bytes(argv[1])));
      pattern = made.get();
    }
    SetKey(ctx, vb::Variant(pattern->Apply(FormatValue<kStored>(ToVariant(argv[0]), *pattern))),
           fold);
    if (made) {
      sqlite3_set_auxdata(ctx, 1, made.release(),
                          [](void* p) { delete static_cast<vb::FormatPattern*>(p); });
    }
  } catch (...) {
    ReportCurrentException(ctx);
  }
  return true;
}

const FuncDef kScalars[] = {
    {"jet_format", FormatOf<false>, 1, true, FastFormat<false>},
    {"jet_storedformat", FormatOf<true>, 1, true, FastFormat<true>},
    {"jet_stored", [](const Args& a) -> vb::Variant { return StoredOrAsIs(a[0]); }, 1, true,
     FastStored},
    {"jet_givendate", [](const Args& a) -> vb::Variant { return GivenDate(a[0]); }, 1},
    {"jet_val", [](const Args& a) -> vb::Variant { return vb::Val(S(a[0])); }, 1},
    {"jet_str", [](const Args& a) -> vb::Variant { return vb::Str(a[0]); }, 1},
    {"jet_cstr", [](const Args& a) -> vb::Variant { return vb::CStr(a[0]); }, 0},
    {"jet_cint", [](const Args& a) -> vb::Variant { return vb::CInt(a[0]); }, 0},
    {"jet_clng", [](const Args& a) -> vb::Variant { return vb::CLng(a[0]); }, 0},
    {"jet_cdbl", [](const Args& a) -> vb::Variant { return vb::CDbl(a[0]); }, 0},
    {"jet_csng", [](const Args& a) -> vb::Variant { return vb::CSng(a[0]); }, 0},
    {"jet_cbool", [](const Args& a) -> vb::Variant { return vb::CBool(a[0]); }, 0},
    {"jet_ccur", [](const Args& a) -> vb::Variant { return vb::CCur(a[0]); }, 0},
    {"jet_cdate", [](const Args& a) -> vb::Variant { return D(a[0]); }, 0, true, FastCDate},
    {"jet_storeddate", [](const Args& a) -> vb::Variant { return StoredDate(a[0]); }, 1, true,
     FastStoredDate},
    {"jet_storeddatekey",
     [](const Args& a) -> vb::Variant {
       return sql::StoredDateKey(a[0], a.n > 1 ? a[1] : vb::Null);
     },
     0},
    {"jet_dateinorder", [](const Args& a) -> vb::Variant { return DateInOrder(a[0], a[1]); }, 1},
    {"jet_datevalue", [](const Args& a) -> vb::Variant { return vb::DateValue(a[0]); }, 1},
    {"jet_timevalue", [](const Args& a) -> vb::Variant { return vb::TimeValue(a[0]); }, 1},
    {"jet_trim", [](const Args& a) -> vb::Variant { return vb::Trim(S(a[0])); }, 1, true,
     FastTrim<true, true>},
    {"jet_ltrim", [](const Args& a) -> vb::Variant { return vb::LTrim(S(a[0])); }, 1, true,
     FastTrim<true, false>},
    {"jet_rtrim", [](const Args& a) -> vb::Variant { return vb::RTrim(S(a[0])); }, 1, true,
     FastTrim<false, true>},
    {"jet_ucase", [](const Args& a) -> vb::Variant { return vb::UCase(S(a[0])); }, 1},
    {"jet_lcase", [](const Args& a) -> vb::Variant { return vb::LCase(S(a[0])); }, 1},
    {"jet_left", [](const Args& a) -> vb::Variant { return vb::Left(S(a[0]), L(a[1])); }, 1},
    {"jet_right", [](const Args& a) -> vb::Variant { return vb::Right(S(a[0]), L(a[1])); }, 1},
    {"jet_mid",
     [](const Args& a) -> vb::Variant { return vb::Mid(S(a[0]), L(a[1]), a.n > 2 ? L(a[2]) : -1); },
     1},
    {"jet_len", [](const Args& a) -> vb::Variant { return vb::Len(S(a[0])); }, 1},
    {"jet_instr",
     [](const Args& a) -> vb::Variant {
       // InStr([start,] text, find [, compare])
       if (a.n == 2) return vb::InStr(S(a[0]), S(a[1]), vb::CompareMethod::Text);
       if (a[1].isNull() || a[2].isNull()) return vb::Null;
       return vb::InStr(L(a[0]), S(a[1]), S(a[2]), OptCompare(a, 3));
     },
     3},
    {"jet_instrrev",
     [](const Args& a) -> vb::Variant {
       return vb::InStrRev(S(a[0]), S(a[1]), a.n > 2 ? L(a[2]) : -1, OptCompare(a, 3));
     },
     3},
    {"jet_replace",
     [](const Args& a) -> vb::Variant {
       return vb::Replace(S(a[0]), S(a[1]), S(a[2]), a.n > 3 ? L(a[3]) : 1, a.n > 4 ? L(a[4]) : -1,
                          OptCompare(a, 5));
     },
     1},
    {"jet_strcomp",
     [](const Args& a) -> vb::Variant { return vb::StrComp(S(a[0]), S(a[1]), OptCompare(a, 2)); },
     3},
    {"jet_asc", [](const Args& a) -> vb::Variant { return vb::Asc(S(a[0])); }, 0},
    {"jet_chr", [](const Args& a) -> vb::Variant { return vb::Chr(L(a[0])); }, 0},
    {"jet_dateadd",
     [](const Args& a) -> vb::Variant { return vb::DateAdd(S(a[0]), vb::CDbl(a[1]), D(a[2])); }, 6},
    {"jet_datediff",
     [](const Args& a) -> vb::Variant {
       return static_cast<long long>(
           vb::DateDiff(S(a[0]), D(a[1]), D(a[2]), OptInt(a, 3, 1), OptInt(a, 4, 1)));
     },
     6},
    {"jet_datepart",
     [](const Args& a) -> vb::Variant {
       return vb::DatePart(S(a[0]), D(a[1]), OptInt(a, 2, 1), OptInt(a, 3, 1));
     },
     2},
    {"jet_dateserial",
     [](const Args& a) -> vb::Variant {
       return vb::DateSerial(vb::CInt(a[0]), vb::CInt(a[1]), vb::CInt(a[2]));
     },
     7},
    {"jet_timeserial",
     [](const Args& a) -> vb::Variant {
       return vb::TimeSerial(vb::CInt(a[0]), vb::CInt(a[1]), vb::CInt(a[2]));
     },
     7},
    {"jet_year", [](const Args& a) -> vb::Variant { return vb::Year(D(a[0])); }, 1},
    {"jet_month", [](const Args& a) -> vb::Variant { return vb::Month(D(a[0])); }, 1},
    {"jet_day", [](const Args& a) -> vb::Variant { return vb::Day(D(a[0])); }, 1},
    {"jet_hour", [](const Args& a) -> vb::Variant { return vb::Hour(D(a[0])); }, 1},
    {"jet_minute", [](const Args& a) -> vb::Variant { return vb::Minute(D(a[0])); }, 1},
    {"jet_second", [](const Args& a) -> vb::Variant { return vb::Second(D(a[0])); }, 1},
    {"jet_weekday",
     [](const Args& a) -> vb::Variant { return vb::Weekday(D(a[0]), OptInt(a, 1, 1)); }, 1},
    {"jet_monthname",
     [](const Args& a) -> vb::Variant {
       return vb::MonthName(static_cast<int>(L(a[0])), a.n > 1 && vb::CBool(a[1]));
     },
     0},
    {"jet_now", [](const Args&) -> vb::Variant { return vb::Now(); }, 0, false},
    {"jet_date", [](const Args&) -> vb::Variant { return vb::Today(); }, 0, false},
    {"jet_time", [](const Args&) -> vb::Variant { return vb::TimeOfDay(); }, 0, false},
    {"jet_abs", [](const Args& a) -> vb::Variant { return vb::Abs(a[0]); }, 1},
    {"jet_int", [](const Args& a) -> vb::Variant { return vb::Int(a[0]); }, 1},
    {"jet_fix", [](const Args& a) -> vb::Variant { return vb::Fix(a[0]); }, 1},
    {"jet_round", [](const Args& a) -> vb::Variant { return vb::Round(a[0], OptInt(a, 1, 0)); }, 1},
    {"jet_sgn", [](const Args& a) -> vb::Variant { return vb::Sgn(a[0]); }, 1},
    {"jet_sqr",
     [](const Args& a) -> vb::Variant {
       double x = vb::CDbl(a[0]);
       if (x < 0) throw vb::Error(vb::kErrInvalidCall);
       return std::sqrt(x);
     },
     1},
    {"jet_sin", [](const Args& a) -> vb::Variant { return vb::Sin(vb::CDbl(a[0])); }, 1},
    {"jet_cos", [](const Args& a) -> vb::Variant { return vb::Cos(vb::CDbl(a[0])); }, 1},
    {"jet_tan", [](const Args& a) -> vb::Variant { return vb::Tan(vb::CDbl(a[0])); }, 1},
    {"jet_atn", [](const Args& a) -> vb::Variant { return vb::Atn(vb::CDbl(a[0])); }, 1},
    {"jet_exp", [](const Args& a) -> vb::Variant { return vb::Exp(vb::CDbl(a[0])); }, 1},
    {"jet_log", [](const Args& a) -> vb::Variant { return vb::Log(vb::CDbl(a[0])); }, 1},
    {"jet_hex", [](const Args& a) -> vb::Variant { return vb::Hex(a[0]); }, 1},
    {"jet_oct", [](const Args& a) -> vb::Variant { return vb::Oct(a[0]); }, 1},
    {"jet_cbyte", [](const Args& a) -> vb::Variant { return vb::CByte(a[0]); }, 0},
    {"jet_cdec", [](const Args& a) -> vb::Variant { return vb::CDec(a[0]); }, 0},
    {"jet_vartype", [](const Args& a) -> vb::Variant { return static_cast<int>(a[0].type()); }, 0},
    {"jet_typename", [](const Args& a) -> vb::Variant { return vb::TypeName(a[0]); }, 0},
    {"jet_ascw", [](const Args& a) -> vb::Variant { return vb::AscW(S(a[0])); }, 0},
    {"jet_chrw", [](const Args& a) -> vb::Variant { return vb::ChrW(L(a[0])); }, 0},
    {"jet_strreverse", [](const Args& a) -> vb::Variant { return vb::StrReverse(S(a[0])); }, 0},
    {"jet_strconv",
     [](const Args& a) -> vb::Variant { return vb::StrConv(S(a[0]), static_cast<int>(L(a[1]))); },
     1},
    {"jet_weekdayname",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::WeekdayName(static_cast<int>(L(a[0])),
                                                    a.n > 1 && vb::CBool(a[1]), OptInt(a, 2, 1));
                           },
     0},
    {"jet_formatnumber",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::FormatNumber(a[0], OptInt(a, 1, -1), OptInt(a, 2, -2),
                                                     OptInt(a, 3, -2), OptInt(a, 4, -2));
                           },
     1},
    {"jet_formatcurrency",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::FormatCurrency(a[0], OptInt(a, 1, -1), OptInt(a, 2, -2),
                                                       OptInt(a, 3, -2), OptInt(a, 4, -2));
                           },
     1},
    {"jet_formatpercent",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::FormatPercent(a[0], OptInt(a, 1, -1), OptInt(a, 2, -2),
                                                      OptInt(a, 3, -2), OptInt(a, 4, -2));
                           },
     1},
    {"jet_formatdatetime",
     [](const Args& a) -> vb::Variant { return vb::FormatDateTime(a[0], OptInt(a, 1, 0)); }, 1},
    // The financial functions; optional arguments are 0 when left out.
    {"jet_pmt",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::Pmt(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), OptDbl(a, 3),
                                            OptInt(a, 4, 0));
                           },
     0},
    {"jet_ipmt",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::IPmt(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), Dbl(a[3]),
                                             OptDbl(a, 4), OptInt(a, 5, 0));
                           },
     0},
    {"jet_ppmt",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::PPmt(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), Dbl(a[3]),
                                             OptDbl(a, 4), OptInt(a, 5, 0));
                           },
     0},
    {"jet_fv",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::FV(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), OptDbl(a, 3),
                                           OptInt(a, 4, 0));
                           },
     0},
    {"jet_pv",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::PV(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), OptDbl(a, 3),
                                           OptInt(a, 4, 0));
                           },
     0},
    {"jet_nper",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::NPer(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), OptDbl(a, 3),
                                             OptInt(a, 4, 0));
                           },
     0},
    {"jet_rate",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::Rate(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), OptDbl(a, 3),
                                             OptInt(a, 4, 0), a.n > 5 ? Dbl(a[5]) : 0.1);
                           },
     0},
    {"jet_ddb",
     [](const Args& a) -> vb::
                           Variant {
                             return vb::DDB(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), Dbl(a[3]),
                                            a.n > 4 ? Dbl(a[4]) : 2);
                           },
     0},
    {"jet_sln",
     [](const Args& a) -> vb::Variant { return vb::SLN(Dbl(a[0]), Dbl(a[1]), Dbl(a[2])); }, 0},
    {"jet_syd",
     [](const Args& a)
         -> vb::Variant { return vb::SYD(Dbl(a[0]), Dbl(a[1]), Dbl(a[2]), Dbl(a[3])); },
     0},
    {"jet_isnumeric", [](const Args& a) -> vb::Variant { return vb::IsNumeric(a[0]); }, 0},
    {"jet_isdate", [](const Args& a) -> vb::Variant { return vb::IsDate(a[0]); }, 0},
    // Operators whose Jet meaning SQLite's differ from.
    {"jet_add", [](const Args& a) -> vb::Variant { return vb::Add(a[0], a[1]); }, 0},
    {"jet_sub", [](const Args& a) -> vb::Variant { return vb::Sub(a[0], a[1]); }, 0},
    {"jet_mul", [](const Args& a) -> vb::Variant { return vb::Mul(a[0], a[1]); }, 0},
    {"jet_div", [](const Args& a) -> vb::Variant { return vb::Div(a[0], a[1]); }, 0},
    {"jet_idiv", [](const Args& a) -> vb::Variant { return vb::IntDiv(a[0], a[1]); }, 0},
    {"jet_mod", [](const Args& a) -> vb::Variant { return vb::Mod(a[0], a[1]); }, 0},
    {"jet_pow", [](const Args& a) -> vb::Variant { return vb::Pow(a[0], a[1]); }, 0},
    {"jet_neg", [](const Args& a) -> vb::Variant { return vb::Neg(a[0]); }, 0},
    {"jet_xor", [](const Args& a) -> vb::Variant { return L(a[0]) ^ L(a[1]); }, 3},
    {"jet_eqv", [](const Args& a) -> vb::Variant { return ~(L(a[0]) ^ L(a[1])); }, 3},
    {"jet_imp", [](const Args& a) -> vb::Variant { return ~L(a[0]) | L(a[1]); }, 3},
    {"jet_cmp",
     [](const Args& a) -> vb::
                           Variant {
                             auto c = vb::Compare(a[0], a[1], vb::CompareMethod::Text);
                             if (!c) return vb::Null;
                             return *c < 0 ? -1 : *c > 0 ? 1 : 0;
                           },
     3},
};

constexpr int kMaxArgs = 8;

// A function as registered: itself, or its "<name>_key" twin.
struct Registered {
  const FuncDef* def;
  bool fold;
};

const std::vector<Registered>& Registrations() {
  static const std::vector<Registered> all = [] {
    std::vector<Registered> r;
    for (const FuncDef& f : kScalars) {
      r.push_back({&f, false});
      r.push_back({&f, true});
    }
    return r;
  }();
  return all;
}

void CallScalar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const auto* reg = static_cast<const Registered*>(sqlite3_user_data(ctx));
  const FuncDef* f = reg->def;
  for (int i = 0; i < argc && i < 32; ++i)
    if ((f->nullArgs >> i & 1u) && sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      sqlite3_result_null(ctx);
      return;
    }
  if (f->fast && f->fast(ctx, argc, argv, reg->fold)) return;
  try {
    // Arguments on the stack; only a long `&` chain needs more.
    vb::Variant local[kMaxArgs];
    std::vector<vb::Variant> many;
    vb::Variant* args = local;
    if (argc > kMaxArgs) {
      many.resize(static_cast<size_t>(argc));
      args = many.data();
    }
    for (int i = 0; i < argc; ++i) args[i] = ToVariant(argv[i]);
    SetKey(ctx, f->fn(Args{args, argc}), reg->fold);
  } catch (...) {
    ReportCurrentException(ctx);
  }
}

// jet_store(value, schema, table, column): a value written to a column, as
// the engine stores it. A number, date or yes/no value given to a text
// column becomes its text as CStr writes it; other values pass unchanged.
// Whether the column is text is looked up once per statement.
void CallStore(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const int type = sqlite3_value_type(argv[0]);
  if (argc != 4 || type == SQLITE_NULL || type == SQLITE_TEXT || type == SQLITE_BLOB) {
    sqlite3_result_value(ctx, argv[0]);
    return;
  }
  int isText;
  if (const auto* cached = static_cast<const int*>(sqlite3_get_auxdata(ctx, 3))) {
    isText = *cached;
  } else {
    auto text = [](sqlite3_value* v) {
      return reinterpret_cast<const char*>(sqlite3_value_text(v));
    };
    const char* decl = nullptr;
    isText = 0;
    if (sqlite3_table_column_metadata(sqlite3_context_db_handle(ctx), text(argv[1]), text(argv[2]),
                                      text(argv[3]), &decl, nullptr, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
        decl) {
      std::string d = decl;
      for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      isText = d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos ||
               d.find("CLOB") != std::string::npos;
    }
    sqlite3_set_auxdata(ctx, 3, new int(isText), [](void* p) { delete static_cast<int*>(p); });
  }
  if (!isText) {
    sqlite3_result_value(ctx, argv[0]);
    return;
  }
  try {
    const std::string s = vb::CStr(ToVariant(argv[0]));
    sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } catch (...) {
    ReportCurrentException(ctx);
  }
}

// A value as CStr writes it; a text is read in place, without a copy.
std::string_view TextOf(sqlite3_value* v, std::string& buffer) {
  const int type = sqlite3_value_type(v);
  if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
  }
  buffer = vb::CStr(ToVariant(v));
  return buffer;
}

// jet_foldcase(x): a text with its letters folded (vb::FoldCase), any other
// value as it is; the sort key (see SetKey) of a computed value that is no
// call of a Jet function.
void CallFoldCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
    sqlite3_result_value(ctx, argv[0]);
    return;
  }
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::string_view text(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(argv[0])));
  if (!NeedsFolding(text)) {
    sqlite3_result_value(ctx, argv[0]);
    return;
  }
  try {
    const std::string folded = vb::FoldCase(text);
    sqlite3_result_text64(ctx, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } catch (...) {
    ReportCurrentException(ctx);
  }
}

// Jet's Like: `*`, `?`, `#`, `[a-c]`, `[!x]`, letter case ignored. SQLite
// calls like(pattern, text).
void CallLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  try {
    std::string patternBuffer, textBuffer;
    const std::string_view pattern = TextOf(argv[0], patternBuffer);
    const std::string_view text = TextOf(argv[1], textBuffer);
    sqlite3_result_int(ctx, vb::Like(text, pattern, vb::CompareMethod::Text));
  } catch (...) {
    ReportCurrentException(ctx);
  }
}

// --- texts of a size that the query chooses ---
//
// Space, String and & build texts as long as their arguments ask. The size
// is compared with the connection's length limit before anything is built,
// and the text is built once, in the buffer SQLite takes over: one query
// cannot take the memory of the whole machine.

// Fails with the language's "Out of string space" when `bytes` is past the
// connection's limit.
void CheckLength(sqlite3_context* ctx, uint64_t bytes) {
  const int limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
  if (bytes > static_cast<uint64_t>(limit)) throw vb::Error(14);
}

// A buffer of `bytes` for a text result; SQLite frees it.
char* ResultBuffer(uint64_t bytes) {
  auto* p = static_cast<char*>(sqlite3_malloc64(bytes ? bytes : 1));
  if (!p) throw std::bad_alloc();
  return p;
}

// The "_key" twins (user data set) give the text with its letters folded,
// as SetKey does for the other functions.
void SetBuiltText(sqlite3_context* ctx, char* text, uint64_t bytes) {
  const std::string_view built(text, static_cast<size_t>(bytes));
  if (sqlite3_user_data(ctx) != nullptr && NeedsFolding(built)) {
    std::string folded = vb::FoldCase(built);
    sqlite3_free(text);
    sqlite3_result_text64(ctx, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return;
  }
  sqlite3_result_text64(ctx, text, bytes, sqlite3_free, SQLITE_UTF8);
}

// Space(n)
void CallSpace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  try {
    if (argc != 1) throw vb::Error(vb::kErrInvalidCall);
    const long n = L(ToVariant(argv[0]));
    if (n < 0) throw vb::Error(vb::kErrInvalidCall);
    CheckLength(ctx, static_cast<uint64_t>(n));
    char* text = ResultBuffer(static_cast<uint64_t>(n));
    std::memset(text, ' ', static_cast<size_t>(n));
    SetBuiltText(ctx, text, static_cast<uint64_t>(n));
  } catch (...) {
    ReportCurrentException(ctx);
  }
}

// String(n, character): the first character of a text, or the character of
// a code, n times.
void CallString(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  try {
    if (argc != 2) throw vb::Error(vb::kErrInvalidCall);
    const long n = L(ToVariant(argv[0]));
    const vb::Variant c = ToVariant(argv[1]);
    const std::string ch = c.isNumericType() ? vb::Chr(L(c)) : S(c);
    if (n < 0 || ch.empty()) throw vb::Error(vb::kErrInvalidCall);
    const std::string first = vb::Left(ch, 1);
    const uint64_t bytes = static_cast<uint64_t>(n) * first.size();
    CheckLength(ctx, bytes);
    char* text = ResultBuffer(bytes);
    for (long k = 0; k < n; ++k) std::memcpy(text + k * first.size(), first.data(), first.size());
    SetBuiltText(ctx, text, bytes);
  } catch (...) {
    ReportCurrentException(ctx);
  }
}

// a & b & ...: Nulls are left out; all Null gives Null.
void CallCat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  try {
    std::vector<std::string> converted(static_cast<size_t>(argc));
    std::vector<std::string_view> parts;
    uint64_t bytes = 0;
    for (int i = 0; i < argc; ++i) {
      if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
      parts.push_back(TextOf(argv[i], converted[static_cast<size_t>(i)]));
      bytes += parts.back().size();
    }
    if (parts.empty()) {
      sqlite3_result_null(ctx);
      return;
    }
    CheckLength(ctx, bytes);
    char* text = ResultBuffer(bytes);
    size_t at = 0;
    for (std::string_view part : parts) {
      std::memcpy(text + at, part.data(), part.size());
      at += part.size();
    }
    SetBuiltText(ctx, text, bytes);
  } catch (...) {
    ReportCurrentException(ctx);
  }
}

// --- collation ---

// NOCASE that also folds non-ASCII letters; ASCII runs are compared inline
// and the rest handed to the runtime's folding, which folds ASCII the same
// way, so the order stays consistent.
int CompareNoCase(void*, int n1, const void* p1, int n2, const void* p2) {
  const auto* a = static_cast<const unsigned char*>(p1);
  const auto* b = static_cast<const unsigned char*>(p2);
  int n = n1 < n2 ? n1 : n2;
  for (int i = 0; i < n; ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 0x80 || y >= 0x80) {
      int c = vb::CompareNoCase(
          std::string_view(reinterpret_cast<const char*>(a) + i, static_cast<size_t>(n1 - i)),
          std::string_view(reinterpret_cast<const char*>(b) + i, static_cast<size_t>(n2 - i)));
      return c;
    }
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return x < y ? -1 : 1;
  }
  return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

void Check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK)
    throw Error(kErrGeneric, std::string("Could not register ") + what + ": " + sqlite3_errmsg(db));
}

}  // namespace

void functions::ReportCurrentException(sqlite3_context* ctx) {
  try {
    throw;
  } catch (const vb::Error& e) {
    if (e.number() == vb::kErrTypeMismatch) {
      SetError(ctx, kErrTypeConversion, "Data type mismatch in criteria expression.");
    } else {
      SetError(ctx, e.number(),
               e.description().empty() ? vb::ErrorDescription(e.number()) : e.description());
    }
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  } catch (const std::exception& e) {
    SetError(ctx, kErrGeneric, e.what());
  }
}

void RegisterFunctions(sqlite3* db) {
  // A double-quoted name that names no column must be an error (which the
  // database layer reports as a missing parameter), never a text.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  const int utf8 = SQLITE_UTF8;
  for (const Registered& r : Registrations()) {
    const int flags = utf8 | (r.def->deterministic ? SQLITE_DETERMINISTIC : 0);
    const std::string name = std::string(r.def->name) + (r.fold ? "_key" : "");
    Check(db,
          sqlite3_create_function_v2(db, name.c_str(), -1, flags, const_cast<Registered*>(&r),
                                     CallScalar, nullptr, nullptr, nullptr),
          r.def->name);
  }
  const std::pair<const char*, void (*)(sqlite3_context*, int, sqlite3_value**)> sized[] = {
      {"jet_space", CallSpace}, {"jet_string", CallString}, {"jet_cat", CallCat}};
  static int foldTag = 0;
  for (const auto& [name, fn] : sized)
    for (bool fold : {false, true}) {
      const std::string fname = std::string(name) + (fold ? "_key" : "");
      Check(db,
            sqlite3_create_function_v2(db, fname.c_str(), -1, utf8 | SQLITE_DETERMINISTIC,
                                       fold ? &foldTag : nullptr, fn, nullptr, nullptr, nullptr),
            fname.c_str());
    }
  Check(db,
        sqlite3_create_function_v2(db, "jet_store", 4, utf8, nullptr, CallStore, nullptr, nullptr,
                                   nullptr),
        "jet_store");
  Check(db,
        sqlite3_create_function_v2(db, "jet_foldcase", 1, utf8 | SQLITE_DETERMINISTIC, nullptr,
                                   CallFoldCase, nullptr, nullptr, nullptr),
        "jet_foldcase");
  Check(db,
        sqlite3_create_function_v2(db, "like", 2, utf8 | SQLITE_DETERMINISTIC, nullptr, CallLike,
                                   nullptr, nullptr, nullptr),
        "like");
  Check(db,
        sqlite3_create_function_v2(db, "like", 3, utf8 | SQLITE_DETERMINISTIC, nullptr, CallLike,
                                   nullptr, nullptr, nullptr),
        "like");
  for (const functions::Aggregate& a : functions::Aggregates())
    Check(
        db,
        sqlite3_create_function_v2(db, a.name, 1, utf8, nullptr, nullptr, a.step, a.final, nullptr),
        a.name);
  Check(db, sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, CompareNoCase, nullptr),
        "NOCASE");
}
}  // namespace jet
