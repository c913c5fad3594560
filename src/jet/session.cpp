// The steps shared by a database's statements and its recordsets: attaching
// other files, transactions, parameters, and reading a query's rows.
#include "jet/session.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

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

// --- Row storage ------------------------------------------------------------------

namespace {

// Blocks of cells and chunks of text are of one size, small enough to come
// from the heap rather than from a mapping of their own.
constexpr size_t kBlockCells = 4096;
constexpr size_t kChunkBytes = kBlockCells * sizeof(Cell);
constexpr size_t kLongText = kChunkBytes / 4;  // longer texts get their own memory
constexpr size_t kPooledPieces = (32u << 20) / kChunkBytes;
// A store takes this many pieces from the heap, and the rest from slabs of
// its own of this many pieces.
constexpr size_t kHeapPieces = (4u << 20) / kChunkBytes;
constexpr size_t kSlabPieces = (8u << 20) / kChunkBytes;

// Blocks and chunks given back by cleared row stores, and the row numbers
// and flags of closed recordsets.
struct SparePieces {
  std::vector<Cell*> blocks;
  std::vector<char*> chunks;
  struct RowLists {
    std::vector<int64_t> rowids;
    std::vector<uint8_t> flags;
  };
  std::vector<RowLists> lists;
  ~SparePieces();
  size_t Count() const { return blocks.size() + chunks.size(); }
};
thread_local SparePieces tSpare;
// Row stores that outlive the thread's spares (a static one, at exit)
// free their pieces instead.
thread_local bool tSpareGone = false;

SparePieces::~SparePieces() {
  tSpareGone = true;
  for (Cell* b : blocks) delete[] b;
  for (char* c : chunks) delete[] c;
}

bool Spare() {
  return !tSpareGone && tSpare.Count() < kPooledPieces;
}
constexpr size_t kPooledLists = 4;

Cell* NewBlock() {
  if (!tSpareGone && !tSpare.blocks.empty()) {
    Cell* b = tSpare.blocks.back();
    tSpare.blocks.pop_back();
    return b;
  }
  return new Cell[kBlockCells];
}

char* NewChunk() {
  if (!tSpareGone && !tSpare.chunks.empty()) {
    char* c = tSpare.chunks.back();
    tSpare.chunks.pop_back();
    return c;
  }
  return new char[kChunkBytes];
}

}  // namespace

void* RowStore::NewPiece(bool block) {
  size_t& fromHeap = block ? heapBlocks_ : heapChunks_;
  if (heapBlocks_ + heapChunks_ < kHeapPieces) {
    ++fromHeap;
    if (block) return NewBlock();
    return NewChunk();
  }
  if (slabs_.empty() || slabUsed_ == kSlabPieces * kChunkBytes) {
    slabs_.emplace_back(kSlabPieces * kChunkBytes);
    slabUsed_ = 0;
  }
  char* piece = slabs_.back().get() + slabUsed_;
  slabUsed_ += kChunkBytes;
  if (block) std::uninitialized_value_construct_n(reinterpret_cast<Cell*>(piece), kBlockCells);
  return piece;
}

void RowStore::Swap(RowStore& other) noexcept {
  std::swap(width_, other.width_);
  std::swap(blockRows_, other.blockRows_);
  std::swap(rows_, other.rows_);
  blocks_.swap(other.blocks_);
  chunks_.swap(other.chunks_);
  std::swap(chunkUsed_, other.chunkUsed_);
  std::swap(bytes_, other.bytes_);
  longTexts_.swap(other.longTexts_);
  std::swap(heapBlocks_, other.heapBlocks_);
  std::swap(heapChunks_, other.heapChunks_);
  slabs_.swap(other.slabs_);
  std::swap(slabUsed_, other.slabUsed_);
}

Cell* RowStore::AddRow(size_t width) {
  if (rows_ == 0) {
    width_ = width;
    blockRows_ = width ? std::max<size_t>(1, kBlockCells / width) : kBlockCells;
  }
  const size_t slot = rows_ % blockRows_;
  if (slot == 0 && rows_ / blockRows_ == blocks_.size()) {
    // A row wider than a block has a block of its own size.
    blocks_.push_back(width_ > kBlockCells ? new Cell[width_]
                                           : static_cast<Cell*>(NewPiece(true)));
    bytes_ += std::max(width_, kBlockCells) * sizeof(Cell);
  }
  Cell* row = blocks_[rows_ / blockRows_] + slot * width_;
  ++rows_;
  return row;
}

const char* RowStore::AddText(const char* p, size_t n) {
  if (n == 0) return nullptr;
  if (n > kLongText) {
    longTexts_.push_back(std::make_unique<char[]>(n));
    bytes_ += n;
    std::memcpy(longTexts_.back().get(), p, n);
    return longTexts_.back().get();
  }
  if (chunks_.empty() || kChunkBytes - chunkUsed_ < n) {
    chunks_.push_back(static_cast<char*>(NewPiece(false)));
    chunkUsed_ = 0;
    bytes_ += kChunkBytes;
  }
  char* out = chunks_.back() + chunkUsed_;
  std::memcpy(out, p, n);
  chunkUsed_ += n;
  return out;
}

void RowStore::Clear() {
  // A row wider than a block has one of its own from the heap; the slabs'
  // pieces go with their slabs.
  const size_t heapBlocks = width_ > kBlockCells ? blocks_.size() : heapBlocks_;
  for (size_t i = 0; i < heapBlocks && i < blocks_.size(); ++i) {
    Cell* b = blocks_[i];
    if (width_ <= kBlockCells && Spare()) {
      tSpare.blocks.push_back(b);
    } else {
      delete[] b;
    }
  }
  for (size_t i = 0; i < heapChunks_ && i < chunks_.size(); ++i) {
    char* c = chunks_[i];
    if (Spare()) {
      tSpare.chunks.push_back(c);
    } else {
      delete[] c;
    }
  }
  heapBlocks_ = heapChunks_ = 0;
  // Hundreds of megabytes take the system a while to take back: the long
  // work that read them has its events between slabs.
  while (!slabs_.empty()) {
    slabs_.pop_back();
    TickLongWorkQuietly();
  }
  slabUsed_ = 0;
  blocks_.clear();
  chunks_.clear();
  longTexts_.clear();
  chunkUsed_ = 0;
  rows_ = 0;
  bytes_ = 0;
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
      cell.len = static_cast<uint32_t>(v.s.size());
      cell.text = cells.AddText(v.s.data(), v.s.size());
      break;
  }
}

void RecordsetState::BindCell(sqlite3_stmt* stmt, int index, size_t r, size_t c) const {
  const Cell& cell = At_(r, c);
  std::string_view text;
  if (cell.kind == SqlValue::Text) text = cell.Text();
  Bind(stmt, index, cell.kind, cell.kind == SqlValue::Int ? cell.i : 0,
       cell.kind == SqlValue::Real ? cell.d : 0, text);
}

void RecordsetState::CopyCell(size_t r, size_t c, const RecordsetState& from, size_t fr) {
  const Cell& source = from.At_(fr, c);
  Cell& cell = At_(r, c);
  cell = source;
  if (cell.kind == SqlValue::Text) cell.text = cells.AddText(source.text, source.len);
}

vb::Variant RecordsetState::CellVariant(size_t r, size_t c) const {
  const Cell& cell = At_(r, c);
  std::string_view text;
  if (cell.kind == SqlValue::Text) text = cell.Text();
  return ToVariant(cell.kind, cell.kind == SqlValue::Int ? cell.i : 0,
                   cell.kind == SqlValue::Real ? cell.d : 0, text, fields[c].kind);
}

size_t RecordsetState::AppendRow(int64_t rowid) {
  rowids.push_back(rowid);
  flags.push_back(0);
  Cell* row = cells.AddRow(fields.size());
  std::fill(row, row + fields.size(), Cell{});
  ++liveRows;
  return rowids.size() - 1;
}

void RecordsetState::Visit(size_t r) {
  if (!(flags[r] & kVisited)) {
    flags[r] |= kVisited;
    if (!(flags[r] & kDeleted)) ++visitedLive;
  }
}

void RecordsetState::TakeBuffers() {
  if (tSpareGone || tSpare.lists.empty() || rowids.capacity() > 0) return;
  rowids.swap(tSpare.lists.back().rowids);
  flags.swap(tSpare.lists.back().flags);
  tSpare.lists.pop_back();
}

void RecordsetState::ClearRows() {
  cells.Clear();
  if (!tSpareGone && rowids.capacity() > 0 && tSpare.lists.size() < kPooledLists) {
    rowids.clear();
    flags.clear();
    tSpare.lists.push_back({std::move(rowids), std::move(flags)});
  }
  rowids = {};
  flags = {};
  liveRows = visitedLive = deletedRows = 0;
  at = At::Bof;
  mode = Mode::None;
  findValid = false;
}

namespace {

// The read that passed its budget keeps nothing of its rows.
[[noreturn]] void StopTooLarge(RecordsetState& rs, const ReadBudget& budget, bool byRows) {
  rs.ClearRows();
  std::string passed;
  if (byRows) {
    passed = std::to_string(budget.rows) + " rows";
  } else if (budget.bytes % (1 << 20) == 0) {
    passed = std::to_string(budget.bytes >> 20) + " MB";
  } else {
    char mb[32];
    std::snprintf(mb, sizeof mb, "%.1f", static_cast<double>(budget.bytes) / (1 << 20));
    passed = std::string(mb) + " MB";
  }
  throw Error(kErrTooLarge,
              "The report is too large to show: it passed " + passed + ". Narrow its conditions.",
              "DAO.Recordset");
}

// The memory the rows read so far take, with `more` bytes of text besides.
size_t HeldBytes(const RecordsetState& rs, size_t more) {
  return rs.cells.Bytes() + rs.rowids.size() * (sizeof(int64_t) + sizeof(uint8_t)) + more;
}

}  // namespace

void DescribeFields(Connection& c, sqlite3_stmt* st, int first, const Translation* translation,
                    const std::string* updatableIn, std::vector<FieldInfo>& fields) {
  const int ncol = sqlite3_column_count(st) - first;
  fields.resize(ncol);
  for (int i = 0; i < ncol; ++i) {
    FieldInfo& f = fields[i];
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
    if (f.kind == JetKind::Expr && translation) {
      for (const std::string& d : translation->dateColumns) {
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
    f.updatable = updatableIn && !f.column.empty() && dbName && std::strcmp(dbName, "main") == 0 &&
                  EqualsNoCase(f.table, *updatableIn) && f.kind != JetKind::Counter;
  }
  // Two fields of one name (a join's key columns) are told apart as
  // "Table.Field".
  std::vector<bool> twin(ncol);
  for (int i = 0; i < ncol; ++i) {
    for (int j = 0; j < ncol; ++j) {
      if (i != j && EqualsNoCase(fields[i].name, fields[j].name)) twin[i] = true;
    }
  }
  for (int i = 0; i < ncol; ++i) {
    FieldInfo& f = fields[i];
    if (twin[i] && !f.table.empty()) f.name = f.table + "." + f.name;
    f.key = f.name;
    for (char& ch : f.key) ch = FoldCase(ch);
  }
}

void LoadRows(RecordsetState& rs) {
  Session& s = rs.Live();
  Connection& c = s.Conn();
  static const std::vector<AttachedFile> kNone;
  AttachScope attach(s, rs.translation ? rs.translation->attachments : kNone);
  if (s.depth > 0) s.EnsureBegun();
  Stmt st(c, rs.sql);
  BindParams(st, rs.params);
  const ReadBudget budget = s.budget;
  std::optional<ReadTimer> timer;
  if (budget.Bounded()) timer.emplace(c);
  const size_t maxRows = budget.rows > 0 ? static_cast<size_t>(budget.rows) : SIZE_MAX;
  const bool byBytes = budget.bytes > 0;
  const int first = rs.hasRowid ? 1 : 0;
  // Step once before reading the columns: a cached statement whose table
  // another connection has changed is prepared again by its first step, and
  // only then describes the table as it now is.
  bool haveRow = st.Step();
  if (rs.fields.empty()) {
    DescribeFields(c, st, first, rs.translation.get(), rs.updatable ? &rs.table : nullptr,
                   rs.fields);
  }
  rs.ClearRows();
  rs.TakeBuffers();
  const size_t nf = rs.fields.size();
  for (; haveRow; haveRow = st.Step()) {
    if (rs.rowids.size() == maxRows) StopTooLarge(rs, budget, true);
    rs.rowids.push_back(first ? sqlite3_column_int64(st, 0) : 0);
    Cell* cell = rs.cells.AddRow(nf);
    for (size_t i = 0; i < nf; ++i, ++cell) {
      // One call per cell into the statement; the value's type, bytes and
      // text are then read from it directly.
      sqlite3_value* v = sqlite3_column_value(st, static_cast<int>(i) + first);
      cell->len = 0;
      switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
          cell->kind = SqlValue::Int;
          cell->i = sqlite3_value_int64(v);
          break;
        case SQLITE_FLOAT:
          cell->kind = SqlValue::Real;
          cell->d = sqlite3_value_double(v);
          break;
        case SQLITE_NULL:
          cell->kind = SqlValue::Null;
          cell->i = 0;
          break;
        default: {
          const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
          const int n = sqlite3_value_bytes(v);
          // Checked before the copy: one long value may be megabytes.
          if (byBytes && HeldBytes(rs, static_cast<size_t>(n)) > budget.bytes)
            StopTooLarge(rs, budget, false);
          cell->kind = SqlValue::Text;
          cell->len = static_cast<uint32_t>(n);
          cell->text = rs.cells.AddText(p, static_cast<size_t>(n));
        }
      }
    }
    if (byBytes && HeldBytes(rs, 0) > budget.bytes) StopTooLarge(rs, budget, false);
  }
  rs.flags.resize(rs.rowids.size());
  rs.liveRows = rs.rowids.size();
  if (rs.RowCount() > 0) {
    rs.at = RecordsetState::At::Row;
    rs.row = 0;
    rs.Visit(0);
  } else {
    rs.at = RecordsetState::At::Eof;
  }
}

}  // namespace jet::detail
