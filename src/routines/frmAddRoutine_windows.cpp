// The routine window's buttons that open windows of this subsystem over it:
// the task and item hierarchy pickers and the meter hierarchy.
#include "core/failure.h"
#include "core/program.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmGenericHier.h"
#include "routines/frmMeterHier.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/strings.h"

void frmAddRoutine::Command7_Click() {
  routines::ShowPicker(p_, "3", "3");
}

// The item hierarchy of the item type's add-in; a contact has none (the
// type's choice disables the button while its add-in is installed).
void frmAddRoutine::Command8_Click() {
  static constexpr struct {
    const char* type;
    std::string core::Program::*folder;
    const char* addIn;
    const char* kind;
  } kTrees[] = {{"EQUIPMENT", &core::Program::EquipDLOC, "QUENMAR", "1"},
                {"INVENTORY", &core::Program::InvDLOC, "TARVENCE", "2"},
                {"CONTACT", &core::Program::ContactDLOC, "DASTREL", nullptr}};
  const std::string type = vb::Trim(Combo1.Text());
  if (type.empty()) return;
  for (const auto& t : kTrees) {
    if (type != t.type) continue;
    if (vb::Trim(p_.*t.folder).empty()) {
      core::Guard(p_, [&] {
        p_.Driver().MsgBox(
            std::string("You must have the ") + t.addIn + " add-in installed to use this feature.",
            ui::vbOKOnly | ui::vbCritical, "Missing Add-In");
      });
      return;
    }
    if (t.kind) routines::ShowPicker(p_, t.kind, "1");
    return;
  }
}

void frmAddRoutine::cmdHeir_Click() {
  core::Guard(p_, [&] { p_.Form<frmMeterHier>().Show(ui::vbModal); });
}
