// A new user on the demo site, the program started: the main window's
// search finds the open orders holding a word, a double-clicked result is
// selected in the queue, and F12's bar-code window selects a scanned order.
#include <gtest/gtest.h>

#include <optional>

#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/startup.h"
#include "history/frmBarCode.h"
#include "history/frmSearch.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

using ui::testing::Click;
using Strings = std::vector<std::string>;

struct StartedDemo : test::DemoProgramFixture {
  StartedDemo() {
    p().Get<core::StartUpState>().instanceLockFile = site.root() / "instance.lock";
    core::clsMain(p()).M_Execute();
    driver.AdvanceTime(10);
  }
  frmMain& main() { return p().Form<frmMain>(); }
  // The queue row of a number, -1 when it is not listed.
  long RowOf(const std::string& wo) {
    ui::FlexGrid& g = main().MF1;
    for (long r = 1; r < g.Rows(); ++r)
      if (g.TextMatrix(r, 0) == wo) return r;
    return -1;
  }
};

TEST(HistorySearchOnTheDemoSite, AWordFoundAndItsOrderSelectedInTheQueue) {
  StartedDemo f;
  frmMain& m = f.main();
  ASSERT_GT(m.MF1.Rows(), 20);
  // An order in the middle of the queue, by a word of its description.
  const std::string wo = m.MF1.TextMatrix(m.MF1.Rows() / 2, 0);
  const std::string desc =
      test::Rows(f.site.qtasks(), "SELECT TaskDesc FROM OpenWO WHERE WONum = ?", {wo}).at(0);
  const std::string word = vb::Split(desc, " ").at(0);
  const std::string unlisted =
      test::Rows(f.site.qtasks(), "SELECT TOP 1 WONum FROM OpenWO WHERE ReqApproval = '1'").at(0);

  f.driver.OnModalOnce<frmSearch>([&](frmSearch& w) {
    ui::testing::Type(w.Text1, vb::LCase(word));
    ui::testing::PressKey(w.Text1, ui::vbKeyReturn);
    Strings found;
    for (int i = 0; i < w.List1.ListCount(); ++i) found.push_back(w.List1.List(i));
    ASSERT_NE(std::find(found.begin(), found.end(), wo + " : " + vb::Trim(desc)), found.end());
    // Not every order: the word narrows the list.
    EXPECT_LT(found.size(), test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO").size());
    ui::testing::Pick(w.List1, wo + " : " + vb::Trim(desc));
    ui::testing::DblClick(w.List1);
    EXPECT_EQ(m.MF1.Row(), f.RowOf(wo));
    EXPECT_EQ(m.MF1.TopRow(), f.RowOf(wo));
    EXPECT_TRUE(m.MF1.CellFontUnderline());
    EXPECT_TRUE(m.MF1.Visible());
    EXPECT_TRUE(m.Picture6.Visible());

    // An order awaiting approval is not in the queue.
    w.Text1.SetText(unlisted);
    Click(w.Command1);
    int line = 0;
    while (line < w.List1.ListCount() && w.List1.List(line).rfind(unlisted, 0) != 0) ++line;
    ASSERT_LT(line, w.List1.ListCount());
    ui::testing::Pick(w.List1, line);
    f.driver.ExpectMsgBox("Work Order View");
    ui::testing::DblClick(w.List1);
    EXPECT_EQ(m.MF1.Row(), f.RowOf(wo));
    EXPECT_TRUE(m.MF1.Visible());
    Click(w.Command15);
  });
  Click(m.Command3);
  EXPECT_FALSE(f.p().Visible<frmSearch>());
}

TEST(HistorySearchOnTheDemoSite, TheFloatingSearchStaysOnTop) {
  StartedDemo f;
  f.driver.OnModalOnce<frmSearch>([&](frmSearch& w) { Click(w.Command2); });
  Click(f.main().Command3);
  frmSearch* floating = f.p().IfLoaded<frmSearch>();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->Visible());
  EXPECT_FALSE(floating->IsModal());
  EXPECT_TRUE(floating->Topmost());
  EXPECT_FALSE(floating->Command2.Enabled());
  // The search button replaces it with a modal one.
  f.driver.OnModalOnce<frmSearch>([&](frmSearch& w) {
    EXPECT_TRUE(w.Command2.Enabled());
    Click(w.Command15);
  });
  Click(f.main().Command3);
  EXPECT_FALSE(f.p().Visible<frmSearch>());
}

TEST(HistorySearchOnTheDemoSite, ABarCodeSelectsItsOrder) {
  StartedDemo f;
  frmMain& m = f.main();
  const std::string wo = m.MF1.TextMatrix(m.MF1.Rows() - 2, 0);
  f.driver.OnModalOnce<frmBarCode>([&](frmBarCode& w) {
    ui::testing::Type(w.Text1, "12'|3");
    EXPECT_EQ(w.Text1.Text(), "12'3");
    f.driver.ExpectMsgBox("Number Not Found");
    Click(w.Command1);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, "Work Order #12`3 does not exist.");
    EXPECT_EQ(w.Text1.Text(), "");
    EXPECT_TRUE(m.MF1.Visible());
    ui::testing::Type(w.Text1, wo);
    ui::testing::PressKey(w.Text1, ui::vbKeyReturn);
    EXPECT_TRUE(w.IsUnloaded());
  });
  ui::testing::PressKey(m, ui::vbKeyF12);
  EXPECT_EQ(m.MF1.Row(), f.RowOf(wo));
  EXPECT_TRUE(m.MF1.Visible());
}

}  // namespace
