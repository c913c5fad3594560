// SQLite's errors read as the DAO errors that Jet would have raised for the
// same failure, and the wording of the errors the layer raises itself in
// more than one place.
#include <sqlite3.h>

#include <cctype>
#include <optional>
#include <vector>

#include "jet/connection.h"
#include "jet/sql.h"

namespace jet::detail {
namespace {

// substr clamps to the length of `s`, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// "main.Table", "x1.Table" or "\"Table\"" as SQLite names it: the table alone.
std::string WithoutSchema(std::string_view name) {
  // A quoted name loses its outer quotes, and each doubled quote inside becomes one: "a""b" gives
  // a"b. It returns here, so a dot inside the quotes is never taken for a schema separator.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    std::string out;
    for (size_t i = 1; i + 1 < name.size(); ++i) {
      out += name[i];
      if (name[i] == '"' && name[i + 1] == '"') ++i;
    }
    return out;
  }
  for (std::string_view schema : {"main.", "temp."}) {
    if (StartsWith(name, schema)) return std::string(name.substr(schema.size()));
  }
  // Without a dot after the x and digit, the name is a plain one such as x1 and is returned whole
  // below.
  if (name.size() > 2 && name[0] == 'x' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    size_t dot = name.find('.');
    if (dot != std::string_view::npos) return std::string(name.substr(dot + 1));
  }
  return std::string(name);
}

// A piece of the statement as the half-open range [begin, end) of offsets into its text, so that
// ReplaceName can copy whatever lies between matches exactly as written.
struct Token {
  size_t begin, end;
  bool ident;
  std::string name;  // unquoted, for identifiers
};

// Bytes from 0x80 up count as letters, which keeps a name with UTF-8 characters in one token. The
// unsigned parameter matters: isalpha is undefined for negative values.
bool IdentStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool IdentChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// Every pass moves `i` forward, and a quote that is never closed runs to the end of the text, so
// statements that SQLite rejected can be split as well.
std::vector<Token> Tokenize(std::string_view sql) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < sql.size()) {
    const unsigned char c = sql[i];
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    const size_t b = i;
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : static_cast<char>(c);
      std::string name;
      ++i;
      while (i < sql.size()) {
        if (sql[i] == close) {
          // A doubled closing quote stands for one quote character and doesn't end the token:
          // 'it''s' is one token named it's. Brackets have no such escape; the first ] closes
          // them.
          if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
            name += close;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        name += sql[i++];
      }
      // Text in single quotes is a literal, not an identifier, so a value that happens to spell a
      // column's name is never replaced.
      out.push_back({b, i, c != '\'', std::move(name)});
    } else if (IdentStart(c)) {
      while (i < sql.size() && IdentChar(static_cast<unsigned char>(sql[i]))) ++i;
      out.push_back({b, i, true, std::string(sql.substr(b, i - b))});
    } else {
      // Any other byte is a token of its own, digits included. The callers only look for names and
      // for the characters '.' and '('.
      ++i;
      out.push_back({b, i, false, {}});
    }
  }
  return out;
}

// An index past the last token answers false, so callers may look beyond the end without checking
// first.
bool IsPunct(const std::vector<Token>& t, size_t i, std::string_view sql, char ch) {
  return i < t.size() && !t[i].ident && t[i].end - t[i].begin == 1 && sql[t[i].begin] == ch;
}

// The statement with every reference to `name` ("Col", "Tbl.Col") as NULL;
// nullopt when the name was not found in it.
std::optional<std::string> ReplaceName(std::string_view sql, std::string_view name) {
  // "Tbl.Col" becomes the parts Tbl and Col, which must then appear in the statement as name, dot,
  // name.
  std::vector<std::string_view> parts;
  for (size_t s = 0;;) {
    size_t dot = name.find('.', s);
    parts.push_back(name.substr(s, dot == std::string_view::npos ? dot : dot - s));
    if (dot == std::string_view::npos) break;
    s = dot + 1;
  }
  auto toks = Tokenize(sql);
  std::string out;
  size_t copied = 0;
  bool any = false;
  for (size_t i = 0; i < toks.size(); ++i) {
    // A name after a dot belongs to the qualified name before it: looking for Col must leave T.Col
    // alone.
    if (i > 0 && IsPunct(toks, i - 1, sql, '.')) continue;
    size_t j = i;
    bool match = true;
    for (size_t p = 0; p < parts.size() && match; ++p) {
      if (p > 0) {
        if (!IsPunct(toks, j, sql, '.')) match = false;
        ++j;
      }
      if (match && (j >= toks.size() || !toks[j].ident || !EqualsNoCase(toks[j].name, parts[p])))
        match = false;
      ++j;
    }
    // Here `j` is one past the last matched token. A '(' there makes the name a function call, and
    // a '.' makes it the qualifier of a longer name; neither is the reference looked for.
    if (!match || IsPunct(toks, j, sql, '(') || IsPunct(toks, j, sql, '.')) continue;
    out.append(sql.substr(copied, toks[i].begin - copied));
    out += "NULL";
    copied = toks[j - 1].end;
    // The loop's own increment then continues with the first token after the replaced reference.
    i = j - 1;
    any = true;
  }
  if (!any) return std::nullopt;
  out.append(sql.substr(copied));
  return out;
}

// For "CHECK constraint failed: jet_zls_Memo" this gives "jet_zls_Memo"; a message without ": "
// gives an empty string.
std::string AfterColon(std::string_view msg) {
  size_t colon = msg.find(": ");
  return colon == std::string_view::npos ? std::string() : std::string(msg.substr(colon + 2));
}

// The table a statement writes, as the authorizer sees it while the
// statement is prepared again.
std::string WriteTargetOf(Connection& conn, std::string_view sql) {
  std::string target;
  sqlite3_stmt* stmt = nullptr;
  // The connection holds a pointer to a local variable, so it must be cleared again before this
  // function returns.
  conn.writeTarget = &target;
  {
    InternalScope in(conn);
    sqlite3_prepare_v2(conn.db(), sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  }
  conn.writeTarget = nullptr;
  // The statement is only prepared, never stepped, so nothing is written a second time. When
  // preparing failed, `stmt` is null and finalizing it does nothing.
  sqlite3_finalize(stmt);
  return target;
}

}  // namespace

// SQLite names only the first unknown column, so each one found is replaced by NULL and the text
// prepared again until it compiles or fails for another reason. With x and y unknown in "SELECT a
// FROM t WHERE a = x OR a = y OR a > x", two rounds give 2: all references to x go in one round.
int CountUnknownNames(Connection& conn, std::string_view sql) {
  std::string text(sql);
  int count = 0;
  // The limit ends the loop even if the replacements never lead to a statement that compiles.
  for (int round = 0; round < 64; ++round) {
    sqlite3_stmt* stmt = nullptr;
    int rc;
    {
      InternalScope in(conn);
      rc = sqlite3_prepare_v2(conn.db(), text.c_str(), -1, &stmt, nullptr);
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) break;
    // This points into SQLite's own error buffer, so it must be used before the next prepare. The
    // finalize above leaves it alone, because a failed prepare sets `stmt` to null.
    std::string_view msg = sqlite3_errmsg(conn.db());
    if (!StartsWith(msg, "no such column: ")) break;
    auto next = ReplaceName(text, msg.substr(16));
    // Counted before the check below, so a name that SQLite reports but ReplaceName can't find
    // still counts once.
    ++count;
    if (!next) break;
    text = std::move(*next);
  }
  // The caller already has an unknown name to report, so the answer is at least 1.
  return count < 1 ? 1 : count;
}

// The tests run from the most specific to the least: an error number carried in the text, then the
// result code, then the wording of the message. `conn` and `ctx.path` may be null.
Error MapError(Connection* conn, int rc, std::string_view message, const ErrorContext& ctx) {
  // Copied first: the text may be SQLite's error buffer, which the statements
  // prepared below overwrite.
  const std::string owned(message);
  const std::string_view msg = owned;
  const std::string path = ctx.path ? *ctx.path : std::string();
  if (auto fn = FunctionErrorFromMessage(msg)) return Error(fn->number, fn->description);
  // The file was replaced or deleted under the connection: the connection
  // can never write again, so it must not be kept for reuse.
  if (rc == SQLITE_READONLY_DBMOVED && conn) conn->moved = true;
  // The low byte is the primary code, so extended codes fall into their family:
  // SQLITE_BUSY_SNAPSHOT, 517, gives 5, SQLITE_BUSY. Tests for one extended code must use the
  // whole `rc`.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Error(kErrCouldNotLock, "Could not update; currently locked.");
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return ReadOnlyError();
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Error(3343, "Unrecognized database format '" + path + "'.");
    case SQLITE_CANTOPEN:
      return CantOpenError(path);
    case SQLITE_MISMATCH:
      return Error(kErrTypeConversion, "Data type mismatch in criteria expression.");
    case SQLITE_CONSTRAINT: {
      // The kinds of constraint differ only in the extended code, so `rc` must arrive unmasked; a
      // bare SQLITE_CONSTRAINT would end up as the duplicate value error below.
      if (rc == SQLITE_CONSTRAINT_CHECK) {
        std::string name = AfterColon(msg);
        // The name of the CHECK constraint tells which rule failed: a jet_size_ prefix means a
        // text too long, and jet_zls_ followed by the field's name means an empty text.
        if (StartsWith(name, "jet_size_")) return FieldTooSmallError();
        if (StartsWith(name, "jet_zls_")) {
          std::string field = name.substr(8);
          std::string table(ctx.writeTarget);
          // Preparing the statement again is the fallback for callers that gave no table; with
          // Orders found, the field Memo is reported as Orders.Memo.
          if (table.empty() && conn && !ctx.sql.empty()) table = WriteTargetOf(*conn, ctx.sql);
          if (!table.empty()) field = table + "." + field;
          return Error(kErrZeroLength, "Field '" + field + "' cannot be a zero-length string.");
        }
        return Error(3317, "One or more values are prohibited by the validation rule '" + name +
                               "' set for '" + std::string(ctx.writeTarget) +
                               "'. Enter a value that the expression for this field can accept.");
      }
      if (rc == SQLITE_CONSTRAINT_NOTNULL)
        return Error(kErrRequired, "The field '" + WithoutSchema(AfterColon(msg)) +
                                       "' cannot contain a Null value because the Required "
                                       "property for this field is set to True. Enter a value in "
                                       "this field.");
      return Error(kErrDuplicateValue,
                   "The changes you requested to the table were not successful because they would "
                   "create duplicate values in the index, primary key, or relationship. Change the "
                   "data in the field or fields that contain duplicate data, remove the index, or "
                   "redefine the index to permit duplicate entries and try again.");
    }
    default:
      break;
  }
  if (StartsWith(msg, "no such column: ")) {
    std::string name(msg.substr(16));
    // An unknown name in criteria is reported by name. Elsewhere it counts as a parameter without
    // a value, as in Jet, and the error gives the number of such names.
    if (conn && conn->criteria) return UnknownNameError(name);
    int n = (conn && !ctx.sql.empty()) ? CountUnknownNames(*conn, ctx.sql) : 1;
    return TooFewParametersError(n);
  }
  if (StartsWith(msg, "no such table: ") || StartsWith(msg, "no such view: "))
    return TableNotFoundError(WithoutSchema(AfterColon(msg)));
  if (StartsWith(msg, "table ") && msg.ends_with(" already exists")) {
    // 6 is the length of "table " and 15 that of " already exists"; what remains between them is
    // the name, perhaps quoted.
    std::string name(msg.substr(6, msg.size() - 6 - 15));
    return Error(kErrTableExists, "Table '" + WithoutSchema(name) + "' already exists.");
  }
  if ((StartsWith(msg, "view ") || StartsWith(msg, "index ")) && msg.ends_with(" already exists")) {
    size_t sp = msg.find(' ');
    // The same cut with a prefix of either length: "index Foo already exists" has 24 characters
    // and its space at 5, which leaves 24 - 5 - 1 - 15 = 3 for Foo.
    std::string name(msg.substr(sp + 1, msg.size() - sp - 1 - 15));
    return Error(3012, "Object '" + WithoutSchema(name) + "' already exists.");
  }
  if (StartsWith(msg, "duplicate column name: "))
    return Error(kErrFieldExists, "Cannot define field more than once.");
  if (StartsWith(msg, "no such function: "))
    return Error(kErrUndefinedFunction,
                 "Undefined function '" + AfterColon(msg) + "' in expression.");
  return Error(kErrGeneric, std::string(msg));
}

Error FileNotFoundError(std::string_view path) {
  return Error(kErrFileNotFound, "Could not find file '" + std::string(path) + "'.");
}

Error NotValidPathError(std::string_view path) {
  return Error(kErrNotValidPath, "'" + std::string(path) + "' isn't a valid path.");
}

Error CantOpenError(std::string_view path) {
  return Error(kErrCantOpen, "The Microsoft Jet database engine cannot open the file '" +
                                 std::string(path) +
                                 "'. It is already opened exclusively by another user, or you "
                                 "need permission to view its data.");
}

Error TableNotFoundError(std::string_view name) {
  return Error(kErrCantFindTable,
               "The Microsoft Jet database engine cannot find the input table or query '" +
                   std::string(name) +
                   "'. Make sure it exists and that its name is spelled correctly.");
}

Error UnknownNameError(std::string_view name) {
  return Error(3070, "The Microsoft Jet database engine does not recognize '" + std::string(name) +
                         "' as a valid field name or expression.");
}

Error TooFewParametersError(int expected) {
  return Error(kErrTooFewParameters,
               "Too few parameters. Expected " + std::to_string(expected) + ".");
}

// `source` names the DAO object that the error is reported from, so each caller can pass its own.
Error FieldTooSmallError(std::string source) {
  return Error(kErrFieldTooSmall,
               "The field is too small to accept the amount of data you attempted to add. Try "
               "inserting or pasting less data.",
               std::move(source));
}

Error ReadOnlyError(std::string source) {
  return Error(kErrReadOnly, "Cannot update. Database or object is read-only.", std::move(source));
}

Error ObjectInvalidError(std::string source) {
  return Error(3420, "Object invalid or no longer set.", std::move(source));
}

Error InvalidArgumentError(std::string source) {
  return Error(3001, "Invalid argument.", std::move(source));
}

Error InvalidOperationError() {
  return Error(kErrInvalidOperation, "Invalid operation.");
}

Error ItemNotFoundError(std::string source) {
  return Error(kErrItemNotFound, "Item not found in this collection.", std::move(source));
}

}  // namespace jet::detail

namespace jet {

// The SQL functions report a runtime error as "[DAO number] description".
std::optional<FunctionError> FunctionErrorFromMessage(std::string_view message) {
  constexpr std::string_view kPrefix = "[DAO ";
  // The marker may stand anywhere in the message; text in front of it is dropped.
  size_t at = message.find(kPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  size_t i = at + kPrefix.size();
  long number = 0;
  size_t digits = 0;
  // Nine digits at most keep the number within a 32-bit long. A tenth digit stops the loop and
  // then fails the test for ']' below.
  while (i < message.size() && message[i] >= '0' && message[i] <= '9' && digits < 9) {
    number = number * 10 + (message[i] - '0');
    ++i, ++digits;
  }
  // The length is tested first, so both characters read after it exist. "[DAO 3464] Bad type"
  // gives 3464 and "Bad type"; anything malformed counts as an ordinary message.
  if (digits == 0 || i + 1 >= message.size() || message[i] != ']' || message[i + 1] != ' ')
    return std::nullopt;
  return FunctionError{number, std::string(message.substr(i + 2))};
}

}  // namespace jet
