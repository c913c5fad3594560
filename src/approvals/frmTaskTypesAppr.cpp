// The task type filtering window: every task type but PROJECT, the reserved
// ones selected, and the save.
#include "approvals/frmTaskTypesAppr.h"

#include <vector>

#include "approvals/admin_saves.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

// Shows the task types in a multi-select list in which a selected row means a type reserved for
// approvers and administrators. Loading fills the list from tType first and then selects the rows
// found in tTypeApprv, so the second step depends on the first. Saving goes the other way: it
// rewrites tTypeApprv from the selected rows in one transaction. The All and None buttons only
// change the selection, which counts once it is saved.
frmTaskTypesAppr::frmTaskTypesAppr(core::Program& p) : Form(p.Driver(), "frmTaskTypesAppr"), p_(p) {
  SetCaption("Work Request Task Type Filtering");
  SetBorderStyle(3);
  SetWidth(5400);
  SetHeight(7200);
  // clang-format off
  d(Label1).Caption("Select the Task Types below that are ONLY available to those with APPROVAL or ADMINISTRATIVE rights.").Clear().Wrap().At(120, 120, 5000, 600);
  d(List1).At(120, 780, 5000, 3900);
  d(Label2).Caption("Task Type filtering allows you to select which task types can only be selected when creating new work requests, including those created by the Pellaton application.").Clear().Wrap().At(120, 4800, 5000, 660);
  d(Label3).Caption("Note: The PROJECT task type does not appear in this list. The project task type cannot be deleted or hidden.").Clear().Wrap().At(120, 5520, 5000, 480);
  d(Command7).Caption("All").At(120, 6240, 780, 375);
  d(Command1).Caption("None").At(960, 6240, 780, 375);
  d(Command3).Caption("&Save").At(2760, 6240, 1155, 375);
  d(Command2).Caption("&Close").At(3990, 6240, 1155, 375);
  // clang-format on
  List1.SetMultiSelect(1);

  Load = [this] { Form_Load(); };
  Command7.Click = [this] { approvals::SelectEvery(p_, List1, true); };
  Command1.Click = [this] { approvals::SelectEvery(p_, List1, false); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmTaskTypesAppr::Form_Load() {
  // Declared outside the guards so that both reads share one connection; if opening fails, it
  // stays closed and the method ends with an empty list.
  jet::Database db;
  core::Guard(p_, [&] { db = p_.OpenData(core::kQTasks); });
  if (!db.IsOpen()) return;
  core::Guard(p_, [&] {
    jet::Recordset rs = db.OpenRecordset("SELECT TaskType from tType where TaskType <> 'PROJECT'");
    for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(vb::Trim(core::FieldText(rs.Value(0))));
  });
  core::Guard(p_, [&] {
    // Read completely before the comparison, so each list row can be checked against all reserved
    // types.
    std::vector<std::string> reserved;
    jet::Recordset rs = db.OpenRecordset("SELECT TaskTypeApprv from tTypeApprv");
    for (; !rs.Eof(); rs.MoveNext())
      reserved.push_back(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))));
    for (int i = 0; i < List1.ListCount(); ++i) {
      for (const std::string& r : reserved) {
        // Case is ignored here: "Repair" in tType is selected by "REPAIR" in tTypeApprv.
        if (vb::UCase(List1.List(i)) == r) List1.SetSelected(i, true);
      }
    }
  });
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmTaskTypesAppr::Command3_Click() {
  static constexpr core::Failure kFail{"PV393", "Update Failed", "Could not update database."};
  if (!approvals::AdministratorAtTheAction(p_)) return;
  const bool saved = core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    // Old rows go first and the selected ones are inserted anew, so a type no longer selected
    // loses its reservation. With no selection the table ends up empty and no type is reserved.
    db.Execute("Delete from tTypeApprv");
    for (int i = 0; i < List1.ListCount(); ++i) {
      if (List1.Selected(i))
        db.Execute("Insert into tTypeApprv (TaskTypeApprv) values (?)", {List1.List(i)});
    }
    db.CommitTrans();
  });
  // After a failed save the window stays open with the selection intact.
  if (!saved) return;
  p_.Driver().MsgBox("Task Type filters updated successfully.", ui::vbOKOnly | ui::vbInformation,
                     "Saved");
  core::Guard(p_, [&] { ui::Unload(*this); });
}
