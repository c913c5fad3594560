// The site's upgrade claim: a lock on UPGRADE.LOCK in the data folder.
#include "admin/upgrade_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "admin/frmUpgradeWait.h"
#include "admin/upgrade.h"
#include "core/failure.h"
#include "core/program.h"
#include "core/startup.h"
#include "ui/driver.h"

namespace admin::upgrade {

namespace {

constexpr const char* kClaimFile = "UPGRADE.LOCK";
// How often a waiting start tries the claim again.
constexpr std::chrono::milliseconds kRetryEvery{50};

// The claim file this program holds locked, while it holds it.
struct HeldClaim {
  int fd = -1;
};

std::string PathOf(const core::Program& p, const char* name) {
  return p.DataFolder + "/" + name;
}

// Gives a file this program has made the group and permissions of
// QMPARM.MDB, whatever this user's umask and own group, so that every user
// of the site's databases may use it. The group is left where this user may
// not give it.
void GiveSiteAccess(const core::Program& p, int fd) {
  struct stat parm {};
  if (::stat(PathOf(p, core::kQMParm).c_str(), &parm) != 0) return;
  if (::fchown(fd, static_cast<uid_t>(-1), parm.st_gid) != 0) {
    // Not a member of the databases' group: the file keeps this user's.
  }
  ::fchmod(fd, parm.st_mode & 0666);
}

// Opens the claim file, making it when the site has none yet; read-only
// when this user may read it but not write it (the lock needs no more).
// -1, with errno set, when it can be neither made nor opened.
int OpenClaimFile(const core::Program& p) {
  const std::string path = PathOf(p, kClaimFile);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd >= 0) {
    GiveSiteAccess(p, fd);
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  return fd;
}

enum class Attempt { Taken, HeldByAnother, Impossible };

// One try of the claim's lock. flock, unlike the record locks that
// jet::LockWhileWriting takes, is granted through a read-only descriptor,
// and belongs to this open file, which the process's end closes.
Attempt TryLock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Attempt::Taken;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? Attempt::HeldByAnother : Attempt::Impossible;
  }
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
  const int fd = OpenClaimFile(p);
  if (fd < 0) {
    CannotClaim(p, errno);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  const UpgradeWait wait = p.Get<UpgradeWait>();
  bool noticed = false;
  Attempt attempt = Attempt::HeldByAnother;
  int error = 0;
  for (;;) {
    attempt = TryLock(fd);
    if (attempt != Attempt::HeldByAnother) {
      error = errno;
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!noticed && now - start >= wait.noticeAfter) {
      noticed = true;
      core::Guard(p, [&] { p.Form<frmUpgradeWait>().Show(ui::vbModeless); });
    }
    if (noticed) p.Driver().DoEvents();
    std::this_thread::sleep_for(kRetryEvery);
  }
  if (noticed) {
    core::Guard(p, [&] { p.Slot<frmUpgradeWait>().Unload(); });
    p.Driver().DoEvents();
  }
  if (attempt == Attempt::Taken) {
    p.Get<HeldClaim>().fd = fd;
    held_ = true;
    return;
  }
  ::close(fd);
  CannotClaim(p, error);
}

Claim::~Claim() {
  ReleaseClaim(p_);
}

void ReleaseClaim(core::Program& p) {
  HeldClaim& held = p.Get<HeldClaim>();
  if (held.fd < 0) return;
  ::close(held.fd);
  held.fd = -1;
}

}  // namespace admin::upgrade
