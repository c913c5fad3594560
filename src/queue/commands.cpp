// The main window's command buttons and pop-up items that act on the
// selected order or open the windows of later subsystems: close, skip and
// delete, the multi-selection delete, un-approving, item details, e-mail,
// reminders, the host calendar, and the openers of the managers, charts,
// approvals and the other windows. The commands of the work-order windows
// (attachments, parts, costs, print, clipboard copy, bulk print) are bound
// by the work-order subsystem.
//
// Most commands first run the same guards in the order their row gives
// them: not while generation runs (busy), only with an order selected
// (row), only while the order still exists (exists), not on hold.
#include "queue/commands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar_hooks.h"
#include "core/chart_hooks.h"
#include "core/close_window_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/itemlinks.h"
#include "core/log_window_hooks.h"
#include "core/lookups.h"
#include "core/mail_hooks.h"
#include "core/main_command_hooks.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/reminder.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/registry.h"
#include "jet/database.h"
#include "queue/load_queue.h"
#include "queue/views.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace queue {

// Carries out the main window's commands on the order shown in the grid MF1 and the detail pane.
// BindCommands ties the buttons and menu items to the functions here; a typical one checks its
// guards, takes the order number from the grid or from Label9, and passes it to a hook object that
// opens the window or does the work. Guards that refuse may show their own message, so callers
// simply return. Actions run inside Step, one at a time, and commands that touch the queue's data
// or position refresh or restore the grid afterwards. The splash form being visible is what counts
// as generation running.
bool Busy(core::Program& p) { return p.Visible<frmWOSplash>(); }

// The current cell must hold text and the pane Picture6 must be visible, since the commands read
// the order's details from the pane's labels.
bool RowSelected(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  return core::GuardIf(p, [&] { return !vb::Trim(m.MF1.Text()).empty(); }) &&
         m.Picture6.Visible();
}

// Asks by the number in the pane's Label9, not by the grid, because the list may be older than the
// database. Shows the message itself when the order is gone.
bool PaneOrderStillOpen(core::Program& p) {
  if (core::WOExists(p, p.Form<frmMain>().Label9.Caption())) return true;
  core::Guard(p, [&] {
    p.Driver().MsgBox(
        "Another user has already closed this work order. Please refresh your listing.",
        ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
  });
  return false;
}

namespace {

using core::Step;

void Message(core::Program& p, const std::string& text, int icon, const char* title) {
  Step(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | icon, title); });
}

// hold: false after the message when the current row is on hold and
// OHLIMIT refuses it.
bool NotOnHold(core::Program& p, const char* message) {
  frmMain& m = p.Form<frmMain>();
  // A limit other than 1 ends the test before the grid is read. Column 1 of the current row marks
  // a held order with H.
  const bool held =
      p.Get<core::Settings>().OnHoldLimit == 1 &&
      core::GuardIf(p, [&] { return m.MF1.TextMatrix(m.MF1.Row(), 1) == "H"; });
  if (!held) return true;
  Message(p, message, ui::vbCritical, "Invalid State");
  return false;
}

// The common guards busy and row.
bool Ready(core::Program& p) { return !Busy(p) && RowSelected(p); }
bool StillOpen(core::Program& p) { return PaneOrderStillOpen(p); }

void Pointer(core::Program& p, int pointer) {
  Step(p, [&] { p.Form<frmMain>().SetMousePointer(pointer); });
}

// Makes column 0 the current cell and stretches the selection to column 3. Column 0 holds the
// order number, so MF1.Text gives that number again for the commands that read it.
void GridToColumns(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  Step(p, [&] { m.MF1.SetFocus(); });
  Step(p, [&] { m.MF1.SetCol(0); });
  Step(p, [&] { m.MF1.SetColSel(3); });
}

void CloseOrder(core::Program& p) {
  // Reset ahead of the guards, so it happens even when the close is refused.
  p.Get<core::PickLists>().EmpListBusy = 0;
  if (!Ready(p)) return;
  if (!NotOnHold(p, "This work order is currently marked as HOLD and cannot be closed.")) return;
  if (!StillOpen(p)) return;
  frmMain& m = p.Form<frmMain>();
  // A visible picMulti marks an order with several items. It is closed through the log window,
  // which needs individual logging to be on; a single order goes to the close window further down.
  if (m.picMulti.Visible()) {
    if (!p.Get<core::Settings>().IndLogging) {
      Message(p,
              "Your system is not utilizing the Individual Activity Log Recording option. Any "
              "multi-item task work order generated cannot be closed. You must delete this work "
              "order.",
              ui::vbCritical, "Invalid Closure Option");
      return;
    }
    // Every item of a multi-item order is closed through one log.
    core::LogPresets log;
    log.Label9 = m.Label9.Caption();
    // The left side names the log window's fields and the right side the pane's, so the numbers
    // differ: Label17 holds the item type and Label26 the item.
    log.Label21 = m.Label17.Caption();
    log.Label22 = m.Label26.Caption();
    log.itemBold = true;
    log.lblTaskType = m.Label35.Caption();
    log.multiItem = true;
    log.workTrailWidth = 6600;
    log.keepVisible = false;
    log.keepVisibleEnabled = false;
    log.closeOrder = true;
    Step(p, [&] { p.Get<core::LogWindowHooks>().showLog(log); });
    return;
  }
  core::CloseWOPresets c = core::CloseWOPresetsFromPane(p);
  c.lblTaskType = m.Label35.Caption();
  c.hideEstimate = p.EstTimeHidden;
  // The log window is unloaded before the close window opens for the same order.
  Step(p, [&] { p.Get<core::LogWindowHooks>().unloadLog(); });
  Step(p, [&] { p.Get<core::CloseWindowHooks>().showCloseWO(c); });
}

void SkipOrder(core::Program& p) {
  if (!Ready(p)) return;
  if (!NotOnHold(p, "You cannot skip a work order that is on-hold.")) return;
  if (!StillOpen(p)) return;
  // The number is copied before the hook runs, so a change of the pane during the skip cannot
  // alter it.
  const std::string wo = vb::Trim(p.Form<frmMain>().Label9.Caption());
  Step(p, [&] { p.Get<core::CloseWindowHooks>().skipWO(wo); });
  GridToColumns(p);
}

// Also serves MultiSelectionDelete when a single row is selected, so that case passes the same
// guards as the button.
void DeleteOrder(core::Program& p) {
  if (!Ready(p)) return;
  if (!NotOnHold(p, "You cannot delete a work order that is on-hold.")) return;
  if (!StillOpen(p)) return;
  const std::string wo = vb::Trim(p.Form<frmMain>().Label9.Caption());
  Step(p, [&] { p.Get<core::CloseWindowHooks>().deleteWO(wo); });
}

// Sets a value for as long as it lives and puts the old one back.
template <class T>
class Keep {
 public:
  // was_ takes the old value in the initializer list, before the body overwrites it. The
  // destructor restores it on every way out of the block, an exception included.
  Keep(T& value, T during) : value_(value), was_(value) { value_ = during; }
  ~Keep() { value_ = was_; }
  // A copy would put the old value back a second time, possibly over a newer one.
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;

 private:
  // A reference, so the value must outlive this object.
  T& value_;
  T was_;
};

}  // namespace

void MultiSelectionDelete(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  // The menu item has no check of its own; it follows the delete button, which is disabled for
  // users without access.
  if (!m.Command21.Enabled()) {
    Message(p, "You do not have access to perform this function.", ui::vbCritical,
            "Cannot Delete");
    return;
  }
  // Deleting while generation refills the queue would delete by rows that
  // are being rewritten.
  if (Busy(p)) return;
  ui::FlexGrid& g = m.MF1;
  // RowSel lies above Row when the user selected upwards. Row 9 with RowSel 5 gives first 5, last
  // 9 and a count of 5.
  const long first = std::min(g.Row(), g.RowSel()), last = std::max(g.Row(), g.RowSel());
  const long count = last - first + 1;
  // Thirty rows still pass; 31 are refused before anything is deleted.
  if (count > 30) {
    Message(p,
            "Sorry, you cannot delete more than 30 work orders at once. You currently have " +
                std::to_string(count) + " work orders selected.",
            ui::vbCritical, "Limit Exceeded");
    return;
  }
  if (count == 1) {
    DeleteOrder(p);
    return;
  }
  // The second button, No, is the default, so pressing Enter deletes nothing.
  const int answer = p.Driver().MsgBox(
      "You have selected " + std::to_string(count) +
          " work orders. Are you sure you want to delete these work orders?",
      ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, "Multi-Selection Delete");
  if (answer != ui::vbYes) return;
  {
    // Stays on until the closing brace, through all the deletions.
    Keep<bool> quiet(p.Get<core::Settings>().QuietMode, true);
    // All numbers are read before the first deletion, so the loop below does not depend on rows
    // that may move or vanish while it works.
    std::vector<std::string> numbers;
    for (long r = first; r <= last; ++r) {
      Step(p, [&] { numbers.push_back(vb::Trim(g.TextMatrix(r, 0))); });
    }
    Pointer(p, ui::vbHourglass);
    Keep<bool> multi(p.Get<core::QueueState>().MultiDeleteOn, true);
    for (const std::string& wo : numbers) {
      // A row with an empty number column has no order to delete.
      if (wo.empty()) continue;
      // Each order has its own Step, separate from those of its neighbours.
      Step(p, [&] { p.Get<core::CloseWindowHooks>().multiDeleteWO(wo); });
    }
  }
  // Runs after the block, when QuietMode and MultiDeleteOn have their old values back.
  Refresh(p);
  Pointer(p, ui::vbDefault);
  Message(p, "All selected work orders have been deleted.", ui::vbInformation, "Complete");
}

void UnapproveWO(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  ui::FlexGrid& g = m.MF1;
  std::string wo;
  // The number comes from column 0 of the current row, whichever column the cursor is in. If it
  // cannot be read, wo stays empty and the command ends.
  Step(p, [&] { wo = vb::Trim(g.TextMatrix(g.Row(), 0)); });
  if (wo.empty()) return;
  // Not while generation refills the queue.
  if (Busy(p)) return;
  // Loading the queue refills the grid, so the scroll position and the current row are noted
  // first. They are restored by row number, not by order.
  const long top = g.TopRow(), current = g.Row();
  // Both columns change together or not at all.
  Step(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    try {
      // The order is set to need approval again and its status is emptied. The number is passed as
      // a parameter, so a quote in it cannot break the statement.
      db.Execute("Update OpenWO set ReqApproval = '1' where WONUM = ?", {wo});
      db.Execute("Update OpenWO set wStat = '' where WONUM = ?", {wo});
      db.CommitTrans();
    } catch (...) {
      db.Rollback();
      // Thrown on after the rollback so that the surrounding Step learns of the failure.
      throw;
    }
  });
  Pointer(p, ui::vbHourglass);
  // Comes after the commit, so the count is taken from the changed table.
  Step(p, [&] { p.Get<core::StartUpHooks>().updateApprovalCount(); });
  Step(p, [&] { p.Driver().DoEvents(); });
  Step(p, [&] { LoadWOQueue(p); });
  Step(p, [&] { g.SetTopRow(top); });
  Step(p, [&] { g.SetRow(current); });
  Pointer(p, ui::vbDefault);
}

namespace {

void ItemDetails(core::Program& p) {
  if (!Ready(p)) return;
  frmMain& m = p.Form<frmMain>();
  const std::string type = vb::Trim(m.Label17.Caption());
  // An empty type or three dashes means the order has no item to show.
  if (type.empty() || type == "---") return;
  // The caption is compared first, and the routine is looked up just when it matches. If the
  // routine turns out not to be a multi-item one, the command goes on to the single kinds below.
  if (vb::Trim(m.Label26.Caption()) == "MULTIPLE ITEM TASK" &&
      core::GuardIf(p, [&] { return core::IsMultiItemRoutine(p, m.Label16.Caption()); })) {
    Step(p, [&] { p.Get<QueueHooks>().showAssociations(vb::Trim(m.Label16.Caption())); });
    return;
  }
  // Upper case makes the comparison ignore case: Inventory and INVENTORY open the same window. A
  // type outside the three kinds opens nothing.
  const std::string kind = vb::UCase(type);
  if (kind == "INVENTORY") Step(p, [&] { core::ShowInvDetails(p); });
  if (kind == "CONTACT") Step(p, [&] { core::ShowContactDetails(p); });
  if (kind == "EQUIPMENT") Step(p, [&] { core::ShowEquipDetails(p); });
}

void EMail(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  // Row 0 is the heading row, whose text is not an order number.
  if (core::GuardIf(p, [&] { return vb::Trim(m.MF1.Text()).empty() || m.MF1.Row() == 0; }))
    return;
  if (vb::Trim(m.Label9.Caption()).empty()) return;
  if (!StillOpen(p)) return;
  // The e-mail add-in answers when it is installed.
  bool installed = false;
  Step(p, [&] {
    // The object is created just to see whether that works and is dropped at once. installed turns
    // true after the call has returned, so a failed creation leaves it false and leads to the
    // message.
    p.Automation().CreateObject(host::kMailProgId);
    installed = true;
  });
  if (!installed) {
    Message(p,
            "You do not have the Brisolt add-in installed. This is required to use the e-mail "
            "functionality.\r\n\r\nThe add-in's maker has more information on its web site.",
            ui::vbCritical, "Missing Add-In");
    return;
  }
  const std::string wo = vb::UCase(vb::Trim(m.Label9.Caption()));
  Step(p, [&] { p.Get<core::MailHooks>().showEMail(wo); });
}

void Reminder(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  std::string wo;
  Step(p, [&] { wo = vb::Trim(m.MF1.Text()); });
  // A grid of one row has nothing but its heading. The number is the text of the current cell,
  // which is column 0 after GridToColumns.
  if (wo.empty() || m.MF1.Rows() <= 1) return;
  core::CreateWOReminder(p, wo);
}

void HostCalendar(core::Program& p) {
  if (Busy(p)) return;
  static constexpr core::Failure kCalendar{
      "PV207", "DLL Call Failure",
      "An incompatibility problem has been experienced with your DLL.\r\nYour QIVOLIB.DLL file "
      "needs to be updated.",
      core::kReportNoErrorText};
  // The whole exchange sits in one function with the library created inside it, so any run starts
  // with a fresh object and not a half-prepared one. The settings are made before qLoadCal, which
  // gets 3 when CalStyle is 1 and 2 for any other style.
  core::Retry(p, kCalendar, [&] {
    std::unique_ptr<host::HostLibrary> lib =
        p.Automation().CreateObjectAs<host::HostLibrary>(host::kHostLibraryProgId);
    lib->BSLMS(p.Profile().constants.accessTag);
    // The date goes over as text with the month first: 5 March 2024 becomes 03/05/2024.
    lib->CurDate(vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy"));
    lib->setDTFormat(p.Flags.DateFmt);
    lib->NoClick(1);
    (void)lib->qLoadCal(p.Flags.CalStyle == 1 ? 3 : 2);
  });
}

// Runs a command's opener unless generation runs.
template <class F>
void UnlessBusy(core::Program& p, F&& open) {
  // Tested at the moment of the click, not when the command is bound, so the same button works
  // again once generation has ended.
  if (Busy(p)) return;
  Step(p, open);
}

void WorkLists(core::Program& p) {
  // An administrator may edit at once. Others may when the setting lets approvers do so and the
  // user is one; the approver lookup is skipped otherwise. The window opens in either case, and
  // edit tells it which.
  const bool edit = core::IsAdministrator(p) ||
                    (p.Get<core::Settings>().WorkListApprovers &&
                     core::GuardIf(p, [&] { return core::IsApprover(p); }));
  Step(p, [&] { p.Get<core::MainCommandHooks>().showWorkList(edit); });
}

void VisualScheduler(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  Pointer(p, ui::vbHourglass);
  // Repaints the main window first, so it does not stand half drawn while the scheduler opens.
  Step(p, [&] { m.Refresh(); });
  Step(p, [&] { p.Get<core::CalendarHooks>().showVisualScheduler(); });
  Pointer(p, ui::vbDefault);
}

void ItemAnalyzer(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  const std::string type = vb::Trim(m.Label17.Caption());
  // Joins the two captions into one text: Pump and P-101 become "Pump : P-101".
  const std::string item = vb::Trim(m.Label26.Caption()) + " : " + vb::Trim(m.Label50.Caption());
  Step(p, [&] { p.Get<core::MainCommandHooks>().showItemAnalyzer(type, item); });
}

}  // namespace

void BindCommands(core::Program& p, frmMain& m) {
  // Fetched once and captured by reference in the handlers below, as are p and m, so all three
  // must live as long as the handlers can be called.
  core::MainCommandHooks& open = p.Get<core::MainCommandHooks>();
  m.Command18.Click = [&p] { CloseOrder(p); };
  m.Command19.Click = [&p] { SkipOrder(p); };
  m.Command21.Click = [&p] { DeleteOrder(p); };
  m.menMultiDelete.Click = [&p] { MultiSelectionDelete(p); };
  m.menUnapprove.Click = [&p] { UnapproveWO(p); };
  m.Command8.Click = [&p] { ItemDetails(p); };
  m.cmdMail.Click = [&p] { EMail(p); };
  m.Command27.Click = [&p] { Reminder(p); };
  m.Command26.Click = [&p] { HostCalendar(p); };
  m.Command16.Click = [&p, &open] { UnlessBusy(p, [&] { open.showAdministration(); }); };
  m.Command31.Click = [&p, &open] { UnlessBusy(p, [&] { open.showApprovals(); }); };
  // A click on the approval count acts as a click on the approvals button while that is enabled,
  // and so passes its busy check as well. With the button disabled it opens the preview instead.
  auto approvalCount = [&p, &m, &open] {
    if (m.Command31.Enabled()) {
      Step(p, [&] { m.Command31.Fire(m.Command31.Click); });
    } else {
      Step(p, [&] { open.showAppPreview(); });
    }
  };
  m.lblAppCount.Click = approvalCount;
  m.picAppCount.Click = approvalCount;
  m.Command4.Click = [&p, &open] { UnlessBusy(p, [&] { open.showTaskManager(); }); };
  m.Command9.Click = [&p, &open] { UnlessBusy(p, [&] { open.showRoutineManager(); }); };
  m.Command5.Click = [&p, &open] {
    // The registry flag is read at each click, so a changed setting counts from the next opening.
    UnlessBusy(p, [&] { open.showMeterRecording(core::RegFlagIsSet(p, host::kRegMeterStay)); });
  };
  m.Command6.Click = [&p, &open] { UnlessBusy(p, [&] { open.showSchedulerConfig(); }); };
  m.Command7.Click = [&p, &open] { UnlessBusy(p, [&] { open.showReports(); }); };
  m.Command23.Click = [&p] { WorkLists(p); };
  m.Command24.Click = [&p] {
    UnlessBusy(p, [&] { p.Get<core::CalendarHooks>().showWorkload(); });
  };
  m.Command25.Click = [&p] {
    UnlessBusy(p, [&] { p.Get<core::ChartWindowHooks>().showPerformanceCharts(); });
  };
  m.Command28.Click = [&p] { VisualScheduler(p); };
  // Bound with Step alone, so this window opens during generation too; the dashboard and the
  // active timespans do the same.
  m.Command29.Click = [&p, &open] { Step(p, [&] { open.showPredictive(); }); };
  m.Command30.Click = [&p] { ItemAnalyzer(p); };
  m.cmdDashboard.Click = [&p, &open] { Step(p, [&] { open.showDashboard(); }); };
  m.cmdSnapshot.Click = [&p, &open] {
    // Without individual logging the button does nothing and shows no message.
    if (p.Get<core::Settings>().IndLogging) Step(p, [&] { open.showActivitySnapshot(); });
  };
  m.cmdTS.Click = [&p, &open] { Step(p, [&] { open.showActiveTimespans(); }); };
  m.menVAL.Click = [&p, &m] {
    // Passes the click on to the audit picture's own handler, and just while that picture is
    // visible, so the menu offers no more than the picture does.
    if (m.picAuditHist.Visible()) Step(p, [&] { m.picAuditHist.Fire(m.picAuditHist.Click); });
  };
}

}  // namespace queue
