// The routine record: one row of rTasks in QTASKS per routine, keyed by its
// routine number, and for a routine of a multi-item task one row of
// rMultiItem per associated item. While the routine window is open its
// associations are kept as AssocLine fields; its hidden list shows each as
// one line, the fields joined by the middle dot, which is never read back.
//
// Every column is text, codes and numbers included ("1"/"0" switches,
// "000123" numbers); Null reads as "".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/line_changes.h"
#include "core/row_changes.h"

namespace jet {
class Database;
class Recordset;
}  // namespace jet

namespace routines {

// One row of rTasks, its 39 columns in the order the routine save writes
// them.
struct RoutineRecord {
  std::string RoutNum;      // six digits, "000123"
  std::string RoutType;     // "EQUIPMENT", "INVENTORY", "CONTACT" or "MULTIPLE ITEM TASK"
  std::string RoutItem;     // the item's key, or "MULTIPLE ITEM TASK"
  std::string RoutStart;    // base date of the next occurrence, "MM/DD/YYYY"
  std::string AutoGen;      // "1" work orders are generated automatically
  std::string RoutSuspend;  // "1" suspended
  std::string metCurr, metLast, metRollover, metRollStart;  // meter readings
  std::string metType;                                      // meter name, "" without meter
  std::string TaskNum;
  std::string RoutedOn;     // last save, "mm/dd/yyyy"
  std::string RoutedBy;     // full name of who saved last
  std::string TimesGen;     // occurrences generated
  std::string CascRoutine;  // the parent of a cascading routine
  std::string rVariable;    // "1" variable timing
  std::string rCat1, rCat2, rCat3, rCat4;
  std::string EnableOR;   // "1" the assignment override applies
  std::string ORTaxOpt;   // "3" labour and parts, "2" labour, "1" parts, "0" neither
  std::string ORTaxMisc;  // the default misc tax option at the save
  std::string ORResp;     // "0" in-house, "1" contracted
  std::string ORClass, ORAssignTo, ORIHCostC, ORStaffQty, ORIHTax;
  std::string ORContractor, ORRateHR, ORConCostC, ORConTax;
  std::string LastMeterDate;
  std::string MetPoint;   // rollovers counted since metLast
  std::string Phantom;    // "Y" or "N"
  std::string RProj;      // "1" project requests
  std::string LastCount;  // place in the task's occurrence-bypass cycle, "" without a rule
};

// The columns of rTasks with their members, in the save's order.
struct RoutineColumn {
  const char* name;
  std::string RoutineRecord::*member;
};
const std::array<RoutineColumn, 39>& RoutineColumns();

// The routine of the current row of a recordset on rTasks.
RoutineRecord ReadRoutineRecord(const jet::Recordset& rs);
// The routine's values by column name.
core::FieldValues RecordFields(const RoutineRecord& r);
// Inserts the routine as a new row of rTasks, every value bound.
void InsertRoutineRecord(jet::Database& qtasks, const RoutineRecord& r);
// Writes the routine over its stored row in place: every column but its
// number that differs from `stored` (the row as it stands), so that a
// column it leaves as it is keeps its stored value, Null included.
void UpdateRoutineRecord(jet::Database& qtasks, const RoutineRecord& r,
                         const core::StoredRow& stored);

// One association of a multi-item routine: an item with its
// responsibility. In-house it carries a class, an employee, a cost centre
// and a staff quantity; contracted a contractor, a rate per hour and a cost
// centre. Both carry the estimated minutes.
struct AssocLine {
  std::string type;  // miRoutType
  std::string item;  // miRoutItem
  bool contracted = false;
  std::string cls, assignTo, ihCostC, staffQty;  // in-house
  std::string contractor, rateHR, conCostC;      // contracted
  std::string estTime;                           // minutes

  // The line as the window's list shows it:
  // type·item·IH·class·employee·cost centre·staff·minutes, or
  // type·item·CW·contractor·rate·cost centre·minutes. A name may hold a
  // middle dot itself, so the text is for the eye only.
  std::string Text() const;
  // The current row of a recordset on rMultiItem: contracted unless miResp
  // reads "0" after trimming.
  static AssocLine FromRecord(const jet::Recordset& rs);
  // The same of a stored line of AssociationLines.
  static AssocLine FromStored(const core::Line& row);
  // The line with each field trimmed: two lines that say the same are equal
  // once trimmed.
  AssocLine Trimmed() const;
  friend bool operator==(const AssocLine&, const AssocLine&) = default;
};

// The key in an item or task entry of the routine window's lists ("000045
// : LUBRICATE BEARINGS"): the text before the first ":", trimmed; the whole
// text, trimmed, when it has none.
std::string KeyOf(std::string_view entry);

// The separator of the association line, U+00B7.
inline constexpr std::string_view kAssocSeparator = "\xC2\xB7";

// Inserts the association as a row of rMultiItem of the routine.
void InsertAssociation(jet::Database& qtasks, const std::string& routNum, const AssocLine& line);

// The routine's rMultiItem rows as lines, every column of a row in the order
// AssociationRow gives them; an association is named by its item type,
// item and responsibility.
core::LineSet AssociationLines(const std::string& routNum);
// The row InsertAssociation stores for the association.
core::Line AssociationRow(const std::string& routNum, const AssocLine& line);

}  // namespace routines
