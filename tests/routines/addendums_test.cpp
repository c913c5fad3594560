// The routine addendum window: a category value no longer in its lookup
// table survives, the contract tax range, the multi-item lock, and the
// captions of the categories in use.
#include <gtest/gtest.h>

#include "admin/frmLookup.h"
#include "routine_site.h"
#include "routines/frmRoutineXtra.h"

namespace {

using test::Add;

// A routine items site with category 1 switched on under the header AREA and NORTH as a lookup
// value. Each test passes InAddendums three steps: one prepares the routine window, one works in
// the addendum window, and one checks what the routine window holds afterwards.
struct XtraSite : test::RoutineItemsSite {
  XtraSite() {
    test::Exec(site.qtasks(), "INSERT INTO tRtLookup1 (tLookup1) VALUES ('NORTH')");
    test::Exec(site.qtasks(),
               "UPDATE tRoutineHdr SET rHeader = 'AREA', rEnabled = '1' WHERE rHdrType = '1'");
  }
  // The addendum window from the routine window's Command9; `act` runs in
  // it, `before` in the routine window first.
  void InAddendums(const std::function<void(frmAddRoutine&)>& before,
                   const std::function<void(frmRoutineXtra&)>& act,
                   const std::function<void(frmAddRoutine&)>& after) {
    // The order matters: `before` must finish before Command9 opens the addendum window, which
    // reads the captions it set, and `after` runs once that window has closed.
    NewRoutine("000099");
    InWindow([&](frmAddRoutine& r) {
      before(r);
      driver.OnModalOnce<frmRoutineXtra>([&](frmRoutineXtra& w) {
        act(w);
        // Closes the window if `act` left it open, so that the click on Command9 can return; one
        // already closed by Command3 is left alone.
        if (!w.IsUnloaded()) ui::Unload(w);
      });
      ui::testing::Click(r.Command9);
      after(r);
    });
  }
};

TEST(RoutineAddendums, ADeletedCategoryValueIsKeptAndCaptionsFollowTheEditor) {
  XtraSite f;
  f.InAddendums([](frmAddRoutine& r) { r.lblCat1.SetCaption("SOUTH"); },
                [&](frmRoutineXtra& w) {
                  EXPECT_EQ(w.Label2.Caption(), "AREA:");
                  EXPECT_TRUE(w.Combo1.Enabled());
                  EXPECT_EQ(w.Label3.Caption(), "Custom Field (2):");
                  EXPECT_FALSE(w.Combo2.Enabled());
                  EXPECT_FALSE(w.picNoCat.Visible());
                  // SOUTH is not in the lookup table. It comes last because the window adds the
                  // routine's own value to the blank entry and the table's values.
                  EXPECT_EQ(test::Entries(w.Combo1), (std::vector<std::string>{" ", "NORTH", "SOUTH"}));
                  EXPECT_EQ(w.Combo1.Text(), "SOUTH");
                  ui::testing::Click(w.Command3);
                },
                [](frmAddRoutine& r) { EXPECT_EQ(r.lblCat1.Caption(), "SOUTH"); });
}

// The lookup of a category asks for a new value under that category's
// caption, as the category headers set it.
TEST(RoutineAddendums, ACategoryLookupAsksUnderTheCategorysCaption) {
  XtraSite f;
  test::Exec(f.site.qtasks(),
             "UPDATE tRoutineHdr SET rHeader = 'SHIFT', rEnabled = '1' "
             "WHERE rHdrType = '3'");
  std::vector<std::string> prompts;
  // Two lookups open in this test, so the handler has to serve more than one window. Each is
  // closed without entering a value.
  f.driver.OnModal<frmLookup>([&](frmLookup& l) {
    prompts.push_back(l.Label2.Caption());
    ui::Unload(l);
  });
  f.InAddendums([](frmAddRoutine&) {},
                [&](frmRoutineXtra& w) {
                  // Only categories 1 and 3 have been enabled here, so only their buttons are
                  // clicked.
                  for (int n : {1, 3}) ui::testing::Click(w.CategoryButton(n));
                },
                [](frmAddRoutine&) {});
  EXPECT_EQ(prompts, (std::vector<std::string>{"Enter new AREA:", "Enter new SHIFT:"}));
}

TEST(RoutineAddendums, TheContractTaxLiesBetweenZeroAndOneHundred) {
  XtraSite f;
  f.InAddendums([](frmAddRoutine&) {},
                [&](frmRoutineXtra& w) {
                  w.Check1.SetValue(1);
                  w.Option3.SetValue(true);
                  w.Combo8.SetText("O'NEIL PUMPS");
                  w.Text2.SetText("55");
                  // Just above the limit: the window refuses it and stays open, while 100 itself
                  // is accepted below.
                  w.Text3.SetText("100.5");
                  f.driver.ExpectMsgBox("Invalid TAX RATE percentage. Valid range is from 0 to 100.");
                  ui::testing::Click(w.Command3);
                  EXPECT_FALSE(w.IsUnloaded());
                  w.Text3.SetText("100");
                  ui::testing::Click(w.Command3);
                  EXPECT_TRUE(w.IsUnloaded());
                },
                [](frmAddRoutine& r) {
                  // Joined so that one comparison covers four captions. The cost center was never
                  // chosen, and it comes back as NONE.
                  EXPECT_EQ(r.lblORActive.Caption() + "|" + r.lblResp.Caption() + "|" +
                                r.lblConTax.Caption() + "|" + r.lblConCostCenter.Caption(),
                            "1|1|100|NONE");
                });
}

TEST(RoutineAddendums, AMultiItemRoutineWritesTheOverrideOff) {
  XtraSite f;
  f.InAddendums(
      [](frmAddRoutine& r) {
        ui::testing::Pick(r.Combo3, test::kMultiItemTask);
        // Starts as on, so the 0 found afterwards must have been written by Command3.
        r.lblORActive.SetCaption("1");
      },
      [&](frmRoutineXtra& w) {
        EXPECT_FALSE(w.Check1.Enabled());
        EXPECT_FALSE(w.Picture10.Enabled());
        EXPECT_TRUE(w.Picture7.Visible());
        ui::testing::Click(w.Command3);
      },
      [](frmAddRoutine& r) { EXPECT_EQ(r.lblORActive.Caption(), "0"); });
}

}  // namespace
