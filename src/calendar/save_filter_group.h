// The "Save Filter Group" dialog, shared by the calendar's filter panel
// (mode 0, rows of GPFilter) and the predictive analysis window (mode 1,
// rows of PredGPFilter). The calendar owns the dialog; the predictive
// window supplies its settings and refreshes its own group list through
// the hooks below, which predictive::Install sets.
#pragma once

#include <string>
#include <vector>

#include "core/hooks.h"

namespace core {
class Program;
}

namespace calendar {

// The predictive window's settings as one PredGPFilter row would hold them
// (all text; the name is added by the dialog).
struct PredFilterGroupRow {
  std::string itemType;         // the item-type drop-down's trimmed text
  std::string itemCheck;        // "1" when every item is selected
  std::string items;            // each item followed by "\u00B7"
  std::string dateRangeCheck;   // "1" for "All", "0" for "Begin:"
  std::string beginOnDate;      // the trimmed begin date as typed
  std::string taskTypesCheck;   // "Select ALL Task Types"
  std::string taskTypes;        // each followed by "\u00B7"
  std::string prioritiesCheck;  // "Select ALL Priorities"
  std::string priorities;       // each followed by "\u00B7"
  std::string andOr;            // "A" for AND, "O" for OR
};

struct SaveFilterGroupHooks : core::HookGroup<SaveFilterGroupHooks> {
  // Mode 1: the open predictive window's settings at the moment of saving.
  core::Hook<PredFilterGroupRow()> predictiveValues{this, "SaveFilterGroupHooks::predictiveValues"};
  // Mode 1, after a save: LoadPredFilterGroups with the saved name.
  core::Hook<void(const std::string& group)> loadPredFilterGroups{
      this, "SaveFilterGroupHooks::loadPredFilterGroups"};
};

// Mode 1: the predictive window opens the dialog with its own group names
// and its current group preset; a save stores the row of predictiveValues()
// under the typed name and refreshes the window through loadPredFilterGroups.
void ShowSavePredFilterGroup(core::Program& p, const std::vector<std::string>& groupNames,
                             const std::string& currentGroup);

}  // namespace calendar
