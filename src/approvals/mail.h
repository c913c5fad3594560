// The one way out for e-mail: SendMail of the e-mail add-in, in its short
// form (the notices, twenty arguments) and its long form (the e-mail window,
// twenty-five with the attachments), and the lookups that feed it: the
// workstation's name, an employee's address, a requester's address.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "host/mail_queue.h"

namespace core {
class Program;
}
namespace host {
class MailAddin;
}

namespace approvals {

// The pause that follows each notice recipient. Tests replace `sleep` to
// keep time on a clock of their own.
struct MailPause {
  std::function<void(std::chrono::milliseconds)> sleep;
};

// Lets window events run, waits `ms` and lets them run again.
void PauseAfterRecipient(core::Program& p, int ms = 300);

// The sender of the mail relay's queue, made from the profile on first use
// (unless set before) and stopped with the program after the message in
// hand.
struct QueuedMailSender {
  std::unique_ptr<host::MailSender> sender;
};
// Wakes the sender (making it when the profile has a relay queue) and logs
// each message the relay refused since the last call (PV412).
void SendQueuedMail(core::Program& p);

// Queues the notices gathered in `batch` together, logs each one that cannot
// be queued (PV412; the message box once unless quiet) and wakes the sender.
void QueueNoticeBatch(core::Program& p, host::MailQueueBatch& batch);

// The workstation's name, "" when it cannot be read.
std::string GetComputerNameText();

// The trimmed EMail of the employee of that name in q_udat.mdb, "" when
// there is none; retried and reported as PV338, "" after the report.
std::string GetAccountEMail(core::Program& p, const std::string& name);

// The address of a requester copy: a value holding "@" as it is; otherwise
// the address of the employee of that number, then of that name (the name
// wins when both are found); "" when neither. Nothing is reported.
std::string GetRequesterEMail(core::Program& p, const std::string& requester);

// A host folder as SendMail takes it: one trailing backslash, "\" when empty.
std::string MailFolderArg(const std::string& folder);

// One message: what varies between the callers of SendMail.
struct MailItem {
  std::string itemRef;  // argument 5
  std::string recipientName;
  std::string recipientAddr;
  std::string subject;
  std::string body;
  int bodyKind = 0;  // 0 the text itself, 1 the path of an HTML file
  std::array<std::string, 5> attachments{};
};

// Hands the message to the add-in and gives its answer: the short form
// carries no attachment arguments at all, the long form always five.
std::string SendShortMail(core::Program& p, host::MailAddin& addin, const MailItem& item);
std::string SendLongMail(core::Program& p, host::MailAddin& addin, const MailItem& item);

// The add-in's answer means the message went out (empty after trimming).
bool MailWentOut(const std::string& answer);

// "E-Mail was not sent successfully." with the answer, titled "Error".
void ShowNotSent(core::Program& p, const std::string& answer);

}  // namespace approvals
