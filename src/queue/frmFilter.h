// "Display Filter": the dialog that edits the queue's display filter
// (queue/filter_state.h), section by section: item, due-date range, only
// mine with its override, project, custom categories, work-order type, task
// type (one, or several through the multiple-selection listing) and
// priority. The main window's filter button opens it (OpenDisplayFilter);
// Save checks every section before it stores any, then refills the queue.
//
// The pop-up item "Reset All Filters" clears the state (ResetAllFilters).
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmFilter : public ui::Form {
 public:
  explicit frmFilter(core::Program& p);

  ui::PictureBox Picture3{this, "Picture3"};  // the title panel
  ui::Label lblTitle{this, "lblTitle"};
  ui::PictureBox Picture4{this, "Picture4"};  // the logo

  // Item.
  ui::PictureBox picItem{this, "picItem"};
  ui::CheckBox chkFilterItem{this, "chkFilterItem"};
  ui::OptionButton Option1{this, "Option1"};  // Equipment
  ui::OptionButton Option2{this, "Option2"};  // Inventory
  ui::OptionButton Option3{this, "Option3"};  // Contact
  ui::ComboBox cboEquipment{this, "cboEquipment"};
  ui::ComboBox cboInventory{this, "cboInventory"};
  ui::ComboBox cboContact{this, "cboContact"};
  ui::Label Label7{this, "Label7"};

  // Due-date range: the visible boxes in the host's date format, the hidden
  // companions Text3 and Text4 as "MM/DD/YYYY".
  ui::PictureBox picDue{this, "picDue"};
  ui::CheckBox chkFilterDate{this, "chkFilterDate"};
  ui::Label lblBetween{this, "lblBetween"};
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command29{this, "Command29"};
  ui::Label lblAnd{this, "lblAnd"};
  ui::TextBox Text2{this, "Text2"};
  ui::CommandButton Command3{this, "Command3"};
  ui::TextBox Text3{this, "Text3"};
  ui::TextBox Text4{this, "Text4"};

  // Only mine, and the assignment override.
  ui::PictureBox Picture5{this, "Picture5"};
  ui::CheckBox Check1{this, "Check1"};
  ui::CommandButton cmdOverClass{this, "cmdOverClass"};

  // Project.
  ui::PictureBox picProject{this, "picProject"};
  ui::CheckBox chkPrjFilter{this, "chkPrjFilter"};
  ui::ComboBox cboProject{this, "cboProject"};

  // Custom categories.
  ui::PictureBox picCategories{this, "picCategories"};
  ui::CheckBox Check2{this, "Check2"};
  ui::Label Label2{this, "Label2"}, Label3{this, "Label3"}, Label4{this, "Label4"},
      Label5{this, "Label5"};
  ui::ComboBox Combo1{this, "Combo1"}, Combo2{this, "Combo2"}, Combo3{this, "Combo3"},
      Combo4{this, "Combo4"};
  ui::Label Label6{this, "Label6"};

  // Work-order type.
  ui::PictureBox picWOType{this, "picWOType"};
  ui::CheckBox Check3{this, "Check3"};
  ui::OptionButton Option4{this, "Option4"};  // Work Requests
  ui::OptionButton Option5{this, "Option5"};  // Scheduled Tasks

  // Task type, and the multiple-selection listing.
  ui::PictureBox picTaskType{this, "picTaskType"};
  ui::CheckBox Check4{this, "Check4"};
  ui::ComboBox cboTaskType{this, "cboTaskType"};
  ui::CommandButton cmdTaskTypeMulti{this, "cmdTaskTypeMulti"};
  ui::PictureBox picLargeList{this, "picLargeList"};
  ui::Label lblLargeList{this, "lblLargeList"};
  ui::ListBox lstTaskTypeList{this, "lstTaskTypeList"};
  ui::CommandButton Command4{this, "Command4"};
  ui::CommandButton Command2{this, "Command2"};
  ui::CommandButton Command7{this, "Command7"};
  ui::CommandButton cmdCloseMulti{this, "cmdCloseMulti"};

  // Priority.
  ui::PictureBox picPriority{this, "picPriority"};
  ui::CheckBox chkPriorityFilter{this, "chkPriorityFilter"};
  ui::ComboBox cboPriority{this, "cboPriority"};

  ui::CommandButton cmdSaveFilter{this, "cmdSaveFilter"};
  ui::CommandButton Command1{this, "Command1"};
  ui::CommandButton cmdExitFilter{this, "cmdExitFilter"};

  void Form_Load();
  void chkFilterItem_Click();
  void chkFilterDate_Click();
  void Check1_Click();
  void Check3_Click();
  void Check4_Click();
  void Command29_Click();  // the start picker
  void Command3_Click();   // the end picker
  void cmdTaskTypeMulti_Click();
  void Command7_Click();
  void Command2_Click();
  void Command4_Click();
  void cmdCloseMulti_Click();
  void Command1_Click();
  void cmdOverClass_Click();
  void cmdSaveFilter_Click();
  void cmdExitFilter_Click();

  // Presets the controls from the filter state (the opening's steps 3-6).
  void Preset();

 private:
  void DesignSections();
  void DesignTaskTypes();
  void SelectAllTaskTypes(bool on);
  // The date picker of one end of the range; the other end takes the same
  // date while it is empty.
  void PickDate(ui::TextBox& shown, ui::TextBox& hidden, ui::TextBox& otherShown,
                ui::TextBox& otherHidden, const char* code);
  // Save's checks, in order; false after the first refusal's message.
  bool SaveChecks();
  void Store();
  void ShowOverridePicture();
  core::Program& p_;
};

namespace queue {

// Fills the dialog's lists from their tables (loading the dialog, hidden,
// when it is not loaded). PV243 when they cannot be read; the lists keep
// what was filled.
void LoadFilterLists(core::Program& p);

// The filter button cmdFilter: nothing while the busy bar shows; otherwise
// the lists, the dialog preset from the state, shown modally.
void OpenDisplayFilter(core::Program& p);

// "Reset All Filters": the state back to no filter (only-mine by the
// options), the quick buttons on "ALL", the queue refilled.
void ResetAllFilters(core::Program& p);

// After a change of the filter: the queue refilled and, when the detail
// pane shows, its first row current and shown in the pane.
void RefillFromFirstRow(core::Program& p);

}  // namespace queue
