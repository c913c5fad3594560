// Every open order of the small demo site opened in the edit window, its
// costs window opened and saved, and the order saved, all as they are: no
// stored field or line changes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "max_site.h"
#include "support/table_dump.h"
#include "workorders/frmCosts.h"

namespace max_test {
namespace {

// The rows the edit window's and the costs window's saves may touch.
test::TableDump OrderTables(const std::filesystem::path& qtasks) {
  return test::DumpTables(
      qtasks, {"OpenWO", "WOParts", "WOAttach", "oMultiItem", "Ind_Audit", "qTasks", "rTasks"});
}

TEST(ZoomSaveOnDemoSite, EveryOpenOrderSavedAsItIsChangesNothing) {
  MaxSite f;
  f.settings().QuietMode = true;
  f.settings().OnHoldLimit = 0;  // on-hold orders open for editing too
  const ui::FlexGrid& g = f.main().MF1;
  Strings listed;
  for (long r = 1; r < g.Rows(); ++r) listed.push_back(g.TextMatrix(r, 0));
  const Strings stored = test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO ORDER BY WONum");
  std::cerr << "listed " << listed.size() << " of " << stored.size() << "\n";
  const test::TableDump before = OrderTables(f.site.qtasks());
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& wo : listed) {
    SCOPED_TRACE(wo);
    f.Edit(wo, [&](frmMax& w) {
      if (!w.MultiItem()) {
        f.driver.OnModalOnce<frmCosts>([&](frmCosts& c) {
          Click(c.Command21);
          if (c.IsLoaded()) ADD_FAILURE() << "costs not saved: " << wo;
        });
        Click(w.Command15);
      }
      Click(w.Command21);
      if (w.Visible()) ADD_FAILURE() << "not saved: " << wo;
    });
  }
  std::cerr << "took "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
            << " s\n";
  EXPECT_EQ(test::Differences(before, OrderTables(f.site.qtasks())), "");
}

}  // namespace
}  // namespace max_test
