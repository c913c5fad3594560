// The approval queue window: the checks that refuse an incomplete order,
// one guarded release per order, the rights asked at the action, the
// details panel, skip and delete, and the edit fill.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "approvals/auto_approve.h"
#include "approvals/frmApprovals.h"
#include "approvals_site.h"
#include "common/processes.h"
#include "core/frmMain.h"
#include "core/main_command_hooks.h"
#include "core/option_store.h"
#include "core/registry.h"
#include "core/startup.h"
#include "history/frmDeleteSI.h"
#include "history/frmSkipSI.h"
#include "jet/database.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "workorders/frmMax.h"

namespace {

using approvals_test::ApprovalsSite;
using approvals_test::Strings;
namespace t = ui::testing;

// A complete in-house request, as each case starts from.
test::OpenWO Complete(const std::string& number) {
  return test::OpenWO{.WONum = number,
                      .RoutNum = "N/A",
                      .RoutType = "EQUIPMENT",
                      .RoutItem = "P-1",
                      .WOGenDate = "03/05/2026",
                      .TaskDesc = "FIX PUMP",
                      .TaskType = "REPAIR",
                      .Priority = "HIGH",
                      .EstTime = "60",
                      .Resp = "0",
                      .Class = "",
                      .AssignTo = "BOB FIXER",
                      .StaffQty = "1",
                      .WorkInst = "OPEN THE VALVE",
                      .ReqBy = "RITA REQUESTER",
                      .CmpMin = "0",
                      .ReqApproval = "1",
                      .Downtime = "0",
                      .TaxOpt = "0",
                      .TaxMisc = "0",
                      .RtOR = "0"};
}

struct QueueSite : ApprovalsSite {
  QueueSite() {
    core::Program& pr = p();
    pr.UserInfo.AccessLevel = "2";
    pr.RetryLimit = 3;
    test::Exec(site.qtasks(), "Delete from OpenWO where ReqApproval = '1'");
    test::Exec(site.qtasks(), "Delete from AutoApprove");
    core::Settings& s = settings();
    s.NotifyAssign = true;
    s.PriorityName1 = "EMERGENCY";
    s.PriorityName2 = "HIGH";
    s.PriorityName3 = "NORMAL";
    s.PriorityName4 = "LOW";
    driver.OnMsgBox([](const ui::MsgBoxCall& c) -> std::optional<int> {
      return (c.Buttons & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK;
    });
    driver.OnModal<frmMax>([this](frmMax& m) {
      edited.push_back(m.Label9.Caption());
      ui::Unload(m);
    });
  }
  void Rule(const std::string& appType, const std::string& resp, const std::string& cls,
            const std::string& assignTo, const std::string& contractor = "",
            const std::string& rate = "") {
    test::Exec(site.qtasks(), "Delete from AutoApprove");
    test::Exec(site.qtasks(),
               "Insert into AutoApprove (AppType, aaResp, aaClass, aaAssignTo, aaIHCostC, "
               "aaStaffQty, aaIHTax, aaContractor, aaRateHR, aaConCostC, aaConTax, aaTaxOpt, "
               "aaTaxMisc) values (?, ?, ?, ?, 'CC-1', '2', '5', ?, ?, 'CC-2', '7', '3', '1')",
               {appType, resp, cls, assignTo, contractor, rate});
  }
  // The window with the queue loaded and only `numbers` selected, without
  // confirmations.
  frmApprovals& Window(const Strings& numbers, bool bypass = true) {
    frmApprovals& w = p().Form<frmApprovals>();
    w.LoadApprovalQueue();
    if (!w.Visible()) w.Show();
    w.Check1.SetValue(bypass ? ui::vbChecked : ui::vbUnchecked);
    int first = -1;
    for (int i = 0; i < w.List1.ListCount(); ++i) {
      bool pick = false;
      for (const std::string& n : numbers) pick = pick || frmApprovals::EntryNumber(w.List1.List(i)) == n;
      if (pick && first < 0) first = i;
      w.List1.SetSelected(i, pick);
    }
    if (first >= 0) w.List1.SetListIndex(first);
    return w;
  }
  std::string Column(const std::string& number, const std::string& column) {
    const Strings r = test::Rows(site.qtasks(), "Select " + column + " from OpenWO where WONum = ?",
                                 {number});
    return r.empty() ? "<gone>" : r[0];
  }
  int Boxes(const std::string& title) {
    int n = 0;
    for (const auto& b : driver.MsgBoxes()) n += b.Title == title;
    return n;
  }
  std::string LastText() { return driver.MsgBoxes().empty() ? "" : driver.MsgBoxes().back().Prompt; }
  Strings edited;
};

// Checks 1 to 12 by command and order kind: the reason (empty when the
// order is approved) and whether the order opens for editing.
TEST(ApprovalQueue, ChecksRefuseWithTheirReasonOrLetTheOrderPass) {
  struct Case {
    const char* name;
    std::function<void(test::OpenWO&)> change;
    bool withRule, multi;
    const char* reason;  // nullptr: approved
  };
  auto multi = [](test::OpenWO& o) { o.RoutItem = "MULTIPLE ITEM TASK"; };
  const std::vector<Case> cases = {
      {"desc", [](test::OpenWO& o) { o.TaskDesc = ""; }, false, false, "Missing task description."},
      {"type", [](test::OpenWO& o) { o.TaskType = ""; }, false, false, "No defined task type."},
      {"type-mi", [](test::OpenWO& o) { o.TaskType = ""; }, false, true, nullptr},
      {"type-rule", [](test::OpenWO& o) { o.TaskType = ""; }, true, false, "No defined task type."},
      {"assign", [](test::OpenWO& o) { o.AssignTo = ""; }, false, false,
       "No defined assignment or class."},
      {"assign-mi", [](test::OpenWO& o) { o.AssignTo = ""; }, false, true, nullptr},
      {"assign-rule", [](test::OpenWO& o) { o.AssignTo = ""; }, true, false, nullptr},
      {"contractor", [](test::OpenWO& o) { o.Resp = "1"; o.RateHR = "10"; }, false, false,
       "No defined contractor."},
      {"rate", [](test::OpenWO& o) { o.Resp = "1"; o.Contractor = "ACME"; }, false, false,
       "No defined contractor rate."},
      {"no-instructions", [](test::OpenWO& o) { o.WorkInst = ""; o.RoutItem = ""; o.ReqBy = ""; o.Priority = ""; },
       false, false, nullptr},
      {"item", [](test::OpenWO& o) { o.RoutItem = ""; }, false, false,
       "No defined Item Type and/or Item."},
      {"requester", [](test::OpenWO& o) { o.ReqBy = ""; }, true, false, "No defined requestor."},
      {"staff", [](test::OpenWO& o) { o.AssignTo = ""; o.Class = "TESTMECH"; o.StaffQty = ""; },
       false, false, "No defined staff quantity."},
      {"staff-mi", [](test::OpenWO& o) { o.AssignTo = ""; o.Class = "TESTMECH"; o.StaffQty = ""; },
       false, true, nullptr},
      {"staff-rule", [](test::OpenWO& o) { o.AssignTo = ""; o.Class = "TESTMECH"; o.StaffQty = ""; },
       true, false, nullptr},
      {"priority", [](test::OpenWO& o) { o.Priority = ""; }, false, false, "No defined priority."},
      {"project", [](test::OpenWO& o) { o.TaskType = "project"; }, true, false,
       "No project assigned for this project-based work order."},
  };
  QueueSite f;
  f.Rule("0000", "0", "", "BOB FIXER");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string number = "T" + std::to_string(100 + n++);
    test::OpenWO o = Complete(number);
    if (c.multi) multi(o);
    c.change(o);
    Add(f.site, o);
    f.edited.clear();
    frmApprovals& w = f.Window({number});
    if (c.withRule) {
      t::Click(w.Command6);
    } else {
      t::Click(w.Command1);
    }
    if (!c.reason) {
      EXPECT_EQ(f.Column(number, "ReqApproval"), "0");
      EXPECT_TRUE(f.edited.empty());
      continue;
    }
    EXPECT_EQ(f.Column(number, "ReqApproval"), "1");
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Cannot Approve EIR");
    const std::string sep = c.withRule ? ":\r\n" : ": ";
    EXPECT_EQ(f.LastText(), "Work Order #" + number +
                                " cannot be approved because of the following reason" + sep +
                                c.reason +
                                "\r\n\r\nThe work order will now be displayed in EDIT mode for "
                                "correction.");
    EXPECT_EQ(f.edited, Strings{number});
  }
}

TEST(ApprovalQueue, AnIncompleteRuleRefusesWithoutEditAndTheRuleValuesAreWritten) {
  QueueSite f;
  Add(f.site, Complete("A1"));
  frmApprovals& w = f.Window({"A1"});
  t::Click(w.Command6);  // no rule row
  EXPECT_EQ(f.LastText(),
            "Work Order #A1 cannot be approved because of the following reason:\r\nNo defined "
            "assignment or class.");
  EXPECT_TRUE(f.edited.empty());
  f.Rule("0000", "1", "", "", "ACME", "");
  f.Window({"A1"});
  t::Click(w.Command6);
  EXPECT_EQ(f.LastText(),
            "Work Order #A1 cannot be approved because of the following reason:\r\nNo defined "
            "contractor rate.");
  EXPECT_EQ(f.Column("A1", "ReqApproval"), "1");

  // A complete contracted rule: its kind's columns, the tax options, no
  // notice; the in-house columns stay.
  f.Rule("0000", "1", "", "", "ACME", "55");
  f.Window({"A1"});
  t::Click(w.Command6);
  EXPECT_EQ(f.Column("A1", "ReqApproval"), "0");
  EXPECT_EQ(f.Column("A1", "Resp") + f.Column("A1", "Contractor") + f.Column("A1", "RateHR") +
                f.Column("A1", "ConCostC") + f.Column("A1", "TaxOpt") + f.Column("A1", "TaxMisc"),
            "1ACME55CC-231");
  EXPECT_EQ(f.Column("A1", "AssignTo"), "BOB FIXER");
  EXPECT_TRUE(f.mail->sent.empty());
  EXPECT_EQ(w.List1.ListCount(), 0);
}

TEST(ApprovalQueue, ARefusalStopsTheRunAfterTheEarlierOrders) {
  QueueSite f;
  Add(f.site, Complete("B1"));
  test::OpenWO second = Complete("B2");
  second.ReqBy = "";
  Add(f.site, second);
  Add(f.site, Complete("B3"));
  frmApprovals& w = f.Window({"B1", "B2", "B3"});
  t::Click(w.Command1);
  EXPECT_EQ(f.Column("B1", "ReqApproval") + f.Column("B2", "ReqApproval") +
                f.Column("B3", "ReqApproval"),
            "011");
  EXPECT_EQ(f.mail->Addresses(), Strings{"bob@plant.example"});
  EXPECT_EQ(f.edited, Strings{"B2"});
  EXPECT_EQ(w.List1.ListCount(), 3);  // not refilled
  EXPECT_TRUE(w.QueueChanged);
}

// Each order's question: No passes over the order, Esc (or the close box)
// stops the series there; what was approved stays and the list is refilled
// as at the series' end.
TEST(ApprovalQueue, EscOnAQuestionStopsTheSeries) {
  for (const bool withRule : {false, true}) {
    SCOPED_TRACE(withRule ? "Command6" : "Command1");
    QueueSite f;
    f.Rule("0000", "0", "", "BOB FIXER");
    for (const char* n : {"S1", "S2", "S3", "S4"}) Add(f.site, Complete(n));
    frmApprovals& w = f.Window({"S1", "S2", "S3", "S4"}, false);
    f.driver.ExpectMsgBox("approve work order #S1", ui::vbYes);
    f.driver.ExpectMsgBox("approve work order #S2", ui::vbNo);
    f.driver.ExpectMsgBox("approve work order #S3", ui::HeadlessDriver::kEscapeKey);
    t::Click(withRule ? w.Command6 : w.Command1);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Boxes("Confirmation"), 3);  // S4 is not asked about
    EXPECT_EQ(f.Column("S1", "ReqApproval") + f.Column("S2", "ReqApproval") +
                  f.Column("S3", "ReqApproval") + f.Column("S4", "ReqApproval"),
              "0111");
    EXPECT_EQ(w.List1.ListCount(), 3);
    EXPECT_EQ(w.Label51.Caption(), "3");
    EXPECT_TRUE(w.QueueChanged);
  }
}

TEST(ApprovalQueue, AGoneOrderIsRefusedWithAnEmptyReasonAndNothingOpens) {
  QueueSite f;
  Add(f.site, Complete("C1"));
  frmApprovals& w = f.Window({"C1"});
  test::Exec(f.site.qtasks(), "Delete from OpenWO where WONum = 'C1'");
  t::Click(w.Command1);
  EXPECT_EQ(f.LastText(),
            "Work Order #C1 cannot be approved because of the following reason: \r\n\r\nThe work "
            "order will now be displayed in EDIT mode for correction.");
  EXPECT_EQ(w.Label35.Caption(), "");
  EXPECT_TRUE(f.edited.empty());
}

TEST(ApprovalQueue, AFailingReleaseLeavesItsOrderAndReportsOnce) {
  QueueSite f;
  f.Rule("0000", "0", "", "BOB FIXER");
  Add(f.site, Complete("D1"));
  Add(f.site, Complete("D2"));
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse_d2 BEFORE UPDATE ON OpenWO WHEN NEW.WONum = 'D2' BEGIN "
                "SELECT RAISE(ABORT, 'refused'); END");
  frmApprovals& w = f.Window({"D1", "D2"});
  t::Click(w.Command6);
  EXPECT_EQ(f.Boxes("PV327 : Update Failed"), 1);
  EXPECT_EQ(f.Column("D1", "ReqApproval") + f.Column("D1", "IHCostC"), "0CC-1");
  // Its columns unchanged: still waiting, no cost centre, tax options 0.
  EXPECT_EQ(f.Column("D2", "ReqApproval") + f.Column("D2", "IHCostC") + f.Column("D2", "TaxOpt"),
            "10");
  EXPECT_EQ(f.mail->Addresses(), Strings{"bob@plant.example"});
}

TEST(ApprovalQueue, AnApproverRemovedMeanwhileIsRefusedAtTheAction) {
  QueueSite f;
  f.p().UserInfo.AccessLevel = "1";
  f.p().UserInfo.FullName = "BOB FIXER";
  test::Exec(f.site.qtasks(), "Delete from WOApprovers");
  Add(f.site, test::WOApprovers{.UserName = "BOB FIXER"});
  Add(f.site, Complete("E1"));
  frmApprovals& w = f.Window({"E1"});
  test::Exec(f.site.qtasks(), "Delete from WOApprovers");
  for (ui::CommandButton* b : {&w.Command1, &w.Command6, &w.Command5, &w.Command19, &w.Command21,
                               &w.cmdAutoApprove}) {
    const size_t before = f.driver.MsgBoxes().size();
    t::Click(*b);
    ASSERT_EQ(f.driver.MsgBoxes().size(), before + 1) << b->Name();
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Access");
    EXPECT_EQ(f.LastText(), "You are not authorized to perform this function.");
  }
  EXPECT_EQ(f.Column("E1", "ReqApproval"), "1");
  EXPECT_TRUE(f.edited.empty());
}

// Two workstations approving the same order at once: one release, one
// notice.
TEST(ApprovalQueue, TwoApproversTogetherReleaseAndNotifyOnce) {
  QueueSite f;
  Add(f.site, Complete("F1"));
  jet::CloseAllCached();
  const std::vector<int> notices = test_processes::InChildProcesses(2, [&](int) {
    frmApprovals& w = f.Window({"F1"});
    t::Click(w.Command1);
    return static_cast<int>(f.mail->sent.size());
  });
  EXPECT_EQ(notices[0] + notices[1], 1);
  EXPECT_EQ(f.Column("F1", "ReqApproval"), "0");
}

TEST(ApprovalQueue, DetailsPanelShowsTheOrderAndAGoneOneIsStamped) {
  QueueSite f;
  test::OpenWO o = Complete("G1");
  o.RoutNum = "R-9";
  o.TaskNum = "T-9";
  o.Resp = "1";
  o.Contractor = "acme";
  o.ReqBy = "SYSTEM";
  o.Project = "";
  Add(f.site, o);
  Add(f.site, test::WOC{.WONum = "G0", .RoutNum = "R-9", .TaskNum = "T-9", .CloseType = "0",
                        .CloseDate = "02/01/2026"});
  Add(f.site, test::WOC{.WONum = "G00", .RoutNum = "R-9", .TaskNum = "T-9", .CloseType = "1",
                        .CloseDate = "02/20/2026"});
  frmApprovals& w = f.Window({"G1"});
  w.ShowApprovalDetails();
  EXPECT_EQ(w.Label35.Caption(), "G1");
  EXPECT_EQ(w.Label36.Caption(), "FIX PUMP");
  EXPECT_EQ(w.Label4.Caption(), "SYSTEM");
  EXPECT_EQ(w.Label14.Caption(), "N/A");
  EXPECT_EQ(w.Check2.Value(), ui::vbChecked);
  EXPECT_EQ(w.Label18.Caption() + "|" + w.Label20.Caption(), "ACME|N/A");
  EXPECT_EQ(w.Label29.Caption(), "02/01/2026");  // the skip never counts
  EXPECT_EQ(w.Label37.Caption(), "R-9");
  EXPECT_EQ(w.Label51.Caption(), "1");
  test::Exec(f.site.qtasks(), "Delete from OpenWO where WONum = 'G1'");
  w.Picture3.Cls();
  w.ShowApprovalDetails();
  EXPECT_EQ(w.Label35.Caption(), "");
  EXPECT_EQ(w.Label26.Caption(), "NO HISTORY");
  // The stamp: a blue shadow, then the red copy above and left of it.
  Strings stamp;
  for (const ui::DrawCommand& c : w.Picture3.Drawing().Commands) {
    if (c.kind != ui::DrawCommand::Kind::Text) continue;
    stamp.push_back(c.Text + "@" + std::to_string(static_cast<int>(c.X1)) + "," +
                    std::to_string(static_cast<int>(c.Y1)) + ":" + std::to_string(c.PenColor));
  }
  EXPECT_EQ(stamp, (Strings{"REMOVED@1520,1000:" + std::to_string(ui::RGB(0, 0, 200)),
                            "REMOVED@1500,980:" + std::to_string(ui::RGB(200, 0, 10))}));
}

// "Generated by:" names the requester and the phone in brackets; without a
// phone, the name alone.
TEST(ApprovalQueue, GeneratedByShowsNoEmptyBrackets) {
  struct Case {
    const char* by;
    const char* phone;
    const char* shown;
    bool system;
  };
  for (const Case& c : {Case{"lukas castillo", "", "LUKAS CASTILLO", false},
                        Case{"lukas castillo", " 4471 ", "LUKAS CASTILLO (4471)", false},
                        Case{"SYSTEM", "N/A", "SYSTEM (N/A)", true}}) {
    SCOPED_TRACE(c.shown);
    QueueSite f;
    test::OpenWO o = Complete("H1");
    o.ReqBy = c.by;
    o.ReqExt = c.phone;
    Add(f.site, o);
    frmApprovals& w = f.Window({"H1"});
    w.ShowApprovalDetails();
    EXPECT_EQ(w.Label4.Caption(), c.shown);
    EXPECT_EQ(w.Picture7.Visible(), c.system);
  }
}

// Work requests all carry the routine and task "N/A": another request's
// closing is no performance of this one, and its date no link.
TEST(ApprovalQueue, ARequestHasNoLastPerformance) {
  QueueSite f;
  test::OpenWO o = Complete("J1");
  o.TaskNum = "N/A";
  Add(f.site, o);
  Add(f.site, test::WOC{.WONum = "J0",
                        .RoutNum = "N/A",
                        .TaskNum = "N/A",
                        .CloseType = "0",
                        .CloseDate = "12/14/2026"});
  frmApprovals& w = f.Window({"J1"});
  w.ShowApprovalDetails();
  EXPECT_EQ(w.Label26.Caption(), "N/A");
  EXPECT_EQ(w.Label29.Caption(), "N/A");
  t::Click(w.Label26);  // no date popup: the driver fails on one
}

TEST(ApprovalQueue, SkipAndDeleteAskUnlessConfirmationsAreBypassed) {
  for (bool bypass : {false, true}) {
    SCOPED_TRACE(bypass);
    QueueSite f;
    Add(f.site, Complete("H1"));
    Add(f.site, Complete("H2"));
    int dialogs = 0;
    f.driver.OnModal<frmSkipSI>([&](frmSkipSI& d) {
      ++dialogs;
      d.Command1_Click();
    });
    f.driver.OnModal<frmDeleteSI>([&](frmDeleteSI& d) {
      ++dialogs;
      d.Command1_Click();
    });
    frmApprovals& w = f.Window({"H1"}, bypass);
    t::Click(w.Command19);
    w.List1.SetSelected(0, true);  // H2 is the only one left
    t::Click(w.Command21);
    EXPECT_EQ(dialogs, bypass ? 0 : 2);
    EXPECT_EQ(f.Column("H1", "WONum") + f.Column("H2", "WONum"), "<gone><gone>");
    EXPECT_EQ(test::Rows(f.site.qwoc(), "Select CloseType from WOC where WONum = 'H1'"),
              Strings{"1"});
    EXPECT_EQ(f.Boxes("Success"), bypass ? 0 : 2);
    EXPECT_EQ(w.List1.ListCount(), 0);
    EXPECT_TRUE(w.QueueChanged);
  }
}

TEST(ApprovalQueue, EditFillsTheZoomWindowFromPanelAndRow) {
  QueueSite f;
  test::OpenWO o = Complete("J1");
  o.CmpMin = "90";
  o.EstTime = "60";
  o.AssignTo = "";
  o.Class = "GONE CLASS";
  o.StaffQty = "3";
  o.RtOR = "1";
  o.rCat2 = "X";
  Add(f.site, o);
  test::OpenWO mi = Complete("J2");
  mi.RoutItem = "MULTIPLE ITEM TASK";
  mi.EstTime = "";
  mi.ReqBy = "SYSTEM";
  Add(f.site, mi);
  f.settings().IndLogging = true;
  struct Seen {
    std::string caption, combo1, text6, badge, text4;
    bool locked = false, multi = false, responsibility = false, orShown = false, editItem = false;
  };
  Seen seen;
  f.driver.OnModal<frmMax>([&](frmMax& m) {
    seen = {m.Caption(),       m.Combo1.Text(),           m.Text6.Text(),
            m.Label30.Caption(), m.Text4.Text(),          m.Text4.Locked(),
            m.picMulti.Visible(), m.Picture6.Enabled(),   m.picOR.Visible(),
            m.Picture17.Visible()};
    ui::Unload(m);
  });
  frmApprovals& w = f.Window({"J1"});
  w.ShowApprovalDetails();
  t::Click(w.Command5);
  EXPECT_EQ(seen.caption, "Work Order Zoom (Edit Mode)");
  EXPECT_EQ(seen.combo1, "GONE CLASS");  // added for this opening
  EXPECT_EQ(seen.text6 + "|" + seen.badge + "|" + seen.text4, "3| 150% |1");
  EXPECT_TRUE(seen.locked);
  EXPECT_FALSE(seen.multi);
  EXPECT_TRUE(seen.responsibility);
  EXPECT_TRUE(seen.orShown);
  EXPECT_TRUE(seen.editItem);
  EXPECT_TRUE(w.QueueChanged);

  f.Window({"J2"});
  w.ShowApprovalDetails();
  t::Click(w.Command5);
  EXPECT_EQ(seen.badge, " 0% ");
  EXPECT_TRUE(seen.multi);
  EXPECT_FALSE(seen.responsibility);
  EXPECT_FALSE(seen.editItem);
}

// An order removed after the panel showed it: the edit's read fails and
// is reported, the panel shows it removed, and no window opens.
TEST(ApprovalQueue, EditOfAnOrderRemovedMeanwhileReportsTheFailedRead) {
  QueueSite f;
  Add(f.site, Complete("L1"));
  frmApprovals& w = f.Window({"L1"});
  w.ShowApprovalDetails();
  ASSERT_EQ(w.Label35.Caption(), "L1");
  test::Exec(f.site.qtasks(), "Delete from OpenWO where WONum = 'L1'");
  t::Click(w.Command5);
  EXPECT_EQ(f.Boxes("PV226 : Retrieval Failure"), 1);
  EXPECT_EQ(f.LastText().rfind("Could not retrieve data from database.\r\n(", 0), 0u)
      << f.LastText();
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV226 : Retrieval Failure"), std::string::npos);
  EXPECT_TRUE(f.edited.empty());
  EXPECT_EQ(w.Label35.Caption(), "");
}

// Another workstation changes the assignee after the panel was read: the
// edit opens on the order as stored, and a save of another field keeps it.
TEST(ApprovalQueue, EditAfterAnotherWorkstationsSaveShowsAndKeepsItsChange) {
  QueueSite f;
  Add(f.site, Complete("K1"));
  frmApprovals& w = f.Window({"K1"});
  w.ShowApprovalDetails();
  ASSERT_EQ(w.Label18.Caption(), "BOB FIXER");
  test::Exec(f.site.qtasks(), "Update OpenWO set AssignTo = 'ANN OTHER' where WONum = 'K1'");
  std::string assignee;
  f.driver.OnModalOnce<frmMax>([&](frmMax& m) {
    assignee = m.Combo4.Text();
    m.Text1.SetText("OPEN THE VALVE SLOWLY");
    t::Click(m.Command21);
    if (m.Visible()) ui::Unload(m);
  });
  t::Click(w.Command5);
  EXPECT_EQ(assignee, "ANN OTHER");
  EXPECT_EQ(test::Rows(f.site.qtasks(), "Select AssignTo, WorkInst from OpenWO where WONum = 'K1'"),
            Strings{"ANN OTHER|OPEN THE VALVE SLOWLY"});
  EXPECT_EQ(w.Label18.Caption(), "ANN OTHER");
}

// The activity-log box of the edit is open to typing, also under
// individual logging; only AUDITLOCK locks it, for non-administrators.
TEST(ApprovalQueue, EditLocksTheActivityLogOnlyUnderAuditLock) {
  struct Case {
    bool indLogging;
    const char* level;
    bool auditLock;
    bool locked;
  };
  const Case cases[] = {
      {true, "2", false, false}, {true, "1", false, false},  {true, "2", true, false},
      {true, "1", true, true},   {false, "1", false, false}, {false, "1", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.indLogging ? "logging " : "") + "level " + c.level +
                 (c.auditLock ? " AUDITLOCK" : ""));
    QueueSite f;
    Add(f.site, Complete("K1"));
    // A regular account edits as an approver.
    Add(f.site, test::WOApprovers{.UserName = f.p().UserInfo.FullName});
    f.settings().IndLogging = c.indLogging;
    f.p().Get<core::OptionStore>().SetChecked(core::kBoxLockLogsInEdit, c.auditLock);
    std::optional<bool> locked;
    f.driver.OnModal<frmMax>([&](frmMax& m) {
      locked = m.Text3.Locked();
      ui::Unload(m);
    });
    frmApprovals& w = f.Window({"K1"});
    f.p().UserInfo.AccessLevel = c.level;
    w.ShowApprovalDetails();
    t::Click(w.Command5);
    ASSERT_TRUE(locked.has_value());
    EXPECT_EQ(*locked, c.locked);
  }
}

// The main window's approvals command on the demo site: the presets, an
// approval with its notice in the outbox, and the close that refreshes the
// badge and the queue.
TEST(ApprovalQueue, ApprovingFromTheMainWindowReachesQueueBadgeAndOutbox) {
  test::DemoProgramFixture f;
  core::Program& p = f.p();
  p.UserInfo.AccessLevel = "2";
  p.MailCLOC = "/mail";
  p.Get<approvals::MailPause>().sleep = [](std::chrono::milliseconds) {};
  p.Get<core::Settings>().NotifyAssign = true;
  p.Get<core::Settings>().MailOff = true;
  test::Exec(f.site.qtasks(), "Delete from AutoApprove");
  Add(f.site, test::EMPS{.EmpNo = "T-9", .EmpName = "PAT FITTER", .EMail = "pat@plant.example",
                         .Role = "1"});
  test::OpenWO o = Complete("990001");
  o.AssignTo = "PAT FITTER";
  Add(f.site, o);
  p.Get<core::StartUpHooks>().loadWOQueue();
  core::SaveRegFlag(p, "PV_BPConfirm", 1);
  f.driver.OnModalOnce<frmApprovals>([&](frmApprovals& w) {
    EXPECT_EQ(w.Check1.Value(), ui::vbChecked);
    EXPECT_FALSE(w.cmdMail.Enabled());
    int row = -1;
    for (int i = 0; i < w.List1.ListCount(); ++i)
      if (frmApprovals::EntryNumber(w.List1.List(i)) == "990001") row = i;
    ASSERT_GE(row, 0);
    for (int i = 0; i < w.List1.ListCount(); ++i) w.List1.SetSelected(i, i == row);
    w.List1.SetListIndex(row);
    t::Click(w.Command1);
    t::Click(w.Command2);
  });
  p.Get<core::MainCommandHooks>().showApprovals();
  EXPECT_EQ(test::Rows(f.site.qtasks(), "Select ReqApproval from OpenWO where WONum = '990001'"),
            Strings{"0"});
  const Strings waiting =
      test::Rows(f.site.qtasks(), "Select count(*) from OpenWO where ReqApproval = '1'");
  frmMain& m = p.Form<frmMain>();
  if (waiting[0] == "0") {
    EXPECT_FALSE(m.picAppCount.Visible());
  } else {
    EXPECT_EQ(m.lblAppCount.Caption(), waiting[0]);
  }
  bool listed = false;
  for (long r = 0; r < m.MF1.Rows(); ++r)
    for (long c = 0; c < m.MF1.Cols(); ++c) listed = listed || m.MF1.TextMatrix(r, c) == "990001";
  EXPECT_TRUE(listed);
  int messages = 0;
  for (const auto& e : std::filesystem::directory_iterator(f.site.root() / "outbox"))
    messages += e.path().extension() == ".eml";
  EXPECT_EQ(messages, 1);
}

}  // namespace
