// The conventions every built-in report body follows, as helpers: the
// parameter lines, column padding, item lines, hours and hours-and-minutes,
// cost visibility, the cancel test, the project-request clause and the date
// helpers.
//
// Dates. Closing and due dates are stored as "MM/DD/YYYY" texts and read
// month first whatever the workstation's order. Activity-log stamps
// (LogDate) come in two forms: "MM/DD/YYYY hh:mm:ss am/pm", which every
// writer now stores, read month first, and the host's DateFmt followed by
// the time, which older versions stored from the close window and the
// individual-logging switch, read in DateFmt's order. The
// picked range (SelFromDate, SelToDate) is read in the workstation's order
// (MonthFirst). The ends of a range go into the query as bound parameters
// and whole days are compared as dates; an empty or unreadable date lies in
// no range.
//
//   const std::optional<reports::DateWindow> window = reports::PickedWindow(r.p);
//   jet::Where w = reports::OrdersWhere(r.p);
//   reports::AndDateWindow(w, reports::StoredDateOf("CloseDate"), window);
//   auto rs = db.OpenRecordset("Select ... from WOC" + w.Sql(), w.Params());
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "jet/where.h"
#include "vb/variant.h"

namespace core {
class Program;
}

namespace reports {

// --- Lines ---

// A parameter line: the label padded with blanks to 13 characters, ": "
// and the value ("ITEM         : P-1", "SELECTED ITEM: P-1").
std::string ParamLine(std::string_view label, std::string_view value);
// "DATE RANGE   : " and the picked range in the host's DateFmt, "from - to".
std::string DateRangeLine(core::Program& p);
// A text padded by a pattern of "@" placeholders: n of them right-align it
// in n characters, a leading "!" left-aligns it; a longer text stays whole.
std::string Pad(std::string_view text, std::string_view pattern);
// "Item: " + item; for EQUIPMENT and INVENTORY " - " and the item's
// description in capitals follow (an empty description adds nothing).
std::string ItemLine(core::Program& p, std::string_view itemType, std::string_view item);
// Minutes as hours with two decimals ("0.00").
std::string Hours(double minutes);
// Minutes as "N HOURS M MINUTES" (" HOUR " and " MINUTE" for 1): whole
// hours, fraction dropped, and the minutes left over.
std::string HoursAndMinutes(long minutes);
// Money and hours with the pattern "0.00".
std::string Amount(double value);

// --- Rights and questions ---

// Costs are shown to system administrators and, with right 16, to others.
bool CostsVisible(core::Program& p);
// After a picker: the user cancelled (SelOK blank).
bool Cancelled(core::Program& p);

// --- The project-request clause ---

// A Where holding the run's project-request conditions, to which a body
// adds its own. Its columns are unqualified (NWOPROJ).
jet::Where OrdersWhere(core::Program& p);

// --- Dates ---

// A closed range of days.
struct DateWindow {
  vb::Date from{};
  vb::Date to{};
};
// The picked range (SelFromDate to SelToDate) read in the workstation's
// order; nullopt when either end is empty or no date.
std::optional<DateWindow> PickedWindow(core::Program& p);
// A stored "MM/DD/YYYY" column as a date (Null when empty or no date).
std::string StoredDateOf(std::string_view column);
// The same for a column of an outer-joined table that may be missing: a
// missing value counts as 01/01/1900.
std::string StoredDateOr1900(std::string_view column);
// A LogDate column as a date, by the two stamp forms above; DateFmt is the
// host's (p.Flags.DateFmt).
std::string LogDateOf(core::Program& p, std::string_view column);
// Limits `dateExpr` (one of the three above) to the whole days of the
// window, both ends included and bound as parameters; no window matches
// no row.
void AndDateWindow(jet::Where& where, const std::string& dateExpr,
                   const std::optional<DateWindow>& window);
// The "YYYY/MM" month key of a date expression, for grouping and sorting.
std::string MonthKeyOf(const std::string& dateExpr);
// The latest of a date expression's dates (an aggregate); Null when none.
std::string LatestOf(const std::string& dateExpr);

}  // namespace reports
