// The queue's display filter: the values the display filter dialog, its
// reset and the quick buttons write, and the queue fill reads (so does the
// work-order breakdown chart). They live for one run of the program and
// start empty or 0, which means "no filter".
//
// Two of the filter's values are kept where the settings load writes them:
// only-mine is core::Settings::FilterMine, and the queue switch
// (core::QueueState::ShowWOs) is not a filter at all.
#pragma once

#include <string>
#include <vector>

namespace core {
class Program;
}

namespace queue {

// " (ALL CONTRACTORS)": the override's contractor entry for every contracted
// order.
inline constexpr const char* kAllContractors = " (ALL CONTRACTORS)";

// p.Get<queue::FilterState>().
struct FilterState {
  // The assignment override of frmSelClasses, which replaces the user's own
  // assignment in the only-mine filter.
  bool FilterOverOn = false;
  std::string FilterAssignTo;     // one user (capitals, trimmed), or ""
  std::string FilterContractors;  // one contractor, kAllContractors, or ""
  std::vector<std::string> FilterClasses;
  // Item: "1" equipment, "2" inventory, "3" contact; "" no item filter.
  std::string FilterItemType;
  std::string FilterItem;
  int FilterProjOn = 0;
  std::string FilterProject;
  int FilterTaskTypeOn = 0;
  std::string FilterTaskType;  // one type; "" when several are chosen
  std::vector<std::string> FilterTaskTypes;
  int FilterPriorityOn = 0;
  std::string FilterPriority;
  // Due-date range, "MM/DD/YYYY" texts; FilterDueOn presets the dialog, the
  // fill tests FilterDueFrom alone.
  int FilterDueOn = 0;
  std::string FilterDueFrom;
  std::string FilterDueTo;
  int FilterCatOn = 0;
  std::string FilterCat1, FilterCat2, FilterCat3, FilterCat4;
  int FilterWOType = 0;  // 0 all, 1 work requests, 2 orders from routines
};

// Whether any filter is in force, as the filter button shows it (the work
// list and the queue switch do not count).
bool FilterOn(core::Program& p);

}  // namespace queue
