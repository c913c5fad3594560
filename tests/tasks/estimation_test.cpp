// The estimation analysis on the small demo site: the figures, labels,
// chart and verdict as one table; the latest 50 orders across years; the
// skipped orders; no history; the task window's unsaved fields; previous
// and next at the ends of the Task Manager's list; saving the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/settings.h"
#include "host/system.h"
#include "support/rows.h"
#include "support/workstations.h"
#include "task_manager_site.h"
#include "tasks/estimation.h"
#include "tasks/frmEstOptimize.h"
#include "tasks/frmWOSetup.h"
#include "tasks/task_list.h"
#include "tasks/tasks.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using test::Add;
using test::qTasks;
using test::Rows;
using test::TaskManagerSite;
using test::WOC;
using ui::testing::Click;
using ui::testing::Type;
using Strings = std::vector<std::string>;

constexpr const char* kTask = "900600";

// A task of the test's own with closed orders of these completion times,
// one a week from 01/02/2023 on.
void AddTask(TaskManagerSite& s, const std::string& estimate, const Strings& times,
             const std::string& closeType = "0", const std::string& task = kTask) {
  Add(s.site,
      qTasks{.TaskNum = task, .TaskDesc = "ESTIMATE CASE", .EstTime = estimate, .MultiItem = "N"});
  const vb::Date first = vb::DateSerial(2023, 1, 2);
  for (size_t i = 0; i < times.size(); ++i) {
    // Each order carries an estimate of its own, 99, which differs from the estimates the tests
    // give their tasks, so the two cannot be confused in the chart. Order i closes 7 * i days
    // after the first: the third, 900600-3, on 01/16/2023.
    Add(s.site,
        WOC{.WONum = task + "-" + std::to_string(i + 1),
            .TaskNum = task,
            .EstTime = "99",
            .CmpMin = times[i],
            .CloseType = closeType,
            .CloseDate = vb::Format(
                vb::Variant(vb::DateAdd("d", 7.0 * static_cast<double>(i), first)), "mm/dd/yyyy")});
  }
}

// Opens the analysis from the Task Manager on a task's row; `look` reads
// the shown window, which is then closed.
void Analyse(TaskManagerSite& s, const std::string& task,
             const std::function<void(frmEstOptimize&)>& look) {
  s.Use([&](frmTaskMgr& t) {
    TaskManagerSite::Select(t, task);
    // The handler has to be in place before the click on Command16: the window is modal, so the
    // click returns only after look has run and Command2 has closed the window.
    s.driver.OnModalOnce<frmEstOptimize>([&](frmEstOptimize& e) {
      look(e);
      Click(e.Command2);
    });
    Click(t.Command16);
  });
}

// The chart's series `c` from point 1 on.
std::vector<double> Series(const frmEstOptimize& e, int c) {
  std::vector<double> out;
  for (int k = 1; k <= e.m1.RowCount(); ++k) out.push_back(e.m1.Value(k, c));
  return out;
}

TEST(Estimation, FiguresLabelsChartAndVerdict) {
  // The estimate and the orders' times go in as stored text, the times in closing order; the rest
  // are the captions expected back.
  struct Case {
    const char* name;
    const char* estimate;
    Strings times;
    const char *mean, *median, *max, *min;
    const char* meanHours;  // Label12
    const char* verdict;
  };
  // The rows with an estimate of 60 mark the edges of the verdict. A mean of 54 or 66 is OK and 53
  // or 67 is not, unless the median is close: 57 and 63 are OK even with means of 138 and 42, but
  // 64 with a mean of 70 is not. With an estimate of 0, a median of 0 passes and a mean and median
  // of 1 do not. Figures are rounded, as 30 and 45 average 37.5 and show 38, and an empty time
  // counts as 0.
  const Case cases[] = {
      {"two", "60", {"30", "45"}, "38", "38", "45", "30", "(0 h 38 m)", " ADJUST "},
      {"five", "30", {"10", "20", "30", "40", "50"}, "30", "30", "50", "10", "(0 h 30 m)", "OK"},
      {"five unsorted",
       "30",
       {"50", "10", "40", "20", "30"},
       "30",
       "30",
       "50",
       "10",
       "(0 h 30 m)",
       "OK"},
      {"one", "80", {"75"}, "75", "75", "75", "75", "(1 h 15 m)", "OK"},
      {"empty time", "20", {"", "40"}, "20", "20", "40", "0", "(0 h 20 m)", "OK"},
      {"mean 54", "60", {"54", "54"}, "54", "54", "54", "54", "(0 h 54 m)", "OK"},
      {"mean 66", "60", {"66"}, "66", "66", "66", "66", "(1 h 6 m)", "OK"},
      {"mean 53", "60", {"53"}, "53", "53", "53", "53", "(0 h 53 m)", " ADJUST "},
      {"mean 67", "60", {"67"}, "67", "67", "67", "67", "(1 h 7 m)", " ADJUST "},
      {"mean 70 median 64",
       "60",
       {"64", "64", "82"},
       "70",
       "64",
       "82",
       "64",
       "(1 h 10 m)",
       " ADJUST "},
      {"median 57", "60", {"57", "57", "300"}, "138", "57", "300", "57", "(2 h 18 m)", "OK"},
      {"median 63", "60", {"63", "63", "0"}, "42", "63", "63", "0", "(0 h 42 m)", "OK"},
      {"estimate 0, mean 0", "0", {"0", "0"}, "0", "0", "0", "0", "(0 h 0 m)", "OK"},
      {"estimate 0, median 0", "", {"0", "0", "5"}, "2", "0", "5", "0", "(0 h 2 m)", "OK"},
      {"estimate 0, 1", "0", {"1"}, "1", "1", "1", "1", "(0 h 1 m)", " ADJUST "},
  };
  TaskManagerSite s;
  int number = 900700;
  for (const Case& c : cases) AddTask(s, c.estimate, c.times, "0", std::to_string(number++));
  // Starting the count again pairs each case with the task added for it: the first with 900700.
  number = 900700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string task = std::to_string(number++);
    Analyse(s, task, [&](frmEstOptimize& e) {
      EXPECT_EQ(e.Caption(), "Estimation Analysis");
      EXPECT_EQ(e.m1.TitleText(), "Task #" + task + " Completion Time History");
      EXPECT_EQ(e.Label4.Caption(), c.mean);
      EXPECT_EQ(e.Label5.Caption(), c.median);
      EXPECT_EQ(e.Label6.Caption(), c.max);
      EXPECT_EQ(e.Label7.Caption(), c.min);
      EXPECT_EQ(e.Label12.Caption(), c.meanHours);
      const long estimate = static_cast<long>(vb::Val(c.estimate));
      EXPECT_EQ(e.Label10.Caption(), std::to_string(estimate));
      EXPECT_EQ(e.Label11.Caption(), "(" + std::to_string(estimate / 60) + " h " +
                                         std::to_string(estimate % 60) + " m)");
      EXPECT_EQ(e.Label16.Caption(), c.verdict);
      const bool ok = c.verdict == std::string("OK");
      EXPECT_EQ(e.Label16.Alignment(), ok ? ui::vbRightJustify : ui::vbCenter);
      EXPECT_EQ(e.Label16.BackStyle(), ok ? ui::vbTransparent : ui::vbOpaque);
      EXPECT_EQ(e.Label16.ForeColor(), ok ? ui::RGB(0, 150, 0) : ui::RGB(255, 255, 255));
      // The back colour is checked only for the opaque label, since a transparent one does not
      // paint it.
      if (!ok) {
        EXPECT_EQ(e.Label16.BackColor(), ui::RGB(200, 0, 0));
      }
      EXPECT_EQ(e.Label16.Left(), e.Picture3.Width() - e.Label16.Width() - 200);

      // One point per order, in date order: the time, the running mean, the
      // estimate; with "Show original estimates." the orders' own.
      const int n = static_cast<int>(c.times.size());
      // The loop below reads up to n rows, so a wrong count has to stop here. ASSERT leaves only
      // this lambda, and Analyse still closes the window.
      ASSERT_EQ(e.m1.RowCount(), n);
      ASSERT_EQ(e.m1.ColumnCount(), 3);
      double sum = 0;
      for (int k = 1; k <= n; ++k) {
        const double t = vb::Val(std::string("0") + c.times[static_cast<size_t>(k - 1)]);
        sum += t;
        EXPECT_EQ(e.m1.RowLabelAt(k), std::to_string(k));
        EXPECT_DOUBLE_EQ(e.m1.Value(k, 1), t);
        // The running mean is not rounded: times 30 and 45 give 30 and then 37.5, though Label4
        // shows 38.
        EXPECT_DOUBLE_EQ(e.m1.Value(k, 2), sum / k);
        EXPECT_DOUBLE_EQ(e.m1.Value(k, 3), static_cast<double>(estimate));
      }
      // The tick swaps the task's estimate in the third series for the 99 AddTask stored with each
      // order.
      Click(e.Check1);
      EXPECT_EQ(Series(e, 3), std::vector<double>(static_cast<size_t>(n), 99.0));
    });
  }
}

TEST(Estimation, TheLatestFiftyOrdersAcrossYearsOldestFirst) {
  TaskManagerSite s;
  // 55 orders from January 2023 to early 2024; their texts sort December
  // 2023 after January 2024, month first.
  Strings times;
  // Each order's time is its index, so a chart value tells which order it came from. The first 52
  // orders close in 2023, the last of them on 12/25/2023, and the other three up to 01/15/2024.
  for (int i = 0; i < 55; ++i) times.push_back(std::to_string(i));
  AddTask(s, "30", times);
  std::vector<double> latest;
  // The five oldest, 0 to 4, drop out; sorting by the date texts would drop the orders of January
  // 2024 instead of some of these.
  for (int i = 5; i < 55; ++i) latest.push_back(i);
  Analyse(s, kTask, [&](frmEstOptimize& e) { EXPECT_EQ(Series(e, 1), latest); });
  // The same on a day-first workstation.
  test::DayFirstWorkstation dayFirst;
  // The orders were stored month first before this, so the same texts must still be read as the
  // same dates.
  s.p().MonthFirst = false;
  Analyse(s, kTask, [&](frmEstOptimize& e) { EXPECT_EQ(Series(e, 1), latest); });
}

TEST(Estimation, ADemoTaskWithYearsOfHistoryShowsItsLatestFifty) {
  TaskManagerSite s;
  const std::string task = "000016";
  struct Row {
    int y, m, d;
    std::string wo;
    double minutes;
  };
  std::vector<Row> rows;
  for (const std::string& r :
       Rows(s.site.qwoc(),
            "SELECT CloseDate, WONum, CmpMin FROM WOC WHERE TaskNum = ? AND CloseType = '0'",
            {task})) {
    // Rows gives each record as one text with its columns joined by |, here date, number and
    // minutes; the date is stored as mm/dd/yyyy, hence the year at 6.
    const Strings f = vb::Split(r, "|");
    rows.push_back({std::stoi(f[0].substr(6, 4)), std::stoi(f[0].substr(0, 2)),
                    std::stoi(f[0].substr(3, 2)), f[1], vb::Val("0" + f[2])});
  }
  // More than 50 rows are needed for the limit to matter, and rows.size() - 50 below is unsigned
  // and would wrap with fewer.
  ASSERT_GT(rows.size(), 100u);
  // Year, month and day are compared as numbers, and orders closed on the same day go by the text
  // of their number, so ties come out in one fixed order.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::tie(a.y, a.m, a.d, a.wo) < std::tie(b.y, b.m, b.d, b.wo);
  });
  // Without a change of year, sorting by the date text would give the same order and prove
  // nothing.
  ASSERT_NE(rows.front().y, rows.back().y);
  std::vector<double> expected;
  double sum = 0;
  for (size_t i = rows.size() - 50; i < rows.size(); ++i) {
    expected.push_back(rows[i].minutes);
    sum += rows[i].minutes;
  }
  std::vector<double> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  // With 50 values the median is the mean of the 25th and 26th, indexes 24 and 25.
  const double median = (sorted[24] + sorted[25]) / 2;
  Analyse(s, task, [&](frmEstOptimize& e) {
    EXPECT_EQ(Series(e, 1), expected);
    // Adding 0.5 before the truncating cast rounds to the nearest minute, a half upward: 37.5
    // becomes 38.
    EXPECT_EQ(e.Label4.Caption(), std::to_string(static_cast<long>(sum / 50 + 0.5)));
    EXPECT_EQ(e.Label5.Caption(), std::to_string(static_cast<long>(median + 0.5)));
    EXPECT_EQ(e.Label6.Caption(), std::to_string(static_cast<long>(sorted.back() + 0.5)));
    EXPECT_EQ(e.Label7.Caption(), std::to_string(static_cast<long>(sorted.front() + 0.5)));
  });
}

TEST(Estimation, SkippedOrdersCountOnlyWhenIncluded) {
  TaskManagerSite s;
  AddTask(s, "30", {"30", "30"});
  Add(s.site, WOC{.WONum = "800100",
                  .TaskNum = kTask,
                  .CmpMin = "0",
                  .CloseType = "1",
                  .CloseDate = "06/01/2023"});
  Analyse(s, kTask, [&](frmEstOptimize& e) {
    EXPECT_EQ(e.m1.RowCount(), 2);
    // Ticking Check2 lets the skipped order in: 30, 30 and 0 average 20 and the minimum falls to
    // 0.
    Click(e.Check2);
    EXPECT_EQ(e.m1.RowCount(), 3);
    EXPECT_EQ(e.Label7.Caption(), "0");
    EXPECT_EQ(e.Label4.Caption(), "20");
  });
}

TEST(Estimation, NoHistory) {
  TaskManagerSite s;
  AddTask(s, "45", {}, "1", "900601");
  AddTask(s, "45", {"30"}, "1", "900602");  // skipped orders only
  for (const std::string task : {"900601", "900602"}) {
    SCOPED_TRACE(task);
    Analyse(s, task, [&](frmEstOptimize& e) {
      EXPECT_EQ(e.m1.TitleText(), "Task #" + task + " - No historical data exists!");
      EXPECT_EQ(e.m1.RowCount(), 1);
      EXPECT_EQ(e.m1.RowLabelAt(1), "0");
      EXPECT_EQ(e.m1.Value(1, 1), 0);
      // Label10, the estimate, is N/A as well, although both tasks carry 45.
      for (const ui::Label* l : {&e.Label4, &e.Label5, &e.Label6, &e.Label7, &e.Label10})
        EXPECT_EQ(l->Caption(), "N/A") << l->Name();
      for (const ui::Label* l : {&e.Label11, &e.Label12, &e.Label13, &e.Label14, &e.Label15})
        EXPECT_EQ(l->Caption(), "") << l->Name();
      EXPECT_EQ(e.Label16.Caption(), "N/A");
      EXPECT_EQ(e.Label16.Alignment(), ui::vbRightJustify);
      EXPECT_EQ(e.Label16.BackStyle(), ui::vbTransparent);
      EXPECT_EQ(e.Label16.ForeColor(), ui::RGB(155, 155, 155));
    });
  }
}

TEST(Estimation, FromTheTaskWindowItsFieldsAsTyped) {
  TaskManagerSite s;
  const std::string task = "000024";
  const Strings stored =
      Rows(s.site.qtasks(), "SELECT EstTime FROM qTasks WHERE TaskNum = ?", {task});
  // If the stored estimate were already 90, the test could not tell the typed fields from the
  // saved one.
  ASSERT_NE(stored, Strings{"90"});
  s.driver.OnModalOnce<frmWOSetup>([&](frmWOSetup& w) {
    // Hours and minutes are cleared first so that they hold just what is typed: 1 and 30, which
    // make the 90 expected below.
    w.Text9.SetText("");
    w.Text10.SetText("");
    Type(w.Text9, "1");
    Type(w.Text10, "30");
    // This handler is set while the task window is open, since the analysis is opened from it by
    // Command16; Command2 then closes the task window.
    s.driver.OnModalOnce<frmEstOptimize>([&](frmEstOptimize& e) {
      EXPECT_FALSE(e.Command1.Visible());
      EXPECT_FALSE(e.Command3.Visible());
      EXPECT_EQ(e.m1.TitleText(), "Task #" + task + " Completion Times");
      EXPECT_EQ(e.Label10.Caption(), "90");
      EXPECT_EQ(e.Label11.Caption(), "(1 h 30 m)");
      ASSERT_GT(e.m1.RowCount(), 1);
      EXPECT_EQ(Series(e, 3), std::vector<double>(static_cast<size_t>(e.m1.RowCount()), 90.0));
      // The demo history decides the figures, so the verdict is worked out from the mean and
      // median shown, by the program's own rule, and not written down here.
      const bool fits =
          tasks::EstimateFits(std::stol(e.Label4.Caption()), std::stol(e.Label5.Caption()), 90);
      EXPECT_EQ(e.Label16.Caption(), fits ? "OK" : " ADJUST ");
      Click(e.Command2);
    });
    Click(w.Command16);
    Click(w.Command2);
  });
  ASSERT_TRUE(tasks::OpenTask(s.p(), task, true));
  // Nothing was saved.
  EXPECT_EQ(Rows(s.site.qtasks(), "SELECT EstTime FROM qTasks WHERE TaskNum = ?", {task}), stored);
}

TEST(Estimation, PreviousAndNextWalkTheTaskManager) {
  TaskManagerSite s;
  s.Use([&](frmTaskMgr& t) {
    const long last = t.Flx1.Rows() - 1;
    TaskManagerSite::Select(t, t.Flx1.TextMatrix(1, 0));
    s.driver.OnModalOnce<frmEstOptimize>([&](frmEstOptimize& e) {
      EXPECT_FALSE(e.Command1.Enabled());
      EXPECT_TRUE(e.Command3.Enabled());
      Click(e.Command3);
      // Next moves the selection in the Task Manager behind the window, and the analysis follows
      // it.
      EXPECT_EQ(t.Flx1.Row(), 2);
      EXPECT_TRUE(e.Command1.Enabled());
      EXPECT_EQ(e.m1.TitleText(), "Task #" + t.Flx1.TextMatrix(2, 0) + " Completion Time History");
      Click(e.Command1);
      EXPECT_EQ(t.Flx1.Row(), 1);
      EXPECT_FALSE(e.Command1.Enabled());
      Click(e.Command2);
    });
    Click(t.Command16);

    // Starting one row before the end lets a single Next reach the last task and switch the button
    // off.
    TaskManagerSite::Select(t, t.Flx1.TextMatrix(last - 1, 0));
    s.driver.OnModalOnce<frmEstOptimize>([&](frmEstOptimize& e) {
      EXPECT_TRUE(e.Command3.Enabled());
      Click(e.Command3);
      EXPECT_EQ(t.Flx1.Row(), last);
      EXPECT_FALSE(e.Command3.Enabled());
      EXPECT_TRUE(e.Command1.Enabled());
      Click(e.Command2);
    });
    // The menu choice is queued before the right click that brings the menu up; this opens the
    // window for the handler above, a second way in beside Command16.
    ui::testing::ChoosePopup(t, "Estimation Analysis");
    t.Flx1.UserMouseDown(ui::vbRightButton, 0, 100, 100);
  });
}

TEST(Estimation, SavingTheChart) {
  TaskManagerSite s;
  s.p().Get<core::Settings>().QuietMode = false;
  AddTask(s, "30", {"30"});
  const std::string file = (s.site.root() / "chart.bmp").string();
  Analyse(s, kTask, [&](frmEstOptimize& e) {
    // Cancelled: the name is still "*.bmp".
    s.driver.ExpectFileDialog(std::nullopt);
    Click(e.cmdClip);
    const ui::DialogCall& dialog = s.driver.Dialogs().back();
    EXPECT_EQ(dialog.Kind, ui::DialogKind::Save);
    EXPECT_EQ(dialog.FileName, "*.bmp");
    EXPECT_EQ(dialog.InitDir, host::ExportFolder(&s.p().Profile()).string());
    EXPECT_EQ(dialog.DialogTitle, "Select location and filename to save Graph");
    EXPECT_TRUE(s.driver.SavedPictures().empty());
    EXPECT_TRUE(s.driver.MsgBoxes().empty());

    s.driver.ExpectFileDialog(file);
    s.driver.ExpectMsgBox("Graph has been successfully saved.");
    Click(e.cmdClip);
    EXPECT_EQ(s.driver.SavedPictures(), Strings{file});
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(s.driver.ClipboardGetPicture());

    // A folder that is not there: PV280, logged, not retried.
    s.driver.ExpectFileDialog((s.site.root() / "none" / "chart.bmp").string());
    s.driver.ExpectMsgBox("PV280 : File Error");
    Click(e.cmdClip);
    // rfind with position 0 tests for a prefix, leaving the text after the bracket unchecked.
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt.rfind("Could not save chart to a file.\r\n(", 0),
              0u);
  });
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV280 : File Error"), std::string::npos);
}

TEST(Estimation, AFailedReadIsReported) {
  TaskManagerSite s;
  AddTask(s, "30", {"30"});
  // Renaming the table makes the reading of orders fail; it comes after AddTask, which still needs
  // the table under its name.
  test::ExecRaw(s.site.qwoc(), "ALTER TABLE WOC RENAME TO WOCGone");
  s.driver.ExpectMsgBox("PV279 : Retrieval Failure");
  Analyse(s, kTask, [](frmEstOptimize&) {});
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV279 : Retrieval Failure"), std::string::npos);
}

}  // namespace
