// The calendar's three outputs, each taken from what the grid shows: the
// printout through the HTML print pipeline, the Excel workbook, and the
// maintenance-schedule text report.
#pragma once

#include <string>

class frmCalSched;

namespace calendar {

// The grid as the printout's HTML tables (the template's body).
std::string CalendarPrintHtml(frmCalSched& w);

// cmdPrint, cmdExport, cmdReport.
void PrintCalendar(frmCalSched& w);
void ExportCalendar(frmCalSched& w);
void ScheduleReport(frmCalSched& w);

// The tallest row the sheet takes, in points.
inline constexpr double kMaxRowHeight = 409;

}  // namespace calendar
