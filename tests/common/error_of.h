// Catching the runtime's errors in tests.
#pragma once

#include "vb/error.h"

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
