// The relay's queue and its sender thread.
#include "host/mail_queue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "host/mail_addin.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr const char* kQueuedExt = ".msg";

// How long an idle sender sleeps before it looks at the queue again (another
// program may have queued into the same folder).
constexpr std::chrono::seconds kIdleLook{5};

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The queued files, oldest first.
std::vector<fs::path> QueuedFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == kQueuedExt) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// A queued file: its envelope lines ("Name", "From", "To" and a value), a
// blank line, then the message.
std::string Encode(const QueuedMail& m) {
  std::string out = "Name " + m.recipientName + "\n" + "From " + m.envelopeFrom + "\n";
  for (const std::string& r : m.recipients) out += "To " + r + "\n";
  return out + "\n" + m.message;
}

bool Decode(const std::string& text, QueuedMail& m) {
  size_t at = 0;
  for (;;) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) break;
    if (line.rfind("Name ", 0) == 0) {
      m.recipientName = line.substr(5);
    } else if (line.rfind("From ", 0) == 0) {
      m.envelopeFrom = line.substr(5);
    } else if (line.rfind("To ", 0) == 0) {
      m.recipients.push_back(line.substr(3));
    }
  }
  m.message = text.substr(at);
  return true;
}

std::string SubjectOf(const std::string& message) {
  const size_t at = message.find("\r\nSubject: ");
  if (at == std::string::npos) return {};
  const size_t from = at + 11;
  return message.substr(from, message.find("\r\n", from) - from);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

fs::path MailQueueFolder(const MailSettings& settings) {
  if (settings.relayHost.empty() || settings.outboxFolder.empty()) return {};
  return fs::path(settings.outboxFolder) / "queue";
}

std::string QueueMail(const fs::path& folder, const QueuedMail& mail) {
  // The time in nanoseconds, then this process and a count: names sort in
  // the order the messages were queued.
  static std::atomic<unsigned long> count{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%020lld-%08ld-%010lu",
                static_cast<long long>(std::chrono::nanoseconds(now).count()),
                static_cast<long>(::getpid()), ++count);
  // Written whole under a temporary name, then renamed: the sender never
  // sees half a message. It is not synced to the disk: a notice is made for
  // every order of a run, and the queue is to outlive the program, which the
  // system's cache does; a power cut may lose the newest notices.
  const fs::path tmp = folder / (std::string(".tmp-") + stamp);
  const std::string text = Encode(mail);
  const auto create = [&] {
    return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  };
  // The folder is made when the first message finds it missing.
  int fd = create();
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    std::error_code ec;
    if (fs::create_directories(folder, ec))
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (!fs::is_directory(folder, ec))
      return "The mail queue folder \"" + folder.string() + "\" cannot be created.";
    fd = create();
  }
  if (fd < 0) return "The mail queue cannot be written: " + std::string(std::strerror(errno));
  int err = 0;
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.c_str(), (folder / (std::string(stamp) + kQueuedExt)).c_str()) != 0)
    err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return "The mail queue cannot be written: " + std::string(std::strerror(err));
  }
  return "";
}

MailSender::MailSender(MailSettings settings, std::chrono::milliseconds pause)
    : settings_(std::move(settings)), folder_(MailQueueFolder(settings_)), pause_(pause) {
  thread_ = std::thread([this] { Run(); });
}

MailSender::~MailSender() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void MailSender::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    empty_ = false;
    // Woken already: the sender looks at the queue before it sleeps again.
    if (std::exchange(woken_, true)) return;
  }
  wake_.notify_all();
}

std::vector<MailSender::Refusal> MailSender::TakeRefusals() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(refusals_, {});
}

bool MailSender::WaitEmpty(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return emptied_.wait_for(lock, limit, [&] { return empty_; });
}

// Waits `d` or until stopped (false) or woken.
bool MailSender::Sleep(std::chrono::milliseconds d) {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait_for(lock, d, [&] { return stop_ || woken_; });
  woken_ = false;
  return !stop_;
}

void MailSender::Run() {
  if (folder_.empty()) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // One sender per queue folder; the lock goes with the descriptor.
  const int lock = ::open((folder_ / ".sender.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  bool held = false;
  for (;;) {
    if (!held) held = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    const bool sent = held && SendOldest();
    if (!sent) {
      {
        std::lock_guard<std::mutex> guard(mutex_);
        empty_ = held;
      }
      emptied_.notify_all();
      if (!Sleep(std::chrono::duration_cast<std::chrono::milliseconds>(kIdleLook))) break;
      continue;
    }
    // The relay's pause between two messages.
    {
      std::unique_lock<std::mutex> guard(mutex_);
      if (wake_.wait_for(guard, pause_, [&] { return stop_; })) break;
    }
  }
  if (lock >= 0) ::close(lock);
}

// Hands the oldest queued message to the relay: false when there is none.
bool MailSender::SendOldest() {
  // The folder is listed again once the messages of the last listing are
  // sent: later ones sort after them.
  while (!pending_.empty() && !fs::exists(pending_.front())) pending_.pop_front();
  if (pending_.empty()) {
    const std::vector<fs::path> files = QueuedFiles(folder_);
    pending_.assign(files.begin(), files.end());
  }
  if (pending_.empty()) return false;
  const fs::path file = pending_.front();
  pending_.pop_front();
  QueuedMail m;
  std::string reason;
  if (!Decode(ReadAll(file), m)) {
    reason = "The queued message cannot be read.";
  } else {
    reason = SendThroughRelay(settings_, m.envelopeFrom, m.recipients, m.message);
  }
  if (reason.empty()) {
    // Gone from the queue as soon as the relay has it.
    ::unlink(file.c_str());
    SyncFolder(folder_);
    return true;
  }
  std::error_code ec;
  fs::create_directories(folder_ / "refused", ec);
  fs::rename(file, folder_ / "refused" / file.filename(), ec);
  if (ec) ::unlink(file.c_str());
  SyncFolder(folder_);
  std::lock_guard<std::mutex> guard(mutex_);
  refusals_.push_back({SubjectOf(m.message), m.recipientName, reason});
  return true;
}

}  // namespace host
