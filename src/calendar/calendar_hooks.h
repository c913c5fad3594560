// The calendar window's commands that the later calendar pieces fill: the
// forecast, the filter panel and its saved groups, the printout, the export
// and the schedule report, and the workload chart opened from the calendar.
// Unset, a command does nothing.
#pragma once

#include <string>

#include "core/hooks.h"

class frmCalSched;

namespace calendar {

struct CalSchedHooks : core::HookGroup<CalSchedHooks> {
  // Command5: the forecast panel.
  core::Hook<void(frmCalSched&)> showForecast{this, "CalSchedHooks::showForecast"};
  // cmdShowFilterOptions: the filter panel.
  core::Hook<void(frmCalSched&)> showFilterOptions{this, "CalSchedHooks::showFilterOptions"};
  // cmdPrint, cmdExport, cmdReport.
  core::Hook<void(frmCalSched&)> print{this, "CalSchedHooks::print"};
  core::Hook<void(frmCalSched&)> exportToExcel{this, "CalSchedHooks::exportToExcel"};
  core::Hook<void(frmCalSched&)> report{this, "CalSchedHooks::report"};
  // LoadCalFilterGroups with a group name ("" clears the selection), at load.
  core::Hook<void(frmCalSched&, const std::string& group)> loadCalFilterGroups{
      this, "CalSchedHooks::loadCalFilterGroups"};
  // The close removes the forecast copy ForecastPath (a missing file is no
  // error).
  core::Hook<void(const std::string& forecastPath)> removeForecastCopy{
      this, "CalSchedHooks::removeForecastCopy"};
  // Command24: the workload chart from the calendar.
  core::Hook<void(frmCalSched&)> showWorkload{this, "CalSchedHooks::showWorkload"};
  // Whether the workload window is visible (the calendar was opened from it).
  core::Hook<bool()> workloadVisible{this, "CalSchedHooks::workloadVisible"};
};

}  // namespace calendar
