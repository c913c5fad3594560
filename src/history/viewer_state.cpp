// The selections by kind, and clearing them.
#include "history/viewer_state.h"

namespace history {

// Compares `kind` exactly, case included, against a table of member pointers, so "ROOTCAUSE" gives
// the address of `s.HistSelRootCause`. The result points into `s`: writes through it change the
// selection, and it lasts no longer than `s`.
Selection* SelectionOfKind(ViewerState& s, std::string_view kind) {
  struct Kind {
    const char* name;
    Selection ViewerState::*member;
  };
  // A selection added here also needs a place in ClearHistorySelections, whose list is separate.
  static constexpr Kind kKinds[] = {
      {"ITEM", &ViewerState::HistSelItem},
      {"TASKTYPE", &ViewerState::HistSelTaskType},
      {"PRIORITY", &ViewerState::HistSelPriority},
      {"PROJECT", &ViewerState::HistSelProject},
      {"TASKNUMBER", &ViewerState::HistSelTaskNum},
      {"ROUTINENUMBER", &ViewerState::HistSelRoutNum},
      {"ASSIGNEDTO", &ViewerState::HistSelAssignTo},
      {"CONTRACTOR", &ViewerState::HistSelContractor},
      {"COSTCENTER", &ViewerState::HistSelCostCenter},
      {"FAILUREMODE", &ViewerState::HistSelFailMode},
      {"ROOTCAUSE", &ViewerState::HistSelRootCause},
      {"CLOSEDBY", &ViewerState::HistSelClosedBy},
      {"REQUESTEDBY", &ViewerState::HistSelReqBy},
  };
  for (const Kind& k : kKinds)
    if (kind == k.name) return &(s.*k.member);
  // "ITEMTYPE" ends here because HistSelItemType is a single text, not a Selection.
  return nullptr;
}

// Leaves the view mode, picker kind, HistFilterOn and search offset as they are.
void ClearHistorySelections(ViewerState& s) {
  s.HistSelItemType.clear();
  for (Selection* sel : {&s.HistSelItem, &s.HistSelTaskType, &s.HistSelPriority, &s.HistSelProject,
                         &s.HistSelTaskNum, &s.HistSelRoutNum, &s.HistSelAssignTo,
                         &s.HistSelContractor, &s.HistSelCostCenter, &s.HistSelFailMode,
                         &s.HistSelRootCause, &s.HistSelClosedBy, &s.HistSelReqBy})
    sel->clear();
  s.HistSelDates.reset();
  // Reset with the type; left true, it would make the next load keep the emptied type.
  s.HistItemTypeByLink = false;
}

}  // namespace history
