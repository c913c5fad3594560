// Small data services that answer one question about one record: whether a
// work order still exists, an item's or a task's description, an employee's
// name or number, the inventory quantity of an order, an item's stock
// locations; and the refresh of task part costs from the inventory.
//
// Each opens the database it needs, asks and closes it again. Two families:
// the quiet lookups skip every failing step and answer "" or false; the
// employee lookups, the part quantity and the cost refresh follow the retry
// convention of failure.h and report with their own code. Keys go to the
// database as bound parameters, so a key holding an apostrophe finds its row.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "jet/recordset.h"

namespace jet {
class Database;
}

namespace core {

class Program;

// A field's value as text: Null and Empty read as "".
std::string FieldText(const vb::Variant& value);
// The current record's field as text, for a list that reads many rows: a
// text field is read in place (valid until the recordset moves), a field of
// another type through its value into `spill`.
std::string_view FieldText(const jet::Recordset& rs, int index, std::string& spill);

// The texts (FieldText) of each of `columns` of `table`, one list a column:
// its different texts in the order a read of the table meets them first.
// One pass over the table for all of them, where a DISTINCT of each column
// reads a table without an index on it once a column (the names of the
// whole history, for the pickers). Throws as OpenRecordset does.
std::vector<std::vector<std::string>> DistinctTexts(jet::Database& db, const char* table,
                                                    std::initializer_list<const char*> columns);

// --- Quiet lookups: "" or false on any failure, nothing reported ---

// e_Desc of the equipment item (key trimmed, in capitals), trimmed; "" when
// the equipment add-in is not installed (no database is opened).
std::string GetEquipDesc(Program& p, const std::string& equipId);
// Desc of the inventory item in qItems, as GetEquipDesc.
std::string GetItemDesc(Program& p, const std::string& item);
// TaskDesc of the task (key trimmed, in capitals), trimmed.
std::string GetTaskDesc(Program& p, const std::string& taskNum);
// As GetEquipDesc and GetItemDesc, on a connection the caller holds open for
// a loop over many rows; only the recordset is opened and closed here.
std::string GetEquipDescOpen(Program& p, jet::Database& equipDb, const std::string& equipId);
std::string GetItemDescOpen(Program& p, jet::Database& invDb, const std::string& item);
// The order is a row of OpenWO.
bool WOExists(Program& p, const std::string& woNum);
// The routine has rMultiItem rows.
bool IsMultiItemRoutine(Program& p, const std::string& routNum);
// The order's routine is a multi-item routine; false when there is no such
// order.
bool IsMultiItemWO(Program& p, const std::string& woNum);
// The task has attachments.
bool TaskHasAttach(Program& p, const std::string& taskNum);
// The first employee of that name has a row for the current site
// (CurSiteID) whose role is not -1.
bool IsEmpAtSite(Program& p, const std::string& empName);
// A new recordset of the rows of `rs` that pass `filter` (a criteria
// expression); a closed recordset on failure. Each call narrows the previous
// result.
jet::Recordset FilterRecordset(Program& p, jet::Recordset& rs, const std::string& filter);
// "(WH: MAIN - SL: A1, WH: ...)" for the item's distinct warehouse and stock
// location pairs; "" without rows, without the inventory add-in, or on
// failure.
std::string GetStockLocations(Program& p, const std::string& item);

// --- Lookups under the retry convention ---

// EmpName of the employee number, trimmed; "" when none. PV344.
std::string GetEmpName(Program& p, const std::string& empNo);
// EmpNo of the employee name, trimmed; "" when none. PV348.
std::string GetEmpNo(Program& p, const std::string& empName);
// The summed quantity of the order's inventory parts, with one to four
// decimals ("3.5", "4.0"), a line without a quantity counting for nothing;
// "0.00" when there are none and after a reported failure (PV274); "Not
// Applicable" without the inventory add-in.
std::string GetInvPartQty(Program& p, const std::string& woNum);

// Brings the cost of every inventory part of every task in line with the
// inventory, letting the window system run between rows. PV246.
void RefreshTaskPartCosts(Program& p);
// Writes the inventory item's cost into every task's Parts rows of that part
// when it differs in value from `storedCost`. PV247.
void UpdateTaskPartCost(Program& p, const std::string& part, const std::string& storedCost);

}  // namespace core
