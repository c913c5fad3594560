// Rows of the host's tables for test sites, filled by name:
//
//   Add(site, OpenWO{.WONum = "000041", .Priority = "1", .wStat = "H"});
//
// One aggregate per table, its fields the table's columns in their stored
// order (designated initialisers follow that order). A row binds only the
// fields it sets; the others keep the column's default (Null).
#pragma once

#include <optional>
#include <vector>

#include "support/site.h"
#include "vb/variant.h"

namespace test {

// A field a row may set.
using Cell = std::optional<vb::Variant>;

// A field of a row by its column's name.
struct RowField {
  // Not owned here, so the text has to outlive the RowField, as a string literal does.
  const char* name;
  // Refers to a cell inside the row object instead of copying it, so a RowFields list is valid
  // only while the row it came from lives. The reference also makes RowField non-assignable: a
  // list can be built up, but its entries cannot be sorted or overwritten in place.
  const Cell& cell;
};
using RowFields = std::vector<RowField>;

// The site file a table lives in.
enum class DbFile { QTasks, QWoc, QMParm, Users, Sites, Equipment, Inventory, Contacts };

// Inserts one row into a table of the site's file.
void AddRow(const Site& site, DbFile file, const char* table, const RowFields& fields);

// Works for a type that has kFile, kTable and Fields(), so a new table needs its own struct but no
// change here. Add(site, MetTypes{.MeterType = "Hours"}) becomes AddRow(site, DbFile::QTasks,
// "MetTypes", fields).
template <class Row>
void Add(const Site& site, const Row& row) {
  // Even a row written in the call itself lives until AddRow returns, which keeps the cell
  // references in the list valid.
  AddRow(site, Row::kFile, Row::kTable, row.Fields());
}

// --- QTASKS.MDB ---

struct OpenWO {
  // Static members take no part in aggregate initialisation, so the table's name and file can
  // stand beside the cells without taking a place in the initialiser list.
  static constexpr const char* kTable = "OpenWO";
  static constexpr DbFile kFile = DbFile::QTasks;
  // Each cell starts as an empty optional, which differs from a cell set to Null: the first is
  // unset, the second holds a value. Declaring a constructor would stop the struct being an
  // aggregate and break the designated initialisers.
  Cell WONum{}, DueOn{}, RoutNum{}, RoutType{}, RoutItem{}, WOGenDate{}, PerComp{}, TaskNum{},
      TaskDesc{}, TaskType{}, Project{}, Priority{}, EstTime{}, TaskNotes{}, TaskStatus{}, Resp{},
      Class{}, AssignTo{}, IHCostC{}, StaffQty{}, IHTax{}, Contractor{}, RateHR{}, ConCostC{},
      ConTax{}, WorkInst{}, FreqType{}, FreqAmount{}, MeterUnit{}, SuspendWO{}, SuspendStart{},
      SuspendEnd{}, SafetyInst{}, AuditTrail{}, ReqBy{}, ReqExt{}, CmpMin{}, RVariable{},
      ReqApproval{}, Downtime{}, TaxOpt{}, TaxMisc{}, rCat1{}, rCat2{}, rCat3{}, rCat4{}, RtOR{},
      wStat{}, wUser{}, wDate{}, FailCode{}, RCFACode{}, ScheduleDate{}, TSActive{}, MeterPost{},
      WorkList{}, NWOProj{};
  // Add passes on only what this returns, so a column added to the cells must be listed here too,
  // or its value never reaches the insert.
  RowFields Fields() const;
};

// A row holds one part, so an order with several parts takes several rows with the same WONum.
struct WOParts {
  static constexpr const char* kTable = "WOParts";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell WONum{}, TaskNum{}, Part{}, PartQty{}, PartCost{}, Downtime{}, Inventoried{};
  RowFields Fields() const;
};

struct WOAttach {
  static constexpr const char* kTable = "WOAttach";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell WONum{}, TaskNum{}, AttachTitle{}, AttachPath{}, AttachPic{};
  RowFields Fields() const;
};

struct Ind_Audit {
  static constexpr const char* kTable = "Ind_Audit";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell WONum{}, AccountID{}, LogDate{}, CmpMin{}, Downtime{}, AuditTrail{}, TimeMark{}, TimeSpan{},
      miRoutItem{}, miRoutType{}, miResp{};
  RowFields Fields() const;
};

// Repeats the columns of rMultiItem in the same order, with miWONum in front.
struct oMultiItem {
  static constexpr const char* kTable = "oMultiItem";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell miWONum{}, miRoutNum{}, miRoutType{}, miRoutItem{}, miResp{}, miClass{}, miAssignTo{},
      miIHCostC{}, miStaffQty{}, miContractor{}, miRateHR{}, miConCostC{}, miEstTime{};
  RowFields Fields() const;
};

// From TaskNum to SafetyInst the cells match those of OpenWO in name and order; the columns after
// them differ.
struct qTasks {
  static constexpr const char* kTable = "qTasks";
  static constexpr DbFile kFile = DbFile::QTasks;
  // ExpectedTaskFills selects with MultiItem <> 'Y'. A comparison with Null is not true in SQL, so
  // a task added without MultiItem is passed over there; set it, to "N" for instance, when the
  // task should count.
  Cell TaskNum{}, TaskDesc{}, TaskType{}, Project{}, Priority{}, EstTime{}, TaskNotes{},
      TaskStatus{}, Resp{}, Class{}, AssignTo{}, IHCostC{}, StaffQty{}, IHTax{}, Contractor{},
      RateHR{}, ConCostC{}, ConTax{}, WorkInst{}, FreqType{}, FreqAmount{}, MeterUnit{},
      SuspendWO{}, SuspendStart{}, SuspendEnd{}, SafetyInst{}, UpdatedOn{}, UpdatedBy{}, TaxOpt{},
      TaxMisc{}, MultiItem{};
  RowFields Fields() const;
};

// ExpectedRoutineFills expects "0" in ORResp and ORTaxOpt where a row leaves them out. A row with
// metType or CascRoutine set falls under the RoutStart rule of SaveFillIns, which allows its start
// to become the current day.
struct rTasks {
  static constexpr const char* kTable = "rTasks";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell RoutNum{}, RoutType{}, RoutItem{}, RoutStart{}, AutoGen{}, RoutSuspend{}, metCurr{},
      metLast{}, metRollover{}, metRollStart{}, metType{}, TaskNum{}, RoutedOn{}, RoutedBy{},
      TimesGen{}, CascRoutine{}, RVariable{}, EnableOR{}, ORResp{}, ORClass{}, ORAssignTo{},
      ORIHCostC{}, ORStaffQty{}, ORIHTax{}, ORContractor{}, ORRateHR{}, ORConCostC{}, ORConTax{},
      ORTaxOpt{}, ORTaxMisc{}, rCat1{}, rCat2{}, rCat3{}, rCat4{}, metPoint{}, LastMeterDate{},
      Phantom{}, RProj{}, LastCount{};
  RowFields Fields() const;
};

struct rMultiItem {
  static constexpr const char* kTable = "rMultiItem";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell miRoutNum{}, miRoutType{}, miRoutItem{}, miResp{}, miClass{}, miAssignTo{}, miIHCostC{},
      miStaffQty{}, miContractor{}, miRateHR{}, miConCostC{}, miEstTime{};
  RowFields Fields() const;
};

// Tied to a task instead of an order: it lacks the WONum and Downtime that WOParts has.
struct Parts {
  static constexpr const char* kTable = "Parts";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell TaskNum{}, Part{}, PartQty{}, PartCost{}, Inventoried{};
  RowFields Fields() const;
};

struct Attach {
  static constexpr const char* kTable = "Attach";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell TaskNum{}, AttachTitle{}, AttachPath{}, AttachPic{};
  RowFields Fields() const;
};

struct BypassOC {
  static constexpr const char* kTable = "BypassOC";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell TaskNum{}, BypCount{}, AssocTask{}, Message{};
  RowFields Fields() const;
};

struct MetTypes {
  static constexpr const char* kTable = "MetTypes";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell MeterType{};
  RowFields Fields() const;
};

// The cell tPrior bears the struct's own name. C++ allows that only while the struct declares no
// constructor, and inside the struct the bare name then means the cell.
struct tPrior {
  static constexpr const char* kTable = "tPrior";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell tPrior{}, KeyClass{}, DaysOut{};
  RowFields Fields() const;
};

// One setting per row, its name in PrefVar and its value in PrefVal. The first cell shares the
// struct's name, so the rule given at tPrior holds here too.
struct PrefVar {
  static constexpr const char* kTable = "PrefVar";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell PrefVar{}, PrefVal{};
  RowFields Fields() const;
};

struct NotifyRules {
  static constexpr const char* kTable = "NotifyRules";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell Account{}, Rule{};
  RowFields Fields() const;
};

struct RRNotify {
  static constexpr const char* kTable = "RRNotify";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell WONum{};
  RowFields Fields() const;
};

struct OverrideListing {
  static constexpr const char* kTable = "OverrideListing";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell UserName{};
  RowFields Fields() const;
};

// The column is TaskTypeApprv here but TaskType in tType; a designator with the wrong one does not
// compile.
struct tTypeApprv {
  static constexpr const char* kTable = "tTypeApprv";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell TaskTypeApprv{};
  RowFields Fields() const;
};

struct tType {
  static constexpr const char* kTable = "tType";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell TaskType{};
  RowFields Fields() const;
};

// The task type's column is spelled TType in this table. The cell RCFAReq shares the struct's
// name, which again rules out a constructor.
struct RCFAReq {
  static constexpr const char* kTable = "RCFAReq";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell TType{}, RCFAReq{};
  RowFields Fields() const;
};

struct WOApprovers {
  static constexpr const char* kTable = "WOApprovers";
  static constexpr DbFile kFile = DbFile::QTasks;
  Cell UserName{};
  RowFields Fields() const;
};

// --- QWOC.MDB ---

struct WOC {
  static constexpr const char* kTable = "WOC";
  static constexpr DbFile kFile = DbFile::QWoc;
  // Compared with OpenWO, this drops wStat, wUser, wDate, TSActive and WorkList and puts
  // CloseType, CloseDate, ClosedBy, ClassWage and IndWage after CmpMin. An OpenWO initialiser that
  // sets a dropped cell cannot be reused by changing the type's name.
  Cell WONum{}, DueOn{}, RoutNum{}, RoutType{}, RoutItem{}, WOGenDate{}, PerComp{}, TaskNum{},
      TaskDesc{}, TaskType{}, Project{}, Priority{}, EstTime{}, TaskNotes{}, TaskStatus{}, Resp{},
      Class{}, AssignTo{}, IHCostC{}, StaffQty{}, IHTax{}, Contractor{}, RateHR{}, ConCostC{},
      ConTax{}, WorkInst{}, FreqType{}, FreqAmount{}, MeterUnit{}, SuspendWO{}, SuspendStart{},
      SuspendEnd{}, SafetyInst{}, AuditTrail{}, ReqBy{}, ReqExt{}, CmpMin{}, CloseType{},
      CloseDate{}, ClosedBy{}, ClassWage{}, IndWage{}, RVariable{}, ReqApproval{}, Downtime{},
      TaxOpt{}, TaxMisc{}, rCat1{}, rCat2{}, rCat3{}, rCat4{}, RtOR{}, FailCode{}, RCFACode{},
      ScheduleDate{}, MeterPost{}, NWOProj{};
  RowFields Fields() const;
};

// Has the columns of WOParts except Downtime.
struct cParts {
  static constexpr const char* kTable = "cParts";
  static constexpr DbFile kFile = DbFile::QWoc;
  Cell WONum{}, TaskNum{}, Part{}, PartQty{}, PartCost{}, Inventoried{};
  RowFields Fields() const;
};

struct cAttach {
  static constexpr const char* kTable = "cAttach";
  static constexpr DbFile kFile = DbFile::QWoc;
  Cell WONum{}, TaskNum{}, AttachTitle{}, AttachPath{}, AttachPic{};
  RowFields Fields() const;
};

// Same columns in the same order as Ind_Audit; only the table's name and file differ.
struct cAudit {
  static constexpr const char* kTable = "cAudit";
  static constexpr DbFile kFile = DbFile::QWoc;
  Cell WONum{}, AccountID{}, LogDate{}, CmpMin{}, Downtime{}, AuditTrail{}, TimeMark{}, TimeSpan{},
      miRoutItem{}, miRoutType{}, miResp{};
  RowFields Fields() const;
};

// --- QMPARM.MDB ---

struct eKeys {
  static constexpr const char* kTable = "eKeys";
  static constexpr DbFile kFile = DbFile::QMParm;
  // One setting per row: Variable names it and Value holds it.
  Cell Variable{}, Value{};
  RowFields Fields() const;
};

// WOC has a cell named ClassWage as well; inside WOC that name means the cell, not this type.
struct ClassWage {
  static constexpr const char* kTable = "ClassWage";
  static constexpr DbFile kFile = DbFile::QMParm;
  Cell ClassName{}, AvgWage{};
  RowFields Fields() const;
};

// --- q_udat.mdb ---

struct EMPS {
  static constexpr const char* kTable = "EMPS";
  static constexpr DbFile kFile = DbFile::Users;
  // Role is a column both here and in usites, where it stands beside a SiteID. Setting one does
  // not set the other.
  Cell EmpNo{}, EmpName{}, WorkPhone{}, Rate{}, EMail{}, EmpClass{}, Role{};
  RowFields Fields() const;
};

struct usites {
  static constexpr const char* kTable = "usites";
  static constexpr DbFile kFile = DbFile::Users;
  Cell EmpNo{}, SiteID{}, Role{};
  RowFields Fields() const;
};

struct uClass {
  static constexpr const char* kTable = "uClass";
  static constexpr DbFile kFile = DbFile::Users;
  Cell Class{};
  RowFields Fields() const;
};

// A row pairs one EmpNo with one Class, so further classes take further rows.
struct uMultiClass {
  static constexpr const char* kTable = "uMultiClass";
  static constexpr DbFile kFile = DbFile::Users;
  Cell EmpNo{}, Class{};
  RowFields Fields() const;
};

// --- q_sdat.mdb ---

struct qSites {
  static constexpr const char* kTable = "qSites";
  static constexpr DbFile kFile = DbFile::Sites;
  Cell SiteID{}, SiteName{};
  RowFields Fields() const;
};

// --- qEInfo.mdb ---

struct Equip {
  static constexpr const char* kTable = "Equip";
  // Site gives its layout an equipment folder only when SiteOptions::addIns is on; the same goes
  // for the inventory and contact folders.
  static constexpr DbFile kFile = DbFile::Equipment;
  Cell e_ID{}, e_Desc{}, e_DateRetired{}, e_Status{}, Image{}, e_Bldg{}, e_Floor{}, e_Line{},
      e_Location{}, e_Serial{}, ParentItem{}, e_CostCenter{}, e_WidthUnit{}, e_HeightUnit{},
      e_DepthUnit{}, e_WeightUnit{};
  RowFields Fields() const;
};

// --- qInvm.mdb ---

struct qItems {
  static constexpr const char* kTable = "qItems";
  static constexpr DbFile kFile = DbFile::Inventory;
  Cell Item{}, Desc{}, Cost{}, Currency{}, ImagePath{}, ItemType{}, UnitofMeasure{}, StockMeth{},
      Expires{}, Active{}, CostCenter{};
  RowFields Fields() const;
};

// Quantities are kept apart from qItems: a row gives QtyOnHand for an Item at one Warehouse and
// StockLoc. The struct and DbFile::Inventory can share a name because the enum is scoped.
struct Inventory {
  static constexpr const char* kTable = "Inventory";
  static constexpr DbFile kFile = DbFile::Inventory;
  Cell Item{}, Warehouse{}, StockLoc{}, QtyOnHand{};
  RowFields Fields() const;
};

// --- qMatrix.mdb ---

struct Listing {
  static constexpr const char* kTable = "Listing";
  static constexpr DbFile kFile = DbFile::Contacts;
  // Cells carry the columns' own spelling, so underscores and capitals vary, as in Company_Name
  // and vendor_number.
  Cell Company_Name{}, Logo_Path{}, Address1{}, Address2{}, City{}, State{}, ZipCode{}, Telephone{},
      EMail{}, vendor_number{};
  RowFields Fields() const;
};

}  // namespace test
