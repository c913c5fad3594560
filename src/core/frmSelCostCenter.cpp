/*
 * Fills the base picker's Combo2 with the Account column of CostCenters, read from the equipment
 * database through core::FillColumn.
 */
#include "core/frmSelCostCenter.h"

#include "core/failure.h"
#include "core/picklists.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

frmSelCostCenter::frmSelCostCenter(core::Program& p)
    : SingleListPicker(p, "frmSelCostCenter", "Cost Center Selection",
                       "Select a Cost Center:", false) {}

void frmSelCostCenter::FillList() {
  static constexpr core::Failure kFail{"PV314", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  // A blank folder means there is no database to open, so the list is left alone and no failure is
  // told.
  if (vb::Trim(p_.EquipDLOC).empty()) return;
  core::FillColumn(
      p_, kFail, {&Combo2}, [&] { return p_.OpenFile(p_.EquipDLOC, core::kEquipDb); },
      "SELECT * from CostCenters", "Account", true);
}
