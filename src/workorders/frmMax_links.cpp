// The zoom window's pickers and links: the due-date and schedule-date
// pickers, the date popups, the routine, task and item-history links, the
// picture and text zooms, the editors of the edit mode, the responsibility
// and times panels with their key rules, and the activity-log viewer with
// the refresh of the times after it.
#include <cmath>
#include <optional>

#include "core/activity_hooks.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmBigLogo.h"
#include "core/frmDataZoom.h"
#include "core/frmDateDetail.h"
#include "core/helpers.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/routine_links.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmEditUser.h"
#include "workorders/frmMax.h"
#include "workorders/frmORMsg.h"
#include "workorders/max_hooks.h"
#include "workorders/zoom_window.h"

namespace {

using core::Step;

using vb::Blank;

// A hidden date text in the workstation's order (or month first).
std::optional<vb::Date> DateOf(const std::string& text, bool monthFirst) {
  return vb::ParseDate(vb::Trim(text),
                       monthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
}

// The routine and task links: a real number, and with DISABLELINX only for
// administrators.
bool LinkAllowed(core::Program& p, const std::string& number) {
  const std::string n = vb::Trim(number);
  if (n.empty() || n == "N/A" || n == "---") return false;
  return !p.Get<core::OptionStore>().IsChecked(core::kBoxNoTaskLinks) || core::IsAdministrator(p);
}

// The text before an item's first ":", trimmed; the whole text without one.
std::string ItemKey(const std::string& label) {
  const size_t colon = label.find(':');
  return vb::Trim(colon == std::string::npos ? label : label.substr(0, colon));
}

}  // namespace

// --- Date pickers ---

namespace {

// One of the two pickers: the host's calendar on the stored date (today
// when there is none), the pick shown in DateFmt and kept in the
// workstation's order; nothing reaches the database before Save.
void PickDate(core::Program& p, ui::TextBox& stored, ui::Label& shown, const char* code) {
  core::Retry(p, core::CalendarFailure(code), [&] {
    const std::optional<vb::Date> current = DateOf(stored.Text(), p.MonthFirst);
    const std::string picked =
        core::OpenHostCalendar(p, core::WorkstationDate(p, current ? *current : vb::Today()), true);
    if (Blank(picked)) return;
    const std::optional<vb::Date> date = DateOf(picked, p.MonthFirst);
    if (!date) throw vb::Error(vb::kErrTypeMismatch);
    shown.SetCaption(vb::Format(vb::Variant(*date), p.Flags.DateFmt));
    stored.SetText(p.MonthFirst ? vb::Format(vb::Variant(*date), "mm/dd/yyyy") : vb::Trim(picked));
  });
}

}  // namespace

void frmMax::Command29_Click() {
  PickDate(p_, Text9, Label28, "PV164");
}

void frmMax::Command4_Click() {
  PickDate(p_, Text14, Label50, "PV349");
}

void frmMax::menClear_Click() {
  Step(p_, [&] { Text14.SetText(""); });
  Step(p_, [&] { Label50.SetCaption(""); });
}

// --- Date popups ---

namespace {

using DateLink = core::DateDetailKind;

void ShowDateDetail(core::Program& p, frmMax& f, DateLink link) {
  std::optional<vb::Date> date;
  std::string shown, field;
  int offset = 0;
  switch (link) {
    case DateLink::Generated:
      field = f.Text8.Text();
      date = DateOf(field, p.MonthFirst);
      shown = f.Label23.Caption();
      offset = 7150;
      break;
    case DateLink::Due:
      field = f.Text9.Text();
      date = DateOf(field, p.MonthFirst);
      shown = date ? vb::Format(vb::Variant(*date), p.Flags.DateFmt) : vb::Trim(field);
      offset = 3000;
      break;
    case DateLink::Schedule:
      field = f.Text14.Text();
      date = DateOf(field, p.MonthFirst);
      shown = date ? vb::Format(vb::Variant(*date), p.Flags.DateFmt) : vb::Trim(field);
      offset = 4900;
      break;
    case DateLink::LastPerformed:
      // Kept month first; the popup's calendar reads the workstation's order.
      date = DateOf(f.Text7.Text(), true);
      field = date ? core::WorkstationDate(p, *date) : f.Text7.Text();
      shown = f.Label45.Caption();
      offset = 9300;
      break;
  }
  frmDateDetail& d = core::FillDateDetail(p, link, shown, field, date);
  Step(p, [&] { d.Move(f.Left() + offset, f.Top() + 1850); });
  Step(p, [&] { d.Show(ui::vbModal, f); });
}

}  // namespace

void frmMax::Label23_Click() {
  ShowDateDetail(p_, *this, DateLink::Generated);
}

void frmMax::Label28_Click() {
  if (!Command11.Enabled() && Command29.Enabled()) return Command29_Click();
  ShowDateDetail(p_, *this, DateLink::Due);
}

void frmMax::Label50_Click() {
  if (Blank(Label50.Caption())) return;
  if (!Command11.Enabled() && Command4.Enabled()) return Command4_Click();
  ShowDateDetail(p_, *this, DateLink::Schedule);
}

void frmMax::Label45_Click() {
  if (vb::UCase(vb::Trim(Label45.Caption())) == "NO HISTORY") return;
  ShowDateDetail(p_, *this, DateLink::LastPerformed);
}

// --- Routine, task and history links; picture and text zooms ---

void frmMax::Label16_Click() {
  const std::string routine = Label16.Caption();
  if (!LinkAllowed(p_, routine)) return;
  const core::RoutineCaller caller =
      Command21.Enabled() ? core::RoutineCaller::Zoom : core::RoutineCaller::ZoomReadOnly;
  Step(p_, [&] {
    p_.Get<core::RoutineOpenerHooks>().openRoutine(vb::UCase(vb::Trim(routine)), caller);
  });
}

void frmMax::Label24_Click() {
  const std::string task = Label24.Caption();
  if (!LinkAllowed(p_, task)) return;
  p_.Get<core::PickLists>().EmpListBusy = 0;
  // Read-only accounts never save; regular ones with right 3; none from
  // the zoom.
  const bool canSave = Command21.Enabled() && core::HasRight(p_, 3);
  Step(p_, [&] { p_.Get<workorders::MaxHooks>().showTask(vb::UCase(vb::Trim(task)), canSave); });
}

void frmMax::Picture12_Click() {
  if (Blank(Label26.Caption())) return;
  Step(p_, [&] {
    p_.Get<workorders::MaxHooks>().showItemHistory(Label17.Caption(), ItemKey(Label26.Caption()));
  });
}

void frmMax::imgLogo_Click() {
  Step(p_, [&] { core::ShowImageZoom(p_, imgLogo.GetPicture()); });
}

namespace {

void Zoom(core::Program& p, frmMax& f, const std::string& text) {
  frmDataZoom& z = p.Form<frmDataZoom>();
  Step(p, [&] { z.Text1.SetText(text); });
  Step(p, [&] { z.Show(ui::vbModal, f); });
}

}  // namespace

// --- Editors of the edit mode ---

void frmMax::picTitleEdit_Click() {
  std::optional<std::string> edited;
  Step(p_,
       [&] { edited = p_.Get<workorders::MaxHooks>().editTaskDesc(vb::Trim(Label22.Caption())); });
  if (edited) Step(p_, [&] { Label22.SetCaption(*edited); });
}

void frmMax::picTypeEdit_Click() {
  Step(p_, [&] { core::PromptTaskType(p_); });
  const core::Pickers& a = p_.Get<core::Pickers>();
  if (Blank(a.SelOK) || Blank(a.SelValue)) return;
  Step(p_, [&] { Label35.SetCaption(vb::Trim(a.SelValue)); });
}

void frmMax::Picture17_Click() {
  Step(p_, [&] { core::PromptItem(p_); });
  const core::Pickers& a = p_.Get<core::Pickers>();
  if (Blank(a.SelOK) || Blank(a.SelValue)) return;
  Step(p_, [&] { Label17.SetCaption(a.SelType); });
  const std::string type = vb::UCase(vb::Trim(a.SelType));
  if (type == "EQUIPMENT")
    Step(p_, [&] { Label26.SetCaption(a.SelValue + " : " + core::GetEquipDesc(p_, a.SelValue)); });
  if (type == "INVENTORY")
    Step(p_, [&] { Label26.SetCaption(a.SelValue + " : " + core::GetItemDesc(p_, a.SelValue)); });
  if (type == "CONTACT") Step(p_, [&] { Label26.SetCaption(a.SelValue); });
}

void frmMax::Picture20_Click() {
  frmEditUser& e = p_.Form<frmEditUser>();
  Step(p_, [&] { e.Combo11.Clear(); });
  bool listed = false;
  for (int i = 0; i < Combo4.ListCount(); ++i) {
    const std::string entry = Combo4.List(i);
    Step(p_, [&] { e.Combo11.AddItem(entry); });
    if (entry == Label41.Caption()) listed = true;
  }
  if (!listed) Step(p_, [&] { e.Combo11.AddItem(Label41.Caption()); });
  Step(p_, [&] { e.Combo11.SetText(Label41.Caption()); });
  Step(p_, [&] { e.Text5.SetText(Label43.Caption()); });
  Step(p_, [&] { e.Show(ui::vbModal, *this); });
}

// --- Responsibility and times ---

void frmMax::Check2_Click() {
  if (Check2.Value() == ui::vbChecked) {
    Step(p_, [&] { Label6.SetCaption("Contractor:"); });
    core::LoadAssigneeList(p_, 1, {.assignees = &Combo4});
    Step(p_, [&] { Combo1.SetText(" "); });
    Step(p_, [&] { Combo1.SetEnabled(false); });
    Step(p_, [&] { Text6.SetText("1"); });
    Step(p_, [&] { Text6.SetLocked(true); });
    return;
  }
  Step(p_, [&] { Label6.SetCaption("Assigned To:"); });
  core::LoadAssigneeList(p_, 2, {.assignees = &Combo4, .classes = &Combo1});
  Step(p_, [&] {
    if (Text6.Text() == "N/A") Text6.SetText("1");
  });
  Step(p_, [&] { Text6.SetLocked(false); });
  Step(p_, [&] { Combo1.SetEnabled(true); });
}

// A class and an individual exclude each other.
void frmMax::Combo1_Click() {
  if (!Visible() || Combo1.Text() == " ") return;
  Step(p_, [&] { Combo4.SetText(" "); });
}

void frmMax::Combo4_Click() {
  if (!Visible() || Combo4.Text() == " ") return;
  Step(p_, [&] { Combo1.SetText(" "); });
  Step(p_, [&] { Text6.SetText("1"); });
}

void frmMax::Check1_Click() {
  if (Check1.Value() != ui::vbChecked) return;
  Step(p_, [&] { Text10.SetText(Text5.Text()); });
  Step(p_, [&] { Text11.SetText(Text4.Text()); });
}

void frmMax::BindKeys() {
  for (ui::TextBox* box : {&Text4, &Text11, &Text12}) core::DigitKeys(*box);
  for (ui::TextBox* box : {&Text5, &Text10, &Text13}) {
    // Minutes: a second digit only after one that keeps them below 60.
    box->KeyPress = [box](int& key) {
      if (key < core::kControlKeysBelow) return;
      if (key < '0' || key > '9' || vb::Val(box->Text()) > 5) key = 0;
    };
  }
  for (ui::TextBox* box : {&Text4, &Text5, &Text6, &Text10, &Text11, &Text12, &Text13})
    core::SelectOnFocus(*box);
  for (ui::TextBox* box : {&Text1, &Text2, &Text3}) {
    box->KeyPress = [](int& key) {
      if (key == '|') key = 0;
    };
  }
  // The assignee list is a choice unless the order is contracted, when a
  // contractor may be typed.
  Combo4.KeyPress = [this](int& key) {
    if (Check2.Value() != ui::vbChecked) {
      key = 0;
      return;
    }
    if (key == '\'' || key == '|') key = 0;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  };
  // The staff quantity belongs to a class.
  Text6.KeyPress = [this](int& key) {
    if (Blank(Combo1.Text())) key = 0;
  };
  Combo3.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyDelete) core::LoadProjects(p_, {&Combo3});
  };
  // Alt+K: the activity logs, with individual logging on.
  SetKeyPreview(true);
  KeyDown = [this](int& key, int shift) {
    if (key == ui::vbKeyK && (shift & ui::vbAltMask) && p_.Get<core::Settings>().IndLogging)
      picAuditHist_Click();
  };

  Label19.Click = [this] { Zoom(p_, *this, Text1.Text()); };
  Label25.Click = [this] { Zoom(p_, *this, Text2.Text()); };
  Label31.Click = [this] { Zoom(p_, *this, Text3.Text()); };
  Label22.Click = [this] { Zoom(p_, *this, Label22.Caption()); };
  for (ui::Label* l : {&Label27, &Label41})
    l->Click = [this] { Zoom(p_, *this, Label41.Caption()); };
  for (ui::Label* l : {&Label42, &Label43})
    l->Click = [this] { Zoom(p_, *this, Label43.Caption()); };
}

// --- Activity logs ---

void frmMax::picAuditHist_Click() {
  const std::string wo = Label9.Caption();
  const bool none = core::GuardIf(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    return !p_.Get<core::ActivityHooks>().hasLogEntries(db, vb::Trim(wo), 0);
  });
  if (none) {
    Step(p_, [&] {
      p_.Driver().MsgBox("No activity logs exist.", ui::vbOKOnly | ui::vbInformation, "No Records");
    });
    return;
  }
  workorders::ActivityHistoryOpening opening;
  opening.woNum = wo;
  if (!core::IsAdministrator(p_) &&
      p_.Get<core::OptionStore>().IsChecked(core::kBoxLockLogsInEdit) &&
      !core::IsOverrideUser(p_)) {
    opening.hideEditDelete = true;
  }
  if (!Command21.Enabled()) opening.hideEditDelete = true;
  opening.lblMode = Command11.Enabled() ? "0" : "1";
  Step(p_, [&] { p_.Get<workorders::MaxHooks>().showActivityHistory(opening); });

  // The log may have changed the totals and the text: read them again, as
  // the row the window's values come from.
  Step(p_, [&] { Text3.SetText(""); });
  Step(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(
        "Select AuditTrail, EstTime, cmpMin, Downtime from OpenWO where WONum = ?", {vb::Trim(wo)});
    if (rs.Eof()) return;
    for (const char* shown : {"AuditTrail", "CmpMin", "Downtime"}) loaded.Set(shown, rs[shown]);
    auto text = [&](const char* name) { return vb::Trim(core::FieldText(rs[name])); };
    Text3.SetText(text("AuditTrail"));
    const core::HoursMinutes worked = core::SplitStoredMinutes(text("CmpMin"));
    const core::HoursMinutes down = core::SplitStoredMinutes(text("Downtime"));
    Text4.SetText(std::to_string(worked.hours));
    Text5.SetText(std::to_string(worked.minutes));
    Text11.SetText(std::to_string(down.hours));
    Text10.SetText(std::to_string(down.minutes));
    const double est = vb::Val(text("EstTime"));
    const double percent = est <= 0 ? 0 : 100 * vb::Val(text("CmpMin")) / est;
    ShowCompletion(percent, false);
    Label30.SetCaption(" " + vb::Format(vb::Variant(percent), "0") + "% ");
  });
  RecordShown({"AuditTrail", "CmpMin", "Downtime"});
}

void frmMax::picOR_DblClick() {
  workorders::LoadWOCustomCats(p_, Label9.Caption(), Command21.Enabled() ? 1 : 0);
}
