// The database object model: a database file opened the way the program
// opened its Jet files, Jet SQL executed on it, recordsets, table and query
// definitions, transactions, compaction and checks.
//
// The files are SQLite databases. Names are found without regard to letter
// case and paths may use "\" (see path.h). Opening is cheap: a connection
// closed by one operation is kept and handed to the next one that opens the
// same unchanged file. Locks: a file another process is writing is waited
// for a few seconds, then the operation fails with 3218.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jet/error.h"
#include "jet/recordset.h"

namespace jet {

namespace detail {
struct Session;
struct FieldInfo;
}  // namespace detail

// One row of a read in one pass (Database::ForEachRow): its values by
// position, as a recordset's fields give them, valid only during the call
// that hands the row over.
class RowView {
 public:
  RowView(void* statement, const std::vector<detail::FieldInfo>& fields)
      : statement_(statement), fields_(fields) {}
  int FieldCount() const;
  vb::Variant Value(int index) const;

 private:
  void* statement_;
  const std::vector<detail::FieldInfo>& fields_;
};

enum class OpenMode {
  ReadWrite,
  // For SQL that users type themselves: nothing can be changed or dropped.
  ReadOnly,
};

// A field of a table definition.
struct FieldDef {
  std::string Name;
  DataType Type = dbText;
  int Size = 0;  // text: at most 255 characters; 0 gives 50
  bool AllowZeroLength = false;
  bool Required = false;
};

struct TableDef {
  std::string Name;
  std::vector<FieldDef> Fields;

  FieldDef& CreateField(std::string name, DataType type, int size = 0) {
    Fields.push_back(FieldDef{std::move(name), type, size});
    return Fields.back();
  }
};

// What the rows of one recordset may bring into memory, for the SQL that
// users type: a read that would keep more than `rows` rows, or more than
// `bytes` of memory (the texts, 16 bytes a cell and 9 a row), stops with
// 3035 "The report is too large to show: it passed <rows> rows. Narrow its
// conditions." (or "... it passed <n> MB. ..."), and keeps nothing of what
// it read. A bounded read is one statement for the time limit (QueryLimits)
// as well: it stops with 3234 once the whole read, not each row, has taken
// longer. 0 leaves a limit open.
struct ReadBudget {
  long rows = 0;
  size_t bytes = 0;
  bool Bounded() const { return rows > 0 || bytes > 0; }
};

class Database {
 public:
  Database();  // not open
  // Opens an existing file: 3024 "Could not find file '<path>'." when there
  // is none, 3343 when it is not a database. The password is the one the
  // program passes: SQLite files carry none (the folder's permissions
  // protect them), so it is accepted and kept nowhere.
  explicit Database(std::string_view path, std::string_view password = {},
                    OpenMode mode = OpenMode::ReadWrite);
  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;
  // Rolls back a transaction left open. Recordsets still held keep the file
  // open for their use.
  ~Database();

  bool IsOpen() const;
  // Rolls back a transaction left open and closes the recordsets opened on
  // this database.
  void Close();
  const std::string& Name() const;  // the file's path as found
  bool ReadOnly() const;
  // Whether the file this object has open is no longer the one its path
  // names: replaced (a copy moved over it, a restore) or removed since it
  // was opened. Its reads then come from the old file, and a transaction
  // begun on it fails with 3218.
  bool Replaced() const;

  // Runs an action query (INSERT, UPDATE, DELETE, SELECT ... INTO, CREATE,
  // ALTER, DROP). `params` are bound to the `?` placeholders in order.
  void Execute(std::string_view sql, const Params& params = {});
  long RecordsAffected() const;  // rows changed by the last Execute

  // `source` is a SELECT statement, a table name or a saved query name.
  Recordset OpenRecordset(std::string_view source, const Params& params = {});
  // Reads the rows of a SELECT in one pass and hands each to `row` as it
  // comes, keeping none of them: for reads too large to hold whole as a
  // recordset (a report over a whole history). The files stay read-locked
  // until the last row, so `row` takes what it needs and returns at once.
  void ForEachRow(std::string_view sql, const Params& params,
                  const std::function<void(const RowView&)>& row);
  // Bounds the recordsets opened from now on (see ReadBudget); the default
  // bounds nothing.
  void SetReadBudget(const ReadBudget& budget);

  // --- Table definitions ---
  std::vector<std::string> TableDefNames() const;  // without the engine's own tables
  TableDef CreateTableDef(std::string name) const { return TableDef{std::move(name), {}}; }
  void AppendTableDef(const TableDef& table);  // creates the table
  // The table with its fields in table order; 3265 when there is none.
  TableDef GetTableDef(std::string_view name) const;
  void AppendField(std::string_view table, const FieldDef& field);

  // Creates the index `index` (Jet's name, per table) of `table` on the key
  // of the "MM/DD/YYYY" dates of `column` (see StoredDateKeySql in sql.h),
  // when the file has no index of that name.
  void CreateStoredDateIndex(std::string_view table, std::string_view index,
                             std::string_view column);
  // Gives SQLite's planner `figures` (a sqlite_stat1 text: the table's
  // rows, then the rows per value of each leading part of the key) for the
  // index `index` of `table`, when the file has no figures for it; a file
  // that has them is only read. The planner assumes 10 rows per value of
  // an index it has no figures for.
  void SetIndexFigures(std::string_view table, std::string_view index, std::string_view figures);

  // --- Saved queries, kept in the file as views ---
  std::vector<std::string> QueryDefNames() const;
  // A SELECT of this file's tables, without parameters.
  void CreateQueryDef(std::string_view name, std::string_view selectSql);
  void DeleteQueryDef(std::string_view name);  // 3265 when there is none

  // --- Transactions (nest up to five levels, as DAO's do) ---
  // A transaction belongs to this object and takes the file's write lock at
  // its first statement, so other writers (another Database object on the
  // same file included) wait for it and fail with 3218 after the lock
  // timeout: do the work of a transaction through this object. Files that
  // its statements reach stay attached until it ends.
  void BeginTrans();
  void CommitTrans();
  void Rollback();

  // "ok", or the problems PRAGMA integrity_check finds, one per line.
  std::string IntegrityCheck();

 private:
  detail::Session& Live() const;
  std::shared_ptr<detail::Session> session_;
};

// Writes a compacted, checked copy of `source` to `destination`, which must
// not exist (3204 "Database already exists."). The copy gets its name only
// when it is whole (see safe_files.h). The tables of `withoutRowsOf` come
// into the copy empty (an archive made of a history file without its
// history): nobody ever finds their rows under the copy's name.
// A copy that stands in for the file is checked whole, indexes against
// their tables; a scratch copy that the program reads and throws away (a
// forecast's) needs only its pages and records checked.
enum class CopyCheck { Full, Quick };
void CompactDatabase(std::string_view source, std::string_view destination,
                     std::string_view password = {},
                     const std::vector<std::string>& withoutRowsOf = {},
                     CopyCheck check = CopyCheck::Full);

// Closes the connections kept for reuse: all of them, or those of one file
// (call it before replacing a file, though a changed file is noticed anyway).
void CloseAllCached();
void CloseCached(std::string_view path);

// How long an operation waits for a file that another connection has locked
// before failing with 3218 (3000 ms unless set).
void SetLockTimeout(int milliseconds);
int LockTimeout();

// How far one statement may go. Every connection refuses a text or a value
// longer than `textBytes` (the longest memo the program keeps, with room);
// read-only connections, which run the SQL that users type, have the lower
// `userTextBytes` and stop a statement after `userMilliseconds` with 3234
// "The query took too long ...". A value of 0 or below keeps the current one.
struct QueryLimits {
  int textBytes = 16 << 20;
  int userTextBytes = 4 << 20;
  int userMilliseconds = 30000;
};
void SetQueryLimits(const QueryLimits& limits);
QueryLimits GetQueryLimits();

// While it lives, a statement stepping on this thread calls `tick` every few
// thousand of its steps, and a recordset moving to its next or previous
// row calls it too, so that long work done on the windows' thread
// (ui::BusyWork) lets them have their events during a long scan or sort
// and while its rows are gone through. `tick` answers false to stop: the
// statement or the move then throws vb::Cancelled. Only the program's
// statements tick, never the layer's own (a rollback, an attach). Scopes
// nest; the innermost ticks.
class StatementTicks {
 public:
  explicit StatementTicks(std::function<bool()> tick);
  ~StatementTicks();
  StatementTicks(const StatementTicks&) = delete;
  StatementTicks& operator=(const StatementTicks&) = delete;
  bool Tick() { return tick_(); }

 private:
  std::function<bool()> tick_;
  StatementTicks* outer_;
};

// The program's statement that this thread has under way: stepped at least
// once, and neither done nor reset. `serial` tells one run of a statement
// from the next; `tables` are the tables its FROM and JOIN clauses name (a
// subquery's too), in the order written, without the name of the database
// they are in. Long work says from them what it reads while one statement
// holds it (ui::BusyWork). Nothing is under way outside Step's statements
// (the layer's own, an attach).
struct StatementUnderWay {
  uint64_t serial = 0;
  std::vector<std::string> tables;
};
std::optional<StatementUnderWay> StatementUnderWayNow();
// The tables the FROM and JOIN clauses of a SELECT text name, as above.
std::vector<std::string> TablesRead(std::string_view sql);

// The tick of this thread's long work (StatementTicks), for code that goes
// through many rows of its own (cells of a workbook, lines of a list): does
// nothing without long work; throws vb::Cancelled once it was cancelled.
void TickLongWork();
// The same for work that goes on whatever the user does (a save past the
// moment a Cancel can stop it): the windows have their events, and
// nothing is thrown.
void TickLongWorkQuietly() noexcept;

// Whether a commit waits until the file is safely on disk (the default).
// Tests that make throw-away files switch it off for connections opened
// afterwards; the program never does.
void SetDurableWrites(bool durable);

}  // namespace jet
