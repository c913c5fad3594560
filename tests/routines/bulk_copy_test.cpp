// The bulk copies: the destination list's refusals, the staggered dates
// and the copied row, a copy that fails part way, a repeated copy and a
// copy onto the source item, what the user is told of copies made and
// skipped, and two processes copying at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/processes.h"
#include "core/settings.h"
#include "jet/database.h"
#include "manager_site.h"
#include "routines/bulk_copy.h"
#include "routines/frmBulkCopy.h"
#include "support/rows.h"
#include "support/workstations.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using test::Add;
using test::rTasks;
using test::Rows;
using ui::testing::Click;
using ui::testing::Pick;
using Strings = std::vector<std::string>;

// A manager site with one routine to copy, 000701 of PUMP-1 for task 000002, and the counter set
// to 000800. Everything seeded lies below that number, so Copies lists just what a test has
// copied. Tests either work through the windows, with the handler set before the Show call that
// runs it, or call CopyRoutineTo directly.
struct CopySite : test::ManagerSite {
  explicit CopySite(test::SiteOptions o = {}) : ManagerSite(o) {
    // Retired, so it must not be offered in the item list.
    Add(site, test::Equip{.e_ID = "OLD-9", .e_Desc = "Retired press", .e_DateRetired = "01/01/2020"});
    // The fields hold telling values, so a test can see which ones a copy takes over and which it
    // resets: AutoGen stays 1, TimesGen goes from 9 to 0, and LastCount goes from 3 to null.
    Add(site, rTasks{.RoutNum = "000701", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                     .RoutStart = "01/01/2024", .AutoGen = "1", .RoutSuspend = "0",
                     .metType = "HOURMETER", .TaskNum = "000002", .TimesGen = "9",
                     .EnableOR = "1", .ORClass = "MECH", .rCat1 = "NORTH", .metPoint = "2",
                     .LastMeterDate = "02/02/2024", .Phantom = "N", .RProj = "1",
                     .LastCount = "3"});
    // An association of the source; copies must not bring their own, so this table stays at one
    // row.
    Add(site, test::rMultiItem{.miRoutNum = "000701", .miRoutItem = "FAN-3"});
    // The counter holds the next number to give out: the first copy becomes 000800, and three
    // copies leave 000803.
    test::Exec(site.qtasks(), "UPDATE Counters SET RouteNum = '000800'");
  }
  std::string Counter() { return Rows(site.qtasks(), "SELECT RouteNum FROM Counters").front(); }
  // The copies as "type|item|start|task", by routine number.
  Strings Copies() {
    // RoutNum is compared as text, which gives the right order because the numbers are all padded
    // to six digits.
    return Rows(site.qtasks(),
                "SELECT RoutType & '|' & RoutItem & '|' & RoutStart & '|' & TaskNum FROM rTasks "
                "WHERE RoutNum >= '000800' ORDER BY RoutNum");
  }
  // The type has to be picked first, because that fills the item list from which the second pick
  // is made.
  void AddDestination(frmBulkCopy& w, const char* type, const char* item) {
    Pick(w.Combo1, type);
    Pick(w.Combo2, item);
    Click(w.Command10);
  }
};

TEST(BulkCopy, TheListRefusesTheSourceAndDuplicatesAndStaggersMonthFirst) {
  // Declared before the site, so it is still in force when the site is torn down.
  test::DayFirstWorkstation dayFirst;
  CopySite s({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  s.driver.OnModalOnce<frmBulkCopy>([&](frmBulkCopy& w) {
    Pick(w.Combo1, "EQUIPMENT");
    // No retired equipment.
    EXPECT_EQ(test::Entries(w.Combo2), (Strings{"PUMP-1 : FEED PUMP", "FAN-3 : ROOF FAN"}));
    s.AddDestination(w, "EQUIPMENT", "FAN-3 : ROOF FAN");
    EXPECT_EQ(w.List1.List(0), "EQUIPMENT \xC2\xB7 FAN-3 : ROOF FAN");
    s.driver.ExpectMsgBox("Duplicate Field");
    Click(w.Command10);
    // The source, whose text the manager shows in other letter case.
    s.driver.ExpectMsgBox("Invalid Addition");
    s.AddDestination(w, "EQUIPMENT", "PUMP-1 : FEED PUMP");
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
              "Cannot add this item because it is the item that is being copied.");
    s.AddDestination(w, "CONTACT", "O'NEIL PUMPS");
    s.AddDestination(w, "INVENTORY", "BOLT-7 : HEX BOLT");
    // The two refused additions are not counted.
    EXPECT_EQ(w.Label12.Caption(), "3");

    // The start date is month first even on this day-first workstation. The date set next,
    // 03/30/2026, can only be read that way, as there is no month 30.
    EXPECT_EQ(w.Text3.Text(), vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy"));
    w.Text3.SetText("03/30/2026");
    w.Text2.SetText("");
    // The box keeps only the digit of what is typed, which leaves a stagger of 2 days. From 03/30
    // the copies then start on 03/30, 04/01 and 04/03, crossing the end of March.
    ui::testing::Type(w.Text2, "x2.");
    EXPECT_EQ(w.Text2.Text(), "2");
    Click(w.Command1);
    EXPECT_FALSE(w.IsLoaded());
  });
  routines::ShowBulkCopy(s.p(), "000701", "EQUIPMENT", "PUMP-1 : Feed pump");
  EXPECT_EQ(s.Copies(), (Strings{"EQUIPMENT|FAN-3|03/30/2026|000002",
                                 "CONTACT|O'NEIL PUMPS|04/01/2026|000002",
                                 "INVENTORY|BOLT-7|04/03/2026|000002"}));
  EXPECT_EQ(s.Counter(), "000803");
  // The source's settings, a fresh history, no bypass place, meter date or
  // associations.
  const std::string today = vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy");
  for (const char* n : {"000800", "000801", "000802"}) {
    SCOPED_TRACE(n);
    for (const auto& [column, value] :
         std::vector<std::pair<const char*, std::string>>{
             {"AutoGen", "1"}, {"metType", "HOURMETER"}, {"TimesGen", "0"}, {"EnableOR", "1"},
             {"ORClass", "MECH"}, {"rCat1", "NORTH"}, {"RProj", "1"}, {"RoutedOn", today},
             {"RoutedBy", s.p().UserInfo.FullName}})
      EXPECT_EQ(s.Column(n, column), value) << column;
    // A count of 1 means that this copy has all three fields null, although the source has a value
    // in each.
    EXPECT_EQ(Rows(s.site.qtasks(),
                   "SELECT count(*) FROM rTasks WHERE RoutNum = ? AND LastCount IS NULL AND "
                   "metPoint IS NULL AND LastMeterDate IS NULL",
                   {n}),
              Strings{"1"});
  }
  EXPECT_EQ(Rows(s.site.qtasks(), "SELECT count(*) FROM rMultiItem"), Strings{"1"});
}

// The item lists drop down at their heights, and a type's items are
// filled under the hourglass, in both windows.
TEST(BulkCopy, ItemListsDropAtTheirHeightsAndFillUnderTheHourglass) {
  CopySite s;
  std::vector<int> pointers;
  // Notes the pointer at each DoEvents. One type is picked in the first window and two in the
  // second, hence three entries, and the pointer must be back to default at the end.
  s.driver.OnDoEvents([&] { pointers.push_back(s.driver.ScreenMousePointer()); });
  s.driver.OnModalOnce<frmBulkCopy>([&](frmBulkCopy& w) {
    EXPECT_EQ(w.Combo2.DropHeight(), 310);
    Pick(w.Combo1, "EQUIPMENT");
    Click(w.Command2);
  });
  routines::ShowBulkCopy(s.p(), "000701", "EQUIPMENT", "PUMP-1 : Feed pump");
  s.driver.OnModalOnce<frmBulkCopyAll>([&](frmBulkCopyAll& w) {
    EXPECT_EQ(w.Combo2.DropHeight(), 250);
    EXPECT_EQ(w.Combo3.DropHeight(), 250);
    Pick(w.Combo1, "EQUIPMENT");
    Pick(w.Combo4, "INVENTORY");
    Click(w.Command2);
  });
  routines::ShowBulkCopyAll(s.p());
  EXPECT_EQ(pointers, (std::vector<int>{ui::vbHourglass, ui::vbHourglass, ui::vbHourglass}));
  EXPECT_EQ(s.driver.ScreenMousePointer(), ui::vbDefault);
}

// The third insert fails: nothing of the copy stays, the counter neither,
// and the window keeps its list; the retry once the fault is gone makes
// each copy once, and a repeat makes none.
TEST(BulkCopy, AFailedCopyLeavesNothingAndARepeatMakesNoDuplicate) {
  CopySite s;
  s.p().Get<core::Settings>().QuietMode = false;
  // ABORT undoes only the failing insert in SQLite and keeps earlier ones of the same transaction.
  // The two copies made before BOLT-7 therefore vanish only if the copy routine rolls back itself.
  test::ExecRaw(s.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON rTasks WHEN new.RoutItem = 'BOLT-7' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  s.driver.OnModalOnce<frmBulkCopy>([&](frmBulkCopy& w) {
    s.AddDestination(w, "EQUIPMENT", "FAN-3 : ROOF FAN");
    s.AddDestination(w, "CONTACT", "O'NEIL PUMPS");
    s.AddDestination(w, "INVENTORY", "BOLT-7 : HEX BOLT");
    s.driver.ExpectMsgBox("PV112 : Update Failure");
    Click(w.Command1);
    // One box only: the failure must not be followed by a message of success.
    EXPECT_EQ(s.driver.MsgBoxes().size(), 1u);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.List1.ListCount(), 3);
    EXPECT_FALSE(w.Label13.Visible());
    EXPECT_TRUE(w.Command1.Enabled());
    EXPECT_TRUE(s.Copies().empty());
    // The numbers drawn by the failed copy are given back, so the retry starts at 000800 again.
    EXPECT_EQ(s.Counter(), "000800");

    test::ExecRaw(s.site.qtasks(), "DROP TRIGGER refuse");
    s.driver.ExpectMsgBox("Bulk routines successfully created.");
    Click(w.Command1);
  });
  routines::ShowBulkCopy(s.p(), "000701", "EQUIPMENT", "PUMP-1 : FEED PUMP");
  EXPECT_EQ(s.Copies().size(), 3u);
  EXPECT_NE(s.LogText().find("ERROR: PV112 : Update Failure"), std::string::npos);

  // The date differs from that of the first copies, yet both are skipped: a destination counts as
  // taken when it already has a routine for the same task, whatever its start date.
  const std::optional<routines::CopyOutcome> again = routines::CopyRoutineTo(
      s.p(), "000701", {{"EQUIPMENT", "FAN-3"}, {"INVENTORY", "BOLT-7"}}, "05/05/2026", 1);
  // The result must hold a value before the lines below read it.
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->created.empty());
  EXPECT_EQ(again->skipped, (Strings{"EQUIPMENT FAN-3 (task 000002)",
                                     "INVENTORY BOLT-7 (task 000002)"}));
  EXPECT_EQ(s.Copies().size(), 3u);
}

TEST(BulkCopy, AnItemsRoutinesAreStaggeredAndTheSourceItemIsSkipped) {
  CopySite s;
  s.p().Get<core::Settings>().QuietMode = false;
  Add(s.site, rTasks{.RoutNum = "000702", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                     .TaskNum = "000003"});
  // A routine of another item stays where it is.
  Add(s.site, rTasks{.RoutNum = "000703", .RoutType = "EQUIPMENT", .RoutItem = "FAN-3",
                     .TaskNum = "000004"});
  s.driver.OnModalOnce<frmBulkCopyAll>([&](frmBulkCopyAll& w) {
    Click(w.Command3);  // nothing chosen: nothing happens
    EXPECT_TRUE(s.driver.MsgBoxes().empty());
    Pick(w.Combo1, "EQUIPMENT");
    Pick(w.Combo2, "PUMP-1 : FEED PUMP");
    Pick(w.Combo4, "EQUIPMENT");
    Pick(w.Combo3, "PUMP-1 : FEED PUMP");
    w.Check1.SetValue(ui::vbChecked);
    // Nothing made: no word of success.
    s.driver.ExpectMsgBox("Copies Skipped");
    Click(w.Command3);
    ASSERT_EQ(s.driver.MsgBoxes().size(), 1u);
    // Both routines of PUMP-1 are named, each with its own task, and 000703 is absent because it
    // belongs to FAN-3.
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
              "These copies were not made because the destination already has a routine for "
              "the task:\r\nEQUIPMENT PUMP-1 (task 000002)\r\nEQUIPMENT PUMP-1 (task 000003)");
    EXPECT_TRUE(w.IsLoaded());  // "Keep Visible"

    // FAN-3 already has task 000004 but neither 000002 nor 000003, so both copies can be made.
    Pick(w.Combo3, "FAN-3 : ROOF FAN");
    w.Text3.SetText("12/28/2025");
    // The stagger runs over the routines copied: the first starts on 12/28/2025 and the second 7
    // days later, on 01/04/2026, in the next year.
    w.Text2.SetText("7");
    w.Check1.SetValue(ui::vbUnchecked);
    s.driver.ExpectMsgBox("Bulk routines successfully created.");
    Click(w.Command3);
    EXPECT_FALSE(w.IsLoaded());
  });
  routines::ShowBulkCopyAll(s.p());
  EXPECT_EQ(s.Copies(),
            (Strings{"EQUIPMENT|FAN-3|12/28/2025|000002", "EQUIPMENT|FAN-3|01/04/2026|000003"}));
}

// After a copy the skipped copies are told first; then the success, with
// the number made when some were skipped, and none when nothing was made
// or confirmations are off.
TEST(BulkCopy, SkippedCopiesAreToldBeforeHowManyWereMade) {
  const std::string skipped =
      "Copies Skipped|These copies were not made because the destination already has a routine "
      "for the task:";
  const std::string fan = "\r\nEQUIPMENT FAN-3 (task 000002)";
  const std::string oneil = "\r\nCONTACT O'NEIL PUMPS (task 000002)";
  const std::string bolt = "\r\nINVENTORY BOLT-7 (task 000002)";
  const struct {
    // Destinations that already have a routine for task 000002 before the copy starts.
    std::vector<routines::CopyTarget> taken;
    // Silences the message of success only; the skipped copies are still told, as the last case
    // shows.
    bool quiet;
    // The expected boxes in order, each as "title|prompt".
    Strings told;
    size_t made;
  } cases[] = {
      {{}, false, {"Success|Bulk routines successfully created."}, 3},
      {{{"INVENTORY", "BOLT-7"}},
       false,
       {skipped + bolt, "Success|2 bulk routines successfully created."},
       2},
      {{{"EQUIPMENT", "FAN-3"}, {"INVENTORY", "BOLT-7"}},
       false,
       {skipped + fan + bolt, "Success|1 bulk routine successfully created."},
       1},
      {{{"EQUIPMENT", "FAN-3"}, {"CONTACT", "O'NEIL PUMPS"}, {"INVENTORY", "BOLT-7"}},
       false,
       {skipped + fan + oneil + bolt},
       0},
      {{{"INVENTORY", "BOLT-7"}}, true, {skipped + bolt}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told.back());
    // A new site for each case, so that boxes and copies of an earlier one are not counted.
    CopySite s;
    s.p().Get<core::Settings>().QuietMode = c.quiet;
    // Numbers from 000710 stay below 000800, so Copies leaves these routines out.
    int number = 710;
    for (const routines::CopyTarget& t : c.taken)
      Add(s.site, rTasks{.RoutNum = "000" + std::to_string(number++),
                         .RoutType = t.type,
                         .RoutItem = t.item,
                         .TaskNum = "000002"});
    // Answers each box with OK and leaves the judging to the end, where the whole list is
    // compared. That catches a box too many as well as a wrong order.
    s.driver.OnMsgBox([](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    s.driver.OnModalOnce<frmBulkCopy>([&](frmBulkCopy& w) {
      s.AddDestination(w, "EQUIPMENT", "FAN-3 : ROOF FAN");
      s.AddDestination(w, "CONTACT", "O'NEIL PUMPS");
      s.AddDestination(w, "INVENTORY", "BOLT-7 : HEX BOLT");
      Click(w.Command1);
      // The window closes even when every copy was skipped.
      EXPECT_FALSE(w.IsLoaded());
    });
    routines::ShowBulkCopy(s.p(), "000701", "EQUIPMENT", "PUMP-1 : FEED PUMP");
    Strings told;
    for (const ui::MsgBoxCall& box : s.driver.MsgBoxes())
      told.push_back(box.Title + "|" + box.Prompt);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(s.Copies().size(), c.made);
  }
}

TEST(BulkCopy, TwoProcessesCopyingAtOnceDrawDistinctNumbers) {
  CopySite s;
  // Both processes write to the same counter and table, so one may find them in use by the other
  // and have to try again.
  s.p().RetryLimit = 20;
  constexpr int kCopies = 15;
  jet::CloseAllCached();  // no connection crosses the fork
  const std::vector<int> statuses = test_processes::InChildProcesses(2, [&](int id) {
    for (int i = 0; i < kCopies; ++i) {
      // The process id in the item name keeps the two sets apart, so no copy is skipped as a
      // duplicate.
      const std::string item = "P" + std::to_string(id) + "-" + std::to_string(i);
      const auto made =
          routines::CopyRoutineTo(s.p(), "000701", {{"EQUIPMENT", item}}, "01/01/2026", 0);
      // A failure is passed on as the exit status, because a failed expectation inside a child
      // would not reach the parent's test result.
      if (!made || made->created.size() != 1) return 1;
    }
    return 0;
  });
  EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
  // The source routine and 15 copies from each of two processes make 31 rows.
  EXPECT_EQ(Rows(s.site.qtasks(), "SELECT count(*) FROM rTasks"),
            Strings{std::to_string(1 + 2 * kCopies)});
  EXPECT_EQ(Rows(s.site.qtasks(),
                 "SELECT count(*) FROM (SELECT RoutNum FROM rTasks GROUP BY RoutNum HAVING "
                 "count(*) > 1)"),
            Strings{"0"});
  // 30 copies from 000800 lead to 000830, so no number was lost or drawn twice.
  EXPECT_EQ(s.Counter(), "000830");
}

}  // namespace
