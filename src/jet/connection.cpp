// SQLite connections for the database layer, and the cache that makes the
// program's open-per-operation habit cheap.
//
// Journal mode: the files stay in SQLite's default rollback-journal mode
// (DELETE), never WAL. Several workstations may share one data folder over a
// network file system, where WAL's shared-memory index does not work; and
// the program deletes, copies and restores database files, which is only
// safe when no -wal/-shm files outlive the connections. Writers take the
// write lock at the start of their transaction (BEGIN IMMEDIATE, see
// session.cpp), so two writers queue on the busy timeout instead of
// deadlocking.
//
// The cache keeps connections whose last owner has let go, keyed by path and
// mode. An idle connection holds no transaction, no attached file and no
// running statement, so it blocks nobody. A connection remembers the file it
// opened (device and inode); when its path names another file by the time it
// is let go (the file was replaced while it was in use), it is closed, not
// kept. A kept one is handed out again only when the file at its path is the
// same file, unchanged since the connection was last used (device, inode,
// size, modification and change times); a file that was replaced, restored
// or written by someone else gets a fresh connection.
#include "jet/connection.h"

#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>

#include "jet/database.h"
#include "jet/sql.h"
#include "vb/mapped_memory.h"

namespace jet::detail {
namespace {

constexpr size_t kStatementCacheSize = 64;
constexpr size_t kIdlePerFile = 4;
constexpr size_t kIdleTotal = 16;

std::atomic<int> gLockTimeoutMs{3000};
std::atomic<bool> gDurableWrites{true};
std::atomic<int> gTextBytes{QueryLimits{}.textBytes};
std::atomic<int> gUserTextBytes{QueryLimits{}.userTextBytes};
std::atomic<int> gUserMilliseconds{QueryLimits{}.userMilliseconds};

// How many virtual-machine steps pass between two looks at the clock.
constexpr int kProgressSteps = 4096;

int64_t SteadyNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

thread_local StatementTicks* tTicks = nullptr;

// The statement that this thread has under way (StatementUnderWayNow): set
// by its first step, cleared when it is done, reset or let go.
struct UnderWay {
  sqlite3_stmt* stmt = nullptr;
  uint64_t serial = 0;
};
thread_local UnderWay tUnderWay;
thread_local uint64_t tSerials = 0;

void NoLongerUnderWay(sqlite3_stmt* stmt) {
  if (tUnderWay.stmt == stmt) tUnderWay.stmt = nullptr;
}

// Every connection's progress handler: stops a statement of a read-only
// connection that has run past its time, and lets the long work of this
// thread have its tick (StatementTicks), which may stop the statement too.
int OnProgress(void* arg) {
  auto* conn = static_cast<Connection*>(arg);
  if (conn->deadlineNs != 0 && SteadyNs() >= conn->deadlineNs) {
    conn->timedOut = true;
    return 1;
  }
  if (conn->stepping && tTicks) {
    bool goOn = false;
    try {
      goOn = tTicks->Tick();
    } catch (...) {
      conn->tickFailure = std::current_exception();
    }
    if (!goOn) {
      conn->cancelled = true;
      return 1;
    }
  }
  return 0;
}

int64_t UserDeadlineNs() {
  return SteadyNs() + int64_t(gUserMilliseconds.load()) * 1000000;
}

// Times one step of a statement on a read-only connection, against the
// deadline of the read it belongs to when there is one.
class StepTimer {
 public:
  explicit StepTimer(Connection& c) : c_(c) {
    c_.timedOut = false;
    c_.cancelled = false;
    c_.tickFailure = nullptr;
    c_.stepping = true;
    if (c_.readOnly()) c_.deadlineNs = c_.readDeadlineNs ? c_.readDeadlineNs : UserDeadlineNs();
  }
  ~StepTimer() {
    c_.deadlineNs = 0;
    c_.stepping = false;
  }
  StepTimer(const StepTimer&) = delete;
  StepTimer& operator=(const StepTimer&) = delete;

 private:
  Connection& c_;
};

int64_t Ns(const timespec& t) {
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The authorizer: on a read-only connection user statements may read and
// may write only the temporary schema; the layer's own statements (attach,
// pragmas) are let through while `internal` is set. On every connection it
// notes the table a statement writes, for error messages.
int Authorize(void* arg, int action, const char* a1, const char* /*a2*/, const char* dbName,
              const char* /*trigger*/) {
  auto* conn = static_cast<Connection*>(arg);
  const bool temp = dbName && std::strcmp(dbName, "temp") == 0;
  switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      if (conn->writeTarget && a1 && !temp && conn->writeTarget->empty()) *conn->writeTarget = a1;
      if (conn->readOnly() && !temp && conn->internal == 0) return SQLITE_DENY;
      return SQLITE_OK;
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    default:  // ATTACH, DETACH, PRAGMA, CREATE/DROP/ALTER of the file's schema, REINDEX...
      return (!conn->readOnly() || conn->internal > 0) ? SQLITE_OK : SQLITE_DENY;
  }
}

struct Cache {
  std::mutex mutex;
  std::list<std::unique_ptr<Connection>> idle;  // most recently released first
  // Connections inherited through fork(): never used or closed by the child
  // (the parent still owns the files' locks), only kept reachable.
  std::vector<std::unique_ptr<Connection>> inherited;
};

Cache& TheCache() {
  static Cache* cache = [] {
    auto* c = new Cache;
    pthread_atfork(nullptr, nullptr, [] {
      Cache& me = TheCache();
      for (auto& c : me.idle) me.inherited.push_back(std::move(c));
      me.idle.clear();
    });
    return c;
  }();
  return *cache;
}

// Moves out the idle connections beyond the limits, the least recently used
// first; called with the cache lock held, so the caller closes the victims
// after unlocking.
void Trim(Cache& cache, std::vector<std::unique_ptr<Connection>>& victims) {
  std::unordered_map<std::string, size_t> perFile;
  for (auto it = cache.idle.begin(); it != cache.idle.end();) {
    if (++perFile[(*it)->path()] > kIdlePerFile) {
      victims.push_back(std::move(*it));
      it = cache.idle.erase(it);
    } else {
      ++it;
    }
  }
  while (cache.idle.size() > kIdleTotal) {
    victims.push_back(std::move(cache.idle.back()));
    cache.idle.pop_back();
  }
}

// Puts a connection whose last owner let go back in the cache, if it is in
// a state fit for the next user.
void ReturnToCache(Connection* raw) {
  std::unique_ptr<Connection> conn(raw);
  Cache& cache = TheCache();
  if (conn->owner != ::getpid()) {
    std::lock_guard lock(cache.mutex);
    cache.inherited.push_back(std::move(conn));
    return;
  }
  sqlite3* db = conn->db();
  conn->ResetStatements();
  if (!sqlite3_get_autocommit(db)) {
    InternalScope in(*conn);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  const bool clean = sqlite3_get_autocommit(db) && sqlite3_db_name(db, 2) == nullptr;
  // Filed under what the path names now, which must be the file it has open.
  FileIdentity now;
  if (!clean || conn->moved || !IdentityOf(conn->path(), now) || !now.SameFile(conn->opened))
    return;  // closed here
  conn->identity = now;
  std::vector<std::unique_ptr<Connection>> victims;
  std::lock_guard lock(cache.mutex);
  cache.idle.push_front(std::move(conn));
  Trim(cache, victims);
}

ConnectionPtr Share(std::unique_ptr<Connection> conn) {
  return ConnectionPtr(conn.release(), ReturnToCache);
}

std::unique_ptr<Connection> OpenNew(const std::string& path, bool readOnly) {
  sqlite3* db = nullptr;
  // One user at a time: the cache hands a connection to one owner, and the
  // program has one thread. Without SQLite's per-call mutex, reading a
  // value costs a third less.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    sqlite3_close_v2(db);
    throw MapError(nullptr, ext, msg, ErrorContext({}, &path));
  }
  auto conn = std::make_unique<Connection>(db, path, readOnly);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, gLockTimeoutMs.load());
  sqlite3_set_authorizer(db, Authorize, conn.get());
  ApplyQueryLimits(*conn);
  // Also makes a double-quoted unknown name an error rather than a text.
  RegisterFunctions(db);
  // Reads the header, so that a file that is no database fails here.
  conn->ExecInternal("PRAGMA schema_version");
  if (!readOnly && !gDurableWrites.load()) conn->ExecInternal("PRAGMA synchronous = OFF");
  return conn;
}

// A new connection with the identity of the file it opened: the path's
// identity read after opening, while SQLite confirms that the path still
// names its file. A file replaced in between is opened again.
std::unique_ptr<Connection> OpenIdentified(const std::string& path, bool readOnly) {
  for (int attempt = 0;; ++attempt) {
    auto conn = OpenNew(path, readOnly);
    if (!IdentityOf(path, conn->opened)) throw FileNotFoundError(path);
    if (!HasMoved(*conn)) return conn;
    if (attempt == 2) {
      conn->moved = true;
      return conn;  // used once, never kept
    }
  }
}

bool IsBlank(std::string_view s) {
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';') return false;
  }
  return true;
}

}  // namespace

bool HasMoved(Connection& c) {
  int moved = 0;
  sqlite3_file_control(c.db(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  return moved != 0;
}

bool IdentityOf(const std::string& path, FileIdentity& out) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  out = FileIdentity{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
  return true;
}

int LockTimeoutMs() {
  return gLockTimeoutMs.load();
}

bool DurableWrites() {
  return gDurableWrites.load();
}

Connection::Connection(sqlite3* db, std::string path, bool readOnly)
    : owner(::getpid()), db_(db), path_(std::move(path)), readOnly_(readOnly) {}

Connection::~Connection() {
  for (auto& [sql, c] : stmts_) sqlite3_finalize(c.stmt);
  sqlite3_close_v2(db_);
}

sqlite3_stmt* Connection::Acquire(std::string_view sql, bool* cached) {
  std::string key(sql);
  *cached = true;
  auto it = stmts_.find(key);
  if (it != stmts_.end()) {
    // Taken out while in use, so that a second user of the same text gets
    // its own statement; Release puts it back.
    sqlite3_stmt* s = it->second.stmt;
    lru_.erase(it->second.lru);
    stmts_.erase(it);
    return s;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()),
                              SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
  if (rc != SQLITE_OK) ThrowError(*this, sqlite3_extended_errcode(db_), ErrorContext(sql, &path_));
  if (!stmt || !IsBlank(std::string_view(tail, key.data() + key.size() - tail))) {
    sqlite3_finalize(stmt);
    throw Error(3142, "Characters found after end of SQL statement.");
  }
  return stmt;
}

void Connection::Release(sqlite3_stmt* stmt, bool cached) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (!cached) {
    sqlite3_finalize(stmt);
    return;
  }
  std::string key = sqlite3_sql(stmt);
  if (stmts_.count(key)) {  // another copy came back first
    sqlite3_finalize(stmt);
    return;
  }
  lru_.push_front(key);
  stmts_.emplace(std::move(key), CachedStmt{stmt, lru_.begin()});
  while (stmts_.size() > kStatementCacheSize) {
    auto victim = stmts_.find(lru_.back());
    sqlite3_finalize(victim->second.stmt);
    stmts_.erase(victim);
    lru_.pop_back();
  }
}

void Connection::ResetStatements() {
  for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s)) {
    if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
  }
}

void Connection::ExecInternal(const char* sql) {
  int rc;
  {
    InternalScope in(*this);
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) ThrowError(*this, sqlite3_extended_errcode(db_), ErrorContext(sql, &path_));
}

const ColumnType& Connection::TypeOfDecl(const char* decl) {
  if (!decl || !*decl) {
    static const ColumnType none;
    return none;
  }
  auto it = declTypes_.find(decl);
  if (it != declTypes_.end()) return it->second;
  ColumnDef def = JetColumnFromDecl("", decl);
  return declTypes_.emplace(decl, ColumnType{def.jetType, def.size}).first->second;
}

ConnectionPtr OpenConnection(const std::string& path, bool readOnly) {
  FileIdentity now;
  if (!IdentityOf(path, now)) throw FileNotFoundError(path);
  Cache& cache = TheCache();
  std::unique_ptr<Connection> found;
  std::vector<std::unique_ptr<Connection>> stale;
  {
    std::lock_guard lock(cache.mutex);
    for (auto it = cache.idle.begin(); it != cache.idle.end();) {
      Connection& c = **it;
      if (c.path() != path) {
        ++it;
      } else if (c.identity != now) {
        stale.push_back(std::move(*it));
        it = cache.idle.erase(it);
      } else if (!found && c.readOnly() == readOnly) {
        found = std::move(*it);
        it = cache.idle.erase(it);
      } else {
        ++it;
      }
    }
  }
  stale.clear();  // closed outside the lock
  if (found) {
    sqlite3_busy_timeout(found->db(), gLockTimeoutMs.load());
    ApplyQueryLimits(*found);
    return Share(std::move(found));
  }
  return Share(OpenIdentified(path, readOnly));
}

void BeginWrite(Connection& c) {
  c.ExecInternal("BEGIN IMMEDIATE");
  if (!HasMoved(c)) return;
  {
    InternalScope in(c);
    sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  c.moved = true;
  throw Error(kErrCouldNotLock, "Could not update; currently locked.");
}

ConnectionPtr OpenPrivateConnection(const std::string& path, bool readOnly) {
  return ConnectionPtr(OpenIdentified(path, readOnly).release());
}

void DropCached(const std::string* path) {
  Cache& cache = TheCache();
  std::vector<std::unique_ptr<Connection>> victims;
  {
    std::lock_guard lock(cache.mutex);
    for (auto it = cache.idle.begin(); it != cache.idle.end();) {
      if (!path || (*it)->path() == *path) {
        victims.push_back(std::move(*it));
        it = cache.idle.erase(it);
      } else {
        ++it;
      }
    }
  }
}

Stmt::Stmt(Connection& conn, std::string_view sql) : conn_(conn) {
  stmt_ = conn.Acquire(sql, &cached_);
}

Stmt::~Stmt() {
  NoLongerUnderWay(stmt_);
  if (stmt_) conn_.Release(stmt_, cached_);
}

bool Stmt::Step() {
  if (tUnderWay.stmt != stmt_) tUnderWay = {stmt_, ++tSerials};
  int rc;
  {
    StepTimer timer(conn_);
    rc = sqlite3_step(stmt_);
  }
  if (rc == SQLITE_ROW) return true;
  NoLongerUnderWay(stmt_);
  if (rc == SQLITE_DONE) return false;
  if (rc == SQLITE_INTERRUPT && conn_.timedOut) {
    sqlite3_reset(stmt_);
    throw QueryTooLongError();
  }
  if (rc == SQLITE_INTERRUPT && conn_.cancelled) {
    sqlite3_reset(stmt_);
    if (conn_.tickFailure) std::rethrow_exception(std::exchange(conn_.tickFailure, nullptr));
    throw vb::Cancelled();
  }
  ErrorContext ctx(sqlite3_sql(stmt_), &conn_.path());
  Error err =
      MapError(&conn_, sqlite3_extended_errcode(conn_.db()), sqlite3_errmsg(conn_.db()), ctx);
  sqlite3_reset(stmt_);
  throw err;
}

void Stmt::Reset() {
  NoLongerUnderWay(stmt_);
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

ReadTimer::ReadTimer(Connection& c) : c_(c) {
  if (c_.readOnly()) c_.readDeadlineNs = UserDeadlineNs();
}

ReadTimer::~ReadTimer() {
  c_.readDeadlineNs = 0;
}

void ApplyQueryLimits(Connection& c) {
  const int text =
      c.readOnly() ? std::min(gUserTextBytes.load(), gTextBytes.load()) : gTextBytes.load();
  sqlite3_limit(c.db(), SQLITE_LIMIT_LENGTH, text);
  sqlite3_progress_handler(c.db(), kProgressSteps, OnProgress, &c);
}

Error QueryTooLongError() {
  const int ms = gUserMilliseconds.load();
  const std::string after = ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds"
                                           : std::to_string(ms) + " milliseconds";
  return Error(kErrQueryTooLong, "The query took too long and was stopped after " + after +
                                     ". Narrow its conditions and run it again.");
}

[[noreturn]] void ThrowError(Connection& conn, int rc, const ErrorContext& ctx) {
  throw MapError(&conn, rc, sqlite3_errmsg(conn.db()), ctx);
}

}  // namespace jet::detail

namespace jet {

void CloseAllCached() {
  detail::DropCached(nullptr);
}

int LockTimeout() {
  return detail::gLockTimeoutMs.load();
}

void SetLockTimeout(int milliseconds) {
  detail::gLockTimeoutMs.store(milliseconds < 0 ? 0 : milliseconds);
}

void SetQueryLimits(const QueryLimits& limits) {
  if (limits.textBytes > 0) detail::gTextBytes.store(limits.textBytes);
  if (limits.userTextBytes > 0) detail::gUserTextBytes.store(limits.userTextBytes);
  if (limits.userMilliseconds > 0) detail::gUserMilliseconds.store(limits.userMilliseconds);
}

QueryLimits GetQueryLimits() {
  return {detail::gTextBytes.load(), detail::gUserTextBytes.load(),
          detail::gUserMilliseconds.load()};
}

void SetDurableWrites(bool durable) {
  detail::gDurableWrites.store(durable);
}

void TickLongWork() {
  detail::TickLongWork();
}

void TickLongWorkQuietly() noexcept {
  detail::TickLongWorkQuietly();
}

namespace detail {

void TickLongWork() {
  if (tTicks && !tTicks->Tick()) throw vb::Cancelled();
}

void TickLongWorkQuietly() noexcept {
  if (!tTicks) return;
  try {
    tTicks->Tick();
  } catch (...) {
  }
}

}  // namespace detail

std::optional<StatementUnderWay> StatementUnderWayNow() {
  if (!detail::tUnderWay.stmt) return std::nullopt;
  return StatementUnderWay{detail::tUnderWay.serial,
                           TablesRead(sqlite3_sql(detail::tUnderWay.stmt))};
}

// A light reading of the statement's text, enough for the names after FROM
// and JOIN: texts and quoted names are skipped or unquoted, a name after a
// comma of a FROM list counts too, and "db.Table" gives "Table".
std::vector<std::string> TablesRead(std::string_view sql) {
  std::vector<std::string> tables;
  enum class After { Other, From, Table, Alias };
  After after = After::Other;
  int depth = 0, fromDepth = -1;
  size_t i = 0;
  const auto word = [&](size_t start) {
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                              static_cast<unsigned char>(sql[i]) >= 0x80))
      ++i;
    return std::string(sql.substr(start, i - start));
  };
  const auto quoted = [&](char close) {
    const size_t start = ++i;
    while (i < sql.size() && sql[i] != close) ++i;
    std::string name(sql.substr(start, i - start));
    if (i < sql.size()) ++i;
    return name;
  };
  while (i < sql.size()) {
    const char c = sql[i];
    std::string name;
    bool isName = false;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    } else if (c == '\'') {
      quoted('\'');
      after = After::Other;
      continue;
    } else if (c == '"' || c == '`') {
      name = quoted(c);
      isName = true;
    } else if (c == '[') {
      name = quoted(']');
      isName = true;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80) {
      name = word(i);
      isName = true;
      std::string upper = name;
      for (char& u : upper) u = static_cast<char>(std::toupper(static_cast<unsigned char>(u)));
      if (upper == "FROM" || upper == "JOIN") {
        after = After::From;
        fromDepth = depth;
        continue;
      }
      // A join's condition stays in its FROM list: a comma after it names
      // the next table.
      if (upper == "ON" || upper == "USING") {
        after = After::Other;
        continue;
      }
      if (upper == "WHERE" || upper == "GROUP" || upper == "ORDER" || upper == "HAVING" ||
          upper == "LIMIT" || upper == "UNION" || upper == "SELECT" || upper == "WINDOW" ||
          upper == "SET" || upper == "VALUES") {
        after = After::Other;
        if (depth <= fromDepth) fromDepth = -1;
        continue;
      }
    } else {
      ++i;
      if (c == '(') {
        ++depth;
        after = After::Other;
      } else if (c == ')') {
        --depth;
        if (depth < fromDepth) fromDepth = -1;
        after = depth == fromDepth ? After::Alias : After::Other;
      } else if (c == '.' && after == After::Table) {
        after = After::From;  // the table's name follows its database's
        tables.pop_back();
      } else if (c == ',' && depth == fromDepth) {
        after = After::From;
      } else {
        after = After::Other;
      }
      continue;
    }
    if (isName && after == After::From) {
      tables.push_back(std::move(name));
      after = After::Table;
    } else if (isName) {
      after = after == After::Table ? After::Alias : After::Other;
    }
  }
  return tables;
}

StatementTicks::StatementTicks(std::function<bool()> tick)
    : tick_(std::move(tick)), outer_(detail::tTicks) {
  detail::tTicks = this;
  vb::SetBetweenPieces(&detail::TickLongWorkQuietly);
}

StatementTicks::~StatementTicks() {
  detail::tTicks = outer_;
}

}  // namespace jet
