// The "Save Filter Group" dialog, shared by the calendar's filter panel
// (mode 0, rows of GPFilter) and the predictive analysis window (mode 1,
// rows of PredGPFilter). The calendar owns the dialog; the predictive
// window supplies its settings and refreshes its own group list through
// the hooks below, which predictive::Install sets.
#pragma once

#include <string>

#include "core/hooks.h"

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

}  // namespace calendar
