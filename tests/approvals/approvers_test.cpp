// Approvers, override candidates and the task types reserved to approvers:
// the lists, the moves and the saves, and a failed save that keeps the
// stored rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "approvals/approver_lists.h"
#include "approvals/frmAppUsers.h"
#include "approvals/frmTaskTypesAppr.h"
#include "approvals_site.h"
#include "ui/testing.h"

namespace {

using approvals_test::ApprovalsSite;
using approvals_test::Strings;
namespace t = ui::testing;

// The match is exact, case and blanks included, so a check for "BOB FIXER" says nothing about "bob
// fixer".
bool Has(const Strings& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Keeps the order of the list box, so comparing the result with a literal list checks the order of
// the entries as well as their names.
Strings Entries(const ui::ListBox& l) {
  Strings out;
  for (int i = 0; i < l.ListCount(); ++i) out.push_back(l.List(i));
  return out;
}

// Empties both account tables first, so that the expected lists hold just the rows a test adds.
// READ ONLY has role 0 and serves as the account that must not be offered as an override
// candidate.
struct ApproverSite : ApprovalsSite {
  ApproverSite() {
    p().UserInfo.AccessLevel = "2";
    test::Exec(site.qtasks(), "Delete from WOApprovers");
    test::Exec(site.qtasks(), "Delete from OverrideListing");
    // Differs from the employee BOB FIXER in case and by a trailing blank. The windows show it
    // trimmed, and the blank later tells an untouched row from a rewritten one.
    Add(site, test::WOApprovers{.UserName = "bob fixer "});
    Add(site, test::EMPS{.EmpNo = "T-7", .EmpName = "READ ONLY", .Role = "0"});
  }
  Strings Approvers() { return test::Rows(site.qtasks(), "Select UserName from WOApprovers"); }
  void WithAccess(const std::function<void(frmAppUsers&)>& use) {
    // The handler has to be registered before the window is shown, because the call that shows it
    // is modal and `use` runs inside it.
    driver.OnModalOnce<frmAppUsers>([&](frmAppUsers& w) {
      use(w);
      // A successful save has already unloaded the window; after a failed one it is still open and
      // must be closed here for the modal call to return.
      if (p().IfLoaded<frmAppUsers>()) ui::Unload(w);
    });
    approvals::ShowApprovalAccess(p());
  }
};

TEST(ApprovalsApprovers, ListedAccountsAreNoCandidatesWhateverTheirCase) {
  ApproverSite f;
  const approvals::AccountLists a = approvals::LoadApproverLists(f.p());
  EXPECT_EQ(a.listed, Strings{"bob fixer"});
  EXPECT_FALSE(Has(a.candidates, "BOB FIXER"));
  EXPECT_TRUE(Has(a.candidates, "O'NEIL"));
  EXPECT_FALSE(Has(a.candidates, "ADA ADMIN"));  // regular accounts only
  Add(f.site, test::OverrideListing{.UserName = "O'NEIL"});
  const approvals::AccountLists o = approvals::LoadOverrideLists(f.p());
  EXPECT_EQ(o.listed, Strings{"O'NEIL"});
  // Unlike the approvers' candidates, these include ADA ADMIN with role 2.
  EXPECT_TRUE(Has(o.candidates, "ADA ADMIN"));
  EXPECT_FALSE(Has(o.candidates, "O'NEIL"));
  EXPECT_FALSE(Has(o.candidates, "READ ONLY"));
  // With a site, only the regular accounts of the current site.
  f.p().Paths.SiteFolder = "/sites/north";
  f.p().CurSiteID = 901;
  // T-2 is O'NEIL at the current site 901 and R-77 is RITA REQUESTER at 902, so O'NEIL alone
  // remains a candidate.
  Add(f.site, test::usites{.EmpNo = "T-2", .SiteID = 901, .Role = "1"});
  Add(f.site, test::usites{.EmpNo = "R-77", .SiteID = 902, .Role = "1"});
  const approvals::AccountLists s = approvals::LoadApproverLists(f.p());
  EXPECT_EQ(s.candidates, Strings{"O'NEIL"});
  // The site narrows the candidates only: bob fixer has no row in usites and stays listed.
  EXPECT_EQ(s.listed, Strings{"bob fixer"});
}

TEST(ApprovalsApprovers, MovesAndSaveRewriteTheList) {
  ApproverSite f;
  f.WithAccess([&](frmAppUsers& w) {
    EXPECT_EQ(Entries(w.List2), Strings{"bob fixer"});
    // Label3 counts the listed accounts and Label51 the candidates.
    EXPECT_EQ(w.Label3.Caption(), "1");
    EXPECT_EQ(w.Label51.Caption(), std::to_string(w.List1.ListCount()));
    t::Pick(w.List1, "O'NEIL");
    t::Click(w.Command10);
    EXPECT_EQ(Entries(w.List2), (Strings{"bob fixer", "O'NEIL"}));
    EXPECT_EQ(w.Label3.Caption(), "2");
    t::Pick(w.List2, "bob fixer");
    t::PressKey(w.List2, ui::vbKeyDelete);
    EXPECT_EQ(Entries(w.List2), Strings{"O'NEIL"});
    // Once the first entry is deleted, the selection rests on the one that moved up into its
    // place.
    EXPECT_EQ(w.List2.ListIndex(), 0);
    t::Click(w.Command16);
    EXPECT_EQ(f.p().IfLoaded<frmAppUsers>(), nullptr);
  });
  EXPECT_EQ(f.Approvers(), Strings{"O'NEIL"});
  EXPECT_NE(f.site.HostLogText().find("Updated list of Approvers."), std::string::npos);
}

TEST(ApprovalsApprovers, AFailedSaveKeepsTheApprovers) {
  ApproverSite f;
  f.p().RetryLimit = 2;
  // A name longer than the column's 30 characters is refused.
  Add(f.site,
      test::EMPS{.EmpNo = "T-8", .EmpName = "AN EMPLOYEE WITH A VERY LONG NAME", .Role = "1"});
  f.WithAccess([&](frmAppUsers& w) {
    t::Pick(w.List1, "AN EMPLOYEE WITH A VERY LONG NAME");
    t::DblClick(w.List1);
    f.driver.ExpectMsgBox("Could not update database.");
    t::Click(w.Command16);
    EXPECT_TRUE(w.Visible());
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV224 : Update Failed");
  // The trailing blank is still there, so this is the row as first stored and not one written
  // again from the trimmed list entry.
  EXPECT_EQ(f.Approvers(), Strings{"bob fixer "});
}

TEST(ApprovalsTaskTypes, ReservedTypesAreSelectedAndSavedWithoutProject) {
  ApproverSite f;
  test::Exec(f.site.qtasks(), "Delete from tType");
  test::Exec(f.site.qtasks(), "Delete from tTypeApprv");
  for (const char* type : {"REPAIR", "PROJECT", "INSPECT", "SAFETY"})
    Add(f.site, test::tType{.TaskType = type});
  // Stored in lower case, yet it must select the entry SAFETY; the save then writes the spelling
  // of the list.
  Add(f.site, test::tTypeApprv{.TaskTypeApprv = "safety"});
  const auto stored = [&] {
    return test::Rows(f.site.qtasks(), "Select TaskTypeApprv from tTypeApprv");
  };
  f.driver.OnModalOnce<frmTaskTypesAppr>([&](frmTaskTypesAppr& w) {
    EXPECT_EQ(Entries(w.List1), (Strings{"REPAIR", "INSPECT", "SAFETY"}));
    // SAFETY is at index 2, not 3, because PROJECT is left out of the list.
    EXPECT_TRUE(w.List1.Selected(2));
    EXPECT_EQ(w.List1.ListIndex(), 0);
    // Ctrl adds REPAIR to the selection; SAFETY stays selected and is saved with it.
    t::Pick(w.List1, "REPAIR", ui::vbCtrlMask);
    f.driver.ExpectMsgBox("Task Type filters updated successfully.");
    t::Click(w.Command3);
  });
  approvals::ShowTaskTypeFiltering(f.p());
  EXPECT_EQ(stored(), (Strings{"REPAIR", "SAFETY"}));
  // A failing insert keeps what was stored.
  f.p().RetryLimit = 2;
  // Only INSPECT is refused, while REPAIR and SAFETY would be accepted. The save can therefore
  // fail part-way, and the rows it replaces must still come back.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON tTypeApprv WHEN NEW.TaskTypeApprv = "
                "'INSPECT' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  f.driver.OnModalOnce<frmTaskTypesAppr>([&](frmTaskTypesAppr& w) {
    // Brings INSPECT into the selection, without which the trigger would not fire.
    t::Click(w.Command7);
    f.driver.ExpectMsgBox("Could not update database.");
    t::Click(w.Command3);
    ui::Unload(w);
  });
  approvals::ShowTaskTypeFiltering(f.p());
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "PV393 : Update Failed");
  EXPECT_EQ(stored(), (Strings{"REPAIR", "SAFETY"}));
}

}  // namespace
