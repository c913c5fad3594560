// Save of the edit window (Command21): the entries checked in order, then
// the window's values written into the order's OpenWO row.
//
// The row is written by one UPDATE inside one transaction with the read of
// the row and of the task's contract rate, every value bound: a failed
// attempt leaves the row as it was, and an order that another user removed
// after the checks changes nothing and is reported as removed, never as
// saved. Only the fields the user changed from what the window showed are
// written, so that what is stored in the others stays, another
// workstation's change included; when it changed one of those fields too,
// nothing is written and the user is told (core/row_changes.h).
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "core/startup.h"
#include "jet/database.h"
#include "queue/queue_cells.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"
#include "workorders/zoom_window.h"

namespace workorders {

namespace {

constexpr core::Failure kUpdate{"PV122", "Update Failure", "Could not update database.",
                                core::kReportNoLog | core::kReportTightTitle};

using core::Step;

using vb::Blank;

std::string MaxSaveCaps(const std::string& text) {
  return vb::UCase(vb::Trim(text));
}

// A number as text without blanks: 90, 1.5.
std::string NumberText(double n) {
  return vb::Trim(vb::Str(vb::Variant(n)));
}

// A hidden date of the window (in the workstation's order) as the stored
// "MM/DD/YYYY"; a text that is no date is written as it stands.
std::string StoredDateText(core::Program& p, const std::string& text) {
  const std::string t = vb::Trim(text);
  if (p.MonthFirst) return t;
  const std::optional<vb::Date> d = vb::ParseDate(t, vb::DateOrder::DayFirst);
  return d ? vb::Format(vb::Variant(*d), "mm/dd/yyyy") : t;
}

// The checks 1 to 9: the first that fails shows its message, moves the
// focus and answers false.
bool EntriesValid(core::Program& p, frmMax& f) {
  auto refuse = [&](const char* message, const char* title,
                    std::initializer_list<ui::Control*> focus) {
    Step(p, [&] { p.Driver().MsgBox(message, ui::vbOKOnly | ui::vbCritical, title); });
    for (ui::Control* c : focus)
      if (c) Step(p, [&] { c->SetFocus(); });
    return false;
  };
  auto value = [](const ui::TextBox& t) { return vb::Val(t.Text()); };
  // A negative pair focuses the first negative field, then the second.
  auto negative = [&](ui::TextBox& a, ui::TextBox& b) {
    if (value(a) >= 0 && value(b) >= 0) return false;
    refuse("Invalid value-- must be >= 0", "Invalid Value",
           {value(a) < 0 ? &a : nullptr, value(b) < 0 ? &b : nullptr});
    return true;
  };
  if (negative(f.Text4, f.Text5)) return false;
  if (value(f.Text5) > 59)
    return refuse("Worked MINUTES cannot exceed 59. Please adjust value.", "Invalid Value",
                  {&f.Text5});
  if (negative(f.Text11, f.Text10)) return false;
  if (value(f.Text10) > 59)
    return refuse("Downtime MINUTES cannot exceed 59. Please adjust value.", "Invalid Value",
                  {&f.Text10});
  if (negative(f.Text12, f.Text13)) return false;
  if (value(f.Text13) > 59)
    return refuse("Estimate MINUTES cannot exceed 59. Please adjust value.", "Invalid Value",
                  {&f.Text13});
  if (f.Check2.Value() != ui::vbChecked && value(f.Text6) < 0)
    return refuse("Staff QUANTITY cannot be less than zero.", "Invalid Value", {&f.Text6});
  if (!f.MultiItem() && Blank(f.Combo1.Text()) && Blank(f.Combo4.Text()))
    return refuse("You must assign this work order to an individual or class.", "Missing Field",
                  {&f.Combo1});
  if (MaxSaveCaps(f.Label35.Caption()) == "PROJECT" && Blank(f.Combo3.Text()))
    return refuse("You must select a PROJECT NAME since your task type is set to PROJECT.",
                  "Missing Field", {&f.Combo3});
  return true;
}

// The fields of the save in the user's words.
constexpr core::EditField kOrderFields[] = {
    {"DueOn", "Due Date"},
    {"ScheduleDate", "Schedule Date"},
    {"RoutType", "Item Type"},
    {"RoutItem", "Item"},
    {"ReqBy", "Requested By"},
    {"ReqExt", "Phone / Ext."},
    {"TaskDesc", "Task Description"},
    {"TaskType", "Task Type"},
    {"AuditTrail", "Activity Log History"},
    {"WorkInst", "Work Instructions"},
    {"SafetyInst", "Safety Instructions"},
    {"Priority", "Priority"},
    {"Project", "Project"},
    {"CmpMin", "Time Worked"},
    {"Downtime", "Downtime"},
    {"EstTime", "Estimated Time"},
    {"NWOProj", "Project Request"},
    {"Class", "Class"},
    {"StaffQty", "Staff Quantity"},
    {"Resp", "Contracted"},
    {"Contractor", "Contractor"},
    {"AssignTo", "Assigned To"},
};

// The columns and values of the save, in the order of the edit window's
// statements, read once before the attempts. The completion and the
// contract rate follow from the row as written.
struct OrderEdit {
  std::string woNum;
  core::FieldValues columns;
  std::string taskNum;  // the task whose contract rate a contracted order takes, or ""
};

// What the save button does to the fields before it reads them, applied to
// the values read: an order with an assignee and no class has one staff,
// and the three texts take grave accents for apostrophes. The controls have
// had it done when the save reads them; the values the window shows on
// opening are read through it too, so that a field the user leaves as it
// is compares equal.
void Prepare(core::FieldValues& columns) {
  auto at = [&](std::string_view column) -> vb::Variant* {
    for (auto& [name, value] : columns)
      if (name == column) return &value;
    return nullptr;
  };
  const vb::Variant* assignee = at("AssignTo") ? at("AssignTo") : at("Contractor");
  const vb::Variant* cls = at("Class");
  vb::Variant* staff = at("StaffQty");
  if (assignee && cls && staff && !core::FieldText(*assignee).empty() &&
      core::FieldText(*cls).empty())
    *staff = std::string("1");
  for (const char* text : {"WorkInst", "SafetyInst", "AuditTrail"})
    if (vb::Variant* v = at(text)) *v = vb::Replace(core::FieldText(*v), "'", "`");
}

OrderEdit ReadWindow(core::Program& p, frmMax& f) {
  OrderEdit e;
  e.woNum = vb::Trim(f.Label9.Caption());
  auto minutes = [](const ui::TextBox& hours, const ui::TextBox& mins) {
    return NumberText(vb::Val(hours.Text()) * 60 + vb::Val(mins.Text()));
  };
  bool contracted = false;
  Step(p, [&] { contracted = f.Check2.Value() == ui::vbChecked; });
  const std::string item = f.Label26.Caption();
  const size_t colon = item.find(':');
  const std::string itemKey =
      MaxSaveCaps(colon == std::string::npos ? item : item.substr(0, colon));

  auto add = [&](const char* column, vb::Variant value) {
    e.columns.emplace_back(column, std::move(value));
  };
  add("DueOn", StoredDateText(p, f.Text9.Text()));
  add("ScheduleDate", Blank(f.Text14.Text()) ? vb::Variant(vb::Null)
                                             : vb::Variant(StoredDateText(p, f.Text14.Text())));
  if (f.Picture17.Visible()) {
    add("RoutType", vb::Trim(f.Label17.Caption()));
    add("RoutItem", itemKey);
  }
  if (f.Picture20.Visible()) {
    add("ReqBy", vb::Trim(f.Label41.Caption()));
    add("ReqExt", vb::Trim(f.Label43.Caption()));
  }
  add("TaskDesc", vb::Trim(f.Label22.Caption()));
  add("TaskType", vb::Trim(f.Label35.Caption()));
  add("AuditTrail", vb::Trim(f.Text3.Text()));
  add("WorkInst", vb::Trim(f.Text1.Text()));
  add("SafetyInst", vb::Trim(f.Text2.Text()));
  add("Priority", MaxSaveCaps(f.Combo2.Text()));
  add("Project", MaxSaveCaps(f.Combo3.Text()));
  add("CmpMin", minutes(f.Text4, f.Text5));
  add("Downtime", minutes(f.Text11, f.Text10));
  add("EstTime", minutes(f.Text12, f.Text13));
  add("NWOProj", f.Check4.Value() == ui::vbChecked ? "1" : "0");
  add("Class", MaxSaveCaps(f.Combo1.Text()));
  add("StaffQty", NumberText(vb::Val(f.Text6.Text())));
  add("Resp", contracted ? "1" : "0");
  add(contracted ? "Contractor" : "AssignTo", MaxSaveCaps(f.Combo4.Text()));
  if (contracted && MaxSaveCaps(f.Label24.Caption()) != "N/A")
    e.taskNum = vb::Trim(f.Label24.Caption());
  Prepare(e.columns);
  return e;
}

enum class Written { Saved, Removed, Changed };

std::function<void()>& BeforeOrderWrite() {
  static std::function<void()> hook;
  return hook;
}

// One attempt: the row read, compared with the row the window was filled
// from, the contract rate read and the changed fields written, in one
// transaction. A task without a row keeps the order's rate. `clashes`
// takes the fields another user changed as well.
Written WriteOrder(core::Program& p, const OrderEdit& e, const core::StoredRow& loaded,
                   std::vector<std::string>& clashes) {
  if (BeforeOrderWrite()) BeforeOrderWrite()();
  jet::Database db = p.OpenData(core::kQTasks);
  db.BeginTrans();
  core::StoredRow current;
  {
    jet::Recordset rs = db.OpenRecordset("Select * from OpenWO where WONum = ?", {e.woNum});
    if (rs.Eof()) {
      rs.Close();
      db.Rollback();
      return Written::Removed;
    }
    current = core::StoredRow::Of(rs);
  }
  core::RowChanges changes = core::CompareWithLoaded(loaded, current, e.columns, kOrderFields);
  clashes = changes.clashes;
  if (!clashes.empty()) {
    db.Rollback();
    return Written::Changed;
  }
  core::FieldValues columns = std::move(changes.write);
  // The completion of the times as they are after the write.
  const bool timesWritten = std::any_of(columns.begin(), columns.end(), [](const auto& c) {
    return c.first == "CmpMin" || c.first == "EstTime";
  });
  if (timesWritten) {
    const double est = vb::Val(core::TextAfterWrite(columns, current, "EstTime"));
    const double worked = vb::Val(core::TextAfterWrite(columns, current, "CmpMin"));
    columns.emplace_back(
        "PerComp", est == 0 ? std::string("0") : vb::Format(vb::Variant(100 * worked / est), "0"));
  }
  // A contracted order takes its task's current contract rate when this
  // save gives it to a contractor (it becomes contracted, or another
  // contractor takes it); otherwise the order keeps the rate it has, such
  // as one set in the costs window.
  const bool newContractor = std::any_of(columns.begin(), columns.end(), [](const auto& c) {
    return c.first == "Resp" || c.first == "Contractor";
  });
  if (!e.taskNum.empty() && newContractor) {
    jet::Recordset rs =
        db.OpenRecordset("Select RateHR from qTasks where TaskNum = ?", {e.taskNum});
    if (!rs.Eof()) columns.emplace_back("RateHR", vb::Trim(core::FieldText(rs["RateHR"])));
  }
  core::WriteFields(db, "OpenWO", columns, "WONum", e.woNum);
  db.CommitTrans();
  return Written::Saved;
}

// Step 21: the queue's current cell in the new priority's colour.
void RecolourQueueCell(core::Program& p, frmMain& m, const std::string& priority) {
  const core::Settings& s = p.Get<core::Settings>();
  ui::FlexGrid& g = m.MF1;
  Step(p, [&] { g.SetCellBackColor(queue::PriorityColor(s, priority)); });
  Step(p, [&] {
    g.SetCellForeColor(priority == s.PriorityName1 ? ui::RGB(255, 255, 255) : ui::RGB(0, 0, 0));
  });
  Step(p, [&] { g.SetCellFontBold(false); });
  Step(p, [&] { g.SetCol(0); });
}

void ShowRemoved(core::Program& p) {
  Step(p, [&] {
    p.Driver().MsgBox("Another user has already closed this work order. Cannot update work order.",
                      ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
  });
}

}  // namespace

void SetBeforeOrderWrite(std::function<void()> hook) {
  BeforeOrderWrite() = std::move(hook);
}

}  // namespace workorders

void frmMax::RecordShown(std::initializer_list<std::string_view> only) {
  core::Guard(p_, [&] {
    loaded.ShowAs(workorders::ReadWindow(p_, *this).columns, only);
    // The times show in whole minutes: a stored time that reads otherwise
    // (30.5) cannot show. With project requests off the box is hidden and
    // clear: it cannot show the order's request.
    for (const char* time : {"CmpMin", "Downtime", "EstTime"}) loaded.CannotShow(time);
    if (!Check4.Visible()) loaded.CannotShow("NWOProj");
  });
}

void frmMax::Command21_Click() {
  using namespace workorders;
  if (!EntriesValid(p_, *this)) return;
  if (!core::WOExists(p_, Label9.Caption())) return ShowRemoved(p_);

  if (!Blank(Combo4.Text()) && Blank(Combo1.Text())) Step(p_, [&] { Text6.SetText("1"); });
  for (ui::TextBox* t : {&Text1, &Text2, &Text3})
    Step(p_, [&] { t->SetText(vb::Replace(t->Text(), "'", "`")); });
  const OrderEdit edit = ReadWindow(p_, *this);

  Written written = Written::Saved;
  std::vector<std::string> clashes;
  if (!core::Retry(p_, kUpdate, [&] { written = WriteOrder(p_, edit, loaded, clashes); })) return;
  if (written == Written::Removed) return ShowRemoved(p_);
  if (written == Written::Changed)
    return core::ShowChangedElsewhere(p_, "this work order", "the order", clashes,
                                      "Work Order Changed");

  frmMain& m = p_.Form<frmMain>();
  const std::string priority = MaxSaveCaps(Combo2.Text());
  Step(p_, [&] { m.Command13.SetPicture(Command13.GetPicture()); });
  RecolourQueueCell(p_, m, priority);
  Command20_Click();
  Step(p_, [&] { core::ShowSelectedWO(p_); });
  Step(p_, [&] { m.MF1.SetColSel(3); });
  Step(p_, [&] { p_.Driver().DoEvents(); });
  if (!p_.Get<core::Settings>().QuietMode) {
    Step(p_, [&] {
      p_.Driver().MsgBox("Work Order updated successfully.", ui::vbOKOnly | ui::vbInformation,
                         "Success");
    });
  }
}
