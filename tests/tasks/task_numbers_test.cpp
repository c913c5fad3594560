// Task numbers: the counter's offer, numbers in use skipped and the counter
// moved past them, the wrap after 999998, a counter that cannot be read,
// every number in use, and the counter after a new task.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "jet/database.h"
#include "jet/sql.h"
#include "support/lookup_site.h"
#include "tasks/tasks.h"

namespace {

using test::Exec;
using test::Rows;

// Holds the two inputs of the offer, both in the qtasks database: the counter, kept as text in
// Counters, and the numbers in use, which are the TaskNum values of the qTasks rows.
struct NumberSite : test::LookupSite {
  void SetCounter(const std::string& value) {
    Exec(site.qtasks(), "UPDATE Counters SET TaskNum = ?", {value});
  }
  // Needs a row in Counters: at(0) throws on an empty table.
  std::string Counter() { return Rows(site.qtasks(), "SELECT TaskNum FROM Counters").at(0); }
  // Empties qTasks first, so an empty list means no number is in use.
  void UseNumbers(const std::vector<std::string>& numbers) {
    Exec(site.qtasks(), "DELETE FROM qTasks");
    for (const std::string& n : numbers) Add(site, test::qTasks{.TaskNum = n, .TaskDesc = "T"});
  }
};

TEST(TaskNumbers, TheOfferSkipsNumbersInUse) {
  struct Case {
    const char* counter;
    std::vector<std::string> used;
    const char* offer;
    const char* counterAfter;  // moved past the used numbers, else as it was
  };
  // The offer has six digits, but a moved counter is stored unpadded: from 999998 with 999998,
  // 000000 and 000001 in use, the offer is 000002 and the counter becomes "2". Near spellings such
  // as "00125" and "000125A" leave 000125 free. An empty, non-numeric or too large counter starts
  // the search at 000000.
  const Case cases[] = {
      {"999999", {}, "000000", "999999"},
      {"0", {}, "000000", "0"},
      {"124", {}, "000124", "124"},
      {"000124", {"000124", "000125"}, "000126", "126"},
      {"000124", {"000124", "00125", "000125A", "000126"}, "000125", "125"},
      {"999998", {"999998", "000000", "000001"}, "000002", "2"},
      {"999998", {"999998"}, "000000", "0"},
      {"", {"000001"}, "000000", ""},
      {"", {"000000"}, "000001", "1"},
      {"abc", {"000000"}, "000001", "1"},
      {"abc", {}, "000000", "abc"},
      {"1000000", {}, "000000", "1000000"},
  };
  NumberSite f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    f.UseNumbers(c.used);
    f.SetCounter(c.counter);
    EXPECT_EQ(tasks::GetNextTaskNum(f.p()), c.offer);
    EXPECT_EQ(f.Counter(), c.counterAfter);
  }
}

TEST(TaskNumbers, NothingReadableOrNothingFreeOffersNoNumber) {
  {
    NumberSite f;
    Exec(f.site.qtasks(), "DELETE FROM Counters");
    EXPECT_EQ(tasks::GetNextTaskNum(f.p()), "");
  }
  {
    NumberSite f;
    Exec(f.site.qtasks(), "DROP TABLE qTasks");
    EXPECT_EQ(tasks::GetNextTaskNum(f.p()), "");
    EXPECT_EQ(f.Counter(), "000001");
  }
  {
    NumberSite f;
    test::Broken qtasks(f.site.qtasks());
    EXPECT_EQ(tasks::GetNextTaskNum(f.p()), "");
  }
  {
    // Every number from 000000 to 999998 in use: the search ends.
    NumberSite f;
    // The rows go in through a separate SQLite handle, so the cached connection to this file is
    // closed first.
    jet::CloseCached(f.site.qtasks().string());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.site.qtasks().c_str(), &db), SQLITE_OK);
    jet::RegisterFunctions(db);
    // One recursive statement writes all 999,999 rows, padded like real task numbers: 42 becomes
    // 000042.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                     "i < 999998) INSERT INTO qTasks (TaskNum) SELECT printf('%06d', i) FROM n",
                     nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    // Starting mid-range, the search has to pass the wrap to cover the numbers below 500000.
    f.SetCounter("500000");
    EXPECT_EQ(tasks::GetNextTaskNum(f.p()), "");
    EXPECT_EQ(f.Counter(), "500000");
  }
}

TEST(TaskNumbers, ASavedNewTaskMovesTheCounterPastIt) {
  NumberSite f;
  tasks::SetNextTaskNum(f.p(), "000123");
  EXPECT_EQ(f.Counter(), "000124");
  // 999999 may be stored as the counter but is not offered: the next offer wraps to 000000.
  tasks::SetNextTaskNum(f.p(), "999998");
  EXPECT_EQ(f.Counter(), "999999");
  EXPECT_EQ(tasks::GetNextTaskNum(f.p()), "000000");
}

}  // namespace
