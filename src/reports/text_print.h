// The print of a text report (the report viewer's print command): the
// viewer's lines written into the text-report template's body token, the
// page shown or printed by the print window.
#pragma once

#include <string>
#include <string_view>

namespace core {
class Program;
}
class frmRepDisplay;

namespace reports {

// One viewer line as page text: escaped, every CR LF a "<br>", a "<br>" at
// its end, and, unless `keepBlanks`, every blank "&nbsp;".
std::string PageLine(std::string_view line, bool keepBlanks);

// Writes the page from tblrpt.htm and the viewer's lines, closes the viewer
// (and an open history viewer, emptying SelOK) and shows the page. A
// failure shows "PV231: Conversion Error" only and keeps the viewer open.
void PrintTextReport(core::Program& p, frmRepDisplay& viewer);

}  // namespace reports
