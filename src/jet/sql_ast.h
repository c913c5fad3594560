// The syntax tree of a Jet SQL statement, as the parser builds it and the
// writer turns it into SQLite SQL. Internal to the translator.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jet/names.h"
#include "jet/sql.h"

namespace jet::sql {

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind {
  Null,
  Number,    // text = the literal as written (digits, '.', exponent)
  String,    // text = the decoded text
  Date,      // value = serial days
  Bool,      // value = -1 or 0
  Column,    // qualifier.text
  Star,      // `*` or `qualifier.*` (select lists, Count(*))
  Param,     // positional `?`; value = its 1-based number
  Unary,     // text = "-", "+" or "NOT"; args[0]
  Binary,    // text = the operator in upper case; args[0], args[1]
  Call,      // text = the function name as written; args
  Between,   // args[0] BETWEEN args[1] AND args[2]; negated
  InList,    // args[0] IN (args[1..]); negated
  InQuery,   // args[0] IN (query); negated
  IsNull,    // args[0] IS [NOT] NULL
  Like,      // args[0] LIKE args[1]; negated
  Exists,    // EXISTS (query)
  Subquery,  // (query) as a value
};

struct Expr {
  ExprKind kind = ExprKind::Null;
  std::string text;
  std::string qualifier;
  double value = 0;
  bool negated = false;
  std::vector<ExprPtr> args;
  std::unique_ptr<Query> query;
  size_t pos = 0, end = 0;     // Call: its text in the statement
  mutable int typeCache = -1;  // the writer's inferred type, once known
};

// A table, a join of two table expressions, or a derived table.
struct TableRef {
  enum class Kind { Table, Join, Derived } kind = Kind::Table;
  enum class JoinType { Inner, Left, Right } join = JoinType::Inner;
  std::string name;
  std::string schema;  // attach name of another file, "" for the main file
  std::string alias;
  std::unique_ptr<TableRef> left, right;
  ExprPtr on;
  std::unique_ptr<Query> query;
};

struct SelectItem {
  ExprPtr expr;
  std::string alias;
};

struct OrderItem {
  ExprPtr expr;
  bool desc = false;
};

struct Select {
  bool distinct = false;
  bool distinctRow = false;
  bool hasTop = false;
  double top = 0;
  bool topPercent = false;
  std::vector<SelectItem> items;
  std::string intoTable, intoSchema;
  std::vector<std::unique_ptr<TableRef>> from;  // comma-separated table expressions
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
};

// One member of a UNION: a plain SELECT or a parenthesized query.
struct QueryPart {
  std::unique_ptr<Select> select;
  std::unique_ptr<Query> nested;
};

struct Query {
  std::vector<QueryPart> parts;
  std::vector<bool> unionAll;  // between parts[i] and parts[i+1]
  std::vector<OrderItem> orderBy;
};

struct IndexColumn {
  std::string name;
  bool desc = false;
};

// A table-level CONSTRAINT clause of CREATE TABLE / ALTER TABLE.
struct TableConstraint {
  enum class Kind { PrimaryKey, Unique, ForeignKey } kind = Kind::PrimaryKey;
  std::string name;
  std::vector<std::string> columns;
  std::string refTable;
  std::vector<std::string> refColumns;
};

// Column-level extras of a column definition beyond ColumnDef.
struct ColumnExtra {
  bool unique = false;
  std::string refTable;
  std::vector<std::string> refColumns;
  ExprPtr defaultValue;
};

struct Statement {
  StatementKind kind = StatementKind::Select;
  std::unique_ptr<Query> query;  // SELECT, SELECT INTO, INSERT ... SELECT

  // INSERT, UPDATE, DELETE, DDL: the table acted on.
  std::string table, schema;
  std::vector<std::string> columns;  // INSERT column list
  std::vector<ExprPtr> values;       // INSERT ... VALUES

  // UPDATE: the table expression (a table or joins) and the assignments.
  std::unique_ptr<TableRef> target;
  std::vector<std::pair<ExprPtr, ExprPtr>> sets;

  // DELETE: the FROM table expressions; UPDATE and DELETE: WHERE.
  std::vector<std::unique_ptr<TableRef>> from;
  ExprPtr where;

  // CREATE TABLE / ALTER TABLE ... ADD / DROP, CREATE INDEX, DROP INDEX.
  std::vector<ColumnDef> columnDefs;
  std::vector<ColumnExtra> columnExtras;
  std::vector<TableConstraint> constraints;
  bool dropColumn = false;
  std::string indexName;
  bool uniqueIndex = false;
  bool ifNotExists = false;  // CREATE INDEX IF NOT EXISTS
  bool ifExists = false;     // DROP INDEX IF EXISTS
  std::vector<IndexColumn> indexColumns;

  std::vector<AttachedFile> attachments;
  int positional = 0;
  std::string source;  // the statement as written
};

}  // namespace jet::sql
