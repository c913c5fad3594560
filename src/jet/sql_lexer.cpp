// The Jet SQL tokenizer: words, bracketed names and connect strings, texts
// in either quote, numbers, #dates#, parameters and operators, with the
// errors Jet gives for what it cannot read.
#include "jet/sql_lexer.h"

#include <cctype>
#include <cstring>

#include "jet/error.h"
#include "jet/names.h"
#include "jet/sql_parser.h"

namespace jet::sql {
namespace {

// Splits a statement into tokens in one pass from left to right. Run skips white space, chooses
// the token kind from the next character and leaves i_ just past the token; LexNumber and
// LexString do the same for their kinds. Each token records its byte range, quotes and brackets
// included, while its text holds only the content. Input that cannot be read goes to Fail, which
// masks passwords before throwing, because the messages quote the statement. IsReserved serves
// users of the tokens, as the lexer itself gives reserved words no special kind.
bool IsWordStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c >= 0x80;
}
// `$` may not start a word but may continue one, so `Left$` stays a single token. Bytes from 0x80
// up count as letters, which keeps UTF-8 names whole.
bool IsWordChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  std::vector<Token> Run() {
    // A NUL would end the statement early once it is handed on as C text.
    if (size_t nul = s_.find('\0'); nul != std::string_view::npos)
      Fail(kErrSyntaxInQueryExpr,
           "Syntax error in query expression '" + std::string(s_.substr(0, nul)) + "'.");
    std::vector<Token> out;
    while (true) {
      while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
      Token t;
      t.pos = i_;
      // The End token is always pushed, even for empty text, so a reader can stop at it instead of
      // checking the list's length.
      if (i_ >= s_.size()) {
        t.end = i_;
        out.push_back(std::move(t));
        return out;
      }
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (IsWordStart(c)) {
        size_t b = i_;
        while (i_ < s_.size() && IsWordChar(static_cast<unsigned char>(s_[i_]))) ++i_;
        t.kind = Tok::Word;
        t.text = std::string(s_.substr(b, i_ - b));
      } else if (std::isdigit(c) || (c == '.' && i_ + 1 < s_.size() &&
                                     std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
        LexNumber(t);
      } else if (c == '\'' || c == '"') {
        LexString(t, static_cast<char>(c));
      } else if (c == '[') {
        size_t close = s_.find(']', i_ + 1);
        if (close == std::string_view::npos)
          Fail(3126, "Invalid bracketing of name '" + std::string(s_.substr(i_)) + "'.");
        t.text = std::string(s_.substr(i_ + 1, close - i_ - 1));
        // A leading `;` tells a connect string such as [;database=x] from a bracketed name. Empty
        // brackets give a Name with empty text.
        t.kind = !t.text.empty() && t.text[0] == ';' ? Tok::Connect : Tok::Name;
        i_ = close + 1;
      } else if (c == '#') {
        size_t close = s_.find('#', i_ + 1);
        if (close == std::string_view::npos)
          Fail(kErrSyntaxInQueryExpr,
               "Syntax error in date in query expression '" + std::string(s_.substr(i_)) + "'.");
        t.kind = Tok::Date;
        t.text = std::string(s_.substr(i_ + 1, close - i_ - 1));
        i_ = close + 1;
      } else if (c == '?') {
        t.kind = Tok::Param;
        ++i_;
      } else {
        t.kind = Tok::Op;
        std::string_view two = s_.substr(i_, 2);
        if (two == "<>" || two == "<=" || two == ">=" || two == "><" || two == "=<" ||
            two == "=>") {
          // The reversed spellings are normalized, so later code sees only `<>`, `<=` and `>=`.
          t.text = two == "><" ? "<>" : two == "=<" ? "<=" : two == "=>" ? ">=" : std::string(two);
          i_ += 2;
        } else if (std::strchr("=<>+-*/\\^&(),.;!", c) != nullptr) {
          // strchr would also match the terminating zero of its list; the NUL check at the start
          // of Run keeps that case out.
          t.text = std::string(1, static_cast<char>(c));
          ++i_;
        } else {
          Fail(kErrSyntaxInQueryExpr,
               "Syntax error in query expression '" + std::string(s_.substr(i_)) + "'.");
        }
      }
      t.end = i_;
      out.push_back(std::move(t));
    }
  }

 private:
  void LexNumber(Token& t) {
    size_t b = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // The exponent is taken only if a digit follows: `1e-5` is one number, while `12eggs` gives
    // the number 12 and the word eggs.
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      size_t j = i_ + 1;
      if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
      if (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) {
        i_ = j;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      }
    }
    t.kind = Tok::Number;
    t.text = std::string(s_.substr(b, i_ - b));
    // `.5` becomes 0.5 and `5.` becomes 5; the token's pos and end still cover the original
    // spelling.
    if (t.text[0] == '.') t.text.insert(0, "0");
    if (t.text.back() == '.') t.text.pop_back();
  }

  void LexString(Token& t, char quote) {
    size_t b = i_;
    ++i_;
    std::string v;
    while (true) {
      if (i_ >= s_.size())
        Fail(kErrSyntaxInQueryExpr,
             "Syntax error in string in query expression '" + std::string(s_.substr(b)) + "'.");
      char ch = s_[i_++];
      if (ch == quote) {
        // A doubled quote stands for one: 'it''s' gives it's. The other kind of quote needs no
        // doubling.
        if (i_ < s_.size() && s_[i_] == quote) {
          v.push_back(quote);
          ++i_;
          continue;
        }
        break;
      }
      v.push_back(ch);
    }
    t.kind = Tok::String;
    t.text = std::move(v);
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

// Ignores case. It sees only the word's text, so the caller must first make sure that the token is
// not a bracketed Name.
bool IsReserved(std::string_view w) {
  static const char* const kWords[] = {
      "SELECT",  "FROM", "WHERE",  "GROUP",    "ORDER",       "HAVING", "UNION", "INTO",
      "ON",      "JOIN", "INNER",  "LEFT",     "RIGHT",       "OUTER",  "AS",    "AND",
      "OR",      "XOR",  "EQV",    "IMP",      "NOT",         "IS",     "IN",    "LIKE",
      "BETWEEN", "SET",  "VALUES", "DISTINCT", "DISTINCTROW", "TOP",    "BY",    "MOD",
      "PERCENT", "NULL", "EXISTS", "ALL",      "TRANSFORM",   "PIVOT"};
  for (const char* k : kWords)
    if (EqualsNoCase(w, k)) return true;
  return false;
}

[[noreturn]] void Fail(long number, const std::string& description) {
  throw Error(number, RedactPasswords(description));
}

std::vector<Token> Tokenize(std::string_view text) {
  return Lexer(text).Run();
}

}  // namespace jet::sql
