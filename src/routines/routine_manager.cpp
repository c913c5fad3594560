// Opening the Routine Manager and its rights.
#include "routines/routine_manager.h"

#include <initializer_list>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shared.h"
#include "routines/frmRoutineMgr.h"
#include "routines/routine_list.h"
#include "tasks/hourglass.h"

namespace routines {

// Prepares the Routine Manager and shows it modally, or refreshes it in place when it is already
// up. Opening resets the shared sort, fills the list, applies the user's rights, selects the
// header row and sizes the window before control passes to the modal show. A refresh takes only
// the list step.
void SetRoutineMgrRights(core::Program& p, frmRoutineMgr& f) {
  if (core::IsAdministrator(p)) return;
  // Regular accounts need right 5; read-only accounts never may.
  const bool editing = core::HasRight(p, 5);
  // A guard for each control keeps a failure on one from leaving the rest without their setting.
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &f.Command10, &f.Command11, &f.Command8, &f.mnuBulkDel, &f.Command1, &f.Command5,
           &f.Command3, &f.Command6, &f.Command7, &f.cmdHeir})
    core::Guard(p, [&] { c->SetEnabled(editing); });
  core::Guard(p, [&] { f.Command4.SetEnabled(core::HasRight(p, 2)); });
}

void OpenRoutineManager(core::Program& p, RoutineManagerOpener opener) {
  tasks::Hourglass wait(p);
  // The task manager's button over a manager already shown returns to it,
  // refilled, without showing a second one.
  const bool shown = p.Visible<frmRoutineMgr>();
  if (opener == RoutineManagerOpener::TaskManager) wait.Done();
  p.Get<core::RoutineValues>().RoutMgrSort = p.Get<core::Settings>().RoutMgrDefSort;
  LoadRoutineList(p);
  frmRoutineMgr& f = p.Form<frmRoutineMgr>();
  SetRoutineMgrRights(p, f);
  core::Guard(p, [&] { f.Flx1.SetRow(0); });
  f.SelectRow(0, kRoutineCols - 1);
  const bool maximised = core::RegFlagIsSet(p, "PV_RMMax");
  core::Guard(p, [&] { f.Check1.SetValue(maximised ? ui::vbChecked : ui::vbUnchecked); });
  core::Guard(p, [&] { f.SetWindowState(maximised ? ui::vbMaximized : ui::vbNormal); });
  // The task manager's opener has already ended the wait above, so Done has to bear a second call.
  wait.Done();
  if (p.Get<core::Settings>().AutoSizeForms) {
    // Only the size changes: a main window of 12000 by 9000 twips gives 11400 by 8400, at the
    // manager's present position.
    if (const frmMain* m = p.IfLoaded<frmMain>())
      core::Guard(p, [&] { f.Move(f.Left(), f.Top(), m->Width() - 600, m->Height() - 600); });
  }
  if (shown) return;
  core::Guard(p, [&] { p.Driver().DoEvents(); });
  core::Guard(p, [&] { f.Show(ui::vbModal, p.IfLoaded<frmMain>()); });
}

void RefreshRoutineList(core::Program& p) {
  // Tests for a loaded window, so a refresh does nothing when there is none to refill.
  if (p.IfLoaded<frmRoutineMgr>()) LoadRoutineList(p);
}

}  // namespace routines
