// The Jet SQL tokenizer: a statement's text as a list of tokens. Internal to
// the translator; the parser (sql_parser.cpp) reads the tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jet::sql {

enum class Tok { End, Word, Name, Connect, String, Number, Date, Param, Op };

struct Token {
  Tok kind = Tok::End;
  std::string
      text;  // Word/Name/Connect/String/Date: the content; Number: as written; Op: the operator
  size_t pos = 0;  // byte range in the statement
  size_t end = 0;
};

// Words that end an expression or a name list; bracketed they are names.
bool IsReserved(std::string_view w);

// The tokens of one statement, the last of kind End. Throws jet::Error with
// DAO's number and description for a NUL, an unclosed bracket, date or
// string, and a character Jet does not know.
std::vector<Token> Tokenize(std::string_view text);

// Throws jet::Error with the description's passwords masked.
[[noreturn]] void Fail(long number, const std::string& description);

}  // namespace jet::sql
