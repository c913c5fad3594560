// The bulk deletion of history: the window's texts, the refusals and the
// question, which orders go in each direction (the day itself stays, dates
// read month first on any workstation), and a failure part-way that deletes
// nothing.
#include <gtest/gtest.h>

#include <functional>

#include "archive_site.h"
#include "core/settings.h"
#include "history/frmBulkDelete.h"
#include "support/workstations.h"
#include "ui/testing.h"

namespace {

using history_test::ArchiveSite;
using history_test::Numbers;
using history_test::RowsByNumber;
using history_test::Strings;
using ui::testing::Click;

void InWindow(ArchiveSite& f, const std::function<void(frmBulkDelete&)>& body) {
  f.driver.OnModalOnce<frmBulkDelete>([&](frmBulkDelete& w) {
    body(w);
    Click(w.Command2);
  });
  history::ShowBulkDelete(f.p());
}

// Orders closed on 10, 14, 15 (twice), 16 and 20 March; one undated.
void Orders(ArchiveSite& f) {
  f.Closed("000110", "03/10/2025");
  f.Closed("000114", "03/14/2025", "1");
  f.Closed("000115", "03/15/2025");
  f.Closed("000215", "03/15/2025");
  f.Closed("000116", "03/16/2025");
  f.Closed("000120", "03/20/2025");
  f.Closed("000199", "");
}

TEST(HistoryBulkDelete, TheTextsFollowTheDirection) {
  ArchiveSite f;
  InWindow(f, [&](frmBulkDelete& w) {
    EXPECT_TRUE(w.Option2.Value());
    EXPECT_EQ(w.Label1.Caption(),
              "Performing this function will allow you to permanently delete ALL closed work "
              "orders after a specified date.");
    EXPECT_EQ(w.Label2.Caption(),
              "Delete all work orders that have been closed after the following date:");
    Click(w.Option1);
    EXPECT_EQ(w.Label1.Caption(),
              "Performing this function will allow you to permanently delete ALL closed work "
              "orders before a specified date.");
    EXPECT_EQ(w.Label2.Caption(),
              "Delete all work orders that have been closed before the following date:");
    Click(w.Option2);
    EXPECT_NE(w.Label2.Caption().find("after"), std::string::npos);
    Click(w.Command1);  // no date: only the focus moves
  });
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

// Before and after 15 March on a day-first workstation: the question
// counts the orders, the day itself and the undated order stay.
TEST(HistoryBulkDelete, DeletesTheOrdersClosedBeforeOrAfterTheDay) {
  struct Case {
    bool before;
    Strings deleted;
  };
  const Case cases[] = {{true, {"000110", "000114"}}, {false, {"000116", "000120"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? "before" : "after");
    test::DayFirstWorkstation dayFirst;
    ArchiveSite f;
    f.p().MonthFirst = false;
    f.p().Get<core::Settings>().QuietMode = true;
    Orders(f);
    const auto before = RowsByNumber(f.site.qwoc());
    f.driver.ExpectMsgBox("Warning!", ui::vbYes);
    f.driver.ExpectMsgBox("Success");
    InWindow(f, [&](frmBulkDelete& w) {
      if (c.before) Click(w.Option1);
      w.Text1.SetText("15/03/2025");
      w.Text2.SetText("03/15/2025");
      Click(w.Command1);
    });
    const auto& boxes = f.driver.MsgBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Prompt,
              "You are about to delete 2 work orders from history.\r\nAre you sure you want to "
              "do this?");
    EXPECT_EQ(boxes[0].Buttons, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbExclamation);
    EXPECT_EQ(boxes[1].Prompt, "Work orders have been deleted.");
    auto left = before;
    for (const std::string& wo : c.deleted) left.erase(wo);
    EXPECT_EQ(RowsByNumber(f.site.qwoc()), left);
    EXPECT_NE(f.site.HostLogText().find("Deleted closed work orders. (Palveron)"),
              std::string::npos);
  }
}

TEST(HistoryBulkDelete, NothingFoundOrNoDeletesNothing) {
  ArchiveSite f;
  Orders(f);
  const auto before = RowsByNumber(f.site.qwoc());
  struct Case {
    bool before;
    const char* beyondAll;
    const char* some;
  };
  for (const Case& c :
       {Case{true, "03/10/2025", "03/20/2025"}, Case{false, "03/20/2025", "03/10/2025"}}) {
    f.driver.ExpectMsgBox("No Items to Delete");
    history::BulkDeleteHistory(f.p(), c.beyondAll, c.before);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
              "There are no work orders to delete beyond the selected date.");
    EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbQuestion);
    f.driver.ExpectMsgBox("Warning!", ui::vbNo);
    f.driver.ExpectMsgBox("Aborted");
    history::BulkDeleteHistory(f.p(), c.some, c.before);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, "Bulk delete aborted.");
  }
  history::BulkDeleteHistory(f.p(), " ", true);  // no date: nothing at all
  EXPECT_EQ(f.driver.MsgBoxes().size(), 6u);
  EXPECT_EQ(RowsByNumber(f.site.qwoc()), before);
}

// The deletes of all orders are one transaction: a failure on the last
// order's activity rows leaves every row, and each attempt asks again.
TEST(HistoryBulkDelete, AFailurePartWayDeletesNothing) {
  test::SiteOptions o;
  o.retryCount = "2";
  ArchiveSite f(o);
  f.p().RetryLimit = 2;
  Orders(f);
  test::ExecRaw(f.site.qwoc(),
                "CREATE TRIGGER refuse BEFORE DELETE ON cAudit WHEN old.WONum = '000114' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const auto before = RowsByNumber(f.site.qwoc());
  f.driver.ExpectMsgBox("Warning!", ui::vbYes);
  f.driver.ExpectMsgBox("Warning!", ui::vbYes);
  f.driver.ExpectMsgBox("PV282 : Update Failed");
  history::BulkDeleteHistory(f.p(), "03/15/2025", true);
  EXPECT_EQ(RowsByNumber(f.site.qwoc()), before);
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
            "Could not update database.\r\n(" + f.p().LastErrText + ")");
}

// A number with a history row on each side of the day: the row chosen
// goes, the other stays with the number's lines.
TEST(HistoryBulkDelete, ANumberKeepsItsLinesWhileOneOfItsRowsStays) {
  ArchiveSite f;
  f.Closed("000107", "03/01/2025");
  Add(f.site, test::WOC{.WONum = "000107",
                        .TaskDesc = "skipped later",
                        .CloseType = "1",
                        .CloseDate = "03/20/2025",
                        .ReqApproval = "0"});
  f.driver.ExpectMsgBox("Warning!", ui::vbYes);
  f.driver.ExpectMsgBox("Success");
  history::BulkDeleteHistory(f.p(), "03/15/2025", true);
  EXPECT_EQ(test::Rows(f.site.qwoc(), "SELECT CloseDate FROM WOC"), Strings{"03/20/2025"});
  for (const char* lines : {"cParts", "cAttach", "cAudit"})
    EXPECT_EQ(test::Rows(f.site.qwoc(), std::string("SELECT WONum FROM ") + lines),
              Strings{"000107"});

  f.driver.ExpectMsgBox("Warning!", ui::vbYes);
  f.driver.ExpectMsgBox("Success");
  history::BulkDeleteHistory(f.p(), "03/19/2025", false);
  EXPECT_EQ(Numbers(RowsByNumber(f.site.qwoc())), Strings{});
}

}  // namespace
