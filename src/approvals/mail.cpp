// The hand-off to the e-mail add-in and its lookups.
#include "approvals/mail.h"

#include <thread>

#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "host/addins.h"
#include "host/system.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace approvals {

namespace {

// The arguments every message shares (1 to 4, 6 to 11, 14 to 17).
struct Sender {
  // All eight are strings and SenderOf fills them by position, so a new or moved field must change
  // there too; a swap would still compile.
  std::string tag, folderA, folderB, account, name, address, workstation, site;
};

// The workstation's name as the messages of one live generation run give
// it: asked of the system once per run.
struct RunWorkstation {
  // 0 matches no live run, because WorkstationOf answers before the comparison when the run is 0,
  // so the first real run always reads the name.
  unsigned long run = 0;
  std::string name;
};

std::string WorkstationOf(core::Program& p) {
  const core::NoticeQueueing& q = p.Get<core::NoticeQueueing>();
  if (!q.on || q.run == 0) return GetComputerNameText();
  RunWorkstation& w = p.Get<RunWorkstation>();
  if (w.run != q.run) {
    // A failed read gives "", and that too is kept until the run number changes.
    w.name = GetComputerNameText();
    w.run = q.run;
  }
  return w.name;
}

Sender SenderOf(core::Program& p) {
  return {p.Profile().constants.accessTag,
          MailFolderArg(p.Paths.HostFolder3),
          MailFolderArg(p.Paths.HostFolder4),
          p.UserInfo.AcctID,
          p.UserInfo.FullName,
          p.UserInfo.EMailAddr,
          WorkstationOf(p),
          p.Flags.CurSiteName};
}

// Arguments 4 and 11 of SendMail, the same in both forms.
constexpr const char* kCaller = "PALVERON";
constexpr const char* kClass = "NORMAL";

}  // namespace

// The wait blocks the calling thread, so window events run only before and after it, not during
// it.
void PauseAfterRecipient(core::Program& p, int ms) {
  p.Driver().DoEvents();
  const auto wait = std::chrono::milliseconds(ms);
  if (const MailPause& pause = p.Get<MailPause>(); pause.sleep) {
    pause.sleep(wait);
  } else {
    std::this_thread::sleep_for(wait);
  }
  p.Driver().DoEvents();
}

void SendQueuedMail(core::Program& p) {
  std::unique_ptr<host::MailSender>& s = p.Get<QueuedMailSender>().sender;
  if (!s) {
    const host::MailSettings& settings = p.Profile().mail;
    // Without a queue folder nothing is kept, so the next call looks at the profile again; a
    // sender set beforehand skips this test.
    if (host::MailQueueFolder(settings).empty()) return;
    // The same 300 ms as the default of PauseAfterRecipient, which paces the messages that are not
    // queued.
    s = std::make_unique<host::MailSender>(settings, std::chrono::milliseconds(300));
  }
  s->Wake();
  // Refusals are collected right after the wake, so one that comes later is logged by a later
  // call.
  for (const host::MailSender::Refusal& r : s->TakeRefusals()) {
    core::WriteHostLog(p, "ERROR: PV412 : Send Failed - " + r.subject + " - " + r.recipientName +
                              " - " + vb::Trim(r.reason));
  }
}

void QueueNoticeBatch(core::Program& p, host::MailQueueBatch& batch) {
  const std::vector<host::MailRefusal> refused = batch.Write();
  for (const host::MailRefusal& r : refused) {
    core::WriteHostLog(p, "ERROR: PV412 : Send Failed - " + r.subject + " - " + r.recipientName +
                              " - " + vb::Trim(r.reason));
  }
  // The log already holds every refusal; the box shows the first reason only, so a batch of ten
  // refusals asks for one click.
  if (!refused.empty() && !p.Get<core::Settings>().QuietMode)
    core::Guard(p, [&] { ShowNotSent(p, refused.front().reason); });
  // Runs after refusals as well, since other notices of the batch may have been queued.
  SendQueuedMail(p);
}

std::string GetComputerNameText() {
  try {
    return host::ComputerName();
  } catch (...) {
    return {};
  }
}

std::string GetAccountEMail(core::Program& p, const std::string& name) {
  static constexpr core::Failure kFail{"PV338", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  std::string address;
  core::Retry(p, kFail, [&] {
    // The block can run more than once, so each attempt starts without the address of an earlier
    // one.
    address.clear();
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = db.OpenRecordset("Select EMail from EMPS where EmpName = ?", {name});
    if (!rs.Eof()) address = vb::Trim(core::FieldText(rs.Value(0)));
  });
  return address;
}

std::string GetRequesterEMail(core::Program& p, const std::string& requester) {
  // Returned untrimmed and before the database is opened.
  if (requester.find('@') != std::string::npos) return requester;
  std::string address;
  jet::Database db;
  core::Guard(p, [&] { db = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb); });
  if (!db.IsOpen()) return {};
  core::Guard(p, [&] {
    jet::Recordset rs = db.OpenRecordset("SELECT eMail from EMPS where EmpNo = ?", {requester});
    if (!rs.Eof()) address = vb::Trim(core::FieldText(rs.Value(0)));
  });
  // Runs even when the number matched. A row found by name replaces the address, also with a blank
  // one; no row leaves the number's address standing.
  core::Guard(p, [&] {
    jet::Recordset rs = db.OpenRecordset("SELECT eMail from EMPS where EmpName = ?", {requester});
    if (!rs.Eof()) address = vb::Trim(core::FieldText(rs.Value(0)));
  });
  return address;
}

std::string MailFolderArg(const std::string& folder) {
  // The empty test must come first, as back() is undefined on an empty string. "C:\Mail" becomes
  // "C:\Mail\", and "C:\Mail\" stays as it is.
  if (!folder.empty() && folder.back() == '\\') return folder;
  return folder + "\\";
}

std::string SendShortMail(core::Program& p, host::MailAddin& addin, const MailItem& m) {
  const Sender s = SenderOf(p);
  // The sender's address goes in three times, as arguments 8, 14 and 15; 16 and 17 stay empty.
  return addin.SendMail(s.tag, s.folderA, s.folderB, kCaller, m.itemRef, s.account, s.name,
                        s.address, s.workstation, s.site, kClass, m.recipientName, m.recipientAddr,
                        s.address, s.address, "", "", m.subject, m.body, m.bodyKind);
}

std::string SendLongMail(core::Program& p, host::MailAddin& addin, const MailItem& m) {
  const Sender s = SenderOf(p);
  const auto& a = m.attachments;
  // Arguments 1 to 20 match SendShortMail and must change together with it; unused attachments go
  // as "" in 21 to 25.
  return addin.SendMail(s.tag, s.folderA, s.folderB, kCaller, m.itemRef, s.account, s.name,
                        s.address, s.workstation, s.site, kClass, m.recipientName, m.recipientAddr,
                        s.address, s.address, "", "", m.subject, m.body, m.bodyKind, a[0], a[1],
                        a[2], a[3], a[4]);
}

bool MailWentOut(const std::string& answer) {
  return vb::Trim(answer).empty();
}

// Quiet mode is not tested here: QueueNoticeBatch and the notices test it before they call.
void ShowNotSent(core::Program& p, const std::string& answer) {
  p.Driver().MsgBox("E-Mail was not sent successfully.\r\n(" + answer + ")",
                    ui::vbOKOnly | ui::vbCritical, "Error");
}

}  // namespace approvals
