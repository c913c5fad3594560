// The calendar subsystem's hooks: the visual scheduler that the main
// window, the approval window and the workload window open.
#include "calendar/install.h"

#include "calendar/calendar.h"
#include "calendar/cal_output.h"
#include "calendar/calendar_hooks.h"
#include "calendar/frmCalSched.h"
#include "core/calendar_hooks.h"
#include "core/program.h"

namespace calendar {

void Install(core::Program& p) {
  p.Get<core::CalendarHooks>().showVisualScheduler = [&p] { ShowVisualScheduler(p); };
  CalSchedHooks& h = p.Get<CalSchedHooks>();
  h.showFilterOptions = [](frmCalSched& w) { w.filter.cmdShowFilterOptions_Click(); };
  h.showForecast = [](frmCalSched& w) { w.forecast.Command5_Click(); };
  // The window's own copy only: a file of that name that another made stays.
  h.removeForecastCopy = [&p](const std::string&) {
    if (frmCalSched* w = p.IfLoaded<frmCalSched>()) w->forecast.RemoveCopy();
  };
  h.print = [](frmCalSched& w) { PrintCalendar(w); };
  h.exportToExcel = [](frmCalSched& w) { ExportCalendar(w); };
  h.report = [](frmCalSched& w) { ScheduleReport(w); };
  h.loadCalFilterGroups = [](frmCalSched& w, const std::string& group) {
    w.filter.LoadCalFilterGroups(group);
  };
}

}  // namespace calendar
