// Stored minutes as whole hours and minutes: round first, then split.
#include "core/hours_minutes.h"

#include <cmath>

#include "vb/strings.h"

namespace core {

HoursMinutes SplitMinutes(double minutes) {
  // Whole minutes of a double are exact up to 2^53.
  constexpr double kLargest = 9007199254740992.0;
  const double total = std::nearbyint(minutes);  // halves to even
  if (!std::isfinite(total) || std::fabs(total) > kLargest) return {};
  const auto whole = static_cast<long long>(total);
  return {whole / 60, whole % 60};
}

HoursMinutes SplitStoredMinutes(std::string_view stored) {
  return SplitMinutes(vb::Val(stored));
}

}  // namespace core
