// The calls into approvals and notifications (a later subsystem) that the
// earlier ones make: automatic approval, the queued approval notices, the
// work-order notices, and the state of the approval queue window.
// approvals::Install sets them; until then each call is skipped.
#pragma once

#include <string>
#include <vector>

#include "core/hooks.h"

namespace host {
class MailQueueBatch;
}
namespace jet {
class Database;
}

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
  // The notices of an order closed, skipped or deleted. Each reads the
  // order's row (WOC for the first two, OpenWO for the third) and mails the
  // accounts of its rule; it reports its own failures.
  Hook<void(const std::string& woNum)> notifyWOClosed{this, "ApprovalHooks::notifyWOClosed"};
  Hook<void(const std::string& woNum)> notifyWOSkipped{this, "ApprovalHooks::notifyWOSkipped"};
  Hook<void(const std::string& woNum)> notifyWODeleted{this, "ApprovalHooks::notifyWODeleted"};
  // The notice of an order marked finished in the queue (NotifyWOFinished).
  Hook<void(const std::string& woNum)> notifyWOFinished{this, "ApprovalHooks::notifyWOFinished"};
  // Whether the approval queue window frmApprovals shows.
  Hook<bool()> approvalsVisible{this, "ApprovalHooks::approvalsVisible"};
  // "Bypass Confirmations" (Check1 of frmApprovals) is ticked: the skip and
  // the delete show no success message.
  Hook<bool()> bypassConfirmations{this, "ApprovalHooks::bypassConfirmations"};
  // Starts sending the notices still queued for the mail relay (from an
  // earlier session too) and logs the ones it refused.
  Hook<void()> resumeQueuedMail{this, "ApprovalHooks::resumeQueuedMail"};
  // Queues the notices gathered in a batch together, logs the ones that
  // cannot be queued and starts sending.
  Hook<void(host::MailQueueBatch& batch)> queueNoticeBatch{this, "ApprovalHooks::queueNoticeBatch"};
};

// While `on`, the work-order notices go to the mail relay's queue, sent in
// the background, instead of being sent while the caller waits; a live
// generation run sets it, so that it ends when its orders are committed.
struct NoticeQueueing {
  bool on = false;
  // Which live run is under way (0: none): within one run the notices read
  // the rules' accounts and the recipients' addresses once.
  unsigned long run = 0;
  // While set (and `on`), the notices wait in it to be queued together, once
  // the orders they announce have committed (ApprovalHooks::queueNoticeBatch).
  host::MailQueueBatch* batch = nullptr;
  // While set (with `batch`), the new orders whose notices are gathered and
  // the connection that just committed them: the notices read the rows of
  // all of them at once, through that connection. `commit` tells one
  // commit's orders from the next.
  const std::vector<std::string>* orders = nullptr;
  jet::Database* ordersDb = nullptr;
  unsigned long commit = 0;
};

}  // namespace core
