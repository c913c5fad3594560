// Internal to the database layer: SQLite connections, the process-wide cache
// of idle connections, prepared statements, and the reading of SQLite errors
// as DAO errors.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jet/error.h"
#include "jet/names.h"

struct sqlite3;
struct sqlite3_stmt;

namespace jet::detail {

// What tells one file from another at the same path: a file deleted and
// copied back, restored or compacted into place shows a new inode, size or
// change time.
struct FileIdentity {
  bool SameFile(const FileIdentity& o) const { return dev == o.dev && ino == o.ino; }
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  int64_t ctimeNs = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
bool IdentityOf(const std::string& path, FileIdentity& out);

// Jet-type information of a result column, read from its declared type.
struct ColumnType {
  std::string jetType;  // "" for an expression
  int size = 0;
};

class Connection {
 public:
  Connection(sqlite3* db, std::string path, bool readOnly);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* db() const { return db_; }
  const std::string& path() const { return path_; }
  bool readOnly() const { return readOnly_; }

  // A prepared statement for `sql`, from the cache when one is idle. Throws
  // the mapped error when SQLite refuses the text.
  sqlite3_stmt* Acquire(std::string_view sql, bool* cached);
  void Release(sqlite3_stmt* stmt, bool cached);
  void ResetStatements();

  // Runs SQL of our own (no results), as internal: allowed in read-only mode.
  void ExecInternal(const char* sql);

  const ColumnType& TypeOfDecl(const char* decl);

  // Set while the layer runs its own statements: attaching, pragmas, the
  // temporary tables of Find. User statements on a read-only connection may
  // only read.
  int internal = 0;
  // Filled while a statement is prepared: the table it writes to.
  std::string* writeTarget = nullptr;
  // Set while a Find/Filter expression runs: unknown names are reported as
  // such rather than as missing parameters.
  bool criteria = false;

  FileIdentity opened;    // the file the connection has open (device and inode)
  FileIdentity identity;  // as seen when the connection was last released
  pid_t owner = 0;        // process that opened it
  // Set when SQLite found the file moved or unlinked under the connection: it
  // is never handed out again.
  bool moved = false;
  // While a statement of a read-only connection steps: when it is stopped
  // (steady clock, nanoseconds; 0 when not timed), and whether it was.
  int64_t deadlineNs = 0;
  bool timedOut = false;
  // While a statement of the program's steps (not the layer's own), and
  // whether a StatementTicks of its thread stopped it.
  bool stepping = false;
  bool cancelled = false;
  // What the tick threw, when it stopped the statement so: thrown again
  // once the statement has stopped, not through SQLite's frames.
  std::exception_ptr tickFailure;
  // While a ReadTimer lives: the deadline of every step of its read.
  int64_t readDeadlineNs = 0;

 private:
  sqlite3* db_;
  std::string path_;
  bool readOnly_;
  struct CachedStmt {
    sqlite3_stmt* stmt;
    std::list<std::string>::iterator lru;
  };
  std::unordered_map<std::string, CachedStmt> stmts_;
  std::list<std::string> lru_;  // most recent first
  std::unordered_map<std::string, ColumnType> declTypes_;
};

// Marks the layer's own statements (attaching, pragmas, rollbacks) for the
// authorizer while it lives.
class InternalScope {
 public:
  explicit InternalScope(Connection& c) : c_(c) { ++c_.internal; }
  ~InternalScope() { --c_.internal; }
  InternalScope(const InternalScope&) = delete;
  InternalScope& operator=(const InternalScope&) = delete;

 private:
  Connection& c_;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// The tick of the long work of this thread (StatementTicks), for a move
// from row to row; throws vb::Cancelled when the work was cancelled.
void TickLongWork();
// The same where nothing may be thrown (memory given back): a cancel is
// seen at the work's next statement or move.
void TickLongWorkQuietly() noexcept;

// A connection to `path` (an existing file, as found), reused from the cache
// when an idle one sees the same unchanged file. The connection returns to
// the cache when the last owner lets it go.
ConnectionPtr OpenConnection(const std::string& path, bool readOnly);
// A connection that is never cached (compaction, checks of other files).
ConnectionPtr OpenPrivateConnection(const std::string& path, bool readOnly);
void DropCached(const std::string* path);
// Whether SQLite finds the connection's path naming another file than the
// one it has open (or none).
bool HasMoved(Connection& c);
// Begins a write transaction on `c` (BEGIN IMMEDIATE), waiting the lock
// timeout for the write lock; once it holds the lock, it checks that the
// path still names the file the connection has open. A file replaced while
// the writer waited (a restore) fails with 3218 and marks the connection
// moved, so that the caller's next attempt opens the file there now.
void BeginWrite(Connection& c);
int LockTimeoutMs();
bool DurableWrites();
// Sets the length limit and, on a read-only connection, the time limit.
void ApplyQueryLimits(Connection& c);
// 3234, the query stopped at the time limit.
Error QueryTooLongError();

// Times the steps of one read on a read-only connection as one statement:
// they all stop at the deadline set when it starts, so that a query whose
// rows each come just within the limit is stopped too.
class ReadTimer {
 public:
  explicit ReadTimer(Connection& c);
  ~ReadTimer();
  ReadTimer(const ReadTimer&) = delete;
  ReadTimer& operator=(const ReadTimer&) = delete;

 private:
  Connection& c_;
};

// A prepared statement borrowed from a connection for one use.
class Stmt {
 public:
  Stmt(Connection& conn, std::string_view sql);
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  operator sqlite3_stmt*() const { return stmt_; }
  // Steps once: true for a row, false when done; throws the mapped error.
  bool Step();
  void Reset();

 private:
  Connection& conn_;
  sqlite3_stmt* stmt_ = nullptr;
  bool cached_ = false;
};

// What the error mapping needs to know about the failed statement.
struct ErrorContext {
  std::string_view sql;          // SQLite SQL, to count unknown names
  std::string_view writeTarget;  // table written, for the zero-length message
  const std::string* path = nullptr;

  ErrorContext() = default;
  ErrorContext(std::string_view sql, const std::string* path) : sql(sql), path(path) {}
};

// The DAO error for a failed SQLite call.
Error MapError(Connection* conn, int rc, std::string_view message, const ErrorContext& ctx);
[[noreturn]] void ThrowError(Connection& conn, int rc, const ErrorContext& ctx = {});

// The errors that several parts of the layer raise, each worded once.
Error FileNotFoundError(std::string_view path);                   // 3024
Error NotValidPathError(std::string_view path);                   // 3044
Error CantOpenError(std::string_view path);                       // 3051
Error TableNotFoundError(std::string_view name);                  // 3078
Error UnknownNameError(std::string_view name);                    // 3070, in criteria
Error TooFewParametersError(int expected);                        // 3061
Error FieldTooSmallError(std::string source = "DAO.Database");    // 3163
Error ReadOnlyError(std::string source = "DAO.Database");         // 3027
Error ObjectInvalidError(std::string source = "DAO.Database");    // 3420, once closed
Error InvalidArgumentError(std::string source = "DAO.Database");  // 3001
Error InvalidOperationError();                                    // 3219
Error ItemNotFoundError(std::string source = "DAO.Database");     // 3265

// Names SQLite reported as unknown columns, counted by re-preparing the
// statement with each one replaced by NULL.
int CountUnknownNames(Connection& conn, std::string_view sql);

}  // namespace jet::detail
