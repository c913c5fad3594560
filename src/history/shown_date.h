// The date labels of the closing windows: a date shown in the host's display
// format (DateFmt) that a click changes through the host's calendar.
#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"
#include "vb/variant.h"

namespace core {
class Program;
}

namespace history {

// Opens the host's calendar on the label's date (today when it shows none)
// and shows the picked date in DateFmt; a cancelled calendar changes
// nothing. A calendar failure is retried and reported under `code`.
void PickShownDate(core::Program& p, ui::Label& label, const char* code);

// A date as a closing window shows it (DateFmt); nullopt when the text is
// no date.
std::optional<vb::Date> DateShown(core::Program& p, const std::string& text);

}  // namespace history
