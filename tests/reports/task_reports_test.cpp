// The task reports: routines by item (5 to 8), closure history (9, 10),
// grouped task summaries (11, 12, 13, 40) and the parts checks (37, 38).
#include <gtest/gtest.h>

#include <string>

#include "activity_run.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/datetime.h"

namespace {

using reports_test::ReportsSite;
using reports_test::RunBody;
using reports_test::Strings;

// Checks the exact text of the task reports against a small site with known routines, closures and
// due orders. TaskReportsTestAddSite fills the tables through the helpers above it, and RunBody
// returns the lines a code writes, with the item or range answered beforehand where the body asks
// for one. Expected lines depend on each other's data, so a changed row in the site can alter
// several tests. The parts checks build their own inventory instead.
const std::string kRule(90, '-');

// Fixes the clock at noon for the reports that count days since a closure or compare a due date
// with today, and restores it on leaving the test.
struct TaskReportsTestToday {
  TaskReportsTestToday() {
    vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 1, 16).serial + 0.5}; });
  }
  ~TaskReportsTestToday() { vb::ResetClock(); }
};

// The responsibility flag follows from the contractor: "1" if one is given, "0" if not. The
// frequency amount is text because some types hold two values in it, such as "2|3".
void Task(ReportsSite& s, const char* num, const char* desc, const char* type, const char* freqType,
          const char* amount, test::Cell contractor = std::nullopt,
          test::Cell unit = std::nullopt) {
  test::Add(s.site, test::qTasks{.TaskNum = num,
                                 .TaskDesc = desc,
                                 .TaskType = type,
                                 .Resp = contractor ? "1" : "0",
                                 .Contractor = contractor,
                                 .FreqType = freqType,
                                 .FreqAmount = amount,
                                 .MeterUnit = unit});
}
void TaskReportsTestRoutine(ReportsSite& s, const char* rout, const char* type, const char* item,
                            const char* task) {
  test::Add(s.site,
            test::rTasks{.RoutNum = rout, .RoutType = type, .RoutItem = item, .TaskNum = task});
}
// Adds a closure of an order on PUMP-1. Close type "0" prints as "closed" and "1" as "skipped".
// The fixed generation date appears in the expected lines.
void History(ReportsSite& s, const char* wo, const char* rout, const char* task, const char* desc,
             const char* closeType, const char* closed, const char* by) {
  test::Add(s.site, test::WOC{.WONum = wo,
                              .RoutNum = rout,
                              .RoutType = "EQUIPMENT",
                              .RoutItem = "PUMP-1",
                              .WOGenDate = "12/01/2023",
                              .TaskNum = task,
                              .TaskDesc = desc,
                              .CloseType = closeType,
                              .CloseDate = closed,
                              .ClosedBy = by,
                              .NWOProj = "0"});
}
// The order names its task but no routine, so a due date applies to each routine of that task on
// the item.
void Due(ReportsSite& s, const char* wo, const char* item, const char* task, const char* due) {
  test::Add(
      s.site,
      test::OpenWO{.WONum = wo, .DueOn = due, .RoutItem = item, .TaskNum = task, .NWOProj = "0"});
}

// PUMP-1 has two routines of task T1; FAN-2 (a contact) one of T2. TaskReportsTestToday is
// 01/16/2024.
void TaskReportsTestAddSite(ReportsSite& s) {
  Task(s, "T1", "LUBRICATE", "PM", "1", "30");
  // "2|3" stands for the second Tuesday of the month: 2 is the week and 3 the weekday, counted
  // from Sunday as 1.
  Task(s, "T2", "CHECK BELTS", "INSPECT", "6", "2|3", "ACME");
  Task(s, "T3", "READ METER", "METER", "4", "500", "ACME", "HOURS");
  // Its frequency type has no heading of its own, so code 13 lists the task last, without a
  // heading or a frequency text.
  Task(s, "T5", "ODD JOB", "PM", "9", "1");
  TaskReportsTestRoutine(s, "000001", "EQUIPMENT", "PUMP-1", "T1");
  TaskReportsTestRoutine(s, "000002", "EQUIPMENT", "PUMP-1", "T1");
  TaskReportsTestRoutine(s, "000003", "CONTACT", "FAN-2", "T2");
  History(s, "000010", "000001", "T1", "LUBRICATE", "0", "12/20/2023", "ANN");
  History(s, "000011", "000001", "T1", "LUBRICATE", "0", "01/05/2024", "ANN");
  // Skipped, and later than the closure of 01/05/2024. The last completion of routine 000001 must
  // stay at 01/05, as a skipped order does not count.
  History(s, "000012", "000001", "T1", "LUBRICATE", "1", "01/10/2024", "BOB");
  History(s, "000013", "000002", "T1", "LUBRICATE", "0", "01/16/2024", "BOB");
  // The one closure of FAN-2 is a skipped order, so its routine must report NEVER.
  test::Add(s.site, test::WOC{.WONum = "000014",
                              .RoutNum = "000003",
                              .RoutType = "CONTACT",
                              .RoutItem = "FAN-2",
                              .CloseType = "1",
                              .CloseDate = "01/02/2024",
                              .NWOProj = "0"});
  // Due in 2025 sorts first as text; the 2023 one makes the task overdue.
  Due(s, "000020", "PUMP-1", "T1", "01/05/2025");
  Due(s, "000021", "PUMP-1", "T1", "12/20/2023");
  // Due on the test's own day, which is not yet overdue, so T2 reports OK.
  Due(s, "000022", "FAN-2", "T2", "01/16/2024");
}

TEST(TaskReports, RoutinesByItemWithLastCompletionAndOverdueState) {
  ReportsSite s;
  TaskReportsTestToday today;
  reports_test::WorkOrdersOnly(s);
  TaskReportsTestAddSite(s);
  const Strings fan = {" ", "FAN-2", kRule};
  // The equipment heading has a separator after the name even though the description is empty; the
  // contact heading above has none.
  const Strings pump = {" ", "PUMP-1 - ", kRule};
  auto join = [](std::initializer_list<Strings> parts) {
    Strings all;
    for (const Strings& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // One line for each routine, though both have the same task: from 01/05 to 01/16 is 11 days, and
  // a closure today gives 0.
  const Strings lastPump = {"T1 - LUBRICATE : Last Completed on: 01/05/2024 - 11 days ago.",
                            "T1 - LUBRICATE : Last Completed on: 01/16/2024 - 0 days ago."};
  EXPECT_EQ(RunBody(s, 5),
            join({{" "}, fan, {"T2 - CHECK BELTS : Last Completed on: NEVER"}, pump, lastPump}));
  s.AnswerItem("EQUIPMENT", "PUMP-1");
  EXPECT_EQ(RunBody(s, 6), join({{" ", "SELECTED ITEM: PUMP-1"}, pump, lastPump}));
  // Both routines of T1 show the same overdue date, since the due orders are matched by task.
  const Strings overdue = {"T1 = OVERDUE : Due on 12/20/2023", "T1 = OVERDUE : Due on 12/20/2023"};
  EXPECT_EQ(RunBody(s, 7), join({fan, {"T2 = OK"}, pump, overdue}));
  s.AnswerItem("CONTACT", "FAN-2");
  EXPECT_EQ(RunBody(s, 8), join({{" ", "SELECTED ITEM: FAN-2"}, fan, {"T2 = OK"}}));
  // An empty item name is a cancelled question, so no report is expected.
  s.AnswerItem("EQUIPMENT", "");
  RunBody(s, 8, false);
}

TEST(TaskReports, ClosureHistoryNewestFirstByDate) {
  ReportsSite s;
  TaskReportsTestAddSite(s);
  const Strings o13 = {"Task #T1 - LUBRICATE", "Work Order #000013 was generated on 12/01/2023",
                       "BOB closed this work order on 01/16/2024", " "};
  const Strings o12 = {"Task #T1 - LUBRICATE", "Work Order #000012 was generated on 12/01/2023",
                       "BOB skipped this work order on 01/10/2024", " "};
  const Strings o11 = {"Task #T1 - LUBRICATE", "Work Order #000011 was generated on 12/01/2023",
                       "ANN closed this work order on 01/05/2024", " "};
  const Strings o10 = {"Task #T1 - LUBRICATE", "Work Order #000010 was generated on 12/01/2023",
                       "ANN closed this work order on 12/20/2023", " "};
  Strings all = {" ", "SELECTED ITEM: PUMP-1 - ", " "};
  // The order is by date and not by text: as text, 12/20/2023 would sort above 01/16/2024 and put
  // 000010 first.
  for (const Strings* o : {&o13, &o12, &o11, &o10}) all.insert(all.end(), o->begin(), o->end());
  s.AnswerItem("EQUIPMENT", "PUMP-1");
  EXPECT_EQ(RunBody(s, 9), all);

  Strings range = {" ", "SELECTED ITEM: PUMP-1 - ", "DATE RANGE   : 01/05/2024 - 01/10/2024", " "};
  for (const Strings* o : {&o12, &o11}) range.insert(range.end(), o->begin(), o->end());
  s.AnswerItem("EQUIPMENT", "PUMP-1");
  // Both ends of the range are closing dates, so both orders are listed only if the first and the
  // last day count.
  s.AnswerRange("01/05/2024", "01/10/2024");
  EXPECT_EQ(RunBody(s, 10), range);
}

TEST(TaskReports, GroupedSummariesAndFrequencyTexts) {
  ReportsSite s;
  TaskReportsTestAddSite(s);
  const std::string dash40(40, '-');
  EXPECT_EQ(RunBody(s, 11),
            (Strings{" ", "INSPECT", dash40, "T2 - CHECK BELTS", " ", "METER", dash40,
                     "T3 - READ METER", " ", "PM", dash40, "T1 - LUBRICATE", "T5 - ODD JOB"}));
  // Grouped by contractor, the report leaves out T1 and T5, which have none.
  EXPECT_EQ(RunBody(s, 12), (Strings{" ", "ACME", dash40, "T2 - CHECK BELTS", "T3 - READ METER"}));
  // The rule under each heading is as long as the heading: 13, 21 and 19 characters.
  EXPECT_EQ(
      RunBody(s, 13),
      (Strings{" ", "DAY FREQUENCY", std::string(13, '-'), "T1 - LUBRICATE - Every 30 days.", " ",
               "METER-BASED FREQUENCY", std::string(21, '-'), "T3 - READ METER - Every 500 HOURS.",
               " ", "FIXED DAY FREQUENCY", std::string(19, '-'),
               "T2 - CHECK BELTS - Second Tuesday of every month.", " ", "T5 - ODD JOB"}));
  s.AnswerItem("CONTACT", "FAN-2");
  // The same grouping as code 13, limited to the tasks of the chosen item, so just the group of T2
  // remains.
  EXPECT_EQ(RunBody(s, 40),
            (Strings{" ", "ITEM TYPE: CONTACT", "ITEM     : FAN-2", " ", "FIXED DAY FREQUENCY",
                     std::string(19, '-'), "T2 - CHECK BELTS - Second Tuesday of every month."}));
}

TEST(TaskReports, PartsChecksAgainstTheInventory) {
  struct Case {
    const char* name;
    // Decides whether InvDLOC names the inventory folder or stays empty, which the report takes as
    // no add-in.
    bool addIn;
    int inventory;  // items ITEM-0 .. ITEM-(n-1) in qItems
    int missing;    // open-order parts absent from the inventory
    Strings tail;   // the last lines of 38
  };
  const Case cases[] = {
      {"no add-in",
       false,
       0,
       1,
       {" ", "Report could not be generated. Tarvence add-in was not detected."}},
      {"all present", true, 2, 0, {"All work orders are OK."}},
      {"one", true, 2, 1, {"", "1 item needs to be corrected."}},
      {"two", true, 2, 2, {"", "2 items need to be corrected."}},
      {"past a byte", true, 2, 300, {"", "300 items need to be corrected."}},
      {"empty inventory", true, 0, 2, {"", "3 items need to be corrected."}},
  };
  // Every case has one inventoried part ITEM-1 besides its missing ones. With two items in stock
  // it is found; with an empty inventory it counts too, giving 2 + 1 = 3. The case of 300 needs a
  // count larger than one byte can hold.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportsSite s;
    s.p().InvDLOC = c.addIn ? s.site.addInDataFolder("Inventory").string() : "";
    for (int i = 0; i < c.inventory; ++i)
      test::Add(s.site, test::qItems{.Item = "ITEM-" + std::to_string(i)});
    // The blanks around the number and the part are deliberate: the part must still be matched
    // with ITEM-1.
    test::Add(s.site, test::WOParts{.WONum = "000001 ", .Part = " ITEM-1", .Inventoried = 1});
    // Not in the inventory either, but not marked as inventoried, so it must not be reported.
    test::Add(s.site, test::WOParts{.WONum = "000001", .Part = "FREE", .Inventoried = 0});
    // Each missing part gets its own order number, M1000, M1001 and so on, so each is a separate
    // line of the report.
    for (int i = 0; i < c.missing; ++i)
      test::Add(
          s.site,
          test::WOParts{.WONum = "M" + std::to_string(1000 + i), .Part = "GONE", .Inventoried = 1});
    const Strings lines = RunBody(s, 38);
    // Stops the test here if there are too few lines, because the iterator below would otherwise
    // point before the beginning.
    ASSERT_GE(lines.size(), c.tail.size());
    EXPECT_EQ(Strings(lines.end() - c.tail.size(), lines.end()), c.tail);
    if (std::string(c.name) == "one") {
      EXPECT_EQ(lines, (Strings{" ", "Work Order #M1000 uses the non-existent part GONE", "",
                                "1 item needs to be corrected."}));
    }
    if (std::string(c.name) == "empty inventory") {
      // With no items in stock the number and the part are printed without the blanks they were
      // stored with.
      EXPECT_EQ(lines[1], "Work Order #000001 uses the non-existent part ITEM-1");
    }
  }
}

// The task number and the part of a line are both as stored while the
// inventory holds items, and both trimmed when it holds none.
TEST(TaskReports, TaskPartsCheck) {
  ReportsSite s;
  s.p().InvDLOC = s.site.addInDataFolder("Inventory").string();
  test::Add(s.site, test::qItems{.Item = "BELT"});
  // The stored part has a leading blank and still has to match BELT.
  test::Add(s.site, test::Parts{.TaskNum = "T1", .Part = " BELT", .Inventoried = 1});
  EXPECT_EQ(RunBody(s, 37), (Strings{" ", "All tasks are OK."}));
  test::Add(s.site, test::Parts{.TaskNum = " T2 ", .Part = " OLD SEAL ", .Inventoried = 1});
  EXPECT_EQ(RunBody(s, 37), (Strings{" ", "Task # T2  uses the non-existent part  OLD SEAL ", "",
                                     "1 item needs to be corrected."}));
  // Empties the inventory through a temporary connection that ends with the statement. BELT, which
  // was found before, is now missing as well, so the count rises from 1 to 2.
  jet::Database((s.site.addInDataFolder("Inventory") / core::kInvDb).string())
      .Execute("Delete from qItems");
  EXPECT_EQ(RunBody(s, 37), (Strings{" ", "Task #T2 uses the non-existent part OLD SEAL",
                                     "Task #T1 uses the non-existent part BELT", "",
                                     "2 items need to be corrected."}));
}

}  // namespace
