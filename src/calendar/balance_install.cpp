// The hooks through which the main window, the approval window, the
// calendar, start-up, the history viewer and the item links reach the
// balancing and work-list windows.
#include "calendar/balance.h"
#include "calendar/calendar.h"
#include "calendar/calendar_hooks.h"
#include "calendar/frmBalWO.h"
#include "calendar/frmBalance.h"
#include "calendar/frmCalSched.h"
#include "calendar/frmResource.h"
#include "core/calendar_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "history/viewer_state.h"
#include "queue/views.h"
#include "vb/strings.h"

namespace calendar {

namespace {

// The main window's count opens the breakdown sized like the workload chart.
void OpenBreakdown(core::Program& p) {
  p.Get<Balancing>().TransferDone = false;
  frmResource& w = p.Form<frmResource>();
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { core::ShowLogoIn(p, w.picLogo); });
    if (p.Get<core::Settings>().AutoSizeForms) {
      core::Guard(p, [&] { w.Move(w.Left(), w.Top(), m->Width() - 600, m->Height() - 600); });
    }
  }
  ShowWOBreakdown(p);
}

}  // namespace

void InstallBalancing(core::Program& p) {
  p.Get<core::CalendarHooks>().showWorkload = [&p] { ShowWorkload(p, "", false); };
  CalSchedHooks& cal = p.Get<CalSchedHooks>();
  cal.showWorkload = [&p](frmCalSched& w) {
    // The forecast copy while the calendar shows a forecast.
    ShowWorkload(p, w.CalDataPath != LiveDataPath(p) ? w.CalDataPath : "", true);
  };
  cal.workloadVisible = [&p] { return p.Visible<frmBalance>(); };
  p.Get<history::ViewerHooks>().balWOVisible = [&p] { return p.Visible<frmBalWO>(); };
  p.Get<core::ItemLinkHooks>().balWO = [&p](core::ItemKind) -> std::optional<std::string> {
    if (!p.Visible<frmBalWO>()) return std::nullopt;
    return vb::UCase(vb::Trim(p.Form<frmBalWO>().Label13.Caption()));
  };
  p.Get<queue::QueueHooks>().showWOBreakdown = [&p] { OpenBreakdown(p); };
  p.Get<core::StartUpHooks>().getUserWorkList = [&p] { return GetUserWorkList(p); };
  p.Get<core::MainCommandHooks>().showWorkList = [&p](bool edit) {
    ShowWorkListSelection(p, edit);
  };
}

}  // namespace calendar
