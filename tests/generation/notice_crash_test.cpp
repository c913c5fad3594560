// The notices of a generation run killed at every point of its file work
// (each write, truncation and deletion of the databases, each step of the
// mail queue's held files): after the next run every order's approval
// request and creation notice reach a local SMTP relay exactly once, and
// nothing is left waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "approvals/mail.h"
#include "host/mail_queue.h"
#include "jet/database.h"
#include "support/gen_site.h"
#include "support/kill_every_point.h"
#include "support/smtp_server.h"

namespace {

namespace fs = std::filesystem;
using test::Add;
using test::Rows;
using testing_support::SmtpServer;
using Strings = std::vector<std::string>;

struct NoticeRelay {
  SmtpServer server;
};

test::SiteOptions SiteWithRelay(int port) {
  test::SiteOptions o;
  o.relayPort = port;
  return o;
}

// Two routines due once each, so that a run commits twice; the approval
// request goes to one account and the creation notice to two. The program
// only queues its messages (its sender is one that sends nothing): the test
// hands the queue to the relay itself once the next run is over. Commits
// wait until the files are on disk, as the program's always do.
struct NoticeCrashSite : NoticeRelay, test::GenSite {
  NoticeCrashSite() : GenSite(SiteWithRelay(server.port())) {
    jet::CloseAllCached();
    jet::SetDurableWrites(true);
    p().MailCLOC = "/mail";
    SetKey("NOTIFYBYPWO", "0");
    using test::EMPS;
    Add(site, EMPS{.EmpNo = "T-1", .EmpName = "BOB FIXER", .EMail = "bob@plant.example"});
    Add(site, EMPS{.EmpNo = "T-2", .EmpName = "ANN PLANNER", .EMail = "ann@plant.example"});
    Add(site, test::NotifyRules{.Account = "BOB FIXER", .Rule = "NEEDSAPPROVAL"});
    Add(site, test::NotifyRules{.Account = "BOB FIXER", .Rule = "CREATED"});
    Add(site, test::NotifyRules{.Account = "ANN PLANNER", .Rule = "CREATED"});
    Task("000001", "1", "30");
    for (const char* r : {"10", "11"}) Routine(r, "000001", "02/12/2025");
    p().Get<approvals::QueuedMailSender>().sender =
        std::make_unique<host::MailSender>(host::MailSettings{}, std::chrono::milliseconds(0));
    jet::CloseAllCached();
  }
  ~NoticeCrashSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(false);
  }
  std::vector<fs::path> Files() const { return {site.qtasks(), site.qwoc(), site.qmparm()}; }
  fs::path Queue() const { return host::MailQueueFolder(site.profile().mail); }

  // Hands what the queue holds to the relay.
  void Send() {
    host::MailSender sender(site.profile().mail, std::chrono::milliseconds(0));
    ASSERT_TRUE(sender.WaitEmpty(std::chrono::seconds(60)));
  }
  // "subject|recipient" of each message the relay took from the `from`-th
  // on, sorted.
  Strings Received(size_t from) {
    Strings got;
    const std::vector<SmtpServer::Message> all = server.messages();
    for (size_t i = from; i < all.size(); ++i) {
      const std::string& data = all[i].data;
      const size_t at = data.find("\r\nSubject: ") + 11;
      const std::string subject = data.substr(at, data.find("\r\n", at) - at);
      for (const std::string& to : all[i].recipients) got.push_back(subject + "|" + to);
    }
    std::sort(got.begin(), got.end());
    return got;
  }
  // What every open order is owed, sorted as Received.
  Strings Owed() {
    Strings owed;
    for (const std::string& wo : Rows(site.qtasks(), "SELECT WONum FROM OpenWO")) {
      owed.push_back("Approval Required for Work Order #" + wo + ".|bob@plant.example");
      owed.push_back("Work Order #" + wo + " has been created.|ann@plant.example");
      owed.push_back("Work Order #" + wo + " has been created.|bob@plant.example");
    }
    std::sort(owed.begin(), owed.end());
    return owed;
  }
  // Whatever still waits: rows of NoticePending, held files, queued messages.
  Strings Waiting() {
    Strings waiting = Rows(site.qtasks(), "SELECT WONum, Rule FROM NoticePending");
    for (const std::string& name : host::HeldMailNames(Queue())) waiting.push_back(name);
    if (const size_t n = host::QueuedMailCount(Queue())) waiting.push_back(std::to_string(n));
    return waiting;
  }
};

// The files as prepared, kept beside the site and put back before each run;
// the outbox starts empty.
class SavedNoticeSite {
 public:
  explicit SavedNoticeSite(const NoticeCrashSite& f)
      : files_(f.Files()), dir_(f.site.root() / "saved"), outbox_(f.Queue().parent_path()) {
    jet::CloseAllCached();
    fs::create_directories(dir_);
    for (size_t i = 0; i < files_.size(); ++i) fs::copy_file(files_[i], dir_ / std::to_string(i));
  }
  void Restore() {
    jet::CloseAllCached();
    for (size_t i = 0; i < files_.size(); ++i) {
      for (const char* tail : {"", "-journal"}) fs::remove(files_[i].string() + tail);
      fs::copy_file(dir_ / std::to_string(i), files_[i]);
    }
    fs::remove_all(outbox_);
  }

 private:
  std::vector<fs::path> files_;
  fs::path dir_;
  fs::path outbox_;
};

TEST(GenerationNoticeCrash, AKilledRunLeavesEveryOrdersNoticesSentOnceAfterTheNext) {
  NoticeCrashSite f;
  SavedNoticeSite saved(f);
  f.Run();
  f.Send();
  const Strings orders = f.Orders();
  ASSERT_EQ(orders.size(), 2u);
  ASSERT_EQ(f.Received(0).size(), 6u);
  EXPECT_EQ(f.Received(0), f.Owed());
  EXPECT_EQ(f.Waiting(), Strings{});

  saved.Restore();
  size_t before = 0;  // the messages the server had before the killed run
  ASSERT_NO_FATAL_FAILURE(test::RunKilledAtEveryPoint(
      [&] {
        f.Run();
        return true;
      },
      [&] {
        saved.Restore();
        before = f.server.messages().size();
      },
      20,
      [&](long point) {
        // The next run, here without waiting for the disk.
        jet::CloseAllCached();
        jet::SetDurableWrites(false);
        f.Run();
        f.Send();
        jet::CloseAllCached();
        jet::SetDurableWrites(true);
        ASSERT_EQ(f.Orders(), orders) << "point " << point;
        ASSERT_EQ(f.Received(before), f.Owed()) << "point " << point;
        ASSERT_EQ(f.Waiting(), Strings{}) << "point " << point;
      }));
}

}  // namespace
