// The custom report runners on the demo site: the list by access level,
// the database a text runs on, the prompts and their tags, hostile texts
// and values, the seeded reports, and the list window's run into the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frmSelUser.h"
#include "core/helpers.h"
#include "core/main_command_hooks.h"
#include "custom_site.h"
#include "reports/custom_sql.h"
#include "reports/frmRepQuery.h"
#include "reports/frmReports.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

using custom_test::CustomSite;
using custom_test::Grid;
using reports::CustomRunner;

std::vector<std::string> Listed(frmRepQuery& f) {
  std::vector<std::string> out;
  for (int i = 0; i < f.List1.ListCount(); ++i) out.push_back(f.List1.List(i));
  return out;
}

// The match is exact, letter case included, so callers must give titles as the list shows them.
bool Holds(const std::vector<std::string>& list, const std::string& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

TEST(ReportsCustomList, ListsByAccessLevel) {
  CustomSite s;
  // The title is stored with outer spaces and small letters but looked up below as "REGULAR ONLY",
  // so trimming and capitals are tested along with the level.
  s.Store(" regular only ", "SELECT WONUM FROM OPENWO", "1");
  struct Case {
    std::string level;
    size_t count;
    bool regular, admin;
  };
  // The demo site holds the 20 seeded reports: 13 for everyone, 7 for
  // administrators.
  for (const Case& c :
       std::vector<Case>{{"0", 13, false, false}, {"1", 14, true, false}, {"2", 21, true, true}}) {
    SCOPED_TRACE(c.level);
    s.p().UserInfo.AccessLevel = c.level;
    // The same site is reloaded for each level, so titles kept from the level before would push
    // the count past the expected one.
    reports::LoadRepQueryList(s.p());
    const std::vector<std::string> titles = Listed(s.p().Form<frmRepQuery>());
    EXPECT_EQ(titles.size(), c.count);
    EXPECT_EQ(Holds(titles, "REGULAR ONLY"), c.regular);
    EXPECT_EQ(Holds(titles, "TOTAL COSTS BY ITEM"), c.admin);
    EXPECT_TRUE(Holds(titles, "OPEN WORK ORDER - BY ITEM"));
  }
}

TEST(ReportsCustomRun, HistoryTablesChooseTheHistoryFileInBothRunners) {
  CustomSite s;
  struct Case {
    std::string sql;
    bool history;
  };
  // Each history table is named in a different mix of letters, because the choice of file must not
  // depend on how the user typed the name.
  const std::vector<Case> cases = {
      {"SELECT WONUM FROM WOC", true},     {"select wonum from cparts", true},
      {"SELECT WONUM FROM CATTACH", true}, {"select WONum from cAudit", true},
      {"SELECT WONUM FROM OPENWO", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string title = "T" + std::to_string(++n);
    s.Store(title, c.sql);
    for (CustomRunner runner : {CustomRunner::User, CustomRunner::Test}) {
      SCOPED_TRACE(c.sql + (runner == CustomRunner::User ? " user" : " test"));
      ASSERT_TRUE(s.Run(title, runner));
      const std::string file = s.p().Form<frmOutput>().Data1.DatabaseName();
      EXPECT_TRUE(vb::UCase(file).ends_with(c.history ? "QWOC.MDB" : "QTASKS.MDB")) << file;
      // The grid's data control must not carry the database password in its connect string, where
      // the output window would expose it.
      EXPECT_TRUE(s.p().Form<frmOutput>().Data1.Connect().find("PWD") == std::string::npos);
      // The heading has the table's own spelling, WONum, however the query spelled the field.
      EXPECT_EQ(s.Cells().at(0).at(0), "WONum");
    }
  }
}

TEST(ReportsCustomRun, TagsAskEachPromptOnceAndBindTheirValues) {
  CustomSite s;
  const std::string item = s.First(s.History(), "SELECT TOP 1 ROUTITEM FROM WOC ORDER BY WONUM");
  const long closed =
      s.Count(s.History(), "SELECT COUNT(*) FROM WOC WHERE ROUTITEM = '" + item + "'");
  // Without this check, an item with no closed orders would let the comparison below pass on an
  // empty grid.
  ASSERT_GT(closed, 0);
  // The item twice, in both quote forms and lower case, with the account
  // tag and a date range in lower case (the user's runner replaces it too).
  s.Store("BY ITEM",
          "SELECT WONUM, '_!cu_' AS [WHO] FROM WOC WHERE ROUTITEM = \"{SELITEM}\" AND "
          "(ROUTITEM = '{selitem}' OR ROUTITEM LIKE '%{SELITEM}%') AND "
          "CDATE(CLOSEDATE) >= CDATE('{seldatestart}') AND CDATE(CLOSEDATE) <= "
          "CDATE(\"{SELDATEEND}\")");
  for (CustomRunner runner : {CustomRunner::User, CustomRunner::Test}) {
    SCOPED_TRACE(runner == CustomRunner::User ? "user" : "test");
    // One answer is queued per run although the text holds the item tag three times.
    // VerifyAllExpectationsUsed then shows that each queued answer was taken.
    s.AnswerItem(item);
    s.AnswerRange("01/01/1990", "12/31/2099");
    ASSERT_TRUE(s.Run("BY ITEM", runner));
    const Grid g = s.Cells();
    // Row 0 holds the field names, so the data rows are one fewer than the grid's rows.
    EXPECT_EQ(static_cast<long>(g.size()) - 1, closed);
    EXPECT_EQ(g.at(1).at(1), s.p().UserInfo.AcctID);
    EXPECT_TRUE(s.driver.VerifyAllExpectationsUsed());
  }
  // Preference variables in the user's runner too: pasted outside a
  // literal, part of the bound value inside one.
  s.Tasks().Execute("Insert into PrefVar (PrefVar, PrefVal) values ('MINE', 'VAL(CMPMIN) >= 0')");
  s.Tasks().Execute("Insert into PrefVar (PrefVar, PrefVal) values ('WHO', 'X')");
  // MINE becomes part of the condition itself, while the two WHO tags inside one literal join into
  // the single value "XX".
  s.Store("PREF", "SELECT WONUM, '->{WHO}->{WHO}' AS [W] FROM WOC WHERE ->{MINE}");
  ASSERT_TRUE(s.Run("PREF"));
  EXPECT_EQ(s.Cells().at(1).at(1), "XX");
  // A plain number may stand outside a literal; a text there fails.
  s.Store("NUMBER", "SELECT WONUM FROM WOC WHERE VAL(CMPMIN) >= {INPUT}");
  s.AnswerInput("0");
  EXPECT_TRUE(s.Run("NUMBER"));
  s.Store("TEXT", "SELECT WONUM FROM WOC WHERE ROUTITEM = {INPUT}");
  // Outside quotes PUMP is not a number, so it can't stand there as a value. The run must end in
  // the failure box and the log, with no output window loaded, though earlier runs filled one.
  s.AnswerInput("PUMP");
  s.driver.ExpectMsgBox(custom_test::kFailBox);
  EXPECT_FALSE(s.Run("TEXT"));
  EXPECT_EQ(s.p().IfLoaded<frmOutput>(), nullptr);
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV260 : Retrieval Error"), std::string::npos);
}

TEST(ReportsCustomRun, CancelledPromptsEndSilently) {
  CustomSite s;
  s.Store("RANGE", "SELECT WONUM FROM WOC WHERE CDATE(CLOSEDATE) >= CDATE('{SELDATESTART}')");
  // This first run leaves a complete range in the shared picker answers, which is what the
  // cancelled run after it must not pick up.
  s.AnswerRange("01/01/1990", "12/31/2099");
  ASSERT_TRUE(s.Run("RANGE"));
  // A range chosen by an earlier run does not stand in for a cancel.
  s.AnswerRange("", "");
  EXPECT_FALSE(s.Run("RANGE"));
  s.Store("ITEM", "SELECT WONUM FROM WOC WHERE ROUTITEM = '{SELITEM}'");
  s.AnswerItem("");
  EXPECT_FALSE(s.Run("ITEM"));
  s.Store("INPUT", "SELECT WONUM FROM WOC WHERE ROUTITEM = '{INPUT}'");
  s.AnswerInput("");
  EXPECT_FALSE(s.Run("INPUT"));
  // A cancel makes Run answer false just as a failure does; the missing message box is what tells
  // the two apart.
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
}

TEST(ReportsCustomRun, HostileTextsAndValuesChangeNothing) {
  CustomSite s;
  // Both row counts are taken before anything runs and compared at the end, so a write by any of
  // the texts would show.
  const long woc = s.Count(s.History(), "SELECT COUNT(*) FROM WOC");
  const long openwo = s.Count(s.Tasks(), "SELECT COUNT(*) FROM OPENWO");
  // Values typed at the prompt stay inside their literal.
  s.Store("SINGLE", "SELECT WONUM FROM WOC WHERE WONUM = '{INPUT}'");
  s.Store("DOUBLE", "SELECT WONUM FROM WOC WHERE WONUM = \"{INPUT}\"");
  // Each quote form meets a value that uses its own quote and one that uses the other. If a quote
  // in the value ended the literal, the OR would hold for each row and the grid would list all the
  // orders.
  for (const char* title : {"SINGLE", "DOUBLE"}) {
    for (const char* value : {"X' OR '1'='1", "X\" OR \"1\"=\"1"}) {
      SCOPED_TRACE(std::string(title) + " " + value);
      s.AnswerInput(value);
      ASSERT_TRUE(s.Run(title));
      EXPECT_EQ(s.Cells().size(), 1u);  // the field names only
    }
  }
  // Stored texts that write, or a second statement, are refused unrun.
  s.Tasks().Execute("Insert into PrefVar (PrefVar, PrefVal) values ('KILL', '0; DELETE FROM WOC')");
  const std::vector<std::string> texts = {
      "DELETE FROM WOC",
      "SELECT * INTO T FROM WOC",
      "SELECT 1 FROM WOC; DELETE FROM WOC",
      "UPDATE WOC SET TASKDESC = 'X'",
      "SELECT WONUM FROM WOC WHERE ->{KILL}",
      "DELETE FROM _&QTASK_.OPENWO",
  };
  int n = 0;
  for (const std::string& text : texts) {
    const std::string title = "H" + std::to_string(++n);
    s.Store(title, text);
    for (CustomRunner runner : {CustomRunner::User, CustomRunner::Test}) {
      SCOPED_TRACE(text);
      s.driver.ExpectMsgBox(custom_test::kFailBox);
      EXPECT_FALSE(s.Run(title, runner));
    }
  }
  EXPECT_EQ(s.Count(s.History(), "SELECT COUNT(*) FROM WOC"), woc);
  EXPECT_EQ(s.Count(s.Tasks(), "SELECT COUNT(*) FROM OPENWO"), openwo);
  // SELECT INTO would leave the row counts as they were, so the new table it would create is
  // looked for by name.
  for (const std::string& table : s.History().TableDefNames()) EXPECT_NE(vb::UCase(table), "T");
  EXPECT_NE(s.site.HostLogText().find("ERROR: PV239 : Retrieval Error"), std::string::npos);
}

// On a day-first workstation: typed #...# dates read month first, a picked
// date the day picked, tags in a bracketed name join it, the test run keeps
// the literals' letters, and the engine's own functions answer.
TEST(ReportsCustomRun, TextsReadAsTheDatabaseEngineReadsThem) {
  CustomSite s;
  s.p().MonthFirst = false;
  // The order lives in two places: the program's own flag and the vb library's setting. The second
  // is shared by the whole process, so the guard puts it back even when an ASSERT leaves the test
  // early, or later tests would read dates day first.
  vb::SetDateOrder(vb::DateOrder::DayFirst);
  struct Restore {
    ~Restore() { vb::SetDateOrder(vb::DateOrder::MonthFirst); }
  } restore;
  s.Store("ENGINE",
          "SELECT TOP 1 Format(#03/04/2025#, 'yyyy-mm-dd') AS [On], "
          "Format(#{SELDATESTART}#, 'yyyy-mm-dd') AS [From], 'Done by' AS [Who _!CU_], "
          "Format(#3/4/2025 14:00#, 'h am/pm') AS [At], FormatCurrency(-5) AS [Owed], "
          "StrConv('abc def', 3) AS [Name], Hex(255) & Oct(8) AS [Bases], "
          "Round(Pmt(0.1 / 12, 24, -1000), 2) AS [Due] FROM WOC");
  const std::string who = s.p().UserInfo.AcctID;
  // The same digits give two days: the typed #03/04/2025# is 4 March, while the picked 03/04/2025
  // is 3 April on this workstation. Hex(255) is "FF" and Oct(8) is "10", joined to "FF10"; 46.14
  // is the monthly payment on 1000 over 24 months at 10 percent a year.
  const std::vector<std::string> row = {"2025-03-04", "2025-04-03", "Done by", "2 pm",
                                        "($5.00)",    "Abc Def",    "FF10",    "46.14"};
  s.AnswerRange("03/04/2025", "03/05/2025");
  ASSERT_TRUE(s.Run("ENGINE"));
  Grid g = s.Cells();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0], (std::vector<std::string>{"On", "From", "Who " + who, "At", "Owed", "Name",
                                            "Bases", "Due"}));
  EXPECT_EQ(g[1], row);

  // The range has to be queued again, since each run asks its prompts anew.
  s.AnswerRange("03/04/2025", "03/05/2025");
  ASSERT_TRUE(s.Run("ENGINE", CustomRunner::Test));
  g = s.Cells();
  ASSERT_EQ(g.size(), 2u);
  // The test run puts the names in capitals, but the row must equal the user run's. Capitals
  // inside the literals would turn 'Done by' into another value.
  EXPECT_EQ(g[0], (std::vector<std::string>{"ON", "FROM", "WHO " + who, "AT", "OWED", "NAME",
                                            "BASES", "DUE"}));
  EXPECT_EQ(g[1], row);
  EXPECT_TRUE(s.driver.MsgBoxes().empty());
}

// The date tags give the day they stand for on workstations of either
// order, in a #...# literal (read month first) and through CDate of a text
// (read in the workstation's order) alike; a typed #03/04/2025# stays
// 4 March. 3 April reads as another day the other way round, 25 December
// does not.
TEST(ReportsCustomRun, DateTagsGiveTheirDayOnEitherWorkstation) {
  // The clock is set for the whole process, so it is reset on leaving the test, including when an
  // ASSERT returns early.
  struct Restore {
    ~Restore() { vb::ResetClock(); }
  } restore;
  // Each tag appears both in a # literal and through CDate, which read in different orders, so one
  // fixed spelling of the date could not satisfy both on a day-first workstation. Column C also
  // adds a time after the tag within the same literal.
  const std::string text =
      "SELECT TOP 1 Format(#{SELDATESTART}#, 'yyyy-mm-dd') AS [A], "
      "Format(CDate('{SELDATESTART}'), 'yyyy-mm-dd') AS [B], "
      "Format(#{SELDATEEND} 10:30#, 'yyyy-mm-dd hh:nn') AS [C], "
      "Format(CDate(\"{SELDATEEND}\"), 'yyyy-mm-dd') AS [D], "
      "Format(#_!CD_#, 'yyyy-mm-dd') AS [E], Format(CDate('_!CD_'), 'yyyy-mm-dd') AS [F], "
      "Format(#03/04/2025#, 'yyyy-mm-dd') AS [G] FROM WOC";
  for (const bool monthFirst : {true, false}) {
    custom_test::CustomSiteOnWorkstation workstation(monthFirst);
    CustomSite& s = *workstation.site;
    s.Store("DAYS", text);
    for (const vb::Date day : {vb::DateSerial(2025, 4, 3), vb::DateSerial(2025, 12, 25)}) {
      // The clock stands at 0.4 of the day, 9:36 in the morning, so the current-date tag in
      // columns E and F must give the same day as the picked range.
      vb::SetClock([day] { return vb::Date{day.serial + 0.4}; });
      const std::string iso = vb::Format(vb::Variant(day), "yyyy-mm-dd");
      for (CustomRunner runner : {CustomRunner::User, CustomRunner::Test}) {
        SCOPED_TRACE(iso + (monthFirst ? " month first" : " day first") +
                     (runner == CustomRunner::User ? " user" : " test"));
        // The window is given date values, not text, and writes them in the workstation's order
        // itself. The handler serves one window, so it is registered again before each run.
        s.driver.OnModalOnce<frmDateRange>([day](frmDateRange& w) {
          w.SetStart(day);
          w.SetEnd(day);
          w.Command3_Click();
        });
        ASSERT_TRUE(s.Run("DAYS", runner));
        const Grid g = s.Cells();
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(g[1], (std::vector<std::string>{iso, iso, iso + " 10:30", iso, iso, iso,
                                                  "2025-03-04"}));
      }
    }
  }
}

TEST(ReportsCustomRun, EverySeededReportFillsTheGrid) {
  CustomSite s;
  // The item has a closed order with parts and RESP '0', so that reports narrowed to one item have
  // rows to find.
  const std::string item = s.First(
      s.History(),
      "SELECT TOP 1 W.ROUTITEM FROM WOC W, CPARTS C WHERE C.WONUM = W.WONUM AND W.RESP = '0'");
  const std::string part = s.First(s.History(), "SELECT TOP 1 PART FROM CPARTS");
  std::vector<std::string> titles;
  {
    // The titles are collected first, and the block closes the recordset before any report runs.
    jet::Recordset rs = s.Tasks().OpenRecordset("SELECT RepTitle FROM Reports");
    for (; !rs.Eof(); rs.MoveNext()) titles.push_back(vb::CStr(rs.Value(0)));
  }
  ASSERT_EQ(titles.size(), 20u);
  int withRows = 0;
  for (const std::string& title : titles) {
    SCOPED_TRACE(title);
    const std::string text = vb::CStr(
        s.Tasks()
            .OpenRecordset("SELECT RepSQL FROM Reports WHERE RepTitle = ?", {vb::Variant(title)})
            .Value(0));
    // Only the prompts a text really asks for get an answer; an answer left over would fail the
    // check after the loop. The range window answers both ends, so the start tag alone decides.
    if (reports::HoldsTag(text, "{SELITEM}")) s.AnswerItem(item);
    if (reports::HoldsTag(text, "{INPUT}")) s.AnswerInput(part);
    if (reports::HoldsTag(text, "{SELDATESTART}")) s.AnswerRange("01/01/1990", "12/31/2099");
    ASSERT_TRUE(s.Run(title));
    const Grid g = s.Cells();
    ASSERT_FALSE(g.empty());
    EXPECT_FALSE(g[0].empty());
    if (g.size() > 1) ++withRows;
  }
  EXPECT_TRUE(s.driver.VerifyAllExpectationsUsed());
  // Up to three of the 20 reports may show headings only, but a change that empties more of them
  // fails here even though each still runs.
  EXPECT_GE(withRows, 17);
}

TEST(ReportsCustomList, RegularUserRunsTheOpenAndClosedReportIntoTheGrid) {
  CustomSite s({.accessLevel = "1"});
  s.p().UserInfo.AccessLevel = "1";
  const std::string item =
      s.First(s.Tasks(), "SELECT TOP 1 ROUTITEM FROM OPENWO WHERE ROUTITEM <> '' ORDER BY WONUM");
  // The report joins open and closed orders, which lie in two files, so the expected number is the
  // sum of a count from each.
  const long expected =
      s.Count(s.Tasks(), "SELECT COUNT(*) FROM OPENWO WHERE ROUTITEM = '" + item + "'") +
      s.Count(s.History(), "SELECT COUNT(*) FROM WOC WHERE ROUTITEM = '" + item + "'");
  Grid shown;
  std::string caption;
  // A modal window holds up the click that opens it, so each handler is registered inside the one
  // before it, ahead of that click: reports window, list window, then output window.
  s.driver.OnModalOnce<frmReports>([&](frmReports& r) {
    s.driver.OnModalOnce<frmRepQuery>([&](frmRepQuery& q) {
      EXPECT_EQ(q.Label2.Caption(), std::to_string(q.List1.ListCount()));
      EXPECT_EQ(q.List1.ListIndex(), 0);  // the first entry on first activation
      for (int i = 0; i < q.List1.ListCount(); ++i) {
        if (q.List1.List(i) == "OPEN & CLOSED WORK ORDERS FOR A SELECTED ITEM")
          q.List1.SetListIndex(i);
      }
      s.AnswerItem(item);
      s.driver.OnModalOnce<frmOutput>([&](frmOutput& out) {
        caption = out.Caption();
        // The grid is copied while the output window is open, because the checks run after all the
        // windows have closed.
        shown = s.Cells();
        out.Command5_Click();
      });
      q.Command4_Click();
      q.Command5_Click();
    });
    r.Command1_Click();
    r.Command2_Click();
  });
  s.p().Get<core::MainCommandHooks>().showReports();
  EXPECT_EQ(caption, "Report (Output) - OPEN & CLOSED WORK ORDERS FOR A SELECTED ITEM");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0],
            (std::vector<std::string>{"WONum", "RoutItem", "TaskDesc", "CLOSEDATE", "STATUS"}));
  EXPECT_EQ(static_cast<long>(shown.size()) - 1, expected);
  EXPECT_EQ(s.answers().SelOK, "X");
}

TEST(ReportsCustomInput, VariableInputWindow) {
  CustomSite s;
  core::Pickers& a = s.answers();
  s.driver.OnModalOnce<frmSelInput>([&](frmSelInput& w) {
    EXPECT_EQ(w.Caption(), "Part Number");
    EXPECT_EQ(w.Text1.MaxLength(), 10);
    w.Command3_Click();  // empty: refused, the window stays
    EXPECT_EQ(s.p().IfLoaded<frmSelInput>(), &w);
    w.Text1.SetText("  o'brien x ");
    w.Command3_Click();
  });
  core::PromptInput(s.p(),
                    {.maxLength = 10, .caption = "Part Number", .heading = {}, .prompt = {}});
  // The accepted text is trimmed and put in capitals, and its apostrophe becomes a backtick: "
  // o'brien x " gives "O`BRIEN X".
  EXPECT_EQ(a.SelOK, "x");
  EXPECT_EQ(a.SelType, "");
  EXPECT_EQ(a.SelValue, "O`BRIEN X");
  s.driver.OnModalOnce<frmSelInput>([&](frmSelInput& w) {
    EXPECT_EQ(w.Caption(), "Variable Input");
    w.Command15_Click();
  });
  // Without options the window uses its default caption. Leaving by Command15 sets all three
  // answers to a single space, so nothing from the accepted input above remains, and callers can
  // tell the outcome by SelOK: "x" or a space.
  core::PromptInput(s.p());
  EXPECT_EQ(a.SelOK, " ");
  EXPECT_EQ(a.SelValue, " ");
  EXPECT_EQ(a.SelType, " ");
}

}  // namespace
