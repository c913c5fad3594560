// Writing one routine: its rTasks row, its meter readings carried over to
// the other routines of its meter, its rMultiItem rows with the task's
// estimated time, and for a new routine the counter. The routine window's
// save fills a RoutineSave from the window and writes it here.
#pragma once

#include <string>
#include <vector>

#include "core/row_changes.h"
#include "routines/routine_record.h"

namespace core {
class Program;
}

namespace routines {

// Which routines of the meter take the current reading as their last
// schedule reading (metLast, with MetPoint "0"). Every routine of the meter
// takes the current reading, the rollover point and the rollover start.
enum class MeterSync {
  None,         // only the three shared readings
  ThisRoutine,  // "Synchronize last schedule date for this routine."
  All,          // "Synchronize all."
};

struct RoutineSave {
  // The row as written; its TaskNum names the task, and the row takes the
  // task's number as qTasks holds it.
  RoutineRecord row;
  bool isNew = false;  // the number must be free, and the counter moves past it
  // A routine of a meter task shares the readings of its meter (metType).
  bool meterTask = false;
  MeterSync sync = MeterSync::None;
  // A routine of a multi-item task stores its associations (those of the
  // window) and sets the task's EstTime to the sum of the minutes of its
  // associations as stored once they are written.
  bool multiItem = false;
  std::vector<AssocLine> associations;
  // The routine's rTasks row as the window loaded it: of a stored routine
  // only the fields that differ from it are written. Empty: the row as it
  // stands.
  core::StoredRow loaded;
  // Its rMultiItem rows as the window loaded them (AssociationLines): of a
  // stored routine only the associations added, changed or removed since
  // are written.
  core::Lines loadedAssociations;
};

enum class RoutineWrite {
  Written,
  NumberInUse,  // a new routine whose number another routine has
  MissingTask,  // the task is no longer in qTasks
  Changed,      // another user changed a field or an association that this save changes too
  Removed,      // a stored routine that another user deleted
};

// What a refused save clashed on, in the user's words: fields, and
// associations by their items.
struct RoutineClashes {
  std::vector<std::string> fields, associations;
};

// Writes the routine in one transaction on QTASKS whose first statement
// takes the write lock: the number check, the row, the meter, the
// associations, the estimate and the counter. A refusal writes nothing; a
// failure throws and leaves the routine, its associations and the counter
// as they were. A stored routine is written in place, and only where this
// save changed it: the fields it did not change keep the stored values
// (what generation or another workstation wrote meanwhile), and the
// associations it did not add, change or remove stay as stored. When
// another user changed or removed one that it changed too, nothing is
// written (Changed, `clashes` names them); when another user deleted the
// routine, nothing is written either (Removed).
RoutineWrite WriteRoutine(core::Program& p, const RoutineSave& save,
                          RoutineClashes* clashes = nullptr);

// The minutes of the associations, added up as whole numbers: after each
// addition the sum goes to the nearest whole number, a half to the even
// one.
long long AssociationMinutes(const std::vector<AssocLine>& lines);

}  // namespace routines
