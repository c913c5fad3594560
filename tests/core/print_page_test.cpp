// A template line's fields: lists of fields leave out the empty ones with
// the separators and brackets that only stood around them.
#include <gtest/gtest.h>

#include <map>
#include <string>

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

TEST(CorePrintPage, EmptyFieldsLeaveNoSeparatorsOrBracketsBehind) {
  const std::string footer = "by ////USER\\\\\\\\ (" + F(59) + ", " + F(60) + ", " + F(61) + ", " +
                             F(62) + ") on " + F(56) + ".";
  const std::string place = F(46) + ", " + F(47) + " " + F(48);
  const std::string cats = F(70) + " / " + F(71) + " / " + F(72) + " / " + F(73);
  struct Case {
    std::string line;
    std::map<std::string, std::string> values;
    std::string page;
  };
  const Case cases[] = {
      {footer,
       {{"59", "0042"}, {"60", "Planner"}, {"61", "MECH"}, {"62", "a@b.c"}, {"56", "today"}},
       "by ADA (0042, Planner, MECH, a@b.c) on today."},
      {footer,
       {{"59", "0042"}, {"60", ""}, {"61", "MECH"}, {"62", ""}, {"56", "today"}},
       "by ADA (0042, MECH) on today."},
      {footer,
       {{"59", ""}, {"60", ""}, {"61", ""}, {"62", "a@b.c"}, {"56", "today"}},
       "by ADA (a@b.c) on today."},
      {footer, {{"59", ""}, {"60", " "}, {"61", ""}, {"62", ""}, {"56", ""}}, "by ADA on ."},
      {"(" + F(1) + ")", {{"1", ""}}, ""},
      {"x (" + F(1) + ")y", {{"1", "&nbsp;"}}, "xy"},
      {place, {{"46", "Springfield"}, {"47", "IL"}, {"48", "62701"}}, "Springfield, IL 62701"},
      {place, {{"46", ""}, {"47", "IL"}, {"48", "62701"}}, "IL 62701"},
      {place, {{"46", "Springfield"}, {"47", ""}, {"48", ""}}, "Springfield"},
      {cats, {{"70", "A"}, {"71", ""}, {"72", "C"}, {"73", ""}}, "A / C"},
      {F(13) + " : " + F(2), {{"13", ""}, {"2", "GREASE"}}, "GREASE"},
      {F(8) + "&nbsp;-&nbsp;" + F(9), {{"8", "SYSTEM"}, {"9", ""}}, "SYSTEM"},
      // Not lists: the template's own words, marks without a blank after
      // them, and a user-less line stay as written.
      {"Tel. " + F(49) + " Fax " + F(50), {{"49", ""}, {"50", "5"}}, "Tel.  Fax 5"},
      {F(4) + "|" + F(5), {{"4", ""}, {"5", "1 HOURS"}}, "|1 HOURS"},
      {F(18) + "=" + F(24) + ";" + F(21), {{"18", "Line:"}, {"24", ""}, {"21", "x"}}, "Line:=;x"},
      {"<td>" + F(16) + "</td>", {{"16", " "}}, "<td> </td>"},
      {"(" + F(1) + " items)", {{"1", ""}}, "( items)"},
      // Brackets only around a whole list, and a value holding a token or
      // a separator is never looked into.
      {"((" + F(1) + ", " + F(2) + "))", {{"1", ""}, {"2", ""}}, "()"},
      {F(1) + ", " + F(2), {{"1", ", "}, {"2", F(3)}}, ", , " + F(3)},
      {"*FXXX, " + F(1), {{"1", ""}}, ", "},
  };
  for (const Case& c : cases) EXPECT_EQ(Fill(c.line, c.values), c.page) << c.line;
}

}  // namespace
