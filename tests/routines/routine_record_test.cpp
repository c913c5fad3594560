// The routine record: the association both ways, the 39 columns of a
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
  // Each search starts again at the beginning of the text, so the loop ends only because the
  // separator itself contains no "|".
  for (size_t at; (at = text.find('|')) != std::string::npos;)
    text.replace(at, 1, routines::kAssocSeparator);
  return text;
}

// The fields of each kind's line, and a line as the routine window's list
// shows it.
AssocLine InHouse() {
  // The contracted flag is left at its default, which makes this an in-house line; the contractor
  // fields stay empty.
  AssocLine l;
  l.type = "EQUIPMENT", l.item = "PUMP-1", l.cls = "MECH", l.assignTo = "PAT";
  l.ihCostC = "MAINT", l.staffQty = "2", l.estTime = "45";
  return l;
}
AssocLine Contracted() {
  AssocLine l;
  l.type = "CONTACT", l.item = "ACME", l.contracted = true, l.contractor = "ACME SERVICES";
  l.rateHR = "85.00", l.conCostC = "OPS", l.estTime = "30";
  return l;
}

TEST(AssocLines, ALineShowsTheFieldsOfItsKind) {
  AssocLine in = InHouse();
  // A field of the other kind may hold a value without showing. The third field tells the kinds
  // apart, IH or CW, and decides which fields follow it.
  in.contractor = "NOT SHOWN";
  EXPECT_EQ(in.Text(), Dotted("EQUIPMENT|PUMP-1|IH|MECH|PAT|MAINT|2|45"));
  EXPECT_EQ(Contracted().Text(), Dotted("CONTACT|ACME|CW|ACME SERVICES|85.00|OPS|30"));
  // Lines that differ only in spaces around their fields say the same.
  AssocLine spaced = InHouse();
  // Comparison is exact, so " PAT  " and "PAT" make two different lines until Trimmed has been
  // applied.
  spaced.assignTo = " PAT  ";
  EXPECT_NE(spaced, InHouse());
  EXPECT_EQ(spaced.Trimmed(), InHouse());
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
  std::vector<AssocLine> lines;
  {
    // The block closes the recordset and the database before the rows are deleted through the
    // helper below.
    jet::Database qtasks(f.site.qtasks().string());
    for (jet::Recordset rs = qtasks.OpenRecordset("Select * from rMultiItem"); !rs.Eof();
         rs.MoveNext())
      lines.push_back(AssocLine::FromRecord(rs));
  }
  // A blank responsibility reads as contracted.
  EXPECT_EQ(lines, (std::vector<AssocLine>{InHouse(), Contracted()}));

  test::Exec(f.site.qtasks(), "DELETE FROM rMultiItem");
  // An in-house line with a contractor left in it is stored without that contractor: three empty
  // columns stand between the staff quantity 2 and the time 45 in the expected row.
  AssocLine mixed = InHouse();
  mixed.contractor = "LEFT OVER";
  {
    jet::Database qtasks(f.site.qtasks().string());
    routines::InsertAssociation(qtasks, "000012", mixed);
    // This line was read from the row with a blank responsibility. It is written back as "1", so a
    // blank does not survive the round trip.
    routines::InsertAssociation(qtasks, "000012", lines[1]);
  }
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT * FROM rMultiItem"),
            (std::vector<std::string>{"000012|EQUIPMENT|PUMP-1|0|MECH|PAT|MAINT|2||||45",
                                      "000012|CONTACT|ACME|1|||||ACME SERVICES|85.00|OPS|30"}));
}

TEST(RoutineRecord, AllColumnsGoInAndComeBack) {
  test::LookupSite f;
  routines::RoutineRecord r;
  int n = 0;
  // Columns are filled through their member pointers with the digits 1 to 9, then 0, and so on.
  // Neighbours always differ, so a value that slips into the next column is noticed.
  for (const routines::RoutineColumn& c : routines::RoutineColumns())
    r.*c.member = std::to_string(++n % 10);
  // Set after the loop, which would otherwise overwrite the number. The apostrophes below check
  // that a quote inside a value passes through the insert unchanged.
  r.RoutNum = "000123";
  r.RoutType = "CONTACT";
  r.RoutItem = "O'NEIL PUMPS";
  r.ORContractor = "O'NEIL PUMPS";
  {
    jet::Database qtasks(f.site.qtasks().string());
    routines::InsertRoutineRecord(qtasks, r);
    jet::Recordset rs = qtasks.OpenRecordset("Select * from rTasks");
    const routines::RoutineRecord back = routines::ReadRoutineRecord(rs);
    // Comparing column by column lets a failure name the column that differs.
    for (const routines::RoutineColumn& c : routines::RoutineColumns())
      EXPECT_EQ(back.*c.member, r.*c.member) << c.name;
  }
  // The first and last names pin both ends of the column list, which the loops above cannot do
  // because they follow whatever order it has. The std::string makes the comparison go by content.
  EXPECT_EQ(routines::RoutineColumns().front().name, std::string("RoutNum"));
  EXPECT_EQ(routines::RoutineColumns().back().name, std::string("LastCount"));
}

TEST(RoutineMaturity, TheLastRuleThatHoldsWins) {
  struct Case {
    double times;
    double onTime;
    int level;
  };
  // The cases sit on both sides of the limits: 4 times stays at level 1 even at 100%, while 5
  // times reaches level 2 even at 0%. More repetitions do not make up for lateness: 25 times at
  // 97% gives 4, below the 5 for 20 times at 98%, and 30 times at 50% falls back to 2.
  const Case cases[] = {{0, 100, 1}, {4, 100, 1}, {5, 0, 2},   {9, 100, 2},
                        {12, 70, 3}, {12, 59, 2}, {16, 96, 4}, {16, 94, 3},
                        {20, 98, 5}, {25, 97, 4}, {30, 50, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(routines::MaturityLevel(c.times, c.onTime), c.level)
        << c.times << " times at " << c.onTime << "%";
  }
}

}  // namespace
