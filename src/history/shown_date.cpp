/*
 * Reads the date a label shows and lets the user replace it from the host calendar. PickShownDate
 * opens the calendar on the label's date, or on today when DateShown finds none, and writes the
 * pick back in the program's date format.
 */
#include "history/shown_date.h"

#include "core/failure.h"
#include "core/helpers.h"
#include "core/program.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/work_request.h"

namespace history {

std::optional<vb::Date> DateShown(core::Program& p, const std::string& text) {
  return workorders::RequestShownDate(p, vb::Trim(text));
}

void PickShownDate(core::Program& p, ui::Label& label, const char* code) {
  core::Retry(p, core::CalendarFailure(code), [&] {
    const std::optional<vb::Date> shown = DateShown(p, label.Caption());
    const std::string picked =
        core::OpenHostCalendar(p, core::WorkstationDate(p, shown ? *shown : vb::Today()), true);
    if (vb::Trim(picked).empty()) return;
    // The calendar answers in the workstation's order.
    const std::optional<vb::Date> day = vb::ParseDate(
        vb::Trim(picked), p.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
    // Thrown inside the attempt, so Retry deals with an unreadable answer and the caption keeps
    // its old text.
    if (!day) throw vb::Error(vb::kErrTypeMismatch);
    label.SetCaption(vb::Format(vb::Variant(*day), p.Flags.DateFmt));
  });
}

}  // namespace history
