// Every report of the catalogue (the client-specific set with the most
// entries) run from the reports window on the small demo site, and on the
// old one, as an administrator who answers every picker with what the site
// holds: each runs to its end and shows what it found, with no message box
// (the test driver fails the test on one) and no error in the host log.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/frmDateRange.h"
#include "core/frmPrint.h"
#include "core/frmRepDisplay.h"
#include "core/frmSelCostCenter.h"
#include "core/frmSelCustom.h"
#include "core/frmSelItem.h"
#include "core/frmSelProject.h"
#include "core/frmSelType.h"
#include "core/frmSelUser.h"
#include "core/frmSelUserCont.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/print_templates.h"
#include "core/registry.h"
#include "history/frmSelWO.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "reports/catalogue.h"
#include "reports/frmOutput.h"
#include "reports/frmReports.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

struct CatalogueSite : test::DemoProgramFixture {
  explicit CatalogueSite(host::DemoSize demo)
      : DemoProgramFixture({.clientReportSet = "4", .demo = demo}) {
    InstallAll(p());
    core::WriteProgramTemplates(p().AppFolder);
    p().Get<core::PrintClock>().wait = [](int) {};
    p().Get<core::Registry>().UseFile(site.root() / "config" / "registry.ini");
    p().UserInfo.AccessLevel = "2";
  }
  ~CatalogueSite() { jet::CloseAllCached(); }

  // The first value of a query of the site's file.
  std::string First(const std::filesystem::path& file, const std::string& sql) {
    jet::Database db(file.string());
    jet::Recordset rs = db.OpenRecordset(sql);
    return rs.Eof() ? std::string() : vb::Trim(vb::CStr(rs.Value(0)));
  }
};

class CatalogueOnDemoSite : public testing::TestWithParam<host::DemoSize> {};
INSTANTIATE_TEST_SUITE_P(Tidy, CatalogueOnDemoSite, testing::Values(host::DemoSize::Small));
INSTANTIATE_TEST_SUITE_P(Old, CatalogueOnDemoSite, testing::Values(host::DemoSize::Old));

TEST_P(CatalogueOnDemoSite, EveryReportRunsToItsEnd) {
  CatalogueSite f(GetParam());
  core::Program& p = f.p();
  core::Pickers& a = p.Get<core::Pickers>();

  // The answers: the item with the most history, the whole range, the
  // first project, cost centre, task type and user.
  const std::string type = f.First(
      f.site.qwoc(), "SELECT RoutType FROM WOC GROUP BY RoutType, RoutItem ORDER BY Count(*) DESC");
  const std::string item = f.First(
      f.site.qwoc(), "SELECT RoutItem FROM WOC GROUP BY RoutType, RoutItem ORDER BY Count(*) DESC");
  const std::string project = f.First(f.site.qtasks(), "SELECT prjName FROM Projects");
  const std::string costCenter =
      f.First(f.site.qwoc(), "SELECT IHCostC FROM WOC WHERE IHCostC <> '' GROUP BY IHCostC");
  const std::string taskType = f.First(f.site.qtasks(), "SELECT TaskType FROM tType");
  const std::string assignee = f.First(
      f.site.qtasks(),
      "SELECT AssignTo FROM OpenWO WHERE AssignTo <> '' GROUP BY AssignTo ORDER BY Count(*) DESC");
  auto answer = [&](ui::Form& w, const std::string& value) {
    a.SelOK = "x";
    a.SelValue = value;
    ui::Unload(w);
  };
  f.driver.OnModal<frmSelItem>([&](frmSelItem& w) {
    a.SelType = type;
    answer(w, item);
  });
  f.driver.OnModal<frmDateRange>([&](frmDateRange& w) {
    a.SelFromDate = "01/01/1990";
    a.SelToDate = p.MonthFirst ? "12/31/2099" : "31/12/2099";
    answer(w, "");
  });
  f.driver.OnModal<frmSelProject>([&](frmSelProject& w) { answer(w, project); });
  f.driver.OnModal<frmSelCostCenter>([&](frmSelCostCenter& w) { answer(w, costCenter); });
  f.driver.OnModal<frmSelType>([&](frmSelType& w) { answer(w, taskType); });
  f.driver.OnModal<frmSelUser>([&](frmSelUser& w) { answer(w, p.UserInfo.FullName); });
  f.driver.OnModal<frmSelUserCont>([&](frmSelUserCont& w) {
    a.SelType = "";
    answer(w, assignee);
  });
  f.driver.OnModal<frmSelCustom>([&](frmSelCustom& w) {
    a.SelType = a.SelValue3 = a.SelValue4 = "";
    answer(w, "");
  });
  // What each report shows: the viewer's lines, a grid, a print, the
  // history viewer.
  std::map<long, size_t> lines;
  long running = 0;
  f.driver.OnModal<frmRepDisplay>([&](frmRepDisplay& v) {
    lines[running] += static_cast<size_t>(v.List1.ListCount());
    v.Command2_Click();
  });
  f.driver.OnModal<frmOutput>([&](frmOutput& o) {
    lines[running] += static_cast<size_t>(o.MFG1.Rows());
    ui::Unload(o);
  });
  f.driver.OnModal<frmSelWO>([&](frmSelWO& v) {
    lines[running] += static_cast<size_t>(v.List1.ListCount());
    ui::testing::Click(v.Command2);
  });
  f.driver.OnModal<frmPrint>([&](frmPrint& w) {
    ++lines[running];
    ui::Unload(w);
  });
  const std::vector<reports::CatalogueEntry> entries = reports::CatalogueEntries("4");
  ASSERT_GT(entries.size(), 90u);
  f.driver.OnModalOnce<frmReports>([&](frmReports& w) {
    for (const reports::CatalogueEntry& e : entries) {
      SCOPED_TRACE(reports::EntryText(e));
      running = e.code;
      const size_t opened = f.driver.ShellCalls().size();
      w.TV1.SetSelectedItem(w.TV1.Nodes.Item("_" + std::to_string(e.code)));
      w.Command4_Click();
      if (f.driver.ShellCalls().size() > opened) ++lines[running];
    }
    w.Command2_Click();
  });
  p.Get<core::MainCommandHooks>().showReports();
  EXPECT_TRUE(f.driver.Failures().empty());
  EXPECT_EQ(f.site.HostLogErrors(), "");
  // Each showed what it found, or opened its workbook.
  for (const reports::CatalogueEntry& e : entries) EXPECT_GT(lines[e.code], 0u) << e.code;
}

}  // namespace
