// What leaves the grid output window: the workbook export, the CSV file
// and the print through rptpnt.htm.
//
// Benchmarked by bench/custom_report_bench.cpp (BM_CustomCsv).
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmPrint.h"
#include "core/print_page.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/workbook_work.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "host/system.h"
#include "reports/frmOutput.h"
#include "ui/busy.h"
#include "ui/driver.h"
#include "ui/whole_file.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace reports {

namespace {

// A negative number as the grid shows it ("-12", "-1,234.50"): a spreadsheet
// reads it as a number, and it cannot hold a formula.
bool CsvNegativeNumber(std::string_view text) {
  // A lone "-" is too short to be a number, and "-.," passes the loop but has no digit; both are
  // then treated as possible formulas by CsvField.
  if (text.size() < 2 || text[0] != '-') return false;
  bool digit = false;
  for (const char c : text.substr(1)) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c != '.' && c != ',') {
      return false;
    }
  }
  return digit;
}

}  // namespace

// Guards first and quotes second, because the added apostrophe is itself one of the characters
// that call for quotes: =A1 becomes '=A1 and leaves as "'=A1". A text such as -1,234.50 skips the
// guard but is still quoted for its comma.
std::string CsvField(std::string_view text) {
  // A spreadsheet takes a cell that begins with one of these as a formula;
  // the apostrophe makes it show the text as written.
  std::string guarded;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos &&
      !CsvNegativeNumber(text)) {
    guarded = "'" + std::string(text);
    // The view now points into guarded, which is declared outside this block so that it lives
    // until the field is built.
    text = guarded;
  }
  if (text.find_first_of(",\"'\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Reads the text from left to right as minus, whole digits, point and decimals, and returns the
// default SheetValue, meaning text, as soon as something does not fit. "12.50" gives 12.5 with the
// format "0.00"; "12.", ".5" and "1,234" stay text.
SheetValue SheetValueOf(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const size_t start = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  const size_t whole = i - start;
  if (whole == 0) return {};
  // The zero is looked for after the minus, so "-012" stays text while "0" and "-0.75" are
  // numbers.
  if (whole > 1 && text[start] == '0') return {};
  size_t decimals = 0;
  if (i < text.size()) {
    if (text[i] != '.') return {};
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++decimals;
    if (decimals == 0 || i != text.size()) return {};
  }
  SheetValue v;
  v.number = true;
  v.value = std::stod(std::string(text));
  // One zero for each decimal typed keeps trailing zeros on show, which the double alone would
  // lose.
  if (decimals > 0) v.format = "0." + std::string(decimals, '0');
  return v;
}

}  // namespace reports

namespace {

void MainPointer(core::Program& p, int pointer) {
  // Goes through IfLoaded, so that a main window that is not there is passed over.
  if (frmMain* m = p.IfLoaded<frmMain>()) core::Guard(p, [&] { m->SetMousePointer(pointer); });
}

// "<br>" for every CR LF of an escaped text.
std::string PageCell(std::string_view text) {
  // The escape has to come first; done after the replacement it would turn the <br> tags into
  // visible text.
  return vb::Replace(core::HtmlEscape(text), "\r\n", "<br>");
}

}  // namespace

std::string frmOutput::DocumentName() const {
  // "Report (Output) - " has 18 characters and Mid counts from 1, so the title starts at 19. The
  // bare caption "Report (Output)" is shorter than that and gives an empty title.
  const std::string title = vb::Trim(vb::Mid(Caption(), 19));
  return title.empty() ? Caption() : title;
}

void frmOutput::Command1_Click() {
  static constexpr core::Failure kFail{"PV236", "Object Creation Error",
                                       "Could not create an Excel object.", core::kReportNoLog};
  // Declared before work, which is constructed with it, so that it is still there when work is
  // destroyed.
  std::unique_ptr<host::excel::Application> app;
  // The windows answer while a long grid goes over, and the progress
  // window's Cancel ends the export with nothing shown.
  core::WorkbookWork work(p_, "Exporting to Excel", app);
  ui::OwnProgress percent(p_.Driver(), [this](bool shown) { Label2.SetVisible(shown); });
  bool ok = false;
  try {
    // An attempt that fails undoes itself before it throws on: the application is quit and dropped
    // and the grid is shown again. RetrySilently therefore finds nothing left over from it, and
    // the failure is reported once, after the call, from its result.
    ok = core::RetrySilently(p_, [&] {
      try {
        ShowExportProgress(true, percent);
        app = p_.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
        app->AddWorkbook().SetTitle(DocumentName());
        const long rows = MFG1.Rows(), cols = MFG1.Cols();
        // A grid longer than a sheet goes on on further sheets under its
        // heading row.
        host::excel::SheetRows sheetRows(app->ActiveWorkbook(), 1);
        long shown = -1;
        for (long r = 0; r < rows; ++r) {
          // Grid rows count from 0 and sheet rows from 1, and Place gives the row to write to,
          // which need not be r + 1 once the grid goes on to a further sheet.
          const long row = sheetRows.Place(r + 1);
          // The fixed column 0 is left out, so grid column 1 lands in sheet column 1.
          for (long c = 1; c < cols; ++c) {
            const std::string text = vb::Replace(MFG1.TextMatrix(r, c), "\r\n", " ");
            host::excel::Range cell = app->Cells(row, c);
            const reports::SheetValue v = reports::SheetValueOf(text);
            if (v.number) {
              cell.SetValue(vb::Variant(v.value));
              if (!v.format.empty()) cell.SetNumberFormat(v.format);
            } else {
              // Excel takes a leading apostrophe as the mark of a text cell and does not display
              // it, so "000123" keeps its zeros and "=A1" is not calculated.
              cell.SetValue(vb::Variant("'" + text));
            }
          }
          // Integer division makes the label repaint once per percent instead of once per row:
          // with 1000 rows it changes at r = 0, 10, 20 and so on, and ends at 99.
          if (const long percent = r * 100 / rows; percent != shown) {
            shown = percent;
            Label2.SetCaption(std::to_string(percent) + "%");
            Label2.Refresh();
          }
          work.Step();
        }
        sheetRows.Finish([&](long lastRow) {
          const std::string last =
              host::excel::ColumnLetters(cols) + std::to_string(lastRow);  // as the grid counts
          for (long c = 1; c < cols; ++c) {
            app->Columns(c).AutoFit();
            core::Guard(p_, [&] { app->GetRange("a1:" + last).AutoFormat(0); });
          }
          host::excel::Range head = app->GetRange("A1:BZ1");
          head.Font().SetBold(true);
          // Red is the lowest byte of the colour, then green and blue: 130, 78, 252.
          head.Interior().SetColor(130 + 256 * 78 + 65536 * 252);
        });
        // The grid is back before the workbook shows, and whatever it says.
        ShowExportProgress(false, percent);
        app->SetVisible(true);
        work.Release(app);
      } catch (const vb::Cancelled&) {
        // A cancel is no failure to clean up here; it passes on to the outer handler, which brings
        // the grid back and returns without a message.
        throw;
      } catch (...) {
        if (app) core::Guard(p_, [&] { app->Quit(); });
        app.reset();
        core::Guard(p_, [&] { ShowExportProgress(false, percent); });
        throw;
      }
    });
  } catch (const vb::Cancelled&) {
    // Nothing of the export stays: no workbook, no file.
    core::Guard(p_, [&] { ShowExportProgress(false, percent); });
    return;
  }
  if (!ok) core::ReportFailure(p_, kFail);
}

void frmOutput::Command3_Click() {
  static constexpr core::Failure kFail{"PV310", "File Error", "Could not export data to file."};
  core::Guard(p_, [&] {
    // The pattern doubles as the sign that no file was chosen: if it is still the name after the
    // dialog, the export ends quietly.
    CD1.SetFileName("*.csv");
    CD1.SetFilter("CSV File (*.csv)|*.csv");
    CD1.SetInitDir(host::ExportDialogFolder(&p_.Profile()).string());
    CD1.SetDialogTitle("Select location and filename to save file");
    CD1.ShowSave();
  });
  const std::string name = CD1.FileName();
  if (vb::UCase(vb::Trim(name)) == "*.CSV") return;
  try {
    ui::WholeFile out = ui::WholeFile::Replacing(name);
    // UTF-8 with its byte-order mark, so that spreadsheets read accented
    // text as written.
    std::string chunk = "\xEF\xBB\xBF";
    const long rows = MFG1.Rows(), cols = MFG1.Cols();
    // Row 0 is included, so the headings become the first line. The loop also ends early when the
    // output is no longer Ok; the Commit below then settles whether the export counts as done.
    for (long r = 0; r < rows && out.Ok(); ++r) {
      for (long c = 1; c < cols; ++c) {
        chunk += reports::CsvField(MFG1.TextMatrix(r, c));
        chunk += ',';
      }
      chunk += "\r\n";
      // Text is gathered and written in pieces of a little over 65536 bytes, which keeps memory
      // flat on a long grid. What is left after the last row is written below the loop.
      if (chunk.size() > (1 << 16)) {
        out.Write(chunk);
        chunk.clear();
      }
    }
    out.Write(chunk);
    if (!out.Commit()) throw out.Error("frmOutput");
  } catch (...) {
    p_.RecordError();
    core::ReportFailure(p_, kFail);
    return;
  }
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Data successfully exported.", ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

// Copies the template line by line to the page file, filling its fields, and puts the grid's table
// in place of the mark _!_. The page is shown after the file is committed; a failure on the way
// restores the pointer and hides the busy notice before it is reported.
void frmOutput::Command10_Click() {
  static constexpr core::Failure kFail{"PV301", "Conversion Error", "Cannot modify template file.",
                                       core::kReportWarning};
  auto busy = [&](bool visible) {
    core::Guard(p_, [&] {
      Label3.SetVisible(visible);
      Picture4.SetVisible(visible);
    });
  };
  busy(true);
  MainPointer(p_, ui::vbHourglass);
  try {
    const core::HostPrintLines host = core::ReadHostPrintLines(p_);
    std::ifstream in(core::FindTemplate(p_, "rptpnt.htm"), std::ios::binary);
    if (!in) throw vb::Error(75, "Path/File access error", "frmOutput");
    ui::WholeFileStream out(
        ui::WholeFile::Replacing(core::PageFilePath(p_), ui::Durability::Transient));
    if (!out) throw out.Error("frmOutput");
    const long rows = MFG1.Rows(), cols = MFG1.Cols();
    core::TokenFill fill;
    // Captures locals of this block by reference, so fill must not outlive it. Fields 40, 42 and
    // 68 are answered here ahead of the shared ones; 68 is the row count without the heading row.
    fill.field = [&](std::string_view f) -> std::optional<std::string> {
      if (f == "40") return std::string();
      if (f == "42") return std::string("NO IMAGE");
      if (f == "68") return std::to_string(rows > 0 ? rows - 1 : 0);
      return core::SharedField(p_, host, f);
    };
    fill.user = core::HtmlEscape(vb::UCase(p_.UserInfo.FullName));
    fill.reportTitle = core::HtmlEscape(vb::Trim(vb::Mid(Caption(), 19)));
    const std::string background = p_.Get<core::Settings>().PrintBGColor;
    std::string line;
    while (std::getline(in, line)) {
      // The template is opened in binary mode, so getline leaves the CR of a CR LF on the line;
      // without this the output would get it twice.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Cleared for each line, so that an image set for one line is not carried over to the next.
      fill.headerImage.reset();
      if (core::NamesHeaderImage(line)) fill.headerImage = core::OwnHeaderImageUrl(p_);
      // Filled before the table goes in, so cell text that happens to look like a template field
      // is printed as it stands.
      line = core::FillTemplateLine(line, fill);
      const size_t token = line.find("_!_");
      if (token == std::string::npos) {
        out << line << "\r\n";
        continue;
      }
      std::string table =
          "<BR><TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"600\">";
      long shownPercent = -1;
      // Each grid row is printed downwards, one line per column with the heading on the left and
      // the value in bold on the right, and closed with a rule. Row 0 supplies the headings, so
      // the records start at 1.
      for (long r = 1; r < rows; ++r) {
        // Row 1 has no colour, row 2 the background from the settings, row 3 white, and so on in
        // turn.
        const std::string b = r == 1 ? std::string() : r % 2 == 0 ? background : "#FFFFFF";
        for (long c = 0; c < cols; ++c) {
          table += "<TD WIDTH =\"25%\" VALIGN='TOP' BGCOLOR=" + b +
                   "><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\">" +
                   PageCell(MFG1.TextMatrix(0, c)) + "</TD></FONT></SPAN>";
          table += "<TD WIDTH =\"75%\" VALIGN='TOP' BGCOLOR=" + b +
                   "><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\"><b>" +
                   PageCell(MFG1.TextMatrix(r, c)) + "</b></TD></FONT></SPAN></TR>";
        }
        table += "<TR><TD><HR></TD><TD><HR></TD></TR>";
        // The label shows each new percent as it comes, also on a screen
        // that would repaint only after the whole page is written.
        if (const long percent = std::lround(100.0 * r / rows); percent != shownPercent) {
          shownPercent = percent;
          core::Guard(p_, [&] {
            Label3.SetCaption("Generating Report... please wait. (" +
                              vb::Format(vb::Variant(100.0 * r / rows), "0") + "%)");
            Label3.Refresh();
          });
        }
      }
      table += "</TABLE>";
      if (rows > 1 && cols > 0) {
        MFG1.SetRow(rows - 1);
        MFG1.SetCol(cols - 1);
      }
      out << line.replace(token, 3, table) << "\r\n";
    }
    // getline also stops at the normal end of the file, which sets other flags; bad() tells a real
    // read error from that, so a half-read template is not committed as a page.
    if (in.bad()) throw vb::Error(57, "Device I/O error", "frmOutput");
    if (!out.Commit()) throw out.Error("frmOutput");
  } catch (...) {
    p_.RecordError();
    busy(false);
    MainPointer(p_, ui::vbDefault);
    core::ReportFailure(p_, kFail);
    return;
  }
  busy(false);
  core::ShowPrintPage(p_, "", DocumentName());
  MainPointer(p_, ui::vbDefault);
}
