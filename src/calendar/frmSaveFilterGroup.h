// "Save Filter Group": stores the calendar filter panel's settings as a row
// of GPFilter (mode "0") or the predictive window's as a row of
// PredGPFilter (mode "1") under a typed or chosen name, asking before it
// replaces a group of that name. The opener fills the name list and the
// current name; the dialog refreshes the opener's list after a save.
//
// Also here: the stored choice form of GPFilter, the one text in which a
// group keeps a single value or a list of values.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "calendar/save_filter_group.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

namespace calendar {

// One GPFilter row as the calendar's filter panel stands (all text; the
// name is added by the dialog).
struct CalFilterGroupRow {
  std::string itemCheck;
  std::string itemType;  // "0" equipment, "1" inventory, "2" contact; "" when off
  std::string itemSel;
  std::string projectCheck;
  std::string projectSel;
  std::string taskTypeCheck;
  std::string taskTypeSel;  // stored choice form
  std::string woTypeCheck;
  std::string woTypeSel;  // "0" work requests, "1" scheduled tasks
  std::string routineCheck;
  std::string routineSel;  // stored choice form
  std::string taskCheck;
  std::string taskSel;  // stored choice form
  std::string workListCheck;
  std::string workListSel;
  std::string assignmentCheck;
  std::string assignmentType;  // "1" employee, "2" class, "3" contractor
  std::string assignmentSel;   // contractors in the stored choice form
};

// Mode 0: what the calendar panel gives the dialog. `values` is read at the
// moment of saving; `saved` refreshes the panel's group list with the
// saved name.
struct CalFilterGroupTarget {
  std::function<CalFilterGroupRow()> values;
  std::function<void(const std::string& group)> saved;
};

// Mode 0: the calendar's filter panel opens the dialog modally with its
// group names and current group.
void ShowSaveCalFilterGroup(core::Program& p, const std::vector<std::string>& groupNames,
                            const std::string& currentGroup, CalFilterGroupTarget target);

// The stored choice form: a single value is the middle dot and the value; a
// list is its members as SQL literals ('O''NEIL','ACME, INC.') with every
// apostrophe written as "ù" and every comma as "ø".
std::string StoredSingleChoice(const std::string& value);
std::string StoredChoiceList(const std::vector<std::string>& members);

struct StoredChoice {
  bool single = false;            // a middle-dot value
  std::string value;              // the single value, trimmed
  std::vector<std::string> list;  // the members of a list
  bool Empty() const { return !single && list.empty(); }
};
// Reads either form back. A list is read by SQL literal rules, so lists
// written before members' apostrophes were doubled still load.
StoredChoice ReadStoredChoice(const std::string& stored);

}  // namespace calendar

class frmSaveFilterGroup : public ui::Form {
 public:
  explicit frmSaveFilterGroup(core::Program& p);

  ui::Label Label10{this, "Label10"};
  ui::ComboBox cboGroup{this, "cboGroup"};
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton Command3{this, "Command3"};
  ui::Label Label1{this, "Label1"};  // the mode, "0" or "1"

  // Mode 0's panel; unused in mode 1.
  calendar::CalFilterGroupTarget calendarTarget;

  void cboGroup_KeyPress(int& keyAscii);
  void cboGroup_Change();
  void cmdSave_Click();
  void Command3_Click();

 private:
  // True when a group of that name exists; false also after a reported
  // failure, with `failed` set.
  bool GroupExists(const std::string& table, const std::string& name, bool& failed);
  bool StoreCalendarGroup(const std::string& name);
  bool StorePredictiveGroup(const std::string& name);

  core::Program& p_;
  bool filtering_ = false;
};
