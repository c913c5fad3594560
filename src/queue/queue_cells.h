// What each cell of the queue grid shows: the fourth column's header and
// text by list format (with the due-date delta), the status glyphs, the
// completion percentage, the shading of the due date and the priority
// colour. Plain rules on values, no window: the fill applies them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/control.h"
#include "vb/format.h"
#include "vb/variant.h"

namespace core {
struct Settings;
}

namespace queue {

// The entries of the list-format list Combo2, compared exactly.
enum class ListFormat { DueDate, ScheduleDate, Item, Description, TaskType, MultiItem, None };
ListFormat ListFormatOf(const std::string& entry);
bool IsDateFormat(ListFormat f);

// The fourth column's header: "Date Due (#w)"...; "" for no format.
std::string FormatHeader(ListFormat f, bool deltaShown, bool inWeeks);

// How the date cells read, fixed for one fill.
struct DateStyle {
  DateStyle(const std::string& dateFmt, bool monthFirst, bool dateNoSlash, bool deltaShown,
            bool inWeeks);
  vb::FormatPattern pattern;  // the host's date format, DateFmt
  bool monthFirst;
  bool dateNoSlash;
  bool deltaShown;
  bool inWeeks;
};

// The date cell of the due-date or schedule-date format: the date as the
// workstation writes it, then the delta from `today` when it is shown. An
// empty or unreadable date shows nothing.
std::string DateCellText(std::optional<vb::Date> date, vb::Date today, ListFormat f,
                         const DateStyle& style);

// The look of a cell; 0 colours leave the grid's.
struct CellLook {
  ui::Color back = 0;
  ui::Color fore = 0;
  bool bold = false;
  double size = 0;  // 0 keeps the cell's size
};

// Column 1: the glyph of a status (wStat, trimmed) and its look; nullopt for
// a status that has none (the cell stays empty in the grid's colours).
struct StatusGlyph {
  std::string text;
  CellLook look;
};
std::optional<StatusGlyph> StatusGlyphOf(const std::string& wStat);

// Column 2: the completion percentage from the estimate and the minutes
// worked (both texts read as numbers), capped at 999.
struct Completion {
  double value = 0;
  std::string text;   // rounded half to even, with "%"
  bool done = false;  // exactly 100: black on green
  bool over = false;  // above 100: white on red
};
Completion CompletionOf(const std::string& estTime, const std::string& cmpMin);

// Column 3's shading by the days from today to the due date; an order
// without a readable due date is black on white.
CellLook DueShadeOf(std::optional<int64_t> daysToDue, int onTimeVar);

// Column 0's background: the priority's colour (a colour number), by the
// four priority names compared trimmed.
ui::Color PriorityColor(const core::Settings& s, const std::string& priority);
// The text colour core::ContrastColor gives for a background.
ui::Color ContrastOf(ui::Color back);

}  // namespace queue
