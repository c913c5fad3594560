// The work request window's two saves: the request (Command1) and the entry
// log (Command12). Both check the entries in one fixed order, stopping at
// the first problem with its message and the focus on the field to correct
// (or filling a silent default), then save; the request brings the new order
// into view in the queue, the entry log closes it into history at once.
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/transfer_hooks.h"
#include "queue/views.h"
#include "ui/driver.h"
#include "ui/flexgrid.h"
#include "vb/datetime.h"
#include "vb/strings.h"
#include "workorders/frmRCFAReqs.h"
#include "workorders/frmWorkRequest.h"
#include "workorders/request_hooks.h"
#include "workorders/work_request.h"

namespace {

using vb::Blank;

std::string WorkRequestSubmitCaps(const std::string& text) {
  return vb::UCase(vb::Trim(text));
}

// A cost centre left empty is saved as "NONE".
void NoCostCenter(ui::ComboBox& list) {
  if (list.FindExact("NONE") < 0) list.AddItem("NONE");
  list.SetText("NONE");
}

// A tax rate as typed or pasted, without its "%" signs.
double TaxRate(ui::TextBox& box) {
  if (box.Text().find('%') != std::string::npos) box.SetText(vb::Replace(box.Text(), "%", ""));
  return vb::Val(box.Text());
}

struct Refusal {
  const char* message;
  const char* title;
  ui::Control* focus;        // nullptr: the focus stays
  bool dueCalendar = false;  // opens the due-date calendar instead
};

constexpr const char* kMissing = "Missing Field";
constexpr const char* kInvalid = "Invalid Value";

// The checks of the request, in their order; the entry log skips the
// requester "SYSTEM" and the new timespan. Silent defaults are filled on
// the way.
std::optional<Refusal> CheckRequest(core::Program& p, frmWorkRequest& f, bool entryLog) {
  if (Blank(f.Combo3.Text()))
    return Refusal{"You must enter a PRIORITY prior to saving work request.", kMissing, &f.Combo3};
  if (Blank(f.Combo1.Text()))
    return Refusal{"You must select a TASK TYPE prior to saving work request.", kMissing,
                   &f.Combo1};
  if (WorkRequestSubmitCaps(f.Combo1.Text()) == "PROJECT" && Blank(f.Combo2.Text()))
    return Refusal{"You must select a PROJECT NAME since your task type is set to PROJECT.",
                   kMissing, &f.Combo2};
  if (Blank(f.Combo4.Text()))
    return Refusal{"You must enter an ITEM TYPE prior to saving work request.", kMissing,
                   &f.Combo4};
  if (Blank(f.Combo10.Text()))
    return Refusal{"You must enter an ITEM prior to saving work request.", kMissing, &f.Combo10};
  if (Blank(f.Text1.Text()))
    return Refusal{"You must select a DUE DATE prior to saving work request.", kMissing, nullptr,
                   true};
  if (Blank(f.Combo11.Text())) f.Combo11.SetText(p.UserInfo.FullName);
  if (!entryLog && WorkRequestSubmitCaps(f.Combo11.Text()) == "SYSTEM")
    return Refusal{"Invalid REQUESTED BY value. You cannot use the keyword SYSTEM.", kInvalid,
                   &f.Combo11};
  if (Blank(f.Text6.Text()))
    return Refusal{"You must enter a DESCRIPTION prior to saving work request.", kMissing,
                   &f.Text6};
  if (Blank(f.Text4.Text()))
    return Refusal{"No DETAILS have been entered.", "Missing Information", &f.Text4};

  const double hours = vb::Val(f.Text9.Text()), minutes = vb::Val(f.Text10.Text());
  if (hours == 0 && minutes == 0) {
    f.Text9.SetText("0");
    f.Text10.SetText("0");
  }
  if (vb::Val(f.Text13.Text()) == 0 && vb::Val(f.Text12.Text()) == 0) {
    f.Text13.SetText("0");
    f.Text12.SetText("0");
  }
  if (hours < 0 || minutes < 0)
    return Refusal{"Invalid value-- must be >= 0", kInvalid,
                   hours < 0 ? static_cast<ui::Control*>(&f.Text9) : &f.Text10};
  if (minutes > 59)
    return Refusal{"Worked MINUTES cannot exceed 59. Please adjust value.", kInvalid, &f.Text10};
  if (vb::Val(f.Text12.Text()) > 59)
    return Refusal{"Downtime MINUTES cannot exceed 59. Please adjust value.", kInvalid, &f.Text12};

  if (f.Option3.Value()) {
    if (Blank(f.Combo8.Text()))
      return Refusal{"A CONTRACTOR must be selected prior to saving work request.", kMissing,
                     &f.Combo8};
    if (Blank(f.Text2.Text()))
      return Refusal{"You must enter a RATE (PER HOUR) value prior to saving work request.",
                     kMissing, &f.Text2};
    if (vb::Val(f.Text2.Text()) < 0)
      return Refusal{"Rate's cannot be set to a negative value.", kInvalid, &f.Text2};
    if (Blank(f.Combo9.Text())) NoCostCenter(f.Combo9);
    const double tax = TaxRate(f.Text3);
    if (tax < 0 || tax > 100)
      return Refusal{"Invalid TAX RATE percentage. Valid range is 0--100.", kInvalid, &f.Text3};
  }
  if (f.Option4.Value()) {
    if (Blank(f.Combo6.Text()) && Blank(f.Combo7.Text()))
      return Refusal{
          "You must either select a CLASS or an INDIVIDUAL prior to saving work request.", kMissing,
          &f.Combo6};
    if (Blank(f.Text7.Text())) f.Text7.SetText("1");
    if (vb::Val(f.Text7.Text()) <= 0)
      return Refusal{"Staff Quantity must be greater than zero.", kInvalid, &f.Text7};
    if (Blank(f.Combo5.Text())) NoCostCenter(f.Combo5);
    if (TaxRate(f.Text8) < 0)
      return Refusal{"Rate's cannot be set to a negative value.", kInvalid, &f.Text8};
  }
  if (!entryLog && f.chkNewTimespan.Value() == ui::vbChecked && Blank(f.Label40.Caption()))
    return Refusal{
        "You selected to activate a new timespan, but you have not selected an activation date.",
        "Invalid Date", nullptr};
  return std::nullopt;
}

// Runs the checks; false after a refusal (shown) or a check that could not
// be made.
bool Checked(core::Program& p, frmWorkRequest& f, bool entryLog) {
  std::optional<Refusal> refusal;
  try {
    refusal = CheckRequest(p, f, entryLog);
  } catch (...) {
    p.Err.SetFromCurrentException();
    return false;
  }
  if (!refusal) return true;
  core::Guard(p, [&] {
    p.Driver().MsgBox(refusal->message, ui::vbOKOnly | ui::vbCritical, refusal->title);
  });
  if (refusal->dueCalendar) f.Command29_Click();
  if (refusal->focus) core::Guard(p, [&] { refusal->focus->SetFocus(); });
  return false;
}

// The ten free-text fields with every apostrophe as a grave accent.
void GraveAccents(core::Program& p, frmWorkRequest& f) {
  for (ui::TextBox* box :
       {&f.Text4, &f.Text5, &f.Text6, &f.Text17, &f.Text7, &f.Text8, &f.Text2, &f.Text3}) {
    core::Guard(p, [&] {
      if (box->Text().find('\'') != std::string::npos)
        box->SetText(vb::Replace(box->Text(), "'", "`"));
    });
  }
  for (ui::ComboBox* list : {&f.Combo11, &f.Combo1}) {
    core::Guard(p, [&] {
      if (list->Text().find('\'') != std::string::npos)
        list->SetText(vb::Replace(list->Text(), "'", "`"));
    });
  }
}

// The hourglass over the request and the main window while the save runs.
void ShowBusy(core::Program& p, frmWorkRequest& f, bool on) {
  const int pointer = on ? ui::vbHourglass : ui::vbDefault;
  core::Guard(p, [&] { f.SetMousePointer(pointer); });
  core::Guard(p, [&] {
    if (frmMain* m = p.IfLoaded<frmMain>()) m->SetMousePointer(pointer);
  });
  if (on) core::Guard(p, [&] { p.Driver().DoEvents(); });
}

// The failure-mode and root-cause codes an entry log must carry: first
// refusal, silent under QuietMode, with the focus on its list.
bool CodesGiven(core::Program& p, frmWorkRequest& f) {
  const core::Settings& s = p.Get<core::Settings>();
  const std::string taskType = vb::Trim(f.Combo1.Text());
  auto refuse = [&](const char* message, ui::ComboBox& list) {
    if (!s.QuietMode) {
      core::Guard(p, [&] {
        p.Driver().MsgBox(message, ui::vbOKOnly | ui::vbExclamation, "Missing Selection");
      });
    }
    core::Guard(p, [&] { list.SetFocus(); });
    return false;
  };
  static constexpr const char* kFailMode =
      "You must select a failure mode before closing the work order.";
  static constexpr const char* kRootCause =
      "You must select a root cause code before closing the work order.";
  const bool noFailMode = Blank(f.Combo14.Text());
  if (noFailMode && s.FailModeReq) return refuse(kFailMode, f.Combo14);
  if (noFailMode && !s.FailModeReq && workorders::IsRCFARequired(p, taskType, "F"))
    return refuse(kFailMode, f.Combo14);
  const bool noRootCause = Blank(f.Combo13.Text());
  if (noRootCause && s.RootCauseReq) return refuse(kRootCause, f.Combo13);
  // The failure-mode option, not the root-cause one, lets the task type
  // decide here.
  if (noRootCause && !s.FailModeReq && workorders::IsRCFARequired(p, taskType, "R"))
    return refuse(kRootCause, f.Combo13);
  return true;
}

}  // namespace

void frmWorkRequest::Command1_Click() {
  core::Program& p = p_;
  p.Get<workorders::RequestState>().NewWONum.clear();
  const bool projectRequest = Check1.Visible() && Check1.Value() == ui::vbChecked;
  if (!Checked(p, *this, false)) return;
  GraveAccents(p, *this);
  ShowBusy(p, *this, true);
  const bool saved = workorders::SaveWorkRequest(p, 1);

  core::Guard(p, [&] { p.Get<workorders::RequestHooks>().closeMIRoutine(); });
  // The queue that lists the new order.
  if (saved && p.Get<core::Settings>().ProjReqOn) {
    const bool showWOs = p.Get<core::QueueState>().ShowWOs;
    if (showWOs == projectRequest) core::Guard(p, [&] { queue::SwitchQueue(p); });
  }
  workorders::SelectNewWO(p);
  p.Get<core::PickLists>().EmpListBusy = 0;
  if (!saved) ShowBusy(p, *this, false);
  core::Guard(p, [&] { p.Driver().SetScreenMousePointer(ui::vbDefault); });
  core::Guard(p, [&] {
    if (frmMain* m = p.IfLoaded<frmMain>()) m->SetMousePointer(ui::vbDefault);
  });
}

void frmWorkRequest::Command12_Click() {
  core::Program& p = p_;
  // An earlier request's number must never reach the close.
  p.Get<workorders::RequestState>().NewWONum.clear();
  if (!Checked(p, *this, true)) return;
  if (!CodesGiven(p, *this)) return;
  GraveAccents(p, *this);

  const std::string user = vb::Trim(Combo12.Text());
  vb::Date closeDate = vb::Today();
  if (Picture14.Visible()) {
    if (const std::optional<vb::Date> d = workorders::RequestShownDate(p, Label35.Caption()))
      closeDate = *d;
  }
  ShowBusy(p, *this, true);
  const bool saved = workorders::SaveWorkRequest(p, 0);
  // Only a committed order is closed.
  if (saved) {
    const std::string number = p.Get<workorders::RequestState>().NewWONum;
    core::Guard(p, [&] { p.Get<core::TransferHooks>().closeWO(number, true, user, closeDate); });
  }

  core::Guard(p, [&] { p.Get<workorders::RequestHooks>().closeMIRoutine(); });
  p.Get<core::PickLists>().EmpListBusy = 0;
  if (!saved) ShowBusy(p, *this, false);
  core::Guard(p, [&] { p.Driver().SetScreenMousePointer(ui::vbDefault); });
  core::Guard(p, [&] {
    frmMain* m = p.IfLoaded<frmMain>();
    if (!m) return;
    m->SetMousePointer(ui::vbDefault);
    m->MF1.SetCol(0);
    m->MF1.SetColSel(3);
    m->MF1.SetFocus();
  });
}

namespace workorders {

void SelectNewWO(core::Program& p) {
  const std::string number = p.Get<RequestState>().NewWONum;
  frmMain* m = p.IfLoaded<frmMain>();
  if (number.empty() || !m) return;
  core::Guard(p, [&] {
    ui::FlexGrid& g = m->MF1;
    for (long r = 1; r < g.Rows(); ++r) {
      if (g.TextMatrix(r, 0) != number) continue;
      g.SetTopRow(std::max(r - 1, static_cast<long>(g.FixedRows())));
      g.SetRow(r);
      g.SetCol(0);
      g.SetColSel(3);
      return;
    }
  });
}

}  // namespace workorders
