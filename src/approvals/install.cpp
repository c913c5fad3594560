// The approvals subsystem's hooks: the work-order notices that the earlier
// subsystems send, the queued approval notices of generation, and the
// e-mail window of one work order.
#include "approvals/install.h"

#include "approvals/frmEMail.h"
#include "approvals/notices.h"
#include "core/approval_hooks.h"
#include "core/mail_hooks.h"
#include "core/program.h"

namespace approvals {

void Install(core::Program& p) {
  core::ApprovalHooks& h = p.Get<core::ApprovalHooks>();
  h.sendQueuedNotices = [&p] { SendQueuedNotices(p); };
  h.notifyNeedsApproval = [&p](const std::string& wo) { NotifyNeedsApproval(p, wo); };
  h.notifyWOCreated = [&p](const std::string& wo) { NotifyWOCreated(p, wo); };
  h.notifyWOClosed = [&p](const std::string& wo) { NotifyWOClosed(p, wo); };
  h.notifyWOSkipped = [&p](const std::string& wo) { NotifyWOSkipped(p, wo); };
  h.notifyWODeleted = [&p](const std::string& wo) { NotifyWODeleted(p, wo); };
  h.notifyWOFinished = [&p](const std::string& wo) { NotifyWOFinished(p, wo); };
  p.Get<core::MailHooks>().showEMail = [&p](const std::string& wo) { ShowEMail(p, wo); };
}

}  // namespace approvals
