// Reliability figures from the closed work orders that recorded downtime:
// per item the observation window (whole weeks, Sunday to Saturday), the
// number of failures, the downtime, availability, MTTR, MTBF and the next
// predicted failure; and the same window week by week.
//
// The history is read in one grouped pass over WOC for all items at once
// (bench/predictive_bench.cpp measures it against a raw SQLite scan); the
// weekly detail reads one item's closures once and counts weeks in code.
// Close dates are stored texts read month first whatever the workstation's
// order; a row whose close date cannot be read is left out.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vb/datetime.h"

namespace jet {
class Database;
}

namespace predictive {

inline constexpr double kWeekHours = 168;

// The closed orders that count for an item: CloseType '0', a numeric
// downtime above 0, a task type among `taskTypes` combined by AND or OR with
// a priority among `priorities`; with `beginOn`, only those from that date's
// Sunday on.
struct ClosureFilter {
  std::vector<std::string> taskTypes;
  std::vector<std::string> priorities;
  bool orJoin = false;
  std::optional<vb::Date> beginOn;
};

// One item's qualifying closures: first and last close date (serial days),
// their number and their downtime in minutes.
struct ItemClosures {
  long first = 0;
  long last = 0;
  long count = 0;
  double downtime = 0;
};

// Keyed by the item ID in capitals.
using ClosureSummary = std::unordered_map<std::string, ItemClosures>;

// The key of an item ID in a ClosureSummary.
std::string ItemKey(const std::string& itemId);

// The qualifying closures of the given items, one grouped query.
ClosureSummary ReadClosureSummary(jet::Database& qwoc, const ClosureFilter& filter,
                                  const std::vector<std::string>& itemIds);

long SundayOnOrBefore(long serial);
long SaturdayOnOrAfter(long serial);

struct Figures {
  bool hasData = false;  // the item has a window (at least one closure in it)
  long begin = 0;        // a Sunday
  long end = 0;          // a Saturday
  double T = 0;          // hours of the window
  long N = 0;
  double minutes = 0;  // downtime as recorded, in minutes: what the grids show
  double D = 0;        // the same in hours, as the formulas take it
  double mtbf = 0;
  double mttr = 0;
  std::optional<double> availability;  // T / (T + D)
  std::optional<vb::Date> prediction;  // only while MTBF is above 0
};

// The figures of one item from its closures (nullptr: none qualify).
Figures ComputeFigures(const ItemClosures* closures, const ClosureFilter& filter);

// One week of an item's detail.
struct WeekRow {
  vb::Date start;  // Sunday
  vb::Date end;    // Saturday
  long count = 0;
  double downtime = 0;                 // minutes in the week
  std::optional<double> availability;  // cumulative, as a fraction
  std::optional<double> mtbf;          // cumulative, hours; only while more than one closure
};

// The item's window week by week; nullopt when the item has no qualifying
// closure (no window).
std::optional<std::vector<WeekRow>> ReadWeeklyDetail(jet::Database& qwoc,
                                                     const ClosureFilter& filter,
                                                     const std::string& itemId);

// The ID of a list entry: the text before the first colon, trimmed, or the
// whole trimmed entry.
std::string EntryId(const std::string& entry);

}  // namespace predictive
