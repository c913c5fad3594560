// Database: opening a file, running action queries, opening recordsets, and
// transactions.
#include "jet/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "jet/path.h"
#include "jet/session.h"

namespace jet {

using detail::AttachScope;
using detail::Connection;
using detail::RecordsetState;
using detail::Session;
using detail::Stmt;
using detail::WriteScope;

namespace {

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  return s;
}

// The leading word of `s` when it is `word` (any case) followed by a
// non-name character.
bool StartsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size() || !EqualsNoCase(s.substr(0, word.size()), word)) return false;
  if (s.size() == word.size()) return true;
  const unsigned char next = s[word.size()];
  return !(std::isalnum(next) || next == '_');
}

// A recordset source is SQL when it starts as a statement does; otherwise it
// names a table or saved query.
bool IsSqlText(std::string_view source) {
  source = TrimLeft(source);
  if (source.starts_with('(')) return true;
  for (std::string_view w : {"SELECT", "TRANSFORM", "PARAMETERS", "INSERT", "UPDATE", "DELETE",
                             "CREATE", "ALTER", "DROP", "WITH"}) {
    if (StartsWithWord(source, w)) return true;
  }
  return false;
}

std::string StripBrackets(std::string_view name) {
  name = TrimLeft(name);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
    name.remove_suffix(1);
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
    name = name.substr(1, name.size() - 2);
  return std::string(name);
}

// Type ('table' or 'view') and stored spelling of a name in the file.
bool FindObject(Connection& c, std::string_view name, std::string& type, std::string& exact) {
  Stmt st(c,
          "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') "
          "AND name = ?1 COLLATE NOCASE AND substr(name, 1, 7) <> 'sqlite_'");
  sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  if (!st.Step()) return false;
  type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  exact = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
  return true;
}

// "SELECT <list> ..." read with the row's rowid first, so that the rows of a
// one-table query can be changed; false when the query isn't of that shape.
bool WithRowid(std::string_view sql, std::string& out) {
  std::string_view s = TrimLeft(sql);
  if (!StartsWithWord(s, "SELECT")) return false;
  std::string_view rest = TrimLeft(s.substr(6));
  if (StartsWithWord(rest, "DISTINCT") || StartsWithWord(rest, "ALL")) return false;
  out = "SELECT rowid, ";
  out += rest;
  return true;
}

// Reads a quoted SQLite name ("a""b") at `i`, advancing past it.
bool ReadQuoted(std::string_view s, size_t& i) {
  if (i >= s.size() || s[i] != '"') return false;
  for (++i; i < s.size(); ++i) {
    if (s[i] != '"') continue;
    if (i + 1 < s.size() && s[i + 1] == '"') {
      ++i;
      continue;
    }
    ++i;
    return true;
  }
  return false;
}

// The translator writes SELECT ... INTO as "CREATE TABLE <target> AS
// <query>": the target ("T" or "x1"."T") and the query apart.
bool SplitSelectInto(std::string_view sql, std::string& target, std::string& query) {
  constexpr std::string_view kCreate = "CREATE TABLE ";
  if (!StartsWithWord(sql, "CREATE") || sql.size() < kCreate.size()) return false;
  size_t i = kCreate.size();
  const size_t begin = i;
  if (!ReadQuoted(sql, i)) return false;
  if (i < sql.size() && sql[i] == '.') {
    ++i;
    if (!ReadQuoted(sql, i)) return false;
  }
  constexpr std::string_view kAs = " AS ";
  if (sql.substr(i, kAs.size()) != kAs) return false;
  target = std::string(sql.substr(begin, i - begin));
  query = std::string(sql.substr(i + kAs.size()));
  return true;
}

// SELECT ... INTO: makes the table with the Jet types of the query's columns
// (from their declared types, or from the first row for expressions) and
// fills it. Returns the number of rows copied.
long RunSelectInto(Session& s, const Translation& tr, const Params& params) {
  Connection& c = s.Conn();
  std::string target, query;
  if (!SplitSelectInto(tr.sql, target, query)) throw detail::InvalidOperationError();
  std::vector<ColumnDef> cols;
  {
    Stmt probe(c, query);
    detail::BindParams(probe, params);
    const bool row = probe.Step();
    const int n = sqlite3_column_count(probe);
    for (int i = 0; i < n; ++i) {
      ColumnDef def;
      def.name = sqlite3_column_name(probe, i);
      const detail::ColumnType& t = c.TypeOfDecl(sqlite3_column_decltype(probe, i));
      def.jetType = t.jetType;
      def.size = t.size;
      if (def.jetType == "COUNTER") def.jetType = "LONG";
      for (const std::string& d : tr.dateColumns) {
        if (def.jetType.empty() && EqualsNoCase(d, def.name)) def.jetType = "DATETIME";
      }
      if (def.jetType.empty()) {
        switch (row ? sqlite3_column_type(probe, i) : SQLITE_NULL) {
          case SQLITE_INTEGER:
            def.jetType = "LONG";
            break;
          case SQLITE_FLOAT:
            def.jetType = "DOUBLE";
            break;
          default:
            def.jetType = "TEXT";
            def.size = 255;
        }
      }
      if (def.jetType == "TEXT" && def.size <= 0) def.size = 255;
      // A name the query gives twice (a join's keys) gets a number, as the
      // engine's Expr names do.
      for (int k = 1;
           std::any_of(cols.begin(), cols.end(),
                       [&](const ColumnDef& o) { return EqualsNoCase(o.name, def.name); });
           ++k)
        def.name = std::string(sqlite3_column_name(probe, i)) + std::to_string(k);
      cols.push_back(std::move(def));
    }
  }
  std::string create = "CREATE TABLE " + target + " (";
  for (size_t i = 0; i < cols.size(); ++i) {
    if (i) create += ", ";
    create += SqliteColumnDecl(cols[i]);
  }
  create += ")";
  c.ExecInternal(create.c_str());
  Stmt fill(c, "INSERT INTO " + target + " SELECT * FROM (" + query + ")");
  detail::BindParams(fill, params);
  fill.Step();
  return static_cast<long>(sqlite3_changes(c.db()));
}

// The statement to run: for an UPDATE over joins whose SET columns name no
// table, the one that writes the first table having all of those columns.
const std::string& UpdateTarget(Connection& c, const Translation& tr) {
  for (const Translation::UpdateChoice& choice : tr.updateChoices) {
    const std::string schema = choice.schema.empty() ? "main" : choice.schema;
    const bool all =
        std::all_of(tr.setColumns.begin(), tr.setColumns.end(), [&](const std::string& col) {
          return sqlite3_table_column_metadata(c.db(), schema.c_str(), choice.table.c_str(),
                                               col.c_str(), nullptr, nullptr, nullptr, nullptr,
                                               nullptr) == SQLITE_OK;
        });
    if (all) return choice.sql;
  }
  return tr.sql;
}

// One action statement in its own write (or the open transaction); the rows
// it changed.
long RunAction(Session& s, const Translation& tr, const Params& params) {
  Connection& c = s.Conn();
  AttachScope attach(s, tr.attachments);
  WriteScope write(s);
  long affected = 0;
  if (tr.kind == StatementKind::SelectInto) {
    affected = RunSelectInto(s, tr, params);
  } else {
    Stmt st(c, UpdateTarget(c, tr));
    detail::BindParams(st, params);
    while (st.Step()) {
    }
    if (tr.kind == StatementKind::Insert || tr.kind == StatementKind::Update ||
        tr.kind == StatementKind::Delete)
      affected = static_cast<long>(sqlite3_changes(c.db()));
  }
  write.Commit();
  return affected;
}

}  // namespace

// --- Database ------------------------------------------------------------------

Database::Database() = default;

Database::Database(std::string_view path, std::string_view /*password*/, OpenMode mode) {
  const bool readOnly = mode == OpenMode::ReadOnly;
  auto found = FindPath(path);
  if (!found) throw detail::FileNotFoundError(path);
  struct stat st;
  if (::stat(found->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw detail::NotValidPathError(path);
  auto s = std::make_shared<Session>();
  s->conn = detail::OpenConnection(*found, readOnly);
  s->name = *found;
  s->readOnly = readOnly;
  session_ = std::move(s);
}

Database::Database(Database&&) noexcept = default;

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    Database old(std::move(*this));  // closes what this one had open
    session_ = std::move(other.session_);
  }
  return *this;
}

Database::~Database() {
  if (!session_) return;
  if (session_.use_count() == 1) {
    session_->Close();
  } else {
    session_->RollbackAll();  // the recordsets still held keep the file open
  }
}

bool Database::IsOpen() const {
  return session_ && !session_->closed;
}

void Database::Close() {
  if (session_) session_->Close();
  session_.reset();
}

Session& Database::Live() const {
  if (!session_ || session_->closed) throw detail::ObjectInvalidError();
  return *session_;
}

const std::string& Database::Name() const {
  return Live().name;
}

bool Database::ReadOnly() const {
  return Live().readOnly;
}

bool Database::Replaced() const {
  return detail::HasMoved(Live().Conn());
}

long Database::RecordsAffected() const {
  return Live().recordsAffected;
}

void Database::Execute(std::string_view sql, const Params& params) {
  Session& s = Live();
  auto tr = Translate(sql);
  if (tr->kind == StatementKind::Select) throw Error(3065, "Cannot execute a select query.");
  if (s.readOnly) throw detail::ReadOnlyError();
  s.recordsAffected = 0;
  long affected;
  try {
    affected = RunAction(s, *tr, params);
  } catch (const Error&) {
    // The file was replaced (restored, copied back) while this object had
    // it open: the statement runs once more, on the file there now.
    if (!s.ReopenIfMoved()) throw;
    affected = RunAction(s, *tr, params);
  }
  s.recordsAffected = affected;
}

void Database::CreateStoredDateIndex(std::string_view table, std::string_view index,
                                     std::string_view column) {
  Session& s = Live();
  if (s.readOnly) throw detail::ReadOnlyError();
  const std::string sql = "CREATE INDEX IF NOT EXISTS " +
                          QuoteIdent(SqliteIndexName(table, index)) + " ON " + QuoteIdent(table) +
                          " (" + StoredDateKeySql(QuoteIdent(column)) + ")";
  WriteScope write(s);
  Stmt st(s.Conn(), sql);
  while (st.Step()) {
  }
  write.Commit();
}

void Database::SetIndexFigures(std::string_view table, std::string_view index,
                               std::string_view figures) {
  Session& s = Live();
  const std::string name = SqliteIndexName(table, index);
  {
    Stmt has(s.Conn(),
             "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'");
    if (has.Step()) {
      Stmt row(s.Conn(), "SELECT 1 FROM sqlite_stat1 WHERE idx = ?1 COLLATE NOCASE");
      sqlite3_bind_text(row.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      if (row.Step()) return;
    }
  }
  if (s.readOnly) throw detail::ReadOnlyError();
  WriteScope write(s);
  // Analysing the schema table alone makes sqlite_stat1 where it is
  // missing and reads no rows of the file's tables; once more after the
  // row is written, it has this connection's planner read the figures.
  auto run = [&](const std::string& sql) {
    Stmt st(s.Conn(), sql);
    while (st.Step()) {
    }
  };
  run("ANALYZE sqlite_schema");
  {
    Stmt insert(s.Conn(), "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?1, ?2, ?3)");
    int i = 0;
    for (std::string_view text : {table, std::string_view(name), figures})
      sqlite3_bind_text(insert.get(), ++i, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT);
    while (insert.Step()) {
    }
  }
  run("ANALYZE sqlite_schema");
  write.Commit();
}

Recordset Database::OpenRecordset(std::string_view source, const Params& params) {
  Session& s = Live();
  Connection& c = s.Conn();
  auto rs = std::make_shared<RecordsetState>();
  rs->session = session_;
  rs->params = params;
  if (IsSqlText(source)) {
    auto tr = Translate(source);
    if (tr->kind != StatementKind::Select) throw detail::InvalidOperationError();
    rs->translation = tr;
    rs->sql = tr->sql;
    std::string withRowid;
    if (!s.readOnly && !tr->singleTable.empty() && tr->attachments.empty() &&
        WithRowid(tr->sql, withRowid)) {
      try {
        Stmt probe(c, withRowid);
        const char* table = sqlite3_column_table_name(probe, 0);
        const char* schema = sqlite3_column_database_name(probe, 0);
        if (table && schema && std::string_view(schema) == "main") {
          rs->sql = std::move(withRowid);
          rs->hasRowid = rs->updatable = true;
          rs->table = table;
        }
      } catch (const Error&) {
        // Not of a shape that can carry the rowid: read-only.
      }
    }
  } else {
    std::string name = StripBrackets(source), type, exact;
    if (!FindObject(c, name, type, exact)) throw detail::TableNotFoundError(name);
    if (type == "table") {
      rs->sql = "SELECT rowid, * FROM " + QuoteIdent(exact);
      rs->hasRowid = rs->tableType = true;
      rs->updatable = !s.readOnly;
      rs->table = exact;
    } else {
      rs->sql = "SELECT * FROM " + QuoteIdent(exact);
    }
  }
  detail::LoadRows(*rs);
  auto& list = s.recordsets;
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }),
             list.end());
  list.push_back(rs);
  return Recordset(std::move(rs));
}

int RowView::FieldCount() const {
  return static_cast<int>(fields_.size());
}

vb::Variant RowView::Value(int index) const {
  if (index < 0 || index >= FieldCount()) throw detail::ItemNotFoundError();
  sqlite3_value* v = sqlite3_column_value(static_cast<sqlite3_stmt*>(statement_), index);
  const detail::JetKind kind = fields_[static_cast<size_t>(index)].kind;
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return detail::ToVariant(detail::SqlValue::Int, sqlite3_value_int64(v), 0, {}, kind);
    case SQLITE_FLOAT:
      return detail::ToVariant(detail::SqlValue::Real, 0, sqlite3_value_double(v), {}, kind);
    case SQLITE_NULL:
      return detail::ToVariant(detail::SqlValue::Null, 0, 0, {}, kind);
    default: {
      const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
      const std::string_view text(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
      return detail::ToVariant(detail::SqlValue::Text, 0, 0, text, kind);
    }
  }
}

void Database::ForEachRow(std::string_view sql, const Params& params,
                          const std::function<void(const RowView&)>& row) {
  Session& s = Live();
  Connection& c = s.Conn();
  auto tr = Translate(sql);
  if (tr->kind != StatementKind::Select) throw detail::InvalidOperationError();
  detail::AttachScope attach(s, tr->attachments);
  if (s.depth > 0) s.EnsureBegun();
  Stmt st(c, tr->sql);
  detail::BindParams(st, params);
  bool haveRow = st.Step();
  std::vector<detail::FieldInfo> fields;
  detail::DescribeFields(c, st, 0, tr.get(), nullptr, fields);
  const RowView view(static_cast<sqlite3_stmt*>(st), fields);
  for (; haveRow; haveRow = st.Step()) row(view);
}

void Database::SetReadBudget(const ReadBudget& budget) {
  Live().budget = budget;
}

void Database::BeginTrans() {
  Session& s = Live();
  if (s.depth >= 5)
    throw Error(3003, "Could not start transaction; too many transactions already nested.");
  if (s.begun < 0) throw detail::InvalidOperationError();
  ++s.depth;
}

void Database::CommitTrans() {
  Live().EndTransactionLevel(true);
}

void Database::Rollback() {
  Live().EndTransactionLevel(false);
}

std::string Database::IntegrityCheck() {
  Connection& c = Live().Conn();
  detail::InternalScope in(c);
  std::string out;
  Stmt st(c, "PRAGMA integrity_check");
  while (st.Step()) {
    if (!out.empty()) out += "\n";
    out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  return out;
}

}  // namespace jet
