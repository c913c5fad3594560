#include "core/rights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "support/core_site.h"

namespace {

struct RightCase {
  const char* level;
  int right;
  const char* stored;
  bool granted;
};

TEST(CoreRights, RightsByAccessLevelAndNumber) {
  const RightCase cases[] = {
      // Administrators pass every test, whatever is stored.
      {"2", 1, "1", true},
      {"2", 3, "0", true},
      {"2", 12, "0", true},
      {"2", 16, "0", true},
      // Right 1 closes the system to every other account.
      {"1", 1, "1", false},
      {"0", 1, "1", false},
      {"1", 1, "0", true},
      // Rights 2, 4 and 15 go to any non-administrator with "1".
      {"1", 2, "1", true},
      {"0", 2, "1", true},
      {"0", 4, "1", true},
      {"0", 15, "1", true},
      {"1", 15, "0", false},
      {"0", 15, "2", false},
      // The others go to regular accounts with exactly "1".
      {"1", 6, "1", true},
      {"1", 6, "2", false},
      {"0", 6, "1", false},
      {"1", 11, "1", true},
      {"0", 9, "1", false},
      // Printing is refused only to read-only accounts whose right reads 0.
      {"0", 12, "0", false},
      {"0", 12, "2", true},
      {"1", 12, "0", true},
      // Costs go to anyone whose right reads as a number other than 0.
      {"0", 16, "0", false},
      {"0", 16, "3", true},
      {"1", 16, "1", true},
  };
  test::ProgramFixture f;
  for (const RightCase& c : cases) {
    f.p().UserInfo.AccessLevel = c.level;
    f.p().SysRights.fill("0");
    f.p().SysRights[c.right] = c.stored;
    EXPECT_EQ(core::HasRight(f.p(), c.right), c.granted)
        << "level " << c.level << ", right " << c.right << " = " << c.stored;
    if (c.right == 1) {
      EXPECT_EQ(core::SystemClosed(f.p()), !c.granted);
    }
  }
}

TEST(CoreRights, ListingsAnswerByFullName) {
  test::CoreSite f;
  f.p().UserInfo.AccessLevel = "2";
  EXPECT_TRUE(core::IsApprover(f.p()));
  EXPECT_FALSE(core::IsOverrideUser(f.p()));

  // A name with an apostrophe is looked up as it is.
  f.p().UserInfo.AccessLevel = "1";
  f.p().UserInfo.FullName = "Ada O'Byron";
  EXPECT_FALSE(core::IsApprover(f.p()));
  {
    jet::Database db = f.Data("QTASKS.MDB");
    db.Execute("INSERT INTO WOApprovers (UserName) VALUES ('ada o''byron')");
    db.Execute("INSERT INTO OverrideListing (UserName) VALUES ('Ada O''Byron')");
  }
  EXPECT_TRUE(core::IsApprover(f.p()));
  EXPECT_TRUE(core::IsOverrideUser(f.p()));
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CoreRights, AnUnreadableListingReportsAndAnswersFalse) {
  test::SiteOptions noDatabases;
  noDatabases.databases = false;
  test::ProgramFixture f(noDatabases);
  f.p().UserInfo.AccessLevel = "2";
  f.driver.ExpectMsgBox("PV254 : Retrieval Error");
  EXPECT_FALSE(core::IsApprover(f.p()));
  f.driver.ExpectMsgBox("PV268 : Retrieval Error");
  EXPECT_FALSE(core::IsOverrideUser(f.p()));
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV254 : Retrieval Error"), std::string::npos);
}

using Classes = std::vector<std::string>;

TEST(CoreRights, ClassListStartsWithTheUsersOwnClass) {
  test::CoreSite f;
  core::LoadUserClasses(f.p());
  EXPECT_EQ(f.p().UserClassList, Classes{"MECH"});

  Add(f.site, test::uMultiClass{.EmpNo = "0042", .Class = "elec"});
  Add(f.site, test::uMultiClass{.EmpNo = "0042", .Class = " MECH "});
  Add(f.site, test::uMultiClass{.EmpNo = "0099", .Class = "WELD"});
  Add(f.site, test::uMultiClass{.EmpNo = "0042", .Class = "o'neil"});
  core::LoadUserClasses(f.p());
  // A class is a value: a quote in it stays as it is (conditions bind it).
  EXPECT_EQ(f.p().UserClassList, (Classes{"MECH", "ELEC", "MECH", "O'NEIL"}));

  f.p().Paths.UserDbFolder.clear();
  f.p().UserClassList = {"KEPT"};
  core::LoadUserClasses(f.p());
  EXPECT_EQ(f.p().UserClassList, Classes{"KEPT"});
}

TEST(CoreRights, SiteNumberByName) {
  test::CoreSite f;
  Add(f.site, test::qSites{.SiteID = 7, .SiteName = "North Plant"});
  core::GetSiteID(f.p(), "North Plant");
  EXPECT_EQ(f.p().CurSiteID, 7);
  core::GetSiteID(f.p(), "Elsewhere");
  EXPECT_EQ(f.p().CurSiteID, 0);
  f.p().Paths.SiteDbFolder = (f.site.root() / "nowhere").string();
  f.p().CurSiteID = 5;
  core::GetSiteID(f.p(), "North Plant");
  EXPECT_EQ(f.p().CurSiteID, 0);
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CoreRights, EstimatedTimeHiding) {
  struct Case {
    bool estHide, showApprovers;
    const char* level;
    bool approver, hidden;
  };
  const Case cases[] = {
      {false, true, "0", false, false},  // not hidden at all
      {true, false, "2", false, true},   // hidden from everyone, administrators included
      {true, true, "2", false, false},   // shown to administrators
      {true, true, "1", true, false},    // and to approvers
      {true, true, "1", false, true},   {true, true, "0", false, true},
  };
  test::CoreSite f;
  f.Data("QTASKS.MDB").Execute("INSERT INTO WOApprovers (UserName) VALUES ('Approving Ann')");
  auto& s = f.p().Get<core::Settings>();
  for (const Case& c : cases) {
    s.EstHide = c.estHide;
    s.EstShowApprovers = c.showApprovers;
    f.p().UserInfo.AccessLevel = c.level;
    f.p().UserInfo.FullName = c.approver ? "Approving Ann" : "Ada Byron";
    core::SetEstTimeHide(f.p());
    EXPECT_EQ(f.p().EstTimeHidden, c.hidden)
        << c.estHide << c.showApprovers << " level " << c.level << " approver " << c.approver;
  }
}

}  // namespace
