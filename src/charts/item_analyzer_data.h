// The reads of the Item Analyzer, one per section: the item list, the
// summary counts, the history snapshot, the histograms, the routines and
// the breakdowns. Every value from the item or its routines is a bound
// parameter, and stored dates are read month first on every workstation.
// Each read throws what the database raises; the window runs it under the
// retry convention with the section's code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "jet/where.h"
#include "ui/control.h"
#include "vb/datetime.h"

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace charts {

// The work-order kind of the analyzer's options 5, 6 and 7.
enum class ItemKind { kWorkOrders, kProjectRequests, kBoth };

// The kind as a condition on work-order tables (NWOPROJ, with an optional
// table alias "w.") and on routines (RPROJ).
jet::Where OrdersOfKind(ItemKind kind, const std::string& alias = "");
jet::Where RoutinesOfKind(ItemKind kind, const std::string& alias = "");

// The key of an item list entry: up to its first colon, trimmed.
std::string ItemKey(const std::string& entry);

struct ItemRef {
  std::string type;  // "EQUIPMENT", "INVENTORY", "CONTACT"
  std::string key;
  ItemKind kind = ItemKind::kWorkOrders;
};

// The entries of the item list of a type, upper case and trimmed; empty
// when the type's add-in has no data folder.
std::vector<std::string> ReadItemList(core::Program& p, const std::string& type);

struct ItemCounts {
  std::string closed, skipped, open, timespan, tasks;
};
ItemCounts ReadItemCounts(core::Program& p, const ItemRef& item);

// "Operational?": the value, the shape's colour and whether caption and
// value show in white. Without the equipment add-in nothing is read and the
// value is "N/A".
struct Operational {
  std::string value;
  ui::Color shape = 0xFFFFFF;
  bool white = false;
};
Operational ReadOperational(core::Program& p, const ItemRef& item);

struct SnapshotRow {
  std::string woNum, taskDesc, generatedOn, dueOn, closeDate, routNum, closeType;
  std::optional<long> delta;  // close date minus due date
};
// The item's latest 30 closed or skipped orders, latest close date first;
// orders that tie with the thirtieth stay; unreadable close dates sort last.
std::vector<SnapshotRow> ReadSnapshot(core::Program& p, const ItemRef& item);

struct SnapshotShares {
  int met = 0, within = 0, late = 0, rows = 0;
};
enum class DeltaClass { kMet, kWithin, kLate };
DeltaClass ClassOfDelta(std::optional<long> delta, long variance);

struct MonthTotals {
  std::string month;  // "YYYY-MM"
  double downtime = 0, worked = 0;
  long orders = 0;
};
// The item's latest 12 months with history, oldest first; values read as
// Val reads them.
std::vector<MonthTotals> ReadHistograms(core::Program& p, const ItemRef& item);

struct ItemRoutine {
  std::string routNum, taskDesc, timesGen;
  std::string cascRoutine, metType;  // trimmed
};
// The item's routines that are not suspended, of the kind.
std::vector<ItemRoutine> ReadItemRoutines(core::Program& p, const ItemRef& item);

struct RoutineDates {
  std::string lastCompleted;  // "" when none
  std::string openDue;        // stored; "" when no open order
  bool hasOpen = false;
};
// Last completion and open due date of each routine, in the order given:
// two reads for all of them.
std::vector<RoutineDates> ReadRoutineDates(core::Program& p, const ItemRef& item,
                                           const std::vector<ItemRoutine>& routines);

struct RoutineMetrics {
  std::string generated;  // "# Gen / In Hist"
  std::string onTime;     // "N/A" when there is nothing to judge
  std::string share;      // "% of Sched"
};
std::vector<RoutineMetrics> ReadRoutineMetrics(core::Program& p, const ItemRef& item,
                                               const std::vector<ItemRoutine>& routines);

enum class Breakdown { kWorkload, kFailureMode, kRootCause, kClosures };
// One row per group, most first: its label and its cells after the label.
std::vector<std::vector<std::string>> ReadBreakdown(core::Program& p, const ItemRef& item,
                                                    Breakdown kind);

}  // namespace charts
