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
#include <functional>
#include <sstream>
#include <string_view>
#include <utility>

#include "host/mail_addin.h"
#include "jet/safe_files.h"

namespace host {

// One message of a file of messages queued together: where its mark is and
// its size.
struct BatchRecord {
  size_t mark, size;
};

namespace {

namespace fs = std::filesystem;

// A file of one message (written before messages were queued together) and
// a file of messages queued together.
constexpr const char* kQueuedExt = ".msg";
constexpr const char* kBatchExt = ".mails";

// A file of messages queued together: this line, then for each message its
// mark ('-' waiting, '+' taken by the relay or refused), its size in ten
// digits and a line break, and the message as a file of one would hold it.
constexpr std::string_view kBatchHead = "Palveron mail queue 1\n";
constexpr size_t kRecordHead = 12;
constexpr char kWaiting = '-', kTaken = '+';

// How long an idle sender sleeps before it looks at the queue again (another
// program may have queued into the same folder).
constexpr std::chrono::seconds kIdleLook{5};

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Moves a queue file into the queue's "refused" folder (removes it when it
// cannot be moved, so that it is not sent again).
void MoveToRefused(const fs::path& folder, const fs::path& file) {
  std::error_code ec;
  fs::create_directories(folder / "refused", ec);
  fs::rename(file, folder / "refused" / file.filename(), ec);
  if (ec) ::unlink(file.c_str());
  SyncFolder(folder);
}

// The queued files, oldest first.
std::vector<fs::path> QueuedFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path ext = it->path().extension();
    if (ext == kQueuedExt || ext == kBatchExt) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return files;
}

// The messages of a batch file's text; false when it is not one.
bool ParseBatch(const std::string& text, std::vector<BatchRecord>& records) {
  if (text.compare(0, kBatchHead.size(), kBatchHead) != 0) return false;
  for (size_t at = kBatchHead.size(); at < text.size();) {
    if (text.size() - at < kRecordHead || text[at + kRecordHead - 1] != '\n') return false;
    if (text[at] != kWaiting && text[at] != kTaken) return false;
    size_t size = 0;
    for (size_t i = at + 1; i < at + kRecordHead - 1; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      size = size * 10 + static_cast<size_t>(text[i] - '0');
    }
    if (text.size() - at - kRecordHead < size) return false;
    records.push_back({at, size});
    at += kRecordHead + size;
  }
  return true;
}

// A queued file: its envelope lines ("Name", "From", "To" and a value), a
// blank line, then the message.
// Appends the message with its envelope lines.
void AppendEncoded(std::string& out, const QueuedMail& m) {
  out.append("Name ").append(m.recipientName).append("\n");
  out.append("From ").append(m.envelopeFrom).append("\n");
  for (const std::string& r : m.recipients) out.append("To ").append(r).append("\n");
  out.append("\n").append(m.message);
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

// Reads a queued message into `m` and hands it to the relay: "" when the
// relay took it, else why not. `taken` runs as soon as the relay has
// accepted the message, before the conversation ends.
std::string Deliver(const MailSettings& settings, const std::string& text, QueuedMail& m,
                    const std::function<void()>& taken) {
  if (!Decode(text, m)) return "The queued message cannot be read.";
  return SendThroughRelay(settings, m.envelopeFrom, m.recipients, m.message, taken);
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

// Writes `text` to a new file: 0 or the error number (and no file).
int WriteAllTo(const fs::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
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
  if (err) ::unlink(path.c_str());
  return err;
}

}  // namespace

// The batch file the sender works through, open for setting its marks.
struct MailSender::Batch {
  fs::path file;
  int fd = -1;
  std::string text;
  std::vector<BatchRecord> records;
  size_t next = 0;  // no waiting message before it
  ~Batch() {
    if (fd >= 0) ::close(fd);
  }
};

fs::path MailQueueFolder(const MailSettings& settings) {
  if (settings.relayHost.empty() || settings.outboxFolder.empty()) return {};
  return fs::path(settings.outboxFolder) / "queue";
}

namespace {

// A new name for a queue file: the time in nanoseconds, then this process
// and a count, so that names sort in the order they were made.
std::string NewStamp() {
  static std::atomic<unsigned long> count{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%020lld-%08ld-%010lu",
                static_cast<long long>(std::chrono::nanoseconds(now).count()),
                static_cast<long>(::getpid()), ++count);
  return stamp;
}

std::string EncodeBatch(const std::vector<QueuedMail>& mails) {
  size_t size = kBatchHead.size();
  for (const QueuedMail& m : mails) {
    size += kRecordHead + m.recipientName.size() + m.envelopeFrom.size() + m.message.size() + 13;
    for (const std::string& r : m.recipients) size += r.size() + 4;
  }
  std::string text(kBatchHead);
  text.reserve(size);
  for (const QueuedMail& m : mails) {
    // Each record's head gives the length of what follows it.
    const size_t at = text.size();
    text.append(kRecordHead, ' ');
    AppendEncoded(text, m);
    char head[kRecordHead + 1];
    std::snprintf(head, sizeof head, "%c%010zu\n", kWaiting, text.size() - at - kRecordHead);
    text.replace(at, kRecordHead, head, kRecordHead);
  }
  return text;
}

// Announces the file operation about to be done (jet::SetFileStepHook), so
// that a test can kill the program before each one, as before each write
// of a database.
void Step(const char* name) {
  jet::AnnounceFileStep(name);
}

// Writes `text` whole under a temporary name, then renames it to `name` in
// the folder (replacing a file of that name): the sender never sees half a
// file. The folder is made when it is missing. 0 or the error number.
int WriteQueueFile(const fs::path& folder, const std::string& name, const std::string& text) {
  const fs::path tmp = folder / (".tmp-" + NewStamp());
  Step("mail queue write");
  int err = WriteAllTo(tmp, text);
  if (err == ENOENT || err == ENOTDIR) {
    std::error_code ec;
    if (fs::create_directories(folder, ec))
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (!fs::is_directory(folder, ec)) return ENOENT;
    err = WriteAllTo(tmp, text);
  }
  if (!err) Step("mail queue rename");
  if (!err && ::rename(tmp.c_str(), (folder / name).c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
  }
  return err;
}

std::string CannotWrite(const fs::path& folder, int err) {
  if (err == ENOENT) return "The mail queue folder \"" + folder.string() + "\" cannot be created.";
  return "The mail queue cannot be written: " + std::string(std::strerror(err));
}

// A held file: its messages are written and released after the work they
// announce has committed.
constexpr const char* kHeldExt = ".held";

fs::path HeldPath(const fs::path& folder, const std::string& name) {
  return folder / (name + kHeldExt);
}

}  // namespace

std::string QueueMail(const fs::path& folder, const std::vector<QueuedMail>& mails) {
  // Not synced to the disk: the messages of a generation run are queued as
  // its orders commit, and the queue is to outlive the program, which the
  // system's cache does; a power cut may lose the newest messages.
  const int err = WriteQueueFile(folder, NewStamp() + kBatchExt, EncodeBatch(mails));
  return err ? CannotWrite(folder, err) : "";
}

std::string QueueMail(const fs::path& folder, const QueuedMail& mail) {
  return QueueMail(folder, std::vector<QueuedMail>{mail});
}

size_t QueuedMailCount(const fs::path& folder) {
  size_t n = 0;
  for (const fs::path& file : QueuedFiles(folder)) {
    if (file.extension() == kQueuedExt) {
      ++n;
      continue;
    }
    const std::string text = ReadAll(file);
    std::vector<BatchRecord> records;
    if (!ParseBatch(text, records)) continue;
    for (const BatchRecord& r : records) n += text[r.mark] == kWaiting;
  }
  return n;
}

void MailQueueBatch::Add(const fs::path& folder, QueuedMail mail) {
  auto it = std::find_if(folders_.begin(), folders_.end(),
                         [&](const auto& f) { return f.first == folder; });
  if (it == folders_.end()) it = folders_.insert(folders_.end(), {folder, {}});
  it->second.push_back(std::move(mail));
}

std::vector<QueuedMail> MailQueueBatch::Take(const fs::path& folder) {
  auto it = std::find_if(folders_.begin(), folders_.end(),
                         [&](const auto& f) { return f.first == folder; });
  if (it == folders_.end()) return {};
  std::vector<QueuedMail> mails = std::move(it->second);
  folders_.erase(it);
  return mails;
}

std::vector<MailRefusal> MailQueueBatch::Write() {
  std::vector<MailRefusal> refused;
  for (const auto& [folder, mails] : std::exchange(folders_, {})) {
    const std::string reason = QueueMail(folder, mails);
    if (reason.empty()) continue;
    for (const QueuedMail& m : mails)
      refused.push_back({SubjectOf(m.message), m.recipientName, reason});
  }
  return refused;
}

std::string HoldMail(const fs::path& folder, std::string& name) {
  name = NewStamp();
  const int err = WriteQueueFile(folder, name + kHeldExt, "");
  return err ? CannotWrite(folder, err) : "";
}

HeldMail HeldMailState(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const auto size = fs::file_size(HeldPath(folder, name), ec);
  if (ec) return HeldMail::Missing;
  return size == 0 ? HeldMail::Empty : HeldMail::Filled;
}

std::vector<std::string> HeldMailNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == kHeldExt) names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FillHeldMail(const fs::path& folder, const std::string& name,
                         const std::vector<QueuedMail>& mails) {
  const int err = WriteQueueFile(folder, name + kHeldExt, EncodeBatch(mails));
  return err ? CannotWrite(folder, err) : "";
}

bool ReleaseHeldMail(const fs::path& folder, const std::string& name) {
  Step("mail held release");
  return ::rename(HeldPath(folder, name).c_str(), (folder / (name + kBatchExt)).c_str()) == 0;
}

void DropHeldMail(const fs::path& folder, const std::string& name) {
  Step("mail held drop");
  ::unlink(HeldPath(folder, name).c_str());
}

HeldMailLock::HeldMailLock(const fs::path& folder) {
  fd_ = ::open((folder / ".held.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

HeldMailLock::~HeldMailLock() {
  if (fd_ >= 0) ::close(fd_);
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
  for (;;) {
    if (batch_) {
      if (SendFromBatch()) return true;
      // Every message of the file is marked: it leaves the queue.
      const bool gone = ::unlink(batch_->file.c_str()) == 0;
      SyncFolder(folder_);
      batch_.reset();
      if (!gone) return false;
    }
    // The folder is listed again once the files of the last listing are
    // sent: later ones sort after them.
    while (!pending_.empty() && !fs::exists(pending_.front())) pending_.pop_front();
    if (pending_.empty()) {
      const std::vector<fs::path> files = QueuedFiles(folder_);
      pending_.assign(files.begin(), files.end());
    }
    if (pending_.empty()) return false;
    const fs::path file = pending_.front();
    pending_.pop_front();
    if (file.extension() == kQueuedExt) {
      SendSingle(file);
      return true;
    }
    auto batch = std::make_unique<Batch>();
    batch->file = file;
    batch->fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (batch->fd >= 0) batch->text = ReadAll(file);
    if (batch->fd < 0 || !ParseBatch(batch->text, batch->records)) {
      MoveToRefused(folder_, file);
      std::lock_guard<std::mutex> guard(mutex_);
      refusals_.push_back({"", "", "The queued messages cannot be read."});
      return true;
    }
    batch_ = std::move(batch);
  }
}

// Hands the batch's next waiting message to the relay and marks it: false
// when none is left.
bool MailSender::SendFromBatch() {
  Batch& b = *batch_;
  while (b.next < b.records.size() && b.text[b.records[b.next].mark] != kWaiting) ++b.next;
  if (b.next == b.records.size()) return false;
  const BatchRecord& r = b.records[b.next];
  const std::string one = b.text.substr(r.mark + kRecordHead, r.size);
  // Marked as soon as the relay has accepted it: a program stopped while
  // the relay is slow to end the conversation does not send it again. (One
  // stopped before the acceptance sends it again, under the same
  // Message-ID.)
  bool marked = false;
  const auto mark = [&] {
    b.text[r.mark] = kTaken;
    while (::pwrite(b.fd, &kTaken, 1, static_cast<off_t>(r.mark)) < 0 && errno == EINTR) {
    }
    ::fdatasync(b.fd);
    marked = true;
  };
  QueuedMail m;
  const std::string reason = Deliver(settings_, one, m, mark);
  if (!reason.empty()) {
    // A file of its own in "refused", as the message was queued.
    std::error_code ec;
    fs::create_directories(folder_ / "refused", ec);
    const fs::path to =
        folder_ / "refused" / (b.file.stem().string() + "-" + std::to_string(b.next) + kQueuedExt);
    ::unlink(to.c_str());
    WriteAllTo(to, one);
    std::lock_guard<std::mutex> guard(mutex_);
    refusals_.push_back({SubjectOf(m.message), m.recipientName, reason});
  }
  if (!marked) mark();
  ++b.next;
  return true;
}

// Hands a file of one message to the relay.
void MailSender::SendSingle(const fs::path& file) {
  QueuedMail m;
  // Gone from the queue as soon as the relay has accepted it.
  const std::string reason = Deliver(settings_, ReadAll(file), m, [&] {
    ::unlink(file.c_str());
    SyncFolder(folder_);
  });
  if (reason.empty()) return;
  MoveToRefused(folder_, file);
  std::lock_guard<std::mutex> guard(mutex_);
  refusals_.push_back({SubjectOf(m.message), m.recipientName, reason});
}

}  // namespace host
