/*
 * Opens data files for typed SQL and, after a failure, words the error still held in p.Err, so
 * StopSentence must run before anything overwrites that error.
 */
#include "core/user_sql.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/program.h"
#include "jet/error.h"

namespace core {

jet::Database OpenUserSql(Program& p, std::string_view fileName) {
  jet::Database db(JoinPath(p.DataFolder, fileName), p.DbPassword(), jet::OpenMode::ReadOnly);
  db.SetReadBudget(p.Get<UserSqlBudget>().read);
  return db;
}

std::string StopSentence(const Program& p) {
  // A limit stop already carries its sentence as the description, so it passes through unchanged.
  if (jet::IsStopped(p.Err.Number)) return p.Err.Description;
  // A read-only connection never grows its file: a full disk is the
  // temporary folder's.
  if (p.Err.Number == jet::kErrGeneric &&
      p.Err.Description.find("database or disk is full") != std::string::npos) {
    return "There is no room left in the temporary folder " + StatementTemporaryFolder() +
           ", where the rows are sorted and grouped. Free some space there, or narrow the "
           "query, and try again.";
  }
  return {};
}

std::string StatementTemporaryFolder() {
  const char* const candidates[] = {std::getenv("SQLITE_TMPDIR"), std::getenv("TMPDIR"),
                                    "/var/tmp", "/usr/tmp", "/tmp", "."};
  for (const char* folder : candidates) {
    struct stat st {};
    // An unset variable gives null and an empty one "", and both are passed over; creating a file
    // in a folder takes write and search permission together.
    if (folder && *folder && ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode) &&
        ::access(folder, W_OK | X_OK) == 0) {
      return folder;
    }
  }
  // Reached when even "." failed the test, so the message still names a folder.
  return ".";
}

}  // namespace core
