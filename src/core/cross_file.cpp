/*
 * Turns a data file's name into the SQL suffix that reaches its tables from another open database,
 * or into nothing when that database is the file itself.
 */
#include "core/cross_file.h"

#include "core/program.h"
#include "jet/database.h"
#include "jet/path.h"

namespace core {

std::string InClause(std::string_view path) {
  std::string out = " IN '";
  for (char c : path) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string InDataFile(const Program& p, const jet::Database& db, std::string_view file) {
  const std::string path = JoinPath(p.DataFolder, file);
  const auto found = jet::FindPath(path);
  if (found && *found == db.Name()) return {};
  // A file that is not found still gets a clause, built from the joined path.
  return InClause(found ? *found : path);
}

}  // namespace core
