// The approvals subsystem's hooks: the work-order notices that the earlier
// subsystems send, the queued approval notices of generation, the e-mail
// window of one work order, automatic approval, the approval queue window,
// the pending-approval badge with its start-up balloon, and the preview.
#include "approvals/install.h"

#include "approvals/auto_approve.h"
#include "approvals/frmAppPreview.h"
#include "approvals/frmApprovals.h"
#include "approvals/frmAutoApprove.h"
#include "approvals/frmEMail.h"
#include "approvals/mail.h"
#include "approvals/notices.h"
#include "approvals/pending.h"
#include "core/approval_hooks.h"
#include "core/itemlinks.h"
#include "core/mail_hooks.h"
#include "core/main_command_hooks.h"
#include "core/program.h"
#include "core/startup.h"
#include "workorders/frmMax.h"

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
  h.resumeQueuedMail = [&p] { SendQueuedMail(p); };
  h.queueNoticeBatch = [&p](host::MailQueueBatch& b) { QueueNoticeBatch(p, b); };
  p.Get<core::MailHooks>().showEMail = [&p](const std::string& wo) { ShowEMail(p, wo); };

  // The approval queue window, automatic approval and the badge.
  h.applyAutoApproval = [&p] { ApplyAutoApproval(p); };
  h.approvalsVisible = [&p] { return p.Visible<frmApprovals>(); };
  h.bypassConfirmations = [&p] {
    frmApprovals* w = p.IfLoaded<frmApprovals>();
    return w && w->Check1.Value() == ui::vbChecked;
  };
  p.Get<core::MainCommandHooks>().showApprovals = [&p] { ShowApprovals(p); };
  p.Get<core::StartUpHooks>().updateApprovalCount = [&p] { UpdateApprovalCount(p); };
  p.Get<core::StartUpHooks>().checkPendingApprovals = [&p] { CheckPendingApprovals(p); };
  p.Get<core::MainCommandHooks>().showAppPreview = [&p] { ShowAppPreview(p); };
  core::ItemLinkHooks& links = p.Get<core::ItemLinkHooks>();
  // While shown and the zoom window is not, the order's item; a contact
  // only while the settings window (which answers its contractor) is not
  // shown.
  links.approvals = [&p](core::ItemKind kind) -> std::optional<std::string> {
    if (!p.Visible<frmApprovals>() || p.Visible<frmMax>()) return std::nullopt;
    if (kind == core::ItemKind::Contact && p.Visible<frmAutoApprove>()) return std::nullopt;
    return p.Form<frmApprovals>().Label10.Caption();
  };
  links.autoApprove = [&p](core::ItemKind kind) -> std::optional<std::string> {
    if (kind != core::ItemKind::Contact || !p.Visible<frmAutoApprove>()) return std::nullopt;
    return p.Form<frmAutoApprove>().Combo8.Text();
  };
}

}  // namespace approvals
