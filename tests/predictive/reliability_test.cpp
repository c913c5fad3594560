// The predictive window's item analysis: the figures of the results grid
// over a table of histories, both date orders, the selections it refuses,
// sorting, a failed run, and the window's opening and menus.
#include <gtest/gtest.h>

#include "core/main_command_hooks.h"
#include "pred_site.h"
#include "ui/flexgrid.h"
#include "vb/format.h"

namespace {

using pred_test::Closure;
using pred_test::PredSite;
namespace t = ui::testing;

// Grey fills a whole row that has no data, pale yellow marks a prediction that lies before today,
// and red marks cell 1 of an item whose downtime exceeds the hours of its weeks.
constexpr ui::Color kGrey = ui::RGB(150, 150, 150);
constexpr ui::Color kPaleYellow = ui::RGB(245, 255, 170);
constexpr ui::Color kRed = ui::RGB(255, 0, 0);

// The figures can be worked by hand. The closures fall in the Sunday to Saturday weeks from 3 to
// 23 March, 504 hours. Downtime of 600 + 840 = 1,440 minutes is 24 hours, so availability is 504 /
// (504 + 24) = 95.455% and each closure averages 12.00 hours. The one gap is 504 - 24 = 480 hours,
// or 480 / 168 = 2.86 weeks. Those 20 days after Saturday 23 March give 12 April.
TEST(PredictiveAnalysis, TheWorkedExampleReadsTheSameUnderBothDateOrders) {
  for (bool monthFirst : {true, false}) {
    SCOPED_TRACE(monthFirst ? "month first" : "day first");
    PredSite f;
    // The program's flag, its display format and the date order of the vb layer are separate
    // settings, so all three are changed together before the window opens.
    f.p().MonthFirst = monthFirst;
    f.p().Flags.DateFmt = monthFirst ? "MM/DD/YYYY" : "DD/MM/YYYY";
    vb::SetDateOrder(monthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
    // The history is written month first in both passes. Read day first, 03/05 would be 3 May and
    // 03/21 no date at all, so equal figures show that stored dates do not follow the setting.
    f.CloseAll({{"PUMP-1", "03/05/2024", "600"}, {"PUMP-1", "03/21/2024", "840"}});
    f.With([&](frmPredictive& w) {
      f.Choose({"PUMP-1"});
      t::Click(w.Command1);
      // The date order outlives this site. It is put back before the first ASSERT, which could
      // leave the lambda early and pass day first on to later tests.
      vb::SetDateOrder(vb::DateOrder::MonthFirst);
      ASSERT_EQ(w.grd1.Rows(), 2);
      EXPECT_EQ(w.grd1.TextMatrix(1, 0), "PUMP-1 : Desc PUMP-1");
      // Cell 7 follows the display format, while cell 8 holds the same year-month-day key in both
      // passes.
      EXPECT_EQ(PredSite::Cells(w.grd1, 1), std::string("2|1,440.00|95.455%|12.00|480.00|2.86|") +
                                                (monthFirst ? "04/12/2024" : "12/04/2024") +
                                                "|20240412");
      // Every figure stands right, as its heading does.
      for (long c = 1; c <= 7; ++c) {
        EXPECT_EQ(w.grd1.StyleAt(1, c).alignment, ui::flexAlignRightCenter) << c;
        EXPECT_EQ(w.grd1.StyleAt(0, c).alignment, ui::flexAlignRightCenter) << c;
      }
      // CellBackColor and CellPicture read the current cell, so row and column are set first.
      w.grd1.SetRow(1);
      w.grd1.SetCol(7);
      EXPECT_EQ(w.grd1.CellBackColor(), kPaleYellow);  // before today
      EXPECT_EQ(w.grd1.CellPicture(), w.Picture10.GetPicture());
      EXPECT_TRUE(w.grd1.Visible());
      EXPECT_FALSE(w.picWait.Visible());
      EXPECT_EQ(w.pb1.Max(), 2);
    });
  }
}

// One history of PUMP-1 with the row it must give. A null `begin` or `cells` picks a different
// path in the loop below, and `red` comes last with a default so that a case can leave it out.
struct Case {
  const char* name;
  std::vector<Closure> history;
  const char* begin;  // "Begin:" date, or nullptr for "All"
  bool orJoin;
  bool onlyPmAndFirst;  // only task type PM and priority 1 chosen
  const char* cells;    // cells 1 to 8, or nullptr for a grey row without data
  bool red = false;
};

// Each closure date widens the span to whole weeks of 168 hours. Two closures in one week with 2
// hours of downtime give 168 / 170 = 98.824%, a gap of 166 hours, and a prediction 7 days after
// Saturday 9 March, the 166 hours being rounded to whole days. A single closure has no gap, hence
// 0.00, "-" and the key 0.
TEST(PredictiveAnalysis, FiguresFollowTheHistoryAndTheFilter) {
  // Three cases worked out. Begin on Wednesday 6 March counts from Sunday 3 March, so 4 March is
  // in and 20 February is out: 504 / 506 = 99.605%, and 502 hours, about 21 days, after 23 March
  // is 13 April. Downtime of 200 hours in a week of 168 gives 168 / 368 = 45.652% and a gap of -32
  // hours, so no date. 30 December and 2 January span two weeks, 24 December to 6 January: 336 - 2
  // = 334 hours.
  const Case cases[] = {
      {"no closure", {}, nullptr, false, false, nullptr},
      {"one closure",
       {{"PUMP-1", "03/06/2024", "120"}},
       nullptr,
       false,
       false,
       "1|120.00|98.824%|2.00|0.00|0.00|-|0"},
      {"two in one week",
       {{"PUMP-1", "03/04/2024"}, {"PUMP-1", "03/08/2024"}},
       nullptr,
       false,
       false,
       "2|120.00|98.824%|1.00|166.00|0.99|03/16/2024|20240316"},
      {"begin mid-week counts the week from its Sunday",
       {{"PUMP-1", "02/20/2024"}, {"PUMP-1", "03/04/2024"}, {"PUMP-1", "03/20/2024"}},
       "03/06/2024",
       false,
       false,
       "2|120.00|99.605%|1.00|502.00|2.99|04/13/2024|20240413"},
      {"begin after the last closure has no data",
       {{"PUMP-1", "03/04/2024"}, {"PUMP-1", "03/20/2024"}},
       "04/01/2024",
       false,
       false,
       nullptr},
      {"downtime above the window's hours predicts nothing",
       {{"PUMP-1", "03/04/2024", "6000"}, {"PUMP-1", "03/05/2024", "6000"}},
       nullptr,
       false,
       false,
       "2|12,000.00|45.652%|100.00|-32.00|-0.19|-|0",
       true},
      {"AND needs both lists",
       {{"PUMP-1", "03/04/2024", "60", "PM", "2"},
        {"PUMP-1", "03/05/2024", "60", "REPAIR", "1"},
        {"PUMP-1", "03/06/2024", "60", "REPAIR", "2"}},
       nullptr,
       false,
       true,
       nullptr},
      {"OR takes either list",
       {{"PUMP-1", "03/04/2024", "60", "PM", "2"},
        {"PUMP-1", "03/05/2024", "60", "REPAIR", "1"},
        {"PUMP-1", "03/06/2024", "60", "REPAIR", "2"}},
       nullptr,
       true,
       true,
       "2|120.00|98.824%|1.00|166.00|0.99|03/16/2024|20240316"},
      {"downtime 0, Null, a word, skipped and unreadable dates count nothing",
       {{"PUMP-1", "03/06/2024", "120"},
        {"PUMP-1", "03/07/2024", "0"},
        {"PUMP-1", "03/07/2024", "NULL"},
        {"PUMP-1", "03/07/2024", "abc"},
        {"PUMP-1", "03/07/2024", "60", "PM", "1", "1"},
        {"PUMP-1", "13/45/2024", "60"},
        {"PUMP-1", " ", "60"}},
       nullptr,
       false,
       false,
       "1|120.00|98.824%|2.00|0.00|0.00|-|0"},
      {"a window across New Year",
       {{"PUMP-1", "12/30/2023"}, {"PUMP-1", "01/02/2024"}},
       nullptr,
       false,
       false,
       "2|120.00|99.408%|1.00|334.00|1.99|01/20/2024|20240120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new site for each case keeps one history out of the next.
    PredSite f;
    f.CloseAll(c.history);
    f.With([&](frmPredictive& w) {
      f.Choose({"PUMP-1"});
      // Choose has already selected all types and priorities, so these calls narrow the lists. Of
      // PM/2, REPAIR/1 and REPAIR/2, none meets both conditions, while the first two meet one of
      // them.
      if (c.onlyPmAndFirst) {
        PredSite::Select(w.List2, {"PM"});
        PredSite::Select(w.List3, {"1"});
      }
      // The window opens with AND, so one click on the joiner button makes it OR.
      if (c.orJoin) t::Click(w.Command4);
      if (c.begin) {
        t::Click(w.Option2);
        w.Text1.SetText(c.begin);
      }
      t::Click(w.Command1);
      ASSERT_EQ(w.grd1.Rows(), 2);
      w.grd1.SetRow(1);
      w.grd1.SetCol(1);
      if (!c.cells) {
        EXPECT_EQ(PredSite::Cells(w.grd1, 1), "|||||||");
        for (long col = 0; col <= 7; ++col) EXPECT_EQ(w.grd1.StyleAt(1, col).backColor, kGrey);
        // Leaves the lambda only: With still unloads the window and the loop goes on to the next
        // case.
        return;
      }
      EXPECT_EQ(PredSite::Cells(w.grd1, 1), c.cells);
      // Compares two truth values, so a red cell in a case that expects none fails as well.
      EXPECT_EQ(w.grd1.CellBackColor() == kRed, c.red);
      // A row without a prediction ends in "-" and key 0, and carries Picture9 where a past
      // prediction has Picture10.
      if (std::string(c.cells).find("|-|0") != std::string::npos) {
        EXPECT_EQ(w.grd1.StyleAt(1, 7).picture, w.Picture9.GetPicture());
      }
    });
  }
}

// The apostrophe would end a quoted string early if the ID were pasted into the SQL text.
TEST(PredictiveAnalysis, IdsAreBoundSoAnApostropheContactIsAnalysed) {
  PredSite f;
  // Stored in mixed case, while the history and the selection below use capitals. The name must be
  // found in the list and matched to its closures all the same.
  test::Add(f.site, test::Listing{.Company_Name = "O'Brien & Sons"});
  f.CloseAll({{"O'BRIEN & SONS", "03/05/2024", "600"},
              {"O'BRIEN & SONS", "03/21/2024", "840"},
              {"PUMP-1", "03/05/2024"}});
  f.With([&](frmPredictive& w) {
    // The type is picked before the items because changing it clears the item selection.
    t::Pick(w.Combo1, "CONTACT");
    // PUMP-1 is no contact, so Select finds no entry for it.
    f.Choose({"O'BRIEN & SONS", "PUMP-1"});
    t::Click(w.Command1);
    const int r = PredSite::RowOf(w.grd1, "O'BRIEN & SONS");
    ASSERT_GT(r, 0);
    EXPECT_EQ(PredSite::Cells(w.grd1, r, 3), "2|1,440.00|95.455%");
  });
}

// The predictions are chosen so that date order and text order differ: "03/16/2024" sorts before
// "12/16/2023" as text, but its key 20240316 comes after 20231216.
TEST(PredictiveAnalysis, ItemsKeepListOrderAndNextPredictionSortsByItsDateKey) {
  PredSite f;
  // Predictions: FAN-3 in 2023, PUMP-1 in March 2024, XPUMP-1 none.
  f.CloseAll({{"PUMP-1", "03/04/2024"},
              {"PUMP-1", "03/08/2024"},
              {"FAN-3", "12/04/2023"},
              {"FAN-3", "12/05/2023"},
              {"XPUMP-1", "03/04/2024"}});
  f.With([&](frmPredictive& w) {
    // The IDs are given out of list order to show that the order of selecting has no effect on the
    // rows.
    f.Choose({"XPUMP-1", "FAN-3", "PUMP-1"});
    t::Click(w.Command1);
    auto order = [&] {
      std::string s;
      for (long r = 1; r < w.grd1.Rows(); ++r)
        s += predictive::EntryId(w.grd1.TextMatrix(r, 0)) + " ";
      return s;
    };
    EXPECT_EQ(order(), "PUMP-1 XPUMP-1 FAN-3 ");  // the list's order
    // Ascending by key: 0 for XPUMP-1, then 20231216, then 20240316. The next double click
    // reverses it.
    w.grd1.UserDblClickCell(0, 7);
    EXPECT_EQ(order(), "XPUMP-1 FAN-3 PUMP-1 ");
    w.grd1.UserDblClickCell(0, 7);
    EXPECT_EQ(order(), "PUMP-1 FAN-3 XPUMP-1 ");
    // Ascending again, by the number of closures: 1 for XPUMP-1 and 2 for each of the others,
    // which keep the order they had before.
    w.grd1.UserDblClickCell(0, 1);  // the direction goes on alternating
    EXPECT_EQ(order(), "XPUMP-1 PUMP-1 FAN-3 ");
    w.grd1.UserDblClickCell(1, 1);  // a data row does nothing
    EXPECT_EQ(order(), "XPUMP-1 PUMP-1 FAN-3 ");
  });
}

// The checks run in a fixed order: task types, priorities, then the begin date. Each step mends
// one fault, so that the next click reaches the next message.
TEST(PredictiveAnalysis, MissingSelectionsAndABadBeginDateStopBeforeReading) {
  PredSite f;
  f.With([&](frmPredictive& w) {
    // Select is used directly because Choose would tick the type and priority boxes too.
    PredSite::Select(w.List1, {"PUMP-1"});
    f.driver.ExpectMsgBox("Please select at least one task type.");
    t::Click(w.Command1);
    t::Click(w.Check2);
    f.driver.ExpectMsgBox("Please select at least one priority.");
    t::Click(w.Command1);
    t::Click(w.Check3);
    t::Click(w.Option2);
    w.Text1.SetText("31/31/2024");
    f.driver.ExpectMsgBox("The 'begin on' date appears to be invalid. Please enter a valid date.");
    t::Click(w.Command1);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Date");
    // Only the heading row is there, so none of the refused runs added a result.
    EXPECT_EQ(w.grd1.Rows(), 1);
    // The date can be typed over where the focus went.
    EXPECT_TRUE(w.Text1.Visible());
    ASSERT_NE(w.ActiveControl(), nullptr);
    EXPECT_EQ(w.ActiveControl()->Name(), "Text1");
    // The length of "31/31/2024": the whole entry is selected, so typing replaces it.
    EXPECT_EQ(w.Text1.SelLength(), 10);
  });
}

TEST(PredictiveAnalysis, AFailedRunIsReportedAndTakesTheWaitPanelDown) {
  PredSite f;
  // With the history table gone, the read fails in the middle of the run, after the selections
  // have been accepted.
  test::ExecRaw(f.site.qwoc(), "DROP TABLE WOC");
  f.With([&](frmPredictive& w) {
    f.Choose({"PUMP-1"});
    f.driver.ExpectMsgBox("PV389 : Retrieval Failure");
    t::Click(w.Command1);
    ASSERT_FALSE(f.driver.MsgBoxes().empty());
    // rfind with position 0 matches only at the start, so this checks the opening words and leaves
    // the error text in the brackets free.
    EXPECT_EQ(
        f.driver.MsgBoxes().back().Prompt.rfind("A problem occurred during the analysis.\r\n(", 0),
        0u);
    EXPECT_NE(f.site.HostLogText().find("ERROR: PV389 : Retrieval Failure"), std::string::npos);
    EXPECT_FALSE(w.picWait.Visible());
    EXPECT_TRUE(w.grd1.Visible());
  });
}

// The history is read as long work: its Cancel puts the window back as it
// was before "Analyze", the last results with it.
TEST(PredictiveAnalysis, ACancelledAnalysisLeavesTheWindowAsItWas) {
  PredSite f;
  f.CloseAll({{"PUMP-1", "03/04/2024"}, {"PUMP-1", "03/08/2024"}, {"FAN-3", "12/04/2023"}});
  f.With([&](frmPredictive& w) {
    f.Choose({"PUMP-1"});
    t::Click(w.Command1);
    ASSERT_EQ(w.grd1.Rows(), 2);
    // Clicking a row enables Command3. That state, like the rows, has to survive the cancelled
    // run.
    w.grd1.UserClickCell(1, 0);
    ASSERT_TRUE(w.Command3.Enabled());
    const std::string shown = PredSite::Cells(w.grd1, 1);
    std::string title;
    // Returning true asks for the cancel. It is done only when progress is passed, and the title
    // is kept to prove that the long work really began.
    f.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
      if (progress) title = progress->title;
      return progress != nullptr;
    });
    // Two items would make three rows, so finding two rows afterwards means the old results are
    // still there.
    PredSite::Select(w.List1, {"PUMP-1", "FAN-3"});
    t::Click(w.Command1);
    EXPECT_EQ(title, "Predictive Analysis");
    EXPECT_EQ(w.grd1.Rows(), 2);
    EXPECT_EQ(PredSite::Cells(w.grd1, 1), shown);
    EXPECT_TRUE(w.grd1.Visible());
    EXPECT_FALSE(w.picWait.Visible());
    EXPECT_TRUE(w.Command3.Enabled());
    EXPECT_EQ(w.Label10.Caption(), "Results:");

    // With the handler removed, the same click completes, which shows that the cancel left nothing
    // behind that blocks a new run.
    f.driver.OnBusyEvents(nullptr);
    t::Click(w.Command1);
    EXPECT_EQ(w.grd1.Rows(), 3);
    EXPECT_FALSE(w.picWait.Visible());
  });
}

// Shows the window through the main window's hook without the With helper, and unloads it at the
// end of the handler so that the modal call returns. The expected counts come from the rows
// PredSite adds.
TEST(PredictiveWindow, OpensFromTheMainWindowWithItsDefaults) {
  PredSite f;
  bool shown = false;
  f.driver.OnModalOnce<frmPredictive>([&](frmPredictive& w) {
    shown = true;
    EXPECT_EQ(w.Caption(), "Predictive Analysis");
    EXPECT_GE(w.Height(), 8000);
    EXPECT_EQ(w.Label28.Caption(), "06/13/2024");
    EXPECT_EQ(w.Text1.Text(), "06/13/2024");
    EXPECT_EQ(w.Combo1.Text(), "EQUIPMENT");
    EXPECT_EQ(w.List1.ListCount(), 5);
    EXPECT_EQ(w.Label2.Caption(), "5");
    EXPECT_EQ(w.Label51.Caption(), "2");
    EXPECT_EQ(w.Joiner, " AND ");
    // The whole history is read: "All" is chosen and the calendar is off.
    EXPECT_TRUE(w.Option1.Value());
    EXPECT_FALSE(w.Option2.Value());
    EXPECT_FALSE(w.Command29.Enabled());
    EXPECT_EQ(w.grd1.TextMatrix(0, 7), "Next Prediction");
    EXPECT_EQ(w.grdGroup.TextMatrix(0, 3), "Availability % (Avg)");
    // Changing the type clears the selections and the box.
    t::Click(w.Check1);
    EXPECT_EQ(w.List1.SelCount(), 5);
    // Picking the type already shown counts as a change too, and clears the selection and the box.
    t::Pick(w.Combo1, "EQUIPMENT");
    EXPECT_EQ(w.List1.SelCount(), 0);
    EXPECT_EQ(w.Check1.Value(), ui::vbUnchecked);
    t::Click(w.Command6);
    // Five items, two task types and two priorities.
    EXPECT_EQ(w.List1.SelCount() + w.List2.SelCount() + w.List3.SelCount(), 9);
    t::Click(w.Command7);
    EXPECT_EQ(w.List1.SelCount() + w.List2.SelCount() + w.List3.SelCount(), 0);
    ui::Unload(w);
  });
  f.p().Get<core::MainCommandHooks>().showPredictive();
  EXPECT_TRUE(shown);
}

TEST(PredictiveWindow, WithoutAddInsOnlyGroupsAreOffered) {
  pred_test::PredSite f;
  // The folders are cleared before Window() is called, since the type list is filled from them
  // when the window is created.
  f.p().EquipDLOC.clear();
  f.p().InvDLOC.clear();
  f.p().ContactDLOC.clear();
  frmPredictive& w = f.Window();
  ASSERT_EQ(w.Combo1.ListCount(), 1);
  EXPECT_EQ(w.Combo1.List(0), "* GROUPS");
  EXPECT_EQ(w.List1.ListCount(), 0);
}

// The rights are changed while the window is open, so they must be read at each right click and
// not once at loading. Which entries are enabled depends on the list: items can be saved as a
// group, while groups can be loaded or deleted.
TEST(PredictiveWindow, TheGroupMenuIsForAdministratorsAndApprovers) {
  PredSite f;
  f.With([&](frmPredictive& w) {
    f.p().UserInfo.AccessLevel = "1";
    f.p().UserInfo.FullName = "NOBODY";
    t::Click(w.List1, ui::vbRightButton);
    EXPECT_TRUE(f.driver.Popups().empty());
    f.p().UserInfo.AccessLevel = "2";
    f.driver.ExpectPopup("");
    t::Click(w.List1, ui::vbRightButton);
    EXPECT_TRUE(w.menSaveGroup.Enabled());
    EXPECT_FALSE(w.menLoadGroup.Enabled());
    t::Pick(w.Combo1, "* GROUPS");
    f.driver.ExpectPopup("");
    t::Click(w.List1, ui::vbRightButton);
    EXPECT_FALSE(w.menSaveGroup.Enabled());
    EXPECT_TRUE(w.menLoadGroup.Enabled());
    EXPECT_TRUE(w.menDeleteGroup.Enabled());
  });
}

}  // namespace
