// Who may approve and who has override access: the candidates and the
// listed accounts that the two administration windows show.
#pragma once

#include <string>
#include <vector>

namespace core {
class Program;
}

namespace approvals {

struct AccountLists {
  std::vector<std::string> candidates;  // employees as stored, not listed yet
  std::vector<std::string> listed;      // the table's names, trimmed
};

// The approvers (WOApprovers) and the regular accounts (of the current
// site) that are not among them. PV253.
AccountLists LoadApproverLists(core::Program& p);
// The accounts with override access (OverrideListing) and every account
// that is not read-only (of the current site) not among them. PV266.
AccountLists LoadOverrideLists(core::Program& p);

// The approval access window, filled and shown modally (the
// administration's "APPROVAL ACCESS").
void ShowApprovalAccess(core::Program& p);
// The task type filtering window, shown modally ("TASK TYPE FILTERING").
void ShowTaskTypeFiltering(core::Program& p);

}  // namespace approvals
