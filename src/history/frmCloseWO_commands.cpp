// The Close Work Order window's entry fields and commands: the key rules
// of the time fields, the running totals, the two text panes, the closure
// message, the closing date, the links to the item's associations and
// history, the code lookups, the parts editor, the activity log and the
// exit.
#include <cmath>
#include <string>

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/helpers.h"
#include "core/log_window_hooks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "history/frmCloseWO.h"
#include "history/shown_date.h"
#include "history/viewer_links.h"
#include "queue/detail_pane.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmTools.h"
#include "workorders/woparts.h"
#include "workorders/work_request.h"

namespace {

using vb::Blank;

// Blank or non-numeric text reads as 0 through Val, so an empty box adds nothing. Hours "1" and
// minutes "30" give 90.
long Minutes(const ui::TextBox& hours, const ui::TextBox& minutes) {
  return std::lround(vb::Val(hours.Text()) * 60 + vb::Val(minutes.Text()));
}

// The text before the first ":" (all of it without one), trimmed.
std::string BeforeColon(const std::string& text) {
  const size_t colon = text.find(':');
  return vb::Trim(colon == std::string::npos ? text : text.substr(0, colon));
}

// The zoom window is modal, so the caller goes on after the user closes it. It gets a copy of the
// text to look at; nothing is carried back from here.
void Zoom(core::Program& p, const std::string& text) {
  core::Guard(p, [&] {
    frmDataZoom& zoom = p.Form<frmDataZoom>();
    zoom.Text1.SetText(text);
    zoom.Show(ui::vbModal);
  });
}

constexpr const char* kRemovedTitle = "Work Order Removed";

void Removed(core::Program& p, const char* text) {
  core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, kRemovedTitle); });
}

}  // namespace

// cmdSave_Click goes to TimeBoxKeys as a callback, so the time boxes can start the save from the
// keyboard. F2 in either code list runs the same handler as the lookup button beside it.
void frmCloseWO::BindKeys() {
  core::TimeBoxKeys(p_, Text4, Text5, Text1, Text2, [this] { cmdSave_Click(); });
  txtWorkTrail.KeyPress = [](int& key) {
    // A key code of 0 cancels the keystroke, so a typed bar does not get into the comment.
    if (key == '|') key = 0;
  };
  Combo5.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command11_Click();
  };
  Combo1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command1_Click();
  };
}

// Label23 holds the minutes worked earlier, and the two boxes add the time being entered. With
// "30" in Label23, 1 hour typed and an estimate of 120 in Label25, the total is 90 minutes and
// Label17 shows 75%.
void frmCloseWO::TimeWorked_Change() {
  core::Guard(p_, [&] {
    const long total = std::lround(vb::Val(Label23.Caption())) + Minutes(Text4, Text5);
    Label48.SetCaption(queue::HoursMinutes(total));
    const double estimate = vb::Val(Label25.Caption());
    // The test for a positive estimate keeps an order without one from dividing by zero; it shows
    // 0%.
    Label17.SetCaption(
        estimate > 0
            ? " " + vb::CStr(vb::Variant(vb::CLng(vb::Variant(total / estimate * 100)))) + "% "
            : " 0% ");
  });
}

// Works like TimeWorked_Change, with Label24 as the earlier minutes and Text1 and Text2 as the new
// ones. Downtime has no estimate, so there is no percentage to update.
void frmCloseWO::Downtime_Change() {
  core::Guard(p_, [&] {
    const long total = std::lround(vb::Val(Label24.Caption())) + Minutes(Text1, Text2);
    Label52.SetCaption(queue::HoursMinutes(total));
  });
}

// Ticking the box copies the time worked into the downtime boxes once. Clearing it returns at once
// and leaves the copied figures as they are.
void frmCloseWO::Check1_Click() {
  if (Check1.Value() != ui::vbChecked) return;
  core::Guard(p_, [&] { Text2.SetText(Text5.Text()); });
  core::Guard(p_, [&] { Text1.SetText(Text4.Text()); });
}

// --- Panes ---

void frmCloseWO::ShowComments() {
  core::Program& p = p_;
  core::Guard(p,
              [&] { Label31.SetCaption("Describe the work performed to close this work order:"); });
  core::Guard(p, [&] { txtWorkTrail.SetVisible(true); });
  core::Guard(p, [&] { Text3.SetVisible(false); });
  core::Guard(p, [&] { Picture27.SetPicture(core::ProgramPicture(p, core::kPicTabLight)); });
  core::Guard(p, [&] { Picture26.SetPicture(core::ProgramPicture(p, core::kPicTabNoLight)); });
  // ShowActivity hides Picture17, so coming back to the comments has to settle again whether it
  // shows.
  ShowClosureButton();
}

// The mirror of ShowComments: the two panes swap visibility and the two tabs swap lights.
// Label31_Click reads Text3's visibility to know which pane is in front, so keep the panes
// exclusive.
void frmCloseWO::ShowActivity() {
  core::Program& p = p_;
  core::Guard(p, [&] { Label31.SetCaption("Activity Log History:"); });
  core::Guard(p, [&] { Text3.SetVisible(true); });
  core::Guard(p, [&] { txtWorkTrail.SetVisible(false); });
  core::Guard(p, [&] { Picture26.SetPicture(core::ProgramPicture(p, core::kPicTabLight)); });
  core::Guard(p, [&] { Picture27.SetPicture(core::ProgramPicture(p, core::kPicTabNoLight)); });
  // Picture17 appends to txtWorkTrail, which is hidden while the log is in front.
  core::Guard(p, [&] { Picture17.SetVisible(false); });
}

void frmCloseWO::Label31_Click() {
  Zoom(p_, Text3.Visible() ? Text3.Text() : txtWorkTrail.Text());
}

void frmCloseWO::Label19_Click() {
  Zoom(p_, Label19.Caption());
}

// Appends the closure message, one empty line after the earlier text.
void frmCloseWO::Picture17_Click() {
  core::Guard(p_, [&] {
    const std::string& message = p_.Get<core::Settings>().CloseMsgText;
    const std::string comment = txtWorkTrail.Text();
    // With no comment yet there is nothing to separate the message from, so no empty line goes in.
    if (Blank(comment)) {
      txtWorkTrail.SetText(comment + message + "\r\n");
      return;
    }
    const std::string trimmed = vb::Trim(comment);
    // A text that already ends its line needs one more line break for the empty line, any other
    // text needs two. "Done" and "Done" with a line break therefore give the same result. The
    // message itself ends with a break, so a second click is spaced the same way.
    const bool lineEnd = !trimmed.empty() && trimmed.back() == '\n';
    txtWorkTrail.SetText(trimmed + (lineEnd ? "\r\n" : "\r\n\r\n") + message + "\r\n");
  });
}

void frmCloseWO::Label35_Click() {
  history::PickShownDate(p_, Label35, "PV290");
}

// --- Links ---

void frmCloseWO::Label22_Click() {
  // The click is passed on to the main window's Command8, so this link does whatever that button
  // does there. Without a loaded main window it does nothing.
  frmMain* m = p_.IfLoaded<frmMain>();
  if (!m) return;
  core::Guard(p_, [&] { m->Command8.Fire(m->Command8.Click); });
}

void frmCloseWO::Picture6_Click() {
  if (Blank(Label22.Caption())) return;
  // The caption can carry a description after the item, and the history is looked up by the item
  // alone: "pump1 : Main pump" is passed as "PUMP1".
  history::ShowItemHistory(p_, vb::Trim(Label21.Caption()),
                           vb::UCase(BeforeColon(Label22.Caption())));
}

void frmCloseWO::Command11_Click() {
  core::Program& p = p_;
  core::LookupIntoList(p, Combo5, [&p] { p.Get<core::AdminLookupHooks>().showLookup2("FAIL"); });
}

void frmCloseWO::Command1_Click() {
  core::Program& p = p_;
  core::LookupIntoList(p, Combo1, [&p] { p.Get<core::AdminLookupHooks>().showLookup2("CAUSE"); });
}

// The parts of the order, editable; its quantity of parts afterwards.
void frmCloseWO::Command14_Click() {
  core::Program& p = p_;
  const std::string n = vb::Trim(Label9.Caption());
  // The order may have been closed from another workstation since this window opened, so its
  // existence is checked before the parts are loaded.
  if (!core::WOExists(p, n)) {
    Removed(p, "Another user has already closed this work order. Cannot view tools/parts.");
    return;
  }
  if (!workorders::LoadParts(p, n, 1)) return;
  workorders::ShowTools(p, {.focusClose = true, .saveOrder = true});
  // The quantity is read again after the parts window, because the user may have changed the parts
  // there.
  core::Guard(p, [&] { Label12.SetCaption(vb::Trim(core::GetInvPartQty(p, n))); });
}

void frmCloseWO::cmdExit_Click() {
  // A comment of up to 50 characters is dropped without a question; from 51 on the user must
  // confirm.
  if (vb::Len(txtWorkTrail.Text()) > 50) {
    // Starting from No means that a message box that could not be shown leaves the window, and the
    // typed text, in place.
    int answer = ui::vbNo;
    core::Guard(p_, [&] {
      answer = p_.Driver().MsgBox("Are you sure you want to exit?",
                                  ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                                  "Cancel Closing of Work Order");
    });
    if (answer != ui::vbYes) return;
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// The activity log of the order, from the main window's selection.
void frmCloseWO::cmdLogWork_Click() {
  core::Program& p = p_;
  frmMain* m = p.IfLoaded<frmMain>();
  // These cases end silently: no main window to take the selection from, the splash still showing,
  // or Picture6 hidden.
  if (!m || p.Visible<frmWOSplash>() || !Picture6.Visible()) return;
  if (core::GuardIf(p, [&] { return Blank(m->MF1.Text()); })) return;
  const std::string n = vb::Trim(Label9.Caption());
  if (!core::WOExists(p, n)) {
    Removed(p,
            "Another user has already closed this work order. Cannot log information against "
            "this work order.");
    return;
  }
  const core::Settings& s = p.Get<core::Settings>();
  // The hold rule applies when OnHoldLimit is 1. The state is read from column 1 of the main
  // grid's current row, where "H" marks an order on hold.
  if (s.OnHoldLimit == 1 &&
      core::GuardIf(p, [&] { return m->MF1.TextMatrix(m->MF1.Row(), 1) == "H"; })) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("You cannot log work against a work order that is on-hold.",
                        ui::vbOKOnly | ui::vbCritical, "Invalid State");
    });
    return;
  }
  // The preset names do not match their sources: Label21 takes the main window's Label17, the item
  // type, and Label22 takes its Label26, the item.
  core::LogPresets log;
  log.Label9 = m->Label9.Caption();
  log.Label21 = m->Label17.Caption();
  log.Label22 = m->Label26.Caption();
  if (s.IndLogging && m->picMulti.Visible()) {
    // The log applies to the items the user picks.
    log.multiItem = true;
    log.workTrailWidth = 6600;
    log.itemBold = true;
    log.keepVisible = true;
  } else {
    // For a single item the description is joined to the item after " : ". Types other than
    // EQUIPMENT and INVENTORY keep the bare item. The lookups read the main window's label, not
    // the preset that is being extended.
    const std::string type = vb::Trim(log.Label21);
    core::Guard(p, [&] {
      if (type == "EQUIPMENT") log.Label22 += " : " + core::GetEquipDesc(p, m->Label26.Caption());
      if (type == "INVENTORY") log.Label22 += " : " + core::GetItemDesc(p, m->Label26.Caption());
    });
  }
  core::Guard(p, [&] { p.Get<core::LogWindowHooks>().showLog(log); });
}
