// The host databases of a new site: files, tables and columns in stored
// order with their types and sizes, the saved lookup queries, the starting
// rows, the refusal to overwrite, and the speed every test site relies on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

#include "host/host_library.h"
#include "host/host_schema.h"
#include "host/siblings.h"
#include "host_fixtures.h"
#include "jet/database.h"
#include "ui/headless_gtest.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;

// The 37 columns open and closed work orders share.
const std::string kWorkOrder =
    "WONum T50, DueOn T50, RoutNum T10, RoutType T50, RoutItem T50, WOGenDate T50, PerComp T50, "
    "TaskNum T10, TaskDesc T150, TaskType T50, Project T40, Priority T50, EstTime T10, "
    "TaskNotes M, TaskStatus T1, Resp T1, Class T30, AssignTo T50, IHCostC T20, StaffQty T5, "
    "IHTax T7, Contractor T75, RateHR T10, ConCostC T20, ConTax T7, WorkInst M, FreqType T10, "
    "FreqAmount T10, MeterUnit T15, SuspendWO T5, SuspendStart T5, SuspendEnd T5, "
    "SafetyInst M, AuditTrail M, ReqBy T50, ReqExt T50, CmpMin T10";

struct ExpectedTable {
  const char* file;  // relative to the site root
  const char* table;
  std::string columns;
};

// Every table of a new site. Sizes the host states are checked exactly;
// where it states none, the chosen size is pinned so that a change shows.
const std::vector<ExpectedTable> kTables = {
    {"app/FMAIN.MDB", "mPath", "ActiveDB T255, BackupDB T255"},
    {"data/QTASKS.MDB", "OpenWO", kWorkOrder},
    {"data/QTASKS.MDB", "WOParts",
     "WONum T50, TaskNum T10, Part T70, PartQty T50, PartCost T50, Downtime T10"},
    {"data/QTASKS.MDB", "WOAttach",
     "WONum T50, TaskNum T10, AttachTitle T30, AttachPath T255, AttachPic T10"},
    {"data/QTASKS.MDB", "qTasks",
     "TaskNum T10, TaskDesc T150, TaskType T50, Project T40, Priority T50, EstTime T10, "
     "TaskNotes M, TaskStatus T1, Resp T1, Class T30, AssignTo T50, IHCostC T20, StaffQty T5, "
     "IHTax T7, Contractor T75, RateHR T10, ConCostC T20, ConTax T7, WorkInst M, FreqType T10, "
     "FreqAmount T10, MeterUnit T15, SuspendWO T5, SuspendStart T5, SuspendEnd T5, "
     "SafetyInst M, UpdatedOn T50, UpdatedBy T50"},
    {"data/QTASKS.MDB", "Parts", "TaskNum T10, Part T70, PartQty T50, PartCost T50"},
    {"data/QTASKS.MDB", "Attach", "TaskNum T10, AttachTitle T30, AttachPath T255, AttachPic T10"},
    {"data/QTASKS.MDB", "rTasks",
     "RoutNum T10, RoutType T50, RoutItem T50, RoutStart T50, AutoGen T1, RoutSuspend T1, "
     "metCurr T50, metLast T50, metRollover T50, metRollStart T50, metType T30, TaskNum T10, "
     "RoutedOn T50, RoutedBy T50, TimesGen T10"},
    {"data/QTASKS.MDB", "Counters", "WONum T10, TaskNum T10, RouteNum T10"},
    {"data/QTASKS.MDB", "Safety", "template T50, details M"},
    {"data/QTASKS.MDB", "tType", "TaskType T50"},
    {"data/QTASKS.MDB", "Projects", "prjName T40"},
    {"data/QTASKS.MDB", "MetTypes", "MeterType T30"},
    {"data/QTASKS.MDB", "tPrior", "tPrior T50"},
    {"data/QWOC.MDB", "WOC",
     kWorkOrder + ", CloseType T1, CloseDate T50, ClosedBy T50, ClassWage T50, IndWage T50"},
    {"data/QWOC.MDB", "cParts", "WONum T50, TaskNum T10, Part T70, PartQty T50, PartCost T50"},
    {"data/QWOC.MDB", "cAttach",
     "WONum T50, TaskNum T10, AttachTitle T30, AttachPath T255, AttachPic T10"},
    {"data/QMPARM.MDB", "eKeys", "Variable T50, Value T255"},
    {"data/QMPARM.MDB", "sysP",
     "sysPar1 T5, sysPar2 T5, sysPar3 T5, sysPar4 T5, sysPar5 T5, sysPar6 T5, sysPar7 T5, "
     "sysPar8 T5, sysPar9 T5, sysPar10 T5, sysPar11 T5, sysPar12 T5, sysPar13 T5, sysPar14 T5, "
     "sysPar15 T5, sysPar16 T5"},
    {"data/QMPARM.MDB", "ClassWage", "ClassName T30, AvgWage T20"},
    {"data/QMPARM.MDB", "MaintDay", "Sun T5, Mon T5, Tue T5, Wed T5, Thu T5, Fri T5, Sat T5"},
    {"data/QMPARM.MDB", "WODays", "WODays L"},
    {"data/QMPARM.MDB", "WOpt", "WOSched I, WOCreate I"},
    {"data/QMPARM.MDB", "NoDay", "NoDays T10"},
    {"users/q_udat.mdb", "EMPS",
     "EmpNo T50, EmpName T50, WorkPhone T30, Rate T20, EMail T100, EmpClass T30, Role T10"},
    {"users/q_udat.mdb", "uClass", "Class T30"},
    {"users/q_udat.mdb", "uMultiClass", "EmpNo T50, Class T30"},
    {"users/q_udat.mdb", "usites", "EmpNo T50, SiteID L, Role L"},
    {"users/q_udat.mdb", "Reminders",
     "AcctID T50, FullName T100, EMail T100, JobTitle T100, CreatedOn T10, RemindOn T10, Note M, "
     "CalStyle I, Source T50, RefNum T50, HostFolder T255"},
    {"sites/q_sdat.mdb", "Keys", "Key T50, Value T255"},
    {"sites/q_sdat.mdb", "qSites", "SiteID L, SiteName T100"},
    {"equip/qEInfo.mdb", "Equip",
     "e_ID T50, e_Desc T255, e_DateRetired T50, e_Status T50, Image T255, e_Bldg T50, "
     "e_Floor T50, e_Line T50, e_Location T100, e_Serial T50, ParentItem T50, e_CostCenter T20, "
     "e_WidthUnit T15, e_HeightUnit T15, e_DepthUnit T15, e_WeightUnit T15"},
    {"equip/qEInfo.mdb", "OpStatus", "Op_Status T50, OpState T5"},
    {"equip/qEInfo.mdb", "CostCenters", "Account T20"},
    {"equip/qEInfo.mdb", "Units", "Unit T15"},
    {"inv/qInvm.mdb", "qItems",
     "Item T70, Desc T255, Cost T20, Currency T10, ImagePath T255, ItemType T50, "
     "UnitofMeasure T15, StockMeth T20, Expires T20, Active T5, CostCenter T20"},
    {"inv/qInvm.mdb", "Inventory", "Item T70, Warehouse T50, StockLoc T50, QtyOnHand D"},
    {"inv/qInvm.mdb", "qWH", "CostCenter T20"},
    {"inv/qInvm.mdb", "Reserved", "WONum T50, Item T70, Qty D, ReservedOn T10, ReservedBy T100"},
    {"inv/qInvm.mdb", "InvTrans",
     "WONum T50, Item T70, Warehouse T50, StockLoc T50, Qty D, TransDate T22, UserName T100"},
    {"contacts/qMatrix.mdb", "Listing",
     "Company_Name T75, Logo_Path T255, Address1 T100, Address2 T100, City T50, State T50, "
     "ZipCode T20, Telephone T30, EMail T100, vendor_number T20"},
    {"contacts/qMatrix.mdb", "matrix_q", "vnum T20, e-mail T100, Name T50, Title T50"},
    {"purch/QPCMAIN.MDB", "ASSOC", "ITEMNUMBER T50, PROJECT T40"},
    {"purch/QPCMAIN.MDB", "HEADER", "ITEMNUMBER T50, STATUS T20"},
};

// Only a text carries a size. A type that none of the cases names is written with its number, so
// it cannot pass for an expected column, and the failure message tells which type was found.
std::string Describe(const jet::FieldDef& f) {
  switch (f.Type) {
    case jet::dbText:
      return f.Name + " T" + std::to_string(f.Size);
    case jet::dbMemo:
      return f.Name + " M";
    case jet::dbInteger:
      return f.Name + " I";
    case jet::dbLong:
      return f.Name + " L";
    case jet::dbDouble:
      return f.Name + " D";
    default:
      return f.Name + " type " + std::to_string(f.Type);
  }
}

// Null, empty and zero-length values all become an empty text, so rows compared through this
// cannot tell them apart.
std::string Text(const vb::Variant& v) {
  return v.isNull() || v.isEmpty() ? "" : vb::CStr(v);
}

// The rows of a query, each as its fields' texts joined by "|".
std::vector<std::string> Rows(const fs::path& file, const std::string& sql) {
  // Opens the file anew for each query and returns the rows in the order the query yields them.
  // The values are joined as they are, so one that holds a bar itself would look like two fields.
  jet::Database db(file.string());
  jet::Recordset rs = db.OpenRecordset(sql);
  std::vector<std::string> out;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::string row;
    for (int i = 0; i < rs.FieldCount(); ++i) row += (i ? "|" : "") + Text(rs.Value(i));
    out.push_back(row);
  }
  return out;
}

class HostSchema : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so cached connections are closed while the
  // temporary folder still exists, also after a test that failed.
  void TearDown() override { jet::CloseAllCached(); }

  // Gives each kind of database its own folder under the temporary one, so a file put in the wrong
  // place is noticed. Only paths are built here; the folders are left for CreateHostDatabases to
  // make. Tests change the returned copy to leave out or move a folder.
  host::SiteLayout Layout() const {
    host::SiteLayout l;
    l.programFolder = dir / "app";
    l.dataFolder = dir / "data";
    l.backupFolder = dir / "backup";
    l.userDbFolder = dir / "users";
    l.siteDbFolder = dir / "sites";
    l.equipmentFolder = dir / "equip";
    l.inventoryFolder = dir / "inv";
    l.contactFolder = dir / "contacts";
    l.purchasingFolder = dir / "purch";
    return l;
  }

  host_test::TempDir dir;
};

TEST_F(HostSchema, ASiteHasEveryHostTableInStoredOrder) {
  std::vector<fs::path> made = host::CreateHostDatabases(Layout());

  // Groups the expected tables by file. The names are in capitals because this step only asks
  // which tables exist; their exact spelling is checked with the columns further down.
  std::map<std::string, std::set<std::string>> tablesOf;
  for (const ExpectedTable& e : kTables) tablesOf[e.file].insert(vb::UCase(e.table));
  std::set<fs::path> expectedFiles;
  for (const auto& [file, tables] : tablesOf) expectedFiles.insert(dir / file);
  // The returned list must name exactly the expected files, with their full paths; as both sides
  // are sets, the order in which they were made does not matter.
  EXPECT_EQ(std::set<fs::path>(made.begin(), made.end()), expectedFiles);

  for (const auto& [file, tables] : tablesOf) {
    ASSERT_TRUE(fs::exists(dir / file)) << file;  // the name as spelled, letter case included
    jet::Database db((dir / file).string());
    std::set<std::string> actual;
    for (const std::string& name : db.TableDefNames()) actual.insert(vb::UCase(name));
    // Whole sets are compared, so a table too many fails just like a missing one.
    EXPECT_EQ(actual, tables) << file;
  }
  for (const ExpectedTable& e : kTables) {
    jet::Database db((dir / e.file).string());
    jet::TableDef def = db.GetTableDef(e.table);
    // Now the spelling counts: the definition must carry the name with the same capitals and small
    // letters as the list above.
    EXPECT_EQ(def.Name, e.table) << e.file;
    std::string columns;
    for (const jet::FieldDef& f : def.Fields) {
      columns += (columns.empty() ? "" : ", ") + Describe(f);
      // No column may insist on a value, and texts and memos must accept an empty one. Rows that
      // fill just a few columns, as the inserts in these tests do, depend on this.
      EXPECT_FALSE(f.Required) << e.table << "." << f.Name;
      if (f.Type == jet::dbText || f.Type == jet::dbMemo) {
        EXPECT_TRUE(f.AllowZeroLength) << e.table << "." << f.Name;
      }
    }
    // All columns are compared as one text in stored order, so a swapped, missing, added or
    // resized column fails, and the message shows both lists.
    EXPECT_EQ(columns, e.columns) << e.file << " " << e.table;
  }
}

TEST_F(HostSchema, SavedQueriesListTheirValuesAscending) {
  host::CreateHostDatabases(Layout());
  struct Case {
    const char* file;
    const char* table;
    const char* column;
    const char* query;
    std::vector<std::string> expected;
  };
  // The same three values go into each table, so the expected lists differ only where a new site
  // already has a row: in tType, PROJECT sorts between LUBRICATION and ZONE CHECK.
  const Case cases[] = {
      {"data/QTASKS.MDB",
       "tType",
       "TaskType",
       "qryTaskList",
       {"ELECTRICAL", "LUBRICATION", "PROJECT", "ZONE CHECK"}},  // PROJECT is a starting row
      {"data/QTASKS.MDB",
       "Projects",
       "prjName",
       "qryProjects",
       {"ELECTRICAL", "LUBRICATION", "ZONE CHECK"}},
      {"data/QTASKS.MDB",
       "MetTypes",
       "MeterType",
       "qryMeters",
       {"ELECTRICAL", "LUBRICATION", "ZONE CHECK"}},
      {"equip/qEInfo.mdb",
       "CostCenters",
       "Account",
       "qryCostCenters",
       {"ELECTRICAL", "LUBRICATION", "ZONE CHECK"}},
      {"equip/qEInfo.mdb",
       "Units",
       "Unit",
       "qryUnits",
       {"ELECTRICAL", "LUBRICATION", "ZONE CHECK"}},
  };
  for (const Case& c : cases) {
    {
      // The inner block closes this connection before the query is opened through a new one, so
      // the result rests on what the file holds.
      jet::Database db((dir / c.file).string());
      const std::vector<std::string> queries = db.QueryDefNames();
      EXPECT_NE(std::ranges::find(queries, c.query), queries.end()) << c.query;
      // Inserted with the last value first, so the order of entry differs from the sorted one and
      // a query without sorting would fail.
      for (const char* v : {"ZONE CHECK", "ELECTRICAL", "LUBRICATION"})
        db.Execute("INSERT INTO " + std::string(c.table) + " (" + c.column + ") VALUES (?)",
                   {vb::Variant(v)});
    }
    jet::Database db((dir / c.file).string());
    // Opens the saved query by its name, in the place where a statement could stand.
    jet::Recordset rs = db.OpenRecordset(c.query);
    std::vector<std::string> first;
    for (; !rs.Eof(); rs.MoveNext()) first.push_back(Text(rs.Value(0)));
    EXPECT_EQ(first, c.expected) << c.query;
  }
}

TEST_F(HostSchema, StartingRowsAreThere) {
  host::SiteLayout layout = Layout();
  host::CreateHostDatabases(layout);
  const fs::path data = dir / "data";

  // The one row of mPath leads from the program folder to the data and backup folders, so it must
  // hold the very paths of the layout.
  EXPECT_EQ(Rows(dir / "app/FMAIN.MDB", "SELECT ActiveDB, BackupDB FROM mPath"),
            std::vector<std::string>{(dir / "data").string() + "|" + (dir / "backup").string()});

  // One row of rights, each a number; the system is open (right 1).
  std::vector<std::string> rights = Rows(data / "QMPARM.MDB", "SELECT * FROM sysP");
  // This has to stop the test on failure, because the next lines read the first row; the same goes
  // for the count of 16 before the first value is used.
  ASSERT_EQ(rights.size(), 1u);
  std::vector<std::string> values = vb::Split(rights[0], "|");
  ASSERT_EQ(values.size(), 16u);
  for (const std::string& v : values) EXPECT_TRUE(v == "0" || v == "1") << rights[0];
  EXPECT_EQ(values[0], "0");

  // The columns run from Sunday to Saturday, so the two ones stand for Sunday and Saturday and the
  // five zeros for the days from Monday to Friday.
  EXPECT_EQ(Rows(data / "QMPARM.MDB", "SELECT * FROM MaintDay"),
            std::vector<std::string>{"1|0|0|0|0|0|1"});
  // The stored value is 7; adding 1 within the query gives the 8 expected here.
  EXPECT_EQ(Rows(data / "QMPARM.MDB", "SELECT WODays + 1 FROM WODays"),
            std::vector<std::string>{"8"});  // a number, not a text
  EXPECT_EQ(Rows(data / "QMPARM.MDB", "SELECT WOSched, WOCreate FROM WOpt"),
            std::vector<std::string>{"0|0"});
  // These two tables must exist but start without rows, unlike the others of this database that
  // are read above.
  EXPECT_TRUE(Rows(data / "QMPARM.MDB", "SELECT * FROM eKeys").empty());
  EXPECT_TRUE(Rows(data / "QMPARM.MDB", "SELECT * FROM NoDay").empty());

  // The counters are texts of six digits with leading zeros. The work order counter starts at
  // zero, the other two at one.
  EXPECT_EQ(Rows(data / "QTASKS.MDB", "SELECT WONum, TaskNum, RouteNum FROM Counters"),
            std::vector<std::string>{"000000|000001|000001"});
  // The query does not sort, so the priorities have to come back in the order they were stored,
  // from the most to the least urgent.
  EXPECT_EQ(Rows(data / "QTASKS.MDB", "SELECT tPrior FROM tPrior"),
            (std::vector<std::string>{"(1) EMERGENCY", "(2) HIGH", "(3) NORMAL", "(4) LOW"}));
  EXPECT_EQ(Rows(data / "QTASKS.MDB", "SELECT TaskType FROM tType"),
            std::vector<std::string>{"PROJECT"});
  // The layout names no retry count here, so no row is made for it; the next test covers the case
  // where one is given.
  EXPECT_TRUE(Rows(dir / "sites/q_sdat.mdb", "SELECT * FROM Keys").empty());
}

TEST_F(HostSchema, RetryCountIsARowOfKeysWhenGiven) {
  host::SiteLayout layout = Layout();
  // The count is given as a text and stored as it is, under the key Retry_Count.
  layout.retryCount = "3";
  host::CreateHostDatabases(layout);
  EXPECT_EQ(Rows(dir / "sites/q_sdat.mdb", "SELECT Key, Value FROM Keys"),
            std::vector<std::string>{"Retry_Count|3"});
}

// The lookups' indexes of the host's and the add-ins' own tables come with
// them; those of the tables that the upgrade adds come after it.
TEST_F(HostSchema, TablesComeWithTheLookupIndexes) {
  host::CreateHostDatabases(Layout());
  // Reads the index definitions straight from SQLite's own catalogue, so the statements are
  // compared as the file stores them. Cached connections are closed first, and the file is opened
  // for reading only, so that looking at it cannot change it.
  auto indexes = [&](const char* file) {
    jet::CloseAllCached();
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index' "
                       "ORDER BY name",
                       -1, &st, nullptr);
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The statement has to be finalized before the connection is closed; SQLite refuses to close
    // one that still has open statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  };
  // The names sort by byte, capitals before small letters, so qTasks and rTasks come last. The
  // DueOn index is built on a sort key, not on the text itself: 03/15/2024 becomes 20240315, which
  // sorts by date. A text of another form gets an empty key, and so does 13/01/2024, which fits
  // the pattern but fails the month test. SQLite uses such an index only for queries with the same
  // expression, so its wording matters.
  EXPECT_EQ(indexes("data/QTASKS.MDB"),
            (std::vector<std::string>{
                "Attach_TaskNum: CREATE INDEX \"Attach_TaskNum\" ON \"Attach\" (\"TaskNum\")",
                "OpenWO_DueOnKey: CREATE INDEX \"OpenWO_DueOnKey\" ON \"OpenWO\" "
                "((CASE WHEN \"DueOn\" GLOB '[01][0-9]/[0-3][0-9]/[12][0-9][0-9][0-9]' AND "
                "substr(\"DueOn\", 1, 2) <= '12' THEN substr(\"DueOn\", 7, 4) || "
                "substr(\"DueOn\", 1, 2) || substr(\"DueOn\", 4, 2) ELSE '' END))",
                "OpenWO_RoutNum: CREATE INDEX \"OpenWO_RoutNum\" ON \"OpenWO\" (\"RoutNum\")",
                "OpenWO_WONum: CREATE INDEX \"OpenWO_WONum\" ON \"OpenWO\" (\"WONum\")",
                "Parts_TaskNum: CREATE INDEX \"Parts_TaskNum\" ON \"Parts\" (\"TaskNum\")",
                "Safety_template: CREATE INDEX \"Safety_template\" ON \"Safety\" (\"template\")",
                "WOAttach_WONum: CREATE INDEX \"WOAttach_WONum\" ON \"WOAttach\" (\"WONum\")",
                "WOParts_WONum: CREATE INDEX \"WOParts_WONum\" ON \"WOParts\" (\"WONum\")",
                "qTasks_TaskNum: CREATE INDEX \"qTasks_TaskNum\" ON \"qTasks\" (\"TaskNum\")",
                "rTasks_RoutNum: CREATE INDEX \"rTasks_RoutNum\" ON \"rTasks\" (\"RoutNum\")",
                "rTasks_TaskNum: CREATE INDEX \"rTasks_TaskNum\" ON \"rTasks\" (\"TaskNum\")"}));
  // Closed work orders have the same kind of date key, on CloseDate. In the two indexes over two
  // columns the order counts: they serve a search by RoutNum or RoutType alone, but not one by
  // TaskNum or RoutItem alone.
  EXPECT_EQ(
      indexes("data/QWOC.MDB"),
      (std::vector<std::string>{
          "WOC_CloseDateKey: CREATE INDEX \"WOC_CloseDateKey\" ON \"WOC\" "
          "((CASE WHEN \"CloseDate\" GLOB '[01][0-9]/[0-3][0-9]/[12][0-9][0-9][0-9]' AND "
          "substr(\"CloseDate\", 1, 2) <= '12' THEN substr(\"CloseDate\", 7, 4) || "
          "substr(\"CloseDate\", 1, 2) || substr(\"CloseDate\", 4, 2) ELSE '' END))",
          "WOC_Project: CREATE INDEX \"WOC_Project\" ON \"WOC\" (\"Project\")",
          "WOC_RoutNum_TaskNum: CREATE INDEX \"WOC_RoutNum_TaskNum\" ON \"WOC\" (\"RoutNum\", "
          "\"TaskNum\")",
          "WOC_RoutType_RoutItem: CREATE INDEX \"WOC_RoutType_RoutItem\" ON \"WOC\" "
          "(\"RoutType\", \"RoutItem\")",
          "WOC_WONum: CREATE INDEX \"WOC_WONum\" ON \"WOC\" (\"WONum\")",
          "cAttach_WONum: CREATE INDEX \"cAttach_WONum\" ON \"cAttach\" (\"WONum\")",
          "cParts_WONum: CREATE INDEX \"cParts_WONum\" ON \"cParts\" (\"WONum\")"}));
  EXPECT_EQ(indexes("data/QMPARM.MDB"),
            (std::vector<std::string>{
                "eKeys_Variable: CREATE INDEX \"eKeys_Variable\" ON \"eKeys\" (\"Variable\")"}));
  // The add-ins' files carry the keys of the add-ins' own lookups.
  EXPECT_EQ(indexes("equip/qEInfo.mdb"),
            (std::vector<std::string>{
                "Equip_e_ID: CREATE INDEX \"Equip_e_ID\" ON \"Equip\" (\"e_ID\")"}));
  // Reserved has two indexes because the one that starts with WONum is no help in a search by Item
  // alone.
  EXPECT_EQ(
      indexes("inv/qInvm.mdb"),
      (std::vector<std::string>{
          "InvTrans_WONum_Item: CREATE INDEX \"InvTrans_WONum_Item\" ON \"InvTrans\" (\"WONum\", "
          "\"Item\")",
          "Inventory_Item: CREATE INDEX \"Inventory_Item\" ON \"Inventory\" (\"Item\")",
          "Reserved_Item: CREATE INDEX \"Reserved_Item\" ON \"Reserved\" (\"Item\")",
          "Reserved_WONum_Item: CREATE INDEX \"Reserved_WONum_Item\" ON \"Reserved\" (\"WONum\", "
          "\"Item\")",
          "qItems_Item: CREATE INDEX \"qItems_Item\" ON \"qItems\" (\"Item\")"}));
  EXPECT_EQ(indexes("contacts/qMatrix.mdb"),
            (std::vector<std::string>{
                "Listing_Company_Name: CREATE INDEX \"Listing_Company_Name\" ON \"Listing\" "
                "(\"Company_Name\")",
                "Listing_vendor_number: CREATE INDEX \"Listing_vendor_number\" ON \"Listing\" "
                "(\"vendor_number\")",
                "matrix_q_vnum: CREATE INDEX \"matrix_q_vnum\" ON \"matrix_q\" (\"vnum\")"}));
  // A file that has them all is only read.
  jet::Database readOnly((dir / "data/QWOC.MDB").string(), {}, jet::OpenMode::ReadOnly);
  // The connection is read-only, so an attempt to create an index would raise an error. No error
  // means that the existing indexes were found and left alone.
  EXPECT_NO_THROW(host::CreateSiteIndexes(readOnly, "QWOC.MDB"));
}

TEST_F(HostSchema, AddInsWithoutAFolderGetNoFile) {
  host::SiteLayout layout = Layout();
  // An empty folder in the layout means that the site does not have that add-in.
  layout.equipmentFolder.clear();
  layout.contactFolder.clear();
  std::vector<fs::path> made = host::CreateHostDatabases(layout);
  // A full site has ten files; without the equipment and contact databases eight are left.
  EXPECT_EQ(made.size(), 8u);
  EXPECT_FALSE(fs::exists(dir / "equip"));
  EXPECT_FALSE(fs::exists(dir / "contacts"));
  EXPECT_TRUE(fs::exists(dir / "inv/qInvm.mdb"));

  // Unlike an add-in's folder, the data folder is required. The program folder moves to a second
  // temporary place, because the first already holds a site and could not show that nothing new
  // was made.
  host::SiteLayout noData = Layout();
  noData.dataFolder.clear();
  host_test::TempDir other;
  noData.programFolder = other / "app";
  EXPECT_THROW(host::CreateHostDatabases(noData), jet::Error);
  // The refusal must come before the first folder is created, so that a failed call leaves no
  // half-made site behind.
  EXPECT_FALSE(fs::exists(other / "app"));
}

TEST_F(HostSchema, RefusesToOverwriteAnExistingFile) {
  host::CreateHostDatabases(Layout());
  {
    // A row of its own marks the first site, so the check after the refused call can tell the old
    // file from a freshly made one.
    jet::Database db((dir / "data/QTASKS.MDB").string());
    db.Execute("INSERT INTO OpenWO (WONum) VALUES ('000042')");
  }
  try {
    host::CreateHostDatabases(Layout());
    FAIL() << "a second site over the first was made";
  } catch (const jet::Error& e) {
    // Error 3204 is Jet's number for a database that already exists.
    EXPECT_EQ(e.number(), 3204);
  }
  EXPECT_EQ(Rows(dir / "data/QTASKS.MDB", "SELECT WONum FROM OpenWO"),
            std::vector<std::string>{"000042"});

  // A file spelled in other letters is the same file to the program; the
  // refusal comes before anything is made.
  host_test::TempDir fresh;
  host::SiteLayout layout = Layout();
  layout.dataFolder = fresh / "data";
  layout.programFolder = fresh / "app";
  layout.userDbFolder = fresh / "users";
  // An empty file with the same name in small letters stands where QWOC.MDB would go.
  host_test::WriteFile(fresh / "data" / "qwoc.mdb", "");
  EXPECT_THROW(host::CreateHostDatabases(layout), jet::Error);
  EXPECT_FALSE(fs::exists(fresh / "app"));
  EXPECT_FALSE(fs::exists(fresh / "data" / "QTASKS.MDB"));
  // The size is still zero, so the file was neither filled with tables nor replaced.
  EXPECT_EQ(fs::file_size(fresh / "data" / "qwoc.mdb"), 0u);
}

// The stand-ins find their own tables and columns on a new site and use them
// as they are.
TEST_F(HostSchema, StandInsWorkOnANewSite) {
  host::CreateHostDatabases(Layout());
  {
    jet::Database db((dir / "inv/qInvm.mdb").string());
    // The brackets are needed because Desc is also a keyword of SQL.
    db.Execute("INSERT INTO qItems (Item, [Desc], Active) VALUES ('BRG-6204', 'Bearing', 'YES')");
    db.Execute(
        "INSERT INTO Inventory (Item, Warehouse, StockLoc, QtyOnHand) "
        "VALUES ('BRG-6204', 'MAIN', 'A1', 3)");
  }
  ui::TestDriver driver;
  auto profile = host_test::SharedProfile(host_test::Profile(
      "\n[Inventory]\nProgramFolder = /a/inv\nDataFolder = " + (dir / "inv").string() +
      "\nVersion = Version 2.0\n"));
  host::InventoryStandIn inv(profile, &driver);
  bool monthFirst = true;
  // One entry holds the work order, the item and the quantity, parted by a middle dot in UTF-8.
  // The literals are split after the dot because a hexadecimal escape takes in all the digits that
  // follow: the B of BRG or the 2 would otherwise become part of it.
  std::vector<std::string> list = {std::string("000101\xC2\xB7") + "BRG-6204\xC2\xB7" + "2"};
  EXPECT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  // Using up the parts of work order 000101 turns its reservation into a transaction. The
  // warehouse MAIN is not part of the reservation entry; it matches the stock row inserted above.
  EXPECT_TRUE(inv.ConsumeParts("000101", host_test::kReservationKey, true, "Ada Byron"));
  EXPECT_EQ(Rows(dir / "inv/qInvm.mdb", "SELECT Item, Warehouse, Qty FROM InvTrans"),
            std::vector<std::string>{"BRG-6204|MAIN|2"});

  host::HostLibraryStandIn lib(profile, &driver);
  lib.BSLMS(host_test::kAccessTag);
  // Here the table already exists, so the row goes into the one the site was made with. The 1
  // after the note ends up in CalStyle.
  lib.RemCreate((dir / "users").string(), "Ada Byron", "03/15/2024", "03/22/2024", "Check", 1,
                "PALVERON.CLSMAIN", "000123", "0042", "/h/two");
  EXPECT_EQ(Rows(dir / "users/q_udat.mdb", "SELECT RefNum, CalStyle FROM Reminders"),
            std::vector<std::string>{"000123|1"});

  // Neither added anything of its own.
  jet::Database inventory((dir / "inv/qInvm.mdb").string());
  EXPECT_EQ(inventory.TableDefNames().size(), 5u);
  EXPECT_EQ(inventory.GetTableDef("Inventory").Fields.size(), 4u);
}

}  // namespace
