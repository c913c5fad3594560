// Automatic approval: which waiting requests the rule releases and with
// what, two workstations applying it together, the pending-approval badge,
// and the settings window's save.
#include <gtest/gtest.h>

#include <string>

#include "approvals/auto_approve.h"
#include "approvals/frmAutoApprove.h"
#include "approvals_site.h"
#include "common/processes.h"
#include "core/frmMain.h"
#include "core/picklists.h"
#include "jet/database.h"
#include "ui/testing.h"

namespace {

using approvals_test::ApprovalsSite;
using approvals_test::Strings;
namespace t = ui::testing;

// Clears the demo site's waiting requests, rule and log rows, so that a test sees only its own.
// The delete also takes the open order 900001, which the base site adds as awaiting approval.
struct RuleSite : ApprovalsSite {
  RuleSite() {
    p().UserInfo.AccessLevel = "2";
    test::Exec(site.qtasks(), "Delete from OpenWO where ReqApproval = '1'");
    test::Exec(site.qtasks(), "Delete from AutoApprove");
    test::Exec(site.qtasks(), "Delete from Ind_Audit");
    Add(site, test::uClass{.Class = "TESTMECH"});
    // Answers every message box with OK, so a test need not announce each one and can look at the
    // recorded boxes afterwards.
    driver.OnMsgBox([](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    core::Settings& s = settings();
    s.NotifyAssign = true;
    // The four names belong to the four digits of a rule's AppType by position: "0100" releases
    // requests whose priority is PriorityName2.
    s.PriorityName1 = "EMERGENCY";
    s.PriorityName2 = "HIGH";
    s.PriorityName3 = "NORMAL";
    s.PriorityName4 = "LOW";
  }
  // Replaces the single AutoApprove row. It hides the base site's Rule, which lists accounts for
  // notices, so a test on this site that needs that one must qualify the call.
  void Rule(const std::string& appType) {
    test::Exec(site.qtasks(), "Delete from AutoApprove");
    test::Exec(site.qtasks(),
               "Insert into AutoApprove (AppType, aaResp, aaClass, aaAssignTo, aaIHCostC, "
               "aaStaffQty, aaIHTax, aaContractor, aaRateHR, aaConCostC, aaConTax, aaTaxOpt, "
               "aaTaxMisc) values (?, '0', '', 'BOB FIXER', 'CC-1', '2', '5', '', '', '', '', '3', "
               "'1')",
               {appType});
  }
  // Contractor, AuditTrail and TaxMisc start with values of their own, so a test can tell what a
  // release overwrites from what it leaves alone.
  void Request(const std::string& number, const std::string& priority,
               const std::string& reqBy = "RITA REQUESTER") {
    Add(site, test::OpenWO{.WONum = number,
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "P-1",
                           .TaskDesc = "FIX",
                           .Priority = priority,
                           .Contractor = "OLD CO",
                           .AuditTrail = "earlier text",
                           .ReqBy = reqBy,
                           .ReqApproval = "1",
                           .TaxMisc = "0"});
  }
  // Sorted by number, so the expected lists don't depend on the order in which rows are stored.
  Strings Waiting() {
    return test::Rows(site.qtasks(), "Select WONum from OpenWO where ReqApproval = '1' order by WONum");
  }
  std::string Column(const std::string& number, const std::string& column) {
    // The column name is pasted into the statement and must be a literal of the test; the number
    // is bound. "<gone>" tells a missing order from an empty field.
    const Strings r =
        test::Rows(site.qtasks(), "Select " + column + " from OpenWO where WONum = ?", {number});
    return r.empty() ? "<gone>" : r[0];
  }
};

TEST(AutoApproval, TheRuleReleasesOnlyTheClassesItNames) {
  struct Case {
    const char* appType;  // nullptr: no rule row
    Strings waiting;
  };
  // No row, all zeros and an empty AppType each release nothing. "1000" takes K1 although its
  // priority is written "emergency " with a blank. "1111" also takes K2 and K5, but leaves K3,
  // whose priority matches no name, and K4, which SYSTEM requested.
  for (const Case& c : {Case{nullptr, {"K1", "K2", "K3", "K4", "K5"}},
                        Case{"0000", {"K1", "K2", "K3", "K4", "K5"}},
                        Case{"", {"K1", "K2", "K3", "K4", "K5"}},
                        Case{"1000", {"K2", "K3", "K4", "K5"}},
                        Case{"1111", {"K3", "K4"}}}) {
    SCOPED_TRACE(c.appType ? c.appType : "none");
    // A new site for each case, since a release changes the stored orders.
    RuleSite f;
    if (c.appType) f.Rule(c.appType);
    f.Request("K1", "emergency ");
    f.Request("K2", "LOW");
    f.Request("K3", "URGENT");  // no class of that name
    f.Request("K4", "EMERGENCY", "SYSTEM");
    f.Request("K5", "HIGH");
    approvals::ApplyAutoApproval(f.p());
    EXPECT_EQ(f.Waiting(), c.waiting);
  }
}

TEST(AutoApproval, AReleasedRequestTakesTheValuesTheNoteAndALogRow) {
  RuleSite f;
  f.Rule("0100");
  f.Request("L1", "HIGH");
  f.settings().IndLogging = true;
  // A renamed class 2: the request of the old name waits.
  f.Request("L2", "URGENT");
  f.settings().PriorityName2 = "URGENT";
  f.Request("L3", "HIGH");
  approvals::ApplyAutoApproval(f.p());
  // The names are compared as they stand when the rule is applied: digit 2 now means URGENT, so L1
  // and L3 with the old name HIGH both wait, whether added before or after the renaming.
  EXPECT_EQ(f.Waiting(), (Strings{"L1", "L3"}));
  // The rule's empty contractor clears OLD CO, and TaxOpt becomes 3. TaxMisc keeps the order's 0
  // although the rule holds 1.
  EXPECT_EQ(f.Column("L2", "Resp") + "|" + f.Column("L2", "AssignTo") + "|" +
                f.Column("L2", "IHCostC") + "|" + f.Column("L2", "Contractor") + "|" +
                f.Column("L2", "TaxOpt") + "|" + f.Column("L2", "TaxMisc"),
            "0|BOB FIXER|CC-1||3|0");  // TaxMisc untouched
  // rfind from position 0 gives 0 only if the text starts with the note.
  EXPECT_EQ((f.Column("L2", "AuditTrail").rfind("(This item was automatically approved on ", 0)),
            0u);
  // The log names SYSTEM as the account, not the signed-in Ada Admin.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "Select WONum, AccountID, AuditTrail from Ind_Audit"),
            Strings{"L2|SYSTEM|AUTOMATICALLY APPROVED"});
  EXPECT_EQ(f.mail->Addresses(), Strings{"bob@plant.example"});
  // Nothing qualifies any more: nothing is written or sent again.
  approvals::ApplyAutoApproval(f.p());
  EXPECT_EQ(f.mail->sent.size(), 1u);
}

TEST(AutoApproval, TwoWorkstationsApplyingTogetherReleaseLogAndNotifyOnce) {
  RuleSite f;
  f.Rule("1111");
  f.settings().IndLogging = true;
  // Twelve requests, M10 to M21, all of a class the rule releases.
  for (int i = 0; i < 12; ++i) f.Request("M" + std::to_string(10 + i), "HIGH");
  // Closed before the children start, because a SQLite connection must not be carried across a
  // fork.
  jet::CloseAllCached();
  const std::vector<int> notices = test_processes::InChildProcesses(2, [&](int) {
    approvals::ApplyAutoApproval(f.p());
    // Each child records mail in its own copy of the site, so the parent learns the number only
    // through this return value.
    return static_cast<int>(f.mail->sent.size());
  });
  // How the two share the work is left open; only the sum is fixed. More than 12 would mean that
  // both had released and announced the same request.
  EXPECT_EQ(notices[0] + notices[1], 12);
  EXPECT_TRUE(f.Waiting().empty());
  EXPECT_EQ(test::Rows(f.site.qtasks(), "Select count(*) from Ind_Audit"), Strings{"12"});
}

TEST(AutoApproval, TheBadgeShowsTheWaitingCount) {
  RuleSite f;
  frmMain& m = f.p().Form<frmMain>();
  approvals::UpdateApprovalCount(f.p());
  // With nothing waiting the badge is hidden rather than showing 0.
  EXPECT_FALSE(m.picAppCount.Visible());
  f.Request("N1", "LOW");
  f.Request("N2", "LOW");
  approvals::UpdateApprovalCount(f.p());
  EXPECT_TRUE(m.picAppCount.Visible());
  EXPECT_EQ(m.lblAppCount.Caption(), "2");
}

struct SettingsSite : RuleSite {
  // Opens the settings window, lets `use` work in it, and closes it if it
  // is still loaded.
  void With(const std::function<void(frmAutoApprove&)>& use) {
    // Registered before the window is shown, as the call below is modal and returns once the
    // window is closed.
    driver.OnModalOnce<frmAutoApprove>([&](frmAutoApprove& w) {
      use(w);
      if (p().IfLoaded<frmAutoApprove>()) ui::Unload(w);
    });
    approvals::ShowAutoApprove(p());
  }
  // The fields come back joined by "|" in the order selected here, which the expected rows below
  // must follow. aaIHTax is not among them.
  Strings Stored() {
    return test::Rows(site.qtasks(),
                      "Select AppType, aaResp, aaClass, aaAssignTo, aaIHCostC, aaStaffQty, "
                      "aaContractor, aaRateHR, aaConCostC, aaConTax, aaTaxOpt, aaTaxMisc from "
                      "AutoApprove");
  }
};

TEST(AutoApproveSettings, SaveChecksInOrderAndWritesTheRule) {
  struct Case {
    const char* name;
    std::function<void(frmAutoApprove&)> fill;
    const char* message;  // nullptr: saved
  };
  // The first three cases each fill in one field more than the one before, and so show the order
  // of the checks: contractor, then rate, then tax. Without Option3 the rule is for in-house staff
  // and a class or employee is asked for instead.
  const std::vector<Case> cases = {
      {"no contractor", [](frmAutoApprove& w) { w.Option3.SetValue(true); },
       "A CONTRACTOR must be selected prior to saving task."},
      {"no rate",
       [](frmAutoApprove& w) {
         w.Option3.SetValue(true);
         w.Combo8.SetText("ACME");
       },
       "You must enter a RATE (PER HOUR) value prior to saving task."},
      {"tax over 100",
       [](frmAutoApprove& w) {
         w.Option3.SetValue(true);
         w.Combo8.SetText("ACME");
         w.Text2.SetText("40");
         w.Text3.SetText("101");
       },
       "Invalid TAX RATE percentage. Valid range is from 0 to 100."},
      {"no class or employee", [](frmAutoApprove&) {},
       "You must either select a CLASS or an INDIVIDUAL prior to saving task."},
      {"negative staff",
       [](frmAutoApprove& w) {
         t::Pick(w.Combo6, "TESTMECH");
         w.Text7.SetText("-1");
       },
       "Staff QUANTITY cannot be less than zero."},
      {"in-house, tax 150 allowed",
       [](frmAutoApprove& w) {
         // Check1 and Check3 stand for digits 1 and 3 of AppType, giving "1010". With the parts
         // box cleared and labor still ticked, TaxOpt is saved as 2.
         w.Check1.SetValue(ui::vbChecked);
         w.Check3.SetValue(ui::vbChecked);
         w.chkTaxParts.SetValue(ui::vbUnchecked);
         t::Pick(w.Combo7, "BOB FIXER");
         w.Text8.SetText("150");
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsSite f;
    f.settings().DefTaxMisc = 1;
    f.settings().DefTaxLabor = 1;
    f.With([&](frmAutoApprove& w) {
      c.fill(w);
      t::Click(w.Command16);
    });
    if (c.message) {
      EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, c.message);
      // A refused save must leave the table empty, not merely show the message.
      EXPECT_TRUE(f.Stored().empty());
    } else {
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Success");
      // NONE and the staff quantity 1 are saved without the test entering them. The four empty
      // fields after the 1 are the contractor's, unused for in-house work.
      EXPECT_EQ(f.Stored(), Strings{"1010|0||BOB FIXER|NONE|1|||||2|1"});
    }
  }
}

TEST(AutoApproveSettings, TheRuleLoadsBackAndAFailedSaveKeepsIt) {
  SettingsSite f;
  f.Rule("0101");
  f.With([&](frmAutoApprove& w) {
    EXPECT_TRUE(w.Option4.Value());
    EXPECT_EQ(w.Combo7.Text(), "BOB FIXER");
    EXPECT_EQ(w.Combo5.Text(), "CC-1");  // kept although no longer listed
    EXPECT_EQ(w.Check2.Value(), ui::vbChecked);
    EXPECT_EQ(w.Check1.Value(), ui::vbUnchecked);
    // TaxOpt 3 ticks both boxes, and each ticked box counts 1.
    EXPECT_EQ(w.chkTaxLabor.Value() + w.chkTaxParts.Value(), 2);
    EXPECT_EQ(w.Text7.MaxLength(), 5);
    // Created only once the rule has loaded, so the window opens normally and just the save's
    // insert is refused.
    test::ExecRaw(f.site.qtasks(),
                  "CREATE TRIGGER refuse_rule BEFORE INSERT ON AutoApprove BEGIN SELECT "
                  "RAISE(ABORT, 'refused'); END");
    // Would turn the rule into "1101"; finding "0101" stored afterwards shows that the old row
    // survived the failed save.
    w.Check1.SetValue(ui::vbChecked);
    t::Click(w.Command16);
    EXPECT_TRUE(w.Visible());
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV414 : Update Failed");
  // No box on the way may have reported success, not only the last one.
  for (const auto& b : f.driver.MsgBoxes()) EXPECT_NE(b.Title, "Success");
  EXPECT_EQ(f.Stored(), Strings{"0101|0||BOB FIXER|CC-1|2|||||3|1"});
}

TEST(AutoApproveSettings, SystemIsRefusedAndAFailedStaffFillClearsTheBusyFlag) {
  SettingsSite f;
  f.p().UserInfo.FullName = "SYSTEM";
  f.driver.ExpectMsgBox("You are not authorized to perform this function.");
  approvals::ShowAutoApprove(f.p());
  EXPECT_EQ(f.p().IfLoaded<frmAutoApprove>(), nullptr);

  f.p().UserInfo.FullName = "ADA ADMIN";
  f.p().RetryLimit = 2;
  f.p().Paths.UserDbFolder = "/no/such/folder";
  // Gets the window without showing it, so the staff fill can be called directly and no modal
  // handler is needed.
  frmAutoApprove& w = f.p().Form<frmAutoApprove>();
  f.driver.ExpectMsgBox("Could not retrieve data from database.");
  w.LoadAutoApproveStaff();
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV186 : Retrieval Failure");
  // The flag must be back at 0 even though the fill ended early on the missing folder.
  EXPECT_EQ(f.p().Get<core::PickLists>().EmpListBusy, 0);
}

}  // namespace
