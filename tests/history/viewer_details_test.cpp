// The history viewer's detail side: the details of a selected order, the
// on-time indicator, deletion from history and re-opening from the list's
// pop-up menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "history/frmSelWO.h"
#include "history/viewer_details.h"
#include "history_site.h"
#include "ui/testing.h"

namespace history_test {
namespace {

using test::Add;
using test::WOC;
using Strings = std::vector<std::string>;

// Shows one order's details as a selection of the list does.
void Select(frmSelWO& f, const std::string& number) {
  // The list is replaced by one made-up row, so the details that follow can only come from the
  // number before the colon. Choosing the row by index raises the same handling as a selection by
  // the user.
  f.List1.Clear();
  f.List1.AddItem(number + " : whatever the row says");
  f.List1.SetListIndex(0);
}

// A negative span is late and a positive one early. Up to and including the tolerance the order
// counts as on time, with a star if the span is not zero; past it, only the excess is reported. So
// a span of -3 with tolerance 1 is late by 2 days, 5 with tolerance 2 is early by 3, and 2 with
// tolerance 2 is still on time.
TEST(HistoryViewerDetails, TheOnTimeIndicatorByDaysAndTolerance) {
  struct Case {
    long span, tolerance;
    const char* caption;
    ui::Color color;
  };
  const ui::Color teal = ui::RGB(0, 128, 128), red = ui::RGB(255, 0, 0), blue = ui::RGB(0, 0, 64);
  const Case cases[] = {
      {0, 0, " ON TIME ", teal},        {-1, 0, " LATE (1 DAY) ", red},
      {-3, 1, " LATE (2 DAYS) ", red},  {-1, 1, " ON TIME* ", teal},
      {5, 2, " EARLY (3 DAYS) ", blue}, {1, 0, " EARLY (1 DAY) ", blue},
      {2, 2, " ON TIME* ", teal},
  };
  for (const Case& c : cases) {
    const history::OnTime t = history::OnTimeIndicator(c.span, c.tolerance);
    // The inputs are added to the message because the seven cases share these two checks.
    EXPECT_EQ(t.caption, c.caption) << c.span << " days, tolerance " << c.tolerance;
    EXPECT_EQ(t.color, c.color) << c.span << " days, tolerance " << c.tolerance;
  }
}

TEST(HistoryViewerDetails, TheLabelsOfAnOrderFromItsRows) {
  HistorySite f;
  // Rows hold dates month first; this format shows them day first, so 02/20/2024 must appear as
  // 20-02-2024 and a mix-up of day and month would be seen.
  f.p().Flags.DateFmt = "DD-MM-YYYY";
  // One day of tolerance: due 03/01 and closed 03/04 is three days late, of which two are reported
  // in Label59.
  f.p().Get<core::Settings>().OnTimeVar = 1;
  // The stray spaces, the text after "75.0" and the empty project are deliberate: the labels must
  // show trimmed values, "75%" and "N/A". The minute values cover singular and plural, 61 becoming
  // "1 HOUR 1 MINUTE" and 120 "2 HOURS 0 MINUTES".
  Add(f.site, WOC{.WONum = "000301-1",
                  .DueOn = "03/01/2024",
                  .RoutNum = "R1 ",
                  .RoutType = "EQUIPMENT",
                  .RoutItem = "PUMP-9",
                  .WOGenDate = "02/20/2024",
                  .PerComp = "75.0 done",
                  .TaskNum = " T1",
                  .TaskDesc = "PUMP SERVICE ",
                  .Project = "",
                  .EstTime = "120",
                  .WorkInst = "open the valve",
                  .AuditTrail = "all good",
                  .CmpMin = "1",
                  .CloseType = "1",
                  .CloseDate = "03/04/2024",
                  .ClosedBy = "ADA",
                  .Downtime = "61",
                  .NWOProj = "1"});
  // Two part rows and no attachment for this order give the counts 2 in Label42 and 0 in Label43.
  Add(f.site, test::cParts{.WONum = "000301-1", .Part = "RAG"});
  Add(f.site, test::cParts{.WONum = "000301-1", .Part = "OIL"});
  // Due and closed on the same day, so the span is 0 and the caption carries no star even though a
  // tolerance of 1 is set.
  Add(f.site, WOC{.WONum = "000302",
                  .DueOn = "03/01/2024",
                  .RoutType = "CONTACT",
                  .RoutItem = "ACME ",
                  .Project = "ALPHA",
                  .CloseType = "0",
                  .CloseDate = "03/01/2024"});
  Add(f.site, test::cAttach{.WONum = "000302", .AttachTitle = "PLAN", .AttachPic = "5"});
  frmSelWO& w = f.OpenViewer();

  Select(w, "000301-1");
  const std::pair<ui::Label*, const char*> multi[] = {
      {&w.Label16, "000301-1"},
      {&w.Label19, "PUMP-9 :"},  // no description in the equipment add-in
      {&w.Label17, "T1"},
      {&w.Label18, "R1"},
      {&w.Label33, "N/A"},
      {&w.Label41, "PUMP SERVICE"},
      {&w.Label15, "20-02-2024"},
      {&w.Label28, "01-03-2024"},
      {&w.Label11, "04-03-2024"},
      {&w.Label13, "SKIPPED"},
      {&w.Label29, "75%"},
      {&w.Label37, "2 HOURS 0 MINUTES"},
      {&w.Label38, "0 HOURS 1 MINUTE"},
      {&w.Label39, "1 HOUR 1 MINUTE"},
      {&w.Label42, "2"},
      {&w.Label43, "0"},
      {&w.Label59, " LATE (2 DAYS) "},
  };
  for (const auto& [label, value] : multi) EXPECT_EQ(label->Caption(), value) << label->Name();
  EXPECT_TRUE(w.picMulti.Visible());
  EXPECT_TRUE(w.picProjReq.Visible());
  EXPECT_EQ(w.Text4.Text(), "open the valve");

  // The same window now shows a second order, so whatever the first one left behind must be
  // replaced: the work text empties and both picture boxes are hidden again.
  Select(w, "000302");
  EXPECT_EQ(w.Label19.Caption(), "ACME");
  EXPECT_EQ(w.Label33.Caption(), "ALPHA");
  EXPECT_EQ(w.Label13.Caption(), "CLOSED");
  EXPECT_EQ(w.Label59.Caption(), " ON TIME ");
  EXPECT_EQ(w.Label43.Caption(), "1");
  EXPECT_FALSE(w.picMulti.Visible());
  EXPECT_FALSE(w.picProjReq.Visible());
  EXPECT_EQ(w.Text4.Text(), "");

  // An order gone meanwhile: PV148 and empty details.
  f.driver.ExpectMsgBox("PV148 : Retrieval Failure");
  // No row in WOC has this number. The message has to be announced before the selection, since the
  // read happens inside it.
  Select(w, "000399");
  EXPECT_EQ(w.Label16.Caption(), "");
  EXPECT_FALSE(w.Label59.Visible());
}

// Two orders with one row each in the four history tables, eight rows in total, so a deletion that
// misses a table or touches the other order shows up in Tables().
struct DeleteSite : HistorySite {
  DeleteSite() {
    for (const char* n : {"000401", "000402"}) {
      Add(site, WOC{.WONum = n,
                    .RoutType = "EQUIPMENT",
                    .RoutItem = "PUMP-1",
                    .CloseType = "0",
                    .NWOProj = "0"});
      Add(site, test::cParts{.WONum = n, .Part = "RAG"});
      Add(site, test::cAttach{.WONum = n, .AttachTitle = "PLAN"});
      Add(site, test::cAudit{.WONum = n, .AccountID = "E1"});
    }
  }
  // Returns entries such as "cParts:000401", grouped by table, so that one comparison covers the
  // whole history.
  Strings Tables() {
    Strings out;
    for (const char* t : {"WOC", "cParts", "cAttach", "cAudit"})
      for (const std::string& n : test::Rows(site.qwoc(), std::string("SELECT WONum FROM ") + t))
        out.push_back(std::string(t) + ":" + n);
    return out;
  }
};

TEST(HistoryViewerDelete, AFailureAfterTheFirstDeleteLeavesAllFourTables) {
  DeleteSite f;
  f.p().RetryLimit = 2;
  // Only deletes on cAttach are refused. Rows already deleted from another table in the same
  // attempt must therefore come back, which the comparison with the earlier snapshot proves.
  test::ExecRaw(f.site.qwoc(),
                "CREATE TRIGGER refuse BEFORE DELETE ON cAttach BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
  const Strings before = f.Tables();
  frmSelWO& w = f.OpenViewer();
  f.driver.ExpectMsgBox("PV238 : Update Failed");
  // Called directly, without the key or button, so no confirmation question is announced here.
  w.DeleteWOHist("000401");
  EXPECT_EQ(f.Tables(), before);
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
            "Could not update database.\r\n(" + f.p().LastErrText + ")");
}

TEST(HistoryViewerDelete, TheDeleteKeyAsksThenRemovesTheOrderAndShowsTheFirstRow) {
  DeleteSite f;
  frmSelWO& w = f.OpenViewer();
  ASSERT_EQ(Listed(w), (Strings{"000402", "000401"}));
  // The handler has to be registered before Show, which runs it while the window is modal;
  // Command2 at its end closes the window so that Show returns.
  f.driver.OnModalOnce<frmSelWO>([&](frmSelWO& v) {
    ui::testing::Pick(v.List1, 0);
    // No leaves everything.
    f.driver.ExpectMsgBox("Are you sure you want to delete Work Order #000402 from History?",
                          ui::vbNo);
    // 46 is the key code of Delete.
    ui::testing::PressKey(v.List1, 46);
    // Two orders times four tables: a refusal removes nothing.
    EXPECT_EQ(f.Tables().size(), 8u);
    f.driver.ExpectMsgBox("Are you sure you want to delete Work Order #000402 from History?",
                          ui::vbYes);
    f.driver.ExpectMsgBox("Work Order successfully deleted.");
    ui::testing::PressKey(v.List1, 46);
    // With 000402 gone the list is rebuilt and its first row selected, so the details move on to
    // 000401 instead of still showing the deleted order.
    EXPECT_EQ(Listed(v), Strings{"000401"});
    EXPECT_EQ(v.List1.ListIndex(), 0);
    EXPECT_EQ(v.Label16.Caption(), "000401");
    ui::testing::Click(v.Command2);
  });
  w.Show(ui::vbModal);
  EXPECT_EQ(f.Tables(),
            (Strings{"WOC:000401", "cParts:000401", "cAttach:000401", "cAudit:000401"}));
  // The first box is the question answered with No. Its second button is the default, so a
  // careless Enter does not delete.
  const ui::MsgBoxCall& ask = f.driver.MsgBoxes().front();
  EXPECT_EQ(ask.Buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
}

TEST(HistoryViewerReopen, FromThePopUpMenuTheEntryGoesAndTheOneAboveIsShown) {
  HistorySite f;
  f.p().Get<core::Settings>().QuietMode = true;
  f.p().UserInfo.AccessLevel = "1";
  for (const char* n : {"000501", "000502", "000503"})
    Add(f.site, WOC{.WONum = n,
                    .RoutType = "EQUIPMENT",
                    .RoutItem = "PUMP-1",
                    .CloseType = "0",
                    .RVariable = "0",
                    .ReqApproval = "0",
                    .Downtime = "0",
                    .TaxOpt = "3",
                    .TaxMisc = "1",
                    .RtOR = "0",
                    .NWOProj = "0"});
  // This number is already among the open orders, which makes the second re-opening below fail.
  Add(f.site, test::OpenWO{.WONum = "000501"});
  frmSelWO& w = f.OpenViewer();
  f.driver.OnModalOnce<frmSelWO>([&](frmSelWO& v) {
    // The list runs from the highest number down, so index 1 is 000502.
    ui::testing::Pick(v.List1, 1);
    f.driver.ExpectPopup("Re-Open Work Order");
    f.driver.ExpectMsgBox("Are you sure you want to re-open work order #000502?", ui::vbYes);
    f.driver.ExpectMsgBox("Work Order #000502 has been successfully re-opened.");
    // The right click runs the menu, the question and the result before it returns, so the three
    // expectations must already be queued.
    ui::testing::Click(v.List1, ui::vbRightButton);
    EXPECT_EQ(Listed(v), (Strings{"000503", "000501"}));
    EXPECT_EQ(v.List1.ListIndex(), 0);
    EXPECT_EQ(v.Label16.Caption(), "000503");

    // A number already open again is refused, and its entry stays.
    ui::testing::Pick(v.List1, 1);
    f.driver.ExpectPopup("Re-Open Work Order");
    f.driver.ExpectMsgBox("Are you sure you want to re-open work order #000501?", ui::vbYes);
    f.driver.ExpectMsgBox("Work Order #000501 is already open and cannot be re-opened.");
    ui::testing::Click(v.List1, ui::vbRightButton);
    EXPECT_EQ(Listed(v), (Strings{"000503", "000501"}));
    ui::testing::Click(v.Command2);
  });
  w.Show(ui::vbModal);
  // Re-opening adds 000502 with status Q. The row of 000501 keeps its empty status, so the refused
  // attempt did not write to it.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT WONum, wStat FROM OpenWO ORDER BY WONum"),
            (Strings{"000501|", "000502|Q"}));
  // Only the re-opened order has left the history; the refused one is still there.
  EXPECT_EQ(test::Rows(f.site.qwoc(), "SELECT WONum FROM WOC ORDER BY WONum"),
            (Strings{"000501", "000503"}));
}

TEST(HistoryViewerReopen, AReadOnlyAccountThatIsNoApproverGetsNoMenu) {
  HistorySite f;
  f.p().UserInfo.AccessLevel = "0";
  Add(f.site, WOC{.WONum = "000601",
                  .RoutType = "EQUIPMENT",
                  .RoutItem = "PUMP-1",
                  .CloseType = "0",
                  .NWOProj = "0"});
  frmSelWO& w = f.OpenViewer();
  f.driver.OnModalOnce<frmSelWO>([&](frmSelWO& v) {
    // A row is chosen first, so the missing menu is due to the account and not to an empty
    // selection.
    ui::testing::Pick(v.List1, 0);
    ui::testing::Click(v.List1, ui::vbRightButton);
    ui::testing::Click(v.Command2);
  });
  w.Show(ui::vbModal);
  EXPECT_TRUE(f.driver.Popups().empty());
}

}  // namespace
}  // namespace history_test
