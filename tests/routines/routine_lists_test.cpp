// The routine window's task list and its list of parent routines.
#include "routines/routine_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/shared.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_site.h"

namespace {

using test::Entries;
using test::RoutineSite;

// Eight of the expected tasks and the parent 000050 come from the site's own data; the rows added
// here bring the ninth task and 000051. A routine whose own task cascades, such as 000052, must
// stay out of the parents.
TEST(RoutineLists, TasksAndTheRoutinesACascadeMayFollow) {
  RoutineSite f;
  // The stray blanks and small letters are deliberate: " 000009" and "o'neil check " must come out
  // as "000009 : O'NEIL CHECK", trimmed and in capitals.
  Add(f.site, test::qTasks{.TaskNum = " 000009", .TaskDesc = "o'neil check "});
  Add(f.site, test::rTasks{.RoutNum = "000051 ", .TaskNum = "000001"});
  Add(f.site, test::rTasks{.RoutNum = "000052", .TaskNum = "000005"});  // cascading itself
  frmAddRoutine& w = f.Window();
  routines::LoadRoutineTaskList(f.p(), w);
  EXPECT_EQ(
      Entries(w.Combo3),
      (std::vector<std::string>{test::kDayTask, test::kMonthDayTask, test::kYearTask,
                                test::kMeterTask, test::kCascadeTask, test::kWeekdayTask,
                                test::kMultiItemTask, test::kBypassTask, "000009 : O'NEIL CHECK"}));
  EXPECT_EQ(w.Combo3.ListIndex(), -1);
  // Sorted first, so the test fixes which parents are offered but not their order.
  std::vector<std::string> parents = Entries(w.Combo5);
  std::sort(parents.begin(), parents.end());
  EXPECT_EQ(parents, (std::vector<std::string>{"000050", "000051"}));
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

// The Task Manager's "Generate Routine for this Task" chooses its task,
// and the window arranges itself for it.
TEST(RoutineLists, TheTaskManagersTaskIsChosen) {
  RoutineSite f;
  f.p().Get<core::WindowModes>().GenByTaskNum = "000005 : Clean Strainer";
  frmAddRoutine& w = f.Window();
  routines::LoadRoutineTaskList(f.p(), w);
  EXPECT_EQ(w.Combo3.ListIndex(), -1);
  // Loading only fills the list and leaves nothing chosen; the choice is this second step and
  // needs the filled list.
  routines::ChooseGenByTask(f.p(), w);
  EXPECT_EQ(w.Combo3.Text(), test::kCascadeTask);
  EXPECT_TRUE(w.Picture10.Visible());
}

TEST(RoutineLists, NoTasksNoParentsAndAFailureIsReported) {
  RoutineSite f;
  test::Exec(f.site.qtasks(), "DELETE FROM qTasks");
  frmAddRoutine& w = f.Window();
  // A leftover entry shows that an empty task table still clears the parents.
  w.Combo5.AddItem("OLD");
  routines::LoadRoutineTaskList(f.p(), w);
  EXPECT_EQ(w.Combo3.ListCount(), 0);
  EXPECT_EQ(w.Combo5.ListCount(), 0);

  w.Combo5.AddItem("OLD");
  // Without the table the query itself fails, unlike the empty result above, and then the old
  // parents must be left in place.
  test::Exec(f.site.qtasks(), "DROP TABLE qTasks");
  f.driver.ExpectMsgBox("PV183 : Retrieval Failure");
  routines::LoadRoutineTaskList(f.p(), w);
  EXPECT_EQ(Entries(w.Combo5), std::vector<std::string>{"OLD"});
  EXPECT_NE(f.LogText().find("ERROR: PV183 : Retrieval Failure"), std::string::npos);
}

}  // namespace
