// The routine load. The window's controls are set in the order below on
// purpose: setting a list's text or a switch runs the window's own choice,
// so the meter type shows its readings, the item type fills the items and
// the task arranges its sections before the values that depend on them.
#include "routines/routine_load.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_lists.h"
#include "routines/routine_record.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace routines {

namespace {

std::string RoutineLoadUpper(const std::string& text) {
  return vb::UCase(vb::Trim(text));
}

ui::CheckValue Ticked(bool on) {
  return on ? ui::vbChecked : ui::vbUnchecked;
}

// Steps 3 to 7: the meter, the number, the item type and item, the task.
void ShowIdentity(core::Program& p, frmAddRoutine& w, const RoutineRecord& r) {
  const std::string meter = RoutineLoadUpper(r.metType);
  if (!meter.empty()) {
    core::Guard(p, [&] {
      if (w.Combo4.FindExact(meter) < 0) w.Combo4.AddItem(meter);
      w.Combo4.SetText(meter);
    });
  }
  core::Guard(p, [&] {
    w.Text1.SetText(RoutineLoadUpper(r.RoutNum));
    w.Text6.SetText(RoutineLoadUpper(r.metLast));
  });
  const std::string type = RoutineLoadUpper(r.RoutType);
  core::Guard(p, [&] { w.Combo1.SetText(type); });
  core::Guard(p, [&] {
    const std::string item = RoutineLoadUpper(r.RoutItem);
    std::string entry;
    if (type == "EQUIPMENT") {
      entry = item + " : " + core::GetEquipDesc(p, item);
    } else if (type == "INVENTORY") {
      entry = item + " : " + core::GetItemDesc(p, item);
    } else if (type == "CONTACT") {
      entry = item;
    } else {
      return;
    }
    // An item the list no longer offers (a retired one) is the routine's
    // all the same: it is added for this opening, so that the routine shows
    // and saves as it is. One its add-in no longer holds is not.
    if (!item.empty() && w.Combo2.FindExact(entry) < 0 && w.ItemInAddIn(type, item))
      w.Combo2.AddItem(entry);
    w.Combo2.SetText(entry);
  });
  const std::string task = RoutineLoadUpper(r.TaskNum);
  core::Guard(p, [&] { w.Combo3.SetText(task + " : " + core::GetTaskDesc(p, task)); });
  core::Guard(p, [&] { w.Label29.SetCaption(task); });
}

// Steps 8 to 12: variable timing, the start date, the count, the switches
// and the parent routine.
void ShowSchedule(core::Program& p, frmAddRoutine& w, const RoutineRecord& r) {
  core::Guard(p, [&] { w.Check4.SetValue(static_cast<int>(vb::Val(r.rVariable))); });
  core::Guard(p, [&] {
    // A meter or cascading task has no start date.
    if (w.Text2.Enabled()) {
      w.Text2.SetText(core::ShownStoredDate(p, r.RoutStart));
      w.Text22.SetText(RoutineLoadUpper(r.RoutStart));
    } else {
      w.Text2.SetText("");
      w.Text22.SetText("");
    }
  });
  core::Guard(p, [&] { w.Label17.SetCaption(vb::Trim(r.TimesGen)); });
  core::Guard(p, [&] { w.Check1.SetValue(Ticked(vb::Val(r.AutoGen) != 0)); });
  core::Guard(p, [&] { w.Check2.SetValue(Ticked(vb::Val(r.RoutSuspend) != 0)); });
  core::Guard(p, [&] { w.chkPhantom.SetValue(Ticked(RoutineLoadUpper(r.Phantom) == "Y")); });
  core::Guard(p, [&] { w.Check6.SetValue(Ticked(vb::Val(r.RProj) != 0)); });
  if (!vb::Trim(r.CascRoutine).empty())
    core::Guard(p, [&] { w.Combo5.SetText(vb::Trim(r.CascRoutine)); });
}

// Steps 13 and 14: the categories and the assignment override.
void ShowAddendums(core::Program& p, frmAddRoutine& w, const RoutineRecord& r) {
  core::Guard(p, [&] {
    const std::array<std::string, 4> cats{vb::Trim(r.rCat1), vb::Trim(r.rCat2), vb::Trim(r.rCat3),
                                          vb::Trim(r.rCat4)};
    const std::array<ui::Label*, 4> holders{&w.lblCat1, &w.lblCat2, &w.lblCat3, &w.lblCat4};
    bool any = false;
    for (size_t i = 0; i < cats.size(); ++i) {
      holders[i]->SetCaption(cats[i]);
      any = any || !cats[i].empty();
    }
    w.picHdr.SetVisible(any);
  });
  core::Guard(p, [&] {
    const bool active = vb::Val(r.EnableOR) == 1;
    w.lblORActive.SetCaption(active ? "1" : "0");
    w.picOR.SetVisible(active);
  });
  core::Guard(p, [&] {
    const double tax = vb::Val(r.ORTaxOpt);
    w.lblTaxLabor.SetCaption(tax == 3 || tax == 2 ? "1" : "0");
    w.lblTaxParts.SetCaption(tax == 3 || tax == 1 ? "1" : "0");
    w.lblResp.SetCaption(vb::Val(r.ORResp) == 1 ? "1" : "0");
  });
  core::Guard(p, [&] {
    const std::pair<ui::Label*, const std::string*> values[] = {
        {&w.lblClass, &r.ORClass},          {&w.lblAssignTo, &r.ORAssignTo},
        {&w.lblIHCostCenter, &r.ORIHCostC}, {&w.lblIHStaffQty, &r.ORStaffQty},
        {&w.lblIHTax, &r.ORIHTax},          {&w.lblContractor, &r.ORContractor},
        {&w.lblRateHR, &r.ORRateHR},        {&w.lblConCostCenter, &r.ORConCostC},
        {&w.lblConTax, &r.ORConTax},
    };
    for (const auto& [label, value] : values) label->SetCaption(vb::Trim(*value));
  });
}

// Steps 15 and 16: the task's status, type and frequency, and the
// associations.
void ShowTaskAndAssociations(core::Program& p, frmAddRoutine& w, const RoutineRecord& r) {
  std::optional<jet::Database> qtasks;
  core::Guard(p, [&] { qtasks.emplace(p.OpenData(core::kQTasks)); });
  if (!qtasks) return;
  core::Guard(p, [&] {
    jet::Recordset rs = qtasks->OpenRecordset(
        "Select TaskStatus, TaskType, FreqType, FreqAmount, MeterUnit from qTasks where TaskNum "
        "= ?",
        {RoutineLoadUpper(r.TaskNum)});
    w.Label24.SetCaption("Unknown");
    if (rs.Eof()) return;
    auto text = [&](const char* column) { return core::FieldText(rs.Value(column)); };
    w.Label24.SetCaption(vb::Val(text("TaskStatus")) == 0 ? "ACTIVE" : "SUSPENDED");
    w.Label27.SetCaption(vb::Trim(text("TaskType")));
    if (const std::optional<std::string> phrase =
            FrequencyPhrase(text("FreqType"), text("FreqAmount"), text("MeterUnit")))
      w.Label22.SetCaption(*phrase);
  });
  // The list shows the lines that the save will merge with: both come from
  // one read.
  core::Guard(p, [&] {
    w.SetAssociations({});
    w.loadedAssociations.clear();
    w.loadedAssociations = core::ReadLines(*qtasks, AssociationLines(RoutineLoadUpper(r.RoutNum)));
    std::vector<AssocLine> lines;
    for (const core::Line& row : w.loadedAssociations) lines.push_back(AssocLine::FromStored(row));
    w.SetAssociations(std::move(lines));
  });
}

// Step 17: the last closure, shown in the host's format and held for the
// date popup in the workstation's order.
void ShowLastClosure(core::Program& p, frmAddRoutine& w, const RoutineRecord& r) {
  core::Guard(p, [&] {
    const std::optional<vb::Date> last =
        LastClosure(p, RoutineLoadUpper(r.RoutNum), RoutineLoadUpper(r.TaskNum));
    if (!last) {
      w.Label5.SetCaption("NO HISTORY");
      w.Text7.SetText("");
      return;
    }
    w.Label5.SetCaption(vb::Format(vb::Variant(*last), p.Flags.DateFmt));
    w.Text7.SetText(core::WorkstationDate(p, *last));
  });
}

}  // namespace

std::optional<std::string> FrequencyPhrase(const std::string& freqType,
                                           const std::string& freqAmount,
                                           const std::string& meterUnit) {
  const std::string n = vb::Trim(freqAmount);
  switch (static_cast<int>(vb::Val(freqType))) {
    case 1:
      return "EVERY " + n + " DAYS";
    case 2:
      return "DAY " + n + " OF EVERY MONTH";
    case 3:
      return vb::Val(n) == 1 ? std::string("EVERY YEAR") : "EVERY " + n + " YEARS";
    case 4:
      return "EVERY " + n + " " + vb::Trim(meterUnit);
    case 5:
      return "CASCADING";
    case 6: {
      static constexpr const char* kWeeks[] = {"First", "Second", "Third", "Fourth"};
      static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
      const size_t bar = n.find('|');
      if (bar == std::string::npos) return std::nullopt;
      const double week = vb::Val(n.substr(0, bar));
      const double day = vb::Val(n.substr(bar + 1));
      if (week < 1 || week > 4 || day < 1 || day > 7 || week != static_cast<int>(week) ||
          day != static_cast<int>(day))
        return std::nullopt;
      return vb::UCase(std::string(kWeeks[static_cast<int>(week) - 1]) + " " +
                       kDays[static_cast<int>(day) - 1]) +
             " OF EACH MONTH";
    }
    default:
      return std::nullopt;
  }
}

std::optional<vb::Date> LastClosure(core::Program& p, const std::string& routNum,
                                    const std::string& taskNum) {
  jet::Database qwoc = p.OpenData(core::kQWoc);
  jet::Recordset rs = qwoc.OpenRecordset(
      "Select max(StoredDate(CloseDate)) as MD from WOC where RoutNum = ? and TaskNum = ? and "
      "CloseType = '0'",
      {routNum, taskNum});
  if (rs.Eof() || rs.Value("MD").isNull() || rs.Value("MD").isEmpty()) return std::nullopt;
  return vb::CDate(rs.Value("MD"));
}

bool LoadRoutine(core::Program& p, const std::string& routNum) {
  static constexpr core::Failure kFail{"PV194", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  frmAddRoutine& w = p.Form<frmAddRoutine>();
  core::LoadItemTypes(p, {&w.Combo1});
  LoadRoutineTaskList(p, w);
  core::LoadMeterTypes(p, &w.Combo4);

  std::optional<RoutineRecord> row;
  core::StoredRow stored;
  const bool read = core::Retry(p, kFail, [&] {
    row.reset();
    jet::Database qtasks = p.OpenData(core::kQTasks);
    jet::Recordset rs = qtasks.OpenRecordset("Select * from rTasks where RoutNum = ?", {routNum});
    if (rs.Eof()) return;
    row = ReadRoutineRecord(rs);
    stored = core::StoredRow::Of(rs);
  });
  if (!read) return false;
  if (!row) {
    core::Guard(p, [&] {
      p.Driver().MsgBox(
          "Routine information could not be retrieved or information no longer exists.",
          ui::vbOKOnly | ui::vbCritical, "Missing Routine");
    });
    return false;
  }
  w.loaded = std::move(stored);
  ShowIdentity(p, w, *row);
  ShowSchedule(p, w, *row);
  ShowAddendums(p, w, *row);
  ShowTaskAndAssociations(p, w, *row);
  ShowLastClosure(p, w, *row);
  // Project requests only where they are in use.
  core::Guard(p, [&] {
    const bool projects = p.Get<core::Settings>().ProjReqOn;
    w.Check6.SetEnabled(projects);
    if (!projects) w.Check6.SetValue(ui::vbUnchecked);
  });
  w.RecordShown();
  return true;
}

}  // namespace routines
