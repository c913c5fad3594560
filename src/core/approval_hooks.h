// The calls into approvals and notifications (a later subsystem) that the
// earlier ones make: automatic approval, the queued approval notices, the
// notices of a new order, and whether the approval queue window shows.
// approvals::Install sets them; until then each call is skipped.
#pragma once

#include <string>

#include "core/hooks.h"

namespace core {

struct ApprovalHooks : HookGroup<ApprovalHooks> {
  // Approves the pending requests its rules allow (ApplyAutoApproval).
  Hook<void()> applyAutoApproval{this, "ApprovalHooks::applyAutoApproval"};
  // Sends the approval request of every order queued in RRNotify and empties
  // it (SendQueuedNotices).
  Hook<void()> sendQueuedNotices{this, "ApprovalHooks::sendQueuedNotices"};
  // The approval request of a new order to the accounts of 'NEEDSAPPROVAL'
  // (NotifyNeedsApproval).
  Hook<void(const std::string& woNum)> notifyNeedsApproval{this,
                                                           "ApprovalHooks::notifyNeedsApproval"};
  // The summary of a new order to the accounts of 'CREATED' (NotifyWOCreated).
  Hook<void(const std::string& woNum)> notifyWOCreated{this, "ApprovalHooks::notifyWOCreated"};
  // Whether the approval queue window frmApprovals shows.
  Hook<bool()> approvalsVisible{this, "ApprovalHooks::approvalsVisible"};
};

}  // namespace core
