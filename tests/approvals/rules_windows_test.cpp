// The notification rules window with its account picker, and the manual
// e-mail settings: what they show, what a save writes, and that a failed
// or refused save keeps what was stored.
#include <gtest/gtest.h>

#include <functional>

#include "approvals/frmMailConfig.h"
#include "approvals/frmMailNotify.h"
#include "approvals/frmSelAccounts.h"
#include "approvals_site.h"
#include "ui/testing.h"

namespace {

using approvals_test::ApprovalsSite;
using approvals_test::Strings;
namespace t = ui::testing;

// Drives the notification rules window and the mail settings window on a demo site that starts
// with an administrator and three stored rules. A test first registers what it will do in the
// modal window, then opens it; the registered body runs while the window shows, and the opening
// call returns once it has closed. Results are then read from two places, the database rows
// through StoredRules and Key, and the settings held in memory, since a save has to keep both in
// step. The rules and the keys live in different database files, so a refused save is checked
// against both.
struct RulesSite : ApprovalsSite {
  RulesSite() {
    p().UserInfo.AccessLevel = "2";
    Add(site,
        test::EMPS{
            .EmpNo = "T-6", .EmpName = "Mary Lower", .EMail = "mary@plant.example", .Role = "1"});
    // The rule holds "mary lower", the employee record "Mary Lower" and the window shows "MARY
    // LOWER", so finding the account must ignore case. The apostrophe in O'NEIL puts a quote
    // character into the names the save has to write.
    Rule("CLOSURE", {"mary lower", "O'NEIL"});
    Rule("CREATED", {"BOB FIXER"});
  }
  void WithRules(const std::function<void(frmMailNotify&)>& use) {
    driver.OnModalOnce<frmMailNotify>([&](frmMailNotify& w) {
      use(w);
      // A save that succeeds closes the window by itself, so the program is asked whether the form
      // is still loaded before w is used again.
      if (p().IfLoaded<frmMailNotify>()) ui::Unload(w);
    });
    approvals::ShowMailNotify(p());
  }
  Strings StoredRules() {
    // There is no order clause, so the expected lists rely on the order in which the database
    // returns the rows.
    return test::Rows(site.qtasks(), "Select Rule & ':' & Account from NotifyRules");
  }
  std::string Key(const char* key) {
    const Strings v =
        test::Rows(site.qmparm(), "Select [Value] from eKeys where Variable = ?", {key});
    // The marker keeps a missing row apart from a row that holds an empty value.
    return v.empty() ? "(none)" : v[0];
  }
};

Strings RulesWindowsTestEntries(const ui::ListBox& l) {
  Strings out;
  for (int i = 0; i < l.ListCount(); ++i) out.push_back(l.List(i));
  return out;
}

TEST(ApprovalsRulesWindow, ListsEditedWithThePickerAreSavedWithTheSwitches) {
  RulesSite f;
  // This is set in memory before the window opens, because the window fills its check boxes from
  // the settings; Check5 then starts at 1.
  f.settings().NotifyOrgClose = true;
  f.WithRules([&](frmMailNotify& w) {
    EXPECT_EQ(RulesWindowsTestEntries(w.List2), (Strings{"MARY LOWER", "O'NEIL"}));
    EXPECT_EQ(w.lblCount2.Caption(), "2");
    EXPECT_EQ(RulesWindowsTestEntries(w.List5), Strings{"BOB FIXER"});
    EXPECT_EQ(w.Check5.Value(), 1);
    EXPECT_EQ(w.Check1.Value(), 0);
    // The picker finds the account the host stores with small letters.
    f.driver.OnModalOnce<frmSelAccounts>([&](frmSelAccounts& s) {
      Strings selected;
      for (int i = 0; i < s.List1.ListCount(); ++i)
        if (s.List1.Selected(i)) selected.push_back(s.List1.List(i));
      EXPECT_EQ(selected, (Strings{"O'NEIL", "Mary Lower"}));
      // Ctrl adds BOB FIXER to the two accounts already selected. The list that comes back follows
      // the picker's order, not the order of the clicks, which puts the new name first.
      t::Pick(s.List1, "BOB FIXER", ui::vbCtrlMask);
      t::Click(s.cmdSave);
    });
    t::Click(w.Command2);
    EXPECT_EQ(RulesWindowsTestEntries(w.List2), (Strings{"BOB FIXER", "O'NEIL", "MARY LOWER"}));
    EXPECT_EQ(w.lblCount2.Caption(), "3");
    // Closing the picker changes nothing; saving it with nothing selected
    // empties the list.
    f.driver.OnModalOnce<frmSelAccounts>([&](frmSelAccounts& s) { t::Click(s.cmdClose); });
    t::Click(w.cmdEdit);
    f.driver.OnModalOnce<frmSelAccounts>([&](frmSelAccounts& s) {
      t::Click(s.cmdNoSel);
      t::Click(s.cmdSave);
    });
    t::Click(w.Command5);
    EXPECT_EQ(w.lblCount5.Caption(), "0");
    t::Click(w.Check1);
    // The answer must be registered before the click, since the message box appears while the
    // click is still being handled.
    f.driver.ExpectMsgBox("Notifications have been updated successfully.");
    t::Click(w.cmdSave);
  });
  // No CREATED row is left because List5 was emptied: a save replaces the stored rules instead of
  // adding to them.
  EXPECT_EQ(f.StoredRules(),
            (Strings{"CLOSURE:BOB FIXER", "CLOSURE:O'NEIL", "CLOSURE:MARY LOWER"}));
  EXPECT_EQ(f.Key("NOTIFYASSIGN"), "1");
  // NotifyOrgClose was changed in the settings object alone and its box was not clicked, so the
  // "1" shows that the save writes the state of untouched boxes too.
  EXPECT_EQ(f.Key("NOTIFYORGCLOSE"), "1");
  EXPECT_EQ(f.Key("NOTIFYBYPWO"), "1");  // as the site had it
  EXPECT_TRUE(f.settings().NotifyAssign);
  EXPECT_NE(f.site.HostLogText().find("Updated notification settings."), std::string::npos);
}

TEST(ApprovalsRulesWindow, AFailedSaveKeepsTheRulesAndTheSwitches) {
  RulesSite f;
  f.p().RetryLimit = 2;
  // The trigger refuses one account and lets MARY LOWER through, so the save can fail after some
  // rows have gone in. RAISE(ABORT) undoes just the failing statement; the earlier rows disappear
  // only if the save rolls back its transaction.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON NotifyRules WHEN NEW.Account = 'O''NEIL' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const Strings before = f.StoredRules();
  f.WithRules([&](frmMailNotify& w) {
    t::Click(w.Check1);
    f.driver.ExpectMsgBox("Could not update database.");
    t::Click(w.cmdSave);
    EXPECT_TRUE(w.Visible());
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV336 : Update Failed");
  EXPECT_EQ(f.StoredRules(), before);
  EXPECT_EQ(f.Key("NOTIFYASSIGN"), "0");
  // The setting in memory may change only after the write has succeeded, or the program would act
  // on a switch that is not stored.
  EXPECT_FALSE(f.settings().NotifyAssign);

  // A settings row that is missing: nothing is written, the key is named.
  test::ExecRaw(f.site.qtasks(), "DROP TRIGGER refuse");
  // An SQL update of a missing row changes nothing and raises no error, so the save has to notice
  // the gap itself.
  test::Exec(f.site.qmparm(), "Delete from eKeys where Variable = 'NOTIFYORGDEL'");
  f.WithRules([&](frmMailNotify& w) {
    // Emptying the CLOSURE list makes the rules differ from the stored ones; without it, unchanged
    // rules would prove nothing.
    f.driver.OnModalOnce<frmSelAccounts>([&](frmSelAccounts& s) {
      t::Click(s.cmdNoSel);
      t::Click(s.cmdSave);
    });
    t::Click(w.Command2);
    t::Click(w.Check1);
    f.driver.ExpectMsgBox("NOTIFYORGDEL");
    t::Click(w.cmdSave);
  });
  EXPECT_EQ(f.StoredRules(), before);
  EXPECT_EQ(f.Key("NOTIFYASSIGN"), "0");
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV336 : Update Failed"), std::string::npos);
}

TEST(ApprovalsRulesWindow, OnlyAnAdministratorSaves) {
  RulesSite f;
  // Lowered after the constructor set "2". Level "1" can still open both windows; the refusal
  // comes at the save button.
  f.p().UserInfo.AccessLevel = "1";
  const Strings before = f.StoredRules();
  f.WithRules([&](frmMailNotify& w) {
    f.driver.ExpectMsgBox("You are not authorized to perform this function.");
    t::Click(w.cmdSave);
  });
  f.driver.OnModalOnce<frmMailConfig>([&](frmMailConfig& w) {
    f.driver.ExpectMsgBox("You are not authorized to perform this function.");
    t::Click(w.cmdSave);
    ui::Unload(w);
  });
  // Command1 of the rules window opens the mail settings. Its handler is called directly, so the
  // rules window need not be shown.
  f.p().Form<frmMailNotify>().Command1_Click();
  EXPECT_EQ(f.StoredRules(), before);
}

TEST(ApprovalsMailConfig, TheSaveWritesEveryKeyInOneGo) {
  struct Case {
    const char* name;
    std::function<void(frmMailConfig&)> change;
    Strings keys;  // DISABLML ... MLDEFATTACH as stored after the save
  };
  const std::vector<Case> cases = {
      {"supplier default, options ticked",
       [](frmMailConfig& w) {
         // These three ticks give the ones at DISABLML, DISABLEMLACCT and MLDEFATTACH.
         t::Click(w.Check1);
         t::Click(w.Check3);
         t::Click(w.Check6);
         // The supplier default has no key of its own: it is stored as "0" in both MLDEFACCOUNT
         // and MLDEFFREE.
         t::Click(w.Option3);
       },
       {"1", "0", "1", "0", "1", "1", "0", "0", "0", "1"}},
      {"account default",
       [](frmMailConfig& w) {
         // Check7 starts ticked, so this click clears it and ALLOWREGML goes from "1" to "0".
         t::Click(w.Check7);
         t::Click(w.Option1);
       },
       {"0", "0", "0", "0", "0", "1", "1", "0", "0", "0"}},
      {"free default, html",
       [](frmMailConfig& w) {
         // Option2 is already on, and clicking it again must leave MLDEFFREE at "1".
         t::Click(w.Option2);
         t::Click(w.Check5);
       },
       {"0", "0", "0", "0", "1", "1", "0", "1", "1", "0"}},
  };
  // The order must match the strings in the cases, because the checks below also use positions 0
  // (DISABLML) and 6 (MLDEFACCOUNT).
  const char* keys[] = {"DISABLML",   "DISABLEMLSUPP", "DISABLEMLACCT", "DISABLEMLFREE",
                        "ALLOWREGML", "ALLOWROML",     "MLDEFACCOUNT",  "MLDEFFREE",
                        "MLDEFHTML",  "MLDEFATTACH"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RulesSite f;
    f.settings().MailRegular = f.settings().MailReadOnly = true;
    f.settings().MailDefFree = true;
    f.driver.OnModalOnce<frmMailConfig>([&](frmMailConfig& w) {
      // The clicks toggle, so the expected keys hold only from this starting state.
      EXPECT_TRUE(w.Option2.Value());
      EXPECT_EQ(w.Check7.Value(), 1);
      c.change(w);
      f.driver.ExpectMsgBox("Notification parameters have been updated successfully.");
      t::Click(w.cmdSave);
    });
    f.p().Form<frmMailNotify>().Command1_Click();
    Strings stored;
    for (const char* k : keys) stored.push_back(f.Key(k));
    EXPECT_EQ(stored, c.keys);
    EXPECT_EQ(f.settings().MailOff, c.keys[0] == "1");
    EXPECT_EQ(f.settings().MailDefAccount, c.keys[6] == "1");
    EXPECT_NE(f.site.HostLogText().find("Updated manual notification parameters."),
              std::string::npos);
  }
}

TEST(ApprovalsMailConfig, AMissingRowWritesNothing) {
  RulesSite f;
  // MLDEFATTACH is the last key in the table above. If the keys were written in that order without
  // a transaction, DISABLML would already be "1" when the gap is found.
  test::Exec(f.site.qmparm(), "Delete from eKeys where Variable = 'MLDEFATTACH'");
  f.driver.OnModalOnce<frmMailConfig>([&](frmMailConfig& w) {
    t::Click(w.Check1);
    f.driver.ExpectMsgBox("MLDEFATTACH");
    t::Click(w.cmdSave);
    EXPECT_TRUE(w.Visible());
    ui::Unload(w);
  });
  f.p().Form<frmMailNotify>().Command1_Click();
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV335 : Update Failed");
  EXPECT_EQ(f.Key("DISABLML"), "0");
  EXPECT_FALSE(f.settings().MailOff);
}

}  // namespace
