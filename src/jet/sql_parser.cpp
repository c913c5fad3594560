// The Jet SQL parser: a recursive-descent parser over the tokens of
// sql_lexer.h that builds the syntax tree of sql_ast.h, and refuses what Jet
// refuses with DAO's error numbers and descriptions. This file reads whole
// statements, queries and data statements; sql_parser_expr.cpp and
// sql_parser_ddl.cpp read expressions and definitions.
#include "jet/sql_parser.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "jet/error.h"
#include "jet/sql_ast.h"
#include "jet/sql_lexer.h"
#include "jet/sql_parser_impl.h"
#include "vb/datetime.h"

namespace jet::sql {
namespace parser {

// Builds the syntax tree of one statement, choosing the reading method by its first word. The
// methods share the token index p_, the statement st_ being filled, the nesting count depth_ and
// clause_, which records the clause being read and so decides which error a failure gives.
// Queries, selects and table expressions call one another recursively, and files named along the
// way are gathered in st_->attachments by Attach. Errors leave by exception, with no state
// restored. Run hands st_ away at the end, so a Parser serves for one statement; Parse creates a
// fresh one for each text.
std::unique_ptr<Statement> Parser::Run() {
  st_ = std::make_unique<Statement>();
  st_->source = std::string(src_);
  if (AtWord("SELECT") || AtOp("(")) {
    clause_ = Clause::Select;
    st_->query = ParseQuery();
    st_->kind = StatementKind::Select;
    // SELECT INTO is recognised only after parsing, by the target table that ParseSelect stored;
    // table and schema are copied up to the statement itself.
    if (!st_->query->parts.empty() && st_->query->parts[0].select &&
        !st_->query->parts[0].select->intoTable.empty()) {
      st_->kind = StatementKind::SelectInto;
      st_->table = st_->query->parts[0].select->intoTable;
      st_->schema = st_->query->parts[0].select->intoSchema;
    }
  } else if (AtWord("INSERT")) {
    ParseInsert();
  } else if (AtWord("UPDATE")) {
    ParseUpdate();
  } else if (AtWord("DELETE")) {
    ParseDelete();
  } else if (AtWord("CREATE")) {
    ParseCreate();
  } else if (AtWord("ALTER")) {
    ParseAlter();
  } else if (AtWord("DROP")) {
    ParseDrop();
  } else if (AtWord("TRANSFORM") || AtWord("PARAMETERS")) {
    Fail(kErrNotSupported,
         "Crosstab and parameter queries (TRANSFORM, PARAMETERS) are not "
         "supported.");
  } else {
    Fail(kErrInvalidSqlStatement, kMsgInvalidStatement);
  }
  while (AtOp(";")) ++p_;
  // Whatever remains after the optional semicolons is an error; clause_ still holds the last
  // clause set, which selects the message.
  if (Cur().kind != Tok::End) {
    if (clause_ == Clause::Select || clause_ == Clause::From || clause_ == Clause::OrderBy)
      Fail(3142, "Characters found after end of SQL statement.");
    ClauseFail();
  }
  st_->positional = positional_;
  return std::move(st_);
}

// Reads the members joined by UNION, then one ORDER BY for the whole query, not for its last
// member. unionAll gets one entry per UNION, so it is one shorter than parts: A UNION ALL B UNION
// C gives three parts and {true, false}.
std::unique_ptr<Query> Parser::ParseQuery() {
  // Bounds the recursion, so that deeply nested parentheses end in an error and not in a stack
  // overflow. Leaving normally must undo the count.
  if (++depth_ > kMaxDepth) ClauseFail();
  auto q = std::make_unique<Query>();
  while (true) {
    QueryPart part;
    if (AtOp("(")) {
      ++p_;
      part.nested = ParseQuery();
      ExpectOp(")");
    } else {
      ExpectWord("SELECT");
      // Must run before the push below: parts is still empty only for the first member, which is
      // what permits INTO.
      part.select = ParseSelect(q->parts.empty());
    }
    q->parts.push_back(std::move(part));
    if (AcceptWord("UNION")) {
      q->unionAll.push_back(AcceptWord("ALL"));
      continue;
    }
    break;
  }
  if (AtWord("ORDER")) {
    Clause saved = clause_;
    clause_ = Clause::OrderBy;
    ++p_;
    ExpectWord("BY");
    do {
      OrderItem o;
      o.expr = ClauseExpr();
      // ASC is the default and is read only to be skipped.
      if (AcceptWord("DESC"))
        o.desc = true;
      else
        AcceptWord("ASC");
      q->orderBy.push_back(std::move(o));
    } while (AcceptOp(","));
    clause_ = saved;
  }
  --depth_;
  return q;
}

// Reads what follows SELECT, clause by clause in fixed order; a clause out of order is left unread
// for the caller, which then fails on it. The word SELECT must already be consumed.
std::unique_ptr<Select> Parser::ParseSelect(bool mayHaveInto) {
  auto s = std::make_unique<Select>();
  Clause saved = clause_;
  clause_ = Clause::Select;
  if (AcceptWord("DISTINCT"))
    s->distinct = true;
  else if (AcceptWord("DISTINCTROW"))
    s->distinctRow = true;
  else
    AcceptWord("ALL");
  if (AcceptWord("TOP")) {
    if (Cur().kind != Tok::Number) Fail(kErrReservedWord, kMsgSelectSyntax);
    s->hasTop = true;
    s->top = std::strtod(Cur().text.c_str(), nullptr);
    ++p_;
    s->topPercent = AcceptWord("PERCENT");
    // Written as !(top > 0) to refuse NaN as well as zero. TOP 2.5 PERCENT is accepted, TOP 2.5
    // and TOP 101 PERCENT are not; the 9e18 bound keeps a row count within a 64-bit integer.
    if (!(s->top > 0) || (s->topPercent && s->top > 100) ||
        (!s->topPercent && (s->top > 9e18 || s->top != std::floor(s->top))))
      Fail(kErrReservedWord, kMsgSelectSyntax);
  }
  do {
    SelectItem item;
    item.expr = ClauseExpr();
    if (AcceptWord("AS")) item.alias = TakeName();
    s->items.push_back(std::move(item));
  } while (AcceptOp(","));
  if (AtWord("INTO")) {
    if (!mayHaveInto) Fail(kErrReservedWord, kMsgSelectSyntax);
    ++p_;
    s->intoTable = TakeName();
    if (AtWord("IN")) s->intoSchema = ParseInClause();
  }
  if (AcceptWord("FROM")) ParseFrom(s->from);
  if (AcceptWord("WHERE")) s->where = ClauseExpr();
  if (AtWord("GROUP")) {
    ++p_;
    ExpectWord("BY");
    do {
      s->groupBy.push_back(ClauseExpr());
    } while (AcceptOp(","));
  }
  if (AcceptWord("HAVING")) s->having = ClauseExpr();
  clause_ = saved;
  return s;
}

// IN 'path' [ 'connect' | [connect] ], or IN '' [;database=path;PWD=x]
std::string Parser::ParseInClause() {
  ExpectWord("IN");
  if (Cur().kind != Tok::String) ClauseFail();
  std::string path = t_[p_++].text;
  std::string connect;
  // A connect string may come in brackets or in quotes; in quotes only its leading `;` sets it
  // apart from another text.
  if (Cur().kind == Tok::Connect ||
      (Cur().kind == Tok::String && !Cur().text.empty() && Cur().text[0] == ';'))
    connect = t_[p_++].text;
  std::string password;
  // A DATABASE= entry replaces the path read before it, which is how IN '' [;database=x] gets its
  // file; the check for an empty path must therefore come after.
  ReadConnect(connect, path, password);
  if (path.empty()) ClauseFail();
  return Attach(path, password);
}

// Reads "DATABASE=" and "PWD=" of a connect string such as ";database=x;PWD=y".
void Parser::ReadConnect(std::string_view connect, std::string& path, std::string& password) {
  // For ";database=x;PWD=y" the parts are "", "database=x" and "PWD=y"; the empty one has no `=`
  // and is skipped, as are unknown keys. Outputs that no key names keep their earlier value.
  size_t i = 0;
  while (i < connect.size()) {
    size_t semi = connect.find(';', i);
    if (semi == std::string_view::npos) semi = connect.size();
    std::string_view part = connect.substr(i, semi - i);
    size_t eq = part.find('=');
    if (eq != std::string_view::npos) {
      std::string key = Upper(part.substr(0, eq));
      while (!key.empty() && key.back() == ' ') key.pop_back();
      while (!key.empty() && key.front() == ' ') key.erase(0, 1);
      // Splits at the first `=` only, so a password may itself contain one. Unlike the key, the
      // value keeps its spaces.
      std::string_view value = part.substr(eq + 1);
      if (key == "DATABASE")
        path = std::string(value);
      else if (key == "PWD")
        password = std::string(value);
    }
    i = semi + 1;
  }
}

// "[;database=path;PWD=x]." before a table name: the attach name of that
// file; "" when the name has no such prefix.
std::string Parser::ConnectPrefix() {
  if (Cur().kind != Tok::Connect) return {};
  std::string path, password;
  ReadConnect(t_[p_++].text, path, password);
  if (path.empty()) ClauseFail();
  std::string schema = Attach(path, password);
  ExpectOp(".");
  return schema;
}

// Returns the schema name for a file and records the file on first use, so that a statement naming
// it twice attaches it once.
std::string Parser::Attach(const std::string& path, const std::string& password) {
  // Paths match when they differ only in case, as FoldCase folds it, or in `/` against `\`.
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i] == '/' ? '\\' : a[i], y = b[i] == '/' ? '\\' : b[i];
      if (FoldCase(x) != FoldCase(y)) return false;
    }
    return true;
  };
  for (const AttachedFile& f : st_->attachments)
    if (same(f.path, path)) return f.schema;
  AttachedFile f;
  f.path = path;
  f.password = password;
  // The name follows the file, so that the files one transaction keeps
  // attached (those it wrote) never share a name, whichever statements
  // reached them.
  uint64_t h = 1469598103934665603ull;
  for (char c : path) {
    // Folds just as the comparison above does; otherwise two spellings of one path would get
    // different names in different statements.
    h ^= static_cast<unsigned char>(FoldCase(c == '/' ? '\\' : c));
    h *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  f.schema = "x";
  // Writes the 64 bits as 16 hex digits, highest first. With the leading x the name has 17
  // characters and never starts with a digit.
  for (int shift = 60; shift >= 0; shift -= 4) f.schema += kHex[(h >> shift) & 15];
  st_->attachments.push_back(f);
  return f.schema;
}

// Each table expression may set inSchema through the reference. It is applied only after the whole
// list is read, because an IN at the end also covers the tables before it.
void Parser::ParseFrom(std::vector<std::unique_ptr<TableRef>>& from) {
  Clause saved = clause_;
  clause_ = Clause::From;
  std::string inSchema;
  do {
    from.push_back(TableExpr(inSchema));
  } while (AcceptOp(","));
  // One IN clause names the file of every table of the FROM clause.
  if (!inSchema.empty())
    for (auto& t : from) ApplySchema(*t, inSchema);
  clause_ = saved;
}

void Parser::ApplySchema(TableRef& t, const std::string& schema) {
  // A schema from the table's own connect prefix wins. Derived tables are not entered: their query
  // has its own FROM.
  if (t.kind == TableRef::Kind::Table && t.schema.empty()) t.schema = schema;
  if (t.left) ApplySchema(*t.left, schema);
  if (t.right) ApplySchema(*t.right, schema);
}

// Builds joins to the left: A INNER JOIN B ON x LEFT JOIN C ON y becomes Join(Join(A, B), C), each
// finished join serving as the left side of the next. Grouping to the right takes parentheses,
// which TablePrimary reads.
std::unique_ptr<TableRef> Parser::TableExpr(std::string& inSchema) {
  if (++depth_ > kMaxDepth) ClauseFail();
  auto left = TablePrimary(inSchema);
  while (true) {
    TableRef::JoinType jt;
    if (AtWord("INNER") && AtWord("JOIN", 1)) {
      jt = TableRef::JoinType::Inner;
      p_ += 2;
    } else if ((AtWord("LEFT") || AtWord("RIGHT"))) {
      jt = AtWord("LEFT") ? TableRef::JoinType::Left : TableRef::JoinType::Right;
      ++p_;
      AcceptWord("OUTER");
      ExpectWord("JOIN");
    } else if (AtWord("JOIN")) {
      ClauseFail();  // Jet wants INNER, LEFT or RIGHT
    } else {
      break;
    }
    auto j = std::make_unique<TableRef>();
    j->kind = TableRef::Kind::Join;
    j->join = jt;
    j->left = std::move(left);
    j->right = TablePrimary(inSchema);
    ExpectWord("ON");
    j->on = ClauseExpr();
    left = std::move(j);
  }
  --depth_;
  return left;
}

std::unique_ptr<TableRef> Parser::TablePrimary(std::string& inSchema) {
  std::unique_ptr<TableRef> t;
  if (AcceptOp("(")) {
    if (AtWord("SELECT")) {
      t = std::make_unique<TableRef>();
      t->kind = TableRef::Kind::Derived;
      Clause saved = clause_;
      clause_ = Clause::Select;
      t->query = ParseQuery();
      clause_ = saved;
      ExpectOp(")");
    } else {
      // A parenthesized join returns here directly, so it can take neither an alias nor an IN of
      // its own.
      t = TableExpr(inSchema);
      ExpectOp(")");
      return t;
    }
  } else {
    t = std::make_unique<TableRef>();
    t->schema = ConnectPrefix();
    t->name = TakeName();
    if (AtOp(".") || AtOp("!")) ClauseFail();
  }
  // Two rounds let alias and IN come in either order, as in `T IN 'f' AS a` and `T AS a IN 'f'`. A
  // round that finds neither does nothing.
  for (int round = 0; round < 2; ++round) {
    if (AtWord("IN") && t->kind == TableRef::Kind::Table) {
      std::string schema = ParseInClause();
      // One FROM clause can name only one file through IN; repeating the same file is accepted,
      // since Attach returns the same name for it.
      if (!inSchema.empty() && inSchema != schema) ClauseFail();
      inSchema = schema;
    } else if (t->alias.empty() && (AcceptWord("AS") || AtName())) {
      t->alias = TakeName();
    }
  }
  return t;
}

void Parser::ParseInsert() {
  clause_ = Clause::Insert;
  st_->kind = StatementKind::Insert;
  ++p_;
  ExpectWord("INTO");
  ParseTargetTable();
  if (AcceptOp("(")) {
    do {
      st_->columns.push_back(TakeColumnName());
    } while (AcceptOp(","));
    ExpectOp(")");
  }
  if (AcceptWord("VALUES")) {
    ExpectOp("(");
    do {
      st_->values.push_back(ClauseExpr());
    } while (AcceptOp(","));
    ExpectOp(")");
    // Without a column list the number of fields is not known here, so the count is compared only
    // when a list was written.
    if (!st_->columns.empty() && st_->columns.size() != st_->values.size())
      Fail(3346, "Number of query values and destination fields are not the same.");
  } else if (AtWord("SELECT") || AtOp("(")) {
    st_->query = ParseQuery();
  } else {
    ClauseFail();
  }
}

// [table.]column, as INSERT column lists and UPDATE targets may write it.
std::string Parser::TakeColumnName() {
  std::string n = TakeName();
  // The qualifier is dropped: for `T.Name` only Name is kept.
  if (AcceptOp(".") || AcceptOp("!")) n = TakeName();
  return n;
}

void Parser::ParseTargetTable() {
  st_->schema = ConnectPrefix();
  st_->table = TakeName();
  // An IN clause after the name replaces the schema taken from a connect prefix.
  if (AtWord("IN")) st_->schema = ParseInClause();
}

void Parser::ParseUpdate() {
  clause_ = Clause::Update;
  st_->kind = StatementKind::Update;
  ++p_;
  std::string inSchema;
  {
    Clause saved = clause_;
    st_->target = TableExpr(inSchema);
    clause_ = saved;
  }
  if (!inSchema.empty()) ApplySchema(*st_->target, inSchema);
  ExpectWord("SET");
  do {
    if (!AtName()) ClauseFail();
    ExprPtr col = ColumnRef();
    // A field whose name is also a function may come back from ColumnRef as a call; on the left of
    // `=` it can only be a field, so the kind is changed back.
    if (col->kind == ExprKind::Call) col->kind = ExprKind::Column;  // SET Date = ...
    if (col->kind != ExprKind::Column) ClauseFail();
    ExpectOp("=");
    st_->sets.emplace_back(std::move(col), ClauseExpr());
  } while (AcceptOp(","));
  if (AcceptWord("WHERE")) st_->where = ClauseExpr();
}

void Parser::ParseDelete() {
  clause_ = Clause::Delete;
  st_->kind = StatementKind::Delete;
  ++p_;
  // DELETE [*|t.*|col, ...] FROM ...: what precedes FROM only names the rows' table.
  if (!AtWord("FROM")) {
    do {
      // In a do-while loop, continue jumps to the condition, so the comma after `*` is still
      // consumed.
      if (AcceptOp("*")) continue;
      std::string name = TakeName();
      // Only `t.*` sets the statement's table; plain and qualified column names are read and
      // discarded.
      if (AcceptOp(".") || AcceptOp("!")) {
        if (AcceptOp("*"))
          st_->table = name;
        else
          TakeName();
      }
    } while (AcceptOp(","));
  }
  ExpectWord("FROM");
  ParseFrom(st_->from);
  clause_ = Clause::Delete;
  if (AcceptWord("WHERE")) st_->where = ClauseExpr();
}

}  // namespace parser

std::string RedactPasswords(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i + 4 <= out.size(); ++i) {
    if (!EqualsNoCase(std::string_view(out).substr(i, 4), "PWD=")) continue;
    // The password runs up to `;`, `]` or `'`, or to the end of the text. From "PWD=abc;x" the
    // result is "PWD=***;x".
    size_t b = i + 4, e = b;
    while (e < out.size() && out[e] != ';' && out[e] != ']' && out[e] != '\'') ++e;
    out.replace(b, e - b, "***");
    // Points at the last star, so the loop's ++i goes on right behind the mask whatever the length
    // of the password.
    i = b + 2;
  }
  return out;
}

// Tokenizing is complete before parsing starts, so an unclosed quote anywhere is reported ahead of
// a syntax error earlier in the text.
std::unique_ptr<Statement> Parse(std::string_view text) {
  parser::Parser p(text, Tokenize(text));
  return p.Run();
}

}  // namespace jet::sql
