#include "core/frmSelType.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

frmSelType::frmSelType(core::Program& p)
    : SingleListPicker(p, "frmSelType", "Task Type Selection", "Select a Task Type:", false) {}

void frmSelType::FillList() {
  static constexpr core::Failure kFail{"PV278", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Retry(p_, kFail, [&] {
    Combo2.Clear();
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * from tType");
    for (; !rs.Eof(); rs.MoveNext())
      Combo2.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("TaskType")))));
  });
}
