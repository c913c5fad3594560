// Helpers shared by variant.cpp and operators.cpp. Internal to src/vb.
#pragma once

#include <string>
#include <string_view>

#include "vb/variant.h"

namespace vb::detail {

[[noreturn]] void Fail(long number);  // throws Error(number)
double RoundHalfEven(double x);
// A Date, or error 6 outside 1 January 100 .. 31 December 9999.
Date CheckedDate(double serial);
// Reads a whole text as a number as the conversions do; false when it isn't
// one, infinity when it overflows.
bool ParseNumericText(std::string_view s, double& out);
// ParseNumericText or error 13 (not a number) / 6 (overflow).
double TextToDouble(const std::string& s);

}  // namespace vb::detail
