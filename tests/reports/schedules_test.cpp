// The maintenance schedules: the next N days (34 to 36, 72 to 77) and a
// picked range (52, 56, 57).
#include <gtest/gtest.h>

#include <string>

#include "activity_run.h"
#include "core/frmSelCustom.h"
#include "core/frmSelProject.h"
#include "core/frmSelType.h"
#include "core/frmSelUserCont.h"
#include "vb/datetime.h"

namespace {

using reports_test::ReportsSite;
using reports_test::RunBody;
using reports_test::Strings;

// Today is Tuesday 01/16/2024.
struct Today {
  // Sets the shared clock to noon of the fixed day. The destructor puts it back, so the date does
  // not leak into other tests even when a test leaves early.
  Today() {
    vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 1, 16).serial + 0.5}; });
  }
  ~Today() { vb::ResetClock(); }
};

void SchedulesTestAddOrders(ReportsSite& s) {
  auto add = [&](test::OpenWO o) {
    // Orders that do not set this column get "0". Only 000007 sets it to "1", and that order
    // appears in none of the expected reports.
    o.NWOProj = o.NWOProj ? o.NWOProj : test::Cell("0");
    test::Add(s.site, o);
  };
  // Due today. The schedules of the next days start tomorrow, so this order must not show up in
  // them.
  add({.WONum = "000001",
       .DueOn = "01/16/2024",
       .RoutNum = "000001",
       .RoutItem = "PUMP-1",
       .TaskDesc = "TODAY",
       .Priority = "1",
       .EstTime = "10"});
  // Carries a value for most filters: task type PM, project P1 and category A. Its 90 minutes
  // print as 1 Hrs 30 Min.
  add({.WONum = "000002",
       .DueOn = "01/17/2024",
       .RoutNum = "000002",
       .RoutItem = "PUMP-1",
       .TaskDesc = "GREASE",
       .TaskType = "PM",
       .Project = "P1",
       .Priority = "1",
       .EstTime = "90",
       .Resp = "0",
       .AssignTo = "ANN",
       .rCat1 = "A"});
  // The empty estimate must print as 0 Hrs 0 Min. With nobody assigned, the assignment line is
  // made from the class and the staff quantity: "MECH - Staff Qty: 2".
  add({.WONum = "000003",
       .DueOn = "01/17/2024",
       .RoutNum = "000003",
       .RoutItem = "FAN-2",
       .TaskDesc = "CHECK",
       .Priority = "2",
       .EstTime = "",
       .Resp = "0",
       .Class = "MECH",
       .AssignTo = "",
       .StaffQty = "2",
       .rCat1 = "B"});
  // The apostrophe in the contractor's name would end a quoted SQL text early if it were not
  // escaped, and code 56 selects by this name. Code 72 leaves this order out while code 34 lists
  // it.
  add({.WONum = "000005",
       .DueOn = "01/18/2024",
       .RoutNum = "N/A",
       .RoutItem = "DOOR",
       .TaskDesc = "FIX HINGE",
       .Project = "P1",
       .Priority = "1",
       .EstTime = "120",
       .Resp = "1",
       .AssignTo = "ZED",
       .Contractor = "O'NEIL CO"});
  // Due on the seventh day from today, the last one of the week. An estimate of 59 minutes stays
  // just below the full hour.
  add({.WONum = "000004",
       .DueOn = "01/23/2024",
       .RoutNum = "000004",
       .RoutItem = "PUMP-1",
       .TaskDesc = "ALIGN",
       .TaskType = "PM",
       .Priority = "1",
       .EstTime = "59"});
  // Due on the eighth day, so it is outside the week and inside the fortnight.
  add({.WONum = "000006",
       .DueOn = "01/24/2024",
       .RoutNum = "000006",
       .RoutItem = "PUMP-1",
       .TaskDesc = "NEXT WEEK",
       .Priority = "1",
       .EstTime = "5"});
  add({.WONum = "000007",
       .DueOn = "01/17/2024",
       .RoutNum = "000007",
       .RoutItem = "LINE-1",
       .TaskDesc = "PROJECT",
       .Priority = "1",
       .EstTime = "5",
       .NWOProj = "1"});
}

// A day takes at least three lines: the heading, its entries or the `none` text, and a blank. The
// line counts and indexes in the tests below rely on this.
Strings Day(const std::string& heading, Strings entries, const char* none) {
  Strings lines = {heading};
  if (entries.empty()) entries.push_back(none);
  lines.insert(lines.end(), entries.begin(), entries.end());
  lines.push_back(" ");
  return lines;
}

TEST(Schedules, UpcomingDaysFromTomorrowThroughN) {
  ReportsSite s;
  Today today;
  reports_test::WorkOrdersOnly(s);
  SchedulesTestAddOrders(s);
  const char* none = "   ( No Items Due )";
  // Builds the whole expected report for the seven days after today. The three days that can have
  // entries are passed in; a null pointer or an empty list gives the day its "no items" line.
  auto week = [&](Strings wed, Strings thu, Strings tue) {
    Strings all = {" "};
    const std::pair<const char*, Strings*> days[] = {
        {"Wednesday, 01/17/2024", &wed}, {"Thursday, 01/18/2024", &thu},
        {"Friday, 01/19/2024", nullptr}, {"Saturday, 01/20/2024", nullptr},
        {"Sunday, 01/21/2024", nullptr}, {"Monday, 01/22/2024", nullptr},
        {"Tuesday, 01/23/2024", &tue}};
    for (const auto& [name, entries] : days) {
      const Strings d =
          Day(std::string("Items Due on: ") + name, entries ? *entries : Strings{}, none);
      all.insert(all.end(), d.begin(), d.end());
    }
    return all;
  };
  // The numbering starts again at 1 for each day, and the minutes are split by 60: 90 becomes 1
  // Hrs 30 Min.
  const Strings wed = {"    1. PUMP-1 : GREASE  (1 Hrs 30 Min) - WO #000002",
                       "    2. FAN-2 : CHECK  (0 Hrs 0 Min) - WO #000003"};
  const Strings thu = {"    1. DOOR : FIX HINGE  (2 Hrs 0 Min) - WO #000005"};
  const Strings tue = {"    1. PUMP-1 : ALIGN  (0 Hrs 59 Min) - WO #000004"};
  EXPECT_EQ(RunBody(s, 34), week(wed, thu, tue));
  EXPECT_EQ(RunBody(s, 72), week(wed, {}, tue));

  auto answerType = [&](const char* type) {
    s.driver.OnModalOnce<frmSelType>([&s, type](frmSelType& w) {
      s.answers().SelValue = type;
      ui::Unload(w);
    });
  };
  answerType("PM");
  // Type PM keeps GREASE and ALIGN. CHECK has no task type and drops out, and Thursday stays in
  // the report as an empty day.
  EXPECT_EQ(RunBody(s, 75), week({wed[0]}, {}, tue));
  answerType("NONE");
  // When no day of the period has an entry, the day headings are replaced by a single message.
  EXPECT_EQ(RunBody(s, 77),
            (Strings{" ", " ** No items scheduled due within the next 30 days. **"}));
  // A blank type counts as no choice, so the run is expected to end without a report.
  answerType(" ");
  RunBody(s, 76, false);

  const Strings fortnight = RunBody(s, 35);
  // 1 + 14 * 3 + 1 = 44, the last 1 being the second entry on Wednesday the 17th.
  EXPECT_EQ(fortnight.size(), 44u);  // a blank, 14 days of three lines, one more entry
  // Index 0 is the leading blank. The first seven days take 7 * 3 + 1 = 22 lines, indexes 1 to 22,
  // so the eighth day starts at 23.
  EXPECT_EQ(fortnight[23], "Items Due on: Wednesday, 01/24/2024");
  EXPECT_EQ(fortnight[24], "    1. PUMP-1 : NEXT WEEK  (0 Hrs 5 Min) - WO #000006");
}

// Pads the line with blanks to 100 characters, so the box to tick starts in the same column
// whatever the length of the name.
std::string Assigned(const std::string& who) {
  std::string line = "         Assigned To: " + who;
  line.resize(100, ' ');
  return line + "[___] Complete.";
}

TEST(Schedules, PickedRangeByProjectAssignmentAndCategory) {
  ReportsSite s;
  Today today;
  reports_test::WorkOrdersOnly(s);
  SchedulesTestAddOrders(s);
  // The contractor goes into SelType and the user into SelValue. The tests fill one and leave the
  // other empty, which decides how code 56 selects.
  auto userCont = [&](const char* contractor, const char* user) {
    s.driver.OnModalOnce<frmSelUserCont>([&s, contractor, user](frmSelUserCont& w) {
      s.answers().SelOK = "x";
      s.answers().SelType = contractor;
      s.answers().SelValue = user;
      ui::Unload(w);
    });
  };
  auto categories = [&](const char* c1) {
    s.driver.OnModalOnce<frmSelCustom>([&s, c1](frmSelCustom& w) {
      s.answers().SelOK = "x";
      s.answers().SelType = c1;
      s.answers().SelValue = "";
      s.answers().SelValue3 = "";
      s.answers().SelValue4 = "";
      ui::Unload(w);
    });
  };
  const std::string range = "DATE RANGE   : 01/17/2024 - 01/18/2024";
  const Strings check = {"     1. FAN-2 : CHECK  (WO #000003 - 0 Hrs 0 Min)",
                         Assigned("MECH - Staff Qty: 2")};
  // The category schedule shows the contractor as the assignment.
  const Strings grease = {"     1. PUMP-1 : GREASE  (WO #000002 - 1 Hrs 30 Min)", Assigned("")};

  userCont("", "MECH");
  s.AnswerRange("01/17/2024", "01/18/2024");
  // MECH is the class of 000003 and not a person, and it still selects that order. Thursday's
  // order belongs to someone else, yet the day is listed with its "no items" line.
  EXPECT_EQ(RunBody(s, 56),
            (Strings{" ", "ASSIGN TO    : MECH", range, " ", "01/17/2024 (Wednesday):", check[0],
                     check[1], " ", "01/18/2024 (Thursday):", "     ( No Items Due )", " "}));

  userCont("O'NEIL CO", "");
  s.AnswerRange("01/18/2024", "01/18/2024");
  EXPECT_EQ(RunBody(s, 56),
            (Strings{" ", "ASSIGN TO    : O'NEIL CO (CONTRACTOR)",
                     "DATE RANGE   : 01/18/2024 - 01/18/2024", " ", "01/18/2024 (Thursday):",
                     "     1. DOOR : FIX HINGE  (WO #000005 - 2 Hrs 0 Min)", Assigned("O'NEIL CO"),
                     " "}));

  categories("");
  s.AnswerRange("01/17/2024", "01/17/2024");
  // Without a category no CATEGORY line is written, and both orders of the day are listed.
  EXPECT_EQ(RunBody(s, 57), (Strings{" ", "DATE RANGE   : 01/17/2024 - 01/17/2024", " ",
                                     "01/17/2024 (Wednesday):", grease[0], grease[1],
                                     "     2. FAN-2 : CHECK  (WO #000003 - 0 Hrs 0 Min)",
                                     Assigned("MECH - Staff Qty: 2"), " "}));
  categories("B");
  s.AnswerRange("01/17/2024", "01/17/2024");
  EXPECT_EQ(RunBody(s, 57).at(1), "CATEGORY (1) : B");

  // Day first: the range is picked as DD/MM/YYYY and entries are short.
  s.p().MonthFirst = false;
  // This picker is answered through SelValue alone; the handlers for the other two pickers also
  // set SelOK.
  auto project = [&](const char* name) {
    s.driver.OnModalOnce<frmSelProject>([&s, name](frmSelProject& w) {
      s.answers().SelValue = name;
      ui::Unload(w);
    });
  };
  project("P1");
  s.AnswerRange("17/01/2024", "18/01/2024");
  // The range is answered day first, but `range` and the day headings still print month first. P1
  // holds 000002 and 000005, one on each day.
  EXPECT_EQ(
      RunBody(s, 52),
      (Strings{" ", "PROJECT      : P1", range, " ",
               "01/17/2024 (Wednesday):", "    1. PUMP-1 : GREASE  (1 Hrs 30 Min) - WO #000002",
               " ", "01/18/2024 (Thursday):", "    1. DOOR : FIX HINGE  (2 Hrs 0 Min) - WO #000005",
               " "}));
  project("P9");
  s.AnswerRange("17/01/2024", "18/01/2024");
  // A project without orders gives one message for the whole range instead of a "no items" line
  // for each day.
  EXPECT_EQ(RunBody(s, 52), (Strings{" ", "PROJECT      : P9", range, " ",
                                     " ** No items scheduled due within selected date range. **"}));
  project("P1");
  // The project was chosen, but the range is cancelled, and that alone must end the run without a
  // report.
  s.AnswerRange("", "");
  RunBody(s, 52, false);
}

}  // namespace
