// The selections by kind, and clearing them.
#include "history/hist_state.h"

namespace history {

Selection* SelectionOfKind(HistoryState& s, std::string_view kind) {
  struct Kind {
    const char* name;
    Selection HistoryState::*member;
  };
  static constexpr Kind kKinds[] = {
      {"ITEM", &HistoryState::HistSelItem},
      {"TASKTYPE", &HistoryState::HistSelTaskType},
      {"PRIORITY", &HistoryState::HistSelPriority},
      {"PROJECT", &HistoryState::HistSelProject},
      {"TASKNUMBER", &HistoryState::HistSelTaskNum},
      {"ROUTINENUMBER", &HistoryState::HistSelRoutNum},
      {"ASSIGNEDTO", &HistoryState::HistSelAssignTo},
      {"CONTRACTOR", &HistoryState::HistSelContractor},
      {"COSTCENTER", &HistoryState::HistSelCostCenter},
      {"FAILUREMODE", &HistoryState::HistSelFailMode},
      {"ROOTCAUSE", &HistoryState::HistSelRootCause},
      {"CLOSEDBY", &HistoryState::HistSelClosedBy},
      {"REQUESTEDBY", &HistoryState::HistSelReqBy},
  };
  for (const Kind& k : kKinds)
    if (kind == k.name) return &(s.*k.member);
  return nullptr;
}

void ClearHistorySelections(HistoryState& s) {
  s.HistSelItemType.clear();
  for (Selection* sel : {&s.HistSelItem, &s.HistSelTaskType, &s.HistSelPriority, &s.HistSelProject,
                         &s.HistSelTaskNum, &s.HistSelRoutNum, &s.HistSelAssignTo,
                         &s.HistSelContractor, &s.HistSelCostCenter, &s.HistSelFailMode,
                         &s.HistSelRootCause, &s.HistSelClosedBy, &s.HistSelReqBy})
    sel->clear();
  s.HistSelDates.reset();
  s.HistItemTypeByLink = false;
}

}  // namespace history
