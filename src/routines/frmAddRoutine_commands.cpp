// The routine window's commands and links: the start date (today or the
// host's calendar), the forecast and the analyzer, the meter-type lookup,
// the item's details, the task window, the parent routine, the work-order
// history, the last closure, the maturity legend and the enlarged picture.
#include <cstdlib>
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/frmBigLogo.h"
#include "core/frmDateDetail.h"
#include "core/helpers.h"
#include "core/itemlinks.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/routine_links.h"
#include "core/shared.h"
#include "history/viewer_links.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmRoutineView.h"
#include "routines/frmRoutineXtra.h"
#include "routines/hooks.h"
#include "routines/routine_openers.h"
#include "routines/routine_record.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using vb::Blank;

// The two-line "Missing Add-In" notice of an item type whose add-in is not
// installed.
struct AddRoutineCommandsAddInNotice {
  const char* type;
  std::string core::Program::*folder;  // the add-in's program folder
  const char* text;
  void (*details)(core::Program&);
};

const AddRoutineCommandsAddInNotice kAddRoutineCommandsAddIns[] = {
    {"INVENTORY", &core::Program::InvCLOC,
     "To assign an Inventory item, you must have\r\nthe TARVENCE add-in installed.",
     core::ShowInvDetails},
    {"CONTACT", &core::Program::ContactCLOC,
     "To assign a Contact item, you must have\r\nthe DASTREL add-in installed.",
     core::ShowContactDetails},
    {"EQUIPMENT", &core::Program::EquipCLOC,
     "To assign an Equipment item, you must have\r\nthe QUENMAR add-in installed.",
     core::ShowEquipDetails},
};

}  // namespace

void frmAddRoutine::BindCommands() {
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command29.Click = [this] { Command29_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  Command12.Click = [this] { Command12_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command6.Click = [this] {
    p_.Get<core::PickLists>().EmpListBusy = 0;
    ViewTask(Combo3.Text());
  };
  cmdViewTask.Click = [this] { ViewTask(Label29.Caption()); };
  Label29.Click = [this] {
    p_.Get<core::PickLists>().EmpListBusy = 0;
    cmdViewTask.Fire(cmdViewTask.Click);
  };
  Command1.Click = [this] { Command1_Click(); };
  Picture15.Click = [this] { Picture15_Click(); };
  Label5.Click = [this] { Label5_Click(); };
  Picture6.Click = [this] { Picture6_Click(); };
  Image1.Click = [this] { core::ShowImageZoom(p_, Image1.GetPicture()); };
  Command7.Click = [this] { Command7_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  cmdHeir.Click = [this] { cmdHeir_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command9.Click = [this] { routines::ShowRoutineXtra(p_); };
}

void frmAddRoutine::Command3_Click() {
  const vb::Variant today(vb::Today());
  core::Guard(p_, [&] { Text2.SetText(vb::Format(today, p_.Flags.DateFmt)); });
  core::Guard(p_, [&] { Text22.SetText(vb::Format(today, "mm/dd/yyyy")); });
}

// The host's calendar opens on the stored start date, or today; the date
// goes to it, and comes back, in the workstation's order.
void frmAddRoutine::Command29_Click() {
  core::Retry(p_, core::CalendarFailure("PV161"), [&] {
    const std::optional<vb::Date> stored = core::StoredDate(Text22.Text());
    const std::string picked =
        core::OpenHostCalendar(p_, core::WorkstationDate(p_, stored ? *stored : vb::Today()), true);
    if (Blank(picked)) return;
    const vb::Variant date(vb::CDate(vb::Variant(picked)));
    Text2.SetText(vb::Format(date, p_.Flags.DateFmt));
    Text22.SetText(vb::Format(date, "mm/dd/yyyy"));
  });
}

void frmAddRoutine::Command13_Click() {
  if (Blank(Text2.Text())) {
    core::Guard(p_, [&] { Text2.SetFocus(); });
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("You must set a starting date before you can forecast this routine.",
                         ui::vbOKOnly | ui::vbInformation, "Missing Date");
    });
    return;
  }
  core::Guard(p_, [&] { p_.Get<routines::RoutineHooks>().showForecast(*this); });
}

void frmAddRoutine::Command12_Click() {
  p_.Get<core::WindowModes>().AnalyzerRoutNum = Text1.Text();
  core::Guard(p_, [&] { p_.Get<core::RoutineAnalyzerHooks>().showRoutineAnalyzer(); });
}

// The meter-type lookup ("MX"): the kind's list, prompt, entry length and
// column width are the lookup window's for that kind.
void frmAddRoutine::Command11_Click() {
  core::Pickers& answers = p_.Get<core::Pickers>();
  answers.LookupType = "MX";
  answers.LookupPick.clear();
  answers.LookupPrev = Combo4.Text();
  core::Guard(p_, [&] { p_.Get<core::AdminLookupHooks>().showLookup(); });
  const std::string chosen = !Blank(answers.LookupPick)   ? vb::UCase(answers.LookupPick)
                             : !Blank(answers.LookupPrev) ? answers.LookupPrev
                                                          : std::string();
  if (chosen.empty()) return;
  // Choosing the meter runs the meter choice; a meter added since the list
  // was filled is added to it.
  core::Guard(p_, [&] {
    if (Combo4.FindExact(chosen) < 0) Combo4.AddItem(chosen);
    Combo4.SetText(chosen);
  });
}

void frmAddRoutine::Command5_Click() {
  const std::string type = vb::UCase(vb::Trim(Combo1.Text()));
  for (const AddRoutineCommandsAddInNotice& a : kAddRoutineCommandsAddIns) {
    if (type != a.type) continue;
    if (Blank(p_.*a.folder)) {
      core::Guard(
          p_, [&] { p_.Driver().MsgBox(a.text, ui::vbOKOnly | ui::vbCritical, "Missing Add-In"); });
      return;
    }
    if (!Blank(Combo2.Text())) core::Guard(p_, [&] { a.details(p_); });
    return;
  }
}

// The task window on the task of `taskText` ("NUMBER : DESCRIPTION" or the
// number), saved only when this window may be.
void frmAddRoutine::ViewTask(const std::string& taskText) {
  if (Blank(taskText) || vb::Trim(taskText) == "N/A" || routines::LinksOffForUser(p_)) return;
  routines::ShowTaskWindow(p_, routines::KeyOf(taskText), Command4.Enabled());
}

void frmAddRoutine::Command1_Click() {
  const std::string parent = vb::Trim(Combo5.Text());
  if (parent.empty()) return;
  frmRoutineView& view = p_.Form<frmRoutineView>();
  core::Guard(p_, [&] { view.Label7.SetCaption(parent); });
  routines::FillRoutineView(p_);
  core::Guard(p_, [&] { view.Show(ui::vbModal); });
}

void frmAddRoutine::Picture15_Click() {
  history::ShowRoutineHistory(p_, vb::Trim(Text1.Text()));
}

// The last closure in the date popup, with its weekday and the days since.
void frmAddRoutine::Label5_Click() {
  const std::string shown = Label5.Caption();
  if (shown == "NO HISTORY" || shown == "N/A") return;
  std::optional<vb::Date> closed;
  core::Guard(p_, [&] { closed = vb::CDate(vb::Variant(vb::Trim(Text7.Text()))); });
  if (!closed) return;
  frmDateDetail& popup = p_.Form<frmDateDetail>();
  core::Guard(p_, [&] {
    popup.lblDueDate.SetCaption(shown);
    popup.lblDayofWeek.SetCaption(vb::Format(vb::Variant(*closed), "dddd"));
    popup.lblDaysUntilDue.SetCaption(
        std::to_string(std::llabs(vb::DateDiff("d", *closed, vb::Today()))));
    popup.lblDate.SetCaption("Closed on:");
    popup.lblDUD.SetCaption("Days ago:");
    // The popup's calendar reads it in the workstation's order, as Text7
    // holds it.
    popup.Text1.SetText(vb::Trim(Text7.Text()));
    popup.Move(Left() + 8700, Top() + 2490);
  });
  core::Guard(p_, [&] { popup.Show(ui::vbModal); });
}

void frmAddRoutine::Picture6_Click() {
  core::Guard(p_, [&] {
    p_.Get<routines::RoutineHooks>().showMaturityLegend(Top() + 1700, Left() + Width() - 320);
  });
}
