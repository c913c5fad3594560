// One upgrade of a site at a time.
//
// Workstations started together on a site that needs the upgrade would each
// decide what a step must add from what the files held before the other's
// work committed, and fail adding a table or field the other had just added.
// So the program that runs the steps first takes the site's upgrade claim: a
// lock on the file UPGRADE.LOCK beside the site's databases. The lock is the
// database layer's open-file-description lock (jet::LockWhileWriting), which
// the operating system drops when the process ends however it ends: a killed
// upgrade leaves no claim behind, and the next start finishes its work.
//
// The claim is taken after a first look at the markers has found work to do
// (a start that needs no step takes no claim and touches no file), and before
// the driver reads them again, so that a start that waited finds the steps
// the other has run done. Nothing but the upgrade takes the claim, and the
// upgrade holds no database lock while it waits for it, so ordinary readers
// and writers of the running programs meet only the steps' own transactions.
//
// Internal to the upgrade's own files.
#pragma once

namespace core {
class Program;
}

namespace admin::upgrade {

class Claim {
 public:
  // Takes the claim of p's data folder, waiting while another program holds
  // it; once the wait has lasted UpgradeWait::noticeAfter, frmUpgradeWait
  // says why until the claim is taken. Where no such lock can be had (a
  // folder where the file cannot be made or opened for writing, a file
  // system without these locks) the upgrade runs without it.
  explicit Claim(core::Program& p);
  ~Claim();
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;

 private:
  core::Program& p_;
};

// Gives up the claim this program holds, if any: the run stops at a failed
// step, and the others need not wait while its report is on the screen.
void ReleaseClaim(core::Program& p);

}  // namespace admin::upgrade
