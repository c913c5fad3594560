// The list of the window tour: every window class of the program but the
// main window, by name.
#include "activity/frmActiveTS.h"
#include "activity/frmActivityHistory.h"
#include "activity/frmActivitySnap.h"
#include "activity/frmHealthConfig.h"
#include "activity/frmLog.h"
#include "activity/frmModTS.h"
#include "activity/frmNewTS.h"
#include "activity/frmTimer.h"
#include "admin/frmAddinEffects.h"
#include "admin/frmAdmin.h"
#include "admin/frmAlerts.h"
#include "admin/frmBackup.h"
#include "admin/frmClassCost.h"
#include "admin/frmDefaultViews.h"
#include "admin/frmDefaults.h"
#include "admin/frmFunctions.h"
#include "admin/frmLookup.h"
#include "admin/frmLookup2.h"
#include "admin/frmOverride.h"
#include "admin/frmParams.h"
#include "admin/frmPriorEditor.h"
#include "admin/frmSizing.h"
#include "admin/frmSummary.h"
#include "admin/frmUpgradeWait.h"
#include "admin/frmVersionUpdate.h"
#include "approvals/frmAppPreview.h"
#include "approvals/frmAppUsers.h"
#include "approvals/frmApprovals.h"
#include "approvals/frmApproveBox.h"
#include "approvals/frmAutoApprove.h"
#include "approvals/frmEMail.h"
#include "approvals/frmMailConfig.h"
#include "approvals/frmMailNotify.h"
#include "approvals/frmSelAccounts.h"
#include "approvals/frmTaskTypesAppr.h"
#include "calendar/frmAddToWorkList.h"
#include "calendar/frmBalWO.h"
#include "calendar/frmBalance.h"
#include "calendar/frmCalSched.h"
#include "calendar/frmCalSchedConfig.h"
#include "calendar/frmInputBoxWL.h"
#include "calendar/frmResource.h"
#include "calendar/frmSaveFilterGroup.h"
#include "calendar/frmTransfer.h"
#include "calendar/frmWorkList.h"
#include "calendar/frmWorkListMgmt.h"
#include "charts/frmChartPerform.h"
#include "charts/frmCharts.h"
#include "charts/frmMaturity.h"
#include "charts/frmOpenAnalysis.h"
#include "charts/frmRoutineAnalyzer.h"
#include "charts/frmRoutineAnalyzerDefaults.h"
#include "core/frmAbout.h"
#include "core/frmBigLogo.h"
#include "core/frmDataZoom.h"
#include "core/frmDateDetail.h"
#include "core/frmDateRange.h"
#include "core/frmHelpView.h"
#include "core/frmLogo.h"
#include "core/frmPrint.h"
#include "core/frmRepDisplay.h"
#include "core/frmRepHdr.h"
#include "core/frmSelCostCenter.h"
#include "core/frmSelCustom.h"
#include "core/frmSelItem.h"
#include "core/frmSelProject.h"
#include "core/frmSelType.h"
#include "core/frmSelUser.h"
#include "core/frmSelUserCont.h"
#include "core/frmWOSplash.h"
#include "core/frmWait.h"
#include "core/program.h"
#include "generation/frmAddRoutineForecast.h"
#include "generation/frmBadDays.h"
#include "generation/frmBypassOrg.h"
#include "generation/frmGlobalStarts.h"
#include "generation/frmSetDays.h"
#include "history/frmArchive.h"
#include "history/frmArchiveViewer.h"
#include "history/frmBarCode.h"
#include "history/frmBulkDelete.h"
#include "history/frmCloseWO.h"
#include "history/frmDeleteSI.h"
#include "history/frmEditHistory.h"
#include "history/frmEditTaskDesc.h"
#include "history/frmRemote.h"
#include "history/frmSearch.h"
#include "history/frmSearchClose.h"
#include "history/frmSearchClosed.h"
#include "history/frmSelWO.h"
#include "history/frmSelectMany.h"
#include "history/frmSelectOne.h"
#include "history/frmSkipSI.h"
#include "history/frmViewAssoc.h"
#include "history/viewer_details.h"
#include "history/viewer_state.h"
#include "predictive/frmAssetGpSave.h"
#include "predictive/frmDashBoard.h"
#include "predictive/frmPredictive.h"
#include "program/window_tour.h"
#include "queue/frmFilter.h"
#include "queue/frmOpenHier.h"
#include "queue/frmQueue.h"
#include "queue/frmSelClasses.h"
#include "queue/frmWOSearch.h"
#include "reports/frmInputBox.h"
#include "reports/frmOutput.h"
#include "reports/frmPreferences.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"
#include "reports/frmRepVar.h"
#include "reports/frmReports.h"
#include "reports/frmSchema.h"
#include "reports/frmSelInput.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmBulkCopy.h"
#include "routines/frmGenericHier.h"
#include "routines/frmHeirView.h"
#include "routines/frmMIRoutine.h"
#include "routines/frmMetRecord.h"
#include "routines/frmMeterHier.h"
#include "routines/frmRoutineHdrs.h"
#include "routines/frmRoutineMgr.h"
#include "routines/frmRoutineView.h"
#include "routines/frmRoutineXtra.h"
#include "tasks/frmEstOptimize.h"
#include "tasks/frmFreq.h"
#include "tasks/frmOccurrence.h"
#include "tasks/frmSafety.h"
#include "tasks/frmSaveTemp.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/frmWKInst.h"
#include "tasks/frmWOSetup.h"
#include "vb/datetime.h"
#include "vb/strings.h"
#include "workorders/frmAddMiscCost.h"
#include "workorders/frmAttach.h"
#include "workorders/frmAttachDefaults.h"
#include "workorders/frmAttachName.h"
#include "workorders/frmBulkPrint.h"
#include "workorders/frmClipCopy.h"
#include "workorders/frmCosts.h"
#include "workorders/frmEditUser.h"
#include "workorders/frmMax.h"
#include "workorders/frmORMsg.h"
#include "workorders/frmRCFAReqs.h"
#include "workorders/frmSearchInv.h"
#include "workorders/frmSplashAttach.h"
#include "workorders/frmTools.h"
#include "workorders/frmToolsEdit.h"
#include "workorders/frmWorkRequest.h"

namespace program {
namespace {

// Makes the plain tour entry for a window class. VisitWindow asks `loaded` first, to learn whether
// the window was there before the tour, and only then calls `open`, which gives back the window as
// a ui::Form. The lambdas capture nothing, so an entry holds no window and can be kept for the
// whole run. T must be a form class derived from ui::Form that core::Program can make. The name is
// stored as a bare pointer, so it has to be a literal or other text that outlives the list.
template <class T>
TourWindow Entry(const char* name) {
  // `settled` is left out here and so stays empty: LetLayoutSettle then lets the waiting events
  // run once and returns without polling. A window that lays itself out later needs its own
  // function, as VisualScheduler has.
  return {name, [](core::Program& p) -> ui::Form* { return p.IfLoaded<T>(); },
          [](core::Program& p) -> ui::Form& { return p.Form<T>(); }};
}

// The Visual Scheduler redraws its days once the events of a resize have
// passed (its Timer2).
TourWindow VisualScheduler() {
  // The usual entry serves for loading and opening; only the test for a finished layout is added
  // to it.
  TourWindow w = Entry<frmCalSched>("frmCalSched");
  // LetLayoutSettle runs the waiting events before it asks this the first time, then keeps asking
  // between further rounds of events until Timer2 is off, the window is unloaded or 30 seconds
  // have passed. An enabled timer therefore means that a redraw is still to come, and measuring at
  // that moment would catch the days as they were before the resize.
  w.settled = [](const ui::Form& f) {
    // The cast is unchecked. It holds because this test is used only with the form of its own
    // entry, which is a frmCalSched; copying the lambda to another window's entry would need the
    // type changed.
    return !static_cast<const frmCalSched&>(f).Timer2.Enabled();
  };
  return w;
}

// The predictive window showing an item's weekly detail (its chart, its
// grid and the chart's buttons): every item analysed, and the first with
// closures shown week by week.
ui::Form& PredictiveWeeklyDetail(core::Program& p) {
  // This is the same window class as the plain frmPredictive entry, brought into another state by
  // calling its handlers directly, as a user's clicks would. VisitWindow shows the window after
  // this returns if it is not visible by then. It puts back only size and visibility afterwards,
  // so on a window loaded before the tour the ticks and the results remain.
  frmPredictive& w = p.Form<frmPredictive>();
  for (ui::CheckBox* all : {&w.Check1, &w.Check2, &w.Check3}) all->SetValue(ui::vbChecked);
  // The analysis has to run after the boxes are ticked, since they choose the items, and before
  // the loop, which reads the grid it fills.
  w.Command1_Click();
  // Row 0 is passed over and the search starts at row 1. With no row that qualifies, the loop ends
  // without a click and the window is shown with the analysis alone.
  for (long r = 1; r < w.grd1.Rows(); ++r) {
    // A row whose column 1 is empty or only blanks has no closures to show by week, so the search
    // goes on to the next row.
    if (vb::Trim(w.grd1.TextMatrix(r, 1)).empty()) continue;
    // The handler is called directly, without a mouse click that would move the grid's current
    // row, so the row is set first. Command3_Click comes last because it opens the detail of the
    // item picked by the grid's click.
    w.grd1.SetRow(r);
    w.grd1_Click();
    w.Command3_Click();
    // One item is enough for the picture. Going on would open the detail again for each further
    // row and leave the last one showing instead of the first.
    break;
  }
  return w;
}

// The predictive window showing the averages of the items analysed (every
// item), its pie button's panel.
ui::Form& PredictiveAverages(core::Program& p) {
  frmPredictive& w = p.Form<frmPredictive>();
  for (ui::CheckBox* all : {&w.Check1, &w.Check2, &w.Check3}) all->SetValue(ui::vbChecked);
  // The order matters: the averages are taken over the items analysed, so Command1_Click must have
  // done its work before Command19_Click opens their panel.
  w.Command1_Click();
  w.Command19_Click();
  return w;
}

// The approval window as the approvals button opens it, its queue filled,
// showing the waiting order with the longest list entry (its description
// and its requester's picture in the details panel).
ui::Form& ApprovalsLongestEntry(core::Program& p) {
  // The queue is filled before the window is shown, and the entry is chosen after both. Because
  // the window is shown here, VisitWindow finds it visible when this returns and does not call
  // Show a second time.
  frmApprovals& w = p.Form<frmApprovals>();
  w.LoadApprovalQueue();
  w.Show(ui::vbModeless);
  // -1 stands for "none found yet" and is still there after the loop when the queue is empty.
  int longest = -1;
  for (int i = 0; i < w.List1.ListCount(); ++i) {
    // The test for -1 comes first, so List is never asked for entry -1. The comparison is strict,
    // so the first of several equally long entries wins: lengths 12, 30, 30 give index 0, then 1,
    // and stay at 1.
    if (longest < 0 || w.List1.List(i).size() > w.List1.List(longest).size()) longest = i;
  }
  // With an empty queue nothing is selected and the window is visited with its list empty.
  if (longest >= 0) w.List1.SetListIndex(longest);
  return w;
}

// The history viewer listing the closed orders of equipment, as an item's
// link opens it.
frmSelWO& HistoryOfEquipment(core::Program& p) {
  // The viewer takes what it lists from this shared state, not from arguments, so the state has to
  // be complete before the window is asked for at the end. The state belongs to the program and
  // outlives the window: what is set here is still set after the visit.
  history::ViewerState& h = p.Get<history::ViewerState>();
  // Clearing comes before the two assignments, so that choices left from an earlier use do not
  // narrow the list and the clearing cannot undo the mode set below.
  history::ClearHistorySelections(h);
  h.HistViewMode = 1;
  h.HistItemTypeByLink = false;
  // Returned as frmSelWO and not as ui::Form, because the two functions below go on to use its
  // list and its menu button.
  return p.Form<frmSelWO>();
}

// The history viewer with its filtering menu open.
ui::Form& HistoryFilteringMenu(core::Program& p) {
  frmSelWO& w = HistoryOfEquipment(p);
  // Shown before the click, so that the menu opens on a window already on the screen; VisitWindow
  // then finds it visible and leaves out its own Show.
  w.Show(ui::vbModeless);
  w.cmdShowFilterOptions_Click();
  return w;
}

// The history viewer showing the first order of a multi-item routine in
// its list (one whose number carries the item's suffix), with the marks
// such an order has; its first order when it lists none.
ui::Form& HistoryMultiItemOrder(core::Program& p) {
  // Unlike the filtering menu entry, this one does not show the window itself; VisitWindow does so
  // once the order has been chosen.
  frmSelWO& w = HistoryOfEquipment(p);
  for (int i = 0; i < w.List1.ListCount(); ++i) {
    // The length of the number tells the two kinds apart: up to six characters is taken as a plain
    // order and skipped, seven or more as a number with an item's suffix. With numbers of 6, 6 and
    // 8 characters the third entry is selected. When none is long enough no selection is made
    // here, and the window keeps the one it opened with.
    if (history::EntryNumber(w.List1.List(i)).size() < 7) continue;
    w.List1.SetListIndex(i);
    break;
  }
  return w;
}

}  // namespace

// The one list that the tour's callers walk, handing each entry to VisitWindow. A new window class
// needs its header included above and an entry here at its place in the order.
const std::vector<TourWindow>& TourWindows() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The order is by character code, capitals before small letters: frmAddToWorkList stands before
  // frmAddinEffects. A window with several states has its plain entry first and the named states
  // after it; VisitWindow unloads the window between them unless it was loaded before the tour, so
  // each state normally starts from a fresh window.
  static const std::vector<TourWindow> windows{
      Entry<frmAbout>("frmAbout"),
      Entry<frmActiveTS>("frmActiveTS"),
      Entry<frmActivityHistory>("frmActivityHistory"),
      Entry<frmActivitySnap>("frmActivitySnap"),
      Entry<frmAddCost>("frmAddCost"),
      Entry<frmAddMiscCost>("frmAddMiscCost"),
      Entry<frmAddRoutine>("frmAddRoutine"),
      Entry<frmAddRoutineForecast>("frmAddRoutineForecast"),
      Entry<frmAddToWorkList>("frmAddToWorkList"),
      Entry<frmAddinEffects>("frmAddinEffects"),
      Entry<frmAdmin>("frmAdmin"),
      Entry<frmAlerts>("frmAlerts"),
      Entry<frmAppPreview>("frmAppPreview"),
      Entry<frmAppUsers>("frmAppUsers"),
      Entry<frmApprovals>("frmApprovals"),
      {"frmApprovals longest entry",
       [](core::Program& p) -> ui::Form* { return p.IfLoaded<frmApprovals>(); },
       ApprovalsLongestEntry},
      Entry<frmApproveBox>("frmApproveBox"),
      Entry<frmArchive>("frmArchive"),
      Entry<frmArchiveViewer>("frmArchiveViewer"),
      Entry<frmAssetGpSave>("frmAssetGpSave"),
      Entry<frmAttach>("frmAttach"),
      Entry<frmAttachDefaults>("frmAttachDefaults"),
      Entry<frmAttachName>("frmAttachName"),
      Entry<frmAutoApprove>("frmAutoApprove"),
      Entry<frmBackup>("frmBackup"),
      Entry<frmBadDays>("frmBadDays"),
      Entry<frmBalWO>("frmBalWO"),
      Entry<frmBalance>("frmBalance"),
      Entry<frmBarCode>("frmBarCode"),
      Entry<frmBigLogo>("frmBigLogo"),
      Entry<frmBulkCopy>("frmBulkCopy"),
      Entry<frmBulkCopyAll>("frmBulkCopyAll"),
      Entry<frmBulkDelete>("frmBulkDelete"),
      Entry<frmBulkPrint>("frmBulkPrint"),
      Entry<frmBypassOrg>("frmBypassOrg"),
      VisualScheduler(),
      Entry<frmCalSchedConfig>("frmCalSchedConfig"),
      Entry<frmChartPerform>("frmChartPerform"),
      Entry<frmCharts>("frmCharts"),
      Entry<frmClassCost>("frmClassCost"),
      Entry<frmClipCopy>("frmClipCopy"),
      Entry<frmCloseWO>("frmCloseWO"),
      Entry<frmCosts>("frmCosts"),
      Entry<frmDashBoard>("frmDashBoard"),
      Entry<frmDataZoom>("frmDataZoom"),
      Entry<frmDateDetail>("frmDateDetail"),
      Entry<frmDateRange>("frmDateRange"),
      Entry<frmDefaultViews>("frmDefaultViews"),
      Entry<frmDefaults>("frmDefaults"),
      Entry<frmDeleteSI>("frmDeleteSI"),
      Entry<frmEMail>("frmEMail"),
      Entry<frmEditHistory>("frmEditHistory"),
      Entry<frmEditTaskDesc>("frmEditTaskDesc"),
      Entry<frmEditUser>("frmEditUser"),
      Entry<frmEstOptimize>("frmEstOptimize"),
      Entry<frmFilter>("frmFilter"),
      Entry<frmFreq>("frmFreq"),
      Entry<frmFunctions>("frmFunctions"),
      Entry<frmGenericHier>("frmGenericHier"),
      Entry<frmGlobalStarts>("frmGlobalStarts"),
      Entry<frmHealthConfig>("frmHealthConfig"),
      Entry<frmHeirView>("frmHeirView"),
      Entry<frmHelpView>("frmHelpView"),
      Entry<frmInputBox>("frmInputBox"),
      Entry<frmInputBoxWL>("frmInputBoxWL"),
      Entry<frmLog>("frmLog"),
      Entry<frmLogo>("frmLogo"),
      Entry<frmLookup>("frmLookup"),
      Entry<frmLookup2>("frmLookup2"),
      Entry<frmMIRoutine>("frmMIRoutine"),
      Entry<frmMailConfig>("frmMailConfig"),
      Entry<frmMailNotify>("frmMailNotify"),
      Entry<frmMaturity>("frmMaturity"),
      Entry<frmMax>("frmMax"),
      Entry<frmMetRecord>("frmMetRecord"),
      Entry<frmMeterHier>("frmMeterHier"),
      Entry<frmModTS>("frmModTS"),
      Entry<frmNewTS>("frmNewTS"),
      Entry<frmORMsg>("frmORMsg"),
      Entry<frmOccurrence>("frmOccurrence"),
      Entry<frmOpenAnalysis>("frmOpenAnalysis"),
      Entry<frmOpenHier>("frmOpenHier"),
      Entry<frmOutput>("frmOutput"),
      Entry<frmOverride>("frmOverride"),
      Entry<frmParams>("frmParams"),
      Entry<frmPredictive>("frmPredictive"),
      {"frmPredictive averages",
       [](core::Program& p) -> ui::Form* { return p.IfLoaded<frmPredictive>(); },
       PredictiveAverages},
      {"frmPredictive weekly detail",
       [](core::Program& p) -> ui::Form* { return p.IfLoaded<frmPredictive>(); },
       PredictiveWeeklyDetail},
      Entry<frmPreferenceAdd>("frmPreferenceAdd"),
      Entry<frmPreferences>("frmPreferences"),
      Entry<frmPrint>("frmPrint"),
      Entry<frmPriorEditor>("frmPriorEditor"),
      Entry<frmQueue>("frmQueue"),
      Entry<frmRCFAReqs>("frmRCFAReqs"),
      Entry<frmRemote>("frmRemote"),
      Entry<frmRename>("frmRename"),
      Entry<frmRepDisplay>("frmRepDisplay"),
      Entry<frmRepEdit>("frmRepEdit"),
      Entry<frmRepHdr>("frmRepHdr"),
      Entry<frmRepQuery>("frmRepQuery"),
      Entry<frmRepVar>("frmRepVar"),
      Entry<frmReports>("frmReports"),
      Entry<frmResource>("frmResource"),
      Entry<frmRoutineAnalyzer>("frmRoutineAnalyzer"),
      Entry<frmRoutineAnalyzerDefaults>("frmRoutineAnalyzerDefaults"),
      Entry<frmRoutineHdrs>("frmRoutineHdrs"),
      Entry<frmRoutineMgr>("frmRoutineMgr"),
      Entry<frmRoutineView>("frmRoutineView"),
      Entry<frmRoutineXtra>("frmRoutineXtra"),
      Entry<frmSafety>("frmSafety"),
      Entry<frmSaveFilterGroup>("frmSaveFilterGroup"),
      Entry<frmSaveTemp>("frmSaveTemp"),
      Entry<frmSchema>("frmSchema"),
      Entry<frmSearch>("frmSearch"),
      Entry<frmSearchClose>("frmSearchClose"),
      Entry<frmSearchClosed>("frmSearchClosed"),
      Entry<frmSearchInv>("frmSearchInv"),
      Entry<frmSelAccounts>("frmSelAccounts"),
      Entry<frmSelClasses>("frmSelClasses"),
      Entry<frmSelCostCenter>("frmSelCostCenter"),
      Entry<frmSelCustom>("frmSelCustom"),
      Entry<frmSelInput>("frmSelInput"),
      Entry<frmSelItem>("frmSelItem"),
      Entry<frmSelProject>("frmSelProject"),
      Entry<frmSelType>("frmSelType"),
      Entry<frmSelUser>("frmSelUser"),
      Entry<frmSelUserCont>("frmSelUserCont"),
      Entry<frmSelWO>("frmSelWO"),
      {"frmSelWO filtering menu",
       [](core::Program& p) -> ui::Form* { return p.IfLoaded<frmSelWO>(); }, HistoryFilteringMenu},
      {"frmSelWO multi-item order",
       [](core::Program& p) -> ui::Form* { return p.IfLoaded<frmSelWO>(); }, HistoryMultiItemOrder},
      Entry<frmSelectMany>("frmSelectMany"),
      Entry<frmSelectOne>("frmSelectOne"),
      Entry<frmSetDays>("frmSetDays"),
      Entry<frmSizing>("frmSizing"),
      Entry<frmSkipSI>("frmSkipSI"),
      Entry<frmSplashAttach>("frmSplashAttach"),
      Entry<frmSummary>("frmSummary"),
      Entry<frmTaskMgr>("frmTaskMgr"),
      Entry<frmTaskTypesAppr>("frmTaskTypesAppr"),
      Entry<frmTimer>("frmTimer"),
      Entry<frmTools>("frmTools"),
      Entry<frmToolsEdit>("frmToolsEdit"),
      Entry<frmTransfer>("frmTransfer"),
      // As a long wait shows it, with the holder named and the exit offered.
      {"frmUpgradeWait",
       [](core::Program& p) -> ui::Form* { return p.IfLoaded<admin::frmUpgradeWait>(); },
       [](core::Program& p) -> ui::Form& {
         // The generic Entry would open this window without a holder. Here it is given one before
         // VisitWindow shows it, in literal values, so its text and therefore its layout do not
         // depend on who is using the database.
         admin::frmUpgradeWait& w = p.Form<admin::frmUpgradeWait>();
         // The time shown is one serial made of two: DateSerial gives whole days and TimeSerial
         // the part of a day, 23:59 being 1439/1440 or about 0.9993. Their sum is the last minute
         // of that date.
         w.ShowHolder(admin::UpgradeHolder{
             "MAINTENANCE-OFFICE-WS07",
             "Administrator",
             vb::Date{vb::DateSerial(2026, 12, 31).serial + vb::TimeSerial(23, 59, 0).serial},
             {},
             {}});
         return w;
       }},
      Entry<admin::frmVersionUpdate>("frmVersionUpdate"),
      Entry<frmViewAssoc>("frmViewAssoc"),
      Entry<frmWKInst>("frmWKInst"),
      Entry<frmWOSearch>("frmWOSearch"),
      Entry<frmWOSetup>("frmWOSetup"),
      Entry<frmWOSplash>("frmWOSplash"),
      Entry<frmWait>("frmWait"),
      Entry<frmWorkList>("frmWorkList"),
      Entry<frmWorkListMgmt>("frmWorkListMgmt"),
      Entry<frmWorkRequest>("frmWorkRequest"),
  };
  return windows;
}

}  // namespace program
