// The workload performance analysis: the rate's bands at their edges, and
// the window's fill over 25 months (skipped orders, old orders closed now,
// the 26th month left out of the totals, requests stored with a leading
// blank on a day-first workstation, the catalogue's kind condition).
#include <gtest/gtest.h>

#include "charts/frmOpenAnalysis.h"
#include "charts/workload.h"
#include "charts_site.h"
#include "support/workstations.h"
#include "vb/format.h"

namespace charts_test {
namespace {

using test::Add;

// `active` months, `behind` of them with fewer closed than created.
int RateOf(int active, int behind) {
  // Months outside the first `active` stay 0 and 0, so they have no activity to rate. `active`
  // must not exceed 25, the size of both vectors, because the loop indexes them without a check.
  std::vector<long> created(25, 0), closed(25, 0);
  for (int i = 0; i < active; ++i) {
    created[static_cast<size_t>(i)] = 2;
    // A month behind closes 1 of 2 and any other active month closes 3 against 2, so no month is
    // level. The expected rate is the share behind in percent: 2 of 25 gives 8.
    closed[static_cast<size_t>(i)] = i < behind ? 1 : 3;
  }
  return charts::WorkloadRate(created, closed);
}

TEST(WorkloadRate, BandsOnEitherSideOfTheirEdges) {
  struct Case {
    int active, behind, rate;
    const char* verdict;
    int marker;
  };
  // Neighbouring rows straddle the band edges: 8 and 9, 52 and 53, 92 and 93. Month counts vary to
  // reach those numbers, and fractions are dropped: 1 of 11 is 9.09 and gives 9, 8 of 15 is 53.3
  // and gives 53. With no active month the rate is 0.
  const Case cases[] = {
      {0, 0, 0, "GOOD, WITH WARNING - Your closure rate is aligned", 70},
      {25, 2, 8, "GOOD, WITH WARNING - Your closure rate is aligned", 70},
      {11, 1, 9, "GOOD, WITH WARNING - Your closure rate is consistently above", 1450},
      {10, 5, 50, "EXCELLENT", 5500},
      {25, 13, 52, "EXCELLENT", 5500},
      {15, 8, 53, "GOOD - Your closure rate is slightly higher below", 6870},
      {25, 23, 92, "POOR", 9570},
      {15, 14, 93, "EXTREME", 10920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(RateOf(c.active, c.behind), c.rate);
    const charts::WorkloadVerdict& v = charts::VerdictOf(c.rate);
    // rfind with position 0 can match only at the start, so this compares the opening words and
    // leaves the rest of the text free.
    EXPECT_EQ(std::string(v.text).rfind(c.verdict, 0), 0u) << v.text;
    EXPECT_EQ(v.markerLeft, c.marker);
  }
}

std::string Stored(vb::Date d, int monthsBack, const char* lead = "") {
  // The pattern puts the month first explicitly, also while a DayFirstWorkstation is in force.
  return lead + vb::Format(vb::Variant(vb::DateAdd("m", -monthsBack, d)), "mm/dd/yyyy");
}

// What the window showed, copied out while it was open so that a test can check it afterwards.
struct Opened {
  std::vector<double> created, closed;
  std::string rate, verdict, createdTotal, closedTotal;
  bool notice = false;
  int marker = 0;
};

Opened Open(ChartsSite& s, const jet::Where& projReq) {
  Opened o;
  // The handler has to be registered before showOpenAnalysis runs. It fills `o` by reference
  // during that call, so `o` is complete only once the call returns.
  s.driver.OnModalOnce<frmOpenAnalysis>([&](frmOpenAnalysis& f) {
    EXPECT_EQ(f.cht1.RowCount(), 25);
    // Chart rows count from 1 and the vectors from 0, so row r lands at index r - 1, which is also
    // the number of months back.
    for (int r = 1; r <= f.cht1.RowCount(); ++r) {
      o.created.push_back(f.cht1.Value(r, 1));
      o.closed.push_back(f.cht1.Value(r, 2));
    }
    o.rate = f.Label13.Caption();
    o.verdict = f.Label12.Caption();
    o.createdTotal = f.Label8.Caption();
    o.closedTotal = f.Label9.Caption();
    o.notice = f.Picture4.Visible();
    o.marker = f.Shape4.Left();
    // The timer's handler is called directly, so the check that it toggles the marker's visibility
    // needs no waiting.
    const bool shown = f.Shape4.Visible();
    f.Timer1_Timer();
    EXPECT_NE(f.Shape4.Visible(), shown);
    ui::testing::Click(f.Command1);
  });
  s.p().Get<charts::ChartHooks>().showOpenAnalysis(projReq);
  return o;
}

TEST(WorkloadWindow, NoHistory) {
  ChartsSite s;
  const Opened o = Open(s, {});
  EXPECT_EQ(o.created, std::vector<double>(25, 0));
  EXPECT_EQ(o.rate, "0");
  EXPECT_EQ(o.verdict.rfind("GOOD, WITH WARNING - Your closure rate is aligned", 0), 0u);
  EXPECT_TRUE(o.notice);
  EXPECT_EQ(o.marker, 70);
}

// This month: one closed order, one skipped, one created 30 months ago and
// closed now, an open request stored with a leading blank; the 26th month
// back holds an order that no total counts.
TEST(WorkloadWindow, MonthsAndTotals) {
  // Read once, so the stored dates of both passes count back from the same day.
  const vb::Date today = vb::Today();
  for (const bool dayFirst : {false, true}) {
    SCOPED_TRACE(dayFirst);
    ChartsSite s;
    // Engaged only in the second pass. Declared after the site, it is destroyed before it at the
    // end of each pass.
    std::optional<test::DayFirstWorkstation> ws;
    if (dayFirst) ws.emplace();
    Add(s.site, test::WOC{.WONum = "000001",
                          .RoutNum = "R1",
                          .WOGenDate = Stored(today, 0),
                          .CloseType = "0",
                          .CloseDate = Stored(today, 0),
                          .NWOProj = "0"});
    Add(s.site, test::WOC{.WONum = "000002",
                          .RoutNum = "R1",
                          .WOGenDate = Stored(today, 0),
                          .CloseType = "1",
                          .CloseDate = Stored(today, 0),
                          .NWOProj = "0"});
    Add(s.site, test::WOC{.WONum = "000003",
                          .RoutNum = "R1",
                          .WOGenDate = Stored(today, 30),
                          .CloseType = "0",
                          .CloseDate = Stored(today, 0),
                          .NWOProj = "0"});
    // 25 months back would be index 25, one past the last row, since the current month is index 0.
    Add(s.site, test::WOC{.WONum = "000004",
                          .RoutNum = "R1",
                          .WOGenDate = Stored(today, 25),
                          .CloseType = "0",
                          .CloseDate = Stored(today, 25),
                          .NWOProj = "0"});
    // Created and closed in different months, so it counts at index 3 as created and at index 2 as
    // closed.
    Add(s.site, test::WOC{.WONum = "000005",
                          .RoutNum = "R1",
                          .WOGenDate = Stored(today, 3),
                          .CloseType = "0",
                          .CloseDate = Stored(today, 2),
                          .NWOProj = "0"});
    Add(s.site, test::OpenWO{.WONum = "000006",
                             .RoutNum = "N/A",
                             .WOGenDate = Stored(today, 1, " "),
                             .NWOProj = "1"});
    const Opened o = Open(s, {});
    std::vector<double> created(25, 0), closed(25, 0);
    // Index 0 is order 000001 alone, as the skipped 000002 counts neither as created nor as
    // closed. Index 1 is the open 000006, index 3 is 000005.
    created[0] = 1;
    created[1] = 1;
    created[3] = 1;
    // Orders 000001 and 000003: a closure counts in its own month even when the creation lies
    // outside the window.
    closed[0] = 2;
    closed[2] = 1;
    EXPECT_EQ(o.created, created);
    EXPECT_EQ(o.closed, closed);
    EXPECT_EQ(o.createdTotal, "3");
    EXPECT_EQ(o.closedTotal, "3");
    // Active: months 0 to 3; behind: 1 and 3.
    EXPECT_EQ(o.rate, "50");
    EXPECT_EQ(o.verdict.rfind("EXCELLENT", 0), 0u);
    EXPECT_TRUE(o.notice);

    // Work orders only: the open project request counts no more.
    const Opened orders =
        Open(s, charts::ProjReqCondition(true, false, true, charts::ChartOrigin::All));
    // 000006, the one with NWOProj "1", drops out, which leaves 000001 and 000005.
    EXPECT_EQ(orders.createdTotal, "2");
  }
}

}  // namespace
}  // namespace charts_test
