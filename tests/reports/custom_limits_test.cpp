// The limits of the SQL users type, as a custom report meets them: a result
// past the read budget and a query past the time limit each end both
// runners with the stop's own sentence, and a stopped read holds no more
// memory than the budget allows.
#include <gtest/gtest.h>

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

}  // namespace
