// When a routine's next occurrence falls: the due date by its task's
// frequency, the n-th weekday of a month, and the seasonal suspension.
// Plain date arithmetic, no database.
#pragma once

#include <string>
#include <string_view>

#include "vb/variant.h"

namespace generation {

// The due date after `routStart` by the task's frequency type ("1" every N
// days, "2" day N of the following month, "3" every N years, "6" the W-th
// weekday of the month after, the amount being "N|W"), N the number that
// `freqAmount` begins with. Throws vb::Error 5 when type 2's day can never
// be a date (outside 1 to 31) and 13 when type 6's amount is not two whole
// numbers joined by "|"; other types are not asked.
vb::Date NextDueDate(vb::Date routStart, std::string_view freqType, std::string_view freqAmount);

// The n-th weekday `w` (1 Sunday to 7 Saturday) of the month of `d`; past
// the month's last such weekday it runs into the next month. `d` itself
// when w is not 1 to 7 or n is below 1.
vb::Date NthWeekdayDate(vb::Date d, long n, long w);

// Whether the day of the year of `d` lies in the season from `start` to
// `end` ("MM/DD", both included); a season whose end comes before its start
// runs over the new year. Throws vb::Error 13 for an end that is no month
// and day.
bool InSeason(vb::Date d, std::string_view start, std::string_view end);

// A date as the stored text "MM/DD/YYYY".
std::string StoredDateText(vb::Date d);
// The time of a creation record, "MM/DD/YYYY hh:mm:ss am".
std::string LogDateText(vb::Date d);

}  // namespace generation
