// Table and query definitions, and the cache's public controls.
//
// A table's fields are SQLite columns declared by SqliteColumnDecl, the same
// declarations CREATE TABLE through SQL writes, so either route gives the
// same schema and the same Jet types read back.
#include <sqlite3.h>

#include <cctype>

#include "jet/database.h"
#include "jet/path.h"
#include "jet/session.h"

namespace jet {

using detail::Connection;
using detail::Session;
using detail::Stmt;
using detail::WriteScope;

namespace {

std::string Text(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? p : "";
}

std::vector<std::string> TabledefsNames(Connection& c, const char* type) {
  Stmt st(c,
          "SELECT name FROM sqlite_master WHERE type = ?1 AND substr(name, 1, 7) <> 'sqlite_' "
          "ORDER BY name COLLATE NOCASE");
  sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
  std::vector<std::string> out;
  while (st.Step()) out.push_back(Text(st, 0));
  return out;
}

// The stored spelling and CREATE statement of a table or view; false when
// the file has none of that name.
bool Lookup(Connection& c, const char* type, std::string_view name, std::string& exact,
            std::string* sql = nullptr) {
  Stmt st(c,
          "SELECT name, sql FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE "
          "AND substr(name, 1, 7) <> 'sqlite_'");
  sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  if (!st.Step()) return false;
  exact = Text(st, 0);
  if (sql) *sql = Text(st, 1);
  return true;
}

bool ObjectExists(Connection& c, std::string_view name) {
  Stmt st(c, "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE");
  sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  return st.Step();
}

// Whether the table's CREATE statement, in upper case, carries the
// zero-length rule of a column (a CHECK constraint named "jet_zls_<column>").
bool RefusesZeroLength(std::string_view upperSql, std::string_view column) {
  const std::string pat = Upper("jet_zls_" + std::string(column));
  for (size_t at = upperSql.find(pat); at != std::string_view::npos;
       at = upperSql.find(pat, at + 1)) {
    const size_t end = at + pat.size();
    if (end >= upperSql.size() ||
        !(std::isalnum(static_cast<unsigned char>(upperSql[end])) || upperSql[end] == '_'))
      return true;
  }
  return false;
}

ColumnDef ToColumnDef(const FieldDef& f) {
  ColumnDef def;
  def.name = f.Name;
  def.jetType = std::string(detail::JetTypeName(f.Type));
  if (def.jetType.empty()) throw Error(3259, "Invalid field data type.");
  if (f.Type == dbText) {
    def.size = f.Size == 0 ? 50 : f.Size;
    if (def.size < 1 || def.size > 255) throw detail::InvalidArgumentError();
  }
  def.notNull = f.Required;
  def.allowZeroLength = (f.Type == dbText || f.Type == dbMemo) ? f.AllowZeroLength : true;
  return def;
}

void RequireWritable(const Session& s) {
  if (s.readOnly) throw detail::ReadOnlyError();
}

void RunDdl(Session& s, const std::string& sql) {
  WriteScope w(s);
  {
    Stmt st(s.Conn(), sql);
    st.Step();
  }
  w.Commit();
}

}  // namespace

std::vector<std::string> Database::TableDefNames() const {
  return TabledefsNames(Live().Conn(), "table");
}

TableDef Database::GetTableDef(std::string_view name) const {
  Connection& c = Live().Conn();
  TableDef out;
  std::string createSql;
  if (!Lookup(c, "table", name, out.Name, &createSql)) throw detail::ItemNotFoundError();
  const std::string upperSql = Upper(createSql);
  detail::InternalScope in(c);
  Stmt st(c, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1) ORDER BY cid");
  sqlite3_bind_text(st, 1, out.Name.c_str(), -1, SQLITE_TRANSIENT);
  while (st.Step()) {
    FieldDef f;
    f.Name = Text(st, 0);
    const ColumnDef def = JetColumnFromDecl(f.Name, Text(st, 1));
    const auto kind = detail::KindOfJetType(def.jetType);
    f.Type = static_cast<DataType>(detail::DaoTypeOf(kind) ? detail::DaoTypeOf(kind) : dbText);
    f.Size = detail::DaoSizeOf(kind, def.size);
    // A yes/no field is never Null (a Null is stored as No): not Required.
    f.Required = sqlite3_column_int(st, 2) != 0 && f.Type != dbBoolean;
    f.AllowZeroLength =
        (f.Type == dbText || f.Type == dbMemo) && !RefusesZeroLength(upperSql, f.Name);
    out.Fields.push_back(std::move(f));
  }
  return out;
}

void Database::AppendTableDef(const TableDef& table) {
  Session& s = Live();
  RequireWritable(s);
  if (table.Fields.empty()) throw Error(3264, "No field defined--cannot append TableDef or Index.");
  std::string sql = "CREATE TABLE " + QuoteIdent(table.Name) + " (";
  for (size_t i = 0; i < table.Fields.size(); ++i) {
    if (i) sql += ", ";
    sql += SqliteColumnDecl(ToColumnDef(table.Fields[i]));
  }
  sql += ")";
  RunDdl(s, sql);
}

void Database::AppendField(std::string_view table, const FieldDef& field) {
  Session& s = Live();
  RequireWritable(s);
  std::string exact;
  if (!Lookup(s.Conn(), "table", table, exact)) throw detail::ItemNotFoundError();
  RunDdl(s, "ALTER TABLE " + QuoteIdent(exact) + " ADD COLUMN " +
                SqliteColumnDecl(ToColumnDef(field)));
}

std::vector<std::string> Database::QueryDefNames() const {
  return TabledefsNames(Live().Conn(), "view");
}

void Database::CreateQueryDef(std::string_view name, std::string_view selectSql) {
  Session& s = Live();
  RequireWritable(s);
  auto tr = Translate(selectSql);
  // A view lives in this file and takes no values: a query that reaches
  // other files or asks for parameters cannot be kept as one.
  if (tr->kind != StatementKind::Select || !tr->attachments.empty() || !tr->parameters.empty() ||
      tr->positionalParameters > 0)
    throw detail::InvalidOperationError();
  if (ObjectExists(s.Conn(), name))
    throw Error(3012, "Object '" + std::string(name) + "' already exists.");
  RunDdl(s, "CREATE VIEW " + QuoteIdent(name) + " AS " + tr->sql);
}

void Database::DeleteQueryDef(std::string_view name) {
  Session& s = Live();
  RequireWritable(s);
  std::string exact;
  if (!Lookup(s.Conn(), "view", name, exact)) throw detail::ItemNotFoundError();
  RunDdl(s, "DROP VIEW " + QuoteIdent(exact));
}

void CloseCached(std::string_view path) {
  auto found = FindPath(path);
  const std::string p = found ? *found : NormalizePath(path);
  detail::DropCached(&p);
}

}  // namespace jet
