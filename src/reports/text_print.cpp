// Benchmarked by bench/report_output_bench.cpp (BM_ReportPage).
#include "reports/text_print.h"

#include <fstream>
#include <optional>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmPrint.h"
#include "core/frmRepDisplay.h"
#include "core/pickers.h"
#include "core/print_page.h"
#include "core/program.h"
#include "history/frmSelWO.h"
#include "reports/run.h"
#include "ui/driver.h"
#include "ui/whole_file.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace reports {

namespace {

// A template line that contains this text is where WritePage puts the viewer's lines.
constexpr std::string_view kBodyToken = "*FXXX";

// Does nothing when the main window is not loaded, so a print never loads it just to change the
// pointer.
void TextPrintMainPointer(core::Program& p, int pointer) {
  if (frmMain* m = p.IfLoaded<frmMain>()) core::Guard(p, [&] { m->SetMousePointer(pointer); });
}

// WritePage runs without handling events, so when the notice is shown it is painted at once by
// Refresh and DoEvents. Hiding needs no such push.
void ViewerWait(core::Program& p, frmRepDisplay& v, bool visible) {
  core::Guard(p, [&] {
    v.Label3.SetVisible(visible);
    v.Picture4.SetVisible(visible);
  });
  if (visible)
    core::Guard(p, [&] {
      v.Refresh();
      p.Driver().DoEvents();
    });
}

// What the text-report page's tokens become, besides the body.
core::TokenFill PageFill(core::Program& p, const core::HostPrintLines& host) {
  // The field callback keeps references to `p` and `host`, so both must outlive the returned fill.
  // WritePage holds `host` as a local for that reason.
  core::TokenFill fill;
  fill.field = [&p, &host](std::string_view name) -> std::optional<std::string> {
    if (name == "40") return std::string();
    if (name == "42") return std::string("NO IMAGE");
    // The grid output window is never loaded for a text report: its record
    // count reads as one row and its title has nothing from the 19th
    // character on.
    if (name == "68") return std::string("1");
    return core::SharedField(p, host, name);
  };
  // Capitals come before escaping: the other way round, an escaped "&amp;" would turn into
  // "&AMP;".
  fill.user = core::HtmlEscape(vb::UCase(p.UserInfo.FullName));
  fill.reportTitle = std::string();
  return fill;
}

// Writes the page; throws on any failure.
void WritePage(core::Program& p, frmRepDisplay& viewer) {
  // Copies the template line by line, filling tokens, and commits the output as its last step. Any
  // earlier failure throws and so never reaches the commit.
  const core::HostPrintLines host = core::ReadHostPrintLines(p);
  std::ifstream in(core::FindTemplate(p, core::kReportTemplate), std::ios::binary);
  if (!in) throw vb::Error(75, "Path/File access error");
  ui::WholeFileStream out(
      ui::WholeFile::Replacing(core::PageFilePath(p), ui::Durability::Transient));
  if (!out) throw out.Error();
  const bool keepBlanks = p.Get<RunState>().RepWrapLines;
  core::TokenFill fill = PageFill(p, host);
  core::PageLines page(out);
  std::string line;
  while (std::getline(in, line)) {
    // The file is read in binary mode, so getline leaves the CR of a CR LF ending on the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // One fill serves all lines, so the header image and body of an earlier line must be cleared.
    // The image is looked up only for a line that names it.
    fill.headerImage.reset();
    if (core::NamesHeaderImage(line)) fill.headerImage = core::OwnHeaderImageUrl(p);
    if (line.find(kBodyToken) == std::string::npos) {
      fill.body.reset();
      page.Add(line, core::FillTemplateLine(line, fill));
      continue;
    }
    // The body: the first viewer line in the token's place, the others as
    // page lines of their own; no viewer line, no page line.
    const int count = viewer.List1.ListCount();
    if (count == 0) continue;
    fill.body = PageLine(viewer.List1.List(0), keepBlanks);
    page.Add(line, core::FillTemplateLine(line, fill));
    // The remaining viewer lines go straight to `out`, so what `page` still holds must be written
    // first, or the lines would land out of order.
    page.Flush();
    std::string chunk;
    for (int i = 1; i < count; ++i) {
      chunk += PageLine(viewer.List1.List(i), keepBlanks);
      chunk += "\r\n";
      // Lines are gathered and written once they pass 65536 characters, which saves many small
      // writes; the rest follows after the loop.
      if (chunk.size() > (1 << 16)) {
        out << chunk;
        chunk.clear();
      }
    }
    out << chunk;
  }
  // getline ends the loop on a read error just as at the end of the file. Without this test a
  // half-read template would be committed as a whole page.
  if (in.bad()) throw vb::Error(57, "Device I/O error");
  page.Finish();
  if (!out.Commit()) throw out.Error();
}

}  // namespace

// Copies the runs between replaced characters through the escaper. Without `keepBlanks`, "A  <B"
// becomes "A&nbsp;&nbsp;&lt;B<br>". The inserted tags bypass the escaper, which would otherwise
// turn them into visible text. A CR or LF that is not part of a CR LF pair stays in its run, and
// an empty line gives just "<br>".
std::string PageLine(std::string_view line, bool keepBlanks) {
  std::string out;
  out.reserve(line.size() + line.size() / 2 + 8);
  size_t from = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const bool blank = line[i] == ' ' && !keepBlanks;
    const bool lineBreak = line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n';
    if (!blank && !lineBreak) continue;
    core::AppendHtmlEscaped(out, line.substr(from, i - from));
    out += blank ? "&nbsp;" : "<br>";
    if (lineBreak) ++i;
    from = i + 1;
  }
  core::AppendHtmlEscaped(out, line.substr(from));
  out += "<br>";
  return out;
}

// Both the pointer and the wait notice are undone on failure. On success the viewer is unloaded,
// which takes the notice with it, so only the pointer is reset.
void PrintTextReport(core::Program& p, frmRepDisplay& viewer) {
  TextPrintMainPointer(p, ui::vbHourglass);
  ViewerWait(p, viewer, true);
  try {
    WritePage(p, viewer);
  } catch (...) {
    // Recorded first, because the message below reads LastErrText.
    p.RecordError();
    ViewerWait(p, viewer, false);
    TextPrintMainPointer(p, ui::vbDefault);
    core::Guard(p, [&] {
      p.Driver().MsgBox("Cannot modify template file.\r\n(" + p.LastErrText + ")",
                        ui::vbOKOnly | ui::vbExclamation, "PV231: Conversion Error");
    });
    return;
  }
  // The page prints under the report's name, as its workbook is named.
  const std::string name = viewer.DocumentName();
  core::Guard(p, [&] { ui::Unload(viewer); });
  if (frmSelWO* h = p.IfLoaded<frmSelWO>()) {
    core::Guard(p, [&] { ui::Unload(*h); });
    p.Get<core::Pickers>().SelOK.clear();
  }
  core::ShowPrintPage(p, "", name);
  TextPrintMainPointer(p, ui::vbDefault);
}

}  // namespace reports
