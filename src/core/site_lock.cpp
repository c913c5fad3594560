// The site's locks taken one workstation at a time, and the notes that name
// their holders.
#include "core/site_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <vector>

#include "core/program.h"
#include "host/system.h"
#include "jet/database.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace core {

namespace {

// How many times a lock whose file turns out removed or replaced once
// locked is taken again at once; each time the name points to a newer
// file, which only another clean-up would remove again.
constexpr int kRenamedRounds = 4;

std::string OneLine(const std::string& text) {
  return vb::Replace(vb::Replace(text, "\r", " "), "\n", " ");
}

double SecondsBetween(const struct timespec& from, const struct timespec& to) {
  return static_cast<double>(to.tv_sec - from.tv_sec) +
         static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e9;
}

// The note's last line: this process's own random mark and a count that
// each renewal of any of its notes raises, so that no two renewals, of this
// process or of another, write the same line.
std::string LifeLine() {
  static const unsigned long long mark = [] {
    std::random_device random;
    return (static_cast<unsigned long long>(random()) << 32) ^ random() ^
           static_cast<unsigned long long>(::getpid());
  }();
  static std::atomic<unsigned long long> count{0};
  char line[40];
  std::snprintf(line, sizeof line, "%016llx%016llx\n", mark, count.fetch_add(1) + 1);
  return line;
}

// Whether another program that lives keeps the note at `path` locked.
bool NoteKeptByAnother(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool kept = jet::HeldWhileWriting(fd);
  ::close(fd);
  return kept;
}

}  // namespace

std::string HolderText(const Program& p, const LockHolder& holder) {
  std::string text = holder.workstation.empty() ? std::string("another workstation")
                                                : "workstation " + holder.workstation;
  if (!holder.user.empty()) text += " (" + holder.user + ")";
  if (holder.since) {
    const std::string date = vb::Trim(p.Flags.DateFmt).empty() ? "mm/dd/yyyy" : p.Flags.DateFmt;
    text += " since " + vb::Format(vb::Variant(*holder.since), date + " hh:mm am/pm");
  }
  return text;
}

SiteLock::SiteLock(const Program& p, const char* lockFile, const char* noteFile, const char* likeDb,
                   bool anchored)
    : folder_(p.DataFolder.empty() ? std::string(".") : p.DataFolder),
      path_(JoinPath(p.DataFolder, lockFile)),
      notePath_(JoinPath(p.DataFolder, noteFile)),
      likeDb_(JoinPath(p.DataFolder, likeDb)),
      workstation_(OneLine(host::ComputerName())),
      user_(OneLine(p.UserInfo.FullName)),
      anchored_(anchored) {
  Open();
}

SiteLock::~SiteLock() {
  Release();
}

bool SiteLock::Open() {
  fd_ = jet::OpenSharedLockFile(path_, likeDb_);
  if (fd_ < 0) error_ = errno;
  return fd_ >= 0;
}

jet::FlockAttempt SiteLock::TryTake() {
  if (held_) return jet::FlockAttempt::Taken;
  for (int round = 0; round < kRenamedRounds; ++round) {
    if (fd_ < 0 && !Open()) return jet::FlockAttempt::Impossible;
    const jet::FlockAttempt attempt = jet::TryExclusiveFlock(fd_);
    if (attempt != jet::FlockAttempt::Taken) {
      error_ = errno;
      return attempt;
    }
    // Locked, but the name points to another file now: whoever opens the
    // name locks that one, so this one is let go (closing it drops the
    // lock) and that one taken.
    if (!jet::StillNamed(fd_, path_)) {
      ::close(fd_);
      fd_ = -1;
      continue;
    }
    // The locks on the database and on the folder: held by a holder whose
    // files were removed or replaced under it, which still works.
    if (anchored_ && (!TakeFolder() || !TakeAnchor())) {
      error_ = errno;
      DropFolder();
      ::flock(fd_, LOCK_UN);
      return jet::FlockAttempt::HeldByAnother;
    }
    // A live holder's note: it holds a file that was removed or replaced
    // under it, and still works.
    if (WriteNote() == Note::HeldByAnother) {
      DropFolder();
      DropAnchor();
      ::flock(fd_, LOCK_UN);
      return jet::FlockAttempt::HeldByAnother;
    }
    held_ = true;
    return jet::FlockAttempt::Taken;
  }
  return jet::FlockAttempt::HeldByAnother;
}

// The lock of the site's database `likeDb_` that stands for the lock
// itself: an open-file-description lock on one byte of the page that
// SQLite keeps for its own locks and never writes (at 1 GiB, past the
// bytes it locks), taken through a descriptor that this process keeps
// open as long as the file lives. Closing any descriptor of a file drops
// the locks SQLite's connections of this process hold on it, so none is
// closed while the file may be in use; one whose file was removed (a
// restore, a test's site) is closed when the next one is opened. After a
// fork the child opens its own, since a lock on a shared descriptor
// would belong to both processes.
namespace {

constexpr off_t kAnchorByte = 0x40000000 + 2048;

struct AnchorFile {
  std::string path;
  pid_t pid;
  int fd;
};

std::mutex& AnchorsMutex() {
  static std::mutex m;
  return m;
}
std::vector<AnchorFile>& Anchors() {
  static std::vector<AnchorFile> files;
  return files;
}

int AnchorDescriptor(const std::string& path) {
  std::lock_guard<std::mutex> guard(AnchorsMutex());
  std::vector<AnchorFile>& files = Anchors();
  const pid_t self = ::getpid();
  for (const AnchorFile& f : files)
    if (f.pid == self && f.path == path && jet::StillNamed(f.fd, path)) return f.fd;
  // Descriptors of files no longer named anywhere hold no lock anyone needs.
  for (auto it = files.begin(); it != files.end();) {
    struct stat st {};
    if (it->pid == self && ::fstat(it->fd, &st) == 0 && st.st_nlink == 0) {
      ::close(it->fd);
      it = files.erase(it);
    } else {
      ++it;
    }
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  files.push_back({path, self, fd});
  return fd;
}

}  // namespace

// False with errno EWOULDBLOCK when another holds it; where it cannot be
// had at all (a user who may not write the database, a file system without
// such locks), the lock goes on without it: true.
bool SiteLock::TakeAnchor() {
  if (anchorFd_ >= 0) return true;
  const int fd = AnchorDescriptor(likeDb_);
  if (fd < 0) return true;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kAnchorByte;
  fl.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
    anchorFd_ = fd;
    return true;
  }
  if (errno == EAGAIN || errno == EACCES) {
    errno = EWOULDBLOCK;
    return false;
  }
  return true;
}

void SiteLock::DropAnchor() {
  if (anchorFd_ < 0) return;
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kAnchorByte;
  fl.l_len = 1;
  ::fcntl(anchorFd_, F_OFD_SETLK, &fl);
  anchorFd_ = -1;
}

// The lock of the data folder, an flock through a descriptor of its own,
// closed when the lock is let go (nothing else of the program locks the
// folder, and SQLite's locks are record locks, which an flock leaves
// alone). False with errno EWOULDBLOCK when another holds it; where it
// cannot be had at all, the lock goes on without it: true.
bool SiteLock::TakeFolder() {
  if (folderFd_ >= 0) return true;
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    folderFd_ = fd;
    return true;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) {
    errno = EWOULDBLOCK;
    return false;
  }
  return true;
}

void SiteLock::DropFolder() {
  if (folderFd_ < 0) return;
  ::close(folderFd_);
  folderFd_ = -1;
}

// Leaves the note that names this holder, locked while this program lives.
// A note that another user made and this one may not write is replaced;
// where neither can be done there is no note, and the lock is held all the
// same (the others then name no one).
SiteLock::Note SiteLock::WriteNote() {
  int fd = -1;
  // Twice at most: a note whose holder let it go between the open and the
  // lock has been removed, and a note under no name names no one.
  for (int round = 0; round < 2 && fd < 0; ++round) {
    fd = ::open(notePath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno == EACCES) {
      if (NoteKeptByAnother(notePath_)) return Note::HeldByAnother;
      if (::unlink(notePath_.c_str()) == 0)
        fd = ::open(notePath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    }
    if (fd < 0) return Note::None;
    if (!jet::LockWhileWriting(fd)) {
      const int error = errno;
      ::close(fd);
      return error == EAGAIN || error == EACCES ? Note::HeldByAnother : Note::None;
    }
    if (!jet::StillNamed(fd, notePath_)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return Note::None;
  jet::GiveAccessOf(fd, likeDb_);
  if (noteFd_ >= 0) ::close(noteFd_);
  noteFd_ = fd;
  lifeAt_ = -1;
  // The moment the lock was taken by this workstation's clock, for older
  // readers, and then by the file server's: the time the note's first lines
  // were written.
  std::string note = workstation_ + "\n" + user_ + "\n" +
                     vb::Format(vb::Variant(vb::Now()), "yyyy-mm-dd hh:nn:ss") + "\n";
  struct stat st {};
  if (::ftruncate(fd, 0) != 0 || !jet::WriteAllBytes(fd, note) || ::fstat(fd, &st) != 0) {
    // A note cut short names less; the lock is held all the same.
    return Note::Written;
  }
  char server[48];
  std::snprintf(server, sizeof server, "%lld.%09ld\n", static_cast<long long>(st.st_mtim.tv_sec),
                st.st_mtim.tv_nsec);
  if (!jet::WriteAllBytes(fd, server)) return Note::Written;
  lifeAt_ = static_cast<off_t>(note.size() + std::string_view(server).size());
  jet::WriteAllBytes(fd, LifeLine());
  return Note::Written;
}

bool SiteLock::WriteLife() {
  const std::string line = LifeLine();
  return ::pwrite(noteFd_, line.data(), line.size(), lifeAt_) == static_cast<ssize_t>(line.size());
}

bool SiteLock::StillExclusive() const {
  if (!held_) return false;
  return jet::StillNamed(fd_, path_) || (anchorFd_ >= 0 && jet::StillNamed(anchorFd_, likeDb_));
}

void SiteLock::Renew() {
  if (!held_) return;
  // A new count (in a note that has its line), and the modification time
  // set to now (UTIME_NOW for both), by which older programs of the site
  // judge.
  if (noteFd_ >= 0 && jet::StillNamed(noteFd_, notePath_) && (lifeAt_ < 0 || WriteLife()) &&
      ::futimens(noteFd_, nullptr) == 0)
    return;
  // The note was removed or replaced (a clean-up of lock files, a sync
  // tool), or cannot be written: it is written anew.
  WriteNote();
}

std::optional<struct timespec> SiteLock::ServerNow() const {
  struct stat st {};
  // The lock file, which every user of the lock may touch where the site
  // made it; else a file of this program's own, made and removed at once.
  if (fd_ >= 0 && ::futimens(fd_, nullptr) == 0 && ::fstat(fd_, &st) == 0) return st.st_mtim;
  static std::atomic<unsigned> made{0};
  const std::string path =
      notePath_ + ".now." + std::to_string(::getpid()) + "." + std::to_string(made.fetch_add(1));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::nullopt;
  const bool known = ::fstat(fd, &st) == 0;
  ::unlink(path.c_str());
  ::close(fd);
  if (!known) return std::nullopt;
  return st.st_mtim;
}

void SiteLock::Release() {
  // The note goes first: while the lock is held, no other holder can have
  // written one since.
  if (noteFd_ >= 0) {
    if (jet::StillNamed(noteFd_, notePath_)) ::unlink(notePath_.c_str());
    ::close(noteFd_);
    noteFd_ = -1;
  }
  lifeAt_ = -1;
  DropFolder();
  DropAnchor();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  held_ = false;
}

std::optional<LockHolder> SiteLock::Holder() const {
  const int fd = ::open(notePath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string text;
  struct stat note {};
  // Only a live writer's note is read; asking takes no lock, so that one
  // who waits never stands in the holder's way.
  if (jet::HeldWhileWriting(fd) && ::fstat(fd, &note) == 0) {
    char buf[1024];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n > 0) text.assign(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  const std::vector<std::string> lines = vb::Split(text, "\n");
  if (lines.size() < 4) return std::nullopt;  // no live writer, or a note cut short
  LockHolder holder{lines[0], lines[1], std::nullopt, {}, notePath_};
  char file[128];
  std::snprintf(file, sizeof file, "%llu:%llu:%lld:%lld.%09ld\n",
                static_cast<unsigned long long>(note.st_dev),
                static_cast<unsigned long long>(note.st_ino), static_cast<long long>(note.st_size),
                static_cast<long long>(note.st_mtim.tv_sec), note.st_mtim.tv_nsec);
  holder.sign = file + text;
  const std::optional<struct timespec> now = ServerNow();
  // When it took the lock: by the file server's times, told in this
  // workstation's clock; else as the holder's own clock wrote it.
  long long sec = 0;
  long nsec = 0;
  if (now && lines.size() >= 5 && std::sscanf(lines[3].c_str(), "%lld.%ld", &sec, &nsec) == 2) {
    const struct timespec taken { static_cast<time_t>(sec), nsec };
    holder.since = vb::Date{vb::Now().serial - SecondsBetween(taken, *now) / 86400};
    return holder;
  }
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(lines[2].c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) {
    try {
      holder.since = vb::Date{vb::DateSerial(y, mo, d).serial + vb::TimeSerial(h, mi, s).serial};
    } catch (...) {
    }
  }
  return holder;
}

double SilenceWatch::SilentFor(const LockHolder& holder) {
  const auto now = std::chrono::steady_clock::now();
  auto [it, added] = seen_.try_emplace(holder.note, holder.sign, now);
  if (!added && it->second.first != holder.sign) it->second = {holder.sign, now};
  return std::chrono::duration<double>(now - it->second.second).count();
}

ShareLockWait::ShareLockWait(Program& p) : share_(p.Get<LockWaitShare>()) {
  if (share_.left) return;
  share_.left = std::chrono::milliseconds(jet::LockTimeout());
  opened_ = true;
}

ShareLockWait::~ShareLockWait() {
  if (opened_) share_.left.reset();
}

}  // namespace core
