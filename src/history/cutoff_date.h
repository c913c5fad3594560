// The cut-off date of archiving and of the bulk deletion: picked on the
// host's calendar, shown in the host's display format in one box and kept as
// "MM/DD/YYYY" in a hidden companion, which the run reads.
#pragma once

#include <optional>

#include "vb/datetime.h"

namespace core {
class Program;
}
namespace ui {
class TextBox;
}

namespace history {

// Opens the calendar on the date kept (today when none) under the retry
// convention with `code` ("DLL Call Failure"); a picked date fills both
// boxes, a cancelled calendar leaves them as they were.
void PickCutOffDate(core::Program& p, ui::TextBox& shown, ui::TextBox& stored, const char* code);

// The date a companion box keeps; nullopt when it keeps none.
std::optional<vb::Date> CutOffDate(const ui::TextBox& stored);

}  // namespace history
