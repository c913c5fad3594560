// Re-opening a closed order: the open rows come back but for the listed
// differences, and the two refusals change nothing.
#include <gtest/gtest.h>

#include <string>

#include "history/transfer_move.h"
#include "transfer_site.h"
#include "ui/constants.h"

namespace {

using test::Rows;
using test::Strings;
using test::TransferSite;

// The long message, expected when the order has inventoried parts; without them only its first
// sentence is shown.
const char kNotice[] =
    "Work Order #000041 has been successfully re-opened.\r\n\r\nNOTICE: This particular work "
    "order has inventoried parts associated with it. Since these items were already consumed, "
    "the system will consume them again when the work order is closed. Therefore, you should "
    "manually make the respective inventory adjustment to keep your inventory quantities "
    "accurate.";

// Gives the first row as one string. at(0) throws when the query finds no row, so a missing order
// fails here and not in a later comparison.
std::string Columns(const std::filesystem::path& file, const std::string& sql) {
  return Rows(file, sql).at(0);
}

TEST(TransferReopen, AClosedOrderComesBackButForTheListedDifferences) {
  TransferSite f;
  f.S().QuietMode = true;
  f.Order("000041");
  // Padding one part name makes the trimming visible: the row must come back as RAG, while the
  // other part rows return unchanged.
  test::Exec(f.site.qtasks(), "UPDATE WOParts SET Part = ' RAG ' WHERE Part = 'RAG'");
  const std::string shared = "SELECT " + history::detail::OrderColumns();
  // The open rows are read before the close, which moves them out of these tables. They are the
  // standard for the comparison after the re-open.
  const std::string before = Columns(f.site.qtasks(), shared + " FROM OpenWO");
  const Strings parts = Rows(f.site.qtasks(), "SELECT * FROM WOParts");
  const Strings attachments = Rows(f.site.qtasks(), "SELECT * FROM WOAttach");
  history::CloseWO(f.p(), "000041", false, "", f.Day(2025, 3, 20));
  f.S().QuietMode = false;
  // This format applies to the note in the trail, which reads 20-03-2025, but not to the stored
  // wDate, which stays 03/20/2025.
  f.p().Flags.DateFmt = "DD-MM-YYYY";
  // The close has left its own events and inventory calls. They are cleared so that the empty
  // lists checked at the end speak for the re-open alone.
  f.events.clear();
  f.inventory->calls.clear();

  f.driver.ExpectMsgBox(kNotice);
  EXPECT_EQ(history::ReopenWO(f.p(), "000041"), history::ReopenResult::Reopened);
  // The parts notice comes with the exclamation icon, the short message of the next test with the
  // information icon.
  EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbExclamation);

  // The order row, trimmed, with the note at the head of its trail.
  std::string expected = before;
  // The 8 is the length of "old text". The note goes in front of it, separated by one blank line,
  // and the other columns must match the earlier row.
  expected.replace(expected.find("old text"), 8,
                   "(Work Order Re-Opened on 20-03-2025 by Dana Reyes)\r\n\r\nold text");
  EXPECT_EQ(Columns(f.site.qtasks(), shared + " FROM OpenWO"), expected);
  EXPECT_EQ(Rows(f.site.qtasks(),
                 "SELECT wStat, wUser, wDate, IIf(IsNull(WorkList) and IsNull(TSActive), 'empty', "
                 "'set') FROM OpenWO"),
            Strings{"Q|Dana Reyes|03/20/2025|empty"});
  Strings trimmedParts = parts;
  // Replaces the five characters of " RAG " in the first part row, so that row must be the padded
  // one.
  trimmedParts[0].replace(trimmedParts[0].find(" RAG "), 5, "RAG");
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT * FROM WOParts"), trimmedParts);
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT * FROM WOAttach"), attachments);
  // Log rows as stored, without their timespan marks.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT * FROM Ind_Audit"),
            (Strings{"000041|E7|03/19/2025 09:00:00 am|20|5|Greased|||||",
                     "000041|SYSTEM|03/19/2025 10:00:00 am|10|0|Checked|||||"}));
  // The re-open moves the order rather than copying it: nothing may remain in the history.
  EXPECT_EQ(f.History("000041"), Strings{});
  // No add-in, no refill, no notice.
  EXPECT_EQ(f.inventory->calls, Strings{});
  EXPECT_EQ(f.events, Strings{});
}

TEST(TransferReopen, APlainOrderGetsTheShortMessage) {
  TransferSite f;
  f.S().QuietMode = true;
  f.Order("000041");
  // Deleting the inventoried parts is what leads to the short message.
  test::Exec(f.site.qtasks(), "DELETE FROM WOParts WHERE Inventoried = 1");
  history::SkipWO(f.p(), "000041", "", f.Day(2025, 3, 20));
  f.driver.ExpectMsgBox("Work Order #000041 has been successfully re-opened.");
  EXPECT_EQ(history::ReopenWO(f.p(), "000041"), history::ReopenResult::Reopened);
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
            "Work Order #000041 has been successfully re-opened.");
  EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbInformation);
  // A skipped order comes back like a closed one, and closes as closed.
  history::CloseWO(f.p(), "000041", false, "", f.Day(2025, 3, 21));
  // CloseType is 0 and the date is that of the second close, 03/21/2025, so nothing of the skip on
  // 03/20 remains.
  EXPECT_EQ(f.WOCColumn("000041", "CloseType, CloseDate"), Strings{"0|03/21/2025"});
}

// When the number is on both sides, the open order decides and the result is AlreadyOpen.
TEST(TransferReopen, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    bool open;     // OpenWO holds the number
    bool history;  // WOC holds the number
    history::ReopenResult result;
    const char* message;
  };
  const Case cases[] = {
      {"already open", true, true, history::ReopenResult::AlreadyOpen,
       "Work Order #000041 is already open and cannot be re-opened."},
      {"no longer in history", false, false, history::ReopenResult::NotInHistory,
       "Work Order #000041 is no longer in the history."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSite f;
    if (c.open) f.Order("000041");
    if (c.history) Add(f.site, test::WOC{.WONum = "000041", .CloseType = "0", .ReqApproval = "0"});
    // A part row left in the history in both cases. A re-open that began its work before refusing
    // would move or delete it, and the comparison of the two snapshots would show that.
    Add(f.site, test::cParts{.WONum = "000041", .Part = "LEFT", .Inventoried = 1});
    const Strings open = f.Open("000041");
    const Strings history = f.History("000041");
    f.driver.ExpectMsgBox(c.message);
    EXPECT_EQ(history::ReopenWO(f.p(), "000041"), c.result);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Re-Open Work Order");
    EXPECT_EQ(f.Open("000041"), open);
    EXPECT_EQ(f.History("000041"), history);
  }
}

TEST(TransferReopen, NoAnswersNoChange) {
  TransferSite f;
  Add(f.site, test::WOC{.WONum = "000041", .CloseType = "0", .ReqApproval = "0"});
  int asked = 0;
  // The first question is answered no (1 > 1 is false) and a second would be answered yes. Asking
  // twice would therefore re-open the order as well as raise the count.
  EXPECT_EQ(history::ReopenWO(f.p(), "000041", [&] { return ++asked > 1; }),
            history::ReopenResult::Declined);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(f.History("000041").size(), 1u);
  EXPECT_EQ(f.Open("000041"), Strings{});
}

}  // namespace
