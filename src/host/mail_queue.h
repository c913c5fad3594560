// The relay's queue: messages written into the outbox's "queue" folder when
// they are made and handed to the mail relay by a thread of their own, one
// at a time with a pause between them, so that nobody waits for the relay.
//
// A queued message is a file (whole before the caller goes on) holding its
// envelope and the composed message. It leaves the queue
// as soon as the relay has taken it; a message the relay does not take
// moves to "queue/refused", and its reason waits for the program to log
// it. One sender works on a folder at a time (a lock file), so two
// programs on one outbox never send a message twice; messages left when a
// program ends are sent by the next one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/profile.h"

namespace host {

// The queue folder of the settings: "" unless both a relay and an outbox
// folder are configured.
std::filesystem::path MailQueueFolder(const MailSettings& settings);

// One message for the queue.
struct QueuedMail {
  std::string recipientName;  // for the log, when the relay refuses it
  std::string envelopeFrom;
  std::vector<std::string> recipients;
  std::string message;  // composed, as the relay receives it
};

// Writes a message into the queue folder under a name that sorts after
// every message queued before it: "" on success, else the reason.
std::string QueueMail(const std::filesystem::path& folder, const QueuedMail& mail);

class MailSender {
 public:
  // A message the relay did not take.
  struct Refusal {
    std::string subject, recipientName, reason;
  };

  MailSender(MailSettings settings, std::chrono::milliseconds pause);
  // Stops after the message in hand; the rest stay queued.
  ~MailSender();
  MailSender(const MailSender&) = delete;
  MailSender& operator=(const MailSender&) = delete;

  // Looks at the queue again (after a message was queued).
  void Wake();
  // The refusals since the last call.
  std::vector<Refusal> TakeRefusals();
  // Waits until the queue is empty (or `limit` has passed): true when empty.
  bool WaitEmpty(std::chrono::milliseconds limit);

 private:
  void Run();
  bool SendOldest();
  bool Sleep(std::chrono::milliseconds d);

  const MailSettings settings_;
  const std::filesystem::path folder_;
  const std::chrono::milliseconds pause_;
  std::mutex mutex_;
  std::condition_variable wake_, emptied_;
  bool stop_ = false, woken_ = false, empty_ = false;
  std::vector<Refusal> refusals_;
  std::deque<std::filesystem::path> pending_;  // the sender thread's own
  std::thread thread_;
};

}  // namespace host
