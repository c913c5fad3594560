// The cost summary of the costs window, copied to the clipboard or printed
// through the text-report template. Both read only what the window shows,
// saved or not.
#include <fstream>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmPrint.h"
#include "core/print_page.h"
#include "core/program.h"
#include "ui/driver.h"
#include "ui/whole_file.h"
#include "vb/strings.h"
#include "workorders/frmCosts.h"

namespace workorders {

namespace {

const std::string kDashes(40, '-');

// The order of the tests matters: each one relies on the wider combinations above having failed.
// Labour with misc, for example, passes the first two and stops at the third, so the later test of
// labour means labour alone. Moved up, a single test would swallow the pairs.
const char* TaxNote(bool labour, bool parts, bool misc) {
  if (labour && parts && misc)
    return "* (All labor, material, and miscellaneous costs were subject to taxation.)";
  if (labour && parts) return "* (Only labor and material costs were applicable to taxation.)";
  if (labour && misc) return "* (Only labor and miscellaneous costs were applicable to taxation.)";
  if (labour) return "* (Only labor costs was applicable to taxation.)";
  if (parts && misc)
    return "* (Only material and miscellaneous costs were applicable to taxation.)";
  if (misc) return "* (Only miscellaneous costs were applicable to taxation.)";
  if (parts) return "* (Only material costs were applicable to taxation.)";
  return "* (No items were applicable to taxation.)";
}

}  // namespace

// Gathers the window's texts once as plain lines and then joins them in one of two ways: with line
// breaks for the clipboard, or as HTML for the report template. Figures are copied as the window
// shows them; nothing is recalculated here.
std::string CostSummaryText(core::Program& p, bool printed) {
  frmCosts& f = p.Form<frmCosts>();
  std::vector<std::string> lines = {
      "Work Order #" + f.Label8.Caption() + " Cost Summary",
      "",
      "LABOR COSTS",
      std::string("  Contracted          : ") + (f.Check1.Value() == 1 ? "YES" : "NO"),
      "  Time Worked         : " + f.Text10.Text(),
      "  Quantity of Staff   : " + f.Text5.Text(),
      "  Rate per Hour       : " + f.Text6.Text(),
      kDashes,
      "  Total Labor Cost    : " + f.Text1.Text(),
      "",
      "MATERIAL COSTS",
      ""};
  for (int i = 0; i < f.List1.ListCount(); ++i) lines.push_back("  " + f.List1.List(i));
  lines.insert(lines.end(), {kDashes, "  Total Material Cost : " + f.Text2.Text(), "",
                             "MISCELLANEOUS COSTS", ""});
  for (int i = 0; i < f.List2.ListCount(); ++i) lines.push_back("  " + f.List2.List(i));
  // The asterisk in the plain text's label points to the tax note at the end. Both labels are
  // padded to the same width, so the colons stay in one column.
  lines.insert(lines.end(),
               {kDashes, "  Total Misc. Cost    : " + f.Text3.Text(), "", "SUMMARY", "",
                "  Sub-Total           : " + f.Text16.Text(),
                "  Tax Rate %          : " + f.Text7.Text(),
                std::string(printed ? "  Total Tax           : " : "  Total Tax*          : ") +
                    f.Text8.Text(),
                "  Cost Center         : " + f.Combo1.Text(), kDashes,
                "  Total Cost          : " + f.Text9.Text()});
  const std::string note =
      TaxNote(f.chkTaxLabor.Value() == 1, f.chkTaxParts.Value() == 1, f.chkTaxMisc.Value() == 1);
  std::string text;
  if (!printed) {
    for (const std::string& line : lines) text += line + "\r\n";
    return text + "\r\n" + note;
  }
  // Each line is escaped before its <BR> is added; the other way round the tag itself would be
  // printed as text.
  for (const std::string& line : lines) text += core::HtmlEscape(line) + "<BR>";
  text += "\r\n<BR>" + core::HtmlEscape(note);
  // HTML folds runs of spaces, which would break the aligned columns. This must come after the
  // escaping, or the "&" of "&nbsp;" would be escaped too. It also touches the markup, which works
  // because <BR> holds no space; a tag with attributes would be spoiled.
  return vb::Replace(text, " ", "&nbsp;");
}

}  // namespace workorders

void frmCosts::Command20_Click() {
  ui::Driver& d = p_.Driver();
  std::string text;
  core::Guard(p_, [&] { text = workorders::CostSummaryText(p_, false); });
  core::Guard(p_, [&] { d.ClipboardClear(); });
  core::Guard(p_, [&] { d.ClipboardSetText(text); });
  core::Guard(p_, [&] {
    d.MsgBox("Information has been copied to your clipboard.", ui::vbOKOnly | ui::vbInformation,
             "Success");
  });
}

// Prints by copying the report template line by line into the page file, with the summary as the
// body, and then showing that page. The body is built before the template is opened.
void frmCosts::Command3_Click() {
  core::Program& p = p_;
  std::string body;
  core::Guard(p, [&] { body = workorders::CostSummaryText(p, true); });
  frmMain* main = p.IfLoaded<frmMain>();
  // Does nothing when the main window isn't loaded. Both ways out below must set the default
  // pointer, or the hourglass would stay.
  auto pointer = [&](int value) {
    if (main) core::Guard(p, [&] { main->SetMousePointer(value); });
  };
  pointer(ui::vbHourglass);
  try {
    const core::HostPrintLines host = core::ReadHostPrintLines(p);
    std::ifstream in(core::FindTemplate(p, core::kReportTemplate), std::ios::binary);
    if (!in) throw vb::Error(75, "Path/File access error");
    ui::WholeFileStream out(
        ui::WholeFile::Replacing(core::PageFilePath(p), ui::Durability::Transient));
    if (!out) throw out.Error();
    std::string line;
    while (std::getline(in, line)) {
      // The file is read in binary and getline removes just the "\n", so a CRLF template leaves a
      // "\r" here. Kept, it would be doubled by the "\r\n" written below.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Built afresh for each line, so a header image set for one doesn't carry over to the next.
      core::TokenFill fill;
      // The names answered here take precedence over SharedField. Empty text and no value are
      // different answers: "40" gives the first, "41" the second.
      fill.field = [&](std::string_view name) -> std::optional<std::string> {
        if (name == "40") return std::string();
        if (name == "42") return std::string("NO IMAGE");
        if (name == "68") return std::string("1");
        if (name == "41") return std::nullopt;
        return core::SharedField(p, host, name);
      };
      fill.user = core::HtmlEscape(vb::UCase(p.UserInfo.FullName));
      if (core::NamesHeaderImage(line)) fill.headerImage = core::OwnHeaderImage(p);
      // Goes in unescaped because CostSummaryText has already made it HTML, unlike the user's name
      // above.
      fill.body = body;
      out << core::FillTemplateLine(line, fill) << "\r\n";
    }
    // The page is shown after the commit has succeeded; a failed write goes to the handler
    // instead.
    if (!out.Commit()) throw out.Error();
    core::ShowPrintPage(p, "", Caption());
  } catch (...) {
    // Comes first in the handler, while the exception is still the current one, because the
    // message below quotes LastErrText.
    p.RecordError();
    pointer(ui::vbDefault);
    core::WriteHostLog(p, "ERROR: PV302 : Conversion Error");
    core::Guard(p, [&] {
      p.Driver().MsgBox("Cannot modify template file.\r\n(" + p.LastErrText + ")",
                        ui::vbOKOnly | ui::vbExclamation, "PV302 : Conversion Error");
    });
    return;
  }
  pointer(ui::vbDefault);
}
