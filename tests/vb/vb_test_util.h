// Helpers shared by the runtime's tests.
#pragma once

#include <ostream>

#include "common/error_of.h"
#include "vb/error.h"
#include "vb/variant.h"

namespace vb {

// Lets GoogleTest show a Variant as "Integer 3" or "Date 45000.5".
inline void PrintTo(const Variant& v, std::ostream* os) {
  *os << TypeName(v);
  if (v.isNull() || v.isEmpty()) return;
  if (v.isDate())
    *os << ' ' << v.asDate().serial;
  else
    *os << " \"" << CStr(v) << '"';
}

}  // namespace vb
