#include "core/frmSelProject.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

frmSelProject::frmSelProject(core::Program& p)
    : SingleListPicker(p, "frmSelProject", "Project Selection", "Select a Project:", true) {}

void frmSelProject::FillList() {
  static constexpr core::Failure kFail{"PV293", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Retry(p_, kFail, [&] {
    Combo2.Clear();
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * from Projects");
    for (; !rs.Eof(); rs.MoveNext())
      Combo2.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("prjName")))));
  });
}
