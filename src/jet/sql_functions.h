// The Jet functions that SQL may call: each one's name, the registered
// SQLite function it becomes, its number of arguments and what it gives.
#pragma once

#include <string_view>

namespace jet::sql {

// What an expression is known to give before it runs.
enum class Ty { Unknown, Text, Number, Date, Bool, Null };

struct Func {
  const char* name;    // Jet's name, upper case
  const char* sqlite;  // the registered function; nullptr for forms written specially
  int minArgs, maxArgs;
  Ty type;
  bool aggregate;
  // Bit i: argument i is read as a date (CDate's reading of a text), so
  // that a stored text there reads as its stored day (stored_dates.h).
  unsigned dateArgs = 0;
};

// The function of that name (any case; a trailing `$` as in Left$ ignored),
// or nullptr when Jet has none.
const Func* FindFunc(std::string_view name);

}  // namespace jet::sql
