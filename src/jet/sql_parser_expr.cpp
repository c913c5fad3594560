// The Jet SQL parser's expressions: operators by precedence, literals,
// calls and column references, each clause's expression with its own error.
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

namespace jet::sql::parser {

// Parses one expression of a clause; a syntax error inside it is reported
// with the clause's text, as Jet quotes it.
ExprPtr Parser::ClauseExpr() {
  size_t start = p_;
  // Only the outermost call turns a failure into an error message. A call made while inExpr_ is
  // already set rethrows, so the message quotes the whole outer expression and not a fragment of
  // it.
  bool outer = !inExpr_;
  inExpr_ = true;
  try {
    ExprPtr e = Expression();
    // Another operand right after a complete expression: Jet's "missing operator".
    const Token& n = Cur();
    // In "a b" the expression ends after a, and the unreserved word b shows that an operator is
    // missing. Reserved words are let through, since they may start the next clause.
    if (outer && (n.kind == Tok::Number || n.kind == Tok::String || n.kind == Tok::Date ||
                  n.kind == Tok::Name || n.kind == Tok::Param ||
                  (n.kind == Tok::Word && !IsReserved(n.text) && !IsFollowWord(n.text)))) {
      // Cleared before Fail, whose jet::Error is not an ExprError and so passes the handler below.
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
bool Parser::IsFollowWord(std::string_view w) {
  // Without these two, the DESC in "name DESC" would count as a second operand and raise the
  // missing operator error.
  return EqualsNoCase(w, "ASC") || EqualsNoCase(w, "DESC");
}

// The source text of a clause expression starting at token `start`, up to
// the next clause keyword or comma outside parentheses.
std::string Parser::ClauseText(size_t start) const {
  int depth = 0;
  // Starting at the first token means that even an expression that breaks off at once quotes
  // something.
  size_t last = start;
  for (size_t k = start; k < t_.size() && t_[k].kind != Tok::End; ++k) {
    const Token& t = t_[k];
    if (t.kind == Tok::Op) {
      if (t.text == "(") ++depth;
      // A ")" that was not opened since start belongs to the surrounding text and ends the clause.
      // From "a + (b, c), d" the result is "a + (b, c)": the first comma is at depth 1, the second
      // at depth 0.
      if (t.text == ")" && --depth < 0) break;
      if (depth == 0 && (t.text == "," || t.text == ";")) break;
    }
    // The first token is exempt, so a column named Group at the start does not cut the text short.
    if (depth == 0 && t.kind == Tok::Word && k > start &&
        (EqualsNoCase(t.text, "FROM") || EqualsNoCase(t.text, "WHERE") ||
         EqualsNoCase(t.text, "GROUP") || EqualsNoCase(t.text, "ORDER") ||
         EqualsNoCase(t.text, "HAVING") || EqualsNoCase(t.text, "UNION") ||
         EqualsNoCase(t.text, "INTO")))
      break;
    last = k;
  }
  if (start >= t_.size() || t_[start].kind == Tok::End) return "";
  // Cut from the source and not joined from tokens, so the spacing and case stay as written.
  return std::string(src_.substr(t_[start].pos, t_[last].end - t_[start].pos));
}

ExprPtr Parser::Make(ExprKind k, std::string text) {
  auto e = std::make_unique<Expr>();
  e->kind = k;
  e->text = std::move(text);
  return e;
}

// The left operand is args[0] and the right one args[1].
ExprPtr Parser::Bin(std::string op, ExprPtr a, ExprPtr b) {
  auto e = Make(ExprKind::Binary, std::move(op));
  e->args.push_back(std::move(a));
  e->args.push_back(std::move(b));
  return e;
}

// Looser than the comparisons, so "NOT a = b" is NOT (a = b). Each NOT recurses, hence the count
// against kMaxDepth.
ExprPtr Parser::NotExpr() {
  if (AcceptWord("NOT")) {
    if (++depth_ > kMaxDepth) ClauseFail();
    auto e = Make(ExprKind::Unary, "NOT");
    e->args.push_back(NotExpr());
    --depth_;
    return e;
  }
  return Comparison();
}

// Each round wraps what has been read so far, so the operators group from the left: "a = b = c" is
// (a = b) = c. Operands come from Concat, which leaves AND, OR and the comparison operators alone.
ExprPtr Parser::Comparison() {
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
    // NOT is consumed only when LIKE, IN or BETWEEN follows; otherwise it stays in place for the
    // caller.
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
      // Reading the bounds with Concat leaves the AND between them unread. "x BETWEEN 1 AND 5 AND
      // y" yields the arguments x, 1 and 5, and the second AND goes back to And().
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
        // Holds the first place for the tested value, which is moved in after the list: "x IN (1,
        // 2)" ends as x, 1, 2.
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

// Looser than + and -, so "a & b + c" is a & (b + c).
ExprPtr Parser::Concat() {
  ExprPtr e = Additive();
  while (AcceptOp("&")) e = Bin("&", std::move(e), Additive());
  return e;
}

ExprPtr Parser::Additive() {
  ExprPtr e = ModExpr();
  while (AtOp("+") || AtOp("-")) {
    std::string op = t_[p_++].text;
    e = Bin(op, std::move(e), ModExpr());
  }
  return e;
}

// Tighter than + and -, looser than "\": 10 MOD 4 * 2 is 10 MOD 8, which is 2.
ExprPtr Parser::ModExpr() {
  ExprPtr e = IntDiv();
  while (AcceptWord("MOD")) e = Bin("MOD", std::move(e), IntDiv());
  return e;
}

ExprPtr Parser::IntDiv() {
  ExprPtr e = Multiplicative();
  while (AcceptOp("\\")) e = Bin("\\", std::move(e), Multiplicative());
  return e;
}

ExprPtr Parser::Multiplicative() {
  ExprPtr e = Unary();
  while (AtOp("*") || AtOp("/")) {
    std::string op = t_[p_++].text;
    e = Bin(op, std::move(e), Unary());
  }
  return e;
}

// The sign covers a whole power, so -2 ^ 2 is -(2 ^ 2), or -4, yet it binds tighter than * and /.
ExprPtr Parser::Unary() {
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

// Groups from the left: 2 ^ 3 ^ 2 is 8 ^ 2, or 64.
ExprPtr Parser::Power() {
  ExprPtr e = Primary();
  while (AcceptOp("^")) {
    ExprPtr r;
    // An exponent may carry one sign, applied to a single primary: 2 ^ -1 ^ 2 is (2 ^ -1) ^ 2. A
    // second sign fails in PrimaryInner.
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

ExprPtr Parser::Primary() {
  // Parentheses, call arguments and subexpressions all nest through here, so this count bounds the
  // recursion for them.
  if (++depth_ > kMaxDepth) ClauseFail();
  ExprPtr e = PrimaryInner();
  --depth_;
  return e;
}

ExprPtr Parser::PrimaryInner() {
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
      // The order is fixed as month first, so #2/3/2020# means 3 February. A bad date calls Fail
      // directly and keeps its own message, bypassing the handler in ClauseExpr.
      std::optional<vb::Date> d = vb::ParseDate(t.text, vb::DateOrder::MonthFirst);
      if (!d)
        Fail(kErrSyntaxInQueryExpr, "Syntax error in date in query expression '#" + t.text + "#'.");
      auto e = Make(ExprKind::Date);
      e->value = d->serial;
      ++p_;
      return e;
    }
    case Tok::Param: {
      auto e = Make(ExprKind::Param);
      // Numbers the parameters from 1 in the order they are read.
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
        // Grouping parentheses leave no node; only the shape of the tree records them.
        ExprPtr e = Expression();
        ExpectOp(")");
        return e;
      }
      // Reached only where an operand is due, as in Count(*); a multiplying "*" is taken by
      // Multiplicative.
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
        // True is -1, as in Visual Basic.
        e->value = EqualsNoCase(t.text, "TRUE") ? -1 : 0;
        ++p_;
        return e;
      }
      if (EqualsNoCase(t.text, "EXISTS") && AtOp("(", 1) && AtWord("SELECT", 2)) {
        // Skips EXISTS and "(" but stops on SELECT, where the other callers of ParseQuery here
        // also leave the cursor.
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
      // The words handled above must be tested before this line, which refuses any other reserved
      // word as an operand.
      if (IsReserved(t.text)) ClauseFail();
      if (AtOp("(", 1)) return Call();
      return ColumnRef();
    case Tok::Name:
      return ColumnRef();
    default:
      ClauseFail();
  }
}

// Expects the cursor on the name with "(" right after it, which the callers have checked. pos and
// end mark the call's stretch of source, from the name through the closing parenthesis.
ExprPtr Parser::Call() {
  auto e = Make(ExprKind::Call, t_[p_].text);
  e->pos = t_[p_].pos;
  p_ += 2;
  if (!AcceptOp(")")) {
    do {
      e->args.push_back(Expression());
    } while (AcceptOp(","));
    ExpectOp(")");
  }
  // With or without arguments, the token just passed is the ")".
  e->end = t_[p_ - 1].end;
  return e;
}

// name, qualifier.name, qualifier.*, qualifier!name
ExprPtr Parser::ColumnRef() {
  std::string first = t_[p_++].text;
  if (AtOp(".") || AtOp("!")) {
    ++p_;
    if (AcceptOp("*")) {
      auto e = Make(ExprKind::Star);
      e->qualifier = std::move(first);
      return e;
    }
    // After a qualifier even a reserved word is a column name, so t.Order needs no brackets.
    if (Cur().kind != Tok::Name && Cur().kind != Tok::Word) ClauseFail();
    auto e = Make(ExprKind::Column, t_[p_++].text);
    e->qualifier = std::move(first);
    // One qualifier at most: a.b.c is refused.
    if (AtOp(".")) ClauseFail();
    return e;
  }
  // A bare Now, Date or Time is the function; bracketed it is a column.
  if (t_[p_ - 1].kind == Tok::Word &&
      (EqualsNoCase(first, "NOW") || EqualsNoCase(first, "DATE") || EqualsNoCase(first, "TIME")))
    return Make(ExprKind::Call, first);
  return Make(ExprKind::Column, std::move(first));
}

}  // namespace jet::sql::parser
