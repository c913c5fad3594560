// The tables' columns, and the insert that binds the fields a row sets.
#include "support/rows.h"

#include <stdexcept>
#include <string>

#include "jet/recordset.h"

namespace test {

namespace {

// Maps a file tag to its path on the given site, without checking that the file exists. The site
// names three of the files itself; the others are a folder and a fixed file name. The inventory
// path is also spelled out in reservations.h, and the users' and add-ins' paths in lookup_site.h,
// so a changed file name must change there as well.
std::filesystem::path FileOf(const Site& site, DbFile file) {
  switch (file) {
    case DbFile::QTasks:
      return site.qtasks();
    case DbFile::QWoc:
      return site.qwoc();
    case DbFile::QMParm:
      return site.qmparm();
    case DbFile::Users:
      return site.userDbFolder() / "q_udat.mdb";
    case DbFile::Sites:
      return site.siteDbFolder() / "q_sdat.mdb";
    case DbFile::Equipment:
      return site.addInDataFolder("Equipment") / "qEInfo.mdb";
    case DbFile::Inventory:
      return site.addInDataFolder("Inventory") / "qInvm.mdb";
    case DbFile::Contacts:
      return site.addInDataFolder("Contacts") / "qMatrix.mdb";
  }
  // The switch has no default, so a compiler that warns about missing cases can point out a new
  // DbFile value. A value without a case ends here instead of running off the end of the function.
  throw std::logic_error("no such file");
}

}  // namespace

// Builds one INSERT from the fields that are set and binds their values as parameters, so a quote
// in a value such as O'NEIL needs no escaping. With WONum and Part set for WOParts it runs INSERT
// INTO WOParts ([WONum], [Part]) VALUES (?, ?). The table name goes in bare, so it must be one
// that can stand without brackets.
void AddRow(const Site& site, DbFile file, const char* table, const RowFields& fields) {
  std::string names, marks;
  jet::Params params;
  for (const RowField& c : fields) {
    // An unset field is left out of the statement, not written as Null, so its column takes the
    // table's own default.
    if (!c.cell) continue;
    // The brackets allow a column name that SQL reserves, such as Desc in qItems.
    names += (names.empty() ? "[" : ", [") + std::string(c.name) + "]";
    marks += marks.empty() ? "?" : ", ?";
    // Pushed in the same pass as the name and the mark, so the value at each position belongs to
    // the column at that position.
    params.push_back(*c.cell);
  }
  // With no field set, both lists would be empty, which SQLite does not accept as an INSERT; this
  // error names the table instead.
  if (params.empty()) throw std::logic_error(std::string("a row of ") + table + " sets no field");
  Exec(FileOf(site, file),
       "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + marks + ")", params);
}

// Pairs each column name with the member that holds its value, as the other Fields methods do for
// their tables. The order only sets the order of columns in the INSERT, since a value travels with
// its name. The names are plain text that the compiler cannot check against the table, and a
// misspelled one stays unnoticed until a test sets that field. ReservationFaults takes an order as
// open when its WONum is in this table.
RowFields OpenWO::Fields() const {
  return {{"WONum", WONum},
          {"DueOn", DueOn},
          {"RoutNum", RoutNum},
          {"RoutType", RoutType},
          {"RoutItem", RoutItem},
          {"WOGenDate", WOGenDate},
          {"PerComp", PerComp},
          {"TaskNum", TaskNum},
          {"TaskDesc", TaskDesc},
          {"TaskType", TaskType},
          {"Project", Project},
          {"Priority", Priority},
          {"EstTime", EstTime},
          {"TaskNotes", TaskNotes},
          {"TaskStatus", TaskStatus},
          {"Resp", Resp},
          {"Class", Class},
          {"AssignTo", AssignTo},
          {"IHCostC", IHCostC},
          {"StaffQty", StaffQty},
          {"IHTax", IHTax},
          {"Contractor", Contractor},
          {"RateHR", RateHR},
          {"ConCostC", ConCostC},
          {"ConTax", ConTax},
          {"WorkInst", WorkInst},
          {"FreqType", FreqType},
          {"FreqAmount", FreqAmount},
          {"MeterUnit", MeterUnit},
          {"SuspendWO", SuspendWO},
          {"SuspendStart", SuspendStart},
          {"SuspendEnd", SuspendEnd},
          {"SafetyInst", SafetyInst},
          {"AuditTrail", AuditTrail},
          {"ReqBy", ReqBy},
          {"ReqExt", ReqExt},
          {"CmpMin", CmpMin},
          {"RVariable", RVariable},
          {"ReqApproval", ReqApproval},
          {"Downtime", Downtime},
          {"TaxOpt", TaxOpt},
          {"TaxMisc", TaxMisc},
          {"rCat1", rCat1},
          {"rCat2", rCat2},
          {"rCat3", rCat3},
          {"rCat4", rCat4},
          {"RtOR", RtOR},
          {"wStat", wStat},
          {"wUser", wUser},
          {"wDate", wDate},
          {"FailCode", FailCode},
          {"RCFACode", RCFACode},
          {"ScheduleDate", ScheduleDate},
          {"TSActive", TSActive},
          {"MeterPost", MeterPost},
          {"WorkList", WorkList},
          {"NWOProj", NWOProj}};
}

// ReservationFaults counts only lines whose Inventoried is 1, and adds up the PartQty of lines
// with the same order and part: two lines of 2 and 3 ask for 5.
RowFields WOParts::Fields() const {
  return {{"WONum", WONum},
          {"TaskNum", TaskNum},
          {"Part", Part},
          {"PartQty", PartQty},
          {"PartCost", PartCost},
          {"Downtime", Downtime},
          {"Inventoried", Inventoried}};
}

RowFields WOAttach::Fields() const {
  return {{"WONum", WONum},
          {"TaskNum", TaskNum},
          {"AttachTitle", AttachTitle},
          {"AttachPath", AttachPath},
          {"AttachPic", AttachPic}};
}

// The last three columns carry the mi prefix, as in oMultiItem, although the rest of the table
// does not use it.
RowFields Ind_Audit::Fields() const {
  return {{"WONum", WONum},           {"AccountID", AccountID}, {"LogDate", LogDate},
          {"CmpMin", CmpMin},         {"Downtime", Downtime},   {"AuditTrail", AuditTrail},
          {"TimeMark", TimeMark},     {"TimeSpan", TimeSpan},   {"miRoutItem", miRoutItem},
          {"miRoutType", miRoutType}, {"miResp", miResp}};
}

// The columns of rMultiItem with miWONum in front, so a column added to one may be needed in the
// other.
RowFields oMultiItem::Fields() const {
  return {{"miWONum", miWONum},           {"miRoutNum", miRoutNum}, {"miRoutType", miRoutType},
          {"miRoutItem", miRoutItem},     {"miResp", miResp},       {"miClass", miClass},
          {"miAssignTo", miAssignTo},     {"miIHCostC", miIHCostC}, {"miStaffQty", miStaffQty},
          {"miContractor", miContractor}, {"miRateHR", miRateHR},   {"miConCostC", miConCostC},
          {"miEstTime", miEstTime}};
}

// The columns from TaskNum to SafetyInst are the same run as in OpenWO, so a test that needs a
// task and its order to agree must set the values in both rows.
RowFields qTasks::Fields() const {
  return {{"TaskNum", TaskNum},       {"TaskDesc", TaskDesc},     {"TaskType", TaskType},
          {"Project", Project},       {"Priority", Priority},     {"EstTime", EstTime},
          {"TaskNotes", TaskNotes},   {"TaskStatus", TaskStatus}, {"Resp", Resp},
          {"Class", Class},           {"AssignTo", AssignTo},     {"IHCostC", IHCostC},
          {"StaffQty", StaffQty},     {"IHTax", IHTax},           {"Contractor", Contractor},
          {"RateHR", RateHR},         {"ConCostC", ConCostC},     {"ConTax", ConTax},
          {"WorkInst", WorkInst},     {"FreqType", FreqType},     {"FreqAmount", FreqAmount},
          {"MeterUnit", MeterUnit},   {"SuspendWO", SuspendWO},   {"SuspendStart", SuspendStart},
          {"SuspendEnd", SuspendEnd}, {"SafetyInst", SafetyInst}, {"UpdatedOn", UpdatedOn},
          {"UpdatedBy", UpdatedBy},   {"TaxOpt", TaxOpt},         {"TaxMisc", TaxMisc},
          {"MultiItem", MultiItem}};
}

// The columns from ORResp to ORTaxMisc repeat names of qTasks with OR in front. EnableOR is a
// field of its own: setting an OR value here does not set it.
RowFields rTasks::Fields() const {
  return {{"RoutNum", RoutNum},
          {"RoutType", RoutType},
          {"RoutItem", RoutItem},
          {"RoutStart", RoutStart},
          {"AutoGen", AutoGen},
          {"RoutSuspend", RoutSuspend},
          {"metCurr", metCurr},
          {"metLast", metLast},
          {"metRollover", metRollover},
          {"metRollStart", metRollStart},
          {"metType", metType},
          {"TaskNum", TaskNum},
          {"RoutedOn", RoutedOn},
          {"RoutedBy", RoutedBy},
          {"TimesGen", TimesGen},
          {"CascRoutine", CascRoutine},
          {"RVariable", RVariable},
          {"EnableOR", EnableOR},
          {"ORResp", ORResp},
          {"ORClass", ORClass},
          {"ORAssignTo", ORAssignTo},
          {"ORIHCostC", ORIHCostC},
          {"ORStaffQty", ORStaffQty},
          {"ORIHTax", ORIHTax},
          {"ORContractor", ORContractor},
          {"ORRateHR", ORRateHR},
          {"ORConCostC", ORConCostC},
          {"ORConTax", ORConTax},
          {"ORTaxOpt", ORTaxOpt},
          {"ORTaxMisc", ORTaxMisc},
          {"rCat1", rCat1},
          {"rCat2", rCat2},
          {"rCat3", rCat3},
          {"rCat4", rCat4},
          {"metPoint", metPoint},
          {"LastMeterDate", LastMeterDate},
          {"Phantom", Phantom},
          {"RProj", RProj},
          {"LastCount", LastCount}};
}

RowFields rMultiItem::Fields() const {
  return {{"miRoutNum", miRoutNum}, {"miRoutType", miRoutType}, {"miRoutItem", miRoutItem},
          {"miResp", miResp},       {"miClass", miClass},       {"miAssignTo", miAssignTo},
          {"miIHCostC", miIHCostC}, {"miStaffQty", miStaffQty}, {"miContractor", miContractor},
          {"miRateHR", miRateHR},   {"miConCostC", miConCostC}, {"miEstTime", miEstTime}};
}

// Unlike WOParts, a row here has no WONum and no Downtime; it is tied to a task number alone.
RowFields Parts::Fields() const {
  return {{"TaskNum", TaskNum},
          {"Part", Part},
          {"PartQty", PartQty},
          {"PartCost", PartCost},
          {"Inventoried", Inventoried}};
}

RowFields Attach::Fields() const {
  return {{"TaskNum", TaskNum},
          {"AttachTitle", AttachTitle},
          {"AttachPath", AttachPath},
          {"AttachPic", AttachPic}};
}

// TaskNum and AssocTask are separate fields, and neither is filled from the other.
RowFields BypassOC::Fields() const {
  return {
      {"TaskNum", TaskNum}, {"BypCount", BypCount}, {"AssocTask", AssocTask}, {"Message", Message}};
}

// With a single column, a row that leaves it unset makes AddRow throw; the other tables of one
// column behave the same.
RowFields MetTypes::Fields() const {
  return {{"MeterType", MeterType}};
}

// The first member has the name of its type, which C++ allows only while the type declares no
// constructor. PrefVar and RCFAReq depend on the same rule.
RowFields tPrior::Fields() const {
  return {{"tPrior", tPrior}, {"KeyClass", KeyClass}, {"DaysOut", DaysOut}};
}

// One row holds one name and its value, so each further setting needs a row of its own.
RowFields PrefVar::Fields() const {
  return {{"PrefVar", PrefVar}, {"PrefVal", PrefVal}};
}

RowFields NotifyRules::Fields() const {
  return {{"Account", Account}, {"Rule", Rule}};
}

RowFields RRNotify::Fields() const {
  return {{"WONum", WONum}};
}

RowFields OverrideListing::Fields() const {
  return {{"UserName", UserName}};
}

RowFields tTypeApprv::Fields() const {
  return {{"TaskTypeApprv", TaskTypeApprv}};
}

RowFields tType::Fields() const {
  return {{"TaskType", TaskType}};
}

// The type column is spelled TType here, but TaskType in tType, qTasks and OpenWO.
RowFields RCFAReq::Fields() const {
  return {{"TType", TType}, {"RCFAReq", RCFAReq}};
}

RowFields WOApprovers::Fields() const {
  return {{"UserName", UserName}};
}

// Shares most columns with OpenWO. It adds CloseType, CloseDate, ClosedBy, ClassWage and IndWage,
// and has no wStat, wUser, wDate, TSActive or WorkList. ClassWage here is the member, which hides
// the row type of that name inside this method.
RowFields WOC::Fields() const {
  return {{"WONum", WONum},
          {"DueOn", DueOn},
          {"RoutNum", RoutNum},
          {"RoutType", RoutType},
          {"RoutItem", RoutItem},
          {"WOGenDate", WOGenDate},
          {"PerComp", PerComp},
          {"TaskNum", TaskNum},
          {"TaskDesc", TaskDesc},
          {"TaskType", TaskType},
          {"Project", Project},
          {"Priority", Priority},
          {"EstTime", EstTime},
          {"TaskNotes", TaskNotes},
          {"TaskStatus", TaskStatus},
          {"Resp", Resp},
          {"Class", Class},
          {"AssignTo", AssignTo},
          {"IHCostC", IHCostC},
          {"StaffQty", StaffQty},
          {"IHTax", IHTax},
          {"Contractor", Contractor},
          {"RateHR", RateHR},
          {"ConCostC", ConCostC},
          {"ConTax", ConTax},
          {"WorkInst", WorkInst},
          {"FreqType", FreqType},
          {"FreqAmount", FreqAmount},
          {"MeterUnit", MeterUnit},
          {"SuspendWO", SuspendWO},
          {"SuspendStart", SuspendStart},
          {"SuspendEnd", SuspendEnd},
          {"SafetyInst", SafetyInst},
          {"AuditTrail", AuditTrail},
          {"ReqBy", ReqBy},
          {"ReqExt", ReqExt},
          {"CmpMin", CmpMin},
          {"CloseType", CloseType},
          {"CloseDate", CloseDate},
          {"ClosedBy", ClosedBy},
          {"ClassWage", ClassWage},
          {"IndWage", IndWage},
          {"RVariable", RVariable},
          {"ReqApproval", ReqApproval},
          {"Downtime", Downtime},
          {"TaxOpt", TaxOpt},
          {"TaxMisc", TaxMisc},
          {"rCat1", rCat1},
          {"rCat2", rCat2},
          {"rCat3", rCat3},
          {"rCat4", rCat4},
          {"RtOR", RtOR},
          {"FailCode", FailCode},
          {"RCFACode", RCFACode},
          {"ScheduleDate", ScheduleDate},
          {"MeterPost", MeterPost},
          {"NWOProj", NWOProj}};
}

// The columns of WOParts without Downtime.
RowFields cParts::Fields() const {
  return {{"WONum", WONum},     {"TaskNum", TaskNum},   {"Part", Part},
          {"PartQty", PartQty}, {"PartCost", PartCost}, {"Inventoried", Inventoried}};
}

RowFields cAttach::Fields() const {
  return {{"WONum", WONum},
          {"TaskNum", TaskNum},
          {"AttachTitle", AttachTitle},
          {"AttachPath", AttachPath},
          {"AttachPic", AttachPic}};
}

// The same columns as Ind_Audit; a change to a shared column has to be made in both lists.
RowFields cAudit::Fields() const {
  return {{"WONum", WONum},           {"AccountID", AccountID}, {"LogDate", LogDate},
          {"CmpMin", CmpMin},         {"Downtime", Downtime},   {"AuditTrail", AuditTrail},
          {"TimeMark", TimeMark},     {"TimeSpan", TimeSpan},   {"miRoutItem", miRoutItem},
          {"miRoutType", miRoutType}, {"miResp", miResp}};
}

RowFields ClassWage::Fields() const {
  return {{"ClassName", ClassName}, {"AvgWage", AvgWage}};
}

RowFields eKeys::Fields() const {
  return {{"Variable", Variable}, {"Value", Value}};
}

RowFields EMPS::Fields() const {
  return {{"EmpNo", EmpNo}, {"EmpName", EmpName}, {"WorkPhone", WorkPhone},
          {"Rate", Rate},   {"EMail", EMail},     {"EmpClass", EmpClass},
          {"Role", Role}};
}

// Role is a column here and in EMPS too, and setting one leaves the other unset.
RowFields usites::Fields() const {
  return {{"EmpNo", EmpNo}, {"SiteID", SiteID}, {"Role", Role}};
}

RowFields uClass::Fields() const {
  return {{"Class", Class}};
}

// A row holds one class, so an employee number with two classes takes two rows.
RowFields uMultiClass::Fields() const {
  return {{"EmpNo", EmpNo}, {"Class", Class}};
}

RowFields qSites::Fields() const {
  return {{"SiteID", SiteID}, {"SiteName", SiteName}};
}

// Image and ParentItem are the columns without the e_ prefix.
RowFields Equip::Fields() const {
  return {{"e_ID", e_ID},
          {"e_Desc", e_Desc},
          {"e_DateRetired", e_DateRetired},
          {"e_Status", e_Status},
          {"Image", Image},
          {"e_Bldg", e_Bldg},
          {"e_Floor", e_Floor},
          {"e_Line", e_Line},
          {"e_Location", e_Location},
          {"e_Serial", e_Serial},
          {"ParentItem", ParentItem},
          {"e_CostCenter", e_CostCenter},
          {"e_WidthUnit", e_WidthUnit},
          {"e_HeightUnit", e_HeightUnit},
          {"e_DepthUnit", e_DepthUnit},
          {"e_WeightUnit", e_WeightUnit}};
}

// ReservationFaults reports a part as asked for but not held only if its Item has a row here; a
// row in Inventory alone is not enough.
RowFields qItems::Fields() const {
  return {{"Item", Item},
          {"Desc", Desc},
          {"Cost", Cost},
          {"Currency", Currency},
          {"ImagePath", ImagePath},
          {"ItemType", ItemType},
          {"UnitofMeasure", UnitofMeasure},
          {"StockMeth", StockMeth},
          {"Expires", Expires},
          {"Active", Active},
          {"CostCenter", CostCenter}};
}

// ReservationFaults adds up QtyOnHand over the rows of an item, whatever the warehouse or
// location: rows of 3 and 4 make 7 on hand. An item with no row counts as 0.
RowFields Inventory::Fields() const {
  return {
      {"Item", Item}, {"Warehouse", Warehouse}, {"StockLoc", StockLoc}, {"QtyOnHand", QtyOnHand}};
}

// Some names here have underscores and others do not, and each must be spelled as the table has
// it.
RowFields Listing::Fields() const {
  return {{"Company_Name", Company_Name},
          {"Logo_Path", Logo_Path},
          {"Address1", Address1},
          {"Address2", Address2},
          {"City", City},
          {"State", State},
          {"ZipCode", ZipCode},
          {"Telephone", Telephone},
          {"EMail", EMail},
          {"vendor_number", vendor_number}};
}

}  // namespace test
