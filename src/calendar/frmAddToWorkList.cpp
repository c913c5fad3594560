// The associations window. Its banner and confirmation picture show an
// addition or removal only once the order's row holds it.
#include "calendar/frmAddToWorkList.h"

#include "calendar/balance.h"
#include "calendar/frmWorkListMgmt.h"
#include "calendar/worklist_windows.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

// The list named by the banner's tool tip.
std::string BannerList(const frmMain& m) {
  // The tool tip may carry the "Worklist:" prefix or, after Command1_Click, the bare name;
  // "Worklist: PUMPS" and "PUMPS" both give "PUMPS".
  return vb::Trim(vb::Replace(m.picBanner.ToolTipText(), "Worklist:", ""));
}

}  // namespace

namespace calendar {

// The mark remembers where the window was opened from, and Command3_Click reads it to decide which
// window to return to. An empty list name opens nothing.
void ShowAssociations(core::Program& p, const std::string& list, bool fromMgmt) {
  if (vb::Trim(list).empty()) return;
  p.Get<WorkListState>().WorkListMark = fromMgmt ? "_" : "";
  frmAddToWorkList& w = p.Form<frmAddToWorkList>();
  // The label is where the window keeps its list: adding and closing both read the name back from
  // this caption.
  Step(p, [&] { w.Label10.SetCaption(list); });
  Step(p, [&] { w.Move((p.Driver().ScreenWidth() - w.Width()) / 2, 80); });
  Step(p, [&] {
    // The main window becomes the owner when it is loaded; asking with IfLoaded avoids loading it
    // just for that.
    if (frmMain* m = p.IfLoaded<frmMain>()) {
      w.Show(ui::vbModeless, *m);
    } else {
      w.Show(ui::vbModeless);
    }
  });
  Step(p, [&] { core::SetTopmost(w, true); });
}

// True means the statement ran, even if it matched no order; the row count goes to written, which
// may be null when the caller does not need it. An empty list name takes the order off its list.
bool StoreOrderWorkList(core::Program& p, const core::Failure& failure, const std::string& wo,
                        const std::string& list, long* written) {
  return core::Retry(p, failure, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.Execute("UPDATE OpenWO SET WorkList = ? WHERE WONum = ?", {list, wo});
    if (written) *written = db.RecordsAffected();
  });
}

void TellOrderClosed(core::Program& p) {
  Step(p, [&] {
    p.Driver().MsgBox(
        "Another user has already closed this work order. Please refresh your listing.",
        ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
  });
}

}  // namespace calendar

frmAddToWorkList::frmAddToWorkList(core::Program& p) : Form(p.Driver(), "frmAddToWorkList"), p_(p) {
  SetCaption("Work List Associations");
  SetBorderStyle(ui::vbFixedToolWindow);
  Move(0, 0, 5400, 1800);
  // clang-format off
  d(Label1).Caption("Selected Work List:").At(120, 180, 1800, 255);
  d(Label10).Bold().At(1980, 180, 3200, 255);
  d(Command1).Caption("Add").At(120, 720, 1200, 375);
  d(Command21).Caption("Remove").At(1440, 720, 1200, 375);
  d(Command3).Caption("Close").At(3960, 720, 1200, 375);
  d(picOK).Border(0).Hidden().At(2880, 720, 375, 375);
  // clang-format on
  Timer1.SetInterval(1500);
  // The timer works once per start: its tick hides the confirmation picture and switches the timer
  // off. The first run, at opening, finds the picture already hidden.
  Timer1.SetEnabled(true);
  Timer1.Tick = [this] {
    Step(p_, [&] { picOK.SetVisible(false); });
    Step(p_, [&] { Timer1.SetEnabled(false); });
  };
  Command1.Click = [this] { Command1_Click(); };
  Command21.Click = [this] { Command21_Click(); };
  Command3.Click = [this] { Command3_Click(); };
}

// Works on the order shown in the main window. The checks and the question come first, then the
// write, and the banner changes last, so that a refusal or failure leaves it showing the former
// list.
void frmAddToWorkList::Command1_Click() {
  core::Program& p = p_;
  frmMain& m = p.Form<frmMain>();
  const std::string list = Label10.Caption();
  // Removal hides the banner but leaves its tool tip, so it is the visibility that tells whether
  // the order is on a list, not the text.
  if (m.picBanner.Visible()) {
    const std::string current = BannerList(m);
    if (vb::UCase(current) == list) {
      Step(p, [&] {
        p.Driver().MsgBox(
            "Cannot add this work order to the work list because it's already assigned to this "
            "work list.",
            ui::vbOKOnly | ui::vbInformation, "Cannot Add to Work List");
      });
      return;
    }
    // Starts as No, so the order stays on its present list if the question could not be shown.
    int answer = ui::vbNo;
    Step(p, [&] {
      answer = p.Driver().MsgBox("This work order is currently assigned to the " +
                                     vb::Trim(m.picBanner.ToolTipText()) +
                                     " work list. Would you like to move it to the " + list + "?",
                                 ui::vbYesNo | ui::vbQuestion, "Override Work List?");
    });
    if (answer != ui::vbYes) return;
  }
  const std::string wo = vb::Trim(m.Label9.Caption());
  if (wo.empty()) return;
  const std::string notStored =
      "Work order " + wo + " was not added to the " + list + " work list.";
  long written = 0;
  if (!calendar::StoreOrderWorkList(p, {"PV423", "Update Failed", notStored}, wo, list, &written))
    return;
  // The statement ran but found no row with this number, so the order is gone from the open orders
  // and the banner must not claim the new list.
  if (written == 0) {
    calendar::TellOrderClosed(p);
    return;
  }
  Step(p, [&] { m.picBanner.SetToolTipText(list); });
  Step(p, [&] { m.picBanner.SetVisible(true); });
  Step(p, [&] { picOK.SetVisible(true); });
  // Restarts the 1.5 seconds after which the picture disappears.
  Step(p, [&] { Timer1.SetEnabled(true); });
}

void frmAddToWorkList::Command21_Click() {
  core::Program& p = p_;
  frmMain& m = p.Form<frmMain>();
  int answer = ui::vbNo;
  Step(p, [&] {
    answer =
        p.Driver().MsgBox("Are you sure you want to remove this work order from the " +
                              vb::Trim(m.picBanner.ToolTipText()) + " work list?",
                          ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "Delete Work Order");
  });
  if (answer != ui::vbYes) return;
  const std::string wo = vb::Trim(m.Label9.Caption());
  // The message is put together before the write, from the banner's list name, so that a failure
  // can name both the order and the list.
  const std::string notStored =
      "Work order " + wo + " was not removed from the " + BannerList(m) + " work list.";
  if (!calendar::StoreOrderWorkList(p, {"PV424", "Update Failed", notStored}, wo, "")) return;
  Step(p, [&] { m.picBanner.SetVisible(false); });
}

// The list name is saved before the window is unloaded, because its label goes with it. After that
// the code uses just the program and the shared state, which do not belong to the window.
void frmAddToWorkList::Command3_Click() {
  core::Program& p = p_;
  calendar::WorkListState& st = p.Get<calendar::WorkListState>();
  st.CurWorkList = Label10.Caption();
  Step(p, [&] { ui::Unload(*this); });
  // The mark "_" leads back to the management window, an empty one to the selection window.
  if (!st.WorkListMark.empty()) {
    calendar::ShowWorkListMgmt(p);
  } else {
    calendar::ShowWorkListSelection(p, calendar::MayEditWorkLists(p));
  }
}
