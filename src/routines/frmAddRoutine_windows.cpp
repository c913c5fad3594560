// The routine window's buttons that open windows of this subsystem over it:
// the task and item hierarchy pickers, the meter hierarchy and the
// associations.
#include "core/failure.h"
#include "core/program.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmGenericHier.h"
#include "routines/frmMIRoutine.h"
#include "core/lookups.h"
#include "jet/database.h"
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

namespace {

// A multi-item task serves one routine: true when no routine uses the task
// or the first that does is `routNum`. Any failure answers true.
bool IsTaskFreeForRoutine(core::Program& p, const std::string& task, const std::string& routNum) {
  bool free = true;
  core::Guard(p, [&] {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    jet::Recordset rs = qtasks.OpenRecordset("Select RoutNum from rTasks where TaskNum = ?", {task});
    free = rs.Eof() || core::FieldText(rs.Value("RoutNum")) == routNum;
  });
  return free;
}

}  // namespace

void frmAddRoutine::SetAssociations(std::vector<routines::AssocLine> lines) {
  associations = std::move(lines);
  List1.Clear();
  for (const routines::AssocLine& line : associations) List1.AddItem(line.Text());
  Label51.SetCaption(std::to_string(associations.size()));
}

void frmAddRoutine::Command10_Click() {
  const std::string text = Combo3.Text();
  const size_t colon = text.find(':');
  const std::string task = vb::Trim(colon == std::string::npos ? text : text.substr(0, colon));
  if (!IsTaskFreeForRoutine(p_, task, Text1.Text())) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(
          "Multi-item tasks can only be used by ONE routine. This task has already been assigned "
          "to a routine. You must select a different task number.",
          ui::vbOKOnly | ui::vbCritical, "Duplicate Multi-Item Task");
    });
    return;
  }
  core::Guard(p_, [&] { p_.Form<frmMIRoutine>().Show(ui::vbModal); });
}
