// The page writers' common ground: every printout is an HTML template of
// the program folder whose tokens are replaced line by line into the page
// file tbltmp.htm, which the print window then shows or prints.
//
// Tokens: a field "&middot;F<number>&middot;" (a number, perhaps followed
// by "A"), the user token "////USER\\\\", the header image "CMP.JPG", a
// text report's body "*FXXX" and the grid report's title "_F97!". A line is filled in one pass over
// the template's own text, so a value that happens to hold a token is written as it stands and
// never replaced in turn. Values reach the page through HtmlEscape; only the writers' own markup
// ("<br>", "&nbsp;") is added after escaping.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Program;

// The page and template files, in the program folder.
inline constexpr const char* kPageFile = "tbltmp.htm";
inline constexpr const char* kWOTemplate = "tblpnt.htm";
inline constexpr const char* kReportTemplate = "tblrpt.htm";

// "&", "<", ">", '"' and "'" as HTML entities, so that a value shows as
// written, in text and in attribute values alike.
std::string HtmlEscape(std::string_view text);
// The same, appended to `out`.
void AppendHtmlEscaped(std::string& out, std::string_view text);

// What one template line's tokens become.
struct TokenFill {
  // The value of a field by its name ("2", "23A"); nullopt leaves the
  // token as it stands. Values are page text: already escaped.
  std::function<std::optional<std::string>(std::string_view field)> field;
  // "////USER\\\\": the user's full name in capitals (escaped).
  std::optional<std::string> user;
  // "CMP.JPG" (in capitals, as written): the own header image's path
  // (escaped); nullopt leaves the standard image's name.
  std::optional<std::string> headerImage;
  // "*FXXX": a text report's body (page text).
  std::optional<std::string> body;
  // "_F97!": the grid output window's report title (page text).
  std::optional<std::string> reportTitle;
};

// The line with its tokens replaced, in one pass. Every value keeps its
// place: in fields joined into a list by separators (", ", " / ", " : ",
// "; ", " - " or one blank) an empty one keeps its separators, so that
// "F30 / F31" reads " / text" and never as if the text were F30's. They go
// only where no value can move: after the list's last value, and inside
// brackets that hold the list alone, which go too when it is empty as a
// whole (a footer's "(F59, F60, F61)" reads "(0042, MECH)" without a title,
// and nothing without any of the three). A label right before a field or
// list that is empty as a whole goes with it ("Tel. F49 &nbsp; Fax F50"
// reads "Tel. 555-0136" without a fax number): the words up to markup, a
// mark or a wider gap of blanks.
std::string FillTemplateLine(std::string_view line, const TokenFill& fill);

// The filled lines of a page on their way into the page file, less what
// would show nothing. A line that is one block of its own (a div or a p)
// holding fields alone, all of which came out blank, is left out: a text
// report's empty title line, a work order's empty activity. So is a band
// (a line that is one element of class "band", the printout's heading over
// a section) whose entry is such a block, or that has nothing shown under
// it before the next band or the page's end. A site's own template that
// writes its blocks or bands otherwise is copied as it stands.
//
//   core::PageLines page(out);
//   while (std::getline(in, line)) page.Add(line, core::FillTemplateLine(line, fill));
//   page.Finish();
class PageLines {
 public:
  explicit PageLines(std::ostream& out) : out_(out) {}
  // Adds the line `filled` made of the template's line `templateLine`.
  void Add(std::string_view templateLine, std::string filled);
  // Writes what waits for the lines after it (a band and what followed it
  // so far), as it stands; before anything else is written to the stream.
  void Flush();
  // The page's end: a band still waiting had nothing under it.
  void Finish();

 private:
  void WriteHeld();

  std::ostream& out_;
  std::optional<std::string> band_;  // a band's heading waiting for its entry
  std::vector<std::string> held_;    // lines after it that show nothing
};

// Whether a template line names the header image, in any letter case.
bool NamesHeaderImage(std::string_view line);

// The host library's lines for printouts: compinfo 1 to 9 (company) and
// qSupport 1 to 4 (support). Throws when the library fails.
struct HostPrintLines {
  std::array<std::string, 9> company;
  std::array<std::string, 4> support;
};
HostPrintLines ReadHostPrintLines(Program& p);

// The fields every printout shares, as page text: F39 (now), F43 to F55
// (host lines), F56 (today), F57 (the time), F58 to F64 (the user), F65
// (version), F66 (legal notice), F67 (data folder). nullopt for others.
std::optional<std::string> SharedField(Program& p, const HostPrintLines& host,
                                       std::string_view field);

// The own header image (Text1 of frmRepHdr, escaped) when frmRepHdr's own
// header option is chosen, after LoadRepHdrOptions; nullopt otherwise.
std::optional<std::string> OwnHeaderImage(Program& p);

// The own header image as the text-report page names it: a file URL of
// Text1 of frmRepHdr, escaped for an attribute value, when the own header
// is chosen (after LoadRepHdrOptions); nullopt otherwise.
std::optional<std::string> OwnHeaderImageUrl(Program& p);

// The existing template of the program folder, its name matched without
// regard to letter case; throws a file error (53) when there is none.
std::string FindTemplate(Program& p, std::string_view name);
// The page file's path in the program folder.
std::string PageFilePath(Program& p);

}  // namespace core
