// Long sheets in the spreadsheet stand-in: rows that leave memory while a
// sheet is written, tables continued on further sheets, and workbooks the
// disk cannot hold. The limits are made small, so that a few dozen rows go
// the way a million would.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/small_disk.h"
#include "host/excel.h"
#include "host_fixtures.h"
#include "support/sheet_limits.h"
#include "support/xlsx_reader.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"

namespace {

namespace fs = std::filesystem;
using host::excel::Application;
using host::excel::Limits;
using host_test::EnvVar;
using host_test::SheetLimits;
using host_test::XlsxSheet;

constexpr long kHeadingFill = 130 + 256L * 78 + 65536L * 252;

// What the exporters do to a sheet: headings first, then rows of texts,
// numbers, dates, Booleans and a long text, one column filled from the
// bottom up, a column's format set and a cell rewritten after the rows,
// widths fitted and the headings styled last. Answers what the program
// reads back on the way.
std::vector<vb::Variant> Export(Application& app) {
  app.AddWorkbook();
  for (long c = 1; c <= 4; ++c)
    app.Cells(1, c).SetValue(vb::Variant("'Heading " + std::to_string(c)));
  for (long r = 2; r <= 60; ++r) {
    app.Cells(r, 1).SetValue(
        vb::Variant("'" + std::string(static_cast<size_t>(r % 7), '0') + "42"));
    app.Cells(r, 2).SetValue(vb::Variant(r * 1.25));
    if (r % 5 == 0)
      app.Cells(r, 3).SetValue(vb::Variant(vb::DateSerial(2024, 3, static_cast<int>(r % 28) + 1)));
    if (r % 9 == 0) app.Cells(r, 3).SetValue(vb::Variant(r % 2 == 0));
    if (r == 33)
      app.Cells(r, 3).SetValue(
          vb::Variant("'a text much longer than the others\nand a second line"));
  }
  for (long r = 60; r >= 2; --r)
    app.Cells(r, 4).SetValue(vb::Variant("1,234." + std::to_string(r % 10) + "0"));
  host::excel::Worksheet& sheet = app.ActiveSheet();
  sheet.Columns(2).SetNumberFormat("0.00");
  app.Cells(7, 1).SetValue(vb::Variant("'written again"));
  const std::vector<vb::Variant> read = {app.Cells(3, 1).Value(), app.Cells(10, 3).Value(),
                                         app.Cells(60, 4).Value(), app.Cells(61, 1).Value()};
  for (long c = 1; c <= 5; ++c) app.Columns(c).AutoFit();
  host::excel::Range head = app.GetRange("A1:D1");
  head.Font().SetBold(true);
  head.Interior().SetColor(kHeadingFill);
  app.Rows(30).SetRowHeight(25);
  return read;
}

// The same workbook whether its rows stayed in memory or went to a file
// and came back: every value, its kind, its look, and every width.
TEST(HostExcelRows, RowsThatLeaveMemoryGiveTheSameWorkbook) {
  host_test::TempDir dir;
  auto write = [&](const char* name) {
    Application app(nullptr, "M/d/yyyy");
    const std::vector<vb::Variant> read = Export(app);
    const std::string file = (dir / name).string();
    app.ActiveWorkbook().SaveAs(file);
    return std::make_pair(read, host_test::ReadXlsxSheet(file));
  };
  const auto [heldRead, held] = write("held.xlsx");
  std::pair<std::vector<vb::Variant>, XlsxSheet> left;
  {
    SheetLimits small(Limits{.heldCells = 8});
    left = write("left.xlsx");
  }
  EXPECT_EQ(left.first, heldRead);
  EXPECT_EQ(heldRead[0], vb::Variant("00042"));
  EXPECT_EQ(left.second.columnWidths, held.columnWidths);
  EXPECT_GT(held.columnWidths.at(3), held.columnWidths.at(1));  // the long text
  ASSERT_EQ(left.second.cells.size(), held.cells.size());
  auto kind = [](const std::string& type) { return type == "inlineStr" ? "s" : type; };
  bool inlined = false;
  for (const auto& [ref, cell] : held.cells) {
    SCOPED_TRACE(ref);
    const host_test::XlsxCell& other = left.second.cells.at(ref);
    inlined = inlined || other.type == "inlineStr";
    EXPECT_EQ(kind(other.type), kind(cell.type));
    EXPECT_EQ(other.text, cell.text);
    const host_test::XlsxStyle& a = held.styles.at(static_cast<size_t>(cell.style));
    const host_test::XlsxStyle& b = left.second.styles.at(static_cast<size_t>(other.style));
    EXPECT_EQ(b.bold, a.bold);
    EXPECT_EQ(b.fillRgb, a.fillRgb);
    EXPECT_EQ(b.numberFormat, a.numberFormat);
  }
  // The rows did leave: the file was written in constant-memory mode.
  EXPECT_TRUE(inlined);
  EXPECT_EQ(held.cells.at("A7").text, "written again");
  EXPECT_TRUE(held.styles.at(static_cast<size_t>(held.cells.at("D1").style)).bold);
  EXPECT_EQ(held.styles.at(static_cast<size_t>(held.cells.at("B9").style)).numberFormat, "0.00");
}

// A table goes on at the top of a new sheet when a sheet is full, under a
// copy of its headings, and each sheet is finished alike.
TEST(HostExcelRows, ATableLongerThanASheetGoesOnOnNewSheets) {
  host_test::TempDir dir;
  SheetLimits small(Limits{.sheetRows = 4, .heldCells = 6});
  struct Case {
    long headings, rows;  // table rows, headings counted
    std::vector<long> lastRows;
  };
  const Case cases[] = {
      {1, 1, {1}},            // headings alone
      {1, 4, {4}},            // a full sheet
      {1, 10, {4, 4, 4}},     // three rows under the headings of each
      {1, 11, {4, 4, 4, 2}},  // one more
      {2, 6, {4, 4}},        {0, 9, {4, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.headings << " headings, " << c.rows << " rows");
    Application app(nullptr, "M/d/yyyy");
    host::excel::Workbook& book = app.AddWorkbook();
    host::excel::SheetRows rows(book, c.headings);
    for (long n = 1; n <= c.rows; ++n) {
      const long r = rows.Place(n);
      app.Cells(r, 1).SetValue(vb::Variant(
          "'" + std::string(n <= c.headings ? "Heading " : "row ") + std::to_string(n)));
      app.Cells(r, 2).SetValue(vb::Variant(n));
    }
    std::vector<long> lastRows;
    rows.Finish([&](long lastRow) {
      lastRows.push_back(lastRow);
      app.Columns(1).AutoFit();
      if (c.headings) app.GetRange("A1:B" + std::to_string(c.headings)).Font().SetBold(true);
    });
    EXPECT_EQ(lastRows, c.lastRows);
    EXPECT_EQ(rows.Sheets(), static_cast<long>(c.lastRows.size()));
    EXPECT_EQ(book.WorksheetCount(), rows.Sheets());
    EXPECT_EQ(book.ActiveIndex(), 1);

    const std::string file = (dir / "table.xlsx").string();
    book.SaveAs(file);
    long n = c.headings;
    for (int s = 1; s <= rows.Sheets(); ++s) {
      const XlsxSheet sheet = host_test::ReadXlsxSheet(file, s);
      for (long h = 1; h <= c.headings; ++h) {
        const host_test::XlsxCell& cell = sheet.cells.at("A" + std::to_string(h));
        EXPECT_EQ(cell.text, "Heading " + std::to_string(h));
        EXPECT_TRUE(sheet.styles.at(static_cast<size_t>(cell.style)).bold);
      }
      for (long r = c.headings + 1; r <= c.lastRows[static_cast<size_t>(s - 1)]; ++r)
        EXPECT_EQ(sheet.cells.at("A" + std::to_string(r)).text, "row " + std::to_string(++n));
      EXPECT_EQ(sheet.cells.size(),
                2u * static_cast<size_t>(c.lastRows[static_cast<size_t>(s - 1)]));
      EXPECT_GT(sheet.columnWidths.at(1), 5.0);
    }
    EXPECT_EQ(n, c.rows);
  }
}

// 0 when both cases hold, else the case (1 or 2) times ten plus what
// failed.
int FullDiskCases(const fs::path& small, const fs::path& elsewhere) {
  const SheetLimits limits(Limits{.heldCells = 64});
  struct Case {
    fs::path exports, temporary;
    std::string says;
  };
  const Case cases[] = {
      // The export folder cannot hold the workbook.
      {small, elsewhere,
       "The workbook could not be saved.\r\nCannot save \"" + (small / "Palveron Book1").string()},
      // The temporary folder cannot hold the rows that leave memory.
      {elsewhere / "exports", small,
       "The workbook could not be saved.\r\nThe workbook's rows cannot be kept in \"" +
           small.string() + "\": there is not enough space on the disk."},
  };
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    const EnvVar temporary("TMPDIR", c.temporary.c_str());
    ui::HeadlessDriver driver;
    driver.SetFailureHandler([](const std::string&) {});
    driver.ExpectMsgBox("Workbook Not Saved");
    {
      Application app(nullptr, "M/d/yyyy", {c.exports.string(), &driver});
      app.AddWorkbook();
      unsigned seed = 7;
      for (long r = 1; r <= 20000; ++r) {
        for (long col = 1; col <= 4; ++col) {
          seed = seed * 1103515245u + 12345u;
          app.Cells(r, col).SetValue(
              vb::Variant("'" + std::to_string(seed) + std::to_string(seed >> 7)));
        }
      }
      app.SetVisible(true);
    }
    if (driver.MsgBoxes().size() != 1) return n * 10 + 1;
    const std::string& prompt = driver.MsgBoxes()[0].Prompt;
    if (prompt.rfind(c.says, 0) != 0) return n * 10 + 2;
    if (n == 1 && prompt.find("there is not enough space on the disk.") == std::string::npos)
      return n * 10 + 3;
    std::error_code ec;
    if (fs::exists(c.exports, ec) && !fs::is_empty(c.exports, ec)) return n * 10 + 4;
  }
  return 0;
}

// A workbook the disk cannot hold, in the export folder or while its rows
// wait in the temporary folder, is not left there in part, and the user is
// told why; on a real file system of 256 KB, mounted for this thread alone.
TEST(HostExcelRows, AWorkbookTheDiskCannotHoldSaysWhyAndLeavesNothing) {
  host_test::TempDir dir;
  const fs::path small = dir / "small";
  fs::create_directories(small);
  const test_files::SmallDisk disk(small, 256);
  if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
  EXPECT_EQ(FullDiskCases(small, dir.path()), 0);
}

}  // namespace
