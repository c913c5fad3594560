// Every routine of the small demo site opened in the routine window and
// saved as it is: no stored field or line changes but the values the save
// fills in where a routine stores a blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_openers.h"
#include "support/demo_program.h"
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

TEST(RoutineSaveOnDemoSite, EveryRoutineSavedAsItIsChangesNothing) {
  test::DemoProgramFixture f;
  f.p().Get<core::Settings>().QuietMode = true;
  const std::vector<std::string> routines =
      test::Rows(f.site.qtasks(), "SELECT RoutNum FROM rTasks ORDER BY RoutNum");
  ASSERT_EQ(routines.size(), 150u);
  const test::TableDump before = RoutineTables(f.site.qtasks());
  // The demo's routines without an override store its responsibility and
  // tax option blank, which the window shows and the save writes as "0"
  // (in-house, no tax).
  test::TableDump expected = before;
  for (const char* column : {"ORResp", "ORTaxOpt"}) {
    for (const std::string& routine :
         test::Rows(f.site.qtasks(),
                    std::string("SELECT RoutNum FROM rTasks WHERE Trim(") + column + " & '') = ''"))
      test::SetField(expected, "rTasks", routine, column, "0");
  }
  for (const std::string& routine : routines) {
    f.driver.OnModalOnce<frmAddRoutine>([&](frmAddRoutine& w) {
      Click(w.Command4);
      if (w.IsLoaded()) ADD_FAILURE() << "not saved: " << routine;
    });
    EXPECT_TRUE(routines::OpenRoutineForEdit(f.p(), routine)) << routine;
  }
  EXPECT_EQ(test::Differences(expected, RoutineTables(f.site.qtasks())), "");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  jet::CloseAllCached();
}

}  // namespace
