// Notices through the e-mail add-in stand-in itself: to a loopback SMTP
// relay (a failed attempt, a refused recipient) and into the demo site's
// outbox.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include "approvals/mail.h"
#include "approvals_site.h"
#include "core/approval_hooks.h"
#include "host/mail_addin.h"
#include "host/mail_queue.h"
#include "support/smtp_server.h"

namespace {

using approvals_test::ApprovalsSite;
using approvals_test::kClosedOrder;
using approvals_test::Strings;
using testing_support::SmtpServer;
namespace fs = std::filesystem;

// The stand-in that raises once, at its second message, before handing it
// on: an add-in that fails in the middle of a notice.
class FailingOnce : public host::MailStandIn {
 public:
  FailingOnce(std::shared_ptr<const host::HostProfile> profile, std::shared_ptr<int> calls)
      : MailStandIn(std::move(profile)), calls_(std::move(calls)) {}
  using MailStandIn::SendMail;
  std::string SendMail(const std::string& a1, const std::string& a2, const std::string& a3,
                       const std::string& a4, const std::string& a5, const std::string& a6,
                       const std::string& a7, const std::string& a8, const std::string& a9,
                       const std::string& a10, const std::string& a11, const std::string& a12,
                       const std::string& a13, const std::string& a14, const std::string& a15,
                       const std::string& a16, const std::string& a17, const std::string& a18,
                       const std::string& a19, int kind) override {
    if (++*calls_ == 2) throw std::runtime_error("the add-in stopped");
    return MailStandIn::SendMail(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15,
                                 a16, a17, a18, a19, kind);
  }

 private:
  std::shared_ptr<int> calls_;
};

// A message's text with quoted-printable soft line breaks taken out.
std::string Unfolded(std::string data) {
  for (size_t at; (at = data.find("=\r\n")) != std::string::npos;) data.erase(at, 3);
  return data;
}

TEST(ApprovalsDelivery, ClosedNoticeThroughTheRelayMailsEachRecipientOnce) {
  SmtpServer::Options options;
  options.rejectRecipient = "oneil@plant.example";
  SmtpServer server(options);
  ApprovalsSite f;
  auto profile = std::make_shared<host::HostProfile>(f.site.profile());
  profile->mail.relayHost = "127.0.0.1";
  profile->mail.relayPort = server.port();
  profile->mail.tls = host::MailTls::None;
  auto calls = std::make_shared<int>(0);
  f.p().Automation().Register(host::kMailProgId, [profile, calls] {
    return std::make_unique<FailingOnce>(profile, calls);
  });
  f.Rule("CLOSURE", {"BOB FIXER", "O'NEIL"});
  f.settings().NotifyOrgClose = true;
  f.driver.ExpectMsgBox("E-Mail was not sent successfully.");

  f.p().Get<core::ApprovalHooks>().notifyWOClosed(kClosedOrder);

  const std::vector<SmtpServer::Message> got = server.messages();
  Strings to;
  for (const SmtpServer::Message& m : got) {
    to.insert(to.end(), m.recipients.begin(), m.recipients.end());
    const std::string data = Unfolded(m.data);
    EXPECT_NE(data.find("Subject: Work Order #900002 has been closed."), std::string::npos);
    EXPECT_NE(data.find("Task Description:<br><b>&lt;b&gt;A&amp;B&lt;/b&gt;</b>"),
              std::string::npos)
        << data;
  }
  // Bob before the failed attempt, the requester after the refusal.
  EXPECT_EQ(to, (Strings{"bob@plant.example", "rita.direct@plant.example"}));
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
  const std::string log = f.site.HostLogText();
  const size_t line =
      log.find("ERROR: PV412 : Send Failed - Work Order #900002 has been closed. - O'NEIL");
  EXPECT_NE(line, std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR", line + 1), std::string::npos) << log;
}

// A site whose notices go to a local SMTP sink through the program's
// queued sender, which Start makes (again) as a program with this profile
// does.
struct QueuedMailSite {
  QueuedMailSite() : profile(std::make_shared<host::HostProfile>(f.site.profile())) {
    profile->mail.relayHost = "127.0.0.1";
    profile->mail.relayPort = server.port();
    profile->mail.tls = host::MailTls::None;
    profile->mail.outboxFolder = (f.site.root() / "outbox").string();
    auto shared = profile;
    f.p().Automation().Register(host::kMailProgId,
                                [shared] { return std::make_unique<host::MailStandIn>(shared); });
  }
  void Start() {
    sender = std::make_unique<host::MailSender>(profile->mail, std::chrono::milliseconds(300));
  }
  // How many messages the relay took for each recipient.
  std::map<std::string, int> MessagesPerRecipient() {
    std::map<std::string, int> to;
    for (const SmtpServer::Message& m : server.messages())
      for (const std::string& r : m.recipients) ++to[r];
    return to;
  }

  SmtpServer server;
  ApprovalsSite f;
  std::shared_ptr<host::HostProfile> profile;
  std::unique_ptr<host::MailSender>& sender = f.p().Get<approvals::QueuedMailSender>().sender;
};

// Notices queued while a generation run lasts: the run waits for no relay,
// and each message reaches the relay once, also when the program's sender
// stops part-way and the next one takes the queue over.
TEST(ApprovalsDelivery, QueuedNoticesReachTheRelayOnceAcrossARestart) {
  QueuedMailSite q;
  SmtpServer& server = q.server;
  ApprovalsSite& f = q.f;
  std::unique_ptr<host::MailSender>& sender = q.sender;
  const auto start = [&] { q.Start(); };
  start();
  f.Rule("CLOSURE", {"BOB FIXER", "O'NEIL"});
  f.settings().NotifyOrgClose = true;
  f.p().Get<core::NoticeQueueing>().on = true;

  for (int i = 0; i < 3; ++i) f.p().Get<core::ApprovalHooks>().notifyWOClosed(kClosedOrder);
  EXPECT_EQ(f.pausedMs, 0);

  // The sender goes with the first message delivered; the others wait on disk.
  for (int wait = 0; wait < 2000 && server.messages().empty(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  sender.reset();
  const size_t before = server.messages().size();
  EXPECT_GE(before, 1u);
  EXPECT_LT(before, 9u);

  start();
  f.p().Get<core::ApprovalHooks>().resumeQueuedMail();
  EXPECT_TRUE(sender->WaitEmpty(std::chrono::seconds(30)));
  EXPECT_EQ(
      q.MessagesPerRecipient(),
      (std::map<std::string, int>{
          {"bob@plant.example", 3}, {"oneil@plant.example", 3}, {"rita.direct@plant.example", 3}}));
  EXPECT_FALSE(fs::exists(f.site.root() / "outbox" / "queue" / "refused"));
}

// The notices of one generation commit are gathered and queued as one
// file; a sender stopped part-way through it leaves the rest to the next
// one, and each message reaches the relay once.
TEST(ApprovalsDelivery, NoticesQueuedTogetherReachTheRelayOnceAcrossARestart) {
  QueuedMailSite q;
  SmtpServer& server = q.server;
  ApprovalsSite& f = q.f;
  std::unique_ptr<host::MailSender>& sender = q.sender;
  const auto start = [&] { q.Start(); };
  start();
  f.Rule("CLOSURE", {"BOB FIXER", "O'NEIL"});
  f.settings().NotifyOrgClose = true;
  host::MailQueueBatch batch;
  core::NoticeQueueing& queueing = f.p().Get<core::NoticeQueueing>();
  queueing.on = true;
  queueing.batch = &batch;

  for (int i = 0; i < 3; ++i) f.p().Get<core::ApprovalHooks>().notifyWOClosed(kClosedOrder);
  queueing.batch = nullptr;
  // Nothing is queued before the batch is.
  const fs::path queue = f.site.root() / "outbox" / "queue";
  EXPECT_EQ(host::QueuedMailCount(queue), 0u);
  f.p().Get<core::ApprovalHooks>().queueNoticeBatch(batch);
  EXPECT_EQ(f.pausedMs, 0);
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(queue))
    files += e.path().filename().c_str()[0] != '.';
  EXPECT_EQ(files, 1u);

  for (int wait = 0; wait < 4000 && server.messages().size() < 2; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  sender.reset();
  const size_t before = server.messages().size();
  EXPECT_GE(before, 2u);
  EXPECT_LT(before, 9u);
  EXPECT_EQ(host::QueuedMailCount(queue), 9u - before);

  start();
  f.p().Get<core::ApprovalHooks>().resumeQueuedMail();
  EXPECT_TRUE(sender->WaitEmpty(std::chrono::seconds(30)));
  EXPECT_EQ(
      q.MessagesPerRecipient(),
      (std::map<std::string, int>{
          {"bob@plant.example", 3}, {"oneil@plant.example", 3}, {"rita.direct@plant.example", 3}}));
  EXPECT_EQ(host::QueuedMailCount(queue), 0u);
  EXPECT_FALSE(fs::exists(queue / "refused"));
}

TEST(ApprovalsDelivery, TheDemoSitesCreatedNoticeReachesTheOutboxEscaped) {
  test::DemoProgramFixture f;
  f.p().MailCLOC = "/mail";
  f.p().Get<approvals::MailPause>().sleep = [](std::chrono::milliseconds) {};
  Add(f.site, test::OpenWO{.WONum = "900010",
                           .RoutType = "EQUIPMENT",
                           .TaskDesc = "Leak <under> sink & drain",
                           .ReqBy = "R-1"});
  f.p().Get<core::ApprovalHooks>().notifyWOCreated("900010");
  std::vector<std::string> messages;
  for (const auto& e : std::filesystem::directory_iterator(f.site.root() / "outbox"))
    if (e.path().extension() == ".eml") messages.push_back(test::ReadFile(e.path()));
  ASSERT_EQ(messages.size(), 1u);
  const std::string data = Unfolded(messages[0]);
  EXPECT_NE(data.find("Subject: Work Order #900010 has been created."), std::string::npos);
  EXPECT_NE(data.find("Leak &lt;under&gt; sink &amp; drain"), std::string::npos) << data;
}

}  // namespace
