// Every statement a move runs for its order searches an index of the site
// instead of scanning a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cross_file.h"
#include "history/close_from_log.h"
#include "jet/sql.h"
#include "support/raw_file.h"
#include "transfer_site.h"

namespace {

// The name under which the translated statements reach QWOC.
std::string QwocSchema(const test::Site& site) {
  return jet::Translate("Select WONum from WOC" + core::InClause(site.qwoc().string()))
      ->attachments.at(0)
      .schema;
}

using test::Strings;

// Ends the timespan of an item on all its open orders: a statement on one
// item, not on one order, served by the OpenWO(RoutType, RoutItem) index.
const char kItemStatement[] = "Update OpenWO set TSActive = 'N' where RoutType = ?";

TEST(TransferPlans, EveryStatementOfAMoveSearchesAnIndex) {
  test::TransferSite f;
  f.S().QuietMode = true;
  f.S().TimespanOn = true;
  f.S().IndLogging = true;
  f.p().InvResvDLOC.clear();
  f.driver.OnMsgBox([](const ui::MsgBoxCall&) { return std::optional<int>(ui::vbOK); });
  Strings statements;
  history::SetMoveStatementHook(
      [&](const char*, int, std::string_view sql) { statements.emplace_back(sql); });
  for (const char* wo : {"000041", "000042", "000043"}) f.Order(wo);
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET RVariable = '1', TSActive = 'Y'");
  history::CloseWOCore(f.p(), "000041", "", f.Day(2025, 3, 20));
  history::ReopenWO(f.p(), "000041");
  history::SkipWO(f.p(), "000042", "", f.Day(2025, 3, 20));
  history::DeleteWO(f.p(), "000043");
  history::SetMoveStatementHook(nullptr);
  ASSERT_GT(statements.size(), 40u);

  // The log totals and text that the skip rebuilds on the move's connection.
  const std::string q = core::InClause(f.site.qwoc().string());
  for (const std::string& sql :
       {"Select CmpMin, Downtime from CAUDIT" + q + " where WONum = ?",
        "Select EstTime from WOC" + q + " where WONum = ?",
        "Update WOC" + q + " set CmpMin = ?, Downtime = ?, PerComp = ? where WONum = ?",
        "Select AccountID, LogDate, CmpMin, Downtime, AuditTrail from CAUDIT" + q +
            " where WONum = ?",
        "Update WOC" + q + " set AuditTrail = ? where WONum = ?"})
    statements.push_back(sql);

  test::RawFile raw(f.site.qtasks());
  raw.Attach(f.site.qwoc(), QwocSchema(f.site));
  int itemStatements = 0;
  for (const std::string& sql : statements) {
    ASSERT_LE(jet::Translate(sql)->attachments.size(), 1u) << sql;
    std::string plan;
    for (const std::string& line : raw.Plan(sql)) plan += line + "; ";
    if (sql.rfind(kItemStatement, 0) == 0) ++itemStatements;
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << sql << ": " << plan;
    EXPECT_NE(plan.find("USING"), std::string::npos) << sql << ": " << plan;
  }
  EXPECT_GE(itemStatements, 1);
}

TEST(TransferPlans, EveryStatementOfTheMultiItemCloseSearchesAnIndex) {
  test::TransferSite f;
  f.S().QuietMode = true;
  f.S().IndLogging = true;
  f.p().InvResvDLOC.clear();
  f.Order("000041");
  f.LogItems("000041");
  Strings statements;
  history::SetMoveStatementHook(
      [&](const char*, int, std::string_view sql) { statements.emplace_back(sql); });
  EXPECT_EQ(history::CloseWOFromLog(f.p(), "000041", {}), history::LogCloseResult::Closed);
  history::SetMoveStatementHook(nullptr);
  ASSERT_GT(statements.size(), 20u);

  test::RawFile raw(f.site.qtasks());
  raw.Attach(f.site.qwoc(), QwocSchema(f.site));
  for (const std::string& sql : statements) {
    std::string plan;
    for (const std::string& line : raw.Plan(sql)) plan += line + "; ";
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << sql << ": " << plan;
  }
}

}  // namespace
