// The program's SQL texts, as it builds them, run on the files they are
// written for: a site at the program's level (every upgrade step done) with
// a few rows in the main tables, so that joins, groupings and the Jet
// functions evaluate on real values. A SELECT is opened and every field of
// every row read; an action query runs in a transaction that is rolled
// back, so the entries don't depend on each other's order.
//
// The statements live in tests/jet/data/program_sql.txt, one per entry:
//
//   QTASKS: Select * from OpenWO where WONum = '000123'
//   QWOC !3061: Select Nothing from WOC      (fails on purpose with DAO 3061)
//
// A line that starts with blanks continues the entry before it. ${DATA},
// ${APP}, ${USERS}, ${SITES}, ${EQUIP}, ${INV}, ${CONTACT}, ${PURCH} stand
// for the site's folders and ${PWD} for the database password.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "jet/database.h"
#include "jet/sql.h"
#include "support/upgraded_site.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

// One statement of the corpus after parsing. ReadCorpus fills it, Run executes it, and the test
// prints its line and SQL when the result differs from what was expected.
struct Entry {
  // The line where the entry starts. Continuation lines don't change it, so a failure in a long
  // statement points to the line with the file name.
  int line = 0;
  std::string file;
  // 0 means the statement must run without an error. A mark of "!3061" is stored as 3061, and Run
  // then accepts that error number and no other outcome.
  long expectedError = 0;
  std::string sql;
};

// Carriage returns are stripped along with blanks and tabs, so a corpus saved with CRLF line ends
// parses the same. A line of nothing but these gives an empty string. For " \tabc\r", b is 2 and e
// is 4, which keeps 4 - 2 + 1 = 3 characters.
std::string Trim(std::string s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Parses the corpus strictly: an unreadable file, a continuation with nothing before it, a line
// without ": " or a malformed mark throws instead of being passed over, so no statement drops out
// of the run through a typing slip in its head. The path starts at the source folder fixed at
// build time, which makes the working directory irrelevant.
std::vector<Entry> ReadCorpus() {
  const std::string path = std::string(PALVERON_SOURCE_DIR) + "/tests/jet/data/program_sql.txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Entry> entries;
  std::string line;
  // The count advances in the loop header, so lines left by `continue` are counted too and n stays
  // the real line number in the text file.
  for (int n = 1; std::getline(in, line); ++n) {
    // The line is trimmed before the '#' test, so an indented line starting with '#' is a comment
    // as well and not a continuation. A date literal such as #01/15/2025# therefore can't be the
    // first thing on a continued line.
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    if (line[0] == ' ' || line[0] == '\t') {
      if (entries.empty())
        throw std::runtime_error("continuation without entry at line " + std::to_string(n));
      // The pieces are joined by exactly one blank, which keeps the last word of one line apart
      // from the first word of the next, whatever the indentation was.
      entries.back().sql += " " + Trim(line);
      continue;
    }
    // The first colon followed by a blank ends the head. Later ones belong to the SQL, and a colon
    // without a blank after it, as in a time like 10:15, is not taken for the separator.
    const auto colon = line.find(": ");
    if (colon == std::string::npos)
      throw std::runtime_error("no file at line " + std::to_string(n));
    Entry e;
    e.line = n;
    // Reading by whitespace splits a head such as "QWOC !3061" into the file and an optional mark.
    // With only "QWOC" the second read fails and the expected error stays 0.
    std::istringstream head(line.substr(0, colon));
    head >> e.file;
    std::string mark;
    if (head >> mark) {
      // The length test refuses a lone "!", which has no number to convert. A mark such as "!abc"
      // gets past this check, but std::stol throws on it.
      if (mark.size() < 2 || mark[0] != '!')
        throw std::runtime_error("bad mark at line " + std::to_string(n));
      e.expectedError = std::stol(mark.substr(1));
    }
    e.sql = Trim(line.substr(colon + 2));
    entries.push_back(std::move(e));
  }
  return entries;
}

// A few rows in the tables the statements read: "Col|Col|..." and one
// "value|value|..." per row, every value bound as text.
struct SeedRows {
  // A key of the table in ProgramSqlTest::Path, not a file name on disk.
  const char* file;
  const char* table;
  const char* columns;
  // Each row needs exactly as many values as there are columns. An empty place between two bars is
  // still a value and is bound as an empty string, and a value can't itself contain a bar.
  std::vector<const char*> rows;
};

// The rows refer to each other so that joins find partners: work order 000123 has parts, an
// attachment, log entries and a reservation, and its task 000045 and routine 000012 exist too.
// When changing a number or name here, change it in the other tables that use it, or the joined
// statements may run over no rows and evaluate nothing.
const SeedRows kRows[] = {
    {"QTASKS",
     "OpenWO",
     "WONum|DueOn|RoutNum|RoutType|RoutItem|WOGenDate|PerComp|TaskNum|TaskDesc|TaskType|Project|"
     "Priority|EstTime|TaskNotes|TaskStatus|Resp|Class|AssignTo|IHCostC|StaffQty|IHTax|Contractor|"
     "RateHR|ConCostC|ConTax|WorkInst|FreqType|FreqAmount|MeterUnit|SuspendWO|SuspendStart|"
     "SuspendEnd|SafetyInst|AuditTrail|ReqBy|ReqExt|CmpMin|RVariable|ReqApproval|Downtime|TaxOpt|"
     "TaxMisc|rCat1|rCat2|rCat3|rCat4|RtOR|wStat|wUser|wDate|FailCode|RCFACode|ScheduleDate|"
     "TSActive|MeterPost|WorkList|NWOProj",
     {"000123|01/15/2025|000012|EQUIPMENT|PUMP-01|01/08/2025|50|000045|LUBRICATE BEARINGS|"
      "PREVENTIVE||(3) NORMAL|60|Use the blue grease.|0|0|MECH|ADA BYRON|MAINT|1|0||0||0|"
      "Grease both bearings.|1|30||0|01/01|01/01|Lock out first.|01/10/2025 checked|SYSTEM||30|0|0|"
      "15|3|1|AREA 1||||0|A|ADA BYRON|01/10/2025|BRG|LUBE|01/14/2025|Y|120|WEEK 3|0",
      "000124|02/01/2025|N/A|EQUIPMENT|CONV-02| 01/20/2025|0|N/A|FIX BELT|REPAIR|PLANT UPGRADE|"
      "(1) EMERGENCY|90||0|1|ELEC|CHARLES BABBAGE|MAINT|2|5|ACME SERVICES|45.50|SHOP|7.5||N/A|N/A|"
      "N/A|N/A|N/A|N/A|||ADA BYRON|x201|0|0|1|0|3|1|||||0|||||||N||WEEK 3|1",
      "000125|12/20/2024|000013|MULTIPLE ITEM TASK|MULTIPLE ITEM TASK|12/13/2024|100|000046|"
      "INSPECT LINE|INSPECTION||(2) HIGH|45||0|0|MECH|ADA BYRON|MAINT|1|0||0||0||2|4||0|||||SYSTEM|"
      "|0|0|0|0|3|1|||||0|C|ADA BYRON|12/21/2024|||12/19/2024|A|||0"}},
    {"QTASKS",
     "WOParts",
     "WONum|TaskNum|Part|PartQty|PartCost|Inventoried",
     {"000123|000045|BRG-6204|2|4.50|1", "000123|000045|RAGS|1|3|0", "000124|N/A|MISC|1|20|2"}},
    {"QTASKS",
     "WOAttach",
     "WONum|TaskNum|AttachTitle|AttachPath|AttachPic",
     {"000123|000045|MANUAL|C:\\DOCS\\PUMP.PDF|3"}},
    {"QTASKS",
     "Ind_Audit",
     "WONum|AccountID|LogDate|CmpMin|Downtime|AuditTrail|TimeMark|TimeSpan|miRoutItem|miRoutType|"
     "miResp",
     {"000123|0042|01/10/2025 09:05:17 am|30|15|Checked the pump.|||||",
      "000123|SYSTEM|01/08/2025 06:00:00 am|0|0|CREATION RECORD|||||",
      "000125|0042|12/19/2024 02:30:00 pm|45|0|Line inspected.|START|12/19/2024 14:30:00|"
      "PUMP-01|EQUIPMENT|0"}},
    {"QTASKS",
     "oMultiItem",
     "miWONum|miRoutNum|miRoutType|miRoutItem|miResp|miClass|miAssignTo|miIHCostC|miStaffQty|"
     "miContractor|miRateHR|miConCostC|miEstTime",
     {"000125|000013|EQUIPMENT|PUMP-01|0|MECH|ADA BYRON|MAINT|1||0||20",
      "000125|000013|EQUIPMENT|CONV-02|1|||||ACME SERVICES|45|SHOP|25"}},
    {"QTASKS",
     "rTasks",
     "RoutNum|RoutType|RoutItem|RoutStart|AutoGen|RoutSuspend|metCurr|metLast|metRollover|"
     "metRollStart|metType|TaskNum|RoutedOn|RoutedBy|TimesGen|CascRoutine|RVariable|EnableOR|"
     "rCat1|rCat2|rCat3|rCat4|metPoint|LastMeterDate|Phantom|RProj|LastCount",
     {"000012|EQUIPMENT|PUMP-01|01/01/2025|1|0|100|90|9999|0|HOURS|000045|01/01/2025|ADA BYRON|3|"
      "|0|0|AREA 1||||1|01/05/2025|N|0|",
      "000013|MULTIPLE ITEM TASK|MULTIPLE ITEM TASK|12/01/2024|1|0|0|0|0|0||000046|12/01/2024|"
      "ADA BYRON|1|000012|0|1|||||||N|0|"}},
    {"QTASKS",
     "rMultiItem",
     "miRoutNum|miRoutType|miRoutItem|miResp|miClass|miAssignTo|miIHCostC|miStaffQty|miContractor|"
     "miRateHR|miConCostC|miEstTime",
     {"000013|EQUIPMENT|PUMP-01|0|MECH|ADA BYRON|MAINT|1||0||20",
      "000013|EQUIPMENT|CONV-02|1|||||ACME SERVICES|45|SHOP|25"}},
    {"QTASKS",
     "qTasks",
     "TaskNum|TaskDesc|TaskType|Project|Priority|EstTime|TaskNotes|TaskStatus|Resp|Class|AssignTo|"
     "IHCostC|StaffQty|IHTax|Contractor|RateHR|ConCostC|ConTax|WorkInst|FreqType|FreqAmount|"
     "MeterUnit|SuspendWO|SuspendStart|SuspendEnd|SafetyInst|UpdatedOn|UpdatedBy|TaxOpt|TaxMisc|"
     "MultiItem",
     {"000045|LUBRICATE BEARINGS|PREVENTIVE||(3) NORMAL|60||0|0|MECH|ADA BYRON|MAINT|1|0||0||0|"
      "Grease both bearings.|1|30||0|01/01|01/01|Lock out first.|01/01/2025|ADA BYRON|3|1|N",
      "000046|INSPECT LINE|INSPECTION||(2) HIGH|45||0|0|MECH|ADA "
      "BYRON|MAINT|1|0||0||0||2|4|HOURS|0|"
      "|||12/01/2024|ADA BYRON|3|1|Y"}},
    {"QTASKS", "Parts", "TaskNum|Part|PartQty|PartCost|Inventoried", {"000045|BRG-6204|2|4.50|1"}},
    {"QTASKS",
     "Attach",
     "TaskNum|AttachTitle|AttachPath|AttachPic",
     {"000045|MANUAL|C:\\DOCS\\PUMP.PDF|3"}},
    {"QTASKS", "BypassOC", "TaskNum|BypCount|AssocTask|Message", {"000046|3|000045|Skip twice."}},
    {"QTASKS", "Safety", "template|details", {"LOCKOUT|Lock out and tag out."}},
    {"QTASKS", "tType", "TaskType", {"PREVENTIVE", "REPAIR", "INSPECTION"}},
    {"QTASKS", "Projects", "prjName", {"PLANT UPGRADE"}},
    {"QTASKS", "MetTypes", "MeterType", {"HOURS"}},
    {"QTASKS", "tTypeApprv", "TaskTypeApprv", {"REPAIR"}},
    {"QTASKS", "tRtLookup1", "tLookup1", {"AREA 1"}},
    {"QTASKS", "FailCode", "FailCode|FailDesc", {"BRG|BEARING FAILURE"}},
    {"QTASKS", "RCFACode", "RCFACode|RCFADesc", {"LUBE|LACK OF LUBRICATION"}},
    {"QTASKS", "RCFAReq", "TType|RCFAReq", {"REPAIR|F"}},
    {"QTASKS", "WOApprovers", "UserName", {"ADA BYRON"}},
    {"QTASKS", "OverrideListing", "UserName", {"ADA BYRON"}},
    {"QTASKS", "RRNotify", "WONum", {"000124"}},
    {"QTASKS", "NotifyRules", "Account|Rule", {"ADA BYRON|CLOSURE"}},
    {"QTASKS", "PrefVar", "PrefVar|PrefVal", {"_VISEQUIPFIELD|e_Serial", "OTHERS_GROUP|OTHERS"}},
    {"QTASKS", "WorkList", "WL_Name|Scope|Owner", {"WEEK 3|0|0042"}},
    {"QTASKS", "aGroups", "Group|ItemType|gpItem", {"PUMPS|EQUIPMENT|PUMP-01"}},
    {"QWOC",
     "WOC",
     "WONum|DueOn|RoutNum|RoutType|RoutItem|WOGenDate|PerComp|TaskNum|TaskDesc|TaskType|Project|"
     "Priority|EstTime|TaskStatus|Resp|Class|AssignTo|IHCostC|StaffQty|IHTax|Contractor|RateHR|"
     "ConCostC|ConTax|FreqType|FreqAmount|AuditTrail|ReqBy|CmpMin|CloseType|CloseDate|ClosedBy|"
     "ClassWage|IndWage|RVariable|ReqApproval|Downtime|TaxOpt|TaxMisc|rCat1|RtOR|FailCode|"
     "RCFACode|ScheduleDate|MeterPost|NWOProj",
     {"000100|12/15/2024|000012|EQUIPMENT|PUMP-01|12/08/2024|100|000045|LUBRICATE BEARINGS|"
      "PREVENTIVE||(3) NORMAL|60|0|0|MECH|ADA BYRON|MAINT|1|0||0||0|1|30|done|SYSTEM|75|0|"
      "12/20/2024|ADA BYRON|25.00|30|0|0|40|3|1|AREA 1|0|BRG|LUBE|12/14/2024|110|0",
      "000101|01/02/2025|N/A|EQUIPMENT|CONV-02| 12/28/2024|100|N/A|FIX BELT|REPAIR|PLANT UPGRADE|"
      "(1) EMERGENCY|90|0|1|ELEC|CHARLES BABBAGE|SHOP|2|5|ACME SERVICES|45.50|SHOP|7.5|N/A|N/A|"
      "belt|ADA BYRON|120|0|01/03/2025|CHARLES BABBAGE| |45|0|0|60|3|1||0|||01/02/2025||1",
      "000102|01/05/2025|000012|EQUIPMENT|PUMP-01|12/29/2024|0|000045|LUBRICATE BEARINGS|"
      "PREVENTIVE||(3) NORMAL|60|0|0|MECH|ADA BYRON|MAINT|1|0||0||0|1|30||SYSTEM|0|1|01/06/2025|"
      "ADA BYRON| | |0|0|0|3|1|AREA 1|0|||||0"}},
    {"QWOC",
     "cParts",
     "WONum|TaskNum|Part|PartQty|PartCost|Inventoried",
     {"000100|000045|BRG-6204|2|4.50|1", "000101|N/A|BELT-A42|1|32.75|0"}},
    {"QWOC",
     "cAttach",
     "WONum|TaskNum|AttachTitle|AttachPath|AttachPic",
     {"000100|000045|MANUAL|C:\\DOCS\\PUMP.PDF|3"}},
    {"QWOC",
     "cAudit",
     "WONum|AccountID|LogDate|CmpMin|Downtime|AuditTrail|TimeMark|TimeSpan|miRoutItem|miRoutType|"
     "miResp",
     {"000100|0042|12/19/2024 10:15:00 am|75|40|Greased.|_START1|12/19/2024 10:15:00|||",
      "000101|0043|01/03/2025 01:00:00 pm|120|60|Belt replaced.|||||"}},
    {"QMPARM", "ClassWage", "ClassName|AvgWage", {"MECH|25.00", "ELEC|31.5"}},
    {"QMPARM", "NoDay", "NoDays", {"12/25", "01/01"}},
    {"q_udat",
     "EMPS",
     "EmpNo|EmpName|WorkPhone|Rate|EMail|EmpClass|Role",
     {"0042|ADA BYRON|555-0100|30|ada@example.invalid|MECH|1",
      "0043|CHARLES BABBAGE|555-0101|28.5|cb@example.invalid|ELEC|0"}},
    {"q_udat", "uClass", "Class", {"MECH", "ELEC"}},
    {"q_udat", "uMultiClass", "EmpNo|Class", {"0042|ELEC"}},
    {"q_udat", "usites", "EmpNo|SiteID|Role", {"0042|1|1", "0043|1|-1"}},
    {"q_sdat", "qSites", "SiteID|SiteName", {"1|MAIN PLANT"}},
    {"qEInfo",
     "Equip",
     "e_ID|e_Desc|e_DateRetired|e_Status|Image|e_Bldg|e_Floor|e_Line|e_Location|e_Serial|"
     "ParentItem|e_CostCenter|e_WidthUnit|e_HeightUnit|e_DepthUnit|e_WeightUnit",
     {"PUMP-01|MAIN PUMP||RUNNING||B1|1|L1|PIT|SN-1001||MAINT|IN|IN|IN|LB",
      "CONV-02|CONVEYOR 2||DOWN||B1|1|L2|HALL|SN-2002|PUMP-01|SHOP|IN|IN|IN|LB"}},
    {"qEInfo", "OpStatus", "Op_Status|OpState", {"RUNNING|1", "DOWN|0"}},
    {"qEInfo", "CostCenters", "Account", {"MAINT", "SHOP"}},
    {"qEInfo", "Units", "Unit", {"HOURS", "DAYS"}},
    {"qInvm",
     "qItems",
     "Item|Desc|Cost|Currency|ImagePath|ItemType|UnitofMeasure|StockMeth|Expires|Active|CostCenter",
     {"BRG-6204|BEARING 6204|4.50|USD||PART|EA|FIFO||YES|MAINT",
      "BELT-A42|V-BELT A42|32.75|USD||PART|EA|FIFO||CON|SHOP"}},
    {"qInvm", "Inventory", "Item|Warehouse|StockLoc|QtyOnHand", {"BRG-6204|MAIN|A-01|12"}},
    {"qInvm", "qWH", "CostCenter", {"MAINT"}},
    {"qInvm",
     "Reserved",
     "WONum|Item|Qty|ReservedOn|ReservedBy",
     {"000123|BRG-6204|2|01/09/2025|ADA BYRON"}},
    {"qMatrix",
     "Listing",
     "Company_Name|Logo_Path|Address1|Address2|City|State|ZipCode|Telephone|EMail|vendor_number",
     {"ACME SERVICES||1 Main St||Springfield|IL|62701|555-0199|service@example.invalid|V100"}},
    {"qMatrix",
     "matrix_q",
     "vnum|e-mail|Name|Title",
     {"V100|tech@example.invalid|JOE TECH|TECHNICIAN"}},
    {"QPCMAIN", "ASSOC", "ITEMNUMBER|PROJECT", {"PO-1|PLANT UPGRADE"}},
    {"QPCMAIN", "HEADER", "ITEMNUMBER|STATUS", {"PO-1|OPEN"}},
};

// Keeps empty fields, which the seed rows depend on: "A||B" gives "A", "" and "B", "A|" gives "A"
// and "", and an empty text gives one empty field. The result is always one longer than the number
// of bars.
std::vector<std::string> Split(std::string_view s) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t bar = s.find('|', from);
    // Without a further bar the count is npos, which makes substr take everything to the end. That
    // last field is added before the return below.
    out.emplace_back(s.substr(from, bar == std::string_view::npos ? s.npos : bar - from));
    if (bar == std::string_view::npos) return out;
    from = bar + 1;
  }
}

// The test cases share one seeded site, built once for the suite instead of once per database
// file. This holds only as long as statements leave no changes behind, which is why Run rolls back
// its action queries.
class ProgramSqlTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Turns each SeedRows into one parameterised INSERT and executes it once per row. The fixture
  // has to exist first, since Path takes its folders from site_.
  static void SetUpTestSuite() {
    site_ = std::make_unique<test::UpgradedProgramFixture>();
    for (const SeedRows& t : kRows) {
      const auto cols = Split(t.columns);
      // Names go in brackets because some, such as "e-mail", "Group" and "Desc", can't stand bare
      // in SQL. For RCFAReq the text becomes INSERT INTO [RCFAReq] ([TType], [RCFAReq]) VALUES (?,
      // ?).
      std::string sql = std::string("INSERT INTO [") + t.table + "] (";
      for (size_t i = 0; i < cols.size(); ++i) sql += (i ? ", [" : "[") + cols[i] + "]";
      sql += ") VALUES (";
      for (size_t i = 0; i < cols.size(); ++i) sql += i ? ", ?" : "?";
      sql += ")";
      for (const char* row : t.rows) {
        const auto values = Split(row);
        // A bar too many or too few would shift the later values into the wrong columns. Stopping
        // here names the table and the count found.
        if (values.size() != cols.size())
          throw std::runtime_error(std::string("row of ") + t.table + " has " +
                                   std::to_string(values.size()) + " values");
        jet::Params params(values.begin(), values.end());
        test::Exec(Path(t.file), sql, params);
      }
    }
  }
  // Cached databases are closed while the site still exists, and only then is the fixture
  // destroyed. Doing it here also keeps its destruction out of the program's static cleanup.
  static void TearDownTestSuite() {
    jet::CloseAllCached();
    site_.reset();
  }

  static std::filesystem::path Path(const std::string& file) {
    const test::Site& s = site_->site;
    // Built on each call from the current fixture's folders. The keys are the names used in the
    // corpus, in kRows and in the suite's parameters, and their case counts: "qwoc" would not be
    // found.
    const std::map<std::string, std::filesystem::path> kFiles = {
        {"QTASKS", s.dataFolder() / "QTASKS.MDB"},
        {"QWOC", s.dataFolder() / "QWOC.MDB"},
        {"QMPARM", s.dataFolder() / "QMPARM.MDB"},
        {"FMAIN", s.appFolder() / "FMAIN.MDB"},
        {"q_udat", s.userDbFolder() / "q_udat.mdb"},
        {"q_sdat", s.siteDbFolder() / "q_sdat.mdb"},
        {"qEInfo", s.addInDataFolder("Equipment") / "qEInfo.mdb"},
        {"qInvm", s.addInDataFolder("Inventory") / "qInvm.mdb"},
        {"qMatrix", s.addInDataFolder("Contacts") / "qMatrix.mdb"},
        {"QPCMAIN", s.addInDataFolder("Purchasing") / "QPCMAIN.MDB"},
    };
    const auto it = kFiles.find(file);
    if (it == kFiles.end()) throw std::runtime_error("unknown file " + file);
    return it->second;
  }

  // Puts the site's real folders and password into a statement just before it runs, because they
  // aren't known when the corpus is written. A placeholder missing from this list stays in the
  // text as it is.
  static std::string Expand(std::string sql) {
    const test::Site& s = site_->site;
    const std::pair<const char*, std::string> vars[] = {
        {"${DATA}", s.dataFolder().string()},
        {"${APP}", s.appFolder().string()},
        {"${USERS}", s.userDbFolder().string()},
        {"${SITES}", s.siteDbFolder().string()},
        {"${EQUIP}", s.addInDataFolder("Equipment").string()},
        {"${INV}", s.addInDataFolder("Inventory").string()},
        {"${CONTACT}", s.addInDataFolder("Contacts").string()},
        {"${PURCH}", s.addInDataFolder("Purchasing").string()},
        {"${PWD}", test::kDbPassword},
    };
    for (const auto& [name, value] : vars) sql = vb::Replace(sql, name, value);
    return sql;
  }

  // Runs one statement; "" when it did what the entry expects, else why not.
  static std::string Run(const Entry& e) {
    // The number stays 0 unless something throws, so 0 stands for "ran" in the comparison at the
    // end.
    const std::string sql = Expand(e.sql);
    long number = 0;
    std::string description;
    try {
      // Opened inside the try, so a database that can't be opened is reported as that entry's
      // failure and the remaining entries still run.
      jet::Database db(Path(e.file).string(), test::kDbPassword);
      // The translation serves here only to tell the kind of statement. Whatever isn't a SELECT
      // takes the transaction branch.
      if (jet::Translate(sql)->kind == jet::StatementKind::Select) {
        jet::Recordset rs = db.OpenRecordset(sql);
        // Opening a query doesn't prove that its expressions work, as an error may surface only
        // when a row is fetched or a value is read. Hence the walk over every row and field.
        for (; !rs.Eof(); rs.MoveNext())
          for (int i = 0; i < rs.FieldCount(); ++i) {
            const vb::Variant v = rs.Value(i);
            // Null has no text form, and VB's CStr raises an error on it, so Nulls are passed
            // over. The text itself is discarded; only the conversion matters.
            if (!v.isNull()) (void)vb::CStr(v);
          }
      } else {
        // Without the transaction a DELETE on OpenWO would take the rows away from later entries
        // and from the second pass with the other date order.
        db.BeginTrans();
        db.Execute(sql);
        db.Rollback();
      }
    } catch (const vb::Error& err) {
      number = err.number();
      description = err.description();
    } catch (const std::exception& err) {
      // Any other standard exception has no DAO number. It gets -1 so that it can't pass for the 0
      // of a successful run.
      number = -1;
      description = err.what();
    }
    // Covers both good outcomes: 0 against 0 for a statement that ran, and 3061 against 3061 for
    // one meant to fail. What remains is a run where an error was due, or an error with the wrong
    // number.
    if (number == e.expectedError) return {};
    if (number == 0) return "ran, but DAO " + std::to_string(e.expectedError) + " was expected";
    return std::to_string(number) + " " + description;
  }

  static std::unique_ptr<test::UpgradedProgramFixture> site_;
};

// A static data member not declared inline needs this definition outside the class. It is empty
// until SetUpTestSuite fills it.
std::unique_ptr<test::UpgradedProgramFixture> ProgramSqlTest::site_;

// Every statement of the file, on a system whose dates read month first
// and on one whose dates read day first: the program's texts hold dates as
// "MM/DD/YYYY" and convert them with the system's date order.
TEST_P(ProgramSqlTest, EveryStatementRuns) {
  // Read once, by the first test case, and reused by the others. If parsing throws, the variable
  // stays uninitialised and the next case tries again, so each case reports a broken corpus.
  static const std::vector<Entry> corpus = ReadCorpus();
  int count = 0;
  std::string failures;
  for (const vb::DateOrder order : {vb::DateOrder::MonthFirst, vb::DateOrder::DayFirst}) {
    // The date order is a global setting and not part of a statement, so it must be set before the
    // entries of each pass run.
    vb::SetDateOrder(order);
    const char* system = order == vb::DateOrder::MonthFirst ? "month first" : "day first";
    for (const Entry& e : corpus) {
      // Each test case runs only the entries of its own database file.
      if (e.file != GetParam()) continue;
      // Counts runs, not entries: three statements for a file give 6 after both passes.
      ++count;
      // Failures are collected instead of asserted one by one, so a single run lists every failing
      // statement with the date order it failed under.
      if (std::string why = Run(e); !why.empty())
        failures +=
            "\nline " + std::to_string(e.line) + " (" + system + "): " + e.sql + "\n  -> " + why;
    }
  }
  // Puts month first back for the tests that follow in the same process. The loop above has no
  // assertion that could return early, so failed statements don't skip this.
  vb::SetDateOrder(vb::DateOrder::MonthFirst);
  // A file without entries would leave the failure text empty and pass without testing anything.
  EXPECT_GT(count, 0);
  EXPECT_TRUE(failures.empty()) << failures;
}

// A statement runs only if its file is listed here, so a new database needs a line here as well as
// in Path. The last argument names each case after its file, as in
// Files/ProgramSqlTest.EveryStatementRuns/QWOC; googletest accepts only letters, digits and
// underscores in such names.
INSTANTIATE_TEST_SUITE_P(Files, ProgramSqlTest,
                         ::testing::Values("QTASKS", "QWOC", "QMPARM", "FMAIN", "q_udat", "q_sdat",
                                           "qEInfo", "qInvm", "qMatrix", "QPCMAIN"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
