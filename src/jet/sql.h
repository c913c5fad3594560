// Translation of Jet SQL into SQLite SQL, and the Jet functions that the
// translated SQL calls.
//
// The translator parses Jet SQL into a syntax tree and writes SQLite SQL that
// gives Jet's results: texts compare without letter case, `&` joins as text,
// `#date#` literals and dates are serial days, Jet functions call functions
// registered by RegisterFunctions. The database layer (database.h) attaches
// the other files a statement names and binds parameters.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace jet {

enum class StatementKind {
  Select,
  SelectInto,  // SELECT ... INTO <new table>
  Insert,
  Update,
  Delete,
  CreateTable,
  AlterTable,
  DropTable,
  CreateIndex,
  DropIndex,
};

// A file that a statement reaches through "[;database=<path>;PWD=...].Table"
// or "IN '<path>'". The translated SQL refers to its tables as
// "<schema>"."<table>"; the caller attaches `path` under `schema` first.
struct AttachedFile {
  std::string path;      // as written in the SQL (may use "\"; matched without case by the caller)
  std::string password;  // never logged
  std::string schema;    // the attach name used in the SQL, e.g. "x1"
};

// A column of CREATE TABLE / ALTER TABLE ... ADD COLUMN, in Jet terms.
struct ColumnDef {
  std::string name;
  std::string jetType;          // "TEXT", "MEMO", "BYTE", "INTEGER", "LONG", "SINGLE", "DOUBLE",
                                // "CURRENCY", "DATETIME", "YESNO", "COUNTER"
  int size = 0;                 // TEXT size; 0 otherwise
  bool notNull = false;         // Jet's Required
  bool allowZeroLength = true;  // Jet's AllowZeroLength (TEXT and MEMO)
  bool primaryKey = false;
};

struct Translation {
  StatementKind kind = StatementKind::Select;
  std::string sql;  // SQLite SQL, one statement
  std::vector<AttachedFile> attachments;
  // Names left unresolved (Jet treats them as parameters), in order of first
  // appearance. The SQL refers to them as ?1, ?2...; the caller binds
  // them or reports "Too few parameters. Expected <n>.".
  // The translator knows no schema, so it leaves this empty: every name
  // reaches SQLite as a column name, and the caller reports SQLite's
  // "no such column: <name>" as "Too few parameters. Expected 1.".
  std::vector<std::string> parameters;
  // Count of positional `?` placeholders the caller passed values for.
  int positionalParameters = 0;
  // For a SELECT that reads exactly one table with no join, grouping,
  // DISTINCT or UNION: that table (so a recordset on it can be updated).
  std::string singleTable;
  // For SELECT ... INTO, CREATE, ALTER, DROP: the table the statement makes
  // or changes, and for CREATE/ALTER the columns in Jet terms (for ALTER
  // TABLE ... DROP COLUMN, the dropped column, with an empty jetType). Also
  // set for INSERT, UPDATE and DELETE: the table written to.
  std::string targetTable;
  std::vector<ColumnDef> columns;
  // Result columns (by name) of a SELECT whose values the statement computes
  // as dates (CDate, DateAdd, Now, #date#...). SQLite returns them as REAL
  // serial days; the caller gives them the Date type. A column read from a
  // table takes its type from its declared type instead.
  std::vector<std::string> dateColumns;
  // UPDATE over joined tables whose SET columns name no table: Jet writes
  // the table of the join that has those columns. `sql` writes the first
  // table; `updateChoices` holds the statement that writes each table, in
  // the join's order, and the caller runs the first whose table has every
  // one of `setColumns`.
  struct UpdateChoice {
    std::string schema;  // attach name, "" for the main file
    std::string table;
    std::string sql;
  };
  std::vector<UpdateChoice> updateChoices;
  std::vector<std::string> setColumns;
};

// Translates one Jet statement. Translations are cached by SQL text, so the
// same text is parsed once per process. Throws jet::Error with DAO's number
// and description for what Jet would refuse.
std::shared_ptr<const Translation> Translate(std::string_view jetSql);

// What a statement reads, for SQL that users type into a window: its kind,
// whether SELECTs are joined by UNION anywhere in it (subqueries included),
// whether it reaches a table of another file, and every table or saved
// query it names, in order of first appearance.
struct StatementReads {
  StatementKind kind = StatementKind::Select;
  bool hasUnion = false;
  bool otherFiles = false;
  std::vector<std::string> tables;
};
// Parses one statement as Translate does (and throws as it does).
StatementReads DescribeReads(std::string_view jetSql);

// Registers on a connection the Jet functions, aggregates, LIKE with Jet
// patterns and the case-ignoring text collation that translated SQL uses,
// and turns off SQLite's reading of an unknown "name" as a text.
// The built-in NOCASE collation is replaced by one that also ignores the case
// of non-ASCII letters (Latin, Greek, Cyrillic), and like() by Jet's Like, so
// every connection of the program must call this before it touches a table.
void RegisterFunctions(sqlite3* db);

// A runtime error inside a Jet function (a type mismatch in CDate, a
// division by zero...) fails the SQLite statement with an error text of the
// form "[DAO <number>] <description>". This reads the number and description
// back; nullopt for other SQLite error texts.
struct FunctionError {
  long number = 0;
  std::string description;
};
std::optional<FunctionError> FunctionErrorFromMessage(std::string_view sqliteMessage);

// The SQLite name of a Jet index: Jet's index names are per table, SQLite's
// per file, so the table name is part of it.
std::string SqliteIndexName(std::string_view table, std::string_view index);

// Dates the program keeps as "MM/DD/YYYY" texts (WOC's closing and
// OpenWO's due dates) sort as texts by month first, so a range of them
// would read the whole table. Their files index instead a sortable key of
// the text: "YYYYMMDD" for a text of exactly that zero-padded form with a
// month of 01 to 12, and '' for anything else (empty, padded, another
// form), which StoredDate reads as that very day or as no date. The key is
// made of SQLite's own functions only, so that plain SQLite connections
// can still write the table. Translate adds to a StoredDate range on a
// keyed column of its table the rows whose key is in the range or is '',
// which the index finds; the range on StoredDate stays, so the rows taken
// are those taken without the key.
bool IsStoredDateKeyColumn(std::string_view table, std::string_view column);
// The key's expression of the column as written in SQL ("\"CloseDate\"").
std::string StoredDateKeySql(std::string_view columnSql);

// SQLite column declaration for a Jet column, so that CREATE TABLE through
// SQL and through the TableDefs API write the same schema; and the reverse,
// reading a column's declared type back into Jet terms. The size and
// zero-length rules are CHECK constraints named "jet_size_<column>" and
// "jet_zls_<column>", so that a failure can be reported as DAO reports it.
//
// SqliteColumnDecl gives the whole column definition, name included, e.g.
// "\"WONum\" VARCHAR(16) COLLATE NOCASE CONSTRAINT \"jet_size_WONum\" CHECK (...)".
// It writes no PRIMARY KEY, except for COUNTER, which becomes SQLite's
// autonumber "INTEGER PRIMARY KEY AUTOINCREMENT" (so a table has at most one
// COUNTER, and its other key columns go in a UNIQUE constraint). Declared
// types: TEXT(n) "VARCHAR(n)", MEMO "LONGTEXT", BYTE "TINYINT", INTEGER
// "SMALLINT", LONG "INT", COUNTER "INTEGER", SINGLE "FLOAT4", DOUBLE "DOUBLE",
// CURRENCY "CURRENCY", DATETIME "DATETIME REAL", YESNO "YESNO" (-1/0, a Null
// stored as 0). Reading back, a plain "INTEGER" is taken as COUNTER (the
// caller may see from the table's key that it is a LONG), "TEXT" as TEXT(255),
// no type at all as MEMO, "REAL", "NUM" and unknown types as DOUBLE.
std::string SqliteColumnDecl(const ColumnDef& column);
ColumnDef JetColumnFromDecl(std::string_view name, std::string_view declaredType);

}  // namespace jet
