// The routine record: the association line both ways, the 39 columns of a
// routine in and out of rTasks, and the maturity level.
#include "routines/routine_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "jet/database.h"
#include "routines/maturity.h"
#include "support/lookup_site.h"

namespace {

using routines::AssocLine;

// "a|b|c" with the middle dot for "|".
std::string Dotted(std::string text) {
  for (size_t at; (at = text.find('|')) != std::string::npos;)
    text.replace(at, 1, routines::kAssocSeparator);
  return text;
}

TEST(AssocLines, ALineSplitsIntoItsKindsFields) {
  const std::optional<AssocLine> in =
      AssocLine::Parse(Dotted("EQUIPMENT|PUMP-1|IH|MECH|O'NEIL, PAT|MAINT|2|45"));
  ASSERT_TRUE(in);
  EXPECT_FALSE(in->contracted);
  EXPECT_EQ(in->type, "EQUIPMENT");
  EXPECT_EQ(in->item, "PUMP-1");
  EXPECT_EQ(in->cls, "MECH");
  EXPECT_EQ(in->assignTo, "O'NEIL, PAT");
  EXPECT_EQ(in->ihCostC, "MAINT");
  EXPECT_EQ(in->staffQty, "2");
  EXPECT_EQ(in->estTime, "45");

  const std::optional<AssocLine> cw =
      AssocLine::Parse(Dotted("CONTACT|ACME|CW|ACME SERVICES|85.00||30"));
  ASSERT_TRUE(cw);
  EXPECT_TRUE(cw->contracted);
  EXPECT_EQ(cw->contractor, "ACME SERVICES");
  EXPECT_EQ(cw->rateHR, "85.00");
  EXPECT_EQ(cw->conCostC, "");
  EXPECT_EQ(cw->estTime, "30");

  // Each line reads back as it was written.
  for (const char* text : {"EQUIPMENT|PUMP-1|IH|MECH|O'NEIL, PAT|MAINT|2|45",
                           "CONTACT|ACME|CW|ACME SERVICES|85.00||30", "||IH|||||"})
    EXPECT_EQ(AssocLine::Parse(Dotted(text))->Text(), Dotted(text));
}

TEST(AssocLines, OtherLinesAreNotStored) {
  for (const char* text :
       {"EQUIPMENT|PUMP-1|XX|MECH|PAT|MAINT|2|45", "EQUIPMENT|PUMP-1|ih|MECH|PAT|MAINT|2|45",
        "EQUIPMENT|PUMP-1|IH|MECH|PAT|MAINT|45",  // seven fields in-house
        "CONTACT|ACME|CW|ACME SERVICES|85.00||30|1", "", "EQUIPMENT|PUMP-1"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(AssocLine::Parse(Dotted(text)), std::nullopt);
  }
}

// The rows of rMultiItem as lines, and lines stored as rows: a row keeps
// only the fields of its own responsibility.
TEST(AssocLines, RowsAndLinesGoBothWays) {
  test::LookupSite f;
  Add(f.site, test::rMultiItem{.miRoutNum = "000010",
                               .miRoutType = "EQUIPMENT",
                               .miRoutItem = "PUMP-1",
                               .miResp = "0",
                               .miClass = "MECH",
                               .miAssignTo = "PAT",
                               .miIHCostC = "MAINT",
                               .miStaffQty = "2",
                               .miEstTime = "45"});
  Add(f.site, test::rMultiItem{.miRoutNum = "000010",
                               .miRoutType = "CONTACT",
                               .miRoutItem = "ACME",
                               .miContractor = "ACME SERVICES",
                               .miRateHR = "85.00",
                               .miConCostC = "OPS",
                               .miEstTime = "30"});
  std::vector<std::string> lines;
  {
    jet::Database qtasks(f.site.qtasks().string());
    for (jet::Recordset rs = qtasks.OpenRecordset("Select * from rMultiItem"); !rs.Eof();
         rs.MoveNext())
      lines.push_back(AssocLine::FromRecord(rs).Text());
  }
  // A blank responsibility reads as contracted.
  EXPECT_EQ(lines,
            (std::vector<std::string>{Dotted("EQUIPMENT|PUMP-1|IH|MECH|PAT|MAINT|2|45"),
                                      Dotted("CONTACT|ACME|CW|ACME SERVICES|85.00|OPS|30")}));

  test::Exec(f.site.qtasks(), "DELETE FROM rMultiItem");
  AssocLine mixed = *AssocLine::Parse(Dotted("EQUIPMENT|PUMP-1|IH|MECH|PAT|MAINT|2|45"));
  mixed.contractor = "LEFT OVER";
  {
    jet::Database qtasks(f.site.qtasks().string());
    routines::InsertAssociation(qtasks, "000012", mixed);
    routines::InsertAssociation(qtasks, "000012", *AssocLine::Parse(Dotted(lines[1])));
  }
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT * FROM rMultiItem"),
            (std::vector<std::string>{"000012|EQUIPMENT|PUMP-1|0|MECH|PAT|MAINT|2||||45",
                                      "000012|CONTACT|ACME|1|||||ACME SERVICES|85.00|OPS|30"}));
}

TEST(RoutineRecord, AllColumnsGoInAndComeBack) {
  test::LookupSite f;
  routines::RoutineRecord r;
  int n = 0;
  for (const routines::RoutineColumn& c : routines::RoutineColumns())
    r.*c.member = std::to_string(++n % 10);
  r.RoutNum = "000123";
  r.RoutType = "CONTACT";
  r.RoutItem = "O'NEIL PUMPS";
  r.ORContractor = "O'NEIL PUMPS";
  {
    jet::Database qtasks(f.site.qtasks().string());
    routines::InsertRoutineRecord(qtasks, r);
    jet::Recordset rs = qtasks.OpenRecordset("Select * from rTasks");
    const routines::RoutineRecord back = routines::ReadRoutineRecord(rs);
    for (const routines::RoutineColumn& c : routines::RoutineColumns())
      EXPECT_EQ(back.*c.member, r.*c.member) << c.name;
  }
  EXPECT_EQ(routines::RoutineColumns().front().name, std::string("RoutNum"));
  EXPECT_EQ(routines::RoutineColumns().back().name, std::string("LastCount"));
}

TEST(RoutineMaturity, TheLastRuleThatHoldsWins) {
  struct Case {
    double times;
    double onTime;
    int level;
  };
  const Case cases[] = {{0, 100, 1}, {4, 100, 1}, {5, 0, 2},   {9, 100, 2},
                        {12, 70, 3}, {12, 59, 2}, {16, 96, 4}, {16, 94, 3},
                        {20, 98, 5}, {25, 97, 4}, {30, 50, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(routines::MaturityLevel(c.times, c.onTime), c.level)
        << c.times << " times at " << c.onTime << "%";
  }
}

}  // namespace
