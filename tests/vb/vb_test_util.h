// Helpers shared by the runtime's tests.
#pragma once

#include <ostream>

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

// The error number a call raises, or 0 when it returns normally.
template <class F>
long ErrorOf(F&& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e.number();
  }
  return 0;
}
