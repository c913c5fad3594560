// The override access window: the two lists as loaded, moves by buttons,
// double clicks and keys with the selection each leaves, and the save that
// replaces the listing whole or not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/frmAdmin.h"
#include "admin/frmOverride.h"
#include "support/lookup_site.h"
#include "support/rows.h"
#include "ui/testing.h"

namespace {

// The administration window as the user has it open.
frmAdmin& OverrideAccessTestAdmin(core::Program& p) {
  frmAdmin& a = p.Form<frmAdmin>();
  if (!a.Visible()) a.Show();
  return a;
}

using Rows = std::vector<std::string>;
using ui::testing::Click;

Rows Items(const ui::ListBox& list) {
  Rows out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

struct OverrideSite : test::LookupSite {
  OverrideSite() {
    using test::EMPS;
    test::Add(site, EMPS{.EmpNo = "1", .EmpName = "Ann Smith", .Role = "1"});
    test::Add(site, EMPS{.EmpNo = "2", .EmpName = "Bob Jones", .Role = "2"});
    test::Add(site, EMPS{.EmpNo = "3", .EmpName = "O'Neil", .Role = "1"});
    test::Add(site, EMPS{.EmpNo = "4", .EmpName = "Cy Reader", .Role = "0"});
    test::Add(site, EMPS{.EmpNo = "5", .EmpName = "Dee Ray", .Role = "1"});
    test::Exec(site.qtasks(), "INSERT INTO OverrideListing (UserName) VALUES ('BOB JONES ')");
  }
  Rows Listing() { return test::Rows(site.qtasks(), "SELECT UserName FROM OverrideListing"); }
  // The window opened from the administration window, `inside` the user's
  // work on it.
  void Open(std::function<void(frmOverride&)> inside) {
    driver.OnModalOnce<frmOverride>(std::move(inside));
    Click(OverrideAccessTestAdmin(p()).Command1);
  }
};

TEST(OverrideAccess, MovesKeepTheSelectionAndCounts) {
  OverrideSite f;
  f.Open([&](frmOverride& w) {
    // Listed whatever the case and blanks of the stored name; read-only
    // accounts are no candidates.
    EXPECT_EQ(Items(w.List1), (Rows{"Ann Smith", "O'Neil", "Dee Ray"}));
    EXPECT_EQ(Items(w.List2), (Rows{"BOB JONES"}));
    EXPECT_EQ(w.List1.ListIndex(), 0);
    EXPECT_EQ(w.List2.ListIndex(), 0);
    EXPECT_EQ(w.Label51.Caption(), "3");
    EXPECT_EQ(w.Label3.Caption(), "1");

    ui::testing::Pick(w.List1, 2);  // the third selects the second
    Click(w.Command10);
    EXPECT_EQ(Items(w.List2), (Rows{"BOB JONES", "Dee Ray"}));
    EXPECT_EQ(w.List1.Text(), "O'Neil");
    ui::testing::Pick(w.List1, 0);  // the first selects the new first
    ui::testing::PressKey(w.List1, ui::vbKeyReturn);
    EXPECT_EQ(w.List1.Text(), "O'Neil");
    ui::testing::DblClick(w.List1);
    EXPECT_EQ(Items(w.List1), Rows{});
    EXPECT_EQ(w.Label51.Caption(), "0");
    Click(w.Command10);  // nothing left to move
    EXPECT_EQ(w.Label3.Caption(), "4");

    ui::testing::Pick(w.List2, 0);
    ui::testing::PressKey(w.List2, ui::vbKeyDelete);
    EXPECT_EQ(Items(w.List1), (Rows{"BOB JONES"}));
    EXPECT_EQ(Items(w.List2), (Rows{"Dee Ray", "Ann Smith", "O'Neil"}));
    EXPECT_EQ(w.List2.ListIndex(), 0);
    Click(w.Command2);  // closing drops the moves
  });
  EXPECT_EQ(f.Listing(), Rows{"BOB JONES "});

  f.Open([&](frmOverride& w) {
    ui::testing::Pick(w.List1, "O'Neil");
    Click(w.Command10);
    Click(w.Command16);
  });
  EXPECT_EQ(f.Listing(), (Rows{"BOB JONES", "O'Neil"}));
  EXPECT_NE(f.LogText().find("Updated list of Override accounts. (Palveron)"), std::string::npos);

  f.Open([&](frmOverride& w) {
    while (w.List2.ListCount() > 0) Click(w.Command21);
    Click(w.Command16);
  });
  EXPECT_EQ(f.Listing(), Rows{});
}

// A save that fails keeps the old listing whole.
TEST(OverrideAccess, AFailingSaveKeepsTheOldRows) {
  OverrideSite f;
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON OverrideListing WHEN new.UserName = 'Dee "
                "Ray' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  f.driver.ExpectMsgBox("PV267 : Update Failed");
  f.Open([&](frmOverride& w) {
    ui::testing::Pick(w.List1, "Ann Smith");
    Click(w.Command10);
    ui::testing::Pick(w.List1, "Dee Ray");
    Click(w.Command10);
    Click(w.Command16);
    EXPECT_TRUE(w.Visible());
    Click(w.Command2);
  });
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  EXPECT_EQ(f.Listing(), Rows{"BOB JONES "});
  EXPECT_EQ(f.LogText().find("Updated list of Override accounts."), std::string::npos);
}

}  // namespace
