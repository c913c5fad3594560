// The activity history by user (84, 85) and one user's activity (101).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "activity_run.h"
#include "core/frmSelUser.h"
#include "jet/database.h"
#include "vb/datetime.h"

namespace {

using reports_test::ReportsSite;
using reports_test::RunBody;
using reports_test::Strings;

// Runs reports 84, 85 and 101 on a site filled row by row and compares the lines they print. The
// helpers write work orders into the open or closed order table and log entries into the matching
// audit table; a report joins the two by order number and takes the user's name from the employee
// rows through the account. Rows, dialog answers and expected message boxes have to be in place
// before RunBody, which runs the report and returns its lines. 84 and 85 group entries under user
// names, while 101 asks for one user and lists that user's entries in blocks.
const std::string kDashes(75, '-');

// A proj of "1" marks a project request. Report 85 drops such orders once WorkOrdersOnly has been
// called, while 101 lists them all the same.
void Open(ReportsSite& s, const char* wo, const char* desc, const char* item,
          const char* proj = "0") {
  test::Add(s.site, test::OpenWO{.WONum = wo, .RoutItem = item, .TaskDesc = desc, .NWOProj = proj});
}
// In report 101 a closeType of "1" reads as SKIPPED, and "0" or an empty text would not: the empty
// one is shown as CLOSED.
void Closed(ReportsSite& s, const char* wo, const char* desc, const char* item,
            test::Cell closeType) {
  test::Add(
      s.site,
      test::WOC{
          .WONum = wo, .RoutItem = item, .TaskDesc = desc, .CloseType = closeType, .NWOProj = "0"});
}
// The stamp is passed as text, so a test can mix date forms. Minutes are cells because the tests
// also store null, blanks and texts such as "12 MIN".
void LogOpen(ReportsSite& s, const char* wo, const char* account, const char* when,
             test::Cell worked, test::Cell down, const char* notes) {
  test::Add(s.site, test::Ind_Audit{.WONum = wo,
                                    .AccountID = account,
                                    .LogDate = when,
                                    .CmpMin = worked,
                                    .Downtime = down,
                                    .AuditTrail = notes});
}
void LogClosed(ReportsSite& s, const char* wo, const char* account, const char* when,
               test::Cell worked, test::Cell down, const char* notes) {
  test::Add(s.site, test::cAudit{.WONum = wo,
                                 .AccountID = account,
                                 .LogDate = when,
                                 .CmpMin = worked,
                                 .Downtime = down,
                                 .AuditTrail = notes});
}

// Turns on individual logging, without which 84 and 85 refuse to run, and names accounts E1 and
// E2. E9 is left out on purpose: its entries have no name to go under and so test the unnamed
// group.
ReportsSite& Logging(ReportsSite& s) {
  s.p().Get<core::Settings>().IndLogging = true;
  test::Add(s.site, test::EMPS{.EmpNo = "E1", .EmpName = "ALICE SMITH"});
  test::Add(s.site, test::EMPS{.EmpNo = "E2", .EmpName = "BOB JONES"});
  return s;
}

// Unnamed accounts first without a heading, then each name with its open
// entries before its closed ones, each numbered from 1; creation records
// and project requests left out.
void AddHistory(ReportsSite& s) {
  Open(s, "000101", "GREASE BEARINGS", "FAN-2");
  Open(s, "000102", "REPLACE BELT", "FAN-2");
  // The one project request here. Its entry "Planned." is missing from the list under
  // WorkOrdersOnly but counts when that call is not made.
  Open(s, "000103", "NEW CONVEYOR", "LINE-1", "1");
  Closed(s, "000201", "INSPECT", "PUMP-1", "0");
  LogOpen(s, "000101", "E2", "03/04/2024 10:00:00 am", "90", "61", "Greased.");
  // No employee row exists for E9, so this lands in the unnamed group. The null downtime prints as
  // 0 HOURS 0 MINUTES.
  LogOpen(s, "000101", "E9", "03/05/2024 10:00:00 am", "5", std::nullopt, "Checked.");
  LogOpen(s, "000102", "E1", "03/06/2024 10:00:00 am", " ", "12 MIN", "creation record");
  LogOpen(s, "000102", "E1", "03/07/2024 10:00:00 am", "61", "0", "Replaced belt.");
  LogOpen(s, "000103", "E1", "03/07/2024 11:00:00 am", "30", "0", "Planned.");
  LogClosed(s, "000201", "E1", "03/08/2024 10:00:00 am", "120", "0", "Done.");
  LogClosed(s, "000201", "E9", "03/09/2024 10:00:00 am", "1", "1", "Looked.");
  // Falls after the March range used by the tests, so it must not appear although its order does.
  LogClosed(s, "000201", "E1", "04/01/2024 10:00:00 am", "1", "1", "Next month.");
}

// Two accounts of one name (E1 and E3) are one user: their entries
// together, in the order read.
TEST(ActivityByUser, EntriesUnderTheirUsersNames) {
  ReportsSite s;
  Logging(s);
  test::Add(s.site, test::EMPS{.EmpNo = "E3", .EmpName = "ALICE SMITH"});
  reports_test::WorkOrdersOnly(s);
  // Added before the other entries and dated later than "Replaced belt.", yet expected ahead of
  // it: entries under a name keep the order read and are not sorted by date.
  LogOpen(s, "000102", "E3", "03/10/2024 10:00:00 am", "2", "0", "Helped.");
  AddHistory(s);
  LogClosed(s, "000201", "E3", "03/02/2024 10:00:00 am", "3", "0", "Helped again.");
  s.AnswerRange("03/01/2024", "03/31/2024");
  // Minutes are split by 60 and the words stay plural: 90 gives 1 HOURS 30 MINUTES and 61 gives 1
  // HOURS 1 MINUTES. Numbering starts again at 1 under each name and runs on from open to closed
  // entries.
  EXPECT_EQ(RunBody(s, 85), (Strings{"",
                                     "DATE RANGE   : 03/01/2024 - 03/31/2024",
                                     " ",
                                     "1. WORK ORDER #000101 (OPEN) - GREASE BEARINGS",
                                     "FAN-2 [TW: 0 HOURS 5 MINUTES, DT: 0 HOURS 0 MINUTES]",
                                     "Checked.",
                                     "",
                                     "2. WORK ORDER #000201 (CLOSED) - INSPECT",
                                     "PUMP-1 [TW: 0 HOURS 1 MINUTES, DT: 0 HOURS 1 MINUTES]",
                                     "Looked.",
                                     "",
                                     "ALICE SMITH:",
                                     kDashes,
                                     "1. WORK ORDER #000102 (OPEN) - REPLACE BELT",
                                     "FAN-2 [TW: 0 HOURS 2 MINUTES, DT: 0 HOURS 0 MINUTES]",
                                     "Helped.",
                                     "",
                                     "2. WORK ORDER #000102 (OPEN) - REPLACE BELT",
                                     "FAN-2 [TW: 1 HOURS 1 MINUTES, DT: 0 HOURS 0 MINUTES]",
                                     "Replaced belt.",
                                     "",
                                     "3. WORK ORDER #000201 (CLOSED) - INSPECT",
                                     "PUMP-1 [TW: 2 HOURS 0 MINUTES, DT: 0 HOURS 0 MINUTES]",
                                     "Done.",
                                     "",
                                     "4. WORK ORDER #000201 (CLOSED) - INSPECT",
                                     "PUMP-1 [TW: 0 HOURS 3 MINUTES, DT: 0 HOURS 0 MINUTES]",
                                     "Helped again.",
                                     "",
                                     "BOB JONES:",
                                     kDashes,
                                     "1. WORK ORDER #000101 (OPEN) - GREASE BEARINGS",
                                     "FAN-2 [TW: 1 HOURS 30 MINUTES, DT: 1 HOURS 1 MINUTES]",
                                     "Greased.",
                                     ""}));
  // Report 85 leaves this flag set and does not cut notes itself; 101 breaks its notes into lines
  // and leaves it off.
  EXPECT_TRUE(s.p().Get<reports::RunState>().RepWrapLines);
}

// Report 84 takes its range from the clock, so no range is answered. Both days count in full: the
// entry at 11 pm today is kept although the clock stands at five past midnight, while those one
// second before yesterday and at midnight tomorrow are left out.
TEST(ActivityByUser, TodayAndYesterdayJustAfterMidnight) {
  ReportsSite s;
  Logging(s);
  Open(s, "000101", "GREASE BEARINGS", "FAN-2");
  LogOpen(s, "000101", "E1", "01/14/2024 11:59:59 pm", "1", "0", "Before.");
  LogOpen(s, "000101", "E1", "01/15/2024 12:00:01 am", "2", "0", "Yesterday.");
  LogOpen(s, "000101", "E1", "01/16/2024 11:00:00 pm", "3", "0", "Today.");
  LogOpen(s, "000101", "E1", "01/17/2024 12:00:00 am", "4", "0", "After.");
  // A date serial counts days and its fraction is the time, so 5.0 / 1440 is five minutes: 00:05
  // on 16 January 2024.
  vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 1, 16).serial + 5.0 / 1440}; });
  const Strings lines = RunBody(s, 84);
  // The clock is shared by the whole program, so it is put back as soon as the report has run;
  // later tests would otherwise see the fixed date.
  vb::ResetClock();
  EXPECT_EQ(lines, (Strings{"", "DATE RANGE   : 01/15/2024 - 01/16/2024", " ", "ALICE SMITH:",
                            kDashes, "1. WORK ORDER #000101 (OPEN) - GREASE BEARINGS",
                            "FAN-2 [TW: 0 HOURS 2 MINUTES, DT: 0 HOURS 0 MINUTES]", "Yesterday.",
                            "", "2. WORK ORDER #000101 (OPEN) - GREASE BEARINGS",
                            "FAN-2 [TW: 0 HOURS 3 MINUTES, DT: 0 HOURS 0 MINUTES]", "Today.", ""}));
}

TEST(ActivityByUser, AnUnreadableUserDatabaseReportsOnce) {
  ReportsSite s;
  Logging(s);
  // WorkOrdersOnly is not called, so the project request's entry counts too. Six entries remain:
  // Greased, Checked, Replaced belt, Planned, Done and Looked. At four lines each after three
  // header lines, that makes 27.
  AddHistory(s);
  // Writing the rows may have left databases open in the cache. Closing them makes the report open
  // the user database afresh and meet the garbage.
  jet::CloseAllCached();
  {
    // The block ends the stream's life, so the text is flushed and the file closed before the
    // report tries to open it.
    std::ofstream garbage(s.site.userDbFolder() / "q_udat.mdb", std::ios::trunc);
    garbage << "not a database";
  }
  s.p().RetryLimit = 2;
  s.driver.ExpectMsgBox("PV344 : Retrieval Failure");
  s.AnswerRange("03/01/2024", "03/31/2024");
  const Strings lines = RunBody(s, 85);
  // Six entries need a name, but the failed lookup must be reported a single time and must not
  // stop the list.
  EXPECT_EQ(s.driver.MsgBoxes().size(), 1u);
  // Every entry listed, none under a name.
  EXPECT_EQ(lines.size(), 3u + 6 * 4);
  // A line of dashes is printed under a name heading, so none may appear when no name could be
  // read.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kDashes), 0);
}

// Logging is not called here, so individual logging is not turned on. No date range is answered
// either, since the refusal comes before 85 would ask for one.
TEST(ActivityByUser, RefusedWithoutIndividualLogging) {
  ReportsSite s;
  for (long code : {84, 85}) {
    s.driver.ExpectMsgBox("This report is only applicable when individual auditing");
    RunBody(s, code, false);
    EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Invalid Configuration");
  }
}

void AnswerUser(ReportsSite& s, const std::string& name) {
  // The handler serves one opening of the dialog, so AnswerUser is needed before each run of 101.
  // It runs after this function has returned, which is why the name is captured by value; the site
  // is captured by reference and must outlive it.
  s.driver.OnModalOnce<frmSelUser>([&s, name](frmSelUser& w) {
    // A non-empty SelOK stands for a confirmed choice. Unloading the form ends the modal wait and
    // lets the report go on.
    s.answers().SelOK = "x";
    s.answers().SelValue = name;
    ui::Unload(w);
  });
}

// Entries of one user, newest first by the stamp's reading in both stored
// forms under a day-first host (the stored texts would sort otherwise).
TEST(ActivityByUser, OneUsersActivityNewestFirstWithWrappedNotes) {
  ReportsSite s({.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
  s.p().MonthFirst = false;
  Logging(s);
  reports_test::WorkOrdersOnly(s);  // 101 is not narrowed by it
  std::string words;
  // Fifteen words of nine letters with fourteen spaces make 149 characters. Eight words with their
  // spaces fill exactly 80, so the wrapped note has pieces of 80 and 69.
  for (int i = 0; i < 15; ++i) words += std::string(i ? " " : "") + "abcdefghi";
  Open(s, "000102", "REPLACE BELT", "FAN-2", "1");
  Closed(s, "000201", "INSPECT", "PUMP-1", "1");
  Closed(s, "000202", "ALIGN", "PUMP-1", "");
  LogOpen(s, "000102", "E1", "03/13/2024 09:05:17 am", "60", "0", words.c_str());
  // The note breaks at the carriage return, and the line feed stays at the start of the second
  // piece, as the expected lines show.
  LogOpen(s, "000102", "E1", "14/03/2024 08:00:00", "61", "0", "Line one\r\nLine two");
  // 84 and 85 leave creation records out, but 101 lists this one and adds its minute to the total.
  LogOpen(s, "000102", "E1", "03/13/2024 01:00:00 pm", "1", "0", "CREATION RECORD");
  // Day first, this is 5 March. The blank minutes count as 0, and the blank note gives a block
  // with no note lines.
  LogOpen(s, "000102", "E1", "05/03/2024 10:00:00", " ", "0", " ");
  LogOpen(s, "000102", "E1", "04/01/2024 10:00:00 am", "5", "0", "April.");
  LogOpen(s, "000102", "E2", "03/13/2024 10:00:00 am", "5", "0", "Someone else.");
  LogClosed(s, "000201", "E1", "03/20/2024 10:00:00 am", "0", "0", "Skipped.");
  LogClosed(s, "000202", "E1", "03/21/2024 10:00:00 am", "120", "0", "Fixed.");

  // Builds one expected block. The item is followed by " - " and an empty description, as this
  // test adds no equipment or inventory rows; the closing empty string separates the blocks.
  auto entry = [](const char* wo, const char* desc, const char* item, const char* when,
                  const char* worked, const char* status, const Strings& notes) {
    Strings e = {std::string("Work Order #") + wo,
                 std::string("  Description: ") + desc,
                 std::string("  Item: ") + item + " - ",
                 std::string("  Date/Time logged: ") + when,
                 std::string("  Time Worked: ") + worked,
                 std::string("  WO Status  : ") + status,
                 "  Log Notes  :"};
    for (const std::string& n : notes) e.push_back("     " + n);
    e.push_back("");
    return e;
  };
  Strings expected = {"", "USER         : ALICE SMITH", "DATE RANGE   : 01/03/2024 - 31/03/2024",
                      ""};
  // Newest first holds within the open entries and then within the closed ones: 21 and 20 March
  // come last because their orders are closed. Unlike 85, this report uses the singular, so 61
  // minutes is 1 HOUR 1 MINUTE.
  for (const Strings& e :
       {entry("000102", "REPLACE BELT", "FAN-2", "14/03/2024 08:00:00", "1 HOUR 1 MINUTE", "OPEN",
              {"Line one", "\nLine two"}),
        entry("000102", "REPLACE BELT", "FAN-2", "03/13/2024 01:00:00 pm", "0 HOURS 1 MINUTE",
              "OPEN", {"CREATION RECORD"}),
        entry("000102", "REPLACE BELT", "FAN-2", "03/13/2024 09:05:17 am", "1 HOUR 0 MINUTES",
              "OPEN", {words.substr(0, 80), words.substr(80)}),
        entry("000102", "REPLACE BELT", "FAN-2", "05/03/2024 10:00:00", "0 HOURS 0 MINUTES", "OPEN",
              {}),
        entry("000202", "ALIGN", "PUMP-1", "03/21/2024 10:00:00 am", "2 HOURS 0 MINUTES", "CLOSED",
              {"Fixed."}),
        entry("000201", "INSPECT", "PUMP-1", "03/20/2024 10:00:00 am", "0 HOURS 0 MINUTES",
              "SKIPPED", {"Skipped."})})
    expected.insert(expected.end(), e.begin(), e.end());
  // 61 + 1 + 60 + 0 + 120 + 0 = 242 minutes, which is 4 hours 2 minutes. The skipped order's entry
  // counts as an event.
  expected.insert(expected.end(), {"Total Events: 6", "Total Time Worked: 4 HOURS 2 MINUTES"});

  AnswerUser(s, "ALICE SMITH");
  s.AnswerRange("01/03/2024", "31/03/2024");
  EXPECT_EQ(RunBody(s, 101), expected);
  EXPECT_FALSE(s.p().Get<reports::RunState>().RepWrapLines);
  // Guards the test data itself: the cut falls just after a space, which stays at the end of the
  // first piece.
  EXPECT_EQ(words.substr(0, 80).back(), ' ');
  EXPECT_EQ(words.substr(80).size(), 69u);

  // A name without an employee number finds nothing.
  AnswerUser(s, "NOBODY");
  s.AnswerRange("01/03/2024", "31/03/2024");
  EXPECT_EQ(RunBody(s, 101),
            (Strings{"", "USER         : NOBODY", "DATE RANGE   : 01/03/2024 - 31/03/2024", "",
                     "Total Events: 0", "Total Time Worked: 0 HOURS 0 MINUTES"}));
}

}  // namespace
