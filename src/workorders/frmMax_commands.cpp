// The zoom window's buttons: closing the window, the attachments and the
// parts of the order, closing, skipping and deleting it, the activity log,
// the item's details, the clipboard copy, the reports and the reminder.
// Each handler guards its steps; the commands that change the order check
// first that it is not on hold and that it still exists.
#include <memory>

#include "core/approval_hooks.h"
#include "core/close_window_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "core/log_window_hooks.h"
#include "core/lookups.h"
#include "core/main_command_hooks.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/reminder.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "host/addins.h"
#include "host/automation.h"
#include "queue/views.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmAttach.h"
#include "workorders/frmCosts.h"
#include "workorders/frmMax.h"
#include "workorders/frmTools.h"
#include "workorders/printout.h"
#include "workorders/request_hooks.h"
#include "workorders/woparts.h"
#include "workorders/zoom_window.h"

namespace {

using core::Step;

// Both guards below and the refusal in Command18_Click report through here, so each shows one OK
// button and the critical icon; only text and title vary.
void Critical(core::Program& p, const std::string& text, const char* title) {
  Step(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, title); });
}

// The on-hold guard: false (after the message) when the queue's current
// row is on hold and OHLIMIT refuses it.
bool NotOnHold(core::Program& p, const char* message) {
  // The check takes no order number: it judges the row current in the queue, not Label9 of this
  // window. The handlers that use it call it before StillOpen, so a held order gets the hold
  // message even if it is also gone.
  if (!workorders::OnHoldRefused(p)) return true;
  Critical(p, message, "Invalid State");
  return false;
}

// The removed guard: false (after the message) when the order is gone.
bool StillOpen(core::Program& p, const frmMax& f, const char* action) {
  // `action` must be a whole sentence, since it is appended to the fixed one: "Another user has
  // already closed this work order. Cannot skip work order."
  if (core::WOExists(p, f.Label9.Caption())) return true;
  Critical(p, std::string("Another user has already closed this work order. ") + action,
           "Work Order Removed");
  return false;
}

// The queue grid with the focus, column 0 current, the row selected.
void BackToQueue(core::Program& p) {
  // The column is set before ColSel, so the selection runs from column 0 through column 3.
  frmMain& m = p.Form<frmMain>();
  Step(p, [&] { m.MF1.SetFocus(); });
  Step(p, [&] { m.MF1.SetCol(0); });
  Step(p, [&] { m.MF1.SetColSel(3); });
}

}  // namespace

// The main window's attachment button takes over this window's picture, which Command13_Click may
// have changed, so it is copied before the unload. While the approvals window is visible the
// handler stops early and leaves the main window's selection and focus alone.
void frmMax::Command20_Click() {
  frmMain& m = p_.Form<frmMain>();
  Step(p_, [&] { m.Command13.SetPicture(Command13.GetPicture()); });
  Step(p_, [&] { ui::Unload(*this); });
  Step(p_, [&] { p_.Get<workorders::RequestHooks>().closeMIRoutine(); });
  p_.Get<core::PickLists>().EmpListBusy = 0;
  if (core::GuardIf(p_, [&] { return p_.Get<core::ApprovalHooks>().approvalsVisible(); })) return;
  Step(p_, [&] { core::ShowSelectedWO(p_); });
  BackToQueue(p_);
}

// Attachments are looked up by the task number in Label24, while the existence check uses the
// order number in Label9.
void frmMax::Command13_Click() {
  if (!StillOpen(p_, *this, "Cannot view attachments.")) return;
  // An enabled Save button is the sign of edit mode; the parts and costs handlers test the same
  // thing.
  const bool editing = Command21.Enabled();
  workorders::ShowAttachmentsOf(p_, Label24.Caption(), 1,
                                {.editing = editing ? workorders::AttachEditing::Enabled
                                                    : workorders::AttachEditing::Disabled,
                                 .saveOrder = true});
  const frmMain& m = p_.Form<frmMain>();
  // The picture is chosen from the shared attachment count after the attachments call has
  // returned: 0 gives picNoAttach, 1 or more gives picHasAttach.
  Step(p_, [&] {
    const bool any = p_.Get<workorders::AttachArrays>().AttachCount > 0;
    Command13.SetPicture((any ? m.picHasAttach : m.picNoAttach).GetPicture());
  });
}

void frmMax::Command14_Click() {
  if (!StillOpen(p_, *this, "Cannot view tools/parts.")) return;
  // Refused before anything is loaded, so a multi-item order leaves the parts data as it was.
  if (MultiItem()) {
    Step(p_, [&] {
      p_.Driver().MsgBox("Currently, tools & parts cannot be added to a multi-item work order.",
                         ui::vbOKOnly | ui::vbInformation, "Disabled Feature");
    });
    return;
  }
  Step(p_, [&] { SetMousePointer(ui::vbHourglass); });
  // Lets pending events run so that the hourglass can appear before the load occupies the thread.
  Step(p_, [&] { p_.Driver().DoEvents(); });
  // Must come before ShowTools, which is given only the mode flags and no task number.
  workorders::LoadParts(p_, vb::Trim(Label24.Caption()), 1);
  Step(p_, [&] { SetMousePointer(ui::vbDefault); });
  Step(p_, [&] { p_.Driver().DoEvents(); });
  workorders::ShowTools(p_, {.readOnly = !Command21.Enabled(), .saveOrder = true});
}

void frmMax::Command15_Click() {
  if (!StillOpen(p_, *this, "Cannot view associated costs.")) return;
  if (MultiItem()) {
    Step(p_, [&] {
      p_.Driver().MsgBox(
          "Costs cannot be displayed on multi-item work orders. Costs are calculated once the "
          "individual work orders have been created.",
          ui::vbOKOnly | ui::vbInformation, "Invalid Condition");
    });
    return;
  }
  // Unlike the parts handler, this one does not set the pointer back itself; it passes this window
  // along as `waiting`.
  Step(p_, [&] { SetMousePointer(ui::vbHourglass); });
  Step(p_, [&] { p_.Driver().DoEvents(); });
  // The assignee, class and staff as they stand in the window, saved or not.
  workorders::ShowCosts(p_, Label9.Caption(), Combo4.Text(), Combo1.Text(), Text6.Text(),
                        {.editing = Command21.Enabled(), .waiting = this});
}

void frmMax::Command17_Click() {
  if (!StillOpen(p_, *this, "Cannot print work order.")) return;
  core::PrintFlags& flags = p_.Get<core::PrintFlags>();
  // The flag is shared through the program, so it is raised just for this print and then set to
  // false, not to its earlier value. Otherwise a later print that does not set it would inherit
  // it.
  flags.PrintAttachments = true;
  Step(p_, [&] { workorders::PrintWO(p_, vb::Trim(Label9.Caption()), 0); });
  flags.PrintAttachments = false;
}

void frmMax::Command18_Click() {
  if (!NotOnHold(p_, "This work order is currently marked as HOLD and cannot be closed.")) return;
  if (!StillOpen(p_, *this, "Cannot update work order.")) return;
  frmMain& m = p_.Form<frmMain>();
  // The main window's picMulti decides here, not this window's MultiItem(). Without individual
  // logging the multi-item order is refused; with it, the log window does the closing and the
  // ordinary close window is not opened.
  if (m.picMulti.Visible()) {
    if (!p_.Get<core::Settings>().IndLogging) {
      Critical(p_,
               "Your system is not utilizing the Individual Activity Log Recording option. Any "
               "multi-item task work order generated cannot be closed. You must delete this work "
               "order.",
               "Invalid Closure Option");
      return;
    }
    // A multi-item order is closed through a log that applies to its items.
    core::LogPresets log;
    // The log's label numbers differ from this window's: Label17, the type, goes to Label21, and
    // Label26, the item, goes to Label22.
    log.Label9 = Label9.Caption();
    log.Label21 = Label17.Caption();
    log.Label22 = Label26.Caption();
    log.itemBold = true;
    log.lblTaskType = Label35.Caption();
    log.multiItem = true;
    log.workTrailWidth = 6600;
    log.keepVisible = false;
    log.keepVisibleEnabled = false;
    // This sets the closing log apart from the one Command2_Click opens, which leaves closeOrder
    // alone and turns keepVisible on.
    log.closeOrder = true;
    log.closePictureLeft = 7720;
    log.closePictureTop = 340;
    log.bannerLeft = 7715;
    Step(p_, [&] { p_.Get<core::LogWindowHooks>().showLog(log); });
    return;
  }
  // The presets are read from the main window's pane first, then the log window is unloaded, and
  // only then does the close window open with them.
  const core::CloseWOPresets c = core::CloseWOPresetsFromPane(p_);
  Step(p_, [&] { p_.Get<core::LogWindowHooks>().unloadLog(); });
  Step(p_, [&] { p_.Get<core::CloseWindowHooks>().showCloseWO(c); });
}

void frmMax::Command19_Click() {
  if (!NotOnHold(p_, "You cannot skip a work order that is on-hold.")) return;
  if (!StillOpen(p_, *this, "Cannot skip work order.")) return;
  // A local reference, because the skip can unload this window and the lines after it must not
  // reach the program through a member. For the same reason visibility is asked of the program. If
  // the window is still visible, the focus stays here.
  core::Program& p = p_;
  Step(p, [&] { p.Get<core::CloseWindowHooks>().skipWO(vb::Trim(Label9.Caption())); });
  // A confirmed skip has unloaded this window.
  if (!p.Visible<frmMax>()) BackToQueue(p);
}

void frmMax::Command8_Click() {
  if (!NotOnHold(p_, "You cannot delete a work order that is on-hold.")) return;
  if (!StillOpen(p_, *this, "Cannot delete work order.")) return;
  // Last statement on purpose of order: nothing of this window is used once deleteWO returns.
  Step(p_, [&] { p_.Get<core::CloseWindowHooks>().deleteWO(vb::Trim(Label9.Caption())); });
}

void frmMax::Command2_Click() {
  if (!NotOnHold(p_, "You cannot log work against a work order that is on-hold.")) return;
  if (!StillOpen(p_, *this, "Cannot log work against this work order.")) return;
  const frmMain& m = p_.Form<frmMain>();
  // The values come from the main window's pane, not from this window; only the multi-item branch
  // replaces the item with this window's Label26.
  core::LogPresets log;
  log.Label9 = m.Label9.Caption();
  log.Label21 = m.Label17.Caption();
  log.Label22 = m.Label26.Caption();
  // Both conditions are needed. A multi-item order without individual logging gets the plain log
  // below, whereas Command18_Click refuses it.
  if (m.picMulti.Visible() && p_.Get<core::Settings>().IndLogging) {
    log.multiItem = true;
    log.workTrailWidth = 6600;
    log.Label22 = Label26.Caption();
    log.itemBold = true;
    log.keepVisible = true;
  } else {
    log.workTrailWidth = 10575;
    // Compared exactly as shown. For equipment or inventory the description is joined on, so item
    // "P-10" described as "Pump" reads "P-10 : Pump"; other types keep the bare item set above.
    const std::string type = log.Label21;
    if (type == "EQUIPMENT")
      Step(p_, [&] {
        log.Label22 = m.Label26.Caption() + " : " + core::GetEquipDesc(p_, m.Label26.Caption());
      });
    if (type == "INVENTORY")
      Step(p_, [&] {
        log.Label22 = m.Label26.Caption() + " : " + core::GetItemDesc(p_, m.Label26.Caption());
      });
  }
  Step(p_, [&] { p_.Get<core::LogWindowHooks>().showLog(log); });
}

void frmMax::Command1_Click() {
  // Three dashes as the type mean there is nothing to open.
  if (vb::Trim(Label17.Caption()) == "---") return;
  // The text alone is not enough: the routine must also prove to be multi-item, and it is looked
  // up only when the text matches. Otherwise the type decides as usual.
  if (vb::Trim(Label26.Caption()) == "MULTIPLE ITEM TASK" &&
      core::GuardIf(p_, [&] { return core::IsMultiItemRoutine(p_, Label16.Caption()); })) {
    Step(p_, [&] { p_.Get<queue::QueueHooks>().showAssociations(vb::Trim(Label16.Caption())); });
    return;
  }
  // Trimmed and upper-cased, so "Equipment " matches "EQUIPMENT". A type outside these three opens
  // nothing.
  const std::string type = vb::UCase(vb::Trim(Label17.Caption()));
  if (type == "INVENTORY") Step(p_, [&] { core::ShowInvDetails(p_); });
  if (type == "CONTACT") Step(p_, [&] { core::ShowContactDetails(p_); });
  if (type == "EQUIPMENT") Step(p_, [&] { core::ShowEquipDetails(p_); });
}

// Here the main window's picMulti is enough to show the associations, with no look at the item
// text or the routine. Other orders behave as if the details button had been pressed.
void frmMax::Label26_Click() {
  if (p_.Form<frmMain>().picMulti.Visible()) {
    Step(p_, [&] { p_.Get<queue::QueueHooks>().showAssociations(vb::Trim(Label16.Caption())); });
    return;
  }
  Command1_Click();
}

void frmMax::Command3_Click() {
  workorders::ShowClipCopy(p_);
}

void frmMax::Command7_Click() {
  Step(p_, [&] { p_.Get<core::MainCommandHooks>().showReports(); });
}

// Neither the hold guard nor the existence guard runs here; only the trimmed order number is
// handed over.
void frmMax::cmdReminder_Click() {
  core::CreateWOReminder(p_, vb::Trim(Label9.Caption()));
}
