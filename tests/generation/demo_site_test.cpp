// Generation on the small demo site, made up to today plus the 7 days of
// its look-ahead: with a longer look-ahead, Refresh makes the orders with
// their parts, attachments and creation records, hands every reservation
// over, and a second Refresh makes none; on the old site as well. And an
// order holds its routine and task column by column.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/settings.h"
#include "generation/due_dates.h"
#include "queue/views.h"
#include "support/demo_program.h"
#include "support/reservations.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

using test::Exec;
using test::Rows;
using Strings = std::vector<std::string>;

// Refreshes the queue of a generated demo site and checks the new orders against the rows they
// came from. The fixture lengthens the look-ahead before anything runs, so that there are orders
// left to make. Tests take the set of order numbers before and after a refresh, and the difference
// is what was generated. The first test then counts each order's side rows and follows its
// reservations into the inventory and the logs; the second rebuilds one order's expected columns
// from its routine and task.
struct DemoSite : test::DemoProgramFixture {
  explicit DemoSite(host::DemoSize demo = host::DemoSize::Small)
      : DemoProgramFixture({.demo = demo}) {
    Exec(site.qmparm(), "UPDATE WODays SET WODays = 30");
  }
  std::set<std::string> Numbers() {
    const Strings n = Rows(site.qtasks(), "SELECT WONum FROM OpenWO");
    return {n.begin(), n.end()};
  }
  // Gives the first value, or an empty string when no row matches, so an absent row and an empty
  // column read alike.
  std::string One(const std::string& sql, const jet::Params& params) {
    const Strings r = Rows(site.qtasks(), sql, params);
    return r.empty() ? "" : r[0];
  }
};

// Lists what was added, in the set's sorted order; numbers that have gone from the queue are not
// reported.
std::vector<std::string> NewOf(const std::set<std::string>& before,
                               const std::set<std::string>& after) {
  std::vector<std::string> out;
  for (const std::string& n : after) {
    if (!before.count(n)) out.push_back(n);
  }
  return out;
}

class GenerationOnDemoSite : public testing::TestWithParam<host::DemoSize> {};
// The same test runs once for each kind of site, and the prefix tells the two apart in the
// results.
INSTANTIATE_TEST_SUITE_P(Tidy, GenerationOnDemoSite, testing::Values(host::DemoSize::Small));
INSTANTIATE_TEST_SUITE_P(Old, GenerationOnDemoSite, testing::Values(host::DemoSize::Old));

TEST_P(GenerationOnDemoSite, RefreshMakesTheOrdersWithTheirRowsAndASecondMakesNone) {
  DemoSite f(GetParam());
  const std::set<std::string> before = f.Numbers();
  queue::Refresh(f.p());
  const std::vector<std::string> made = NewOf(before, f.Numbers());
  // Stops here when too little was generated; the loop below would pass without checking anything
  // on an empty list.
  ASSERT_GT(made.size(), 20u);
  for (const std::string& wo : made) {
    SCOPED_TRACE(wo);
    const std::string task = f.One("SELECT TaskNum FROM OpenWO WHERE WONum = ?", {wo});
    // Exactly one creation record is required: a 0 means it was not written, a 2 that the order
    // was recorded twice.
    EXPECT_EQ(f.One("SELECT COUNT(*) FROM Ind_Audit WHERE WONum = ? AND AuditTrail = "
                    "'CREATION RECORD' AND AccountID = 'SYSTEM'",
                    {wo}),
              "1");
    // Compares counts with the order's own task, so a task without parts rightly expects 0.
    // Attachments are held to the same rule.
    EXPECT_EQ(f.One("SELECT COUNT(*) FROM WOParts WHERE WONum = ?", {wo}),
              f.One("SELECT COUNT(*) FROM Parts WHERE TaskNum = ?", {task}));
    EXPECT_EQ(f.One("SELECT COUNT(*) FROM WOAttach WHERE WONum = ?", {wo}),
              f.One("SELECT COUNT(*) FROM Attach WHERE TaskNum = ?", {task}));
  }
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  // The reservations that waited are handed over with the new orders'; only
  // those of parts the stock cannot cover wait, to be asked for again.
  for (const std::string& part : Rows(f.site.qtasks(), "SELECT DISTINCT Part FROM ResvPending")) {
    SCOPED_TRACE(part);
    // Adds up what all orders together want of this inventoried part, since they draw on one
    // stock.
    const double asked = vb::Val(f.One(
        "SELECT Sum(Val(PartQty)) FROM WOParts WHERE Inventoried = 1 AND Trim(Part) = ?", {part}));
    const Strings onHand = Rows(test::InventoryFile(f.site),
                                "SELECT Sum(QtyOnHand) FROM Inventory WHERE Item = ?", {part});
    // The sign is strict: if orders ask for 5 and 5 are on hand, the stock covers them and the
    // part has no reason to be waiting.
    EXPECT_GT(asked, vb::Val(onHand.at(0)));
  }
  EXPECT_EQ(test::ReservationFaults(f.site), "");
  // The add-in refuses only what the stock cannot cover, as its report
  // says; nothing else fails.
  std::string errors;
  // Collects the unexpected log lines into one string, so that a failure prints them in full.
  for (const std::string& line : vb::Split(f.site.HostLogErrors(), "\n")) {
    if (line.find("ERROR: Part Reservation failed! Check reservation failure file") ==
        std::string::npos)
      errors += line;
  }
  EXPECT_EQ(errors, "");
  const std::filesystem::path reports =
      std::filesystem::path(f.p().AppFolder) / "TransactionErrors";
  // The folder may be missing when no reservation failed, and then there is nothing to read.
  if (std::filesystem::exists(reports)) {
    for (const auto& report : std::filesystem::directory_iterator(reports)) {
      for (const std::string& line : vb::Split(test::ReadFile(report.path()), "\r\n")) {
        // The two bytes are the middle dot in UTF-8 that starts a report's entries. Entries naming
        // a work order are passed over; the others must give a shortage as their reason.
        if (line.find("\xC2\xB7") != std::string::npos && line.find("WO#") == std::string::npos) {
          EXPECT_NE(line.find("\xC2\xB7Short: "), std::string::npos) << line;
        }
      }
    }
  }

  // Read after the first refresh, so that the second can be shown to use up no numbers, not even
  // for orders it then drops.
  const std::string counter = Rows(f.site.qtasks(), "SELECT WONum FROM Counters").at(0);
  queue::Refresh(f.p());
  // Measured against the set from before the first refresh, so an unchanged size means that the
  // second added nothing.
  EXPECT_EQ(NewOf(before, f.Numbers()).size(), made.size());
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT WONum FROM Counters").at(0), counter);
}

// The 53 columns of a generated order, from its routine (with the
// assignment override where one is on) and its task.
TEST(GenerationDemoSite, AnOrderTakesItsColumnsFromItsRoutineAndTask) {
  DemoSite f;
  const std::set<std::string> before = f.Numbers();
  queue::Refresh(f.p());
  const std::vector<std::string> made = NewOf(before, f.Numbers());
  ASSERT_FALSE(made.empty());
  // One of a routine with the override when there is one.
  std::string wo = made[0];
  // The last order with the override wins, and without one the first order stays. The override is
  // preferred because it exercises the columns that can come from either source.
  for (const std::string& n : made) {
    if (f.One("SELECT rtOR FROM OpenWO WHERE WONum = ?", {n}) == "1") wo = n;
  }
  const std::string rout = f.One("SELECT RoutNum FROM OpenWO WHERE WONum = ?", {wo});
  auto routine = [&](const std::string& column) {
    return vb::Trim(f.One("SELECT " + column + " FROM rTasks WHERE RoutNum = ?", {rout}));
  };
  const std::string task = routine("TaskNum");
  // Values are trimmed before they are compared, except where a caller asks for the text as
  // stored, as TaxOpt does.
  auto fromTask = [&](const std::string& column, bool trim = true) {
    const std::string v = f.One("SELECT " + column + " FROM qTasks WHERE TaskNum = ?", {task});
    return trim ? vb::Trim(v) : v;
  };
  // Decides for the whole group of assignment columns at once: with it on, Resp is expected from
  // ORResp, otherwise from the task's own Resp.
  const bool overridden = routine("EnableOR") == "1";
  auto category = [&](int n) {
    // A category is copied only while its heading is enabled; a value left in the routine under a
    // disabled heading must not reach the order.
    const std::string on =
        f.One("SELECT rEnabled FROM tRoutineHdr WHERE rHdrType = ?", {std::to_string(n)});
    return on == "1" ? routine("rCat" + std::to_string(n)) : std::string();
  };
  const std::string item = routine("RoutItem"), type = routine("RoutType");
  // Looks for another order on the same item with its time span running. The order itself is left
  // out, or it could answer for its own state. If there is one, TSActive is expected to be A,
  // otherwise N.
  const bool running = f.One(
                           "SELECT COUNT(*) FROM OpenWO WHERE RoutType = ? AND RoutItem = ? "
                           "AND TSActive = 'Y' AND WONum <> ?",
                           {type, item, wo}) != "0";

  const std::vector<std::pair<const char*, std::string>> expected = {
      {"RoutNum", rout},
      {"RoutType", type},
      {"RoutItem", item},
      {"WOGenDate", generation::StoredDateText(vb::Today())},
      {"PerComp", "0"},
      {"TaskNum", task},
      {"TaskDesc", fromTask("TaskDesc")},
      {"TaskType", fromTask("TaskType")},
      {"Project", fromTask("Project")},
      {"Priority", fromTask("Priority")},
      {"EstTime", fromTask("EstTime")},
      {"TaskNotes", fromTask("TaskNotes")},
      {"TaskStatus", fromTask("TaskStatus")},
      {"Resp", overridden ? routine("ORResp") : fromTask("Resp")},
      {"Class", overridden ? routine("ORClass") : fromTask("Class")},
      {"AssignTo", overridden ? routine("ORAssignTo") : fromTask("AssignTo")},
      {"IHCostC", overridden ? routine("ORIHCostC") : fromTask("IHCostC")},
      {"StaffQty", overridden ? routine("ORStaffQty") : fromTask("StaffQty")},
      {"IHTax", overridden ? routine("ORIHTax") : fromTask("IHTax")},
      {"Contractor", overridden ? routine("ORContractor") : fromTask("Contractor")},
      {"RateHR", overridden ? routine("ORRateHR") : fromTask("RateHR")},
      {"ConCostC", overridden ? routine("ORConCostC") : fromTask("ConCostC")},
      {"ConTax", overridden ? routine("ORConTax") : fromTask("ConTax")},
      {"WorkInst", fromTask("WorkInst")},
      {"FreqType", fromTask("FreqType")},
      {"FreqAmount", fromTask("FreqAmount")},
      {"MeterUnit", fromTask("MeterUnit")},
      {"SuspendWO", fromTask("SuspendWO")},
      {"SuspendStart", fromTask("SuspendStart")},
      {"SuspendEnd", fromTask("SuspendEnd")},
      {"SafetyInst", fromTask("SafetyInst")},
      {"AuditTrail", ""},
      {"ReqBy", "SYSTEM"},
      {"ReqExt", "N/A"},
      {"CmpMin", "0"},
      {"RVariable", routine("RVariable")},
      {"ReqApproval", "0"},
      {"Downtime", "0"},
      {"TaxOpt", overridden ? routine("ORTaxOpt") : fromTask("TaxOpt", false)},
      {"TaxMisc", std::to_string(f.p().Get<core::Settings>().DefTaxMisc)},
      {"rCat1", category(1)},
      {"rCat2", category(2)},
      {"rCat3", category(3)},
      {"rCat4", category(4)},
      {"RtOR", routine("EnableOR")},
      {"FailCode", ""},
      {"RCFACode", ""},
      {"ScheduleDate", ""},
      {"TSActive", running ? "A" : "N"},
      {"MeterPost", ""},
      {"NWOProj", routine("RProj")},
  };
  // The column name goes along with each failure, so one run shows all the columns that differ.
  for (const auto& [column, value] : expected) {
    EXPECT_EQ(f.One(std::string("SELECT ") + column + " FROM OpenWO WHERE WONum = ?", {wo}), value)
        << column;
  }
  // With the two computed, 53.
  EXPECT_EQ(expected.size() + 2, 53u);
  const std::string due = f.One("SELECT DueOn FROM OpenWO WHERE WONum = ?", {wo});
  // Asserted because the next line dereferences the parsed date.
  ASSERT_TRUE(vb::ParseDate(due, vb::DateOrder::MonthFirst)) << due;
  // Writing the parsed date back must give the same text, which proves that DueOn is in the stored
  // form and not just readable as a date.
  EXPECT_EQ(generation::StoredDateText(*vb::ParseDate(due, vb::DateOrder::MonthFirst)), due);
}

}  // namespace
