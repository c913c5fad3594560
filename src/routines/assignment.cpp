// The in-house assignment of the associations and addendum windows.
#include "routines/assignment.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/picklists.h"
#include "core/program.h"
#include "jet/database.h"
#include "tasks/staff.h"
#include "ui/constants.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "vb/strings.h"

namespace routines {

// The clearing is part of the retried step, so a second attempt starts from an empty list and does
// not repeat names added before the failure.
void Assignment::FillAssignees(std::string_view code) {
  core::Program& p = p_;
  const core::Failure failure{code, "Retrieval Failure", "Could not retrieve data from database."};
  core::Retry(p, failure, [&] {
    assignees_.Clear();
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    for (jet::Recordset rs = core::OpenEmployees(p, users); !rs.Eof(); rs.MoveNext())
      assignees_.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("EmpName")))));
    if (assignees_.ListCount() == 0) assignees_.AddItem("SYSTEM");
  });
}

void Assignment::ClassChosen() {
  FillAssignees(codes_.assigneesAfterClass);
}

// Refilling the class list drops its choice, which keeps a class and an assignee from being chosen
// together.
void Assignment::AssigneeChosen() {
  tasks::FillClasses(p_, codes_.classesAfterAssignee, classes_);
  core::Step(p_, [&] { staffQty_.SetText("1"); });
}

// Delete goes through ClassChosen so that the assignee list is refilled too. The test for an empty
// list follows, so it also catches a refill that failed and left no entry.
void Assignment::ClassListKeyDown(int keyCode) {
  if (keyCode == ui::vbKeyDelete) {
    tasks::FillClasses(p_, codes_.classesAfterDelete, classes_);
    ClassChosen();
  }
  if (assignees_.ListCount() == 0) core::Step(p_, [&] { assignees_.AddItem("SYSTEM"); });
}

void Assignment::ChooseSide(bool inHouse) {
  core::Step(p_, [&] { inHousePanel_.SetEnabled(inHouse); });
  core::Step(p_, [&] { contractPanel_.SetEnabled(!inHouse); });
  ui::ComboBox& costs = inHouse ? inHouseCosts_ : contractCosts_;
  // With no entry or several, the choice is left as it was.
  if (costs.ListCount() == 1) core::Step(p_, [&] { costs.SetListIndex(0); });
}

}  // namespace routines
