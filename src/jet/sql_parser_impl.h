// The parser's class, shared by the files that define its parts:
// sql_parser.cpp (statements, queries, data statements),
// sql_parser_expr.cpp (expressions) and sql_parser_ddl.cpp (definitions).
// Nothing outside the parser includes it.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jet/error.h"
#include "jet/sql_ast.h"
#include "jet/sql_lexer.h"

namespace jet::sql::parser {

// Keeps the state that all parts of the parser work on: the tokens with the cursor p_, the
// statement st_ being filled, and clause_ and inExpr_, which decide how a syntax error is
// reported. The At helpers only look, the Accept helpers step over a match, and the Expect helpers
// fail without one. Expressions descend from Expression through one method per precedence level to
// Primary. A failure inside an expression unwinds as ExprError to ClauseExpr, while one outside it
// becomes the error for clause_.
inline constexpr char kMsgInvalidStatement[] =
    "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.";
inline constexpr char kMsgSelectSyntax[] =
    "The SELECT statement includes a reserved word or an argument name that is misspelled or "
    "missing, or the punctuation is incorrect.";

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

// A recursive-descent parser over one statement's tokens.
class Parser {
 public:
  // src_ is only a view, so the text must outlive the parser, and the token positions must refer
  // to that same text. toks must not be empty, because Peek takes size() - 1.
  Parser(std::string_view text, std::vector<Token> toks) : src_(text), t_(std::move(toks)) {}

  std::unique_ptr<Statement> Run();

 private:
  // --- token helpers ---
  const Token& Cur() const { return t_[p_]; }
  // Stops at the last token instead of running past it: with 5 tokens and p_ at 4, Peek(2) gives
  // token 4. Lookahead near the end therefore needs no check of its own.
  const Token& Peek(size_t k = 1) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
  // Matches bare words in any case, never a bracketed name, so brackets let a name be spelled like
  // a keyword.
  bool AtWord(const char* w, size_t k = 0) const {
    const Token& t = Peek(k);
    return t.kind == Tok::Word && EqualsNoCase(t.text, w);
  }
  bool AtOp(const char* op, size_t k = 0) const {
    const Token& t = Peek(k);
    return t.kind == Tok::Op && t.text == op;
  }
  // Leaves the cursor alone when the word does not match, so alternatives can be tried one after
  // another.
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
    // The exception carries no text, because ClauseExpr knows where the expression began and
    // builds the message.
    if (inExpr_) throw ExprError{};
    // Each case ends in Fail, which does not return, so none runs on into the next.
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
      // Takes the general message below the switch.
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
  // Returns the text and steps past it; a reserved word is accepted only in brackets.
  std::string TakeName() {
    if (!AtName()) ClauseFail();
    return t_[p_++].text;
  }

  // --- expressions ---

  ExprPtr ClauseExpr();
  static bool IsFollowWord(std::string_view w);
  std::string ClauseText(size_t start) const;
  ExprPtr Make(ExprKind k, std::string text = {});
  ExprPtr Bin(std::string op, ExprPtr a, ExprPtr b);

  ExprPtr Expression() { return Imp(); }

  // Takes the next tighter level as a member pointer and groups from the left: "a OR b OR c" is (a
  // OR b) OR c. The node gets the word as passed here, in upper case however the SQL spells it.
  template <class Next>
  ExprPtr LeftAssoc(const char* word, Next next) {
    ExprPtr e = (this->*next)();
    while (AcceptWord(word)) e = Bin(word, std::move(e), (this->*next)());
    return e;
  }
  // From here to And each level binds tighter than the one before, so "a OR b AND c" is a OR (b
  // AND c).
  ExprPtr Imp() { return LeftAssoc("IMP", &Parser::Eqv); }
  ExprPtr Eqv() { return LeftAssoc("EQV", &Parser::Xor); }
  ExprPtr Xor() { return LeftAssoc("XOR", &Parser::Or); }
  ExprPtr Or() { return LeftAssoc("OR", &Parser::And); }
  ExprPtr And() { return LeftAssoc("AND", &Parser::NotExpr); }

  ExprPtr NotExpr();
  ExprPtr Comparison();
  ExprPtr Concat();
  ExprPtr Additive();
  ExprPtr ModExpr();
  ExprPtr IntDiv();
  ExprPtr Multiplicative();
  ExprPtr Unary();
  ExprPtr Power();
  ExprPtr Primary();
  ExprPtr PrimaryInner();
  ExprPtr Call();
  ExprPtr ColumnRef();

  // --- queries ---

  std::unique_ptr<Query> ParseQuery();
  std::unique_ptr<Select> ParseSelect(bool mayHaveInto);
  std::string ParseInClause();
  static void ReadConnect(std::string_view connect, std::string& path, std::string& password);
  std::string ConnectPrefix();
  std::string Attach(const std::string& path, const std::string& password);
  void ParseFrom(std::vector<std::unique_ptr<TableRef>>& from);
  static void ApplySchema(TableRef& t, const std::string& schema);
  std::unique_ptr<TableRef> TableExpr(std::string& inSchema);
  std::unique_ptr<TableRef> TablePrimary(std::string& inSchema);

  // --- data statements ---

  void ParseInsert();
  std::string TakeColumnName();
  void ParseTargetTable();
  void ParseUpdate();
  void ParseDelete();

  // --- definitions ---

  void ParseCreate();
  ColumnDef* FindColumn(std::string_view name);
  std::vector<std::string> NameList();
  void ParseTableConstraint();
  void ParseType(ColumnDef& d);
  void ParseColumnDef();
  void ParseAlter();
  void ParseDrop();
  // Bounds the recursion, so deeply nested input ends in a syntax error and not a stack overflow.
  // NotExpr, Unary and Primary all count against it.
  static constexpr int kMaxDepth = 200;
  std::string_view src_;
  std::vector<Token> t_;
  size_t p_ = 0;
  // Must exist before a definition method runs, since those write through it unchecked.
  std::unique_ptr<Statement> st_;
  Clause clause_ = Clause::Select;
  // Set while ClauseExpr is at work; it switches ClauseFail from a finished error to ExprError.
  bool inExpr_ = false;
  // Current nesting, raised on the way into a level and lowered on the way out.
  int depth_ = 0;
  // The last number given to a parameter.
  int positional_ = 0;
};

}  // namespace jet::sql::parser
