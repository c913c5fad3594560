// Status indicators: marking one order or a selection, clearing one or all,
// mode 1, the details message, and a user name with an apostrophe.
#include <gtest/gtest.h>

#include "core/startup.h"
#include "pane_site.h"
#include "queue/status.h"
#include "support/site.h"

namespace {

using queue::StatusMode;
using queue_test::PaneSite;
using test::OpenWO;

// wStat, wUser and wDate of an order, joined by "|".
std::string Status(PaneSite& f, const std::string& wo) {
  // Each row comes back as one string with its fields joined. An order that is not in the table
  // gives an empty string, unlike a cleared one, which still has its separators.
  const auto rows =
      test::Rows(f.site.qtasks(), "SELECT wStat, wUser, wDate FROM OpenWO WHERE WONum = ?", {wo});
  return rows.empty() ? "" : rows[0];
}

struct StatusSite : PaneSite {
  // Rows 1 to 3 hold 000801 to 000803. Order 000804 awaits approval and is not listed, so it shows
  // which commands reach beyond the grid. All are added before Start, which fills the grid.
  StatusSite() {
    Add(OpenWO{.WONum = "000801",
               .RoutNum = "N/A",
               .wStat = "H",
               .wUser = "Sam Hill",
               .wDate = "01/05/2025"});
    Add(OpenWO{.WONum = "000802", .RoutNum = "N/A"});
    Add(OpenWO{.WONum = "000803", .RoutNum = "N/A"});
    Add(OpenWO{.WONum = "000804", .RoutNum = "N/A", .ReqApproval = "1", .wStat = "W"});
    Start();
  }
};

TEST(StatusIndicators, MarkingOneOrderWritesAllThreeAndRepaintsItsCell) {
  StatusSite f;
  frmMain& m = f.main();
  f.Select(2);
  // The apostrophe would end a quoted SQL string early, so the name must arrive in the table
  // unchanged.
  f.p().UserInfo.FullName = "Pat O'Brien";
  m.menOpt4.Fire(m.menOpt4.Click);
  EXPECT_EQ(Status(f, "000802"), "F|Pat O'Brien|03/10/2025");
  EXPECT_EQ(f.notices, (std::vector<std::string>{"000802"}));
  EXPECT_EQ(m.MF1.TextMatrix(2, 1), "F");
  EXPECT_EQ(m.MF1.Col(), 0);
  // The pane followed the move back to column 0: the user's own mark.
  EXPECT_TRUE(m.Shape6.Visible());
  // The order in row 1 keeps its mark, user and date, as only the selected row is written.
  EXPECT_EQ(Status(f, "000801"), "H|Sam Hill|01/05/2025");

  // A repaint gives "D" its own background.
  m.menOptDown.Fire(m.menOptDown.Click);
  EXPECT_EQ(f.Cell(2, 1).CellBackColor(), ui::RGB(1, 1, 0));
}

TEST(StatusIndicators, ClearingOneAndClearingAll) {
  StatusSite f;
  frmMain& m = f.main();
  m.menRemShortcut.Fire(m.menRemShortcut.Click);
  // Clearing stores a single blank as the status, empties the user and still stamps the day. The
  // details message must treat that blank as no status.
  EXPECT_EQ(Status(f, "000801"), " ||03/10/2025");
  f.driver.ExpectMsgBox("No status assigned to this work order.");
  m.menDetails.Fire(m.menDetails.Click);

  // Clear all: the warning, then every open order, listed or not, and the
  // queue refilled by generation.
  int runs = 0;
  // Replaced after the start, so the final count of 1 belongs to the confirmed clearing alone, not
  // to the start or to the refused attempt.
  f.p().Get<core::StartUpHooks>().runScheduler = [&] { ++runs; };
  f.driver.ExpectMsgBox("Remove All Indicators?", ui::vbNo);
  m.menClearAll.Fire(m.menClearAll.Click);
  // After No, even the unlisted order still has its mark. After Yes it is cleared along with the
  // rest.
  EXPECT_EQ(Status(f, "000804"), "W||");
  f.driver.ExpectMsgBox("Remove All Indicators?", ui::vbYes);
  m.menClearAll.Fire(m.menClearAll.Click);
  for (const char* wo : {"000801", "000802", "000803", "000804"}) {
    EXPECT_EQ(Status(f, wo), " ||03/10/2025") << wo;
  }
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(m.Shape6.Visible());
}

TEST(StatusIndicators, ModeOneOnlySetsAnOrderWithoutAnIndicator) {
  StatusSite f;
  frmMain& m = f.main();
  f.Select(3);
  // Puts the current cell in column 2. Marking from the menu ends in column 0, so a column still
  // at 2 shows that this mode left the grid alone.
  f.Cell(3, 2);
  queue::SetWOStatus(f.p(), "000801", "P", StatusMode::IfNone);
  EXPECT_EQ(Status(f, "000801"), "H|Sam Hill|01/05/2025");
  EXPECT_EQ(m.MF1.Col(), 2);  // neither grid nor pane touched
  queue::SetWOStatus(f.p(), "000803", "P", StatusMode::IfNone);
  EXPECT_EQ(Status(f, "000803"), "P|Ada Byron|03/10/2025");
  queue::SetWOStatus(f.p(), "  ", "P", StatusMode::Always);  // no order: nothing
}

// Refusing the question changes nothing and sends no notice. Accepting it marks all three rows,
// with one notice for each order.
TEST(StatusIndicators, ThreeRowsMarkedFinishedAskOnceAndNotifyEach) {
  StatusSite f;
  frmMain& m = f.main();
  // Selected upwards: from row 3 to row 1.
  m.MF1.SetRow(3);
  // The current row is 3 and the selection ends at 1, so the range has to be put in order first.
  // The notices run from 000801 to 000803, and the current row is 3 again at the end.
  m.MF1.SetRowSel(1);
  f.driver.ExpectMsgBox("Multi-Selection Update", ui::vbNo);
  m.menOpt4.Fire(m.menOpt4.Click);
  EXPECT_TRUE(f.notices.empty());

  m.MF1.SetRow(3);
  m.MF1.SetRowSel(1);
  f.driver.ExpectMsgBox(
      "You have selected 3 work orders. Are you sure you want to update the status on all these "
      "work orders?",
      ui::vbYes);
  f.driver.ExpectMsgBox("All selected work orders have been updated.");
  m.menOpt4.Fire(m.menOpt4.Click);
  for (const char* wo : {"000801", "000802", "000803"}) {
    EXPECT_EQ(Status(f, wo), "F|Ada Byron|03/10/2025") << wo;
  }
  EXPECT_EQ(f.notices, (std::vector<std::string>{"000801", "000802", "000803"}));
  EXPECT_EQ(f.Column(1), (std::vector<std::string>{"F", "F", "F"}));
  EXPECT_EQ(m.MF1.Row(), 3);
  EXPECT_TRUE(m.MF1.Visible());
}

// The stored 03/09/2025 is shown day first, as 09/03/2025. A status without a known name is shown
// as its own letter, and an order that does not exist gets the same message as one without a
// status.
TEST(StatusIndicators, DetailsNameTheStatusAndWhoSetIt) {
  PaneSite f(queue_test::DayFirst());
  f.Add(OpenWO{.WONum = "000901", .wStat = "Q", .wUser = "Sam Hill", .wDate = "03/09/2025"});
  f.Add(OpenWO{.WONum = "000902", .wStat = "?", .wUser = "Sam Hill", .wDate = "03/09/2025"});
  f.Start();
  f.driver.ExpectMsgBox(
      "Work Order #000901 is marked as Re-Opened.\r\n\r\nSet by Sam Hill on 09/03/2025.");
  queue::ShowWOStatusDetails(f.p(), "000901");
  f.driver.ExpectMsgBox("Work Order #000902 is marked as ?.");
  queue::ShowWOStatusDetails(f.p(), "000902");
  f.driver.ExpectMsgBox("No status assigned to this work order.");
  queue::ShowWOStatusDetails(f.p(), "000999");
  // "Q" has a name in the details message but no group. Blanks around a status are ignored when
  // its group is looked up.
  EXPECT_EQ(queue::StatusGroupName("Q"), "");
  EXPECT_EQ(queue::StatusGroupName(" M "), "WAITING ON VENDOR/MFGR");
}

}  // namespace
