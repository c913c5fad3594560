// The routine category editor: what it shows of tRoutineHdr, the blank
// enabled caption it refuses, and a save that writes all or nothing.
#include <gtest/gtest.h>

#include "routines/frmRoutineHdrs.h"
#include "routine_site.h"

namespace {

using test::Rows;
using Strings = std::vector<std::string>;

// Joins each row into one bar-separated string, so the whole table compares with one list; a blank
// caption shows as two bars together, as in 1||0.
Strings Headers(test::RoutineSite& f) {
  return Rows(f.site.qtasks(),
              "SELECT rHdrType & '|' & rHeader & '|' & rEnabled FROM tRoutineHdr ORDER BY rHdrType");
}

TEST(RoutineCategories, SaveStoresCaptionsInCapitalsWithGraveAccents) {
  test::RoutineSite f;
  f.driver.OnModalOnce<frmRoutineHdrs>([&](frmRoutineHdrs& w) {
    EXPECT_FALSE(w.Text2.Enabled());
    EXPECT_EQ(w.Check2.Value(), 0);
    ui::testing::Click(w.Check2);
    // The expected message is set before the click, because the box is raised and answered while
    // the click runs.
    f.driver.ExpectMsgBox("Enabled categories cannot be blank.");
    ui::testing::Click(w.Command3);
    EXPECT_FALSE(w.IsUnloaded());
    // The save trims the text, puts it in capitals and swaps the apostrophe for a grave accent,
    // giving OWNER`S AREA.
    w.Text2.SetText("  owner's area ");
    f.driver.ExpectMsgBox("Custom Entities have been updated.");
    ui::testing::Click(w.Command3);
    EXPECT_TRUE(w.IsUnloaded());
  });
  routines::ShowRoutineHdrs(f.p());
  EXPECT_EQ(Headers(f), (Strings{"1||0", "2|OWNER`S AREA|1", "3||0", "4||0"}));
}

TEST(RoutineCategories, ASaveThatFailsPartWayChangesNoRow) {
  test::RoutineSite f;
  // The trigger aborts the update of row 3 alone, so the other rows could be written; the rows
  // must still all read blank afterwards.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE UPDATE OF rEnabled ON tRoutineHdr WHEN NEW.rHdrType "
                "= '3' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  f.driver.OnModalOnce<frmRoutineHdrs>([&](frmRoutineHdrs& w) {
    w.Text1.SetText("Area");
    f.driver.ExpectMsgBox("PV286 : Update Failed");
    ui::testing::Click(w.Command3);
    ui::Unload(w);
  });
  routines::ShowRoutineHdrs(f.p());
  EXPECT_EQ(Headers(f), (Strings{"1||0", "2||0", "3||0", "4||0"}));
  EXPECT_NE(f.LogText().find("ERROR: PV286 : Update Failed"), std::string::npos);
}

}  // namespace
