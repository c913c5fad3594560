// The site's upgrade claim: a lock on UPGRADE.LOCK in the data folder, and
// the note UPGRADE.HOLDER that tells the waiting starts who holds it.
#include "admin/upgrade_claim.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "admin/frmUpgradeWait.h"
#include "admin/upgrade.h"
#include "core/failure.h"
#include "core/program.h"
#include "core/site_lock.h"
#include "core/startup.h"
#include "ui/driver.h"

namespace admin::upgrade {

namespace {

constexpr const char* kClaimFile = "UPGRADE.LOCK";
constexpr const char* kHolderNote = "UPGRADE.HOLDER";
// How often a waiting start tries the claim again.
constexpr std::chrono::milliseconds kRetryEvery{50};
// How often the wait window reads the holder's note again once it names the
// holder (another may have taken the claim since).
constexpr std::chrono::seconds kNoteReadEvery{1};

// The claim this program holds, while it holds it.
struct HeldClaim {
  std::unique_ptr<core::SiteLock> lock;
};

// Tells the user that this start cannot take the claim, and ends it.
void CannotClaim(core::Program& p, int error) {
  core::StopAtStart(
      p, "File Error",
      "The databases must be updated before Palveron can start, and this workstation cannot "
      "lock the file that lets one workstation update them at a time:\r\n\r\n" +
          core::JoinPath(p.DataFolder, kClaimFile) + "\r\n(" + std::strerror(error) +
          ")\r\n\r\nNothing has been changed. Ask your System Administrator to let your "
          "account use that file and the data folder, then start Palveron again.");
}

}  // namespace

Claim::Claim(core::Program& p) : p_(p) {
  auto lock = std::make_unique<core::SiteLock>(p, kClaimFile, kHolderNote, core::kQMParm);
  if (!lock->Opened()) {
    CannotClaim(p, lock->Error());
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  const UpgradeWait wait = p.Get<UpgradeWait>();
  std::optional<std::chrono::steady_clock::time_point> noteRead;
  bool noticed = false;
  bool exitChosen = false;
  jet::FlockAttempt attempt = jet::FlockAttempt::HeldByAnother;
  for (;;) {
    attempt = lock->TryTake();
    if (attempt != jet::FlockAttempt::HeldByAnother) break;
    const auto now = std::chrono::steady_clock::now();
    if (!noticed && now - start >= wait.noticeAfter) {
      noticed = true;
      core::Guard(p, [&] { p.Form<frmUpgradeWait>().Show(ui::vbModeless); });
    }
    if (noticed && now - start >= wait.giveUpAfter &&
        (!noteRead || now - *noteRead >= kNoteReadEvery)) {
      noteRead = now;
      const std::optional<UpgradeHolder> holder = lock->Holder();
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
    p.Get<HeldClaim>().lock = std::move(lock);
    held_ = true;
    return;
  }
  const int error = lock->Error();
  lock.reset();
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
  p.Get<HeldClaim>().lock.reset();
}

}  // namespace admin::upgrade
