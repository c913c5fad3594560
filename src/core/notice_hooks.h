// What the approvals and notifications subsystem answers for the subsystems
// before it: the notices sent when a work request is saved and when a work
// order is closed, skipped or deleted, and the approvals window's state that the skip and the
// delete read. The approvals subsystem's Install sets them; unset, no notice goes out and the
// window counts as closed.
#pragma once

#include <string>

#include "core/hooks.h"

namespace core {

struct NoticeHooks : HookGroup<NoticeHooks> {
  // Each reads the order's row (WOC for the first two, OpenWO for the
  // third) and mails the accounts of its rule; it reports its own failures.
  Hook<void(const std::string& woNum)> notifyWOClosed{this, "NoticeHooks::notifyWOClosed"};
  Hook<void(const std::string& woNum)> notifyWOSkipped{this, "NoticeHooks::notifyWOSkipped"};
  Hook<void(const std::string& woNum)> notifyWODeleted{this, "NoticeHooks::notifyWODeleted"};
  // A saved work request, read from OpenWO: to the accounts of the rule
  // 'NEEDSAPPROVAL' while requests need approval (PV339), and to those of
  // 'CREATED' for every request (PV368).
  Hook<void(const std::string& woNum)> notifyNeedsApproval{this,
                                                           "NoticeHooks::notifyNeedsApproval"};
  Hook<void(const std::string& woNum)> notifyWOCreated{this, "NoticeHooks::notifyWOCreated"};
};

struct ApprovalsWindowHooks : HookGroup<ApprovalsWindowHooks> {
  // "Bypass Confirmations" (Check1 of frmApprovals) is ticked: the skip and
  // the delete show no success message.
  Hook<bool()> bypassConfirmations{this, "ApprovalsWindowHooks::bypassConfirmations"};
  // frmApprovals is visible: the delete leaves the focus where it is.
  Hook<bool()> visible{this, "ApprovalsWindowHooks::visible"};
};

}  // namespace core
