/*
 * Runs core::Retry, ReportFailure, Guard and GuardIf with work that throws on purpose, and checks
 * how often it ran and what was reported. Retry calls the work again until it succeeds or
 * RetryLimit is reached, and then makes one report: a message box and a line in the host's log.
 * The boxes are announced to the driver before the call that shows them, because they come up
 * while it runs.
 */
#include "core/failure.h"

#include <gtest/gtest.h>

#include "host/automation.h"
#include "jet/database.h"
#include "support/site.h"
#include "vb/error.h"

namespace {

constexpr core::Failure kUpdate{"PV333", "Update Failed", "Could not update database."};

TEST(CoreFailure, RetriesUpToTheLimitThenLogsAndShowsOneReport) {
  test::ProgramFixture f;
  // The limit counts all attempts, the first included: 3 gives three runs, not one and three
  // repeats.
  f.p().RetryLimit = 3;
  int attempts = 0;
  f.driver.ExpectMsgBox("PV333 : Update Failed");
  bool ok = core::Retry(f.p(), kUpdate, [&] {
    ++attempts;
    throw vb::Error(13);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(attempts, 3);
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  // The text of the failure, then in parentheses the program's name, the error number and its
  // description, here for error 13.
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt,
            "Could not update database.\r\n(Palveron: 13: Type mismatch)");
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV333 : Update Failed (Palveron)"),
            std::string::npos);
  EXPECT_NE(f.site.HostLogText().find("Ada Byron"), std::string::npos);
}

TEST(CoreFailure, ALimitOfZeroStillMakesOneAttempt) {
  test::ProgramFixture f;
  f.p().RetryLimit = 0;
  int attempts = 0;
  f.driver.ExpectMsgBox("PV333 : Update Failed");
  core::Retry(f.p(), kUpdate, [&] {
    ++attempts;
    throw vb::Error(5);
  });
  EXPECT_EQ(attempts, 1);
}

TEST(CoreFailure, SuccessOnALaterAttemptReportsNothing) {
  test::ProgramFixture f;
  f.p().RetryLimit = 50;
  int attempts = 0;
  bool ok = core::Retry(f.p(), kUpdate, [&] {
    if (++attempts < 2) throw vb::Error(6);
  });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  // The error of the failed first attempt stays in LastErrText although the second one succeeded
  // without a report.
  EXPECT_EQ(f.p().LastErrText, "Palveron: 6: Overflow");
  EXPECT_EQ(f.site.HostLogText(), "");
}

TEST(CoreFailure, AMissingDatabaseReportsTheOpenErrorInParentheses) {
  test::ProgramFixture f({.databases = false});
  f.p().RetryLimit = 2;
  f.driver.ExpectMsgBox("PV241 : Retrieval Error");
  core::Retry(f.p(), {"PV241", "Retrieval Error", "Could not retrieve data from database."},
              [&] { f.p().OpenData(core::kQMParm); });
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  const std::string& prompt = f.driver.MsgBoxes()[0].Prompt;
  // rfind from position 0 can match at the start only, so this checks what the prompt begins with.
  // The rest holds error 3024 and must not show the database password.
  EXPECT_EQ(prompt.rfind("Could not retrieve data from database.\r\n(", 0), 0u);
  EXPECT_NE(prompt.find("3024"), std::string::npos);
  EXPECT_EQ(prompt.back(), ')');
  EXPECT_EQ(prompt.find(test::kDbPassword), std::string::npos);
}

TEST(CoreFailure, ReportVariants) {
  test::ProgramFixture f;
  // ReportFailure is called here without Retry, so the error text that Retry would have left is
  // set by hand.
  f.p().LastErrText = "x: 1: y";
  f.driver.ExpectMsgBox("PV104: Retrieval Failure");
  // The tight title drops the blank before the colon, "PV104:" and not "PV104 :", and the second
  // flag keeps the report out of the log.
  core::ReportFailure(f.p(),
                      {"PV104", "Retrieval Failure", "Could not retrieve data from database.",
                       core::kReportTightTitle | core::kReportNoLog});
  f.driver.ExpectMsgBox("PV157 : DLL Call Failure");
  core::ReportFailure(f.p(), {"PV157", "DLL Call Failure",
                              "An incompatibility problem has been experienced with your DLL.\r\n"
                              "Your QIVOLIB.DLL file needs to be updated.",
                              core::kReportNoErrorText});
  ASSERT_EQ(f.driver.MsgBoxes().size(), 2u);
  // LastErrText is still set, yet kReportNoErrorText leaves out the line in parentheses.
  EXPECT_EQ(f.driver.MsgBoxes()[1].Prompt,
            "An incompatibility problem has been experienced with your DLL.\r\n"
            "Your QIVOLIB.DLL file needs to be updated.");
  std::string log = f.site.HostLogText();
  EXPECT_EQ(log.find("PV104"), std::string::npos);
  EXPECT_NE(log.find("ERROR: PV157 : DLL Call Failure (Palveron)"), std::string::npos);
}

TEST(CoreFailure, WithoutTheHostLibraryOnlyTheBoxShows) {
  test::ProgramFixture f;
  // The log line goes through this host object. With it unregistered the report must still show
  // its box and must not fail itself.
  f.p().Automation().Unregister("Qivolib.clsQivo");
  f.driver.ExpectMsgBox("PV333 : Update Failed");
  core::Retry(f.p(), kUpdate, [] { throw vb::Error(5); });
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.site.HostLogText(), "");
}

// An operation counts its own attempts: one it runs inside its section
// starts its own count and leaves the caller's alone.
TEST(CoreFailure, NestedOperationsCountTheirOwnAttempts) {
  test::ProgramFixture f;
  f.p().RetryLimit = 3;
  int outer = 0, inner = 0;
  f.driver.ExpectMsgBox("PV001 : Retrieval Failure");
  f.driver.ExpectMsgBox("PV001 : Retrieval Failure");
  f.driver.ExpectMsgBox("PV001 : Retrieval Failure");
  f.driver.ExpectMsgBox("PV333 : Update Failed");
  core::Retry(f.p(), kUpdate, [&] {
    ++outer;
    // This inner Retry answers false and does not throw, so the outer work goes on to its own
    // error. Three outer attempts with three inner ones make 9 runs and three inner boxes before
    // the outer one. RetryCount ends at 3, the outer count.
    core::Retry(f.p(), {"PV001", "Retrieval Failure", "Could not retrieve data from database."},
                [&] {
                  ++inner;
                  throw vb::Error(5);
                });
    throw vb::Error(6);
  });
  EXPECT_EQ(outer, 3);
  EXPECT_EQ(inner, 9);
  EXPECT_EQ(f.p().RetryCount, 3);
}

TEST(CoreFailure, GuardedIfTakesTheTrueArmOnFailure) {
  test::ProgramFixture f;
  bool ran = false;
  // A failing condition counts as true, as in VB, where On Error Resume Next goes on with the
  // statement inside the If. The return type is spelt out because a lambda that only throws would
  // otherwise return void.
  if (core::GuardIf(f.p(), [&]() -> bool { throw vb::Error(11); })) ran = true;
  EXPECT_TRUE(ran);
  EXPECT_EQ(f.p().Err.Number, 11);
  core::Guard(f.p(), [] { throw vb::Error(9); });
  EXPECT_EQ(f.p().Err.Number, 9);
}

}  // namespace
