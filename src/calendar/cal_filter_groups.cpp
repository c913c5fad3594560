// The filter panel's saved groups: the group list, loading a group into the
// panel, deleting one, and the checks before the panel opens the
// save-filter-group dialog with its settings.
#include <map>
#include <utility>

#include "calendar/cal_filters.h"
#include "calendar/frmCalSched.h"
#include "calendar/frmSaveFilterGroup.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

constexpr core::Failure kGroupFailure{"PV420", "Update Failed", "Could not update database."};
// Shares its code with kGroupFailure but words a failed read; the other one reports a failed
// delete.
constexpr core::Failure kGroupReadFailure{"PV420", "Retrieval Failure",
                                          "Could not retrieve data from database."};

using vb::Blank;

bool Checked(const ui::CheckBox& c) {
  return c.Value() == ui::vbChecked;
}

std::string Flag(const ui::CheckBox& c) {
  return Checked(c) ? "1" : "0";
}

}  // namespace

namespace calendar {

// Refills the group drop-down and shows `group` in it, or sets no name when it is blank. The Click
// handler is taken off for the duration and put back on the last line, so any exit added in
// between has to restore it too, or choosing a group would stop loading it.
void CalFilterPanel::LoadCalFilterGroups(const std::string& group) {
  core::Program& p = P();
  // Showing the name is no choice of it: nothing loads.
  const auto click = std::exchange(cboGroup.Click, {});
  Step(p, [&] { cboGroup.Clear(); });
  Step(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select GroupName from GPFilter");
    for (; !rs.Eof(); rs.MoveNext()) cboGroup.AddItem(vb::Trim(core::FieldText(rs[0])));
  });
  if (!Blank(group)) Step(p, [&] { cboGroup.SetText(vb::Trim(group)); });
  cboGroup.Click = click;
}

// Loads the chosen group in two layers. cmdShowFilterOptions_Click first refills the drop-downs
// and restores the applied filter, then the group's row is laid over it. The refill has to come
// first, because the stored texts are selected from the rows it adds. Apart from the work order
// type, the settings reach `applied` only when the user applies the panel.
void CalFilterPanel::cboGroup_Click() {
  core::Program& p = P();
  const std::string name = vb::Trim(cboGroup.Text());
  if (name.empty()) return;
  frmCalSched& w = W();
  // Switched back on at the end of the method, also when the group was not found.
  Step(p, [&] { w.picFilter.SetAutoRedraw(false); });
  cmdShowFilterOptions_Click();
  bool found = false;
  std::map<std::string, std::string> row;
  // The whole row is copied into `row` here, so the database is no longer in use while the
  // controls are set and their handlers run.
  core::Retry(p, kGroupReadFailure, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from GPFilter where GroupName = ?", {name});
    found = !rs.Eof();
    for (const char* c : {"ItemCheck", "ItemType", "ItemSel", "ProjectCheck", "ProjectSel",
                          "TaskTypeCheck", "TaskTypeSel", "WOTypeCheck", "WOTypeSel",
                          "RoutineCheck", "RoutineSel", "TaskCheck", "TaskSel", "WorkListCheck",
                          "WorkListSel", "AssignmentCheck", "AssignmentType", "AssignmentSel"}) {
      if (found) row[c] = core::FieldText(rs[c]);
    }
  });
  if (found) {
    auto col = [&](const char* c) { return row[c]; };
    // Sets the box and returns the state read back from it, so the stored selection is used only
    // when the box really ended up ticked.
    auto setBox = [&](ui::CheckBox& box, const char* c) {
      Step(p, [&] {
        box.SetValue(vb::Val(col(c)) != 0 ? ui::vbChecked : ui::vbUnchecked);
      });
      return Checked(box);
    };
    CalFilterLists& lists = p.Get<CalFilterLists>();
    if (setBox(chkFilterItem, "ItemCheck")) {
      const double type = vb::Val(col("ItemType"));
      // The stored numbers are 0 equipment, 1 inventory and 2 contact, as GroupRow writes them.
      // They are one lower than CalFilterItemType, which uses 1, 2 and 3 for the same kinds, so
      // the two must not be mixed.
      ui::OptionButton& o = type == 1 ? optFilter2 : type == 2 ? optFilter3 : optFilter1;
      Step(p, [&] { o.SetValue(true); });
      // Has to follow the option button, because ItemCombo picks the drop-down by the option that
      // is set.
      Step(p, [&] { ItemCombo().SetText(vb::Trim(col("ItemSel"))); });
    }
    if (setBox(chkPrjFilter, "ProjectCheck") && !Blank(col("ProjectSel")))
      Step(p, [&] { cboProject.SetText(vb::Trim(col("ProjectSel"))); });
    // Restores a filter that holds either one value or a list. The box is ticked first, since its
    // Click handler empties the list and would wipe one stored earlier. One value goes into an
    // enabled drop-down with the list emptied, because BuildCalFilterClause prefers a list that
    // has members. A list disables the drop-down and puts it on its blank first row, the state
    // Command4_Click leaves after a multiple selection.
    auto choice = [&](ui::CheckBox& box, const char* check, const char* sel,
                      ui::ComboBox& combo, std::vector<std::string>& list) {
      if (!setBox(box, check)) return;
      const StoredChoice c = ReadStoredChoice(col(sel));
      if (c.single && !c.value.empty()) {
        Step(p, [&] { combo.SetEnabled(true); });
        Step(p, [&] { combo.SetText(c.value); });
        list.clear();
      } else if (!c.list.empty()) {
        Step(p, [&] { combo.SetEnabled(false); });
        Step(p, [&] { combo.SetListIndex(0); });
        list = c.list;
      }
    };
    choice(chkTaskTypeFilter, "TaskTypeCheck", "TaskTypeSel", cboTaskType,
           lists.CalFilterTaskTypes);
    // Unlike the other filters this one is written to `applied` at once. A stored 0 becomes 1
    // (work requests) and any other number becomes 2 (scheduled tasks); an unticked box gives 0,
    // no restriction.
    if (!setBox(Check3, "WOTypeCheck")) {
      applied.CalFilterWOType = 0;
    } else if (vb::Val(col("WOTypeSel")) != 0) {
      Step(p, [&] { Option5.SetValue(true); });
      applied.CalFilterWOType = 2;
    } else {
      Step(p, [&] { Option4.SetValue(true); });
      applied.CalFilterWOType = 1;
    }
    choice(chkRoutineFilter, "RoutineCheck", "RoutineSel", cboRoutineNumber,
           lists.CalFilterRouts);
    choice(chkTaskFilter, "TaskCheck", "TaskSel", cboTaskNumber, lists.CalFilterTasks);
    if (setBox(chkWorkListFilter, "WorkListCheck") && !Blank(col("WorkListSel")))
      Step(p, [&] { cboWorkList.SetText(vb::Trim(col("WorkListSel"))); });
    if (setBox(chkAssignmentFilter, "AssignmentCheck")) {
      const double type = vb::Val(col("AssignmentType"));
      const std::string sel = col("AssignmentSel");
      // 1 is an employee, 2 a class, and anything else is read as a contractor choice, which alone
      // can be a list.
      if (type == 1) {
        Step(p, [&] { cboAssignTo.SetText(vb::Trim(sel)); });
      } else if (type == 2) {
        Step(p, [&] { cboClass.SetText(vb::Trim(sel)); });
      } else if (!Blank(sel)) {
        const StoredChoice c = ReadStoredChoice(sel);
        if (c.single) {
          Step(p, [&] { cboContractor.SetEnabled(true); });
          Step(p, [&] { cboContractor.SetText(c.value); });
        } else {
          Step(p, [&] { cboContractor.SetEnabled(false); });
          // Stored after the box was ticked, because ticking it empties the contractor list.
          lists.CalFilterContractors = c.list;
        }
      }
    }
  }
  Step(p, [&] { w.picFilter.SetAutoRedraw(true); });
}

void CalFilterPanel::Command10_Click() {
  core::Program& p = P();
  const std::string name = vb::Trim(cboGroup.Text());
  if (name.empty()) return;
  // Starts as No, so a question that could not be shown deletes nothing.
  int answer = ui::vbNo;
  Step(p, [&] {
    answer = p.Driver().MsgBox("Are you sure you want to delete the '" + name + "' group?",
                               ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                               "Delete Group?");
  });
  if (answer != ui::vbYes) return;
  long removed = 0;
  const bool done = core::Retry(p, kGroupFailure, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.Execute("Delete from GPFilter where GroupName = ?", {name});
    // Read from the connection that ran the delete, and kept for the test that decides whether
    // success is reported.
    removed = db.RecordsAffected();
  });
  if (!done) return;
  // Runs even when no row was removed, so a group that is already gone also leaves the drop-down.
  LoadCalFilterGroups("");
  // Another workstation may have deleted it first: no success to report.
  if (removed == 0) return;
  Step(p, [&] {
    p.Driver().MsgBox("Group successfully deleted.", ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

// Checks the panel before the save dialog opens: at least one box must be ticked, and each ticked
// box other than the work order type needs a selection. The first check that fails shows its
// message and ends the method.
void CalFilterPanel::Command8_Click() {
  core::Program& p = P();
  CalFilterLists& lists = p.Get<CalFilterLists>();
  auto refuse = [&](const char* message, const char* title) {
    Step(p, [&] { p.Driver().MsgBox(message, ui::vbOKOnly | ui::vbCritical, title); });
  };
  bool any = false;
  for (const ui::CheckBox* c : {&chkFilterItem, &chkPrjFilter, &chkTaskTypeFilter,
                                &chkRoutineFilter, &chkTaskFilter, &chkWorkListFilter,
                                &chkAssignmentFilter, &Check3})
    any = any || Checked(*c);
  if (!any) {
    return refuse("Cannot save group since no filters have been selected.", "No Filters Selected");
  }
  constexpr const char* kMissing = "Missing Selection";
  // An enabled drop-down must show a text; a disabled one means a multiple selection is in force,
  // so its list is tested instead. Three accepted task types leave the drop-down blank and
  // disabled, and still pass because the list has three members.
  auto multiBlank = [](const ui::ComboBox& combo, const std::vector<std::string>& list) {
    return combo.Enabled() ? Blank(combo.Text()) : list.empty();
  };
  if (Checked(chkFilterItem) && Blank(ItemCombo().Text()))
    return refuse("You are trying to filter by an item, but no item has been selected.", kMissing);
  if (Checked(chkPrjFilter) && Blank(cboProject.Text()))
    return refuse("You are trying to filter by a project, but no project has been selected.",
                  kMissing);
  if (Checked(chkTaskTypeFilter) && multiBlank(cboTaskType, lists.CalFilterTaskTypes))
    return refuse("You are trying to filter by task type, but no task types have been selected.",
                  kMissing);
  if (Checked(chkRoutineFilter) && multiBlank(cboRoutineNumber, lists.CalFilterRouts))
    return refuse(
        "You are trying to filter by routine number, but no routine number(s) have been "
        "selected.",
        kMissing);
  if (Checked(chkTaskFilter) && multiBlank(cboTaskNumber, lists.CalFilterTasks))
    return refuse(
        "You are trying to filter by task number, but no task number(s) have been selected.",
        kMissing);
  if (Checked(chkWorkListFilter) && Blank(cboWorkList.Text()))
    return refuse("You are trying to filter by work list, but a work list has not been selected.",
                  kMissing);
  // One of the four sources is enough: a contractor list, an employee, a class or a single
  // contractor.
  if (Checked(chkAssignmentFilter) && lists.CalFilterContractors.empty() &&
      Blank(cboAssignTo.Text()) && Blank(cboClass.Text()) && Blank(cboContractor.Text()))
    return refuse(
        "You are trying to filter by an assignment, but no assignment(s) have been selected.",
        kMissing);
  std::vector<std::string> names;
  for (int i = 0; i < cboGroup.ListCount(); ++i) names.push_back(cboGroup.List(i));
  // The dialog receives functions, not a finished row: GroupRow reads the controls when the dialog
  // asks for the values. Both functions hold `this`, so the panel must exist for as long as the
  // dialog can call them.
  ShowSaveCalFilterGroup(p, names, vb::Trim(cboGroup.Text()),
                         {.values = [this] { return GroupRow(); },
                          .saved = [this](const std::string& g) { LoadCalFilterGroups(g); }});
}

// The panel's controls as they stand, in GPFilter's stored forms.
CalFilterGroupRow CalFilterPanel::GroupRow() {
  const CalFilterLists& lists = P().Get<CalFilterLists>();
  CalFilterGroupRow r;
  r.itemCheck = Flag(chkFilterItem);
  if (Checked(chkFilterItem)) {
    // The same numbering that cboGroup_Click reads: 1 inventory, 2 contact, 0 equipment.
    r.itemType = optFilter2.Value() ? "1" : optFilter3.Value() ? "2" : "0";
    r.itemSel = vb::Trim(ItemCombo().Text());
  }
  r.projectCheck = Flag(chkPrjFilter);
  if (Checked(chkPrjFilter)) r.projectSel = vb::Trim(cboProject.Text());
  // A blank drop-down stands for a multiple selection, so the list is stored; otherwise the shown
  // text is stored as a single choice. It is called for unticked boxes too, which does no harm
  // because loading reads the selection only when the check flag is set.
  auto choice = [](const ui::ComboBox& combo, const std::vector<std::string>& list) {
    return Blank(combo.Text()) ? StoredChoiceList(list) : StoredSingleChoice(vb::Trim(combo.Text()));
  };
  r.taskTypeCheck = Flag(chkTaskTypeFilter);
  r.taskTypeSel = choice(cboTaskType, lists.CalFilterTaskTypes);
  r.woTypeCheck = Flag(Check3);
  r.woTypeSel = !Checked(Check3)   ? "1"
                : Option4.Value() ? "0"
                : Option5.Value() ? "1"
                                  : "";
  r.routineCheck = Flag(chkRoutineFilter);
  r.routineSel = choice(cboRoutineNumber, lists.CalFilterRouts);
  r.taskCheck = Flag(chkTaskFilter);
  r.taskSel = choice(cboTaskNumber, lists.CalFilterTasks);
  r.workListCheck = Flag(chkWorkListFilter);
  if (Checked(chkWorkListFilter)) r.workListSel = vb::Trim(cboWorkList.Text());
  r.assignmentCheck = Flag(chkAssignmentFilter);
  if (Checked(chkAssignmentFilter)) {
    // The first filled drop-down decides, in the order employee, class, contractor. With all three
    // blank the type is 3 and the contractor list is stored.
    if (!Blank(cboAssignTo.Text())) {
      r.assignmentType = "1";
      r.assignmentSel = vb::Trim(cboAssignTo.Text());
    } else if (!Blank(cboClass.Text())) {
      r.assignmentType = "2";
      r.assignmentSel = vb::Trim(cboClass.Text());
    } else {
      r.assignmentType = "3";
      r.assignmentSel = choice(cboContractor, lists.CalFilterContractors);
    }
  }
  return r;
}

}  // namespace calendar
