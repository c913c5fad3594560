// What a run makes of due routines: the creation rules, phantom routines,
// the occurrence bypass, cascades, past posting, the horizon, inactive
// tasks, and a run after a run.
#include <gtest/gtest.h>

#include "support/gen_site.h"

namespace {

using test::Add;
using test::Exec;
using test::Rows;
using Strings = std::vector<std::string>;

// Today is Monday 03/10/2025 and the horizon 03/17/2025. A routine every 2
// days from 03/11 falls due on 03/13, 03/15 (a Saturday, placed on Friday
// 03/14) and 03/17.
struct ThreeOccurrences : test::GenSite {
  ThreeOccurrences(test::rTasks r = {}) {
    Task("000001", "1", "2");
    Routine("000010", "000001", "03/11/2025", r);
  }
};

TEST(GenerationRules, CreationRules) {
  struct Case {
    const char* name;
    int rule;
    bool openOrder;  // 000500 of the routine, due 03/01/2025
    Strings orders;
    const char* timesGen;
  };
  const Case cases[] = {
      {"0: every occurrence",
       0,
       false,
       {"000010|03/13/2025", "000010|03/14/2025", "000010|03/17/2025"},
       "3"},
      {"1 with an open order: it moves", 1, true, {"000010|03/17/2025"}, "0"},
      {"1 without: the first is made, then moves", 1, false, {"000010|03/17/2025"}, "1"},
      {"2 with an open order: nothing", 2, true, {"000010|03/01/2025"}, "0"},
      {"2 without: the first only", 2, false, {"000010|03/13/2025"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeOccurrences f;
    f.SetRule(c.rule);
    if (c.openOrder) {
      Add(f.site, test::OpenWO{.WONum = "000500", .DueOn = "03/01/2025", .RoutNum = "000010"});
    }
    f.Run();
    EXPECT_EQ(f.Orders(), c.orders);
    EXPECT_EQ(f.RoutineField("000010", "TimesGen"), c.timesGen);
    EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "03/17/2025");
  }
}

TEST(GenerationRules, APhantomRoutineCountsItsOccurrencesWithoutOrders) {
  ThreeOccurrences f({.Phantom = "y"});
  const std::string counter = f.Counter();
  f.Run();
  EXPECT_TRUE(f.Orders().empty());
  EXPECT_EQ(f.RoutineField("000010", "TimesGen"), "3");
  EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "03/17/2025");
  EXPECT_EQ(f.Counter(), counter);
}

TEST(GenerationRules, TheBypassLeavesOutEveryNthOccurrence) {
  ThreeOccurrences f;
  Add(f.site, test::BypassOC{.TaskNum = "000001", .BypCount = "2"});
  f.Run();
  // Created, bypassed, created: the count starts again after the bypass.
  EXPECT_EQ(f.Orders(), (Strings{"000010|03/13/2025", "000010|03/17/2025"}));
  EXPECT_EQ(f.RoutineField("000010", "LastCount"), "1");
  EXPECT_EQ(f.RoutineField("000010", "TimesGen"), "3");
}

// LastCount holds one character: a count of 10 or more would fail at every
// tenth occurrence. Such a task's occurrences are made uncounted, and the
// task is logged once per run.
TEST(GenerationRules, ABypassCountOfTenOrMoreIsLeftOutAndLoggedOnce) {
  ThreeOccurrences f;
  f.Routine("000011", "000001", "03/11/2025");
  Add(f.site, test::BypassOC{.TaskNum = "000001", .BypCount = "10"});
  f.Run();
  EXPECT_EQ(f.Orders().size(), 6u);
  EXPECT_EQ(f.RoutineField("000010", "LastCount"), "");
  const std::string log = f.LogText();
  const std::string line =
      "Task 000001: its occurrence bypass count 10 is more than a routine "
      "can count; its orders are made without the bypass. (Palveron)";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line));
}

// A parent's occurrence makes the orders of its active children on its
// placed date and moves their start to its computed date; a suspended child
// is left alone.
TEST(GenerationRules, CascadedChildrenFollowTheirParent) {
  test::GenSite f;
  f.Task("000001", "1", "7");
  f.Task("000005", "5", "");
  f.Routine("000010", "000001", "03/08/2025");  // due Saturday 03/15, placed 03/14
  f.Routine("000020", "000005", "01/01/2025", {.CascRoutine = "000010"});
  f.Routine("000021", "000005", "01/01/2025", {.CascRoutine = "000010"});
  f.Routine("000022", "000005", "01/01/2025", {.RoutSuspend = "1", .CascRoutine = "000010"});
  f.Run();
  EXPECT_EQ(f.Orders(), (Strings{"000010|03/14/2025", "000020|03/14/2025", "000021|03/14/2025"}));
  EXPECT_EQ(f.RoutineField("000020", "RoutStart"), "03/15/2025");
  EXPECT_EQ(f.RoutineField("000021", "RoutStart"), "03/15/2025");
  EXPECT_EQ(f.RoutineField("000022", "RoutStart"), "01/01/2025");
  EXPECT_EQ(f.RoutineField("000020", "TimesGen"), "1");
}

TEST(GenerationRules, MissedOccurrencesWithAndWithoutPastPosting) {
  for (const bool pastPost : {false, true}) {
    SCOPED_TRACE(pastPost ? "past posting" : "no past posting");
    test::GenSite f;
    if (pastPost) f.SetKey("PASTPOST", "1");
    f.Task("000001", "1", "7");
    f.Routine("000010", "000001", "01/06/2025");
    f.Run();
    Strings expected;
    if (pastPost) {
      for (const char* d : {"01/13", "01/20", "01/27", "02/03", "02/10", "02/17", "02/24", "03/03"})
        expected.push_back(std::string("000010|") + d + "/2025");
    }
    expected.push_back("000010|03/10/2025");
    expected.push_back("000010|03/17/2025");
    EXPECT_EQ(f.Orders(), expected);
    EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "03/17/2025");
    EXPECT_EQ(f.RoutineField("000010", "TimesGen"), pastPost ? "10" : "2");
  }
}

TEST(GenerationRules, TheHorizonIncludedOnlyActiveTasks) {
  test::GenSite f;
  f.Task("000001", "1", "7");
  f.Routine("000010", "000001", "03/10/2025");  // due 03/17, the horizon
  f.Routine("000011", "000001", "03/11/2025");  // due 03/18
  f.Task("000002", "1", "7");
  Exec(f.site.qtasks(), "UPDATE qTasks SET TaskStatus = '1' WHERE TaskNum = '000002'");
  f.Routine("000012", "000002", "01/01/2020");
  f.Routine("000013", "000001", "01/01/2020", {.AutoGen = "0"});
  f.Routine("000014", "000009", "01/01/2020");  // its task is gone
  f.Run();
  EXPECT_EQ(f.Orders(), Strings{"000010|03/17/2025"});
  EXPECT_EQ(f.RoutineField("000011", "RoutStart"), "03/11/2025");
  EXPECT_EQ(f.RoutineField("000012", "RoutStart"), "01/01/2020");
  EXPECT_EQ(f.RoutineField("000013", "RoutStart"), "01/01/2020");
  EXPECT_EQ(f.RoutineField("000014", "RoutStart"), "01/01/2020");
}

TEST(GenerationRules, ARunAfterARunMakesNothing) {
  test::GenSite f;
  f.Task("000001", "1", "1");
  f.Task("000002", "6", "2|3");
  f.Routine("000010", "000001", "03/01/2025");
  f.Routine("000011", "000002", "02/20/2025");
  f.Run();
  const Strings first = f.Orders();
  const std::string counter = f.Counter();
  // Daily from 03/10 to 03/17 (the weekend's two on Friday), and 03/11.
  EXPECT_EQ(first.size(), 9u);
  f.Run();
  EXPECT_EQ(f.Orders(), first);
  EXPECT_EQ(f.Counter(), counter);
}

}  // namespace
