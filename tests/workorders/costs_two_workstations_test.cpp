// Two workstations with the costs window of the same open order open from
// the edit window: a field one of them saved stays unless the other changed
// the same field, and then the other is refused with the field named and
// its window kept open. The order stores no cost centre and no tax options:
// the first save fills in "NONE" and "0", which the second window showed
// too, so that its change of them is no clash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/processes.h"
#include "max_site.h"
#include "workorders/frmAddMiscCost.h"
#include "workorders/frmCosts.h"

namespace max_test {
namespace {

using CostsAct = std::function<void(frmCosts&)>;

CostsAct Tax(const char* rate) {
  return [rate](frmCosts& c) { c.Text7.SetText(rate); };
}
CostsAct TaxParts() {
  return [](frmCosts& c) { Click(c.chkTaxParts); };
}
CostsAct TaxLabour() {
  return [](frmCosts& c) { Click(c.chkTaxLabor); };
}
CostsAct CostCenter(const char* account) {
  return [account](frmCosts& c) { Pick(c.Combo1, account); };
}
CostsAct MiscLine(MaxSite& f, const char* item) {
  return [&f, item](frmCosts& c) {
    f.driver.OnModalOnce<frmAddMiscCost>([&](frmAddMiscCost& d) {
      Type(d.txtItem, item);
      Type(d.txtQty, "1");
      Type(d.txtCost, "40");
      Click(d.Command4);
    });
    Click(c.Command10);
  };
}
CostsAct Both(CostsAct a, CostsAct b) {
  return [a, b](frmCosts& c) {
    a(c);
    b(c);
  };
}

TEST(CostsTwoWorkstations, OnlyAFieldChangedByBothRefusesTheLaterSave) {
  struct Case {
    const char* name;
    std::function<CostsAct(MaxSite&)> first, second;
    const char* refused;  // the fields named, or "" when the second save goes through
    const char* row;      // IHTax, TaxOpt, IHCostC afterwards
    Strings misc;         // the order's miscellaneous lines afterwards
  } cases[] = {
      {"the tax, then a miscellaneous line", [](MaxSite&) { return Tax("9"); },
       [](MaxSite& f) { return MiscLine(f, "PERMIT"); }, "", "9|0|NONE", Strings{"PERMIT"}},
      {"the tax, then the cost centre and the taxed parts", [](MaxSite&) { return Tax("9"); },
       [](MaxSite&) { return Both(CostCenter("9100-CONTRACTED"), TaxParts()); }, "",
       "9|1|9100-CONTRACTED", Strings{}},
      {"the tax by both", [](MaxSite&) { return Tax("9"); },
       [](MaxSite& f) { return Both(Tax("7.5"), MiscLine(f, "PERMIT")); }, "Tax Rate", "9|0|NONE",
       Strings{}},
      {"the tax and the taxed parts by both", [](MaxSite&) { return Both(Tax("9"), TaxParts()); },
       [](MaxSite&) { return Both(TaxLabour(), Tax("7.5")); }, "Tax Rate and Tax Options",
       "9|1|NONE", Strings{}},
      {"the same tax by both", [](MaxSite&) { return Tax("9"); }, [](MaxSite&) { return Tax("9"); },
       "", "9|0|NONE", Strings{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaxSite f;
    const CostsAct first = c.first(f), second = c.second(f);
    f.Edit(kInHouse, [&](frmMax& w) {
      f.driver.OnModalOnce<frmCosts>([&](frmCosts& costs) {
        const size_t boxes = f.driver.MsgBoxes().size();
        const int other = test_processes::AsAnotherWorkstation([&] {
          first(costs);
          Click(costs.Command21);
          return f.p().Visible<frmCosts>() || f.driver.MsgBoxes().size() != boxes ? 1 : 0;
        });
        ASSERT_EQ(other, 0);
        const bool refused = *c.refused;
        if (refused) {
          f.driver.ExpectMsgBox(
              "Another user changed the costs of this work order after you "
              "opened it: " +
              std::string(c.refused) +
              ". Close the window and open the order again to see the changes.");
        }
        second(costs);
        Click(costs.Command21);
        EXPECT_EQ(f.p().Visible<frmCosts>(), refused);
        if (!refused) return;
        EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Work Order Changed");
        Click(costs.Command2);
      });
      Click(w.Command15);
    });
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Row(kInHouse, "IHTax, TaxOpt, IHCostC"), c.row);
    EXPECT_EQ(test::Rows(f.site.qtasks(),
                         "SELECT Part FROM WOParts WHERE WONum = ? AND Inventoried = '2' ORDER BY "
                         "Part",
                         {kInHouse}),
              c.misc);
  }
}

// The rate of a contracted order set in the costs window stays when the
// edit window saves the order without giving it to another contractor,
// from the same window or when another workstation set it meanwhile.
TEST(CostsTwoWorkstations, ARateSetInTheCostsWindowStaysWhenTheOrderIsSaved) {
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "another workstation" : "the same window");
    MaxSite f;
    f.Edit(kContracted, [&](frmMax& w) {
      auto setRate = [&] {
        f.driver.OnModalOnce<frmCosts>([&](frmCosts& c) {
          c.Text6.SetText("95");
          Click(c.Command21);
        });
        Click(w.Command15);
        return f.p().Visible<frmCosts>() ? 1 : 0;
      };
      if (elsewhere) {
        ASSERT_EQ(test_processes::AsAnotherWorkstation(setRate), 0);
      } else {
        ASSERT_EQ(setRate(), 0);
      }
      Pick(w.Combo2, "(2) HIGH");
      Click(w.Command21);
      EXPECT_EQ(f.calls.back(), "box Work Order updated successfully.");
    });
    EXPECT_EQ(f.Row(kContracted, "Priority, RateHR"), "(2) HIGH|95.00");
  }
}

}  // namespace
}  // namespace max_test
