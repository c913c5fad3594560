// A new user on the demo site: an item's history from the main window,
// narrowed by a task type and the last year's closing dates, an order's
// report, and the list exported to a workbook of 32 text columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "admin/demo.h"
#include "common/temp_files.h"
#include "core/frmDateRange.h"
#include "core/frmMain.h"
#include "core/frmRepDisplay.h"
#include "core/program.h"
#include "history/frmSelWO.h"
#include "history/frmSelectMany.h"
#include "host/demo_site.h"
#include "host/excel.h"
#include "host/profile.h"
#include "host/site_setup.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "support/site.h"
#include "support/xlsx_reader.h"
#include "ui/headless_gtest.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace {

namespace fs = std::filesystem;
using ui::testing::Click;

TEST(HistoryOnTheDemoSite, AnItemsHistoryNarrowedReportedAndExported) {
  test_files::TempDir dir;
  const fs::path folder = dir.path() / "site";
  admin::MakeDemoSite(folder);
  const host::SiteLayout layout = host::SiteLayoutOf(folder);
  ui::TestDriver driver;
  auto profile = std::make_shared<const host::HostProfile>(
      host::LoadHostProfile(host::DemoProfilePath(folder)));
  core::Program::Config config;
  config.driver = &driver;
  config.profile = profile;
  config.appFolder = layout.programFolder;
  auto program = std::make_unique<core::Program>(std::move(config));
  core::Program& p = *program;
  core::TakeProfile(p, *profile);
  p.DataFolder = layout.dataFolder.string();
  p.SysRights[15] = "1";
  InstallAll(p);
  const fs::path qwoc = layout.dataFolder / "QWOC.MDB";

  // The equipment item with the most history.
  const std::string item = test::Rows(qwoc,
                                      "SELECT TOP 1 RoutItem FROM WOC WHERE RoutType = 'EQUIPMENT'"
                                      " GROUP BY RoutItem ORDER BY Count(*) DESC, RoutItem")
                               .at(0);
  frmMain& m = p.Form<frmMain>();
  m.Label17.SetCaption("EQUIPMENT");
  m.Label26.SetCaption(item);

  std::string taskType;
  std::vector<std::string> listed;
  std::vector<std::string> report;
  std::string shown;
  driver.OnModalOnce<frmSelWO>([&](frmSelWO& f) {
    const int all = f.List1.ListCount();
    ASSERT_GT(all, 5);
    Click(f.cmdShowFilterOptions);
    driver.OnModalOnce<frmSelectMany>([&](frmSelectMany& many) {
      taskType = many.List1.List(0);
      many.List1.SetSelected(0, true);
      Click(many.Command1);
    });
    Click(f.cmdTaskType);
    driver.OnModalOnce<frmDateRange>([](frmDateRange& range) {
      range.SetStart(vb::Date{vb::Today().serial - 365});
      range.SetEnd(vb::Today());
      Click(range.Command3);
    });
    Click(f.Command12);
    Click(f.Command23);
    EXPECT_FALSE(f.Picture14.Visible());
    for (int i = 0; i < f.List1.ListCount(); ++i) listed.push_back(f.List1.List(i));
    EXPECT_LT(static_cast<int>(listed.size()), all);

    driver.OnModalOnce<frmRepDisplay>([&](frmRepDisplay& v) {
      for (int i = 0; i < v.List1.ListCount(); ++i) report.push_back(v.List1.List(i));
      Click(v.Command2);
    });
    f.List1.SetListIndex(0);
    Click(f.Command3);
    Click(f.Command18);
    shown = driver.ShellCalls().back().Target;
    Click(f.Command2);
  });
  m.Picture14.Click();  // the main window is not shown in this test

  // Every listed order is the item's, of the task type, closed within the
  // year; and no such order is missing.
  ASSERT_FALSE(listed.empty());
  const std::vector<std::string> expected = test::Rows(
      qwoc,
      "SELECT WONum & ' : ' & TaskDesc FROM WOC WHERE RoutType = 'EQUIPMENT' AND RoutItem = ? AND"
      " TaskType = ? AND StoredDate(CloseDate) BETWEEN ? AND ? AND (NWOProj = '0' OR"
      " trim(NWOProj) = '') ORDER BY WONum DESC",
      {item, taskType, vb::Variant(vb::Date{vb::Today().serial - 365}), vb::Variant(vb::Today())});
  EXPECT_EQ(listed, expected);

  const std::string number = listed.front().substr(0, listed.front().find(' '));
  ASSERT_GT(report.size(), 40u);
  // No report is selected in a catalogue: the date, a blank line, the values.
  EXPECT_EQ(report[1], " ");
  EXPECT_EQ(report[2], "Work Order #          : " + number);
  EXPECT_EQ(report[13], "Routine Item          : " + item);

  const host_test::XlsxSheet sheet = host_test::TakeShownWorkbook(shown);
  EXPECT_EQ(sheet.cells.at("A1").text, "WO#'");
  EXPECT_EQ(sheet.cells.at("AF1").text, "PROJECT REQUEST");
  const std::string last = std::to_string(listed.size() + 1);
  EXPECT_EQ(sheet.cells.at("A" + last).text, listed.back().substr(0, listed.back().find(' ')));
  // Every value is text, in the first 32 columns (the header row's format
  // reaches to BZ, without values).
  for (const auto& [ref, cell] : sheet.cells) {
    if (cell.text.empty()) continue;
    EXPECT_EQ(cell.type, "s") << ref;
    EXPECT_LE(host::excel::ColumnNumber(ref.substr(0, ref.find_first_of("0123456789"))), 32) << ref;
  }

  program.reset();
  jet::CloseAllCached();
}

}  // namespace
