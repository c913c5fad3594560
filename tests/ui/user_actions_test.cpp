// The test helpers' clicks on grid cells and tree nodes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/testing.h"
#include "ui/treeview.h"

namespace {

// Clicks cells of a grid and nodes of a tree through the test helpers on a headless form, and
// checks what each click selects and which handlers run. The fixture shows the form first, the
// handlers append to a shared log, and the log is then compared with the expected sequence. A
// click on something out of sight must both throw and record a test failure.
class Browser : public ui::Form {
 public:
  explicit Browser(ui::Driver& d) : Form(d, "frmBrowser") {
    MF1.Move(0, 0, 4000, 1500);
    // 50 rows are far more than a grid 1500 high can show, so row 45 exists but is off the screen.
    MF1.SetRows(50);
    MF1.SetCols(3);
    TV1.Move(0, 1600, 3000, 3000);
  }
  ui::FlexGrid MF1{this, "MF1"};
  ui::TreeView TV1{this, "TV1"};
};

class UiUserActions : public ::testing::Test {
 protected:
  void SetUp() override { form.Show(); }
  ui::TestDriver driver;
  // Takes a reference to the driver, so it must stay declared after it: built later, destroyed
  // earlier.
  Browser form{driver};
  std::vector<std::string> log;
};

TEST_F(UiUserActions, ClickCellSelectsThenFiresTheMouseEvents) {
  form.MF1.MouseDown = [&](int button, int, float, float) {
    log.push_back("down " + std::to_string(button) + " row " + std::to_string(form.MF1.MouseRow()));
  };
  form.MF1.Click = [&] { log.push_back("click row " + std::to_string(form.MF1.Row())); };
  ui::testing::ClickCell(form.MF1, 3, 2);
  // The right button fires MouseDown with 2 but no Click, and the selected column stays 2, not 1.
  ui::testing::ClickCell(form.MF1, 4, 1, ui::vbRightButton);
  EXPECT_EQ(log, (std::vector<std::string>{"down 1 row 3", "click row 3", "down 2 row 4"}));
  EXPECT_EQ(form.MF1.Col(), 2);
  // The inner macro takes the exception, the outer one the recorded failure; with either missing
  // this test would fail itself.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW(ui::testing::ClickCell(form.MF1, 45, 1), ui::HeadlessFailure),
      "is not on screen");
}

TEST_F(UiUserActions, ClickNodeNeedsTheNodeShown) {
  auto root = form.TV1.Nodes.Add({}, ui::tvwLast, "ITEM", "Items");
  form.TV1.Nodes.Add(root, ui::tvwChild, "P-100", "Pump 100");
  form.TV1.NodeClick = [&](const ui::NodePtr& n) { log.push_back(n->Key()); };
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW(ui::testing::ClickNode(form.TV1, "P-100"), ui::HeadlessFailure), "is not shown");
  // The child can be clicked once its parent is open. The refused click fired no NodeClick, so the
  // log holds one entry.
  root->SetExpanded(true);
  ui::testing::ClickNode(form.TV1, "P-100");
  EXPECT_EQ(log, (std::vector<std::string>{"P-100"}));
  EXPECT_EQ(form.TV1.SelectedItem()->Key(), "P-100");
}

}  // namespace
