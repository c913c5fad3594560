/*
 * Fills the base picker's Combo2 with the TaskType column of tType; core::FillColumn gets the
 * database through a callback and the failure PV278 to report.
 */
#include "core/frmSelType.h"

#include "core/failure.h"
#include "core/picklists.h"
#include "core/program.h"
#include "jet/database.h"

frmSelType::frmSelType(core::Program& p)
    : SingleListPicker(p, "frmSelType", "Task Type Selection", "Select a Task Type:", false) {}

void frmSelType::FillList() {
  static constexpr core::Failure kFail{"PV278", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::FillColumn(
      p_, kFail, {&Combo2}, [&] { return p_.OpenData(core::kQTasks); }, "SELECT * from tType",
      "TaskType", true);
}
