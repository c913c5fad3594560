// Helpers the balancing windows share: the main list's refill that keeps its
// place, the host's date picker behind a shown and a hidden date box, and
// the work-order or project-request condition of the main list.
#pragma once

#include <optional>
#include <string>

#include "jet/where.h"
#include "vb/datetime.h"

namespace core {
class Program;
}
namespace ui {
class TextBox;
}

namespace calendar::balance {

// Refills the main window's list (LoadWOQueue), putting back its top row and
// current row.
void RefillMainQueue(core::Program& p);

// The condition that keeps the main list's kind: work orders, or project
// requests only.
jet::Where QueueKind(core::Program& p);

// The host's calendar preset with the hidden box's date (today when it holds
// none); a picked date goes into `shown` in DateFmt and into `hidden` as
// "MM/DD/YYYY". A cancelled pick changes nothing. Failures are reported with
// `code`.
void PickDate(core::Program& p, ui::TextBox& shown, ui::TextBox& hidden, const char* code);

// A stored date as "MM/DD/YYYY".
std::string StoredText(vb::Date d);

// "<h><hours><m><minutes>" of a number of minutes.
std::string HoursMinutes(long minutes, const char* hours, const char* mins);

}  // namespace calendar::balance
