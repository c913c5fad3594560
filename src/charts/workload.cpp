// The workload reads: three grouped reads, one per source, keyed by the
// month cut from the trimmed stored date, so a request stored with a
// leading blank counts like any other order.
#include "charts/workload.h"

#include <algorithm>
#include <iterator>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/where.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace charts {

namespace {

using ui::kYellow;
constexpr ui::Color kGreen = ui::RGB(0, 200, 0);
using ui::kRed;

// VerdictOf takes the first row whose upTo is not below the rate, so the rows must stay in rising
// order of upTo. Each band starts one above the row before it: 0 to 8, 9 to 15, 16 to 31 and so
// on. The last upTo is the largest 32-bit int, so a rate above 92 always finds a row. The
// initializers are positional: upTo, text, box, markerLeft, enlargedMarker, whiteText.
constexpr WorkloadVerdict kVerdicts[] = {
    {8,
     "GOOD, WITH WARNING - Your closure rate is aligned with your creation date, but it doesn't "
     "appear you have enough work or running at an efficiency level that creates idle time. You "
     "are likely overstaffed.",
     kYellow, 70, false, false},
    {15,
     "GOOD, WITH WARNING - Your closure rate is consistently above your creation rate, but are "
     "most likely experiencing periods of no work. Review your team's activity levels. You may be "
     "overstaffed.",
     kYellow, 1450, false, false},
    {31,
     "GOOD - Your closure rate is consistently above your creation rate. You may be experiencing "
     "periods of no work. It's a good time to start looking at resources to ensure they are being "
     "fully utilized.",
     kGreen, 2780, false, false},
    {47,
     "GOOD - Your closure rate is slightly above your creation rate. Your work order queue should "
     "be reducing over time without much idle time.",
     kGreen, 4150, false, false},
    {52,
     "EXCELLENT - There is a great balance between the amount of work being created and work "
     "orders being closed. Your work order queue should remain steady and manageable.",
     kGreen, 5500, true, false},
    {68,
     "GOOD - Your closure rate is slightly higher below your closure rate. Your work order queue "
     "should be increasing over time. Keep an eye on your queue level.",
     kGreen, 6870, false, false},
    {84,
     "FAIR - Your closure rate is consistently below your creation rate. You are not able to "
     "complete the amount of work required. You are either running inefficiently, or may need to "
     "start considering additional staff.",
     kYellow, 8220, false, false},
    {92,
     "POOR - Your closure rate is consistently below your creation rate. Your workload may have "
     "exceeded your capacity. You may be experiencing compliance issues. Additional staff may be "
     "needed.",
     kRed, 9570, false, true},
    {2147483647,
     "EXTREME - Your closure rate is consistently below your creation rate. At this rate, your "
     "workload backlog will become excessive and out of control. You are most likely experiencing "
     "compliance issues. Additional staff is most likely needed.",
     kRed, 10920, false, true},
};

// Builds the SQL expression that turns a stored date into the text form of WorkloadLabels:
// '03/15/2024' gives '2024' from position 7 and '03' from position 1, joined as '2024/03'. The two
// forms must stay the same, since AddCounts matches them as text.
std::string MonthKey(const char* column) {
  const std::string t = std::string("Trim(") + column + ")";
  return "(Mid(" + t + ", 7, 4) & '/' & Mid(" + t + ", 1, 2))";
}

// Adds each row's count to the month it names; months not shown are left.
// Answers whether the read returned a row.
bool AddCounts(core::Program& p, const core::Failure& failure, const char* file,
               const std::string& sql, const jet::Params& params,
               const std::vector<std::string>& labels, std::vector<long>& counts, long& total) {
  // The counts are gathered here and reach the caller's vectors only after the read has succeeded,
  // so a read that fails halfway leaves counts and total as they were.
  std::vector<long> got(counts.size(), 0);
  bool any = false;
  const bool read = core::Retry(p, failure, [&] {
    // Retry may run this body more than once. Without the reset, rows read before a failed attempt
    // broke off would be counted again.
    std::fill(got.begin(), got.end(), 0);
    any = false;
    jet::Database db = p.OpenData(file);
    jet::Recordset rs = db.OpenRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) {
      // Set before the month is looked up, so a row for a month outside the labels still makes the
      // answer true although it adds nothing.
      any = true;
      const std::string month = vb::Trim(core::FieldText(rs.Value(0)));
      const auto at = std::find(labels.begin(), labels.end(), month);
      if (at != labels.end())
        got[static_cast<size_t>(std::distance(labels.begin(), at))] +=
            static_cast<long>(vb::Val(core::FieldText(rs.Value(1))));
    }
  });
  if (!read) return false;
  // Adds to what is there instead of replacing it, so that two sources can feed one series. The
  // total grows by the matched months only and so stays the sum of the counts shown.
  for (size_t i = 0; i < counts.size(); ++i) {
    counts[i] += got[i];
    total += got[i];
  }
  return any;
}

}  // namespace

// Steps back by calendar month, not by a number of days, so the day of `today` plays no part. For
// a date in February 2024 and three months the labels are 2024/02, 2024/01 and 2023/12.
std::vector<std::string> WorkloadLabels(double today, int months) {
  const vb::Date d{today};
  int year = static_cast<int>(vb::Year(d));
  int month = static_cast<int>(vb::Month(d));
  std::vector<std::string> labels;
  for (int i = 0; i < months; ++i) {
    labels.push_back(vb::Format(vb::Variant(year), "0000") + "/" +
                     vb::Format(vb::Variant(month), "00"));
    // Stepping back from January gives 0, which becomes December of the year before.
    if (--month == 0) {
      month = 12;
      --year;
    }
  }
  return labels;
}

WorkloadMonths ReadWorkload(core::Program& p, const jet::Where& projReq, double today) {
  static constexpr core::Failure kCreatedHistory{"PV409", "Retrieval Error",
                                                 "Could not retrieve data from database."};
  static constexpr core::Failure kClosed{"PV410", "Retrieval Error",
                                         "Could not retrieve data from database."};
  static constexpr core::Failure kCreatedOpen{"PV408", "Retrieval Error",
                                              "Could not retrieve data from database."};
  WorkloadMonths m;
  m.labels = WorkloadLabels(today, kWorkloadMonths);
  m.created.assign(kWorkloadMonths, 0);
  m.closed.assign(kWorkloadMonths, 0);

  // One condition serves both history reads: the kind, if one is given, and close type '0', which
  // leaves skipped orders out. The text and the parameters of a read must come from the same
  // Where, so that the markers and their values agree.
  jet::Where closed;
  if (!projReq.empty()) closed.And(projReq);
  closed.And("CLOSETYPE = '0'");
  // The same key expression is selected and grouped on, which gives one row per month. COUNT of
  // the date column passes over orders whose date is Null.
  const auto grouped = [](const char* column, const char* table, const jet::Where& w) {
    const std::string key = MonthKey(column);
    return "SELECT " + key + " AS [MONTH], COUNT(" + column + ") AS [TOTAL] From " + table +
           w.Sql() + " GROUP BY " + key;
  };
  m.createdRead = AddCounts(p, kCreatedHistory, core::kQWoc, grouped("WOGenDate", "WOC", closed),
                            closed.Params(), m.labels, m.created, m.createdTotal);
  m.closedRead = AddCounts(p, kClosed, core::kQWoc, grouped("CloseDate", "WOC", closed),
                           closed.Params(), m.labels, m.closed, m.closedTotal);
  // Open orders are added to the created series already filled from history. Only projReq applies
  // here, as the close type condition belongs to the history table. The answer is not kept, so
  // createdRead speaks for the history read alone.
  AddCounts(p, kCreatedOpen, core::kQTasks, grouped("WOGenDate", "OpenWO", projReq),
            projReq.Params(), m.labels, m.created, m.createdTotal);
  return m;
}

// A month with both counts 0 is neither active nor behind, so the result stays between 0 and 100.
// With 12 active months of which 7 are behind, 700 / 12 is cut to 58.
int WorkloadRate(const std::vector<long>& created, const std::vector<long>& closed) {
  long active = 0;
  long behind = 0;
  for (size_t i = 0; i < created.size() && i < closed.size(); ++i) {
    if (created[i] != 0 || closed[i] != 0) ++active;
    if (closed[i] < created[i]) ++behind;
  }
  // Avoids a division by zero; the 0 then falls into the first band of VerdictOf.
  if (active == 0) return 0;
  return static_cast<int>(100 * behind / active);
}

// Bounds are inclusive: 52 still gets the EXCELLENT row, 53 the one after it. The reference points
// into the static table and stays valid for the whole run.
const WorkloadVerdict& VerdictOf(int rate) {
  for (const WorkloadVerdict& v : kVerdicts)
    if (rate <= v.upTo) return v;
  return kVerdicts[std::size(kVerdicts) - 1];
}

}  // namespace charts
