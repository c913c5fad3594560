// The cut-off date's picker.
#include "history/cutoff_date.h"

#include "core/failure.h"
#include "core/helpers.h"
#include "core/program.h"
#include "ui/controls.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace history {

void PickCutOffDate(core::Program& p, ui::TextBox& shown, ui::TextBox& stored, const char* code) {
  core::Retry(p, core::CalendarFailure(code), [&] {
    // The calendar opens on the stored date, or on today when there is none.
    const std::string start = core::WorkstationDate(p, CutOffDate(stored).value_or(vb::Today()));
    const std::string answer = vb::Trim(core::OpenHostCalendar(p, start, true));
    if (answer.empty()) return;
    // The calendar answers in the workstation's date order.
    const std::optional<vb::Date> picked =
        vb::ParseDate(answer, p.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
    if (!picked) return;
    shown.SetText(vb::Format(vb::Variant(*picked), p.Flags.DateFmt));
    // Fixed order whatever the display format, because CutOffDate reads this box back, not the
    // shown one.
    stored.SetText(vb::Format(vb::Variant(*picked), "mm/dd/yyyy"));
  });
}

std::optional<vb::Date> CutOffDate(const ui::TextBox& stored) {
  return core::StoredDate(vb::Trim(stored.Text()));
}

}  // namespace history
