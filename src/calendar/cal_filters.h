// The calendar's filter panel "FILTERS": its controls, the applied state,
// the multiple-selection listing, the clause the views append to their
// conditions, and the saved filter groups of the panel's group row.
#pragma once

#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

class frmCalSched;

namespace core {
class Program;
}

namespace calendar {

struct CalFilterGroupRow;

// The multiple selections in force, kept for the program's life (they
// outlive the calendar window's controls); empty: none.
struct CalFilterLists {
  std::vector<std::string> CalFilterRouts{};
  std::vector<std::string> CalFilterTasks{};
  std::vector<std::string> CalFilterTaskTypes{};
  std::vector<std::string> CalFilterContractors{};
};

// What the last apply captured; the window's life (cleared when it opens).
struct CalFilterApplied {
  std::string CalFilterItemType;  // "", "1" equipment, "2" inventory, "3" contact
  std::string CalFilterItemText;
  std::string CalFilterItem;  // compared with RoutItem
  std::string CalFilterProject;
  std::string CalFilterTaskType;  // "MULTI" while the list is in force
  std::string CalFilterRoutine;
  std::string CalFilterTask;
  std::string CalFilterWorkList;
  int CalFilterWOType = 0;  // 0 none, 1 work requests, 2 scheduled tasks
  std::string CalFilterAssign;
  int CalFilterAssignType = 0;  // 1 employee, 2 class, 3 contractor
  // Which form piece 8 takes: 1 employee, 2 class, 3 contractor.
  int assignForm = 0;
};

// The applied filter: the pieces in their fixed order, each value bound.
CalFilterClause BuildCalFilterClause(const CalFilterApplied& a, const CalFilterLists& lists,
                                     bool showWOs);

// The key of a routine or task row of the listing: the number before the
// first " - ".
std::string ListingKey(const std::string& row);

class CalFilterPanel {
 public:
  // `form` is the calendar window, which holds the panel.
  explicit CalFilterPanel(ui::Form& form);

 private:
  ui::Form* form_;  // first: the controls below belong to it

 public:
  ui::PictureBox picItemOptions{form_, "picItemOptions"};
  ui::CheckBox chkFilterItem{form_, "chkFilterItem"};
  ui::OptionButton optFilter1{form_, "optFilter1"}, optFilter2{form_, "optFilter2"}, optFilter3{form_, "optFilter3"};
  ui::ComboBox cboEquipment{form_, "cboEquipment"}, cboInventory{form_, "cboInventory"}, cboContact{form_, "cboContact"};
  ui::Label Label7{form_, "Label7"};
  ui::CheckBox chkPrjFilter{form_, "chkPrjFilter"};
  ui::ComboBox cboProject{form_, "cboProject"};
  ui::CheckBox chkTaskTypeFilter{form_, "chkTaskTypeFilter"};
  ui::ComboBox cboTaskType{form_, "cboTaskType"};
  ui::CommandButton cmdTaskTypeMulti{form_, "cmdTaskTypeMulti"};
  ui::CheckBox chkRoutineFilter{form_, "chkRoutineFilter"};
  ui::ComboBox cboRoutineNumber{form_, "cboRoutineNumber"};
  ui::CommandButton cmdRoutineMulti{form_, "cmdRoutineMulti"};
  ui::CheckBox chkTaskFilter{form_, "chkTaskFilter"};
  ui::ComboBox cboTaskNumber{form_, "cboTaskNumber"};
  ui::CommandButton cmdTaskMulti{form_, "cmdTaskMulti"};
  ui::CheckBox chkWorkListFilter{form_, "chkWorkListFilter"};
  ui::ComboBox cboWorkList{form_, "cboWorkList"};
  ui::CheckBox chkAssignmentFilter{form_, "chkAssignmentFilter"};
  ui::Label lblAssignTo{form_, "lblAssignTo"}, lblClass{form_, "lblClass"}, lblContractor{form_, "lblContractor"};
  ui::ComboBox cboAssignTo{form_, "cboAssignTo"}, cboClass{form_, "cboClass"}, cboContractor{form_, "cboContractor"};
  ui::CommandButton cmdContractorMulti{form_, "cmdContractorMulti"};
  ui::PictureBox picWOType{form_, "picWOType"};
  ui::CheckBox Check3{form_, "Check3"};
  ui::OptionButton Option4{form_, "Option4"}, Option5{form_, "Option5"};
  ui::Label lblGroup{form_, "lblGroup"};
  ui::ComboBox cboGroup{form_, "cboGroup"};
  ui::CommandButton Command8{form_, "Command8"};   // save the panel as a group
  ui::CommandButton Command10{form_, "Command10"};  // delete the group
  ui::CommandButton cmdSaveFilter{form_, "cmdSaveFilter"};
  ui::CommandButton cmdCloseFilters{form_, "cmdCloseFilters"};
  ui::CommandButton Command2{form_, "Command2"};  // clear
  // MULTIPLE SELECTION LISTING, in the window's picLargeList.
  ui::Label lblLargeList{form_, "lblLargeList"};
  ui::ListBox lstTaskTypeList{form_, "lstTaskTypeList"}, lstRoutineList{form_, "lstRoutineList"}, lstTaskList{form_, "lstTaskList"}, lstContractorList{form_, "lstContractorList"};
  ui::CommandButton Command7{form_, "Command7"};  // select all
  ui::CommandButton Command3{form_, "Command3"};  // clear all
  ui::CommandButton Command4{form_, "Command4"};  // accept
  ui::CommandButton cmdCloseMulti{form_, "cmdCloseMulti"};

  CalFilterApplied applied;

  // --- Handlers ---
  void cmdShowFilterOptions_Click();
  void cmdSaveFilter_Click();
  void cmdCloseFilters_Click();
  void Command2_Click();
  void OpenListing(ui::ListBox& list);
  void Command4_Click();
  void cmdCloseMulti_Click();
  void SelectAll(bool selected);
  bool LoadCalFilterLists();
  // Group row (cal_filter_groups.cpp).
  void LoadCalFilterGroups(const std::string& group);
  void cboGroup_Click();
  void Command8_Click();
  void Command10_Click();
  CalFilterGroupRow GroupRow();

  ui::ListBox* VisibleList();
  // The drop-down of the chosen item option.
  ui::ComboBox& ItemCombo();

 private:
  frmCalSched& W();
  core::Program& P();
  void Design();
  void Bind();
  void CheckReactions();
  void AssignmentReactions();
  bool ApplyChecksPass();
  void CaptureApplied();
  std::vector<std::string>& ListOf(ui::ListBox& list);
  ui::ComboBox& ComboOf(ui::ListBox& list);

  bool blanking_ = false;  // one assignment drop-down blanks the others
};

}  // namespace calendar
