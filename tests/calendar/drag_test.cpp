// Rescheduling and deleting by drag and drop: the move and its restacking,
// the drops that move nothing, the forecast refusals, a move the live file
// refuses or no longer has (the bar goes back), the trash, and a day-first
// date format.
#include <gtest/gtest.h>

#include <filesystem>

#include "calendar_site.h"
#include "host/addins.h"

namespace {

using calendar_test::CalendarSite;
using calendar_test::Strings;
namespace t = ui::testing;

// Cell numbers, used to index picMain and the date labels and compared with CaptionCell. In this
// month they equal the day, so cell 12 is captioned 12 March.
constexpr int kMonday9 = 9;
constexpr int kThursday12 = 12;

// Three Monday orders and one on Thursday: bars 1 to 3 on Monday, bar 4 on
// Thursday.
struct DragSite : CalendarSite {
  explicit DragSite(test::SiteOptions o = {}) : CalendarSite(std::move(o)) {
    Order("000120", "03/09/2026");
    Order("000123", "03/09/2026");
    Order("000125", "03/09/2026");
    Order("000130", "03/12/2026");
  }
  // Gives one text per bar, its Tag, an @ and its Top, so a single comparison covers both the cell
  // and the position. "12|2@260" is bar 2 in cell 12 at 260. The first bar of a day sits at 260
  // and each further one 240 lower.
  static Strings Tops(frmCalSched& w) {
    Strings tops;
    for (long n = 1; n <= w.BarCount(); ++n) {
      ui::PictureBox& bar = w.picWOBg[static_cast<int>(n)];
      tops.push_back(bar.Tag() + "@" + std::to_string(bar.Top()));
    }
    return tops;
  }
};

TEST(CalendarDrag, MondayToThursdayWritesTheDateAndRestacksBothDays) {
  DragSite f;
  f.WithCalendar([&](frmCalSched& w) {
    // The steps below address the order as bar 2, so the test stops here if the numbering differs.
    ASSERT_EQ(CalendarSite::BarOf(w, "000123"), 2);
    t::Click(w.lblWODesc[2]);  // the press records the bar
    EXPECT_EQ(w.DragBarIndex, 2);
    EXPECT_EQ(w.lblSelWONum.Caption(), "000123");
    t::DragDrop(w.lblWODesc[2], w.picMain[kThursday12]);
    EXPECT_EQ(f.DueOn("000123"), "03/12/2026");
    EXPECT_EQ(w.picWOBg[2].Container(), &w.picMain[kThursday12]);
    EXPECT_EQ(w.CaptionCell(2), kThursday12);
    // Monday closes up; on Thursday the moved bar comes first by its number.
    EXPECT_EQ(DragSite::Tops(w), (Strings{"9|1@260", "12|2@260", "9|3@500", "12|4@500"}));
    EXPECT_FALSE(w.picWait.Visible());
    // Back to an earlier day it comes last there.
    t::DragDrop(w.lblWODesc[4], w.picMain[kMonday9]);
    EXPECT_EQ(f.DueOn("000130"), "03/09/2026");
    // Bar 4 carries 000130 and lands below 000120 at 260 and 000125 at 500, so at 500 + 240 = 740.
    // Bar 2 is now alone on Thursday and stays at 260.
    EXPECT_EQ(DragSite::Tops(w), (Strings{"9|1@260", "12|2@260", "9|3@500", "9|4@740"}));
    EXPECT_TRUE(f.driver.MsgBoxes().empty());
  });
}

TEST(CalendarDrag, OnlyADayCellTakesADrop) {
  DragSite f;
  f.WithCalendar([&](frmCalSched& w) {
    const Strings before = DragSite::Tops(w);
    // Bar 4 and its label lie inside the Thursday cell, yet a drop on them must not count as a
    // drop on that cell.
    for (ui::Control* target : std::initializer_list<ui::Control*>{
             &w.lblWODesc[4], &w.picWOBg[4], &w.picTop[kThursday12], &w.lblDate[kThursday12],
             &w.lblWOCount}) {
      t::DragDrop(w.lblWODesc[2], *target);
    }
    EXPECT_EQ(DragSite::Tops(w), before);
    EXPECT_EQ(f.DueOn("000123"), "03/09/2026");
    // Its own cell: restacked in place and the same date written again.
    test::Exec(f.site.qtasks(), "Update OpenWO set DueOn = '3/9/2026' where WONum = '000123'");
    // The row now holds the unpadded 3/9/2026, so 03/09/2026 afterwards shows that the drop wrote
    // the date although the bar kept its day.
    t::DragDrop(w.lblWODesc[2], w.picMain[kMonday9]);
    EXPECT_EQ(DragSite::Tops(w), before);
    EXPECT_EQ(f.DueOn("000123"), "03/09/2026");
  });
}

TEST(CalendarDrag, WithAForecastShownLiveOrdersMoveInBothFilesForecastOnesNot) {
  DragSite f;
  const std::filesystem::path copy = f.site.dataFolder() / "QWOFORC200.MDB";
  // Copied after the constructor has stored the four orders, so both files start with the same
  // rows. Renaming 000130 in the copy alone then gives an order that the live file does not have.
  std::filesystem::copy_file(f.site.qtasks(), copy);
  test::Exec(copy, "Update OpenWO set WONum = '000900' where WONum = '000130'");
  f.WithCalendar([&](frmCalSched& w) {
    // The path has to be set before the redraw, which then shows 000900 from the copy as bar 4.
    w.CalDataPath = copy.string();
    w.DrawWorkOrderView();
    ASSERT_EQ(w.lblWODesc[4].Tag(), "000900");
    ASSERT_TRUE(w.IsForecastBar(4));
    // The message box opens inside DragDrop, so the expected text has to be queued first.
    f.driver.ExpectMsgBox("You cannot make changes to a forecasted work order.");
    t::DragDrop(w.lblWODesc[4], w.picMain[kMonday9]);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Prohibited");
    EXPECT_EQ(w.picWOBg[4].Container(), &w.picMain[kThursday12]);
    f.driver.ExpectMsgBox("You cannot delete a forecasted work order.");
    t::DragDrop(w.lblWODesc[4], w.picDelete);

    // 000120 is drawn from the copy but exists in the live file too, so it may move, and both rows
    // must get the new date.
    t::DragDrop(w.lblWODesc[1], w.picMain[kThursday12]);
    EXPECT_EQ(f.DueOn("000120"), "03/12/2026");
    EXPECT_EQ(test::Rows(copy, "Select DueOn from OpenWO where WONum = '000120'"),
              (Strings{"03/12/2026"}));
    EXPECT_EQ(test::Rows(copy, "Select DueOn from OpenWO where WONum = '000900'"),
              (Strings{"03/12/2026"}));
  });
}

TEST(CalendarDrag, AMoveTheLiveFileDoesNotTakePutsTheBarBack) {
  // spoil runs once the calendar has drawn, so the screen still shows an order that the file will
  // refuse to change or no longer holds.
  struct Case {
    const char* name;
    std::function<void(CalendarSite&)> spoil;
    const char* title;
  };
  const Case cases[] = {
      {"refused by a trigger",
       [](CalendarSite& f) {
         // RAISE(ABORT) makes the update statement fail and undoes it. The trigger watches DueOn
         // only, so it is the write of the date that fails.
         test::ExecRaw(f.site.qtasks(),
                       "CREATE TRIGGER nodue BEFORE UPDATE OF DueOn ON OpenWO BEGIN "
                       "SELECT RAISE(ABORT, 'due dates are locked'); END");
       },
       "PV418 : Update Failed"},
      {"removed by another user",
       [](CalendarSite& f) {
         test::Exec(f.site.qtasks(), "Delete from OpenWO where WONum = '000123'");
       },
       "Work Order Removed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new site for each case keeps the trigger of the first out of the second.
    DragSite f;
    f.WithCalendar([&](frmCalSched& w) {
      const Strings before = DragSite::Tops(w);
      c.spoil(f);
      f.driver.ExpectMsgBox(c.title);
      t::DragDrop(w.lblWODesc[2], w.picMain[kThursday12]);
      EXPECT_EQ(DragSite::Tops(w), before);
      EXPECT_EQ(w.picWOBg[2].Container(), &w.picMain[kMonday9]);
      EXPECT_EQ(w.CaptionCell(2), kMonday9);
    });
    ASSERT_FALSE(f.driver.MsgBoxes().empty());
    if (std::string(c.title) == "PV418 : Update Failed") {
      EXPECT_EQ(f.DueOn("000123"), "03/09/2026");
      // The 29 characters are 26 of the sentence, 2 of the line break and the opening parenthesis.
      // The text after that is not compared, only printed when the check fails.
      EXPECT_EQ(f.driver.MsgBoxes().back().Prompt.substr(0, 29), "Could not update database.\r\n(")
          << f.driver.MsgBoxes().back().Prompt;
      EXPECT_NE(f.site.HostLogText().find("ERROR: PV418 : Update Failed"), std::string::npos);
    } else {
      EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
                "Another user has already closed this work order. Please refresh your listing.");
    }
  }
}

TEST(CalendarDrag, TheTrashAsksThenDeletesTheOrderAndReleasesItsParts) {
  DragSite f;
  auto calls = std::make_shared<test::InventoryCalls>();
  // The factory holds the shared record by value, so the calls can still be read after the objects
  // it made are gone.
  f.p().Automation().Register(host::kInventoryProgId, [calls] {
    return std::make_unique<calendar_test::ReleasingInventory>(calls);
  });
  f.p().InvResvDLOC = f.p().InvDLOC.empty() ? "/inv/data" : f.p().InvDLOC;
  Add(f.site, test::WOParts{.WONum = "000123", .Part = "BELT", .PartQty = "1"});
  Add(f.site, test::Ind_Audit{.WONum = "000123", .AccountID = "ADA", .LogDate = "03/09/2026"});
  f.WithCalendar([&](frmCalSched& w) {
    f.driver.ExpectMsgBox("Are you sure you want to delete Work Order #000123?", ui::vbNo);
    t::DragDrop(w.lblWODesc[2], w.picDelete);
    const ui::MsgBoxCall question = f.driver.MsgBoxes().back();
    EXPECT_EQ(question.Title, "Delete Work Order?");
    // The second button, No, is the default, so pressing Enter alone does not delete the order.
    EXPECT_EQ(question.Buttons, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    EXPECT_EQ(w.BarCount(), 4);
    EXPECT_EQ(f.DueOn("000123"), "03/09/2026");
    EXPECT_TRUE(calls->calls.empty());

    f.driver.ExpectMsgBox("Are you sure you want to delete Work Order #000123?", ui::vbYes);
    t::DragDrop(w.lblWODesc[2], w.picDelete);
    EXPECT_EQ(w.BarCount(), 3);
    EXPECT_EQ(CalendarSite::BarOf(w, "000123"), 0);
  });
  EXPECT_EQ(f.DueOn("000123"), "<none>");
  for (const char* table : {"WOParts", "Ind_Audit"}) {
    EXPECT_TRUE(test::Rows(f.site.qtasks(),
                           std::string("Select WONum from ") + table + " where WONum = '000123'")
                    .empty())
        << table;
  }
  // The whole list is compared, so the attempt answered with No added no call and the confirmed
  // one released the parts once.
  EXPECT_EQ(calls->calls, (Strings{"DeleteReserved 000123", "Drop"}));
  EXPECT_NE(f.site.HostLogText().find("Deleted work order #000123"), std::string::npos);
}

TEST(CalendarDrag, AFailedDeleteKeepsEveryRow) {
  DragSite f;
  Add(f.site, test::WOParts{.WONum = "000123", .Part = "BELT", .PartQty = "1"});
  // The trigger guards OpenWO only and would let rows of WOParts go. Finding BELT at the end
  // therefore shows that a failed delete of the order leaves its parts in place too.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER keep BEFORE DELETE ON OpenWO BEGIN "
                "SELECT RAISE(ABORT, 'kept'); END");
  f.WithCalendar([&](frmCalSched& w) {
    // Both boxes appear during one drop, first the question and then the failure, so both are
    // queued beforehand.
    f.driver.ExpectMsgBox("Are you sure you want to delete Work Order #000123?", ui::vbYes);
    f.driver.ExpectMsgBox("PV419 : Update Failed");
    t::DragDrop(w.lblWODesc[2], w.picDelete);
    EXPECT_EQ(CalendarSite::BarOf(w, "000123"), 2);
  });
  EXPECT_EQ(f.DueOn("000123"), "03/09/2026");
  EXPECT_EQ(test::Rows(f.site.qtasks(), "Select Part from WOParts where WONum = '000123'"),
            (Strings{"BELT"}));
  EXPECT_EQ(f.site.HostLogText().find("Deleted work order #000123"), std::string::npos);
}

TEST(CalendarDrag, DayFirstDatesAreWrittenMonthFirst) {
  DragSite f({.shortDateFormat = "d/M/yyyy", .dateFmt = "DD-MM-YYYY"});
  f.p().MonthFirst = false;
  f.p().Flags.DateFmt = "DD-MM-YYYY";
  f.WithCalendar([&](frmCalSched& w) {
    EXPECT_EQ(w.lblDate[kThursday12].Caption(), "THU - 12-03-2026");
    t::DragDrop(w.lblWODesc[2], w.picMain[kThursday12]);
    // Read day first, this text would mean 3 December. The stored form stays month first whatever
    // the display format is.
    EXPECT_EQ(f.DueOn("000123"), "03/12/2026");
  });
}

}  // namespace
