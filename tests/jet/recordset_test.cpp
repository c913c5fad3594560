// Recordsets: moving, counting, typed values, fields by name, changes through
// the recordset with the engine's conversions and refusals, finding,
// filtering and sorting, bookmarks, requery, and closing.
#include "dao_fixture.h"
#include "vb/datetime.h"

namespace jet::test {
namespace {

// Each test starts from five OpenWO rows and two WOParts rows. Many expected values below are
// worked out from that data, so changing a seed row means recalculating them.
class JetRecordset : public DaoTest {
 protected:
  void SetUp() override {
    DaoTest::SetUp();
    path_ =
        NewDb("QTASKS.MDB", {"CREATE TABLE OpenWO (WONum TEXT(6), TaskDesc TEXT(30), Hours DOUBLE, "
                             "DueOn DATETIME, Done YESNO, Qty SHORT)",
                             "CREATE TABLE WOParts (WONum TEXT(6), Part TEXT(10))"});
    Database db(path_);
    const char* descs[] = {"Pump", "valve", "Belt", "Filter", "pump seal"};
    for (int i = 0; i < 5; ++i) {
      // Each column is derived from i, so a row can be worked out by hand: i = 2 gives '000003',
      // 'Belt', Hours 3.0, 12 January 2025, Done True and Qty 2. Done is True for 000001, 000003
      // and 000005.
      db.Execute("INSERT INTO OpenWO VALUES (?, ?, ?, ?, ?, ?)",
                 {vb::Variant("00000" + std::to_string(i + 1)), descs[i], 1.5 * i,
                  vb::DateSerial(2025, 1, 10 + i), i % 2 == 0, i});
    }
    // Both parts belong to 000001, so an inner join gives two rows, and a left join repeats 000001
    // and leaves Part Null for the other orders.
    db.Execute("INSERT INTO WOParts VALUES ('000001', 'P-1')");
    db.Execute("INSERT INTO WOParts VALUES ('000001', 'P-2')");
  }

  // Walks the whole recordset from its first row whatever the current position, and leaves it at
  // Eof. A caller that goes on to edit must move to a record first.
  std::vector<std::string> Column(Recordset& rs, const char* field) {
    std::vector<std::string> out;
    // An empty recordset is at Bof and Eof at once, and MoveFirst on it raises 3021, so it must be
    // caught before the loop.
    if (rs.Eof() && rs.Bof()) return out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
      out.push_back(vb::CStr(vb::Nz(rs[field], "<Null>")));
    return out;
  }

  std::string path_;
};

TEST_F(JetRecordset, MovesAndCountsAsDaoDoes) {
  Database db(path_);
  Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO ORDER BY WONum");
  EXPECT_FALSE(rs.Bof());
  EXPECT_EQ(rs.RecordCount(), 1);  // rows visited so far
  EXPECT_EQ(rs.AbsolutePosition(), 0);
  rs.MoveNext();
  rs.MoveNext();
  EXPECT_EQ(rs.RecordCount(), 3);
  rs.MoveLast();
  EXPECT_EQ(rs.RecordCount(), 5);
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000005");
  // One step beyond the last row is allowed and sets Eof. Only a further MoveNext, or reading a
  // field there, raises 3021.
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  ExpectDaoError([&] { rs.MoveNext(); }, 3021, "No current record.");
  ExpectDaoError([&] { rs["WONum"].Value(); }, 3021);
  // Stepping back from Eof lands on the last row, position 4, so Move(-3) then reaches position 1,
  // which is 000002.
  rs.MovePrevious();
  EXPECT_EQ(rs.AbsolutePosition(), 4);
  rs.Move(-3);
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000002");
  // Position 1 minus 5 would lie before the first row. The move stops at Bof without an error, and
  // only the next step back is refused.
  rs.Move(-5);
  EXPECT_TRUE(rs.Bof());
  ExpectDaoError([&] { rs.MovePrevious(); }, 3021);
  // Bof counts as one place before position 0, so moving 2 from there gives position 1 and not 2.
  rs.Move(2);
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000002");
  rs.SetAbsolutePosition(3);
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000004");
  // Positions count from 0, so five rows allow 0 to 4, and 5 is the first value refused.
  ExpectDaoError([&] { rs.SetAbsolutePosition(5); }, 3001);

  // A table opened by name knows its count at once.
  EXPECT_EQ(db.OpenRecordset("openwo").RecordCount(), 5);

  Recordset none = db.OpenRecordset("SELECT * FROM OpenWO WHERE WONum = 'x'");
  EXPECT_TRUE(none.Eof());
  EXPECT_TRUE(none.Bof());
  EXPECT_EQ(none.RecordCount(), 0);
  ExpectDaoError([&] { none.MoveFirst(); }, 3021);
  ExpectDaoError([&] { none.Move(1); }, 3021);
}

TEST_F(JetRecordset, ValuesTakeTheirFieldsTypes) {
  Database db(path_);
  // Only WONum is set, leaving the other columns to their defaults. The number sorts after 000005,
  // so MoveLast reaches this row below.
  db.Execute("INSERT INTO OpenWO (WONum) VALUES ('000009')");
  Recordset rs = db.OpenRecordset(
      "SELECT WONum, Hours, DueOn, Done, Qty, Hours * 2 AS Twice, Len(TaskDesc) AS L, "
      "DateAdd('d', 1, DueOn) AS NextDay FROM OpenWO ORDER BY WONum");
  // A text field's size is its declared length, while the other types give their width in bytes.
  // Calculated columns must report a type too: Twice stays a Double and Len gives a Long.
  struct Want {
    const char* field;
    int type;
    int size;
    const char* typeName;
  } want[] = {
      {"WONum", dbText, 6, "String"},   {"Hours", dbDouble, 8, "Double"},
      {"DueOn", dbDate, 8, "Date"},     {"Done", dbBoolean, 1, "Boolean"},
      {"Qty", dbInteger, 2, "Integer"}, {"Twice", dbDouble, 8, "Double"},
      {"L", dbLong, 4, "Long"},         {"NextDay", dbDate, 8, "Date"},
  };
  ASSERT_EQ(rs.FieldCount(), static_cast<int>(std::size(want)));
  // The recordset is still on 000001, where no column is Null, so TypeName shows the type of a
  // real value.
  for (const Want& w : want) {
    SCOPED_TRACE(w.field);
    Field f = rs[w.field];
    EXPECT_EQ(f.Type(), w.type);
    EXPECT_EQ(f.Size(), w.size);
    EXPECT_EQ(vb::TypeName(f.Value()), w.typeName);
  }
  // Now on the row made with i = 1: due 11 January, not done, Qty 1. NextDay is therefore 12
  // January, and index 4 is Qty, counting from 0.
  rs.MoveNext();
  EXPECT_EQ(rs.Value("DueOn"), vb::Variant(vb::DateSerial(2025, 1, 11)));
  EXPECT_EQ(rs.Value("Done"), vb::Variant(false));
  EXPECT_EQ(rs.Value(4), vb::Variant(int16_t{1}));
  EXPECT_EQ(rs.Value("NextDay"), vb::Variant(vb::DateSerial(2025, 1, 12)));
  rs.MoveLast();
  // Null carries through the calculations: Hours * 2, Len and DateAdd over a Null column are Null
  // as well, not zero or an error.
  for (const char* empty : {"Hours", "DueOn", "Qty", "Twice", "L", "NextDay"}) {
    SCOPED_TRACE(empty);
    EXPECT_TRUE(rs.Value(empty).isNull());
  }
  EXPECT_EQ(rs.Value("Done"), vb::Variant(false));  // a yes/no field is never Null
}

// A text field reads in place as its stored text ("" for Null); any other
// field, and a record being edited, are read through Value instead.
TEST_F(JetRecordset, TextFieldsReadInPlace) {
  Database db(path_);
  db.Execute("INSERT INTO OpenWO (WONum) VALUES ('000009')");
  Recordset rs = db.OpenRecordset(
      "SELECT WONum, TaskDesc, Hours, DueOn, WONum & '-' AS Joined FROM OpenWO ORDER BY WONum");
  EXPECT_EQ(rs.TextView(0), std::optional<std::string_view>("000001"));
  EXPECT_EQ(rs.TextView(1), std::optional<std::string_view>("Pump"));
  // Columns 2 and 3 are Hours and DueOn. The empty optional tells the caller to use Value, which
  // keeps it distinct from the empty text that stands for Null.
  for (int other : {2, 3}) EXPECT_EQ(rs.TextView(other), std::nullopt) << other;
  // A calculated text may or may not be readable in place, so either route is accepted as long as
  // the text is right.
  EXPECT_EQ(rs.TextView(4).value_or(vb::CStr(rs.Value(4))), "000001-");
  rs.MoveLast();
  EXPECT_EQ(rs.TextView(1), std::optional<std::string_view>(""));
  Recordset table = db.OpenRecordset("OpenWO");
  // While an edit is open even a text field gives nullopt. The check needs a recordset opened on
  // the table because it must be one that can be edited.
  table.Edit();
  EXPECT_EQ(table.TextView(0), std::nullopt);
  table.CancelUpdate();
  // Steps from the last row to Eof, where there is no record to view and TextView throws instead
  // of giving nullopt.
  rs.MoveNext();
  EXPECT_THROW(rs.TextView(0), Error);
  EXPECT_THROW(rs.TextView(9), Error);
}

TEST_F(JetRecordset, FindsFieldsByAnySpelling) {
  Database db(path_);
  Recordset rs = db.OpenRecordset(
      "SELECT OpenWO.WONum, WOParts.WONum, Part FROM OpenWO INNER JOIN WOParts "
      "ON OpenWO.WONum = WOParts.WONum");
  // Both tables supply a WONum, so each is named with its table in front. Part occurs once and
  // keeps its short name, and lookups ignore case for both forms.
  EXPECT_EQ(rs.Fields(0).Name(), "OpenWO.WONum");
  EXPECT_EQ(rs.Fields(1).Name(), "WOParts.WONum");
  EXPECT_EQ(vb::CStr(rs["part"]), "P-1");
  EXPECT_EQ(vb::CStr(rs["PART"]), "P-1");
  EXPECT_EQ(vb::CStr(rs["woparts.wonum"]), "000001");
  EXPECT_EQ(vb::CStr(rs.Fields(2)), "P-1");
  ExpectDaoError([&] { rs["Nope"]; }, 3265, "Item not found in this collection.");
  ExpectDaoError([&] { rs.Fields(3); }, 3265);
  // A join's rows cannot be edited here, and the refusal comes at Edit, before any field is
  // assigned.
  EXPECT_FALSE(rs.Updatable());
  ExpectDaoError([&] { rs.Edit(); }, 3027);
}

TEST_F(JetRecordset, AddsEditsAndDeletesRows) {
  Database db(path_);
  // Qty >= 3 selects 000004 and 000005, so the recordset starts on 000004.
  Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO WHERE Qty >= 3 ORDER BY WONum");
  ASSERT_TRUE(rs.Updatable());
  ExpectDaoError([&] { rs.Update(); }, 3020, "Update or CancelUpdate without AddNew or Edit.");
  ExpectDaoError([&] { rs["TaskDesc"] = "x"; }, 3020);

  rs.Edit();
  rs["TaskDesc"] = "Filter, new";
  // During an edit the field reads back the pending value. CancelUpdate further down drops such a
  // value, and the last saved one shows again.
  EXPECT_EQ(vb::CStr(rs["TaskDesc"]), "Filter, new");
  rs.Update();
  rs.Edit();
  rs["TaskDesc"] = "not kept";
  rs.CancelUpdate();
  EXPECT_EQ(vb::CStr(rs["TaskDesc"]), "Filter, new");

  rs.AddNew();
  rs["WONum"] = "000010";
  rs["Qty"] = 9;
  // The new record has no position until Update stores it, hence -1.
  EXPECT_EQ(rs.AbsolutePosition(), -1);
  rs.Update();
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000004");  // back on the record current before AddNew
  // Only 000004 had been visited, and the added row counts at once, which makes 2.
  EXPECT_EQ(rs.RecordCount(), 2);
  rs.MoveLast();
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000010");
  EXPECT_EQ(rs.Value("Done"), vb::Variant(false));  // the table's default, read back

  rs.MoveFirst();
  rs.MoveNext();
  // Deletes 000005. The deleted record stays current, so reading or editing it raises 3167 until
  // the recordset moves on. The count falls from 3 to 2.
  rs.Delete();
  ExpectDaoError([&] { rs["WONum"].Value(); }, 3167, "Record is deleted.");
  ExpectDaoError([&] { rs.Edit(); }, 3167);
  rs.MoveNext();
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000010");
  EXPECT_EQ(rs.RecordCount(), 2);

  // A second recordset reads the table afresh, which shows that the changes were stored and not
  // just held in rs.
  Recordset check = db.OpenRecordset("SELECT * FROM OpenWO WHERE Qty >= 3 ORDER BY WONum");
  EXPECT_EQ(Column(check, "WONum"), (std::vector<std::string>{"000004", "000010"}));
  EXPECT_EQ(Column(check, "TaskDesc"), (std::vector<std::string>{"Filter, new", "<Null>"}));

  // One calculated column does not make the recordset read-only. Edit succeeds, and the refusal
  // comes when Twice itself is assigned.
  Recordset expr = db.OpenRecordset("SELECT WONum, Hours * 2 AS Twice FROM OpenWO");
  ASSERT_TRUE(expr.Updatable());
  expr.Edit();
  ExpectDaoError([&] { expr["Twice"] = 1; }, 3164);
}

TEST_F(JetRecordset, ConvertsValuesAsTheEngineDoes) {
  Database db(path_);
  Recordset rs = db.OpenRecordset("OpenWO");
  struct Case {
    const char* field;
    vb::Variant in;
    vb::Variant stored;
  } cases[] = {
      {"Done", true, true},
      {"Done", 5, true},
      {"Done", "False", false},
      {"Done", vb::Null, false},
      {"DueOn", "3/4/2025", vb::DateSerial(2025, 3, 4)},
      {"DueOn", 45000.5, vb::Date{45000.5}},
      {"TaskDesc", 12.5, "12.5"},
      {"TaskDesc", true, "True"},
      {"Qty", "12", int16_t{12}},
      {"Qty", 2.5, int16_t{2}},  // half to even
      {"Hours", " 3.25 ", 3.25},
      {"Hours", vb::Null, vb::Null},
  };
  // Every case rewrites the table's first record. The value is checked in the recordset that wrote
  // it and again in a newly opened one, so a conversion made only in memory would fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + vb::TypeName(c.in));
    rs.Edit();
    rs[c.field] = c.in;
    rs.Update();
    EXPECT_EQ(rs.Value(c.field), c.stored);
    Recordset again = db.OpenRecordset("OpenWO");
    EXPECT_EQ(again.Value(c.field), c.stored);
  }
  // The refusals come at the assignment and leave the edit open, so one Edit serves all four.
  // 40000 is beyond the 32767 a SHORT can hold, and '1234567' has seven characters for a TEXT(6).
  rs.Edit();
  ExpectDaoError([&] { rs["Qty"] = "abc"; }, 13);
  ExpectDaoError([&] { rs["DueOn"] = "not a date"; }, 13);
  ExpectDaoError([&] { rs["Qty"] = 40000; }, 3349);
  ExpectDaoError([&] { rs["WONum"] = "1234567"; }, 3163,
                 "The field is too small to accept the amount of data you attempted to add. Try "
                 "inserting or pasting less data.");
  rs.CancelUpdate();

  Database other(NewFile("b.mdb"));
  TableDef td = other.CreateTableDef("Emps");
  td.CreateField("Name", dbText, 10);
  other.AppendTableDef(td);
  Recordset emps = other.OpenRecordset("SELECT * FROM Emps");
  emps.AddNew();
  // Unlike the refusals above, a zero-length string is accepted at the assignment and refused only
  // by Update.
  emps["Name"] = "";
  ExpectDaoError([&] { emps.Update(); }, 3315, "Field 'Emps.Name' cannot be a zero-length string.");
  emps["Name"] = "Ann";  // the edit stays open to be corrected
  emps.Update();
  EXPECT_EQ(other.OpenRecordset("Emps").RecordCount(), 1);
}

TEST_F(JetRecordset, FindsRecordsByCriteria) {
  Database db(path_);
  Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO ORDER BY WONum");
  rs.FindFirst("TaskDesc Like 'PUMP*'");
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000001");
  // The search starts after the current record, so it passes over 000001 and finds 'pump seal'.
  // Like ignores case here.
  rs.FindNext("TaskDesc Like 'PUMP*'");
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000005");
  rs.FindNext("TaskDesc Like 'PUMP*'");
  EXPECT_TRUE(rs.NoMatch());
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000005");  // stays where it was
  rs.FindPrevious("TaskDesc Like 'PUMP*'");
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000001");
  // 10, 11 and 12 January are before the 13th, which leaves 000001 to 000003. Of these 000001 and
  // 000003 are done, and FindLast takes the later one.
  rs.FindLast("DueOn < #1/13/2025# AND Done = True");
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000003");
  rs.FindFirst("Hours > 100");
  EXPECT_TRUE(rs.NoMatch());
  ExpectDaoError([&] { rs.FindFirst("Nothing = 1"); }, 3070);

  // Found in the rows as the recordset holds them, own changes included.
  rs.MoveFirst();
  rs.Edit();
  rs["TaskDesc"] = "Fan";
  rs.Update();
  rs.FindFirst("TaskDesc = 'fan'");
  EXPECT_FALSE(rs.NoMatch());
}

TEST_F(JetRecordset, FilterAndSortMakeANewRecordset) {
  Database db(path_);
  Recordset rs = db.OpenRecordset("OpenWO");
  // Filter and sort take effect in the recordset opened from this one by OpenRecordset below.
  rs.SetFilter("Done = True");
  rs.SetSort("TaskDesc DESC");
  Recordset some = rs.OpenRecordset();
  EXPECT_EQ(Column(some, "TaskDesc"), (std::vector<std::string>{"pump seal", "Pump", "Belt"}));
  ASSERT_TRUE(some.Updatable());
  // Column left the recordset at Eof, so it needs a current record before Edit. The first in this
  // order is 'pump seal', 000005, which the query below looks up.
  some.MoveFirst();
  some.Edit();
  some["Qty"] = 42;
  some.Update();
  EXPECT_EQ(db.OpenRecordset("SELECT Qty FROM OpenWO WHERE WONum = '000005'").Value(0),
            vb::Variant(int16_t{42}));

  db.Execute("INSERT INTO OpenWO (WONum, TaskDesc, Done) VALUES ('000006', 'Axle', True)");
  // Running the query again applies the same filter and order, so the new row appears, and 'Axle'
  // comes last in descending order.
  some.Requery();
  EXPECT_EQ(Column(some, "TaskDesc"),
            (std::vector<std::string>{"pump seal", "Pump", "Belt", "Axle"}));
}

TEST_F(JetRecordset, BookmarksReturnToARecord) {
  Database db(path_);
  Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO ORDER BY WONum");
  rs.Move(2);
  RecordBookmark mark = rs.Bookmark();
  rs.MoveLast();
  rs.SetBookmark(mark);
  EXPECT_EQ(vb::CStr(rs["WONum"]), "000003");
  rs.Delete();
  // The bookmark is tried from a different, existing record, so error 3159 concerns the deleted
  // record it points to and not the current one.
  rs.MoveFirst();
  ExpectDaoError([&] { rs.SetBookmark(mark); }, 3159);
}

// Thousands of rows with texts short, long and missing: every value reads
// back as stored, walking either way, in a filtered copy, after rows are
// added, and in a recordset that reuses the storage of a closed one.
TEST_F(DaoTest, ALargeRecordsetKeepsEveryValue) {
  constexpr int kRows = 3000;
  // Lengths vary with i, and the longest name is 39 letters, '#' and four digits, 44 characters in
  // all, which fits TEXT(50).
  auto name = [](int i) {
    return std::string(i % 40, static_cast<char>('a' + i % 26)) + "#" + std::to_string(i);
  };
  auto note = [](int i) -> vb::Variant {
    if (i % 3 == 0) return vb::Null;
    // Row 1000 is reached because 1000 % 3 is 1, so the Null rule above does not catch it.
    if (i == 1000) return std::string(70000, 'x');
    return "note " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '.');
  };
  Database db(NewDb("QTASKS.MDB", {"CREATE TABLE T (N LONG, Name TEXT(50), Notes MEMO)"}));
  db.BeginTrans();
  for (int i = 0; i < kRows; ++i)
    db.Execute("INSERT INTO T VALUES (?, ?, ?)", {i, name(i), note(i)});
  db.CommitTrans();

  // A failed ASSERT returns only from this lambda, so the loops that call it go on to the next
  // row.
  auto expectRow = [&](Recordset& rs, int i) {
    ASSERT_EQ(rs["N"].Value(), vb::Variant(i));
    ASSERT_EQ(rs["Name"].Value(), vb::Variant(name(i))) << i;
    ASSERT_EQ(rs["Notes"].Value(), note(i)) << i;
  };
  {
    Recordset rs = db.OpenRecordset("SELECT * FROM T ORDER BY N");
    for (int i = 0; i < kRows; ++i, rs.MoveNext()) expectRow(rs, i);
    EXPECT_TRUE(rs.Eof());
    for (int i = kRows - 1; i >= kRows - 5; --i) {
      rs.MovePrevious();
      expectRow(rs, i);
    }
    // The range takes in row 1000, so the filtered copy has to carry the very long note as well as
    // Nulls and short texts.
    rs.SetFilter("N >= 990 AND N <= 1010");
    rs.SetSort("N DESC");
    Recordset some = rs.OpenRecordset();
    for (int i = 1010; i >= 990; --i, some.MoveNext()) expectRow(some, i);
    EXPECT_TRUE(some.Eof());
  }
  {
    // Rows in the other order, into storage the first recordset gave back.
    Recordset rs = db.OpenRecordset("T");
    // Notes is left unset on purpose: 3000 % 3 is 0, so note(kRows) is Null too and expectRow can
    // check this row like the others.
    rs.AddNew();
    rs["N"] = kRows;
    rs["Name"] = name(kRows);
    rs.Update();
    rs.MoveLast();
    expectRow(rs, kRows);
    Recordset back = db.OpenRecordset("SELECT * FROM T ORDER BY N DESC");
    for (int i = kRows; i >= 0; --i, back.MoveNext())
      expectRow(back, i);  // the new row's notes: Null
  }
}

TEST_F(JetRecordset, ClosingTheDatabaseClosesItsRecordsets) {
  // Declared outside the block so that it outlives the Database object that opened it.
  Recordset kept;
  {
    Database db(path_);
    kept = db.OpenRecordset("SELECT * FROM OpenWO ORDER BY WONum");
  }
  // Destroyed without Close: the recordset keeps the file open for its use.
  kept.MoveLast();
  EXPECT_EQ(vb::CStr(kept["WONum"]), "000005");
  kept.Edit();
  kept["TaskDesc"] = "still writable";
  kept.Update();

  Database db(path_);
  Recordset rs = db.OpenRecordset("OpenWO");
  Field f = rs["WONum"];
  // An explicit Close, unlike destruction, ends everything opened through the database: the
  // recordset, a Field taken earlier and the database itself all raise 3420.
  db.Close();
  EXPECT_FALSE(rs.IsOpen());
  ExpectDaoError([&] { rs.MoveNext(); }, 3420);
  ExpectDaoError([&] { f.Value(); }, 3420);
  ExpectDaoError([&] { db.Execute("DELETE FROM OpenWO"); }, 3420);
  // Closing a recordset that is already closed is allowed, any number of times.
  rs.Close();
  rs.Close();
}

}  // namespace
}  // namespace jet::test

namespace jet::test {
namespace {

// A statement kept for reuse must describe a table as it is now, after
// another connection of the process has added a column to it.
TEST_F(DaoTest, SelectStarSeesAColumnAddedByAnotherConnection) {
  std::string path = NewDb("QTASKS.MDB", {"CREATE TABLE tPrior (tPrior TEXT(15))",
                                          "INSERT INTO tPrior VALUES ('(1) EMERGENCY')"});
  {
    Database db(path);
    // Runs the statement while the table has one column. The same text is used again at the end,
    // where a reused description would still give one field.
    Recordset rs = db.OpenRecordset("SELECT * FROM tPrior");
    EXPECT_EQ(rs.FieldCount(), 1);
  }
  {
    Database other(path);
    Database keep(path);  // holds the cached connection busy, so `other` is a second one
    other.AppendField("tPrior", FieldDef{"KeyClass", dbText, 2, true, false});
    other.Execute("UPDATE tPrior SET KeyClass = '1'");
  }
  Database db(path);
  Recordset rs = db.OpenRecordset("SELECT * FROM tPrior");
  ASSERT_EQ(rs.FieldCount(), 2);
  EXPECT_EQ(vb::CStr(rs["KeyClass"]), "1");
}

// A read in one pass hands over every row with the values a recordset
// gives for it, converted alike (dates, yes/no, nulls, a join's twin
// names); it keeps the files locked no longer than the read, also when its
// caller stops it with an error.
TEST_F(JetRecordset, AReadInOnePassGivesTheRecordsetsValues) {
  Database db(path_);
  db.Execute("INSERT INTO OpenWO (WONum) VALUES ('000009')");  // nulls
  const std::string sql =
      "SELECT o.WONum, TaskDesc, Hours, DueOn, Done, Qty, DueOn + 1 AS Later, p.Part "
      "FROM OpenWO o LEFT JOIN WOParts p ON o.WONum = p.WONum WHERE Hours >= ? OR Hours IS NULL "
      "ORDER BY o.WONum, p.Part";
  Recordset rs = db.OpenRecordset(sql, {0.0});
  std::vector<std::string> expected, read;
  // Puts the type number before the text, so two values that print alike but differ in type do not
  // compare equal.
  auto show = [](const vb::Variant& v) {
    return std::to_string(static_cast<int>(v.type())) + ":" + vb::CStr(vb::Nz(v, "<Null>"));
  };
  for (; !rs.Eof(); rs.MoveNext()) {
    std::string line;
    for (int i = 0; i < rs.FieldCount(); ++i) line += show(rs.Value(i)) + "|";
    expected.push_back(line);
  }
  int fields = 0;
  db.ForEachRow(sql, {0.0}, [&](const RowView& row) {
    fields = row.FieldCount();
    std::string line;
    for (int i = 0; i < row.FieldCount(); ++i) line += show(row.Value(i)) + "|";
    read.push_back(line);
  });
  EXPECT_EQ(fields, 8);
  // 000001 appears twice for its two parts, 000002 to 000005 once each, and 000009 comes in
  // through Hours IS NULL: 2 + 4 + 1 = 7.
  EXPECT_EQ(read.size(), 7u);
  EXPECT_EQ(read, expected);

  EXPECT_THROW(db.ForEachRow("DELETE FROM OpenWO", {}, [](const RowView&) {}), Error);
  EXPECT_THROW(
      db.ForEachRow("SELECT * FROM OpenWO", {}, [](const RowView&) { throw Error(3021, "stop"); }),
      Error);
  // Neither the refused nor the stopped read holds the file.
  Database other(path_);
  // Needs the write lock, so it would fail if either read above had left the file locked.
  other.Execute("DELETE FROM WOParts");
  // Starts at -1 so that a callback that never runs cannot pass for a count of 0.
  long parts = -1;
  db.ForEachRow("SELECT Count(*) FROM WOParts", {},
                [&](const RowView& row) { parts = vb::CLng(row.Value(0)); });
  EXPECT_EQ(parts, 0);
}

}  // namespace
}  // namespace jet::test
