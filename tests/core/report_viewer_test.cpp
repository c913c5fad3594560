// The report viewer: copy to the clipboard, export of its lines to a
// workbook (read back from the file the desktop is given), the zoom of a
// line, the print hook and the layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/frmDataZoom.h"
#include "core/frmRepDisplay.h"
#include "host/addins.h"
#include "host/automation.h"
#include "support/site.h"
#include "support/xlsx_reader.h"
#include "ui/busy.h"

namespace {

struct Viewer : test::ProgramFixture {
  frmRepDisplay& Fill(const std::vector<std::string>& lines) {
    frmRepDisplay& v = p().Form<frmRepDisplay>();
    v.List1.Clear();
    for (const std::string& l : lines) v.List1.AddItem(l);
    return v;
  }
  host_test::XlsxSheet Shown() {
    return host_test::TakeShownWorkbook(driver.ShellCalls().back().Target);
  }
};

TEST(ReportViewer, CopiesTheWholeReportOrTheSelectedLine) {
  Viewer f;
  frmRepDisplay& v = f.Fill({"Work Order #          : 000123", " ", "Closed by             : ADA"});
  f.driver.ExpectMsgBox("Do you want to copy the entire report?", ui::vbYes);
  f.driver.ExpectMsgBox("Information has been copied to your clipboard.");
  v.Command3_Click();
  EXPECT_EQ(f.driver.ClipboardGetText(),
            "Work Order #          : 000123\r\n \r\nClosed by             : ADA\r\n");
  EXPECT_EQ(f.driver.MsgBoxes().front().Title, "Copy to Clipboard");

  // No with no line selected: an empty text, and still the success notice.
  f.driver.ExpectMsgBox("Do you want to copy the entire report?", ui::vbNo);
  f.driver.ExpectMsgBox("Success");
  v.Command3_Click();
  EXPECT_EQ(f.driver.ClipboardGetText(), "");

  v.List1.SetListIndex(2);
  f.driver.ExpectMsgBox("Do you want to copy the entire report?", ui::vbNo);
  f.driver.ExpectMsgBox("Success");
  v.Command3_Click();
  EXPECT_EQ(f.driver.ClipboardGetText(), "Closed by             : ADA");

  f.driver.ExpectMsgBox("Do you want to copy the entire report?", ui::vbCancel);
  v.Command3_Click();
  EXPECT_EQ(f.driver.ClipboardGetText(), "Closed by             : ADA");
}

TEST(ReportViewer, ExportsEachLineAsTextIntoColumnA) {
  Viewer f;
  frmRepDisplay& v = f.Fill({"   Closed On             : 03/04/2024", "000123", "=1+1", ""});
  v.ReportName = "[85] Activity History by user";
  v.Command1_Click();
  EXPECT_TRUE(v.List1.Visible());
  EXPECT_EQ(v.Label2.Caption(), "75%");
  // Named after the report, or the window for lines of no report.
  EXPECT_TRUE(std::filesystem::path(f.driver.ShellCalls().back().Target)
                  .filename()
                  .string()
                  .starts_with("[85] Activity History by user 20"));
  const host_test::XlsxSheet sheet = f.Shown();
  const char* expected[] = {"Closed On             : 03/04/2024", "000123", "=1+1"};
  for (int row = 1; row <= 3; ++row) {
    const host_test::XlsxCell& cell = sheet.cells.at("A" + std::to_string(row));
    EXPECT_EQ(cell.type, "s") << row;
    EXPECT_EQ(cell.text, expected[row - 1]);
  }
  EXPECT_NEAR(sheet.columnWidths.at(1), 90, 1);  // the file adds its padding

  // Where no program opens the workbook, the message saying where it is
  // saved stands over the report, not over the export's progress.
  f.driver.SetShellResult(false);
  bool told = false;
  f.driver.OnMsgBox([&](const ui::MsgBoxCall& box) -> std::optional<int> {
    if (box.Title != "Workbook Saved") return std::nullopt;
    told = true;
    EXPECT_TRUE(v.List1.Visible());
    EXPECT_FALSE(v.Label2.Visible());
    return ui::vbOK;
  });
  v.ReportName.clear();
  v.Command1_Click();
  EXPECT_TRUE(told);
  EXPECT_TRUE(std::filesystem::path(f.driver.ShellCalls().back().Target)
                  .filename()
                  .string()
                  .starts_with("Report Viewer 20"));
  f.Shown();
}

// Cancel while the lines are written, or while the workbook is saved, ends
// the export with nothing shown and no file, and the report back in view.
TEST(ReportViewer, CancelledExportLeavesNoFileAndShowsNothing) {
  for (const std::string at : {"2 rows written", "Saving the workbook..."}) {
    SCOPED_TRACE(at);
    Viewer f;
    frmRepDisplay& v = f.Fill({"one", "two", "three"});
    bool seen = false;
    f.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
      if (!progress) return false;
      EXPECT_EQ(progress->title, "Exporting to Excel");
      // One progress: the percentage gives way to the progress window, the
      // notice stays in the list's place while the lines are written.
      EXPECT_FALSE(v.Label2.Visible()) << progress->text;
      if (progress->text == "2 rows written") {
        EXPECT_TRUE(v.Label1.Visible());
      }
      seen = seen || progress->text == at;
      return progress->text == at;
    });
    v.Command1_Click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(v.List1.Visible());
    EXPECT_FALSE(v.Label2.Visible());
    EXPECT_TRUE(f.driver.ShellCalls().empty());
    EXPECT_TRUE(f.driver.MsgBoxes().empty());
    const std::filesystem::path exports = f.site.root() / "exports";
    EXPECT_TRUE(!std::filesystem::exists(exports) || std::filesystem::is_empty(exports));
  }
}

// The progress window's words only move forward: the rows written, the
// save, the workbook let go; never back to the rows while the desktop
// opens the saved file.
TEST(ReportViewer, TheExportsProgressOnlyMovesForward) {
  Viewer f;
  frmRepDisplay& v = f.Fill({"one", "two", "three"});
  std::vector<std::string> words;
  f.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
    if (progress && (words.empty() || words.back() != progress->text))
      words.push_back(progress->text);
    return false;
  });
  v.Command1_Click();
  f.Shown();
  EXPECT_EQ(words, (std::vector<std::string>{"Writing the workbook...", "1 row written",
                                             "2 rows written", "3 rows written",
                                             "Saving the workbook...", "Closing the workbook..."}));
}

TEST(ReportViewer, AnExportWithoutTheSpreadsheetReportsPV208) {
  Viewer f;
  f.p().RetryLimit = 3;
  f.p().Automation().Unregister(host::kExcelProgId);
  frmRepDisplay& v = f.Fill({"a line"});
  f.driver.ExpectMsgBox("PV208 : Object Failure");
  v.Command1_Click();
  EXPECT_TRUE(v.List1.Visible());
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt.rfind(
                "An instance of excel could not be started properly.\r\n(", 0),
            0u);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV208 : Object Failure"), std::string::npos);
  EXPECT_TRUE(f.driver.ShellCalls().empty());
}

TEST(ReportViewer, ZoomsALinePrintsThroughItsHookAndLaysItselfOut) {
  Viewer f;
  frmRepDisplay& v = f.Fill({"one", "two"});
  v.List1.SetListIndex(1);
  std::string zoomed;
  f.driver.OnModalOnce<frmDataZoom>([&](frmDataZoom& z) {
    zoomed = z.Text1.Text();
    z.cmdCancel_Click();
  });
  v.List1_DblClick();
  EXPECT_EQ(zoomed, "two");

  int printed = 0;
  f.p().Get<core::ReportViewerHooks>().printReport = [&](frmRepDisplay& r) {
    printed += r.List1.ListCount();
  };
  v.Command8.Click();
  EXPECT_EQ(printed, 2);

  v.Move(0, 0, 15000, 10000);
  EXPECT_EQ(v.List1.Width(), 15000 - 350);
  EXPECT_EQ(v.Command2.Left(), 15000 - 780);
  EXPECT_EQ(v.Command3.Top(), 10000 - 1050);
  EXPECT_EQ(v.List1.Height(), v.Command3.Top() - v.List1.Top() - 50);
  EXPECT_EQ(v.Label2.Top(), 5000);
  EXPECT_EQ(v.Label1.Top(), 5000 - 480);
  EXPECT_EQ(v.Picture1.Left(), 15000 - 2700);
}

}  // namespace
