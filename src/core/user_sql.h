// The SQL that users type: custom reports, the dashboard's indicator
// filters and the history viewer's query clauses. It runs on read-only
// connections, which refuse every change and stop a statement at the time
// limit (jet::QueryLimits), and within a budget of what its rows may bring
// into memory, checked by the database layer as it reads them. Both stops
// come with a sentence of their own, which every path shows in place of
// its "there is a problem with your SQL".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "jet/database.h"

namespace core {

class Program;

// The budget of one result: as many rows as a grid still shows, and 64 MB.
// p.Get<core::UserSqlBudget>(); a test lowers it.
struct UserSqlBudget {
  jet::ReadBudget read{.rows = 250000, .bytes = std::size_t{64} << 20};
};

// A file of the data folder, read-only, its recordsets within the budget.
jet::Database OpenUserSql(Program& p, std::string_view fileName);

// The stop's sentence when the error just recorded in p.Err is a user
// statement stopped at a limit (jet::IsStopped), else "".
std::string StopSentence(const Program& p);

}  // namespace core
