// The costs window: its fill, totals and miscellaneous lines, its save, and
// the cost summary copied and printed.
#include <gtest/gtest.h>

#include "core/shared.h"
#include "print_site.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "workorders/frmAddMiscCost.h"
#include "workorders/frmCosts.h"

namespace {

using print_test::PrintSite;
using print_test::Strings;
using ui::testing::Click;
using ui::testing::Type;

struct CostsSite : PrintSite {
  CostsSite() {
    auto add = [this](test::OpenWO row) {
      row.ReqApproval = "0";
      row.RoutNum = "N/A";
      row.TaskNum = "N/A";
      test::Add(site, row);
    };
    add({.WONum = "C1", .Resp = "1", .RateHR = "40", .ConCostC = "PLANT", .ConTax = "5",
         .CmpMin = "90", .TaxOpt = "2", .TaxMisc = "0"});
    add({.WONum = "H1", .Resp = "0", .Class = "WELDER", .AssignTo = "NO ROW", .IHCostC = "",
         .StaffQty = "2", .IHTax = "10", .CmpMin = "30", .TaxOpt = "2", .TaxMisc = "1"});
    add({.WONum = "H2", .Resp = "0", .Class = "WELDER", .AssignTo = "EMPTY RATE",
         .StaffQty = "1", .CmpMin = "60", .TaxOpt = "0", .TaxMisc = "0"});
    test::Add(site, test::ClassWage{.ClassName = "WELDER", .AvgWage = "20"});
    test::Add(site, test::EMPS{.EmpNo = "9901", .EmpName = "EMPTY RATE", .Rate = ""});
    for (const char* wo : {"C1", "H1"}) {
      test::Add(site, test::WOParts{.WONum = wo, .Part = "BELT", .PartQty = "2", .PartCost = "12.5", .Inventoried = "0"});
      test::Add(site, test::WOParts{.WONum = wo, .Part = "FREIGHT", .PartQty = "1", .PartCost = "30", .Inventoried = "2"});
    }
  }
  frmCosts& costs() { return p().Form<frmCosts>(); }
  // The window on an order; `act` runs while it shows and closes it (or
  // leaves that to the save).
  void Open(const std::string& wo, const std::string& staff, bool editing,
            const std::function<void(frmCosts&)>& act) {
    const std::string who = wo == "H1" ? "NO ROW" : wo == "H2" ? "EMPTY RATE" : "";
    driver.OnModalOnce<frmCosts>([&](frmCosts& c) {
      act(c);
      if (c.Visible()) Click(c.Command2);
    });
    workorders::ShowCosts(p(), wo, who, "WELDER", staff, {.editing = editing});
  }
  std::string Totals(frmCosts& c) {
    return c.Text6.Text() + " " + c.Text1.Text() + " " + c.Text2.Text() + " " + c.Text3.Text() +
           " " + c.Text16.Text() + " " + c.Text7.Text() + " " + c.Text8.Text() + " " +
           c.Text9.Text();
  }
  std::string Boxes(frmCosts& c) {
    return std::to_string(c.chkTaxLabor.Value()) + std::to_string(c.chkTaxParts.Value()) +
           std::to_string(c.chkTaxMisc.Value());
  }
};

TEST(WOCosts, LabourRatesTaxOptionsAndTotals) {
  CostsSite f;
  // Contracted: rate 40 for 90 minutes, staff 1, only labour taxed at 5%.
  f.Open("C1", "3", false, [&](frmCosts& c) {
    EXPECT_EQ(f.Totals(c), "40.00 60.00 25.00 30.00 115.00 5% 3.00 118.00");
    EXPECT_EQ(c.Text5.Text(), "1");
    EXPECT_EQ(c.Text10.Text(), "1 HRS. 30 MINS.");
    EXPECT_EQ(c.Combo1.Text(), "PLANT");
    EXPECT_EQ(f.Boxes(c), "100");
    EXPECT_FALSE(c.Command21.Visible());
    EXPECT_TRUE(c.Text6.Locked());
    // No box ticked: no tax whatever the rate.
    c.chkTaxLabor.SetValue(0);
    EXPECT_EQ(c.Text8.Text(), "0.00");
  });
  // In-house without an employee row: the class's wage, times the caller's
  // staff; TaxOpt "2" with TaxMisc "1" taxes labour and miscellaneous.
  f.Open("H1", "2", false, [&](frmCosts& c) {
    EXPECT_EQ(f.Totals(c), "20.00 20.00 25.00 30.00 75.00 10% 5.00 80.00");
    EXPECT_EQ(c.Combo1.Text(), "NONE");
    EXPECT_EQ(f.Boxes(c), "101");
    EXPECT_EQ(c.List1.List(0), "BELT, Qty. 2 @ 12.50");
    EXPECT_EQ(c.List2.List(0), "FREIGHT, Qty. 1 @ 30.00");
  });
  // An employee row with an empty rate is rate 0, not the class's wage.
  f.Open("H2", "1", false, [&](frmCosts& c) { EXPECT_EQ(c.Text6.Text() + c.Text1.Text(), "0.000.00"); });
}

TEST(WOCosts, MiscellaneousLinesRecalculate) {
  CostsSite f;
  f.Open("H1", "2", true, [&](frmCosts& c) {
    // A new line, its dialog's keys filtering what is typed.
    f.driver.OnModalOnce<frmAddMiscCost>([&](frmAddMiscCost& d) {
      Type(d.txtItem, "ren'tal|");
      Type(d.txtQty, "2a.5.");
      Type(d.txtCost, "");
      Click(d.Command4);
    });
    Click(c.Command10);
    EXPECT_EQ(c.List2.List(1), "RENTAL, Qty. 2.5 @ 0.00");
    EXPECT_EQ(c.Label19.Caption(), "2");
    // The last lines removed: the miscellaneous total and sub-total drop.
    for (int i = 0; i < 2; ++i) {
      c.List2.SetListIndex(0);
      Click(c.Command1);
    }
    EXPECT_EQ(f.Totals(c), "20.00 20.00 25.00 0.00 45.00 10% 2.00 47.00");
  });
}

TEST(WOCosts, SaveWritesTheOrdersColumnsAndOnlyItsMiscellaneousLines) {
  CostsSite f;
  f.Open("H1", "2", true, [&](frmCosts& c) {
    EXPECT_TRUE(c.Command21.Visible());
    c.Combo1.SetText("MAINT-01");
    c.Text7.SetText("");
    c.chkTaxParts.SetValue(1);
    f.driver.OnModalOnce<frmAddMiscCost>([&](frmAddMiscCost& d) {
      Type(d.txtItem, "crane");
      Type(d.txtQty, "1");
      Type(d.txtCost, "150");
      Click(d.Command4);
    });
    Click(c.Command10);
    Click(c.Command21);
  });
  // The rate an in-house order shows is its employee's, in a locked box:
  // the save writes it over the order's empty one.
  EXPECT_EQ(f.Row("H1", "IHCostC, IHTax, TaxOpt, TaxMisc, RateHR"), "MAINT-01|0|3|1|20.00");
  EXPECT_EQ(test::Rows(f.site.qtasks(),
                       "SELECT Part, PartQty, PartCost, Inventoried FROM WOParts WHERE WONum = 'H1' "
                       "ORDER BY Inventoried, Part"),
            (Strings{"BELT|2|12.5|0", "CRANE|1|150|2", "FREIGHT|1|30|2"}));
  // A contracted order's cost centre goes to its own column.
  f.Open("C1", "1", true, [&](frmCosts& c) {
    EXPECT_FALSE(c.Text6.Locked());
    c.Combo1.SetText("OUTSIDE");
    Click(c.Command21);
  });
  EXPECT_EQ(f.Row("C1", "ConCostC, IHCostC, ConTax"), "OUTSIDE||5");
}

TEST(WOCosts, ASaveThatFailsKeepsTheOldLines) {
  CostsSite f;
  f.p().RetryLimit = 1;
  f.driver.ExpectMsgBox("PV113 : Update Failure");
  f.Open("H1", "2", true, [&](frmCosts& c) {
    c.Combo1.SetText("MAINT-01");
    // The second line cannot be stored (longer than the column allows).
    c.List2.AddItem("X");
    c.List3.AddItem(std::string(300, 'X'));
    c.List4.AddItem("1");
    c.List5.AddItem("1");
    Click(c.Command21);
    EXPECT_TRUE(c.Visible());
  });
  EXPECT_EQ(f.Row("H1", "IHCostC"), "");
  EXPECT_EQ(test::Rows(f.site.qtasks(),
                       "SELECT Part FROM WOParts WHERE WONum = 'H1' AND Inventoried = '2'"),
            (Strings{"FREIGHT"}));
}

TEST(WOCosts, SummaryCopiedAndPrinted) {
  CostsSite f;
  f.driver.ExpectMsgBox("Information has been copied to your clipboard.");
  f.Direct(true);
  f.Open("C1", "1", false, [&](frmCosts& c) {
    c.chkTaxParts.SetValue(1);
    Click(c.Command20);
    Click(c.Command3);
  });
  const std::string dashes(40, '-');
  EXPECT_EQ(f.driver.ClipboardGetText(),
            "Work Order #C1 Cost Summary\r\n\r\nLABOR COSTS\r\n"
            "  Contracted          : YES\r\n"
            "  Time Worked         : 1 HRS. 30 MINS.\r\n"
            "  Quantity of Staff   : 1\r\n"
            "  Rate per Hour       : 40.00\r\n" + dashes + "\r\n"
            "  Total Labor Cost    : 60.00\r\n\r\nMATERIAL COSTS\r\n\r\n"
            "  BELT, Qty. 2 @ 12.50\r\n" + dashes + "\r\n"
            "  Total Material Cost : 25.00\r\n\r\nMISCELLANEOUS COSTS\r\n\r\n"
            "  FREIGHT, Qty. 1 @ 30.00\r\n" + dashes + "\r\n"
            "  Total Misc. Cost    : 30.00\r\n\r\nSUMMARY\r\n\r\n"
            "  Sub-Total           : 115.00\r\n"
            "  Tax Rate %          : 5%\r\n"
            "  Total Tax*          : 4.25\r\n"
            "  Cost Center         : PLANT\r\n" + dashes + "\r\n"
            "  Total Cost          : 119.25\r\n\r\n"
            "* (Only labor and material costs were applicable to taxation.)");
  ASSERT_EQ(f.driver.HtmlPrints().size(), 1u);
  const std::string& page = f.driver.HtmlPrints()[0].Content;
  EXPECT_NE(page.find("Work&nbsp;Order&nbsp;#C1&nbsp;Cost&nbsp;Summary<BR><BR>LABOR&nbsp;COSTS<BR>"),
            std::string::npos);
  EXPECT_NE(page.find("&nbsp;&nbsp;Total&nbsp;Tax&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                      "&nbsp;&nbsp;:&nbsp;4.25<BR>"),
            std::string::npos);
  EXPECT_NE(page.find("119.25<BR>\r\n<BR>*&nbsp;(Only&nbsp;labor"), std::string::npos);
  EXPECT_EQ(page.find("*FXXX"), std::string::npos);
  // A report page marks no order printed.
  EXPECT_EQ(f.Row("C1", "wStat"), "");
}

TEST(WOCosts, ReadOnlyAccountsPrintOnlyWithTheirRight) {
  CostsSite f;
  f.Access("0");
  f.Open("C1", "1", false, [&](frmCosts& c) { EXPECT_FALSE(c.Command3.Enabled()); });
  f.Access("0", {12});
  f.Open("C1", "1", false, [&](frmCosts& c) { EXPECT_TRUE(c.Command3.Enabled()); });
}

}  // namespace
