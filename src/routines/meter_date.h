// The date of a meter's last recording, LastMeterDate of rTasks: how it is
// written and how it is read.
//
// It is written in the stored form with a midnight time, "MM/DD/YYYY
// 00:00:00", which every reader of stored dates (the SQL functions of the
// site's own reports included) takes month first. Older versions wrote the
// workstation's short date ("05/12/2025" on a day-first workstation for 5
// December), never with a time: a value without a time is such a text and
// is read in the workstation's order, as it was written (the workstations
// of a site share the host's date order; start-up refuses any other).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vb/variant.h"

namespace core {
class Program;
}

namespace routines {

// The text LastMeterDate takes for a recording on `day`.
std::string MeterDateText(vb::Date day);

// The day of a stored LastMeterDate by the rule above; nullopt when it is
// blank or no date.
std::optional<vb::Date> MeterDate(std::string_view stored);

// A stored LastMeterDate in the host's display format (DateFmt); "" when it
// is blank, and a text that is no date as stored, trimmed.
std::string ShownMeterDate(core::Program& p, std::string_view stored);

}  // namespace routines
