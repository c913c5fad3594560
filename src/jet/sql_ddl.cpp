// Jet's table and index definitions in SQLite: the column declarations that
// keep Jet's types, sizes and rules, and the DDL statements built on them.
#include <cstdio>
#include <cstdlib>

#include "jet/error.h"
#include "jet/sql.h"
#include "jet/sql_ast.h"
#include "jet/sql_writer.h"

namespace jet {
namespace {

// Translates Jet column, table and index definitions into SQLite DDL text, and reads SQLite's
// declared types back as Jet types. WriteDdl picks the statement by its kind and sends each new
// column through ColumnSql to SqliteColumnDecl, which writes the type, NOT NULL and checks;
// ColumnSql then appends uniqueness, default and reference. SqliteColumnDecl and JetColumnFromDecl
// form a pair: a type spelling changed in one must still be recognised by the other. An unknown
// type or an unsupported default throws instead of yielding partial SQL.
bool IsText(const ColumnDef& c) {
  return c.jetType == "TEXT" || c.jetType == "MEMO";
}

}  // namespace

std::string SqliteColumnDecl(const ColumnDef& c) {
  std::string name = QuoteIdent(c.name);
  std::string t = Upper(c.jetType);
  std::string r = name + " ";
  if (t == "TEXT") {
    // A size of zero or less falls back to 255, here and again in the length check below; the two
    // must agree.
    int size = c.size > 0 ? c.size : 255;
    r += "VARCHAR(" + std::to_string(size) + ")";
  } else if (t == "MEMO") {
    r += "LONGTEXT";
  } else if (t == "BYTE") {
    r += "TINYINT";
  } else if (t == "INTEGER") {
    r += "SMALLINT";
  } else if (t == "LONG") {
    // INT rather than INTEGER: JetColumnFromDecl reads a bare INTEGER as COUNTER, and SQLite
    // treats only INTEGER PRIMARY KEY as the rowid.
    r += "INT";
  } else if (t == "COUNTER") {
    // Returns early because key and type are one phrase here; SQLite assigns the number when NULL
    // is inserted, so no NOT NULL is needed.
    return r + "INTEGER PRIMARY KEY AUTOINCREMENT";
  } else if (t == "SINGLE") {
    r += "FLOAT4";
  } else if (t == "DOUBLE") {
    r += "DOUBLE";
  } else if (t == "CURRENCY") {
    r += "CURRENCY";
  } else if (t == "DATETIME") {
    // The word REAL gives the column REAL affinity; DATETIME alone would get NUMERIC, which turns
    // whole-day values into integers.
    r += "DATETIME REAL";
  } else if (t == "YESNO") {
    // Jet's yes/no is never Null: a Null written to it becomes No.
    return r + "YESNO NOT NULL ON CONFLICT REPLACE DEFAULT 0";
  } else {
    throw Error(3292, "Syntax error in field definition.");
  }
  if (c.notNull) r += " NOT NULL";
  if (IsText(c)) {
    r += " COLLATE NOCASE";
    // A size of 50 gives length(name) <= 50. Null still passes, since a CHECK fails only on a
    // false result, not on NULL.
    if (t == "TEXT")
      r += " CONSTRAINT " + QuoteIdent("jet_size_" + c.name) + " CHECK (length(" + name +
           ") <= " + std::to_string(c.size > 0 ? c.size : 255) + ")";
    if (!c.allowZeroLength)
      r += " CONSTRAINT " + QuoteIdent("jet_zls_" + c.name) + " CHECK (" + name + " <> '')";
  }
  return r;
}

ColumnDef JetColumnFromDecl(std::string_view name, std::string_view declaredType) {
  ColumnDef c;
  c.name = std::string(name);
  std::string t = Upper(declaredType);
  auto has = [&](const char* w) { return t.find(w) != std::string::npos; };
  // The order of these tests matters, because they look for substrings: LONGTEXT must be caught
  // before TEXT and LONG, and TINYINT and SMALLINT before INT.
  if (has("DATE") || has("TIME")) {
    c.jetType = "DATETIME";
  } else if (has("YESNO") || has("BOOL") || t == "BIT") {
    c.jetType = "YESNO";
  } else if (has("LONGTEXT") || has("MEMO") || has("CLOB") || t.empty()) {
    c.jetType = "MEMO";  // no declared type: SQLite keeps any text
  } else if (has("CHAR") || has("TEXT")) {
    c.jetType = "TEXT";
    size_t open = t.find('(');
    int n = open == std::string::npos ? 255 : std::atoi(t.c_str() + open + 1);
    // VARCHAR(50) keeps 50; VARCHAR(1000), VARCHAR(0) and a plain CHAR all become 255.
    c.size = n > 0 && n <= 255 ? n : 255;
  } else if (has("CURRENCY") || has("MONEY")) {
    c.jetType = "CURRENCY";
  } else if (has("TINYINT")) {
    c.jetType = "BYTE";
  } else if (has("SMALLINT")) {
    c.jetType = "INTEGER";
  } else if (t == "INTEGER") {
    // An exact match, so that INT and BIGINT go on to LONG below.
    c.jetType = "COUNTER";
  } else if (has("INT") || has("LONG")) {
    c.jetType = "LONG";
  } else if (has("FLOAT4") || has("SINGLE")) {
    c.jetType = "SINGLE";
  } else {
    c.jetType = "DOUBLE";
  }
  return c;
}

std::string SqliteIndexName(std::string_view table, std::string_view index) {
  // SQLite index names are unique per database, not per table, so the table name goes in front:
  // index ByDate on Orders becomes Orders_ByDate. CREATE INDEX and DROP INDEX must both build the
  // name here.
  return std::string(table) + "_" + std::string(index);
}

namespace sql {

namespace {

std::string Names(const std::vector<std::string>& names) {
  std::string r = "(";
  for (size_t i = 0; i < names.size(); ++i) r += (i ? ", " : "") + QuoteIdent(names[i]);
  return r + ")";
}

std::string Literal(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Null:
      return "NULL";
    case ExprKind::Number:
      return e.text;
    case ExprKind::String:
      return QuoteText(e.text);
    case ExprKind::Bool:
      return e.value != 0 ? "-1" : "0";
    case ExprKind::Date: {
      char buf[40];
      // 17 significant digits are enough to read back exactly the same double.
      std::snprintf(buf, sizeof buf, "%.17g", e.value);
      return buf;
    }
    case ExprKind::Unary:
      // Only a minus directly before a number is folded; other expressions fall through to the
      // error.
      if (e.text == "-" && e.args[0]->kind == ExprKind::Number) return "-" + e.args[0]->text;
      break;
    default:
      break;
  }
  throw Error(kErrSyntaxInCreate, "Syntax error in CREATE TABLE statement.");
}

std::string ColumnSql(const ColumnDef& d, const ColumnExtra& x) {
  std::string r = SqliteColumnDecl(d);
  if (x.unique) r += " UNIQUE";
  // YESNO already carries DEFAULT 0 and a COUNTER numbers itself, so a default given for either is
  // dropped.
  if (x.defaultValue && d.jetType != "YESNO" && d.jetType != "COUNTER")
    r += " DEFAULT " + Literal(*x.defaultValue);
  if (!x.refTable.empty()) {
    r += " REFERENCES " + QuoteIdent(x.refTable);
    if (!x.refColumns.empty()) r += " " + Names(x.refColumns);
  }
  return r;
}

}  // namespace

std::string WriteDdl(Statement& st) {
  switch (st.kind) {
    case StatementKind::CreateTable: {
      bool hasCounter = false;
      int counters = 0;
      for (const ColumnDef& d : st.columnDefs)
        if (d.jetType == "COUNTER") hasCounter = true, ++counters;
      // Each COUNTER writes its own PRIMARY KEY, and a SQLite table can have only one.
      if (counters > 1) throw Error(kErrSyntaxInCreate, "Syntax error in CREATE TABLE statement.");
      std::string r = "CREATE TABLE " + QuoteIdent(st.table) + " (";
      std::vector<std::string> keys;
      for (size_t i = 0; i < st.columnDefs.size(); ++i) {
        const ColumnDef& d = st.columnDefs[i];
        // columnExtras runs parallel to columnDefs: entry i belongs to column i, so both must have
        // the same length.
        r += (i ? ", " : "") + ColumnSql(d, st.columnExtras[i]);
        // Key columns are collected rather than marked one by one, so that A and B become a single
        // PRIMARY KEY (A, B). With a COUNTER present they become UNIQUE (A, B).
        if (d.primaryKey && d.jetType != "COUNTER") keys.push_back(d.name);
      }
      // A COUNTER is SQLite's rowid key; other key columns stay unique.
      if (!keys.empty())
        r += std::string(hasCounter ? ", UNIQUE " : ", PRIMARY KEY ") + Names(keys);
      for (const TableConstraint& c : st.constraints) {
        if (c.kind == TableConstraint::Kind::Unique) r += ", UNIQUE " + Names(c.columns);
        if (c.kind == TableConstraint::Kind::ForeignKey) {
          r += ", FOREIGN KEY " + Names(c.columns) + " REFERENCES " + QuoteIdent(c.refTable);
          if (!c.refColumns.empty()) r += " " + Names(c.refColumns);
        }
      }
      return r + ")";
    }
    case StatementKind::AlterTable:
      if (st.dropColumn)
        return "ALTER TABLE " + QuoteIdent(st.table) + " DROP COLUMN " +
               QuoteIdent(st.columnDefs[0].name);
      // SQLite's ADD COLUMN accepts no PRIMARY KEY column, so this is refused before any SQL is
      // written.
      if (st.columnDefs[0].jetType == "COUNTER" || st.columnDefs[0].primaryKey)
        throw Error(kErrNotSupported,
                    "Adding an AutoNumber or key field to an existing table is not supported.");
      return "ALTER TABLE " + QuoteIdent(st.table) + " ADD COLUMN " +
             ColumnSql(st.columnDefs[0], st.columnExtras[0]);
    case StatementKind::DropTable:
      return "DROP TABLE " + QuoteIdent(st.table);
    case StatementKind::CreateIndex: {
      std::string r = std::string("CREATE ") + (st.uniqueIndex ? "UNIQUE " : "") + "INDEX " +
                      (st.ifNotExists ? "IF NOT EXISTS " : "") +
                      QuoteIdent(SqliteIndexName(st.table, st.indexName)) + " ON " +
                      QuoteIdent(st.table) + " (";
      for (size_t i = 0; i < st.indexColumns.size(); ++i)
        r += (i ? ", " : "") + QuoteIdent(st.indexColumns[i].name) +
             (st.indexColumns[i].desc ? " DESC" : "");
      return r + ")";
    }
    case StatementKind::DropIndex:
      return std::string("DROP INDEX ") + (st.ifExists ? "IF EXISTS " : "") +
             QuoteIdent(SqliteIndexName(st.table, st.indexName));
    default:
      break;
  }
  // Kinds that are not DDL give an empty string, not an error.
  return {};
}

}  // namespace sql
}  // namespace jet
