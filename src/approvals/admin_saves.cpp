/*
 * Gives approval and notification administration windows an access check, a strict settings update
 * and a select-all for lists. The functions share no state, and UpdateKeys reports a missing row
 * by throwing.
 */
#include "approvals/admin_saves.h"

#include "core/cross_file.h"
#include "core/ekeys.h"
#include "core/failure.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "ui/lists.h"
#include "vb/error.h"

namespace approvals {

bool AdministratorAtTheAction(core::Program& p) {
  if (p.UserInfo.AccessLevel == "2") return true;
  p.Driver().MsgBox("You are not authorized to perform this function.",
                    ui::vbOKOnly | ui::vbExclamation, "Invalid Access");
  return false;
}

void UpdateKeys(core::Program& p, jet::Database& db, const std::vector<KeyValue>& values) {
  const std::string missing =
      core::UpdateKeys(db, values, "eKeys" + core::InDataFile(p, db, core::kQMParm));
  if (!missing.empty())
    throw vb::Error(3021, "The settings key " + missing + " has no row in eKeys.", "Palveron");
}

void SelectEvery(core::Program& p, ui::ListBox& list, bool selected) {
  // Remembered first because selecting entries can move the current one; it is put back after the
  // loop.
  const int current = list.ListIndex();
  for (int i = 0; i < list.ListCount(); ++i) {
    core::Guard(p, [&] { list.SetSelected(i, selected); });
  }
  core::Guard(p, [&] { list.SetListIndex(current); });
}

}  // namespace approvals
