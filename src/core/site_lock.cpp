// The site's locks taken one workstation at a time, and the notes that name
// their holders.
#include "core/site_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/program.h"
#include "host/system.h"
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

SiteLock::SiteLock(const Program& p, const char* lockFile, const char* noteFile, const char* likeDb)
    : path_(JoinPath(p.DataFolder, lockFile)),
      notePath_(JoinPath(p.DataFolder, noteFile)),
      likeDb_(JoinPath(p.DataFolder, likeDb)),
      workstation_(OneLine(host::ComputerName())),
      user_(OneLine(p.UserInfo.FullName)) {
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
    // A live holder's note: it holds a file that was removed or replaced
    // under it, and still works.
    if (WriteNote() == Note::HeldByAnother) {
      ::flock(fd_, LOCK_UN);
      return jet::FlockAttempt::HeldByAnother;
    }
    held_ = true;
    return jet::FlockAttempt::Taken;
  }
  return jet::FlockAttempt::HeldByAnother;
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
  const std::string note = workstation_ + "\n" + user_ + "\n" +
                           vb::Format(vb::Variant(vb::Now()), "yyyy-mm-dd hh:nn:ss") + "\n";
  if (::ftruncate(fd, 0) != 0 || !jet::WriteAllBytes(fd, note)) {
    // A note cut short names less; the lock is held all the same.
  }
  noteFd_ = fd;
  return Note::Written;
}

bool SiteLock::StillNamed() const {
  return held_ && jet::StillNamed(fd_, path_);
}

void SiteLock::Release() {
  // The note goes first: while the lock is held, no other holder can have
  // written one since.
  if (noteFd_ >= 0) {
    if (jet::StillNamed(noteFd_, notePath_)) ::unlink(notePath_.c_str());
    ::close(noteFd_);
    noteFd_ = -1;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  held_ = false;
}

std::optional<LockHolder> SiteLock::Holder() const {
  const int fd = ::open(notePath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string text;
  // Only a live writer's note is read; asking takes no lock, so that one
  // who waits never stands in the holder's way.
  if (jet::HeldWhileWriting(fd)) {
    char buf[1024];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n > 0) text.assign(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  const std::vector<std::string> lines = vb::Split(text, "\n");
  if (lines.size() < 4) return std::nullopt;  // no live writer, or a note cut short
  LockHolder holder{lines[0], lines[1], std::nullopt};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(lines[2].c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) {
    try {
      holder.since = vb::Date{vb::DateSerial(y, mo, d).serial + vb::TimeSerial(h, mi, s).serial};
    } catch (...) {
    }
  }
  return holder;
}

}  // namespace core
