// DescribeReads: what a parsed statement reads, found by walking its tree.
#include <algorithm>

#include "jet/names.h"
#include "jet/sql.h"
#include "jet/sql_ast.h"
#include "jet/sql_parser.h"

namespace jet {
namespace {

// Recursive walk over a statement's syntax tree that gathers table names and flags into one shared
// StatementReads. DescribeReads fills in the statement's kind and attachments first, then hands
// over each clause. Query, Select, Table and Expr call one another, so subqueries at any depth are
// reached, and table names end in Name.
class ReadsWalker {
 public:
  explicit ReadsWalker(StatementReads& out) : out_(out) {}

  void Query(const sql::Query& q) {
    // Set at any depth and never cleared, so a union inside a subquery marks the whole statement.
    if (q.parts.size() > 1) out_.hasUnion = true;
    for (const sql::QueryPart& part : q.parts) {
      if (part.select) Select(*part.select);
      if (part.nested) Query(*part.nested);
    }
    for (const sql::OrderItem& o : q.orderBy) Expr(o.expr.get());
  }

  void Select(const sql::Select& s) {
    for (const sql::SelectItem& item : s.items) Expr(item.expr.get());
    if (!s.intoSchema.empty()) out_.otherFiles = true;
    for (const auto& t : s.from) Table(t.get());
    Expr(s.where.get());
    for (const auto& g : s.groupBy) Expr(g.get());
    Expr(s.having.get());
  }

  void Table(const sql::TableRef* t) {
    if (!t) return;
    switch (t->kind) {
      case sql::TableRef::Kind::Table:
        Name(t->name, t->schema);
        break;
      case sql::TableRef::Kind::Join:
        Table(t->left.get());
        Table(t->right.get());
        Expr(t->on.get());
        break;
      case sql::TableRef::Kind::Derived:
        if (t->query) Query(*t->query);
        break;
    }
  }

  // Null is accepted, so callers pass optional clauses such as WHERE or HAVING unchecked.
  void Expr(const sql::Expr* e) {
    if (!e) return;
    for (const auto& a : e->args) Expr(a.get());
    if (e->query) Query(*e->query);
  }

  // The schema only raises the flag and isn't kept with the name: Orders followed by x.ORDERS
  // leaves one entry, Orders, with otherFiles true.
  void Name(const std::string& name, const std::string& schema) {
    if (!schema.empty()) out_.otherFiles = true;
    if (name.empty()) return;
    const bool known = std::any_of(out_.tables.begin(), out_.tables.end(),
                                   [&](const std::string& t) { return EqualsNoCase(t, name); });
    if (!known) out_.tables.push_back(name);
  }

 private:
  StatementReads& out_;
};

}  // namespace

StatementReads DescribeReads(std::string_view jetSql) {
  std::unique_ptr<sql::Statement> st = sql::Parse(jetSql);
  StatementReads out;
  out.kind = st->kind;
  // A plain assignment, so it must precede the walk, which only ever turns the flag on.
  out.otherFiles = !st->attachments.empty();
  ReadsWalker walk(out);
  if (st->query) walk.Query(*st->query);
  // For an INSERT this is the table written to, so it is listed too.
  if (!st->table.empty()) walk.Name(st->table, st->schema);
  walk.Table(st->target.get());
  for (const auto& t : st->from) walk.Table(t.get());
  walk.Expr(st->where.get());
  for (const auto& v : st->values) walk.Expr(v.get());
  for (const auto& [column, value] : st->sets) walk.Expr(value.get());
  return out;
}

}  // namespace jet
