// The spreadsheet stand-in: values as the program writes them, formats,
// widths, pictures and sheets, read back from the written .xlsx file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "common/error_of.h"
#include "common/file_size_limit.h"
#include "host/excel.h"
#include "host/shell.h"
#include "jet/database.h"
#include "host_fixtures.h"
#include "support/xlsx_reader.h"
#include "ui/form.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"
#include "vb/error.h"

namespace {

using host::excel::Application;
using host_test::XlsxSheet;

// The red part is in the lowest byte, so Rgb(130, 78, 252) is 130 + 19968 + 16515072 = 16535170.
// The file holds the same colour the other way round, red first.
long Rgb(int r, int g, int b) {
  return r + 256L * g + 65536L * b;
}

TEST(HostExcel, ValuesFollowTheSpreadsheetsAssignmentRules) {
  host_test::TempDir dir;
  Application app(nullptr, "dd/MM/yyyy");
  app.AddWorkbook();
  struct Case {
    vb::Variant in;
    const char* type;  // as written to the file
    std::string text;
    std::string format = "";  // the number format the value gave the cell
  };
  // The place in this list is the row: entry i is written to column A, row i + 1. The read-back
  // checks after the loops name rows 1, 3 and 5 outright, so a case put in before those moves
  // them.
  const std::vector<Case> cases = {
      {vb::Variant("'000123"), "s", "000123"},  // apostrophe: kept as text
      {vb::Variant("'03/04/2024"), "s", "03/04/2024"},
      {vb::Variant("123"), "n", "123"},  // a number text becomes the number
      {vb::Variant(" -1.5e2 "), "n", "-150"},
      // A code padded with zeros stays text; a number with one zero before
      // its point, or grouped thousands, is a number.
      {vb::Variant("005184"), "s", "005184"},
      {vb::Variant("0042"), "s", "0042"},
      {vb::Variant("00.5"), "s", "00.5"},
      {vb::Variant("-0042"), "s", "-0042"},
      {vb::Variant("0,123"), "s", "0,123"},
      {vb::Variant("0"), "n", "0"},
      {vb::Variant("0.5"), "n", "0.5"},
      {vb::Variant("-0.25"), "n", "-0.25"},
      {vb::Variant(".5"), "n", "0.5"},
      {vb::Variant("1,440.00"), "n", "1440", "#,##0.00"},
      {vb::Variant("12,345,678"), "n", "12345678", "#,##0"},
      {vb::Variant("1,44"), "s", "1,44"},  // not thousands
      {vb::Variant("1234,567"), "s", "1234,567"},
      {vb::Variant(12.5), "n", "12.5"},
      {vb::Variant(7), "n", "7"},
      {vb::Variant("12 AB"), "s", "12 AB"},
      {vb::Variant("line one line two"), "s", "line one line two"},
      {vb::Variant("Gr\xC3\xB6\xC3\x9F"
                   "e & <Ma\xC3\x9F>"),
       "s",
       "Gr\xC3\xB6\xC3\x9F"
       "e & <Ma\xC3\x9F>"},
      {vb::Variant(true), "b", "1"},
      {vb::Variant("=1+1"), "s", "=1+1"},                                    // never a formula
      {vb::Variant("Caf\xE9 \x80"), "s", "Caf\xC3\xA9 \xE2\x82\xAC"},        // stored Windows text
      {vb::Variant(std::string(40000, 'x')), "s", std::string(32767, 'x')},  // a cell's longest
  };
  for (size_t i = 0; i < cases.size(); ++i)
    app.Cells(static_cast<long>(i) + 1, 1).SetValue(cases[i].in);
  // The date goes to column B, apart from the cases, because its number format comes from the
  // pattern given to the Application and not from the value's own text.
  app.Cells(1, 2).SetValue(vb::Variant(vb::DateSerial(2024, 3, 4)));

  // Read back before saving, as the program would.
  EXPECT_EQ(app.Cells(1, 1).Value(), vb::Variant("000123"));
  // The text "123" was assigned, but the cell already holds a number before anything is saved.
  EXPECT_EQ(app.Cells(3, 1).Value(), vb::Variant(123.0));
  EXPECT_EQ(app.Cells(5, 1).Value(), vb::Variant("005184"));
  EXPECT_TRUE(app.Cells(1, 2).Value().isDate());
  // Row 99 lies below all the cases; reading a cell nobody wrote gives Empty and no error.
  EXPECT_TRUE(app.Cells(99, 9).Value().isEmpty());

  std::string file = (dir / "values.xlsx").string();
  app.ActiveWorkbook().SaveAs(file);
  XlsxSheet sheet = host_test::ReadXlsxSheet(file);
  for (size_t i = 0; i < cases.size(); ++i) {
    // Cut to 40 characters, as the last case would otherwise put 32767 of them in each failure
    // message.
    SCOPED_TRACE(cases[i].text.substr(0, 40));
    const host_test::XlsxCell& cell = sheet.cells.at("A" + std::to_string(i + 1));
    EXPECT_EQ(cell.type, cases[i].type);
    EXPECT_EQ(cell.text, cases[i].text);
    // A cell holds an index into the sheet's style table, so its format is looked up there. Cases
    // that name no format expect the empty string.
    EXPECT_EQ(sheet.styles.at(static_cast<size_t>(cell.style)).numberFormat, cases[i].format);
  }
  const host_test::XlsxCell& date = sheet.cells.at("B1");
  EXPECT_EQ(date.text, "45355");  // serial day of 4 March 2024
  // The month letters are written in lower case, though the pattern given was "dd/MM/yyyy".
  EXPECT_EQ(sheet.styles.at(static_cast<size_t>(date.style)).numberFormat, "dd/mm/yyyy");
}

TEST(HostExcel, FormatsWidthsAndAddresses) {
  host_test::TempDir dir;
  Application app(nullptr, "M/d/yyyy");
  auto& sheet = app.AddWorkbook().ActiveSheet();
  // One leading apostrophe marks the value as text and is dropped; the closing one belongs to the
  // text, so the cell reads WO#' below.
  sheet.Cells(1, 1).SetValue(vb::Variant("'WO#'"));
  sheet.Cells(1, 2).SetValue(vb::Variant("'A FAIRLY LONG HEADER TEXT"));
  sheet.Cells(2, 2).SetValue(vb::Variant(3.14159));
  sheet.Cells(2, 2).SetNumberFormat("0.00");
  // BZ is column 78, far beyond the two headers. BZ1 never gets a value, yet it is looked up in
  // the file below, so a cell with nothing but formatting must be written too.
  sheet.GetRange("A1:BZ1").Font().SetBold(true);
  sheet.GetRange("A1:BZ1").Interior().SetColor(Rgb(130, 78, 252));
  sheet.Columns("C:C").SetColumnWidth(90);
  // The loop stops at column 2, which leaves the width just set on column C as it is.
  for (long c = 1; c <= 2; ++c) sheet.Columns(c).AutoFit();
  // This comes after the bold, the fill and the number format. The checks below still expect all
  // three, so it may not reset them. The corners are given in lower case, as addresses are read
  // without regard to case.
  sheet.GetRange("a1", "b2").AutoFormat(0);
  sheet.GetRange("A3:G3").SetHorizontalAlignment(3);
  sheet.GetRange("A3:G3").SetVerticalAlignment(2);
  sheet.GetRange("A3:G3").SetBordersWeight(3);
  sheet.Rows(3).SetRowHeight(25);

  // Column 20 is T. A whole column or row gives an address with no row or column part.
  EXPECT_EQ(sheet.Columns(20).AddressLocal(), "$T:$T");
  EXPECT_EQ(sheet.Cells(2, 3).AddressLocal(), "$C$2");
  EXPECT_EQ(sheet.GetRange("a1:bz1").AddressLocal(), "$A$1:$BZ$1");
  // The corners are given bottom right first, B4 and then A1; the address still starts at the top
  // left.
  EXPECT_EQ(sheet.GetRange(sheet.Cells(4, 2), sheet.Cells(1, 1)).AddressLocal(), "$A$1:$B$4");
  EXPECT_EQ(sheet.Rows(2).AddressLocal(), "$2:$2");

  std::string file = (dir / "formats.xlsx").string();
  app.ActiveWorkbook().SaveAs(file);
  XlsxSheet read = host_test::ReadXlsxSheet(file);
  for (const char* ref : {"A1", "B1", "BZ1"}) {
    SCOPED_TRACE(ref);
    const host_test::XlsxStyle& st = read.styles.at(static_cast<size_t>(read.cells.at(ref).style));
    EXPECT_TRUE(st.bold);
    // Opaque alpha first, then red, green and blue: 130 is 82, 78 is 4E and 252 is FC in
    // hexadecimal.
    EXPECT_EQ(st.fillRgb, "FF824EFC");
  }
  EXPECT_EQ(read.cells.at("A1").text, "WO#'");
  EXPECT_FALSE(read.styles.at(static_cast<size_t>(read.cells.at("B2").style)).bold);
  EXPECT_EQ(read.styles.at(static_cast<size_t>(read.cells.at("B2").style)).numberFormat, "0.00");
  // The width in the file is about 0.7 more than the 90 that was set.
  EXPECT_NEAR(read.columnWidths.at(3), 90.7, 0.1);
  // The header has 25 characters without its apostrophe, so a fitted column must be wider than
  // that.
  EXPECT_GT(read.columnWidths.at(2), 25.0);  // fitted to the long header
  EXPECT_LT(read.columnWidths.at(1), read.columnWidths.at(2));
}

TEST(HostExcel, SheetsPicturesAndFailures) {
  host_test::TempDir dir;
  // A 1x1 PNG.
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
      0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length is passed because the ninth byte is zero; a string built from the pointer alone
  // would end there.
  host_test::WriteFile(dir / "logo.png",
                       std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));

  Application app(nullptr, "M/d/yyyy");
  auto& book = app.AddWorkbook();
  book.ActiveSheet().InsertPicture(2, 2, (dir / "logo.png").string());
  auto& second = book.AddWorksheet();
  second.SetName("Chart Data");
  second.Cells(1, 1).SetValue(vb::Variant("'second"));
  // Addresses are compared, so a lookup must give the very sheet that AddWorksheet returned and
  // not a copy. By name, upper and lower case count as the same.
  EXPECT_EQ(&book.Worksheets(2), &second);
  EXPECT_EQ(&book.Worksheets("chart data"), &second);

  std::string file = (dir / "sheets.xlsx").string();
  book.SaveAs(file);
  EXPECT_EQ(book.FullName(), file);
  std::vector<std::string> names = host_test::ZipEntryNames(file);
  EXPECT_NE(std::find(names.begin(), names.end(), "xl/media/image1.png"), names.end());
  EXPECT_EQ(host_test::ReadXlsxSheet(file, 2).cells.at("A1").text, "second");

  // Rows and columns count from 1, so 0 is refused, as is one column past the last.
  EXPECT_EQ(ErrorOf([&] { app.Cells(0, 1); }), 1004);
  EXPECT_EQ(ErrorOf([&] { app.Cells(1, host::excel::kMaxColumns + 1); }), 1004);
  EXPECT_EQ(ErrorOf([&] { app.ActiveSheet().GetRange("A1:"); }), 1004);
  // The book has two sheets. A sheet that is not there raises the subscript error, unlike the 1004
  // of the other failures here.
  EXPECT_EQ(ErrorOf([&] { book.Worksheets(3); }), vb::kErrSubscript);
  EXPECT_EQ(ErrorOf([&] { second.SetName("bad/name"); }), 1004);
  EXPECT_EQ(ErrorOf([&] { app.Cells(1, 1).SetHorizontalAlignment(99); }), 1004);
  EXPECT_EQ(ErrorOf([&] { second.InsertPicture(1, 1, (dir / "none.png").string()); }), 1004);
  // Saving does not create missing folders.
  EXPECT_EQ(ErrorOf([&] { book.SaveAs((dir / "no" / "such" / "x.xlsx").string()); }), 1004);
}

// A workbook the disk cannot hold whole leaves the file there as it was,
// and the error names the file and why; a whole one keeps the replaced
// file's mode.
TEST(HostExcel, AWorkbookIsSavedWholeOrNotAtAll) {
  host_test::TempDir dir;
  Application app(nullptr, "M/d/yyyy");
  auto& book = app.AddWorkbook();
  // The multiplication scatters the numbers: row 1 gets 7919, row 2 gets 15838 - 10007 = 5831, and
  // no two rows share one. The 8000 different texts keep the file well above the 4 KB limit set
  // below.
  for (long r = 1; r <= 2000; ++r) {
    for (long c = 1; c <= 4; ++c)
      app.Cells(r, c).SetValue(
          vb::Variant("'row " + std::to_string(r * 7919 % 10007) + " " + std::to_string(c)));
  }
  // Links in the temporary path are resolved first, since the error message is compared with this
  // path letter for letter.
  const std::string file = (std::filesystem::canonical(dir.path()) / "book.xlsx").string();
  host_test::WriteFile(file, "the old workbook");
  ::chmod(file.c_str(), 0640);
  std::string description;
  {
    // The limit lasts for this block, so the later save of the same book runs without it. The old
    // workbook is written before it starts.
    test_files::FileSizeLimit full(4 * 1024);
    try {
      book.SaveAs(file);
    } catch (const vb::Error& e) {
      description = e.description();
    }
  }
  EXPECT_EQ(description,
            "Cannot save \"" + file + "\": the file is larger than may be written there.");
  // Compared inside EXPECT_TRUE so that a failure does not print a whole file.
  EXPECT_TRUE(host_test::ReadFile(file) == "the old workbook");
  // One entry in the folder means that the failed save left no partial file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  // The same book is saved again: a failed save must leave its contents whole and ready for
  // another try.
  book.SaveAs(file);
  EXPECT_EQ(host_test::ReadXlsxSheet(file).cells.at("A1").text, "row 7919 1");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions, which must be those set by chmod
  // above.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Shown workbooks are saved in the export folder under the name of what
// they hold, and stay there; the user is told where when no program opens
// them.
TEST(HostExcel, VisibleSavesTheWorkbookInTheExportFolderAndOpensIt) {
  host_test::TempDir dir;
  const std::filesystem::path exports = dir / "exports";
  ui::HeadlessDriver driver;
  ui::Form window(driver, "frmTaskMgr");
  window.SetCaption("Task Manager: All Tasks");
  window.Show();
  int status = 0;
  std::vector<std::vector<std::string>> calls;
  // The lambda stands in for running a program: it records the command and returns the exit
  // status. It reads status by reference, so changing that variable later makes the next opening
  // fail.
  auto shell = std::make_shared<host::Shell>([&](const std::vector<std::string>& argv) {
    calls.push_back(argv);
    return status;
  });
  // Each call makes its own Application, which is gone when the call returns; the files are
  // examined after that. The test never creates the export folder, so showing must do it.
  auto show = [&] {
    Application app(shell, "M/d/yyyy", {exports.string(), &driver});
    app.AddWorkbook();
    app.Cells(1, 1).SetValue(vb::Variant("'shown"));
    app.SetVisible(true);
    app.SetVisible(true);  // already shown: nothing more
  };

  show();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0][0], "xdg-open");
  const std::filesystem::path opened = calls[0][1];
  EXPECT_EQ(opened.parent_path(), exports);
  // The file name is the caption without its colon, followed by text that starts with 20.
  EXPECT_EQ(opened.filename().string().rfind("Task Manager All Tasks 20", 0), 0u) << opened;
  EXPECT_EQ(opened.extension(), ".xlsx");
  EXPECT_EQ(host_test::ReadXlsxSheet(opened.string()).cells.at("A1").text, "shown");
  EXPECT_TRUE(driver.MsgBoxes().empty());

  // No program opens it: the file stays, and the message says where.
  status = 3;
  // Announced beforehand, because the box comes up while show() is still running.
  driver.ExpectMsgBox("Workbook Saved");
  show();
  ASSERT_EQ(calls.size(), 2u);
  const std::string kept = calls[1][1];
  // The second workbook has the same caption but must get a name of its own, so that the first is
  // not overwritten.
  EXPECT_NE(kept, opened.string());
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_TRUE(std::filesystem::exists(opened));
  ASSERT_EQ(driver.MsgBoxes().size(), 1u);
  const ui::MsgBoxCall& told = driver.MsgBoxes()[0];
  EXPECT_EQ(told.Title, "Workbook Saved");
  EXPECT_EQ(told.Prompt, "The workbook is saved as:\r\n" + kept +
                             "\r\n\r\nNo program on this computer opens workbooks (.xlsx "
                             "files). Open the file with a spreadsheet program, or copy it to a "
                             "computer that has one.");

  // With nobody to tell, it is an error that names the file.
  Application headless(nullptr, "M/d/yyyy", {exports.string(), nullptr});
  headless.AddWorkbook();
  EXPECT_EQ(ErrorOf([&] { headless.SetVisible(true); }), 1004);
  // Two files from show() and one from the headless Application: its workbook was saved before the
  // error was raised.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(exports),
                          std::filesystem::directory_iterator()),
            3);
  // Without AddWorkbook there is no sheet for Cells to refer to, which is error 1004.
  Application empty(nullptr, "M/d/yyyy");
  EXPECT_EQ(ErrorOf([&] { empty.Cells(1, 1); }), 1004);
}

// Showing a workbook tells of texts cut to what a cell holds, naming the
// cells, and opens it; a Cancel that came once the workbook was read back
// whole is told that it came too late, and the workbook is not opened.
TEST(HostExcel, ShowingTellsOfCutTextsAndOfACancelThatCameTooLate) {
  host_test::TempDir dir;
  const std::filesystem::path exports = dir / "exports";
  ui::HeadlessDriver driver;
  std::vector<std::string> opened;
  auto shell = std::make_shared<host::Shell>([&](const std::vector<std::string>& argv) {
    opened.push_back(argv[1]);
    return 0;
  });
  {
    Application app(shell, "M/d/yyyy", {exports.string(), &driver});
    app.AddWorkbook();
    app.Cells(1, 1).SetValue(vb::Variant("'" + std::string(40000, 'a')));
    std::string accents;
    // Each of these characters takes two bytes, 66000 in all. The limit counts characters, so the
    // cell keeps 32767 of them, which is 65534 bytes.
    for (int i = 0; i < 33000; ++i) accents += "\xC3\xA9";
    app.Cells(3, 3).SetValue(vb::Variant("'" + accents));
    // Exactly at the limit once the apostrophe is dropped: nothing is cut, so the message counts
    // two cells and not three.
    app.Cells(4, 1).SetValue(vb::Variant("'" + std::string(32767, 'b')));
    driver.ExpectMsgBox("Workbook Saved");
    app.SetVisible(true);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(driver.MsgBoxes().size(), 1u);
    EXPECT_EQ(driver.MsgBoxes()[0].Prompt,
              "The workbook is saved as:\r\n" + opened[0] +
                  "\r\n\r\n2 of its cells hold a text longer than the 32,767 characters a cell "
                  "can hold, cut there: 'Sheet1'!A1, 'Sheet1'!C3.");
    const host_test::XlsxSheet sheet = host_test::ReadXlsxSheet(opened[0]);
    EXPECT_EQ(sheet.cells.at("A1").text, std::string(32767, 'a'));
    EXPECT_EQ(sheet.cells.at("C3").text, accents.substr(0, 2 * 32767));
    EXPECT_EQ(sheet.cells.at("A4").text.size(), 32767u);
  }

  // The Cancel comes as the file is put in place.
  std::mutex mutex;
  std::condition_variable changed;
  // Both flags are guarded by the mutex. reached says that the save has come to its commit; seen
  // says that a tick has noticed this and answered with the Cancel.
  bool reached = false, seen = false;
  host::excel::SetSaveHookForTests([&](host::excel::SaveStage stage) {
    if (stage != host::excel::SaveStage::Committing) return;
    std::unique_lock<std::mutex> lock(mutex);
    reached = true;
    // The save is held here until the Cancel has been given, which fixes the order without any
    // sleeping. Waiting releases the mutex, so the tick can take it; the tick must run on another
    // thread than this hook, or the wait would never end.
    changed.wait(lock, [&] { return seen; });
  });
  {
    // Returning false is the Cancel. Ticks before the commit find reached false and let the work
    // go on; the first one after it sets seen, wakes the hook and returns false.
    jet::StatementTicks tick([&] {
      std::lock_guard<std::mutex> lock(mutex);
      seen = reached;
      changed.notify_all();
      return !reached;
    });
    Application app(shell, "M/d/yyyy", {exports.string(), &driver});
    app.AddWorkbook();
    app.Cells(1, 1).SetValue(vb::Variant("'kept"));
    driver.ExpectMsgBox("Workbook Saved");
    app.SetVisible(true);
  }
  // The hook refers to local variables of this test, so it must be removed before they go out of
  // scope.
  host::excel::SetSaveHookForTests({});
  // Still the one from the first half: the second workbook was saved but not opened.
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(driver.MsgBoxes().size(), 2u);
  const std::string& told = driver.MsgBoxes()[1].Prompt;
  const std::string saying = "The workbook was already saved when the Cancel came. It is saved as:\r\n";
  // An ASSERT, because the next line takes everything after this sentence as the path of the file.
  ASSERT_EQ(told.rfind(saying, 0), 0u) << told;
  EXPECT_EQ(host_test::ReadXlsxSheet(told.substr(saying.size())).cells.at("A1").text, "kept");
}

}  // namespace
