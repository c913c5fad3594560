// The main window's commands that open the windows of later subsystems.
// The main window keeps each command's own guards (the busy bar, the
// rights) and its pointer; what the command then opens is a hook here, set
// by the Install of the subsystem that builds the window. Unset, the
// command opens nothing.
#pragma once

#include <string>

#include "core/hooks.h"

namespace core {

struct MainCommandHooks : HookGroup<MainCommandHooks> {
  // Command4: fills the Task Manager, sets its rights, logo, header row,
  // maximised state (PV_TMMax) and size (AutoSizeForms), and shows it
  // modally. The command's busy guard runs before it.
  Hook<void()> showTaskManager{this, "MainCommandHooks::showTaskManager"};
  // Command16: reloads the settings and shows the administration window on
  // its first page, modally, owned by the main window.
  Hook<void()> showAdministration{this, "MainCommandHooks::showAdministration"};
  // Command7 "Reports Menu" (also the zoom window's): the report catalogue
  // frmReports, its "Maximize output screen." box from PV_RPMax, the main
  // window's logo, shown modally.
  Hook<void()> showReports{this, "MainCommandHooks::showReports"};
  // Command31 "Approve work orders in queue." (and the pending-approval
  // badge while Command31 is enabled): frmApprovals filled, its Bypass
  // Confirmations from PV_BPConfirm, its e-mail button by MailOff, the logo,
  // shown modally. The command's busy guard runs before it.
  Hook<void()> showApprovals{this, "MainCommandHooks::showApprovals"};
  // cmdTS "View Active Timespans": frmActiveTS, shown modally.
  Hook<void()> showActiveTimespans{this, "MainCommandHooks::showActiveTimespans"};
  // The approval-count badge for users without Command31: the read-only
  // approval view frmAppPreview with the logo and fade pictures, modally.
  Hook<void()> showAppPreview{this, "MainCommandHooks::showAppPreview"};
  // cmdDashboard: frmDashBoard, modally over the main window.
  Hook<void()> showDashboard{this, "MainCommandHooks::showDashboard"};
  // Command29: frmPredictive, sized (AutoSizeForms, at least 8,000 twips
  // high), shown modally.
  Hook<void()> showPredictive{this, "MainCommandHooks::showPredictive"};
  // cmdSnapshot: frmActivitySnap, modally (the command has checked that
  // individual logging is on).
  Hook<void()> showActivitySnapshot{this, "MainCommandHooks::showActivitySnapshot"};
  // Command9: RoutMgrSort from its default, the Routine Manager filled with
  // its rights, logo, header row, maximised state (PV_RMMax) and size,
  // shown modally.
  Hook<void()> showRoutineManager{this, "MainCommandHooks::showRoutineManager"};
  // Command5: ShowMeterRecording with "Keep Visible" (Check1 of
  // frmMetRecord) preset.
  Hook<void(bool keepVisible)> showMeterRecording{this, "MainCommandHooks::showMeterRecording"};
  // Command6: the scheduler configuration frmSetDays loaded from QMPARM and
  // shown modally. The command's busy guard runs before it.
  Hook<void()> showSchedulerConfig{this, "MainCommandHooks::showSchedulerConfig"};
  // Command23: frmWorkList with its Command1 and Command4 shown or hidden,
  // modally.
  Hook<void(bool editButtons)> showWorkList{this, "MainCommandHooks::showWorkList"};
  // Command30: frmChartPerform on AnalyzerItemType and AnalyzerItem ("ITEM
  // : description"), shown without waiting, owned by the main window.
  Hook<void(const std::string& itemType, const std::string& item)> showItemAnalyzer{
      this, "MainCommandHooks::showItemAnalyzer"};
};

}  // namespace core
