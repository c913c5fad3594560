// The table of Jet functions that SQL may call.
#include "jet/sql_functions.h"

#include <string>

#include "jet/names.h"

namespace jet::sql {
namespace {

// Maps Jet function names to the SQLite functions that carry them out, as one constant table with
// a lookup over it. FindFunc normalizes the name it is given and hands back a pointer to the
// matching row, or nullptr; the row then tells the caller which name to emit, how many arguments
// are allowed, what type results, whether it aggregates and which arguments are dates. The rows
// last as long as the program, so the pointer may be kept. Names in the table must be upper case
// without a trailing `$`, or the lookup cannot reach them.
constexpr int kAny = 255;

// A null second field, as for IIF or COUNT, means there is no function name to emit, so a user of
// the row must test it first. Ty::Unknown marks results whose type the table cannot tell, such as
// IIF or MAX. The optional last number is a bit mask counted from argument 0: DATEADD has 4
// (binary 100), its third argument; DATEDIFF has 6 (110), its second and third; DATEPART has 2,
// its second. Rows without it get 0. With kAny as maximum, SWITCH and CHOOSE accept 2 to 255
// arguments.
const Func kFuncs[] = {
    {"IIF", nullptr, 3, 3, Ty::Unknown, false},
    {"ISNULL", nullptr, 1, 1, Ty::Bool, false},
    {"NZ", nullptr, 1, 2, Ty::Unknown, false},
    {"SWITCH", nullptr, 2, kAny, Ty::Unknown, false},
    {"CHOOSE", nullptr, 2, kAny, Ty::Unknown, false},
    {"FORMAT", "jet_format", 1, 4, Ty::Text, false},
    {"VAL", "jet_val", 1, 1, Ty::Number, false},
    {"STR", "jet_str", 1, 1, Ty::Text, false},
    {"CSTR", "jet_cstr", 1, 1, Ty::Text, false},
    {"CINT", "jet_cint", 1, 1, Ty::Number, false},
    {"CLNG", "jet_clng", 1, 1, Ty::Number, false},
    {"CDBL", "jet_cdbl", 1, 1, Ty::Number, false},
    {"CSNG", "jet_csng", 1, 1, Ty::Number, false},
    {"CBOOL", "jet_cbool", 1, 1, Ty::Number, false},
    {"CCUR", "jet_ccur", 1, 1, Ty::Number, false},
    {"CDATE", "jet_cdate", 1, 1, Ty::Date, false, 1},
    {"CVDATE", "jet_cdate", 1, 1, Ty::Date, false, 1},
    // Our own (functions.cpp): a stored "MM/DD/YYYY" text read month first,
    // and a date text read in the order that the second argument names.
    {"STOREDDATE", "jet_storeddate", 1, 1, Ty::Date, false},
    {"DATEINORDER", "jet_dateinorder", 2, 2, Ty::Date, false},
    {"DATEVALUE", "jet_datevalue", 1, 1, Ty::Date, false, 1},
    {"TIMEVALUE", "jet_timevalue", 1, 1, Ty::Date, false, 1},
    {"TRIM", "jet_trim", 1, 1, Ty::Text, false},
    {"LTRIM", "jet_ltrim", 1, 1, Ty::Text, false},
    {"RTRIM", "jet_rtrim", 1, 1, Ty::Text, false},
    {"UCASE", "jet_ucase", 1, 1, Ty::Text, false},
    {"LCASE", "jet_lcase", 1, 1, Ty::Text, false},
    {"LEFT", "jet_left", 2, 2, Ty::Text, false},
    {"RIGHT", "jet_right", 2, 2, Ty::Text, false},
    {"MID", "jet_mid", 2, 3, Ty::Text, false},
    {"LEN", "jet_len", 1, 1, Ty::Number, false},
    {"INSTR", "jet_instr", 2, 4, Ty::Number, false},
    {"INSTRREV", "jet_instrrev", 2, 4, Ty::Number, false},
    {"REPLACE", "jet_replace", 3, 6, Ty::Text, false},
    {"SPACE", "jet_space", 1, 1, Ty::Text, false},
    {"STRING", "jet_string", 2, 2, Ty::Text, false},
    {"STRCOMP", "jet_strcomp", 2, 3, Ty::Number, false},
    {"ASC", "jet_asc", 1, 1, Ty::Number, false},
    {"CHR", "jet_chr", 1, 1, Ty::Text, false},
    {"DATEADD", "jet_dateadd", 3, 3, Ty::Date, false, 4},
    {"DATEDIFF", "jet_datediff", 3, 5, Ty::Number, false, 6},
    {"DATEPART", "jet_datepart", 2, 4, Ty::Number, false, 2},
    {"DATESERIAL", "jet_dateserial", 3, 3, Ty::Date, false},
    {"TIMESERIAL", "jet_timeserial", 3, 3, Ty::Date, false},
    {"YEAR", "jet_year", 1, 1, Ty::Number, false, 1},
    {"MONTH", "jet_month", 1, 1, Ty::Number, false, 1},
    {"DAY", "jet_day", 1, 1, Ty::Number, false, 1},
    {"HOUR", "jet_hour", 1, 1, Ty::Number, false, 1},
    {"MINUTE", "jet_minute", 1, 1, Ty::Number, false, 1},
    {"SECOND", "jet_second", 1, 1, Ty::Number, false, 1},
    {"WEEKDAY", "jet_weekday", 1, 2, Ty::Number, false, 1},
    {"MONTHNAME", "jet_monthname", 1, 2, Ty::Text, false},
    {"NOW", "jet_now", 0, 0, Ty::Date, false},
    {"DATE", "jet_date", 0, 0, Ty::Date, false},
    {"TIME", "jet_time", 0, 0, Ty::Date, false},
    {"ABS", "jet_abs", 1, 1, Ty::Number, false},
    {"INT", "jet_int", 1, 1, Ty::Number, false},
    {"FIX", "jet_fix", 1, 1, Ty::Number, false},
    {"ROUND", "jet_round", 1, 2, Ty::Number, false},
    {"SGN", "jet_sgn", 1, 1, Ty::Number, false},
    {"SQR", "jet_sqr", 1, 1, Ty::Number, false},
    {"SIN", "jet_sin", 1, 1, Ty::Number, false},
    {"COS", "jet_cos", 1, 1, Ty::Number, false},
    {"TAN", "jet_tan", 1, 1, Ty::Number, false},
    {"ATN", "jet_atn", 1, 1, Ty::Number, false},
    {"EXP", "jet_exp", 1, 1, Ty::Number, false},
    {"LOG", "jet_log", 1, 1, Ty::Number, false},
    {"HEX", "jet_hex", 1, 1, Ty::Text, false},
    {"OCT", "jet_oct", 1, 1, Ty::Text, false},
    {"CBYTE", "jet_cbyte", 1, 1, Ty::Number, false},
    {"CDEC", "jet_cdec", 1, 1, Ty::Number, false},
    {"VARTYPE", "jet_vartype", 1, 1, Ty::Number, false},
    {"TYPENAME", "jet_typename", 1, 1, Ty::Text, false},
    {"ASCW", "jet_ascw", 1, 1, Ty::Number, false},
    {"CHRW", "jet_chrw", 1, 1, Ty::Text, false},
    {"STRREVERSE", "jet_strreverse", 1, 1, Ty::Text, false},
    {"STRCONV", "jet_strconv", 2, 3, Ty::Text, false},
    {"WEEKDAYNAME", "jet_weekdayname", 1, 3, Ty::Text, false},
    {"FORMATNUMBER", "jet_formatnumber", 1, 5, Ty::Text, false},
    {"FORMATCURRENCY", "jet_formatcurrency", 1, 5, Ty::Text, false},
    {"FORMATPERCENT", "jet_formatpercent", 1, 5, Ty::Text, false},
    {"FORMATDATETIME", "jet_formatdatetime", 1, 2, Ty::Text, false, 1},
    {"PMT", "jet_pmt", 3, 5, Ty::Number, false},
    {"IPMT", "jet_ipmt", 4, 6, Ty::Number, false},
    {"PPMT", "jet_ppmt", 4, 6, Ty::Number, false},
    {"FV", "jet_fv", 3, 5, Ty::Number, false},
    {"PV", "jet_pv", 3, 5, Ty::Number, false},
    {"NPER", "jet_nper", 3, 5, Ty::Number, false},
    {"RATE", "jet_rate", 3, 6, Ty::Number, false},
    {"DDB", "jet_ddb", 4, 5, Ty::Number, false},
    {"SLN", "jet_sln", 3, 3, Ty::Number, false},
    {"SYD", "jet_syd", 4, 4, Ty::Number, false},
    {"ISNUMERIC", "jet_isnumeric", 1, 1, Ty::Number, false},
    {"ISDATE", "jet_isdate", 1, 1, Ty::Number, false},
    {"COUNT", nullptr, 1, 1, Ty::Number, true},
    {"SUM", "jet_sum", 1, 1, Ty::Number, true},
    {"AVG", "jet_avg", 1, 1, Ty::Number, true},
    {"MIN", "min", 1, 1, Ty::Unknown, true},
    {"MAX", "max", 1, 1, Ty::Unknown, true},
    {"FIRST", "jet_first", 1, 1, Ty::Unknown, true},
    {"LAST", "jet_last", 1, 1, Ty::Unknown, true},
    {"STDEV", "jet_stdev", 1, 1, Ty::Number, true},
    {"STDEVP", "jet_stdevp", 1, 1, Ty::Number, true},
    {"VAR", "jet_var", 1, 1, Ty::Number, true},
    {"VARP", "jet_varp", 1, 1, Ty::Number, true},
};

}  // namespace

// Works on an upper-case copy, so `left`, `Left$` and `LEFT` all reach the LEFT row. The scan
// stops at the first match, so a second row with the same name would never be found; variants of
// one function have to share a row through minArgs and maxArgs, as MID does with 2 to 3.
const Func* FindFunc(std::string_view name) {
  std::string up = Upper(name);
  // The empty test must come first, since back() on an empty string is undefined. One `$` is
  // removed from whatever name ends in it, so `Len$` finds LEN too, while `Mid$$` becomes MID$ and
  // finds nothing.
  if (!up.empty() && up.back() == '$') up.pop_back();  // Left$, Format$...
  // f has to stay a reference: the address returned is that of the table row, and a copy would be
  // gone after the loop. Because up is a std::string, the comparison is of characters, not of
  // pointers.
  for (const Func& f : kFuncs)
    if (up == f.name) return &f;
  // An empty name or a lone `$` also ends here, as no row has an empty name.
  return nullptr;
}

}  // namespace jet::sql
