// Statements on one database file that reach the tables of another: the
// history moves run on a QTASKS connection with QWOC attached, so that one
// transaction covers both files.
#pragma once

#include <string>
#include <string_view>

namespace jet {
class Database;
}

namespace core {

class Program;

// " IN '<path>'", the path quoted as a text literal of the SQL (an
// apostrophe doubled), to follow a table name.
std::string InClause(std::string_view path);

// The IN clause through which statements on `db` reach `file` of the data
// folder (QTASKS.MDB, QWOC.MDB); "" when `db` is that file.
std::string InDataFile(const Program& p, const jet::Database& db, std::string_view file);

}  // namespace core
