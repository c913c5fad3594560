// Internal to the database layer: the state behind a Database object (its
// connection, transactions, recordsets) and behind a Recordset (its rows,
// position and edit buffer), and the steps every statement goes through.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jet/connection.h"
#include "jet/database.h"
#include "jet/recordset.h"
#include "jet/sql.h"
#include "jet/values.h"
#include "vb/mapped_memory.h"

namespace jet::detail {

struct RecordsetState;

struct Session {
  ConnectionPtr conn;
  std::string name;
  bool readOnly = false;
  bool closed = false;
  long recordsAffected = 0;
  // Transactions: `depth` BeginTrans levels are open, of which `begun` have
  // been started in SQLite. A level starts with the first statement after
  // BeginTrans, so that the files that statement reaches can be attached
  // before the write lock is taken.
  int depth = 0;
  int begun = 0;
  struct Attached {
    std::string path;
    std::string schema;
  };
  std::vector<Attached> txAttached;  // kept attached until the transaction ends
  std::vector<std::weak_ptr<RecordsetState>> recordsets;
  ReadBudget budget;  // of the recordsets it opens

  Connection& Conn();  // 3420 once closed
  void EnsureBegun();  // starts the open levels in SQLite
  void EndTransactionLevel(bool commit);
  void RollbackAll();
  void DetachTransactionFiles();
  void Close();
  // After a failure: when the connection found its file replaced under it,
  // and nothing (a transaction, an open recordset) depends on the file it
  // had, opens the file now at the path instead; true when it did.
  bool ReopenIfMoved();
};

// Attaches the other files a statement reaches, for that statement (or, in
// a transaction, until it ends).
class AttachScope {
 public:
  AttachScope(Session& s, const std::vector<AttachedFile>& files);
  ~AttachScope();
  AttachScope(const AttachScope&) = delete;
  AttachScope& operator=(const AttachScope&) = delete;

 private:
  Session& s_;
  std::vector<std::string> schemas_;
};

// A write: inside the user's transaction it joins it; otherwise it runs in a
// transaction of its own that takes the write lock first (BEGIN IMMEDIATE),
// so that two writers queue rather than deadlock.
class WriteScope {
 public:
  explicit WriteScope(Session& s);
  ~WriteScope();
  void Commit();
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

 private:
  Session& s_;
  bool own_ = false;
};

// Binds `params` to ?1..?n: 3061 when too few are given.
void BindParams(sqlite3_stmt* stmt, const Params& params);

struct FieldInfo {
  std::string name;    // as the recordset names it
  std::string key;     // the name in lower case, for lookups
  std::string column;  // the table column it comes from ("" for an expression)
  std::string table;
  JetKind kind = JetKind::Expr;
  int size = 0;
  bool updatable = false;
};

// A stored value; a text's bytes live in the row store that holds the cell.
struct Cell {
  SqlValue::Kind kind = SqlValue::Null;
  uint32_t len = 0;
  union {
    int64_t i = 0;
    double d;
    const char* text;
  };
  std::string_view Text() const { return {text, len}; }
};

// The rows of a recordset: `width` cells a row, in blocks that stay where
// they are as rows are added (so no row is ever copied to a bigger buffer),
// and the texts in chunks of their own. Blocks and chunks of a cleared
// store are kept for the next recordsets of the thread: the program opens
// and closes recordsets all the time, and memory fresh from the system
// costs a page fault per page on first use, more than the reading itself.
// A large store (a report over a whole history) takes its pieces past the
// first few megabytes from slabs mapped for it alone, which go back to the
// system when it is cleared: from the heap they would stay with the
// process, held there by whatever small allocation came after them.
class RowStore {
 public:
  RowStore() = default;
  ~RowStore() { Clear(); }
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;
  void Swap(RowStore& other) noexcept;

  size_t Rows() const { return rows_; }
  // The memory its blocks, chunks and long texts take.
  size_t Bytes() const { return bytes_; }
  // A new last row of `width` cells (the same for every row of the store),
  // left as they were: the caller sets every one.
  Cell* AddRow(size_t width);
  Cell& At(size_t r, size_t c) { return blocks_[r / blockRows_][(r % blockRows_) * width_ + c]; }
  const Cell& At(size_t r, size_t c) const {
    return blocks_[r / blockRows_][(r % blockRows_) * width_ + c];
  }
  // A copy of `n` bytes, kept as long as the rows.
  const char* AddText(const char* p, size_t n);
  void Clear();  // gives the blocks and chunks back for reuse

 private:
  size_t width_ = 0;
  size_t blockRows_ = 1;
  size_t rows_ = 0;
  // A block or chunk: from the heap (or the thread's spares) for the first
  // few, then from the store's own slabs.
  void* NewPiece(bool block);

  std::vector<Cell*> blocks_;
  std::vector<char*> chunks_;
  size_t chunkUsed_ = 0;  // bytes used of the last chunk
  size_t bytes_ = 0;
  std::vector<std::unique_ptr<char[]>> longTexts_;
  // Blocks and chunks of the heap: the first of blocks_ and chunks_.
  size_t heapBlocks_ = 0;
  size_t heapChunks_ = 0;
  std::vector<vb::MappedBytes> slabs_;
  size_t slabUsed_ = 0;  // bytes used of the last slab
};

struct RecordsetState {
  std::shared_ptr<Session> session;
  bool open = true;

  // What was opened, for Requery.
  std::string sql;                                 // SQLite SQL as run
  std::shared_ptr<const Translation> translation;  // null for a table opened by name
  Params params;
  bool hasRowid = false;  // column 0 of `sql` is the rowid
  bool updatable = false;
  bool tableType = false;  // opened on a table by name: RecordCount is exact
  std::string table;       // the table changes go to

  std::vector<FieldInfo> fields;

  // Rows: fields.size() cells each.
  RowStore cells;
  std::vector<int64_t> rowids;
  std::vector<uint8_t> flags;  // kDeleted, kVisited
  static constexpr uint8_t kDeleted = 1, kVisited = 2;
  size_t liveRows = 0;
  size_t visitedLive = 0;
  size_t deletedRows = 0;

  enum class At { Bof, Row, Eof } at = At::Bof;
  size_t row = 0;

  enum class Mode { None, Edit, Add } mode = Mode::None;
  std::vector<bool> changed;
  std::vector<SqlValue> buffer;

  bool noMatch = false;
  std::string filter, sort;                // the properties, for the next OpenRecordset()
  std::string appliedFilter, appliedSort;  // what made this recordset, for Requery
  std::string findCriteria;                // the criteria `findRows` answers
  std::vector<size_t> findRows;
  bool findValid = false;

  size_t RowCount() const { return rowids.size(); }
  Cell& At_(size_t r, size_t c) { return cells.At(r, c); }
  const Cell& At_(size_t r, size_t c) const { return cells.At(r, c); }
  void SetCell(size_t r, size_t c, const SqlValue& v);
  // Binds a stored value to parameter `index`, its text read in place.
  void BindCell(sqlite3_stmt* stmt, int index, size_t r, size_t c) const;
  // Stores cell (fr, c) of `from`, a recordset of the same fields, at (r, c).
  void CopyCell(size_t r, size_t c, const RecordsetState& from, size_t fr);
  vb::Variant CellVariant(size_t r, size_t c) const;
  size_t AppendRow(int64_t rowid);
  void Visit(size_t r);
  void ClearRows();    // gives the row storage back for reuse
  void TakeBuffers();  // reuses storage given back by a closed recordset
  Session& Live();     // 3420 once closed
};

// Runs the recordset's SQL and reads its rows (fields are described on the
// first load).
void LoadRows(RecordsetState& rs);

// The fields of a stepped statement's columns from `first` on, as a
// recordset names and types them; `updatableIn`: the table whose columns
// can be written, or nullptr.
void DescribeFields(Connection& c, sqlite3_stmt* st, int first, const Translation* translation,
                    const std::string* updatableIn, std::vector<FieldInfo>& fields);

}  // namespace jet::detail
