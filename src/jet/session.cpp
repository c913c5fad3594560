// The steps shared by a database's statements and its recordsets: attaching
// other files, transactions, parameters, and reading a query's rows.
#include "jet/session.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>

#include "jet/path.h"

namespace jet::detail {
namespace {

Error TransactionLost() {
  return Error(kErrInvalidOperation,
               "Invalid operation. The transaction was rolled back by an earlier failure.");
}

void Attach(Connection& c, const std::string& path, const std::string& schema) {
  InternalScope in(c);
  Stmt st(c, "ATTACH DATABASE ?1 AS " + QuoteIdent(schema));
  sqlite3_bind_text(st, 1, path.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) == SQLITE_DONE) return;
  // What fails here is the other file (no database, damaged, not readable),
  // so the error names that file and not the one this connection has open.
  throw MapError(&c, sqlite3_extended_errcode(c.db()), sqlite3_errmsg(c.db()),
                 ErrorContext(sqlite3_sql(st), &path));
}

// Nested transaction levels open and release a savepoint each: their
// statements stay prepared in the connection's cache.
void RunKept(Connection& c, const std::string& sql) {
  InternalScope in(c);
  Stmt st(c, sql);
  st.Step();
}

bool Detach(Connection& c, const std::string& schema) {
  InternalScope in(c);
  std::string sql = "DETACH DATABASE " + QuoteIdent(schema);
  return sqlite3_exec(c.db(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// --- Session -----------------------------------------------------------------

Connection& Session::Conn() {
  if (closed || !conn) throw ObjectInvalidError();
  return *conn;
}

void Session::EnsureBegun() {
  Connection& c = Conn();
  if (begun > 0 && sqlite3_get_autocommit(c.db())) {
    // SQLite gave the transaction up after a failure (disk full, I/O).
    begun = -depth;
  }
  if (begun < 0) throw TransactionLost();
  while (begun < depth) {
    if (begun == 0) {
      if (readOnly) {
        c.ExecInternal("BEGIN");
      } else {
        BeginWrite(c);
      }
    } else {
      RunKept(c, "SAVEPOINT jet_t" + std::to_string(begun + 1));
    }
    ++begun;
  }
}

void Session::EndTransactionLevel(bool commit) {
  if (depth == 0)
    throw Error(3034,
                "You tried to commit or rollback a transaction without first beginning a "
                "transaction.");
  Connection& c = Conn();
  if (begun > 0 && sqlite3_get_autocommit(c.db())) begun = -depth;
  if (begun < 0) {
    if (commit) throw TransactionLost();
    if (--depth == 0) {
      begun = 0;
      DetachTransactionFiles();
    }
    return;
  }
  if (begun == depth) {
    if (depth == 1) {
      c.ExecInternal(commit ? "COMMIT" : "ROLLBACK");
    } else {
      std::string sp = "jet_t" + std::to_string(depth);
      if (commit) {
        RunKept(c, "RELEASE " + sp);
      } else {
        c.ExecInternal(("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str());
      }
    }
    --begun;
  }
  if (--depth == 0) DetachTransactionFiles();
}

void Session::RollbackAll() {
  if (conn && begun > 0) {
    InternalScope in(*conn);
    sqlite3_exec(conn->db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  depth = begun = 0;
  DetachTransactionFiles();
}

void Session::DetachTransactionFiles() {
  if (conn) {
    for (auto it = txAttached.rbegin(); it != txAttached.rend(); ++it) Detach(*conn, it->schema);
  }
  txAttached.clear();
}

void Session::Close() {
  if (closed) return;
  RollbackAll();
  for (auto& weak : recordsets) {
    if (auto rs = weak.lock()) {
      rs->ClearRows();
      rs->open = false;
      rs->session.reset();  // the Database object still holds this session
    }
  }
  recordsets.clear();
  closed = true;
  conn.reset();
}

bool Session::ReopenIfMoved() {
  if (closed || !conn || !conn->moved || depth > 0) return false;
  for (auto& weak : recordsets) {
    // Its rows and row ids come from the old file.
    if (auto rs = weak.lock(); rs && rs->open) return false;
  }
  conn = OpenConnection(name, readOnly);
  return true;
}

// --- Statement steps -----------------------------------------------------------

AttachScope::AttachScope(Session& s, const std::vector<AttachedFile>& files) : s_(s) {
  if (files.empty()) return;
  Connection& c = s.Conn();
  try {
    for (const AttachedFile& f : files) {
      auto found = FindPath(f.path);
      if (!found) throw FileNotFoundError(f.path);
      if (s.depth == 0) {
        Attach(c, *found, f.schema);
        schemas_.push_back(f.schema);
        continue;
      }
      // In a transaction the files stay attached until it ends: a file
      // written in it cannot be detached before.
      bool have = false;
      for (auto it = s.txAttached.begin(); it != s.txAttached.end(); ++it) {
        if (!EqualsNoCase(it->schema, f.schema)) continue;
        if (it->path == *found) {
          have = true;
        } else if (Detach(c, it->schema)) {
          s.txAttached.erase(it);
        } else {
          throw InvalidOperationError();
        }
        break;
      }
      if (!have) {
        Attach(c, *found, f.schema);
        s.txAttached.push_back({*found, f.schema});
      }
    }
  } catch (...) {
    for (auto it = schemas_.rbegin(); it != schemas_.rend(); ++it) Detach(c, *it);
    throw;
  }
}

AttachScope::~AttachScope() {
  if (schemas_.empty() || !s_.conn) return;
  for (auto it = schemas_.rbegin(); it != schemas_.rend(); ++it) Detach(*s_.conn, *it);
}

WriteScope::WriteScope(Session& s) : s_(s) {
  if (s.depth > 0) {
    s.EnsureBegun();
    return;
  }
  BeginWrite(s.Conn());
  own_ = true;
}

void WriteScope::Commit() {
  if (!own_) return;
  s_.Conn().ExecInternal("COMMIT");
  own_ = false;
}

WriteScope::~WriteScope() {
  if (own_ && s_.conn) {
    InternalScope in(*s_.conn);
    sqlite3_exec(s_.conn->db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void BindParams(sqlite3_stmt* stmt, const Params& params) {
  const int n = sqlite3_bind_parameter_count(stmt);
  if (static_cast<int>(params.size()) < n)
    throw TooFewParametersError(n - static_cast<int>(params.size()));
  if (static_cast<int>(params.size()) > n) throw InvalidArgumentError();
  for (int i = 0; i < n; ++i) {
    // A text is bound where it lies: the values outlive the statement's
    // steps, and every use binds all of them again.
    if (params[i].type() == vb::VarType::String) {
      const std::string& s = params[i].asString();
      sqlite3_bind_text(stmt, i + 1, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      continue;
    }
    Bind(stmt, i + 1, FromVariant(params[i]));
  }
}

// --- Recordset rows --------------------------------------------------------------

Session& RecordsetState::Live() {
  if (!open || !session) throw ObjectInvalidError("DAO.Recordset");
  session->Conn();
  return *session;
}

void RecordsetState::SetCell(size_t r, size_t c, const SqlValue& v) {
  Cell& cell = At_(r, c);
  cell.kind = v.kind;
  cell.len = 0;
  switch (v.kind) {
    case SqlValue::Null:
      cell.i = 0;
      break;
    case SqlValue::Int:
      cell.i = v.i;
      break;
    case SqlValue::Real:
      cell.d = v.d;
      break;
    case SqlValue::Text:
      cell.off = arena.size();
      cell.len = static_cast<uint32_t>(v.s.size());
      arena += v.s;
      break;
  }
}

void RecordsetState::BindCell(sqlite3_stmt* stmt, int index, size_t r, size_t c) const {
  const Cell& cell = At_(r, c);
  std::string_view text;
  if (cell.kind == SqlValue::Text) text = std::string_view(arena).substr(cell.off, cell.len);
  Bind(stmt, index, cell.kind, cell.kind == SqlValue::Int ? cell.i : 0,
       cell.kind == SqlValue::Real ? cell.d : 0, text);
}

void RecordsetState::CopyCell(size_t r, size_t c, const RecordsetState& from, size_t fr) {
  const Cell& source = from.At_(fr, c);
  Cell& cell = At_(r, c);
  cell = source;
  if (cell.kind == SqlValue::Text) {
    cell.off = arena.size();
    arena.append(from.arena, source.off, source.len);
  }
}

vb::Variant RecordsetState::CellVariant(size_t r, size_t c) const {
  const Cell& cell = At_(r, c);
  std::string_view text;
  if (cell.kind == SqlValue::Text) text = std::string_view(arena).substr(cell.off, cell.len);
  return ToVariant(cell.kind, cell.kind == SqlValue::Int ? cell.i : 0,
                   cell.kind == SqlValue::Real ? cell.d : 0, text, fields[c].kind);
}

size_t RecordsetState::AppendRow(int64_t rowid) {
  rowids.push_back(rowid);
  flags.push_back(0);
  cells.resize(cells.size() + fields.size());
  ++liveRows;
  return rowids.size() - 1;
}

void RecordsetState::Visit(size_t r) {
  if (!(flags[r] & kVisited)) {
    flags[r] |= kVisited;
    if (!(flags[r] & kDeleted)) ++visitedLive;
  }
}

namespace {

// Row storage of closed recordsets, kept for the next ones: the program
// opens and closes recordsets all the time, and memory fresh from the system
// costs a page fault per page on first use, more than the reading itself.
struct RowBuffers {
  std::vector<Cell> cells;
  std::string arena;
  std::vector<int64_t> rowids;
  std::vector<uint8_t> flags;
};
constexpr size_t kPooledBuffers = 4;
constexpr size_t kPooledBytes = 24u << 20;  // in all
thread_local std::vector<RowBuffers> tPool;

size_t Bytes(const RowBuffers& b) {
  return b.cells.capacity() * sizeof(Cell) + b.arena.capacity() +
         b.rowids.capacity() * sizeof(int64_t) + b.flags.capacity();
}

void Recycle(RowBuffers&& b) {
  size_t bytes = Bytes(b);
  for (const RowBuffers& kept : tPool) bytes += Bytes(kept);
  if (Bytes(b) == 0 || bytes > kPooledBytes || tPool.size() >= kPooledBuffers) return;
  b.cells.clear();
  b.arena.clear();
  b.rowids.clear();
  b.flags.clear();
  tPool.push_back(std::move(b));
}

}  // namespace

void RecordsetState::TakeBuffers() {
  if (tPool.empty() || !cells.empty() || cells.capacity() > 0) return;
  RowBuffers& b = tPool.back();
  cells.swap(b.cells);
  arena.swap(b.arena);
  rowids.swap(b.rowids);
  flags.swap(b.flags);
  tPool.pop_back();
}

void RecordsetState::ClearRows() {
  Recycle(RowBuffers{std::move(cells), std::move(arena), std::move(rowids), std::move(flags)});
  cells = {};
  arena = {};
  rowids = {};
  flags = {};
  liveRows = visitedLive = deletedRows = 0;
  at = At::Bof;
  mode = Mode::None;
  findValid = false;
}

void LoadRows(RecordsetState& rs) {
  Session& s = rs.Live();
  Connection& c = s.Conn();
  static const std::vector<AttachedFile> kNone;
  AttachScope attach(s, rs.translation ? rs.translation->attachments : kNone);
  if (s.depth > 0) s.EnsureBegun();
  Stmt st(c, rs.sql);
  BindParams(st, rs.params);
  const int first = rs.hasRowid ? 1 : 0;
  // Step once before reading the columns: a cached statement whose table
  // another connection has changed is prepared again by its first step, and
  // only then describes the table as it now is.
  bool haveRow = st.Step();
  const int ncol = sqlite3_column_count(st) - first;
  if (rs.fields.empty()) {
    rs.fields.resize(ncol);
    for (int i = 0; i < ncol; ++i) {
      FieldInfo& f = rs.fields[i];
      const int col = i + first;
      f.name = sqlite3_column_name(st, col);
      const char* origin = sqlite3_column_origin_name(st, col);
      const char* table = sqlite3_column_table_name(st, col);
      const char* dbName = sqlite3_column_database_name(st, col);
      if (origin && table) {
        f.column = origin;
        f.table = table;
      }
      const ColumnType& t = c.TypeOfDecl(sqlite3_column_decltype(st, col));
      f.kind = KindOfJetType(t.jetType);
      f.size = t.size;
      if (f.kind == JetKind::Expr && rs.translation) {
        for (const std::string& d : rs.translation->dateColumns) {
          if (EqualsNoCase(d, f.name)) f.kind = JetKind::DateTime;
        }
      }
      if (f.kind == JetKind::Counter && !f.column.empty()) {
        // A plain INTEGER column is an autonumber only as the table's key.
        int pk = 0, autoinc = 0;
        sqlite3_table_column_metadata(c.db(), dbName, table, origin, nullptr, nullptr, nullptr, &pk,
                                      &autoinc);
        if (!pk) f.kind = JetKind::Long;
      }
      f.updatable = rs.updatable && !f.column.empty() && dbName &&
                    std::strcmp(dbName, "main") == 0 && EqualsNoCase(f.table, rs.table) &&
                    f.kind != JetKind::Counter;
    }
    // Two fields of one name (a join's key columns) are told apart as
    // "Table.Field".
    std::vector<bool> twin(ncol);
    for (int i = 0; i < ncol; ++i) {
      for (int j = 0; j < ncol; ++j) {
        if (i != j && EqualsNoCase(rs.fields[i].name, rs.fields[j].name)) twin[i] = true;
      }
    }
    for (int i = 0; i < ncol; ++i) {
      FieldInfo& f = rs.fields[i];
      if (twin[i] && !f.table.empty()) f.name = f.table + "." + f.name;
      f.key = f.name;
      for (char& ch : f.key) ch = FoldCase(ch);
    }
  }
  rs.ClearRows();
  rs.TakeBuffers();
  const size_t nf = rs.fields.size();
  for (; haveRow; haveRow = st.Step()) {
    const size_t r = rs.AppendRow(first ? sqlite3_column_int64(st, 0) : 0);
    Cell* cell = &rs.cells[r * nf];
    for (size_t i = 0; i < nf; ++i, ++cell) {
      const int col = static_cast<int>(i) + first;
      switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
          cell->kind = SqlValue::Int;
          cell->i = sqlite3_column_int64(st, col);
          break;
        case SQLITE_FLOAT:
          cell->kind = SqlValue::Real;
          cell->d = sqlite3_column_double(st, col);
          break;
        case SQLITE_NULL:
          break;
        default: {
          const auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
          const int n = sqlite3_column_bytes(st, col);
          cell->kind = SqlValue::Text;
          cell->off = rs.arena.size();
          cell->len = static_cast<uint32_t>(n);
          if (n > 0) rs.arena.append(p, static_cast<size_t>(n));
        }
      }
    }
  }
  if (rs.RowCount() > 0) {
    rs.at = RecordsetState::At::Row;
    rs.row = 0;
    rs.Visit(0);
  } else {
    rs.at = RecordsetState::At::Eof;
  }
}

}  // namespace jet::detail
