// The conventions of the report bodies: lines, padding, hours, cost
// visibility, and the date helpers under both workstation date orders.
#include <gtest/gtest.h>

#include "reports/conventions.h"
#include "reports_site.h"
#include "vb/format.h"

namespace {

using reports_test::ReportsSite;
using reports_test::Strings;

// The label is padded to 13 characters, the length of "SELECTED ITEM", so the colons line up:
// "ITEM" gets nine spaces and the longest label none.
TEST(ReportsConventions, LinesAndNumbers) {
  EXPECT_EQ(reports::ParamLine("ITEM", "P-1"), "ITEM         : P-1");
  EXPECT_EQ(reports::ParamLine("SELECTED ITEM", "P-1"), "SELECTED ITEM: P-1");
  EXPECT_EQ(reports::Pad("42", "@@@@@"), "   42");
  EXPECT_EQ(reports::Pad("42", "!@@@@@"), "42   ");
  // A pattern sets the least width, not the most: seven characters against three placeholders come
  // back whole, so a long number is never cut to a wrong one.
  EXPECT_EQ(reports::Pad("1234567", "@@@"), "1234567");
  // The two units take their plural separately and only 1 is singular, hence 61 as "1 HOUR 1
  // MINUTE" and 0 as "0 HOURS 0 MINUTES". 119 is the last minute before the hour turns over.
  const std::pair<long, const char*> spans[] = {
      {0, "0 HOURS 0 MINUTES"},   {1, "0 HOURS 1 MINUTE"},    {61, "1 HOUR 1 MINUTE"},
      {125, "2 HOURS 5 MINUTES"}, {119, "1 HOUR 59 MINUTES"},
  };
  for (const auto& [minutes, text] : spans) EXPECT_EQ(reports::HoursAndMinutes(minutes), text);
  // Hours takes minutes and gives decimal hours: 90 / 60 = 1.50.
  EXPECT_EQ(reports::Hours(90), "1.50");
  EXPECT_EQ(reports::Hours(0), "0.00");
  EXPECT_EQ(reports::Amount(1234.5), "1234.50");
}

TEST(ReportsConventions, ItemLinesAndCostVisibility) {
  test::SiteOptions o;
  o.accessLevel = "1";
  ReportsSite s(o);
  s.p().EquipDLOC = s.site.addInDataFolder("Equipment").string();
  test::Add(s.site, test::Equip{.e_ID = "PUMP-1", .e_Desc = "Feed pump"});
  // The description is added in capitals when the item's kind has a record to look up. A contact,
  // or equipment that isn't on file, falls back to the bare ID without a dangling dash.
  EXPECT_EQ(reports::ItemLine(s.p(), "EQUIPMENT", "PUMP-1"), "Item: PUMP-1 - FEED PUMP");
  EXPECT_EQ(reports::ItemLine(s.p(), "CONTACT", "ACME"), "Item: ACME");
  EXPECT_EQ(reports::ItemLine(s.p(), "EQUIPMENT", "NONE-9"), "Item: NONE-9");
  EXPECT_FALSE(reports::CostsVisible(s.p()));
  // Either condition is enough by itself. The right is withdrawn again before the level rises to
  // "2", so the last check can only pass through the level.
  s.p().SysRights[16] = "1";
  EXPECT_TRUE(reports::CostsVisible(s.p()));
  s.p().SysRights[16] = "0";
  s.p().UserInfo.AccessLevel = "2";
  EXPECT_TRUE(reports::CostsVisible(s.p()));
}

// The orders a date window selects from WOC's CloseDate.
Strings Closed(ReportsSite& s, const std::string& dateExpr) {
  jet::Where w;
  reports::AndDateWindow(w, dateExpr, reports::PickedWindow(s.p()));
  jet::Database db = s.p().OpenData(core::kQWoc);
  Strings got;
  for (jet::Recordset rs =
           db.OpenRecordset("Select WONum from WOC" + w.Sql() + " order by WONum", w.Params());
       !rs.Eof(); rs.MoveNext()) {
    got.push_back(rs.Value(0).asString());
  }
  return got;
}

TEST(ReportsConventions, TheDateWindowReadsStoredDatesMonthFirstInBothOrders) {
  struct Case {
    bool monthFirst;
    std::string from, to;  // as the picker writes them
    Strings orders;
  };
  // The first two cases are one range, 5 to 25 March, written in each order, and both end days
  // count. The next two draw each end in by a day, which leaves only C. An empty start selects
  // nothing instead of leaving the range open.
  const Case cases[] = {
      {true, "03/05/2024", "03/25/2024", {"A", "B", "C"}},
      {false, "05/03/2024", "25/03/2024", {"A", "B", "C"}},
      {true, "03/06/2024", "03/24/2024", {"C"}},
      {false, "06/03/2024", "24/03/2024", {"C"}},
      {true, "", "03/25/2024", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " " + c.to);
    ReportsSite s;
    s.p().MonthFirst = c.monthFirst;
    test::Add(s.site, test::WOC{.WONum = "A", .CloseDate = "03/05/2024"});
    test::Add(s.site, test::WOC{.WONum = "B", .CloseDate = "03/25/2024"});
    test::Add(s.site, test::WOC{.WONum = "C", .CloseDate = "03/10/2024"});
    // D is 3 May. Read day first it would be 5 March and slip into the range, so its absence shows
    // that stored texts ignore the workstation's order.
    test::Add(s.site, test::WOC{.WONum = "D", .CloseDate = "05/03/2024"});
    test::Add(s.site, test::WOC{.WONum = "E", .CloseDate = ""});
    test::Add(s.site, test::WOC{.WONum = "F"});
    test::Add(s.site, test::WOC{.WONum = "G", .CloseDate = "not a date"});
    s.answers().SelFromDate = c.from;
    s.answers().SelToDate = c.to;
    EXPECT_EQ(Closed(s, reports::StoredDateOf("CloseDate")), c.orders);
  }
}

TEST(ReportsConventions, MissingDatesCountAs1900AndMonthsAndLatestReadTheSameWay) {
  ReportsSite s;
  test::Add(s.site, test::WOC{.WONum = "A", .CloseDate = "03/05/2024"});
  test::Add(s.site, test::WOC{.WONum = "B", .CloseDate = "12/01/2023"});
  test::Add(s.site, test::WOC{.WONum = "F"});
  // A window of the single day 1 January 1900 catches just the order without a date.
  s.answers().SelFromDate = "01/01/1900";
  s.answers().SelToDate = "01/01/1900";
  EXPECT_EQ(Closed(s, reports::StoredDateOr1900("CloseDate")), Strings{"F"});
  jet::Database db = s.p().OpenData(core::kQWoc);
  // Year before month makes the text sort by time across years. The same expression has to stand
  // in the select list, the grouping and the ordering.
  const std::string month = reports::MonthKeyOf(reports::StoredDateOf("CloseDate"));
  Strings keys;
  for (jet::Recordset rs = db.OpenRecordset("Select " + month +
                                            " as K from WOC where CloseDate "
                                            "Is Not Null group by " +
                                            month + " order by " + month);
       !rs.Eof(); rs.MoveNext()) {
    keys.push_back(rs.Value(0).asString());
  }
  EXPECT_EQ(keys, (Strings{"2023/12", "2024/03"}));
  // Compared as text, "12/01/2023" would beat "03/05/2024"; the later day wins because the dates
  // are read before they are compared.
  jet::Recordset latest = db.OpenRecordset(
      "Select " + reports::LatestOf(reports::StoredDateOf("CloseDate")) + " from WOC");
  EXPECT_EQ(vb::Format(latest.Value(0), "mm/dd/yyyy"), "03/05/2024");
}

TEST(ReportsConventions, LogDatesInBothStampFormsUnderADayFirstDateFmt) {
  test::SiteOptions o;
  o.dateFmt = "DD.MM.YYYY";
  o.shortDateFormat = "dd/MM/yyyy";
  ReportsSite s(o);
  s.p().MonthFirst = false;
  // The log save's stamp, month first; the close window's, in DateFmt.
  test::Add(s.site, test::Ind_Audit{.WONum = "SAVE", .LogDate = "03/05/2024 10:15:00 pm"});
  // The end day counts in full: 8:00 on the 25th is inside, one second past midnight on the 26th
  // is outside.
  test::Add(s.site, test::Ind_Audit{.WONum = "CLOSE", .LogDate = "25.03.2024 08:00:00 am"});
  test::Add(s.site, test::Ind_Audit{.WONum = "LATE", .LogDate = "26.03.2024 12:00:01 am"});
  test::Add(s.site, test::Ind_Audit{.WONum = "NONE"});
  s.answers().SelFromDate = "05/03/2024";  // 5 to 25 March, day first
  s.answers().SelToDate = "25/03/2024";
  jet::Where w;
  reports::AndDateWindow(w, reports::LogDateOf(s.p(), "LogDate"), reports::PickedWindow(s.p()));
  jet::Database db = s.p().OpenData(core::kQTasks);
  Strings got;
  for (jet::Recordset rs = db.OpenRecordset(
           "Select WONum from Ind_Audit" + w.Sql() + " order by WONum", w.Params());
       !rs.Eof(); rs.MoveNext()) {
    got.push_back(rs.Value(0).asString());
  }
  EXPECT_EQ(got, (Strings{"CLOSE", "SAVE"}));
}

}  // namespace
