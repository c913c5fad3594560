// The site's upgrade claim: a lock on UPGRADE.LOCK in the data folder.
#include "admin/upgrade_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "admin/frmUpgradeWait.h"
#include "admin/upgrade.h"
#include "core/failure.h"
#include "core/program.h"
#include "jet/safe_files.h"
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

// Opens the claim file, making it when the site has none yet. A new file
// gets the permissions of QMPARM.MDB, so that every workstation that may
// upgrade the site may lock it. -1 when it cannot be opened for writing.
int OpenClaimFile(const core::Program& p) {
  const std::string path = p.DataFolder + "/" + kClaimFile;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd >= 0) {
    struct stat parm {};
    if (::stat((p.DataFolder + "/" + core::kQMParm).c_str(), &parm) == 0)
      ::fchmod(fd, parm.st_mode & 0666);
    return fd;
  }
  if (errno != EEXIST) return -1;
  return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
}

}  // namespace

Claim::Claim(core::Program& p) : p_(p) {
  const int fd = OpenClaimFile(p);
  if (fd < 0) return;
  const auto start = std::chrono::steady_clock::now();
  const auto noticeAfter = p.Get<UpgradeWait>().noticeAfter;
  bool noticed = false;
  bool taken = false;
  for (;;) {
    if (jet::LockWhileWriting(fd)) {
      taken = true;
      break;
    }
    if (errno != EAGAIN && errno != EACCES) break;  // no such locks here
    if (!noticed && std::chrono::steady_clock::now() - start >= noticeAfter) {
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
  if (taken) {
    p.Get<HeldClaim>().fd = fd;
  } else {
    ::close(fd);
  }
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
