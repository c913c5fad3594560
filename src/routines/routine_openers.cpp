// The openers of the routine window for a stored routine.
#include "routines/routine_openers.h"

#include <functional>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/shared.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_load.h"
#include "routines/routine_numbers.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"
#include "tasks/tasks.h"
#include "ui/constants.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace routines {

namespace {

// Opens the routine window, or the task window, on a stored record. The public openers differ
// mainly in the function they hand to Open, which loads the routine, lets that function set modes
// and save button, then shows the window modally. A failed load unloads the window and answers
// false. The link opener first turns away blank numbers and users without links.
void TakeLogo(core::Program& p, ui::PictureBox& logo) {
  core::Guard(p, [&] {
    if (p.IfLoaded<frmMain>()) core::ShowLogoIn(p, logo);
  });
}

// Loads the routine, lets the opener set the modes and the save button,
// copies the logo and shows the window.
bool Open(core::Program& p, const std::string& routNum,
          const std::function<void(frmAddRoutine&)>& prepare) {
  // Trimmed and upper-cased here, so each opener may pass the number as its own window holds it.
  if (!LoadRoutine(p, vb::UCase(vb::Trim(routNum)))) {
    p.Slot<frmAddRoutine>().Unload();
    return false;
  }
  frmAddRoutine& w = p.Form<frmAddRoutine>();
  // Runs after the load, so its modes and save button have the last word, and before Show, which
  // as a modal call returns only once the window closes.
  prepare(w);
  TakeLogo(p, w.Picture1);
  core::Guard(p, [&] { w.Show(ui::vbModal); });
  return true;
}

void LookOnly(frmAddRoutine& w) {
  w.SetModes("EDIT", "VIEW");
  w.Command4.SetEnabled(false);
}

}  // namespace

bool LinksOffForUser(core::Program& p) {
  return !core::IsAdministrator(p) && p.Get<core::OptionStore>().IsChecked(core::kBoxNoTaskLinks);
}

bool ShowTaskWindow(core::Program& p, const std::string& taskNum, bool canSave,
                    const std::function<void()>& beforeShow) {
  if (!tasks::LoadTask(p, taskNum)) {
    p.Slot<frmWOSetup>().Unload();
    return false;
  }
  frmWOSetup& t = p.Form<frmWOSetup>();
  p.Get<core::WindowModes>().EditMode = "EDIT";
  TakeLogo(p, t.Picture1);
  core::Guard(p, [&] { t.Command1.SetEnabled(canSave); });
  // The last step before the modal show, so it can still change what was set above; an empty
  // function is skipped.
  if (beforeShow) beforeShow();
  core::Guard(p, [&] { t.Show(ui::vbModal); });
  return true;
}

bool OpenRoutineForEdit(core::Program& p, const std::string& routNum) {
  return Open(p, routNum, [](frmAddRoutine& w) { w.SetModes("EDIT", "EDIT"); });
}

bool OpenRoutineForView(core::Program& p, const std::string& routNum) {
  return Open(p, routNum, LookOnly);
}

bool OpenRoutineCopy(core::Program& p, const std::string& routNum) {
  return Open(p, routNum, [&p](frmAddRoutine& w) {
    core::Guard(p, [&] { w.Text1.SetText(""); });
    w.SetModes("NEW", "EDIT");
    // Only a proposal, and "" when none could be drawn, which leaves the number blank.
    core::Guard(p, [&] { w.Text1.SetText(GetNextRoutNum(p)); });
    core::Guard(p, [&] {
      // Text2 being enabled after the load tells that the routine has a start date. Text2 follows
      // the user's date format, while Text22 gets a fixed one: 5 March 2024 is "03/05/2024" there.
      // Without a start date both are emptied.
      const bool dated = w.Text2.Enabled();
      const vb::Variant today(vb::Today());
      w.Text2.SetText(dated ? vb::Format(today, p.Flags.DateFmt) : "");
      w.Text22.SetText(dated ? vb::Format(today, "mm/dd/yyyy") : "");
    });
  });
}

bool OpenRoutineFromBypassViewer(core::Program& p, const std::string& routNum, bool editable) {
  return Open(p, routNum, [editable](frmAddRoutine& w) {
    if (editable) {
      w.SetModes("EDIT", "EDIT");
    } else {
      LookOnly(w);
    }
  });
}

bool OpenRoutineLink(core::Program& p, const std::string& routNum, core::RoutineCaller caller) {
  const std::string number = vb::Trim(routNum);
  if (number.empty() || number == "---" || number == "N/A" || LinksOffForUser(p)) return false;
  using core::RoutineCaller;
  // Leaves before the associations window is closed, which only the two zoom callers need.
  if (caller != RoutineCaller::Zoom && caller != RoutineCaller::ZoomReadOnly)
    return Open(p, number, LookOnly);

  p.Get<tasks::TaskHooks>().closeMIRoutine();
  // Administrators keep the save; read-only accounts and regular accounts
  // without right 5 lose it, and so does everyone while the zoom's own save
  // is disabled.
  const bool save = core::HasRight(p, 5) && caller == RoutineCaller::Zoom;
  // With `save` false this ends in the same state as LookOnly.
  return Open(p, number, [save](frmAddRoutine& w) {
    w.SetModes("EDIT", save ? "EDIT" : "VIEW");
    w.Command4.SetEnabled(save);
  });
}

}  // namespace routines
