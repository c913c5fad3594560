// The calendar's filter panel: its design, the reactions of its check boxes
// and assignment drop-downs, the list fill, opening, applying, closing and
// clearing, and the multiple-selection listing.
//
// The applied filter binds every value, one "?" per list member, so a name
// holding an apostrophe filters like any other.
#include "calendar/cal_filters.h"

#include "calendar/frmCalSched.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/shared.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

constexpr core::Failure kListsFailure{"PV374", "Retrieval Failure",
                                      "Could not retrieve data from database."};
constexpr ui::Color kTeal = 0x808000;
constexpr ui::Color kPanelBack = ui::RGB(236, 241, 247);

using vb::Blank;

// Only the fully checked state counts as on.
bool CalFiltersChecked(const ui::CheckBox& c) {
  return c.Value() == ui::vbChecked;
}

// Appends an "in" condition with one placeholder per value: three task types give " and TaskType
// in (?,?,?)" and three parameters. The list must not be empty, since "in ()" is not valid SQL;
// both callers test that first. The column name goes into the text as it stands, so it has to be a
// fixed name from the code.
void AddIn(std::string& sql, jet::Params& params, const char* column,
           const std::vector<std::string>& values) {
  sql += std::string(" and ") + column + " in (";
  for (std::size_t i = 0; i < values.size(); ++i) {
    sql += i ? ",?" : "?";
    params.emplace_back(values[i]);
  }
  sql += ")";
}

// Text and parameter are added together, which keeps the placeholders and `params` in the same
// order.
void AddEq(std::string& sql, jet::Params& params, const char* column, const std::string& value) {
  sql += std::string(" and ") + column + " = ?";
  params.emplace_back(value);
}

}  // namespace

namespace calendar {

// Builds the condition from the applied values and the shared lists, without touching the
// controls. The pieces made here begin with " and ", so the result is meant to follow an existing
// condition. Parameters are bound by position, so a new piece must add its values at the same
// point as its placeholders.
CalFilterClause BuildCalFilterClause(const CalFilterApplied& a, const CalFilterLists& lists,
                                     bool showWOs) {
  CalFilterClause c;
  std::string& sql = c.sql;
  jet::Params& ps = c.params;
  // An empty value means the filter is off, even if a list is still left over from earlier.
  // Otherwise a list with members wins over the value, which is then only a marker: a task filter
  // of "MULTI" with the list 10 and 20 becomes " and TaskNum in (?,?)". With an empty list the
  // value itself is compared.
  auto single = [&](const char* column, const std::string& value,
                    const std::vector<std::string>& list) {
    if (value.empty()) return;
    if (!list.empty()) {
      AddIn(sql, ps, column, list);
    } else {
      AddEq(sql, ps, column, value);
    }
  };
  if (!a.CalFilterItem.empty()) AddEq(sql, ps, "RoutItem", a.CalFilterItem);
  single("TaskType", a.CalFilterTaskType, lists.CalFilterTaskTypes);
  if (!a.CalFilterProject.empty()) AddEq(sql, ps, "Project", a.CalFilterProject);
  single("RoutNum", a.CalFilterRoutine, lists.CalFilterRouts);
  // Work requests are the orders whose routine number is "N/A"; type 2 takes the others, the
  // scheduled tasks, and type 0 adds nothing.
  if (a.CalFilterWOType == 1) sql += " and RoutNum = 'N/A'";
  if (a.CalFilterWOType == 2) sql += " and RoutNum <> 'N/A'";
  single("TaskNum", a.CalFilterTask, lists.CalFilterTasks);
  if (!a.CalFilterWorkList.empty()) AddEq(sql, ps, "WorkList", a.CalFilterWorkList);
  if (!a.CalFilterAssign.empty()) {
    // `assignForm` chooses the column: 1 the employee, 2 the class, anything else the contractor.
    // The class form also demands Resp = '0', and the contractor form uses the list when it has
    // members.
    if (a.assignForm == 1) {
      AddEq(sql, ps, "AssignTo", a.CalFilterAssign);
    } else if (a.assignForm == 2) {
      AddEq(sql, ps, "Class", a.CalFilterAssign);
      sql += " and Resp = '0'";
    } else if (!lists.CalFilterContractors.empty()) {
      AddIn(sql, ps, "Contractor", lists.CalFilterContractors);
    } else {
      AddEq(sql, ps, "Contractor", a.CalFilterAssign);
    }
  }
  // Added whatever the filters are, so an unfiltered clause consists of this piece alone.
  // cmdSaveFilter_Click relies on that to tell whether a filter is active.
  sql += WorkOrderTypePiece(showWOs);
  return c;
}

// Returns the part before the first " - ", trimmed, so "R100 - PUMP - WEEKLY" gives "R100". Later
// separators in the descriptive text do not matter, and a row without one is returned whole.
std::string ListingKey(const std::string& row) {
  const std::size_t at = row.find(" - ");
  return vb::Trim(at == std::string::npos ? row : row.substr(0, at));
}

// Design runs before Bind, so the starting states are set while no handler is attached yet.
CalFilterPanel::CalFilterPanel(ui::Form& form) : form_(&form) {
  Design();
  Bind();
}

// The cast is not checked, so the panel may only be built on a frmCalSched.
frmCalSched& CalFilterPanel::W() {
  return static_cast<frmCalSched&>(*form_);
}

core::Program& CalFilterPanel::P() {
  return W().Prog();
}

// Places the controls in two containers of the calendar window: the filter panel in picFilter and
// the multiple-selection listing in picLargeList. It also sets the starting state that the check
// box handlers later change.
void CalFilterPanel::Design() {
  frmCalSched& w = W();
  ui::PictureBox& f = w.picFilter;
  // clang-format off
  d(chkFilterItem).In(f).Caption("Filter by Item:").At(120, 360, 2200, 255);
  d(picItemOptions).In(f).Border(0).Back(kPanelBack).At(360, 640, 5800, 280);
  d(optFilter1).In(picItemOptions).Caption("Equipment").At(0, 0, 1500, 255);
  d(optFilter2).In(picItemOptions).Caption("Inventory").At(1600, 0, 1500, 255);
  d(optFilter3).In(picItemOptions).Caption("Contact").At(3200, 0, 1500, 255);
  // The three item drop-downs share one position, and the option buttons decide which of them is
  // visible.
  for (ui::ComboBox* c : {&cboEquipment, &cboInventory, &cboContact}) {
    d(*c).In(f).Style(2).At(360, 950, 5800, 315);
  }
  d(Label7).In(f).Caption("(Does not include items within multi-item tasks.)").Clear().Size(7).At(360, 1290, 5800, 220);
  d(chkTaskTypeFilter).In(f).Caption("Filter by Task Type:").At(120, 1620, 2200, 255);
  d(cboTaskType).In(f).Style(2).At(2400, 1590, 3000, 315);
  d(cmdTaskTypeMulti).In(f).Caption("+").Tip("Multiple selection.").At(5450, 1590, 400, 300);
  d(chkRoutineFilter).In(f).Caption("Filter by Routine #:").At(120, 2030, 2200, 255);
  d(cboRoutineNumber).In(f).Style(2).At(2400, 2000, 3000, 315);
  d(cmdRoutineMulti).In(f).Caption("+").Tip("Multiple selection.").At(5450, 2000, 400, 300);
  d(chkTaskFilter).In(f).Caption("Filter by Task #:").At(120, 2430, 2200, 255);
  d(cboTaskNumber).In(f).Style(2).At(2400, 2400, 3000, 315);
  d(cmdTaskMulti).In(f).Caption("+").Tip("Multiple selection.").At(5450, 2400, 400, 300);
  d(chkPrjFilter).In(f).Caption("Filter by Project:").At(120, 2830, 2200, 255);
  d(cboProject).In(f).Style(2).At(2400, 2800, 3450, 315);
  d(chkWorkListFilter).In(f).Caption("Filter by Work List:").At(120, 3230, 2200, 255);
  d(cboWorkList).In(f).Style(2).At(2400, 3200, 3450, 315);
  d(chkAssignmentFilter).In(f).Caption("Filter by Assignment:").At(120, 3630, 2200, 255);
  d(lblAssignTo).In(f).Caption("Assign To:").Clear().At(600, 3960, 1700, 255);
  d(cboAssignTo).In(f).Style(2).At(2400, 3930, 3450, 315);
  d(lblClass).In(f).Caption("Class:").Clear().At(600, 4320, 1700, 255);
  d(cboClass).In(f).Style(2).At(2400, 4290, 3450, 315);
  d(lblContractor).In(f).Caption("Contractor:").Clear().At(600, 4680, 1700, 255);
  d(cboContractor).In(f).Style(2).At(2400, 4650, 3000, 315);
  d(cmdContractorMulti).In(f).Caption("+").Tip("Multiple selection.").At(5450, 4650, 400, 300);
  d(Check3).In(f).Caption("Work Order Type:").At(120, 5070, 2200, 255);
  d(picWOType).In(f).Border(0).Back(kPanelBack).At(2400, 5060, 3800, 280);
  d(Option4).In(picWOType).Caption("Work Requests").At(0, 0, 1800, 255);
  d(Option5).In(picWOType).Caption("Scheduled Tasks").At(1900, 0, 1800, 255);
  d(lblGroup).In(f).Caption("Filter Group:").Clear().At(120, 5580, 1400, 255);
  d(cboGroup).In(f).Style(2).At(1560, 5550, 3000, 315);
  d(Command8).In(f).Caption("Save").Tip("Save these filters as a group.").At(4650, 5550, 700, 315);
  d(Command10).In(f).Caption("Delete").Tip("Delete the group.").At(5400, 5550, 800, 315);
  d(Command2).In(f).Caption("Clear").At(120, 6450, 1100, 375);
  d(cmdSaveFilter).In(f).Caption("Apply").At(3900, 6450, 1100, 375);
  d(cmdCloseFilters).In(f).Caption("Close").At(5100, 6450, 1100, 375);

  ui::PictureBox& l = w.picLargeList;
  d(lblLargeList).In(l).Caption("MULTIPLE SELECTION LISTING").Bold().Fore(kTeal).Clear().At(120, 60, 4500, 255);
  // The four listings also lie on top of each other and start hidden. VisibleList finds the one in
  // use by its visibility, so at most one may be shown at a time.
  for (ui::ListBox* list : {&lstTaskTypeList, &lstRoutineList, &lstTaskList, &lstContractorList}) {
    d(*list).In(l).Hidden().At(120, 360, 4560, 3900);
    list->SetMultiSelect(1);
  }
  d(Command7).In(l).Caption("All").Tip("Select every row.").At(120, 4420, 1000, 375);
  d(Command3).In(l).Caption("None").Tip("Clear every selection.").At(1200, 4420, 1000, 375);
  d(Command4).In(l).Caption("Accept").At(2520, 4420, 1050, 375);
  d(cmdCloseMulti).In(l).Caption("Close").At(3630, 4420, 1050, 375);
  // clang-format on
  // Design state: every box unchecked, its controls disabled.
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&optFilter1, &optFilter2, &optFilter3, &cboEquipment,
                                           &cboInventory, &cboContact, &cboProject, &cboTaskType,
                                           &cmdTaskTypeMulti, &cboRoutineNumber, &cmdRoutineMulti,
                                           &cboTaskNumber, &cmdTaskMulti, &cboWorkList,
                                           &cboAssignTo, &cboClass, &cboContractor,
                                           &cmdContractorMulti, &Option4, &Option5}) {
    // Matches the unticked boxes. CheckReactions enables these controls when their box is ticked,
    // so a control added to a filter belongs both here and there.
    c->SetEnabled(false);
  }
  // Equipment stays visible, in line with ItemCombo, which falls back to it when no other option
  // is set.
  cboInventory.SetVisible(false);
  cboContact.SetVisible(false);
}

// Connects the controls to their handlers. The four "+" buttons share OpenListing, and the All and
// None buttons share SelectAll, which works on whichever listing is visible.
void CalFilterPanel::Bind() {
  CheckReactions();
  AssignmentReactions();
  auto showItemCombo = [this](ui::ComboBox& shown) {
    for (ui::ComboBox* c : {&cboEquipment, &cboInventory, &cboContact})
      Step(P(), [&] { c->SetVisible(c == &shown); });
  };
  optFilter1.Click = [this, showItemCombo] { showItemCombo(cboEquipment); };
  optFilter2.Click = [this, showItemCombo] { showItemCombo(cboInventory); };
  optFilter3.Click = [this, showItemCombo] { showItemCombo(cboContact); };
  cmdSaveFilter.Click = [this] { cmdSaveFilter_Click(); };
  cmdCloseFilters.Click = [this] { cmdCloseFilters_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  cmdTaskTypeMulti.Click = [this] { OpenListing(lstTaskTypeList); };
  cmdRoutineMulti.Click = [this] { OpenListing(lstRoutineList); };
  cmdTaskMulti.Click = [this] { OpenListing(lstTaskList); };
  cmdContractorMulti.Click = [this] { OpenListing(lstContractorList); };
  Command4.Click = [this] { Command4_Click(); };
  cmdCloseMulti.Click = [this] { cmdCloseMulti_Click(); };
  Command7.Click = [this] { SelectAll(true); };
  Command3.Click = [this] { SelectAll(false); };
  cboGroup.Click = [this] { cboGroup_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command10.Click = [this] { Command10_Click(); };
}

// Check boxes drive their controls, whoever changes them.
void CalFilterPanel::CheckReactions() {
  // Enables or disables the item controls with the box. If no option is set when the box is
  // ticked, equipment is chosen, so an item filter has a kind from the start.
  chkFilterItem.Click = [this] {
    const bool on = CalFiltersChecked(chkFilterItem);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &optFilter1, &optFilter2, &optFilter3, &cboEquipment, &cboInventory, &cboContact})
      Step(P(), [&] { c->SetEnabled(on); });
    if (on && !optFilter1.Value() && !optFilter2.Value() && !optFilter3.Value())
      Step(P(), [&] { optFilter1.SetValue(true); });
  };
  chkPrjFilter.Click = [this] {
    Step(P(), [&] { cboProject.SetEnabled(CalFiltersChecked(chkPrjFilter)); });
  };
  chkWorkListFilter.Click = [this] {
    Step(P(), [&] { cboWorkList.SetEnabled(CalFiltersChecked(chkWorkListFilter)); });
  };
  using Lists = std::vector<std::string> CalFilterLists::*;
  // Wires a filter that allows one value or several. Ticking the box enables the drop-down and the
  // "+" button and empties the shared list, so a new filter starts without old members. Unticking
  // leaves the list alone; it has no effect then, because CaptureApplied stores an empty value for
  // an unticked box. The list is passed as a member pointer and looked up in the shared state at
  // each click.
  auto multi = [this](ui::CheckBox& box, ui::ComboBox& combo, ui::CommandButton& button,
                      Lists list) {
    box.Click = [this, &box, &combo, &button, list] {
      const bool on = CalFiltersChecked(box);
      Step(P(), [&] { combo.SetEnabled(on); });
      Step(P(), [&] { button.SetEnabled(on); });
      if (on) (P().Get<CalFilterLists>().*list).clear();
    };
  };
  multi(chkTaskTypeFilter, cboTaskType, cmdTaskTypeMulti, &CalFilterLists::CalFilterTaskTypes);
  multi(chkRoutineFilter, cboRoutineNumber, cmdRoutineMulti, &CalFilterLists::CalFilterRouts);
  multi(chkTaskFilter, cboTaskNumber, cmdTaskMulti, &CalFilterLists::CalFilterTasks);
  chkAssignmentFilter.Click = [this] {
    CalFilterLists& lists = P().Get<CalFilterLists>();
    const bool on = CalFiltersChecked(chkAssignmentFilter);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&cboAssignTo, &cboClass,
                                                              &cboContractor, &cmdContractorMulti})
      Step(P(), [&] { c->SetEnabled(on); });
    // The contractor list follows the same rule as the other lists: ticking starts it empty.
    if (on) lists.CalFilterContractors.clear();
  };
  Check3.Click = [this] {
    const bool on = CalFiltersChecked(Check3);
    Step(P(), [&] { Option4.SetEnabled(on); });
    Step(P(), [&] { Option5.SetEnabled(on); });
  };
}

// The three assignment drop-downs exclude one another.
void CalFilterPanel::AssignmentReactions() {
  auto blankOthers = [this](ui::ComboBox& chosen) {
    // Setting another drop-down's row can raise its Click, which would come back here and blank
    // the one just chosen. The flag stops that, and it must be cleared on the way out or the three
    // would no longer exclude one another.
    if (blanking_) return;
    blanking_ = true;
    for (ui::ComboBox* c : {&cboAssignTo, &cboClass, &cboContractor}) {
      // Row 0 is the blank row that LoadCalFilterLists puts first in these drop-downs.
      if (c != &chosen) Step(P(), [&] { c->SetListIndex(0); });
    }
    // An employee or a class ends a contractor list.
    if (&chosen != &cboContractor) {
      // A contractor list leaves the drop-down disabled, and a disabled one is read as "list in
      // force" by ApplyChecksPass and CaptureApplied. It is therefore enabled again together with
      // the emptying of the list.
      Step(P(), [&] { cboContractor.SetEnabled(true); });
      P().Get<CalFilterLists>().CalFilterContractors.clear();
    }
    blanking_ = false;
  };
  cboAssignTo.Click = [blankOthers, this] { blankOthers(cboAssignTo); };
  cboClass.Click = [blankOthers, this] { blankOthers(cboClass); };
  cboContractor.Click = [blankOthers, this] { blankOthers(cboContractor); };
}

// Equipment is the answer when neither the inventory nor the contact option is set. Callers must
// set the option first if they want another drop-down.
ui::ComboBox& CalFilterPanel::ItemCombo() {
  if (optFilter2.Value()) return cboInventory;
  if (optFilter3.Value()) return cboContact;
  return cboEquipment;
}

// Refills the drop-downs and listings from the equipment, contact, inventory, task and user
// databases and returns whether that succeeded. It is a single retry unit, so another attempt
// reads all sources again. The group drop-down is not part of it; LoadCalFilterGroups fills that
// one.
bool CalFilterPanel::LoadCalFilterLists() {
  core::Program& p = P();
  auto text = [](const vb::Variant& v) { return vb::UCase(vb::Trim(core::FieldText(v))); };
  ui::ComboBox* combos[] = {&cboEquipment, &cboContact,  &cboInventory, &cboProject,
                            &cboTaskType,  &cboRoutineNumber, &cboTaskNumber, &cboWorkList,
                            &cboContractor, &cboClass,   &cboAssignTo};
  ui::ListBox* lists[] = {&lstTaskTypeList, &lstRoutineList, &lstTaskList, &lstContractorList};
  return core::Retry(p, kListsFailure, [&] {
    // Cleared inside the retry unit, so a second attempt does not add the rows of the first one
    // again.
    for (ui::ComboBox* c : combos) c->Clear();
    for (ui::ListBox* l : lists) l->Clear();
    // With a blank location the equipment part is skipped and its drop-down stays empty; contacts
    // and inventory work the same way.
    if (!Blank(p.EquipCLOC)) {
      jet::Database db = p.OpenFile(p.EquipDLOC, core::kEquipDb);
      jet::Recordset rs =
          db.OpenRecordset("SELECT e_ID, e_Desc from Equip where trim(e_DateRetired)=''");
      for (; !rs.Eof(); rs.MoveNext())
        cboEquipment.AddItem(text(rs["e_ID"]) + " : " + text(rs["e_Desc"]));
    }
    if (!Blank(p.ContactCLOC)) {
      jet::Database db = p.OpenFile(p.ContactDLOC, core::kContactDb);
      jet::Recordset rs = db.OpenRecordset("SELECT Company_Name from Listing");
      // The blank row lets blankOthers and Command4_Click clear the contractor by selecting row 0.
      // cboContact gets none, since nothing resets it that way.
      cboContractor.AddItem("");
      for (; !rs.Eof(); rs.MoveNext()) {
        const std::string name = text(rs[0]);
        cboContact.AddItem(name);
        cboContractor.AddItem(name);
        lstContractorList.AddItem(name);
      }
    }
    if (!Blank(p.InvCLOC)) {
      jet::Database db = p.OpenFile(p.InvDLOC, core::kInvDb);
      jet::Recordset rs = db.OpenRecordset("Select Item, Desc from qItems");
      for (; !rs.Eof(); rs.MoveNext())
        cboInventory.AddItem(text(rs["Item"]) + " : " + text(rs["Desc"]));
    }
    {
      jet::Database db = p.OpenData(core::kQTasks);
      {
        jet::Recordset rs = db.OpenRecordset("Select prjName from Projects");
        for (; !rs.Eof(); rs.MoveNext()) cboProject.AddItem(text(rs[0]));
      }
      {
        // The blank first row is what row 0 means after a multiple selection, so it has to be
        // added before the data.
        cboTaskType.AddItem("");
        jet::Recordset rs = db.OpenRecordset("Select TaskType from tType");
        for (; !rs.Eof(); rs.MoveNext()) {
          cboTaskType.AddItem(text(rs[0]));
          lstTaskTypeList.AddItem(text(rs[0]));
        }
      }
      {
        cboRoutineNumber.AddItem("");
        jet::Recordset rs = db.OpenRecordset("Select RoutNum, RoutItem, routType from rTasks");
        for (; !rs.Eof(); rs.MoveNext()) {
          const std::string num = text(rs["RoutNum"]);
          cboRoutineNumber.AddItem(num);
          // The number comes first and is followed by " - ", because ListingKey cuts the row there
          // to get the value back. Changing the separator here means changing it there and in the
          // task listing.
          lstRoutineList.AddItem(num + " - " + core::FieldText(rs["RoutItem"]) + " - " +
                                 core::FieldText(rs["routType"]));
        }
      }
      {
        cboTaskNumber.AddItem("");
        jet::Recordset rs = db.OpenRecordset("Select TaskNum, TaskDesc from qTasks");
        for (; !rs.Eof(); rs.MoveNext()) {
          const std::string num = text(rs["TaskNum"]);
          cboTaskNumber.AddItem(num);
          lstTaskList.AddItem(num + " - " + core::FieldText(rs["TaskDesc"]));
        }
      }
      jet::Recordset rs = db.OpenRecordset("Select WL_Name from WorkList");
      for (; !rs.Eof(); rs.MoveNext()) cboWorkList.AddItem(text(rs[0]));
    }
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    {
      cboClass.AddItem("");
      jet::Recordset rs = users.OpenRecordset("SELECT Class from uClass");
      for (; !rs.Eof(); rs.MoveNext()) cboClass.AddItem(text(rs[0]));
    }
    cboAssignTo.AddItem("");
    // Without a site folder all employees are offered. With one, the join keeps those listed for
    // the current site whose role is not -1.
    jet::Recordset rs =
        Blank(p.Paths.SiteFolder)
            ? users.OpenRecordset("SELECT empName from EMPS")
            : users.OpenRecordset(
                  "SELECT empName from EMPS, usites where emps.empno = usites.empno and "
                  "usites.siteid= ? and usites.role<>-1",
                  {p.CurSiteID});
    for (; !rs.Eof(); rs.MoveNext()) cboAssignTo.AddItem(text(rs[0]));
  });
}

// Opens the panel with the applied filter put back into the controls. The lists are loaded before
// any value is set, since the texts are selected from them. The result of the load is not tested,
// so the panel opens even after a failed one.
void CalFilterPanel::cmdShowFilterOptions_Click() {
  core::Program& p = P();
  frmCalSched& w = W();
  const CalFilterApplied& a = applied;
  Step(p, [&] { w.picWait.SetVisible(true); });
  Step(p, [&] { w.SetMousePointer(ui::vbHourglass); });
  // Disabled before DoEvents, which lets waiting clicks through and could otherwise start a second
  // opening. They stay disabled while the panel is open; cmdCloseFilters_Click enables them again.
  for (ui::CommandButton* b : {&w.cmdFieldChooser, &w.cmdSearch, &w.cmdShowFilterOptions,
                               &w.cmdReport})
    Step(p, [&] { b->SetEnabled(false); });
  Step(p, [&] { p.Driver().DoEvents(); });
  LoadCalFilterLists();
  auto check = [&](ui::CheckBox& box, bool on) {
    Step(p, [&] { box.SetValue(on ? ui::vbChecked : ui::vbUnchecked); });
  };
  auto put = [&](ui::ComboBox& combo, const std::string& value) {
    Step(p, [&] { combo.SetText(value); });
  };
  // The kind decides whether an item filter is applied, and the box is set both ways from it. Here
  // 1 is equipment, 2 inventory and 3 contact, not the numbers stored in GPFilter.
  check(chkFilterItem, !a.CalFilterItemType.empty());
  // The text put back is the complete row, such as "P10 : PUMP", not the key used in the query,
  // because the drop-down holds complete rows.
  if (a.CalFilterItemType == "1") {
    Step(p, [&] { optFilter1.SetValue(true); });
    put(cboEquipment, a.CalFilterItemText);
  } else if (a.CalFilterItemType == "2") {
    Step(p, [&] { optFilter2.SetValue(true); });
    put(cboInventory, a.CalFilterItemText);
  } else if (a.CalFilterItemType == "3") {
    Step(p, [&] { optFilter3.SetValue(true); });
    put(cboContact, a.CalFilterItemText);
  }
  struct Restore {
    const std::string& value;
    ui::CheckBox& box;
    ui::ComboBox& combo;
  };
  // Pairs each applied value with the controls it came from, so a further filter of this form
  // needs only one more entry.
  for (const Restore& r : {Restore{a.CalFilterProject, chkPrjFilter, cboProject},
                           Restore{a.CalFilterTaskType, chkTaskTypeFilter, cboTaskType},
                           Restore{a.CalFilterRoutine, chkRoutineFilter, cboRoutineNumber},
                           Restore{a.CalFilterTask, chkTaskFilter, cboTaskNumber},
                           Restore{a.CalFilterWorkList, chkWorkListFilter, cboWorkList}}) {
    // An empty value leaves the box as it is; it is not unticked here.
    if (r.value.empty()) continue;
    check(r.box, true);
    put(r.combo, r.value);
  }
  if (a.CalFilterWOType == 0) {
    check(Check3, false);
  } else {
    check(Check3, true);
    Step(p, [&] { (a.CalFilterWOType == 1 ? Option4 : Option5).SetValue(true); });
  }
  if (!a.CalFilterAssign.empty()) {
    check(chkAssignmentFilter, true);
    // CalFilterAssign holds only the text, so the type has to say which of the three drop-downs
    // gets it back.
    if (a.CalFilterAssignType == 1) put(cboAssignTo, a.CalFilterAssign);
    if (a.CalFilterAssignType == 2) put(cboClass, a.CalFilterAssign);
    if (a.CalFilterAssignType == 3) put(cboContractor, a.CalFilterAssign);
  }
  Step(p, [&] { w.picFilter.SetVisible(true); });
  // Escape now closes the panel instead of the calendar; cmdCloseFilters_Click gives it back to
  // the calendar's own button.
  Step(p, [&] { cmdCloseFilters.SetCancel(true); });
  Step(p, [&] { w.picWait.SetVisible(false); });
  Step(p, [&] { w.SetMousePointer(ui::vbDefault); });
  // Comes last because a control can take the focus only once its container is visible.
  Step(p, [&] { chkFilterItem.SetFocus(); });
}

// Steps 1 to 3 of the apply: false after a message, nothing changed.
bool CalFilterPanel::ApplyChecksPass() {
  core::Program& p = P();
  // Shows the message, moves the focus to the control that needs a choice and returns false, so a
  // check can end the method with one statement.
  auto refuse = [&](const char* message, ui::ComboBox& focus) {
    Step(p, [&] {
      p.Driver().MsgBox(message, ui::vbOKOnly | ui::vbCritical, "Missing Item");
    });
    Step(p, [&] { focus.SetFocus(); });
    return false;
  };
  // The item is checked before StopBlink, so a missing item leaves the blinking running. The
  // checks after it run once it has stopped.
  if (CalFiltersChecked(chkFilterItem) && Blank(ItemCombo().Text())) {
    if (optFilter2.Value()) return refuse("Inventory selection has not been made.", cboInventory);
    if (optFilter3.Value()) return refuse("Contact selection has not been made.", cboContact);
    return refuse("Equipment selection has not been made.", cboEquipment);
  }
  W().StopBlink();
  if (CalFiltersChecked(chkPrjFilter) && Blank(cboProject.Text()))
    return refuse("Project selection has not been made.", cboProject);
  // A disabled drop-down means that a multiple selection was accepted, so its blank text is no
  // omission. The routine and task checks use the same rule.
  if (CalFiltersChecked(chkTaskTypeFilter) && cboTaskType.Enabled() && Blank(cboTaskType.Text()))
    return refuse("Task Type selection has not been made.", cboTaskType);
  if (CalFiltersChecked(chkRoutineFilter) && cboRoutineNumber.Enabled() &&
      Blank(cboRoutineNumber.Text()))
    return refuse("Routine selection has not been made.", cboRoutineNumber);
  if (CalFiltersChecked(chkTaskFilter) && cboTaskNumber.Enabled() && Blank(cboTaskNumber.Text()))
    return refuse("Task selection has not been made.", cboTaskNumber);
  if (CalFiltersChecked(chkWorkListFilter) && Blank(cboWorkList.Text()))
    return refuse("Work list selection has not been made.", cboWorkList);
  // Refused only if all three drop-downs are blank and the contractor one is enabled; a disabled
  // one stands for an accepted contractor list.
  if (CalFiltersChecked(chkAssignmentFilter) && Blank(cboAssignTo.Text()) &&
      Blank(cboClass.Text()) && Blank(cboContractor.Text()) && cboContractor.Enabled())
    return refuse("Assignment selection has not been made.", cboAssignTo);
  return true;
}

// Copies the controls into `applied`, from which the clause is built and the panel is restored at
// its next opening. It tests nothing itself, so ApplyChecksPass has to come first.
void CalFilterPanel::CaptureApplied() {
  CalFilterApplied& a = applied;
  if (!CalFiltersChecked(chkFilterItem)) {
    a.CalFilterItemType.clear();
    a.CalFilterItem.clear();
  } else if (optFilter3.Value()) {
    // A contact row is only a name, so it is not cut at a colon as the other two kinds are.
    a.CalFilterItemType = "3";
    a.CalFilterItemText = vb::Trim(cboContact.Text());
    a.CalFilterItem = cboContact.Text();
  } else {
    ui::ComboBox& c = optFilter2.Value() ? cboInventory : cboEquipment;
    a.CalFilterItemType = optFilter2.Value() ? "2" : "1";
    a.CalFilterItemText = vb::Trim(c.Text());
    const std::string& t = c.Text();
    // Equipment and inventory rows read "ID : description", so "P10 : PUMP" is applied as "P10".
    // The complete row stays in CalFilterItemText for the next opening.
    const std::size_t colon = t.find(':');
    a.CalFilterItem = vb::UCase(vb::Trim(colon == std::string::npos ? t : t.substr(0, colon)));
  }
  auto plain = [](const ui::CheckBox& box, const ui::ComboBox& combo) {
    return CalFiltersChecked(box) ? vb::Trim(combo.Text()) : std::string();
  };
  a.CalFilterProject = plain(chkPrjFilter, cboProject);
  a.CalFilterWorkList = plain(chkWorkListFilter, cboWorkList);
  // "MULTI" stands for a list. It only has to be non-empty, so that BuildCalFilterClause sees the
  // filter as on and then takes the members from the shared list.
  auto multi = [](const ui::CheckBox& box, const ui::ComboBox& combo) {
    if (!CalFiltersChecked(box)) return std::string();
    return combo.Enabled() ? vb::Trim(combo.Text()) : std::string("MULTI");
  };
  a.CalFilterTaskType = multi(chkTaskTypeFilter, cboTaskType);
  a.CalFilterRoutine = multi(chkRoutineFilter, cboRoutineNumber);
  a.CalFilterTask = multi(chkTaskFilter, cboTaskNumber);
  a.CalFilterAssign.clear();
  if (CalFiltersChecked(chkAssignmentFilter)) {
    if (!cboContractor.Enabled()) {
      a.CalFilterAssign = "MULTI";
    } else {
      // A later filled drop-down would overwrite an earlier one; normally just one is filled,
      // because AssignmentReactions blanks the others.
      for (const ui::ComboBox* c : {&cboAssignTo, &cboClass, &cboContractor})
        if (!Blank(c->Text())) a.CalFilterAssign = vb::Trim(c->Text());
    }
  }
  a.CalFilterWOType = !CalFiltersChecked(Check3) ? 0
                      : Option4.Value()          ? 1
                      : Option5.Value()          ? 2
                                                 : 0;
  if (!Blank(cboAssignTo.Text())) a.CalFilterAssignType = 1;
  if (!Blank(cboClass.Text())) a.CalFilterAssignType = 2;
  if (!Blank(cboContractor.Text())) a.CalFilterAssignType = 3;
  // Chooses the column in BuildCalFilterClause, whereas CalFilterAssignType chooses the drop-down
  // at the next opening. With an accepted contractor list all three texts are blank, which gives
  // 3, the contractor form.
  a.assignForm = !Blank(cboAssignTo.Text()) ? 1 : !Blank(cboClass.Text()) ? 2 : 3;
}

// Applies the panel in a fixed order: check, capture, build the clause, redraw, set the notice,
// close. A failed check returns before anything is captured, so the previous filter stays in force
// and the panel stays open for correction.
void CalFilterPanel::cmdSaveFilter_Click() {
  core::Program& p = P();
  frmCalSched& w = W();
  if (!ApplyChecksPass()) return;
  CaptureApplied();
  const bool showWOs = p.Get<core::QueueState>().ShowWOs;
  // Stored in the window before the redraw, so the view is drawn with the new clause in place.
  w.CalFilterClause = BuildCalFilterClause(applied, p.Get<CalFilterLists>(), showWOs);
  Step(p, [&] { w.picWait.SetVisible(true); });
  if (w.Option2.Value()) {
    w.DrawWorkOrderView();
  } else {
    w.DrawSummaryView();
  }
  Step(p, [&] { w.picWait.SetVisible(false); });
  const std::string clause = vb::Trim(w.CalFilterClause.sql);
  // A clause made of nothing but the work order type piece is no filter by the user, so the notice
  // is hidden. Both sides are trimmed and built with the same `showWOs`, otherwise they could
  // differ without any filter being set.
  const bool filtered = !clause.empty() && clause != vb::Trim(WorkOrderTypePiece(showWOs));
  Step(p, [&] { w.picFilterNotice.SetVisible(filtered); });
  cmdCloseFilters_Click();
}

// Ends the panel both for the Close button and after a successful apply, and changes no filter
// itself. It undoes the button states and the Escape assignment made by
// cmdShowFilterOptions_Click.
void CalFilterPanel::cmdCloseFilters_Click() {
  core::Program& p = P();
  frmCalSched& w = W();
  // The field chooser comes back only while Option2 is set, the view that DrawWorkOrderView draws;
  // the other buttons come back in both views.
  Step(p, [&] { w.cmdFieldChooser.SetEnabled(w.Option2.Value()); });
  for (ui::CommandButton* b : {&w.cmdSearch, &w.cmdShowFilterOptions, &w.cmdReport})
    Step(p, [&] { b->SetEnabled(true); });
  Step(p, [&] { w.picFilter.SetVisible(false); });
  Step(p, [&] { w.cmdCloseCalendar.SetCancel(true); });
}

// Unticks the boxes but neither redraws nor closes. Of the applied values only the work order type
// is reset here; the others last until the user applies the panel, and then an unticked box
// empties its value.
void CalFilterPanel::Command2_Click() {
  for (ui::CheckBox* c : {&chkFilterItem, &chkPrjFilter, &chkTaskTypeFilter, &chkRoutineFilter,
                          &chkTaskFilter, &chkWorkListFilter, &chkAssignmentFilter, &Check3})
    Step(P(), [&] { c->SetValue(ui::vbUnchecked); });
  applied.CalFilterWOType = 0;
}

// Returns a reference into the shared state, so assigning to the result changes the list the
// clause is built from. Any listing not named here falls through to the contractors, so a new
// listing needs its own line.
std::vector<std::string>& CalFilterPanel::ListOf(ui::ListBox& list) {
  CalFilterLists& l = P().Get<CalFilterLists>();
  if (&list == &lstTaskTypeList) return l.CalFilterTaskTypes;
  if (&list == &lstRoutineList) return l.CalFilterRouts;
  if (&list == &lstTaskList) return l.CalFilterTasks;
  return l.CalFilterContractors;
}

// The counterpart of ListOf; both must pair a listing with the same filter.
ui::ComboBox& CalFilterPanel::ComboOf(ui::ListBox& list) {
  if (&list == &lstTaskTypeList) return cboTaskType;
  if (&list == &lstRoutineList) return cboRoutineNumber;
  if (&list == &lstTaskList) return cboTaskNumber;
  return cboContractor;
}

// Tells the buttons under the listing which of the four they act on. Null means none is visible,
// and the callers then do nothing.
ui::ListBox* CalFilterPanel::VisibleList() {
  for (ui::ListBox* l : {&lstTaskTypeList, &lstRoutineList, &lstTaskList, &lstContractorList})
    if (l->Visible()) return l;
  return nullptr;
}

namespace {

// The value a listing row stands for.
std::string RowKey(const CalFilterPanel& panel, const ui::ListBox& list, const std::string& row) {
  // Routine and task rows carry a description after the number and are cut. Task type and
  // contractor rows are the value itself, and a name that contains " - " has to stay whole.
  const bool numbered = &list == &panel.lstRoutineList || &list == &panel.lstTaskList;
  return numbered ? ListingKey(row) : row;
}

}  // namespace

// Shows one listing with the rows of its shared list selected again. The rows are compared by
// RowKey, since the list keeps "10" where the row reads "10 - OIL CHANGE".
void CalFilterPanel::OpenListing(ui::ListBox& list) {
  core::Program& p = P();
  frmCalSched& w = W();
  const std::vector<std::string>& chosen = ListOf(list);
  // With an empty list the selections stay as they were left, except in the task type listing,
  // where they are all cleared.
  if (!chosen.empty() || &list == &lstTaskTypeList) {
    for (int i = 0; i < list.ListCount(); ++i) {
      bool marked = false;
      const std::string key = RowKey(*this, list, list.List(i));
      for (const std::string& c : chosen) marked = marked || c == key;
      Step(p, [&] { list.SetSelected(i, marked); });
    }
  }
  if (list.ListCount() > 0) Step(p, [&] { list.SetListIndex(0); });
  // Hides the other three, so that VisibleList finds exactly this one.
  for (ui::ListBox* l : {&lstTaskTypeList, &lstRoutineList, &lstTaskList, &lstContractorList})
    Step(p, [&] { l->SetVisible(l == &list); });
  Step(p, [&] { w.picLargeList.SetVisible(true); });
  // While the listing is open, Escape closes it and not the panel behind it.
  Step(p, [&] { cmdCloseMulti.SetCancel(true); });
  Step(p, [&] { list.SetFocus(); });
}

// Takes the selected rows over as the filter's list. Selecting "10 - OIL" and "20 - GREASE" stores
// 10 and 20 and disables the task drop-down; applying then records "MULTI" and filters with two
// placeholders.
void CalFilterPanel::Command4_Click() {
  core::Program& p = P();
  ui::ListBox* list = VisibleList();
  if (!list) return;
  std::vector<std::string> keys;
  for (int i = 0; i < list->ListCount(); ++i)
    if (list->Selected(i)) keys.push_back(RowKey(*this, *list, list->List(i)));
  ui::ComboBox& combo = ComboOf(*list);
  // Tested before the move, after which `keys` can no longer be relied on.
  const bool none = keys.empty();
  ListOf(*list) = std::move(keys);
  if (none) {
    // Accepting no row ends the multiple selection, and the user can again choose a single value.
    Step(p, [&] { combo.SetEnabled(true); });
  } else {
    // Disabled and blank together mark the list as the choice: ApplyChecksPass and CaptureApplied
    // look at the disabled state, GroupRow at the blank text.
    Step(p, [&] { combo.SetEnabled(false); });
    Step(p, [&] { combo.SetListIndex(0); });
  }
  Step(p, [&] { W().picLargeList.SetVisible(false); });
  // Escape goes back to the panel's Close button, which is the innermost one open again.
  Step(p, [&] { cmdCloseFilters.SetCancel(true); });
}

// Leaves the shared list and the drop-down untouched, so the choice accepted earlier stays in
// force whatever was marked in the meantime.
void CalFilterPanel::cmdCloseMulti_Click() {
  Step(P(), [&] { W().picLargeList.SetVisible(false); });
  Step(P(), [&] { cmdCloseFilters.SetCancel(true); });
}

// Selects or clears all rows of the open listing; the filter changes only when the user accepts
// them.
void CalFilterPanel::SelectAll(bool selected) {
  core::Program& p = P();
  ui::ListBox* list = VisibleList();
  if (!list) return;
  // Hidden so the rows do not repaint one by one. The pointer is fetched before this, because
  // VisibleList would not find the listing while it is hidden.
  Step(p, [&] { list->SetVisible(false); });
  for (int i = 0; i < list->ListCount(); ++i) Step(p, [&] { list->SetSelected(i, selected); });
  // Shown again before the focus is set, and needed so that Accept can find the listing.
  Step(p, [&] { list->SetVisible(true); });
  if (list->ListCount() > 0) Step(p, [&] { list->SetListIndex(0); });
  Step(p, [&] { list->SetFocus(); });
}

}  // namespace calendar
