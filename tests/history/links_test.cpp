// The main window's links into the history viewer: the item of the
// selected order and its cost centre, each behind right 15 and the busy
// bar; the item link's own type is kept, other selections stay in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/pickers.h"
#include "history/viewer_links.h"
#include "history_site.h"
#include "tasks/hooks.h"

namespace history_test {
namespace {

using test::Add;
using test::WOC;

struct LinkSite : HistorySite {
  LinkSite() {
    Add(site, WOC{.WONum = "000801",
                  .RoutType = "CONTACT",
                  .RoutItem = "ACME",
                  .TaskDesc = "VISIT",
                  .IHCostC = "CC1",
                  .CloseType = "0",
                  .NWOProj = "0"});
    Add(site, WOC{.WONum = "000802",
                  .RoutType = "EQUIPMENT",
                  .RoutItem = "ACME",
                  .TaskDesc = "PUMP",
                  .ConCostC = "CC2",
                  .CloseType = "0",
                  .NWOProj = "0"});
    Add(site, WOC{.WONum = "000803",
                  .RoutType = "EQUIPMENT",
                  .RoutItem = "PUMP-1",
                  .TaskDesc = "PUMP",
                  .IHCostC = "CC2",
                  .CloseType = "0",
                  .NWOProj = "0"});
  }
  frmMain& Main() { return p().Form<frmMain>(); }
  // What the viewer shows when it opens, then closed.
  struct Opened {
    std::vector<std::string> listed;
    std::string caption;
    ui::Color item = 0, costCenter = 0;
    bool filterOn = true;
  };
  void ExpectViewer() {
    auto opened = std::make_shared<Opened>();
    driver.OnModalOnce<frmSelWO>([this, opened](frmSelWO& f) {
      opened->listed = Listed(f);
      opened->caption = f.lblFilter.Caption();
      opened->item = f.lblItem.ForeColor();
      opened->costCenter = f.lblCostCenter.ForeColor();
      opened->filterOn = state().HistFilterOn;
      f.Command2_Click();
    });
    last_ = opened;
  }
  const Opened& Last() const { return *last_; }

 private:
  std::shared_ptr<Opened> last_;
};

TEST(HistoryLinks, TheItemLinkOpensTheItemsHistoryWithItsOwnType) {
  LinkSite s;
  frmMain& m = s.Main();
  m.Label17.SetCaption("CONTACT");
  m.Label26.SetCaption("ACME");
  s.ExpectViewer();
  m.Picture14.Click();
  EXPECT_EQ(s.Last().listed, std::vector<std::string>{"000801"});
  EXPECT_EQ(s.Last().caption, " ACTIVE FILTER ENABLED");  // an item narrows the list
  EXPECT_EQ(s.Last().item, kRed);
  EXPECT_EQ(s.state().HistViewMode, 1);
  EXPECT_EQ(s.p().Get<core::Pickers>().SelType, "CONTACT");
  EXPECT_EQ(s.p().Get<core::Pickers>().SelValue, "ACME");
  EXPECT_EQ(s.p().Get<core::Pickers>().SelOK, " ");

  // The cost-centre link keeps the item selection left in force; the type
  // goes back to equipment.
  m.lblCost.SetCaption(" CC2 ");
  s.ExpectViewer();
  m.lblCost.Click();
  EXPECT_EQ(s.Last().listed, std::vector<std::string>{"000802"});
  EXPECT_EQ(s.Last().costCenter, kRed);
  EXPECT_EQ(s.Last().item, kNavy);
  EXPECT_EQ(s.state().HistSelCostCenter, history::Selection{"CC2"});
  EXPECT_EQ(s.p().Get<core::Pickers>().SelType, "CC2");
  EXPECT_EQ(s.p().Get<core::Pickers>().SelValue, "");

  // The activity log's and approvals window's form of the link.
  s.ExpectViewer();
  history::ShowItemHistory(s.p(), "EQUIPMENT", "PUMP-1", true);
  EXPECT_FALSE(s.Last().filterOn);
}

TEST(HistoryLinks, TheLinksDoNothingWithoutRightBusyBarOrValue) {
  LinkSite s;
  frmMain& m = s.Main();
  m.Label17.SetCaption("EQUIPMENT");
  m.Label26.SetCaption("PUMP-1");
  m.lblCost.SetCaption("CC2");
  // No handler for the viewer: a viewer shown would fail the test.
  s.p().SysRights[15] = "0";
  s.p().UserInfo.AccessLevel = "2";
  m.Picture14.Click();
  m.lblCost.Click();
  s.p().SysRights[15] = "1";
  s.p().Form<frmWOSplash>().Show();
  m.Picture14.Click();
  m.lblCost.Click();
  s.p().Form<frmWOSplash>().Hide();
  m.Label26.SetCaption(" ");
  m.Picture14.Click();
  m.lblCost.SetCaption("NONE");
  m.lblCost.Click();
  EXPECT_EQ(s.state().HistViewMode, 0);
  EXPECT_TRUE(s.driver.Shown().empty() ||
              std::none_of(s.driver.Shown().begin(), s.driver.Shown().end(),
                           [](const ui::ShownForm& f) { return f.Name == "frmSelWO"; }));
}

TEST(HistoryLinks, TheTaskWindowsLinkOpensTheTasksHistory) {
  LinkSite s;
  test::Exec(s.site.qwoc(), "UPDATE WOC SET TaskNum = 'T9' WHERE WONum = '000803'");
  s.driver.OnModalOnce<frmSelWO>([&](frmSelWO& f) {
    EXPECT_EQ(Listed(f), std::vector<std::string>{"000803"});
    EXPECT_EQ(f.lblTaskNumber.ForeColor(), kRed);
    f.Command2_Click();
  });
  s.p().Get<tasks::TaskHooks>().showTaskHistory("T9");
  EXPECT_EQ(s.state().HistSelTaskNum, history::Selection{"T9"});
  EXPECT_EQ(s.p().Get<core::Pickers>().SelType, "T9");
}

}  // namespace
}  // namespace history_test
