// Ranges of dates kept as "MM/DD/YYYY" texts: on a keyed column they search
// the index of the date's key, and take the very rows the same range takes
// on a column without a key, whatever the texts hold.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "dao_fixture.h"
#include "jet/sql.h"
#include "vb/datetime.h"

namespace jet::test {
namespace {

class JetStoredDateKey : public DaoTest {};

// The rows' numbers, in order.
std::vector<std::string> Numbers(Database& db, const std::string& sql, const Params& params) {
  std::vector<std::string> out;
  for (Recordset rs = db.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext())
    out.push_back(vb::CStr(rs.Value(0)));
  return out;
}

std::string PlanOf(const std::string& file, const std::string& jetSql) {
  CloseCached(file);
  sqlite3* raw = nullptr;
  sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  RegisterFunctions(raw);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(raw, ("EXPLAIN QUERY PLAN " + Translate(jetSql)->sql).c_str(), -1, &st,
                     nullptr);
  std::string plan;
  while (sqlite3_step(st) == SQLITE_ROW)
    plan += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string("; ");
  sqlite3_finalize(st);
  sqlite3_close(raw);
  return plan;
}

TEST_F(JetStoredDateKey, RangesSearchTheKeyAndTakeTheRowsTheyTookBefore) {
  // CloseDate is keyed; Copy holds the same texts and has no key.
  const std::string file = NewDb("QWOC.MDB");
  Database db(file);
  TableDef woc = db.CreateTableDef("WOC");
  for (const char* name : {"WONum", "CloseDate", "Copy", "RoutType"})
    woc.CreateField(name, dbText).AllowZeroLength = true;
  db.AppendTableDef(woc);
  db.CreateStoredDateIndex("WOC", "CloseDateKey", "CloseDate");
  db.Execute("CREATE INDEX RoutType ON WOC (RoutType)");
  const char* texts[] = {
      "03/04/2025", "03/05/2025",  "12/31/2024",       "01/01/2026",    "3/4/2025",  // not padded
      "13/03/2025",                                                   // read as 13 March
      "04/03/2025", "02/30/2025",  "00/04/2025",       "03/00/2025",  // no date
      "",           " 03/04/2025", "03/04/2025 10:30", "March 4, 2025", "2025-03-04",
      "03/04/25",   "garbage",
  };
  int n = 0;
  for (const char* t : texts) {
    const std::string number = std::to_string(++n);
    db.Execute("INSERT INTO WOC (WONum, CloseDate, Copy, RoutType) VALUES (?, ?, ?, 'EQUIPMENT')",
               {number, t, t});
  }
  db.Execute("INSERT INTO WOC (WONum, RoutType) VALUES ('99', 'EQUIPMENT')");  // Null dates
  // A plain SQLite connection, without the program's functions, writes
  // through the index.
  {
    CloseCached(file);
    sqlite3* plain = nullptr;
    sqlite3_open_v2(file.c_str(), &plain, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(sqlite3_exec(plain,
                           "INSERT INTO WOC (WONum, CloseDate, Copy, RoutType) VALUES ('98', "
                           "'03/06/2025', '03/06/2025', 'EQUIPMENT')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(plain);
    sqlite3_close(plain);
  }

  const vb::Date mar4 = vb::DateSerial(2025, 3, 4), mar13 = vb::DateSerial(2025, 3, 13);
  const vb::Date noon{mar4.serial + 0.5};
  struct Case {
    const char* condition;  // on `C`, the column
    Params params;
  };
  const Case cases[] = {
      {"StoredDate(C) >= ? and StoredDate(C) <= ?", {mar4, mar13}},
      {"StoredDate(C) >= ? and StoredDate(C) <= ?", {noon, noon}},
      {"StoredDate(C) > ? and StoredDate(C) < ?", {vb::Date{mar4.serial - 1}, mar13}},
      {"StoredDate(C) = ?", {mar4}},
      {"StoredDate(C) < ?", {mar4}},
      {"? <= StoredDate(C)", {mar13}},
      {"StoredDate(C) Between ? and ?", {vb::DateSerial(2024, 12, 31), mar4}},
      {"StoredDate(C) >= #03/04/2025# and StoredDate(C) < #03/05/2025#", {}},
      {"StoredDate(C) >= ? and StoredDate(C) <= ?", {std::string("03/04/2025"), mar13}},
      {"StoredDate(C) >= ? and StoredDate(C) <= ?", {vb::Null, mar13}},
  };
  for (const Case& c : cases) {
    auto sql = [&](const std::string& column) {
      std::string condition = c.condition;
      for (size_t at; (at = condition.find("(C)")) != std::string::npos;)
        condition.replace(at, 3, "(" + column + ")");
      return "Select WONum from WOC where RoutType = 'EQUIPMENT' and " + condition +
             " order by WONum";
    };
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(Numbers(db, sql("CloseDate"), c.params), Numbers(db, sql("Copy"), c.params));
  }
  // The range on the key finds the dated rows, that of '' the others, also
  // where another index drives the statement.
  for (const char* filter : {"", "RoutType = ? and "}) {
    const std::string plan =
        PlanOf(file, std::string("Select WONum from WOC where ") + filter +
                         "StoredDate(CloseDate) >= ? and StoredDate(CloseDate) <= ? order by "
                         "StoredDate(CloseDate) desc, WONum desc");
    EXPECT_NE(plan.find("INDEX WOC_CloseDateKey (<expr>>? AND <expr><?)"), std::string::npos)
        << plan;
    EXPECT_NE(plan.find("INDEX WOC_CloseDateKey (<expr>=?)"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
  }
}

}  // namespace
}  // namespace jet::test
