// The queue fill: the order of each sort, the fourth column of each list
// format with the due-date delta under both date orders, the colours of the
// cells, the counters, a queue of more rows than a 16-bit count holds, and
// a fill that cannot read.
#include <gtest/gtest.h>

#include "core/frmAbout.h"
#include "core/option_store.h"
#include "core/pictures.h"
#include "jet/database.h"
#include "queue/queue_cells.h"
#include "queue_site.h"
#include "ui/testing.h"

namespace {

using queue_test::DayFirst;
using queue_test::Numbers;
using queue_test::QueueSite;
using test::OpenWO;

// Five approved orders whose every sort key differs in a way a wrong
// reading would show: dates across a year end and in day/month order,
// descriptions in mixed case, completions that sort differently as texts.
void AddSortRows(QueueSite& f) {
  // Sorted as a number, this 10 stands above the 9 of 000103 and below the 100 of 000102; as text
  // in falling order, 9 would lead the list. OIL in capitals would likewise come before belt if
  // the case of the letters counted.
  f.Add(OpenWO{.WONum = "000101",
               .DueOn = "03/12/2025",
               .RoutItem = "PUMP-2",
               .PerComp = "10",
               .TaskDesc = "OIL",
               .TaskType = "PM",
               .Priority = "(3) NORMAL",
               .wStat = "H",
               .ScheduleDate = ""});
  f.Add(OpenWO{.WONum = "000102",
               .DueOn = "02/28/2025",
               .RoutItem = "FAN-1",
               .PerComp = "100",
               .TaskDesc = "belt",
               .TaskType = "REPAIR",
               .Priority = "(1) EMERGENCY",
               .wStat = "",
               .ScheduleDate = "03/20/2025"});
  f.Add(OpenWO{.WONum = "000103",
               .DueOn = "",
               .RoutItem = "PUMP-1",
               .PerComp = "9",
               .TaskDesc = "Alarm",
               .TaskType = "PM",
               .Priority = "(2) HIGH",
               .wStat = "C",
               .ScheduleDate = "01/05/2025"});
  // This order shares FAN-1 with 000102 and priority (3) with 000101, and it is due before both.
  // It therefore comes first in those ties where the due date breaks them, although its number is
  // higher.
  f.Add(OpenWO{.WONum = "000104",
               .DueOn = "12/01/2024",
               .RoutItem = "FAN-1",
               .PerComp = "",
               .TaskDesc = "zinc",
               .TaskType = "INSPECT",
               .Priority = "(3) NORMAL",
               .wStat = "W",
               .ScheduleDate = "not a date"});
  f.Add(OpenWO{.WONum = "000105",
               .DueOn = "03/04/2025",
               .RoutItem = "FAN-2",
               .PerComp = "55",
               .TaskDesc = "Motor",
               .TaskType = "PM",
               .Priority = "(1) EMERGENCY",
               .wStat = ">",
               .ScheduleDate = ""});
  // Never listed in the work-order queue: awaiting approval, a project
  // request.
  f.Add(OpenWO{.WONum = "000106", .DueOn = "01/01/2025", .ReqApproval = "1"});
  // QueueSite::Add fills in ReqApproval 0 here, so the project mark alone keeps this order off the
  // list, while 000106 is held back by its approval alone.
  f.Add(OpenWO{.WONum = "000107", .DueOn = "01/01/2025", .NWOProj = "1"});
}

TEST(QueueFill, EachSortListsTheApprovedOrdersInItsOrder) {
  struct Case {
    const char* sort;
    // Ties are part of the expectation. By task type the three PM orders come as 000103 with no
    // due date, 000105 due 03/04 and 000101 due 03/12. By schedule date the two undated orders of
    // priority (3) come as 000101 and 000104, which is the order of their numbers and not of their
    // due dates.
    Numbers numbers;
  };
  // clang-format off
  const Case cases[] = {
      {"SORT WORK ORDERS BY NUMBER", {"000101", "000102", "000103", "000104", "000105"}},
      {"SORT WORK ORDERS BY PRIORITY", {"000102", "000105", "000103", "000104", "000101"}},
      // An order without a readable due date comes first.
      {"SORT WORK ORDERS BY DUE DATE", {"000103", "000104", "000102", "000105", "000101"}},
      // Empty and unreadable schedule dates first, then by priority.
      {"SORT WORK ORDERS BY SCHEDULE DATE", {"000105", "000101", "000104", "000103", "000102"}},
      {"SORT WORK ORDERS BY ITEM", {"000104", "000102", "000105", "000103", "000101"}},
      {"SORT WORK ORDERS BY DESCRIPTION", {"000103", "000102", "000105", "000101", "000104"}},
      {"SORT WORK ORDERS BY COMPLETION %", {"000102", "000105", "000101", "000103", "000104"}},
      {"SORT WORK ORDERS BY STATUS", {"000102", "000105", "000103", "000101", "000104"}},
      {"SORT WORK ORDERS BY TASK TYPE", {"000104", "000103", "000105", "000101", "000102"}},
  };
  // clang-format on
  for (bool dayFirst : {false, true}) {
    SCOPED_TRACE(dayFirst ? "day first" : "month first");
    QueueSite f(dayFirst ? DayFirst() : test::SiteOptions{});
    AddSortRows(f);
    f.Start();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.sort);
      f.main().Combo1.SetText(c.sort);  // its click refills the queue
      EXPECT_EQ(f.Numbers(), c.numbers);
      EXPECT_EQ(f.main().Label51.Caption(), "5");
    }
  }
  // An unknown sort text gives the same order as the sort by number instead of an empty or failing
  // one.
  EXPECT_EQ(queue::QueueOrderBy("ANYTHING ELSE"),
            queue::QueueOrderBy("SORT WORK ORDERS BY NUMBER"));
}

TEST(QueueFill, ListFormatsWriteTheirHeaderAndFourthColumn) {
  struct Case {
    bool dayFirst;
    std::string dateFmt;  // the host's, "" for the site's default
    const char* format;
    // Written to the keys DELSHOW and DEFDELTA. With deltaShow 1 the cell gets the distance from
    // today: 02/28/2025 is 10 days before 03/10/2025, so -10. With weeks 1 as well, 10 / 7 leaves
    // one whole week, so -1 and not -2, and the 2 days to 03/12 become 0.
    int deltaShow, weeks;
    std::string header;
    // The spaces between date and delta are compared too, and they vary with the case. A zero in
    // weeks follows four spaces month first but three day first, so evening them out would break
    // the test.
    std::vector<std::string> cells;  // rows 000201 to 000205
  };
  const std::string mf = "MM/DD/YYYY";
  const char* due = "WORK ORDER NUMBER & DUE DATE";
  const char* sched = "WORK ORDER NUMBER & SCHEDULE DATE";
  // Today is 03/10/2025; an empty or unreadable date shows nothing.
  // clang-format off
  const Case cases[] = {
      {false, mf, due, 0, 0, "Date Due", {"03/12/2025", "02/28/2025", "03/10/2025", "", ""}},
      {false, mf, due, 1, 0, "Date Due (#d)",
       {"03/12/2025   +2", "02/28/2025   -10", "03/10/2025    0", "", ""}},
      {false, mf, due, 1, 1, "Date Due (#w)",
       {"03/12/2025    0", "02/28/2025   -1", "03/10/2025    0", "", ""}},
      {true, "", due, 1, 0, "Date Due (#d)",
       {"12/03/2025   +2", "28/02/2025   -10", "10/03/2025    0", "", ""}},
      {true, "", due, 1, 1, "Date Due (#w)",
       {"12/03/2025   0", "28/02/2025   -1", "10/03/2025   0", "", ""}},
      {true, "DD-MM-YYYY", due, 0, 0, "Date Due",
       {"12-03-2025", "28-02-2025", "10-03-2025", "", ""}},
      {false, mf, sched, 0, 0, "Schedule Date", {"03/20/2025", "01/05/2025", "", "", ""}},
      {false, mf, sched, 1, 0, "Schedule Date (#d)",
       {"03/20/2025   +10", "01/05/2025    -64", "", "", ""}},
      {true, "", sched, 1, 0, "Schedule Date (#d)",
       {"20/03/2025   +10", "05/01/2025    -64", "", "", ""}},
      {true, "", sched, 1, 1, "Schedule Date (#w)",
       {"20/03/2025   +1", "05/01/2025   -9", "", "", ""}},
      {false, mf, "WORK ORDER NUMBER & ITEM", 1, 0, "Item",
       {"pump-2 : Centrifugal pump", "S-9 : Seal kit", "O'NEIL ELECTRIC", "MULTIPLE ITEM TASK",
        "GONE-1 : "}},
      {false, mf, "WORK ORDER NUMBER & DESCRIPTION", 0, 0, "Task Description",
       {"Replace seal", "", "", "", ""}},
      {false, mf, "WORK ORDER NUMBER & TASK TYPE", 0, 0, "Task Type", {"PM", "", "", "", ""}},
      {false, mf, "WORK ORDER NUMBER & MULTI-ITEM TASKS", 0, 0, "Multi-Item Task",
       {"", "", "", "YES", ""}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + (c.dayFirst ? " day first" : "") + " delta " +
                 std::to_string(c.deltaShow) + " weeks " + std::to_string(c.weeks));
    test::SiteOptions o = c.dayFirst ? DayFirst() : test::SiteOptions{};
    // An empty dateFmt keeps what the options hold, which is DD/MM/YYYY on a day-first site. The
    // DD-MM-YYYY case replaces it to show that the cell follows the site's format and not the
    // workstation's short date.
    if (!c.dateFmt.empty()) o.dateFmt = c.dateFmt;
    QueueSite f(o);
    f.SetKey("DELSHOW", std::to_string(c.deltaShow));
    f.SetKey("DEFDELTA", std::to_string(c.weeks));
    f.SetKey("SFIL1", "SORT WORK ORDERS BY NUMBER");
    // The order names this item as pump-2 with a trailing space. The description must still be
    // found, and the cell shows the order's own lower-case spelling, with the spaces at the end of
    // both texts cut off.
    test::Add(f.site, test::Equip{.e_ID = "PUMP-2", .e_Desc = "Centrifugal pump "});
    test::Add(f.site, test::qItems{.Item = "S-9", .Desc = "Seal kit"});
    f.Add(OpenWO{.WONum = "000201",
                 .DueOn = "03/12/2025",
                 .RoutType = "EQUIPMENT",
                 .RoutItem = "pump-2 ",
                 .TaskDesc = " Replace seal ",
                 .TaskType = "PM ",
                 .ScheduleDate = "03/20/2025"});
    f.Add(OpenWO{.WONum = "000202",
                 .DueOn = "02/28/2025",
                 .RoutType = "INVENTORY",
                 .RoutItem = "S-9",
                 .ScheduleDate = "01/05/2025"});
    f.Add(OpenWO{.WONum = "000203",
                 .DueOn = "03/10/2025",
                 .RoutType = "CONTACT",
                 .RoutItem = "O'NEIL ELECTRIC",
                 .ScheduleDate = ""});
    f.Add(OpenWO{.WONum = "000204",
                 .DueOn = "",
                 .RoutType = "MULTIPLE ITEM TASK",
                 .RoutItem = "MULTIPLE ITEM TASK",
                 .ScheduleDate = "31/31/2025"});
    // GONE-1 has no Equip record, so its cell ends after the colon with an empty description. The
    // row itself must stay in the list.
    f.Add(OpenWO{
        .WONum = "000205", .DueOn = "not a date", .RoutType = "EQUIPMENT", .RoutItem = "GONE-1"});
    f.Start();
    f.main().Combo2.SetText(c.format);
    ui::FlexGrid& g = f.main().MF1;
    EXPECT_EQ(g.TextMatrix(0, 3), c.header);
    EXPECT_EQ(f.Column(3), c.cells);
    const bool dates = std::string(c.format).find("DATE") != std::string::npos;
    // Both date formats use Courier New, whose characters are all equally wide, so padded deltas
    // can line up. Formats without a date keep the font of the grid.
    EXPECT_EQ(f.Cell(1, 3).CellFontName(), dates ? "Courier New" : g.GetFont().Name);
    if (dates) {
      EXPECT_EQ(f.main().menDelta.Enabled(), c.deltaShow == 1);
    }
  }
}

TEST(QueueFill, AFormatOutsideTheListLeavesTheFourthColumnEmpty) {
  QueueSite f;
  f.Add(OpenWO{.WONum = "000301", .DueOn = "03/12/2025"});
  f.Start();
  // Disabled by hand so that the last check can tell: a format that switched the submenu on again
  // would show up there.
  f.main().menDelta.SetEnabled(false);
  f.main().Combo2.AddItem("SOMETHING ELSE");
  f.main().Combo2.SetText("SOMETHING ELSE");
  EXPECT_EQ(f.main().MF1.TextMatrix(0, 3), "");
  EXPECT_EQ(f.Cell(0, 3).CellAlignment(), ui::flexAlignCenterTop);
  EXPECT_EQ(f.Column(3), (std::vector<std::string>{""}));
  EXPECT_FALSE(f.main().menDelta.Enabled());  // other formats leave the submenu alone
}

TEST(QueueFill, CellsTakeTheColoursOfPriorityStatusDueDateAndCompletion) {
  QueueSite f;
  // OTVAR is the number of days around today that count as near. With 2, orders due 03/08 and
  // 03/12 are shaded grey, while 03/07 is dark and 03/13 is white.
  f.SetKey("OTVAR", "2");
  f.SetKey("SFIL1", "SORT WORK ORDERS BY NUMBER");
  struct Row {
    const char* num;
    const char* priority;
    // The leading space in the first row's value must not keep the date from being read. An order
    // counts as new when it was generated yesterday or later, so 03/09 gets the dot and 03/08 does
    // not.
    const char* gen;  // generated
    const char* due;
    const char* stat;
    // The completion is worked / est * 100: 100 / 80 gives 125%, 100 / 8 gives 1250 and is capped
    // at 999%, and 1 / 40 gives 2.5 and shows 2%. An estimate of 0 or abc must not be divided by
    // and shows 0%.
    const char* est;
    const char* worked;
  };
  // Today is 03/10/2025.
  // clang-format off
  const Row rows[] = {
      {"000401", "(1) EMERGENCY", " 03/10/2025", "03/10/2025", "", "60", "60"},
      {"000402", "(2) HIGH", "03/09/2025", "03/12/2025", ">", "80", "100"},
      {"000403", "(3) NORMAL", "03/08/2025", "03/08/2025", "C", "8", "100"},
      {"000404", "(4) LOW", "03/11/2025", "03/07/2025", "P", "0", "50"},
      {"000405", "(9) OTHER", "", "03/13/2025", "H", "abc", "5"},
      {"000406", "(3) NORMAL", "bad", "", "Q", "3", "1"},
      {"000407", "", "", "", " ", "40", "1"},
  };
  // clang-format on
  for (const Row& r : rows) {
    f.Add(OpenWO{.WONum = r.num,
                 .DueOn = r.due,
                 .WOGenDate = r.gen,
                 .Priority = r.priority,
                 .EstTime = r.est,
                 .CmpMin = r.worked,
                 .wStat = r.stat});
  }
  f.Start();
  ui::FlexGrid& g = f.main().MF1;
  // After the fill the completion cell of the last row is current.
  f.Fill();
  // These two checks must come before the first call of f.Cell, which moves the current cell. Row
  // 7 is the last of the seven orders, and column 2 shows that the completion is the last cell the
  // fill visits.
  EXPECT_EQ(g.Row(), 7);
  EXPECT_EQ(g.Col(), 2);

  const ui::Color white = ui::RGB(255, 255, 255);
  const ui::Picture dot = core::ProgramPicture(f.p(), core::kPicNewDot);
  struct Expect {
    // Colours hold red in the lowest byte: 255 is pure red, 65535 is red and green together and so
    // yellow, and 16777215 is white.
    ui::Color back, fore;
    bool dot;
    std::string status;
    ui::Color statusBack, statusFore;
    ui::Color dueBack, dueFore;
    bool dueBold;
    std::string done;
    ui::Color doneBack, doneFore;
  };
  const ui::Color grey = ui::RGB(220, 220, 220);
  // clang-format off
  const Expect expect[] = {
      // Red emergency with white text; new today; no status; due today; 100 % green.
      {255, white, true, " ", white, 0, ui::RGB(255, 255, 0), ui::RGB(0, 0, 200), true, "100%",
       ui::RGB(0, 250, 0), 0},
      // Yellow high with black text; new yesterday; due within OTVAR; 125 % red.
      {65535, 0, true, ">", white, 0, grey, 0, false, "125%", ui::RGB(255, 0, 0), white},
      // Two days old: no dot; two days late is within OTVAR; 1250 % shows 999.
      {16777215, 0, false, "C", ui::RGB(0, 253, 143), 0, grey, 0, false, "999%",
       ui::RGB(255, 0, 0), white},
      // Low; generated tomorrow still counts as new; three days late: dark.
      {61440, 0, true, "P", white, ui::RGB(0, 0, 255), ui::RGB(80, 80, 80), white, true, "0%", 0, 0},
      // Another priority is normal; three days ahead is white; no estimate: 0.
      {16777215, 0, false, "H", ui::RGB(200, 0, 0), white, white, 0, false, "0%", 0, 0},
      // A status without a glyph, an unreadable generation date and no due
      // date: nothing fails; 33.33 rounds to 33.
      {16777215, 0, false, "", 0, 0, white, 0, false, "33%", 0, 0},
      // A cleared status is a blank; 2.5 rounds to the even 2.
      {16777215, 0, false, " ", white, 0, white, 0, false, "2%", 0, 0},
  };
  // clang-format on
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(rows[i].num);
    const Expect& e = expect[i];
    const long r = i + 1;
    // The Cell properties of the grid speak of its current cell, so each block moves there before
    // it reads them. TextMatrix names its own row and column and does not depend on that.
    f.Cell(r, 0);
    EXPECT_EQ(g.CellBackColor(), e.back);
    EXPECT_EQ(g.CellForeColor(), e.fore);
    EXPECT_FALSE(g.CellFontBold());
    EXPECT_EQ(g.CellFontName(), "Tahoma");
    EXPECT_EQ(g.CellPicture() == dot, e.dot);
    if (e.dot) {
      EXPECT_EQ(g.CellPictureAlignment(), ui::flexAlignRightCenter);
    }
    f.Cell(r, 1);
    EXPECT_EQ(g.TextMatrix(r, 1), e.status);
    // For the status Q, which has no glyph, the text is empty and both colours are 0, yet the cell
    // is still bold as in the other rows.
    EXPECT_EQ(g.CellBackColor(), e.statusBack);
    EXPECT_EQ(g.CellForeColor(), e.statusFore);
    EXPECT_TRUE(g.CellFontBold());
    f.Cell(r, 3);
    EXPECT_EQ(g.CellBackColor(), e.dueBack);
    EXPECT_EQ(g.CellForeColor(), e.dueFore);
    EXPECT_EQ(g.CellFontBold(), e.dueBold);
    f.Cell(r, 2);
    EXPECT_EQ(g.TextMatrix(r, 2), e.done);
    // Green stands for exactly 100% and red for more. Below 100% both colours are expected as 0,
    // also where the percentage is 0 for want of an estimate.
    EXPECT_EQ(g.CellBackColor(), e.doneBack);
    EXPECT_EQ(g.CellForeColor(), e.doneFore);
    EXPECT_EQ(g.RowHeight(r), 205);
  }
  // Sizes: the memo font (8) for the number, 6 for a glyph but 11 for ">"
  // and a bold 7 for "W".
  EXPECT_EQ(f.Cell(1, 0).CellFontSize(), 8);
  EXPECT_EQ(f.Cell(1, 1).CellFontSize(), 6);
  EXPECT_EQ(f.Cell(2, 1).CellFontSize(), 11);
  EXPECT_EQ(queue::StatusGlyphOf("W")->look.size, 7);
  EXPECT_TRUE(queue::StatusGlyphOf("W")->look.bold);
  // With OTVAR 0 every day but today is white ahead or dark behind.
  EXPECT_EQ(queue::DueShadeOf(1, 0).back, white);
  EXPECT_EQ(queue::DueShadeOf(-1, 0).back, ui::RGB(80, 80, 80));
  EXPECT_EQ(queue::DueShadeOf(0, 0).back, ui::RGB(255, 255, 0));
}

TEST(QueueFill, HeaderAndCountersFollowTheQueueShown) {
  QueueSite f;
  f.SetKey("NWOPROJ", "1");
  // 000501 leaves NWOProj unset and 000502 holds 0; both must count as work orders. 000504 is a
  // project request still awaiting approval, so it is in neither list and adds to neither counter.
  f.Add(OpenWO{.WONum = "000501"});
  f.Add(OpenWO{.WONum = "000502", .NWOProj = "0"});
  f.Add(OpenWO{.WONum = "000503", .NWOProj = "1"});
  f.Add(OpenWO{.WONum = "000504", .ReqApproval = "1", .NWOProj = "1"});
  f.Start();
  frmMain& m = f.main();
  ui::FlexGrid& g = m.MF1;
  EXPECT_EQ(f.Numbers(), (Numbers{"000501", "000502"}));
  EXPECT_EQ(g.BackColorFixed(), ui::RGB(51, 28, 95));
  // The badge counts the queue that is not shown: one project request while the work orders are
  // listed, and two work orders after the switch. The blanks around the number belong to the
  // caption.
  EXPECT_EQ(m.Label83.Caption(), " 1 ");
  EXPECT_EQ(m.Label83.ToolTipText(), "Open Project Request count.");
  const char* heads[] = {"W.O.#", "S", "C%", "Date Due"};
  const ui::Color colors[] = {ui::RGB(255, 255, 255), ui::RGB(255, 255, 0), ui::RGB(180, 230, 255),
                              ui::RGB(200, 200, 0)};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(g.TextMatrix(0, c), heads[c]);
    EXPECT_TRUE(f.Cell(0, c).CellFontBold());
    EXPECT_EQ(g.CellForeColor(), colors[c]);
  }
  EXPECT_EQ(g.ColWidth(3), g.Width() - 1445);

  ui::testing::Click(m.Picture28);  // the project requests
  EXPECT_EQ(f.Numbers(), (Numbers{"000503"}));
  EXPECT_EQ(g.BackColorFixed(), ui::RGB(0, 0, 150));
  EXPECT_EQ(m.Label83.Caption(), " 2 ");
  EXPECT_EQ(m.Label83.ToolTipText(), "Open Work Order count.");
  EXPECT_EQ(m.Label2.Caption(), "PROJECT REQUEST QUEUE");
  EXPECT_TRUE(m.Picture28.GetPicture() == m.picViewProj.GetPicture());
  EXPECT_TRUE(m.Picture5.GetPicture() == f.p().Form<frmAbout>().picBGPR.GetPicture());
  ui::testing::Click(m.Picture28);
  EXPECT_EQ(m.Label2.Caption(), "WORK ORDER QUEUE");
  EXPECT_EQ(f.Numbers(), (Numbers{"000501", "000502"}));
}

TEST(QueueFill, AnEmptyQueueHidesTheDetailPane) {
  QueueSite f;
  f.Add(OpenWO{.WONum = "000601", .ReqApproval = "1"});
  f.Start();
  frmMain& m = f.main();
  EXPECT_EQ(m.MF1.Rows(), 1);
  EXPECT_EQ(m.Label51.Caption(), "0");
  EXPECT_FALSE(m.Picture6.Visible());
  EXPECT_FALSE(m.VScroll1.Visible());
  EXPECT_TRUE(m.Command13.GetPicture() == m.picNoAttach.GetPicture());
  EXPECT_TRUE(m.Image1.GetPicture() == m.Image3.GetPicture());
  EXPECT_EQ(m.cmdFilter.Caption(), "FILTER: OFF");
  EXPECT_EQ(m.cmdFilter.BackColor(), 14737632u);
  EXPECT_TRUE(m.Picture17.Visible());
  // A fill that finds nothing must still finish its work, with drawing switched on again and the
  // pointer back to its default.
  EXPECT_TRUE(m.MF1.Redraw());
  EXPECT_EQ(m.MousePointer(), ui::vbDefault);
  // With an order the pane shows again.
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET ReqApproval = '0'");
  f.Fill();
  EXPECT_EQ(m.Label51.Caption(), "1");
  EXPECT_TRUE(m.Picture6.Visible());
  EXPECT_TRUE(m.VScroll1.Visible());
}

TEST(QueueFill, AdministratorsSeeEveryOrderAtTheFirstFillOfTheRunOnly) {
  QueueSite f;
  f.SetKey("FILTERBYUSER", "1");
  // FILTERBYUSER alone would start the run with only the user's own orders. ADMINSHOWALL makes the
  // first fill set FilterMine to 0, which is why both orders are listed.
  f.SetKey("ADMINSHOWALL", "1");
  f.Add(OpenWO{.WONum = "000701", .AssignTo = "ADA BYRON"});
  f.Add(OpenWO{.WONum = "000702", .AssignTo = "SOMEONE ELSE"});
  f.Start();
  EXPECT_EQ(f.settings().FilterMine, 0);
  EXPECT_EQ(f.Numbers(), (Numbers{"000701", "000702"}));
  EXPECT_EQ(f.main().cmdFilter.Caption(), "FILTER: OFF");
  // Only-mine switched on again stays on.
  f.settings().FilterMine = 1;
  // This is a later fill of the same run, so the FilterMine set by hand must survive it; 000702,
  // assigned to someone else, drops out.
  f.Fill();
  EXPECT_EQ(f.Numbers(), (Numbers{"000701"}));
  EXPECT_EQ(f.main().cmdFilter.Caption(), "FILTER: ON");
  EXPECT_EQ(f.main().cmdFilter.BackColor(), ui::RGB(255, 255, 0));
}

TEST(QueueFill, MoreRowsThanASixteenBitCountAreAllListed) {
  QueueSite f;
  {
    jet::Database db(f.site.qtasks().string(), test::kDbPassword);
    // One transaction around all the inserts spares a commit for each of the 33000 rows. The block
    // around it destroys the Database object before the program starts on the same file.
    db.BeginTrans();
    for (int i = 1; i <= 33000; ++i) {
      char num[8];
      // Six digits and the closing zero need 7 of the 8 bytes. The leading zeros make the order as
      // text equal the numeric one, so row n must hold number n.
      std::snprintf(num, sizeof num, "%06d", i);
      db.Execute("INSERT INTO OpenWO (WONum, DueOn, ReqApproval) VALUES (?, '03/12/2025', '0')",
                 {std::string(num)});
    }
    db.CommitTrans();
  }
  f.SetKey("SFIL1", "SORT WORK ORDERS BY NUMBER");
  f.Start();
  ui::FlexGrid& g = f.main().MF1;
  EXPECT_EQ(f.main().Label51.Caption(), "33000");
  // This stops the test on failure, because the checks below read rows up to 33000, which must
  // exist. Rows counts the header too, hence 33000 + 1.
  ASSERT_EQ(g.Rows(), 33001);
  EXPECT_EQ(g.TextMatrix(32768, 0), "032768");
  EXPECT_EQ(g.TextMatrix(33000, 0), "033000");
  EXPECT_EQ(g.TextMatrix(33000, 3), "03/12/2025");
}

TEST(QueueFill, AQueueThatCannotBeReadIsReportedAfterItsAttempts) {
  test::SiteOptions o;
  o.retryCount = "3";
  QueueSite f(o);
  f.Add(OpenWO{.WONum = "000801"});
  f.Start();
  ASSERT_EQ(f.Numbers(), (Numbers{"000801"}));
  test::Exec(f.site.qtasks(), "DROP TABLE OpenWO");
  int attempts = 0;
  // Set only after Start, so the events of the start-up are not counted. The counter rises with
  // each DoEvents and not with each try at reading, so it ends at 1 although retryCount is 3.
  f.driver.OnDoEvents([&] { ++attempts; });
  f.driver.ExpectMsgBox("PV155 : Retrieval Failure");
  f.Fill();
  const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
  EXPECT_EQ(box.Prompt.substr(0, 38), "Could not retrieve data from database.");
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV155 : Retrieval Failure"), std::string::npos);
  // Each attempt started from an empty grid; the grid shows and redraws.
  EXPECT_EQ(f.main().MF1.Rows(), 1);
  EXPECT_TRUE(f.main().Picture17.Visible());
  EXPECT_TRUE(f.main().MF1.Redraw());
  EXPECT_EQ(f.main().MousePointer(), ui::vbDefault);
  EXPECT_EQ(attempts, 1);  // one repaint before the first attempt
}

// The small demo site, as the program finds it: every approved order of
// each queue once, in due-date order.
TEST(QueueFill, TheDemoSiteListsEveryApprovedOrderOfEachQueue) {
  queue_test::DemoProgram demo;
  // Mid and Left turn the stored MM/DD/YYYY into year, month and day, so 03/12/2025 sorts as
  // 20250312. NULL needs its own condition because NWOProj <> '1' is not true for NULL in SQL.
  const std::vector<std::string> workOrders = test::Rows(
      demo.qtasks(),
      "SELECT WONum FROM OpenWO WHERE ReqApproval = '0' AND (NWOProj <> '1' OR NWOProj IS "
      "NULL OR NWOProj = '') ORDER BY Mid(DueOn, 7, 4) & Left(DueOn, 2) & Mid(DueOn, 4, 2), "
      "Priority, WONum");
  // With no rows the comparison below would also hold for an empty grid and prove nothing.
  ASSERT_FALSE(workOrders.empty());
  frmMain& m = demo.main();
  EXPECT_EQ(m.Combo1.Text(), "SORT WORK ORDERS BY DUE DATE");
  EXPECT_EQ(demo.Listed(), workOrders);
  EXPECT_EQ(m.Label51.Caption(), std::to_string(workOrders.size()));
  const std::vector<std::string> requests = test::Rows(
      demo.qtasks(), "SELECT WONum FROM OpenWO WHERE ReqApproval = '0' AND NWOProj = '1'");
  EXPECT_EQ(m.Label83.Caption(), " " + std::to_string(requests.size()) + " ");
}

}  // namespace
