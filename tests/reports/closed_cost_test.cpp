// The cost of a closed order: labour by contract, class and individual,
// the three taxes, the printed lines and the run's totals, and a read that
// fails part-way through an order.
#include <gtest/gtest.h>

#include "core/frmRepDisplay.h"
#include "jet/database.h"
#include "reports/closed_cost.h"
#include "reports_site.h"
#include "vb/strings.h"

namespace {

using reports_test::ReportsSite;
using reports_test::Strings;

Strings ViewerLines(ReportsSite& s) {
  Strings lines;
  frmRepDisplay& v = s.p().Form<frmRepDisplay>();
  for (int i = 0; i < v.List1.ListCount(); ++i) lines.push_back(v.List1.List(i));
  return lines;
}

// Two parts of 10.00 and a miscellaneous line of 5.00 on `wo`.
void AddParts(ReportsSite& s, const char* wo) {
  test::Add(s.site,
            test::cParts{
                .WONum = wo, .Part = "SEAL", .PartQty = "2", .PartCost = "10", .Inventoried = 1});
  test::Add(s.site,
            test::cParts{
                .WONum = wo, .Part = "FREIGHT", .PartQty = "1", .PartCost = "5", .Inventoried = 2});
}

jet::Database Qwoc(ReportsSite& s) {
  return s.p().OpenData(core::kQWoc);
}

TEST(ReportsClosedCost, LabourTaxesAndTotals) {
  ReportsSite s;
  struct Case {
    test::WOC row;
    reports::CostArgs args;
    Strings lines;
  };
  const Case cases[] = {
      // Contracted, labour taxed at the contract rate.
      {{.WONum = "000001",
        .Resp = "1",
        .Contractor = "ACME",
        .RateHR = "40",
        .ConTax = "5",
        .CmpMin = "90",
        .TaxOpt = "2"},
       {"ACME", "N/A", "N/A"},
       {"Labor Cost   : 63.00", "Material Cost: 20.00", "Misc. Cost   : 5.00",
        "Total Cost   : 88.00"}},
      // The same with parts taxed instead of labour.
      {{.WONum = "000002",
        .Resp = "1",
        .Contractor = "ACME",
        .RateHR = "40",
        .ConTax = "5",
        .CmpMin = "90",
        .TaxOpt = "1"},
       {"ACME", "N/A", "N/A"},
       {"Labor Cost   : 60.00", "Material Cost: 21.00", "Misc. Cost   : 5.00",
        "Total Cost   : 86.00"}},
      // A class of three at the class wage.
      {{.WONum = "000003",
        .Resp = "0",
        .Class = "MECH",
        .StaffQty = "3",
        .CmpMin = "30",
        .ClassWage = "20",
        .IndWage = "99"},
       {"N/A", "MECH", "3"},
       {"Labor Cost   : 30.00", "Material Cost: 20.00", "Misc. Cost   : 5.00",
        "Total Cost   : 55.00"}},
      // An individual at the recorded wage, one person.
      {{.WONum = "000004",
        .Resp = "0",
        .AssignTo = "O'BRIEN",
        .CmpMin = "60",
        .ClassWage = "20",
        .IndWage = "12"},
       {"O'BRIEN", "N/A", "1"},
       {"Labor Cost   : 12.00", "Material Cost: 20.00", "Misc. Cost   : 5.00",
        "Total Cost   : 37.00"}},
      // Miscellaneous lines are taxed by their own option only.
      {{.WONum = "000005",
        .Resp = "0",
        .AssignTo = "ANNA",
        .IHTax = "10",
        .CmpMin = "0",
        .TaxOpt = "0",
        .TaxMisc = "1"},
       {"ANNA", "N/A", "1"},
       {"Labor Cost   : 0.00", "Material Cost: 20.00", "Misc. Cost   : 5.50",
        "Total Cost   : 25.50"}},
      {{.WONum = "000006",
        .Resp = "0",
        .AssignTo = "ANNA",
        .IHTax = "10",
        .CmpMin = "0",
        .TaxOpt = "3",
        .TaxMisc = "0"},
       {"ANNA", "N/A", "1"},
       {"Labor Cost   : 0.00", "Material Cost: 22.00", "Misc. Cost   : 5.00",
        "Total Cost   : 27.00"}},
  };
  for (const Case& c : cases) {
    test::WOC row = c.row;
    row.CloseType = "0";
    test::Add(s.site, row);
    AddParts(s, vb::CStr(*c.row.WONum).c_str());
  }
  double total = 0;
  for (const Case& c : cases) {
    const std::string wo = vb::CStr(*c.row.WONum);
    SCOPED_TRACE(wo);
    frmRepDisplay& viewer = s.p().Form<frmRepDisplay>();
    viewer.List1.Clear();
    reports::ReportRun run(s.p(), 19, viewer, {});
    reports::GetClosedWOCost(run, wo, c.args.assignee, c.args.cls, c.args.staff, 1);
    EXPECT_EQ(ViewerLines(s), c.lines);
    total += vb::Val(c.lines[3].substr(15));
    // Print flag 0 adds to the totals without a line.
    viewer.List1.Clear();
    reports::GetClosedWOCost(run, wo, c.args.assignee, c.args.cls, c.args.staff, 0);
    EXPECT_TRUE(ViewerLines(s).empty());
    total += vb::Val(c.lines[3].substr(15));
  }
  const reports::RunState& st = s.p().Get<reports::RunState>();
  EXPECT_NEAR(st.TotalCostSum, total, 1e-9);
  EXPECT_NEAR(st.LaborCostSum + st.MaterialCostSum + st.MiscCostSum, total, 1e-9);
}

TEST(ReportsClosedCost, ArgumentsFromTheRow) {
  using reports::CostArgs;
  const auto args = [](const CostArgs& a) { return a.assignee + "|" + a.cls + "|" + a.staff; };
  EXPECT_EQ(args(reports::CostArgsOf("0", " ", "ANNA", "4", "ACME")), "ANNA|N/A|1");
  EXPECT_EQ(args(reports::CostArgsOf("0", "MECH", "ANNA", "4", "ACME")), "N/A|MECH|4");
  EXPECT_EQ(args(reports::CostArgsOf("1", "MECH", "ANNA", "4", "ACME")), "ACME|N/A|N/A");
}

// The parts table goes away at the first DoEvents of an order and comes
// back at the next (or never): the order's reads are tried again, and its
// lines and amounts count once, or not at all when every attempt fails.
TEST(ReportsClosedCost, AFailedReadIsRetriedWithoutDoublingAndThenReachesTheCaller) {
  for (const bool recovers : {true, false}) {
    SCOPED_TRACE(recovers ? "recovers" : "keeps failing");
    ReportsSite s;
    s.p().RetryLimit = 3;
    test::Add(
        s.site,
        test::WOC{
            .WONum = "000001", .Resp = "1", .RateHR = "40", .CmpMin = "90", .CloseType = "0"});
    AddParts(s, "000001");
    int calls = 0;
    bool away = false;
    s.driver.OnDoEvents([&] {
      ++calls;
      jet::Database db = Qwoc(s);
      if (!away && (calls == 1 || !recovers)) {
        db.Execute("Select * Into cPartsAway From cParts");
        db.Execute("Drop Table cParts");
        away = true;
      } else if (away && recovers) {
        db.Execute("Select * Into cParts From cPartsAway");
        db.Execute("Drop Table cPartsAway");
        away = false;
      }
    });
    frmRepDisplay& viewer = s.p().Form<frmRepDisplay>();
    reports::ReportRun run(s.p(), 19, viewer, {});
    const reports::RunState& st = s.p().Get<reports::RunState>();
    if (recovers) {
      reports::GetClosedWOCost(run, "000001", "ACME", "N/A", "N/A", 1);
      EXPECT_EQ(calls, 2);
      EXPECT_EQ(ViewerLines(s), (Strings{"Labor Cost   : 60.00", "Material Cost: 20.00",
                                         "Misc. Cost   : 5.00", "Total Cost   : 85.00"}));
      EXPECT_DOUBLE_EQ(st.LaborCostSum, 60);
      EXPECT_DOUBLE_EQ(st.TotalCostSum, 85);
    } else {
      EXPECT_ANY_THROW(reports::GetClosedWOCost(run, "000001", "ACME", "N/A", "N/A", 1));
      EXPECT_EQ(calls, 3);
      EXPECT_TRUE(ViewerLines(s).empty());
      EXPECT_DOUBLE_EQ(st.LaborCostSum, 0);
      EXPECT_DOUBLE_EQ(st.TotalCostSum, 0);
    }
  }
}

}  // namespace
