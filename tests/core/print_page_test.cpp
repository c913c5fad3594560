// A template line's fields: lists of fields leave out the empty ones with
// the separators and brackets that only stood around them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/print_page.h"

namespace {

std::string Fill(const std::string& line, const std::map<std::string, std::string>& values,
                 std::string user = "ADA") {
  core::TokenFill fill;
  fill.field = [&](std::string_view name) -> std::optional<std::string> {
    auto it = values.find(std::string(name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
  fill.user = std::move(user);
  fill.body = "";
  return core::FillTemplateLine(line, fill);
}

std::string F(int n) {
  return "&middot;F" + std::to_string(n) + "&middot;";
}

struct FillCase {
  std::string line;
  std::map<std::string, std::string> values;
  std::string page;
};

void ExpectFills(const std::vector<FillCase>& cases) {
  for (const FillCase& c : cases) EXPECT_EQ(Fill(c.line, c.values), c.page) << c.line;
}

TEST(CorePrintPage, EmptyFieldsLeaveNoSeparatorsOrBracketsBehind) {
  const std::string footer = "by ////USER\\\\\\\\ (" + F(59) + ", " + F(60) + ", " + F(61) + ", " +
                             F(62) + ") on " + F(56) + ".";
  const std::string place = F(46) + ", " + F(47) + " " + F(48);
  const std::string cats = F(70) + " / " + F(71) + " / " + F(72) + " / " + F(73);
  ExpectFills({
      {footer,
       {{"59", "0042"}, {"60", "Planner"}, {"61", "MECH"}, {"62", "a@b.c"}, {"56", "today"}},
       "by ADA (0042, Planner, MECH, a@b.c) on today."},
      {footer,
       {{"59", "0042"}, {"60", ""}, {"61", "MECH"}, {"62", ""}, {"56", "today"}},
       "by ADA (0042, MECH) on today."},
      {footer,
       {{"59", ""}, {"60", ""}, {"61", ""}, {"62", "a@b.c"}, {"56", "today"}},
       "by ADA (a@b.c) on today."},
      {footer, {{"59", ""}, {"60", " "}, {"61", ""}, {"62", ""}, {"56", ""}}, "by ADA."},
      {"(" + F(1) + ")", {{"1", ""}}, ""},
      {"x (" + F(1) + ")y", {{"1", "&nbsp;"}}, "xy"},
      {"[" + F(1) + "; " + F(2) + "]", {{"1", ""}, {"2", "B"}}, "[B]"},
      // A list's trailing empty fields go with their separators.
      {place, {{"46", "Springfield"}, {"47", "IL"}, {"48", "62701"}}, "Springfield, IL 62701"},
      {place, {{"46", "Springfield"}, {"47", ""}, {"48", ""}}, "Springfield"},
      {cats, {{"70", "A"}, {"71", "B"}, {"72", ""}, {"73", ""}}, "A / B"},
      {F(8) + "&nbsp;-&nbsp;" + F(9), {{"8", "SYSTEM"}, {"9", ""}}, "SYSTEM"},
      // Marks without a blank after them and the template's own words join
      // nothing.
      {F(4) + "|" + F(5), {{"4", ""}, {"5", "1 HOURS"}}, "|1 HOURS"},
      {F(18) + "=" + F(24) + ";" + F(21), {{"18", "Line:"}, {"24", ""}, {"21", "x"}}, "Line:=;x"},
      {"<td>" + F(16) + "</td>", {{"16", " "}}, "<td> </td>"},
      {"(" + F(1) + " items)", {{"1", ""}}, "( items)"},
      // Brackets only around a whole list, and a value holding a token or
      // a separator is never looked into.
      {"((" + F(1) + ", " + F(2) + "))", {{"1", ""}, {"2", ""}}, "()"},
      {F(1) + ", " + F(2), {{"1", ", "}, {"2", F(3)}}, ", , " + F(3)},
      {"*FXXX, " + F(1), {{"1", ""}}, ", "},
  });
}

// An empty field before or between others keeps its separators, so that no
// value reads as another's: a site's "Instructions: F30 / F31" with no work
// instructions must not show the safety ones as if they were.
TEST(CorePrintPage, ValuesKeepTheirPlaceAfterAnEmptyField) {
  const std::string cats = F(70) + " / " + F(71) + " / " + F(72) + " / " + F(73);
  ExpectFills({
      {"Instructions: " + F(30) + " / " + F(31),
       {{"30", ""}, {"31", "GLOVES"}},
       "Instructions:  / GLOVES"},
      {F(46) + ", " + F(47) + " " + F(48),
       {{"46", ""}, {"47", "IL"}, {"48", "62701"}},
       ", IL 62701"},
      {cats, {{"70", "A"}, {"71", ""}, {"72", "C"}, {"73", ""}}, "A /  / C"},
      {cats, {{"70", ""}, {"71", ""}, {"72", ""}, {"73", "D"}}, " /  /  / D"},
      {F(13) + " : " + F(2), {{"13", ""}, {"2", "GREASE"}}, " : GREASE"},
      {F(75) + " / " + F(76), {{"75", ""}, {"76", "WORN"}}, " / WORN"},
  });
}

// A label goes with its value when that is empty (a whole list of them), in
// the shipped header line and a site's own; a label over a list with a
// value keeps its place, as does one inside a tag.
TEST(CorePrintPage, ALabelGoesWithItsEmptyValue) {
  const std::string header =
      "<br>Tel. " + F(49) + " &nbsp; Fax " + F(50) + " &nbsp; " + F(51) + "</td>";
  const std::map<std::string, std::string> all = {
      {"49", "555-0136"}, {"50", "555-0137"}, {"51", "www.x.example"}};
  auto without = [&](std::initializer_list<const char*> empty) {
    auto values = all;
    for (const char* f : empty) values[f] = "";
    return values;
  };
  ExpectFills({
      {header, all, "<br>Tel. 555-0136 &nbsp; Fax 555-0137 &nbsp; www.x.example</td>"},
      {header, without({"50"}), "<br>Tel. 555-0136 &nbsp; www.x.example</td>"},
      {header, without({"49"}), "<br>Fax 555-0137 &nbsp; www.x.example</td>"},
      {header, without({"49", "50"}), "<br>www.x.example</td>"},
      {header, without({"51"}), "<br>Tel. 555-0136 &nbsp; Fax 555-0137 &nbsp; </td>"},
      {"Tel. " + F(49) + " Fax " + F(50), {{"49", ""}, {"50", "5"}}, "Fax 5"},
      {"Printed " + F(39) + " on " + F(56) + " at " + F(57) + ".",
       {{"39", "x"}, {"56", ""}, {"57", "noon"}},
       "Printed x at noon."},
      {"<p>Tools &amp; Parts&nbsp;" + F(32) + "</p>", {{"32", " "}}, "<p> </p>"},
      {"(Fax " + F(50) + ")", {{"50", ""}}, ""},
      {"<td>Work Phone: " + F(63) + "</td>", {{"63", "&nbsp;"}}, "<td>&nbsp;</td>"},
      {"Support: " + F(52) + " " + F(53), {{"52", ""}, {"53", "555"}}, "Support:  555"},
      {"Support: " + F(52) + " " + F(53), {{"52", ""}, {"53", ""}}, ""},
      // Not labels: marks, a value before, words inside a tag.
      {"Total = " + F(1), {{"1", ""}}, "Total = "},
      {F(2) + " - " + F(1), {{"2", "A"}, {"1", ""}}, "A"},
      {"<img alt=\"Photo " + F(42) + "\">", {{"42", ""}}, "<img alt=\"Photo \">"},
      {"x ) " + F(1) + ".", {{"1", ""}}, "x ) ."},
  });
}

// The page as PageLines writes it: each template line filled with
// `values`, line ends shown as "|".
std::string WrittenPage(const std::vector<std::string>& lines,
                        const std::map<std::string, std::string>& values) {
  std::ostringstream out;
  core::PageLines page(out);
  for (const std::string& line : lines) page.Add(line, Fill(line, values));
  page.Finish();
  std::string text = out.str();
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.replace(at, 2, "|");
  return text;
}

// A band (the printout's heading over a section) with nothing under it
// goes, with the empty block of fields that was to fill it; so does such a
// block alone. Whatever shows keeps its band, and lines that a site writes
// otherwise stay as they are.
TEST(CorePrintPage, EmptyBandsAndBlocksOfFieldsAreLeftOut) {
  const std::string band = "<div class=\"band\">Activity</div>";
  const std::string entry = "<div class=\"mono\">" + F(33) + "</div>";
  const std::string next = "<div class=\"band\">Completion</div>";
  const std::string table = "<table><tr><td>Completed By</td></tr></table>";
  const struct {
    std::vector<std::string> lines;
    std::string value;  // of F33
    std::string page;
  } cases[] = {
      {{band, entry, next, table}, " ", next + "|" + table + "|"},
      {{band, entry, next, table}, "<BR><BR>&nbsp;", next + "|" + table + "|"},
      {{band, entry, next, table},
       "NONE",
       band + "|<div class=\"mono\">NONE</div>|" + next + "|" + table + "|"},
      {{band, entry, "</body>"}, "", "</body>|"},
      {{band, "", entry, "<p>Printed</p>"}, " ", "|<p>Printed</p>|"},
      {{band, "", "<div>" + F(33) + " logged</div>"}, "", band + "||<div> logged</div>|"},
      {{"<DIV CLASS='x band'>Activity</DIV>", "<p class=mono><b>" + F(33) + "</b></p>", next,
        table},
       " ",
       next + "|" + table + "|"},
      {{band, "<div>" + F(33) + "<img src=\"a.png\"></div>"},
       "",
       band + "|<div><img src=\"a.png\"></div>|"},
      // A text report's title line with no title.
      {{"<div class=\"head\">" + F(33) + "</div>", "<hr>"}, "", "<hr>|"},
      // A site's own headings and cells.
      {{"<h3>Activity</h3>", "<td>" + F(33) + "</td>"}, " ", "<h3>Activity</h3>|<td> </td>|"},
      {{"<div class=\"banded\">Activity</div>", entry},
       " ",
       "<div class=\"banded\">Activity</div>|"},
      {{"<div class=\"band\">A</div><div class=\"band\">B</div>", entry},
       " ",
       "<div class=\"band\">A</div><div class=\"band\">B</div>|"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& line : c.lines) shown += line + "|";
    EXPECT_EQ(WrittenPage(c.lines, {{"33", c.value}}), c.page) << shown << " F33=" << c.value;
  }
  // Flush writes a waiting band as it stands.
  std::ostringstream out;
  core::PageLines page(out);
  page.Add(band, band);
  page.Flush();
  out << "body";
  page.Finish();
  EXPECT_EQ(out.str(), band + "\r\nbody");
}

}  // namespace
