// A run under failures and beside another workstation: an occurrence that
// cannot be written leaves nothing and stops no other routine, a routine
// whose dates cannot be worked with is set aside, and two programs running
// at once make each order once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/processes.h"
#include "support/gen_site.h"
#include "jet/database.h"

namespace {

using test::Add;
using test::Exec;
using test::Rows;
using Strings = std::vector<std::string>;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Task 000002's part rows are refused, so its routine's occurrence fails
// after the order and its creation record are written.
TEST(GenerationFailures, AnOccurrenceThatFailsLeavesNothingAndStopsNoOther) {
  test::GenSite f;
  f.SetKey("INDAUDIT", "1");
  for (const char* task : {"000001", "000002", "000003"}) {
    f.Task(task, "1", "30");
    Add(f.site, test::Parts{.TaskNum = task, .Part = "BELT", .PartQty = "1", .Inventoried = 1});
  }
  f.Routine("000010", "000001", "02/12/2025");  // due 03/14
  f.Routine("000011", "000002", "02/12/2025");
  f.Routine("000012", "000003", "02/12/2025");
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON WOParts WHEN NEW.TaskNum = '000002' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  std::vector<std::string> created;
  f.p().Get<core::ApprovalHooks>().notifyWOCreated = [&](const std::string& wo) {
    created.push_back(wo);
  };
  f.driver.ExpectMsgBox("PV055 : Schedule Failure");
  f.Run();
  EXPECT_EQ(f.Orders(), (Strings{"000010|03/14/2025", "000012|03/14/2025"}));
  EXPECT_EQ(f.RoutineField("000011", "RoutStart"), "02/12/2025");
  EXPECT_EQ(f.RoutineField("000011", "TimesGen"), "0");
  // Nothing of the failed order: no creation record, part or notice.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT COUNT(*) FROM Ind_Audit"), Strings{"2"});
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT COUNT(*) FROM WOParts"), Strings{"2"});
  const Strings numbers = Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO ORDER BY WONum");
  EXPECT_EQ(created, numbers);
  EXPECT_EQ(Count(f.LogText(), "ERROR: PV055 : Schedule Failure"), 1u);
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
}

TEST(GenerationFailures, ARoutineWhoseDatesCannotBeWorkedWithIsSetAside) {
  test::GenSite f;
  f.Task("000001", "1", "7");
  f.Task("000002", "1", "0");  // never moves a routine on
  f.Routine("000010", "000001", "13/45/2025");
  f.Routine("000011", "000002", "03/01/2025");
  f.Routine("000012", "000001", "03/06/2025");
  f.driver.ExpectMsgBox("PV051 : Schedule Failure");
  f.Run();
  EXPECT_EQ(f.Orders(), Strings{"000012|03/13/2025"});
  EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "13/45/2025");
  EXPECT_EQ(f.RoutineField("000011", "RoutStart"), "03/01/2025");
  // Once per run, naming the first.
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_NE(f.driver.MsgBoxes()[0].Prompt.find("Routine 000010: its start date '13/45/2025' is "
                                               "not a date."),
            std::string::npos);
  EXPECT_EQ(Count(f.LogText(), "ERROR: PV051 : Schedule Failure"), 1u);
  // The queue is back.
  EXPECT_TRUE(f.p().Form<frmMain>().Picture17.Visible());
}

// Two programs refresh at once: every occurrence is issued by one of them,
// and the orders are those one program alone makes.
TEST(GenerationFailures, TwoProgramsAtOnceMakeEachOrderOnce) {
  auto fill = [](test::GenSite& f) {
    f.Task("000001", "1", "1");
    f.Task("000002", "1", "2");
    Add(f.site, test::Parts{.TaskNum = "000001", .Part = "OIL", .PartQty = "2", .Inventoried = 1});
    for (int i = 0; i < 40; ++i) {
      f.Routine(fmt::format("{:06}", 100 + i), i % 2 ? "000002" : "000001", "03/05/2025");
    }
  };
  test::GenSite alone;
  fill(alone);
  alone.Run();
  Strings expected = alone.Orders();
  std::sort(expected.begin(), expected.end());

  test::GenSite f;
  fill(f);
  jet::CloseAllCached();
  const std::vector<int> statuses = test_processes::InChildProcesses(2, [&](int) {
    f.Run();
    jet::CloseAllCached();
    return f.driver.MsgBoxes().empty() ? 0 : 1;
  });
  EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
  Strings orders = f.Orders();
  std::sort(orders.begin(), orders.end());
  EXPECT_EQ(orders, expected);
  const Strings numbers = Rows(f.site.qtasks(), "SELECT DISTINCT WONum FROM OpenWO");
  EXPECT_EQ(numbers.size(), orders.size());
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT COUNT(*) FROM WOParts"),
            Rows(alone.site.qtasks(), "SELECT COUNT(*) FROM WOParts"));
}

}  // namespace
