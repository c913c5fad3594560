/*
 * Computes failure figures from the closures in WOC. One path sums up many items in a single
 * grouped query and turns each item's summary into figures; the other reads one item's closures
 * and spreads them over calendar weeks. Both select rows through the same conditions and stretch
 * the period to whole weeks, Sunday to Saturday, so that they count the same closures over the
 * same span.
 */
#include "predictive/reliability.h"

#include <cmath>
#include <map>

#include "core/lookups.h"
#include "jet/database.h"
#include "jet/where.h"
#include "vb/strings.h"

namespace predictive {

namespace {

// Above this many items the pass groups every item's rows and keeps those
// asked for, rather than binding a parameter per item.
constexpr size_t kMaxBoundItems = 500;

// The conditions every qualifying closure meets, after `first` (the item
// condition, when there is one). The cheap comparisons come before the
// function calls, so that most rows are turned away without them.
jet::Where Qualifying(const ClosureFilter& f, const jet::Where& first = {}) {
  jet::Where w;
  if (!first.empty()) w.And(first);
  w.And("CloseType = '0'");
  // The two lists are joined in a condition of their own, so that an OR applies only between them
  // and not to the conditions around them.
  jet::Where kinds;
  if (f.orJoin) {
    kinds.Or("TaskType in", f.taskTypes).Or("Priority in", f.priorities);
  } else {
    kinds.And("TaskType in", f.taskTypes).And("Priority in", f.priorities);
  }
  w.And(kinds);
  w.And("Val(Downtime) > 0");
  w.And("StoredDate(CloseDate) Is Not Null");
  if (f.beginOn) {
    // The begin date moves back to its week's Sunday, the same start the figures and weekly rows
    // use. A Wednesday therefore lets in closures from three days earlier.
    const long from = SundayOnOrBefore(static_cast<long>(std::floor(f.beginOn->serial)));
    w.And("StoredDate(CloseDate) >= ?", vb::Variant(vb::Date{static_cast<double>(from)}));
  }
  return w;
}

// Drops the time of day, leaving the whole day number.
long Serial(const vb::Variant& v) {
  return static_cast<long>(std::floor(vb::CDbl(v)));
}

}  // namespace

std::string ItemKey(const std::string& itemId) {
  return vb::UCase(itemId);
}

// "P1 : Pump" gives "P1"; an entry without a colon is its own ID.
std::string EntryId(const std::string& entry) {
  const size_t colon = entry.find(':');
  return vb::Trim(colon == std::string::npos ? entry : entry.substr(0, colon));
}

// Weekday counts Sunday as 1, so a Sunday stays put and a Wednesday (4) goes back 3 days.
long SundayOnOrBefore(long serial) {
  return serial - (vb::Weekday(vb::Date{static_cast<double>(serial)}) - 1);
}

long SaturdayOnOrAfter(long serial) {
  return serial + (7 - vb::Weekday(vb::Date{static_cast<double>(serial)}));
}

// Items without a qualifying closure are absent from the result, which is keyed by ItemKey.
// ComputeFigures takes a null pointer for such an item.
ClosureSummary ReadClosureSummary(jet::Database& qwoc, const ClosureFilter& filter,
                                  const std::vector<std::string>& itemIds) {
  ClosureSummary out;
  if (itemIds.empty()) return out;
  jet::Where items;
  if (itemIds.size() <= kMaxBoundItems) items.And("RoutItem in", itemIds);
  const jet::Where w = Qualifying(filter, items);
  std::unordered_map<std::string, bool> wanted;
  for (const std::string& id : itemIds) wanted[ItemKey(id)] = true;
  jet::Recordset rs = qwoc.OpenRecordset(
      "Select RoutItem, Min(StoredDate(CloseDate)) as FD, Max(StoredDate(CloseDate)) as LD, "
      "Count(*) as CNT, Sum(Val(Downtime)) as DT from WOC" +
          w.Sql() + " group by RoutItem",
      w.Params());
  while (!rs.Eof()) {
    const std::string key = ItemKey(core::FieldText(rs["RoutItem"]));
    // Needed when the query was not limited to the requested items.
    if (wanted.count(key)) {
      ItemClosures& c = out[key];
      const long first = Serial(rs["FD"]), last = Serial(rs["LD"]);
      // Items whose IDs differ only in letter case are one item, as the
      // history's comparisons are.
      if (c.count == 0 || first < c.first) c.first = first;
      if (c.count == 0 || last > c.last) c.last = last;
      // Raised only after both dates are set, because a count of zero marks an entry that has no
      // dates yet.
      c.count += static_cast<long>(vb::CDbl(rs["CNT"]));
      c.downtime += vb::CDbl(rs["DT"]);
    }
    rs.MoveNext();
  }
  return out;
}

Figures ComputeFigures(const ItemClosures* c, const ClosureFilter& filter) {
  Figures f;
  if (!c || c->count <= 0) return f;
  f.hasData = true;
  f.begin = SundayOnOrBefore(filter.beginOn ? static_cast<long>(std::floor(filter.beginOn->serial))
                                            : c->first);
  f.end = SaturdayOnOrAfter(c->last);
  // `end - begin` leaves out the last day, 6 for a single week, so 24 hours are added for it.
  f.T = kWeekHours * static_cast<double>(f.end - f.begin) / 7 + 24;
  f.N = c->count;
  f.minutes = c->downtime;
  f.D = c->downtime / 60;
  // Gaps lie between closures, hence N - 1. With T = 168 and 120 minutes over 3 closures, D is 2
  // and mtbf is 166 / 2 = 83 hours; the prediction falls 3 days after the end. A single closure
  // gives 0 and no prediction.
  f.mtbf = f.N > 1 ? (f.T - f.D) / static_cast<double>(f.N - 1) : 0;
  f.mttr = f.N != 0 ? std::fabs(f.D / static_cast<double>(f.N)) : 0;
  if (f.T + f.D != 0) f.availability = f.T / (f.T + f.D);
  if (f.mtbf > 0) f.prediction = vb::Date{static_cast<double>(f.end + std::lround(f.mtbf / 24))};
  return f;
}

std::optional<std::vector<WeekRow>> ReadWeeklyDetail(jet::Database& qwoc,
                                                     const ClosureFilter& filter,
                                                     const std::string& itemId) {
  jet::Where item;
  item.And("RoutItem = ?", itemId);
  const jet::Where w = Qualifying(filter, item);
  jet::Recordset rs = qwoc.OpenRecordset(
      "Select StoredDate(CloseDate) as CD, Val(Downtime) as DT from WOC" + w.Sql(), w.Params());
  // Ordered by day, so its first and last keys bound the period.
  std::map<long, std::pair<long, double>> byDay;
  while (!rs.Eof()) {
    auto& d = byDay[Serial(rs["CD"])];
    d.first += 1;
    d.second += vb::CDbl(rs["DT"]);
    rs.MoveNext();
  }
  if (byDay.empty()) return std::nullopt;
  const long begin =
      SundayOnOrBefore(filter.beginOn ? static_cast<long>(std::floor(filter.beginOn->serial))
                                      : byDay.begin()->first);
  const long end = SaturdayOnOrAfter(byDay.rbegin()->first);
  const long weeks = (end - begin + 1) / 7;
  std::vector<WeekRow> rows(static_cast<size_t>(weeks));
  for (long i = 0; i < weeks; ++i) {
    rows[i].start = vb::Date{static_cast<double>(begin + 7 * i)};
    rows[i].end = vb::Date{static_cast<double>(begin + 7 * i + 6)};
  }
  for (const auto& [day, d] : byDay) {
    // The division is never negative: a begin date's Sunday also limits the query, and otherwise
    // `begin` is on or before the earliest day.
    WeekRow& r = rows[static_cast<size_t>((day - begin) / 7)];
    r.count += d.first;
    r.downtime += d.second;
  }
  // The sums run on from week to week, so each row's availability and mtbf cover everything up to
  // that week, while its count and downtime are its own.
  double sumT = 0, sumD = 0;
  long sumN = 0;
  for (WeekRow& r : rows) {
    sumT += kWeekHours;
    sumN += r.count;
    sumD += r.downtime / 60;
    if (sumT + sumD != 0) r.availability = sumT / (sumT + sumD);
    if (sumN > 1) r.mtbf = (sumT - sumD) / static_cast<double>(sumN - 1);
  }
  return rows;
}

}  // namespace predictive
