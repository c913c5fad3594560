// Work-order numbers: the counter's steps, the wrap past 999999, numbers
// still in use, failures, and two workstations drawing at once.
#include "workorders/wonumbers.h"

#include <gtest/gtest.h>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/processes.h"
#include "core/program.h"
#include "jet/database.h"
#include "support/lookup_site.h"
#include "vb/error.h"

namespace {

using test::Exec;
using test::LookupSite;
using test::Rows;

void SetCounter(LookupSite& f, const std::string& value) {
  Exec(f.site.qtasks(), "UPDATE Counters SET WONum = ?", {value});
}
std::string Counter(LookupSite& f) {
  return Rows(f.site.qtasks(), "SELECT WONum FROM Counters").at(0);
}

TEST(WorkOrderNumbers, TheNextNumberIsTakenAndKept) {
  struct Case {
    const char* counter;
    const char* next;
  };
  const Case cases[] = {{"000041", "000042"}, {"41", "000042"},     {" 000041", "000042"},
                        {"", "000001"},       {"abc", "000001"},    {"999998", "999999"},
                        {"999999", "000001"}, {"1000000", "000001"}};
  LookupSite f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    SetCounter(f, c.counter);
    EXPECT_EQ(workorders::GetNextWONum(f.p()), c.next);
    EXPECT_EQ(Counter(f), c.next);
  }
  // The task and routine counters are not touched.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT TaskNum, RouteNum FROM Counters"),
            std::vector<std::string>{"000001|000001"});
}

// After the wrap, numbers that open and closed orders still hold are passed
// over.
TEST(WorkOrderNumbers, AWrappedCounterSkipsNumbersInUse) {
  LookupSite f;
  Add(f.site, test::OpenWO{.WONum = "999999", .RoutNum = "N/A"});
  Add(f.site, test::WOC{.WONum = "000001", .AssignTo = "", .ClosedBy = ""});
  Add(f.site, test::OpenWO{.WONum = "000002", .RoutNum = "N/A"});
  Add(f.site, test::WOC{.WONum = "000004", .AssignTo = "", .ClosedBy = ""});
  SetCounter(f, "999998");
  EXPECT_EQ(workorders::GetNextWONum(f.p()), "000003");
  EXPECT_EQ(Counter(f), "000003");
  EXPECT_EQ(workorders::GetNextWONum(f.p()), "000005");
}

// Draws one after another in the caller's transaction pass over the same
// numbers as single draws, over the ranges they read at once and over the
// wrap, and leave the counter at the last.
TEST(WorkOrderNumbers, DrawsInTheCallersTransactionSkipNumbersInUse) {
  LookupSite f;
  const std::set<std::string> used = {"000002", "000003", "000004", "001000", "001001", "999999"};
  for (const std::string& n : used) {
    if (n == "000002" || n == "000004") {
      Add(f.site, test::WOC{.WONum = n, .AssignTo = "", .ClosedBy = ""});
    } else {
      Add(f.site, test::OpenWO{.WONum = n, .RoutNum = "N/A"});
    }
  }
  struct Case {
    const char* counter;
    int draws;
    const char* last;
  };
  const Case cases[] = {{"000001", 2, "000006"},
                        {"000001", 1005, "001011"},  // 5 to 999, then 1002 to 1011
                        {"999997", 3, "000005"}};    // 999998, 000001, 000005
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.counter) + " " + std::to_string(c.draws));
    SetCounter(f, c.counter);
    jet::Database tasks = f.p().OpenData(core::kQTasks);
    tasks.BeginTrans();
    workorders::WONumberDraws draws;
    std::set<std::string> drawn;
    std::string last;
    for (int i = 0; i < c.draws; ++i) {
      last = workorders::GetNextWONum(f.p(), tasks, nullptr, &draws);
      EXPECT_FALSE(used.count(last)) << last;
      drawn.insert(last);
    }
    tasks.CommitTrans();
    EXPECT_EQ(drawn.size(), static_cast<size_t>(c.draws));
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(Counter(f), c.last);
  }
}

// A counter that cannot be read or written is a failure for the caller to
// report, never a made-up "000001", and the counter stays as it was.
TEST(WorkOrderNumbers, FailuresAreRaisedNotHidden) {
  {
    LookupSite f;
    Exec(f.site.qtasks(), "DELETE FROM Counters");
    EXPECT_THROW(workorders::GetNextWONum(f.p()), vb::Error);
    EXPECT_TRUE(Rows(f.site.qtasks(), "SELECT * FROM Counters").empty());
  }
  {
    LookupSite f;
    test::Broken qtasks(f.site.qtasks());
    EXPECT_THROW(workorders::GetNextWONum(f.p()), vb::Error);
  }
  {
    LookupSite f;
    SetCounter(f, "000041");
    jet::SetLockTimeout(200);
    jet::Database other(f.site.qtasks().string());
    other.BeginTrans();
    other.Execute("UPDATE Counters SET TaskNum = '000009'");
    try {
      workorders::GetNextWONum(f.p());
      ADD_FAILURE() << "a locked counter gave a number";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number(), jet::kErrCouldNotLock);
    }
    other.Rollback();
    jet::SetLockTimeout(3000);
    EXPECT_EQ(Counter(f), "000041");
    EXPECT_TRUE(f.driver.MsgBoxes().empty());
  }
}

// Draws a number as the program's callers do, inside a retry section: a
// workstation that finds the counter locked for too long tries again.
std::string DrawWithRetry(core::Program& p) {
  for (int attempt = 0;; ++attempt) {
    try {
      return workorders::GetNextWONum(p);
    } catch (const vb::Error& e) {
      if (e.number() != jet::kErrCouldNotLock || attempt >= 50) throw;
    }
  }
}

// Two workstations drawing at the same moment: each number goes to one of
// them only, and the counter ends at the last one.
TEST(WorkOrderNumbers, TwoProcessesNeverGetTheSameNumber) {
  LookupSite f;
  constexpr int kEach = 1000;
  jet::CloseAllCached();  // no connection crosses the fork
  const std::vector<int> statuses = test_processes::InChildProcesses(2, [&](int id) {
    jet::SetLockTimeout(500);  // a starved workstation gives up and retries sooner
    std::ofstream file(f.site.root() / ("numbers" + std::to_string(id)));
    for (int i = 0; i < kEach; ++i) file << DrawWithRetry(f.p()) << "\n";
    return file ? 0 : 2;
  });
  EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
  std::set<std::string> numbers;
  size_t drawn = 0;
  for (int id = 0; id < 2; ++id) {
    std::ifstream file(f.site.root() / ("numbers" + std::to_string(id)));
    for (std::string line; std::getline(file, line); ++drawn) numbers.insert(line);
  }
  EXPECT_EQ(drawn, 2u * kEach);
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(*numbers.rbegin(), "002000");
  EXPECT_EQ(Counter(f), "002000");
}

}  // namespace
