// The SQLite writer: turns the syntax tree of a Jet statement into SQLite SQL
// that gives Jet's results. Jet's operators and functions become calls of the
// jet_* functions registered by RegisterFunctions wherever SQLite's own
// operators would differ (text joins, Null rules, date arithmetic, `/` on
// integers); where the operand types are known to be plain numbers SQLite's
// operators are kept, so that the common cases stay fast and use indexes.
#include "jet/sql_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "jet/error.h"
#include "jet/sql.h"
#include "jet/sql_ast.h"
#include "jet/sql_functions.h"
#include "jet/sql_parser.h"
#include "jet/sql_stored.h"
#include "jet/stored_date_key.h"

namespace jet::sql {

std::string QuoteText(std::string_view text) {
  std::string r = "'";
  for (char c : text) {
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

namespace {

std::string RealLiteral(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  std::string s = buf;
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

bool IsComparison(const std::string& op) {
  return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

bool IsNumericText(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  }
  if (digits && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  return digits && i == s.size();
}

class Writer {
 public:
  Writer(Statement& st, Translation& out) : st_(st), out_(out) {}

  void Run() {
    out_.kind = st_.kind;
    out_.attachments = st_.attachments;
    out_.positionalParameters = st_.positional;
    switch (st_.kind) {
      case StatementKind::Select:
        out_.sql = QuerySql(*st_.query, true);
        out_.singleTable = SingleTable(*st_.query);
        break;
      case StatementKind::SelectInto:
        out_.sql = "CREATE TABLE " + TableName(st_.schema, st_.table) + " AS " +
                   QuerySql(*st_.query, true);
        out_.targetTable = st_.table;
        break;
      case StatementKind::Insert:
        out_.sql = InsertSql();
        out_.targetTable = st_.table;
        break;
      case StatementKind::Update:
        out_.sql = UpdateSql();
        break;
      case StatementKind::Delete:
        out_.sql = DeleteSql();
        break;
      default:
        out_.sql = WriteDdl(st_);
        out_.targetTable = st_.table;
        out_.columns = st_.columnDefs;
        break;
    }
    if (out_.sql.size() > kMaxSql) throw Error(3360, "Query is too complex.");
  }

 private:
  // --- names ---

  static std::string TableName(const std::string& schema, const std::string& name) {
    return schema.empty() ? QuoteIdent(name) : QuoteIdent(schema) + "." + QuoteIdent(name);
  }

  // --- types ---

  Ty TypeOf(const Expr& e) const {
    if (e.typeCache < 0) e.typeCache = static_cast<int>(InferType(e));
    return static_cast<Ty>(e.typeCache);
  }

  Ty InferType(const Expr& e) const {
    switch (e.kind) {
      case ExprKind::Null:
        return Ty::Null;
      case ExprKind::Number:
        return Ty::Number;
      case ExprKind::String:
        return Ty::Text;
      case ExprKind::Date:
        return Ty::Date;
      case ExprKind::Bool:
        return Ty::Number;
      case ExprKind::Unary:
        if (e.text == "NOT") return Ty::Bool;
        return NumberLike(TypeOf(*e.args[0]))   ? Ty::Number
               : TypeOf(*e.args[0]) == Ty::Date ? Ty::Date
                                                : Ty::Unknown;
      case ExprKind::Binary: {
        const std::string& op = e.text;
        if (IsComparison(op) || op == "AND" || op == "OR") return Ty::Bool;
        if (op == "XOR" || op == "EQV" || op == "IMP") return Ty::Number;
        if (op == "&") return Ty::Text;
        Ty a = TypeOf(*e.args[0]), b = TypeOf(*e.args[1]);
        if (op == "+") {
          if (NumberLike(a) && NumberLike(b)) return Ty::Number;
          if ((a == Ty::Date && NumberLike(b)) || (b == Ty::Date && NumberLike(a))) return Ty::Date;
          if (a == Ty::Text && b == Ty::Text) return Ty::Text;
          return Ty::Unknown;
        }
        if (op == "-") {
          if (NumberLike(a) && NumberLike(b)) return Ty::Number;
          if (a == Ty::Date && NumberLike(b)) return Ty::Date;
          if (a == Ty::Date && b == Ty::Date) return Ty::Number;
          return Ty::Unknown;
        }
        return Ty::Number;
      }
      case ExprKind::Call: {
        const Func* f = FindFunc(e.text);
        if (!f) return Ty::Unknown;
        std::string n = f->name;
        if ((n == "MIN" || n == "MAX" || n == "FIRST" || n == "LAST") && e.args.size() == 1)
          return TypeOf(*e.args[0]);
        if (n == "IIF" && e.args.size() == 3) {
          Ty a = TypeOf(*e.args[1]), b = TypeOf(*e.args[2]);
          return a == b ? a : Ty::Unknown;
        }
        return f->type;
      }
      case ExprKind::Between:
      case ExprKind::InList:
      case ExprKind::InQuery:
      case ExprKind::IsNull:
      case ExprKind::Like:
      case ExprKind::Exists:
        return Ty::Bool;
      default:
        return Ty::Unknown;
    }
  }
  static bool NumberLike(Ty t) { return t == Ty::Number || t == Ty::Bool; }

  // --- expressions ---

  [[noreturn]] void ExprFail(const Expr& e, const char* what) {
    std::string text = e.end > e.pos ? st_.source.substr(e.pos, e.end - e.pos) : e.text;
    throw Error(kErrSyntaxInQueryExpr,
                RedactPasswords(std::string(what) + " in query expression '" + text + "'."));
  }

  // The expression as a value (Jet's True is -1).
  std::string Val(const Expr& e) {
    switch (e.kind) {
      case ExprKind::Null:
        return "NULL";
      case ExprKind::Number:
        return e.text;
      case ExprKind::String:
        return QuoteText(e.text);
      // Through jet_cdate so that functions see a date (SQLite computes it once).
      case ExprKind::Date:
        return "jet_cdate(" + RealLiteral(e.value) + ")";
      case ExprKind::Bool:
        return e.value != 0 ? "-1" : "0";
      case ExprKind::Column:
        return e.qualifier.empty() ? QuoteIdent(e.text)
                                   : QuoteIdent(e.qualifier) + "." + QuoteIdent(e.text);
      case ExprKind::Star:
        throw Error(kErrSyntaxInQueryExpr, "Syntax error in query expression '*'.");
      case ExprKind::Param:
        return "?" + std::to_string(static_cast<int>(e.value));
      case ExprKind::Unary: {
        if (e.text == "NOT") return "-(" + Cond(e) + ")";
        if (e.text == "+") return Val(*e.args[0]);
        if (NumberLike(TypeOf(*e.args[0]))) return "(- " + Val(*e.args[0]) + ")";
        return "jet_neg(" + Val(*e.args[0]) + ")";
      }
      case ExprKind::Binary:
        return BinaryVal(e);
      case ExprKind::Call:
        return CallSql(e);
      case ExprKind::Subquery:
        return "(" + QuerySql(*e.query, false) + ")";
      default:
        return "-(" + Cond(e) + ")";
    }
  }

  std::string BinaryVal(const Expr& e) {
    const std::string& op = e.text;
    if (IsComparison(op) || op == "AND" || op == "OR") return "-(" + Cond(e) + ")";
    const Expr& a = *e.args[0];
    const Expr& b = *e.args[1];
    if (op == "&") {
      // a & b & c as one call.
      std::vector<const Expr*> parts;
      CollectConcat(e, parts);
      std::string r = "jet_cat(";
      for (size_t i = 0; i < parts.size(); ++i) r += (i ? ", " : "") + Val(*parts[i]);
      return r + ")";
    }
    bool plain = NumberLike(TypeOf(a)) && NumberLike(TypeOf(b));
    if (op == "+") return plain ? "(" + Val(a) + " + " + Val(b) + ")" : Fn("jet_add", a, b);
    if (op == "-") return plain ? "(" + Val(a) + " - " + Val(b) + ")" : Fn("jet_sub", a, b);
    if (op == "*") return plain ? "(" + Val(a) + " * " + Val(b) + ")" : Fn("jet_mul", a, b);
    if (op == "/") return Fn("jet_div", a, b);
    if (op == "\\") return Fn("jet_idiv", a, b);
    if (op == "MOD") return Fn("jet_mod", a, b);
    if (op == "^") return Fn("jet_pow", a, b);
    if (op == "XOR") return Fn("jet_xor", a, b);
    if (op == "EQV") return Fn("jet_eqv", a, b);
    if (op == "IMP") return Fn("jet_imp", a, b);
    ExprFail(e, "Syntax error");
  }

  void CollectConcat(const Expr& e, std::vector<const Expr*>& out) {
    if (e.kind == ExprKind::Binary && e.text == "&") {
      CollectConcat(*e.args[0], out);
      CollectConcat(*e.args[1], out);
    } else {
      out.push_back(&e);
    }
  }

  std::string Fn(const char* name, const Expr& a, const Expr& b) {
    return std::string(name) + "(" + Val(a) + ", " + Val(b) + ")";
  }

  // The expression as an SQLite condition.
  std::string Cond(const Expr& e) {
    switch (e.kind) {
      case ExprKind::Unary:
        if (e.text == "NOT") return "(NOT " + Cond(*e.args[0]) + ")";
        break;
      case ExprKind::Binary:
        if (e.text == "AND" || e.text == "OR")
          return "(" + Cond(*e.args[0]) + " " + e.text + " " + Cond(*e.args[1]) + ")";
        if (IsComparison(e.text)) return Compare(e.text, *e.args[0], *e.args[1]);
        break;
      case ExprKind::Between: {
        std::string v = Operand(*e.args[0], *e.args[1]);
        return "(" + v + (e.negated ? " NOT" : "") + " BETWEEN " + Coerced(*e.args[1], *e.args[0]) +
               " AND " + Coerced(*e.args[2], *e.args[0]) + ")";
      }
      case ExprKind::InList: {
        std::string r = "(" + Operand(*e.args[0], *e.args[1]) + (e.negated ? " NOT" : "") + " IN (";
        for (size_t i = 1; i < e.args.size(); ++i)
          r += (i > 1 ? ", " : "") + Coerced(*e.args[i], *e.args[0]);
        return r + "))";
      }
      case ExprKind::InQuery:
        return "(" + Val(*e.args[0]) + (e.negated ? " NOT" : "") + " IN (" +
               QuerySql(*e.query, false) + "))";
      case ExprKind::IsNull:
        return "(" + Val(*e.args[0]) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
      case ExprKind::Like:
        return "(" + Val(*e.args[0]) + (e.negated ? " NOT" : "") + " LIKE " + Val(*e.args[1]) + ")";
      case ExprKind::Exists:
        return "EXISTS (" + QuerySql(*e.query, false) + ")";
      case ExprKind::Call:
        if (const Func* f = FindFunc(e.text);
            f && std::strcmp(f->name, "ISNULL") == 0 && e.args.size() == 1)
          return "(" + Val(*e.args[0]) + " IS NULL)";
        break;
      case ExprKind::Bool:
        return e.value != 0 ? "1" : "0";
      default:
        break;
    }
    return Val(e);
  }

  // The left operand of a comparison: texts compare without case; a column
  // brings its own collation (NOCASE for text columns), anything else gets it.
  std::string Operand(const Expr& a, const Expr& other) {
    std::string s = Coerced(a, other);
    if (a.kind != ExprKind::Column && other.kind != ExprKind::Column &&
        !(NumberLike(TypeOf(a)) && NumberLike(TypeOf(other))))
      s = "(" + s + ") COLLATE NOCASE";
    return s;
  }

  // A text literal compared with a number or a date converts as Jet converts it.
  // Compared with a date, a text the statement was given (a literal or a
  // parameter) reads in the workstation's order, and a stored text as its
  // stored day.
  std::string Coerced(const Expr& e, const Expr& other) {
    const Ty t = TypeOf(other);
    if (e.kind == ExprKind::String) {
      if (NumberLike(t) && IsNumericText(e.text)) return e.text;
      if (t == Ty::Date) return "jet_cdate(" + QuoteText(e.text) + ")";
    }
    if (t == Ty::Date && e.kind == ExprKind::Param) return "jet_givendate(" + Val(e) + ")";
    if (t == Ty::Date) return DateArg(e);
    return Val(e);
  }

  // --- stored dates ---

  // A value that is read as a date: a stored text reads as its stored day
  // (sql_stored.h), unless it is within a value that keeps the old reading.
  std::string DateArg(const Expr& e) {
    return ReadsAsStored(e) ? "jet_stored(" + Val(e) + ")" : Val(e);
  }

  bool ReadsAsStored(const Expr& e) const { return oldReading_ == 0 && HoldsStoredText(e); }

  // Argument `i` of the call `e` of `f`. A stored date written as text and
  // read as a date again is written with the old reading throughout: its
  // stored texts read in the workstation's order.
  std::string ArgSql(const Expr& e, const Func& f, size_t i) {
    const Expr& a = *e.args[i];
    if (ReadsArgAsDate(e, f, i) && WritesStoredDate(a)) {
      ++oldReading_;
      std::string sql = Val(a);
      --oldReading_;
      return sql;
    }
    return i < 32 && (f.dateArgs >> i & 1u) ? DateArg(a) : Val(a);
  }

  std::string Compare(const std::string& op, const Expr& a, const Expr& b) {
    // x = True, IsNull(x) = False...: the condition itself.
    if ((op == "=" || op == "<>") && (a.kind == ExprKind::Bool || b.kind == ExprKind::Bool)) {
      const Expr& lit = a.kind == ExprKind::Bool ? a : b;
      const Expr& other = a.kind == ExprKind::Bool ? b : a;
      if (IsCondition(other)) {
        bool truth = (lit.value != 0) == (op == "=");
        return truth ? Cond(other) : "(NOT " + Cond(other) + ")";
      }
    }
    Ty ta = TypeOf(a), tb = TypeOf(b);
    bool numA = NumberLike(ta) || ta == Ty::Date, numB = NumberLike(tb) || tb == Ty::Date;
    if ((ta == Ty::Text && numB && a.kind != ExprKind::String) ||
        (tb == Ty::Text && numA && b.kind != ExprKind::String))
      return "(jet_cmp(" + Coerced(a, b) + ", " + Coerced(b, a) + ") " + op + " 0)";
    return "(" + Operand(a, b) + " " + op + " " + Coerced(b, a) + ")";
  }

  bool IsCondition(const Expr& e) const { return TypeOf(e) == Ty::Bool; }

  // --- date ranges on a keyed stored-date column ---

  // A WHERE clause over the tables of `scope`. Its conditions joined by AND
  // are written as they are; a StoredDate range on a keyed column among
  // them also takes only the rows whose key lies in the range or is '',
  // which every row of the range has: the rows stay the same, and the
  // key's index finds them. They are named by rowid, so that the index
  // serves even where the planner drives the query by another one: the
  // rows it reads are then kept or dropped by a lookup, not by the date.
  std::string WhereCond(const Expr& e, const KeyScope& scope) {
    std::vector<const Expr*> parts;
    std::function<void(const Expr&)> collect = [&](const Expr& x) {
      if (x.kind == ExprKind::Binary && x.text == "AND") {
        collect(*x.args[0]);
        collect(*x.args[1]);
      } else {
        parts.push_back(&x);
      }
    };
    collect(e);
    const std::vector<KeyRange> ranges = KeyRangesOf(parts, scope);
    if (ranges.empty()) return Cond(e);
    std::string sql;
    for (const Expr* part : parts) sql += (sql.empty() ? "(" : " AND ") + Cond(*part);
    auto bound = [&](const Expr* v, bool upper) {
      return v ? "jet_storeddatekey(" + Val(*v) + (upper ? ", 1)" : ", 0)") : std::string();
    };
    for (const KeyRange& r : ranges) {
      const TableRef& t = *r.table;
      sql += " AND " + KeyedRowsSql(QuoteIdent(t.alias.empty() ? t.name : t.alias),
                                    TableName(t.schema, t.name), r.column, bound(r.lower, false),
                                    bound(r.upper, true));
    }
    return sql + ")";
  }

  std::string CallSql(const Expr& e) {
    const Func* f = FindFunc(e.text);
    if (!f)
      throw Error(kErrUndefinedFunction, "Undefined function '" + e.text + "' in expression.");
    int n = static_cast<int>(e.args.size());
    std::string name = f->name;
    if (n < f->minArgs || n > f->maxArgs || (name == "SWITCH" && n % 2 != 0))
      ExprFail(e, "Wrong number of arguments used with function");
    for (const auto& a : e.args)
      if (a->kind == ExprKind::Star && !(name == "COUNT" && a->qualifier.empty()))
        ExprFail(e, "Syntax error");
    if (name == "IIF")
      return "(CASE WHEN " + Cond(*e.args[0]) + " THEN " + Val(*e.args[1]) + " ELSE " +
             Val(*e.args[2]) + " END)";
    if (name == "ISNULL") return "-(" + Cond(e) + ")";
    if (name == "NZ")
      return "coalesce(" + Val(*e.args[0]) + ", " + (n == 2 ? Val(*e.args[1]) : "''") + ")";
    if (name == "SWITCH") {
      std::string r = "(CASE";
      for (int i = 0; i < n; i += 2)
        r += " WHEN " + Cond(*e.args[i]) + " THEN " + Val(*e.args[i + 1]);
      return r + " END)";
    }
    if (name == "CHOOSE") {
      std::string r = "(CASE CAST(" + Val(*e.args[0]) + " AS INTEGER)";
      for (int i = 1; i < n; ++i) r += " WHEN " + std::to_string(i) + " THEN " + Val(*e.args[i]);
      return r + " END)";
    }
    if (name == "COUNT")
      return e.args[0]->kind == ExprKind::Star ? "count(*)" : "count(" + Val(*e.args[0]) + ")";
    std::string r = std::string(SqliteName(e, *f)) + "(";
    for (size_t i = 0; i < e.args.size(); ++i) r += (i ? ", " : "") + ArgSql(e, *f, i);
    return r + ")";
  }

  // The registered function a call of `f` becomes: Format of a stored text
  // has a twin of its own, which decides by the pattern whether the text
  // is read as a date.
  const char* SqliteName(const Expr& e, const Func& f) const {
    if (std::strcmp(f.name, "FORMAT") == 0 && ReadsAsStored(*e.args[0])) return "jet_storedformat";
    return f.sqlite;
  }

  bool HasAggregate(const Expr& e) const {
    if (e.kind == ExprKind::Call) {
      const Func* f = FindFunc(e.text);
      if (f && f->aggregate) return true;
    }
    for (const auto& a : e.args)
      if (a && HasAggregate(*a)) return true;
    return false;
  }

  // --- queries ---

  // The name SQLite and Jet give a result column.
  static std::string ItemName(const SelectItem& item, int exprIndex) {
    if (!item.alias.empty()) return item.alias;
    if (item.expr->kind == ExprKind::Column) return item.expr->text;
    return "Expr" + std::to_string(1000 + exprIndex);
  }

  // A query inside the statement is written once, however often it is used
  // (TOP writes its FROM clause twice); a statement whose SQL would grow past
  // all sense is refused as Jet refuses one too complex.
  std::string QuerySql(const Query& q, bool top) {
    if (top) return WriteQuery(q, true);
    auto it = written_.find(&q);
    if (it != written_.end()) return it->second;
    std::string sql = WriteQuery(q, false);
    if (sql.size() > kMaxSql) throw Error(3360, "Query is too complex.");
    written_.emplace(&q, sql);
    return sql;
  }

  std::string WriteQuery(const Query& q, bool top) {
    if (q.parts.size() == 1) {
      const QueryPart& p = q.parts[0];
      if (p.select) return SelectSql(*p.select, &q.orderBy, top);
      std::string inner = QuerySql(*p.nested, top);
      if (q.orderBy.empty()) return inner;
      return "SELECT * FROM (" + inner + ") ORDER BY " + OrderSql(q.orderBy, nullptr);
    }
    std::string r;
    for (size_t i = 0; i < q.parts.size(); ++i) {
      if (i > 0) r += q.unionAll[i - 1] ? " UNION ALL " : " UNION ";
      const QueryPart& p = q.parts[i];
      if (p.select) {
        std::string s = SelectSql(*p.select, nullptr, top && i == 0);
        r += p.select->hasTop ? "SELECT * FROM (" + s + ")" : s;
      } else {
        const Query& n = *p.nested;
        bool simple = n.parts.size() == 1 && n.parts[0].select && n.orderBy.empty() &&
                      !n.parts[0].select->hasTop;
        std::string s = QuerySql(n, top && i == 0);
        r += simple ? s : "SELECT * FROM (" + s + ")";
      }
    }
    if (!q.orderBy.empty()) {
      // A compound ORDER BY must name result columns: match by name or text.
      const Select* first = FirstSelect(q);
      r += " ORDER BY ";
      for (size_t i = 0; i < q.orderBy.size(); ++i) {
        const OrderItem& o = q.orderBy[i];
        if (i) r += ", ";
        int pos = first ? ResultPosition(*first, *o.expr) : 0;
        r += pos > 0 ? std::to_string(pos) : Val(*o.expr);
        if (o.desc) r += " DESC";
      }
    }
    return r;
  }

  static const Select* FirstSelect(const Query& q) {
    const Query* cur = &q;
    while (!cur->parts.empty()) {
      if (cur->parts[0].select) return cur->parts[0].select.get();
      cur = cur->parts[0].nested.get();
    }
    return nullptr;
  }

  // The 1-based position of the result column an ORDER BY term names, 0 when
  // it names none (or a `*` makes positions unknown).
  int ResultPosition(const Select& s, const Expr& key) {
    int exprIndex = 0;
    for (size_t i = 0; i < s.items.size(); ++i) {
      const SelectItem& item = s.items[i];
      if (item.expr->kind == ExprKind::Star) return 0;
      std::string name = ItemName(item, exprIndex);
      if (item.alias.empty() && item.expr->kind != ExprKind::Column) ++exprIndex;
      if (key.kind == ExprKind::Column && key.qualifier.empty() && EqualsNoCase(key.text, name))
        return static_cast<int>(i) + 1;
      if (key.kind == ExprKind::Number && key.text == std::to_string(i + 1))
        return static_cast<int>(i) + 1;
      if (key.kind != ExprKind::Number && Val(key) == Val(*item.expr))
        return static_cast<int>(i) + 1;
    }
    return 0;
  }

  std::string OrderSql(const std::vector<OrderItem>& order, const Select* resolveIn) {
    std::string r;
    for (size_t i = 0; i < order.size(); ++i) {
      const Expr* e = order[i].expr.get();
      if (resolveIn) e = ResolveKey(*resolveIn, *e);
      if (!e) return {};
      if (i) r += ", ";
      r += SortKey(*e);
      if (order[i].desc) r += " DESC";
    }
    return r;
  }

  // A key of ORDER BY or GROUP BY. A column brings its own collation; a
  // computed text is compared with its letters folded, which orders and
  // groups as the case-ignoring collation does, at the speed of a plain
  // byte comparison. A Jet function folds its own result (its "_key" twin),
  // which saves SQLite a call per row; anything else goes through
  // jet_foldcase.
  std::string SortKey(const Expr& e) {
    std::string v = Val(e);
    if (e.kind == ExprKind::Column || e.kind == ExprKind::Number || NumberLike(TypeOf(e)) ||
        TypeOf(e) == Ty::Date)
      return v;
    if (const char* fn = ScalarCalled(e); fn && v.rfind(std::string(fn) + "(", 0) == 0)
      return fn + std::string("_key") + v.substr(std::strlen(fn));
    return "jet_foldcase(" + v + ")";
  }

  // The registered Jet function that Val(e) calls outermost, when it is a
  // scalar one: a function of the table, or jet_cat for "&".
  const char* ScalarCalled(const Expr& e) const {
    if (e.kind == ExprKind::Binary && e.text == "&") return "jet_cat";
    if (e.kind != ExprKind::Call) return nullptr;
    const Func* f = FindFunc(e.text);
    if (!f || f->aggregate || !f->sqlite || std::strncmp(f->sqlite, "jet_", 4) != 0) return nullptr;
    return SqliteName(e, *f);
  }

  // An ORDER BY term as the expression it stands for (a column number or an
  // alias of the select list); nullptr when it can't be known.
  const Expr* ResolveKey(const Select& s, const Expr& key) {
    if (key.kind == ExprKind::Number) {
      size_t k = static_cast<size_t>(std::strtol(key.text.c_str(), nullptr, 10));
      if (k < 1 || k > s.items.size() || s.items[k - 1].expr->kind == ExprKind::Star)
        return nullptr;
      return s.items[k - 1].expr.get();
    }
    if (key.kind == ExprKind::Column && key.qualifier.empty())
      for (const SelectItem& item : s.items)
        if (!item.alias.empty() && EqualsNoCase(item.alias, key.text)) return item.expr.get();
    return &key;
  }

  std::string SelectSql(const Select& s, const std::vector<OrderItem>* order, bool top) {
    std::string body;
    if (!s.from.empty()) {
      body += " FROM ";
      for (size_t i = 0; i < s.from.size(); ++i) body += (i ? ", " : "") + TableSql(*s.from[i]);
    }
    if (s.where) {
      KeyScope scope;
      for (const auto& t : s.from) AddToKeyScope(*t, scope);
      body += " WHERE " + WhereCond(*s.where, scope);
    }
    if (!s.groupBy.empty()) {
      body += " GROUP BY ";
      for (size_t i = 0; i < s.groupBy.size(); ++i)
        body += (i ? ", " : "") + SortKey(*s.groupBy[i]);
    }
    if (s.having) body += " HAVING " + Cond(*s.having);

    bool joined =
        s.from.size() > 1 || (s.from.size() == 1 && s.from[0]->kind == TableRef::Kind::Join);
    bool distinct = s.distinct || (s.distinctRow && joined);
    std::string items;
    int exprIndex = 0;
    for (size_t i = 0; i < s.items.size(); ++i) {
      const SelectItem& item = s.items[i];
      if (i) items += ", ";
      if (item.expr->kind == ExprKind::Star) {
        items +=
            item.expr->qualifier.empty() ? StarSql(s) : QuoteIdent(item.expr->qualifier) + ".*";
        continue;
      }
      items += Val(*item.expr);
      bool named = !item.alias.empty() || item.expr->kind == ExprKind::Column;
      std::string name = ItemName(item, exprIndex);
      if (!named) ++exprIndex;
      if (!item.alias.empty() || !named) items += " AS " + QuoteIdent(name);
      if (top && TypeOf(*item.expr) == Ty::Date) out_.dateColumns.push_back(name);
    }

    std::string sql = std::string("SELECT ") + (distinct ? "DISTINCT " : "") + items + body;
    if (order && !order->empty()) sql += " ORDER BY " + OrderSql(*order, nullptr);
    if (s.hasTop) sql += " LIMIT " + TopLimit(s, order, items, body, distinct);
    return sql;
  }

  // An unqualified "*". SQLite reads A RIGHT JOIN B as B LEFT JOIN A, which
  // would put B's columns first: then each table's columns are named in the
  // statement's order.
  std::string StarSql(const Select& s) {
    bool right = false;
    std::vector<std::string> refs;
    bool known = true;
    std::function<void(const TableRef&)> walk = [&](const TableRef& t) {
      if (t.kind == TableRef::Kind::Join) {
        right = right || t.join == TableRef::JoinType::Right;
        walk(*t.left);
        walk(*t.right);
      } else if (!t.alias.empty() || t.kind == TableRef::Kind::Table) {
        refs.push_back(QuoteIdent(t.alias.empty() ? t.name : t.alias) + ".*");
      } else {
        known = false;
      }
    };
    for (const auto& t : s.from) walk(*t);
    if (!right || !known) return "*";
    std::string r;
    for (size_t i = 0; i < refs.size(); ++i) r += (i ? ", " : "") + refs[i];
    return r;
  }

  // TOP n keeps, as Jet does, the rows that tie with the n-th row on the
  // ORDER BY keys: the limit counts the rows whose rank is at most n.
  std::string TopLimit(const Select& s, const std::vector<OrderItem>* order,
                       const std::string& items, const std::string& body, bool distinct) {
    bool aggregateOnly = s.groupBy.empty() && [&] {
      for (const SelectItem& i : s.items)
        if (HasAggregate(*i.expr)) return true;
      return false;
    }();
    std::string n =
        s.topPercent ? RealLiteral(s.top) : std::to_string(static_cast<long long>(s.top));
    if (aggregateOnly) return s.topPercent ? "1" : n;
    auto cutoff = [&](const std::string& count) {
      std::string x = "(" + count + " * " + n + " / 100.0)";
      return "(CAST(" + x + " AS INTEGER) + (" + x + " > CAST(" + x + " AS INTEGER)))";
    };
    std::string rows = distinct ? "SELECT DISTINCT " + items + body : "SELECT 1" + body;
    if (!order || order->empty()) {
      if (!s.topPercent) return n;
      return "(SELECT " + cutoff("count(*)") + " FROM (" + rows + "))";
    }
    std::string keys;
    std::string source;
    if (distinct) {
      // Rank the distinct rows: the keys must be columns of the select list.
      std::string named;
      for (size_t i = 0; i < s.items.size(); ++i) {
        if (s.items[i].expr->kind == ExprKind::Star) return NoTies(s, n);
        named +=
            (i ? ", " : "") + Val(*s.items[i].expr) + " AS \"jet_c" + std::to_string(i + 1) + "\"";
      }
      for (size_t k = 0; k < order->size(); ++k) {
        const Expr* key = ResolveKey(s, *(*order)[k].expr);
        int pos = 0;
        if (key)
          for (size_t i = 0; i < s.items.size() && !pos; ++i)
            if (key == s.items[i].expr.get() || Val(*key) == Val(*s.items[i].expr) ||
                (key->kind == ExprKind::Column && s.items[i].expr->kind == ExprKind::Column &&
                 EqualsNoCase(key->text, s.items[i].expr->text)))
              pos = static_cast<int>(i) + 1;
        if (!pos) return NoTies(s, n);
        keys += std::string(k ? ", " : "") + "\"jet_c" + std::to_string(pos) + "\"" +
                ((*order)[k].desc ? " DESC" : "");
      }
      source = " FROM (SELECT DISTINCT " + named + body + ")";
    } else {
      keys = OrderSql(*order, &s);
      if (keys.empty()) return NoTies(s, n);
      source = body;
    }
    std::string ranked = "SELECT RANK() OVER (ORDER BY " + keys + ") AS \"jet_r\"" +
                         (s.topPercent ? ", count(*) OVER () AS \"jet_n\"" : "") + source;
    std::string limit = s.topPercent ? cutoff("\"jet_n\"") : n;
    return "(SELECT count(*) FROM (" + ranked + ") WHERE \"jet_r\" <= " + limit + ")";
  }

  static std::string NoTies(const Select& s, const std::string& n) {
    return s.topPercent ? "-1" : n;
  }

  std::string TableSql(const TableRef& t) {
    switch (t.kind) {
      case TableRef::Kind::Table: {
        std::string r = TableName(t.schema, t.name);
        if (!t.alias.empty())
          r += " AS " + QuoteIdent(t.alias);
        else if (!t.schema.empty())
          r += " AS " + QuoteIdent(t.name);
        return r;
      }
      case TableRef::Kind::Derived: {
        std::string r = "(" + QuerySql(*t.query, false) + ")";
        if (!t.alias.empty()) r += " AS " + QuoteIdent(t.alias);
        return r;
      }
      case TableRef::Kind::Join: {
        // SQLite has no RIGHT JOIN: A RIGHT JOIN B is B LEFT JOIN A.
        const TableRef* l = t.left.get();
        const TableRef* r = t.right.get();
        if (t.join == TableRef::JoinType::Right) std::swap(l, r);
        std::string rs = TableSql(*r);
        if (r->kind == TableRef::Kind::Join) rs = "(" + rs + ")";
        return TableSql(*l) +
               (t.join == TableRef::JoinType::Inner ? " INNER JOIN " : " LEFT JOIN ") + rs +
               " ON " + Cond(*t.on);
      }
    }
    return {};
  }

  std::string SingleTable(const Query& q) {
    if (q.parts.size() != 1 || !q.parts[0].select) return {};
    const Select& s = *q.parts[0].select;
    if (s.distinct || !s.groupBy.empty() || s.having || s.from.size() != 1) return {};
    const TableRef& t = *s.from[0];
    if (t.kind != TableRef::Kind::Table || !t.schema.empty()) return {};
    for (const SelectItem& i : s.items)
      if (HasAggregate(*i.expr)) return {};
    return t.name;
  }

  // --- data statements ---

  std::string InsertSql() {
    std::string r = "INSERT INTO " + TableName(st_.schema, st_.table);
    if (!st_.columns.empty()) {
      r += " (";
      for (size_t i = 0; i < st_.columns.size(); ++i)
        r += (i ? ", " : "") + QuoteIdent(st_.columns[i]);
      r += ")";
    }
    if (st_.query) return r + " " + QuerySql(*st_.query, false);
    r += " VALUES (";
    for (size_t i = 0; i < st_.values.size(); ++i) {
      const Expr& v = *st_.values[i];
      r += (i ? ", " : "");
      r += i < st_.columns.size() ? Stored(Val(v), v, st_.schema, st_.table, st_.columns[i])
                                  : Val(v);
    }
    return r + ")";
  }

  // A value written to a column. The engine stores a number or a date given
  // to a text column as its text ("2", "1/15/2025"), where SQLite would keep
  // "2.0" or the serial number; jet_store looks the column's type up and
  // converts. Texts and Nulls need no look-up; a parameter may be a number.
  std::string Stored(const std::string& sql, const Expr& value, const std::string& schema,
                     const std::string& table, const std::string& column) {
    if (value.kind == ExprKind::String || value.kind == ExprKind::Null || TypeOf(value) == Ty::Text)
      return sql;
    return "jet_store(" + sql + ", " + QuoteText(schema.empty() ? "main" : schema) + ", " +
           QuoteText(table) + ", " + QuoteText(column) + ")";
  }

  std::string SetList(const TableRef& target) {
    std::string r;
    for (size_t i = 0; i < st_.sets.size(); ++i) {
      const std::string& column = st_.sets[i].first->text;
      const Expr& value = *st_.sets[i].second;
      r += (i ? ", " : "") + QuoteIdent(column) + " = " +
           Stored(Val(value), value, target.schema, target.name, column);
    }
    return r;
  }

  static const TableRef* FindLeaf(const TableRef& t, const std::string& name) {
    if (t.kind == TableRef::Kind::Table)
      return EqualsNoCase(t.alias.empty() ? t.name : t.alias, name) ? &t : nullptr;
    if (t.kind == TableRef::Kind::Join) {
      if (const TableRef* l = FindLeaf(*t.left, name)) return l;
      return FindLeaf(*t.right, name);
    }
    return nullptr;
  }
  static const TableRef* Leftmost(const TableRef& t) {
    if (t.kind == TableRef::Kind::Join) return Leftmost(*t.left);
    return t.kind == TableRef::Kind::Table ? &t : nullptr;
  }

  std::string UpdateSql() {
    const TableRef& tree = *st_.target;
    KeyScope scope;
    AddToKeyScope(tree, scope);
    std::string where = st_.where ? WhereCond(*st_.where, scope) : "";
    if (tree.kind == TableRef::Kind::Table) {
      out_.targetTable = tree.name;
      std::string r = "UPDATE " + TableName(tree.schema, tree.name);
      if (!tree.alias.empty()) r += " AS " + QuoteIdent(tree.alias);
      r += " SET " + SetList(tree);
      if (!where.empty()) r += " WHERE " + where;
      return r;
    }
    if (tree.kind != TableRef::Kind::Join)
      throw Error(kErrNotUpdatable, "Operation must use an updatable query.");
    // The table written to: the one the SET columns name. When they name
    // none, Jet writes the table that has the columns, which only the file
    // knows: the statement is written for each table of the join in turn.
    const TableRef* target = nullptr;
    for (const auto& s : st_.sets)
      if (!s.first->qualifier.empty() && !target) target = FindLeaf(tree, s.first->qualifier);
    if (!target) {
      std::vector<const TableRef*> leaves;
      Leaves(tree, leaves);
      if (leaves.empty()) throw Error(kErrNotUpdatable, "Operation must use an updatable query.");
      for (const auto& s : st_.sets) out_.setColumns.push_back(s.first->text);
      for (const TableRef* leaf : leaves)
        out_.updateChoices.push_back({leaf->schema, leaf->name, JoinUpdateSql(tree, *leaf, where)});
      out_.targetTable = leaves[0]->name;
      return out_.updateChoices[0].sql;
    }
    for (const auto& s : st_.sets)
      if (!s.first->qualifier.empty() && FindLeaf(tree, s.first->qualifier) != target)
        throw Error(kErrNotUpdatable, "Operation must use an updatable query.");
    out_.targetTable = target->name;
    return JoinUpdateSql(tree, *target, where);
  }

  static void Leaves(const TableRef& t, std::vector<const TableRef*>& out) {
    if (t.kind == TableRef::Kind::Join) {
      Leaves(*t.left, out);
      Leaves(*t.right, out);
    } else if (t.kind == TableRef::Kind::Table) {
      out.push_back(&t);
    }
  }

  // UPDATE over joined tables, writing `target`: the joined rows, each with
  // the rowid of the target's row and the new values; names inside resolve
  // as in Jet's statement.
  std::string JoinUpdateSql(const TableRef& tree, const TableRef& target,
                            const std::string& where) {
    std::string ref = QuoteIdent(target.alias.empty() ? target.name : target.alias);
    std::string src = "SELECT " + ref + ".rowid AS \"jet_rowid\"";
    std::string set;
    for (size_t i = 0; i < st_.sets.size(); ++i) {
      std::string v = "\"jet_v" + std::to_string(i + 1) + "\"";
      const Expr& value = *st_.sets[i].second;
      const std::string& column = st_.sets[i].first->text;
      src += ", " + Val(value) + " AS " + v;
      set += (i ? ", " : "") + QuoteIdent(column) + " = " +
             Stored("\"jet_src\"." + v, value, target.schema, target.name, column);
    }
    src += " FROM " + TableSql(tree);
    if (!where.empty()) src += " WHERE " + where;
    return "UPDATE " + TableName(target.schema, target.name) + " AS \"jet_target\" SET " + set +
           " FROM (" + src +
           ") AS \"jet_src\" WHERE \"jet_target\".rowid = \"jet_src\".\"jet_rowid\"";
  }

  KeyScope FromScope() const {
    KeyScope scope;
    for (const auto& t : st_.from) AddToKeyScope(*t, scope);
    return scope;
  }

  std::string DeleteSql() {
    if (st_.from.size() == 1 && st_.from[0]->kind == TableRef::Kind::Table) {
      const TableRef& t = *st_.from[0];
      out_.targetTable = t.name;
      std::string r = "DELETE FROM " + TableSql(t);
      if (st_.where) r += " WHERE " + WhereCond(*st_.where, FromScope());
      return r;
    }
    // DELETE t.* FROM t INNER JOIN u ...: the rows of t that the join keeps.
    const TableRef* target = nullptr;
    if (!st_.table.empty())
      for (const auto& f : st_.from)
        if (!target) target = FindLeaf(*f, st_.table);
    if (!target && !st_.from.empty()) target = Leftmost(*st_.from[0]);
    if (!target) throw Error(3086, "Could not delete from specified tables.");
    out_.targetTable = target->name;
    std::string ref = QuoteIdent(target->alias.empty() ? target->name : target->alias);
    std::string r = "DELETE FROM " + TableName(target->schema, target->name) +
                    " WHERE rowid IN (SELECT " + ref + ".rowid FROM ";
    for (size_t i = 0; i < st_.from.size(); ++i) r += (i ? ", " : "") + TableSql(*st_.from[i]);
    if (st_.where) r += " WHERE " + WhereCond(*st_.where, FromScope());
    return r + ")";
  }

  static constexpr size_t kMaxSql = 1 << 22;

  Statement& st_;
  Translation& out_;
  std::unordered_map<const Query*, std::string> written_;
  // > 0 within a stored date written as text and read again, where every
  // stored text, a subquery's too, keeps the old reading.
  int oldReading_ = 0;
};

}  // namespace

void WriteStatement(Statement& st, Translation& out) {
  Writer(st, out).Run();
}

}  // namespace jet::sql
