// Closed orders of the small demo site, and of the old one, edited from the
// history viewer and saved as they are: no stored field or line changes but
// what the window fills in.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/settings.h"
#include "history/frmEditHistory.h"
#include "history/frmSelWO.h"
#include "history/viewer_details.h"
#include "support/demo_program.h"
#include "support/table_dump.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

using ui::testing::Click;

// Every closed order would take a minute; every 20th of the viewer's list
// is a fixed sample of each kind the demo closes.
constexpr int kEvery = 20;

class ClosedOrdersSavedAsTheyAre : public testing::TestWithParam<host::DemoSize> {};
INSTANTIATE_TEST_SUITE_P(Tidy, ClosedOrdersSavedAsTheyAre, testing::Values(host::DemoSize::Small));
INSTANTIATE_TEST_SUITE_P(Old, ClosedOrdersSavedAsTheyAre, testing::Values(host::DemoSize::Old));

TEST_P(ClosedOrdersSavedAsTheyAre, ClosedOrdersOfTheDemoSiteChangeNothing) {
  test::DemoProgramFixture f({.demo = GetParam()});
  f.p().Get<core::Settings>().QuietMode = true;
  auto tables = [&] {
    return test::DumpTables(f.site.qwoc(), {"WOC", "cParts", "cAttach", "cAudit"});
  };
  const test::TableDump before = tables();
  int saved = 0;
  f.driver.OnModalOnce<frmSelWO>([&](frmSelWO& v) {
    ASSERT_GT(v.List1.ListCount(), kEvery);
    for (int i = 0; i < v.List1.ListCount(); i += kEvery) {
      SCOPED_TRACE(v.List1.List(i));
      ui::testing::Pick(v.List1, i);
      f.driver.OnModalOnce<frmEditHistory>([&](frmEditHistory& e) {
        Click(e.Command21);
        if (!e.IsUnloaded()) {
          ADD_FAILURE() << "not saved";
          Click(e.cmdExit);
        }
      });
      Click(v.Command11);
      ++saved;
    }
    Click(v.Command2);
  });
  history::OpenViewerForReport01(f.p());
  EXPECT_GT(saved, GetParam() == host::DemoSize::Old ? 50 : 100);
  // The window shows a downtime that an older program left Null as 0 h 0 m
  // and writes it so; nothing else changes.
  std::string others;
  const std::regex filled(R"(WOC WONum='[^']*': Downtime=NULL -> '0')");
  for (const std::string& line : vb::Split(test::Differences(before, tables()), "\n")) {
    if (!line.empty() && !std::regex_match(line, filled)) others += line + "\n";
  }
  EXPECT_EQ(others, "");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.site.HostLogErrors(), "");
}

}  // namespace
