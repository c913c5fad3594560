// The Jet SQL parser: a recursive-descent parser over the tokens of
// sql_lexer.h that builds the syntax tree of sql_ast.h, and refuses what Jet
// refuses with DAO's error numbers and descriptions.
#include "jet/sql_parser.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "jet/error.h"
#include "jet/sql_ast.h"
#include "jet/sql_lexer.h"
#include "vb/datetime.h"

namespace jet::sql {
namespace {

const char kMsgInvalidStatement[] =
    "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.";
const char kMsgSelectSyntax[] =
    "The SELECT statement includes a reserved word or an argument name that is misspelled or "
    "missing, or the punctuation is incorrect.";

// ---------------------------------------------------------------------------
// Parser

// Which statement or clause is being read, for the error reported on a
// syntax error outside an expression.
enum class Clause {
  Select,
  From,
  OrderBy,
  Insert,
  Update,
  Delete,
  Create,
  CreateIndex,
  Alter,
  Drop
};

class ExprError {};  // unwinds to the start of the clause expression

class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> toks) : src_(text), t_(std::move(toks)) {}

  std::unique_ptr<Statement> Run() {
    st_ = std::make_unique<Statement>();
    st_->source = std::string(src_);
    if (AtWord("SELECT") || AtOp("(")) {
      clause_ = Clause::Select;
      st_->query = ParseQuery();
      st_->kind = StatementKind::Select;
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
    if (Cur().kind != Tok::End) {
      if (clause_ == Clause::Select || clause_ == Clause::From || clause_ == Clause::OrderBy)
        Fail(3142, "Characters found after end of SQL statement.");
      ClauseFail();
    }
    st_->positional = positional_;
    return std::move(st_);
  }

 private:
  // --- token helpers ---
  const Token& Cur() const { return t_[p_]; }
  const Token& Peek(size_t k = 1) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
  bool AtWord(const char* w, size_t k = 0) const {
    const Token& t = Peek(k);
    return t.kind == Tok::Word && EqualsNoCase(t.text, w);
  }
  bool AtOp(const char* op, size_t k = 0) const {
    const Token& t = Peek(k);
    return t.kind == Tok::Op && t.text == op;
  }
  bool AcceptWord(const char* w) {
    if (!AtWord(w)) return false;
    ++p_;
    return true;
  }
  bool AcceptOp(const char* op) {
    if (!AtOp(op)) return false;
    ++p_;
    return true;
  }
  void ExpectWord(const char* w) {
    if (!AcceptWord(w)) ClauseFail();
  }
  void ExpectOp(const char* op) {
    if (!AcceptOp(op)) ClauseFail();
  }

  [[noreturn]] void ClauseFail() {
    if (inExpr_) throw ExprError{};
    switch (clause_) {
      case Clause::From:
        Fail(kErrSyntaxInFrom, "Syntax error in FROM clause.");
      case Clause::OrderBy:
        Fail(3138, "Syntax error in ORDER BY clause.");
      case Clause::Insert:
        Fail(kErrSyntaxInInsert, "Syntax error in INSERT INTO statement.");
      case Clause::Update:
        Fail(kErrSyntaxInUpdate, "Syntax error in UPDATE statement.");
      case Clause::Delete:
        Fail(kErrSyntaxInFrom, "Syntax error in FROM clause.");
      case Clause::Create:
        Fail(kErrSyntaxInCreate, "Syntax error in CREATE TABLE statement.");
      case Clause::CreateIndex:
        Fail(3291, "Syntax error in CREATE INDEX statement.");
      case Clause::Alter:
        Fail(3293, "Syntax error in ALTER TABLE statement.");
      case Clause::Drop:
        Fail(3295, "Syntax error in DROP TABLE or DROP INDEX.");
      case Clause::Select:
        break;
    }
    Fail(kErrReservedWord, kMsgSelectSyntax);
  }

  // A name: a bare word that is not reserved, or a bracketed name.
  bool AtName(size_t k = 0) const {
    const Token& t = Peek(k);
    return t.kind == Tok::Name || (t.kind == Tok::Word && !IsReserved(t.text));
  }
  std::string TakeName() {
    if (!AtName()) ClauseFail();
    return t_[p_++].text;
  }

  // --- expressions ---

  // Parses one expression of a clause; a syntax error inside it is reported
  // with the clause's text, as Jet quotes it.
  ExprPtr ClauseExpr() {
    size_t start = p_;
    bool outer = !inExpr_;
    inExpr_ = true;
    try {
      ExprPtr e = Expression();
      // Another operand right after a complete expression: Jet's "missing operator".
      const Token& n = Cur();
      if (outer && (n.kind == Tok::Number || n.kind == Tok::String || n.kind == Tok::Date ||
                    n.kind == Tok::Name || n.kind == Tok::Param ||
                    (n.kind == Tok::Word && !IsReserved(n.text) && !IsFollowWord(n.text)))) {
        inExpr_ = false;
        Fail(kErrSyntaxInQueryExpr,
             "Syntax error (missing operator) in query expression '" + ClauseText(start) + "'.");
      }
      if (outer) inExpr_ = false;
      return e;
    } catch (const ExprError&) {
      if (!outer) throw;
      inExpr_ = false;
      Fail(kErrSyntaxInQueryExpr, "Syntax error in query expression '" + ClauseText(start) + "'.");
    }
  }

  // Words that may follow an expression without being reserved.
  static bool IsFollowWord(std::string_view w) {
    return EqualsNoCase(w, "ASC") || EqualsNoCase(w, "DESC");
  }

  // The source text of a clause expression starting at token `start`, up to
  // the next clause keyword or comma outside parentheses.
  std::string ClauseText(size_t start) const {
    int depth = 0;
    size_t last = start;
    for (size_t k = start; k < t_.size() && t_[k].kind != Tok::End; ++k) {
      const Token& t = t_[k];
      if (t.kind == Tok::Op) {
        if (t.text == "(") ++depth;
        if (t.text == ")" && --depth < 0) break;
        if (depth == 0 && (t.text == "," || t.text == ";")) break;
      }
      if (depth == 0 && t.kind == Tok::Word && k > start &&
          (EqualsNoCase(t.text, "FROM") || EqualsNoCase(t.text, "WHERE") ||
           EqualsNoCase(t.text, "GROUP") || EqualsNoCase(t.text, "ORDER") ||
           EqualsNoCase(t.text, "HAVING") || EqualsNoCase(t.text, "UNION") ||
           EqualsNoCase(t.text, "INTO")))
        break;
      last = k;
    }
    if (start >= t_.size() || t_[start].kind == Tok::End) return "";
    return std::string(src_.substr(t_[start].pos, t_[last].end - t_[start].pos));
  }

  ExprPtr Make(ExprKind k, std::string text = {}) {
    auto e = std::make_unique<Expr>();
    e->kind = k;
    e->text = std::move(text);
    return e;
  }
  ExprPtr Bin(std::string op, ExprPtr a, ExprPtr b) {
    auto e = Make(ExprKind::Binary, std::move(op));
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
  }

  ExprPtr Expression() { return Imp(); }

  template <class Next>
  ExprPtr LeftAssoc(const char* word, Next next) {
    ExprPtr e = (this->*next)();
    while (AcceptWord(word)) e = Bin(word, std::move(e), (this->*next)());
    return e;
  }
  ExprPtr Imp() { return LeftAssoc("IMP", &Parser::Eqv); }
  ExprPtr Eqv() { return LeftAssoc("EQV", &Parser::Xor); }
  ExprPtr Xor() { return LeftAssoc("XOR", &Parser::Or); }
  ExprPtr Or() { return LeftAssoc("OR", &Parser::And); }
  ExprPtr And() { return LeftAssoc("AND", &Parser::NotExpr); }

  ExprPtr NotExpr() {
    if (AcceptWord("NOT")) {
      if (++depth_ > kMaxDepth) ClauseFail();
      auto e = Make(ExprKind::Unary, "NOT");
      e->args.push_back(NotExpr());
      --depth_;
      return e;
    }
    return Comparison();
  }

  ExprPtr Comparison() {
    ExprPtr e = Concat();
    while (true) {
      const Token& t = Cur();
      if (t.kind == Tok::Op && (t.text == "=" || t.text == "<>" || t.text == "<" || t.text == ">" ||
                                t.text == "<=" || t.text == ">=")) {
        std::string op = t.text;
        ++p_;
        e = Bin(op, std::move(e), Concat());
        continue;
      }
      bool neg = false;
      if (AtWord("NOT") && (AtWord("LIKE", 1) || AtWord("IN", 1) || AtWord("BETWEEN", 1))) {
        neg = true;
        ++p_;
      }
      if (AcceptWord("LIKE")) {
        auto l = Make(ExprKind::Like);
        l->negated = neg;
        l->args.push_back(std::move(e));
        l->args.push_back(Concat());
        e = std::move(l);
      } else if (AcceptWord("BETWEEN")) {
        auto b = Make(ExprKind::Between);
        b->negated = neg;
        b->args.push_back(std::move(e));
        b->args.push_back(Concat());
        ExpectWord("AND");
        b->args.push_back(Concat());
        e = std::move(b);
      } else if (AcceptWord("IN")) {
        ExpectOp("(");
        ExprPtr in;
        if (AtWord("SELECT")) {
          in = Make(ExprKind::InQuery);
          in->query = ParseQuery();
        } else {
          in = Make(ExprKind::InList);
          in->args.push_back(nullptr);
          do {
            in->args.push_back(Expression());
          } while (AcceptOp(","));
        }
        ExpectOp(")");
        in->negated = neg;
        if (in->kind == ExprKind::InList)
          in->args[0] = std::move(e);
        else
          in->args.push_back(std::move(e));
        e = std::move(in);
      } else if (!neg && AtWord("IS")) {
        ++p_;
        auto n = Make(ExprKind::IsNull);
        n->negated = AcceptWord("NOT");
        ExpectWord("NULL");
        n->args.push_back(std::move(e));
        e = std::move(n);
      } else {
        if (neg) ClauseFail();
        return e;
      }
    }
  }

  ExprPtr Concat() {
    ExprPtr e = Additive();
    while (AcceptOp("&")) e = Bin("&", std::move(e), Additive());
    return e;
  }
  ExprPtr Additive() {
    ExprPtr e = ModExpr();
    while (AtOp("+") || AtOp("-")) {
      std::string op = t_[p_++].text;
      e = Bin(op, std::move(e), ModExpr());
    }
    return e;
  }
  ExprPtr ModExpr() {
    ExprPtr e = IntDiv();
    while (AcceptWord("MOD")) e = Bin("MOD", std::move(e), IntDiv());
    return e;
  }
  ExprPtr IntDiv() {
    ExprPtr e = Multiplicative();
    while (AcceptOp("\\")) e = Bin("\\", std::move(e), Multiplicative());
    return e;
  }
  ExprPtr Multiplicative() {
    ExprPtr e = Unary();
    while (AtOp("*") || AtOp("/")) {
      std::string op = t_[p_++].text;
      e = Bin(op, std::move(e), Unary());
    }
    return e;
  }
  ExprPtr Unary() {
    if (AtOp("-") || AtOp("+")) {
      std::string op = t_[p_++].text;
      if (++depth_ > kMaxDepth) ClauseFail();
      auto e = Make(ExprKind::Unary, op);
      e->args.push_back(Unary());
      --depth_;
      return e;
    }
    return Power();
  }
  ExprPtr Power() {
    ExprPtr e = Primary();
    while (AcceptOp("^")) {
      ExprPtr r;
      if (AtOp("-") || AtOp("+")) {
        std::string op = t_[p_++].text;
        r = Make(ExprKind::Unary, op);
        r->args.push_back(Primary());
      } else {
        r = Primary();
      }
      e = Bin("^", std::move(e), std::move(r));
    }
    return e;
  }

  ExprPtr Primary() {
    if (++depth_ > kMaxDepth) ClauseFail();
    ExprPtr e = PrimaryInner();
    --depth_;
    return e;
  }

  ExprPtr PrimaryInner() {
    const Token& t = Cur();
    switch (t.kind) {
      case Tok::Number: {
        auto e = Make(ExprKind::Number, t.text);
        ++p_;
        return e;
      }
      case Tok::String: {
        auto e = Make(ExprKind::String, t.text);
        ++p_;
        return e;
      }
      case Tok::Date: {
        std::optional<vb::Date> d = vb::ParseDate(t.text, vb::DateOrder::MonthFirst);
        if (!d)
          Fail(kErrSyntaxInQueryExpr,
               "Syntax error in date in query expression '#" + t.text + "#'.");
        auto e = Make(ExprKind::Date);
        e->value = d->serial;
        ++p_;
        return e;
      }
      case Tok::Param: {
        auto e = Make(ExprKind::Param);
        e->value = ++positional_;
        ++p_;
        return e;
      }
      case Tok::Op:
        if (t.text == "(") {
          ++p_;
          if (AtWord("SELECT")) {
            auto e = Make(ExprKind::Subquery);
            e->query = ParseQuery();
            ExpectOp(")");
            return e;
          }
          ExprPtr e = Expression();
          ExpectOp(")");
          return e;
        }
        if (t.text == "*") {
          ++p_;
          return Make(ExprKind::Star);
        }
        ClauseFail();
      case Tok::Word:
        if (EqualsNoCase(t.text, "NULL")) {
          ++p_;
          return Make(ExprKind::Null);
        }
        if (EqualsNoCase(t.text, "TRUE") || EqualsNoCase(t.text, "FALSE")) {
          auto e = Make(ExprKind::Bool);
          e->value = EqualsNoCase(t.text, "TRUE") ? -1 : 0;
          ++p_;
          return e;
        }
        if (EqualsNoCase(t.text, "EXISTS") && AtOp("(", 1) && AtWord("SELECT", 2)) {
          p_ += 2;
          auto e = Make(ExprKind::Exists);
          e->query = ParseQuery();
          ExpectOp(")");
          return e;
        }
        // Left( and Right( are the functions, not joins.
        if (AtOp("(", 1) && (EqualsNoCase(t.text, "LEFT") || EqualsNoCase(t.text, "RIGHT")))
          return Call();
        // Group names a column wherever it can't start GROUP BY ("SELECT DISTINCT Group FROM").
        if (EqualsNoCase(t.text, "GROUP") && !AtWord("BY", 1)) return ColumnRef();
        if (IsReserved(t.text)) ClauseFail();
        if (AtOp("(", 1)) return Call();
        return ColumnRef();
      case Tok::Name:
        return ColumnRef();
      default:
        ClauseFail();
    }
  }

  ExprPtr Call() {
    auto e = Make(ExprKind::Call, t_[p_].text);
    e->pos = t_[p_].pos;
    p_ += 2;
    if (!AcceptOp(")")) {
      do {
        e->args.push_back(Expression());
      } while (AcceptOp(","));
      ExpectOp(")");
    }
    e->end = t_[p_ - 1].end;
    return e;
  }

  // name, qualifier.name, qualifier.*, qualifier!name
  ExprPtr ColumnRef() {
    std::string first = t_[p_++].text;
    if (AtOp(".") || AtOp("!")) {
      ++p_;
      if (AcceptOp("*")) {
        auto e = Make(ExprKind::Star);
        e->qualifier = std::move(first);
        return e;
      }
      if (Cur().kind != Tok::Name && Cur().kind != Tok::Word) ClauseFail();
      auto e = Make(ExprKind::Column, t_[p_++].text);
      e->qualifier = std::move(first);
      if (AtOp(".")) ClauseFail();
      return e;
    }
    // A bare Now, Date or Time is the function; bracketed it is a column.
    if (t_[p_ - 1].kind == Tok::Word &&
        (EqualsNoCase(first, "NOW") || EqualsNoCase(first, "DATE") || EqualsNoCase(first, "TIME")))
      return Make(ExprKind::Call, first);
    return Make(ExprKind::Column, std::move(first));
  }

  // --- queries ---

  std::unique_ptr<Query> ParseQuery() {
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

  std::unique_ptr<Select> ParseSelect(bool mayHaveInto) {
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
  std::string ParseInClause() {
    ExpectWord("IN");
    if (Cur().kind != Tok::String) ClauseFail();
    std::string path = t_[p_++].text;
    std::string connect;
    if (Cur().kind == Tok::Connect ||
        (Cur().kind == Tok::String && !Cur().text.empty() && Cur().text[0] == ';'))
      connect = t_[p_++].text;
    std::string password;
    ReadConnect(connect, path, password);
    if (path.empty()) ClauseFail();
    return Attach(path, password);
  }

  // Reads "DATABASE=" and "PWD=" of a connect string such as ";database=x;PWD=y".
  static void ReadConnect(std::string_view connect, std::string& path, std::string& password) {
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
  std::string ConnectPrefix() {
    if (Cur().kind != Tok::Connect) return {};
    std::string path, password;
    ReadConnect(t_[p_++].text, path, password);
    if (path.empty()) ClauseFail();
    std::string schema = Attach(path, password);
    ExpectOp(".");
    return schema;
  }

  std::string Attach(const std::string& path, const std::string& password) {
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
      h ^= static_cast<unsigned char>(FoldCase(c == '/' ? '\\' : c));
      h *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    f.schema = "x";
    for (int shift = 60; shift >= 0; shift -= 4) f.schema += kHex[(h >> shift) & 15];
    st_->attachments.push_back(f);
    return f.schema;
  }

  void ParseFrom(std::vector<std::unique_ptr<TableRef>>& from) {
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

  static void ApplySchema(TableRef& t, const std::string& schema) {
    if (t.kind == TableRef::Kind::Table && t.schema.empty()) t.schema = schema;
    if (t.left) ApplySchema(*t.left, schema);
    if (t.right) ApplySchema(*t.right, schema);
  }

  std::unique_ptr<TableRef> TableExpr(std::string& inSchema) {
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

  std::unique_ptr<TableRef> TablePrimary(std::string& inSchema) {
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
    for (int round = 0; round < 2; ++round) {
      if (AtWord("IN") && t->kind == TableRef::Kind::Table) {
        std::string schema = ParseInClause();
        if (!inSchema.empty() && inSchema != schema) ClauseFail();
        inSchema = schema;
      } else if (t->alias.empty() && (AcceptWord("AS") || AtName())) {
        t->alias = TakeName();
      }
    }
    return t;
  }

  // --- data statements ---

  void ParseInsert() {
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
      if (!st_->columns.empty() && st_->columns.size() != st_->values.size())
        Fail(3346, "Number of query values and destination fields are not the same.");
    } else if (AtWord("SELECT") || AtOp("(")) {
      st_->query = ParseQuery();
    } else {
      ClauseFail();
    }
  }

  // [table.]column, as INSERT column lists and UPDATE targets may write it.
  std::string TakeColumnName() {
    std::string n = TakeName();
    if (AcceptOp(".") || AcceptOp("!")) n = TakeName();
    return n;
  }

  void ParseTargetTable() {
    st_->schema = ConnectPrefix();
    st_->table = TakeName();
    if (AtWord("IN")) st_->schema = ParseInClause();
  }

  void ParseUpdate() {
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
      if (col->kind == ExprKind::Call) col->kind = ExprKind::Column;  // SET Date = ...
      if (col->kind != ExprKind::Column) ClauseFail();
      ExpectOp("=");
      st_->sets.emplace_back(std::move(col), ClauseExpr());
    } while (AcceptOp(","));
    if (AcceptWord("WHERE")) st_->where = ClauseExpr();
  }

  void ParseDelete() {
    clause_ = Clause::Delete;
    st_->kind = StatementKind::Delete;
    ++p_;
    // DELETE [*|t.*|col, ...] FROM ...: what precedes FROM only names the rows' table.
    if (!AtWord("FROM")) {
      do {
        if (AcceptOp("*")) continue;
        std::string name = TakeName();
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

  // --- definitions ---

  void ParseCreate() {
    ++p_;
    if (AtWord("TABLE")) {
      ++p_;
      clause_ = Clause::Create;
      st_->kind = StatementKind::CreateTable;
      st_->table = TakeName();
      ExpectOp("(");
      do {
        if (AtWord("CONSTRAINT") || AtWord("PRIMARY") || AtWord("UNIQUE") || AtWord("FOREIGN"))
          ParseTableConstraint();
        else
          ParseColumnDef();
      } while (AcceptOp(","));
      ExpectOp(")");
      for (const TableConstraint& c : st_->constraints)
        for (const std::string& col : c.columns) {
          ColumnDef* d = FindColumn(col);
          if (!d) ClauseFail();
          if (c.kind == TableConstraint::Kind::PrimaryKey) d->primaryKey = true;
        }
      return;
    }
    clause_ = Clause::CreateIndex;
    st_->kind = StatementKind::CreateIndex;
    st_->uniqueIndex = AcceptWord("UNIQUE");
    ExpectWord("INDEX");
    // Not Jet's: lets the program add an index to a file that may have it.
    if (AtWord("IF") && AtWord("NOT", 1) && AtWord("EXISTS", 2)) {
      p_ += 3;
      st_->ifNotExists = true;
    }
    st_->indexName = TakeName();
    ExpectWord("ON");
    st_->table = TakeName();
    ExpectOp("(");
    do {
      IndexColumn c;
      c.name = TakeName();
      if (AcceptWord("DESC"))
        c.desc = true;
      else
        AcceptWord("ASC");
      st_->indexColumns.push_back(c);
    } while (AcceptOp(","));
    ExpectOp(")");
    if (AcceptWord("WITH")) {
      do {
        if (AcceptWord("PRIMARY")) {
          st_->uniqueIndex = true;
        } else if (AcceptWord("DISALLOW") || AcceptWord("IGNORE")) {
          ExpectWord("NULL");
        } else {
          ClauseFail();
        }
      } while (!AtOp(";") && Cur().kind != Tok::End);
    }
  }

  ColumnDef* FindColumn(std::string_view name) {
    for (ColumnDef& d : st_->columnDefs)
      if (EqualsNoCase(d.name, name)) return &d;
    return nullptr;
  }

  std::vector<std::string> NameList() {
    std::vector<std::string> v;
    ExpectOp("(");
    do {
      v.push_back(TakeName());
    } while (AcceptOp(","));
    ExpectOp(")");
    return v;
  }

  void ParseTableConstraint() {
    TableConstraint c;
    if (AcceptWord("CONSTRAINT")) c.name = TakeName();
    if (AcceptWord("PRIMARY")) {
      ExpectWord("KEY");
      c.kind = TableConstraint::Kind::PrimaryKey;
    } else if (AcceptWord("UNIQUE")) {
      c.kind = TableConstraint::Kind::Unique;
    } else if (AcceptWord("FOREIGN")) {
      ExpectWord("KEY");
      c.kind = TableConstraint::Kind::ForeignKey;
    } else {
      ClauseFail();
    }
    c.columns = NameList();
    if (c.kind == TableConstraint::Kind::ForeignKey) {
      ExpectWord("REFERENCES");
      c.refTable = TakeName();
      if (AtOp("(")) c.refColumns = NameList();
    }
    st_->constraints.push_back(std::move(c));
  }

  // Reads a Jet type into `d`: TEXT(n), LONG, COUNTER...
  void ParseType(ColumnDef& d) {
    if (Cur().kind != Tok::Word) ClauseFail();
    std::string w = Upper(t_[p_++].text);
    struct Syn {
      const char* word;
      const char* jet;
    };
    static const Syn kTypes[] = {
        {"TEXT", "TEXT"},
        {"CHAR", "TEXT"},
        {"VARCHAR", "TEXT"},
        {"CHARACTER", "TEXT"},
        {"STRING", "TEXT"},
        {"ALPHANUMERIC", "TEXT"},
        {"NCHAR", "TEXT"},
        {"NVARCHAR", "TEXT"},
        {"MEMO", "MEMO"},
        {"LONGTEXT", "MEMO"},
        {"LONGCHAR", "MEMO"},
        {"NOTE", "MEMO"},
        {"NTEXT", "MEMO"},
        {"LONG", "LONG"},
        {"INTEGER", "LONG"},
        {"INT", "LONG"},
        {"INTEGER4", "LONG"},
        {"SHORT", "INTEGER"},
        {"SMALLINT", "INTEGER"},
        {"INTEGER2", "INTEGER"},
        {"BYTE", "BYTE"},
        {"TINYINT", "BYTE"},
        {"INTEGER1", "BYTE"},
        {"DOUBLE", "DOUBLE"},
        {"FLOAT", "DOUBLE"},
        {"FLOAT8", "DOUBLE"},
        {"NUMBER", "DOUBLE"},
        {"NUMERIC", "DOUBLE"},
        {"DECIMAL", "DOUBLE"},
        {"IEEEDOUBLE", "DOUBLE"},
        {"SINGLE", "SINGLE"},
        {"REAL", "SINGLE"},
        {"FLOAT4", "SINGLE"},
        {"IEEESINGLE", "SINGLE"},
        {"CURRENCY", "CURRENCY"},
        {"MONEY", "CURRENCY"},
        {"DATETIME", "DATETIME"},
        {"DATE", "DATETIME"},
        {"TIME", "DATETIME"},
        {"TIMESTAMP", "DATETIME"},
        {"YESNO", "YESNO"},
        {"BIT", "YESNO"},
        {"LOGICAL", "YESNO"},
        {"LOGICAL1", "YESNO"},
        {"BOOLEAN", "YESNO"},
        {"COUNTER", "COUNTER"},
        {"AUTOINCREMENT", "COUNTER"},
        {"IDENTITY", "COUNTER"},
    };
    const Syn* found = nullptr;
    for (const Syn& s : kTypes)
      if (w == s.word) found = &s;
    if (!found) ClauseFail();
    d.jetType = found->jet;
    if (w == "CHARACTER") AcceptWord("VARYING");
    if (d.jetType == "TEXT") {
      d.size = 255;
      if (AcceptOp("(")) {
        if (Cur().kind != Tok::Number) ClauseFail();
        long n = std::strtol(Cur().text.c_str(), nullptr, 10);
        ++p_;
        if (n < 1 || n > 255) ClauseFail();
        d.size = static_cast<int>(n);
        ExpectOp(")");
      }
      if (AcceptWord("WITH")) {
        if (!AcceptWord("COMPRESSION")) ExpectWord("COMP");
      }
    } else if (AcceptOp("(")) {
      // COUNTER(seed, increment), DECIMAL(p, s): accepted, not kept.
      do {
        if (Cur().kind != Tok::Number) ClauseFail();
        ++p_;
      } while (AcceptOp(","));
      ExpectOp(")");
    }
  }

  void ParseColumnDef() {
    ColumnDef d;
    ColumnExtra x;
    d.name = TakeName();
    ParseType(d);
    // A text field made by Jet's DDL refuses a zero-length text.
    d.allowZeroLength = d.jetType != "TEXT" && d.jetType != "MEMO";
    while (true) {
      if (AcceptWord("NOT")) {
        ExpectWord("NULL");
        d.notNull = true;
      } else if (AcceptWord("NULL")) {
      } else if (AcceptWord("CONSTRAINT")) {
        TakeName();
      } else if (AcceptWord("PRIMARY")) {
        ExpectWord("KEY");
        d.primaryKey = true;
      } else if (AcceptWord("UNIQUE")) {
        x.unique = true;
      } else if (AcceptWord("REFERENCES")) {
        x.refTable = TakeName();
        if (AtOp("(")) x.refColumns = NameList();
      } else if (AcceptWord("DEFAULT")) {
        bool saved = inExpr_;
        x.defaultValue = ClauseExpr();
        inExpr_ = saved;
      } else {
        break;
      }
    }
    if (FindColumn(d.name)) Fail(kErrFieldExists, "Cannot define field more than once.");
    st_->columnDefs.push_back(std::move(d));
    st_->columnExtras.push_back(std::move(x));
  }

  void ParseAlter() {
    ++p_;
    clause_ = Clause::Alter;
    st_->kind = StatementKind::AlterTable;
    ExpectWord("TABLE");
    st_->table = TakeName();
    if (AcceptWord("ADD")) {
      if (AtWord("CONSTRAINT") || AtWord("PRIMARY") || AtWord("UNIQUE") || AtWord("FOREIGN"))
        Fail(kErrNotSupported, "ALTER TABLE ... ADD CONSTRAINT is not supported.");
      AcceptWord("COLUMN");
      ParseColumnDef();
    } else if (AcceptWord("DROP")) {
      if (AtWord("CONSTRAINT"))
        Fail(kErrNotSupported, "ALTER TABLE ... DROP CONSTRAINT is not supported.");
      AcceptWord("COLUMN");
      ColumnDef d;
      d.name = TakeName();
      st_->columnDefs.push_back(d);
      st_->dropColumn = true;
    } else {
      ClauseFail();
    }
  }

  void ParseDrop() {
    ++p_;
    clause_ = Clause::Drop;
    if (AcceptWord("TABLE")) {
      st_->kind = StatementKind::DropTable;
      st_->table = TakeName();
    } else if (AcceptWord("INDEX")) {
      st_->kind = StatementKind::DropIndex;
      // Not Jet's, as CREATE INDEX IF NOT EXISTS.
      if (AtWord("IF") && AtWord("EXISTS", 1)) {
        p_ += 2;
        st_->ifExists = true;
      }
      st_->indexName = TakeName();
      ExpectWord("ON");
      st_->table = TakeName();
    } else {
      ClauseFail();
    }
  }

  static constexpr int kMaxDepth = 200;

  std::string_view src_;
  std::vector<Token> t_;
  size_t p_ = 0;
  std::unique_ptr<Statement> st_;
  Clause clause_ = Clause::Select;
  bool inExpr_ = false;
  int depth_ = 0;
  int positional_ = 0;
};

}  // namespace

std::string RedactPasswords(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i + 4 <= out.size(); ++i) {
    if (!EqualsNoCase(std::string_view(out).substr(i, 4), "PWD=")) continue;
    size_t b = i + 4, e = b;
    while (e < out.size() && out[e] != ';' && out[e] != ']' && out[e] != '\'') ++e;
    out.replace(b, e - b, "***");
    i = b + 2;
  }
  return out;
}

std::unique_ptr<Statement> Parse(std::string_view text) {
  Parser p(text, Tokenize(text));
  return p.Run();
}

}  // namespace jet::sql
