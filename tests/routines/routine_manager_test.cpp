// The Routine Manager: the thirteen sorts on a day-first site, the row
// colours, highlights, counts and item texts, the item filter, the rights,
// the bulk delete, the export, the keys and search, and its openers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/frmSelItem.h"
#include "core/option_store.h"
#include "core/picklists.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/shared.h"
#include "generation/meter_recording.h"
#include "host/addins.h"
#include "host/automation.h"
#include "manager_site.h"
#include "queue/frmWOSearch.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_list.h"
#include "support/rows.h"
#include "support/workstations.h"
#include "support/xlsx_reader.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using test::Add;
using test::ManagerSite;
using test::rTasks;
using test::Rows;
using ui::testing::Click;
using ui::testing::PressKey;
using Strings = std::vector<std::string>;

// Chooses an item of the grid's pop-up menu, as the right button does.
void Popup(frmRoutineMgr& f, const ui::Menu& item) {
  // The choice has to be lined up before the mouse press that brings up the menu. It goes by the
  // item's current caption, so it also works for sort items renamed after the custom headings.
  ui::testing::ChoosePopup(f, item.Caption());
  f.Flx1.UserMouseDown(ui::vbRightButton, 0, 100, 100);
}

// Replaces the whole heading table, so a type missing from the list has no row at all. That
// differs from a row with a blank caption, and the manager treats the two differently.
void Captions(ManagerSite& s, const std::vector<std::pair<const char*, const char*>>& rows) {
  test::Exec(s.site.qtasks(), "DELETE FROM tRoutineHdr");
  for (const auto& [type, header] : rows)
    test::Exec(s.site.qtasks(),
               "INSERT INTO tRoutineHdr (rHdrType, rHeader, rEnabled) VALUES (?, ?, '1')",
               {type, header});
}

// Dates across years, a blank start and update date, two dates whose day
// and month swap their order when read day first, and a routine whose task
// is gone.
TEST(RoutineManager, ThirteenSortsReadStoredDatesMonthFirstOnADayFirstSite) {
  // Must come before the site, so that the site is built under day-first settings and torn down
  // before they are restored.
  test::DayFirstWorkstation dayFirst;
  ManagerSite s({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  Captions(s, {{"1", "AREA"}, {"2", "SHIFT"}, {"3", "CREW"}, {"4", "ZONE"}});
  struct R {
    const char *num, *type, *item, *task, *start, *on, *by, *meter, *c1, *c2, *c3, *c4;
  };
  // The start dates are chosen to expose a wrong reading. Stored month first, 000105 is 12 January
  // and 000103 is 1 February 2024; read day first they would be 1 December and 2 January, and
  // their order would turn round. "01/13/2025" can only be month first.
  for (const R& r : {
           R{"000101", "EQUIPMENT", "PUMP-1", "000002", "12/05/2023", "01/02/2024", "ZED",
             "ODOMETER", "B", "C", "A", "B"},
           R{"000102", "CONTACT", "O'NEIL PUMPS", "000001", "", "11/30/2024", "AMY", "HOURMETER",
             "A", "B", "C", "A"},
           R{"000103", "EQUIPMENT", "FAN-3", "000003", "02/01/2024", "01/02/2024", "BOB", "", "C",
             "A", "B", "C"},
           R{"000104", "INVENTORY", "BOLT-7", "000001", "01/13/2025", "", "AMY", "ODOMETER", "B",
             "A", "A", "C"},
           R{"000105", "EQUIPMENT", "FAN-3", "000004", "01/12/2024", "12/31/2023", "CAL",
             "HOURMETER", "A", "C", "B", "A"},
           R{"000106", "EQUIPMENT", "PUMP-1", "000099", "01/01/2024", "", "", "", "", "", "", ""},
       }) {
    Add(s.site, rTasks{.RoutNum = r.num, .RoutType = r.type, .RoutItem = r.item,
                       .RoutStart = r.start, .metType = r.meter, .TaskNum = r.task,
                       .RoutedOn = r.on, .RoutedBy = r.by, .rCat1 = r.c1, .rCat2 = r.c2,
                       .rCat3 = r.c3, .rCat4 = r.c4});
  }
  s.Use([&](frmRoutineMgr& f) {
    // Six routines were added but five are counted: 000106 points to a task that does not exist,
    // so it is missing from the grid and from every order below.
    EXPECT_EQ(f.label2.Caption(), "5");
    struct Sort {
      ui::Menu& menu;
      int value;
      Strings order;
    };
    // Menu names and sort values do not run in step: menSort3 sets 2 and menSort5 sets 3. Equal
    // keys fall back to the routine number, as with the two FAN-3 routines under sort 2, and
    // blanks come first, as 000102 does under the start date sort, 11.
    const Sort sorts[] = {
        {f.menSort1, 1, {"000101", "000102", "000103", "000104", "000105"}},
        {f.menSort3, 2, {"000104", "000103", "000105", "000102", "000101"}},
        {f.menSort5, 3, {"000104", "000105", "000101", "000103", "000102"}},
        {f.menSort2, 4, {"000102", "000101", "000103", "000105", "000104"}},
        {f.menSort4, 5, {"000102", "000104", "000101", "000103", "000105"}},
        {f.menSort6, 6, {"000102", "000104", "000103", "000105", "000101"}},
        {f.menSort7, 7, {"000102", "000105", "000101", "000104", "000103"}},
        {f.menSort8, 8, {"000103", "000104", "000102", "000101", "000105"}},
        {f.menSort9, 9, {"000101", "000104", "000103", "000105", "000102"}},
        {f.menSort10, 10, {"000102", "000105", "000101", "000103", "000104"}},
        {f.menSort11, 11, {"000102", "000101", "000105", "000103", "000104"}},
        {f.menSort12, 12, {"000103", "000102", "000105", "000101", "000104"}},
        {f.menSort13, 13, {"000103", "000101", "000102", "000104", "000105"}},
    };
    for (const Sort& sort : sorts) {
      SCOPED_TRACE(sort.value);
      Popup(f, sort.menu);
      // The chosen value is kept in shared state, not only in the grid, so it is checked along
      // with the row order.
      EXPECT_EQ(s.p().Get<core::RoutineValues>().RoutMgrSort, sort.value);
      EXPECT_EQ(ManagerSite::Numbers(f), sort.order);
      // Every sort shows the stored dates the same way, in the host's order.
      const long r105 = ManagerSite::RowOf(f, "000105");
      // The row is looked up again after each sort because the routine moves. Stored "01/12/2024"
      // must read 12/01/2024 here; an unchanged text would mean that the date was sorted but not
      // converted.
      EXPECT_EQ(f.Flx1.TextMatrix(r105, routines::kColStart), "12/01/2024");
      EXPECT_EQ(f.Flx1.TextMatrix(r105, routines::kColUpdatedOn), "31/12/2023");
      EXPECT_EQ(f.Flx1.TextMatrix(ManagerSite::RowOf(f, "000103"), routines::kColStart),
                "01/02/2024");
      // A blank start date must stay blank and not turn into some default date.
      EXPECT_EQ(f.Flx1.TextMatrix(ManagerSite::RowOf(f, "000102"), routines::kColStart), "");
    }
    EXPECT_EQ(f.menSort9.Caption(), "Sort by CREW");
  });
}

// Each routine stands for one display case: 000201 is plain, 000202 has every switch that changes
// a colour, 000203 and 000204 are multi-item with and without lines, and the last three differ in
// how the item's description is found.
TEST(RoutineManager, RowColoursHighlightsCountsAndItemTexts) {
  ManagerSite s;
  core::Settings& set = s.p().Get<core::Settings>();
  // The settings hold colours as the decimal text of the number, so the test converts them before
  // storing.
  set.ColorRoutMgr = std::to_string(ui::RGB(230, 235, 240));
  set.ColorRoutMgrFont = std::to_string(ui::RGB(20, 30, 40));
  const ui::Color back = ui::RGB(230, 235, 240), fore = ui::RGB(20, 30, 40);
  const ui::Color red = ui::RGB(255, 0, 0), white = ui::RGB(255, 255, 255);
  const ui::Color yellow = ui::RGB(255, 255, 0), blue = ui::RGB(0, 0, 255);
  // Three outcomes for four headings: types 1 and 4 have a caption, type 2 is blank and type 3 has
  // no row. They fill columns 15 to 18 in that order.
  Captions(s, {{"1", "AREA"}, {"2", "  "}, {"4", "ZONE"}});
  Add(s.site, rTasks{.RoutNum = "000201", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                     .AutoGen = "1", .RoutSuspend = "0", .TaskNum = "000001", .EnableOR = "0",
                     .Phantom = "N"});
  // The item and the phantom flag are in small letters on purpose: "fan-3" must still find its
  // description and keep its own spelling, and "y" must count as yes.
  Add(s.site, rTasks{.RoutNum = "000202", .RoutType = "EQUIPMENT", .RoutItem = "fan-3",
                     .AutoGen = "0", .RoutSuspend = "1", .TaskNum = "000002", .EnableOR = "1",
                     .Phantom = "y"});
  Add(s.site, rTasks{.RoutNum = "000203", .RoutType = "MULTIPLE ITEM TASK",
                     .RoutItem = "MULTIPLE ITEM TASK", .AutoGen = "1", .TaskNum = "000007"});
  Add(s.site, test::rMultiItem{.miRoutNum = "000203", .miRoutType = "EQUIPMENT",
                               .miRoutItem = "PUMP-1", .miResp = "0"});
  Add(s.site, rTasks{.RoutNum = "000204", .RoutType = "MULTIPLE ITEM TASK",
                     .RoutItem = "MULTIPLE ITEM TASK", .AutoGen = "1", .TaskNum = "000007"});
  Add(s.site, rTasks{.RoutNum = "000205", .RoutType = "EQUIPMENT", .RoutItem = "GONE-1",
                     .AutoGen = "1", .TaskNum = "000003"});
  Add(s.site, rTasks{.RoutNum = "000206", .RoutType = "CONTACT", .RoutItem = "O'NEIL PUMPS",
                     .AutoGen = "1", .TaskNum = "000003"});
  Add(s.site, rTasks{.RoutNum = "000207", .RoutType = "INVENTORY", .RoutItem = "BOLT-7",
                     .AutoGen = "1", .TaskNum = "000003"});
  // Two open orders for the first routine and one for the second give the counts 2 and 1; routines
  // without open orders show 0.
  for (const char* wo : {"W1", "W2"}) Add(s.site, test::OpenWO{.WONum = wo, .RoutNum = "000201"});
  Add(s.site, test::OpenWO{.WONum = "W3", .RoutNum = "000202"});
  s.Use([&](frmRoutineMgr& f) {
    const ui::FlexGrid& g = f.Flx1;
    EXPECT_EQ(f.label2.Caption(), "7");
    EXPECT_EQ(g.StyleAt(0, 0).backColor, ui::RGB(64, 64, 64));
    EXPECT_EQ(g.RowHeight(0), 190);
    EXPECT_EQ(g.TextMatrix(0, 15), "AREA");
    EXPECT_EQ(g.ColWidth(15), 2550);
    EXPECT_EQ(g.ColWidth(16), 0);  // a blank caption hides its column and sort item
    EXPECT_FALSE(f.menSort8.Visible());
    // A missing heading row gives a placeholder and keeps the sort item visible, while the blank
    // caption above hides it.
    EXPECT_EQ(g.TextMatrix(0, 17), "(Disabled Field 3)");
    EXPECT_EQ(f.menSort9.Caption(), "Sort by (Disabled Field 3)");
    EXPECT_TRUE(f.menSort9.Visible());

    const long plain = ManagerSite::RowOf(f, "000201");
    EXPECT_EQ(g.RowHeight(plain), 190);
    EXPECT_EQ(g.TextMatrix(plain, routines::kColItem), "PUMP-1 : Feed pump");
    EXPECT_EQ(g.TextMatrix(plain, routines::kColOWC), "2");
    // The open order count has its own bold blue style even on a plain row, so the loop below
    // leaves that column out when it checks the colours from the settings.
    EXPECT_TRUE(g.StyleAt(plain, routines::kColOWC).font.Bold);
    EXPECT_EQ(g.StyleAt(plain, routines::kColOWC).foreColor, ui::RGB(0, 0, 200));
    for (long c : {routines::kColTask, routines::kColAutoGen, routines::kColPhantom}) {
      EXPECT_EQ(g.StyleAt(plain, c).backColor, back) << c;
      EXPECT_EQ(g.StyleAt(plain, c).foreColor, fore) << c;
      EXPECT_FALSE(g.StyleAt(plain, c).font.Bold) << c;
    }

    const long hot = ManagerSite::RowOf(f, "000202");
    EXPECT_EQ(g.TextMatrix(hot, routines::kColItem), "fan-3 : Roof fan");
    EXPECT_EQ(g.TextMatrix(hot, routines::kColSuspend), "YES");
    // This row is suspended as well as switched away from the defaults. The task cell goes red and
    // white, while the three switch cells go yellow and blue, so one colouring must not overwrite
    // the other.
    EXPECT_EQ(g.StyleAt(hot, routines::kColTask).backColor, red);
    EXPECT_EQ(g.StyleAt(hot, routines::kColTask).foreColor, white);
    for (long c : {routines::kColAutoGen, routines::kColOverride, routines::kColPhantom}) {
      SCOPED_TRACE(c);
      EXPECT_EQ(g.StyleAt(hot, c).backColor, yellow);
      EXPECT_EQ(g.StyleAt(hot, c).foreColor, blue);
      EXPECT_TRUE(g.StyleAt(hot, c).font.Bold);
    }
    EXPECT_EQ(g.TextMatrix(hot, routines::kColAutoGen), "NO");
    EXPECT_EQ(g.TextMatrix(hot, routines::kColPhantom), "YES");
    EXPECT_EQ(g.TextMatrix(hot, routines::kColOWC), "1");
    EXPECT_EQ(g.StyleAt(hot, routines::kColOWC).foreColor, ui::RGB(0, 0, 200));

    const long multi = ManagerSite::RowOf(f, "000203");
    // The trailing blanks are part of the expected text and go with the picture; 000204, which has
    // no lines, gets neither.
    EXPECT_EQ(g.TextMatrix(multi, routines::kColItem), "MULTIPLE ITEM TASK     ");
    EXPECT_TRUE(static_cast<bool>(g.StyleAt(multi, routines::kColItem).picture));
    const long bare = ManagerSite::RowOf(f, "000204");
    EXPECT_EQ(g.TextMatrix(bare, routines::kColItem), "MULTIPLE ITEM TASK");
    EXPECT_FALSE(static_cast<bool>(g.StyleAt(bare, routines::kColItem).picture));
    // Equipment without a matching record keeps the separator with nothing after it. A contact
    // shows its name alone, and an inventory item gets its description like equipment.
    EXPECT_EQ(g.TextMatrix(ManagerSite::RowOf(f, "000205"), routines::kColItem), "GONE-1 :");
    EXPECT_EQ(g.TextMatrix(ManagerSite::RowOf(f, "000206"), routines::kColItem), "O'NEIL PUMPS");
    EXPECT_EQ(g.TextMatrix(ManagerSite::RowOf(f, "000207"), routines::kColItem),
              "BOLT-7 : Hex bolt");
    EXPECT_EQ(g.TextMatrix(ManagerSite::RowOf(f, "000207"), routines::kColOWC), "0");
  });
}

// The filter names an item with an apostrophe; applied twice it moves the
// grid once; it outlives a sort and is gone once the window is reopened.
TEST(RoutineManager, ItemFilterIsBoundMovesOnceAndEndsWithTheWindow) {
  ManagerSite s;
  Add(s.site, rTasks{.RoutNum = "000301", .RoutType = "CONTACT", .RoutItem = "O'NEIL PUMPS",
                     .TaskNum = "000001"});
  Add(s.site, rTasks{.RoutNum = "000302", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                     .TaskNum = "000001"});
  // The handler serves one dialog only, so this has to be called again before each click that
  // opens the filter window.
  auto pickONeil = [&] {
    s.driver.OnModalOnce<frmSelItem>([](frmSelItem& w) {
      ui::testing::Pick(w.Combo1, "CONTACT");
      ui::testing::Pick(w.Combo2, "O'NEIL PUMPS");
      Click(w.Command3);
    });
  };
  s.Use([&](frmRoutineMgr& f) {
    // Taken before any filter, as the fixed point for the move by 220 and for the return once the
    // filter is removed.
    const int top = f.Flx1.Top(), height = f.Flx1.Height();
    // On the second pass the offset must still be 220; a grid moved again for a filter already in
    // force would be at 440.
    for (int i = 0; i < 2; ++i) {
      pickONeil();
      Click(f.cmdShowFilterOptions);
      EXPECT_EQ(ManagerSite::Numbers(f), Strings{"000301"});
      EXPECT_EQ(f.label2.Caption(), "1");
      EXPECT_TRUE(f.lblFilter.Visible());
      EXPECT_EQ(f.lblFilter.Caption(),
                " Filter has been applied - Filtering on O'NEIL PUMPS (CONTACT) - Click here to "
                "remove the filter.");
      EXPECT_EQ(f.Flx1.Top(), top + 220);
      EXPECT_EQ(f.Flx1.Height(), height - 220);
    }
    Popup(f, f.menSort13);
    EXPECT_EQ(ManagerSite::Numbers(f), Strings{"000301"});
    Click(f.lblFilter);
    EXPECT_EQ(ManagerSite::Numbers(f), (Strings{"000301", "000302"}));
    EXPECT_FALSE(f.lblFilter.Visible());
    EXPECT_EQ(f.Flx1.Top(), top);
    EXPECT_EQ(f.Flx1.Height(), height);
    // The window is closed with a filter in force, so the next one would show only 000301 if the
    // filter were kept outside the window.
    pickONeil();
    Click(f.cmdShowFilterOptions);
    ui::testing::Close(f);
  });
  s.Use([&](frmRoutineMgr& f) {
    EXPECT_EQ(ManagerSite::Numbers(f), (Strings{"000301", "000302"}));
    EXPECT_FALSE(f.lblFilter.Visible());
  });
}

// Access level x right 5 x right 2, with a multi-item row selected and then
// a single-item one.
TEST(RoutineManager, RightsByLevelAndTheSelectedRowsKind) {
  struct Case {
    const char *level, *right5, *right2;
    bool governed, taskManager;
  };
  // Level 0 never gets the governed commands, level 1 gets them through right 5, and level 2 gets
  // them whatever the rights say. The task manager button follows right 2 for levels 0 and 1 and
  // is open to level 2.
  const Case cases[] = {
      {"0", "1", "1", false, true}, {"0", "0", "0", false, false}, {"1", "1", "0", true, false},
      {"1", "0", "1", false, true}, {"1", "1", "1", true, true},   {"2", "0", "0", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + c.right5 + c.right2);
    ManagerSite s;
    s.p().UserInfo.AccessLevel = c.level;
    s.p().SysRights[5] = c.right5;
    s.p().SysRights[2] = c.right2;
    Add(s.site, rTasks{.RoutNum = "000601", .RoutType = "MULTIPLE ITEM TASK",
                       .RoutItem = "MULTIPLE ITEM TASK", .TaskNum = "000007"});
    Add(s.site, test::rMultiItem{.miRoutNum = "000601", .miRoutType = "EQUIPMENT",
                                 .miRoutItem = "PUMP-1", .miResp = "0"});
    Add(s.site, rTasks{.RoutNum = "000602", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                       .TaskNum = "000001"});
    s.Use([&](frmRoutineMgr& f) {
      // Only the three buttons tied to the copies argument change with the selected row. The rest
      // are checked again on each call to show that selecting a row does not disturb them.
      auto expect = [&](bool copies, const char* when) {
        SCOPED_TRACE(when);
        // The controls are of different classes, so the list has to name the base pointer type for
        // the loop to compile.
        for (ui::Control* k : std::initializer_list<ui::Control*>{
                 &f.Command10, &f.Command11, &f.Command8, &f.mnuBulkDel, &f.Command5, &f.Command7,
                 &f.cmdHeir})
          EXPECT_EQ(k->Enabled(), c.governed) << k->Name();
        for (ui::Control* k : std::initializer_list<ui::Control*>{&f.Command1, &f.Command3,
                                                                  &f.Command6})
          EXPECT_EQ(k->Enabled(), copies) << k->Name();
        EXPECT_EQ(f.Command4.Enabled(), c.taskManager);
        // Never governed: sort, filter, search, export, viewer, analyzer.
        for (ui::Control* k : std::initializer_list<ui::Control*>{
                 &f.cmdExport, &f.cmdShowFilterOptions, &f.Command9, &f.Command12})
          EXPECT_TRUE(k->Enabled()) << k->Name();
      };
      expect(c.governed, "opened");
      ManagerSite::Select(f, "000601");
      // The multi-item row comes before the single-item one, so the last check also proves that
      // the disabled buttons are given back, and only to a user who may have them.
      expect(false, "multi-item row");
      EXPECT_TRUE(f.menViewAssoc.Enabled());
      ManagerSite::Select(f, "000602");
      expect(c.governed, "single-item row");
      EXPECT_FALSE(f.menViewAssoc.Enabled());
    });
  }
}

TEST(RoutineManager, BulkDeleteAsksWithTheCountKeepsQuietModeAndGoesOnAfterAFailure) {
  ManagerSite s;
  // Set to false so that a bulk delete that switched quiet mode on and did not restore it would be
  // noticed on each way out: nothing marked, refused and carried out.
  s.p().Get<core::Settings>().QuietMode = false;
  for (const char* n : {"000401", "000402", "000403", "000404"})
    Add(s.site, rTasks{.RoutNum = n, .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                       .TaskNum = "000001"});
  // A line belonging to 000402 shows further down that deleting a routine removes its lines too.
  Add(s.site, test::rMultiItem{.miRoutNum = "000402", .miRoutItem = "FAN-3"});
  // The trigger makes the database refuse to delete 000403, which gives one real failure among the
  // three marked routines.
  test::ExecRaw(s.site.qtasks(),
                "CREATE TRIGGER keep403 BEFORE DELETE ON rTasks WHEN old.RoutNum = '000403' "
                "BEGIN SELECT RAISE(ABORT, 'kept'); END");
  s.Use([&](frmRoutineMgr& f) {
    s.driver.ExpectMsgBox("No Routines Marked");
    Popup(f, f.mnuBulkDel);
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
              "There are no marked routines. Press the M key to mark/unmark a routine.");
    EXPECT_FALSE(s.p().Get<core::Settings>().QuietMode);

    for (const char* n : {"000401", "000402", "000403"}) {
      // The M key marks the current row, so each routine has to be selected first.
      ManagerSite::Select(f, n);
      PressKey(f.Flx1, ui::vbKeyM);
    }
    // Column 18 is the last one, so the mark is seen to reach the far end of the row.
    EXPECT_TRUE(f.Flx1.StyleAt(ManagerSite::RowOf(f, "000402"), 18).font.Strikethrough);
    // Answering No must keep the marks as well as the routines: the delete below works on the same
    // three without marking them again.
    s.driver.ExpectMsgBox("Confirmation", ui::vbNo);
    Popup(f, f.mnuBulkDel);
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
              "Are you sure you want to delete the 3 marked routines?\r\n(Routines cannot be "
              "recovered after they have been deleted.)");
    EXPECT_FALSE(s.p().Get<core::Settings>().QuietMode);
    EXPECT_TRUE(f.Flx1.Visible());
    EXPECT_EQ(s.Count(), "4");

    s.driver.ExpectMsgBox("Confirmation", ui::vbYes);
    s.driver.ExpectMsgBox("PV193 : Update Failed");
    // Counted just before the delete. Two more boxes are allowed, the question and the one
    // failure, although two routines are deleted successfully.
    const size_t boxes = s.driver.MsgBoxes().size();
    Popup(f, f.mnuBulkDel);
    EXPECT_EQ(s.driver.MsgBoxes().size(), boxes + 2);  // no success message per routine
    EXPECT_FALSE(s.p().Get<core::Settings>().QuietMode);
    EXPECT_EQ(ManagerSite::Numbers(f), (Strings{"000403", "000404"}));
    EXPECT_EQ(Rows(s.site.qtasks(), "SELECT count(*) FROM rMultiItem WHERE miRoutNum = '000402'"),
              Strings{"0"});
    // Routine 000403 is still in the grid, but its mark has to be gone like the others.
    for (long r = 1; r < f.Flx1.Rows(); ++r) EXPECT_FALSE(f.Marked(r));
    EXPECT_EQ(f.Flx1.Row(), 1);
    EXPECT_TRUE(f.Flx1.Visible());
  });
}

TEST(RoutineManager, ExportReadBack) {
  ManagerSite s;
  // The line break inside the description must reach the sheet as a single blank, "one two".
  Add(s.site, test::qTasks{.TaskNum = "000009", .TaskDesc = "one\r\ntwo"});
  Add(s.site, rTasks{.RoutNum = "000501", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                     .RoutStart = "03/04/2024", .TaskNum = "000009", .TimesGen = "12",
                     .rCat4 = "1.5"});
  Add(s.site, rTasks{.RoutNum = "000502", .RoutType = "CONTACT", .RoutItem = "O'NEIL PUMPS",
                     .TaskNum = "000001"});
  s.Use([&](frmRoutineMgr& f) {
    Click(f.cmdExport);
    EXPECT_TRUE(f.Flx1.Visible());
    EXPECT_TRUE(f.Picture1.Visible());
    const host_test::XlsxSheet sheet =
        host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
    // One sheet row per grid row, all nineteen columns, hidden ones too.
    EXPECT_TRUE(sheet.cells.count("A3"));
    // The heading and two routines fill rows 1 to 3, so a fourth row would be one too many.
    EXPECT_FALSE(sheet.cells.count("A4"));
    EXPECT_EQ(sheet.cells.at("A1").text, "ROUTINE #");
    EXPECT_EQ(sheet.cells.at("S1").text, "(Disabled Field 4)");
    // The heading style runs from A to Q, so both ends are checked here; R1 just after it must be
    // plain.
    for (const char* ref : {"A1", "Q1"}) {
      const host_test::XlsxStyle& st =
          sheet.styles.at(static_cast<size_t>(sheet.cells.at(ref).style));
      EXPECT_TRUE(st.bold) << ref;
      EXPECT_EQ(st.fillRgb, "FF824EFC") << ref;
    }
    EXPECT_FALSE(sheet.styles.at(static_cast<size_t>(sheet.cells.at("R1").style)).bold);
    struct Cell {
      const char *ref, *type, *text;
    };
    // Text that reads as a number is written as one, so 000501 becomes 501 and 000009 becomes 9,
    // without their zeros. Dates stay text, which keeps the spreadsheet from reading them in its
    // own order.
    for (const Cell& c : {Cell{"A2", "n", "501"}, Cell{"B2", "n", "0"},
                          Cell{"C2", "s", "03/04/2024"}, Cell{"E2", "s", "PUMP-1 : Feed pump"},
                          Cell{"F2", "n", "9"}, Cell{"G2", "s", "one two"},
                          Cell{"H2", "n", "12"}, Cell{"S2", "n", "1.5"},
                          Cell{"E3", "s", "O'NEIL PUMPS"}}) {
      SCOPED_TRACE(c.ref);
      ASSERT_TRUE(sheet.cells.count(c.ref));
      EXPECT_EQ(sheet.cells.at(c.ref).type, c.type);
      EXPECT_EQ(sheet.cells.at(c.ref).text, c.text);
    }
    // Two routines in a grid of three rows, heading included, match this figure: 66.7 cut to 66.
    // The label keeps it after the export is done.
    EXPECT_EQ(f.Label3.Caption(), "66%");
  });
}

TEST(RoutineManager, ExportFailureIsOneMessageWithoutALogLine) {
  ManagerSite s;
  // With the program's registration gone, the export cannot create its Excel object and takes the
  // failure path.
  s.p().Automation().Unregister(host::kExcelProgId);
  s.Use([&](frmRoutineMgr& f) {
    s.driver.ExpectMsgBox("PV311 : Object Creation Error");
    Click(f.cmdExport);
    // A result of 0 from rfind with position 0 means that the prompt starts with this text; what
    // follows the bracket is left open.
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt.rfind("Could not create an Excel object.\r\n(", 0),
              0u);
    // The failure path must also leave the grid and the picture box visible, as a finished export
    // does.
    EXPECT_TRUE(f.Flx1.Visible());
    EXPECT_TRUE(f.Picture1.Visible());
  });
  EXPECT_EQ(s.LogText().find("PV311"), std::string::npos);
}

// Copy, edit and delete on the header row do nothing; Ctrl+F finds a
// routine by its number without the leading zeros; a delete on the first
// row leaves row 1 current.
TEST(RoutineManager, KeysSearchAndDelete) {
  ManagerSite s;
  for (const char* n : {"000041", "000042", "000043"})
    Add(s.site, rTasks{.RoutNum = n, .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                       .TaskNum = "000001"});
  s.Use([&](frmRoutineMgr& f) {
    // The window opens on the heading row, so every command up to the next check has no routine to
    // act on. A question from any of them would appear among the message boxes.
    EXPECT_EQ(f.Flx1.Row(), 0);
    PressKey(f.Flx1, ui::vbKeyDelete);
    PressKey(f.Flx1, ui::vbKeyReturn);
    Click(f.Command1);
    Click(f.Command11);
    Click(f.Command8);
    EXPECT_TRUE(s.driver.MsgBoxes().empty());

    auto search = [&](const std::string& answer) {
      // The answer is captured by value because the handler runs later, when the search window
      // opens. The line feed at the end enters the number.
      s.driver.OnModalOnce<frmWOSearch>([answer](frmWOSearch& w) {
        EXPECT_EQ(w.Caption(), "Routine Search");
        EXPECT_EQ(w.Label5.Caption(), "Enter Routine #:");
        ui::testing::Type(w.Text1, answer + "\n");
      });
      PressKey(f, ui::vbKeyF, ui::vbCtrlMask);
    };
    search("0");
    EXPECT_EQ(f.Flx1.Row(), 0);
    search("42");
    // The routines stand in number order below the heading, so 000042 is on row 2.
    EXPECT_EQ(f.Flx1.Row(), 2);
    s.driver.ExpectMsgBox("No Routine Found");
    // A failed search leaves the current row where it was: the delete question that follows still
    // names 000042.
    search("77");
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt, "Routine number not found.");

    s.driver.ExpectMsgBox("Confirmation", ui::vbNo);
    PressKey(f.Flx1, ui::vbKeyDelete);
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
              "Are you sure you want to delete routine #000042?");
    EXPECT_EQ(s.Count(), "3");
    ManagerSite::Select(f, "000041");
    s.driver.ExpectMsgBox("Confirmation", ui::vbYes);
    Click(f.Command8);
    EXPECT_EQ(ManagerSite::Numbers(f), (Strings{"000042", "000043"}));
    EXPECT_EQ(f.Flx1.Row(), 1);
  });
}

TEST(RoutineManager, OpensInTheDefaultSortMaximisedAndSized) {
  ManagerSite s;
  s.p().Get<core::Settings>().RoutMgrDefSort = 13;
  core::SaveRegFlag(s.p(), "PV_RMMax", 1);
  // The registry flag decides both the tick in the box and the maximised state. Unticking the box
  // clears the flag, which is checked after the window has closed.
  s.Use([&](frmRoutineMgr& f) {
    EXPECT_EQ(s.p().Get<core::RoutineValues>().RoutMgrSort, 13);
    EXPECT_EQ(f.Check1.Value(), ui::vbChecked);
    EXPECT_EQ(f.WindowState(), ui::vbMaximized);
    Click(f.Check1);
    Popup(f, f.menSort1);
  });
  EXPECT_FALSE(core::RegFlagIsSet(s.p(), "PV_RMMax"));
  s.p().Get<core::Settings>().AutoSizeForms = true;
  frmMain& m = s.p().Form<frmMain>();
  // With automatic sizing the manager is 600 smaller than the main window each way: 14000 by 10000
  // gives 13400 by 9400. The size has to be set before the manager opens.
  m.Move(0, 0, 14000, 10000);
  s.Use([&](frmRoutineMgr& f) {
    // Sort 1 was chosen before the first window closed, yet the next one starts with 13 again, so
    // the default wins over the last choice.
    EXPECT_EQ(s.p().Get<core::RoutineValues>().RoutMgrSort, 13);
    EXPECT_EQ(f.WindowState(), ui::vbNormal);
    EXPECT_EQ(f.Width(), 13400);
    EXPECT_EQ(f.Height(), 9400);
    // The buttons are placed from the right edge of the new width, so they move with the window.
    EXPECT_EQ(f.Command2.Left(), 13400 - f.Command2.Width() - 240);
    EXPECT_EQ(f.cmdShowFilterOptions.Left(), f.Command2.Left() - 1980);
  });
}

// A contact without its listing row: PV209 on selection unless missing
// images are bypassed; either way the empty picture.
TEST(RoutineManager, ItemPictureOfAMissingContact) {
  for (bool bypass : {false, true}) {
    SCOPED_TRACE(bypass);
    ManagerSite s;
    s.p().Get<core::OptionStore>().SetChecked(core::kBoxIgnoreMissingImages, bypass);
    Add(s.site, rTasks{.RoutNum = "000801", .RoutType = "CONTACT", .RoutItem = "GONE LTD",
                       .TaskNum = "000001"});
    s.Use([&](frmRoutineMgr& f) {
      // An old path is planted so that the check below can tell a cleared path from one that was
      // never set.
      s.p().Get<core::PictureZoom>().BigPicPath = "old.bmp";
      if (!bypass) s.driver.ExpectMsgBox("PV209 : Retrieval Failure");
      ManagerSite::Select(f, "000801");
      EXPECT_EQ(s.driver.MsgBoxes().size(), bypass ? 0u : 1u);
      // Image3 holds the empty picture, so equal pictures mean that nothing is shown for the
      // contact.
      EXPECT_EQ(f.Image1.GetPicture(), f.Image3.GetPicture());
      EXPECT_EQ(s.p().Get<core::PictureZoom>().BigPicPath, "");
    });
  }
}

// The task manager's "Generate Routine for this Task" opens a new routine
// on that task, preset, under the next number.
TEST(RoutineManager, NewRoutineForATaskIsPreset) {
  ManagerSite s;
  s.p().Get<core::Settings>().DefTaxLabor = 1;
  // The counter supplies the number of the next routine, so the window must open with exactly this
  // one.
  test::Exec(s.site.qtasks(), "UPDATE Counters SET RouteNum = '000321'");
  bool shown = false;
  s.driver.OnModalOnce<frmAddRoutine>([&](frmAddRoutine& w) {
    shown = true;
    EXPECT_EQ(w.Text1.Text(), "000321");
    EXPECT_EQ(w.Combo1.Text(), "EQUIPMENT");
    EXPECT_EQ(w.Combo2.ListCount(), 2);  // the type's items, filled by its choice
    EXPECT_EQ(w.Combo3.Text(), test::kMonthDayTask);
    // The start date is today's, month first, as in the other windows that use Text22.
    EXPECT_EQ(w.Text22.Text(), vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy"));
    EXPECT_EQ(w.Label17.Caption(), "N/A");
    EXPECT_EQ(w.lblTaxLabor.Caption(), "1");
    EXPECT_EQ(w.lblTaxParts.Caption(), "0");
    EXPECT_EQ(w.Label51.Caption(), "0");
    EXPECT_FALSE(w.Command13.Enabled());
    EXPECT_EQ(s.p().Get<core::WindowModes>().EditMode, "NEW");
    // The handler has to close the window itself, or the command that opened it would not return.
    ui::Unload(w);
  });
  // The hook takes no argument: the task reaches the new routine through this shared value, which
  // must be set first.
  s.p().Get<core::WindowModes>().GenByTaskNum = "000002 : CHANGE FILTER";
  s.p().Get<tasks::TaskManagerHooks>().newRoutineForTask();
  EXPECT_TRUE(shown);
  // A manager loaded only for the command does not stay loaded.
  EXPECT_EQ(s.p().IfLoaded<frmRoutineMgr>(), nullptr);
}

// A routine made for a meter task keeps the meter section the task asks
// for: it is saved on its meter and falls due at the meter's reading.
TEST(RoutineManager, NewRoutineForAMeterTaskFallsDueAtItsReading) {
  ManagerSite s;
  // Fills in the fields of task 000004 that the save and the later work order depend on, with an
  // amount of 100.
  test::Exec(s.site.qtasks(),
             "UPDATE qTasks SET TaskType = 'PM', TaskStatus = '0', Resp = '0', FreqAmount = '100', "
             "SuspendWO = '0', TaxOpt = '3' WHERE TaskNum = '000004'");
  test::Exec(s.site.qtasks(), "UPDATE Counters SET RouteNum = '000400'");
  s.driver.OnModalOnce<frmAddRoutine>([&](frmAddRoutine& w) {
    EXPECT_EQ(w.Combo3.Text(), test::kMeterTask);
    EXPECT_TRUE(w.Frame1.Enabled());
    EXPECT_TRUE(w.Picture9.Visible());
    // A meter task has no date to wait for, so the date field is locked while the meter section is
    // open.
    EXPECT_FALSE(w.Text2.Enabled());
    ui::testing::Pick(w.Combo2, "PUMP-1 : FEED PUMP");
    ui::testing::Pick(w.Combo4, "HOURMETER");
    w.Text3.SetText("0");
    w.Text4.SetText("9999");
    w.Text5.SetText("0");
    ui::testing::Click(w.Command4);
    EXPECT_TRUE(w.IsUnloaded());
  });
  s.p().Get<core::WindowModes>().GenByTaskNum = test::kMeterTask;
  s.p().Get<tasks::TaskManagerHooks>().newRoutineForTask();
  EXPECT_EQ(s.Column("000400", "metType"), "HOURMETER");
  // Recording 150 on the meter must raise one open order, for 000400. That would fail if the
  // routine had been saved without its meter, so the column is checked first.
  EXPECT_TRUE(generation::RecordMeterReading(s.p(), "HOURMETER", "150"));
  EXPECT_EQ(test::Rows(s.site.qtasks(), "SELECT RoutNum FROM OpenWO"), Strings{"000400"});
}

TEST(RoutineManager, ViewTaskFollowsTheLinksOption) {
  struct Case {
    const char* level;
    bool linksOff, opens;
  };
  // Switching links off stops level 1 but not level 2; with links on, level 1 gets through as
  // well.
  for (const Case& c : {Case{"1", true, false}, Case{"2", true, true}, Case{"1", false, true}}) {
    SCOPED_TRACE(std::string(c.level) + (c.linksOff ? " off" : " on"));
    ManagerSite s;
    s.p().UserInfo.AccessLevel = c.level;
    s.p().Get<core::OptionStore>().SetChecked(core::kBoxNoTaskLinks, c.linksOff);
    Add(s.site, rTasks{.RoutNum = "000901", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-1",
                       .TaskNum = "000003"});
    bool opened = false;
    // Registered only where a window should open, so that no handler is left waiting in the case
    // that opens nothing.
    if (c.opens) {
      s.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& t) {
        opened = true;
        ui::Unload(t);
      });
    }
    s.Use([&](frmRoutineMgr& f) {
      // The menu item works on the current row, and the window opens on the heading, so the
      // routine must be selected first.
      ManagerSite::Select(f, "000901");
      Popup(f, f.menViewTask);
    });
    EXPECT_EQ(opened, c.opens);
  }
}

}  // namespace
