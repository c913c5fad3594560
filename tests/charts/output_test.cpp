// What leaves the window: the chart saved as a bitmap or a PNG image (the
// user's clipboard untouched), a cancelled or failing save, and the grid
// exported to a workbook, read back.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "charts_site.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/system.h"
#include "support/xlsx_reader.h"
#include "ui/whole_file.h"

namespace charts_test {
namespace {

using test::Add;

// Six closed orders: 3 for ANNA, 2 for the name with a line break and 1 for 007. The counts
// differ, so a chart by closing user has one fixed order of rows, and the shared January 2005 date
// gives a chart by month a single row.
void AddOrders(ChartsSite& s) {
  // n runs on across the names, so the order numbers go from 100001 to 100006 without a repeat.
  int n = 0;
  for (const auto& [name, count] :
       {std::pair{"ANNA", 3}, std::pair{"LINE\r\nTWO", 2}, std::pair{"007", 1}}) {
    for (int i = 0; i < count; ++i)
      Add(s.site, test::WOC{.WONum = std::to_string(100000 + ++n),
                            .DueOn = "01/05/2005",
                            .CloseType = "0",
                            .CloseDate = "01/05/2005",
                            .ClosedBy = name,
                            .NWOProj = "0"});
  }
}

std::string Head(const std::filesystem::path& file, size_t n) {
  // substr from 0 stops at the end of a short file, so a truncated picture fails the comparison
  // instead of throwing.
  return test::ReadFile(file).substr(0, n);
}

TEST(ChartOutput, TheChartSavesAsABitmapOrAPngWithoutTheClipboard) {
  ChartsSite s;
  AddOrders(s);
  const auto bmp = s.site.root() / "chart.bmp";
  const auto png = s.site.root() / "chart.PNG";
  s.WithCharts([&](frmCharts& f) {
    // A known text goes in before the first save; the check at the end fails if one of the saves
    // went through the clipboard.
    s.driver.ClipboardSetText("the user's own copy");
    // Cancelled: the name is still "*.bmp".
    s.driver.ExpectFileDialog(std::nullopt);
    ui::testing::Click(f.cmdClip);
    const ui::DialogCall& dialog = s.driver.Dialogs().back();
    EXPECT_EQ(dialog.Kind, ui::DialogKind::Save);
    EXPECT_EQ(dialog.FileName, "*.bmp");
    EXPECT_EQ(dialog.InitDir, host::ExportFolder(&s.p().Profile()).string());
    EXPECT_EQ(dialog.DialogTitle, "Select location and filename to save Graph");
    EXPECT_TRUE(s.driver.SavedPictures().empty());
    EXPECT_TRUE(s.driver.MsgBoxes().empty());

    s.driver.ExpectFileDialog(bmp.string());
    s.driver.ExpectMsgBox("Graph has been successfully saved.");
    ui::testing::Click(f.cmdClip);
    EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Success");
    EXPECT_EQ(Head(bmp, 2), "BM");

    s.p().Get<core::Settings>().QuietMode = true;
    s.Generate(f, 23);  // a pie
    s.driver.ExpectFileDialog(png.string());
    ui::testing::Click(f.cmdClip);
    // The PNG signature is eight bytes, 0x89 P N G CR LF 0x1A LF, with no zero byte, so the
    // literal compares in full. The extension is in upper case and must still select the format.
    EXPECT_EQ(Head(png, 8), "\x89PNG\r\n\x1a\n");
    // The cancelled dialog saved no picture, so three clicks make two.
    EXPECT_EQ(s.driver.SavedPictures().size(), 2u);
    EXPECT_EQ(s.driver.ClipboardGetText(), "the user's own copy");
  });
}

TEST(ChartOutput, AFailedSaveIsReportedOnceAndLogged) {
  ChartsSite s;
  AddOrders(s);
  // A limit above one lets a repeated report show up in the count of message boxes below.
  s.p().RetryLimit = 5;
  s.WithCharts([&](frmCharts& f) {
    s.driver.ExpectFileDialog((s.site.root() / "none" / "chart.bmp").string());
    s.driver.ExpectMsgBox("PV265 : File Error");
    ui::testing::Click(f.cmdClip);
    const ui::MsgBoxCall& box = s.driver.MsgBoxes().back();
    // rfind with position 0 tests for a prefix; the reason that follows the bracket is left open.
    EXPECT_EQ(box.Prompt.rfind("Could not save chart to a file.\r\n(", 0), 0u);
    EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(s.driver.MsgBoxes().size(), 1u);

    // A disk that cannot hold the picture: the old one stays, and the
    // message names the file and why.
    const auto old = std::filesystem::canonical(s.site.root()) / "old.bmp";
    // canonical fails on a path that does not exist, so the root is resolved first and the name
    // appended; the file itself is created here.
    test::WriteFile(old, "the old picture");
    ui::WholeFile::FailWritesAfter(10, ENOSPC);
    s.driver.ExpectFileDialog(old.string());
    s.driver.ExpectMsgBox("PV265 : File Error");
    ui::testing::Click(f.cmdClip);
    // The failure is set on the class, not on one object, so it would reach later saves if it were
    // not switched off here.
    ui::WholeFile::FailWritesAfter(0, 0);
    EXPECT_NE(s.driver.MsgBoxes().back().Prompt.find("Cannot save \"" + old.string() +
                                                     "\": there is not enough space on the disk."),
              std::string::npos)
        << s.driver.MsgBoxes().back().Prompt;
    EXPECT_EQ(test::ReadFile(old), "the old picture");
  });
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV265 : File Error"), std::string::npos);
}

// Numbers go in as numbers and texts as texts, a line break as a blank.
TEST(ChartOutput, TheGridExportsToAWorkbook) {
  ChartsSite s;
  AddOrders(s);
  s.WithCharts([&](frmCharts& f) {
    s.Generate(f, 5);
    ASSERT_EQ(GridRows(f), (Strings{"ANNA|3", "LINE\r\nTWO|2", "007|1"}));
    ui::testing::Click(f.Command3);
    ASSERT_EQ(s.driver.ShellCalls().size(), 1u);
    // Named after the window.
    EXPECT_TRUE(std::filesystem::path(s.driver.ShellCalls().back().Target)
                    .filename()
                    .string()
                    .starts_with("Performance Charts 20"));
    host_test::XlsxSheet sheet = host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
    // The lambda holds sheet by reference, so once the second export is assigned to sheet the same
    // calls read the new workbook.
    const auto cell = [&](const char* ref) { return sheet.cells[ref]; };
    EXPECT_EQ(cell("A1").text, "ANNA");
    EXPECT_NE(cell("A1").type, "n");
    EXPECT_EQ(cell("B1").text, "3");
    EXPECT_EQ(cell("B1").type, "n");
    EXPECT_EQ(cell("A2").text, "LINE TWO");
    EXPECT_EQ(cell("A3").text, "007");  // a code keeps its zeros
    EXPECT_EQ(cell("A3").type, "s");

    s.Generate(f, 40);
    ui::testing::Click(f.Command3);
    sheet = host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
    EXPECT_EQ(cell("A1").text, "2005-01");
    // A percentage keeps its sign in the cell and therefore goes in as text, unlike the plain
    // count in B1 of the first workbook.
    EXPECT_EQ(cell("B1").text, "100%");
    EXPECT_NE(cell("B1").type, "n");

    // Without the spreadsheet: the report only, nothing in the host log.
    s.p().Automation().Unregister(host::kExcelProgId);
    s.driver.ExpectMsgBox("PV295 : Object Creation Error");
    ui::testing::Click(f.Command3);
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt.rfind("Could not create an Excel object.\r\n(", 0),
              0u);
  });
  EXPECT_EQ(s.site.HostLogText().find("PV295"), std::string::npos);
}

}  // namespace
}  // namespace charts_test
