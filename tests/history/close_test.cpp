// Closing a work order into history: the history row and its wages, the
// child rows, the open rows removed, the inventory add-in after the commit,
// the variable routine's restart, and what the wrapper does around it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/frmMain.h"
#include "history/transfer_move.h"
#include "jet/database.h"
#include "transfer_site.h"
#include "ui/constants.h"
#include "ui/flexgrid.h"

namespace {

using test::Rows;
using test::Strings;
using test::TransferSite;

// The name the tests expect wherever the site's own user stands: as ClosedBy when the caller gives
// no name, and in the calls the inventory add-in receives.
const std::string kFull = "Dana Reyes";

// Reads the same column list from the open table or from history, joined into one text, so
// comparing two results compares the order column for column. An order with no row makes at(0)
// throw, so two missing rows can never pass as equal.
std::string OrderColumnsOf(const std::filesystem::path& file, const char* table,
                           const std::string& wo) {
  return Rows(file,
              "SELECT " + history::detail::OrderColumns() + " FROM " + table + " WHERE WONum = ?",
              {wo})
      .at(0);
}

TEST(TransferClose, MovesTheOrderWithItsRowsIntoHistory) {
  TransferSite f;
  f.Order("000041");
  f.Order("000042");
  // Read before the close, which takes the row out of OpenWO, and before two of its columns are
  // set to Null below.
  const std::string openRow = OrderColumnsOf(f.site.qtasks(), "OpenWO", "000041");
  // The second order is the control: its open rows must be the same after the close of the first.
  const Strings other = f.Open("000042");
  // Manual posting leaves these Null; history holds empty texts.
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET ScheduleDate = Null, MeterPost = Null");

  frmMain& m = f.p().Form<frmMain>();
  m.MF1.SetRows(30);
  m.MF1.SetTopRow(5);
  m.MF1.SetRow(7);
  // The refill here throws the grid back to row 1, so the 5 and 7 checked at the end can only come
  // from the close putting the position back after the refill.
  f.p().Get<core::StartUpHooks>().loadWOQueue = [&] {
    f.events.push_back("refill");
    m.MF1.SetTopRow(1);
    m.MF1.SetRow(1);
  };
  f.driver.ExpectMsgBox("Work Order successfully closed.");
  // The blank closed-by falls back to the user's name. The false makes this an ordinary close; the
  // entry log test further down passes true and gets neither the refill nor the notification.
  history::CloseWO(f.p(), "000041", false, "", f.Day(2025, 3, 20));

  EXPECT_EQ(OrderColumnsOf(f.site.qwoc(), "WOC", "000041"), openRow);
  // In Jet a comparison with Null gives Null, which IIf takes as false, so 'empty' comes back only
  // when both columns hold empty texts and not Null.
  EXPECT_EQ(f.WOCColumn("000041",
                        "CloseType, CloseDate, ClosedBy, ClassWage, IndWage, "
                        "IIf(ScheduleDate = '' and MeterPost = '', 'empty', 'not empty')"),
            Strings{"0|03/20/2025|" + kFull + "|12.50| 31.5 |empty"});
  // One part of each kind moves over: 0 a plain part, 1 an inventory part, 2 a cost line.
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT Part, Inventoried FROM cParts WHERE WONum = '000041'"),
            (Strings{"RAG|0", "BRG-6204|1", "FREIGHT|2"}));
  // Selecting every column also pins their order, so a value that slid into a neighbouring column
  // during the copy would show.
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT * FROM cAudit WHERE WONum = '000041'"),
            (Strings{"000041|E7|03/19/2025 09:00:00 am|20|5|Greased|_START1|03/19/2025 09:00:00|||",
                     "000041|SYSTEM|03/19/2025 10:00:00 am|10|0|Checked|||||"}));
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT * FROM cAttach WHERE WONum = '000041'"),
            Strings{"000041|000045|Manual|/docs/pump.pdf|6"});

  EXPECT_EQ(f.Open("000041"), Strings{});
  // The multi-item row stays in the open file; the close must not sweep it up with the order's
  // other rows.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT miWONum FROM oMultiItem WHERE miWONum = '000041'"),
            Strings{"000041"});
  EXPECT_EQ(f.Open("000042"), other);
  // The order counts: the queue is refilled first, then the two windows go, and the notification
  // comes last.
  EXPECT_EQ(f.events, (Strings{"refill", "unload frmCloseWO", "unload frmMax", "closed 000041"}));
  EXPECT_EQ(m.MF1.TopRow(), 5);
  EXPECT_EQ(m.MF1.Row(), 7);
}

// Every text of the order, its parts, log rows and attachments holds an
// apostrophe: the close copies them as they are.
TEST(TransferClose, ApostrophesInEveryTextColumn) {
  TransferSite f;
  f.Order("000041");
  std::string sets;
  jet::Params values;
  // The columns come from the table definition, so a column added to OpenWO is covered without a
  // change here. WONum is left out because the close must still find the order by its number.
  for (const jet::FieldDef& d :
       jet::Database(f.site.qtasks().string()).GetTableDef("OpenWO").Fields) {
    if (d.Name == "WONum") continue;
    // A column that reports no size gets up to 20 characters. Otherwise the value is cut to fit:
    // for a column of size 5 named Class, "O'Class" becomes "O'Cla".
    const int size = d.Size > 0 ? d.Size : 20;
    std::string v = "O'" + d.Name;
    v = v.substr(0, std::min<size_t>(v.size(), size));
    // Cutting to one character would leave only the O, so a column that narrow gets the apostrophe
    // alone.
    if (size == 1) v = "'";
    // The placeholders and the values grow in the same pass, which keeps each ? matched to its own
    // column.
    sets += (sets.empty() ? "[" : ", [") + d.Name + "] = ?";
    values.push_back(v);
  }
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET " + sets + " WHERE WONum = '000041'", values);
  // Inside an SQL literal two apostrophes stand for one, so '1''' is stored as 1'. With no WHERE,
  // all three parts get the same texts, hence the three equal rows expected below.
  test::Exec(f.site.qtasks(),
             "UPDATE WOParts SET Part = 'O''RING', PartQty = '1''', TaskNum = 'T''1'");
  test::Exec(f.site.qtasks(),
             "UPDATE Ind_Audit SET AccountID = 'O''NEIL', AuditTrail = 'Can''t start', "
             "miRoutItem = 'P''7', miRoutType = 'E''Q', miResp = ''''");
  test::Exec(f.site.qtasks(),
             "UPDATE WOAttach SET AttachTitle = 'Bob''s', AttachPath = '/d/o''k.pdf'");
  // Read after the updates, so the comparison is against the texts with apostrophes.
  const std::string openRow = OrderColumnsOf(f.site.qtasks(), "OpenWO", "000041");
  f.S().QuietMode = true;

  history::CloseWO(f.p(), "000041", false, "O'HARA", f.Day(2025, 3, 20));

  EXPECT_EQ(OrderColumnsOf(f.site.qwoc(), "WOC", "000041"), openRow);
  // The class is now a text without a wage row, which gives 0.00, and the individual wage is a
  // single blank. The cases below take these rules one at a time.
  EXPECT_EQ(f.WOCColumn("000041", "ClosedBy, ClassWage, IndWage"), Strings{"O'HARA|0.00| "});
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT TaskNum, Part, PartQty FROM cParts"),
            (Strings{"T'1|O'RING|1'", "T'1|O'RING|1'", "T'1|O'RING|1'"}));
  EXPECT_EQ(Rows(f.site.qwoc(),
                 "SELECT AccountID, AuditTrail, miRoutItem, miRoutType, miResp FROM cAudit"),
            (Strings{"O'NEIL|Can't start|P'7|E'Q|'", "O'NEIL|Can't start|P'7|E'Q|'"}));
  EXPECT_EQ(Rows(f.site.qwoc(), "SELECT AttachTitle, AttachPath FROM cAttach"),
            Strings{"Bob's|/d/o'k.pdf"});
  EXPECT_EQ(f.Open("000041"), Strings{});
}

// One row of the table below: setup runs once order 000041 is open, closedBy goes to the close
// unchanged, and check runs after it.
struct CloseCase {
  const char* name;
  std::function<void(TransferSite&)> setup;
  std::string closedBy;
  std::function<void(TransferSite&)> check;
};

// Keeps only the parts whose Inventoried is in the list, which goes into the SQL as written: "0,
// 2" deletes the inventory part, and "-1" matches no part and so deletes them all.
void PartsOnly(TransferSite& f, const std::string& inventoried) {
  test::Exec(f.site.qtasks(), "DELETE FROM WOParts WHERE Inventoried NOT IN (" + inventoried + ")");
}

const std::string kCloseTestKey = test::kReservationKey;

// The loop that runs these cases already checks that the order is no longer open, so each check
// looks only at what its setup changes. It also means that a refusal or failure of the add-in must
// never keep the order open.
const CloseCase kCloseCases[] = {
    {"no parts: no cParts row and no add-in call", [](TransferSite& f) { PartsOnly(f, "-1"); }, "",
     [](TransferSite& f) {
       EXPECT_EQ(Rows(f.site.qwoc(), "SELECT * FROM cParts"), Strings{});
       EXPECT_EQ(f.inventory->calls, Strings{});
     }},
    {"plain parts and cost lines only: copied, no add-in call",
     [](TransferSite& f) { PartsOnly(f, "0, 2"); }, "",
     [](TransferSite& f) {
       EXPECT_EQ(Rows(f.site.qwoc(), "SELECT Part FROM cParts"), (Strings{"RAG", "FREIGHT"}));
       EXPECT_EQ(f.inventory->calls, Strings{});
     }},
    {"an inventory part: hand-over, consumption, release, after the commit",
     [](TransferSite& f) {
       f.p().Paths.SiteFolder = "/sites/east";
       // Runs inside the add-in's consume call and notes how many open rows are left at that
       // moment. The 0 expected below shows that the removal is already visible when the parts are
       // consumed.
       f.inventory->onConsume = [&f] {
         f.events.push_back("consume, open rows " + std::to_string(f.Open("000041").size()));
       };
     },
     "",
     [](TransferSite& f) {
       // The whole conversation in order: the override, the three hand-overs, the consumption, the
       // release and finally the drop. The release must follow the consumption and carry the same
       // number, key and user.
       EXPECT_EQ(f.inventory->calls,
                 (Strings{"SetOverride /sites/east " + std::string(test::kOverrideKey), "R_PATH",
                          "R_USER", "R_FLAG",
                          "ConsumeParts 000041 " + kCloseTestKey + " month-first " + kFull,
                          "DeleteReserved 000041 " + kCloseTestKey + " " + kFull, "Drop"}));
       ASSERT_EQ(f.inventory->handedOver.size(), 3u);
       // Eight folders, seventeen user items (the date a Date), eleven flags
       // (three of them numbers).
       EXPECT_EQ(
           std::count(f.inventory->handedOver[0].begin(), f.inventory->handedOver[0].end(), ':'),
           8);
       // Each value handed over is recorded as its type, a colon and the value, so the counts of
       // colons are counts of values. A value that itself held a colon would raise them.
       EXPECT_NE(f.inventory->handedOver[0].find("String:/sites/east"), std::string::npos);
       EXPECT_NE(f.inventory->handedOver[1].find("String:" + kFull), std::string::npos);
       EXPECT_EQ(
           std::count(f.inventory->handedOver[1].begin(), f.inventory->handedOver[1].end(), ':'),
           17);
       EXPECT_NE(f.inventory->handedOver[2].find(" Integer:"), std::string::npos);
       EXPECT_EQ(f.events.at(0), "consume, open rows 0");
     }},
    {"reservations not served: nothing consumed or released",
     [](TransferSite& f) { f.p().InvResvDLOC = " "; }, "",
     [](TransferSite& f) { EXPECT_EQ(f.inventory->calls, Strings{}); }},
    {"consumption refused: logged, nothing released, closed all the same",
     [](TransferSite& f) { f.inventory->consumeAnswer = false; }, "",
     [](TransferSite& f) {
       EXPECT_EQ(f.inventory->calls.back(), "Drop");
       // rfind with position 0 tests for a prefix, so this counts the release calls. There must be
       // none, because parts that were not consumed keep their reservation.
       EXPECT_EQ(std::count_if(f.inventory->calls.begin(), f.inventory->calls.end(),
                               [](const std::string& c) { return c.rfind("Delete", 0) == 0; }),
                 0);
       EXPECT_NE(
           f.LogText().find("ERROR: Part consumption failed on Work Order #000041 (Palveron)"),
           std::string::npos);
       EXPECT_EQ(f.WOCColumn("000041", "CloseType"), Strings{"0"});
     }},
    {"the add-in failing: the consumption waits for the next hand-over",
     [](TransferSite& f) { f.inventory->consumeThrows = true; }, "",
     [](TransferSite& f) {
       // A throw is not a refusal: it gets its own log line, and the consumption is kept as a row
       // in ResvSettle to be handed over later.
       EXPECT_EQ(f.LogText().find("ERROR: Part consumption failed"), std::string::npos);
       EXPECT_NE(f.LogText().find("ERROR: Part reservations could not be handed to the inventory "
                                  "add-in; they will be handed over again."),
                 std::string::npos);
       EXPECT_EQ(Rows(f.site.qtasks(), "SELECT WONum, Settle FROM ResvSettle"),
                 Strings{"000041|CONSUME"});
       // The add-in is let go even after it has thrown.
       EXPECT_EQ(f.inventory->calls.back(), "Drop");
       EXPECT_EQ(f.WOCColumn("000041", "CloseType"), Strings{"0"});
     }},
    {"release refused: logged", [](TransferSite& f) { f.inventory->releaseAnswer = false; }, "",
     [](TransferSite& f) {
       EXPECT_NE(f.LogText().find(
                     "ERROR: Could not delete part reservations for Work Order #000041 (Palveron)"),
                 std::string::npos);
     }},
    {"blank class: no class wage",
     [](TransferSite& f) { test::Exec(f.site.qtasks(), "UPDATE OpenWO SET Class = '  '"); }, "",
     [](TransferSite& f) { EXPECT_EQ(f.WOCColumn("000041", "ClassWage"), Strings{" "}); }},
    {"class NONE: no class wage",
     [](TransferSite& f) { test::Exec(f.site.qtasks(), "UPDATE OpenWO SET Class = 'NONE'"); }, "",
     [](TransferSite& f) { EXPECT_EQ(f.WOCColumn("000041", "ClassWage"), Strings{" "}); }},
    {"class without a wage row: 0.00",
     [](TransferSite& f) { test::Exec(f.site.qtasks(), "UPDATE OpenWO SET Class = 'ELEC'"); }, "",
     [](TransferSite& f) { EXPECT_EQ(f.WOCColumn("000041", "ClassWage"), Strings{"0.00"}); }},
    {"assignee not an employee: no individual wage",
     [](TransferSite& f) { test::Exec(f.site.qtasks(), "UPDATE OpenWO SET AssignTo = 'NOBODY'"); },
     "", [](TransferSite& f) { EXPECT_EQ(f.WOCColumn("000041", "IndWage"), Strings{" "}); }},
    {"contracted: no individual wage",
     [](TransferSite& f) { test::Exec(f.site.qtasks(), "UPDATE OpenWO SET Resp = '1'"); }, "",
     [](TransferSite& f) { EXPECT_EQ(f.WOCColumn("000041", "IndWage"), Strings{" "}); }},
    {"blank responsibility: no individual wage",
     [](TransferSite& f) { test::Exec(f.site.qtasks(), "UPDATE OpenWO SET Resp = ''"); }, "",
     [](TransferSite& f) { EXPECT_EQ(f.WOCColumn("000041", "IndWage"), Strings{" "}); }},
    {"closed-by given", [](TransferSite&) {}, "PAT KIM",
     [](TransferSite& f) { EXPECT_EQ(f.WOCColumn("000041", "ClosedBy"), Strings{"PAT KIM"}); }},
    {"closed-by blank: the user", [](TransferSite&) {}, "   ",
     [](TransferSite& f) { EXPECT_EQ(f.WOCColumn("000041", "ClosedBy"), Strings{kFull}); }},
    {"a number already in history: its rows are replaced",
     [](TransferSite& f) {
       // The earlier history differs in description and close type, so the check can tell a
       // replaced row from one left standing.
       Add(f.site,
           test::WOC{
               .WONum = "000041", .TaskDesc = "earlier", .CloseType = "1", .ReqApproval = "0"});
       Add(f.site, test::cParts{.WONum = "000041", .Part = "OLD", .Inventoried = 0});
       Add(f.site, test::cAudit{.WONum = "000041", .AuditTrail = "old"});
       Add(f.site, test::cAttach{.WONum = "000041", .AttachTitle = "old"});
     },
     "",
     [](TransferSite& f) {
       EXPECT_EQ(f.WOCColumn("000041", "TaskDesc, CloseType"), Strings{"Grease the feed pump|0"});
       // One order row, three parts, two log rows and one attachment make 7. Had the four old rows
       // stayed, there would be 11.
       EXPECT_EQ(f.History("000041").size(), 1u + 3u + 2u + 1u);
     }},
};

TEST(TransferClose, Cases) {
  for (const CloseCase& c : kCloseCases) {
    SCOPED_TRACE(c.name);
    // A new site for each case, since the setups change tables, the add-in's answers and the
    // settings.
    TransferSite f;
    f.S().QuietMode = true;
    f.Order("000041");
    // Must come after the order is written, because most setups update or delete its rows.
    c.setup(f);
    history::CloseWO(f.p(), "000041", false, c.closedBy, f.Day(2025, 3, 20));
    EXPECT_EQ(f.Open("000041"), Strings{});
    c.check(f);
  }
}

TEST(TransferClose, AnEntryLogRefillsNothingAndNotifiesNobody) {
  TransferSite f;
  f.Order("000041");
  f.driver.ExpectMsgBox("Entry has been succesfully recorded.");
  // With true the order still moves into history, but the message differs, and the events hold
  // only the two windows going away.
  history::CloseWO(f.p(), "000041", true, "LEE PARK", f.Day(2025, 3, 4));
  EXPECT_EQ(f.events, (Strings{"unload frmCloseWO", "unload frmMax"}));
  // A date, not a text: 4 March stays 4 March on a day-first workstation.
  EXPECT_EQ(f.WOCColumn("000041", "CloseDate, ClosedBy"), Strings{"03/04/2025|LEE PARK"});
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.driver.MsgBoxes()[0].Title, "Success");
  EXPECT_EQ(f.driver.MsgBoxes()[0].Buttons, ui::vbOKOnly | ui::vbInformation);
}

// Closed meanwhile by another workstation: one attempt, the edit window's
// sentence, nothing in the host log, the other's history row untouched.
TEST(TransferClose, AnOrderNoLongerOpenEndsAtOnce) {
  TransferSite f;
  f.Order("000041");
  // Plays the other workstation: the core close moves the order without the wrapper's messages.
  ASSERT_TRUE(history::CloseWOCore(f.p(), "000041", "", f.Day(2025, 3, 20)));
  const Strings history = f.History("000041");
  // Drops whatever the first close noted, so an empty list at the end means the second one neither
  // refilled, unloaded nor notified.
  f.events.clear();
  f.driver.ExpectMsgBox(
      "Another user has already closed this work order. Cannot close work order.");
  history::CloseWO(f.p(), "000041", false, "", f.Day(2025, 3, 21));
  EXPECT_EQ(f.driver.MsgBoxes().at(0).Title, "Work Order Removed");
  EXPECT_EQ(f.driver.MsgBoxes().at(0).Buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_EQ(f.p().RetryCount, 0);
  EXPECT_EQ(f.LogText().find("ERROR"), std::string::npos) << f.LogText();
  EXPECT_EQ(f.events, Strings{});
  EXPECT_EQ(f.History("000041"), history);
}

// One closing of an order of routine 000012, with the routine's start before and after. The start
// is kept as month-first text, the closing date as a real date.
struct RestartCase {
  const char* name;
  const char* rVariable;
  const char* start;  // RoutStart
  vb::Date closed;
  bool otherOpen;
  const char* expected;  // RoutStart afterwards
};

// The start moves to the closing date when the routine is variable, no other order of it is open,
// and the stored start is either earlier or no date at all. Dates must be compared, not texts:
// 01/05/2025 sorts before 12/15/2024 as text but is the later day.
TEST(TransferClose, AVariableRoutineRestartsFromTheClosingDate) {
  const RestartCase cases[] = {
      {"closed after the start", "1", "03/15/2025", vb::DateSerial(2025, 3, 20), false,
       "03/20/2025"},
      {"closed before the start", "1", "03/15/2025", vb::DateSerial(2025, 3, 10), false,
       "03/15/2025"},
      {"closed in the next year", "1", "12/15/2024", vb::DateSerial(2025, 1, 5), false,
       "01/05/2025"},
      {"another open order", "1", "03/15/2025", vb::DateSerial(2025, 3, 20), true, "03/15/2025"},
      {"a start that is no date", "1", "soon", vb::DateSerial(2025, 3, 20), false, "03/20/2025"},
      {"a fixed routine", "0", "03/15/2025", vb::DateSerial(2025, 3, 20), false, "03/15/2025"},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A day-first workstation still reads the stored start month-first.
    TransferSite f;
    f.p().MonthFirst = false;
    // The date order is set outside the site object, so a new site does not reset it; it is put
    // back right after the close, before the checks.
    vb::SetDateOrder(vb::DateOrder::DayFirst);
    f.S().QuietMode = true;
    f.Order("000041");
    test::Exec(f.site.qtasks(), "UPDATE OpenWO SET RVariable = ?", {c.rVariable});
    Add(f.site, test::rTasks{.RoutNum = "000012", .RoutStart = c.start});
    // A second routine with a start older than every closing date used here: it would move too if
    // the restart were not limited to the order's own routine.
    Add(f.site, test::rTasks{.RoutNum = "000013", .RoutStart = "01/01/2020"});
    // This order is still open on the same routine, which is what holds the restart back.
    if (c.otherOpen) Add(f.site, test::OpenWO{.WONum = "000050", .RoutNum = "000012"});
    history::CloseWO(f.p(), "000041", false, "", c.closed);
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
    EXPECT_EQ(Rows(f.site.qtasks(), "SELECT RoutStart FROM rTasks ORDER BY RoutNum"),
              (Strings{c.expected, "01/01/2020"}));
  }
}

}  // namespace
