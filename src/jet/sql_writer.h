// The SQLite writer: syntax tree to SQLite SQL. Internal to the translator.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace jet {
struct Translation;
}

namespace jet::sql {

struct Statement;

// Fills `out` (kind, sql and the other fields) from a parsed statement.
// Throws jet::Error for what Jet refuses only once names are known
// (an undefined function, a wrong argument count).
void WriteStatement(Statement& st, Translation& out);

// Translate() without the cache (benchmarks, fuzzing).
std::shared_ptr<const Translation> TranslateUncached(std::string_view jetSql);

// DDL statements (CREATE, ALTER, DROP), written by sql_ddl.cpp.
std::string WriteDdl(Statement& st);

// 'text' with embedded quotes doubled.
std::string QuoteText(std::string_view text);

}  // namespace jet::sql
