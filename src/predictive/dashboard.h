// The dashboard's numbers: the scope of the fixed indicators, their counts
// in one pass per file, the colour and size rules, and the administrators'
// custom indicators (the table Dash of QTASKS) with their filters.
//
// Dates are stored as "MM/DD/YYYY" texts: every date test reads them month
// first (StoredDate) against bound reference dates, so a row with an empty
// or unreadable date matches no test and never fails a count, and the
// counts are the same under either date order of the workstation.
// Benchmark: bench/dashboard_bench.cpp.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "jet/database.h"
#include "ui/control.h"

namespace core {
class Program;
}

namespace predictive {

// The fixed indicators' scope condition and the heading it gives Label7.
struct DashScope {
  std::string condition;
  std::string heading;
};
// Everything when project requests are off or `combined` (Check2) holds;
// else the kind the main window shows.
DashScope ChooseScope(core::Program& p, bool combined);

// The fixed counts; nullopt where the count could not be read.
struct FixedCounts {
  std::optional<long> closedYesterday, closed30;
  std::optional<long> closedOpenedYesterday, closedOpened30;  // WOC rows generated then
  std::optional<long> openedYesterday, opened30;              // OpenWO rows generated then
  std::optional<long> pastDue, reqApproval, timespans, emergency, onHold, waitingParts, finished;
};
// The counts of both files, one pass each, under `scope`.
FixedCounts CountFixedIndicators(core::Program& p, const DashScope& scope);

// The average completion of the open orders under `scope`: nullopt when no
// row is open; throws when a PerComp text is no number.
std::optional<double> AverageCompletion(core::Program& p, const DashScope& scope);
// "999+" above 999, else the average as a whole percentage ("46%").
std::string AverageText(double average);

// The shaded indicators and their colour thresholds.
enum class Shade { PastDue, ReqApproval, Timespans, Emergency, OnHold, WaitingParts, Finished };
inline constexpr ui::Color kGrey = 14737632;  // RGB(224, 224, 224)
inline constexpr ui::Color kYellow = ui::RGB(255, 255, 0);
inline constexpr ui::Color kRed = ui::RGB(255, 0, 0);
ui::Color ShadeColour(Shade shade, long count);
// The average's shape: grey from 50, yellow from 20, red below.
ui::Color AverageColour(double average);
// A count label's font size by its value: 50, 40 from 10,000, 30 above 99,999.
double CountFontSize(double value);

// --- Custom indicators ---

// The fourteen bases, in the order of the editor's list.
inline constexpr std::array<std::string_view, 14> kIndicatorBases = {
    "Open Work Orders",          "WO's Opened Yesterday",    "WO's Opened last 30 Days",
    "WO's Opened last 60 Days",  "WO's Opened last 90 Days", "WO's Opened last 180 Days",
    "WO's Opened last 365 Days", "Closed Work Orders",       "WO's Closed Yesterday",
    "WO's Closed last 30 Days",  "WO's Closed last 60 Days", "WO's Closed last 90 Days",
    "WO's Closed last 180 Days", "WO's Closed last 365 Days"};

// Apostrophes as the Dash table keeps them (grave accents), and back.
std::string ToStored(std::string_view text);
std::string FromStored(std::string_view text);

// Whether a filter may join a base's count: one condition and nothing else
// (no second statement, UNION, ORDER BY or parameter, brackets that close
// within it) reaching no other file. An empty filter is accepted.
bool FilterAccepted(std::string_view filter);

// The read-only files the custom counts run on, within the budget of the
// SQL users type (core/user_sql.h); opened when first needed.
class CountFiles {
 public:
  explicit CountFiles(core::Program& p) : p_(p) {}
  jet::Database& QTasks();
  jet::Database& QWoc();

 private:
  core::Program& p_;
  jet::Database qtasks_, qwoc_;
};

// The count of one slot as text: the count, "Err" when a query fails or the
// filter is refused, "" when the base is none of the fourteen. The filter is
// as stored (grave accents). A count stopped at a limit of the SQL users
// type (its time, its budget) also leaves the stop's sentence in `*stop`.
std::string CountCustomIndicator(core::Program& p, const std::string& base,
                                 const std::string& filter);
std::string CountCustomIndicator(core::Program& p, CountFiles& files, const std::string& base,
                                 const std::string& filter, std::string* stop = nullptr);

// One row of Dash, its texts trimmed and turned back into apostrophes.
struct DashSlot {
  std::string base, subtitle, filter;
  bool shown = false;  // dm_active reads as a number other than 0
};
// The twelve slots in one read; a missing row is a hidden slot.
std::array<DashSlot, 12> ReadDashSlots(jet::Database& qtasks);

}  // namespace predictive
