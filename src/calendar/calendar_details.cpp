// The details panel of one calendar order and what it and the bar's pop-up
// menu open: the activity log, the printout, the task, the routine, the
// item's history and the zoom of the long texts.
#include <string>

#include "calendar/frmCalSched.h"
#include "core/activity_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/routine_links.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/viewer_links.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/max_hooks.h"
#include "workorders/printout.h"

namespace {

using core::Step;

// A stored "MM/DD/YYYY" date as the host shows dates; other text as it is.
std::string Shown(core::Program& p, const std::string& stored) {
  // Stored dates are read month first whatever the host's own order is, so a stored 03/04 is March
  // 4 and not April 3.
  const auto date = vb::ParseDate(vb::Trim(stored), vb::DateOrder::MonthFirst);
  return date ? vb::Format(vb::Variant(*date), p.Flags.DateFmt) : vb::Trim(stored);
}

// The settings keep colours as numbers in text form. A text without a leading number gives 0,
// which is black.
ui::Color ColorOf(const std::string& value) {
  return static_cast<ui::Color>(vb::Val(value));
}

// A task or routine link is followed unless its text is no number or the
// links are off for everyone but administrators.
bool LinkAllowed(core::Program& p, const std::string& text) {
  // These placeholders are refused before the option is looked at, so administrators cannot follow
  // them either. Other texts are not tested for being numbers.
  const std::string t = vb::Trim(text);
  if (t.empty() || t == "---" || t == "N/A") return false;
  return !p.Get<core::OptionStore>().IsChecked(core::kBoxNoTaskLinks) || core::IsAdministrator(p);
}

}  // namespace

void frmCalSched::lblWODesc_DblClick(int index) {
  // Has to be set before the call: OpenDetailsOfBar takes the order number from its argument, but
  // decides whether the order is forecasted from DragBarIndex.
  DragBarIndex = index;
  OpenDetailsOfBar(index);
}

void frmCalSched::OpenDetailsOfBar(long bar) {
  ShowPanelCancel(cmdCloseWOWindow);
  // The bar's Tag carries the order number; the caption is only what the user reads.
  const std::string number = lblWODesc[static_cast<int>(bar)].Tag();
  Step(p_, [&] { lblWONum.SetCaption(number); });
  // A forecasted order shows the forecast mark in place of the print button, since Command17_Click
  // prints only orders that WOExists finds.
  const bool forecast = IsForecastBar(DragBarIndex);
  Step(p_, [&] { picFC.SetVisible(forecast); });
  Step(p_, [&] { Command17.SetVisible(!forecast); });
  ShowCalWODetails(number);
}

// Fills the panel from the order's record and shows it. Returns false, after a message and without
// showing the panel, when the number is not found.
bool frmCalSched::ShowCalWODetails(const std::string& woNum) {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  bool found = false;
  core::Guard(p, [&] {
    // CalDataPath is the file the schedule report reads its orders from as well. ActivityLog and
    // the report's check for live orders open QTasks through the program instead.
    jet::Database db(CalDataPath, p.DbPassword());
    jet::Recordset rs = db.OpenRecordset("Select * from OpenWO where WONum = ?", {vb::Trim(woNum)});
    found = !rs.Eof();
    // Leaves only the lambda. The message is given further down, after the recordset and the
    // database have been closed.
    if (!found) return;
    // Reads from the current record, so it can be used only inside this lambda, while rs is open.
    auto f = [&rs](const char* name) { return vb::Trim(core::FieldText(rs[name])); };
    auto set = [&](ui::Label& l, const std::string& text) { Step(p, [&] { l.SetCaption(text); }); };
    set(lblTaskNo, f("TaskNum"));
    set(lblRoutineNo, f("RoutNum"));
    set(lblTaskType, f("TaskType"));
    set(lblProject, f("Project"));
    set(lblTaskDesc, f("TaskDesc"));
    const std::string priority = f("Priority");
    set(lblPriority, " " + priority + " ");
    Step(p, [&] {
      // Stays null for a priority that matches none of the four names, and the label's colours are
      // then not touched. The names come from the settings and are compared without regard to
      // letter case.
      const std::string* color = nullptr;
      const std::string upper = vb::UCase(priority);
      if (upper == vb::UCase(s.PriorityName1))
        color = &s.ColorEmergency;
      else if (upper == vb::UCase(s.PriorityName2))
        color = &s.ColorHigh;
      else if (upper == vb::UCase(s.PriorityName3))
        color = &s.ColorNormal;
      else if (upper == vb::UCase(s.PriorityName4))
        color = &s.ColorLow;
      if (!color) return;
      lblPriority.SetBackColor(ColorOf(*color));
      // The text colour is worked out from the background, so the priority stays readable whatever
      // colour the settings give.
      lblPriority.SetForeColor(ColorOf(core::ContrastColor(*color)));
    });
    set(lblDueDate, Shown(p, f("DueOn")));
    set(lblGenDate, Shown(p, f("wogendate")));
    const std::string type = f("routType"), item = f("RoutItem");
    set(lblRoutType, type);
    set(lblRoutItem, item);
    Step(p, [&] {
      std::string desc = "N/A";
      // Serves as a flag too: it is set only for the two types that have a description to look up.
      // Another type keeps "N/A", while an equipment or inventory item with an empty description
      // gets the warning in dark red.
      const char* missing = nullptr;
      if (vb::UCase(type) == "EQUIPMENT") {
        desc = vb::Trim(core::GetEquipDesc(p, item));
        missing = "*Could not obtain description. Check the associated equipment record.";
      } else if (vb::UCase(type) == "INVENTORY") {
        desc = vb::Trim(core::GetItemDesc(p, item));
        missing = "*Could not obtain description. Check the associated inventory record.";
      }
      // The label is used again for the next order, so the red of an earlier warning has to be
      // taken back first.
      lblDesc.SetForeColor(ui::RGB(0, 0, 0));
      if (missing && desc.empty()) {
        desc = missing;
        lblDesc.SetForeColor(ui::RGB(150, 0, 0));
      }
      lblDesc.SetCaption(desc);
    });
    set(lblPerC, f("PerComp") + "%");
    // Resp "0" with a class names the class, "0" without one names the person, and other values
    // name the contractor. A class "Electric" with a staff quantity of 2 is shown as "Electric
    // (2)".
    if (f("Resp") == "0" && !f("Class").empty()) {
      // No staff quantity given: the class alone, without an empty pair of
      // brackets.
      const std::string staff = f("StaffQty");
      set(lblAssign, f("Class") + (staff.empty() ? std::string() : " (" + staff + ")"));
      set(lblAssType, "(Class)");
    } else if (f("Resp") == "0") {
      set(lblAssign, f("AssignTo"));
      set(lblAssType, "(Individual)");
    } else {
      set(lblAssign, f("Contractor"));
      set(lblAssType, "(Contractor)");
    }
    Step(p, [&] { txtWorkInst.SetText(f("WorkInst")); });
    Step(p, [&] { txtAudit.SetText(f("AuditTrail")); });
    Step(p, [&] {
      // The requester is tested first, then the signed-in user. The main window's picture is taken
      // only if that window is loaded; otherwise Picture22 keeps the one it has.
      if (vb::UCase(f("ReqBy")) == "SYSTEM") {
        Picture22.SetPicture(core::ProgramPicture(p, core::kPicReqSystem));
      } else if (p.UserInfo.FullName == "SYSTEM") {
        if (frmMain* m = p.IfLoaded<frmMain>()) Picture22.SetPicture(m->Picture23.GetPicture());
      } else {
        const bool wo = p.Get<core::QueueState>().ShowWOs;
        Picture22.SetPicture(
            core::ProgramPicture(p, wo ? core::kPicReqUserWO : core::kPicReqUserPR));
      }
    });
  });
  if (!found) {
    Step(p, [&] {
      p.Driver().MsgBox(
          "Work Order information doesn't exist. This work order may have been closed.",
          ui::vbOKOnly | ui::vbInformation, "No Information");
    });
    return false;
  }
  // Made visible only after the fields are filled, so the panel does not open with the previous
  // order's data.
  Step(p, [&] { picWODetails.SetVisible(true); });
  return true;
}

void frmCalSched::cmdCloseWOWindow_Click() {
  Step(p_, [&] { picWODetails.SetVisible(false); });
  // Takes back the ShowPanelCancel call made when the panel was opened.
  ShowPanelCancel(cmdCloseCalendar);
}

void frmCalSched::ActivityLog(const std::string& woNum) {
  core::Program& p = p_;
  const std::string number = vb::Trim(woNum);
  // The entries are looked up before the log window is opened, so an order without any gets a
  // message in place of an empty window.
  const bool none = core::GuardIf(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    return !p.Get<core::ActivityHooks>().hasLogEntries(db, number, 0);
  });
  if (none) {
    Step(p, [&] {
      p.Driver().MsgBox("No activity logs exist.", ui::vbOKOnly | ui::vbInformation, "No Records");
    });
    return;
  }
  // The log is only looked at from here: no edit, no delete.
  workorders::ActivityHistoryOpening opening;
  opening.woNum = number;
  opening.hideEditDelete = true;
  opening.lblMode = "0";
  Step(p, [&] { p.Get<workorders::MaxHooks>().showActivityHistory(opening); });
}

void frmCalSched::Picture14_Click() {
  ActivityLog(lblWONum.Caption());
}

void frmCalSched::menViewLog_Click() {
  // Tested before the lookup, so a forecasted order gets its own explanation and not the general
  // message about missing logs.
  if (IsForecastBar(DragBarIndex)) {
    Step(p_, [&] {
      p_.Driver().MsgBox("Forecasted work orders do not have an audit history.",
                         ui::vbOKOnly | ui::vbInformation, "Forecasted Work Order");
    });
    return;
  }
  ActivityLog(lblSelWONum.Caption());
}

void frmCalSched::menPrintWO_Click() {
  const std::string number = vb::Trim(lblSelWONum.Caption());
  if (number.empty()) return;
  Step(p_, [&] { workorders::PrintWO(p_, number, 0); });
}

void frmCalSched::Command17_Click() {
  core::Program& p = p_;
  core::OptionStore& options = p.Get<core::OptionStore>();
  // Kept as the raw value and not as a yes or no, so that the last line can put back exactly what
  // was there. The option is off only while this print runs, and both branches below must reach
  // that last line.
  const int remembered = options.Value(core::kBoxNoPrintPreview);
  options.SetChecked(core::kBoxNoPrintPreview, false);
  const std::string number = vb::Trim(lblWONum.Caption());
  // Asked again at the click, because the order may have been removed while the panel stood open.
  if (core::GuardIf(p, [&] { return core::WOExists(p, number); })) {
    core::PrintFlags& flags = p.Get<core::PrintFlags>();
    // On only around this one PrintWO call. Left on, it would also apply to later prints such as
    // menPrintWO_Click, which does not set it.
    flags.PrintAttachments = true;
    Step(p, [&] { workorders::PrintWO(p, number, 0); });
    flags.PrintAttachments = false;
  } else {
    Step(p, [&] {
      p.Driver().MsgBox("Another user has removed this work order; details cannot be displayed.",
                        ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
    });
  }
  options.SetValue(core::kBoxNoPrintPreview, remembered);
}

void frmCalSched::lblRoutineNo_Click() {
  const std::string number = vb::UCase(vb::Trim(lblRoutineNo.Caption()));
  Step(p_, [&] {
    p_.Get<core::RoutineOpenerHooks>().openRoutine(number, core::RoutineCaller::Calendar);
  });
}

void frmCalSched::lblTaskNo_Click() {
  const std::string number = vb::UCase(vb::Trim(lblTaskNo.Caption()));
  // Refused links end without a message.
  if (!LinkAllowed(p_, number)) return;
  p_.Get<core::PickLists>().EmpListBusy = 0;
  Step(p_, [&] { p_.Get<workorders::MaxHooks>().showTask(number, false); });
}

void frmCalSched::Picture15_Click() {
  // A click is ignored while the busy bar shows, without an item, or when the user's right at
  // index 15 is not exactly "1".
  if (core::BusyBarVisible(p_)) return;
  const std::string item = vb::Trim(lblRoutItem.Caption());
  if (item.empty() || p_.SysRights[15] != "1") return;
  Step(p_, [&] { history::ShowItemHistory(p_, lblRoutType.Caption(), item); });
}
