// The relay's queue on disk and its sender: messages queued together, a
// sender stopped part-way through them or killed while the relay is slow to
// end the conversation, files of one message left from before, a message
// the relay refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_files.h"
#include "host/mail_queue.h"
#include "host/profile.h"
#include "support/smtp_server.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SmtpServer;

struct QueueSite {
  explicit QueueSite(const SmtpServer& server) {
    settings.relayHost = "127.0.0.1";
    settings.relayPort = server.port();
    settings.tls = host::MailTls::None;
    settings.outboxFolder = (dir.path() / "outbox").string();
    folder = host::MailQueueFolder(settings);
  }
  void Start() {
    sender = std::make_unique<host::MailSender>(settings, std::chrono::milliseconds(100));
  }
  test_files::TempDir dir;
  host::MailSettings settings;
  fs::path folder;
  std::unique_ptr<host::MailSender> sender;
};

host::QueuedMail Mail(const std::string& to, const std::string& subject) {
  return {"name of " + to,
          "planner@plant.example",
          {to},
          "From: planner@plant.example\r\nSubject: " + subject + "\r\n\r\nbody\r\n"};
}

std::vector<std::string> SubjectsAt(const SmtpServer& server) {
  std::vector<std::string> subjects;
  for (const SmtpServer::Message& m : server.messages()) {
    const size_t at = m.data.find("Subject: ") + 9;
    subjects.push_back(m.data.substr(at, m.data.find("\r\n", at) - at));
  }
  return subjects;
}

void WaitForMessages(const SmtpServer& server, size_t n) {
  for (int wait = 0; wait < 2000 && server.messages().size() < n; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A sender stopped in the middle of a file of several messages, and a file
// of one message left by an older program: after the restart each message
// reaches the relay once, in the order queued.
TEST(HostMailQueue, AFileOfMessagesStoppedPartWayIsFinishedOnceInOrder) {
  SmtpServer server;
  QueueSite q(server);
  fs::create_directories(q.folder);
  {
    // The older program's file of one message, queued first.
    std::ofstream old(q.folder / "00000000000000000001-00000001-0000000001.msg", std::ios::binary);
    old << "Name Old\nFrom planner@plant.example\nTo old@plant.example\n\n"
        << "From: planner@plant.example\r\nSubject: old\r\n\r\nbody\r\n";
  }
  std::vector<host::QueuedMail> batch;
  for (const char* s : {"one", "two", "three", "four", "five"})
    batch.push_back(Mail(std::string(s) + "@plant.example", s));
  ASSERT_EQ(host::QueueMail(q.folder, batch), "");
  EXPECT_EQ(host::QueuedMailCount(q.folder), 6u);

  q.Start();
  WaitForMessages(server, 3);
  q.sender.reset();
  const size_t before = server.messages().size();
  ASSERT_GE(before, 3u);
  ASSERT_LT(before, 6u);
  EXPECT_EQ(host::QueuedMailCount(q.folder), 6u - before);

  q.Start();
  EXPECT_TRUE(q.sender->WaitEmpty(std::chrono::seconds(30)));
  EXPECT_EQ(SubjectsAt(server),
            (std::vector<std::string>{"old", "one", "two", "three", "four", "five"}));
  EXPECT_EQ(host::QueuedMailCount(q.folder), 0u);
  for (const auto& e : fs::directory_iterator(q.folder))
    EXPECT_TRUE(e.path().filename().string().front() == '.') << e.path();
  EXPECT_TRUE(q.sender->TakeRefusals().empty());
}

size_t QuitsAt(const SmtpServer& server) {
  const std::vector<std::string> commands = server.commands();
  return static_cast<size_t>(std::count(commands.begin(), commands.end(), "QUIT"));
}

// A relay that takes its time to answer QUIT, and a sender killed while it
// waits, first on a file of one message left from before, then on a file of
// several: a message the relay has accepted is not sent again by the next
// sender.
TEST(HostMailQueue, ASenderKilledWhileTheRelaySaysGoodbyeSendsNothingTwice) {
  SmtpServer::Options options;
  options.slowQuits = 2;
  options.quitDelay = std::chrono::seconds(60);
  SmtpServer server(options);
  QueueSite q(server);
  fs::create_directories(q.folder);
  {
    std::ofstream old(q.folder / "00000000000000000001-00000001-0000000001.msg", std::ios::binary);
    old << "Name Old\nFrom planner@plant.example\nTo old@plant.example\n\n"
        << "From: planner@plant.example\r\nSubject: old\r\n\r\nbody\r\n";
  }
  ASSERT_EQ(host::QueueMail(q.folder,
                            {Mail("one@plant.example", "one"), Mail("two@plant.example", "two")}),
            "");

  for (size_t quits = 1; quits <= 2; ++quits) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      q.Start();
      for (;;) ::pause();
    }
    for (int wait = 0; wait < 6000 && QuitsAt(server) < quits; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(QuitsAt(server), quits);
    ASSERT_EQ(server.messages().size(), quits);
  }

  q.Start();
  EXPECT_TRUE(q.sender->WaitEmpty(std::chrono::seconds(30)));
  EXPECT_EQ(SubjectsAt(server), (std::vector<std::string>{"old", "one", "two"}));
  EXPECT_EQ(host::QueuedMailCount(q.folder), 0u);
}

// A message of a file that the relay refuses goes to "refused" as a file of
// its own; the others of the file go out.
TEST(HostMailQueue, ARefusedMessageOfAFileLeavesAloneForRefused) {
  SmtpServer::Options options;
  options.rejectRecipient = "two@plant.example";
  SmtpServer server(options);
  QueueSite q(server);
  host::MailQueueBatch batch;
  for (const char* s : {"one", "two", "three"})
    batch.Add(q.folder, Mail(std::string(s) + "@plant.example", s));
  EXPECT_TRUE(batch.Write().empty());
  EXPECT_TRUE(batch.Empty());

  q.Start();
  EXPECT_TRUE(q.sender->WaitEmpty(std::chrono::seconds(30)));
  EXPECT_EQ(SubjectsAt(server), (std::vector<std::string>{"one", "three"}));
  const std::vector<host::MailRefusal> refused = q.sender->TakeRefusals();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].subject, "two");
  EXPECT_EQ(refused[0].recipientName, "name of two@plant.example");
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(q.folder / "refused")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".msg");
  std::ifstream in(files[0], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("Name name of two@plant.example\n", 0), 0u) << text;
  EXPECT_NE(text.find("Subject: two\r\n"), std::string::npos) << text;
}

}  // namespace
