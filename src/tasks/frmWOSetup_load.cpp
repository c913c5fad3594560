// Filling the task window: its list fillers, the load of one task, the
// clearing for a new one, and the openers that prepare the window and show
// it.
//
// The controls are set from code in the order below on purpose: setting a
// list or an option runs the user's handler. The class and the individual
// are the exception: the window shows both as stored, where a user's choice
// of one empties the other (frmWOSetup::filling).
#include <optional>
#include <string>
#include <utility>

#include "core/failure.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "tasks/frmOccurrence.h"
#include "tasks/frmWKInst.h"
#include "tasks/frmWOSetup.h"
#include "tasks/staff.h"
#include "tasks/task_lines.h"
#include "tasks/tasks.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/woparts.h"

namespace tasks {

namespace {

constexpr const char* kRetrieval = "Could not retrieve data from database.";

constexpr core::Failure Fill(std::string_view code) {
  return core::Failure{code, "Retrieval Failure", kRetrieval};
}

using vb::Blank;

// Chooses `text` in a list, adding it first when the list lacks it.
void ChooseAdding(ui::ComboBox& list, const std::string& text) {
  if (list.FindExact(text) < 0) list.AddItem(text);
  list.SetText(text);
}

// A stored number as the box shows it: its numeric value, plain.
std::string Plain(const std::string& text) {
  return vb::CStr(vb::Variant(vb::Val(text)));
}

// One qTasks row read by column name, values as stored.
TaskRow ReadRow(jet::Recordset& rs) {
  auto v = [&](const char* column) { return core::FieldText(rs.Value(column)); };
  TaskRow r;
  r.TaskNum = v("TaskNum"), r.TaskDesc = v("TaskDesc"), r.TaskType = v("TaskType");
  r.Project = v("Project"), r.Priority = v("Priority"), r.EstTime = v("EstTime");
  r.TaskNotes = v("TaskNotes"), r.TaskStatus = v("TaskStatus"), r.Resp = v("Resp");
  r.Class = v("Class"), r.AssignTo = v("AssignTo"), r.IHCostC = v("IHCostC");
  r.StaffQty = v("StaffQty"), r.IHTax = v("IHTax"), r.Contractor = v("Contractor");
  r.RateHR = v("RateHR"), r.ConCostC = v("ConCostC"), r.ConTax = v("ConTax");
  r.WorkInst = v("WorkInst"), r.FreqType = v("FreqType"), r.FreqAmount = v("FreqAmount");
  r.MeterUnit = v("MeterUnit"), r.SuspendWO = v("SuspendWO"), r.SuspendStart = v("SuspendStart");
  r.SuspendEnd = v("SuspendEnd"), r.SafetyInst = v("SafetyInst"), r.UpdatedOn = v("UpdatedOn");
  r.UpdatedBy = v("UpdatedBy"), r.TaxOpt = v("TaxOpt"), r.TaxMisc = v("TaxMisc");
  r.MultiItem = v("MultiItem");
  return r;
}

// Step 4 of the load: the controls from the row, each value on its own so
// that one that cannot be shown leaves the others.
void ShowRow(core::Program& p, frmWOSetup& f, const TaskRow& r) {
  auto step = [&p](auto&& fn) { core::Guard(p, fn); };
  const std::string estimate = vb::Trim(r.EstTime);
  step([&] { f.Text1.SetText(vb::Trim(r.TaskNum)); });
  step([&] { f.Text5.SetText(vb::Trim(r.TaskDesc)); });
  step([&] {
    const core::HoursMinutes t = core::SplitStoredMinutes(estimate);
    f.Text9.SetText(std::to_string(t.hours));
    f.Text10.SetText(std::to_string(t.minutes));
  });
  step([&] { f.Text4.SetText(vb::Trim(r.TaskNotes)); });
  step([&] { ChooseAdding(f.Combo1, vb::Trim(r.TaskType)); });
  step([&] {
    if (!Blank(r.Project)) ChooseAdding(f.Combo2, vb::Trim(r.Project));
  });
  step([&] {
    if (f.Combo4.FindExact(vb::Trim(r.Priority)) >= 0) f.Combo4.SetText(vb::Trim(r.Priority));
  });
  step([&] { f.Text6.SetText(vb::Trim(r.WorkInst)); });
  step([&] { (vb::Val(r.TaskStatus) == 0 ? f.Option1 : f.Option2).SetValue(true); });
  step([&] {
    const bool inHouse = vb::Val(r.Resp) == 0;
    (inHouse ? f.Option4 : f.Option3).SetValue(true);
    f.FRAME4.SetEnabled(inHouse);
    f.FRAME5.SetEnabled(!inHouse);
  });
  step([&] {
    if (!Blank(r.IHCostC)) ChooseAdding(f.Combo5, vb::Trim(r.IHCostC));
  });
  step([&] {
    if (!Blank(r.ConCostC)) ChooseAdding(f.Combo9, vb::Trim(r.ConCostC));
  });
  step([&] {
    if (!Blank(r.Class) && f.Combo6.FindExact(vb::Trim(r.Class)) >= 0)
      f.Combo6.SetText(vb::Trim(r.Class));
  });
  const std::pair<ui::TextBox*, const std::string*> numbers[] = {
      {&f.Text7, &r.StaffQty}, {&f.Text8, &r.IHTax}, {&f.Text2, &r.RateHR}, {&f.Text3, &r.ConTax}};
  for (const auto& [box, value] : numbers) {
    step([&] {
      if (!Blank(*value)) box->SetText(Plain(*value));
    });
  }
  const std::pair<ui::TextBox*, const std::string*> stored[] = {
      {&f.Text17, &r.SafetyInst}, {&f.Text12, &r.FreqAmount},   {&f.Text13, &r.MeterUnit},
      {&f.Text14, &r.SuspendWO},  {&f.Text15, &r.SuspendStart}, {&f.Text16, &r.SuspendEnd}};
  for (const auto& [box, value] : stored) step([&] { box->SetText(*value); });
  step([&] {
    if (!Blank(r.FreqType)) f.Text11.SetText(vb::Trim(r.FreqType));
  });
  step([&] {
    if (!Blank(r.Contractor)) f.Combo8.SetText(vb::Trim(r.Contractor));
  });
  step([&] {
    if (!Blank(r.AssignTo) && f.Combo7.FindExact(vb::Trim(r.AssignTo)) >= 0)
      f.Combo7.SetText(vb::Trim(r.AssignTo));
  });
  step([&] { f.ShowAttachmentFace(p.Get<workorders::AttachArrays>().AttachCount); });
  step([&] {
    const std::string opt = vb::Trim(r.TaxOpt);
    f.chkTaxLabor.SetValue(opt == "3" || opt == "2" ? ui::vbChecked : ui::vbUnchecked);
    f.chkTaxParts.SetValue(opt == "3" || opt == "1" ? ui::vbChecked : ui::vbUnchecked);
  });
  step([&] {
    const bool multi = vb::UCase(vb::Trim(r.MultiItem)) == "Y";
    f.chkMulti.SetValue(multi ? ui::vbChecked : ui::vbUnchecked);
  });
}

// Step 5: the bypass rule, or none when there is none or it cannot be read.
// Answers the rule shown, or nothing when it could not be read.
std::optional<BypassRule> ShowBypassRule(core::Program& p, frmWOSetup& f,
                                         const std::string& number) {
  std::optional<BypassRule> read;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from BypassOC where TaskNum = ?", {number});
    BypassRule stored;
    if (!rs.Eof()) {
      auto v = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
      stored = {true, v("BypCount"), v("AssocTask"), v("Message")};
    }
    read = stored;
  });
  const BypassRule rule = read.value_or(BypassRule{});
  core::Guard(p, [&] {
    f.lblOCCount.SetCaption(rule.on ? rule.count : "0");
    f.lblOCTask.SetCaption(rule.assocTask);
    f.lblOCMessage.SetCaption(rule.message);
    f.chkOC.SetValue(rule.on ? ui::vbChecked : ui::vbUnchecked);
    f.Picture24.SetVisible(rule.on);
  });
  return read;
}

// The values the save would write from the window as the load left it: a
// field the user leaves as it is keeps its stored value where the window
// shows it in a form of its own or cannot show it (a class or individual
// no longer listed shows blank, a priority no longer listed the filler's
// choice), and takes the save's default where the stored field is blank
// ("NONE", one staff, no time). The multi-item box is the exception: a
// multi-item task that the window shows as single-item (individual logging
// off) becomes one at its save, as the load's message says.
void RecordShown(core::Program& p, frmWOSetup& f, const TaskRow& r) {
  core::Guard(p, [&] {
    f.loaded.row.ShowAs(f.SavedValues());
    f.loaded.row.ShowAs({{"MultiItem", vb::UCase(vb::Trim(r.MultiItem)) == "Y" ? "Y" : "N"}});
    if (f.Combo4.FindExact(vb::Trim(r.Priority)) < 0) f.loaded.row.CannotShow("Priority");
    // The estimate shows in whole minutes, the rates and the quantity as
    // plain numbers: a stored value that reads otherwise cannot show.
    for (const char* number : {"EstTime", "StaffQty", "IHTax", "RateHR", "ConTax"})
      f.loaded.row.CannotShow(number);
  });
}

jet::Database OpenUsers(core::Program& p) {
  return p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
}

void AddEmployees(core::Program& p, jet::Database& users, ui::ComboBox& list) {
  jet::Recordset rs = core::OpenEmployees(p, users);
  for (; !rs.Eof(); rs.MoveNext()) list.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))));
}

void AddClasses(jet::Database& users, ui::ComboBox& list) {
  jet::Recordset rs = users.OpenRecordset("SELECT * from uClass");
  for (; !rs.Eof(); rs.MoveNext())
    list.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("Class")))));
}

// The six lists, in their order.
void FillLists(core::Program& p) {
  LoadTaskTypes(p);
  LoadTaskProjects(p);
  LoadTaskPriorities(p);
  LoadTaskStaff(p);
  LoadTaskCostCenters(p);
  LoadTaskContractors(p);
}

void Show(core::Program& p, frmWOSetup& f) {
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace

// --- Fillers ---

void FillEmployees(core::Program& p, std::string_view code, ui::ComboBox& list) {
  core::Retry(p, Fill(code), [&] {
    list.Clear();
    jet::Database users = OpenUsers(p);
    AddEmployees(p, users, list);
  });
}

void FillClasses(core::Program& p, std::string_view code, ui::ComboBox& list) {
  core::Retry(p, Fill(code), [&] {
    list.Clear();
    jet::Database users = OpenUsers(p);
    AddClasses(users, list);
  });
}

void LoadTaskTypes(core::Program& p) {
  if (frmWOSetup* f = p.IfLoaded<frmWOSetup>()) core::LoadHistTaskTypes(p, &f->Combo1);
}

void LoadTaskProjects(core::Program& p) {
  if (frmWOSetup* f = p.IfLoaded<frmWOSetup>()) core::LoadProjects(p, {&f->Combo2});
}

void LoadTaskPriorities(core::Program& p) {
  frmWOSetup* f = p.IfLoaded<frmWOSetup>();
  if (!f) return;
  core::FillColumn(
      p, Fill("PV185"), {&f->Combo4}, [&] { return p.OpenData(core::kQTasks); },
      "SELECT * from tPrior", "tPrior", false);
  core::Guard(p, [&] { f->Combo4.SetText(p.Get<core::Settings>().PriorityName3); });
}

void LoadTaskStaff(core::Program& p) {
  frmWOSetup* f = p.IfLoaded<frmWOSetup>();
  core::PickLists& state = p.Get<core::PickLists>();
  if (!f || state.EmpListBusy == 1) return;
  state.EmpListBusy = 1;
  core::Retry(p, Fill("PV186"), [&] {
    f->Combo7.Clear();
    f->Combo6.Clear();
    jet::Database users = OpenUsers(p);
    AddEmployees(p, users, f->Combo7);
    AddClasses(users, f->Combo6);
  });
}

void LoadTaskCostCenters(core::Program& p) {
  if (frmWOSetup* f = p.IfLoaded<frmWOSetup>()) core::LoadCostCenters(p, {&f->Combo5, &f->Combo9});
}

void LoadTaskContractors(core::Program& p) {
  frmWOSetup* f = p.IfLoaded<frmWOSetup>();
  if (!f) return;
  if (Blank(p.ContactDLOC)) {
    core::Guard(p, [&] { f->Combo8.Clear(); });
    return;
  }
  core::FillColumn(
      p, Fill("PV173"), {&f->Combo8}, [&] { return p.OpenFile(p.ContactDLOC, core::kContactDb); },
      "SELECT * from Listing", "Company_Name", true);
}

void LoadBypassTaskList(core::Program& p) {
  frmOccurrence& o = p.Form<frmOccurrence>();
  core::Guard(p, [&] {
    o.Combo3.Clear();
    o.Combo3.AddItem("");
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT TaskNum, TaskDesc from qTasks");
    for (; !rs.Eof(); rs.MoveNext()) {
      o.Combo3.AddItem(
          vb::Trim(core::FieldText(rs.Value(0)) + " : " + vb::Trim(core::FieldText(rs.Value(1)))));
    }
  });
}

// --- Load and clear ---

bool LoadTask(core::Program& p, const std::string& taskNum) {
  static constexpr core::Failure kLoadFail = Fill("PV187");
  const std::string number = vb::UCase(vb::Trim(taskNum));
  frmWOSetup& f = p.Form<frmWOSetup>();
  bool lines = true;
  std::optional<TaskRow> row;
  LoadedTask loaded;
  const bool read = core::Retry(p, kLoadFail, [&] {
    row.reset();
    FillLists(p);
    lines = ReadTaskLines(p, number, loaded);
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from qTasks where TaskNum = ?", {number});
    if (rs.Eof()) return;
    row = ReadRow(rs);
    loaded.row = core::StoredRow::Of(rs);
  });
  if (!read) return false;
  if (!row) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Task information could not be retrieved or information no longer exists.",
                        ui::vbOKOnly | ui::vbCritical, "Missing Task");
    });
    return false;
  }
  // No window opens over a partial list, which the user would take for the
  // task's lines.
  if (!lines) return false;
  f.filling = true;
  ShowRow(p, f, *row);
  f.filling = false;
  loaded.bypass = ShowBypassRule(p, f, number);
  f.loaded = std::move(loaded);
  RecordShown(p, f, *row);
  return true;
}

void ClearTaskForm(core::Program& p) {
  frmWOSetup& f = p.Form<frmWOSetup>();
  for (ui::TextBox* box :
       {&f.Text1, &f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Text7, &f.Text8, &f.Text9, &f.Text10,
        &f.Text11, &f.Text12, &f.Text13, &f.Text14, &f.Text15, &f.Text16, &f.Text17})
    core::Guard(p, [&] { box->SetText(""); });
  core::Guard(p, [&] {
    f.Option1.SetValue(true);
    f.Option4.SetValue(true);
    f.FRAME4.SetEnabled(true);
    f.FRAME5.SetEnabled(false);
  });
  core::Guard(p, [&] {
    f.Text6.SetText("");
    f.lblOCCount.SetCaption("0");
    f.lblOCMessage.SetCaption("");
    f.lblOCTask.SetCaption("");
    f.chkOC.SetValue(ui::vbUnchecked);
    f.Picture24.SetVisible(false);
  });
  ClearWorkInstructions(p);
  FillLists(p);
}

// --- Openers ---

void OpenNewTask(core::Program& p) {
  p.Get<workorders::PartArrays>().Clear();
  p.Get<workorders::AttachArrays>().Clear();
  p.Get<core::PickLists>().EmpListBusy = 0;
  ClearTaskForm(p);
  frmWOSetup& f = p.Form<frmWOSetup>();
  p.Get<core::WindowModes>().EditMode = "NEW";
  core::Guard(p, [&] { f.Text1.SetText(GetNextTaskNum(p)); });
  f.ShowAttachmentFace(0);
  core::Guard(p, [&] {
    if (f.Combo5.ListCount() == 1) f.Combo5.SetListIndex(0);
  });
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] {
    f.chkTaxLabor.SetValue(s.DefTaxLabor == 1 ? ui::vbChecked : ui::vbUnchecked);
    f.chkTaxParts.SetValue(s.DefTaxParts == 1 ? ui::vbChecked : ui::vbUnchecked);
  });
  core::Guard(p, [&] { f.Command16.SetEnabled(false); });
  Show(p, f);
}

void OpenTaskCopy(core::Program& p, const std::string& taskNum) {
  p.Get<core::PickLists>().EmpListBusy = 0;
  if (!LoadTask(p, taskNum)) {
    p.Slot<frmWOSetup>().Unload();
    return;
  }
  frmWOSetup& f = p.Form<frmWOSetup>();
  core::Guard(p, [&] { f.Text1.SetText(""); });
  p.Get<core::WindowModes>().EditMode = "NEW";
  core::Guard(p, [&] { f.Text1.SetText(GetNextTaskNum(p)); });
  core::Guard(p, [&] { f.Command16.SetEnabled(false); });
  Show(p, f);
}

bool OpenTask(core::Program& p, const std::string& taskNum, bool canSave) {
  p.Get<core::PickLists>().EmpListBusy = 0;
  if (!LoadTask(p, vb::UCase(taskNum))) {
    // The next opening starts again from the window's design state.
    p.Slot<frmWOSetup>().Unload();
    return false;
  }
  frmWOSetup& f = p.Form<frmWOSetup>();
  p.Get<core::WindowModes>().EditMode = "EDIT";
  core::Guard(p, [&] { f.Command1.SetEnabled(canSave); });
  Show(p, f);
  return true;
}

}  // namespace tasks
