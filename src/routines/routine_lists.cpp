/*
 * Fills the routine window's task and parent-routine lists and preselects a task. Loading the
 * tasks goes on to the parents only when it succeeded. ChooseGenByTask searches the entries
 * already in Combo3, so the task list must be filled first.
 */
#include "routines/routine_lists.h"

#include <optional>
#include <string>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/shared.h"
#include "jet/database.h"
#include "routines/frmAddRoutine.h"
#include "vb/strings.h"

namespace routines {

void LoadRoutineTaskList(core::Program& p, frmAddRoutine& w) {
  static constexpr core::Failure kFail{"PV183", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  const bool filled = core::Retry(p, kFail, [&] {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    jet::Recordset rs = qtasks.OpenRecordset("Select TaskNum, TaskDesc from qTasks");
    // Cleared inside the retried block, so that another attempt does not repeat entries.
    w.Combo3.Clear();
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string entry =
          core::FieldText(rs.Value("TaskNum")) + " : " + core::FieldText(rs.Value("TaskDesc"));
      w.Combo3.AddItem(vb::UCase(vb::Trim(entry)));
    }
  });
  if (!filled) return;
  LoadCascadeParents(p, w);
}

void ChooseGenByTask(core::Program& p, frmAddRoutine& w) {
  const std::string chosen = p.Get<core::WindowModes>().GenByTaskNum;
  if (vb::Trim(chosen).empty()) return;
  core::Guard(p, [&] {
    // The match is against the whole "NUMBER : DESCRIPTION" entry, and without one the selection
    // stays as it was.
    const int index = w.Combo3.FindExact(chosen);
    if (index >= 0) w.Combo3.SetListIndex(index);
  });
}

void LoadCascadeParents(core::Program& p, frmAddRoutine& w) {
  std::optional<jet::Database> qtasks;
  std::optional<jet::Recordset> rs;
  core::Guard(p, [&] { qtasks.emplace(p.OpenData(core::kQTasks)); });
  if (!qtasks) return;
  core::Guard(p, [&] {
    rs.emplace(qtasks->OpenRecordset(
        "SELECT ROUTNUM FROM RTASKS R, QTASKS Q WHERE Q.TASKNUM = R.TASKNUM AND FREQTYPE <> '5'"));
  });
  // Runs even when the query failed, leaving the list empty rather than stale.
  core::Guard(p, [&] { w.Combo5.Clear(); });
  if (!rs) return;
  // Guarded row by row, so one failing entry does not stop the rest.
  for (; !rs->Eof(); rs->MoveNext())
    core::Guard(p, [&] { w.Combo5.AddItem(vb::Trim(core::FieldText(rs->Value("RoutNum")))); });
}

}  // namespace routines
