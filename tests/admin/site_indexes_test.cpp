// The indexes of the program's lookups: the statements the program runs for
// one order, one routine or one task, or for a range of closing or due
// dates, search an index instead of scanning the table, and a site made before the indexes gets
// them at its next start-up without a change to its rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "admin/upgrade.h"
#include "host/host_schema.h"
#include "jet/database.h"
#include "jet/sql.h"
#include "support/raw_file.h"
#include "support/upgraded_site.h"

namespace {

namespace fs = std::filesystem;

using test::RawFile;

// Takes the names from the host's own index list, so an index added there is expected here without
// touching the tests. Each table and name pair goes through SqliteIndexName, because the file
// holds the index under that name and not under the listed one. The result is a set, so it can be
// compared whole with RawFile's Indexes(), whatever the order of the list.
std::set<std::string> ExpectedIndexes(const char* file) {
  std::set<std::string> out;
  for (const host::SiteIndex& i : host::SiteIndexes()) {
    // The file names are C strings from different places, so the content is compared; comparing
    // the two pointers could miss equal names.
    if (std::string(i.file) == file) out.insert(jet::SqliteIndexName(i.table, i.name));
  }
  return out;
}

// One row is one check: the statement is planned on `file` in the data folder, and its plan has to
// name `index`.
struct OneRowStatement {
  const char* file;
  const char* sql;  // as the program writes it
  // Matched with case as part of the plan's text, so it has to be spelled as the index is in the
  // file: "rTasks_RoutNum" would not match "RTasks_RoutNum", though the statement may write the
  // table either way.
  const char* index;
};

// Statements the program runs on one order, routine or task, or on a range
// of closing or due dates, with the index each should search.
const OneRowStatement kStatements[] = {
    {core::kQTasks, "SELECT * from OpenWO where WONum = '000123'", "OpenWO_WONum"},
    {core::kQTasks, "Select WONum from OpenWO where WONum = ?", "OpenWO_WONum"},
    {core::kQTasks, "Update OpenWO set wStat = 'A' where WONum = '000123'", "OpenWO_WONum"},
    {core::kQTasks, "Select * from OpenWO where RoutNum = '000012'", "OpenWO_RoutNum"},
    {core::kQTasks,
     "Select WONum from OpenWO where ReqApproval = '0' and StoredDate(DueOn) = ? order by WONum",
     "OpenWO_DueOnKey"},
    {core::kQTasks, "UPDATE OpenWO SET DueOn = ? WHERE StoredDate(DueOn) = ? and wStat <> 'H'",
     "OpenWO_DueOnKey"},
    {core::kQTasks,
     "Select TOP 1 TSActive from OpenWO where RoutType = ? and RoutItem = ? and TSActive = 'Y'",
     "OpenWO_RoutType_RoutItem_TSActive"},
    {core::kQTasks, "Select TSActive from OpenWO where RoutItem = ? and RoutType = ?",
     "OpenWO_RoutType_RoutItem_TSActive"},
    {core::kQTasks,
     "Update OpenWO set TSActive = 'A' where RoutType = ? and RoutItem = ? and WONum <> ?",
     "OpenWO_RoutType_RoutItem_TSActive"},
    {core::kQTasks,
     "Select count(WONum) as CNT from OpenWO where ReqApproval = '0' and NWOPROJ = '1'",
     "OpenWO_ReqApproval_NWOProj"},
    {core::kQTasks, "Update OpenWO set ReqApproval = '0' where WONum = ? and ReqApproval = '1'",
     "OpenWO_WONum"},
    {core::kQTasks, "Select * from WOParts where WONum = '000123' and Inventoried <> 2",
     "WOParts_WONum"},
    {core::kQTasks, "Delete * from WOAttach where WONum = '000123'", "WOAttach_WONum"},
    {core::kQTasks, "Select * from IND_AUDIT where WONum = '000123' order by cdate(LogDate) desc",
     "Ind_Audit_WONum"},
    {core::kQTasks, "Select * from oMultiItem where miWONum = '000123'", "oMultiItem_miWONum"},
    {core::kQTasks, "Select RoutStart from RTasks where RoutNum = '000012'", "rTasks_RoutNum"},
    {core::kQTasks,
     "Select miRoutType, miRoutItem, miResp from rMultiItem where miRoutNum = '000013' order by "
     "miRoutItem, miRoutType asc",
     "rMultiItem_miRoutNum"},
    {core::kQTasks, "Select * from qTasks where tasknum = '000045'", "qTasks_TaskNum"},
    {core::kQTasks, "Select * from Parts where TaskNum = ?", "Parts_TaskNum"},
    {core::kQTasks, "Delete * from Attach where TaskNum = ?", "Attach_TaskNum"},
    {core::kQTasks, "Select BypCount from BypassOC where TaskNum = ?", "BypassOC_TaskNum"},
    {core::kQTasks, "Select RoutNum from rTasks where TaskNum = ?", "rTasks_TaskNum"},
    {core::kQTasks, "Update rTasks set LastCount = '' where TaskNum = ?", "rTasks_TaskNum"},
    {core::kQTasks, "Select Details from Safety where Template = ?", "Safety_template"},
    {core::kQTasks, "Delete * from Safety where template = ?", "Safety_template"},
    {core::kQTasks,
     "SELECT RoutNum from rTasks where RoutType = ? and RoutItem = ? and TaskNum = ? and RoutNum "
     "<> ?",
     "rTasks_TaskNum"},
    {core::kQTasks, "Update rTasks set metLast = ? where metType = ? and RoutNum = ?",
     "rTasks_RoutNum"},
    {core::kQWoc, "Select * from WOC where WONum = '123456'", "WOC_WONum"},
    {core::kQWoc, "Select WONum from WOC where WONum = ?", "WOC_WONum"},
    {core::kQWoc,
     "Select max(CDATE(CloseDate)) as MD from WOC where RoutNum = '000012' and TaskNum = '000045'",
     "WOC_RoutNum_TaskNum"},
    {core::kQWoc,
     "Select max(StoredDate(CloseDate)) as MD from WOC where RoutNum = ? and TaskNum = ? and "
     "CloseType = '0'",
     "WOC_RoutNum_TaskNum"},
    {core::kQWoc,
     "Select count(RoutItem) as CNT from WOC where RoutType = 'EQUIPMENT' and RoutItem = 'PUMP-01'",
     "WOC_RoutType_RoutItem"},
    {core::kQWoc, "Select Top 1 Project from WOC where Project = ?", "WOC_Project"},
    {core::kQWoc,
     "Select WONum, TaskDesc, CloseDate from WOC where WONum <> '0' and RoutType = ? and "
     "StoredDate(CloseDate) >= ? and StoredDate(CloseDate) <= ? order by StoredDate(CloseDate) "
     "desc, WONum desc",
     "WOC_CloseDateKey"},
    {core::kQWoc,
     "Select Count(WONum) as CT from WOC where StoredDate(CloseDate) >= ? and "
     "StoredDate(CloseDate) < ?",
     "WOC_CloseDateKey"},
    {core::kQWoc, "Select * from CParts where WONum = '000123'", "cParts_WONum"},
    {core::kQWoc, "Select count(*) as CNT from CAttach where WONum = '000123'", "cAttach_WONum"},
    {core::kQWoc, "Select * from CAUDIT where WONum = '000123' order by cdate(LogDate) desc",
     "cAudit_WONum"},
    {core::kQMParm, "Select [Value] from eKeys where Variable = ?", "eKeys_Variable"},
    {core::kQMParm, "Update eKeys set [value] = ? where Variable = ?", "eKeys_Variable"},
};

// One upgraded site serves the whole table of statements, since the test looks at the plans and
// not at rows. A failure prints the statement with its joined plan, and the loop goes on to the
// next statement.
TEST(AdminSiteIndexes, OneOrderStatementsSearchAnIndex) {
  test::UpgradedProgramFixture f;
  for (const OneRowStatement& s : kStatements) {
    RawFile file(f.site.dataFolder() / s.file);
    const std::vector<std::string> plan = file.Plan(s.sql);
    std::string text;
    for (const std::string& line : plan) text += line + "; ";
    bool searched = false;
    for (const std::string& line : plan) {
      // With a start position of 0, rfind works as a starts-with test. A walk through a whole
      // index also begins with SCAN and fails here, even though it names an index. Lines for
      // sorting, such as a temporary B-tree for "order by", are allowed.
      EXPECT_NE(line.rfind("SCAN", 0), 0u) << s.sql << ": " << text;
      // The space and bracket after the name end it, so an index whose name merely begins the same
      // way does not count. A covering index still matches, as its line also contains "INDEX name
      // (". One such line is enough, because a date range can take its rows by rowid in one line
      // and search the date's key in another.
      searched = searched || line.find(std::string("INDEX ") + s.index + " (") != std::string::npos;
    }
    // This also catches an empty plan, which would pass the SCAN check without a single
    // comparison.
    EXPECT_TRUE(searched) << s.sql << ": " << text;
  }
}

// Checks of the whole queue at start-up that an index answers without
// reading the orders themselves.
TEST(AdminSiteIndexes, StartUpChecksOfEveryOrderReadAnIndexAlone) {
  test::UpgradedProgramFixture f;
  // An index covers a statement when it holds every column the statement reads, here RoutType with
  // TSActive, or ReqApproval alone. Selecting a column outside the index would send SQLite back to
  // the table and fail the test.
  const struct {
    const char* sql;
    const char* index;
  } cases[] = {
      {"Select Top 1 RoutType from OpenWO where TRIM(TSActive) = '' or Isnull(TSActive)=True",
       "OpenWO_RoutType_RoutItem_TSActive"},
      {"SELECT count(ReqApproval) as APC from OpenWO where REqApproval = '1'",
       "OpenWO_ReqApproval_NWOProj"},
  };
  RawFile file(f.site.dataFolder() / core::kQTasks);
  for (const auto& c : cases) {
    std::string text;
    for (const std::string& line : file.Plan(c.sql)) text += line + "; ";
    // A SCAN line passes here, unlike in the test above: what counts is that the orders are not
    // read. No bracket is expected after the name, since a walk through the whole index prints no
    // search terms.
    EXPECT_NE(text.find(std::string("COVERING INDEX ") + c.index), std::string::npos)
        << c.sql << ": " << text;
  }
}

// A closing-date range among other conditions: the index that the
// statement's first loop searches. A few weeks of one item type are read
// through the date's key (the rows it names, by rowid); one order, one
// routine or one item still through its own index.
TEST(AdminSiteIndexes, AClosingDateRangeDrivesUnlessAnotherIndexIsNarrower) {
  test::UpgradedProgramFixture f;
  // Begins with " and", so it can only follow a condition already in the statement.
  const std::string range = " and StoredDate(CloseDate) >= ? and StoredDate(CloseDate) <= ?";
  // `sql` is a std::string because some statements are joined with `range` at run time. `first` is
  // a piece of the first plan line, and "rowid=?" there means that the rows are fetched by rowids
  // found elsewhere. The last case has no date range and uses the RoutType index, which shows that
  // it is the range that turns the second case away from that index.
  const struct {
    std::string sql;
    const char* first;
  } cases[] = {
      {"Select WONum from WOC where WONum <> '0' and RoutType = 'EQUIPMENT' and (NWOProj = '0' "
       "or trim(NWOProj) = '')" +
           range + " order by StoredDate(CloseDate) desc, WONum desc",
       "INTEGER PRIMARY KEY (rowid=?)"},
      {"Select WONum from WOC where RoutType = ?" + range, "INTEGER PRIMARY KEY (rowid=?)"},
      {"Select WONum from WOC where WONum = ? and RoutType = ?" + range, "INDEX WOC_WONum ("},
      {"Select WONum from WOC where RoutNum = ? and RoutType = ?" + range,
       "INDEX WOC_RoutNum_TaskNum ("},
      {"Select WONum from WOC where RoutType = ? and RoutItem = ?" + range,
       "INDEX WOC_RoutType_RoutItem (RoutType=? AND RoutItem=?"},
      {"Select WONum from WOC where RoutType = ? order by WONum",
       "INDEX WOC_RoutType_RoutItem (RoutType=?)"},
  };
  RawFile file(f.site.dataFolder() / core::kQWoc);
  for (const auto& c : cases) {
    const std::vector<std::string> plan = file.Plan(c.sql);
    // Stops before plan[0] is read from an empty plan.
    ASSERT_FALSE(plan.empty()) << c.sql;
    EXPECT_NE(plan[0].find(c.first), std::string::npos) << c.sql << ": " << plan[0];
  }
}

// The order of the steps matters: rows go in, the indexes are dropped, the rows are read, the
// upgrade runs, and the rows are read again. Reading them before the upgrade gives the comparison
// its base.
TEST(AdminSiteIndexes, AnOlderSiteGetsThemAtTheNextStartWithItsRowsUnchanged) {
  test::UpgradedProgramFixture f;
  // Two history rows of one number (a skipped order and its closing) must
  // not stop the index.
  test::Exec(f.site.qtasks(), "INSERT INTO OpenWO (WONum, RoutNum, TaskDesc) VALUES (?, ?, ?)",
             {"000041", "000007", "Grease the Conveyor"});
  test::Exec(f.site.qtasks(), "INSERT INTO OpenWO (WONum, RoutNum, TaskDesc) VALUES (?, ?, ?)",
             {"000042", "000007", "Check the belt"});
  for (const char* closeType : {"1", "0"}) {
    test::Exec(f.site.qwoc(), "INSERT INTO WOC (WONum, CloseType, CloseDate) VALUES (?, ?, ?)",
               {"000040", closeType, "03/04/2025"});
  }
  for (const char* file : {core::kQTasks, core::kQWoc, core::kQMParm}) {
    RawFile raw(f.site.dataFolder() / file);
    // The quotes make SQLite take the name as it stands, whatever characters it contains.
    for (const std::string& name : raw.Indexes()) raw.Column("DROP INDEX \"" + name + "\"");
    // Without this, indexes left over from the fixture could pass for ones the upgrade made.
    ASSERT_TRUE(raw.Indexes().empty());
  }
  // Without ORDER BY, SQLite may return rows in another order once an index exists, and equal rows
  // would then compare as different. CloseType orders the history because its two rows share one
  // WONum.
  const char* kOpen = "SELECT WONum, RoutNum, TaskDesc FROM OpenWO ORDER BY WONum";
  const char* kClosed = "SELECT WONum, CloseType, CloseDate FROM WOC ORDER BY CloseType";
  const auto open = test::Rows(f.site.qtasks(), kOpen);
  const auto closed = test::Rows(f.site.qwoc(), kClosed);

  admin::UpgradeDatabases(f.p());

  for (const char* file : {core::kQTasks, core::kQWoc, core::kQMParm}) {
    RawFile raw(f.site.dataFolder() / file);
    // The sets are compared whole, so an index too many fails as well as one missing.
    EXPECT_EQ(raw.Indexes(), ExpectedIndexes(file)) << file;
    // SQLite answers with the single row "ok" when it finds no problem; the check also compares
    // index entries with the table's rows.
    EXPECT_EQ(raw.Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"}) << file;
  }
  EXPECT_EQ(test::Rows(f.site.qtasks(), kOpen), open);
  EXPECT_EQ(test::Rows(f.site.qwoc(), kClosed), closed);
  // Two empty results would also be equal; this shows that both history rows were there to
  // compare.
  ASSERT_EQ(closed.size(), 2u);
  // Each upgrade step shows the progress window, so an empty list means that no step ran and the
  // indexes were made outside the steps.
  EXPECT_TRUE(f.driver.Shown().empty());
}

}  // namespace
