// Every routine of the small demo site, and of the old one, opened in the
// routine window and saved as it is: no stored field or line changes but
// the values the save fills in where a routine stores a blank
// (test::ExpectedRoutineFills).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_openers.h"
#include "support/demo_program.h"
#include "support/save_fills.h"
#include "support/table_dump.h"
#include "ui/testing.h"

namespace {

using ui::testing::Click;

// The rows a routine's save may touch: the routines (the meter readings
// are shared), their associations, and the estimate of a multi-item task.
// Every save stamps who saved the routine and when, and the program-wide
// default of the miscellaneous tax (ORTaxMisc, which nothing reads).
test::TableDump RoutineTables(const std::filesystem::path& qtasks) {
  return test::DumpTables(qtasks, {"rTasks", "rMultiItem", "qTasks", "OpenWO"},
                          {"rTasks.RoutedOn", "rTasks.RoutedBy", "rTasks.ORTaxMisc"});
}

class RoutinesSavedAsTheyAre : public testing::TestWithParam<host::DemoSize> {};
INSTANTIATE_TEST_SUITE_P(Tidy, RoutinesSavedAsTheyAre, testing::Values(host::DemoSize::Small));
INSTANTIATE_TEST_SUITE_P(Old, RoutinesSavedAsTheyAre, testing::Values(host::DemoSize::Old));

TEST_P(RoutinesSavedAsTheyAre, EveryRoutineOfTheDemoSiteChangesNothing) {
  test::DemoProgramFixture f({.demo = GetParam()});
  f.p().Get<core::Settings>().QuietMode = true;
  const std::vector<std::string> routines =
      test::Rows(f.site.qtasks(), "SELECT RoutNum FROM rTasks ORDER BY RoutNum");
  ASSERT_EQ(routines.size(), GetParam() == host::DemoSize::Old ? 60u : 150u);
  const test::TableDump before = RoutineTables(f.site.qtasks());
  const test::TableDump expected = test::ExpectedRoutineFills(f.site.qtasks(), before);
  for (const std::string& routine : routines) {
    f.driver.OnModalOnce<frmAddRoutine>([&](frmAddRoutine& w) {
      Click(w.Command4);
      if (w.IsLoaded()) ADD_FAILURE() << "not saved: " << routine;
    });
    EXPECT_TRUE(routines::OpenRoutineForEdit(f.p(), routine)) << routine;
  }
  EXPECT_EQ(test::Differences(expected, RoutineTables(f.site.qtasks())), "");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.site.HostLogErrors(), "");
  jet::CloseAllCached();
}

}  // namespace
