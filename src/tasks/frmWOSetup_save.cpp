// The task window's save button: the checks in their fixed order, each
// stopping the save with its message and the focus on the field to correct
// (or filling a silent default), the preparation of the texts, and SaveTask,
// which writes the task from the window and closes it.
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/line_changes.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "core/shared.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"
#include "tasks/tasks.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/woparts.h"

namespace {

using vb::Blank;

std::string Caps(const std::string& text) {
  return vb::UCase(vb::Trim(text));
}

// A cost centre left empty is saved as "NONE".
void NoCostCenter(ui::ComboBox& list) {
  if (list.FindExact("NONE") < 0) list.AddItem("NONE");
  list.SetText("NONE");
}

struct Refusal {
  const char* message;
  const char* title;
  ui::Control* focus;
};

// The checks of the table, in order: the first refusal, or none. Silent
// defaults are filled on the way.
std::optional<Refusal> CheckTask(frmWOSetup& f) {
  const bool single = f.chkMulti.Value() != ui::vbChecked;
  const bool contracted = f.Option3.Value();
  const bool inHouse = f.Option4.Value();
  const double minutes = vb::Val(f.Text10.Text());
  if (Blank(f.Text1.Text()))
    return Refusal{"A TASK NUMBER must be entered prior to saving task.", "Missing Field",
                   &f.Text1};
  if (Blank(f.Text5.Text()))
    return Refusal{"You must enter a TASK DESCRIPTION prior to saving task.", "Missing Field",
                   &f.Text5};
  if (Blank(f.Combo1.Text()))
    return Refusal{"You must enter a TASK TYPE prior to saving task.", "Missing Field", &f.Combo1};
  if (Blank(f.Combo4.Text()))
    return Refusal{"You must enter a TASK PRIORITY prior to saving task.", "Missing Field",
                   &f.Combo4};
  if (Caps(f.Combo1.Text()) == "PROJECT" && Blank(f.Combo2.Text()))
    return Refusal{"You must enter a PROJECT NAME since your task type is set to PROJECT.",
                   "Missing Field", &f.Combo2};
  if (single && minutes > 59)
    return Refusal{"MINUTES cannot exceed 59. Please adjust value.", "Invalid Value", &f.Text10};
  if (contracted && single) {
    if (Blank(f.Combo8.Text()))
      return Refusal{"A CONTRACTOR must be selected prior to saving task.", "Missing Field",
                     &f.Combo8};
    if (Blank(f.Text2.Text()))
      return Refusal{"You must enter a RATE (PER HOUR) value prior to saving task.",
                     "Missing Field", &f.Text2};
    if (Blank(f.Combo9.Text())) NoCostCenter(f.Combo9);
  }
  if (contracted) {
    const double tax = vb::Val(f.Text3.Text());
    if (tax < 0 || tax > 100)
      return Refusal{"Invalid TAX RATE percentage. Valid range is from 0 to 100.", "Invalid Value",
                     &f.Text3};
  }
  if (inHouse && single) {
    if (Blank(f.Combo6.Text()) && Blank(f.Combo7.Text()))
      return Refusal{"You must either select a CLASS or an INDIVIDUAL prior to saving task.",
                     "Missing Field", &f.Combo6};
    if (Blank(f.Text7.Text())) f.Text7.SetText("1");
  }
  if (inHouse) {
    if (vb::Val(f.Text7.Text()) < 0)
      return Refusal{"Staff QUANTITY cannot be less than zero.", "Invalid Value", &f.Text7};
    if (Blank(f.Combo5.Text())) NoCostCenter(f.Combo5);
  }
  return std::nullopt;
}

// The last checks: the estimate of a single-item task.
std::optional<Refusal> CheckEstimate(frmWOSetup& f) {
  if (f.chkMulti.Value() == ui::vbChecked) return std::nullopt;
  const double minutes = vb::Val(f.Text10.Text());
  const double hours = vb::Val(f.Text9.Text());
  if (minutes == 0 && hours == 0) {
    f.Text10.SetText("0");
    f.Text9.SetText("0");
  }
  if (minutes < 0 || hours < 0)
    return Refusal{"Invalid value-- must be >= 0", "Invalid Value",
                   minutes < 0 ? static_cast<ui::Control*>(&f.Text10) : &f.Text9};
  return std::nullopt;
}

// What the checks and the preparation of the button do to the fields of a
// task that passes them: the silent defaults, grave accents for
// apostrophes, and no assignment for a multi-item task. The window's
// controls have had it done when the save reads them; the values the
// window shows on opening are read through it too, so that a field the
// user leaves as it is compares equal.
void Prepare(tasks::TaskRow& r) {
  const bool single = r.MultiItem != "Y";
  const bool inHouse = r.Resp == "0";
  if (!inHouse && single && Blank(r.ConCostC)) r.ConCostC = "NONE";
  if (inHouse && single && Blank(r.StaffQty)) r.StaffQty = "1";
  if (inHouse && Blank(r.IHCostC)) r.IHCostC = "NONE";
  for (std::string* text : {&r.TaskNum, &r.StaffQty, &r.IHTax, &r.RateHR, &r.ConTax, &r.TaskDesc,
                            &r.TaskNotes, &r.WorkInst, &r.SafetyInst})
    *text = vb::Replace(*text, "'", "`");
  if (!single) {
    for (std::string* assignment :
         {&r.IHCostC, &r.Class, &r.AssignTo, &r.ConCostC, &r.Contractor, &r.StaffQty, &r.RateHR})
      assignment->clear();
  }
}

// The window's task as the save writes it.
tasks::TaskSave FromWindow(core::Program& p, frmWOSetup& f) {
  tasks::TaskSave s;
  tasks::TaskRow& r = s.row;
  r.TaskNum = Caps(f.Text1.Text());
  r.TaskDesc = Caps(f.Text5.Text());
  r.TaskType = Caps(f.Combo1.Text());
  r.Project = Caps(f.Combo2.Text());
  r.Priority = Caps(f.Combo4.Text());
  r.EstTime = vb::CStr(vb::Variant(vb::Val(f.Text9.Text()) * 60 + vb::Val(f.Text10.Text())));
  r.TaskNotes = vb::Trim(f.Text4.Text());
  r.TaskStatus = f.Option1.Value() ? "0" : "1";
  r.Resp = f.Option4.Value() ? "0" : "1";
  r.Class = Caps(f.Combo6.Text());
  r.AssignTo = Caps(f.Combo7.Text());
  r.IHCostC = Caps(f.Combo5.Text());
  r.StaffQty = Caps(f.Text7.Text());
  r.IHTax = Caps(f.Text8.Text());
  r.Contractor = Caps(f.Combo8.Text());
  r.RateHR = Caps(f.Text2.Text());
  r.ConCostC = Caps(f.Combo9.Text());
  r.ConTax = Caps(f.Text3.Text());
  r.WorkInst = vb::Trim(f.Text6.Text());
  r.FreqType = Caps(f.Text11.Text());
  r.FreqAmount = Caps(f.Text12.Text());
  r.MeterUnit = Caps(f.Text13.Text());
  r.SuspendWO = Caps(f.Text14.Text());
  r.SuspendStart = Caps(f.Text15.Text());
  r.SuspendEnd = Caps(f.Text16.Text());
  r.SafetyInst = vb::Trim(f.Text17.Text());
  r.UpdatedOn = vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy");
  r.UpdatedBy = p.UserInfo.FullName;
  const bool labour = f.chkTaxLabor.Value() == ui::vbChecked;
  const bool parts = f.chkTaxParts.Value() == ui::vbChecked;
  r.TaxOpt = labour && parts ? "3" : labour ? "2" : parts ? "1" : "0";
  r.TaxMisc = std::to_string(p.Get<core::Settings>().DefTaxMisc);
  r.MultiItem = f.chkMulti.Value() == ui::vbChecked ? "Y" : "N";
  Prepare(r);
  s.isNew = p.Get<core::WindowModes>().EditMode == "NEW";
  s.updateOpenOrders = f.Check1.Value() == ui::vbChecked;
  s.bypass.on = f.chkOC.Value() == ui::vbChecked;
  s.bypass.count = f.lblOCCount.Caption();
  s.bypass.assocTask = f.lblOCTask.Caption();
  s.bypass.message = f.lblOCMessage.Caption();
  s.loaded = f.loaded;
  return s;
}

// Tells the user what another user changed too: the fields when any,
// else the lines.
void ShowClashes(core::Program& p, const tasks::WriteClashes& clashes) {
  constexpr const char* kTitle = "Task Changed";
  if (!clashes.fields.empty())
    return core::ShowChangedElsewhere(p, "this task", "the task", clashes.fields, kTitle);
  std::vector<std::string> names = clashes.parts;
  names.insert(names.end(), clashes.attachments.begin(), clashes.attachments.end());
  const char* what = clashes.attachments.empty() ? "the parts of this task"
                     : clashes.parts.empty()     ? "the attachments of this task"
                                                 : "the parts and attachments of this task";
  core::ShowChangedElsewhere(p, what, "the task", names, kTitle);
}

}  // namespace

core::FieldValues frmWOSetup::SavedValues() {
  return FromWindow(p_, *this).row.Fields();
}

void frmWOSetup::Command1_Click() {
  ui::Driver& d = p_.Driver();
  std::optional<Refusal> refusal;
  try {
    refusal = CheckTask(*this);
  } catch (...) {
    p_.Err.SetFromCurrentException();  // a check that cannot be made saves nothing
    return;
  }
  // Instructions and frequency are entered in their own windows; the user
  // saves again afterwards.
  auto missing = [&](ui::TextBox& holder, const char* message, void (frmWOSetup::*open)()) {
    if (refusal || !Blank(holder.Text())) return false;
    core::Guard(p_,
                [&] { d.MsgBox(message, ui::vbOKOnly | ui::vbCritical, "Missing Information"); });
    (this->*open)();
    return true;
  };
  if (missing(Text6, "No WORK INSTRUCTIONS have been entered.", &frmWOSetup::Command6_Click))
    return;
  if (missing(Text12, "The FREQUENCY for this task has not been set up.",
              &frmWOSetup::Command4_Click))
    return;
  if (!refusal) {
    try {
      refusal = CheckEstimate(*this);
    } catch (...) {
      p_.Err.SetFromCurrentException();
      return;
    }
  }
  if (refusal) {
    core::Guard(p_,
                [&] { d.MsgBox(refusal->message, ui::vbOKOnly | ui::vbCritical, refusal->title); });
    core::Guard(p_, [&] { refusal->focus->SetFocus(); });
    return;
  }

  for (ui::TextBox* box : {&Text1, &Text7, &Text8, &Text2, &Text3, &Text5, &Text4, &Text6, &Text17})
    core::Guard(p_, [&] { GraveAccents(*box); });
  // A multi-item task leaves assignment and costs to its routines' items.
  if (chkMulti.Value() == ui::vbChecked) {
    for (ui::ComboBox* list : {&Combo5, &Combo6, &Combo7, &Combo9})
      core::Guard(p_, [&] { list->SetListIndex(-1); });
    core::Guard(p_, [&] { Combo8.SetText(""); });
    core::Guard(p_, [&] { Text7.SetText(""); });
    core::Guard(p_, [&] { Text2.SetText(""); });
  }

  tasks::SaveTask(p_);

  tasks::TaskHooks& hooks = p_.Get<tasks::TaskHooks>();
  core::Guard(p_, [&] { hooks.closeMIRoutine(); });
  p_.Get<core::PickLists>().EmpListBusy = 0;
  core::Guard(p_, [&] { hooks.routineTaskChosen(); });
}

namespace tasks {

bool SaveTask(core::Program& p) {
  static constexpr core::Failure kSaveFail{"PV177", "Update Failed", "Could not update database."};
  frmWOSetup* f = p.IfLoaded<frmWOSetup>();
  if (!f) return false;
  ui::Driver& d = p.Driver();
  const TaskSave save = FromWindow(p, *f);
  WriteResult result = WriteResult::Written;
  WriteClashes clashes;
  const bool written = core::Retry(p, kSaveFail, [&] {
    result = WriteTask(p, save, p.Get<workorders::PartArrays>(), p.Get<workorders::AttachArrays>(),
                       &clashes);
  });
  if (!written) return false;
  if (result == WriteResult::Changed) {
    ShowClashes(p, clashes);
    return false;
  }
  if (result == WriteResult::Removed) {
    core::Guard(p, [&] {
      d.MsgBox("Another user has deleted this task. Cannot save the task.",
               ui::vbOKOnly | ui::vbCritical, "Task Removed");
    });
    return false;
  }
  if (result == WriteResult::Duplicate) {
    core::Guard(p, [&] {
      d.MsgBox("This task number already exists!", ui::vbOKOnly | ui::vbCritical,
               "Duplicate Found");
    });
    core::Guard(p, [&] { f->Text1.SetFocus(); });
    return false;
  }
  if (save.isNew) SetNextTaskNum(p, save.row.TaskNum);
  if (!p.Get<core::Settings>().QuietMode) {
    core::Guard(p, [&] {
      d.MsgBox(save.isNew ? "Task Successfully created." : "Task Successfully updated.",
               ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
  core::Guard(p, [&] { p.Get<TaskHooks>().refillTaskManager(true); });
  core::Guard(p, [&] { ui::Unload(*f); });
  return true;
}

}  // namespace tasks
