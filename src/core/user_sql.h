// The SQL that users type: custom reports, the dashboard's indicator
// filters and the history viewer's query clauses. It runs on read-only
// connections, which refuse every change and stop a statement at the time
// limit (jet::QueryLimits), and within a budget of what its rows may bring
// into memory, checked by the database layer as it reads them. Both stops
// come with a sentence of their own, which every path shows in place of
// its "there is a problem with your SQL"; so does a statement whose sort
// or grouping found no room left in the temporary folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "jet/database.h"

namespace core {

class Program;

// The budget of one result, p.Get<core::UserSqlBudget>() (a test lowers
// it): a million rows, which a grid still shows and a workbook still holds,
// and 128 MB of memory, the cells counted with their texts. That takes the
// open orders of a large site whole (50,000 rows of 57 fields, about 75 MB)
// and stops a report of its whole history (about 830 MB) at once.
struct UserSqlBudget {
  jet::ReadBudget read{.rows = 1000000, .bytes = std::size_t{128} << 20};
};

// A file of the data folder, read-only, its recordsets within the budget.
jet::Database OpenUserSql(Program& p, std::string_view fileName);

// The stop's sentence when the error just recorded in p.Err is a user
// statement stopped at a limit (jet::IsStopped) or by a full temporary
// folder, else "".
std::string StopSentence(const Program& p);

// The folder the database engine keeps a statement's temporary files in
// (its sorts and groupings that outgrow memory): the first folder that
// can take files of $SQLITE_TMPDIR, $TMPDIR, /var/tmp, /usr/tmp, /tmp and
// the current folder, as the engine looks on this platform.
std::string StatementTemporaryFolder();

}  // namespace core
