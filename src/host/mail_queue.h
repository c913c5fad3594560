// The relay's queue: messages written into the outbox's "queue" folder when
// they are made and handed to the mail relay by a thread of their own, one
// at a time with a pause between them, so that nobody waits for the relay.
//
// Messages queued together are one file (whole before the caller goes on)
// holding each one's envelope and composed message, in their order, and a
// mark per message that the sender sets as soon as the relay has taken it;
// the file leaves the queue when every message in it is marked. (A queue
// may also hold files of one message each, unmarked, from before: such a
// file leaves as soon as the relay has taken its message.) A message the
// relay does not take goes to "queue/refused" as a file of its own, and its
// reason waits for the program to log it. One sender works on a folder at a
// time (a lock file), so two programs on one outbox never send a message
// twice; messages left when a program ends are sent by the next one.
//
// Messages that announce work committed to a database may be "held" first:
// a held file is made empty before the work commits, filled once it has,
// and released into the queue (renamed, so that the sender sees it whole or
// not at all). The sender passes over held files. Whether a held file is
// empty or filled, with whether the database kept the rows that name it,
// tells what a program that was killed part-way has left to do
// (generation/notice_handoff.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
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

// A message the relay did not take, or that could not be queued.
struct MailRefusal {
  std::string subject, recipientName, reason;
};

// Writes messages into the queue folder as one file, under a name that
// sorts after every message queued before them: "" on success, else the
// reason (none of them is queued then).
std::string QueueMail(const std::filesystem::path& folder, const std::vector<QueuedMail>& mails);
std::string QueueMail(const std::filesystem::path& folder, const QueuedMail& mail);

// The messages in the queue folder that wait for the relay.
size_t QueuedMailCount(const std::filesystem::path& folder);

// Messages gathered to be queued together, in the order they were added,
// once the work they announce is done.
class MailQueueBatch {
 public:
  void Add(const std::filesystem::path& folder, QueuedMail mail);
  bool Empty() const { return folders_.empty(); }
  // Takes the messages added for `folder` out of the batch.
  std::vector<QueuedMail> Take(const std::filesystem::path& folder);
  // Queues what was added (one file per queue folder) and empties the
  // batch; answers the messages that could not be queued.
  std::vector<MailRefusal> Write();

 private:
  std::vector<std::pair<std::filesystem::path, std::vector<QueuedMail>>> folders_;
};

// --- Held files ---
// Makes a new empty held file in the queue folder (and the folder when it is
// missing): "" on success, else the reason. `name` receives its name, which
// sorts after every message queued before it.
std::string HoldMail(const std::filesystem::path& folder, std::string& name);
enum class HeldMail { Missing, Empty, Filled };
HeldMail HeldMailState(const std::filesystem::path& folder, const std::string& name);
// The names of the held files in the folder, oldest first.
std::vector<std::string> HeldMailNames(const std::filesystem::path& folder);
// Puts the messages into the held file, whole (written beside it, then
// renamed over it): "" on success, else the reason (the file stays empty).
std::string FillHeldMail(const std::filesystem::path& folder, const std::string& name,
                         const std::vector<QueuedMail>& mails);
// Hands a filled held file to the sender: false when there was none.
bool ReleaseHeldMail(const std::filesystem::path& folder, const std::string& name);
void DropHeldMail(const std::filesystem::path& folder, const std::string& name);

// One program at a time moves the held files of a queue folder on: held
// while the object lives (a lock file, let go when the process ends).
class HeldMailLock {
 public:
  explicit HeldMailLock(const std::filesystem::path& folder);
  ~HeldMailLock();
  HeldMailLock(const HeldMailLock&) = delete;
  HeldMailLock& operator=(const HeldMailLock&) = delete;

 private:
  int fd_ = -1;
};

class MailSender {
 public:
  using Refusal = MailRefusal;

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
  struct Batch;
  void Run();
  bool SendOldest();
  bool SendFromBatch();
  void SendSingle(const std::filesystem::path& file);
  bool Sleep(std::chrono::milliseconds d);

  const MailSettings settings_;
  const std::filesystem::path folder_;
  const std::chrono::milliseconds pause_;
  std::mutex mutex_;
  std::condition_variable wake_, emptied_;
  bool stop_ = false, woken_ = false, empty_ = false;
  std::vector<Refusal> refusals_;
  // The sender thread's own: the files listed and the queued file in hand.
  std::deque<std::filesystem::path> pending_;
  std::unique_ptr<Batch> batch_;
  std::thread thread_;
};

}  // namespace host
