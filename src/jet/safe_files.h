// Whole database files compacted, copied and replaced without losing a
// committed write, without changing who may use the file, and without
// leaving anything behind that stops the next run when the process is killed
// part-way. Every operation of the program that compacts, backs up, restores,
// archives or copies a database file goes through here.
//
// Several workstations share one data folder, each with connections that
// come and go; the rules that keep them safe:
// - A file is compacted in place (VACUUM under the file's write lock), so it
//   keeps its inode, owner, group and permissions, and a writer that waited
//   for the lock writes into the compacted file.
// - A file that must be replaced is replaced by a checked copy renamed over
//   it while its write lock is held, so that no writer is between its write
//   and its commit when the old file goes; a writer that still holds the old
//   file is refused (and the database layer reopens the file for it).
// - Copies are written under a unique name beside their target, locked by
//   their writer while it lives; a copy whose lock nobody holds is the
//   left-over of a killed run and is removed by the next one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jet/error.h"

namespace jet {

// Told the name of each step of a file operation as it is done (see
// SetFileStepHook for the names).
using FileStepObserver = std::function<void(const char* step)>;

// Compacts a database file in place. Waits the lock timeout for the file's
// other users; 3045 "Could not use '<path>'; file already in use." when they
// keep it. 3024 when there is no file, 3343 when it is no database.
void CompactInPlace(std::string_view path, const FileStepObserver& observer = {});

// Who may use the file that replaces `target`.
enum class Access {
  // The replaced file's owner, group and permissions (a database restored,
  // archived or copied back); a new target gets the default ones.
  OfTarget,
  // The source's permissions, and its group when it can be given, else no
  // access for the group: a copy never more readable than its source (a
  // backup).
  OfSource,
};

// Makes `target` a compacted, checked copy of the database `source` (a
// backup made, restored, archived or copied). The target's write lock is
// held from the start to the end, so that no writer commits into it in
// between (a writer that waited for the lock finds the path naming another
// file and fails with 3218). The copy is written beside `target` under a new
// name, checked (PRAGMA integrity_check), flushed, given the access above,
// and renamed over it; the folder is flushed. When any of this fails nothing
// has changed. 3033 when the owner or group cannot be kept, 3045 when the
// target stays in use, 3049 when the copy is not sound, 3343 when the source
// is no database.
void ReplaceDatabaseFile(std::string_view source, std::string_view target,
                         Access access = Access::OfTarget, const FileStepObserver& observer = {});

// 3045 "file already in use" on a set's journal: another process is
// replacing a set there at this moment.
class SetUnderWayError : public Error {
 public:
  using Error::Error;
};

// Whether the copy of a set's member holds what its target must hold, told
// the member's place in the order of Add and the names of the tables the
// copy holds.
using CopyTablesCheck = std::function<bool(size_t member, const std::vector<std::string>& tables)>;

// Several database files replaced together, all or none (a backup set made,
// a set of databases restored). Each target becomes a copy of its source,
// byte for byte, written beside the target under a new name, checked (PRAGMA
// integrity_check) and flushed. The sources are read as they all were at one
// moment: the read locks of every source are taken before the first byte is
// copied and kept until the last is written (not through the checks), so
// that a commit to two of them is in every copy or in none; a writer waits
// for them as for any reader. A small journal beside the targets lists the
// copies before they are written; once every copy is sound, one byte of the
// journal marks the set committed, and only then are the copies renamed over
// their targets. Killed before that mark, the targets are as they were;
// after it, the set is complete once FinishReplacementSet has run. The
// targets' write locks are held from Add to the end, so that no writer is
// between a write and its commit when a file is replaced.
class ReplacementSet {
 public:
  // `journal`: where the set's journal goes, beside the targets. The set
  // that a killed run left unfinished there is finished first
  // (SetUnderWayError while another process replaces a set there).
  ReplacementSet(std::string_view journal, Access access, const FileStepObserver& observer = {});
  // Without Commit, or when Commit failed before the mark, every target
  // stays as it was and the copies go.
  ~ReplacementSet();
  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;

  // Makes `target` a member of the set, to be replaced by a copy of
  // `source`: lists it in the journal and takes the target's write lock.
  // 3343 when the source is no database, 3024 when it is missing, 3045 when
  // the target stays in use.
  void Add(std::string_view source, std::string_view target);
  // Has each copy, once it passed the integrity check, also pass `check`
  // (before WriteCopies): a sound file can still be the wrong one, or an
  // empty database.
  void CheckTables(CopyTablesCheck check);
  // Writes the copies of every member at one moment and checks them. 3049
  // when a copy is not sound (a damaged source) or fails the check above,
  // 3045 when a source stays locked by a writer, 3033 when the owner or
  // group cannot be kept. Not to be tried again after a failure.
  void WriteCopies();
  // After a failure of WriteCopies: the place, in the order of Add, of the
  // member whose copy or check failed (none when the sources could not be
  // read at one moment).
  std::optional<size_t> FailedMember() const;
  // Writes the copies when WriteCopies has not, marks the set committed and
  // renames every copy over its target.
  void Commit();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// What FinishReplacementSet found.
enum class SetOutcome {
  None,       // no unfinished set
  KeptOld,    // killed before its mark: the targets are as they were
  Completed,  // killed after it: every target now holds its copy
};
struct FinishedSet {
  SetOutcome outcome = SetOutcome::None;
  std::vector<std::string> targets;  // the targets the journal names
};

// Finishes the set that a killed run left at `journal`: before its mark, the
// copies are removed; after it, the copies not yet renamed are renamed over
// their targets. SetUnderWayError while another process replaces a set
// there.
FinishedSet FinishReplacementSet(std::string_view journal);

// Removes the super-journals that SQLite left beside the databases of
// `folder` when a process died during a commit to several files: those that
// none of the journals they list names any more (and that are older than a
// minute, so no commit can still be writing them). Answers how many it
// removed.
int RemoveOrphanSuperJournals(std::string_view folder);

// Marks the file open on `fd` as being written while its writer lives: an
// open-file-description lock on its first byte, which belongs to this
// descriptor alone (another process's or thread's attempt fails, and
// SQLite's own record locks, at other offsets, neither meet nor release it).
// False when another holds it (errno EAGAIN or EACCES) or it cannot be taken.
bool LockWhileWriting(int fd);

// Takes, through `fd` open for reading only, a lock that stands in the way
// of the one LockWhileWriting takes: true when no writer holds that (its
// writer has ended), and then none can take it while `fd` stays open, so
// that the file may be removed as a left-over.
bool LockLeftOver(int fd);

// Whether another open file description holds the lock that
// LockWhileWriting takes on the file open on `fd` (its writer lives).
// Asked without taking any lock, so that the one who asks never stands in
// the writer's way; `fd` may be open for reading only.
bool HeldWhileWriting(int fd);

// Gives a file this program has made the group and permissions of
// `likeFile` (one of the site's databases), whatever this user's umask and
// own group, so that every user of the site's databases may use it. The
// group is left where this user may not give it.
void GiveAccessOf(int fd, const std::string& likeFile);

// Opens a lock file that the workstations of a site share, making it (with
// the access of `likeFile`) when the site has none yet; read-only when this
// user may read it but not write it, which an flock needs no more than.
// -1, with errno set, when it can be neither made nor opened.
int OpenSharedLockFile(const std::string& path, const std::string& likeFile);

// One try of an exclusive flock on `fd`. flock, unlike the record locks
// that LockWhileWriting takes, is granted through a read-only descriptor,
// and belongs to this open file, which the process's end closes.
enum class FlockAttempt { Taken, HeldByAnother, Impossible };
FlockAttempt TryExclusiveFlock(int fd);

// Whether `fd` is the file that `path` names now (a file claimed by its
// lock may have been removed, or replaced, by the one that held it before).
bool StillNamed(int fd, const std::string& path);

// The folder a path names a file in ("." for a bare name, "/" at the root),
// and the file's name in it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// Writes all of `bytes` at the file position of `fd`. False with errno set
// when a write fails.
bool WriteAllBytes(int fd, std::string_view bytes);

// For tests: called with the name of each step of the operations above
// ("locked", "listed", "copy created", "copied", "checked", "owner kept",
// "committed", "swapped", "journal removed", "compacting", "compacted"), so that a test can stop
// the process there.
void SetFileStepHook(std::function<void(const char* step)> hook);
// Tells that hook of a step of another layer's file work (the mail queue's
// held files), so that the same tests can stop the process there.
void AnnounceFileStep(const char* step);

}  // namespace jet
