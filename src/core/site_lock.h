// A lock that the workstations of a site take one at a time, on a file
// beside the site's databases, with a note that names its holder. The
// upgrade claim (UPGRADE.LOCK) and the part reservations' hand-over turn
// (RESERVE.LOCK) are such locks.
//
// The lock is an flock on the lock file. The holder leaves a note beside it
// (its workstation, its user, when it took the lock by its own clock, the
// same moment by the file server's clock, and its count of renewals, one a
// line) and keeps the
// note locked while it lives (jet::LockWhileWriting), so that a note whose
// writer has ended names nobody.
//
// The note is also the holder's sign of life: a holder renews it (Renew)
// between the steps of its work, which writes a new count into the note's
// last line and sets its modification time. Whether a holder has gone
// silent is judged by the judging program alone (SilenceWatch): by how
// long, on its own steady clock, it has watched the note show the same
// file, size, modification time and text. No time that a machine stamped
// is compared with another's: a holder whose clock runs behind, ahead or in
// another zone, or a file-sharing client that stamps the note's times with
// its own clock, changes the note all the same when it renews it, and a
// stopped holder changes nothing. A judge that has just begun to watch
// has seen no silence yet. When the holder is named, the time it took the
// lock is told in the judging workstation's own clock, from the file
// server's times where the server stamps them.
//
// The cases it survives:
// - A user who may read the lock file but not write it (a file takes its
//   creator's owner): an flock is granted through a read-only descriptor.
//   Files made here get the group and permissions of a database of the
//   site, whatever the maker's umask and group. A note another user made
//   and this one may not write is replaced, unless its writer lives. A
//   judge who may not touch the lock file takes the file server's now from
//   a file of its own, made and removed at once, to tell when the holder
//   took the lock; one who can do neither tells it as the holder's clock
//   wrote it.
// - The lock file removed or replaced while held (an administrator who
//   cleans up lock files, a sync tool): the name then points to another
//   file, which another program could lock while the holder still works.
//   So once the lock is taken, the name must still point to the file
//   locked, else that file is let go and the one the name points to now is
//   taken; and the lock counts as taken only when no other live holder
//   keeps the note, which is how a holder of a removed file is still seen.
//   A lock taken with `anchored` is also held on a byte of the site's
//   database `likeDb` (in the page SQLite keeps for its locks, clear of the
//   bytes it locks), which older programs of the site take too, and on the
//   data folder itself (an flock of the folder), which no removal or
//   replacement of the site's files reaches, the database's included (a
//   copy moved over it): while a holder lives, nobody else takes such a
//   lock on that folder. Its note, removed or replaced under it, is written
//   anew at its next Renew. Where the byte or the folder cannot be locked
//   (a user who may not write the database, a file system without such
//   locks) the lock is taken without it. The locks of that byte that one
//   program takes are one lock: it stands between programs, as between
//   workstations. A file system that shares files between workstations
//   may keep a folder's lock to the workstation that took it; there the
//   holder learns whether another can have taken the lock beside it from
//   StillExclusive, which a holder asks after work that must not have run
//   beside another's, and before work that must not run beside it.
// - A killed holder: the operating system drops its locks when the process
//   ends, however it ends; its note names nobody.
// - A stopped or hung holder keeps its locks and renews nothing: Holder()
//   names it, and a program that has watched it silent long enough
//   (SilenceWatch) can tell the user so, to have it ended.
// - A file system without these locks: TryTake answers Impossible.
//
//   core::SiteLock lock(p, "RESERVE.LOCK", "RESERVE.HOLDER", core::kQTasks, /*anchored=*/true);
//   while (lock.TryTake() == jet::FlockAttempt::HeldByAnother) { ... lock.Holder() ... }
//   ... a step of the work ...
//   lock.Renew();
//   ... the next step ...
#pragma once

#include <time.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "jet/safe_files.h"
#include "vb/variant.h"

namespace core {

class Program;

// Who holds a site lock, as its note tells.
struct LockHolder {
  std::string workstation;        // "" when it had no name
  std::string user;               // the holder's user, "" when none
  std::optional<vb::Date> since;  // when it took the lock, by this workstation's clock
  // What changes whenever the holder gives a sign of life (its note's file,
  // size, modification time and text), and the note's path.
  std::string sign;
  std::string note;
};

// How long this program has watched a holder give no sign of life, by its
// own steady clock: from the first look (SilentFor) that saw the sign the
// holder still shows. A program keeps one (Program::Get), so that the looks
// of its successive waits add up; a holder it has only begun to watch has
// been silent for 0 s, whatever its note's times say.
class SilenceWatch {
 public:
  double SilentFor(const LockHolder& holder);

 private:
  // By note: the sign last seen, and since when.
  std::map<std::string, std::pair<std::string, std::chrono::steady_clock::time_point>> seen_;
};

// One wait for the locks of the site that several pieces of work share.
// While a ShareLockWait lives, the hand-overs of part reservations wait for
// another's turn no longer in all than one of them would alone (the lock
// timeout), so that a start held up by another workstation waits once, not
// once for each of its hand-overs. p.Get<LockWaitShare>() holds what is
// left of that wait while it is shared.
struct LockWaitShare {
  std::optional<std::chrono::steady_clock::duration> left;
};
class ShareLockWait {
 public:
  explicit ShareLockWait(Program& p);  // nothing when a wait is shared already
  ~ShareLockWait();
  ShareLockWait(const ShareLockWait&) = delete;
  ShareLockWait& operator=(const ShareLockWait&) = delete;

 private:
  LockWaitShare& share_;
  bool opened_ = false;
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
  // Whether no other program can have taken the lock since this one took
  // it, whatever became of the files: its lock file, or the database file
  // it is anchored in, is still the file its name points to. The folder's
  // lock does not count, since a file system may keep it to this
  // workstation. False when the lock is not held.
  bool StillExclusive() const;
  // The holder's sign of life: a new count in its note and its note's
  // modification time set to now, the note written anew when it was
  // removed or replaced. Nothing when the lock is not held.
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
  bool TakeFolder();
  void DropFolder();
  // The note's last line, a count that each renewal raises.
  bool WriteLife();
  // The file server's time now, from a file of the data folder touched now.
  std::optional<struct timespec> ServerNow() const;

  std::string folder_, path_, notePath_, likeDb_;
  std::string workstation_, user_;
  bool anchored_ = false;
  int fd_ = -1;
  int noteFd_ = -1;
  int anchorFd_ = -1;
  int folderFd_ = -1;
  off_t lifeAt_ = -1;  // where the note's last line begins
  int error_ = 0;
  bool held_ = false;
};

}  // namespace core
