// The Task Manager on the small demo site: the list (counts, icons, colours,
// the nine sorts), the rights by access level, the commands' refusal on the
// header row, marks and the bulk delete, the search, the export, and the
// openers and refill.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/frmMain.h"
#include "core/option_store.h"
#include "core/registry.h"
#include "core/settings.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "queue/frmWOSearch.h"
#include "support/rows.h"
#include "support/xlsx_reader.h"
#include "task_manager_site.h"
#include "tasks/frmWOSetup.h"
#include "tasks/hooks.h"
#include "tasks/task_list.h"
#include "tasks/task_manager.h"
#include "ui/busy.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

using test::Add;
using test::qTasks;
using test::Rows;
using test::TaskManagerSite;
using ui::testing::Click;
using ui::testing::PressKey;
using ui::testing::Type;
using Strings = std::vector<std::string>;

// The TASK # column from row 1 down.
Strings Numbers(const frmTaskMgr& t) {
  // Row 0 is the header, so the numbers start at row 1 and come out in the order displayed.
  Strings out;
  for (long r = 1; r < t.Flx1.Rows(); ++r) out.push_back(t.Flx1.TextMatrix(r, 0));
  return out;
}

// The grid is compared with queries on the tables, not with fixed figures, so the demo data can
// grow without changing the test. The task list is checked first, because the later checks look
// each row up by its own number.
TEST(TaskManager, CountsAndAttachmentIconsAreThoseOfEachTask) {
  TaskManagerSite s;
  // A routine naming its task in lower case counts for it, as the text
  // columns compare.
  Add(s.site, test::rTasks{.RoutNum = "990001", .TaskNum = "000002"});
  s.Use([&](frmTaskMgr& t) {
    const Strings tasks = Rows(s.site.qtasks(), "SELECT TaskNum FROM qTasks ORDER BY TaskNum");
    ASSERT_EQ(Numbers(t), tasks);
    EXPECT_EQ(t.label2.Caption(), std::to_string(tasks.size()));
    int used = 0, attached = 0;
    for (long r = 1; r < t.Flx1.Rows(); ++r) {
      const std::string num = t.Flx1.TextMatrix(r, 0);
      SCOPED_TRACE(num);
      const std::string count =
          Rows(s.site.qtasks(), "SELECT Count(*) FROM rTasks WHERE TaskNum = ?", {num}).front();
      EXPECT_EQ(t.Flx1.TextMatrix(r, 1), count);
      const ui::CellStyle ar = t.Flx1.StyleAt(r, 1);
      // A count of zero is shown plain; any other is bold and dark blue, which marks tasks that
      // routines use.
      EXPECT_EQ(ar.font.Bold, count != "0");
      if (count != "0") {
        EXPECT_EQ(ar.foreColor, ui::RGB(0, 0, 200));
      }
      // Adds one for a task with routines, however many it has, so this totals tasks and not
      // routines.
      used += count != "0";
      const bool files =
          !Rows(s.site.qtasks(), "SELECT TaskNum FROM Attach WHERE TaskNum = ?", {num}).empty();
      // Two checks are needed: this one ties the attachment icon to the Attach table, and the next
      // rules out some other picture on a task without files.
      EXPECT_EQ(t.Flx1.StyleAt(r, 0).picture == t.picTaskAttach.GetPicture(), files);
      EXPECT_EQ(static_cast<bool>(t.Flx1.StyleAt(r, 0).picture), files);
      attached += files;
    }
    // These floors keep the test from passing on data where hardly any task has a routine or an
    // attachment.
    EXPECT_GT(used, 40);
    EXPECT_GT(attached, 10);
  });
}

TEST(TaskManager, RowColoursAndCells) {
  TaskManagerSite s;
  // The settings are changed before the window opens, because the colours are applied while the
  // list is filled. They are stored as decimal text, hence to_string.
  core::Settings& set = s.p().Get<core::Settings>();
  set.ColorTaskMgr = std::to_string(ui::RGB(230, 235, 240));
  set.ColorTaskMgrFont = std::to_string(ui::RGB(20, 30, 40));
  set.ColorEmergency = std::to_string(ui::RGB(250, 10, 10));
  set.ColorHigh = std::to_string(ui::RGB(250, 200, 10));
  set.ColorNormal = std::to_string(ui::RGB(10, 200, 10));
  set.ColorLow = std::to_string(ui::RGB(10, 10, 250));
  s.p().Flags.DateFmt = "DD/MM/YYYY";
  const ui::Color back = ui::RGB(230, 235, 240), fore = ui::RGB(20, 30, 40);
  const ui::Color red = ui::RGB(255, 0, 0), white = ui::RGB(255, 255, 255);
  const ui::Color blue = ui::RGB(0, 0, 255);
  struct Case {
    const char* num;
    const char* priority;
    const char* status;
    const char* estimate;
    const char* multi;
    ui::Color numFore;                     // TASK #
    ui::Color priorityBack, priorityFore;  // PRIORITY (0: the grid's own)
    ui::Color rowBack, rowFore;            // DESCRIPTION
  };
  // Blue numbers mark single-item tasks without an estimate. 900007 and 900008 differ in the
  // multi-item flag and in a zero or blank estimate, and 900006 shows that suspension overrides
  // the emergency colour.
  const Case cases[] = {
      {"900001", "(1) EMERGENCY", "0", "30", "N", fore, ui::RGB(250, 10, 10), 0, back, fore},
      {"900002", "(2) HIGH", "0", "30", "N", fore, ui::RGB(250, 200, 10), 0, back, fore},
      {"900003", "(3) NORMAL", "0", "30", "N", fore, ui::RGB(10, 200, 10), 0, back, fore},
      {"900004", "(4) LOW", "0", "30", "N", fore, ui::RGB(10, 10, 250), 0, back, fore},
      // A priority of no class keeps the grid's own colours in its cell.
      {"900005", "(9) WHENEVER", "0", "30", "N", fore, 0, 0, back, fore},
      // Suspended without an estimate: blue on red, the PRIORITY cell too.
      {"900006", "(1) EMERGENCY", "1", "", "N", blue, red, white, red, white},
      // Multi-item without an estimate: no blue.
      {"900007", "(3) NORMAL", "0", "0", "Y", fore, ui::RGB(10, 200, 10), 0, back, fore},
      {"900008", "(3) NORMAL", "0", "", "N", blue, ui::RGB(10, 200, 10), 0, back, fore},
  };
  for (const Case& c : cases) {
    // The values are stored untidy to show what the cells do to them: the line break in the notes
    // becomes a space, the blanks around ANN go, and 01/15/2021 appears as 15/01/2021 under the
    // day-first format.
    Add(s.site, qTasks{.TaskNum = c.num,
                       .TaskDesc = "COLOUR CASE",
                       .Priority = c.priority,
                       .EstTime = c.estimate,
                       .TaskNotes = "line one\r\nline two",
                       .TaskStatus = c.status,
                       .SuspendWO = c.num == std::string("900006") ? "1" : "0",
                       .UpdatedOn = "01/15/2021",
                       .UpdatedBy = "  ANN  ",
                       .MultiItem = c.multi});
  }
  s.Use([&](frmTaskMgr& t) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.num);
      const long r = TaskManagerSite::RowOf(t, c.num);
      ASSERT_GT(r, 0);
      EXPECT_EQ(t.Flx1.StyleAt(r, 0).foreColor, c.numFore);
      // Column 5 is the priority cell with its own colours; column 3, the description, stands for
      // the rest of the row.
      const ui::CellStyle pr = t.Flx1.StyleAt(r, 5);
      const ui::CellStyle plain = t.Flx1.StyleAt(r, 3);
      EXPECT_EQ(pr.backColor, c.priorityBack ? c.priorityBack : t.Flx1.BackColor());
      EXPECT_EQ(pr.foreColor, c.priorityFore ? c.priorityFore : t.Flx1.ForeColor());
      EXPECT_EQ(plain.backColor, c.rowBack);
      EXPECT_EQ(plain.foreColor, c.rowFore);
      EXPECT_EQ(t.Flx1.TextMatrix(r, 7), c.status == std::string("1") ? "SUSPENDED" : "ACTIVE");
      EXPECT_EQ(static_cast<bool>(t.Flx1.StyleAt(r, 2).picture), c.multi == std::string("Y"));
      EXPECT_EQ(t.Flx1.TextMatrix(r, 6), " ");  // no project
      EXPECT_EQ(t.Flx1.TextMatrix(r, 8), "15/01/2021");
      EXPECT_EQ(t.Flx1.TextMatrix(r, 9), "ANN");
      EXPECT_EQ(t.Flx1.TextMatrix(r, 10), "line one line two");
      EXPECT_EQ(t.Flx1.TextMatrix(r, 1), "0");
      // Both branches come to the list's own text colour, since rowFore is either that or white.
      // The point is the suspended row: its zero count does not turn white with the other cells.
      EXPECT_EQ(t.Flx1.StyleAt(r, 1).foreColor, c.rowFore == white ? fore : c.rowFore);
    }
    // The seasonal window's icon in the STATUS cell.
    EXPECT_EQ(t.Flx1.StyleAt(TaskManagerSite::RowOf(t, "900006"), 7).picture,
              t.Picture4.GetPicture());
    // 900001 shares the emergency priority but has no seasonal window, so the icon comes from
    // SuspendWO and not from the priority.
    EXPECT_FALSE(t.Flx1.StyleAt(TaskManagerSite::RowOf(t, "900001"), 7).picture);
    // The header row and the grid's own area.
    EXPECT_EQ(t.Flx1.TextMatrix(0, 0), "TASK #");
    EXPECT_EQ(t.Flx1.TextMatrix(0, 10), "TASK NOTES");
    EXPECT_EQ(t.Flx1.StyleAt(0, 4).backColor, ui::RGB(64, 64, 64));
    EXPECT_EQ(t.Flx1.BackColorBkg(), back);
    EXPECT_EQ(t.Flx1.ColWidth(3), 3350);
  });
}

// The rows of qTasks as (sort key, task number), sorted as `sort` lists them.
Strings Expected(TaskManagerSite& s, const std::string& column) {
  // Pairs compare by key and then by task number, so tasks with equal keys are expected in number
  // order. Passing '' as the column makes the keys equal and leaves the number alone to decide.
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& row :
       Rows(s.site.qtasks(), "SELECT " + column + ", TaskNum FROM qTasks")) {
    // The last bar is the separator, because the sort column may hold bars of its own:
    // PUMP|A|000012 gives the key PUMP|A and the number 000012.
    const size_t bar = row.rfind('|');
    // Folding the case keeps the expected order from depending on how a value was typed.
    rows.push_back({vb::FoldCase(row.substr(0, bar)), row.substr(bar + 1)});
  }
  std::sort(rows.begin(), rows.end());
  Strings out;
  for (const auto& r : rows) out.push_back(r.second);
  return out;
}

TEST(TaskManager, TheNineSortsAndSortZero) {
  TaskManagerSite s;
  // Dates across a year end, blank and unreadable: by date, those first.
  const std::pair<const char*, const char*> dated[] = {
      {"900101", "01/15/2021"}, {"900102", "12/01/2020"}, {"900103", ""}, {"900104", "someday"}};
  for (const auto& [num, date] : dated) {
    // 900104 is also the one multi-item task added here, which the last sort below makes use of.
    Add(s.site, qTasks{.TaskNum = num,
                       .TaskDesc = "DATE CASE",
                       .TaskType = "PREVENTIVE",
                       .Project = "",
                       .Priority = "(3) NORMAL",
                       .TaskStatus = "0",
                       .UpdatedOn = date,
                       .UpdatedBy = "ANN",
                       .MultiItem = num == std::string("900104") ? "Y" : "N"});
  }
  s.Use([&](frmTaskMgr& t) {
    struct Case {
      ui::Menu* menu;
      const char* column;  // "" for the two sorts checked on their own
    };
    const Case cases[] = {{&t.menSort1, "''"},        {&t.menSort3, "TaskType"},
                          {&t.menSort4, "Priority"},  {&t.menSort2, "Project"},
                          {&t.menSort6, "UpdatedBy"}, {&t.menSort7, "TaskStatus"},
                          {&t.menSort8, "TaskDesc"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.column);
      // The choice is set up first and taken when the right click opens the popup menu, so these
      // two calls must stay in this order.
      ui::testing::ChoosePopup(t, c.menu->Caption());
      t.Flx1.UserMouseDown(ui::vbRightButton, 0, 100, 100);
      EXPECT_EQ(Numbers(t), Expected(s, c.column));
      // The selection reaches column 10, the last one, so the whole row is highlighted after a
      // sort.
      EXPECT_EQ(t.Flx1.ColSel(), 10);
    }

    ui::testing::ChoosePopup(t, "Sort by LAST UPDATE DATE");
    t.Flx1.UserMouseDown(ui::vbRightButton, 0, 100, 100);
    // The chosen sort is kept in the settings by its number, which is how a later fill knows the
    // order.
    EXPECT_EQ(s.p().Get<core::Settings>().TaskMgrSort, 5);
    const Strings byDate = Numbers(t);
    // A task that is not listed gets the list's length as its place, so the first two checks below
    // would fail for it.
    auto place = [&](const std::string& n) {
      return std::find(byDate.begin(), byDate.end(), n) - byDate.begin();
    };
    // The blank and the unreadable date share the first two places; their order between themselves
    // is left open.
    EXPECT_LT(place("900103"), 2);
    EXPECT_LT(place("900104"), 2);
    // Sorted as text, 01/15/2021 would come before 12/01/2020. By date, December 2020 comes first.
    EXPECT_LT(place("900102"), place("900101"));
    std::optional<vb::Date> last;
    // Starts after the two tasks without a usable date. From there on each stored date must parse,
    // and equal neighbours are allowed because the serials are compared with less-or-equal.
    for (size_t i = 2; i < byDate.size(); ++i) {
      const std::string stored =
          Rows(s.site.qtasks(), "SELECT UpdatedOn FROM qTasks WHERE TaskNum = ?", {byDate[i]})
              .front();
      const std::optional<vb::Date> d = vb::ParseDate(stored, vb::DateOrder::MonthFirst);
      ASSERT_TRUE(d) << stored;
      if (last) {
        EXPECT_LE(last->serial, d->serial) << byDate[i];
      }
      last = d;
    }

    ui::testing::ChoosePopup(t, "Sort by MULTI-ITEM STATUS");
    t.Flx1.UserMouseDown(ui::vbRightButton, 0, 100, 100);
    const Strings byMulti = Numbers(t);
    const Strings multi = Rows(s.site.qtasks(), "SELECT TaskNum FROM qTasks WHERE MultiItem = 'Y'");
    // This test adds a single multi-item task, so two or more means the demo site supplies at
    // least one as well.
    ASSERT_GE(multi.size(), 2u);
    // Multi-item tasks must fill the front of the list without a gap. With three of them, places 0
    // to 2 must be in the queried set and places 3 onwards must not.
    for (size_t i = 0; i < byMulti.size(); ++i)
      EXPECT_EQ(i < multi.size(), std::count(multi.begin(), multi.end(), byMulti[i]) == 1) << i;
  });

  // 0 (TMDEF missing) and anything outside 1 to 9 list by number.
  for (int sort : {0, 12, -3}) {
    s.p().Get<core::Settings>().TaskMgrSort = static_cast<int16_t>(sort);
    // Fills the program's own form directly, without opening the window, so the sort number set
    // above is used as it stands.
    tasks::LoadTaskList(s.p());
    EXPECT_EQ(Numbers(s.p().Form<frmTaskMgr>()), Expected(s, "''")) << sort;
  }
}

TEST(TaskManager, RightsByAccessLevel) {
  struct Case {
    const char* level;
    const char* right3;
    const char* right4;
    const char* right5;
    bool editing, routines, genByTask;
  };
  // Level 2 needs none of the rights. Right 3 gives editing at level 1 but not at level 0, and a
  // level 0 user with all three rights still gets the routines button alone.
  const Case cases[] = {
      {"2", "0", "0", "0", true, true, true},    {"1", "1", "0", "0", true, false, false},
      {"1", "0", "1", "1", false, true, true},   {"0", "1", "1", "1", false, true, false},
      {"0", "0", "0", "0", false, false, false},
  };
  TaskManagerSite s;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + c.right3 + c.right4 + c.right5);
    // One program serves all the cases, so the level and the three rights are set anew before the
    // window opens and works out what to enable.
    s.p().UserInfo.AccessLevel = c.level;
    s.p().SysRights[3] = c.right3;
    s.p().SysRights[4] = c.right4;
    s.p().SysRights[5] = c.right5;
    s.Use([&](frmTaskMgr& t) {
      for (const ui::Control* e : std::initializer_list<const ui::Control*>{
               &t.Command10, &t.Command1, &t.Command11, &t.Command8, &t.mnuBulkDel, &t.cmdHeir})
        EXPECT_EQ(e->Enabled(), c.editing) << e->Name();
      EXPECT_EQ(t.Command9.Enabled(), c.routines);
      EXPECT_EQ(t.menGenByTask.Enabled(), c.genByTask);
      // These stay available at any level, down to a user with no rights at all.
      for (const ui::Control* e : std::initializer_list<const ui::Control*>{
               &t.Command16, &t.cmdExport, &t.Command2, &t.Check1, &t.menEstAnalysis})
        EXPECT_TRUE(e->Enabled()) << e->Name();
      // The header row is selected on opening.
      EXPECT_EQ(t.Flx1.Row(), 0);
      EXPECT_EQ(t.Flx1.ColSel(), 10);
    });
    // The routine manager's button leaves its two commands as designed.
    s.driver.OnModalOnce<frmTaskMgr>([&](frmTaskMgr& t) {
      EXPECT_TRUE(t.Command9.Enabled());
      EXPECT_TRUE(t.menGenByTask.Enabled());
      // The other way in lifts the limits on the two routine commands alone; editing still follows
      // the level and right 3.
      EXPECT_EQ(t.Command11.Enabled(), c.editing);
      Click(t.Command2);
    });
    tasks::OpenTaskManagerFromRoutineManager(s.p());
  }
}

TEST(TaskManager, CommandsNeedATaskRowNotTheHeader) {
  TaskManagerSite s;
  s.Use([&](frmTaskMgr& t) {
    // The expected message is announced before the action, since the box comes up while the action
    // is still running.
    auto refused = [&](const std::function<void()>& act, const char* what) {
      s.driver.ExpectMsgBox("You must first select a task before performing this function.");
      act();
      EXPECT_EQ(s.driver.MsgBoxes().back().Title, "No Task Selected") << what;
      EXPECT_EQ(s.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbInformation) << what;
    };
    refused([&] { PressKey(t.Flx1, ui::vbKeyDelete); }, "Delete");
    refused([&] { Click(t.Command1); }, "copy");
    refused([&] { Click(t.Command11); }, "edit");
    refused([&] { Click(t.Command16); }, "estimation");
    refused([&] { t.menGenByTask_Click(); }, "new routine");
    // Five refusals and five messages: no command went on to tell the user anything more.
    EXPECT_EQ(s.driver.MsgBoxes().size(), 5u);
    // A double click on the header does nothing.
    t.Flx1.UserDblClickCell(0, 0);
  });
}

TEST(TaskManager, MarksAndTheBulkDelete) {
  // Run with quiet mode off and on, because the bulk delete must behave alike in both and leave
  // the setting as it found it, also when it stops early.
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    TaskManagerSite s;
    s.p().Get<core::Settings>().QuietMode = quiet;
    for (const char* n : {"900201", "900202"}) Add(s.site, qTasks{.TaskNum = n, .MultiItem = "N"});
    // A task that a routine uses cannot be deleted. The check below makes sure the demo data still
    // has it in use, as the mixed result further down depends on that.
    const std::string inUse = "000001";
    ASSERT_FALSE(
        Rows(s.site.qtasks(), "SELECT RoutNum FROM rTasks WHERE TaskNum = ?", {inUse}).empty());
    s.Use([&](frmTaskMgr& t) {
      // None marked.
      s.driver.ExpectMsgBox("There are no marked tasks. Press the M key to mark/unmark a task.");
      t.mnuBulkDel_Click();
      EXPECT_EQ(s.driver.MsgBoxes().back().Title, "No Tasks Marked");
      EXPECT_EQ(s.p().Get<core::Settings>().QuietMode, quiet);

      // M twice clears the mark.
      TaskManagerSite::Select(t, "000005");
      PressKey(t.Flx1, 'M');
      const long r = t.Flx1.Row();
      EXPECT_TRUE(t.Marked(r));
      EXPECT_TRUE(t.Flx1.StyleAt(r, 10).font.Strikethrough);
      // Marking leaves columns 1 to 9 selected, not the whole row, so the number and the notes at
      // either end stay outside the highlight.
      EXPECT_EQ(t.Flx1.Col(), 1);
      EXPECT_EQ(t.Flx1.ColSel(), 9);
      // The first press was sent as 'M', which is 77, and this one as 109; both codes must toggle
      // the mark.
      PressKey(t.Flx1, 109);
      EXPECT_FALSE(t.Marked(r));
      EXPECT_FALSE(t.Flx1.StyleAt(r, 4).font.Strikethrough);

      // Three marked, one of them in use; No first changes nothing.
      for (const std::string& n : {std::string("900201"), std::string("900202"), inUse}) {
        TaskManagerSite::Select(t, n);
        PressKey(t.Flx1, 'M');
      }
      // Answering No must leave the rows, the grid's visibility and quiet mode as they were. The
      // three marks survive too, since the second attempt below works without marking again.
      s.driver.ExpectMsgBox("Confirmation", ui::vbNo);
      t.mnuBulkDel_Click();
      EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
                "Are you sure you want to delete the 3 marked tasks?\r\n(Tasks cannot be "
                "recovered after they have been deleted.)");
      // The second button, No, is the default, so pressing Enter alone does not delete anything.
      EXPECT_EQ(s.driver.MsgBoxes().back().Buttons,
                ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
      EXPECT_EQ(s.p().Get<core::Settings>().QuietMode, quiet);
      EXPECT_TRUE(t.Flx1.Visible());
      EXPECT_TRUE(TaskManagerSite::RowOf(t, "900201"));

      s.driver.ExpectMsgBox("Confirmation", ui::vbYes);
      // One confirmation covers the whole batch. The task in use then brings its own message, in
      // quiet mode as well, while the other two go without one.
      s.driver.ExpectMsgBox("Active Task");
      t.mnuBulkDel_Click();
      EXPECT_EQ(s.p().Get<core::Settings>().QuietMode, quiet);
      EXPECT_FALSE(TaskManagerSite::RowOf(t, "900201"));
      EXPECT_FALSE(TaskManagerSite::RowOf(t, "900202"));
      EXPECT_TRUE(TaskManagerSite::RowOf(t, inUse));
      // The refill dropped every mark.
      for (long row = 1; row < t.Flx1.Rows(); ++row) EXPECT_FALSE(t.Marked(row));
      // The refill puts the cursor on the first task instead of the header.
      EXPECT_EQ(t.Flx1.Row(), 1);
      EXPECT_EQ(t.Flx1.ColSel(), 9);
    });
    // The asterisk is the Access wildcard, so this covers both added tasks and shows they left the
    // table and not just the grid.
    EXPECT_TRUE(
        Rows(s.site.qtasks(), "SELECT TaskNum FROM qTasks WHERE TaskNum LIKE '9002*'").empty());
    EXPECT_EQ(Rows(s.site.qtasks(), "SELECT Count(*) FROM qTasks WHERE TaskNum = ?", {inUse}),
              Strings{"1"});
  }
}

TEST(TaskManager, DeleteAsksAndMovesUpOneRow) {
  TaskManagerSite s;
  // Quiet mode is turned off because the question and the closing message are what this test looks
  // at.
  s.p().Get<core::Settings>().QuietMode = false;
  Add(s.site, qTasks{.TaskNum = "900301", .MultiItem = "N"});
  s.Use([&](frmTaskMgr& t) {
    TaskManagerSite::Select(t, "900301");
    const long r = t.Flx1.Row();
    s.driver.ExpectMsgBox("Are you sure you want to delete task #900301?", ui::vbNo);
    PressKey(t.Flx1, ui::vbKeyDelete);
    // After No the cursor stays on the task, so the second attempt needs no new selection.
    EXPECT_EQ(t.Flx1.Row(), r);
    s.driver.ExpectMsgBox("Are you sure you want to delete task #900301?", ui::vbYes);
    s.driver.ExpectMsgBox("Task successfully deleted.");
    // The button is used this time and the Delete key before, as both must ask the same question.
    Click(t.Command8);
    EXPECT_FALSE(TaskManagerSite::RowOf(t, "900301"));
    // With the row gone, the cursor goes to the one above it, again with the whole row selected.
    EXPECT_EQ(t.Flx1.Row(), r - 1);
    EXPECT_EQ(t.Flx1.ColSel(), 10);
  });
}

TEST(TaskManager, CtrlFFindsATaskByItsNumber) {
  struct Case {
    const char* typed;
    const char* found;    // the current row's task, "" when nothing moves
    const char* message;  // "" for none
  };
  // Short numbers are padded with zeros to six digits, so 12 finds 000012. Zero, blank and text
  // that is not a number are dropped silently; a proper number that no task has gets the message.
  const Case cases[] = {{"12", "000012", ""}, {"000045", "000045", ""},
                        {"0", "", ""},        {"", "", ""},
                        {"abc", "", ""},      {"999999", "", "Task number not found."}};
  TaskManagerSite s;
  s.Use([&](frmTaskMgr& t) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      // Back to the header before each search, so that row 0 afterwards proves the cursor did not
      // move.
      t.Flx1.SetRow(0);
      s.driver.OnModalOnce<frmWOSearch>([&](frmWOSearch& w) {
        EXPECT_EQ(w.Caption(), "Task Search");
        EXPECT_EQ(w.Label5.Caption(), "Enter Task #:");
        // The line end plays the Enter key, which submits the number.
        Type(w.Text1, std::string(c.typed) + "\n");
      });
      if (*c.message) s.driver.ExpectMsgBox(c.message);
      PressKey(t, ui::vbKeyF, ui::vbCtrlMask);
      if (*c.message) {
        EXPECT_EQ(s.driver.MsgBoxes().back().Title, "No Task Found");
      }
      if (*c.found) {
        EXPECT_EQ(t.Flx1.TextMatrix(t.Flx1.Row(), 0), c.found);
        // As the top row, or on the last page when the grid cannot scroll that far.
        EXPECT_TRUE(t.Flx1.RowIsVisible(t.Flx1.Row()));
        EXPECT_EQ(t.Flx1.ColSel(), 10);
      } else {
        EXPECT_EQ(t.Flx1.Row(), 0);
      }
    }
    // Closed without an answer: nothing.
    s.driver.OnModalOnce<frmWOSearch>([](frmWOSearch& w) { Click(w.Command2); });
    PressKey(t, ui::vbKeyF, ui::vbCtrlMask);
    EXPECT_EQ(t.Flx1.Row(), 0);
  });
}

TEST(TaskManager, ExportReadBack) {
  TaskManagerSite s;
  s.p().Flags.DateFmt = "MM/DD/YYYY";
  // The values probe the cell types: a description that looks like a formula must arrive as text,
  // a numeric priority as a number, and the date as text in the displayed format.
  Add(s.site, qTasks{.TaskNum = "900401",
                     .TaskDesc = "=SUM(A1)",
                     .Priority = "1.5",
                     .TaskNotes = "one\r\ntwo",
                     .TaskStatus = "0",
                     .UpdatedOn = "03/04/2024",
                     .MultiItem = "N"});
  s.Use([&](frmTaskMgr& t) {
    Click(t.cmdExport);
    EXPECT_TRUE(t.Flx1.Visible());
    EXPECT_TRUE(t.Picture1.Visible());
    const host_test::XlsxSheet sheet =
        host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
    const long rows = t.Flx1.Rows();
    // The grid counts its rows from 0 with the header included, and the sheet counts from 1. A
    // grid of 61 rows therefore ends at sheet row 61, and A62 must not exist.
    const std::string last = std::to_string(rows);
    // Every grid row and column.
    EXPECT_TRUE(sheet.cells.count("A" + last));
    EXPECT_FALSE(sheet.cells.count("A" + std::to_string(rows + 1)));
    EXPECT_TRUE(sheet.cells.count("K1"));
    EXPECT_EQ(sheet.cells.at("A1").text, "TASK #");
    EXPECT_EQ(sheet.cells.at("K1").text, "TASK NOTES");
    // The header's bold and fill are checked at both ends of the styled stretch, A to G; H1 just
    // after it must not be bold.
    for (const char* ref : {"A1", "G1"}) {
      const host_test::XlsxStyle& st =
          sheet.styles.at(static_cast<size_t>(sheet.cells.at(ref).style));
      EXPECT_TRUE(st.bold) << ref;
      EXPECT_EQ(st.fillRgb, "FF824EFC") << ref;
    }
    EXPECT_FALSE(sheet.styles.at(static_cast<size_t>(sheet.cells.at("H1").style)).bold);
    // Grid row r lands on sheet row r + 1, since the header takes row 0 in one and row 1 in the
    // other.
    const std::string r = std::to_string(TaskManagerSite::RowOf(t, "900401") + 1);
    struct Cell {
      std::string ref, type, text;
    };
    for (const Cell& c :
         {Cell{"A" + r, "n", "900401"}, Cell{"B" + r, "n", "0"}, Cell{"D" + r, "s", "=SUM(A1)"},
          Cell{"F" + r, "n", "1.5"}, Cell{"H" + r, "s", "ACTIVE"}, Cell{"I" + r, "s", "03/04/2024"},
          Cell{"K" + r, "s", "one two"}}) {
      SCOPED_TRACE(c.ref);
      ASSERT_TRUE(sheet.cells.count(c.ref));
      EXPECT_EQ(sheet.cells.at(c.ref).type, c.type);
      EXPECT_EQ(sheet.cells.at(c.ref).text, c.text);
    }
    // The label keeps the last percentage shown, which stops short of 100. With 61 rows the
    // integer division 6000 / 61 gives 98%.
    EXPECT_EQ(t.Label3.Caption(), std::to_string(100 * (rows - 1) / rows) + "%");
    // Named after the window, whatever window is active when it is shown.
    EXPECT_TRUE(std::filesystem::path(s.driver.ShellCalls().front().Target)
                    .filename()
                    .string()
                    .starts_with("Task Manager"))
        << s.driver.ShellCalls().front().Target;
    // Where no program opens the workbook, the message saying where it is
    // saved stands over the grid, not over the export's progress.
    s.driver.SetShellResult(false);
    bool told = false;
    // Boxes with another title get no answer from this handler. The flag is needed because the
    // checks inside would otherwise be skipped unnoticed if the box never came.
    s.driver.OnMsgBox([&](const ui::MsgBoxCall& box) -> std::optional<int> {
      if (box.Title != "Workbook Saved") return std::nullopt;
      told = true;
      EXPECT_TRUE(t.Flx1.Visible());
      EXPECT_FALSE(t.Label3.Visible());
      return ui::vbOK;
    });
    Click(t.cmdExport);
    EXPECT_TRUE(told);
    host_test::TakeShownWorkbook(s.driver.ShellCalls().back().Target);
  });
}

// Cancel while the grid goes over, or while the workbook is saved: no file,
// nothing told, and the grid back in view.
TEST(TaskManager, CancelledExportLeavesNoFile) {
  // The two texts stand for the two stages of an export, the transfer of rows and the saving, so
  // cancelling is tried in both.
  for (const std::string at : {"2 rows written", "Saving the workbook..."}) {
    SCOPED_TRACE(at);
    TaskManagerSite s;
    s.Use([&](frmTaskMgr& t) {
      bool seen = false;
      // The handler also runs with no progress to show, hence the null checks. Returning true asks
      // the export to cancel, which happens just at the chosen text.
      s.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
        // One progress: the percentage gives way to the progress window.
        if (progress) {
          EXPECT_FALSE(t.Label3.Visible()) << progress->text;
        }
        seen = seen || (progress && progress->text == at);
        return progress && progress->text == at;
      });
      Click(t.cmdExport);
      // The handler refers to local variables of this block, so it is taken out before they go out
      // of scope.
      s.driver.OnBusyEvents({});
      EXPECT_TRUE(seen);
      EXPECT_TRUE(s.driver.ShellCalls().empty());
      EXPECT_TRUE(s.driver.MsgBoxes().empty());
      EXPECT_TRUE(t.Flx1.Visible());
      EXPECT_FALSE(t.Label3.Visible());
    });
    const std::filesystem::path exports = s.site.root() / "exports";
    // The folder need not have been created yet, so a missing one counts the same as an empty one.
    EXPECT_TRUE(!std::filesystem::exists(exports) || std::filesystem::is_empty(exports));
  }
}

TEST(TaskManager, ExportFailureIsOneMessageWithoutALogLine) {
  TaskManagerSite s;
  // With the registration gone, creating the Excel object fails, which is the error under test.
  s.p().Automation().Unregister(host::kExcelProgId);
  s.Use([&](frmTaskMgr& t) {
    s.driver.ExpectMsgBox("PV312 : Object Creation Error");
    Click(t.cmdExport);
    EXPECT_EQ(s.driver.MsgBoxes().size(), 1u);
    // An rfind from position 0 that returns 0 means the prompt starts with this text. The detail
    // after the bracket is left open.
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt.rfind("Could not create an Excel object.\r\n(", 0),
              0u);
    EXPECT_EQ(s.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_TRUE(t.Flx1.Visible());
    EXPECT_TRUE(t.Picture1.Visible());
  });
  // This failure is told to the user but kept out of the log, unlike the failed list fill tested
  // further down.
  EXPECT_EQ(s.site.HostLogText().find("PV312"), std::string::npos);
}

TEST(TaskManager, OpenersMaximiseSizeAndRefill) {
  TaskManagerSite s;
  // The flag is stored before the window opens, which must then start maximised with its box
  // ticked. Unticking it clears the flag, so the second opening below is of normal size.
  core::SaveRegFlag(s.p(), "PV_TMMax", 1);
  s.Use([&](frmTaskMgr& t) {
    EXPECT_EQ(t.Check1.Value(), ui::vbChecked);
    EXPECT_EQ(t.WindowState(), ui::vbMaximized);
    Click(t.Check1);
  });
  EXPECT_FALSE(core::RegFlagIsSet(s.p(), "PV_TMMax"));

  s.p().Get<core::Settings>().AutoSizeForms = true;
  frmMain& m = s.p().Form<frmMain>();
  // The window is made 600 smaller than the main window in both directions: 14000 by 10000 gives
  // 13400 by 9400.
  m.Move(0, 0, 14000, 10000);
  s.Use([&](frmTaskMgr& t) {
    EXPECT_EQ(t.WindowState(), ui::vbNormal);
    EXPECT_EQ(t.Width(), 13400);
    EXPECT_EQ(t.Height(), 9400);
    // The layout follows the size.
    EXPECT_EQ(t.Command2.Left(), t.ScaleWidth() - 240 - t.Command2.Width());
    EXPECT_EQ(t.cmdExport.Left(), t.Command2.Left() - 1320);
    EXPECT_EQ(t.Picture1.Width(), t.ScaleWidth() - 360);
    EXPECT_EQ(t.Flx1.Height(), t.Picture1.Height() - 20);

    // A save keeps the grid's place, a delete refills only.
    Add(s.site, qTasks{.TaskNum = "000000", .MultiItem = "N"});
    TaskManagerSite::Select(t, "000030");
    const long row = t.Flx1.Row(), top = t.Flx1.TopRow();
    s.p().Get<tasks::TaskHooks>().refillTaskManager(true);
    EXPECT_EQ(t.Flx1.TextMatrix(1, 0), "000000");
    EXPECT_EQ(t.Flx1.Row(), row);
    EXPECT_EQ(t.Flx1.TopRow(), top);
    EXPECT_EQ(t.Flx1.Col(), 0);
    EXPECT_EQ(t.Flx1.ColSel(), 10);

    // The routine manager's button while the Task Manager is open beneath
    // (the routine manager has closed itself): refilled, not shown again.
    Add(s.site, qTasks{.TaskNum = "999998", .MultiItem = "N"});
    // The count of windows shown so far is compared afterwards, which proves the open window was
    // reused.
    const size_t shown = s.driver.Shown().size();
    tasks::OpenTaskManagerFromRoutineManager(s.p());
    EXPECT_EQ(s.driver.Shown().size(), shown);
    EXPECT_TRUE(TaskManagerSite::RowOf(t, "999998"));
    // Here the cursor goes back to the header, whereas the refill after a save kept its row.
    EXPECT_EQ(t.Flx1.Row(), 0);
  });
  // Closing gives the queue the focus, its first four columns selected.
  EXPECT_EQ(m.MF1.ColSel(), 3);
}

TEST(TaskManager, AFailedFillIsReportedAndTheGridShows) {
  TaskManagerSite s;
  // Renaming the table makes the list's query fail while the database itself still opens.
  test::ExecRaw(s.site.qtasks(), "ALTER TABLE qTasks RENAME TO qTasksGone");
  s.driver.ExpectMsgBox("PV182 : Retrieval Failure");
  tasks::LoadTaskList(s.p());
  frmTaskMgr& t = s.p().Form<frmTaskMgr>();
  EXPECT_TRUE(t.Picture1.Visible());
  // Redrawing must be on again after the failure, or the grid would stay frozen on the screen.
  EXPECT_TRUE(t.Flx1.Redraw());
  EXPECT_EQ(t.label2.Caption(), "0");
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV182 : Retrieval Failure"), std::string::npos);
}

TEST(TaskManager, DoubleClickEditsOrShowsByRights) {
  struct Case {
    const char* level;
    bool linksOff;
    bool opens, canSave;
  };
  TaskManagerSite s;
  // An editor may open the task even with the links turned off. Others may only look at it, and
  // with the links off the double click does nothing for them.
  for (const Case& c : {Case{"2", true, true, true}, Case{"0", false, true, false},
                        Case{"0", true, false, false}}) {
    SCOPED_TRACE(std::string(c.level) + (c.linksOff ? " links off" : ""));
    s.p().UserInfo.AccessLevel = c.level;
    s.p().Get<core::OptionStore>().SetValue(core::kBoxNoTaskLinks, c.linksOff ? 1 : 0);
    // Set to false for each case, so that an opening seen in an earlier case cannot count for this
    // one.
    bool opened = false;
    s.Use([&](frmTaskMgr& t) {
      // The handler is registered just for the cases that should open the window, so none is left
      // waiting when the double click does nothing.
      if (c.opens) {
        s.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
          opened = true;
          EXPECT_EQ(w.Text1.Text(), "000012");
          EXPECT_EQ(w.Command1.Enabled(), c.canSave);
          Click(w.Command2);
        });
      }
      const long r = TaskManagerSite::RowOf(t, "000012");
      // Scrolls the row into view first, as a user would have to before double-clicking it.
      t.Flx1.SetTopRow(r);
      t.Flx1.UserDblClickCell(r, 3);
    });
    EXPECT_EQ(opened, c.opens);
  }
}

// A task edited from the Task Manager's pencil shows its stored class and
// individual; saved as it is, it keeps them (and every other field:
// TasksSavedAsTheyAre.EveryTaskOfTheDemoSiteChangesNothing). A class no
// longer listed shows blank and is kept all the same; a user's choice of an
// individual empties the class, as it always did.
TEST(TaskManager, TheEditedTaskShowsAndKeepsItsClassAndIndividual) {
  struct Case {
    const char* name;
    const char* task;
    const char* unlisted;  // a class removed from the list first, or ""
    const char* pick;      // the individual the user chooses, or ""
    const char* shown;     // Class|Assign To|Quantity of Staff as the window opens
    const char* stored;    // Class|AssignTo|StaffQty after the save
  } cases[] = {
      {"000005", "000005", "", "", "MECHANIC|FELIX MARSH|1", "MECHANIC|FELIX MARSH|1"},
      {"000007", "000007", "", "", "MECHANIC|DIEGO LOPEZ|1", "MECHANIC|DIEGO LOPEZ|1"},
      {"000001", "000001", "", "", "MECHANIC|DIEGO LOPEZ|1", "MECHANIC|DIEGO LOPEZ|1"},
      {"a class without an individual", "000028", "", "", "CONTROLS TECH||2", "CONTROLS TECH||2"},
      {"a class no longer listed", "000005", "MECHANIC", "", "|FELIX MARSH|1",
       "MECHANIC|FELIX MARSH|1"},
      {"the user chooses an individual", "000005", "", "DIEGO LOPEZ", "MECHANIC|FELIX MARSH|1",
       "|DIEGO LOPEZ|1"},
  };
  // Each case saves a task and one removes a class, so each gets a fresh site.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskManagerSite s;
    // Removed from the user database before the task opens, so the window's list is loaded without
    // the class while the task still holds it.
    if (*c.unlisted) {
      test::Exec(s.site.userDbFolder() / "q_udat.mdb", "DELETE FROM uClass WHERE Class = ?",
                 {std::string(c.unlisted)});
    }
    s.Use([&](frmTaskMgr& t) {
      TaskManagerSite::Select(t, c.task);
      s.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
        // Read before anything is touched, so this is what loading alone put in the window. With
        // its class no longer listed, 000005 shows |FELIX MARSH|1.
        EXPECT_EQ(w.Combo6.Text() + "|" + w.Combo7.Text() + "|" + w.Text7.Text(), c.shown);
        // The pick comes before the save, so the emptied class is what gets stored: MECHANIC|FELIX
        // MARSH|1 turns into |DIEGO LOPEZ|1.
        if (*c.pick) ui::testing::Pick(w.Combo7, c.pick);
        s.driver.ExpectMsgBox("Task Successfully updated.");
        Click(w.Command1);
        // A successful save closes the task window by itself, so no closing click follows.
        EXPECT_FALSE(w.IsLoaded());
      });
      Click(t.Command11);
    });
    // The stored row is read back because the window alone cannot tell a class that was kept from
    // one that was lost: both show blank when it is not listed.
    EXPECT_EQ(
        Rows(s.site.qtasks(), "SELECT Class, AssignTo, StaffQty FROM qTasks WHERE TaskNum = ?",
             {std::string(c.task)}),
        Strings{c.stored});
  }
}

}  // namespace
