// Routine numbers: the proposal from the counter, numbers in use, the wrap
// at 999999 and the seven digits past it, the counter after a save,
// failures; and the deletion of a routine with its associations, whole or
// not at all.
#include "routines/routine_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "jet/database.h"
#include "routines/hooks.h"
#include "support/lookup_site.h"

namespace {

using test::Exec;
using test::LookupSite;
using test::Rows;

// The value is bound as text, so a case can store an unpadded, empty or non-numeric counter.
// UPDATE touches only an existing row and adds none once Counters has been emptied.
void SetCounter(LookupSite& f, const std::string& value) {
  Exec(f.site.qtasks(), "UPDATE Counters SET RouteNum = ?", {value});
}
// Returns the stored text unparsed, so "126" and "000126" count as different results. It needs a
// row in Counters, since at(0) throws on an empty result.
std::string Counter(LookupSite& f) {
  return Rows(f.site.qtasks(), "SELECT RouteNum FROM Counters").at(0);
}

TEST(RoutineNumbers, TheProposalSkipsNumbersInUseAndWrapsOnlyAt999999) {
  struct Case {
    const char* counter;
    std::vector<const char*> used;
    const char* proposed;
    const char* counterAfter;  // moved only past numbers in use
  };
  // A counter moved past used numbers is stored without padding: with 000124 and 000125 taken,
  // "000124" becomes "126". One that did not have to move keeps its text, even "abc", which counts
  // as 0. The value 999999 is proposed as 000000 while the counter stays "999999"; with 000000
  // also taken, the counter becomes "1". From 1000000 on there is no wrap.
  const Case cases[] = {
      {"000124", {"000124", "000125"}, "000126", "126"},
      {"000041", {}, "000041", "000041"},
      {"41", {"000040"}, "000041", "41"},
      {"999999", {}, "000000", "999999"},
      {"999999", {"000000"}, "000001", "1"},
      {"1000000", {}, "1000000", "1000000"},
      {"1000000", {"1000000"}, "1000001", "1000001"},
      {"", {}, "000000", ""},
      {"abc", {}, "000000", "abc"},
      {"0", {"000000"}, "000001", "1"},
      // The search passes 999999 and starts again at 0.
      {"999998", {"999998"}, "000000", "999999"},
      {"999997", {"999997", "999998", "000000", "000001"}, "000002", "2"},
  };
  // One site serves every case, so each round empties rTasks and sets the counter again. The
  // message boxes pile up over all rounds, and the single check after the loop covers them all.
  LookupSite f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    Exec(f.site.qtasks(), "DELETE FROM rTasks");
    for (const char* n : c.used) Add(f.site, test::rTasks{.RoutNum = n, .TaskNum = "000001"});
    SetCounter(f, c.counter);
    EXPECT_EQ(routines::GetNextRoutNum(f.p()), c.proposed);
    EXPECT_EQ(Counter(f), c.counterAfter);
  }
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

// The form for a caller's transaction: what it moves goes with that
// transaction.
TEST(RoutineNumbers, ADrawInTheCallersTransactionIsUndoneWithIt) {
  LookupSite f;
  Add(f.site, test::rTasks{.RoutNum = "000007", .TaskNum = "000001"});
  SetCounter(f, "000007");
  {
    jet::Database qtasks(f.site.qtasks().string());
    qtasks.BeginTrans();
    // Number 7 is in use, so this draw has to move the counter. Without that move the rollback
    // below would have nothing to undo.
    EXPECT_EQ(routines::GetNextRoutNum(qtasks), "000008");
    qtasks.Rollback();
  }
  EXPECT_EQ(Counter(f), "000007");
}

TEST(RoutineNumbers, AFailingDatabaseProposesNothingAndSaysNothing) {
  LookupSite f;
  {
    // The inner block limits how long the database is broken; the statements after it need the
    // database working again.
    test::Broken qtasks(f.site.qtasks());
    EXPECT_EQ(routines::GetNextRoutNum(f.p()), "");
  }
  // A missing counter row counts as 0.
  Exec(f.site.qtasks(), "DELETE FROM Counters");
  EXPECT_EQ(routines::GetNextRoutNum(f.p()), "000000");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(RoutineNumbers, ASavedRoutineAdvancesTheCounter) {
  struct Case {
    const char* saved;
    const char* counter;
  };
  // The stored counter is the saved number plus one, with surrounding spaces dropped and padding
  // to six digits, so " 41 " gives "000042". Saving 999999 gives "1000000": the wrap to 0 belongs
  // to the proposal, not to this step.
  const Case cases[] = {
      {"000123", "000124"}, {" 41 ", "000042"}, {"999998", "999999"}, {"999999", "1000000"}};
  LookupSite f;
  // The counter is not reset between cases. The second case takes it from 000124 down to 000042,
  // which shows that the new value comes from the saved number alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    jet::Database qtasks(f.site.qtasks().string());
    routines::AdvanceRoutNum(qtasks, c.saved);
    EXPECT_EQ(Counter(f), c.counter);
  }
}

// A routine of three associations beside another routine of one.
struct DeleteSite : LookupSite {
  DeleteSite() {
    Add(site, test::rTasks{.RoutNum = "000010", .TaskNum = "000001"});
    Add(site, test::rTasks{.RoutNum = "000011", .TaskNum = "000002"});
    for (const char* item : {"PUMP-1", "PUMP-2", "PUMP-3"})
      Add(site, test::rMultiItem{.miRoutNum = "000010", .miRoutItem = item, .miResp = "0"});
    Add(site, test::rMultiItem{.miRoutNum = "000011", .miRoutItem = "FAN-1", .miResp = "1"});
    // The hook captures this, so the fixture must stay where it was built for as long as the hook
    // can be called.
    p().Get<routines::RoutineHooks>().refreshRoutineList = [this] { ++refills; };
  }
  std::vector<std::string> Routines() { return Rows(site.qtasks(), "SELECT RoutNum FROM rTasks"); }
  std::vector<std::string> Associations() {
    return Rows(site.qtasks(), "SELECT miRoutNum, miRoutItem FROM rMultiItem ORDER BY miRoutItem");
  }
  int refills = 0;
};

TEST(RoutineDelete, TheRoutineGoesWithItsAssociations) {
  struct Case {
    bool refresh;
    bool quiet;
    int refills;
    bool message;
  };
  // The success message needs both a refresh and quiet mode off. Quiet mode silences only the
  // message; the list is still refilled once.
  for (const Case& c :
       {Case{true, false, 1, true}, Case{true, true, 1, false}, Case{false, false, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << "refresh " << c.refresh << ", quiet " << c.quiet);
    // Each case needs a new site, because the deletion uses up routine 000010 and refills has to
    // start at 0.
    DeleteSite f;
    f.p().Get<core::Settings>().QuietMode = c.quiet;
    if (c.message) f.driver.ExpectMsgBox("Success");
    EXPECT_TRUE(routines::DeleteRoutine(f.p(), "000010", c.refresh));
    EXPECT_EQ(f.Routines(), std::vector<std::string>{"000011"});
    EXPECT_EQ(f.Associations(), std::vector<std::string>{"000011|FAN-1"});
    EXPECT_EQ(f.refills, c.refills);
    if (c.message) {
      // ASSERT rather than EXPECT, because the lines below index the first box and must not run on
      // an empty list.
      ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
      EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt, "Routine successfully deleted.");
      EXPECT_EQ(f.driver.MsgBoxes()[0].Buttons, ui::vbOKOnly | ui::vbInformation);
    } else {
      EXPECT_TRUE(f.driver.MsgBoxes().empty());
    }
  }
}

// The second delete fails: the first is undone, so the routine and its
// associations stay whole, and the failure is reported once.
TEST(RoutineDelete, AFailurePartWayKeepsTheRoutineWhole) {
  DeleteSite f;
  // ABORT undoes only the statement that fired the trigger. The delete from rTasks that ran before
  // it would stand unless DeleteRoutine rolls back its transaction.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE DELETE ON rMultiItem "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  f.driver.ExpectMsgBox("PV193 : Update Failed");
  EXPECT_FALSE(routines::DeleteRoutine(f.p(), "000010", true));
  EXPECT_EQ(f.Routines(), (std::vector<std::string>{"000010", "000011"}));
  EXPECT_EQ(f.Associations().size(), 4u);
  // A refresh was asked for, yet the list is left alone because the deletion failed.
  EXPECT_EQ(f.refills, 0);
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  // rfind with position 0 tests for a prefix; the detail after the opening bracket is left
  // unchecked.
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt.rfind("Could not update database.\r\n(", 0), 0u);
  EXPECT_NE(f.LogText().find("ERROR: PV193 : Update Failed"), std::string::npos);
}

}  // namespace
