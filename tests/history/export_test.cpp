// The history list's export, read back from the workbook the desktop is
// given: the 32 headers, every value as text as stored, free texts on one
// line, an order gone since the list was filled left empty and told; the
// refusals and the final failure without a host-log line.
#include <gtest/gtest.h>

#include <filesystem>

#include "history/list_export.h"
#include "history_site.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "support/xlsx_reader.h"
#include "ui/busy.h"

namespace history_test {
namespace {

using test::Add;
using test::WOC;

host_test::XlsxSheet Shown(HistorySite& s) {
  return host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
}

void SetList(frmSelWO& f, const std::vector<std::string>& entries) {
  f.List1.Clear();
  for (const std::string& e : entries) f.List1.AddItem(e);
}

TEST(HistoryExport, WritesTheListedOrdersAsText) {
  HistorySite s;
  Add(s.site, WOC{.WONum = "000123",
                  .DueOn = "03/05/2024",
                  .RoutType = "EQUIPMENT",
                  .RoutItem = "PUMP-1",
                  .WOGenDate = "03/04/2024",
                  .TaskDesc = "=1+1",
                  .WorkInst = "line one\r\nline two\r\nline three",
                  .CloseType = "0",
                  .CloseDate = "03/06/2024",
                  .NWOProj = "0"});
  Add(s.site, WOC{.WONum = "000124",
                  .RoutType = "CONTACT",
                  .TaskDesc = "  padded  ",
                  .EstTime = "0",
                  .CloseType = "1",
                  .NWOProj = "1"});
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  SetList(f, {"000124 : PADDED", "000999 : GONE SINCE", "000123 : =1+1"});
  s.driver.ExpectMsgBox("Export Incomplete");
  f.Command18_Click();
  EXPECT_TRUE(f.List1.Visible());
  EXPECT_EQ(f.Label46.Caption(), "Loading... please wait...");
  // Named after the window, whatever window is active when it is shown.
  EXPECT_TRUE(std::filesystem::path(s.driver.ShellCalls().back().Target)
                  .filename()
                  .string()
                  .starts_with("Work Order History Viewer 20"));
  const host_test::XlsxSheet sheet = Shown(s);

  const history::ExportColumn* columns = history::ExportColumns();
  for (int c = 0; c < history::kExportColumns; ++c) {
    const std::string ref = host::excel::ColumnLetters(c + 1) + "1";
    EXPECT_EQ(sheet.cells.at(ref).text, std::string(columns[c].header).substr(1)) << ref;
    EXPECT_TRUE(sheet.styles.at(static_cast<size_t>(sheet.cells.at(ref).style)).bold);
    EXPECT_EQ(sheet.styles.at(static_cast<size_t>(sheet.cells.at(ref).style)).fillRgb, "FF824EFC");
  }
  EXPECT_EQ(sheet.cells.at("A1").text, "WO#'");
  EXPECT_EQ(sheet.cells.at("AF1").text, "PROJECT REQUEST");
  struct Cell {
    const char* ref;
    const char* text;
  };
  for (const Cell& c :
       {Cell{"A2", "000124"}, Cell{"B2", "CONTACT"}, Cell{"F2", "padded"}, Cell{"M2", "0"},
        Cell{"Z2", "1"}, Cell{"AF2", "1"}, Cell{"A4", "000123"}, Cell{"D4", "03/04/2024"},
        Cell{"E4", "03/05/2024"}, Cell{"F4", "=1+1"}, Cell{"U4", "line one line two line three"},
        Cell{"Z4", "0"}, Cell{"AA4", "03/06/2024"}}) {
    SCOPED_TRACE(c.ref);
    ASSERT_TRUE(sheet.cells.count(c.ref));
    EXPECT_EQ(sheet.cells.at(c.ref).type, "s");
    EXPECT_EQ(sheet.cells.at(c.ref).text, c.text);
  }
  // The order gone since the list was filled: its row stays empty, and the
  // user is told once the workbook is shown.
  EXPECT_FALSE(sheet.cells.count("A3"));
  ASSERT_EQ(s.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(s.driver.MsgBoxes()[0].Prompt,
            "1 of the 3 exported rows is empty: work order 000999 is no longer in the history.");
  EXPECT_EQ(s.driver.MsgBoxes()[0].Buttons, ui::vbOKOnly | ui::vbExclamation);
}

TEST(HistoryExport, RefusesEmptyAndUnwantedLargeExports) {
  HistorySite s;
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  SetList(f, {});
  s.driver.ExpectMsgBox("Nothing to export.");
  f.Command18_Click();
  EXPECT_EQ(s.driver.MsgBoxes().back().Title, "No Information");

  std::vector<std::string> many;
  for (int i = 0; i < 2001; ++i) many.push_back(std::to_string(100000 + i) + " : X");
  SetList(f, many);
  s.driver.ExpectMsgBox("Large Export", ui::vbNo);
  f.Command18_Click();
  EXPECT_EQ(s.driver.MsgBoxes().back().Buttons,
            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
  EXPECT_TRUE(f.List1.Visible());
  EXPECT_TRUE(s.driver.ShellCalls().empty());

  // 2,000 entries export without the question; none of them is in the
  // history, and one message names the first twenty.
  many.pop_back();
  SetList(f, many);
  s.driver.ExpectMsgBox("Export Incomplete");
  f.Command18_Click();
  EXPECT_EQ(s.driver.ShellCalls().size(), 1u);
  Shown(s);
  std::string named;
  for (int i = 0; i < 20; ++i) named += (i ? ", " : "") + std::to_string(100000 + i);
  EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
            "2000 of the 2000 exported rows are empty: work orders " + named +
                " and 1980 others are no longer in the history.");
}

// Cancel while the rows are written, or while the workbook is saved, ends
// the export at once: it is no failure to try again, and it leaves no file
// and says nothing.
TEST(HistoryExport, CancelEndsTheExportWithNoFile) {
  for (const std::string at : {"2 rows written", "Saving the workbook..."}) {
    SCOPED_TRACE(at);
    HistorySite s;
    s.p().RetryLimit = 3;
    Add(s.site, WOC{.WONum = "000123", .CloseType = "0", .NWOProj = "0"});
    Add(s.site, WOC{.WONum = "000124", .CloseType = "0", .NWOProj = "0"});
    frmSelWO& f = s.OpenViewer("EQUIPMENT");
    SetList(f, {"000123 : A", "000124 : B"});
    int cancels = 0;
    s.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
      // One progress: the window's caption gives way to the progress window.
      if (progress && f.Label46.Visible()) {
        EXPECT_EQ(f.Label46.Caption(), "Exporting...");
      }
      const bool cancel = progress && progress->text == at;
      cancels += cancel;
      return cancel;
    });
    f.Command18_Click();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(f.List1.Visible());
    EXPECT_TRUE(s.driver.ShellCalls().empty());
    EXPECT_TRUE(s.driver.MsgBoxes().empty());
    const std::filesystem::path exports = s.site.root() / "exports";
    EXPECT_TRUE(!std::filesystem::exists(exports) || std::filesystem::is_empty(exports));
  }
}

TEST(HistoryExport, WithoutTheSpreadsheetEachAttemptAsksAgainThenPV395) {
  HistorySite s;
  s.p().RetryLimit = 2;
  s.p().Automation().Unregister(host::kExcelProgId);
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  std::vector<std::string> many;
  for (int i = 0; i < 2001; ++i) many.push_back(std::to_string(100000 + i) + " : X");
  SetList(f, many);
  s.driver.ExpectMsgBox("Large Export", ui::vbYes);
  s.driver.ExpectMsgBox("Large Export", ui::vbYes);
  s.driver.ExpectMsgBox("PV395 : Object Creation Error");
  f.Command18_Click();
  EXPECT_EQ(s.driver.MsgBoxes().back().Prompt.rfind("Could not create an Excel object.\r\n(", 0),
            0u);
  EXPECT_TRUE(f.List1.Visible());
  EXPECT_EQ(s.site.HostLogText(), "");
}

}  // namespace
}  // namespace history_test
