// The work-order subsystem's handlers on the main window: the detail
// pane's custom-category marker opens the order's categories to look at,
// the new-request button (Alt+A) opens the work request window, the zoom
// (Alt+Z) and edit buttons open the order's zoom window, and the order's
// attachments, tools and parts, costs, printout (also as a preview from the
// pop-up menu), clipboard copy and the bulk print open from their buttons.
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/shared.h"
#include "queue/commands.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/frmAttach.h"
#include "workorders/frmBulkPrint.h"
#include "workorders/frmCosts.h"
#include "workorders/frmORMsg.h"
#include "workorders/frmTools.h"
#include "workorders/install.h"
#include "workorders/printout.h"
#include "workorders/woparts.h"
#include "workorders/work_request.h"
#include "workorders/zoom_window.h"

namespace workorders {

namespace {

using core::Step;

// The guards busy and row.
bool Ready(core::Program& p) { return !queue::Busy(p) && queue::RowSelected(p); }

// multi: false after the message for a multi-item order.
bool SingleItem(core::Program& p, const char* message, const char* title) {
  if (!p.Form<frmMain>().picMulti.Visible()) return true;
  Step(p, [&] { p.Driver().MsgBox(message, ui::vbOKOnly | ui::vbInformation, title); });
  return false;
}

void ViewAttachments(core::Program& p) {
  if (!Ready(p) || !queue::PaneOrderStillOpen(p)) return;
  ShowAttachmentsOf(p, "", 1, {.editing = AttachEditing::Hidden, .saveOrder = false});
}

void ViewToolsAndParts(core::Program& p) {
  if (!Ready(p)) return;
  if (!SingleItem(p, "Currently, tools & parts cannot be added to a multi-item work order.",
                  "Disabled Feature"))
    return;
  if (!queue::PaneOrderStillOpen(p)) return;
  frmMain& m = p.Form<frmMain>();
  Step(p, [&] { m.SetMousePointer(ui::vbHourglass); });
  LoadParts(p, vb::Trim(m.Label24.Caption()), 1);
  Step(p, [&] { m.SetMousePointer(ui::vbDefault); });
  ShowTools(p, {.readOnly = true});
}

void ViewCosts(core::Program& p) {
  if (!Ready(p) || !queue::PaneOrderStillOpen(p)) return;
  if (!SingleItem(p,
                  "Costs cannot be displayed on multi-item work orders. Costs are calculated once "
                  "the individual work orders have been created.",
                  "Invalid Condition"))
    return;
  frmMain& m = p.Form<frmMain>();
  Step(p, [&] { m.SetMousePointer(ui::vbHourglass); });
  ShowCosts(p, m.Label9.Caption(), m.Label39.Caption(), m.Label37.Caption(), m.Label38.Caption(),
            {.editing = false, .waiting = &m});
}

void PrintOrder(core::Program& p) {
  if (!Ready(p) || !queue::PaneOrderStillOpen(p)) return;
  core::PrintFlags& flags = p.Get<core::PrintFlags>();
  flags.PrintAttachments = true;
  Step(p, [&] { PrintWO(p, vb::Trim(p.Form<frmMain>().Label9.Caption()), 0); });
  flags.PrintAttachments = false;
}

// "Print Preview Work Order": the print command with the preview bypass
// off for this one printout.
void PrintPreview(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  if (!m.Command17.Enabled()) {
    Step(p, [&] {
      p.Driver().MsgBox("You are not authorized to perform this function.",
                        ui::vbOKOnly | ui::vbCritical, "Invalid Access");
    });
    return;
  }
  core::OptionStore& store = p.Get<core::OptionStore>();
  const bool bypass = store.IsChecked(core::kBoxNoPrintPreview);
  store.SetChecked(core::kBoxNoPrintPreview, false);
  Step(p, [&] { m.Command17.Fire(m.Command17.Click); });
  store.SetChecked(core::kBoxNoPrintPreview, bypass);
}

}  // namespace

void BindMainWindow(core::Program& p, frmMain& m) {
  m.picOR.DblClick = [&p, &m] { LoadWOCustomCats(p, m.Label9.Caption(), 0); };
  m.Command10.Click = [&p] { OpenNewRequest(p); };
  m.Command22.Click = [&p] { OpenZoom(p); };
  m.Command11.Click = [&p] { OpenEdit(p); };
  m.Command13.Click = [&p] { ViewAttachments(p); };
  m.Command14.Click = [&p] { ViewToolsAndParts(p); };
  m.Command15.Click = [&p] { ViewCosts(p); };
  m.Command17.Click = [&p] { PrintOrder(p); };
  m.menPrintPrev.Click = [&p] { PrintPreview(p); };
  m.Command20.Click = [&p] {
    if (Ready(p)) ShowClipCopy(p);
  };
  m.Command1.Click = [&p] {
    if (!queue::Busy(p)) LoadBulkPrintList(p, "", "");
  };
}

}  // namespace workorders
