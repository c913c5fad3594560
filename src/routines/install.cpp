// The routine subsystem's hooks: the routine window's and the bulk copies'
// item links, the task window's call back into the routine window's task
// choice, the routine number links of the work-order windows, and the
// Routine Manager: its openers, its refill and grid place for the routine
// save, and the task manager's calls into it.
#include "routines/install.h"

#include <optional>
#include <string>

#include "core/itemlinks.h"
#include "core/pickers.h"
#include "core/main_command_hooks.h"
#include "core/failure.h"
#include "core/program.h"
#include "core/routine_links.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmBulkCopy.h"
#include "routines/frmGenericHier.h"
#include "routines/frmHeirView.h"
#include "routines/frmMetRecord.h"
#include "routines/frmMIRoutine.h"
#include "routines/frmRoutineXtra.h"
#include "routines/frmRoutineMgr.h"
#include "routines/hooks.h"
#include "routines/routine_list.h"
#include "routines/routine_manager.h"
#include "routines/routine_openers.h"
#include "tasks/hooks.h"
#include "workorders/request_hooks.h"
#include "history/closing_hooks.h"
#include "vb/strings.h"

namespace routines {

void Install(core::Program& p) {
  // While shown, the routine window's item answers the links; a contact
  // only while the addendum window, whose contractor comes later in the
  // links' order, is not shown over it.
  p.Get<core::ItemLinkHooks>().addRoutine =
      [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmAddRoutine* w = p.IfLoaded<frmAddRoutine>();
    if (!w || !w->Visible()) return std::nullopt;
    if (kind == core::ItemKind::Contact && p.Get<RoutineHooks>().routineXtraVisible())
      return std::nullopt;
    return vb::UCase(vb::Trim(w->Combo2.Text()));
  };
  p.Get<tasks::TaskHooks>().routineTaskChosen = [&p] { ChooseTaskAgain(p); };
  p.Get<core::RoutineOpenerHooks>().openRoutine = [&p](const std::string& routNum,
                                                       core::RoutineCaller caller) {
    OpenRoutineLink(p, routNum, caller);
  };

  // The bulk copies' item fields, while shown; the copy of an item's
  // routines answers for the side whose details were asked for.
  core::ItemLinkHooks& links = p.Get<core::ItemLinkHooks>();
  links.bulkCopy = [&p](core::ItemKind) -> std::optional<std::string> {
    frmBulkCopy* w = p.IfLoaded<frmBulkCopy>();
    if (!w || !w->Visible()) return std::nullopt;
    return vb::UCase(vb::Trim(w->Combo2.Text()));
  };
  auto allSide = [&p](const char* side) -> std::optional<std::string> {
    frmBulkCopyAll* w = p.IfLoaded<frmBulkCopyAll>();
    if (!w || !w->Visible() || vb::Trim(w->lblVType.Caption()) != side) return std::nullopt;
    return vb::UCase(vb::Trim((std::string_view(side) == "1" ? w->Combo2 : w->Combo3).Text()));
  };
  links.bulkCopyAllType1 = [allSide](core::ItemKind) { return allSide("1"); };
  links.bulkCopyAllType2 = [allSide](core::ItemKind) { return allSide("2"); };

  // The Routine Manager.
  p.Get<core::MainCommandHooks>().showRoutineManager = [&p] {
    OpenRoutineManager(p, RoutineManagerOpener::MainWindow);
  };
  tasks::TaskManagerHooks& taskManager = p.Get<tasks::TaskManagerHooks>();
  taskManager.routineManagerOpen = [&p] { return p.Visible<frmRoutineMgr>(); };
  taskManager.showRoutineManager = [&p] {
    OpenRoutineManager(p, RoutineManagerOpener::TaskManager);
  };
  // The manager's new routine, whether or not the manager is open; a
  // manager loaded only for it is unloaded again.
  taskManager.newRoutineForTask = [&p] {
    const bool loaded = p.IfLoaded<frmRoutineMgr>() != nullptr;
    p.Form<frmRoutineMgr>().Command10_Click();
    if (!loaded) p.Slot<frmRoutineMgr>().Unload();
  };
  RoutineHooks& routine = p.Get<RoutineHooks>();
  routine.refreshRoutineList = [&p] { RefreshRoutineList(p); };
  routine.managerPlace = [&p]() -> GridPlace {
    frmRoutineMgr* f = p.IfLoaded<frmRoutineMgr>();
    if (!f) return {};
    return {static_cast<int>(f->Flx1.Row()), static_cast<int>(f->Flx1.TopRow())};
  };
  routine.restoreManagerPlace = [&p](GridPlace place) {
    frmRoutineMgr* f = p.IfLoaded<frmRoutineMgr>();
    if (!f) return;
    core::Guard(p, [&] { f->Flx1.SetTopRow(place.topRow); });
    core::Guard(p, [&] { f->Flx1.SetRow(place.row); });
    f->SelectRow(0, kRoutineCols - 1);
  };

  // The associations window: its item (for a contact the item or the
  // contractor, as the contact link asks) while shown, its cost-centre
  // lists while loaded, and its unload by the windows that reopen the
  // routine window.
  links.miRoutine = [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmMIRoutine* w = p.IfLoaded<frmMIRoutine>();
    if (!w || !w->Visible()) return std::nullopt;
    if (kind == core::ItemKind::Contact && p.Get<core::ItemLinks>().ContactSource == 1)
      return vb::UCase(vb::Trim(w->Combo8.Text()));
    return vb::UCase(vb::Trim(w->Combo10.Text()));
  };
  p.Get<core::LookupListHooks>().miRoutine = [&p](const std::string& kind) {
    std::vector<ui::ComboBox*> lists;
    frmMIRoutine* w = p.IfLoaded<frmMIRoutine>();
    if (w && kind == "CC") lists = {&w->Combo5, &w->Combo9};
    return lists;
  };
  auto closeMIRoutine = [&p] {
    if (frmMIRoutine* w = p.IfLoaded<frmMIRoutine>()) core::Guard(p, [&] { ui::Unload(*w); });
  };
  p.Get<tasks::TaskHooks>().closeMIRoutine = closeMIRoutine;
  p.Get<workorders::RequestHooks>().closeMIRoutine = closeMIRoutine;

  // The addendum window: its contractor answers the contact link while it
  // shows; its cost-centre and category lists take the lookup editors'
  // refills while it is loaded.
  routine.routineXtraVisible = [&p] { return p.Visible<frmRoutineXtra>(); };
  links.routineXtra = [&p](core::ItemKind kind) -> std::optional<std::string> {
    frmRoutineXtra* w = p.IfLoaded<frmRoutineXtra>();
    if (!w || !w->Visible() || kind != core::ItemKind::Contact) return std::nullopt;
    return vb::UCase(vb::Trim(w->Combo8.Text()));
  };
  p.Get<core::LookupListHooks>().routineXtra = [&p](const std::string& kind) {
    std::vector<ui::ComboBox*> lists;
    frmRoutineXtra* w = p.IfLoaded<frmRoutineXtra>();
    if (!w) return lists;
    if (kind == "CC") lists = {&w->Combo5, &w->Combo9};
    for (int n = 1; n <= 4; ++n)
      if (kind == "L" + std::to_string(n)) lists = {&w->CategoryList(n)};
    return lists;
  };

  // The hierarchies.
  routine.showRoutineHierarchy = [&p](bool canEdit) { ShowHierarchy(p, "2", canEdit); };
  taskManager.showTaskHierarchy = [&p](bool canEdit) { ShowHierarchy(p, "1", canEdit); };

  // The request's item hierarchy: equipment or inventory only; a contact
  // ("3") builds nothing.
  p.Get<workorders::RequestHooks>().showHierarchy = [&p](const std::string& kind) {
    return ShowPicker(p, kind == "1" || kind == "2" ? kind : "", "2");
  };

  // Meters.
  p.Get<core::MainCommandHooks>().showMeterRecording = [&p](bool keepVisible) {
    frmMetRecord& f = p.Form<frmMetRecord>();
    core::Guard(p, [&] { f.Check1.SetValue(keepVisible ? 1 : 0); });
    ShowMeterRecording(p, {}, true);
  };
  p.Get<history::ClosingHooks>().showMeterRecording =
      [&p](const std::vector<std::string>& meterTypes) {
        ShowMeterRecording(p, meterTypes, false);
      };
}

}  // namespace routines
