// Stored times (an order's CmpMin, Downtime and EstTime, an activity
// record's minutes) as the whole hours and minutes that windows show in
// two boxes and in texts such as "2 HOURS 5 MINUTES".
//
// The stored total is rounded to a whole minute first and then split, so
// that the two parts always join again to the rounded total: 119.6 shows
// as 2 h 0 min and 59.5 as 1 h 0 min. (Taking the whole hours of the
// unrounded total and the rounded total's minutes gave 1 h 0 min and
// 0 h 0 min, an hour short, and a user who edited from that lost it.)
// Halves round to the even neighbour, as the language's own rounding does:
// 30.5 is 30 minutes, 31.5 is 32.
//
// Odd stored values:
// - a text that is no number (empty, "abc") counts as 0, as Val reads it;
//   one that starts with a number counts as that number ("90 min" is 90);
// - a negative total splits into parts of its sign (-90 is -1 h -30 min),
//   which still join to it, and which the windows' checks of negative
//   times refuse as they would a typed one;
// - a total that is not finite, or too large to count in whole minutes
//   (beyond 2^53), counts as 0.
//
// A window that shows a stored time this way cannot show 119.6 itself: it
// names the column with StoredRow::CannotShow (core/row_changes.h), so that
// a save that leaves the boxes as they were shown keeps the stored value,
// and only a time the user changed is written as hours * 60 + minutes.
//
//   const core::HoursMinutes t = core::SplitStoredMinutes(core::FieldText(rs["CmpMin"]));
//   Text4.SetText(std::to_string(t.hours));
//   Text5.SetText(std::to_string(t.minutes));
#pragma once

#include <string_view>

namespace core {

struct HoursMinutes {
  long long hours = 0;
  long long minutes = 0;  // -59 to 59, of the sign of the hours
};

HoursMinutes SplitMinutes(double minutes);
// The same for a stored text, read as Val reads it.
HoursMinutes SplitStoredMinutes(std::string_view stored);

}  // namespace core
