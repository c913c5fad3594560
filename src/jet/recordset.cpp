// Recordset: a query's rows read in one go when it is opened, walked with a
// current record, and changed row by row (by rowid) when it is of one table.
//
// Reading every row at once (rather than stepping SQLite as the program
// moves) means no statement and no read lock outlive the open call: other
// workstations can write while the program walks a list, and a write of the
// program's own in the middle of a loop cannot disturb the rows it walks.
// jet_recordset_bench puts the cost at about 1.5 times a bare SQLite step
// loop that keeps nothing, from 1,000 to 50,000 rows of twelve fields (a
// stepping recordset would have to keep its rows too, for MovePrevious,
// bookmarks and MoveLast); the rows' storage is reused from one recordset
// to the next.
#include "jet/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "jet/session.h"

namespace jet {

using detail::Cell;
using detail::Connection;
using detail::RecordsetState;
using detail::Session;
using detail::SqlValue;
using detail::Stmt;
using detail::WriteScope;
using Mode = RecordsetState::Mode;
using At = RecordsetState::At;

namespace {

// Stands for "no such row". It is the largest size_t, so code that looks for a row must compare
// with it before using the result as an index.
constexpr size_t kNone = static_cast<size_t>(-1);

Error NoCurrentRecord() {
  return Error(kErrNoCurrentRecord, "No current record.", "DAO.Recordset");
}
Error RecordDeleted() {
  return Error(3167, "Record is deleted.", "DAO.Recordset");
}
Error ReadOnlyRecordset() {
  return detail::ReadOnlyError("DAO.Recordset");
}
// A field asked for by a name or position the recordset doesn't have.
Error NoSuchField() {
  return detail::ItemNotFoundError("DAO.Fields");
}
Error NoEdit() {
  return Error(kErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.",
               "DAO.Recordset");
}

// A deleted row keeps its place and is only flagged, so the indexes held by bookmarks, `row` and
// the remembered search rows stay true.
bool Deleted(const RecordsetState& rs, size_t r) {
  return rs.flags[r] & RecordsetState::kDeleted;
}

// The first live row at or after `from`, or kNone. `from` may equal RowCount(), as it does when
// stepping on from the last row.
size_t NextLive(const RecordsetState& rs, size_t from) {
  for (size_t r = from; r < rs.RowCount(); ++r) {
    if (!Deleted(rs, r)) return r;
  }
  return kNone;
}

// The last live row at or before `from` (kNone for none).
size_t PrevLive(const RecordsetState& rs, size_t from) {
  // Needs at least one row: with none, RowCount() - 1 wraps round and no longer limits `from`. The
  // + 1 pairs with the decrement in the test, so the first row looked at is `from` itself and the
  // loop ends after row 0.
  for (size_t r = std::min(from, rs.RowCount() - 1) + 1; r-- > 0;) {
    if (!Deleted(rs, r)) return r;
  }
  return kNone;
}

// `r` must be a real row, never kNone. Visiting it here is what lets RecordCount grow as the
// program moves.
void Land(RecordsetState& rs, size_t r) {
  rs.at = At::Row;
  rs.row = r;
  rs.Visit(r);
}

// Moving abandons an edit in progress, as DAO does.
void StartMove(RecordsetState& rs) {
  rs.Live();
  rs.mode = Mode::None;
}

// Callers rule out Eof first. With row 1 of 0..2 deleted, a step from 0 lands on 2, and the next
// finds nothing from 3 on and goes to Eof. `row` keeps its old value there, so `at` has to be
// tested before `row` is used.
void StepForward(RecordsetState& rs) {
  size_t r = NextLive(rs, rs.at == At::Bof ? 0 : rs.row + 1);
  if (r == kNone) {
    rs.at = At::Eof;
  } else {
    Land(rs, r);
  }
}

// From Eof the search starts at the last row, otherwise at the row before the current one. Row 0
// has none before it, and testing for that first keeps row - 1 from wrapping round.
void StepBack(RecordsetState& rs) {
  size_t r = kNone;
  if (rs.at == At::Eof) {
    r = rs.RowCount() ? PrevLive(rs, rs.RowCount() - 1) : kNone;
  } else if (rs.row > 0) {
    r = PrevLive(rs, rs.row - 1);
  }
  if (r == kNone) {
    rs.at = At::Bof;
  } else {
    Land(rs, r);
  }
}

// Two different failures: standing before the first or after the last row, and standing on a row
// that Delete has just flagged.
void RequireCurrent(const RecordsetState& rs) {
  if (rs.at != At::Row) throw NoCurrentRecord();
  if (Deleted(rs, rs.row)) throw RecordDeleted();
}

// Tries the full field name first and the looser forms only when that fails, so a field really
// named "A.B" wins over column B of table A. Within a pass the lowest position wins.
size_t FieldIndex(const RecordsetState& rs, std::string_view name) {
  const auto& f = rs.fields;
  // The program reads the same few fields row after row: the common case is
  // a short name, compared against the fields' lower-case keys.
  char lower[64];
  if (name.size() <= sizeof lower) {
    for (size_t k = 0; k < name.size(); ++k) lower[k] = FoldCase(name[k]);
    const std::string_view key(lower, name.size());
    for (size_t i = 0; i < f.size(); ++i) {
      if (f[i].key == key) return i;
    }
  } else {
    for (size_t i = 0; i < f.size(); ++i) {
      if (EqualsNoCase(f[i].name, name)) return i;
    }
  }
  // The name splits at its last dot: "Orders.ID" looks for table Orders and column ID. A name with
  // no dot, such as "ID", is compared with what follows the last dot in each field's name, so it
  // finds a field called "Orders.ID".
  const size_t dot = name.rfind('.');
  for (size_t i = 0; i < f.size(); ++i) {
    if (dot != std::string_view::npos) {
      // "Table.Field": the field that comes from that table's column.
      if (EqualsNoCase(f[i].table, name.substr(0, dot)) &&
          EqualsNoCase(f[i].column, name.substr(dot + 1)))
        return i;
    } else {
      // A field named "Table.Field" (one of a join's twins) by its own name.
      const size_t own = f[i].name.rfind('.');
      if (own != std::string::npos &&
          EqualsNoCase(std::string_view(f[i].name).substr(own + 1), name))
        return i;
    }
  }
  throw NoSuchField();
}

// While adding, only the buffer counts: a field not yet set reads as Null and no current record is
// needed, so this works in an empty recordset too. While editing, set fields come from the buffer
// and the others from the stored row.
vb::Variant ValueAt(const RecordsetState& rs, size_t i) {
  if (i >= rs.fields.size()) throw NoSuchField();
  const auto kind = rs.fields[i].kind;
  if (rs.mode == Mode::Add) {
    if (!rs.changed[i]) return vb::Null;
  } else {
    RequireCurrent(rs);
    if (rs.mode != Mode::Edit || !rs.changed[i]) return rs.CellVariant(rs.row, i);
  }
  const SqlValue& v = rs.buffer[i];
  return detail::ToVariant(v.kind, v.i, v.d, v.s, kind);
}

void SetValueAt(RecordsetState& rs, size_t i, const vb::Variant& value) {
  rs.Live();
  if (i >= rs.fields.size()) throw NoSuchField();
  if (rs.mode == Mode::None) throw NoEdit();
  const auto& f = rs.fields[i];
  if (!f.updatable) throw Error(3164, "Field can't be updated.", "DAO.Field");
  // The value is converted to the field's type before it is kept. Were the conversion to throw,
  // `changed` would not be set for this attempt.
  rs.buffer[i] = detail::ToColumn(value, f.kind, f.size);
  rs.changed[i] = true;
}

// Fills the fields of row `r` that come from `column` with `v`.
void StoreColumn(RecordsetState& rs, size_t r, const std::string& column, const SqlValue& v) {
  for (size_t i = 0; i < rs.fields.size(); ++i) {
    // Several fields can show the same column, and all of them have to follow the write.
    if (rs.fields[i].updatable && EqualsNoCase(rs.fields[i].column, column)) rs.SetCell(r, i, v);
  }
}

// The changed fields' columns (once each: the last value given wins).
std::vector<size_t> ChangedColumns(const RecordsetState& rs) {
  std::vector<size_t> out;
  // Going from the end keeps the highest field position for each column, since SQL should name a
  // column once. If fields 0 and 2 show ID, 1 shows Name and all are changed, the walk takes 2 and
  // 1 and skips 0, and reversing gives 1, 2.
  for (size_t i = rs.fields.size(); i-- > 0;) {
    if (!rs.changed[i]) continue;
    bool dup = std::any_of(out.begin(), out.end(), [&](size_t j) {
      return EqualsNoCase(rs.fields[j].column, rs.fields[i].column);
    });
    if (!dup) out.push_back(i);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// Writes the new row, reads it back in the same write scope, and adds it to the rows in memory
// only after the commit. An exception before that leaves the rows as they were and the buffer
// intact for another Update.
void InsertRow(RecordsetState& rs) {
  Session& s = rs.Live();
  Connection& c = s.Conn();
  const auto cols = ChangedColumns(rs);
  std::string sql = "INSERT INTO " + QuoteIdent(rs.table);
  // SQL has no form with an empty column list, so an AddNew with nothing set needs this one.
  if (cols.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    std::string names, marks;
    for (size_t k = 0; k < cols.size(); ++k) {
      names += (k ? ", " : "") + QuoteIdent(rs.fields[cols[k]].column);
      // Placeholders are numbered from 1: two columns A and B give ("A", "B") VALUES (?1, ?2).
      marks += (k ? ", ?" : "?") + std::to_string(k + 1);
    }
    sql += " (" + names + ") VALUES (" + marks + ")";
  }
  // Read back what the table holds for the new row (defaults, counters).
  std::string reread, list;
  std::vector<size_t> readBack;
  for (size_t i = 0; i < rs.fields.size(); ++i) {
    // Expressions have no column, and columns of other tables can't be read from this one, so both
    // are left out.
    if (!rs.fields[i].column.empty() && EqualsNoCase(rs.fields[i].table, rs.table)) {
      list += (list.empty() ? "" : ", ") + QuoteIdent(rs.fields[i].column);
      readBack.push_back(i);
    }
  }
  std::vector<SqlValue> values(readBack.size());
  int64_t rowid;
  {
    WriteScope w(s);
    {
      Stmt st(c, sql);
      for (size_t k = 0; k < cols.size(); ++k)
        detail::Bind(st, static_cast<int>(k + 1), rs.buffer[cols[k]]);
      st.Step();
    }
    // Read straight after the insert, because a later insert on the same connection would replace
    // it.
    rowid = sqlite3_last_insert_rowid(c.db());
    if (!readBack.empty()) {
      Stmt st(c, "SELECT " + list + " FROM " + QuoteIdent(rs.table) + " WHERE rowid = ?1");
      sqlite3_bind_int64(st, 1, rowid);
      if (st.Step()) {
        for (size_t k = 0; k < readBack.size(); ++k)
          values[k] = SqlValue::FromColumn(st, static_cast<int>(k));
      }
    }
    w.Commit();
  }
  const size_t r = rs.AppendRow(rowid);
  // The values given go in first and those read back go over them, so where the table holds
  // something different, the table's value is what the program sees.
  for (size_t i = 0; i < rs.fields.size(); ++i) {
    if (rs.changed[i]) rs.SetCell(r, i, rs.buffer[i]);
  }
  for (size_t k = 0; k < readBack.size(); ++k) rs.SetCell(r, readBack[k], values[k]);
  // The new row counts as visited but is not landed on: the record that was current before AddNew
  // is still current.
  rs.Visit(r);
}

// Like InsertRow, changes the rows in memory only after the commit. An Edit with nothing set
// writes nothing and succeeds.
void UpdateRow(RecordsetState& rs) {
  Session& s = rs.Live();
  Connection& c = s.Conn();
  const auto cols = ChangedColumns(rs);
  if (cols.empty()) return;
  std::string sql = "UPDATE " + QuoteIdent(rs.table) + " SET ";
  for (size_t k = 0; k < cols.size(); ++k)
    sql += (k ? ", " : "") + QuoteIdent(rs.fields[cols[k]].column) + " = ?" + std::to_string(k + 1);
  // The rowid takes the number after the last column: with two columns, SET uses ?1 and ?2 and the
  // rowid is ?3.
  sql += " WHERE rowid = ?" + std::to_string(cols.size() + 1);
  {
    WriteScope w(s);
    {
      Stmt st(c, sql);
      for (size_t k = 0; k < cols.size(); ++k)
        detail::Bind(st, static_cast<int>(k + 1), rs.buffer[cols[k]]);
      sqlite3_bind_int64(st, static_cast<int>(cols.size() + 1), rs.rowids[rs.row]);
      st.Step();
    }
    // SQLite counts the rows matched, even when the new values equal the old, so zero can only
    // mean that the rowid was not found. Throwing here skips the commit.
    if (sqlite3_changes(c.db()) == 0) throw RecordDeleted();  // gone meanwhile
    w.Commit();
  }
  for (size_t k : cols) StoreColumn(rs, rs.row, rs.fields[k].column, rs.buffer[k]);
}

// Leaves the open temporary table and savepoint of a row query behind on
// every path.
struct RowQueryScope {
  explicit RowQueryScope(Connection& c) : c(c) {
    c.ExecInternal("SAVEPOINT jet_rows");
    c.criteria = true;
  }
  // ROLLBACK TO undoes the temporary table but leaves the savepoint open, hence the RELEASE. The
  // result is ignored because a destructor must not throw while another error may be on its way.
  ~RowQueryScope() {
    c.criteria = false;
    detail::InternalScope in(c);
    sqlite3_exec(c.db(), "ROLLBACK TO jet_rows; RELEASE jet_rows", nullptr, nullptr, nullptr);
  }
  Connection& c;
};

// The live rows that pass a Jet criteria expression (all when empty), in
// row order or in the order of a Jet ORDER BY list. The rows are copied to
// a temporary table named after nothing in the file, and the expression is
// translated as the WHERE clause of a query on it, so that it means what it
// means in a query.
std::vector<size_t> QueryRows(RecordsetState& rs, std::string_view criteria,
                              std::string_view sort) {
  Session& s = rs.Live();
  Connection& c = s.Conn();
  // Declared before the statements below, so they are destroyed before the rollback runs.
  RowQueryScope scope(c);
  std::string create = "CREATE TEMP TABLE jet_rows__ (jet_row__ INTEGER";
  std::vector<size_t> included;
  for (size_t i = 0; i < rs.fields.size(); ++i) {
    const auto& f = rs.fields[i];
    bool dup = std::any_of(included.begin(), included.end(),
                           [&](size_t j) { return EqualsNoCase(rs.fields[j].name, f.name); });
    // A table can't have two columns of one name, so the first field keeps it and is the one a
    // criteria sees.
    if (dup) continue;
    included.push_back(i);
    ColumnDef def;
    def.name = f.name;
    switch (f.kind) {
      case detail::JetKind::Expr:
        // With no declared type, the column is created from its quoted name alone.
        break;
      case detail::JetKind::Text:
        def.jetType = "MEMO";
        break;  // no size rule to trip on
      case detail::JetKind::Counter:
        def.jetType = "LONG";
        break;
      default:
        def.jetType = detail::JetTypeName(detail::DaoTypeOf(f.kind));
    }
    create += ", " + (def.jetType.empty() ? QuoteIdent(def.name) : SqliteColumnDecl(def));
  }
  create += ")";
  c.ExecInternal(create.c_str());
  {
    std::string insert = "INSERT INTO temp.jet_rows__ VALUES (?1";
    for (size_t k = 0; k < included.size(); ++k) insert += ", ?" + std::to_string(k + 2);
    insert += ")";
    Stmt st(c, insert);
    for (size_t r = 0; r < rs.RowCount(); ++r) {
      if (Deleted(rs, r)) continue;
      // Each copy carries its index in the recordset, which is how the query's results lead back
      // to rows. Fields follow from ?2, so two fields use ?1 to ?3.
      sqlite3_bind_int64(st, 1, static_cast<int64_t>(r));
      for (size_t k = 0; k < included.size(); ++k)
        rs.BindCell(st, static_cast<int>(k + 2), r, included[k]);
      st.Step();
      st.Reset();
    }
  }
  std::string jet = "SELECT jet_row__ FROM jet_rows__";
  if (!criteria.empty()) jet += " WHERE " + std::string(criteria);
  jet += " ORDER BY ";
  if (!sort.empty()) jet += std::string(sort) + ", ";
  // The index as last key settles ties and, with no sort given, puts the result in ascending
  // order. FindNext and FindPrevious search that result by halves and would go wrong without it.
  jet += "jet_row__";
  auto tr = Translate(jet);
  std::vector<size_t> rows;
  Stmt q(c, tr->sql);
  // A parameter left after translation is a name that matched no field. Nothing here could supply
  // its value, so it is reported by name, or by the whole criteria when the translator lists none.
  if (sqlite3_bind_parameter_count(q) > 0) {
    std::string name = tr->parameters.empty() ? std::string(criteria) : tr->parameters.front();
    throw detail::UnknownNameError(name);
  }
  while (q.Step()) rows.push_back(static_cast<size_t>(sqlite3_column_int64(q, 0)));
  return rows;
}

// The rows of a criteria, kept until the rows change.
const std::vector<size_t>& Matches(RecordsetState& rs, std::string_view criteria) {
  // A FindNext loop over one criteria runs the query once. The text is compared exactly, and
  // Update and Delete clear findValid. The reference returned is to the stored list, which the
  // next different criteria replaces. If the query throws, the earlier list and its criteria still
  // belong together.
  if (!rs.findValid || rs.findCriteria != criteria) {
    rs.findRows = QueryRows(rs, criteria, {});
    rs.findCriteria = criteria;
    rs.findValid = true;
  }
  return rs.findRows;
}

// Keeps the rows `rows` of `from` in that order, as the rows of `to`.
void CopyRows(const RecordsetState& from, const std::vector<size_t>& rows, RecordsetState& to) {
  // `to` must be a different object, since it is emptied first, and must already have the same
  // fields as `from`. Rows are numbered afresh: {4, 1} become 0 and 1.
  to.ClearRows();
  for (size_t r : rows) {
    const size_t nr = to.AppendRow(from.rowids[r]);
    for (size_t c = 0; c < from.fields.size(); ++c) to.CopyCell(nr, c, from, r);
  }
  if (to.RowCount()) {
    Land(to, 0);
  } else {
    to.at = At::Eof;
  }
}

void Register(RecordsetState& rs, const std::shared_ptr<RecordsetState>& self) {
  rs.session->recordsets.push_back(self);
}

}  // namespace

// --- Field -----------------------------------------------------------------------

const std::string& Field::Name() const {
  state_->Live();
  return state_->fields[index_].name;
}

int Field::Type() const {
  state_->Live();
  const auto& f = state_->fields[index_];
  if (f.kind != detail::JetKind::Expr) return detail::DaoTypeOf(f.kind);
  // An expression has the type of what it gives.
  for (size_t r = 0; r < state_->RowCount(); ++r) {
    // The first value that isn't Null decides: Null, Null, 3.5 gives dbDouble. With no rows or
    // only Nulls the answer is text.
    switch (state_->At_(r, index_).kind) {
      case SqlValue::Int:
        return dbLong;
      case SqlValue::Real:
        return dbDouble;
      case SqlValue::Text:
        return dbText;
      case SqlValue::Null:
        break;
    }
  }
  return dbText;
}

int Field::Size() const {
  state_->Live();
  const auto& f = state_->fields[index_];
  if (f.kind == detail::JetKind::Expr) {
    switch (Type()) {
      case dbLong:
        return 4;
      case dbDouble:
        return 8;
      default:
        return 255;
    }
  }
  return detail::DaoSizeOf(f.kind, f.size);
}

vb::Variant Field::Value() const {
  state_->Live();
  return ValueAt(*state_, static_cast<size_t>(index_));
}

void Field::SetValue(const vb::Variant& value) {
  SetValueAt(*state_, static_cast<size_t>(index_), value);
}

// --- Recordset -------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::Recordset(std::shared_ptr<RecordsetState> state) : state_(std::move(state)) {}
Recordset::Recordset(Recordset&&) noexcept = default;

Recordset& Recordset::operator=(Recordset&& other) noexcept {
  if (this != &other) {
    // Closes its own rows before taking the other's. The other is left without a state, so its
    // destructor has nothing to close.
    Close();
    state_ = std::move(other.state_);
  }
  return *this;
}

Recordset::~Recordset() {
  Close();
}

// The way in for nearly every method: a recordset that was closed, moved from or never opened has
// no state and throws here. IsOpen asks without throwing.
RecordsetState& Recordset::State() const {
  if (!state_) throw detail::ObjectInvalidError("DAO.Recordset");
  state_->Live();
  return *state_;
}

bool Recordset::IsOpen() const {
  return state_ && state_->open && state_->session && !state_->session->closed;
}

void Recordset::Close() {
  if (!state_) return;
  // Field handles share the state and can outlive this object, so the state is emptied and marked
  // closed, not merely let go.
  state_->ClearRows();
  state_->open = false;
  state_->session.reset();  // a Field handle kept past Close holds no connection
  state_.reset();
}

bool Recordset::Updatable() const {
  return State().updatable;
}

bool Recordset::Eof() const {
  const auto& rs = State();
  // With no live rows both Eof and Bof are true, even while `at` still points to the row just
  // deleted.
  return rs.at == At::Eof || rs.liveRows == 0;
}

bool Recordset::Bof() const {
  const auto& rs = State();
  return rs.at == At::Bof || rs.liveRows == 0;
}

void Recordset::MoveFirst() {
  auto& rs = State();
  StartMove(rs);
  if (rs.liveRows == 0) throw NoCurrentRecord();
  Land(rs, NextLive(rs, 0));
}

void Recordset::MoveLast() {
  auto& rs = State();
  StartMove(rs);
  if (rs.liveRows == 0) throw NoCurrentRecord();
  // Marks every row as visited, which makes RecordCount complete from here on.
  for (size_t r = 0; r < rs.RowCount(); ++r) rs.Visit(r);
  Land(rs, PrevLive(rs, rs.RowCount() - 1));
}

void Recordset::MoveNext() {
  auto& rs = State();
  detail::TickLongWork();
  StartMove(rs);
  // Stepping past the last row is allowed and ends at Eof; only a further MoveNext from there
  // throws. The edit is already abandoned by then.
  if (rs.at == At::Eof || rs.liveRows == 0) throw NoCurrentRecord();
  StepForward(rs);
}

void Recordset::MovePrevious() {
  auto& rs = State();
  detail::TickLongWork();
  StartMove(rs);
  if (rs.at == At::Bof || rs.liveRows == 0) throw NoCurrentRecord();
  StepBack(rs);
}

void Recordset::Move(long rows) {
  auto& rs = State();
  StartMove(rs);
  if (rs.liveRows == 0) throw NoCurrentRecord();
  // Move(0) goes nowhere but still demands a readable current record.
  if (rows == 0) {
    RequireCurrent(rs);
    return;
  }
  if ((rs.at == At::Eof && rows > 0) || (rs.at == At::Bof && rows < 0)) throw NoCurrentRecord();
  // The sign of `rows` lets only one of the loops run, and each stops at its end. From row 1 of
  // three live rows, Move(5) lands on 2, reaches Eof and stops there without an error.
  for (long k = 0; k < rows && rs.at != At::Eof; ++k) StepForward(rs);
  for (long k = 0; k > rows && rs.at != At::Bof; --k) StepBack(rs);
}

long Recordset::RecordCount() const {
  const auto& rs = State();
  // Apart from table-type recordsets, only rows reached so far count: of 100 rows with 3 visited
  // the answer is 3, and after MoveLast it is 100.
  return static_cast<long>(rs.tableType ? rs.liveRows : rs.visitedLive);
}

long Recordset::AbsolutePosition() const {
  const auto& rs = State();
  if (rs.at != At::Row || rs.mode == Mode::Add || Deleted(rs, rs.row)) return -1;
  if (rs.deletedRows == 0) return static_cast<long>(rs.row);
  long pos = 0;
  // Positions count live rows only: at row 3 with row 1 deleted, the position is 2.
  // SetAbsolutePosition(2) leads back to row 3.
  for (size_t r = 0; r < rs.row; ++r) pos += !Deleted(rs, r);
  return pos;
}

void Recordset::SetAbsolutePosition(long position) {
  auto& rs = State();
  // Checked before StartMove, so a bad position leaves an edit in progress alone.
  if (position < 0 || static_cast<size_t>(position) >= rs.liveRows)
    throw detail::InvalidArgumentError("DAO.Recordset");
  StartMove(rs);
  size_t r = NextLive(rs, 0);
  for (long k = 0; k < position; ++k) r = NextLive(rs, r + 1);
  Land(rs, r);
}

RecordBookmark Recordset::Bookmark() const {
  const auto& rs = State();
  RequireCurrent(rs);
  // A bookmark is a plain row index, so it has meaning only within this recordset; OpenRecordset
  // numbers its copies anew.
  return RecordBookmark{rs.row};
}

void Recordset::SetBookmark(RecordBookmark bookmark) {
  auto& rs = State();
  if (bookmark.row >= rs.RowCount() || Deleted(rs, bookmark.row))
    throw Error(3159, "Not a valid bookmark.", "DAO.Recordset");
  StartMove(rs);
  Land(rs, bookmark.row);
}

int Recordset::FieldCount() const {
  return static_cast<int>(State().fields.size());
}

Field Recordset::Fields(int index) {
  auto& rs = State();
  if (index < 0 || static_cast<size_t>(index) >= rs.fields.size()) throw NoSuchField();
  return Field(state_, index);
}

Field Recordset::Fields(std::string_view name) {
  return Field(state_, static_cast<int>(FieldIndex(State(), name)));
}

vb::Variant Recordset::Value(std::string_view name) const {
  const auto& rs = State();
  return ValueAt(rs, FieldIndex(rs, name));
}

vb::Variant Recordset::Value(int index) const {
  if (index < 0) throw NoSuchField();
  return ValueAt(State(), static_cast<size_t>(index));
}

// Reads text without building a Variant. Null gives an empty view; nullopt means the caller has to
// use Value, as during an edit, when the buffer may hold the newer value. The view doesn't own its
// characters, so use or copy it before the rows change.
std::optional<std::string_view> Recordset::TextView(int index) const {
  const auto& rs = State();
  if (index < 0 || static_cast<size_t>(index) >= rs.fields.size()) throw NoSuchField();
  if (rs.mode != Mode::None) return std::nullopt;
  RequireCurrent(rs);
  const detail::Cell& cell = rs.At_(rs.row, static_cast<size_t>(index));
  if (cell.kind == detail::SqlValue::Null) return std::string_view();
  const detail::JetKind kind = rs.fields[static_cast<size_t>(index)].kind;
  if (cell.kind != detail::SqlValue::Text ||
      (kind != detail::JetKind::Text && kind != detail::JetKind::Memo))
    return std::nullopt;
  return cell.Text();
}

void Recordset::SetValue(std::string_view name, const vb::Variant& value) {
  auto& rs = State();
  SetValueAt(rs, FieldIndex(rs, name), value);
}

// Needs no current record and leaves the position alone. Calling it, or Edit, again drops the
// values set so far.
void Recordset::AddNew() {
  auto& rs = State();
  if (!rs.updatable) throw ReadOnlyRecordset();
  rs.mode = Mode::Add;
  rs.buffer.assign(rs.fields.size(), SqlValue{});
  rs.changed.assign(rs.fields.size(), false);
}

void Recordset::Edit() {
  auto& rs = State();
  if (!rs.updatable) throw ReadOnlyRecordset();
  RequireCurrent(rs);
  rs.mode = Mode::Edit;
  rs.buffer.assign(rs.fields.size(), SqlValue{});
  rs.changed.assign(rs.fields.size(), false);
}

void Recordset::Update() {
  auto& rs = State();
  if (rs.mode == Mode::None) throw NoEdit();
  // On failure the edit stays open, so that the values can be corrected.
  if (rs.mode == Mode::Add) {
    InsertRow(rs);
  } else {
    RequireCurrent(rs);
    UpdateRow(rs);
  }
  // Reached only when the write succeeded. The remembered search rows go too, since the new values
  // may match differently.
  rs.mode = Mode::None;
  rs.findValid = false;
}

void Recordset::CancelUpdate() {
  auto& rs = State();
  if (rs.mode == Mode::None) throw NoEdit();
  rs.mode = Mode::None;
}

void Recordset::Delete() {
  auto& rs = State();
  if (!rs.updatable) throw ReadOnlyRecordset();
  rs.mode = Mode::None;
  RequireCurrent(rs);
  Session& s = rs.Live();
  {
    WriteScope w(s);
    {
      Stmt st(s.Conn(), "DELETE FROM " + QuoteIdent(rs.table) + " WHERE rowid = ?1");
      sqlite3_bind_int64(st, 1, rs.rowids[rs.row]);
      // The number of rows deleted isn't checked: one that is already gone from the table is
      // flagged here just the same.
      st.Step();
    }
    w.Commit();
  }
  // The deleted record stays current (and unreadable) until the next move.
  rs.flags[rs.row] |= RecordsetState::kDeleted;
  --rs.liveRows;
  ++rs.deletedRows;
  // Takes back what Visit added, so that RecordCount doesn't include the deleted row.
  if (rs.flags[rs.row] & RecordsetState::kVisited) --rs.visitedLive;
  rs.findValid = false;
}

void Recordset::FindFirst(std::string_view criteria) {
  auto& rs = State();
  // The query comes before the edit is dropped, so a criteria that fails leaves the edit open.
  // When nothing matches, the current record stays where it was.
  const auto& rows = Matches(rs, criteria);
  rs.mode = Mode::None;
  rs.noMatch = rows.empty();
  if (!rs.noMatch) Land(rs, rows.front());
}

void Recordset::FindLast(std::string_view criteria) {
  auto& rs = State();
  const auto& rows = Matches(rs, criteria);
  rs.mode = Mode::None;
  rs.noMatch = rows.empty();
  if (!rs.noMatch) Land(rs, rows.back());
}

void Recordset::FindNext(std::string_view criteria) {
  auto& rs = State();
  const auto& rows = Matches(rs, criteria);
  rs.mode = Mode::None;
  auto it = rows.begin();
  if (rs.at == At::Eof) {
    it = rows.end();
  } else if (rs.at == At::Row) {
    // The first match strictly after the current row: with matches {1, 4, 7}, both row 4 and row 5
    // lead to 7, and row 7 gives NoMatch. From Bof the search starts at the first match.
    it = std::upper_bound(rows.begin(), rows.end(), rs.row);
  }
  rs.noMatch = it == rows.end();
  if (!rs.noMatch) Land(rs, *it);
}

void Recordset::FindPrevious(std::string_view criteria) {
  auto& rs = State();
  const auto& rows = Matches(rs, criteria);
  rs.mode = Mode::None;
  auto it = rows.end();
  if (rs.at == At::Bof) {
    it = rows.begin();
  } else if (rs.at == At::Row) {
    // Finds the first match not before the current row; the one ahead of it is the answer. With
    // matches {1, 4, 7}, row 4 leads to 1, and row 1 gives NoMatch. From Eof the answer is the
    // last match.
    it = std::lower_bound(rows.begin(), rows.end(), rs.row);
  }
  rs.noMatch = it == rows.begin();
  if (!rs.noMatch) Land(rs, *std::prev(it));
}

bool Recordset::NoMatch() const {
  return State().noMatch;
}

const std::string& Recordset::Filter() const {
  return State().filter;
}
void Recordset::SetFilter(std::string_view criteria) {
  // Only stored: neither the filter nor the sort touches this recordset's rows. They take effect
  // in the one that OpenRecordset makes from it.
  State().filter = criteria;
}
const std::string& Recordset::Sort() const {
  return State().sort;
}
void Recordset::SetSort(std::string_view orderBy) {
  State().sort = orderBy;
}

Recordset Recordset::OpenRecordset() const {
  auto& rs = State();
  auto out = std::make_shared<RecordsetState>();
  out->session = rs.session;
  out->sql = rs.sql;
  out->translation = rs.translation;
  out->params = rs.params;
  out->hasRowid = rs.hasRowid;
  out->updatable = rs.updatable;
  out->table = rs.table;
  out->fields = rs.fields;
  // Kept apart from the new recordset's own Filter and Sort, so that Requery can apply them again.
  out->appliedFilter = rs.filter;
  out->appliedSort = rs.sort;
  // The rows come from those in memory, so the copy shows what this recordset holds, including its
  // own updates and without its deleted rows.
  CopyRows(rs, QueryRows(rs, rs.filter, rs.sort), *out);
  Register(*out, out);
  return Recordset(std::move(out));
}

void Recordset::Requery() {
  auto& rs = State();
  detail::LoadRows(rs);
  if (!rs.appliedFilter.empty() || !rs.appliedSort.empty()) {
    // CopyRows empties its target first, so the fresh rows are swapped into a temporary state and
    // the chosen ones copied back. It needs the fields and session as well, because QueryRows
    // works from them.
    RecordsetState all;
    all.fields = rs.fields;
    all.session = rs.session;
    all.cells.Swap(rs.cells);
    std::swap(all.rowids, rs.rowids);
    std::swap(all.flags, rs.flags);
    all.liveRows = rs.liveRows;
    CopyRows(all, QueryRows(all, rs.appliedFilter, rs.appliedSort), rs);
  }
  rs.noMatch = false;
}

}  // namespace jet
