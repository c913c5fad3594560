// The routine window's save button: its checks in order, the check that no
// other routine serves the same item and task, and the save itself, which
// reads the window into a RoutineSave and writes it (routine_save.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/line_changes.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "jet/database.h"
#include "routines/frmAddRoutine.h"
#include "routines/hooks.h"
#include "routines/routine_record.h"
#include "routines/routine_save.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace {

using vb::Blank;

// Blank or all-space text comes back as "", and " r12 " as "R12".
std::string Upper(const std::string& text) {
  return vb::UCase(vb::Trim(text));
}

// A box's text as its numeric value ("N/A" and "" read as 0, "0500" as
// 500).
std::string Number(const std::string& text) {
  return vb::CStr(vb::Variant(vb::Val(text)));
}

// One check of the save: when `fails`, its message with the critical icon,
// and the focus on the control.
struct SaveCheck {
  // Held as a function, so a condition is worked out only when the loop in PassesChecks reaches
  // it. The lambdas capture that method's locals by reference, so a SaveCheck must not outlive the
  // call.
  std::function<bool()> fails;
  std::string message;
  const char* title;
  // Points at a control that belongs to the window; the check does not own it.
  ui::Control* focus;
};

}  // namespace

// Runs the save in stages: window checks, then the database search for a duplicate, then the
// write. A stage that refuses ends the click with the window still open and nothing written.
void frmAddRoutine::Command4_Click() {
  routines::RoutineHooks& hooks = p_.Get<routines::RoutineHooks>();
  routines::GridPlace place;
  // Read before the save because SaveRoutine refreshes the routine list on success; the place is
  // put back afterwards.
  core::Guard(p_, [&] { place = hooks.managerPlace(); });
  if (!PassesChecks()) return;
  const std::string number = SaveNumber();
  if (!ItemAndTaskFree(number)) return;
  // Done only once the checks have passed, and before ReadSave takes the boxes' text. The "N/A"
  // that a date task shows is thus saved as "0".
  for (ui::TextBox* t : {&Text3, &Text4, &Text5})
    core::Guard(p_, [&] { t->SetText(Number(t->Text())); });
  SaveRoutine();
  core::Guard(p_, [&] { hooks.restoreManagerPlace(place); });
}

// An existing routine keeps the number it was stored under, whatever Text1 now says, so an edit
// cannot turn into a save under another number.
std::string frmAddRoutine::SaveNumber() const {
  if (mode_ == "EDIT" && !storedNum_.empty()) return storedNum_;
  return Upper(Text1.Text());
}

// The section flags come from the controls that ArrangeSections and ArrangeMultiItem show or
// enable for the task. A change to how those methods arrange the window also changes which checks
// apply here.
bool frmAddRoutine::PassesChecks() {
  const bool multi = Picture18.Visible();
  const bool meter = Frame1.Enabled();
  const bool cascade = Picture8.Enabled();
  auto val = [](const ui::TextBox& t) { return vb::Val(t.Text()); };
  const std::string bypassCount = vb::Trim(lblBypCount.Caption());
  // Order matters, since only the first failure is shown. With a bypass count of 12, a last
  // occurrence of 13 fails the first limit and 11 fails the second. The meter checks together
  // demand start <= current <= point and start < point: 0, 500, 9999 passes, while the three zeros
  // a new meter task begins with fail, because 0 <= 0.
  const SaveCheck checks[] = {
      {[&] { return Blank(Text1.Text()); },
       "You must enter a ROUTINE NUMBER prior to saving routine.", "Missing Field", &Text1},
      {[&] { return !multi && Blank(Combo1.Text()); },
       "You must enter a ROUTINE TYPE prior to saving routine.", "Missing Field", &Combo1},
      {[&] { return multi && associations.empty(); },
       "You must create at least one association prior to saving routine.", "Missing Associations",
       &Command10},
      {[&] { return !multi && Blank(Combo2.Text()); },
       "You must select an ITEM prior to saving routine.", "Missing Field", &Combo2},
      {[&] { return Blank(Combo3.Text()); },
       "You must select a TASK NUMBER prior to saving routine.", "Missing Field", &Combo3},
      {[&] {
         // A starting date is demanded only when neither the cascade section nor the meter section
         // is in use, as ArrangeSections empties and disables the date for those tasks.
         const bool cascading = Picture10.Visible() || Picture8.Enabled();
         return !cascading && !Picture9.Visible() && Blank(Text2.Text());
       },
       "You must select a STARTING DATE prior to saving routine.", "Missing Field", &Text2},
      {[&] { return txtOC.Visible() && val(txtOC) > vb::Val(bypassCount); },
       "Your Last Occurrence exceeds the active bypass occurrence value. This value must be "
       "equal or less than " +
           bypassCount + ".",
       "Invalid Value", &txtOC},
      // LastCount holds one character.
      {[&] { return txtOC.Visible() && val(txtOC) >= 10; },
       "Your Last Occurrence must be less than ten (10).", "Invalid Value", &txtOC},
      {[&] { return meter && Blank(Combo4.Text()); },
       "You must assign a meter name/type to this routine.", "Missing Field", &Combo4},
      {[&] { return meter && val(Text4) <= val(Text5); },
       "Rollover START must be less than Rollover POINT.", "Invalid Value", &Text4},
      {[&] { return meter && val(Text4) < val(Text3); },
       "Current Rollover READING must be less or equal than Rollover POINT.", "Invalid Value",
       &Text3},
      {[&] { return meter && val(Text5) > val(Text3); },
       "Current Rollover READING must be greater or equal than Rollover START.", "Invalid Value",
       &Text3},
      {[&] { return cascade && Blank(Combo5.Text()); },
       "You must select an Associated Routine before saving this routine.", "Missing item",
       &Combo5},
      {[&] { return cascade && vb::Val(Combo5.Text()) == vb::Val(SaveNumber()); },
       "You cannot select the current routine as an associated routine.", "Invalid Value", &Combo5},
  };
  for (const SaveCheck& c : checks) {
    if (!core::GuardIf(p_, c.fails)) continue;
    core::Guard(p_, [&] { p_.Driver().MsgBox(c.message, ui::vbOKOnly | ui::vbCritical, c.title); });
    // Guarded apart from the message, and the return stands outside both, so trouble with the box
    // or the focus still refuses the save.
    core::Guard(p_, [&] { c.focus->SetFocus(); });
    return false;
  }
  return true;
}

// No other routine may serve the same item and task.
bool frmAddRoutine::ItemAndTaskFree(const std::string& number) {
  static constexpr core::Failure kFail{"PV103", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  // Empty means that no other routine was found. A row whose number is blank still counts as a
  // duplicate, which a plain string could not tell apart.
  std::optional<std::string> other;
  const bool read = core::Retry(p_, kFail, [&] {
    // The body can run again on a retry, so a result from an earlier attempt is dropped first.
    other.reset();
    jet::Database qtasks = p_.OpenData(core::kQTasks);
    // The last condition leaves out the routine being saved; without it, each edit that keeps its
    // item and task would clash with its own row. The combos hold "KEY : DESCRIPTION", hence
    // KeyOf.
    jet::Recordset rs = qtasks.OpenRecordset(
        "SELECT RoutNum from rTasks where RoutType = ? and RoutItem = ? and TaskNum = ? and "
        "RoutNum <> ?",
        {vb::Trim(Combo1.Text()), routines::KeyOf(Combo2.Text()), routines::KeyOf(Combo3.Text()),
         number});
    if (!rs.Eof()) other = vb::Trim(core::FieldText(rs.Value("RoutNum")));
  });
  // If the search could not be completed, the save is refused rather than risking a duplicate.
  if (!read) return false;
  if (!other) return true;
  core::Guard(p_, [&] {
    p_.Driver().MsgBox(
        "A routine for this item and task number already exists!\r\n(Reference "
        "routine #" +
            *other + " for details.)",
        ui::vbOKOnly | ui::vbCritical, "Duplicate Routine");
  });
  return false;
}

// Prefers the day noted by RecordShown, so a window shown on 03/14 and saved after midnight still
// uses 03/14. Today is used only when no day was noted.
std::string frmAddRoutine::StartDay() const {
  return startDay_.empty() ? vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy") : startDay_;
}

// Reads the window into a save without writing to the database. RecordShown uses it for the
// baseline and SaveRoutine for the write, so a field must be read the same way both times or it
// would differ without an edit by the user.
routines::RoutineSave frmAddRoutine::ReadSave(const std::string& number) {
  const bool isNew = mode_ == "NEW";
  const bool multi = Picture18.Visible();
  const bool labour = lblTaxLabor.Caption() == "1";
  const bool parts = lblTaxParts.Caption() == "1";
  auto ticked = [](const ui::CheckBox& c) { return c.Value() == ui::vbChecked; };

  routines::RoutineSave s;
  s.isNew = isNew;
  routines::RoutineRecord& r = s.row;
  r.RoutNum = number;
  // A multi-item routine stores this fixed text as both type and item; its real items travel in
  // the associations.
  r.RoutType = multi ? "MULTIPLE ITEM TASK" : Upper(Combo1.Text());
  r.RoutItem = multi ? "MULTIPLE ITEM TASK" : routines::KeyOf(Combo2.Text());
  // Text22 holds the date as mm/dd/yyyy, while Text2 shows it in the user's display format, so the
  // stored value must come from Text22.
  r.RoutStart = Blank(Text22.Text()) ? StartDay() : Upper(Text22.Text());
  r.AutoGen = ticked(Check1) ? "1" : "0";
  r.RoutSuspend = ticked(Check2) ? "1" : "0";
  r.metCurr = Upper(Text3.Text());
  // With Check3 ticked, the current reading also becomes the last one: with 1200 in Text3 and 900
  // in Text6, ticked gives 1200 and clear gives 900.
  r.metLast = Upper(ticked(Check3) ? Text3.Text() : Text6.Text());
  r.metRollover = Upper(Text4.Text());
  r.metRollStart = Upper(Text5.Text());
  r.metType = Upper(Combo4.Text());
  r.TaskNum = routines::KeyOf(Combo3.Text());
  r.RoutedOn = vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy");
  r.RoutedBy = p_.UserInfo.FullName;
  r.TimesGen = isNew ? "0" : Number(Label17.Caption());
  r.CascRoutine = Upper(Combo5.Text());
  r.rVariable = std::to_string(Check4.Value());
  r.rCat1 = vb::Trim(lblCat1.Caption());
  r.rCat2 = vb::Trim(lblCat2.Caption());
  r.rCat3 = vb::Trim(lblCat3.Caption());
  r.rCat4 = vb::Trim(lblCat4.Caption());
  r.EnableOR = lblORActive.Caption();
  // Labour counts 2 and parts 1, so labour alone gives "2", both give "3" and neither gives "0".
  r.ORTaxOpt = labour && parts ? "3" : labour ? "2" : parts ? "1" : "0";
  r.ORTaxMisc = std::to_string(p_.Get<core::Settings>().DefTaxMisc);
  r.ORResp = vb::Trim(lblResp.Caption());
  r.ORClass = vb::Trim(lblClass.Caption());
  r.ORAssignTo = vb::Trim(lblAssignTo.Caption());
  r.ORIHCostC = vb::Trim(lblIHCostCenter.Caption());
  r.ORStaffQty = vb::Trim(lblIHStaffQty.Caption());
  r.ORIHTax = vb::Trim(lblIHTax.Caption());
  r.ORContractor = vb::Trim(lblContractor.Caption());
  r.ORRateHR = vb::Trim(lblRateHR.Caption());
  r.ORConCostC = vb::Trim(lblConCostCenter.Caption());
  r.ORConTax = vb::Trim(lblConTax.Caption());
  r.LastMeterDate = "";
  r.MetPoint = "0";
  r.Phantom = ticked(chkPhantom) ? "Y" : "N";
  r.RProj = ticked(Check6) ? "1" : "0";
  // Without a bypass rule the box is hidden and the routine has no place
  // in a cycle.
  r.LastCount = txtOC.Visible() ? vb::Trim(txtOC.Text()) : "";

  s.meterTask = Picture9.Visible();
  // Check5 takes precedence: with both boxes ticked the result is All.
  s.sync = ticked(Check5)   ? routines::MeterSync::All
           : ticked(Check3) ? routines::MeterSync::ThisRoutine
                            : routines::MeterSync::None;
  s.multiItem = multi;
  if (multi) s.associations = associations;
  // The state as loaded goes along with the new values, so the write has both at hand.
  s.loaded = loaded;
  s.loadedAssociations = loadedAssociations;
  return s;
}

void frmAddRoutine::RecordShown() {
  // Must come before ReadSave, which asks StartDay for a date when Text22 is blank.
  startDay_ = vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy");
  core::Guard(p_, [&] {
    loaded.ShowAs(routines::RecordFields(ReadSave(SaveNumber()).row));
    // A meter or cascading routine shows no start: one generation or a
    // meter recording stored stays, an empty one takes the day of the save.
    if (Blank(Text22.Text())) loaded.CannotShow("RoutStart");
    // Without project requests the switch is off and clear: it cannot show
    // the routine's request.
    if (!p_.Get<core::Settings>().ProjReqOn) loaded.CannotShow("RProj");
  });
}

// Only a completed write refreshes the list, reports success and closes the window; the other
// outcomes return early and leave the entries on screen. A value added to RoutineWrite needs its
// own branch, or it will be treated as written.
void frmAddRoutine::SaveRoutine() {
  static constexpr core::Failure kFail{"PV191", "Update Failure", "Could not update database."};
  const std::string number = SaveNumber();
  routines::RoutineWrite result = routines::RoutineWrite::Written;
  routines::RoutineClashes clashes;
  // A routine saved without a start takes the window's start day.
  const bool written = core::Retry(p_, kFail, [&] {
    // Must precede ReadSave. On a retry the box is already filled, so the date stays the same.
    if (Blank(Text22.Text())) Text22.SetText(StartDay());
    result = routines::WriteRoutine(p_, ReadSave(number), &clashes);
  });
  if (!written) return;
  ui::Driver& driver = p_.Driver();
  if (result == routines::RoutineWrite::Changed) {
    // Clashing fields are reported first; clashing associations are named only when no field
    // clashed.
    if (!clashes.fields.empty())
      return core::ShowChangedElsewhere(p_, "this routine", "the routine", clashes.fields,
                                        "Routine Changed");
    return core::ShowChangedElsewhere(p_, "the associations of this routine", "the routine",
                                      clashes.associations, "Routine Changed");
  }
  if (result == routines::RoutineWrite::Removed) {
    core::Guard(p_, [&] {
      driver.MsgBox("Another user has deleted this routine. Cannot save the routine.",
                    ui::vbOKOnly | ui::vbCritical, "Routine Removed");
    });
    return;
  }
  if (result == routines::RoutineWrite::NumberInUse) {
    core::Guard(p_, [&] {
      driver.MsgBox("This routine number already exists!", ui::vbOKOnly | ui::vbCritical,
                    "Duplicate Found");
    });
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  if (result == routines::RoutineWrite::MissingTask) {
    core::Guard(p_, [&] {
      driver.MsgBox("Task information could not be retrieved or information no longer exists.",
                    ui::vbOKOnly | ui::vbCritical, "Missing Task");
    });
    return;
  }
  core::Guard(p_, [&] { p_.Get<routines::RoutineHooks>().refreshRoutineList(); });
  // Quiet mode drops only the success message; the refusals above are still shown.
  if (!p_.Get<core::Settings>().QuietMode) {
    core::Guard(p_, [&] {
      if (mode_ == "NEW") {
        driver.MsgBox("Routine successfully added.", ui::vbOKOnly, "Success");
      } else {
        driver.MsgBox("Routine successfully updated.", ui::vbOKOnly | ui::vbInformation, "Success");
      }
    });
  }
  // Comes last because the steps above still use the window's own state, such as mode_.
  core::Guard(p_, [&] { ui::Unload(*this); });
}
