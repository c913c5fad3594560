// The limits of the SQL users type, as a custom report meets them: a result
// past the read budget and a query past the time limit each end both
// runners with the stop's own sentence, and a stopped read holds no more
// memory than the budget allows; a sort that finds the temporary folder
// full names the folder.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/user_sql.h"
#include "custom_site.h"
#include "support/heap_peak.h"

namespace {

using custom_test::CustomSite;
using reports::CustomRunner;

struct Runner {
  CustomRunner runner;
  const char* title;  // of the failure's message box
};
const Runner kRunners[] = {{CustomRunner::User, "PV260 : Retrieval Error"},
                           {CustomRunner::Test, "PV239 : Retrieval Error"}};

// Sets the database layer's limits for one test.
class QueryLimitsScope {
 public:
  explicit QueryLimitsScope(const jet::QueryLimits& limits) { jet::SetQueryLimits(limits); }
  ~QueryLimitsScope() { jet::SetQueryLimits(before_); }

 private:
  const jet::QueryLimits before_ = jet::GetQueryLimits();
};

// The demo site holds 300 open and 2,955 closed orders: unbounded, the wide
// report would take 300 MB, the cross joins 8.7 million rows.
TEST(ReportsCustomLimits, AResultPastTheBudgetStopsWithItsSentenceAndWithinIt) {
  CustomSite s;
  constexpr size_t kBudget = 8 << 20;
  s.p().Get<core::UserSqlBudget>().read = {.rows = 20000, .bytes = kBudget};
  struct Case {
    std::string title, sql;
    std::string passed;  // "" when the grid shows it
  };
  const std::vector<Case> cases = {
      {"WIDE", "SELECT WONUM, SPACE(1000000) AS W FROM OPENWO", "8 MB"},
      {"CROSS", "SELECT A.WONUM, B.WONUM FROM WOC A, WOC B", "20000 rows"},
      {"WIDE CROSS", "SELECT A.*, B.* FROM WOC A, WOC B", "8 MB"},
      {"FITS", "SELECT TOP 20000 A.WONUM FROM WOC A, WOC B", ""},
  };
  for (const Case& c : cases) s.Store(c.title, c.sql);
  for (const Runner& r : kRunners) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.title + " " + r.title);
      if (!c.passed.empty()) s.driver.ExpectMsgBox(r.title);
      test::HeapPeak peak;
      EXPECT_EQ(s.Run(c.title, r.runner), c.passed.empty());
      if (test::HeapPeak::Available() && !c.passed.empty()) {
        // The rows read stay within the budget; besides them, the engine's
        // page cache and one long value in making.
        EXPECT_LT(peak.Bytes(), kBudget + (6 << 20));
      }
      ASSERT_TRUE(s.driver.VerifyAllExpectationsUsed());
      if (c.passed.empty()) {
        EXPECT_EQ(s.p().Form<frmOutput>().MFG1.Rows(), 20001);
        continue;
      }
      EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
                "Could not process request.\r\nThe report is too large to show: it passed " +
                    c.passed + ". Narrow its conditions.");
      EXPECT_EQ(s.p().IfLoaded<frmOutput>(), nullptr);
    }
  }
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV260 : Retrieval Error"), std::string::npos);
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV239 : Retrieval Error"), std::string::npos);
}

TEST(ReportsCustomLimits, AReportStoppedAtTheTimeLimitSaysSoInBothRunners) {
  CustomSite s;
  QueryLimitsScope limits({.userMilliseconds = 300});
  s.Store("SLOW", "SELECT COUNT(*) AS N FROM WOC A, WOC B, WOC C");
  for (const Runner& r : kRunners) {
    SCOPED_TRACE(r.title);
    s.driver.ExpectMsgBox(r.title);
    EXPECT_FALSE(s.Run("SLOW", r.runner));
    ASSERT_TRUE(s.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
              "Could not process request.\r\nThe query took too long and was stopped after 300 "
              "milliseconds. Narrow its conditions and run it again.");
  }
}

// Runs `body` in a child process in a mount namespace of its own, with a
// file system of 8 KB mounted on `folder`, and answers what it printed to
// the pipe it is given; nothing when the system lets no such namespace be
// made.
template <class Body>
std::optional<std::string> WithFullFolder(const std::filesystem::path& folder, Body body) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    bool alone = ::unshare(CLONE_NEWNS) == 0;
    if (!alone && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
      alone = true;
    }
    // Private first, so that the mount stays in this namespace.
    if (!alone || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k") != 0) {
      ::_exit(77);
    }
    const std::string said = body();
    ::_exit(::write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0
                                                                                          : 1);
  }
  ::close(out[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return said;
}

// A sort that outgrows memory spills into the engine's temporary folder;
// with that folder full, both runners name it and the lack of room instead
// of blaming the statement, which is right.
TEST(ReportsCustomLimits, AFullTemporaryFolderIsNamedInsteadOfTheStatement) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("palveron-full-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::optional<std::string> said = WithFullFolder(folder, [&folder] {
    std::string prompts;
    {
      CustomSite s;
      s.Store("SORTED", "SELECT A.WONUM, B.WONUM AS W FROM WOC A, WOC B ORDER BY B.TASKDESC");
      // The engine's own choice, and the one the message names: the
      // engine read the environment when it started.
      ::setenv("SQLITE_TMPDIR", folder.c_str(), 1);
      sqlite3_temp_directory = sqlite3_mprintf("%s", folder.c_str());
      for (const Runner& r : kRunners) {
        s.driver.ExpectMsgBox(r.title);
        s.Run("SORTED", r.runner);
        prompts += s.driver.MsgBoxes().empty() ? "(nothing)" : s.driver.MsgBoxes().back().Prompt;
        prompts += '\n';
      }
    }
    return prompts;
  });
  std::filesystem::remove(folder);
  if (!said) GTEST_SKIP() << "this system makes no mount namespace for a test";
  const std::string told = "Could not process request.\r\nThere is no room left in the "
                           "temporary folder " + folder.string() +
                           ", where the rows are sorted and grouped. Free some space there, or "
                           "narrow the query, and try again.\n";
  EXPECT_EQ(*said, told + told);
}

}  // namespace
