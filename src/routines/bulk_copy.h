// The bulk copies of routines: one routine to many items (frmBulkCopy) and
// every routine of one item to another item (frmBulkCopyAll). Each copy is
// a new rTasks row under a new routine number, for the destination item,
// with its own starting date; the source's associations are not copied.
//
// A copy runs as one write transaction on QTASKS: the source read, every
// routine number drawn, every row inserted and the counter. A failure
// leaves no new routine and the counter as it was, so a retry starts clean
// and another workstation waits until the copy is done. A destination that
// already holds a routine of the copied task is skipped (the routine save
// would refuse the copy), and the skipped ones are named in one message
// after the copy.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "routines/routine_record.h"

namespace core {
class Program;
}
namespace jet {
class Database;
}
namespace ui {
class ComboBox;
}

namespace routines {

// A destination: its item type and the item's key.
struct CopyTarget {
  std::string type, item;
};

// One copy to make: the source routine, where it goes, and its starting
// date "MM/DD/YYYY".
struct PlannedCopy {
  RoutineRecord source;
  CopyTarget target;
  std::string start;
};

// What a copy made: the new routine numbers, and the copies skipped as
// "TYPE ITEM (task TASK)".
struct CopyOutcome {
  std::vector<std::string> created;
  std::vector<std::string> skipped;
};

// The stored date "MM/DD/YYYY" `days` days later, in the same form; a text
// that is no date is given back as it is.
std::string AdvanceStoredDate(const std::string& stored, long days);

// The stagger field's days: its numeric value, 0 when empty.
long StaggerDays(const std::string& text);

// Makes the planned copies on a connection inside the caller's
// transaction: each skipped when its destination already has a routine of
// that task (the copies made before it included), else drawn a number and
// inserted, the counter moved past it; `between` runs after each. Throws
// when the database fails.
CopyOutcome MakeCopies(core::Program& p, jet::Database& qtasks,
                       const std::vector<PlannedCopy>& copies,
                       const std::function<void()>& between = {});

// The copy of one routine to each target, the first starting on `start`
// ("MM/DD/YYYY") and each next one `stagger` days later. A routine that no
// longer exists fails the copy. Under the retry convention; nullopt after
// the PV112 report.
std::optional<CopyOutcome> CopyRoutineTo(core::Program& p, const std::string& routNum,
                                         const std::vector<CopyTarget>& targets,
                                         const std::string& start, long stagger,
                                         const std::function<void()>& between = {});
// The copy of every routine of the source item (in table order) to the
// target, staggered the same way; nullopt after the PV212 report.
std::optional<CopyOutcome> CopyItemRoutines(core::Program& p, const CopyTarget& source,
                                            const CopyTarget& target, const std::string& start,
                                            long stagger,
                                            const std::function<void()>& between = {});

// The item list of a type: every in-service equipment item, inventory item
// ("ID : DESCRIPTION") or contact, trimmed and in capitals, in table order.
// Left empty when the type's add-in is not installed or cannot be read.
// The hourglass shows while it fills.
void FillItemList(core::Program& p, const std::string& type, ui::ComboBox& list);

// The key of an item entry: the text before its first colon, trimmed and
// in capitals; the whole text in capitals when it has none.
std::string ItemKey(const std::string& entry);

// "Missing Add-In" for a type whose add-in is not installed (true), else
// the item's details in its add-in when `item` is not blank.
void ShowItemDetails(core::Program& p, const std::string& type, const std::string& item);

// The skipped copies, in one message; nothing when none was skipped.
void ReportSkipped(core::Program& p, const std::vector<std::string>& skipped);

// The Routine Manager's openers: the source routine's number, type and
// item text as its grid shows them.
void ShowBulkCopy(core::Program& p, const std::string& routNum, const std::string& type,
                  const std::string& itemText);
void ShowBulkCopyAll(core::Program& p);

}  // namespace routines
