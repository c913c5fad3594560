// The grid output window: the CSV file read back by a strict reader, the
// workbook's cells, the print's record table, the copy of a cell.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "custom_site.h"
#include "host/system.h"
#include "support/xlsx_reader.h"
#include "ui/busy.h"
#include "ui/whole_file.h"

namespace {

using custom_test::CustomSite;
using Records = std::vector<std::vector<std::string>>;

// Binary mode keeps CR LF as the bytes on disk, so the checks on exported files and printed pages
// compare exact text. A file that cannot be opened reads as an empty string and raises no error
// here.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A strict RFC 4180 reader: CR LF ends a record, a quoted field may hold
// commas, CR LF and doubled quotes, and a quote anywhere else is an error.
Records ReadCsv(const std::string& text) {
  Records out;
  std::vector<std::string> record;
  std::string field;
  size_t i = 0;
  // Each pass takes one field and the separator after it. In "A,B,\r\n" the third pass starts at
  // the CR, takes no characters and pushes an empty field, so a trailing comma shows up as an
  // extra "" in the record.
  while (i < text.size()) {
    if (text[i] == '"') {
      // The loop has no end condition: it leaves through the break at the closing quote, or throws
      // when the text runs out first.
      for (++i;; ++i) {
        if (i >= text.size()) throw std::runtime_error("unclosed quote");
        if (text[i] == '"') {
          // A doubled quote stands for one quote in the value. This step and the loop's own
          // increment together skip both characters, so "say ""hi""" reads as say "hi".
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
            continue;
          }
          // Moves past the closing quote so that the separator check below sees the next
          // character; text such as "a"b is then refused.
          ++i;
          break;
        }
        field += text[i];
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r') {
        // A CR ends the loop instead of throwing here, but a CR without its LF fails the separator
        // check below.
        if (text[i] == '"' || text[i] == '\n') throw std::runtime_error("bare quote or LF");
        field += text[i++];
      }
    }
    // A moved-from string has no promised content, so it is cleared before the next field adds to
    // it. The record is treated the same way below.
    record.push_back(std::move(field));
    field.clear();
    // At the end of the text neither branch matches, since comparing at the very end gives an
    // empty string. A last field with nothing after it therefore throws.
    if (i < text.size() && text[i] == ',') {
      ++i;
    } else if (text.compare(i, 2, "\r\n") == 0) {
      i += 2;
      out.push_back(std::move(record));
      record.clear();
    } else {
      throw std::runtime_error("field not followed by a comma or CR LF at " + std::to_string(i));
    }
  }
  // Reached with fields in hand only when the text stops right after a comma; other unfinished
  // endings have thrown already.
  if (!record.empty()) throw std::runtime_error("last record without CR LF");
  return out;
}

// A site with one small table whose values are awkward for the export formats: a comma, quotes, an
// apostrophe, a line break, a non-ASCII letter, markup, leading zeros and a decimal. Two stored
// reports read it, CASES with four rows and NONE with no rows.
struct GridSite : CustomSite {
  GridSite() {
    jet::Database db = Tasks();
    db.Execute("CREATE TABLE GridCases (N TEXT(10), A TEXT(100), B TEXT(100))");
    const std::vector<std::vector<std::string>> rows = {
        {"1", "a,b", "say \"hi\""},
        {"2", "it's", "line1\r\nline2"},
        {"3", "Zürich <b>&", ""},
        {"4", "000123", "12.50"},
    };
    // The empty B of row 3 is stored as Null, so the exports are also tested on a Null field.
    for (const auto& r : rows) {
      db.Execute("INSERT INTO GridCases (N, A, B) VALUES (?, ?, ?)",
                 {vb::Variant(r[0]), vb::Variant(r[1]),
                  r[2].empty() ? vb::Variant(vb::Null) : vb::Variant(r[2])});
    }
    // The order is fixed because the tests find rows by position: the record with N = 4 is the
    // fourth in the grid and row 5 of the workbook, under the header.
    Store("CASES", "SELECT A, B FROM GridCases ORDER BY N");
    Store("NONE", "SELECT A, B FROM GridCases WHERE N = 'none'");
  }
  // Runs a stored report and returns the output form held by the program, with the title in its
  // caption. A failed run is recorded but does not stop the caller, because EXPECT_TRUE carries
  // on.
  frmOutput& Loaded(const std::string& title) {
    EXPECT_TRUE(Run(title));
    frmOutput& out = p().Form<frmOutput>();
    out.SetCaption("Report (Output) - " + title);
    return out;
  }
};

TEST(ReportsGridOutput, CsvIsRfc4180WithATrailingComma) {
  GridSite s;
  const std::filesystem::path file = s.site.root() / "out.csv";
  // The dialog's answer and the expected message are queued before the click, because the click
  // runs the whole export before it returns.
  s.driver.ExpectFileDialog(file.string());
  s.driver.ExpectMsgBox("Data successfully exported.");
  s.Loaded("CASES").Command3_Click();
  const std::string text = ReadAll(file);
  // Stops the test if the UTF-8 byte order mark is absent, since the next check cuts off three
  // bytes without looking at them.
  ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
  // The comma after the last column gives each record an empty third field, the header included.
  // The Null in row 3 comes out as an empty field too.
  EXPECT_EQ(ReadCsv(text.substr(3)), (Records{{"A", "B", ""},
                                              {"a,b", "say \"hi\"", ""},
                                              {"it's", "line1\r\nline2", ""},
                                              {"Zürich <b>&", "", ""},
                                              {"000123", "12.50", ""}}));
  const ui::DialogCall& dialog = s.driver.Dialogs().back();
  EXPECT_EQ(dialog.InitDir, host::ExportFolder(&s.p().Profile()).string());
  EXPECT_TRUE(std::filesystem::is_directory(dialog.InitDir));
  EXPECT_EQ(dialog.DialogTitle, "Select location and filename to save file");

  // An empty result writes the field names; a cancelled dialog writes
  // nothing.
  s.driver.ExpectFileDialog(file.string());
  s.driver.ExpectMsgBox("Data successfully exported.");
  s.Loaded("NONE").Command3_Click();
  // The same file name is used again, so this also shows that the longer first export was replaced
  // and not added to.
  EXPECT_EQ(ReadAll(file),
            "\xEF\xBB\xBF"
            "A,B,\r\n");
  const std::filesystem::path other = s.site.root() / "other.csv";
  s.driver.ExpectFileDialog(std::nullopt);
  s.p().Form<frmOutput>().Command3_Click();
  EXPECT_FALSE(std::filesystem::exists(other));

  // A name typed without an extension is saved as a CSV file.
  s.driver.ExpectFileDialog((s.site.root() / "wo_count").string());
  s.driver.ExpectMsgBox("Data successfully exported.");
  s.p().Form<frmOutput>().Command3_Click();
  EXPECT_TRUE(std::filesystem::exists(s.site.root() / "wo_count.csv"));
  EXPECT_FALSE(std::filesystem::exists(s.site.root() / "wo_count"));

  // A file that cannot be written: PV310, logged.
  s.driver.ExpectFileDialog((s.site.root() / "missing" / "x.csv").string());
  s.driver.ExpectMsgBox("PV310 : File Error");
  s.p().Form<frmOutput>().Command3_Click();
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV310 : File Error"), std::string::npos);
}

// A text cell that a spreadsheet would take as a formula gets a leading
// apostrophe; numbers, negative ones too, stay numbers.
TEST(ReportsGridOutput, CsvCellsNeverStartAFormula) {
  GridSite s;
  // Pairs of stored text and expected cell. The first character alone does not decide: "-" and
  // "-2+3" get the apostrophe, while "-12" and "-1,234.50" are numbers and do not. In "a=b" the
  // sign is not at the start, so the cell is left alone.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"=HYPERLINK(\"http://x.example/\",\"go\")", "'=HYPERLINK(\"http://x.example/\",\"go\")"},
      {"+1+2", "'+1+2"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tcmd", "'\tcmd"},
      {"\rcmd", "'\rcmd"},
      {"-", "'-"},
      {"-12", "-12"},
      {"-1,234.50", "-1,234.50"},
      {"12.50", "12.50"},
      {"a=b", "a=b"},
  };
  jet::Database db = s.Tasks();
  db.Execute("CREATE TABLE Formulas (N LONG, A TEXT(100))");
  // The index is stored as N and the report sorts by it, so the records come back in the order of
  // the cases.
  for (size_t i = 0; i < cases.size(); ++i) {
    db.Execute("INSERT INTO Formulas (N, A) VALUES (?, ?)",
               {vb::Variant(static_cast<int32_t>(i)), vb::Variant(cases[i].first)});
  }
  s.Store("FORMULAS", "SELECT A FROM Formulas ORDER BY N");
  const std::filesystem::path file = s.site.root() / "formulas.csv";
  s.driver.ExpectFileDialog(file.string());
  s.driver.ExpectMsgBox("Data successfully exported.");
  s.Loaded("FORMULAS").Command3_Click();
  Records expected = {{"A", ""}};
  for (const auto& c : cases) expected.push_back({c.second, ""});
  // The reader undoes the quoting, so the comparison is on cell values. The "\rcmd" case also
  // needs its field quoted, or the reader would throw at the CR.
  EXPECT_EQ(ReadCsv(ReadAll(file).substr(3)), expected);
}

TEST(ReportsGridOutput, WorkbookKeepsLeadingZerosAsText) {
  GridSite s;
  s.Loaded("CASES").Command1_Click();
  // Guards the call to back() below, which must not be made on an empty list.
  ASSERT_FALSE(s.driver.ShellCalls().empty());
  const host_test::XlsxSheet sheet =
      host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
  // Both helpers use at(), so a cell absent from the sheet throws and fails the test instead of
  // comparing as empty.
  auto text = [&](const std::string& ref) { return sheet.cells.at(ref).text; };
  auto style = [&](const std::string& ref) {
    // A cell holds an index into the sheet's list of styles, not the style itself.
    return sheet.styles.at(static_cast<size_t>(sheet.cells.at(ref).style));
  };
  EXPECT_EQ(text("A1"), "A");
  EXPECT_TRUE(style("A1").bold);
  EXPECT_EQ(style("A1").fillRgb, "FF824EFC");
  // Row 1 is the header, so B3 is the second record; its CR LF has become a single space.
  EXPECT_EQ(text("B3"), "line1 line2");
  EXPECT_EQ(text("A5"), "000123");
  EXPECT_NE(sheet.cells.at("A5").type, "n");
  EXPECT_EQ(sheet.cells.at("B5").type, "n");
  // The cell holds the number 12.5, and the format checked next keeps the two decimals of the
  // report's "12.50" in view.
  EXPECT_EQ(text("B5"), "12.5");
  EXPECT_EQ(style("B5").numberFormat, "0.00");
  EXPECT_TRUE(s.p().Form<frmOutput>().MFG1.Visible());
}

// The grid is back before the workbook shows: here no program opens it,
// and the message that says where it is saved stands over the grid, not
// over the export's progress.
TEST(ReportsGridOutput, TheWorkbookIsShownOverTheGrid) {
  GridSite s;
  s.driver.SetShellResult(false);
  frmOutput& w = s.Loaded("CASES");
  bool told = false;
  // The checks run inside the message handler because the state of the window matters while the
  // box is up, not after the click. The flag set here proves that the box appeared; without it the
  // checks could be skipped unnoticed.
  s.driver.OnMsgBox([&](const ui::MsgBoxCall& box) -> std::optional<int> {
    if (box.Title != "Workbook Saved") return std::nullopt;
    told = true;
    EXPECT_TRUE(w.MFG1.Visible());
    EXPECT_FALSE(w.Label1.Visible());
    EXPECT_FALSE(w.Label2.Visible());
    return ui::vbOK;
  });
  w.Command1_Click();
  EXPECT_TRUE(told);
  // Named after the report.
  EXPECT_TRUE(std::filesystem::path(s.driver.ShellCalls().back().Target)
                  .filename()
                  .string()
                  .starts_with("CASES 20"));
}

// Cancel while the rows are written, or while the workbook is saved: no
// file, nothing told, the grid back in view.
TEST(ReportsGridOutput, ACancelledWorkbookLeavesNoFile) {
  for (const std::string at : {"2 rows written", "Saving the workbook..."}) {
    SCOPED_TRACE(at);
    // A new site for each pass, so files and recorded calls from the first cancel cannot affect
    // the second.
    GridSite s;
    frmOutput& w = s.Loaded("CASES");
    bool seen = false;
    s.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
      // One progress: the percentage gives way to the progress window.
      if (progress) {
        EXPECT_FALSE(w.Label2.Visible()) << progress->text;
      }
      // The handler runs many times, with a null pointer when no progress is up. The flag stays
      // set once the wanted text has been seen, and returning true at that text is what cancels.
      seen = seen || (progress && progress->text == at);
      return progress && progress->text == at;
    });
    w.Command1_Click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(w.MFG1.Visible());
    EXPECT_FALSE(w.Label2.Visible());
    EXPECT_TRUE(s.driver.ShellCalls().empty());
    EXPECT_TRUE(s.driver.MsgBoxes().empty());
    const std::filesystem::path exports = s.site.root() / "exports";
    // The folder may not exist yet if the cancel came early, so both a missing folder and an empty
    // one pass.
    EXPECT_TRUE(!std::filesystem::exists(exports) || std::filesystem::is_empty(exports));
  }
}

// Text becomes a number only in a plain form, and the format repeats its decimals: "-4.5" gives
// "0.0" and "0.75" gives "0.00". A leading zero before more digits, an exponent, a thousands
// comma, a date or a bare trailing point keeps the value as text.
TEST(ReportsGridOutput, SheetValuesByTheirText) {
  struct Case {
    std::string text;
    bool number;
    std::string format;
  };
  for (const Case& c : std::vector<Case>{{"123", true, ""},
                                         {"-4.5", true, "0.0"},
                                         {"0.75", true, "0.00"},
                                         {"0", true, ""},
                                         {"000123", false, ""},
                                         {"1E5", false, ""},
                                         {"1,234", false, ""},
                                         {"01/02/2024", false, ""},
                                         {"12.", false, ""},
                                         {"", false, ""}}) {
    SCOPED_TRACE(c.text);
    const reports::SheetValue v = reports::SheetValueOf(c.text);
    EXPECT_EQ(v.number, c.number);
    EXPECT_EQ(v.format, c.format);
  }
}

TEST(ReportsGridOutput, PrintEscapesEveryCell) {
  GridSite s;
  // A small template with the three marks the print fills in: the title, the record count and the
  // table. The temporary stream closes at the end of the statement, so the file is complete before
  // it is read.
  std::ofstream(std::filesystem::path(s.p().AppFolder) / "rptpnt.htm", std::ios::binary)
      << "<h1>_F97!</h1>&middot;F68&middot;\r\n<div>_!_</div>\r\n";
  auto print = [&](const std::string& title) {
    // Queued before the click, because the print window opens and must be answered inside it.
    s.driver.OnModalOnce<frmPrint>([](frmPrint& w) { w.Picture2_Click(); });
    s.Loaded(title).Command10_Click();
    return ReadAll(std::filesystem::path(s.p().AppFolder) / "tbltmp.htm");
  };
  const std::string page = print("CASES");
  const std::string bg = s.p().Get<core::Settings>().PrintBGColor;
  EXPECT_TRUE(page.starts_with("<h1>CASES</h1>4\r\n<div><BR><TABLE BORDER=\"0\"CELLPADDING"));
  for (const std::string& part :
       {std::string("BGCOLOR=><SPAN"), "BGCOLOR=" + bg + "><SPAN", std::string("BGCOLOR=#FFFFFF>"),
        std::string("<b>a,b</b>"), std::string("<b>say &quot;hi&quot;</b>"),
        std::string("<b>it&#39;s</b>"), std::string("<b>line1<br>line2</b>"),
        std::string("<b>Zürich &lt;b&gt;&amp;</b>"),
        std::string("<TR><TD><HR></TD><TD><HR></TD></TR>")}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  EXPECT_TRUE(page.ends_with("</TABLE></div>\r\n"));
  // With no records the table is empty, without even the column names, and the count is 0.
  EXPECT_EQ(print("NONE"),
            "<h1>NONE</h1>0\r\n<div><BR><TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" "
            "WIDTH=\"600\"></TABLE></div>\r\n");
}

// A file the disk cannot hold whole, the exported data or the printed
// page, leaves the one there as it was, and the failure names the file and
// why.
TEST(ReportsGridOutput, AFileTheDiskCannotHoldLeavesTheOldOneAndSaysWhy) {
  GridSite s;
  // The message is searched for the full path, so both folders are resolved to the form in which
  // the path is expected there.
  const std::filesystem::path app = std::filesystem::canonical(s.p().AppFolder);
  std::ofstream(app / "rptpnt.htm", std::ios::binary) << "<div>_!_</div>\r\n";
  const std::filesystem::path csv = std::filesystem::canonical(s.site.root()) / "out.csv";
  const std::filesystem::path page = app / "tbltmp.htm";
  std::ofstream(csv, std::ios::binary) << "the old export";
  std::ofstream(page, std::ios::binary) << "the old page";
  ui::WholeFile::FailWritesAfter(16, ENOSPC);
  s.driver.ExpectFileDialog(csv.string());
  s.driver.ExpectMsgBox("PV310 : File Error");
  s.Loaded("CASES").Command3_Click();
  // Copied now, because the next message box becomes the last one in the list.
  const std::string exported = s.driver.MsgBoxes().back().Prompt;
  s.driver.ExpectMsgBox("PV301 : Conversion Error");
  s.p().Form<frmOutput>().Command10_Click();
  const std::string printed = s.driver.MsgBoxes().back().Prompt;
  // The failure is set through the class, not on an object of this test, so it is switched off
  // again before other code writes files.
  ui::WholeFile::FailWritesAfter(0, 0);
  EXPECT_EQ(ReadAll(csv), "the old export");
  EXPECT_EQ(ReadAll(page), "the old page");
  for (const auto& [prompt, file] : {std::pair{exported, csv}, std::pair{printed, page}}) {
    EXPECT_NE(prompt.find("Cannot save \"" + file.string() +
                          "\": there is not enough space on the disk."),
              std::string::npos)
        << prompt;
    // A file ending in .part left beside either target would be a piece of the failed write.
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
      EXPECT_FALSE(e.path().filename().string().ends_with(".part")) << e.path();
  }
}

TEST(ReportsGridOutput, CopyTakesTheCurrentCell) {
  GridSite s;
  frmOutput& out = s.Loaded("CASES");
  // Row 0 holds the headers and the report's fields start at column 1, so this is A of the second
  // record.
  out.MFG1.SetRow(2);
  out.MFG1.SetCol(1);
  out.MFG1_Click();
  EXPECT_EQ(out.MFG1.ToolTipText(), "it's");
  s.driver.ExpectMsgBox("Selected entry has been copied to your clipboard.");
  out.Command2_Click();
  EXPECT_EQ(s.driver.ClipboardGetText(), "it's");
  out.MFG1.SetRow(3);
  out.MFG1.SetCol(2);
  // The second copy queues no message and must leave the earlier text on the clipboard.
  out.Command2_Click();  // empty: nothing
  EXPECT_EQ(s.driver.ClipboardGetText(), "it's");
}

}  // namespace
