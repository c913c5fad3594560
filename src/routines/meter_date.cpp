// The date of a meter's last recording (see meter_date.h).
#include "routines/meter_date.h"

#include "core/program.h"
#include "jet/stored_dates.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace routines {

// The added time puts a colon in the text, by which MeterDate picks the stored-form reading.
std::string MeterDateText(vb::Date day) {
  return vb::Format(vb::Variant(day), "mm/dd/yyyy") + " 00:00:00";
}

std::optional<vb::Date> MeterDate(std::string_view stored) {
  const std::string t = vb::Trim(stored);
  if (t.empty()) return std::nullopt;
  // A colon marks a value with a time; if the stored-form reading fails, the text still goes to
  // the parse below.
  if (t.find(':') != std::string::npos) {
    if (const std::optional<vb::Date> d = jet::ReadStoredDate(t)) return d;
  }
  return vb::ParseDate(t);
}

std::string ShownMeterDate(core::Program& p, std::string_view stored) {
  const std::optional<vb::Date> d = MeterDate(stored);
  if (!d) return vb::Trim(stored);
  return vb::Format(vb::Variant(*d), p.Flags.DateFmt);
}

}  // namespace routines
