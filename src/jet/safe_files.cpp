// Compaction in place, replacement by a checked copy, and the removal of what
// killed runs leave behind. See safe_files.h for the rules.
#include "jet/safe_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "jet/connection.h"
#include "jet/database.h"
#include "jet/names.h"
#include "jet/path.h"

namespace jet {

using detail::ConnectionPtr;
using detail::InternalScope;
using detail::Stmt;

namespace {

constexpr std::string_view kCopyMark = ".copy-";
constexpr size_t kCopySuffix = 6;

std::function<void(const char*)>& StepHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

// The caller's observer of the operation running now.
thread_local const FileStepObserver* tObserver = nullptr;

class ObserverScope {
 public:
  explicit ObserverScope(const FileStepObserver& observer) : saved_(tObserver) {
    tObserver = observer ? &observer : nullptr;
  }
  ~ObserverScope() { tObserver = saved_; }
  ObserverScope(const ObserverScope&) = delete;
  ObserverScope& operator=(const ObserverScope&) = delete;

 private:
  const FileStepObserver* saved_;
};

void Step(const char* name) {
  if (const auto& hook = StepHook()) hook(name);
  if (tObserver) (*tObserver)(name);
}

bool Observed() {
  return StepHook() || tObserver;
}

Error InUseError(const std::string& path) {
  return Error(3045, "Could not use '" + path + "'; file already in use.");
}

SetUnderWayError UnderWayError(const std::string& journal) {
  return SetUnderWayError(3045, "Could not use '" + journal + "'; file already in use.");
}

Error NoPermissionError(const std::string& path) {
  return Error(3033, "You don't have the necessary permissions to use the '" + path +
                         "' object. Have your system administrator or the person who created "
                         "this object establish the appropriate permissions for you.");
}

// The DAO error for a failed file-system call on `path`.
Error SystemError(int err, const std::string& path) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return Error(3026, "Not enough space on disk.");
    case ENOENT:
    case ENOTDIR:
      return detail::NotValidPathError(path);
    default:
      return detail::CantOpenError(path);
  }
}

// Runs `body`; a lock that stayed taken is reported as the file being in use.
template <class F>
void InUseWhenLocked(const std::string& path, F body) {
  try {
    body();
  } catch (const Error& e) {
    if (e.number() == kErrCouldNotLock) throw InUseError(path);
    throw;
  }
}

void SyncFolder(const std::string& folder) {
  if (!detail::DurableWrites()) return;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsCopyName(std::string_view name, std::string_view target) {
  return name.size() == target.size() + kCopyMark.size() + kCopySuffix &&
         name.substr(0, target.size()) == target &&
         name.substr(target.size(), kCopyMark.size()) == kCopyMark;
}

// Removes the copies of `target` that killed runs left (those whose lock
// nobody holds), each with the journal SQLite may have left beside it.
void RemoveLeftOverCopies(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(dir)) {
    if (IsCopyName(e->d_name, name)) found.push_back(folder + "/" + e->d_name);
  }
  ::closedir(dir);
  for (const std::string& path : found) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (LockWhileWriting(fd)) {
      ::unlink((path + "-journal").c_str());
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
}

// A copy being written beside its target, under a unique name and locked
// while this object lives; removed unless it was given the target's name.
}  // namespace
// Named, not anonymous: a set's state holds them.
namespace files {
class Copy {
 public:
  explicit Copy(const std::string& target) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string suffix;
      for (size_t i = 0; i < kCopySuffix; ++i) suffix += kChars[rng() % (sizeof kChars - 1)];
      path_ = target + std::string(kCopyMark) + suffix;
      // Created with the permissions any new file gets (umask, default ACL).
      fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      if (fd_ < 0) {
        if (errno == EEXIST) continue;
        throw SystemError(errno, target);
      }
      // Taken by another run's clean-up, which removes the name; where such
      // locks do not exist, no clean-up removes the copy either.
      const bool taken = !LockWhileWriting(fd_) && (errno == EAGAIN || errno == EACCES);
      // The clean-up may also have removed the name before the lock.
      struct stat mine {};
      struct stat named {};
      if (!taken && ::fstat(fd_, &mine) == 0 && ::stat(path_.c_str(), &named) == 0 &&
          mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
        return;
      ::close(fd_);
      fd_ = -1;
    }
    throw SystemError(EEXIST, target);
  }
  // A copy under the name `path`, chosen beforehand, which must not exist.
  Copy(std::string path, bool /*exact*/) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0) throw SystemError(errno, path_);
    LockWhileWriting(fd_);
  }
  ~Copy() {
    if (!named_) {
      ::unlink((path_ + "-journal").c_str());
      ::unlink(path_.c_str());
    }
    ::close(fd_);
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;

  const std::string& path() const { return path_; }

  void Sync() {
    if (detail::DurableWrites() && ::fsync(fd_) != 0) throw SystemError(errno, path_);
  }

  // The owner, group and permission bits of the file it is to replace.
  void KeepOwnerOf(const struct stat& old, const std::string& target) {
    struct stat mine {};
    if (::fstat(fd_, &mine) != 0) throw SystemError(errno, path_);
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        ::fchown(fd_, old.st_uid, old.st_gid) != 0)
      throw NoPermissionError(target);
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd_, old.st_mode & 07777) != 0) throw NoPermissionError(target);
  }

  // The source's permission bits (never a set-id bit), its owner and group
  // where they can be given; where the group cannot, the group gets no
  // access, since its members need not be the source's.
  void TakeAccessOf(const struct stat& source) {
    struct stat mine {};
    if (::fstat(fd_, &mine) != 0) throw SystemError(errno, path_);
    mode_t mode = source.st_mode & 0777;
    if (mine.st_uid != source.st_uid) (void)::fchown(fd_, source.st_uid, static_cast<gid_t>(-1));
    if (mine.st_gid != source.st_gid && ::fchown(fd_, static_cast<uid_t>(-1), source.st_gid) != 0)
      mode &= ~mode_t{070};
    if (::fchmod(fd_, mode) != 0) throw NoPermissionError(path_);
  }

  void Write(const char* data, size_t n) {
    while (n > 0) {
      const ssize_t done = ::write(fd_, data, n);
      if (done < 0) {
        if (errno == EINTR) continue;
        throw SystemError(errno, path_);
      }
      data += done;
      n -= static_cast<size_t>(done);
    }
  }

  // From now on the copy stays when this object goes.
  void Keep() { named_ = true; }

  // Renames the copy over `target`.
  void ReplaceInto(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) throw SystemError(errno, target);
    named_ = true;
    SyncFolder(FolderOf(target));
  }

  // Gives the copy the name `target`, which must not exist.
  void NameAs(const std::string& target) {
    int rc = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {  // a file system without it
      rc = ::link(path_.c_str(), target.c_str());
      if (rc == 0) ::unlink(path_.c_str());
    }
    if (rc != 0) {
      if (errno == EEXIST) throw Error(3204, "Database already exists.");
      throw SystemError(errno, target);
    }
    named_ = true;
    SyncFolder(FolderOf(target));
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool named_ = false;
};
}  // namespace files
namespace {
using files::Copy;

// Writes a compacted copy of the database `source` into the empty `copy`, in
// one read transaction: the file as it was at one moment.
void WriteCopy(const std::string& source, Copy& copy) {
  InUseWhenLocked(source, [&] {
    ConnectionPtr conn = detail::OpenPrivateConnection(source, true);
    InternalScope in(*conn);
    Stmt st(*conn, "VACUUM INTO ?1");
    sqlite3_bind_text(st, 1, copy.path().c_str(), -1, SQLITE_TRANSIENT);
    st.Step();
  });
  Step("copied");
  copy.Sync();
}

// The read transactions of several database files, held together so that
// their bytes are read as the files all were at one moment: a commit that
// writes two of them (one transaction over a file and another attached to
// it) lands before every read or after every read, never between two. While they are held, a
// writer of any of the files waits for its write lock as for any reader.
//
// The first file's read lock is waited for; each further one is only tried,
// and when it is taken (a writer is committing to it), every lock is let go
// and all are taken again after a pause. A writer that locks the files in
// another order (one whose connection has the other file open and this one
// attached) is then never deadlocked with the reads.
class ReadMoment {
 public:
  // `from`: a read-only connection to each file.
  explicit ReadMoment(std::vector<ConnectionPtr> from) : from_(std::move(from)) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(detail::LockTimeoutMs());
    int pauseMs = 1;
    for (;;) {
      const size_t busy = TakeAll(deadline);
      if (busy == from_.size()) return;
      LetGo();
      if (Clock::now() >= deadline) throw InUseError(from_[busy]->path());
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      pauseMs = std::min(pauseMs * 2, 16);
    }
  }
  ~ReadMoment() { LetGo(); }
  ReadMoment(const ReadMoment&) = delete;
  ReadMoment& operator=(const ReadMoment&) = delete;

  // Writes the bytes of the `i`th file into the empty `copy`, read through
  // its connection's own file handle: a second handle's close would drop the
  // process's locks on the file.
  void CopyInto(size_t i, Copy& copy) {
    detail::Connection& from = *from_[i];
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(from.db(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
      throw detail::CantOpenError(from.path());
    std::vector<char> buffer(size_t{1} << 20);
    for (sqlite3_int64 at = 0; at < size;) {
      const int n = static_cast<int>(std::min<sqlite3_int64>(buffer.size(), size - at));
      if (file->pMethods->xRead(file, buffer.data(), n, at) != SQLITE_OK)
        throw detail::CantOpenError(from.path());
      copy.Write(buffer.data(), static_cast<size_t>(n));
      at += n;
    }
  }

 private:
  // Takes each file's read lock in turn; answers the place of the first
  // that could not be taken, or the count when all were.
  size_t TakeAll(std::chrono::steady_clock::time_point deadline) {
    for (size_t i = 0; i < from_.size(); ++i) {
      detail::Connection& c = *from_[i];
      int waitMs = 0;
      if (i == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        waitMs = static_cast<int>(std::max<int64_t>(left.count(), 0));
      }
      sqlite3_busy_timeout(c.db(), waitMs);
      try {
        InternalScope in(c);
        c.ExecInternal("BEGIN");
        // Reads the header alone: a damaged schema is for the check to find.
        Stmt first(c, "PRAGMA schema_version");
        first.Step();
      } catch (const Error& e) {
        if (e.number() != kErrCouldNotLock) throw;
        return i;
      }
      // Replaced since it was opened (a restore, a backup set committed):
      // the file at the path now is the one to read.
      int moved = 0;
      sqlite3_file_control(c.db(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
      if (moved) {
        const std::string path = c.path();
        LetGo();
        from_[i] = detail::OpenPrivateConnection(path, true);
        return i;
      }
    }
    return from_.size();
  }

  void LetGo() {
    for (const ConnectionPtr& c : from_) {
      if (sqlite3_get_autocommit(c->db())) continue;
      InternalScope in(*c);
      sqlite3_exec(c->db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  std::vector<ConnectionPtr> from_;
};

// Writes into the empty `copy` the definitions of everything `source` holds
// and the rows of its tables but those of `withoutRowsOf`, in one
// transaction that reads the source as it was at one moment.
void WriteCopyWithout(const std::string& source, Copy& copy,
                      const std::vector<std::string>& withoutRowsOf) {
  auto left = [&](std::string_view table) {
    return std::any_of(withoutRowsOf.begin(), withoutRowsOf.end(),
                       [&](const std::string& t) { return EqualsNoCase(t, table); });
  };
  InUseWhenLocked(source, [&] {
    ConnectionPtr conn = detail::OpenPrivateConnection(copy.path(), false);
    InternalScope in(*conn);
    {
      Stmt attach(*conn, "ATTACH DATABASE ?1 AS src");
      sqlite3_bind_text(attach, 1, source.c_str(), -1, SQLITE_TRANSIENT);
      attach.Step();
    }
    conn->ExecInternal("BEGIN");
    struct Item {
      std::string type, name, sql;
    };
    std::vector<Item> items;
    {
      // Tables first, their indexes next, views and triggers (which must
      // not fire on the copied rows) last.
      Stmt schema(*conn,
                  "SELECT type, name, sql FROM src.sqlite_master WHERE sql IS NOT NULL AND "
                  "substr(name, 1, 7) <> 'sqlite_' ORDER BY CASE type WHEN 'table' THEN 0 WHEN "
                  "'index' THEN 1 ELSE 2 END, rowid");
      while (schema.Step()) {
        auto text = [&](int i) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(schema, i));
          return std::string(t ? t : "");
        };
        items.push_back({text(0), text(1), text(2)});
      }
    }
    for (const Item& item : items) {
      conn->ExecInternal(item.sql.c_str());
      if (item.type == "table" && !left(item.name)) {
        const std::string rows = "INSERT INTO main." + QuoteIdent(item.name) +
                                 " SELECT * FROM src." + QuoteIdent(item.name);
        conn->ExecInternal(rows.c_str());
      }
    }
    {
      Stmt sequence(*conn,
                    "SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence' AND EXISTS "
                    "(SELECT 1 FROM src.sqlite_master WHERE name = 'sqlite_sequence')");
      if (sequence.Step())
        conn->ExecInternal("INSERT INTO main.sqlite_sequence SELECT * FROM src.sqlite_sequence");
    }
    conn->ExecInternal("COMMIT");
    conn->ExecInternal("DETACH DATABASE src");
  });
  Step("copied");
  copy.Sync();
}

Error NotSoundError(const std::string& source) {
  return Error(3049, "Cannot open database '" + source +
                         "'. It may not be a database that your application recognizes, or the "
                         "file may be corrupt.");
}

void CheckCopy(const std::string& source, const Copy& copy, CopyCheck check = CopyCheck::Full) {
  std::string result;
  try {
    ConnectionPtr conn = detail::OpenPrivateConnection(copy.path(), true);
    InternalScope in(*conn);
    Stmt st(*conn, check == CopyCheck::Full ? "PRAGMA integrity_check" : "PRAGMA quick_check");
    while (st.Step()) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      result += text ? text : "";
    }
  } catch (const Error&) {
    result.clear();
  }
  if (result != "ok") throw NotSoundError(source);
  Step("checked");
}

// The names of the tables the checked `copy` holds.
std::vector<std::string> TablesOf(const Copy& copy) {
  std::vector<std::string> tables;
  ConnectionPtr conn = detail::OpenPrivateConnection(copy.path(), true);
  InternalScope in(*conn);
  Stmt st(*conn, "SELECT name FROM sqlite_master WHERE type = 'table'");
  while (st.Step()) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    tables.emplace_back(text ? text : "");
  }
  return tables;
}

// Holds a database file's write lock while it lives, so that nobody is
// between a write and its commit. A file that is no database needs none:
// nobody can be using it as one.
}  // namespace
// Named, not anonymous: a set's state holds them.
namespace files {
class WriteLock {
 public:
  explicit WriteLock(const std::string& path) {
    // Nor does a file that is not there yet.
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return;
    InUseWhenLocked(path, [&] {
      try {
        conn_ = detail::OpenPrivateConnection(path, false);
      } catch (const Error& e) {
        if (e.number() != 3343) throw;
        return;
      }
      conn_->ExecInternal("BEGIN EXCLUSIVE");
    });
  }
  ~WriteLock() {
    if (!conn_) return;
    InternalScope in(*conn_);
    sqlite3_exec(conn_->db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  ConnectionPtr conn_;
};
}  // namespace files
namespace {
using files::WriteLock;

// The source and target of a file replacement, and the source's status:
// the source must exist, the target be a new or regular file and not the
// source itself.
struct Replacement {
  std::string src;
  std::string dst;
  struct stat source;
};
Replacement ReplacementPaths(std::string_view source, std::string_view target) {
  const auto src = FindPath(source);
  if (!src) throw detail::FileNotFoundError(source);
  const auto dst = ResolveNewPath(target);
  if (!dst) throw detail::NotValidPathError(target);
  struct stat s {
  }, t{};
  if (::stat(src->c_str(), &s) != 0) throw SystemError(errno, *src);
  if (::stat(dst->c_str(), &t) == 0) {
    if (!S_ISREG(t.st_mode)) throw detail::NotValidPathError(target);
    if (s.st_dev == t.st_dev && s.st_ino == t.st_ino) throw detail::InvalidOperationError();
  }
  return {*src, *dst, s};
}

// The lock of a file being written: its first byte.
struct flock WritingLock() {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return fl;
}

}  // namespace

bool LockWhileWriting(int fd) {
  struct flock fl = WritingLock();
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool LockLeftOver(int fd) {
  struct flock fl = WritingLock();
  fl.l_type = F_RDLCK;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool HeldWhileWriting(int fd) {
  struct flock fl = WritingLock();
  return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

bool StillNamed(int fd, const std::string& path) {
  struct stat mine {};
  struct stat named {};
  return ::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &named) == 0 &&
         mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void GiveAccessOf(int fd, const std::string& likeFile) {
  struct stat like {};
  if (::stat(likeFile.c_str(), &like) != 0) return;
  if (::fchown(fd, static_cast<uid_t>(-1), like.st_gid) != 0) {
    // Not a member of the databases' group: the file keeps this user's.
  }
  ::fchmod(fd, like.st_mode & 0666);
}

int OpenSharedLockFile(const std::string& path, const std::string& likeFile) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd >= 0) {
    GiveAccessOf(fd, likeFile);
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  return fd;
}

FlockAttempt TryExclusiveFlock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FlockAttempt::Taken;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? FlockAttempt::HeldByAnother : FlockAttempt::Impossible;
  }
}

void SetFileStepHook(std::function<void(const char* step)> hook) {
  StepHook() = std::move(hook);
}

void AnnounceFileStep(const char* step) {
  if (const auto& hook = StepHook()) hook(step);
}

void CompactInPlace(std::string_view path, const FileStepObserver& observer) {
  ObserverScope observed(observer);
  const auto found = FindPath(path);
  if (!found) throw detail::FileNotFoundError(path);
  detail::DropCached(&*found);
  {
    ConnectionPtr conn;
    InUseWhenLocked(*found, [&] { conn = detail::OpenPrivateConnection(*found, false); });
    if (Observed()) {
      sqlite3_progress_handler(
          conn->db(), 1000,
          [](void*) {
            Step("compacting");
            return 0;
          },
          nullptr);
    }
    // VACUUM takes the exclusive lock before it starts and keeps it until
    // the compacted pages are committed into this same file.
    InUseWhenLocked(*found, [&] { conn->ExecInternal("VACUUM"); });
    sqlite3_progress_handler(conn->db(), 0, nullptr, nullptr);
  }
  Step("compacted");
  detail::DropCached(&*found);
}

void ReplaceDatabaseFile(std::string_view source, std::string_view target, Access access,
                         const FileStepObserver& observer) {
  ObserverScope observed(observer);
  const auto [src, dst, s] = ReplacementPaths(source, target);
  // A source that is no database is refused before the target is locked.
  // (The lambda takes the binding by an init-capture: clang before 16
  // cannot capture a structured binding, and the fuzz build uses clang.)
  InUseWhenLocked(src, [&path = src] { detail::OpenPrivateConnection(path, true); });
  RemoveLeftOverCopies(dst);
  detail::DropCached(&dst);
  {
    WriteLock lock(dst);
    Step("locked");
    Copy copy(dst);
    Step("copy created");
    WriteCopy(src, copy);
    CheckCopy(src, copy);
    if (access == Access::OfSource) {
      copy.TakeAccessOf(s);
      Step("owner kept");
    } else if (struct stat old{}; ::stat(dst.c_str(), &old) == 0) {
      copy.KeepOwnerOf(old, dst);
      Step("owner kept");
    }
    copy.Sync();
    copy.ReplaceInto(dst);
    Step("swapped");
  }
  detail::DropCached(&dst);
}

void CompactDatabase(std::string_view source, std::string_view destination,
                     std::string_view /*password*/, const std::vector<std::string>& withoutRowsOf,
                     CopyCheck check) {
  const auto src = FindPath(source);
  if (!src) throw detail::FileNotFoundError(source);
  const auto dst = ResolveNewPath(destination);
  if (!dst) throw detail::NotValidPathError(destination);
  if (::access(dst->c_str(), F_OK) == 0) throw Error(3204, "Database already exists.");
  RemoveLeftOverCopies(*dst);
  Copy copy(*dst);
  Step("copy created");
  if (withoutRowsOf.empty()) {
    WriteCopy(*src, copy);
  } else {
    WriteCopyWithout(*src, copy, withoutRowsOf);
  }
  CheckCopy(*src, copy, check);
  copy.NameAs(*dst);
  Step("swapped");
}

// --- Sets of files ----------------------------------------------------------------
//
// The journal: a header line whose first byte is the set's state, then one
// line per member, "<copy path> TAB <target path>", each written and flushed
// before its copy is made. A line without its end was cut by a kill before
// its copy existed.

namespace {

constexpr char kPrepared = 'P';
constexpr char kCommitted = 'C';
constexpr std::string_view kJournalHeader = " replacement set\n";
constexpr std::string_view kSetMark = ".set-";

std::string SetCopyName(const std::string& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = target + std::string(kSetMark);
  for (size_t i = 0; i < kCopySuffix; ++i) name += kChars[rng() % (sizeof kChars - 1)];
  return name;
}

void WriteAll(int fd, std::string_view text, const std::string& path) {
  if (!WriteAllBytes(fd, text)) throw SystemError(errno, path);
}

void SyncFile(int fd, const std::string& path) {
  if (detail::DurableWrites() && ::fsync(fd) != 0) throw SystemError(errno, path);
}

struct JournalLine {
  std::string copy, target;
};

// The state byte (0 when the header is incomplete) and the complete lines.
char ReadJournal(int fd, std::vector<JournalLine>& lines) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0;)
    text.append(buf, static_cast<size_t>(n));
  const size_t header = 1 + kJournalHeader.size();
  if (text.size() < header || text.compare(1, kJournalHeader.size(), kJournalHeader) != 0) return 0;
  for (size_t start = header;;) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    const std::string line = text.substr(start, end - start);
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
    start = end + 1;
  }
  return text[0];
}

void RemoveCopyFile(const std::string& path) {
  ::unlink((path + "-journal").c_str());
  ::unlink(path.c_str());
}

}  // namespace

FinishedSet FinishReplacementSet(std::string_view journal) {
  FinishedSet done;
  const auto path = ResolveNewPath(journal);
  if (!path) return done;
  const int fd = ::open(path->c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return done;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (!LockWhileWriting(fd)) throw UnderWayError(*path);
  // Finished by another run between the open and the lock.
  if (!StillNamed(fd, *path)) return done;
  std::vector<JournalLine> lines;
  const bool committed = ReadJournal(fd, lines) == kCommitted;
  for (const JournalLine& line : lines) done.targets.push_back(line.target);
  if (committed) {
    for (const JournalLine& line : lines) {
      if (::access(line.copy.c_str(), F_OK) != 0) continue;  // renamed before the kill
      detail::DropCached(&line.target);
      WriteLock lock(line.target);
      if (::rename(line.copy.c_str(), line.target.c_str()) != 0)
        throw SystemError(errno, line.target);
      SyncFolder(FolderOf(line.target));
      detail::DropCached(&line.target);
    }
  } else {
    for (const JournalLine& line : lines) RemoveCopyFile(line.copy);
  }
  ::unlink(path->c_str());
  SyncFolder(FolderOf(*path));
  done.outcome = committed ? SetOutcome::Completed : SetOutcome::KeptOld;
  return done;
}

struct ReplacementSet::State {
  struct Member {
    std::string source;
    struct stat sourceStatus;
    ConnectionPtr from;  // read-only, to the source
    std::string target;
    std::unique_ptr<WriteLock> lock;
    std::unique_ptr<Copy> copy;
  };
  std::string journal;
  int fd = -1;
  Access access = Access::OfTarget;
  FileStepObserver observer;
  // Destroyed before the journal goes: the copies are removed first.
  std::vector<Member> members;
  CopyTablesCheck checkTables;
  std::optional<size_t> failed;
  bool attempted = false;
  bool copied = false;
  bool committed = false;
  bool finished = false;
};

ReplacementSet::ReplacementSet(std::string_view journal, Access access,
                               const FileStepObserver& observer)
    : s_(std::make_unique<State>()) {
  s_->access = access;
  s_->observer = observer;
  ObserverScope observed(s_->observer);
  const auto path = ResolveNewPath(journal);
  if (!path) throw detail::NotValidPathError(journal);
  s_->journal = *path;
  FinishReplacementSet(s_->journal);
  s_->fd = ::open(s_->journal.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (s_->fd < 0) {
    if (errno == EEXIST) throw UnderWayError(s_->journal);
    throw SystemError(errno, s_->journal);
  }
  // Another process starting a set here may take the new journal, still
  // without its header, for a killed run's and remove it; the journal is
  // then its, not this set's.
  if ((!LockWhileWriting(s_->fd) && (errno == EAGAIN || errno == EACCES)) ||
      !StillNamed(s_->fd, s_->journal)) {
    ::close(s_->fd);
    throw UnderWayError(s_->journal);
  }
  try {
    WriteAll(s_->fd, std::string(1, kPrepared) + std::string(kJournalHeader), s_->journal);
    SyncFile(s_->fd, s_->journal);
    SyncFolder(FolderOf(s_->journal));
  } catch (...) {
    ::unlink(s_->journal.c_str());
    ::close(s_->fd);
    throw;
  }
}

ReplacementSet::~ReplacementSet() {
  if (!s_->committed) {
    s_->members.clear();
    ::unlink(s_->journal.c_str());
  } else if (!s_->finished) {
    // Marked but not all renamed: FinishReplacementSet completes it.
    s_->members.clear();
  }
  ::close(s_->fd);
}

void ReplacementSet::Add(std::string_view source, std::string_view target) {
  ObserverScope observed(s_->observer);
  const auto [src, dst, s] = ReplacementPaths(source, target);
  State::Member m;
  // The binding is taken by an init-capture: clang before 16 cannot capture
  // a structured binding, and the fuzz build uses clang.
  InUseWhenLocked(src, [&m, &path = src] { m.from = detail::OpenPrivateConnection(path, true); });
  RemoveLeftOverCopies(dst);
  detail::DropCached(&dst);
  m.source = src;
  m.sourceStatus = s;
  m.target = dst;
  m.lock = std::make_unique<WriteLock>(dst);
  Step("locked");
  const std::string name = SetCopyName(dst);
  WriteAll(s_->fd, name + "\t" + dst + "\n", s_->journal);
  SyncFile(s_->fd, s_->journal);
  Step("listed");
  m.copy = std::make_unique<Copy>(name, true);
  Step("copy created");
  s_->members.push_back(std::move(m));
}

void ReplacementSet::CheckTables(CopyTablesCheck check) {
  s_->checkTables = std::move(check);
}

void ReplacementSet::WriteCopies() {
  ObserverScope observed(s_->observer);
  if (s_->copied) return;
  // The copies of a failed attempt are not empty any more.
  if (s_->attempted) throw detail::InvalidOperationError();
  s_->attempted = true;
  {
    std::vector<ConnectionPtr> from;
    for (const State::Member& m : s_->members) from.push_back(m.from);
    s_->failed.reset();
    ReadMoment moment(std::move(from));
    for (size_t i = 0; i < s_->members.size(); ++i) {
      s_->failed = i;
      moment.CopyInto(i, *s_->members[i].copy);
      Step("copied");
    }
  }
  // The sources' read locks are let go: the checks hold up no writer.
  for (size_t i = 0; i < s_->members.size(); ++i) {
    State::Member& m = s_->members[i];
    s_->failed = i;
    m.from.reset();
    m.copy->Sync();
    CheckCopy(m.source, *m.copy);
    if (s_->checkTables && !s_->checkTables(i, TablesOf(*m.copy))) throw NotSoundError(m.source);
    if (s_->access == Access::OfSource) {
      m.copy->TakeAccessOf(m.sourceStatus);
      Step("owner kept");
    } else if (struct stat old{}; ::stat(m.target.c_str(), &old) == 0) {
      m.copy->KeepOwnerOf(old, m.target);
      Step("owner kept");
    }
    m.copy->Sync();
  }
  s_->failed.reset();
  s_->copied = true;
}

std::optional<size_t> ReplacementSet::FailedMember() const {
  return s_->failed;
}

void ReplacementSet::Commit() {
  WriteCopies();
  ObserverScope observed(s_->observer);
  if (::pwrite(s_->fd, &kCommitted, 1, 0) != 1) throw SystemError(errno, s_->journal);
  s_->committed = true;
  for (State::Member& m : s_->members) m.copy->Keep();
  SyncFile(s_->fd, s_->journal);
  Step("committed");
  for (State::Member& m : s_->members) {
    m.copy->ReplaceInto(m.target);
    Step("swapped");
  }
  ::unlink(s_->journal.c_str());
  SyncFolder(FolderOf(s_->journal));
  s_->finished = true;
  Step("journal removed");
  for (State::Member& m : s_->members) {
    m.lock.reset();
    detail::DropCached(&m.target);
  }
}

}  // namespace jet
