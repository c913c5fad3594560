// Manual posting from the Routine Manager's grid: the refusals, the order
// it makes (due date, item, requester, creation record, copies) and a
// failure that leaves nothing.
#include <gtest/gtest.h>

#include "core/approval_hooks.h"
#include "core/settings.h"
#include "support/gen_site.h"
#include "generation/manual_post.h"
#include "routines/hooks.h"
#include "ui/flexgrid.h"

namespace {

using test::Add;
using test::Exec;
using test::Rows;
using Strings = std::vector<std::string>;

// The Routine Manager's grid with its header and one row of routine 000010
// (task 000001, PUMP-10), and the user posting.
struct PostSite : test::GenSite {
  // The grid takes the form's address, so the form must stay declared before it; members are
  // constructed in declaration order.
  ui::Form mgr{driver, "frmRoutineMgr"};
  ui::FlexGrid Flx1{&mgr, "Flx1"};
  Strings notices;

  PostSite() {
    // The name ends up in the order's ReqBy and the account ID in its creation record.
    p().UserInfo.FullName = "Ann Smith";
    p().UserInfo.AcctID = "ASMITH";
    Task("000001");
    // HIGH is what the due date test matches against the priority setting. The trailing blanks in
    // the description let a later test see that it reaches the order untrimmed.
    Exec(site.qtasks(), "UPDATE qTasks SET Priority = 'HIGH', TaskDesc = 'TASK 000001  '");
    Routine("000010", "000001", "03/06/2025", {.TimesGen = "4"});
    Flx1.SetCols(19);
    Flx1.SetRows(2);
    for (auto [col, text] : {std::pair{0, "ROUTINE #"}, {3, "TYPE"}, {4, "ITEM"}, {5, "TASK #"}})
      Flx1.SetTextMatrix(0, col, text);
    Row("000010", "PUMP-10 : Feed pump");
    // Replaces the hook with one that records order numbers in the sequence they are announced. It
    // captures this fixture, so it must not be called once the fixture is gone.
    p().Get<core::ApprovalHooks>().notifyWOCreated = [this](const std::string& wo) {
      notices.push_back(wo);
    };
  }
  // Overwrites the one data row and makes it current, since posting acts on the grid's current
  // row. A test can call it again to post with another item text.
  void Row(const std::string& routine, const std::string& item) {
    for (auto [col, text] : {std::pair{0, routine},
                             {3, std::string("EQUIPMENT")},
                             {4, item},
                             {5, std::string("000001")}})
      Flx1.SetTextMatrix(1, col, text);
    Flx1.SetRow(1);
  }
  // Posts through the Routine Manager's hook, answering the confirmation.
  void Post(int answer = ui::vbYes) {
    // Tests queue the message for the outcome before calling this, so expectations are queued in
    // the reverse of the order in which the boxes open.
    driver.ExpectMsgBox("Confirmation", answer);
    p().Get<routines::RoutineHooks>().manualPost(Flx1);
  }
  // The column list is pasted into the SQL and just the order number is bound. A missing order
  // makes at(0) throw, which fails the test instead of reading past the end.
  std::string Order(const std::string& columns, const std::string& wo) {
    return Rows(site.qtasks(), "SELECT " + columns + " FROM OpenWO WHERE WONum = ?", {wo}).at(0);
  }
};

TEST(ManualPost, TheHeaderRowAndSuspendedRoutinesAreRefused) {
  {
    PostSite f;
    f.Flx1.SetRow(0);
    f.driver.ExpectMsgBox("You must first select a routine before performing this function.");
    // Calls the hook directly instead of Post, because the refusal comes before any confirmation.
    // Afterwards the selection reaches column 18, the last of the 19.
    f.p().Get<routines::RoutineHooks>().manualPost(f.Flx1);
    EXPECT_EQ(f.Flx1.ColSel(), 18);
    EXPECT_TRUE(f.Orders().empty());
  }
  // Any mark of these two counts as suspended: "x" is refused just as "1" is.
  for (const char* suspend : {"1", "x"}) {
    SCOPED_TRACE(suspend);
    PostSite f;
    Exec(f.site.qtasks(), "UPDATE rTasks SET RoutSuspend = ?", {suspend});
    f.driver.ExpectMsgBox("You cannot manually post a routine that has been suspended.");
    f.p().Get<routines::RoutineHooks>().manualPost(f.Flx1);
    EXPECT_TRUE(f.Orders().empty());
  }
}

TEST(ManualPost, ConfirmationDefaultsToNoAndNoStops) {
  PostSite f;
  f.Post(ui::vbNo);
  // The last box is still the confirmation, so answering No brings up nothing further.
  const ui::MsgBoxCall& box = f.driver.MsgBoxes().back();
  EXPECT_EQ(box.Prompt,
            "You are about the manually generate a work order from routine #000010. Manually "
            "posting a work order does not change the routine's starting date.\r\n\r\nAre you "
            "sure you want to do this?");
  EXPECT_EQ(box.Buttons, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation);
  EXPECT_TRUE(f.Orders().empty());
}

TEST(ManualPost, TheOrderIsDueByTheOffsetOfTheSettingOrThePriority) {
  struct Case {
    const char* name;
    int16_t mpAhead;
    const char* priorityName2;
    const char* due;
  };
  // Counting from 03/10/2025, a setting of 3 gives 03/13 and wins over the priority's 5 days. With
  // the setting at 0 the task's HIGH is matched against the name regardless of case and outer
  // blanks, giving 03/15. No match adds no days.
  const Case cases[] = {
      {"mpAhead 3", 3, "HIGH", "03/13/2025"},
      {"the priority's days", 0, " high ", "03/15/2025"},
      {"a priority of no known name", 0, "URGENT", "03/10/2025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostSite f;
    core::Settings& s = f.p().Get<core::Settings>();
    s.ManualPostDays = c.mpAhead;
    s.PriorityName2 = c.priorityName2;
    s.PriorityDays2 = 5;
    f.driver.ExpectMsgBox("Success");
    f.Post();
    ASSERT_EQ(f.Orders().size(), 1u);
    EXPECT_EQ(f.Orders()[0], std::string("000010|") + c.due);
  }
}

// An item cell "ITEM : description" gives the item; posting twice makes two
// orders with consecutive numbers and leaves the routine as it was; each
// order gets its requester, creation record, copies and notice.
TEST(ManualPost, PostingTwiceMakesTwoOrdersAndLeavesTheRoutine) {
  PostSite f;
  // Creation records are checked below, so logging is switched on for this test.
  f.p().Get<core::Settings>().IndLogging = true;
  f.p().Get<core::Settings>().ManualPostDays = 1;
  Add(f.site, test::Parts{.TaskNum = "000001",
                          .Part = "BELT",
                          .PartQty = "2",
                          .PartCost = "5",
                          .Inventoried = "1"});
  Add(f.site, test::Attach{.TaskNum = "000001",
                           .AttachTitle = "MANUAL",
                           .AttachPath = "C:\\M.PDF",
                           .AttachPic = "6"});
  // The counter holds the last number drawn, so the two orders take counter + 1 and counter + 2,
  // padded to six digits.
  const long counter = std::stol(f.Counter());
  for (int i = 0; i < 2; ++i) {
    f.driver.ExpectMsgBox(
        fmt::format("Work Order #{:06} successfully created.\r\n", counter + i + 1));
    f.Post();
  }
  const std::string first = fmt::format("{:06}", counter + 1);
  const std::string second = fmt::format("{:06}", counter + 2);
  EXPECT_EQ(f.Orders(), (Strings{"000010|03/11/2025", "000010|03/11/2025"}));
  // The item is the grid cell's text before the colon, PUMP-10.
  EXPECT_EQ(f.Order("RoutItem, RoutType, ReqBy, ReqApproval, TSActive, TaskDesc", first),
            "PUMP-10|EQUIPMENT|MANUAL (Ann Smith)|0|N|TASK 000001  ");
  EXPECT_EQ(f.RoutineField("000010", "TimesGen"), "4");
  EXPECT_EQ(f.RoutineField("000010", "RoutStart"), "03/06/2025");
  EXPECT_EQ(
      Rows(f.site.qtasks(), "SELECT WONum, AccountID, AuditTrail FROM Ind_Audit ORDER BY WONum"),
      (Strings{first + "|ASMITH|CREATION RECORD", second + "|ASMITH|CREATION RECORD"}));
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT WONum, Part, PartQty FROM WOParts ORDER BY WONum"),
            (Strings{first + "|BELT|2", second + "|BELT|2"}));
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT COUNT(*) FROM WOAttach"), (Strings{"2"}));
  EXPECT_EQ(f.notices, (Strings{first, second}));
  // The part is marked as inventoried, yet posting leaves no pending reservation behind.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT Count(*) FROM ResvPending"), Strings{"0"});
}

TEST(ManualPost, AMultiItemCellWithoutAColonIsTheItem) {
  PostSite f;
  f.Row("000010", " LINE 4 ");
  f.driver.ExpectMsgBox("Success");
  f.Post();
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT RoutItem FROM OpenWO"), (Strings{"LINE4"}));
}

TEST(ManualPost, AnOpenTimespanOfTheItemLinksTheOrder) {
  PostSite f;
  f.p().Get<core::Settings>().TimespanOn = true;
  // The open order carries PUMP-000010, the routine's stored item, while the grid cell says
  // PUMP-10. The link is therefore found through the routine's record and not through the cell's
  // text.
  Add(f.site, test::OpenWO{.WONum = "000500", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-000010",
                           .TSActive = "Y"});
  f.driver.ExpectMsgBox("(This work order is linked to an open timespan.)");
  f.Post();
  // The new order is marked A, not the Y of the order that holds the timespan; an unlinked order
  // gets N, as in the test of two postings.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT TSActive FROM OpenWO WHERE WONum <> '000500'"),
            (Strings{"A"}));
}

// A routine gone from rTasks, and a copy the database refuses: PV125, and
// neither an order, a creation record, a copy nor a drawn number remains.
TEST(ManualPost, AFailedPostingLeavesNothing) {
  for (bool gone : {true, false}) {
    SCOPED_TRACE(gone ? "routine gone" : "parts refused");
    PostSite f;
    f.p().Get<core::Settings>().IndLogging = true;
    // The task needs a part in both cases: without one nothing would be inserted into WOParts and
    // the trigger would never fire.
    Add(f.site, test::Parts{.TaskNum = "000001", .Part = "BELT", .PartQty = "1"});
    if (gone) {
      Exec(f.site.qtasks(), "DELETE FROM rTasks");
    } else {
      test::ExecRaw(
          f.site.qtasks(),
          "CREATE TRIGGER refuse BEFORE INSERT ON WOParts BEGIN SELECT RAISE(ABORT, 'refused'); "
          "END");
    }
    // Taken before posting, so that the comparison below shows a number drawn for the failed order
    // being given back.
    const std::string counter = f.Counter();
    f.driver.ExpectMsgBox("PV125 : Update Failure");
    f.Post();
    EXPECT_TRUE(f.Orders().empty());
    EXPECT_EQ(Rows(f.site.qtasks(), "SELECT COUNT(*) FROM Ind_Audit"), (Strings{"0"}));
    EXPECT_EQ(Rows(f.site.qtasks(), "SELECT COUNT(*) FROM WOParts"), (Strings{"0"}));
    EXPECT_EQ(f.Counter(), counter);
    EXPECT_TRUE(f.notices.empty());
    EXPECT_NE(f.LogText().find("ERROR: PV125 : Update Failure"), std::string::npos);
  }
}

}  // namespace
