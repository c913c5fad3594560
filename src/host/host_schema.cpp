// The host databases' base schema: the tables each file holds before the
// program's upgrade steps run, written as compact column lists, and the one
// routine that makes a site's files from them.
//
// A column list is "Name Type, Name Type, ...", in stored order, where Type
// is Tn (text of at most n characters), M (memo), I (integer), L (long) or
// D (double). Every text column of the host accepts an empty text; no column
// is required and no table has a key. The indexes of the program's lookups
// (SiteIndexes) are made with the tables, and on existing sites by the
// upgrade once its steps have run.
//
// Sizes the host leaves open, and what we chose:
//   column                                          size  why
//   OpenWO/WOC dates, PerComp, ClassWage, IndWage    T50  as the host's own date columns
//   WOParts.Downtime                                 T10  as the downtime minutes of OpenWO
//   WOAttach/cAttach/Attach.AttachPic                T10  an icon code 1-8, written quoted or not
//   Parts, Attach                                    as the WOParts/WOAttach columns they feed
//   qTasks.UpdatedOn, UpdatedBy                      T50  a date and a full name
//   rTasks.RoutNum, TaskNum, RoutType, RoutItem      as the OpenWO columns they feed
//   rTasks.RoutStart, RoutedOn, metCurr..metRollStart T50 dates and meter readings
//   rTasks.AutoGen, RoutSuspend                      T1   "1"/"0"
//   rTasks.metType, MetTypes.MeterType               T30  the meter lookup's entry limit
//   rTasks.TimesGen, Counters.*                      T10  six or seven digits
//   Safety.template / details                        T50 / memo
//   tType.TaskType, Projects.prjName                 T50 / T40  their entry limits
//   tPrior.tPrior                                    T50  as OpenWO.Priority
//   eKeys.Variable / Value                           T50 / T255 (paths, sentences)
//   sysP.sysPar1-16, MaintDay.*                      T5   "0"/"1"
//   WODays.WODays                                    L    a day count, written unquoted
//   WOpt.WOSched, WOCreate                           I    small codes, written unquoted
//   ClassWage.ClassName / AvgWage                    T30 / T20
//   NoDay.NoDays                                     T10  "mm/dd"
//   mPath.ActiveDB, BackupDB                         T255 folders
//   EMPS.EmpNo, EmpName / EMail / Role               T50 / T100 / T10
//   usites.SiteID, Role; qSites.SiteID               L    compared as numbers
//   Keys.Key / Value                                 T50 / T255
//   CostCenters.Account, *CostCenter                 T20  the cost-centre entry limit
//   Units.Unit, Equip's unit columns, UnitofMeasure  T15  the unit entry limit
//   descriptions, image and logo paths               T255
//   qItems.Item, Inventory.Item                      T70  as WOParts.Part
//   Listing.Company_Name                             T75  as OpenWO.Contractor
//   other names and codes                            T50 (T20 for numbers, T5 for flags)
// The inventory add-in's QtyOnHand, Reserved and InvTrans and the host
// library's Reminders are defined as their stand-ins define them when they
// find them missing.
#include "host/host_schema.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

#include "host/text.h"
#include "jet/database.h"
#include "jet/path.h"
#include "jet/sql.h"
#include "vb/variant.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct TableSpec {
  std::string_view name;
  std::string_view columns;
  std::string_view moreColumns = {};  // appended after `columns`
};

struct QuerySpec {
  std::string_view name;
  std::string_view sql;
};

struct RowSpec {
  std::string_view table;
  std::string_view columns;
  jet::Params values;
};

// The 37 columns that open and closed work orders share.
constexpr std::string_view kWorkOrderColumns =
    "WONum T50, DueOn T50, RoutNum T10, RoutType T50, RoutItem T50, WOGenDate T50, "
    "PerComp T50, TaskNum T10, TaskDesc T150, TaskType T50, Project T40, Priority T50, "
    "EstTime T10, TaskNotes M, TaskStatus T1, Resp T1, Class T30, AssignTo T50, IHCostC T20, "
    "StaffQty T5, IHTax T7, Contractor T75, RateHR T10, ConCostC T20, ConTax T7, WorkInst M, "
    "FreqType T10, FreqAmount T10, MeterUnit T15, SuspendWO T5, SuspendStart T5, "
    "SuspendEnd T5, SafetyInst M, AuditTrail M, ReqBy T50, ReqExt T50, CmpMin T10";

constexpr TableSpec kTasksTables[] = {
    {"OpenWO", kWorkOrderColumns},
    {"WOParts", "WONum T50, TaskNum T10, Part T70, PartQty T50, PartCost T50, Downtime T10"},
    {"WOAttach", "WONum T50, TaskNum T10, AttachTitle T30, AttachPath T255, AttachPic T10"},
    {"qTasks",
     "TaskNum T10, TaskDesc T150, TaskType T50, Project T40, Priority T50, EstTime T10, "
     "TaskNotes M, TaskStatus T1, Resp T1, Class T30, AssignTo T50, IHCostC T20, StaffQty T5, "
     "IHTax T7, Contractor T75, RateHR T10, ConCostC T20, ConTax T7, WorkInst M, FreqType T10, "
     "FreqAmount T10, MeterUnit T15, SuspendWO T5, SuspendStart T5, SuspendEnd T5, "
     "SafetyInst M, UpdatedOn T50, UpdatedBy T50"},
    {"Parts", "TaskNum T10, Part T70, PartQty T50, PartCost T50"},
    {"Attach", "TaskNum T10, AttachTitle T30, AttachPath T255, AttachPic T10"},
    {"rTasks",
     "RoutNum T10, RoutType T50, RoutItem T50, RoutStart T50, AutoGen T1, RoutSuspend T1, "
     "metCurr T50, metLast T50, metRollover T50, metRollStart T50, metType T30, TaskNum T10, "
     "RoutedOn T50, RoutedBy T50, TimesGen T10"},
    {"Counters", "WONum T10, TaskNum T10, RouteNum T10"},
    {"Safety", "template T50, details M"},
    {"tType", "TaskType T50"},
    {"Projects", "prjName T40"},
    {"MetTypes", "MeterType T30"},
    {"tPrior", "tPrior T50"},
};

constexpr QuerySpec kTasksQueries[] = {
    {"qryTaskList", "SELECT TaskType FROM tType ORDER BY TaskType"},
    {"qryProjects", "SELECT prjName FROM Projects ORDER BY prjName"},
    {"qryMeters", "SELECT MeterType FROM MetTypes ORDER BY MeterType"},
};

constexpr TableSpec kHistoryTables[] = {
    {"WOC", kWorkOrderColumns,
     ", CloseType T1, CloseDate T50, ClosedBy T50, ClassWage T50, IndWage T50"},
    {"cParts", "WONum T50, TaskNum T10, Part T70, PartQty T50, PartCost T50"},
    {"cAttach", "WONum T50, TaskNum T10, AttachTitle T30, AttachPath T255, AttachPic T10"},
};

constexpr TableSpec kParameterTables[] = {
    {"eKeys", "Variable T50, Value T255"},
    {"sysP",
     "sysPar1 T5, sysPar2 T5, sysPar3 T5, sysPar4 T5, sysPar5 T5, sysPar6 T5, sysPar7 T5, "
     "sysPar8 T5, sysPar9 T5, sysPar10 T5, sysPar11 T5, sysPar12 T5, sysPar13 T5, sysPar14 T5, "
     "sysPar15 T5, sysPar16 T5"},
    {"ClassWage", "ClassName T30, AvgWage T20"},
    {"MaintDay", "Sun T5, Mon T5, Tue T5, Wed T5, Thu T5, Fri T5, Sat T5"},
    {"WODays", "WODays L"},
    {"WOpt", "WOSched I, WOCreate I"},
    {"NoDay", "NoDays T10"},
};

constexpr TableSpec kMainTables[] = {
    {"mPath", "ActiveDB T255, BackupDB T255"},
};

constexpr TableSpec kUserTables[] = {
    {"EMPS", "EmpNo T50, EmpName T50, WorkPhone T30, Rate T20, EMail T100, EmpClass T30, Role T10"},
    {"uClass", "Class T30"},
    {"uMultiClass", "EmpNo T50, Class T30"},
    {"usites", "EmpNo T50, SiteID L, Role L"},
    {"Reminders",
     "AcctID T50, FullName T100, EMail T100, JobTitle T100, CreatedOn T10, RemindOn T10, "
     "Note M, CalStyle I, Source T50, RefNum T50, HostFolder T255"},
};

constexpr TableSpec kSiteTables[] = {
    {"Keys", "Key T50, Value T255"},
    {"qSites", "SiteID L, SiteName T100"},
};

constexpr TableSpec kEquipmentTables[] = {
    {"Equip",
     "e_ID T50, e_Desc T255, e_DateRetired T50, e_Status T50, Image T255, e_Bldg T50, "
     "e_Floor T50, e_Line T50, e_Location T100, e_Serial T50, ParentItem T50, "
     "e_CostCenter T20, e_WidthUnit T15, e_HeightUnit T15, e_DepthUnit T15, e_WeightUnit T15"},
    {"OpStatus", "Op_Status T50, OpState T5"},
    {"CostCenters", "Account T20"},
    {"Units", "Unit T15"},
};

constexpr QuerySpec kEquipmentQueries[] = {
    {"qryCostCenters", "SELECT Account FROM CostCenters ORDER BY Account"},
    {"qryUnits", "SELECT Unit FROM Units ORDER BY Unit"},
};

constexpr TableSpec kInventoryTables[] = {
    {"qItems",
     "Item T70, Desc T255, Cost T20, Currency T10, ImagePath T255, ItemType T50, "
     "UnitofMeasure T15, StockMeth T20, Expires T20, Active T5, CostCenter T20"},
    {"Inventory", "Item T70, Warehouse T50, StockLoc T50, QtyOnHand D"},
    {"qWH", "CostCenter T20"},
    {"Reserved", "WONum T50, Item T70, Qty D, ReservedOn T10, ReservedBy T100"},
    {"InvTrans",
     "WONum T50, Item T70, Warehouse T50, StockLoc T50, Qty D, TransDate T22, UserName T100"},
};

constexpr TableSpec kContactTables[] = {
    {"Listing",
     "Company_Name T75, Logo_Path T255, Address1 T100, Address2 T100, City T50, State T50, "
     "ZipCode T20, Telephone T30, EMail T100, vendor_number T20"},
    {"matrix_q", "vnum T20, e-mail T100, Name T50, Title T50"},
};

constexpr TableSpec kPurchasingTables[] = {
    {"ASSOC", "ITEMNUMBER T50, PROJECT T40"},
    {"HEADER", "ITEMNUMBER T50, STATUS T20"},
};

// What a new installation allows accounts that are not administrators:
// viewing the task and routine managers (2, 4), entering work requests (6)
// and running reports (15). The system is open (1) and everything that
// changes tasks, routines, orders, timing or lookups stays with
// administrators until one grants it.
constexpr const char* kStartingRights[16] = {"0", "1", "0", "1", "0", "1", "0", "0",
                                             "0", "0", "0", "0", "0", "0", "1", "0"};

std::vector<RowSpec> TasksRows(const SiteLayout&) {
  // WONum holds the last number handed out, TaskNum and RouteNum the next
  // ones to offer.
  std::vector<RowSpec> rows = {
      {"Counters", "WONum, TaskNum, RouteNum", {"000000", "000001", "000001"}},
      {"tType", "TaskType", {"PROJECT"}},
  };
  for (const char* name : {"(1) EMERGENCY", "(2) HIGH", "(3) NORMAL", "(4) LOW"})
    rows.push_back({"tPrior", "tPrior", {name}});
  return rows;
}

std::vector<RowSpec> ParameterRows(const SiteLayout&) {
  RowSpec rights{"sysP",
                 "sysPar1, sysPar2, sysPar3, sysPar4, sysPar5, sysPar6, sysPar7, sysPar8, "
                 "sysPar9, sysPar10, sysPar11, sysPar12, sysPar13, sysPar14, sysPar15, sysPar16",
                 {}};
  for (const char* right : kStartingRights) rights.values.emplace_back(right);
  return {
      rights,
      // Work orders fall on weekdays only ("1" = no maintenance that day).
      {"MaintDay", "Sun, Mon, Tue, Wed, Thu, Fri, Sat", {"1", "0", "0", "0", "0", "0", "1"}},
      {"WODays", "WODays", {7}},
      {"WOpt", "WOSched, WOCreate", {int16_t{0}, int16_t{0}}},
  };
}

std::vector<RowSpec> MainRows(const SiteLayout& layout) {
  return {
      {"mPath", "ActiveDB, BackupDB", {layout.dataFolder.string(), layout.backupFolder.string()}}};
}

std::vector<RowSpec> SiteRows(const SiteLayout& layout) {
  if (!layout.retryCount) return {};
  return {{"Keys", "Key, Value", {"Retry_Count", *layout.retryCount}}};
}

std::vector<RowSpec> NoRows(const SiteLayout&) {
  return {};
}

struct FileSpec {
  std::string_view name;
  fs::path SiteLayout::*folder;
  std::span<const TableSpec> tables;
  std::span<const QuerySpec> queries;
  std::vector<RowSpec> (*rows)(const SiteLayout&);
  bool required;  // false: not made when its folder is empty
};

const FileSpec kFiles[] = {
    {"FMAIN.MDB", &SiteLayout::programFolder, kMainTables, {}, MainRows, true},
    {"QTASKS.MDB", &SiteLayout::dataFolder, kTasksTables, kTasksQueries, TasksRows, true},
    {"QWOC.MDB", &SiteLayout::dataFolder, kHistoryTables, {}, NoRows, true},
    {"QMPARM.MDB", &SiteLayout::dataFolder, kParameterTables, {}, ParameterRows, true},
    {"q_udat.mdb", &SiteLayout::userDbFolder, kUserTables, {}, NoRows, true},
    {"q_sdat.mdb", &SiteLayout::siteDbFolder, kSiteTables, {}, SiteRows, true},
    {"qEInfo.mdb", &SiteLayout::equipmentFolder, kEquipmentTables, kEquipmentQueries, NoRows,
     false},
    {"qInvm.mdb", &SiteLayout::inventoryFolder, kInventoryTables, {}, NoRows, false},
    {"qMatrix.mdb", &SiteLayout::contactFolder, kContactTables, {}, NoRows, false},
    {"QPCMAIN.MDB", &SiteLayout::purchasingFolder, kPurchasingTables, {}, NoRows, false},
};

// Without figures, SQLite's planner takes any "=" on an index to find 10
// rows and a range between two bounds a 64th of the table, so it would read
// a few weeks of closed orders of one item type through the item type,
// which nearly every order shares. An item type is one of a handful, so the
// history's item index tells it that a type holds a twentieth of the rows
// (an item keeps the usual 10): a closed date range then drives, while one
// order, routine or item still drives by its own index. Skip-scans stay
// off, as without figures.
constexpr const char* kItemFigures = "1000000 50000 10 noskipscan";
// An approval flag and a project flag each split the open orders in two, so
// the pending count and the project count read their few rows through the
// flags, while one order is still found by its number.
constexpr const char* kFlagFigures = "100000 50000 25000 noskipscan";

// What the program looks up one row or one group of rows by (WOC's project:
// the in-use check of a project delete), and the dates it takes ranges of:
// WOC's close date and OpenWO's due date, indexed by their date's key since
// as "MM/DD/YYYY" texts they do not sort by date. The queue counts the
// orders awaiting approval and the open projects by OpenWO's two flags.
// The sibling add-ins' files carry the keys that their own lookups use, as
// their installers make them; the program never adds an index to those
// files, and none of its reads needs one there.
constexpr SiteIndex kSiteIndexes[] = {
    {"QTASKS.MDB", "OpenWO", "WONum", "WONum"},
    {"QTASKS.MDB", "OpenWO", "RoutNum", "RoutNum"},
    {"QTASKS.MDB", "OpenWO", "RoutType_RoutItem_TSActive", "RoutType, RoutItem, TSActive"},
    {"QTASKS.MDB", "OpenWO", "DueOnKey", "DueOn", true},
    {"QTASKS.MDB", "OpenWO", "ReqApproval_NWOProj", "ReqApproval, NWOProj", false, kFlagFigures},
    {"QTASKS.MDB", "WOParts", "WONum", "WONum"},
    {"QTASKS.MDB", "WOAttach", "WONum", "WONum"},
    {"QTASKS.MDB", "Ind_Audit", "WONum", "WONum"},
    {"QTASKS.MDB", "oMultiItem", "miWONum", "miWONum"},
    {"QTASKS.MDB", "rTasks", "RoutNum", "RoutNum"},
    {"QTASKS.MDB", "rMultiItem", "miRoutNum", "miRoutNum"},
    {"QTASKS.MDB", "qTasks", "TaskNum", "TaskNum"},
    {"QTASKS.MDB", "Parts", "TaskNum", "TaskNum"},
    {"QTASKS.MDB", "Attach", "TaskNum", "TaskNum"},
    {"QTASKS.MDB", "BypassOC", "TaskNum", "TaskNum"},
    {"QTASKS.MDB", "rTasks", "TaskNum", "TaskNum"},
    {"QTASKS.MDB", "Safety", "template", "template"},
    {"QWOC.MDB", "WOC", "WONum", "WONum"},
    {"QWOC.MDB", "WOC", "RoutNum_TaskNum", "RoutNum, TaskNum"},
    {"QWOC.MDB", "WOC", "RoutType_RoutItem", "RoutType, RoutItem", false, kItemFigures},
    {"QWOC.MDB", "WOC", "Project", "Project"},
    {"QWOC.MDB", "WOC", "CloseDateKey", "CloseDate", true},
    {"QWOC.MDB", "cParts", "WONum", "WONum"},
    {"QWOC.MDB", "cAttach", "WONum", "WONum"},
    {"QWOC.MDB", "cAudit", "WONum", "WONum"},
    {"QMPARM.MDB", "eKeys", "Variable", "Variable"},
    {"qEInfo.mdb", "Equip", "e_ID", "e_ID"},
    {"qInvm.mdb", "qItems", "Item", "Item"},
    {"qInvm.mdb", "Inventory", "Item", "Item"},
    {"qInvm.mdb", "Reserved", "WONum_Item", "WONum, Item"},
    {"qInvm.mdb", "Reserved", "Item", "Item"},
    {"qInvm.mdb", "InvTrans", "WONum_Item", "WONum, Item"},
    {"qMatrix.mdb", "Listing", "Company_Name", "Company_Name"},
    {"qMatrix.mdb", "Listing", "vendor_number", "vendor_number"},
    {"qMatrix.mdb", "matrix_q", "vnum", "vnum"},
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// One "Name Type" item of a column list.
jet::FieldDef ParseField(std::string_view item) {
  item = Trim(item);
  const size_t space = item.rfind(' ');
  jet::FieldDef f;
  f.Name = std::string(item.substr(0, space));
  const std::string_view type = item.substr(space + 1);
  switch (type.front()) {
    case 'T':
      f.Type = jet::dbText;
      f.Size = std::stoi(std::string(type.substr(1)));
      break;
    case 'M':
      f.Type = jet::dbMemo;
      break;
    case 'I':
      f.Type = jet::dbInteger;
      break;
    case 'L':
      f.Type = jet::dbLong;
      break;
    case 'D':
      f.Type = jet::dbDouble;
      break;
    default:
      throw std::logic_error("bad column type in \"" + std::string(item) + "\"");
  }
  f.AllowZeroLength = f.Type == jet::dbText || f.Type == jet::dbMemo;
  return f;
}

void AppendFields(jet::TableDef& table, std::string_view list) {
  while (!Trim(list).empty()) {
    const size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    if (!Trim(item).empty()) table.Fields.push_back(ParseField(item));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

std::string InsertSql(const RowSpec& row) {
  std::string sql = "INSERT INTO [" + std::string(row.table) + "] (";
  std::string marks;
  std::string_view list = row.columns;
  for (bool first = true; !list.empty(); first = false) {
    const size_t comma = list.find(',');
    if (!first) {
      sql += ", ";
      marks += ", ";
    }
    sql += "[" + std::string(Trim(list.substr(0, comma))) + "]";
    marks += "?";
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return sql + ") VALUES (" + marks + ")";
}

// The files made so far; removed again unless the whole site was made.
class MadeFiles {
 public:
  MadeFiles() = default;
  MadeFiles(const MadeFiles&) = delete;
  MadeFiles& operator=(const MadeFiles&) = delete;
  ~MadeFiles() {
    if (kept_) return;
    for (const fs::path& p : paths_) {
      jet::CloseCached(p.string());
      std::error_code ec;
      fs::remove(p, ec);
    }
  }
  void Add(fs::path p) { paths_.push_back(std::move(p)); }
  std::vector<fs::path> Keep() {
    kept_ = true;
    return paths_;
  }

 private:
  std::vector<fs::path> paths_;
  bool kept_ = false;
};

jet::Error AlreadyExists(const fs::path& path) {
  return jet::Error(3204, "Database '" + path.string() + "' already exists.");
}

// An empty file at `path`, made only when nothing is there yet: SQLite takes
// an empty file as an empty database.
void MakeEmptyFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) throw AlreadyExists(path);
    throw jet::Error(jet::kErrCantOpen,
                     "Could not create '" + path.string() + "': " + std::strerror(errno) + ".");
  }
  ::close(fd);
}

void BuildFile(const fs::path& path, const FileSpec& spec, const SiteLayout& layout) {
  jet::Database db(path.string());
  db.BeginTrans();
  for (const TableSpec& t : spec.tables) {
    jet::TableDef def = db.CreateTableDef(std::string(t.name));
    AppendFields(def, t.columns);
    AppendFields(def, t.moreColumns);
    db.AppendTableDef(def);
  }
  CreateSiteIndexes(db, spec.name);
  for (const QuerySpec& q : spec.queries) db.CreateQueryDef(q.name, q.sql);
  for (const RowSpec& row : spec.rows(layout)) db.Execute(InsertSql(row), row.values);
  db.CommitTrans();
  db.Close();
}

}  // namespace

std::vector<std::string> BaseTableNames(std::string_view fileName) {
  std::vector<std::string> names;
  for (const FileSpec& spec : kFiles) {
    if (!SameNoCase(spec.name, fileName)) continue;
    for (const TableSpec& t : spec.tables) names.emplace_back(t.name);
  }
  return names;
}

std::span<const SiteIndex> SiteIndexes() {
  return kSiteIndexes;
}

void CreateSiteIndexes(jet::Database& db, std::string_view fileName) {
  const std::vector<std::string> tables = db.TableDefNames();
  // Only a missing index is written, so that a start-up on a site that has
  // them all takes no write lock.
  std::vector<std::string> existing;
  for (jet::Recordset rs = db.OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'index'");
       !rs.Eof(); rs.MoveNext()) {
    existing.push_back(vb::CStr(rs.Value(0)));
  }
  for (const SiteIndex& index : kSiteIndexes) {
    if (!SameNoCase(index.file, fileName)) continue;
    const std::string sqliteName = jet::SqliteIndexName(index.table, index.name);
    if (std::any_of(existing.begin(), existing.end(),
                    [&](const std::string& e) { return SameNoCase(e, sqliteName); })) {
      if (index.figures) db.SetIndexFigures(index.table, index.name, index.figures);
      continue;
    }
    const auto table = std::find_if(tables.begin(), tables.end(), [&](const std::string& t) {
      return SameNoCase(t, index.table);
    });
    if (table == tables.end()) continue;
    const jet::TableDef def = db.GetTableDef(*table);
    std::string columns;
    bool complete = true;
    for (std::string_view list = index.columns; complete && !Trim(list).empty();) {
      const size_t comma = list.find(',');
      const std::string_view name = Trim(list.substr(0, comma));
      complete = std::any_of(def.Fields.begin(), def.Fields.end(),
                             [&](const jet::FieldDef& f) { return SameNoCase(f.Name, name); });
      columns += (columns.empty() ? "[" : ", [") + std::string(name) + "]";
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    if (!complete) continue;
    if (index.storedDate)
      db.CreateStoredDateIndex(*table, index.name, index.columns);
    else
      db.Execute("CREATE INDEX IF NOT EXISTS [" + std::string(index.name) + "] ON [" + *table +
                 "] (" + columns + ")");
    if (index.figures) db.SetIndexFigures(*table, index.name, index.figures);
  }
}

namespace {

struct ProgramTable {
  const char* file;
  const char* table;
  const char* create;
};

constexpr ProgramTable kProgramTables[] = {
    {"QTASKS.MDB", "ResvPending",
     "CREATE TABLE ResvPending (ResvID COUNTER, WONum TEXT(50), ResvLine TEXT(255), Part "
     "TEXT(70), Refused TEXT(255))"},
    {"QTASKS.MDB", "NoticePending",
     "CREATE TABLE NoticePending (NoticeID COUNTER, WONum TEXT(50), Rule TEXT(30), HandOff "
     "TEXT(80))"},
    {"QTASKS.MDB", "ResvSettle",
     "CREATE TABLE ResvSettle (SettleID COUNTER, WONum TEXT(50), Settle TEXT(10), UserName "
     "TEXT(100))"},
};

// Columns added to a program table after sites had made it; a table made
// now has them already, in the same place (last).
struct ProgramColumn {
  const char* file;
  const char* table;
  const char* column;
  const char* add;
};

constexpr ProgramColumn kProgramColumns[] = {
    {"QTASKS.MDB", "ResvPending", "Part", "ALTER TABLE ResvPending ADD COLUMN Part TEXT(70)"},
    {"QTASKS.MDB", "ResvPending", "Refused",
     "ALTER TABLE ResvPending ADD COLUMN Refused TEXT(255)"},
};

}  // namespace

void CreateProgramTables(jet::Database& db, std::string_view fileName) {
  std::vector<std::string> tables;
  auto has = [&](const char* table) {
    return std::any_of(tables.begin(), tables.end(),
                       [&](const std::string& name) { return SameNoCase(name, table); });
  };
  for (const ProgramTable& t : kProgramTables) {
    if (!SameNoCase(t.file, fileName)) continue;
    if (tables.empty()) tables = db.TableDefNames();
    if (has(t.table)) continue;
    try {
      db.Execute(t.create);
    } catch (const jet::Error& e) {
      if (e.number() != jet::kErrTableExists) throw;
    }
  }
  for (const ProgramColumn& c : kProgramColumns) {
    if (!SameNoCase(c.file, fileName) || !has(c.table)) continue;
    const jet::TableDef def = db.GetTableDef(c.table);
    if (std::any_of(def.Fields.begin(), def.Fields.end(),
                    [&](const jet::FieldDef& f) { return SameNoCase(f.Name, c.column); }))
      continue;
    try {
      db.Execute(c.add);
    } catch (const jet::Error& e) {
      if (e.number() != jet::kErrFieldExists) throw;
    }
  }
}

void DropSiteIndexes(jet::Database& db, std::string_view fileName) {
  for (const SiteIndex& index : kSiteIndexes) {
    if (SameNoCase(index.file, fileName)) {
      db.Execute("DROP INDEX IF EXISTS [" + std::string(index.name) + "] ON [" + index.table + "]");
    }
  }
}

std::vector<fs::path> CreateHostDatabases(const SiteLayout& layout) {
  std::vector<std::pair<fs::path, const FileSpec*>> targets;
  for (const FileSpec& spec : kFiles) {
    const fs::path& folder = layout.*spec.folder;
    if (folder.empty()) {
      if (!spec.required) continue;
      throw jet::Error(jet::kErrNotValidPath,
                       "No folder given for " + std::string(spec.name) + ".");
    }
    targets.emplace_back(folder / spec.name, &spec);
  }
  for (const auto& [path, spec] : targets) {
    if (jet::FindPath(path.string())) throw AlreadyExists(path);
  }

  MadeFiles made;
  for (const auto& [path, spec] : targets) {
    fs::create_directories(path.parent_path());
    MakeEmptyFile(path);
    made.Add(path);
    BuildFile(path, *spec, layout);
  }
  return made.Keep();
}

}  // namespace host
