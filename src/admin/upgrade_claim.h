// One upgrade of a site at a time.
//
// Workstations started together on a site that needs the upgrade would each
// decide what a step must add from what the files held before the other's
// work committed, and fail adding a table or field the other had just added.
// So the program that runs the steps first takes the site's upgrade claim:
// the site lock (core::SiteLock, an flock) on the file UPGRADE.LOCK beside
// the site's databases, with its note UPGRADE.HOLDER. The claim is taken
// after a first look at the markers has found work to do (a start that
// needs no step takes no claim and touches no file), and before the driver
// reads them again, so that a start that waited finds the steps the other
// has run done. Nothing but the upgrade takes the
// claim, and the upgrade holds no database lock while it waits for it, so
// ordinary readers and writers of the running programs meet only the steps'
// own transactions.
//
// The cases it survives:
// - Two or three starts at once: one takes the claim, the others wait and
//   then find the steps done; none reports a step failed.
// - A user who may not write the claim file (a file takes its creator's
//   owner): the lock is taken through a read-only descriptor as well, so a
//   user who may read the file takes the claim. A file made here gets the
//   group and permissions of QMPARM.MDB, whatever the maker's umask and
//   group, so every user of the site's databases may read it.
// - The claim file removed or replaced while a start holds it (a clean-up
//   of lock files, a sync tool): another start takes no claim on the new
//   file while the holder's note lives, and waits as for any holder; a
//   start that finds, once it has locked its file, that the name points to
//   another takes that one instead.
// - A killed holder: the operating system drops the lock when the process
//   ends, however it ends, and the next start finishes the work.
// - A holder that has stopped keeps its lock, and the others keep waiting.
//   The holder leaves a note, UPGRADE.HOLDER, naming its workstation, its
//   user and when it took the claim, and keeps the note locked while it
//   lives, so that a killed holder's note names nobody. After
//   UpgradeWait::giveUpAfter the wait window names the holder and offers to
//   exit; exiting ends the program without touching the files. Otherwise the wait goes on, and the
//   window closes by itself when the claim comes free.
// - A start whose claim cannot be taken at all (no claim file and no right
//   to make one, a file it may not read, a file system without these locks,
//   such as a network one that needs a writable descriptor for them) never
//   upgrades unclaimed: it says so and ends without touching the files, as
//   start-up's fatal checks do. Waiting would not change the permissions,
//   and a workstation that can take the claim upgrades the site; after that
//   this one has nothing to do and needs no claim.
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
  // says why until the claim is taken, and after UpgradeWait::giveUpAfter it
  // names the holder and offers to exit. When the claim cannot be taken, or
  // the user chose to exit, the start has been ended (core::StopAtStart)
  // and the claim is not held.
  explicit Claim(core::Program& p);
  ~Claim();
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;

  // Whether this program holds the claim; when it does not, the program is
  // ending and nothing may touch the files.
  bool Held() const { return held_; }

 private:
  core::Program& p_;
  bool held_ = false;
};

// Gives up the claim this program holds, if any: the run stops at a failed
// step, and the others need not wait while its report is on the screen.
void ReleaseClaim(core::Program& p);

}  // namespace admin::upgrade
