// Internal to the database layer: the state behind a Database object (its
// connection, transactions, recordsets) and behind a Recordset (its rows,
// position and edit buffer), and the steps every statement goes through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "jet/connection.h"
#include "jet/recordset.h"
#include "jet/sql.h"
#include "jet/values.h"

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

// A stored value; texts live in the recordset's arena.
struct Cell {
  SqlValue::Kind kind = SqlValue::Null;
  uint32_t len = 0;
  union {
    int64_t i = 0;
    double d;
    uint64_t off;
  };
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
  std::vector<Cell> cells;
  std::string arena;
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
  Cell& At_(size_t r, size_t c) { return cells[r * fields.size() + c]; }
  const Cell& At_(size_t r, size_t c) const { return cells[r * fields.size() + c]; }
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

}  // namespace jet::detail
