// Helpers shared by the runtime's conversions, operators, text functions
// and Format. Internal to src/vb.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vb/variant.h"

namespace vb::detail {

[[noreturn]] void Fail(long number);  // throws Error(number)
double RoundHalfEven(double x);
// x / unit rounded half to even (unit > 0): a Currency's scaled value to
// whole units (10000) or to fewer decimals.
__int128 DivideHalfEven(__int128 x, int64_t unit);
// A Date, or error 6 outside 1 January 100 .. 31 December 9999.
Date CheckedDate(double serial);
// Reads a whole text as a number as the conversions do; false when it isn't
// one, infinity when it overflows.
bool ParseNumericText(std::string_view s, double& out);
// ParseNumericText or error 13 (not a number) / 6 (overflow).
double TextToDouble(const std::string& s);

// The characters of a number in the plain "123.45e-6" form, gathered for
// from_chars: on the stack while short, on the heap for long texts.
class NumberText {
 public:
  void Put(char c) {
    if (n_ < sizeof small_) {
      small_[n_++] = c;
      return;
    }
    if (large_.empty()) large_.assign(small_, n_);
    large_.push_back(c);
    ++n_;
  }
  size_t size() const { return n_; }
  // Drops what was put after the first `keep` characters.
  void Truncate(size_t keep) {
    n_ = keep;
    if (large_.empty()) return;
    if (keep <= sizeof small_)
      large_.clear();
    else
      large_.resize(keep);
  }
  // The value; infinity when it overflows (magnitude, the decimal position
  // of the first non-zero digit, is positive), 0 when it underflows.
  double ToDouble(int magnitude) const;

 private:
  char small_[64];
  std::string large_;
  size_t n_ = 0;
};

}  // namespace vb::detail
