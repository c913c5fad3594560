// The calendar's public face: the entry point that the main window, the
// approval window and the workload window reach, the settings window's
// opener, the program-wide geometry of the day cells, and the values the
// workload chart reads from the calendar.
#pragma once

#include <array>
#include <string>

#include "jet/recordset.h"

namespace core {
class Program;
}

namespace calendar {

// Program-wide geometry of the grid (twips), p.Get<calendar::Geometry>().
// ShowVisualScheduler sets it before the window shows; the draws read it and
// keep the cell size of the last draw.
struct Geometry {
  long CalColumns = 7;
  long CalWeeks = 3;
  long CalCellWidth = 2055;
  long CalCellHeight = 2020;
  long CalDateTop = 0;  // higher, the screen cuts the tops of the date's letters
  long CalBarTop = 20;
  long CalBarLeft = -20;
  long CalBarPitch = 240;
  double CalBarFontSize = 7;
  long CalSizeStep = 700;
  std::array<std::string, 8> CalDayNames{"", "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  std::string CalToday;  // today in DateFmt, refreshed by every draw
  double CalScrollFactor = 0;
};

// What other windows read of the calendar, p.Get<calendar::Shared>().
struct Shared {
  // The forecast copy the workload chart reads while the calendar shows a
  // forecast; "" otherwise.
  std::string ForecastDB;
  // Set when the workload chart was opened from the day balancing.
  bool BalanceFromWO = false;
};

// The applied filter of the views: a condition to append behind the views'
// own WHERE conditions on OpenWO (it begins with a blank and " AND "), with
// the values of its "?" marks in order.
struct CalFilterClause {
  std::string sql;
  jet::Params params;
};

// The work-order-type condition that starts every clause: work orders, or
// project requests only.
std::string WorkOrderTypePiece(bool showWOs);

// The calendar window, modal over the main window; the main list is refilled
// afterwards keeping its top row and current row.
void ShowVisualScheduler(core::Program& p);

// The calendar settings window "Visual Scheduler Settings", modally.
void ShowCalSchedConfig(core::Program& p);

}  // namespace calendar
