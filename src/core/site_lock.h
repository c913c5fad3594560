// A lock that the workstations of a site take one at a time, on a file
// beside the site's databases, with a note that names its holder. The
// upgrade claim (UPGRADE.LOCK) and the part reservations' hand-over turn
// (RESERVE.LOCK) are such locks.
//
// The lock is an flock on the lock file. The holder leaves a note beside it
// (its workstation, its user, when it took the lock by its own clock, and
// the same moment by the file server's clock, one a line) and keeps the
// note locked while it lives (jet::LockWhileWriting), so that a note whose
// writer has ended names nobody.
//
// The note is also the holder's sign of life: a holder renews it (Renew)
// between the steps of its work, which sets the note's modification time
// to the file server's now. How long a holder has been silent is judged
// only by times the file server gives (Holder().silentFor): the note's
// modification time against that of a file the judging program touches at
// that moment. Neither workstation's own clock nor its time zone enters
// it, so a holder whose clock runs behind, ahead or in another zone is
// judged as one whose clock is right. When the holder is named, the time
// it took the lock is told in the judging workstation's own clock, from
// the file server's times.
//
// The cases it survives:
// - A user who may read the lock file but not write it (a file takes its
//   creator's owner): an flock is granted through a read-only descriptor.
//   Files made here get the group and permissions of a database of the
//   site, whatever the maker's umask and group. A note another user made
//   and this one may not write is replaced, unless its writer lives. A
//   judge who may not touch the lock file takes the file server's now from
//   a file of its own, made and removed at once; one who can do neither
//   tells no silence (silentFor empty).
// - The lock file removed or replaced while held (an administrator who
//   cleans up lock files, a sync tool): the name then points to another
//   file, which another program could lock while the holder still works.
//   So once the lock is taken, the name must still point to the file
//   locked, else that file is let go and the one the name points to now is
//   taken; and the lock counts as taken only when no other live holder
//   keeps the note, which is how a holder of a removed file is still seen.
//   A holder can ask whether its file is still the one named (StillNamed)
//   after work that must not have run beside another's.
//   A lock taken with `anchored` is also held on a byte of the site's
//   database `likeDb`, which no clean-up of lock files removes or replaces
//   (in the page SQLite keeps for its locks, clear of the bytes it locks):
//   while a holder lives, nobody else takes such a lock, whatever became of
//   its files. Its note, removed or replaced under it, is written anew at
//   its next Renew. Where that byte cannot be locked (a user who may not
//   write the database, a file system without such locks) the lock is
//   taken without it. The locks of that byte that one program takes are
//   one lock: it stands between programs, as between workstations.
// - A killed holder: the operating system drops its locks when the process
//   ends, however it ends; its note names nobody.
// - A stopped or hung holder keeps its locks and renews nothing: Holder()
//   names it, with how long it has been silent, so that the user can have
//   it ended.
// - A file system without these locks: TryTake answers Impossible.
//
//   core::SiteLock lock(p, "RESERVE.LOCK", "RESERVE.HOLDER", core::kQTasks, /*anchored=*/true);
//   while (lock.TryTake() == jet::FlockAttempt::HeldByAnother) { ... lock.Holder() ... }
//   ... a step of the work ...
//   lock.Renew();
//   ... the next step ...
#pragma once

#include <time.h>

#include <optional>
#include <string>

#include "jet/safe_files.h"
#include "vb/variant.h"

namespace core {

class Program;

// Who holds a site lock, as its note tells.
struct LockHolder {
  std::string workstation;        // "" when it had no name
  std::string user;               // the holder's user, "" when none
  std::optional<vb::Date> since;  // when it took the lock, by this workstation's clock
  // How long, in seconds, its note has gone without renewal, by the file
  // server's clock; unknown when the file server's time could not be had.
  std::optional<double> silentFor;
};

// The holder as a message names it: "workstation PC7 (Ann Lee) since
// 03/14/2025 09:26 am", in the host's date format; "another workstation"
// when it had no name, without what the note did not tell.
std::string HolderText(const Program& p, const LockHolder& holder);

class SiteLock {
 public:
  // The lock file `lockFile` and the note `noteFile` in p's data folder;
  // files made here get the access of the site's database `likeDb`. The
  // lock file is opened (made when the site has none yet) here. With
  // `anchored`, the lock is held on the data folder as well (see above).
  SiteLock(const Program& p, const char* lockFile, const char* noteFile, const char* likeDb,
           bool anchored = false);
  ~SiteLock();
  SiteLock(const SiteLock&) = delete;
  SiteLock& operator=(const SiteLock&) = delete;

  // Whether the lock file could be opened; Error() tells why not.
  bool Opened() const { return fd_ >= 0; }
  // The errno of the last failure to open or lock the file.
  int Error() const { return error_; }

  // One attempt to take the lock, and when it is taken, the note that
  // names this program: Taken (or already held), HeldByAnother, or
  // Impossible when the file can be neither opened nor locked.
  jet::FlockAttempt TryTake();
  bool Held() const { return held_; }
  // Whether the file this program holds locked is still the one the lock's
  // name points to.
  bool StillNamed() const;
  // The holder's sign of life: its note's modification time set to now,
  // the note written anew when it was removed or replaced. Nothing when
  // the lock is not held.
  void Renew();
  // Removes this program's note and lets the lock go.
  void Release();

  // The holder the note names, while its writer lives.
  std::optional<LockHolder> Holder() const;

 private:
  bool Open();
  enum class Note { Written, None, HeldByAnother };
  Note WriteNote();

  bool TakeAnchor();
  void DropAnchor();
  // The file server's time now, from a file of the data folder touched now.
  std::optional<struct timespec> ServerNow() const;

  std::string folder_, path_, notePath_, likeDb_;
  std::string workstation_, user_;
  bool anchored_ = false;
  int fd_ = -1;
  int noteFd_ = -1;
  int anchorFd_ = -1;
  int error_ = 0;
  bool held_ = false;
};

}  // namespace core
