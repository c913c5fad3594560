// The form the program keeps dates in, "MM/DD/YYYY" texts, and how such a
// text reads: as the day it was written, on a workstation of any date order.
//
// A text that a user typed or picked reads in the workstation's order; a
// text that the program stored reads month first. In SQL the translator
// tells the two apart by where a value comes from: a column (or a trimmed
// piece, a Min or a Max of one) holds what was stored, a literal or a
// parameter holds what a user wrote. The date functions (CDate, DateValue,
// Month, DatePart, DateDiff, Format with a date pattern...) and comparisons
// with a date read a stored text in a column through ReadStoredDate;
// anything else they read as before.
#pragma once

#include <optional>
#include <string_view>

#include "vb/variant.h"

namespace jet {

// A text of the stored form, read month first: a month of 1 to 12, a day
// and a year of four digits joined by "/" ("03/04/2025", "3/4/2025"),
// alone or followed by a time of day as the program writes one
// ("03/04/2025 02:30:00 pm", "03/04/2025 14:30:00", "3/4/2025 2:30 PM").
// Spaces around it are ignored. nullopt for any other text (a number, a
// free text, "13/01/2025", a date in another form), and for a day the
// month does not have.
std::optional<vb::Date> ReadStoredDate(std::string_view text);

}  // namespace jet
