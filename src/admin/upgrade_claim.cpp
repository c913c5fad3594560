// The site's upgrade claim: a lock on UPGRADE.LOCK in the data folder, and
// the note UPGRADE.HOLDER that tells the waiting starts who holds it.
#include "admin/upgrade_claim.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "admin/frmUpgradeWait.h"
#include "admin/upgrade.h"
#include "core/failure.h"
#include "core/program.h"
#include "core/startup.h"
#include "host/system.h"
#include "jet/safe_files.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace admin::upgrade {

namespace {

constexpr const char* kClaimFile = "UPGRADE.LOCK";
constexpr const char* kHolderNote = "UPGRADE.HOLDER";
// How often a waiting start tries the claim again.
constexpr std::chrono::milliseconds kRetryEvery{50};
// How often the wait window reads the holder's note again once it names the
// holder (another may have taken the claim since).
constexpr std::chrono::seconds kNoteReadEvery{1};

// The claim file and the note this program holds locked, while it holds
// them.
struct HeldClaim {
  int fd = -1;
  int noteFd = -1;
};

std::string PathOf(const core::Program& p, const char* name) {
  return p.DataFolder + "/" + name;
}

// Gives a file this program has made the access of QMPARM.MDB.
void GiveSiteAccess(const core::Program& p, int fd) {
  jet::GiveAccessOf(fd, PathOf(p, core::kQMParm));
}

std::string OneLine(std::string text) {
  return vb::Replace(vb::Replace(text, "\r", " "), "\n", " ");
}

// Leaves the note that names this holder: its workstation, its user and
// the moment it took the claim, one a line. The note is locked while this
// program lives, so that a killed holder's note names nobody. A note that
// another user made and this one may not write is replaced; where neither
// can be done, there is no note and the waiting starts name no one.
int WriteHolderNote(core::Program& p) {
  const std::string path = PathOf(p, kHolderNote);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0 && errno == EACCES && ::unlink(path.c_str()) == 0)
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return -1;
  if (!jet::LockWhileWriting(fd)) {
    ::close(fd);
    return -1;
  }
  GiveSiteAccess(p, fd);
  const std::string note = OneLine(host::ComputerName()) + "\n" + OneLine(p.UserInfo.FullName) +
                           "\n" + vb::Format(vb::Variant(vb::Now()), "yyyy-mm-dd hh:nn:ss") + "\n";
  if (::ftruncate(fd, 0) != 0 || !jet::WriteAllBytes(fd, note)) {
    // A note cut short names less; the claim is held all the same.
  }
  return fd;
}

// The holder that the note names, when its writer still lives.
std::optional<UpgradeHolder> ReadHolderNote(const core::Program& p) {
  const int fd = ::open(PathOf(p, kHolderNote).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string text;
  // Only a live writer's note is read; asking takes no lock, so that a
  // waiting start never stands in the holder's way.
  if (jet::HeldWhileWriting(fd)) {
    char buf[1024];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n > 0) text.assign(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  const std::vector<std::string> lines = vb::Split(text, "\n");
  if (lines.size() < 4) return std::nullopt;  // no live writer, or a note cut short
  UpgradeHolder holder{lines[0], lines[1], std::nullopt};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(lines[2].c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) {
    try {
      holder.since = vb::Date{vb::DateSerial(y, mo, d).serial + vb::TimeSerial(h, mi, s).serial};
    } catch (...) {
    }
  }
  return holder;
}

// Tells the user that this start cannot take the claim, and ends it.
void CannotClaim(core::Program& p, int error) {
  core::StopAtStart(
      p, "File Error",
      "The databases must be updated before Palveron can start, and this workstation cannot "
      "lock the file that lets one workstation update them at a time:\r\n\r\n" +
          PathOf(p, kClaimFile) + "\r\n(" + std::strerror(error) +
          ")\r\n\r\nNothing has been changed. Ask your System Administrator to let your "
          "account use that file and the data folder, then start Palveron again.");
}

}  // namespace

Claim::Claim(core::Program& p) : p_(p) {
  const int fd = jet::OpenSharedLockFile(PathOf(p, kClaimFile), PathOf(p, core::kQMParm));
  if (fd < 0) {
    CannotClaim(p, errno);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  const UpgradeWait wait = p.Get<UpgradeWait>();
  std::optional<std::chrono::steady_clock::time_point> noteRead;
  bool noticed = false;
  bool exitChosen = false;
  jet::FlockAttempt attempt = jet::FlockAttempt::HeldByAnother;
  int error = 0;
  for (;;) {
    attempt = jet::TryExclusiveFlock(fd);
    if (attempt != jet::FlockAttempt::HeldByAnother) {
      error = errno;
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!noticed && now - start >= wait.noticeAfter) {
      noticed = true;
      core::Guard(p, [&] { p.Form<frmUpgradeWait>().Show(ui::vbModeless); });
    }
    if (noticed && now - start >= wait.giveUpAfter &&
        (!noteRead || now - *noteRead >= kNoteReadEvery)) {
      noteRead = now;
      const std::optional<UpgradeHolder> holder = ReadHolderNote(p);
      core::Guard(p, [&] { p.Form<frmUpgradeWait>().ShowHolder(holder); });
    }
    if (noticed) {
      p.Driver().DoEvents();
      const frmUpgradeWait* w = p.IfLoaded<frmUpgradeWait>();
      if (w && w->ExitChosen()) {
        exitChosen = true;
        break;
      }
    }
    std::this_thread::sleep_for(kRetryEvery);
  }
  if (noticed) {
    core::Guard(p, [&] { p.Slot<frmUpgradeWait>().Unload(); });
    p.Driver().DoEvents();
  }
  if (attempt == jet::FlockAttempt::Taken && !exitChosen) {
    HeldClaim& held = p.Get<HeldClaim>();
    held.fd = fd;
    held.noteFd = WriteHolderNote(p);
    held_ = true;
    return;
  }
  ::close(fd);
  if (exitChosen) {
    core::StopAtStart(p, "", "");
  } else {
    CannotClaim(p, error);
  }
}

Claim::~Claim() {
  ReleaseClaim(p_);
}

void ReleaseClaim(core::Program& p) {
  HeldClaim& held = p.Get<HeldClaim>();
  if (held.fd < 0) return;
  // The note goes first: while the claim is held, no other holder can have
  // written one since.
  if (held.noteFd >= 0) {
    const std::string note = PathOf(p, kHolderNote);
    if (jet::StillNamed(held.noteFd, note)) ::unlink(note.c_str());
    ::close(held.noteFd);
    held.noteFd = -1;
  }
  ::close(held.fd);
  held.fd = -1;
}

}  // namespace admin::upgrade
