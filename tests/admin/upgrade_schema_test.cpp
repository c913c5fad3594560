// An empty host database brought to the end: the tables and fields the steps
// create, the fills of existing rows, the settings, markers and seeded rows.
#include <gtest/gtest.h>

#include <sstream>

#include "admin/upgrade.h"
#include "jet/database.h"
#include "upgrade_test_util.h"

namespace {

using admin_test::Fields;
using admin_test::HostSite;
using admin_test::Row;
using core::kQMParm;
using core::kQTasks;
using core::kQWoc;

// Cuts s at each occurrence of sep and keeps empty pieces, so the result has at least one element:
// "a, b" gives {"a", "b"}, and an empty text gives one empty piece. The scan resumes sep.size()
// characters past each match, so sep must not be empty or the loop would not advance.
std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + sep.size())
    out.push_back(s.substr(from, at - from));
  out.push_back(s.substr(from));
  return out;
}

// The fields each table holds after the upgrade, in stored order: a table the
// steps create whole, or the fields they append to a host table after its own.
struct TableCase {
  // Holds the constant itself, kQTasks or kQWoc, because the count of created tables compares it
  // by pointer and not by text.
  const char* file;
  const char* table;
  // True when the steps make the whole table, so the list must match all its fields; false when
  // the list is just the tail behind the host's own fields.
  bool created;
  // Written in the notation that Fields renders and joined with ", ", the separator the test
  // passes to Split; a different spacing here would show up as a field mismatch.
  const char* fields;
};

// The order of the tables is free, since the test looks each one up by file and name, but the
// order of the fields within an entry is checked. An entry such as "ResvID type4" is a counter
// column: Fields has no letter for that type and prints its number.
const TableCase kTables[] = {
    {kQTasks, "OpenWO", false,
     "RVariable T1+, ReqApproval T1-, Downtime T10-, TaxOpt T2-, TaxMisc T2-, rCat1 T50+, "
     "rCat2 T50+, rCat3 T50+, rCat4 T50+, RtOR T1+, wStat T2+, wUser T50+, wDate T50+, "
     "FailCode T10+, RCFACode T10+, ScheduleDate T50+, TSActive T1+, MeterPost T50+, "
     "WorkList T50+, NWOProj T1+"},
    {kQTasks, "Parts", false, "Inventoried I"},
    {kQTasks, "WOParts", false, "Inventoried I"},
    {kQTasks, "rTasks", false,
     "CascRoutine T10+, RVariable T1+, EnableOR T1+, ORResp T1+, ORClass T30+, ORAssignTo T50+, "
     "ORIHCostC T20+, ORStaffQty T5+, ORIHTax T7+, ORContractor T75+, ORRateHR T10+, "
     "ORConCostC T20+, ORConTax T7+, ORTaxOpt T2+, ORTaxMisc T2+, rCat1 T50+, rCat2 T50+, "
     "rCat3 T50+, rCat4 T50+, metPoint T2+, LastMeterDate T50+, Phantom T1+, RProj T1+, "
     "LastCount T1+"},
    {kQTasks, "qTasks", false, "TaxOpt T2-, TaxMisc T2-, MultiItem T1+"},
    {kQTasks, "tPrior", false, "KeyClass T2+, DaysOut T5+"},
    {kQTasks, "WOApprovers", true, "UserName T30-"},
    {kQTasks, "ResvPending", true,
     "ResvID type4, WONum T50-, ResvLine T255-, Part T70-, Refused T255-"},
    {kQTasks, "NoticePending", true, "NoticeID type4, WONum T50-, Rule T30-, HandOff T80-"},
    {kQTasks, "ResvSettle", true, "SettleID type4, WONum T50-, Settle T10-, UserName T100-"},
    {kQTasks, "ExtDC", true,
     "Field1 T80+, Field2 T50+, Field3 T50+, Field4 T50+, Field5 T30+, Field6 T30+, "
     "Field7 T10+, Field8 T10+"},
    {kQTasks, "Reports", true, "RepTitle T80+, RepSQL M+, MinAccess T1+"},
    {kQTasks, "OverrideListing", true, "UserName T30-"},
    {kQTasks, "tRoutineHdr", true, "rHdrType T3+, rHeader T100+, rEnabled T1+"},
    {kQTasks, "tRtLookup1", true, "tLookup1 T50+"},
    {kQTasks, "tRtLookup2", true, "tLookup2 T50+"},
    {kQTasks, "tRtLookup3", true, "tLookup3 T50+"},
    {kQTasks, "tRtLookup4", true, "tLookup4 T50+"},
    {kQTasks, "AutoApprove", true,
     "AppType T4+, aaResp T1+, aaClass T30+, aaAssignTo T50+, aaIHCostC T20+, aaStaffQty T5+, "
     "aaIHTax T7+, aaContractor T75+, aaRateHR T10+, aaConCostC T20+, aaConTax T7+, "
     "aaTaxOpt T2+, aaTaxMisc T2+"},
    {kQTasks, "FailCode", true, "FailCode T10-, FailDesc T255-"},
    {kQTasks, "RCFACode", true, "RCFACode T10-, RCFADesc T255-"},
    {kQTasks, "RRNotify", true, "WONum T50-"},
    {kQTasks, "RCFAReq", true, "TType T50-, RCFAReq T1-"},
    {kQTasks, "NotifyRules", true, "Account T255-, Rule T30+"},
    {kQTasks, "Ind_Audit", true,
     "WONum T50-, AccountID T10-, LogDate T30-, CmpMin T10-, Downtime T10-, AuditTrail M+, "
     "TimeMark T10+, TimeSpan T50+, miRoutItem T50+, miRoutType T50+, miResp T1+"},
    {kQTasks, "PrefVar", true, "PrefVar T20-, PrefVal T255+"},
    {kQTasks, "rMultiItem", true,
     "miRoutNum T10-, miRoutType T50+, miRoutItem T50+, miResp T1+, miClass T30+, "
     "miAssignTo T50+, miIHCostC T20+, miStaffQty T5+, miContractor T75+, miRateHR T10+, "
     "miConCostC T20+, miEstTime T10+"},
    {kQTasks, "oMultiItem", true,
     "miWONum T50-, miRoutNum T10-, miRoutType T50+, miRoutItem T50+, miResp T1+, "
     "miClass T30+, miAssignTo T50+, miIHCostC T20+, miStaffQty T5+, miContractor T75+, "
     "miRateHR T10+, miConCostC T20+, miEstTime T10+"},
    {kQTasks, "WorkList", true, "WL_Name T50-, Scope T1+, Owner T50+"},
    {kQTasks, "Dash", true,
     "dm_indno T3-, dm_base T255+, dm_subtitle T255+, dm_filter T255+, dm_active T1+"},
    {kQTasks, "GPFilter", true,
     "GroupName T30-, ItemCheck T1-, ItemType T100+, ItemSel T255+, ProjectCheck T1-, "
     "ProjectSel T255+, TaskTypeCheck T1-, TaskTypeSel M+, WOTypeCheck T1-, WOTypeSel T1+, "
     "RoutineCheck T1-, RoutineSel M+, TaskCheck T1-, TaskSel M+, WorkListCheck T1-, "
     "WorkListSel T255+, AssignmentCheck T1-, AssignmentType T1+, AssignmentSel M+"},
    {kQTasks, "PredGPFilter", true,
     "GroupName T30-, ItemType T50-, ItemCheck T1-, Items M+, DateRangeCheck T1-, "
     "BeginOnDate T10+, TaskTypesCheck T1-, TaskTypes M+, PrioritiesCheck T1-, Priorities M+, "
     "AndOr T1-"},
    {kQTasks, "BypassOC", true, "TaskNum T30-, BypCount T10-, AssocTask T10+, Message M+"},
    {kQTasks, "tTypeApprv", true, "TaskTypeApprv T50-"},
    {kQTasks, "aGroups", true, "Group T50-, ItemType T50-, gpItem T70-"},
    {kQWoc, "WOC", false,
     "RVariable T1+, ReqApproval T1-, Downtime T10-, TaxOpt T2-, TaxMisc T2-, rCat1 T50+, "
     "rCat2 T50+, rCat3 T50+, rCat4 T50+, RtOR T1+, FailCode T10+, RCFACode T10+, "
     "ScheduleDate T50+, MeterPost T50+, NWOProj T1+"},
    {kQWoc, "cParts", false, "Inventoried I"},
    {kQWoc, "cAudit", true,
     "WONum T50-, AccountID T10-, LogDate T30-, CmpMin T10-, Downtime T10-, AuditTrail M+, "
     "TimeMark T10+, TimeSpan T50+, miRoutItem T50+, miRoutType T50+, miResp T1+"},
};

// The settings each step seeds, in insertion order.
const std::pair<const char*, const char*> kSettings[] = {
    {"V20",
     "REFSTART=1|REFWORK=1|ROWRKREQ=0|WINANIMATE=1|COLEMG=255|COLHIH=65535|COLNML=16777215|"
     "COLLOW=61440|COLTM=15461355|COLTMF=64|COLRMF=64|COLRM=15461355|RMDEF=1|TMDEF=1|"
     "SFIL1=SORT WORK ORDERS BY DUE DATE|SFIL2=WORK ORDER NUMBER & DUE DATE|STLOCK=0|"
     "WOAPPROVE=0|WRAPPROVE=0|MAXSCREEN=0|LOGRO=0|AUDITLOCK=0|DISABLELOG=0|FILTERBYUSER=0|"
     "VIEWMINE=0|CATBREAK=0|CATXFER=0|MISSIMAGE=1|ADMINSHOWALL=0|DISABLELINX=0|PRINTPREV=0|"
     "ADDCR=1|BYPBUBBLE=0|VIEWCHTS=1|OUTFONT=8|OUTCELLWIDTH=2500|OUTBG=16777215|"
     "OUTBG2=16711680|OUTFG=8388608|OUTFG2=16777215|REPBG=16777215"},
    {"V25", "CHARTMAX=10"},
    {"V28", ""},
    {"V29", ""},
    {"V30", "PRINTBGCOL=#EBEBEB"},
    {"V31", ""},
    {"V32", "TXLAB=1|TXPTS=1|TXMISC=1"},
    {"V33", "TXLOK=0"},
    {"V35", ""},
    {"V37", "ATTACHPRINT=0|ATTACHTYPES=0000"},
    {"V40", "PROMPTMETER=0|CNFBYP=NO"},
    {"V41", "REGSTAT=1|OHLIMIT=1|DELSHOW=0|SHWAUDIT=1|SHWSAFETY=1|DEFDELTA=0"},
    {"V42", "USECONSTRAINTS=0"},
    {"V43", "REMWKBAL=0|FMREQ=0|RCREQ=0"},
    {"V45",
     "DSTMPWR=0|NOTIFYASSIGN=0|NOTIFYBYPWO=1|DISABLML=0|DISABLEMLSUPP=0|DISABLEMLACCT=0|"
     "DISABLEMLFREE=0|ALLOWREGML=1|ALLOWROML=1|MLDEFACCOUNT=0|MLDEFFREE=0|MLDEFHTML=0|"
     "MLDEFATTACH=0"},
    {"V50", "INDAUDIT=0"},
    {"V54", ""},
    {"V55", "LOCKDUE=0"},
    {"V56", "SKIPOPT=1"},
    {"V63", "PASTPOST=0"},
    {"V70", "TSPANACT=0|OTVAR=0|OTXLUDE=0|OTDAYS=10"},
    {"V72", ""},
    {"V75", ""},
    {"V76",
     "CREATEBYPSYS=0|NOTIFYORGCLOSE=0|NOTIFYORGSKIP=0|NOTIFYORGDEL=0|_HSIZ=9360|_WSIZ=13875|"
     "DASHSTART=0"},
    {"V80", "UWLIST=0|UWLISTAPP=0"},
    {"V90", "HEALTH0=3|HEALTH1=14|HEALTH2=60|HEALTH3=9999|NOTIFYORGFINISH=0|WREQUIPFILT=0"},
    {"V91", "VSSTARTV=0|VSDISP=0|VSHFNT=8|VSDFNT=6|VSSEP=0"},
    {"V92", ""},
    {"V95", "FRMAUTO=1|WNEWIND=1|WNEWVAL=2|NWOPROJ=0|NWOPROJADM=0"},
    {"V96", "PREDICTREG=1"},
    {"V97", ""},
    {"V100", ""},
    {"V101", "ESTHIDE=0|ESTORSHOW=0"},
    {"V105", ""},
    {"V110", ""},
    {"V112", "MEMFNT=8"},
    {"V120", ""},
    {"V125", "WLLOAD=0|WLNGCLEAR=0"},
    {"V130",
     "TASKFONT=10|UIF_AB=1|UIF_SUI=0|CM_ENABLE=1|CM_ADMIN=0|"
     "CM_MSG=Work has been completed and verified."},
};

// Steps whose marker row stands before their settings in eKeys.
bool MarkerFirst(const std::string& marker) {
  // The choice matters just for steps that seed something. V25 gives "V25=YES" and then
  // "CHARTMAX=10", while V30 gives "PRINTBGCOL=#EBEBEB" and then "V30=YES". V28 and V29 seed no
  // settings, so either answer yields the same rows for them.
  return marker == "V20" || marker == "V25" || marker == "V28" || marker == "V29" ||
         marker == "V41";
}

// Runs the upgrade once on an untouched host site, then compares every entry of kTables with the
// schema read back through Fields. Names, types, sizes, the empty-text rule and the stored order
// are all part of the compared strings.
TEST(AdminUpgradeSchema, EveryTableAndFieldInStoredOrderWithTypesSizesAndRules) {
  HostSite s;
  // Taken before the upgrade, because the host's own tables can't be told from the created ones
  // afterwards.
  const auto before = s.p().OpenData(kQTasks).TableDefNames();
  admin::UpgradeDatabases(s.p());
  for (const TableCase& t : kTables) {
    SCOPED_TRACE(t.table);
    const std::vector<std::string> want = Split(t.fields, ", ");
    const std::vector<std::string> have = Fields(s.p(), t.file, t.table);
    // Must stop the test on failure: with fewer fields than expected, have.end() - want.size()
    // below would point before the start of the vector.
    ASSERT_GE(have.size(), want.size());
    // A created table has no host fields in front, so equal sizes plus the tail comparison below
    // amount to a full match. For an extended table the host's field count is left open.
    if (t.created) {
      EXPECT_EQ(have.size(), want.size());
    }
    // Compares the last want.size() fields. For tPrior that is the last two, "KeyClass T2+" and
    // "DaysOut T5+", whatever the host put ahead of them.
    EXPECT_EQ(std::vector<std::string>(have.end() - want.size(), have.end()), want);
  }
  // No table beyond the host's and the ones above.
  size_t createdInTasks = 0;
  // Adds 1 for a table that is both created and in kQTasks. cAudit is created in kQWoc, so it adds
  // 0 here and doesn't disturb the total of the other file.
  for (const TableCase& t : kTables) createdInTasks += t.created && t.file == kQTasks;
  // The loop above has already found each listed table by name, so an equal count means there is
  // no further table in kQTasks. A step that creates a new one there needs a new kTables entry.
  EXPECT_EQ(s.p().OpenData(kQTasks).TableDefNames().size(), before.size() + createdInTasks);
}

// A site whose reservation table an earlier version made gets its Part and
// Refused columns at the next start, after the rows that version left, which
// stay.
TEST(AdminUpgradeSchema, AnEarlierReservationTableGetsItsPartColumnAndKeepsItsRows) {
  // Upgrades fully first, then swaps in the older shape of ResvPending, so everything except that
  // table is already in its final state when the second upgrade runs.
  HostSite s;
  admin::UpgradeDatabases(s.p());
  {
    // The block ends the life of this handle before the second upgrade opens and alters the same
    // file.
    jet::Database tasks = s.p().OpenData(kQTasks);
    tasks.Execute("DROP TABLE ResvPending");
    // The three columns of the older shape. ResvID is a counter, so the INSERT below can leave it
    // out.
    tasks.Execute("CREATE TABLE ResvPending (ResvID COUNTER, WONum TEXT(50), ResvLine TEXT(255))");
    // The separator in ResvLine is the two UTF-8 bytes C2 B7. The literal is broken before the 2
    // because a hex escape takes in all the hex digits that follow it: "\xB72" would be read as
    // one escape and not as B7 followed by the character 2.
    tasks.Execute("INSERT INTO ResvPending (WONum, ResvLine) VALUES ('000041', ?)",
                  {"000041\xC2\xB7OIL\xC2\xB7"
                   "2"});
  }
  // The first run's markers are still in eKeys at this point, so the columns have to be added
  // although the steps already count as done.
  admin::UpgradeDatabases(s.p());
  // The new columns must come last and in this order, the same layout a newly created table has in
  // kTables.
  EXPECT_EQ(Fields(s.p(), kQTasks, "ResvPending"),
            Split("ResvID type4, WONum T50-, ResvLine T255-, Part T70-, Refused T255-", ", "));
  jet::Database tasks = s.p().OpenData(kQTasks);
  jet::Recordset rs = tasks.OpenRecordset("SELECT WONum, ResvLine, Part FROM ResvPending");
  // Stops here if the row was lost, since the reads below need a current record.
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(vb::CStr(rs.Value(0)), "000041");
  EXPECT_EQ(vb::CStr(rs.Value(1)),
            "000041\xC2\xB7OIL\xC2\xB7"
            "2");
  // The row is older than the column, so Part must be Null, not an empty text, which the column's
  // rule "T70-" refuses anyway.
  EXPECT_TRUE(rs.Value(2).isNull());
}

// Builds the complete expected content of eKeys from kSettings, step by step, and compares it with
// the stored rows in one go. A missing, extra, changed or moved row therefore fails the test.
TEST(AdminUpgradeRows, MarkersAndSettingsInInsertionOrderThenTheUnseededKeys) {
  HostSite s;
  admin::UpgradeDatabases(s.p());
  std::vector<std::string> want;
  size_t settings = 0;
  // The loop below uses one index for both lists, so a differing length must end the test before
  // UpgradeSteps() is read out of range. A new step needs a kSettings entry at the same position,
  // even when it seeds nothing.
  ASSERT_EQ(admin::UpgradeSteps().size(), std::size(kSettings));
  for (size_t i = 0; i < std::size(kSettings); ++i) {
    const std::string marker = kSettings[i].first;
    EXPECT_EQ(marker, admin::UpgradeSteps()[i].marker);
    std::vector<std::string> rows;
    // Split turns an empty text into one empty piece, which would count as a setting and add a
    // blank row to the expected list; steps without settings skip it.
    if (*kSettings[i].second) rows = Split(kSettings[i].second, "|");
    settings += rows.size();
    // The marker goes in on exactly one side of the settings, here or after the insert below,
    // according to MarkerFirst.
    if (MarkerFirst(marker)) want.push_back(marker + "=YES");
    want.insert(want.end(), rows.begin(), rows.end());
    if (!MarkerFirst(marker)) want.push_back(marker + "=YES");
  }
  // Checks the table above rather than the database: V20 brings 41 rows, and all steps together
  // 119. A setting dropped from kSettings, or a value containing the "|" separator, changes the
  // sum.
  EXPECT_EQ(settings, 119u);
  // These four rows follow the last step's marker. The value of rptFile is a single blank, not an
  // empty text.
  for (const char* extra : {"wbDH=14", "mpAhead=1", "rptHeader=0", "rptFile= "})
    want.push_back(extra);
  // The expected list begins with the V20 marker, so the host's eKeys must hold no rows of its own
  // before the upgrade.
  EXPECT_EQ(s.Keys(), want);
}

// Checks the seeded rows of Reports, tRoutineHdr and Dash. None of the list queries has an ORDER
// BY, so the order in which the rows were inserted is compared as well.
TEST(AdminUpgradeRows, ReportsCategoriesAndDashboardSlots) {
  HostSite s;
  admin::UpgradeDatabases(s.p());
  std::vector<std::string> reports;
  for (const Row& r : s.Rows(kQTasks, "SELECT MinAccess, RepTitle FROM Reports"))
    reports.push_back(r[0] + " " + r[1]);
  // Twenty reports, each as its MinAccess value, a blank and its title: eight with 0, seven with
  // 2, then five with 0.
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "0 TOTAL MATERIAL COSTS BY ITEM",
                         "0 TOTAL MATERIAL COSTS BY CONTRACTOR",
                         "0 TOTAL LABOR COSTS BY ITEM",
                         "0 TOTAL LABOR COST BY CONTRACTOR",
                         "0 OUTSTANDING JOBS BY CONTRACTOR",
                         "0 OPEN WORK ORDER DUE DATE",
                         "0 OPEN WORK ORDER COUNT - BY ITEM",
                         "0 OPEN WORK ORDER - BY ITEM",
                         "2 TOTAL COSTS BY ITEM",
                         "2 TOTAL COSTS - FOR A SELECTED ITEM",
                         "2 TOTAL COSTS - FOR A SELECTED ITEM AND SELECTED DATE RANGE",
                         "2 TOTAL COSTS BY COST CENTER (CONTRACTED)",
                         "2 TOTAL COSTS BY COST CENTER (CONTRACTED) BY SELECTED DATE RANGE",
                         "2 TOTAL COSTS BY COST CENTER (IN-HOUSE)",
                         "2 TOTAL COSTS BY COST CENTER (IN-HOUSE) BY SELECTED DATE RANGE",
                         "0 OPEN METER-BASED WORK ORDERS",
                         "0 TOTAL QUANTITY CONSUMED BY SELECTED INVENTORY ITEM",
                         "0 OPEN & CLOSED WORK ORDERS FOR A SELECTED ITEM",
                         "0 ACTIVE TIMESPAN LISTING",
                         "0 TIMESPAN HISTORY FOR CLOSED WORK ORDERS",
                     }));
  // The texts are stored as written: double quotes, doubled blanks and plain
  // apostrophes alike.
  EXPECT_EQ(s.First(kQTasks,
                    "SELECT RepSQL FROM Reports WHERE RepTitle = "
                    "'TOTAL LABOR COST BY CONTRACTOR'"),
            Row{"SELECT CONTRACTOR,  FORMAT(SUM(VAL(RATEHR) * VAL(CMPMIN/60)), \"0.00\") AS "
                "[TOTAL LABOR COST] FROM WOC WHERE RESP = \"1\" GROUP BY CONTRACTOR ORDER BY "
                "SUM(VAL(RATEHR) * VAL(CMPMIN/60)) DESC;"});
  // The placeholders _&QTASK_, _&QHIST_ and {SELITEM} must reach the table unreplaced; the upgrade
  // stores them as plain text.
  EXPECT_EQ(s.First(kQTasks,
                    "SELECT RepSQL FROM Reports WHERE RepTitle = "
                    "'OPEN & CLOSED WORK ORDERS FOR A SELECTED ITEM'"),
            Row{"(SELECT WONUM, ROUTITEM, TASKDESC, '-' AS [CLOSEDATE], 'OPEN' AS [STATUS] FROM "
                "_&QTASK_.OPENWO WHERE ROUTITEM = '{SELITEM}') UNION ALL (SELECT WONUM, ROUTITEM, "
                "TASKDESC, CLOSEDATE, 'CLOSED' AS [STATUS] FROM _&QHIST_.WOC WHERE ROUTITEM = "
                "'{SELITEM}')"});

  // The headers are empty texts, not Null, which Rows would show as "<null>". All four start with
  // rEnabled at 0.
  EXPECT_EQ(s.Rows(kQTasks, "SELECT rHdrType, rHeader, rEnabled FROM tRoutineHdr"),
            (std::vector<Row>{{"1", "", "0"}, {"2", "", "0"}, {"3", "", "0"}, {"4", "", "0"}}));
  std::vector<Row> dash;
  // Slot numbers are text without padding, "1" to "12", and all slots start inactive with empty
  // texts.
  for (int slot = 1; slot <= 12; ++slot) dash.push_back({std::to_string(slot), "", "", "", "0"});
  EXPECT_EQ(
      s.Rows(kQTasks, "SELECT dm_indno, dm_base, dm_subtitle, dm_filter, dm_active FROM Dash"),
      dash);
}

// Rows that exist before the upgrade get the values the steps fill in; the
// fields a step leaves unfilled stay Null.
TEST(AdminUpgradeRows, ExistingRowsAreFilled) {
  // Inserts rows that name few columns before the upgrade, then reads the added columns back. The
  // inserts must come first, because the fills act on rows that are present when the steps run.
  HostSite s;
  s.Execute(kQTasks, "INSERT INTO OpenWO (WONum) VALUES ('000001')");
  s.Execute(kQTasks, "INSERT INTO Parts (TaskNum, Part) VALUES ('000001', 'P1')");
  s.Execute(kQTasks, "INSERT INTO WOParts (WONum, Part) VALUES ('000001', 'P1')");
  s.Execute(kQTasks, "INSERT INTO qTasks (TaskNum) VALUES ('000001')");
  // Three meter cases for metPoint: 5 against 3 ends as "1", while 4 against 4 and 4 against a
  // missing metLast both stay Null.
  s.Execute(kQTasks, "INSERT INTO rTasks (RoutNum, metCurr, metLast) VALUES ('000001', '5', '3')");
  s.Execute(kQTasks, "INSERT INTO rTasks (RoutNum, metCurr, metLast) VALUES ('000002', '4', '4')");
  s.Execute(kQTasks, "INSERT INTO rTasks (RoutNum, metCurr) VALUES ('000003', '4')");
  // A priority beyond the four the host brings. It gets DaysOut 0 like the others, but its
  // KeyClass stays Null.
  s.Execute(kQTasks, "INSERT INTO tPrior (tPrior) VALUES ('(5) SOMEDAY')");
  s.Execute(kQWoc, "INSERT INTO WOC (WONum) VALUES ('000002')");
  s.Execute(kQWoc, "INSERT INTO cParts (WONum, Part) VALUES ('000002', 'P1')");
  // Covers both spellings of an extension, mixed case, and two that must not match. "b.DOCX" ends
  // as 8 like "a.doc", while "g.PdFx" keeps its 1 because a name that merely starts like pdf is no
  // pdf.
  const char* paths[] = {"a.doc", "b.DOCX", "c.xls", "d.Xlsx", "e.pdf", "f.txt", "g.PdFx"};
  for (const char* path : paths) {
    // AttachPic starts as '1' everywhere, so a 1 after the upgrade means the row was left alone.
    // One values list serves all three tables; just the key column differs, TaskNum in Attach and
    // WONum in the other two.
    const std::string values = std::string("('000001', '") + path + "', '1')";
    s.Execute(kQTasks, "INSERT INTO Attach (TaskNum, AttachPath, AttachPic) VALUES " + values);
    s.Execute(kQTasks, "INSERT INTO WOAttach (WONum, AttachPath, AttachPic) VALUES " + values);
    s.Execute(kQWoc, "INSERT INTO cAttach (WONum, AttachPath, AttachPic) VALUES " + values);
  }

  admin::UpgradeDatabases(s.p());

  // The text Rows gives for Null, which keeps an unfilled field apart from one filled with an
  // empty text.
  const std::string null = "<null>";
  struct Case {
    const char* file;
    const char* sql;
    std::vector<Row> want;
  };
  // Similar columns do not always get the same fill: NWOProj stays Null in OpenWO but becomes "0"
  // in WOC. Within each row the values follow the column order of the SELECT.
  const Case cases[] = {
      {kQTasks, "SELECT Inventoried FROM Parts", {{"1"}}},
      {kQTasks, "SELECT Inventoried FROM WOParts", {{"1"}}},
      {kQWoc, "SELECT Inventoried FROM cParts", {{"1"}}},
      {kQTasks,
       "SELECT RVariable, ReqApproval, Downtime, TaxOpt, TaxMisc, rCat1, rCat2, rCat3, rCat4, "
       "RtOR, wStat, wUser, wDate, FailCode, RCFACode, ScheduleDate, TSActive, MeterPost, "
       "WorkList, NWOProj FROM OpenWO",
       {{"0", "0", "0", "3",  "1",  "",   "",  "",   "",   "0",
         "",  "",  "",  null, null, null, "N", null, null, null}}},
      {kQWoc,
       "SELECT RVariable, ReqApproval, Downtime, TaxOpt, TaxMisc, rCat1, rCat2, rCat3, rCat4, "
       "RtOR, FailCode, RCFACode, ScheduleDate, MeterPost, NWOProj FROM WOC",
       {{"0", "0", "0", "3", "1", "", "", "", "", "0", null, null, null, null, "0"}}},
      {kQTasks, "SELECT TaxOpt, TaxMisc, MultiItem FROM qTasks", {{"3", "1", "N"}}},
      {kQTasks,
       "SELECT RoutNum, CascRoutine, RVariable, EnableOR, ORResp, ORTaxMisc, rCat1, rCat4, "
       "metPoint, LastMeterDate, Phantom, RProj, LastCount FROM rTasks ORDER BY RoutNum",
       {{"000001", null, "0", "0", null, null, "", "", "1", "", "N", "0", null},
        {"000002", null, "0", "0", null, null, "", "", null, "", "N", "0", null},
        {"000003", null, "0", "0", null, null, "", "", null, "", "N", "0", null}}},
      {kQTasks,
       "SELECT tPrior, KeyClass, DaysOut FROM tPrior ORDER BY tPrior",
       {{"(1) EMERGENCY", "1", "0"},
        {"(2) HIGH", "2", "0"},
        {"(3) NORMAL", "3", "0"},
        {"(4) LOW", "4", "0"},
        {"(5) SOMEDAY", null, "0"}}},
      {kQTasks,
       "SELECT AttachPath, AttachPic FROM Attach",
       {{"a.doc", "8"},
        {"b.DOCX", "8"},
        {"c.xls", "7"},
        {"d.Xlsx", "7"},
        {"e.pdf", "6"},
        {"f.txt", "1"},
        {"g.PdFx", "1"}}},
  };
  // The query text is added to a failure message, since all cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(s.Rows(c.file, c.sql), c.want) << c.sql;
  // The last case above has already pinned Attach to literal values, so comparing with it is
  // enough. It relies on the three tables having received the paths in the same order.
  EXPECT_EQ(s.Rows(kQTasks, "SELECT AttachPic FROM WOAttach"),
            s.Rows(kQTasks, "SELECT AttachPic FROM Attach"));
  EXPECT_EQ(s.Rows(kQWoc, "SELECT AttachPic FROM cAttach"),
            s.Rows(kQTasks, "SELECT AttachPic FROM Attach"));
}

}  // namespace
