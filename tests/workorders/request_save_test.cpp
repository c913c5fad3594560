// The work request's save on the demo site: the main road from the main
// window, the order's 51 columns for a request and an entry log, its
// activity-log rows, the notices and messages in their order, and a save
// that fails or whose reservation cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <algorithm>
#include "host/addins.h"
#include "host/automation.h"
#include "support/lookup_site.h"

#include "ui/flexgrid.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmAttach.h"
#include "workorders/frmAttachName.h"
#include "workorders/frmTools.h"
#include "workorders/request_site.h"
#include "workorders/woparts.h"

namespace {

using namespace request_test;
using test::Rows;

// The text as the item list shows it. The order stores only the part before the colon,
// P1L1-FORK-01.
constexpr const char* kForklift = "P1L1-FORK-01 : ELECTRIC FORKLIFT 01 - LIFTMOR";

TEST(WorkRequestSave, TheMainRoadFromTheMainWindow) {
  RequestSite f;
  f.Approval(false);
  // Read before the save, because the save moves the counter on to this number.
  const std::string number = f.NextNumber();
  const std::filesystem::path manual = f.site.root() / "docs" / "Pump Manual.pdf";
  std::filesystem::create_directories(manual.parent_path());
  test::WriteFile(manual, "%PDF-1.4\n");
  // The attachment's path is stored in capitals, so the expected value has to be raised in the
  // same way.
  const std::string stored = vb::UCase(manual.string());

  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    // Each modal handler is set before the click that opens its window, since the click does not
    // return until that window closes.
    f.driver.OnModalOnce<frmTools>([](frmTools& t) {
      Pick(t.Combo1, "LUB-EP2-400G : EP2 LITHIUM GREASE CARTRIDGE 400G");
      Type(t.Text1, "2\n");
      Click(t.Command1);
    });
    Click(w.Command7);
    f.driver.ExpectFileDialog(manual.string());
    // The title is stored as O`NEIL MANUAL: in capitals, and with the apostrophe turned into a
    // backtick.
    f.driver.OnModalOnce<frmAttachName>([](frmAttachName& n) { Type(n.Text2, "o'neil manual\n"); });
    f.driver.OnModalOnce<frmAttach>([](frmAttach& a) {
      Click(a.Command10);
      Click(a.Command1);
    });
    Click(w.Command5);
    EXPECT_EQ(w.Command5.GetPicture(), w.Picture10.GetPicture());
    Click(w.Command1);
  });

  // The calls are compared as one list, so their order counts too: the message is shown first, and
  // the creation notice goes out after it.
  EXPECT_EQ(f.calls, (Strings{"box Work Request saved successfully.", "created " + number}));
  EXPECT_EQ(f.p().IfLoaded<frmWorkRequest>(), nullptr);
  EXPECT_EQ(f.p().Get<workorders::RequestState>().NewWONum, number);
  EXPECT_EQ(f.Counter(), number);
  EXPECT_EQ(
      f.Of("SELECT RoutType, RoutItem, TaskDesc, TaskType, ReqBy, ReqExt, EstTime, "
           "ReqApproval, Class FROM OpenWO WHERE WONum = ?",
           number),
      Strings{"EQUIPMENT|P1L1-FORK-01|MAST CHAIN NOISE|CORRECTIVE|FATIMA BRENNAN||90|0|MECHANIC"});
  EXPECT_EQ(f.Of("SELECT TaskNum, Part, PartQty, Inventoried FROM WOParts WHERE WONum = ?", number),
            Strings{"N/A|LUB-EP2-400G|2.00|1"});
  EXPECT_EQ(f.Of("SELECT TaskNum, AttachTitle, AttachPath, AttachPic FROM WOAttach WHERE WONum = ?",
                 number),
            Strings{"N/A|O`NEIL MANUAL|" + stored + "|6"});
  // Both rows belong to the same save, so they are sorted by text to give the comparison a fixed
  // order.
  EXPECT_EQ(f.Of("SELECT AccountID, AuditTrail FROM Ind_Audit WHERE WONum = ? ORDER BY AuditTrail",
                 number),
            (Strings{"1001|Chain rattles when lifting.", "1001|CREATION RECORD"}));
  // The new order is the queue's current row.
  ui::FlexGrid& g = f.main().MF1;
  EXPECT_EQ(g.TextMatrix(g.Row(), 0), number);
  EXPECT_EQ(g.ColSel(), 3);
}

// The 51 columns of the order, for a request and for an entry log made from
// the same entries.
TEST(WorkRequestSave, TheOrdersColumnsForBothModes) {
  // One row for each column, with the value expected in either mode. An hour and 30 minutes are
  // stored as 90, an hour and 15 minutes of downtime as 75. Only the entry log takes over the
  // downtime, the time worked and the two failure codes, and it is complete at once with 100
  // percent. Apostrophes become backticks in the description and the instructions, but the
  // contractor keeps his. WOGenDate starts with a blank, which is part of the stored value.
  const struct {
    const char* column;
    std::string request, entryLog;
  } kColumns[] = {
      {"DueOn", "03/15/2025", "03/15/2025"},
      {"RoutNum", "N/A", "N/A"},
      {"RoutType", "EQUIPMENT", "EQUIPMENT"},
      {"RoutItem", "P1L1-FORK-01", "P1L1-FORK-01"},
      {"WOGenDate", " 03/10/2025", " 03/10/2025"},
      {"PerComp", "0", "100"},
      {"TaskNum", "N/A", "N/A"},
      {"TaskDesc", "O`NEIL`S MAST", "O`NEIL`S MAST"},
      {"TaskType", "CORRECTIVE", "CORRECTIVE"},
      {"Project", "LINE AUTOMATION", "LINE AUTOMATION"},
      {"Priority", "(3) NORMAL", "(3) NORMAL"},
      {"EstTime", "90", "90"},
      {"TaskNotes", "", ""},
      {"TaskStatus", "0", "0"},
      {"Resp", "0", "0"},
      {"Class", "MECHANIC", "MECHANIC"},
      {"AssignTo", "", ""},
      {"IHCostC", "9000-MAINTENANCE", "9000-MAINTENANCE"},
      {"StaffQty", "2", "2"},
      {"IHTax", "1.5", "1.5"},
      {"Contractor", "O'NEIL ELECTRIC", "O'NEIL ELECTRIC"},
      {"RateHR", "65", "65"},
      {"ConCostC", "9100-CONTRACTED", "9100-CONTRACTED"},
      {"ConTax", "7.25", "7.25"},
      {"WorkInst", "Chain rattles; it`s loud.", "Chain rattles; it`s loud."},
      {"FreqType", "N/A", "N/A"},
      {"FreqAmount", "N/A", "N/A"},
      {"MeterUnit", "N/A", "N/A"},
      {"SuspendWO", "N/A", "N/A"},
      {"SuspendStart", "N/A", "N/A"},
      {"SuspendEnd", "N/A", "N/A"},
      {"SafetyInst", "Lock out first.", "Lock out first."},
      {"AuditTrail", "Work request was created on 03/10/2025 - 10:15:30 am by account 1001.",
       "(This item was recorded as an ENTRY LOG on 03/10/2025 - 10:15:30 am by account 1001.)"},
      {"ReqBy", "FATIMA BRENNAN", "FATIMA BRENNAN"},
      {"ReqExt", "x2101", "x2101"},
      {"CmpMin", "0", "90"},
      {"RVariable", "0", "0"},
      {"ReqApproval", "1", "0"},
      {"Downtime", "0", "75"},
      {"TaxOpt", "2", "2"},
      {"TaxMisc", "1", "1"},
      {"rCat1", "", ""},
      {"rCat2", "", ""},
      {"rCat3", "", ""},
      {"rCat4", "", ""},
      {"RtOR", "0", "0"},
      {"FailCode", "", "BRG"},
      {"RCFACode", "", "DESIGN"},
      {"TSActive", "N", "N"},
      {"NWOProj", "1", "1"},
  };
  // A row lost from or added to the table stops the build, so a column cannot drop out of the
  // check unnoticed.
  static_assert(sizeof kColumns / sizeof *kColumns == 50);  // and WONum
  // Mode 1 saves a request and mode 0 an entry log. Each gets a site of its own, so that both
  // start from the same counter and rows.
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    RequestSite f;
    // Approval is on in both runs, yet only the request is stored with ReqApproval 1; an entry log
    // does not wait for approval.
    f.Approval(true);
    // Individual logging is off here, and AuditTrail then holds the creation stamp alone.
    f.settings().IndLogging = false;
    f.settings().ReqLogStamp = true;
    // 03/10/2025 plus 5 gives the DueOn of 03/15/2025.
    f.settings().ManualPostDays = 5;
    // Labor taxed and parts not taxed are stored together as TaxOpt 2; the tax on the rest has its
    // own column, TaxMisc.
    f.settings().DefTaxLabor = 1;
    f.settings().DefTaxParts = 0;
    f.settings().DefTaxMisc = 1;
    f.driver.OnModalOnce<frmWorkRequest>([&](frmWorkRequest& w) {
      Pick(w.Combo1, "CORRECTIVE");
      Pick(w.Combo2, "LINE AUTOMATION");
      Pick(w.Combo10, kForklift);
      Pick(w.Combo11, "FATIMA BRENNAN");
      // Holds a backtick and an apostrophe at once. SetText bypasses the key filter, so it is the
      // save that has to produce O`NEIL`S MAST.
      w.Text6.SetText("o`neil's mast");
      w.Text4.SetText("Chain rattles; it's loud.");
      Pick(w.Combo6, "MECHANIC");
      Pick(w.Combo5, "9000-MAINTENANCE");
      w.Text7.SetText("2");
      w.Text8.SetText("1.5");
      w.Combo8.SetText("O'NEIL ELECTRIC");
      w.Text2.SetText("65");
      w.Combo9.SetText("9100-CONTRACTED");
      w.Text3.SetText("7.25");
      w.Text9.SetText("1");
      w.Text10.SetText("30");
      w.Text13.SetText("1");
      w.Text12.SetText("15");
      w.Text17.SetText("Lock out first.");
      Pick(w.Combo14, "BRG");
      Pick(w.Combo13, "DESIGN");
      w.Check1.SetValue(ui::vbChecked);
      // Called directly because the mode is passed in here, and inside the handler because the
      // save reads the entries from the open window.
      EXPECT_TRUE(workorders::SaveWorkRequest(f.p(), mode));
    });
    workorders::OpenNewRequest(f.p());
    const std::string number = f.p().Get<workorders::RequestState>().NewWONum;
    // Without a number the query below would find no order and only hide the real failure, so this
    // run ends here.
    ASSERT_FALSE(number.empty());
    // The query and the expected row are both built from the table in the same order, so a column
    // added there needs no change here.
    std::string sql = "SELECT WONum";
    for (const auto& c : kColumns) sql += std::string(", ") + c.column;
    std::string expected = number;
    for (const auto& c : kColumns) expected += "|" + (mode == 1 ? c.request : c.entryLog);
    EXPECT_EQ(f.Of(sql + " FROM OpenWO WHERE WONum = ?", number), Strings{expected});
    // An entry log sends nothing and leaves the queue to its close.
    EXPECT_EQ(f.calls, mode == 1 ? (Strings{"needs approval " + number,
                                            "box Work request has been submitted for approval.",
                                            "created " + number})
                                 : Strings{});
  }
}

// The activity-log rows of the new order: the creation record of a request
// and, with timespans on, the request's own row; an entry log's one row;
// none without individual logging.
TEST(WorkRequestSave, TheActivityLogRows) {
  // The row strings follow the column order of the query below. Their last two fields stay empty
  // unless the request starts a timespan; then they hold START and the chosen start.
  const struct {
    const char* what;
    int mode;
    bool logging, timespans;
    std::string start;  // a new timespan's start, as the timespan window sets it
    Strings rows;       // AccountID, LogDate, AuditTrail, CmpMin, Downtime, TimeMark, TimeSpan
    std::string tsActive;
  } kCases[] = {
      {"request, logging off", 1, false, true, "", {}, "N"},
      {"request", 1, true, false, "", {"1001|03/10/2025 10:15:30 am|CREATION RECORD|0|0||"}, "N"},
      {"request with timespans",
       1,
       true,
       true,
       "",
       {"1001|03/10/2025 10:15:30 am|CREATION RECORD|0|0||",
        "1001|03/10/2025 10:15:30 am|Chain rattles when lifting.|90|0||"},
       "N"},
      {"request starting a timespan",
       1,
       true,
       true,
       "03/09/2025 22:05:00",
       {"1001|03/10/2025 10:15:30 am|CREATION RECORD|0|0||",
        "1001|03/10/2025 10:15:30 am|Chain rattles when lifting.|90|0|START|03/09/2025 22:05:00"},
       "Y"},
      {"entry log",
       0,
       true,
       true,
       "",
       {"1001|03/10/2025 10:15:30 am|Chain rattles when lifting.|90|0||"},
       "N"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    RequestSite f;
    f.Approval(false);
    f.settings().IndLogging = c.logging;
    f.settings().TimespanOn = c.timespans;
    // Another open order for the item that the request picks. It shows whether starting a timespan
    // reaches beyond the new order.
    test::Add(f.site, test::OpenWO{.WONum = "999001",
                                   .RoutType = "EQUIPMENT",
                                   .RoutItem = "P1L1-FORK-01",
                                   .ReqApproval = "0",
                                   .TSActive = "N"});
    f.driver.OnModalOnce<frmWorkRequest>([&](frmWorkRequest& w) {
      RequestSite::Fill(w);
      if (!c.start.empty()) {
        // The box is ticked first and the caption set directly afterwards, which leaves the window
        // as it would be once a start had been chosen.
        Click(w.chkNewTimespan);
        w.Label40.SetCaption(c.start);
      }
      EXPECT_TRUE(workorders::SaveWorkRequest(f.p(), c.mode));
    });
    workorders::OpenNewRequest(f.p());
    const std::string number = f.p().Get<workorders::RequestState>().NewWONum;
    // The creation record has 0 minutes and the request's own row 90, so sorting by CmpMin puts
    // the creation record first.
    EXPECT_EQ(f.Of("SELECT AccountID, LogDate, AuditTrail, CmpMin, Downtime, TimeMark, TimeSpan "
                   "FROM Ind_Audit WHERE WONum = ? ORDER BY CmpMin",
                   number),
              c.rows);
    EXPECT_EQ(f.Of("SELECT TSActive FROM OpenWO WHERE WONum = ?", number), Strings{c.tsActive});
    // A new timespan marks the item's other open orders.
    EXPECT_EQ(f.Of("SELECT TSActive FROM OpenWO WHERE WONum = ?", "999001"),
              Strings{c.tsActive == "Y" ? "A" : "N"});
  }
}

// With the log's totals: the request's own row counts as time worked.
TEST(WorkRequestSave, TheLogTotalsFollowTheRows) {
  RequestSite f;
  f.Approval(false);
  f.driver.OnModalOnce<frmWorkRequest>([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    EXPECT_TRUE(workorders::SaveWorkRequest(f.p(), 0));
  });
  workorders::OpenNewRequest(f.p());
  const std::string number = f.p().Get<workorders::RequestState>().NewWONum;
  // The comparison comes back as -1, which is True in Access and Visual Basic, so the expected row
  // means 90 minutes and a trail that contains the text.
  const Strings trail = f.Of(
      "SELECT CmpMin, InStr(AuditTrail, 'Chain rattles') > 0 FROM OpenWO WHERE WONum = ?", number);
  EXPECT_EQ(trail, Strings{"90|-1"});
}

TEST(WorkRequestSave, QuietModeShowsNoMessageButSendsTheNotices) {
  // Both kinds of request are tried, because each has its own message that quiet mode must hold
  // back.
  for (bool approval : {true, false}) {
    SCOPED_TRACE(approval);
    RequestSite f;
    f.Approval(approval);
    f.settings().QuietMode = true;
    const std::string number = f.NextNumber();
    f.WithRequest([&](frmWorkRequest& w) {
      RequestSite::Fill(w);
      Click(w.Command1);
    });
    // A message would stand in this list as an entry starting with "box", so the exact match also
    // proves that none was shown.
    EXPECT_EQ(f.calls, approval ? (Strings{"needs approval " + number, "created " + number})
                                : Strings{"created " + number});
  }
}

// A user who is not an employee of the site logs in their own account.
TEST(WorkRequestSave, AUserWhoIsNoEmployeeLogsUnderTheAccount) {
  RequestSite f;
  f.Approval(false);
  f.p().UserInfo.AcctID = "0042";
  f.p().UserInfo.FullName = "Ada Byron";
  // With timespans off, the request writes no row of its own, and the creation record is the only
  // one to expect.
  f.settings().TimespanOn = false;
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    Click(w.Command1);
  });
  const std::string number = f.p().Get<workorders::RequestState>().NewWONum;
  EXPECT_EQ(f.Of("SELECT AccountID, AuditTrail FROM Ind_Audit WHERE WONum = ?", number),
            Strings{"0042|CREATION RECORD"});
}

// A failing attachment insert: the whole attempt is undone each time, the
// report comes once, nothing is sent, and the window keeps its entries; the
// next press saves the order under the number the failed one would have had.
TEST(WorkRequestSave, AFailedSaveLeavesNoRowAnywhere) {
  RequestSite f;
  f.Approval(false);
  // The counter must stay as it is after the failure, and the number it would have given next must
  // still be free for the second press.
  const std::string counter = f.Counter();
  const std::string number = f.NextNumber();
  const auto count = [&](const char* table) {
    return Rows(f.site.qtasks(), std::string("SELECT count(*) FROM ") + table).front();
  };
  // All four tables are counted because one save writes to each of them, and a refused attachment
  // must not leave an order, a part or a log row behind.
  const Strings before = {count("OpenWO"), count("WOParts"), count("Ind_Audit"), count("WOAttach")};
  // ABORT in SQLite undoes only the statement that was refused and keeps the transaction open, so
  // the rows written before it go only if the save rolls back.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON WOAttach BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    // The part name has a colon of its own and must be stored whole, not cut as the item text is.
    f.p().Get<workorders::PartArrays>().Add("0", "PIPE 1:2", "1", "3.25");
    // Without an attachment the save would never touch WOAttach, and the trigger would not fire.
    f.p().Get<workorders::AttachArrays>().Add("PLAN", "/DOCS/PLAN.PDF", "6");
    f.driver.ExpectMsgBox("PV176 : Update Failed");
    Click(w.Command1);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Text6.Text(), "MAST CHAIN NOISE");
    EXPECT_EQ((Strings{count("OpenWO"), count("WOParts"), count("Ind_Audit"), count("WOAttach")}),
              before);
    EXPECT_EQ(f.Counter(), counter);
    // The number is published only by a save that succeeded, so other code cannot pick up an order
    // that does not exist.
    EXPECT_EQ(f.p().Get<workorders::RequestState>().NewWONum, "");
    EXPECT_EQ(f.calls, Strings{});

    test::ExecRaw(f.site.qtasks(), "DROP TRIGGER refuse");
    // Nothing is entered again, so the part and the attachment checked at the end must have
    // outlived the failure in their arrays.
    Click(w.Command1);
  });
  // Counts over both presses, so a second report from the press that succeeds would be noticed as
  // well.
  EXPECT_EQ(
      std::count_if(f.driver.MsgBoxes().begin(), f.driver.MsgBoxes().end(),
                    [](const ui::MsgBoxCall& b) { return b.Title == "PV176 : Update Failed"; }),
      1);
  EXPECT_EQ(f.p().Get<workorders::RequestState>().NewWONum, number);
  EXPECT_EQ(f.Of("SELECT Part FROM WOParts WHERE WONum = ?", number), Strings{"PIPE 1:2"});
  EXPECT_EQ(f.Of("SELECT AttachTitle FROM WOAttach WHERE WONum = ?", number), Strings{"PLAN"});
}

// An inventory add-in that cannot be created: one order all the same, and
// one line in the host log.
TEST(WorkRequestSave, AReservationThatCannotBeMadeIsLoggedOnce) {
  RequestSite f;
  f.Approval(false);
  // Taken away before the window opens, so the save cannot create the add-in when it tries to
  // reserve the part.
  f.p().Automation().Unregister(host::kInventoryProgId);
  const std::string number = f.NextNumber();
  const std::string orders = Rows(f.site.qtasks(), "SELECT count(*) FROM OpenWO").front();
  f.WithRequest([&](frmWorkRequest& w) {
    RequestSite::Fill(w);
    // An inventory item, so the save has something to reserve; without one the missing add-in
    // would not matter.
    f.p().Get<workorders::PartArrays>().Add("1", "LUB-EP2-400G", "2", "4.5");
    Click(w.Command1);
  });
  // Exactly one order more: the failed reservation neither undoes the order nor makes the save run
  // again.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT count(*) FROM OpenWO").front(),
            std::to_string(std::stol(orders) + 1));
  const std::string log = f.site.HostLogText();
  const std::string line = "ERROR: Part Reservation failed on Work Order #" + number;
  ASSERT_NE(log.find(line), std::string::npos) << log;
  // The second search starts one character after the first hit, so finding nothing there means
  // that the line occurs once.
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos);
  // To the user the save still counts as a success, with the usual message and notice; the failure
  // appears only in the log.
  EXPECT_EQ(f.calls, (Strings{"box Work Request saved successfully.", "created " + number}));
}

}  // namespace
