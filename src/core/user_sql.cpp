#include "core/user_sql.h"

#include "core/program.h"

namespace core {

jet::Database OpenUserSql(Program& p, std::string_view fileName) {
  jet::Database db(JoinPath(p.DataFolder, fileName), p.DbPassword(), jet::OpenMode::ReadOnly);
  db.SetReadBudget(p.Get<UserSqlBudget>().read);
  return db;
}

std::string StopSentence(const Program& p) {
  return jet::IsStopped(p.Err.Number) ? p.Err.Description : std::string();
}

}  // namespace core
