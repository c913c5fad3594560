// A new empty site: the host's starting rows and the program's schema, a
// private profile for the person who made it, secrets of its own, and
// nothing of the demonstration.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "admin/new_site.h"
#include "admin/upgrade.h"
#include "host/profile.h"
#include "support/site.h"

namespace {

namespace fs = std::filesystem;

const host::SiteOwner kOwner{"jdoe", "Jane Doe"};

TEST(AdminNewSite, HoldsTheStartingRowsAndTheProgramsSchemaButNoDemoRows) {
  test::TempDir tmp;
  // The upgrade is passed in as a function, so creating the site also brings its databases to the
  // program's current schema.
  const host::NewSite site =
      host::CreateNewSite(tmp / "site", kOwner, admin::UpgradeNewSiteDatabases);
  EXPECT_EQ(site.profilePath, tmp / "site" / "profile.ini");

  struct stat st {};
  ASSERT_EQ(::stat(site.profilePath.c_str(), &st), 0);
  // The mask 07777 takes in the special bits as well as the permissions, so the mode must be
  // exactly read and write for the owner and nothing else.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // Read back from the file instead of taken from `site`, so the checks cover what was really
  // written.
  const host::HostProfile p = host::LoadHostProfile(site.profilePath);
  EXPECT_EQ(p.user.AcctID, "jdoe");
  EXPECT_EQ(p.user.FullName, "Jane Doe");
  EXPECT_EQ(p.user.AccessLevel, "2");
  EXPECT_EQ(p.programFolder, (tmp / "site" / "app").string());
  EXPECT_EQ(p.paths.UserDbFolder, (tmp / "site" / "host" / "users").string());
  for (const host::AddInFolders* addIn :
       {&p.inventory, &p.equipment, &p.contacts, &p.purchasing, &p.mailAddIn}) {
    EXPECT_TRUE(addIn->installed());
    EXPECT_TRUE(fs::is_directory(addIn->dataFolder)) << addIn->dataFolder;
  }
  EXPECT_TRUE(p.mail.relayHost.empty());
  EXPECT_EQ(p.mail.outboxFolder, (tmp / "site" / "outbox").string());

  // FMAIN names the site's data and backup folders.
  const fs::path data = tmp / "site" / "data";
  EXPECT_EQ(test::Rows(tmp / "site" / "app" / "FMAIN.MDB", "SELECT ActiveDB, BackupDB FROM mPath"),
            std::vector<std::string>{data.string() + "|" + (tmp / "site" / "backup").string()});
  // One 'YES' key for each upgrade step shows that a new site has every step recorded as done.
  EXPECT_EQ(test::Rows(data / "QMPARM.MDB", "SELECT COUNT(*) FROM eKeys WHERE [Value] = 'YES'"),
            std::vector<std::string>{std::to_string(admin::UpgradeSteps().size())});
  EXPECT_EQ(test::Rows(data / "QTASKS.MDB", "SELECT WONum, TaskNum, RouteNum FROM Counters"),
            std::vector<std::string>{"000000|000001|000001"});
  for (const char* table : {"OpenWO", "qTasks", "rTasks", "WOParts"})
    EXPECT_EQ(test::Rows(data / "QTASKS.MDB", std::string("SELECT COUNT(*) FROM ") + table),
              std::vector<std::string>{"0"})
        << table;
  EXPECT_EQ(test::Rows(data / "QWOC.MDB", "SELECT COUNT(*) FROM WOC"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(test::Rows(tmp / "site" / "host" / "users" / "q_udat.mdb", "SELECT COUNT(*) FROM EMPS"),
            std::vector<std::string>{"0"});

  // Each site draws its own secrets.
  const host::NewSite other = host::CreateNewSite(tmp / "other", kOwner, nullptr);
  EXPECT_NE(other.profile.constants.databasePassword, p.constants.databasePassword);
  EXPECT_NE(other.profile.constants.accessTag, p.constants.accessTag);
  EXPECT_NE(other.profile.constants.identify, p.constants.identify);
  EXPECT_GE(p.constants.databasePassword.size(), 20u);
}

TEST(AdminNewSite, RefusesAUsedFolderAndLeavesNothingWhenItFails) {
  test::TempDir tmp;
  test::WriteFile(tmp / "used" / "notes.txt", "mine");
  EXPECT_THROW(host::CreateNewSite(tmp / "used", kOwner, nullptr), std::runtime_error);
  EXPECT_EQ(test::ReadFile(tmp / "used" / "notes.txt"), "mine");
  // A count of one entry proves that the refusal added nothing beside the user's file.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "used"), fs::directory_iterator()), 1);

  // Fails in the upgrade, when the creation of the site is already under way, so there is
  // something to clear away.
  const auto failingUpgrade = [](const host::HostProfile&, const host::SiteLayout&) {
    throw std::runtime_error("upgrade failed");
  };
  EXPECT_THROW(host::CreateNewSite(tmp / "new", kOwner, failingUpgrade), std::runtime_error);
  // The folder itself must be gone, not just emptied, so that a second attempt under the same name
  // starts afresh.
  EXPECT_FALSE(fs::exists(tmp / "new"));
}

}  // namespace
