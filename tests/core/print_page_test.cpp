// A template line's fields: lists of fields leave out the empty ones with
// the separators and brackets that only stood around them.
#include <gtest/gtest.h>

#include <map>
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

}  // namespace
