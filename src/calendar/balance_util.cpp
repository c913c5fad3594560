/*
 * Gives the balancing windows a list refill, a date picker, the main list's kind condition and two
 * text formats. PickDate reads its preset from the hidden box and writes that box back through
 * StoredText, so the next pick can read the date again whatever DateFmt shows to the user.
 */
#include "calendar/balance_util.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/program.h"
#include "core/shared.h"
#include "core/startup.h"
#include "ui/controls.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace calendar::balance {

void RefillMainQueue(core::Program& p) {
  frmMain* m = p.IfLoaded<frmMain>();
  if (!m) return;
  // Both positions are read before the refill, which may move them.
  const long top = m->MF1.TopRow(), row = m->MF1.Row();
  core::Guard(p, [&] { p.Get<core::StartUpHooks>().loadWOQueue(); });
  core::Guard(p, [&] { m->MF1.SetTopRow(top); });
  core::Guard(p, [&] { m->MF1.SetRow(row); });
}

jet::Where QueueKind(core::Program& p) {
  jet::Where w;
  if (p.Get<core::QueueState>().ShowWOs) {
    // In SQL a Null compared with <> is not true, so orders with no NWOProj need their own test to
    // stay in the list.
    w.And(jet::Where().Or("NWOProj <> '1'").Or("NWOProj Is Null").Or("Trim(NWOProj) = ''"));
  } else {
    w.And("NWOProj = '1'");
  }
  return w;
}

void PickDate(core::Program& p, ui::TextBox& shown, ui::TextBox& hidden, const char* code) {
  core::Retry(p, core::CalendarFailure(code), [&] {
    const std::optional<vb::Date> preset = core::StoredDate(vb::Trim(hidden.Text()));
    const std::string picked = vb::Trim(
        core::OpenHostCalendar(p, core::WorkstationDate(p, preset ? *preset : vb::Today()), true));
    if (picked.empty()) return;
    // The calendar answers in the workstation's order.
    const std::optional<vb::Date> day =
        vb::ParseDate(picked, p.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
    if (!day) throw vb::Error(vb::kErrTypeMismatch);
    shown.SetText(vb::Format(vb::Variant(*day), p.Flags.DateFmt));
    hidden.SetText(StoredText(*day));
  });
}

std::string StoredText(vb::Date d) {
  return vb::Format(vb::Variant(d), "mm/dd/yyyy");
}

std::string HoursMinutes(long minutes, const char* hours, const char* mins) {
  // 135 minutes give 2 and 15; 45 minutes give 0 and 45.
  return std::to_string(minutes / 60) + hours + std::to_string(minutes % 60) + mins;
}

}  // namespace calendar::balance
