// The activity subsystem's hooks: the log totals and text on the caller's
// connection, the activity log window for the commands of earlier
// subsystems, the timespan windows and links, and the main window's log
// button.
#include "activity/install.h"

#include "activity/frmActiveTS.h"
#include "activity/frmActivityHistory.h"
#include "activity/frmActivitySnap.h"
#include "activity/logging_switch.h"
#include "activity/frmLog.h"
#include "activity/frmNewTS.h"
#include "activity/log_totals.h"
#include "activity/timespans.h"
#include "core/pickers.h"
#include "core/activity_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/log_window_hooks.h"
#include "core/main_command_hooks.h"
#include "core/program.h"
#include "core/startup.h"
#include "queue/views.h"
#include "ui/constants.h"
#include "history/viewer_state.h"
#include "workorders/max_hooks.h"
#include "workorders/request_hooks.h"

namespace activity {

void Install(core::Program& p) {
  core::ActivityHooks& h = p.Get<core::ActivityHooks>();
  h.syncWOFromLog = [&p](jet::Database& db, const std::string& woNum, int closed) {
    return SyncWOFromLog(p, db, woNum, closed);
  };
  h.updateLogTotals = [&p](jet::Database& db, const std::string& woNum, int closed) {
    return UpdateLogTotals(p, db, woNum, closed);
  };
  h.buildAuditTrail = [&p](jet::Database& db, const std::string& woNum, int closed) {
    return BuildAuditTrail(p, db, woNum, closed);
  };
  h.hasLogEntries = [&p](jet::Database& db, const std::string& woNum, int closed) {
    return HasLogEntries(p, db, woNum, closed);
  };
  h.applyIndAuditOption = [&p] { return ApplyIndAuditOption(p); };

  // The activity history: read-only from the queue (and the calendar, which
  // calls the queue's hook), as allowed from the zoom window, editable from
  // the editor of closed orders.
  p.Get<queue::QueueHooks>().showActivityHistory = [&p](const std::string& woNum) {
    ShowActivityHistory(p, woNum, 0, false, "0");
  };
  p.Get<workorders::MaxHooks>().showActivityHistory =
      [&p](const workorders::ActivityHistoryOpening& o) {
        ShowActivityHistory(p, o.woNum, 0, !o.hideEditDelete, o.lblMode);
      };
  p.Get<history::ViewerHooks>().showClosedActivityHistory = [&p](const std::string& woNum) {
    ShowActivityHistory(p, woNum, 1, true, "1");
  };

  core::LogWindowHooks& log = p.Get<core::LogWindowHooks>();
  log.showLog = [&p](const core::LogPresets& presets) { ShowLog(p, presets); };
  log.unloadLog = [&p] {
    if (frmLog* f = p.IfLoaded<frmLog>()) ui::Unload(*f);
  };

  p.Get<core::StartUpHooks>().refreshTSLinks = [&p] { RefreshTSLinks(p); };
  p.Get<workorders::RequestHooks>().showNewTimespan = [&p](const std::string& start) {
    return ShowNewTimespan(p, start);
  };
  p.Get<core::MainCommandHooks>().showActivitySnapshot = [&p] {
    core::Guard(p, [&] { p.Form<frmActivitySnap>().Show(ui::vbModal); });
  };
  p.Get<core::ItemLinkHooks>().activitySnap = [&p](core::ItemKind kind) {
    return SnapshotItem(p, kind);
  };
  p.Get<core::MainCommandHooks>().showActiveTimespans = [&p] {
    core::Guard(p, [&] { p.Form<frmActiveTS>().Show(ui::vbModal); });
  };
  p.Get<queue::RowChangeSilencers>().Add("frmActiveTS",
                                         [&p] { return p.Visible<frmActiveTS>(); });
  p.Get<core::MainWindowHooks>().activity = [&p](frmMain& m) { BindMainWindow(p, m); };

  // The activity log window's code lists, while it is loaded.
  p.Get<core::LookupListHooks>().activityLog = [&p](const std::string& kind) {
    std::vector<ui::ComboBox*> lists;
    frmLog* f = p.IfLoaded<frmLog>();
    if (!f) return lists;
    if (kind == "FAIL") lists.push_back(&f->Combo5);
    if (kind == "CAUSE") lists.push_back(&f->Combo1);
    return lists;
  };
}

}  // namespace activity
