// Editing a waiting order: the zoom window in edit mode, filled from the
// approval window's details panel and the order's own row.
#include <cmath>

#include "approvals/frmApprovals.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"
#include "workorders/zoom_window.h"

namespace {

using core::Step;

constexpr core::Failure kEditRead{"PV226", "Retrieval Failure",
                                  "Could not retrieve data from database."};

// Reads the stored text month first and shows it in the user's own format: "03/04/2024" is 4 March
// and appears as "04/03/2024" under "dd/mm/yyyy". Text that is no date comes back trimmed.
std::string Shown(core::Program& p, const std::string& stored) {
  const auto date = vb::ParseDate(vb::Trim(stored), vb::DateOrder::MonthFirst);
  return date ? vb::Format(vb::Variant(*date), p.Flags.DateFmt) : vb::Trim(stored);
}

// Ignores the user's format, unlike Shown: "3/4/2024" becomes "03/04/2024" on any workstation.
// Text that is no date is kept, trimmed.
std::string MonthFirstText(const std::string& stored) {
  const auto date = vb::ParseDate(vb::Trim(stored), vb::DateOrder::MonthFirst);
  return date ? vb::Format(vb::Variant(*date), "mm/dd/yyyy") : vb::Trim(stored);
}

}  // namespace

// Works on the order in the details panel, whose number is in Label35. It fills frmMax completely
// while hidden, then shows it modally. Approve also calls it for an order it has refused, so the
// panel must already show that order.
void frmApprovals::Command5_Click() {
  const std::string number = vb::Trim(Label35.Caption());
  if (number.empty()) return;
  if (!approvals::ApproverAtTheAction(p_)) return;
  // The panel may show the order as it was before another workstation saved
  // it; the window takes the class and assignee from it, so it is read again
  // first. An order removed meanwhile leaves it empty and stamped, and the
  // read of its row below fails and is reported.
  ShowApprovalDetails();
  // The lists are loaded before the row is read, because SetOrAdd below then puts the order's
  // values into combos that are already filled.
  frmMax& f = p_.Form<frmMax>();
  const core::Settings& s = p_.Get<core::Settings>();
  core::LoadPriorities(p_, {.zoom = &f.Combo2});
  core::LoadProjects(p_, {&f.Combo3});
  workorders::LoadWOAssignLists(p_);
  if (s.AutoSizeForms) {
    if (frmMain* m = p_.IfLoaded<frmMain>()) {
      Step(p_, [&] { f.SetWidth(m->Width() - 600); });
      Step(p_, [&] { f.SetHeight(m->Height() - 600); });
    }
  }
  // Combo4 takes contractors when the panel's Check2 is ticked, and this must come before the
  // assignee is set in it.
  if (Check2.Value() == ui::vbChecked) {
    core::LoadContractors(p_, {.zoomAssignee = &f.Combo4});
    Step(p_, [&] { f.Check2.SetValue(ui::vbChecked); });
  } else {
    Step(p_, [&] { f.Check2.SetValue(ui::vbUnchecked); });
  }
  // Read after the panel was refreshed, so it matches the order as it is now; the same value
  // steers the item text and the picture boxes below.
  const bool multi = picMulti.Visible();
  frmMain& m = p_.Form<frmMain>();
  // A retry runs this block again from the top, so it opens its own database and recordset each
  // time and sets the controls afresh.
  const bool read = core::RetrySilently(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * from OpenWO where WONum = ?", {number});
    // A missing row is raised as an error so that it ends in the same report and unload as a
    // failed read.
    if (rs.Eof()) throw vb::Error(3021, "No current record.", "DAO.Recordset");
    f.loaded = core::StoredRow::Of(rs);
    auto v = [&rs](const char* name) { return vb::Trim(core::FieldText(rs[name])); };
    const core::HoursMinutes worked = core::SplitStoredMinutes(v("CmpMin"));
    f.Text4.SetText(std::to_string(worked.hours));
    f.Text5.SetText(std::to_string(worked.minutes));
    const core::HoursMinutes down = core::SplitStoredMinutes(v("Downtime"));
    f.Text11.SetText(std::to_string(down.hours));
    f.Text10.SetText(std::to_string(down.minutes));
    // "N/A" is the panel's text for no value; without this test it would be put into the combo as
    // if it were an entry.
    if (Label20.Caption() != "N/A") workorders::SetOrAdd(f.Combo1, Label20.Caption());
    f.Text6.SetText(v("StaffQty"));
    if (Label18.Caption() != "N/A") workorders::SetOrAdd(f.Combo4, Label18.Caption());
    f.Label45.SetCaption(Label26.Caption());
    f.Text7.SetText(Label29.Caption());
    const std::string wo = v("WONum");
    f.Label9.SetCaption(wo);
    // A number of seven or more characters, such as 1234567, moves the button; a shorter one
    // leaves it where it was.
    if (vb::Len(wo) >= 7) f.cmdReminder.SetLeft(1990);
    f.Label23.SetCaption(Shown(p_, v("WOGenDate")));
    f.Label50.SetCaption(v("ScheduleDate").empty() ? "" : Shown(p_, v("ScheduleDate")));
    f.Label41.SetCaption(v("ReqBy"));
    f.Label43.SetCaption(v("ReqExt"));
    f.Label28.SetCaption(Shown(p_, v("DueOn")));
    f.Text9.SetText(MonthFirstText(v("DueOn")));
    f.Text8.SetText(MonthFirstText(v("WOGenDate")));
    f.Text14.SetText(v("ScheduleDate").empty() ? "" : MonthFirstText(v("ScheduleDate")));
    f.Label22.SetCaption(v("TaskDesc"));
    workorders::SetOrAdd(f.Combo2, v("Priority"));
    f.Label16.SetCaption(v("RoutNum"));
    f.Label17.SetCaption(vb::UCase(v("routType")));
    f.Label24.SetCaption(v("TaskNum"));
    f.Label35.SetCaption(v("TaskType"));
    const std::string type = vb::UCase(v("routType")), item = v("RoutItem");
    // A multi-item order shows its item text in blue without looking up a description; otherwise
    // equipment and inventory items get " : " and their description.
    if (multi) {
      f.Label26.SetCaption(item);
      f.Label26.SetForeColor(ui::RGB(0, 0, 255));
    } else if (type == "EQUIPMENT") {
      f.Label26.SetCaption(item + " : " + core::GetEquipDesc(p_, item));
    } else if (type == "INVENTORY") {
      f.Label26.SetCaption(item + " : " + core::GetItemDesc(p_, item));
    } else {
      f.Label26.SetCaption(item);
    }
    f.lblVar.SetCaption(v("RVariable"));
    const core::HoursMinutes estimate = core::SplitStoredMinutes(v("EstTime"));
    f.Text12.SetText(std::to_string(estimate.hours));
    f.Text13.SetText(std::to_string(estimate.minutes));
    const double est = vb::Val(v("EstTime"));
    // Worked minutes against the estimate: 45 of 120 is 37.5 and shows as 38%. An estimate of zero
    // or less gives 0 instead of a division by zero, and work beyond the estimate gives more than
    // 100.
    const double percent = est > 0 ? vb::Val(v("CmpMin")) / est * 100 : 0;
    f.Label30.SetCaption(" " + std::to_string(static_cast<long>(std::nearbyint(percent))) + "% ");
    // The panel decides whether there is a project, but the value comes from the row just read.
    if (Label14.Caption() != "N/A") workorders::SetOrAdd(f.Combo3, v("Project"));
    if (s.ProjReqOn) {
      f.Check4.SetValue(vb::Val(v("NWOProj")) == 1 ? ui::vbChecked : ui::vbUnchecked);
      // Locked only when the setting reserves it for administrators and the user is not one.
      f.Check4.SetEnabled(!(s.ProjReqAdminOnly && !core::IsAdministrator(p_)));
    } else {
      f.Check4.SetVisible(false);
    }
    f.Text1.SetText(v("WorkInst"));
    f.Text2.SetText(v("SafetyInst"));
    f.Text3.SetText(v("AuditTrail"));
    f.imgLogo.SetPicture(Image1.GetPicture());
    const bool override = v("RtOR") == "1", categories = !v("rCat1").empty() ||
                                                          !v("rCat2").empty() ||
                                                          !v("rCat3").empty() ||
                                                          !v("rCat4").empty();
    if (override || categories) {
      // picOR3 stands for an override with categories, picOR2 for an override alone and picOR1 for
      // categories alone.
      f.picOR.SetPicture((override && categories ? m.picOR3
                          : override             ? m.picOR2
                                                 : m.picOR1)
                             .GetPicture());
    }
    // An override is always shown. Categories alone are shown only when RtOR is exactly "0": with
    // rCat1 filled and RtOR empty, the picture is set but stays hidden.
    f.picOR.SetVisible((override || categories) && (override || v("RtOR") == "0"));
    rs.Close();
    jet::Recordset attach =
        db.OpenRecordset("Select count(*) as N from WOAttach where WONum = ?", {number});
    const bool hasAttach = vb::Val(core::FieldText(attach["N"])) > 0;
    f.Command13.SetPicture((hasAttach ? m.picHasAttach : m.picNoAttach).GetPicture());
  });
  // The window may be half filled by now, so it is unloaded rather than shown, and QueueChanged is
  // left as it was.
  if (!read) {
    core::ReportFailure(p_, kEditRead);
    p_.Slot<frmMax>().Unload();
    return;
  }
  Step(p_, [&] { f.Label52.SetVisible(multi); });
  for (ui::Control* c : std::initializer_list<ui::Control*>{&f.picMulti, &f.picMultiResp})
    Step(p_, [&] { c->SetVisible(multi); });
  Step(p_, [&] { f.Picture12.SetVisible(!multi); });
  // Takes the rounded figure back from the caption: " 38% " is trimmed, and Val reads the digits
  // up to the percent sign.
  const double percent = vb::Val(vb::Trim(f.Label30.Caption()));
  f.ShowCompletion(percent, false);

  // The edit state.
  Step(p_, [&] { f.SetCaption("Work Order Zoom (Edit Mode)"); });
  Step(p_, [&] { f.SetLeft((p_.Driver().ScreenWidth() - f.Width()) / 2); });
  workorders::ApplyEditControls(p_, f, true);
  // Set after ApplyEditControls, so that these two states stand whatever that call does to the
  // buttons.
  Step(p_, [&] { f.Command15.SetEnabled(core::IsAdministrator(p_) || core::HasRight(p_, 16)); });
  Step(p_, [&] { f.Command7.SetEnabled(m.Command7.Enabled()); });
  f.RecordShown();
  Step(p_, [&] { f.Show(ui::vbModal, *this); });

  // Show is modal, so this runs once the window has closed. The panel is read again and the queue
  // is marked changed whether or not anything was saved.
  ShowApprovalDetails();
  QueueChanged = true;
}
