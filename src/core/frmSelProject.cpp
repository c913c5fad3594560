/*
 * Fills the base picker's Combo2 with the prjName column of Projects; core::FillColumn gets the
 * database through a callback and the failure PV293 to report.
 */
#include "core/frmSelProject.h"

#include "core/failure.h"
#include "core/picklists.h"
#include "core/program.h"
#include "jet/database.h"

frmSelProject::frmSelProject(core::Program& p)
    : SingleListPicker(p, "frmSelProject", "Project Selection", "Select a Project:", true) {}

void frmSelProject::FillList() {
  static constexpr core::Failure kFail{"PV293", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::FillColumn(
      p_, kFail, {&Combo2}, [&] { return p_.OpenData(core::kQTasks); }, "SELECT * from Projects",
      "prjName", true);
}
