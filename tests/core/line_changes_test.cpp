// Merging a window's lines with those another workstation stored meanwhile:
// what is deleted, inserted and refused, and the same on a real file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_changes.h"
#include "core/program.h"
#include "jet/database.h"
#include "support/site.h"

namespace {

using core::Line;
using core::Lines;

TEST(CoreLineChanges, KeepsOtherUsersLinesAndRefusesLinesChangedByBoth) {
  const Line bolt{"BOLT", "2"}, nut{"NUT", "4"}, pin{"PIN", "1"}, gear{"GEAR", "1"};
  struct Case {
    const char* name;
    Lines loaded, edited, current;
    Lines after;    // the stored lines once the merge is written
    Lines clashes;  // or the lines refused (nothing written)
  } cases[] = {
      {"nothing changed", {bolt, nut}, {bolt, nut}, {bolt, nut}, {bolt, nut}, {}},
      {"a line added here and one elsewhere: both stay",
       {bolt},
       {bolt, nut},
       {bolt, pin},
       {bolt, pin, nut},
       {}},
      {"a line removed here; one changed elsewhere stays",
       {bolt, nut},
       {nut},
       {bolt, {"NUT", "8"}},
       {{"NUT", "8"}},
       {}},
      {"changed here: the old line goes, the new one comes",
       {bolt, nut},
       {bolt, {"NUT", "5"}},
       {bolt, nut, pin},
       {bolt, pin, {"NUT", "5"}},
       {}},
      {"changed here, removed elsewhere", {bolt, nut}, {bolt, {"NUT", "5"}}, {bolt}, {}, {nut}},
      {"removed here, changed elsewhere", {bolt, nut}, {bolt}, {bolt, {"NUT", "6"}}, {}, {nut}},
      {"removed by both", {bolt, nut}, {bolt}, {bolt}, {}, {nut}},
      {"twin lines: one of two removed", {bolt, bolt}, {bolt}, {bolt, bolt, gear},
       {bolt, gear}, {}},
      {"twin lines: both removed here, one elsewhere", {bolt, bolt}, {}, {bolt}, {}, {bolt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::LineMerge m = core::MergeLines(c.loaded, c.edited, c.current);
    EXPECT_EQ(m.clashes, c.clashes);
    if (!c.clashes.empty()) {
      EXPECT_FALSE(m.Writes());
      continue;
    }
    Lines after;
    for (size_t i = 0; i < c.current.size(); ++i)
      if (std::find(m.remove.begin(), m.remove.end(), i) == m.remove.end())
        after.push_back(c.current[i]);
    after.insert(after.end(), m.add.begin(), m.add.end());
    EXPECT_EQ(after, c.after);
  }
}

TEST(CoreLineChanges, SaveLinesWritesOnlyTheMergeAndNothingOnAClash) {
  test::ProgramFixture f;
  test::ExecRaw(f.site.qtasks(),
                "CREATE TABLE Lines (WONum TEXT, Part TEXT, Qty TEXT, Kind INTEGER)");
  const auto rows = [&] {
    return test::Rows(f.site.qtasks(),
                      "Select Part, Qty from Lines where WONum = '000007' order by Part");
  };
  for (const char* part : {"BOLT", "NUT"})
    test::Exec(f.site.qtasks(), "Insert into Lines values ('000007', ?, '2', 0)", {part});
  // A line of another kind, which this record's set leaves alone.
  test::Exec(f.site.qtasks(), "Insert into Lines values ('000007', 'LABOUR', '1', 2)");
  const core::LineSet set{
      "Lines", {"WONum", "Part", "Qty"}, "WONum = ? and Kind <> 2", {vb::Variant("000007")}, {}};
  jet::Database db = f.p().OpenData(core::kQTasks);
  const Lines loaded = core::ReadLines(db, set);
  ASSERT_EQ(loaded.size(), 2u);

  // Another workstation adds a line; this one removes BOLT and adds GEAR.
  test::Exec(f.site.qtasks(), "Insert into Lines values ('000007', 'PIN', '1', 0)");
  Lines edited{loaded[1], {"000007", "GEAR", "3"}};
  db.BeginTrans();
  core::LineMerge m = core::SaveLines(db, set, loaded, edited);
  db.CommitTrans();
  EXPECT_TRUE(m.clashes.empty());
  EXPECT_EQ(rows(), (std::vector<std::string>{"GEAR|3", "LABOUR|1", "NUT|2", "PIN|1"}));

  // A window that read BOLT before and changes it now finds it gone.
  db.BeginTrans();
  m = core::SaveLines(db, set, loaded, {{"000007", "BOLT", "9"}, loaded[1]});
  db.CommitTrans();
  EXPECT_EQ(m.clashes, (Lines{loaded[0]}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"GEAR|3", "LABOUR|1", "NUT|2", "PIN|1"}));
}

// A line changed here keeps its row: the columns the set does not list
// keep their values, and of equal lines the one changed at its own place is
// the one written. A line added takes the table's defaults.
TEST(CoreLineChanges, AChangedLineKeepsItsRowAndTheColumnsNotInTheSet) {
  using Strings = std::vector<std::string>;
  const Line bolt{"000007", "BOLT", "2"}, nut{"000007", "NUT", "1"};
  struct Case {
    const char* name;
    Lines edited;
    Strings rows;  // part, quantity and note of each row, in the table's order
  } cases[] = {
      {"the second of two equal lines changed",
       {bolt, {"000007", "BOLT", "3"}, nut},
       {"BOLT|2|FIRST", "BOLT|3|SECOND", "NUT|1|N"}},
      {"the first of two equal lines changed",
       {{"000007", "BOLT", "3"}, bolt, nut},
       {"BOLT|3|FIRST", "BOLT|2|SECOND", "NUT|1|N"}},
      {"the same part in other letters and spaces is the same line",
       {bolt, bolt, {"000007", " nut", "4"}},
       {"BOLT|2|FIRST", "BOLT|2|SECOND", " nut|4|N"}},
      {"a line removed and another part added",
       {bolt, bolt, {"000007", "PIN", "1"}},
       {"BOLT|2|FIRST", "BOLT|2|SECOND", "PIN|1|ADDED"}},
      {"one of two equal lines removed, the other changed",
       {{"000007", "BOLT", "5"}, nut},
       {"BOLT|5|FIRST", "NUT|1|N"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ProgramFixture f;
    test::ExecRaw(
        f.site.qtasks(),
        "CREATE TABLE Lines (WONum TEXT, Part TEXT, Qty TEXT, Note TEXT DEFAULT 'ADDED')");
    for (const char* row : {"'BOLT', '2', 'FIRST'", "'BOLT', '2', 'SECOND'", "'NUT', '1', 'N'"})
      test::ExecRaw(f.site.qtasks(),
                    std::string("INSERT INTO Lines VALUES ('000007', ") + row + ")");
    const core::LineSet set{
        "Lines", {"WONum", "Part", "Qty"}, "WONum = ?", {vb::Variant("000007")}, {1}};
    jet::Database db = f.p().OpenData(core::kQTasks);
    const Lines loaded = core::ReadLines(db, set);
    db.BeginTrans();
    EXPECT_TRUE(core::SaveLines(db, set, loaded, c.edited).clashes.empty());
    db.CommitTrans();
    EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT Part, Qty, Note FROM Lines ORDER BY rowid"),
              c.rows);
  }
}

// A window shows "3.50" for a stored "3.5": that line is untouched, and its
// stored texts are what the merge must see.
TEST(CoreLineChanges, LinesShownOtherwiseKeepTheirStoredTexts) {
  const core::SameLine sameAmount = [](const Line& stored, const Line& edited) {
    return stored[0] == edited[0] && std::stod(stored[1]) == std::stod(edited[1]);
  };
  const Lines loaded{{"BOLT", "3.5"}, {"NUT", "2"}, {"NUT", "2.00"}};
  // The exact "2.00" takes its own line first, so the shown "2.0" goes to
  // the other; the changed BOLT and the new PIN keep the window's texts.
  EXPECT_EQ(
      core::KeepStoredTexts(loaded, {{"NUT", "2.0"}, {"NUT", "2.00"}, {"BOLT", "4"}}, sameAmount),
      (Lines{{"NUT", "2"}, {"NUT", "2.00"}, {"BOLT", "4"}}));
  // Each stored line stands for one shown line only.
  EXPECT_EQ(core::KeepStoredTexts(loaded, {{"BOLT", "3.50"}, {"BOLT", "3.50"}}, sameAmount),
            (Lines{{"BOLT", "3.5"}, {"BOLT", "3.50"}}));
}

}  // namespace
