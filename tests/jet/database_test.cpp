// Database: opening files by any spelling, action queries, parameters, the
// DAO errors of refused writes, other files, transactions, table and query
// definitions, compaction, read-only mode and the connection cache.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "dao_fixture.h"
#include "vb/datetime.h"

namespace jet::test {
namespace {

namespace fs = std::filesystem;

// Reads the first column of the first row, so it serves Sum and Max queries as well as Count. The
// query must return a row.
long Count(Database& db, const std::string& sql) {
  Recordset rs = db.OpenRecordset(sql);
  return vb::CLng(rs.Value(0));
}

class JetDatabase : public DaoTest {};

TEST_F(JetDatabase, OpensAFileByAnySpellingOfItsPath) {
  // The folder and file names on disk mix upper and lower case, so most of the spellings below
  // match them only when case is ignored.
  const std::string real = NewDb("Site/qtasks.mdb", {"CREATE TABLE T (ID LONG)"});
  const std::string d = dir_.string();
  std::string back = d;
  // Turns a folder such as /tmp/x into \tmp\x. One spelling below also puts a drive letter in
  // front, giving C:\tmp\x\site\qtasks.mdb, which must still reach the same file.
  std::replace(back.begin(), back.end(), '/', '\\');
  for (const std::string& spelling : {
           d + "/Site/qtasks.mdb",
           d + "/SITE/QTASKS.MDB",
           d + "/site/qTasks.mdb",
           back + "\\Site\\QTASKS.MDB",
           "C:" + back + "\\site\\qtasks.mdb",
       }) {
    SCOPED_TRACE(spelling);
    Database db(spelling);
    // Name gives the path as it stands on disk, not the spelling used to open it. The table list
    // then shows that the existing file was opened and not a new empty one.
    EXPECT_EQ(db.Name(), real);
    EXPECT_EQ(db.TableDefNames(), std::vector<std::string>{"T"});
  }
}

TEST_F(JetDatabase, RefusesWhatIsNoDatabaseFile) {
  // Neither the folder nor the file exists. The error must quote the path as the caller gave it,
  // and opening must not create the file.
  const std::string missing = Path("nowhere/QWOC.MDB");
  ExpectDaoError([&] { Database db(missing); }, 3024, "Could not find file '" + missing + "'.");
  fs::create_directories(Path("folder.mdb"));
  ExpectDaoError([&] { Database db(Path("folder.mdb")); }, 3044);
  // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
  // the next line opens the file. The file must have content, since an empty one would pass as an
  // empty database.
  std::ofstream(Path("notes.mdb")) << "This is a text file, long enough to be read as a header.";
  ExpectDaoError([&] { Database db(Path("notes.mdb")); }, 3343);
}

TEST_F(JetDatabase, ExecuteReportsRecordsAffected) {
  Database db(NewDb("a.mdb", {"CREATE TABLE T (ID LONG, Name TEXT(20))"}));
  db.Execute("INSERT INTO T (ID, Name) VALUES (1, 'a')");
  EXPECT_EQ(db.RecordsAffected(), 1);
  db.Execute("INSERT INTO T (ID, Name) VALUES (2, 'b')");
  db.Execute("INSERT INTO T (ID, Name) VALUES (3, 'B')");
  db.Execute("UPDATE T SET Name = 'x' WHERE Name = 'b'");  // texts compare without case
  // Both 'b' and 'B' match the condition, hence 2.
  EXPECT_EQ(db.RecordsAffected(), 2);
  db.Execute("DELETE FROM T WHERE ID > 10");
  // A statement that matches nothing sets the count to 0; the 2 of the update before it must not
  // linger.
  EXPECT_EQ(db.RecordsAffected(), 0);
  // Execute takes action queries and refuses one that returns rows.
  ExpectDaoError([&] { db.Execute("SELECT * FROM T"); }, 3065);
}

// A number bound to a text column is stored as the engine writes it.
TEST_F(JetDatabase, NumbersBoundToTextColumnsAreStoredAsTheirText) {
  Database db(NewDb("a.mdb", {"CREATE TABLE T (ID LONG, Name TEXT(20), N DOUBLE)"}));
  // The same double goes into a text column and a number column. In Name it must become "4", not
  // "4.0", while N keeps it as a number.
  db.Execute("INSERT INTO T (ID, Name, N) VALUES (?, ?, ?)",
             {vb::Variant(1), vb::Variant(4.0), vb::Variant(4.0)});
  db.Execute("UPDATE T SET Name = Name & ? WHERE ID = ?", {vb::Variant(2.5), vb::Variant(1)});
  Recordset rs = db.OpenRecordset("SELECT Name, N FROM T");
  // The stored "4" joined with the bound 2.5, itself written as "2.5", gives "42.5". Had the
  // insert stored "4.0", this would read "4.02.5".
  EXPECT_EQ(rs.Value(0), vb::Variant("42.5"));
  EXPECT_EQ(rs.Value(1), vb::Variant(4.0));
}

// SET columns that name no table belong to whichever table of the join has
// them, on the left or the right.
TEST_F(JetDatabase, UpdateThroughAJoinWritesTheTableThatHasTheSetColumns) {
  Database db(
      NewDb("a.mdb", {"CREATE TABLE WOC (WONum TEXT(10), ClosedBy TEXT(20))",
                      "CREATE TABLE cParts (WONum TEXT(10), Part TEXT(20), Cost TEXT(10))",
                      "INSERT INTO WOC VALUES ('1', 'ANN')", "INSERT INTO WOC VALUES ('2', 'JOE')",
                      "INSERT INTO cParts VALUES ('1', 'BELT', '5')",
                      "INSERT INTO cParts VALUES ('2', 'OIL', '3')"}));
  // Cost exists in cParts alone, while the filter column ClosedBy exists in WOC alone. Work order
  // '1' is the one closed by ANN, so a single part row changes. Cost is a text column, so '5' * 2
  // is computed as a number and stored as "10".
  db.Execute(
      "UPDATE WOC INNER JOIN cParts ON WOC.WONum = cParts.WONum SET Cost = Cost * 2"
      " WHERE ClosedBy = 'ANN'");
  EXPECT_EQ(db.RecordsAffected(), 1);
  // Now WOC is the table written and the new value comes from the other side of the join: work
  // order '2' has the part OIL, so its ClosedBy changes from JOE to OIL.
  db.Execute(
      "UPDATE cParts INNER JOIN WOC ON WOC.WONum = cParts.WONum SET ClosedBy = Part"
      " WHERE Part = 'OIL'");
  // ORDER BY 1 sorts by the first column, WONum, so the row of work order '1' is read first and
  // that of '2' second.
  Recordset rs = db.OpenRecordset(
      "SELECT W.WONum, ClosedBy, Cost FROM WOC W, cParts P WHERE W.WONum = P.WONum ORDER BY 1");
  EXPECT_EQ(vb::CStr(rs["Cost"]), "10");
  rs.MoveNext();
  EXPECT_EQ(vb::CStr(rs["ClosedBy"]), "OIL");
  // The first update was limited to ANN's work order, so this cost keeps its original value.
  EXPECT_EQ(vb::CStr(rs["Cost"]), "3");
  // A SET column found in neither table counts as a parameter without a value, which gives the
  // same error as too few parameters.
  ExpectDaoError(
      [&] {
        db.Execute(
            "UPDATE WOC INNER JOIN cParts ON WOC.WONum = cParts.WONum SET"
            " Nothing = '1'");
      },
      3061);
}

TEST_F(JetDatabase, BindsParametersInOrder) {
  Database db(NewDb("a.mdb", {"CREATE TABLE T (ID LONG, Name TEXT(20), Due DATETIME, Note MEMO)"}));
  const vb::Date due = vb::DateSerial(2025, 3, 4);
  db.Execute("INSERT INTO T (ID, Name, Due, Note) VALUES (?, ?, ?, ?)",
             {7, "O'Brien", due, vb::Null});
  // Values are bound and not pasted into the SQL, so the apostrophe needs no doubling. The
  // lower-case name still finds "O'Brien", as texts compare without case.
  Recordset rs = db.OpenRecordset("SELECT * FROM T WHERE Name = ? AND Due = ?", {"o'brien", due});
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["ID"].Value(), vb::Variant(7));
  EXPECT_EQ(rs["Name"].Value(), vb::Variant("O'Brien"));
  EXPECT_EQ(rs["Due"].Value(), vb::Variant(due));
  EXPECT_TRUE(rs["Note"].Value().isNull());

  // Two markers and one value: the number in the message counts the values that are missing, not
  // the markers in the statement.
  ExpectDaoError([&] { db.Execute("UPDATE T SET Name = ? WHERE ID = ?", {"x"}); }, 3061,
                 "Too few parameters. Expected 1.");
  // Names that are no field are parameters nobody gave.
  ExpectDaoError([&] { db.OpenRecordset("SELECT * FROM T WHERE Nmae = 'a' AND Dew > Nmae"); }, 3061,
                 "Too few parameters. Expected 2.");
}

TEST_F(JetDatabase, RefusedWritesGiveDaoErrors) {
  Database db(NewFile("a.mdb"));
  TableDef td = db.CreateTableDef("Emps");
  td.CreateField("Code", dbText, 5);
  // CreateField returns the field inside the table definition, so a property set on the result is
  // part of what AppendTableDef writes.
  td.CreateField("Name", dbText, 30).Required = true;
  db.AppendTableDef(td);
  // The index is what refuses 'a1' below: it equals the stored 'A1' once case is ignored.
  db.Execute("CREATE UNIQUE INDEX ixCode ON Emps (Code)");
  db.Execute("INSERT INTO Emps (Code, Name) VALUES ('A1', 'Ann')");
  // Each statement breaks one rule. 'TOOLONG' has 7 characters for a field of 5, and the code 'A1'
  // cannot be read as a date. Where the text is empty, ExpectDaoError checks the number alone.
  struct Case {
    const char* sql;
    long number;
    std::string text;
  } cases[] = {
      {"INSERT INTO Emps (Code, Name) VALUES ('TOOLONG', 'x')", 3163,
       "The field is too small to accept the amount of data you attempted to add. Try inserting "
       "or pasting less data."},
      {"INSERT INTO Emps (Code, Name) VALUES ('', 'x')", 3315,
       "Field 'Emps.Code' cannot be a zero-length string."},
      {"UPDATE Emps SET Code = '' WHERE Code = 'A1'", 3315,
       "Field 'Emps.Code' cannot be a zero-length string."},
      {"INSERT INTO Emps (Code) VALUES ('B2')", 3314, ""},
      {"INSERT INTO Emps (Code, Name) VALUES ('a1', 'Again')", 3022, ""},
      {"UPDATE Emps SET Name = CDate(Code)", 3464, "Data type mismatch in criteria expression."},
      {"DELETE FROM Nothing", 3078,
       "The Microsoft Jet database engine cannot find the input table or query 'Nothing'. Make "
       "sure it exists and that its name is spelled correctly."},
  };
  // The cases share one table and rely on its row A1: the updates need a row to work on, and the
  // repeated code needs one to clash with.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    ExpectDaoError([&] { db.Execute(c.sql); }, c.number, c.text);
  }
  // Still the one row from the setup, so no refused insert left a row behind.
  EXPECT_EQ(Count(db, "SELECT Count(*) FROM Emps"), 1);
}

TEST_F(JetDatabase, ReachesTablesOfOtherFiles) {
  const std::string other = NewDb("Data/QWOC.MDB", {"CREATE TABLE WOC (WONum TEXT(6), Cost DOUBLE)",
                                                    "INSERT INTO WOC VALUES ('000001', 12.5)",
                                                    "INSERT INTO WOC VALUES ('000002', 7)"});
  Database db(NewDb("QTASKS.MDB", {"CREATE TABLE OpenWO (WONum TEXT(6))",
                                   "INSERT INTO OpenWO VALUES ('000002')"}));
  // Backslashes and lower case on purpose: a file named inside a statement must be found by the
  // same loose spelling as one opened directly.
  const std::string spelled = dir_.string() + "\\data\\qwoc.mdb";

  // OpenWO holds just '000002', so the join yields the row with Cost 7. The other file was made
  // without a password, and giving one here does not stop it from opening.
  Recordset rs =
      db.OpenRecordset("SELECT o.WONum, w.Cost FROM OpenWO AS o INNER JOIN [;database=" + spelled +
                       ";PWD=secret].WOC AS w ON o.WONum = w.WONum");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Cost"].Value(), vb::Variant(7.0));
  // A recordset that joins in a table of another file can be read but not edited.
  EXPECT_FALSE(rs.Updatable());

  // SELECT ... INTO another file makes the table there with Jet types.
  db.Execute("SELECT WONum INTO Moved IN '" + spelled + "' FROM OpenWO");
  EXPECT_EQ(db.RecordsAffected(), 1);
  db.Execute("INSERT INTO WOC IN '" + spelled + "' SELECT WONum, 1 AS Cost FROM OpenWO");
  {
    // Opening the other file on its own shows that the rows really went there. WOC had two rows
    // and gained one. Moved has the text type and the size 6 of the source column, not a default
    // size.
    Database qwoc(other);
    EXPECT_EQ(Count(qwoc, "SELECT Count(*) FROM WOC"), 3);
    TableDef moved = qwoc.GetTableDef("Moved");
    ASSERT_EQ(moved.Fields.size(), 1u);
    EXPECT_EQ(moved.Fields[0].Type, dbText);
    EXPECT_EQ(moved.Fields[0].Size, 6);
  }
  // Nothing stays attached once a statement is done.
  EXPECT_EQ(db.TableDefNames(), std::vector<std::string>{"OpenWO"});
  // The missing file is reported by its own path, and a query must not create it.
  ExpectDaoError([&] { db.OpenRecordset("SELECT * FROM WOC IN '" + Path("gone.mdb") + "'"); }, 3024,
                 "Could not find file '" + Path("gone.mdb") + "'.");
}

TEST_F(JetDatabase, SelectIntoGivesTheQueryItsOwnTable) {
  Database db(NewDb("a.mdb", {"CREATE TABLE T (ID LONG, Name TEXT(12), Due DATETIME, Done YESNO)",
                              "INSERT INTO T VALUES (1, 'a', #3/4/2025#, True)",
                              "INSERT INTO T VALUES (2, 'b', #3/5/2025#, False)"}));
  // The bound 0 lets both rows through. Two of the columns are computed, so their types have to
  // come from the expressions: doubling a Long stays a Long, and DateAdd gives a date.
  db.Execute(
      "SELECT ID, Name, Due, Done, ID * 2 AS Twice, DateAdd('m', 1, Due) AS Later INTO Copy "
      "FROM T WHERE ID > ?",
      {0});
  EXPECT_EQ(db.RecordsAffected(), 2);
  // The table was made as Copy; the lookup ignores case.
  TableDef copy = db.GetTableDef("copy");
  std::vector<std::pair<std::string, int>> got;
  for (const FieldDef& f : copy.Fields) got.emplace_back(f.Name, f.Type);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"ID", dbLong},
                                                           {"Name", dbText},
                                                           {"Due", dbDate},
                                                           {"Done", dbBoolean},
                                                           {"Twice", dbLong},
                                                           {"Later", dbDate}}));
  // SELECT INTO does not replace a table that is already there.
  ExpectDaoError([&] { db.Execute("SELECT ID INTO Copy FROM T"); }, 3010,
                 "Table 'Copy' already exists.");
}

TEST_F(JetDatabase, RolledBackTransactionsLeaveNothing) {
  const std::string path = NewDb("a.mdb", {"CREATE TABLE T (ID LONG)"});
  {
    Database db(path);
    db.BeginTrans();
    db.Execute("INSERT INTO T VALUES (1)");
    // A row added through a recordset belongs to the open transaction just as one added by Execute
    // does, so the rollback must undo both inserts.
    Recordset rs = db.OpenRecordset("T");
    rs.AddNew();
    rs["ID"] = 2;
    rs.Update();
    db.Rollback();
    EXPECT_EQ(Count(db, "SELECT Count(*) FROM T"), 0);

    // Nested levels: 10 goes in at the outer level, 20 at an inner level that is rolled back, 30
    // at an inner level that is committed. The last CommitTrans ends the outer level, leaving 10 +
    // 30 = 40.
    db.BeginTrans();
    db.Execute("INSERT INTO T VALUES (10)");
    db.BeginTrans();
    db.Execute("INSERT INTO T VALUES (20)");
    db.Rollback();  // the inner level only
    db.BeginTrans();
    db.Execute("INSERT INTO T VALUES (30)");
    db.CommitTrans();
    db.CommitTrans();
    EXPECT_EQ(Count(db, "SELECT Sum(ID) FROM T"), 40);

    // Each BeginTrans above has been matched, so there is no level left to commit.
    ExpectDaoError([&] { db.CommitTrans(); }, 3034);
    // Five levels may be open at once; the sixth is refused and leaves the five in place, which
    // the insert of 99 then relies on.
    for (int i = 0; i < 5; ++i) db.BeginTrans();
    ExpectDaoError([&] { db.BeginTrans(); }, 3003);
    db.Execute("INSERT INTO T VALUES (99)");
  }  // closed with five levels open: all rolled back
  Database db(path);
  // Still 40 and not 139: the 99 went with the transaction that was never committed.
  EXPECT_EQ(Count(db, "SELECT Sum(ID) FROM T"), 40);
}

// Closing a work order moves its rows from one file to another: all of it
// happens or none of it does.
TEST_F(JetDatabase, MovesRowsBetweenFilesInOneTransaction) {
  const std::string qwoc = NewDb("QWOC.MDB", {"CREATE TABLE WOC (WONum TEXT(6))"});
  const std::string qtasks = NewDb(
      "QTASKS.MDB", {"CREATE TABLE OpenWO (WONum TEXT(6))", "INSERT INTO OpenWO VALUES ('000001')",
                     "INSERT INTO OpenWO VALUES ('000002')"});
  // Opens its own connection on each call, so nothing carries over between the two moves but what
  // the files hold. The copy and the delete touch different files within one transaction.
  auto move = [&](const std::string& num, bool commit) {
    Database db(qtasks);
    db.BeginTrans();
    db.Execute("INSERT INTO WOC IN '" + qwoc + "' SELECT WONum FROM OpenWO WHERE WONum = ?", {num});
    db.Execute("DELETE FROM OpenWO WHERE WONum = ?", {num});
    // Inside the transaction the copied row already counts, before any commit. The first call sees
    // 1 row; the second sees the committed '000001' plus its own pending '000002', which makes 2.
    // The expected numbers therefore depend on the committing call coming first.
    EXPECT_EQ(Count(db, "SELECT Count(*) FROM WOC IN '" + qwoc + "'"), commit ? 1 : 2);
    commit ? db.CommitTrans() : db.Rollback();
  };
  move("000001", true);
  move("000002", false);
  // Each file is opened on its own, so a move that reached one file and not the other would show.
  // Each pair of counts proves that the right row is there and that no other is.
  Database tasks(qtasks), history(qwoc);
  EXPECT_EQ(Count(tasks, "SELECT Count(*) FROM OpenWO WHERE WONum = '000002'"), 1);
  EXPECT_EQ(Count(tasks, "SELECT Count(*) FROM OpenWO"), 1);
  EXPECT_EQ(Count(history, "SELECT Count(*) FROM WOC WHERE WONum = '000001'"), 1);
  EXPECT_EQ(Count(history, "SELECT Count(*) FROM WOC"), 1);
}

TEST_F(JetDatabase, ReadOnlyModeChangesNothing) {
  const std::string other = NewDb("b.mdb", {"CREATE TABLE U (X LONG)", "INSERT INTO U VALUES (5)"});
  const std::string path = NewDb("a.mdb", {"CREATE TABLE T (ID LONG)", "INSERT INTO T VALUES (1)"});
  Database db(path, "pw", OpenMode::ReadOnly);
  EXPECT_EQ(Count(db, "SELECT Count(*) FROM T"), 1);
  // Reading a table of another file still works in read-only mode.
  EXPECT_EQ(Count(db, "SELECT Max(X) FROM U IN '" + other + "'"), 5);
  // Covers changing rows, dropping a table and making one, both by CREATE TABLE and by SELECT
  // INTO.
  for (const char* sql : {"DELETE FROM T", "DROP TABLE T", "INSERT INTO T VALUES (2)",
                          "SELECT * INTO T2 FROM T", "CREATE TABLE Z (A LONG)"}) {
    SCOPED_TRACE(sql);
    ExpectDaoError([&] { db.Execute(sql); }, 3027);
  }
  // An action query is no source for a recordset, so this gives 3219 and not the read-only error.
  ExpectDaoError([&] { db.OpenRecordset("SELECT * INTO T3 FROM T"); }, 3219);
  Recordset rs = db.OpenRecordset("T");
  EXPECT_FALSE(rs.Updatable());
  // The refusal comes at Edit, before any field can be changed, and not as late as Update.
  ExpectDaoError([&] { rs.Edit(); }, 3027);
  ExpectDaoError([&] { db.CreateQueryDef("q", "SELECT * FROM T"); }, 3027);
  rs.Close();
  db.Close();
  // A fresh connection in the default mode sees the file as it is: no T2, T3 or Z was made and the
  // row count is unchanged.
  Database check(path);
  EXPECT_EQ(check.TableDefNames(), std::vector<std::string>{"T"});
  EXPECT_EQ(Count(check, "SELECT Count(*) FROM T"), 1);
}

TEST_F(JetDatabase, CompactsIntoANewFile) {
  const std::string path = NewDb("QTASKS.MDB", {"CREATE TABLE T (ID LONG, Name TEXT(50))"});
  {
    Database db(path);
    db.BeginTrans();
    // One transaction around the loop avoids 200 separate commits. The IDs run from 0 to 199, so
    // the delete below leaves 0 to 9, ten rows, and frees the space of 190.
    for (int i = 0; i < 200; ++i) db.Execute("INSERT INTO T VALUES (?, ?)", {i, "row"});
    db.CommitTrans();
    db.Execute("DELETE FROM T WHERE ID >= 10");
    EXPECT_EQ(db.IntegrityCheck(), "ok");
  }
  // The block above has closed its connection by now. Source and target are spelled with
  // backslashes, and the source in lower case; the target does not exist yet, so it must be
  // created under the name as given, as the size check below looks for exactly that name.
  CompactDatabase(dir_.string() + "\\qtasks.mdb", dir_.string() + "\\QTASKSX.MDB", "pw");
  Database copy(Path("QTASKSX.MDB"));
  EXPECT_EQ(Count(copy, "SELECT Count(*) FROM T"), 10);
  EXPECT_EQ(copy.IntegrityCheck(), "ok");
  // Equal sizes are allowed: compaction must not make the file larger, but need not make it
  // smaller.
  EXPECT_LE(fs::file_size(Path("QTASKSX.MDB")), fs::file_size(path));
  // A scratch copy, checked by its pages and records only, holds the same.
  CompactDatabase(path, Path("QTASKSQ.MDB"), "pw", {}, CopyCheck::Quick);
  Database quick(Path("QTASKSQ.MDB"));
  EXPECT_EQ(Count(quick, "SELECT Count(*) FROM T"), 10);
  // The target differs from the existing QTASKSX.MDB in case alone, so it counts as already there
  // and must not be overwritten or made a second time.
  ExpectDaoError([&] { CompactDatabase(path, Path("qtasksx.mdb")); }, 3204,
                 "Database already exists.");
  ExpectDaoError([&] { CompactDatabase(Path("none.mdb"), Path("n2.mdb")); }, 3024);
}

// A connection kept for reuse must never show an older file than the one at
// the path now.
TEST_F(JetDatabase, CacheNeverServesAReplacedFile) {
  const std::string path =
      NewDb("QWOC.MDB", {"CREATE TABLE T (ID LONG)", "INSERT INTO T VALUES (1)"});
  const std::string backup = Path("QWOC.BAK");
  // The backup is taken while the table holds just the 1, so restoring it later must bring the sum
  // back to 1.
  fs::copy_file(path, backup);
  const std::string other =
      NewDb("other.mdb",
            {"CREATE TABLE T (ID LONG)", "INSERT INTO T VALUES (7)", "INSERT INTO T VALUES (8)"});
  // Opens and closes a connection on each call. That gives the cache a chance to keep one and to
  // hand it out at the next call, which is where an outdated file would show.
  auto sum = [&] {
    Database db(path);
    return Count(db, "SELECT Sum(ID) FROM T");
  };
  EXPECT_EQ(sum(), 1);
  {
    Database db(path);
    db.Execute("INSERT INTO T VALUES (2)");
  }
  EXPECT_EQ(sum(), 3);
  // Deleted and copied back from another file (a compaction's last step).
  fs::remove(path);
  fs::copy_file(other, path);
  // 7 + 8 from the other file. A kept connection to the deleted file would still answer 3.
  EXPECT_EQ(sum(), 15);
  // Overwritten in place (a restore from backup).
  fs::copy_file(backup, path, fs::copy_options::overwrite_existing);
  EXPECT_EQ(sum(), 1);
  // A transaction left open is not handed to the next user.
  {
    Database db(path);
    db.BeginTrans();
    db.Execute("INSERT INTO T VALUES (100)");
  }
  // The uncommitted 100 must be gone: 101 here would mean that the next user was given the open
  // transaction.
  EXPECT_EQ(sum(), 1);
  // With a short wait, a lock left by the abandoned transaction would fail the next write quickly.
  // The setting is not tied to one connection, so it is put back below for the code that follows.
  SetLockTimeout(100);
  Database writer(path);
  writer.Execute("INSERT INTO T VALUES (4)");  // no lock left behind
  SetLockTimeout(3000);
  EXPECT_EQ(sum(), 5);
}

// A file replaced while a connection had it open (compacted by another
// workstation, restored, copied back): the connection still has the old,
// unlinked file, so it is never kept for the next user, and a write through
// it runs again on the file now at the path.
TEST_F(JetDatabase, AConnectionToAReplacedFileIsNeverReused) {
  const std::string path =
      NewDb("QTASKS.MDB", {"CREATE TABLE T (ID LONG)", "INSERT INTO T VALUES (1)"});
  // Copies the file and renames the copy over the path. The contents stay the same but the path
  // now leads to a new file, while open connections hold on to the old one.
  auto replace = [&] {
    fs::copy_file(path, Path("copy.tmp"));
    fs::rename(Path("copy.tmp"), path);
  };
  {
    // The query makes sure the connection has really used the file before it is replaced. When the
    // block ends, this connection must be dropped and not kept.
    Database inUse(path);
    EXPECT_EQ(Count(inUse, "SELECT Count(*) FROM T"), 1);
    replace();
  }
  // Each insert opens the path anew. Through a reused connection to the old file the inserts would
  // seem to succeed, yet be missing from the file at the path.
  for (int id = 2; id <= 4; ++id) {
    Database db(path);
    db.Execute("INSERT INTO T VALUES (?)", {id});
  }
  Database held(path);
  // 1 + 2 + 3 + 4 = 10, so all three inserts reached the current file.
  EXPECT_EQ(Count(held, "SELECT Sum(ID) FROM T"), 10);
  replace();
  // No recordset is open on this connection, so it is free to move to the new file and run the
  // insert there. The sum becomes 10 + 5 = 15.
  held.Execute("INSERT INTO T VALUES (5)");
  EXPECT_EQ(Count(held, "SELECT Sum(ID) FROM T"), 15);

  // Rows read from the old file keep it: a write is refused (as locked, so
  // that a caller's next attempt opens the file again) rather than sent to
  // the rows of another file.
  Recordset rs = held.OpenRecordset("SELECT * FROM T");
  replace();
  ExpectDaoError([&] { held.Execute("INSERT INTO T VALUES (6)"); }, 3218);
  // The recordset is what ties the connection to the old file, so it is closed before the
  // connection.
  rs.Close();
  held.Close();
  Database check(path);
  // The refused 6 did not reach the file at the path, so the sum is still 15.
  EXPECT_EQ(Count(check, "SELECT Sum(ID) FROM T"), 15);
}

// A file reached through [;database=...] or IN '...' that is no database
// is named in the error, not the healthy file the query runs on.
TEST_F(JetDatabase, AnotherFileThatIsNoDatabaseIsTheOneNamed) {
  Database db(NewDb("QTASKS.MDB", {"CREATE TABLE OpenWO (WONum TEXT(6))"}));
  const std::string notes = Path("notes.mdb");
  std::ofstream(notes) << "This is a text file, long enough to be read as a header.";
  // The two ways of naming another file must report it alike.
  for (const std::string& sql :
       {"SELECT * FROM [;database=" + notes + "].WOC", "SELECT * FROM WOC IN '" + notes + "'"}) {
    SCOPED_TRACE(sql);
    ExpectDaoError([&] { db.OpenRecordset(sql); }, 3343,
                   "Unrecognized database format '" + notes + "'.");
  }
  ExpectDaoError([&] { db.Execute("INSERT INTO WOC IN '" + notes + "' SELECT WONum FROM OpenWO"); },
                 3343, "Unrecognized database format '" + notes + "'.");
  // The failed statements leave the connection usable for its own file.
  db.Execute("INSERT INTO OpenWO VALUES ('000001')");
  EXPECT_EQ(Count(db, "SELECT Count(*) FROM OpenWO"), 1);
}

class JetTableDefs : public DaoTest {};

TEST_F(JetTableDefs, CreatesTablesAndReadsTheirFieldsBack) {
  Database db(NewFile("a.mdb"));
  TableDef td = db.CreateTableDef("Every");
  // The definition has a field of each type used here, with a few properties set. TDefault is
  // given no size, which must read back as 50.
  td.CreateField("T", dbText, 40).AllowZeroLength = true;
  td.CreateField("TDefault", dbText);
  td.CreateField("M", dbMemo);
  td.CreateField("By", dbByte);
  td.CreateField("I", dbInteger).Required = true;
  td.CreateField("L", dbLong);
  td.CreateField("S", dbSingle);
  td.CreateField("D", dbDouble);
  td.CreateField("C", dbCurrency);
  td.CreateField("Dt", dbDate);
  td.CreateField("B", dbBoolean);
  db.AppendTableDef(td);
  // The table is found without regard to case, and the new field goes after the existing ones, so
  // it is the last entry of the list below.
  db.AppendField("EVERY", FieldDef{"Added", dbText, 10});

  TableDef back = db.GetTableDef("every");
  EXPECT_EQ(back.Name, "Every");
  // Expected fields in table order. For numbers, dates and yes/no fields the size is the width in
  // bytes, such as 2 for an Integer and 8 for a Date; for texts it is the length in characters,
  // and for a memo 0.
  struct Want {
    const char* name;
    DataType type;
    int size;
    bool zeroLength, required;
  } want[] = {
      {"T", dbText, 40, true, false},     {"TDefault", dbText, 50, false, false},
      {"M", dbMemo, 0, false, false},     {"By", dbByte, 1, false, false},
      {"I", dbInteger, 2, false, true},   {"L", dbLong, 4, false, false},
      {"S", dbSingle, 4, false, false},   {"D", dbDouble, 8, false, false},
      {"C", dbCurrency, 8, false, false}, {"Dt", dbDate, 8, false, false},
      {"B", dbBoolean, 1, false, false},  {"Added", dbText, 10, false, false},
  };
  // Must stop the test on a mismatch, as the loop uses the same index for both lists and would
  // read past the end of the shorter one.
  ASSERT_EQ(back.Fields.size(), std::size(want));
  for (size_t i = 0; i < back.Fields.size(); ++i) {
    const FieldDef& f = back.Fields[i];
    SCOPED_TRACE(f.Name);
    EXPECT_EQ(f.Name, want[i].name);
    EXPECT_EQ(f.Type, want[i].type);
    EXPECT_EQ(f.Size, want[i].size);
    EXPECT_EQ(f.AllowZeroLength, want[i].zeroLength);
    EXPECT_EQ(f.Required, want[i].required);
  }
  // Fields made through the API refuse an empty text unless allowed, as
  // fields made through SQL do.
  ExpectDaoError([&] { db.Execute("INSERT INTO Every (TDefault, I) VALUES ('', 1)"); }, 3315,
                 "Field 'Every.TDefault' cannot be a zero-length string.");
  db.Execute("INSERT INTO Every (T, I) VALUES ('', 1)");

  ExpectDaoError([&] { db.AppendTableDef(td); }, 3010, "Table 'Every' already exists.");
  // The name 't' clashes with the existing field T, as field names ignore case too.
  ExpectDaoError([&] { db.AppendField("Every", FieldDef{"t", dbLong}); }, 3191);
  ExpectDaoError([&] { db.AppendField("Nothing", FieldDef{"x", dbLong}); }, 3265);
  ExpectDaoError([&] { db.GetTableDef("Nothing"); }, 3265);
}

TEST_F(JetTableDefs, ListsTablesWithoutTheEnginesOwn) {
  Database db(NewDb("a.mdb", {"CREATE TABLE b (ID COUNTER, X LONG)", "CREATE TABLE A (Y LONG)"}));
  db.Execute("INSERT INTO b (X) VALUES (1)");  // fills sqlite_sequence
  db.CreateQueryDef("qryB", "SELECT X FROM b");
  // The names come back sorted, not in order of creation, and the saved query is not listed among
  // the tables.
  EXPECT_EQ(db.TableDefNames(), (std::vector<std::string>{"A", "b"}));
}

class JetQueryDefs : public DaoTest {};

TEST_F(JetQueryDefs, SavedQueriesOpenByName) {
  Database db(NewDb(
      "qEInfo.mdb",
      {"CREATE TABLE Units (Unit TEXT(10), Active YESNO)", "INSERT INTO Units VALUES ('b', True)",
       "INSERT INTO Units VALUES ('a', True)", "INSERT INTO Units VALUES ('c', False)"}));
  // The filter drops 'c' and the sort puts 'a' before 'b', the reverse of the order they were
  // inserted in.
  db.CreateQueryDef("qryUnits", "SELECT Unit FROM Units WHERE Active = True ORDER BY Unit");
  EXPECT_EQ(db.QueryDefNames(), std::vector<std::string>{"qryUnits"});
  Recordset rs = db.OpenRecordset("QRYUNITS");
  std::vector<std::string> units;
  for (; !rs.Eof(); rs.MoveNext()) units.push_back(vb::CStr(rs["Unit"]));
  EXPECT_EQ(units, (std::vector<std::string>{"a", "b"}));
  // A saved query can also stand in FROM like a table, and its filter still applies: two of the
  // three units.
  EXPECT_EQ(Count(db, "SELECT Count(*) FROM qryUnits"), 2);

  // Queries and tables share one set of names, compared without case, so "units" is taken by the
  // table Units.
  ExpectDaoError([&] { db.CreateQueryDef("units", "SELECT * FROM Units"); }, 3012);
  // A saved query cannot hold a parameter marker.
  ExpectDaoError([&] { db.CreateQueryDef("qp", "SELECT * FROM Units WHERE Unit = ?"); }, 3219);
  db.DeleteQueryDef("qryunits");
  EXPECT_TRUE(db.QueryDefNames().empty());
  // Once deleted, the query is unknown to both lookups, with different errors: 3265 for the
  // missing definition, 3078 when its name is opened as a table or query.
  ExpectDaoError([&] { db.DeleteQueryDef("qryUnits"); }, 3265);
  ExpectDaoError([&] { db.OpenRecordset("qryUnits"); }, 3078);
}

}  // namespace
}  // namespace jet::test
