// The inventory search window.
#include "workorders/frmSearchInv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "jet/database.h"
#include "program/install_all.h"
#include "support/lookup_site.h"
#include "ui/lists.h"
#include "ui/testing.h"

namespace {

using test::Exec;
using test::LookupSite;
using ui::testing::Click;
using ui::testing::Type;

// The whole program, so that the window's item link is there.
struct SearchSite : LookupSite {
  SearchSite() {
    InstallAll(p());
    Add(site, test::qItems{.Item = "S-9",
                           .Desc = " PUMP SEAL ",
                           .Cost = "12.5",
                           .ItemType = "SPARE",
                           .UnitofMeasure = "EA",
                           .Active = "NO"});
    Add(site, test::qItems{.Item = "S-1",
                           .Desc = "Pump seal",
                           .Cost = "3",
                           .ItemType = "SPARE",
                           .UnitofMeasure = "",
                           .Active = "NO"});
    Add(site, test::qItems{.Item = "PUMP-2",
                           .Desc = "Impeller",
                           .Cost = "",
                           .ItemType = "PART",
                           .UnitofMeasure = " ",
                           .Active = "NO"});
  }
  std::vector<std::string> Row(frmSearchInv& w, long r) {
    std::vector<std::string> cells;
    for (long c = 0; c < 4; ++c) cells.push_back(w.Flx1.TextMatrix(r, c));
    return cells;
  }
};

TEST(InventorySearch, TheWordIsSearchedInCapitalsInNumbersAndDescriptions) {
  SearchSite f;
  frmSearchInv& w = f.p().Form<frmSearchInv>();
  EXPECT_EQ(w.Caption(), "Search Inventory");
  EXPECT_EQ(w.Flx1.Rows(), 1);
  EXPECT_EQ(w.Flx1.TextMatrix(0, 0), "Item (PN)");
  EXPECT_EQ(w.Flx1.ColWidth(1), 4000);
  w.Show();
  Type(w.Text1, " pump");
  Click(w.cmdSearch);
  ASSERT_EQ(w.Flx1.Rows(), 3);
  // By item; "Pump seal" does not hold the word in capitals.
  EXPECT_EQ(f.Row(w, 1), (std::vector<std::string>{"PUMP-2", "Impeller", "PART", "0.00 "}));
  EXPECT_EQ(f.Row(w, 2), (std::vector<std::string>{"S-9", "PUMP SEAL", "SPARE", "12.50  / EA"}));
  EXPECT_EQ(w.lblCNT.Caption(), "2");
  EXPECT_EQ(w.Text1.Text(), "");
  EXPECT_TRUE(w.Text1.HasFocus());
  EXPECT_FALSE(w.Picture4.Visible());
  EXPECT_TRUE(w.Flx1.Visible());
  EXPECT_EQ(w.Flx1.Row(), 0);
  ui::Unload(w);
}

TEST(InventorySearch, ADoubleClickHandsTheItemToTheEditor) {
  SearchSite f;
  ui::ComboBox editorList(nullptr, "Combo1");
  editorList.AddItem("S-9 : PUMP SEAL");
  frmSearchInv& w = f.p().Form<frmSearchInv>();
  w.editorItemList = &editorList;
  w.Show();
  Type(w.Text1, "SEAL");
  Click(w.cmdSearch);
  ASSERT_EQ(w.Flx1.Rows(), 2);
  w.Flx1.SetRow(1);
  ui::testing::DblClick(w.Flx1);
  EXPECT_EQ(editorList.Text(), "S-9 : PUMP SEAL");
  EXPECT_FALSE(f.p().Visible<frmSearchInv>());
}

// The details button and the inventory link read the current row while the
// window is shown.
TEST(InventorySearch, DetailsOpenTheCurrentItemInTheInventoryAddIn) {
  SearchSite f;
  frmSearchInv& w = f.p().Form<frmSearchInv>();
  w.Show();
  Click(w.cmdDetails);  // the header row: nothing
  Type(w.Text1, "PUMP-2");
  Click(w.cmdSearch);
  w.Flx1.SetRow(1);
  f.driver.ExpectMsgBox("Inventory Item");  // the add-in's own record window
  Click(w.cmdDetails);
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_NE(f.driver.MsgBoxes()[0].Prompt.find("PUMP-2"), std::string::npos);
  ui::Unload(w);
}

}  // namespace
