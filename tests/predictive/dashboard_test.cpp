// The dashboard: the fixed counts over both files under both date orders,
// the scopes, colours, fonts and the average; the custom indicators' bases,
// filters, the editor's save and its refusals; the dashboard at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/frmMain.h"
#include "core/main_command_hooks.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "predictive/dashboard.h"
#include "predictive/frmDashBoard.h"
#include "predictive/hooks.h"
#include "support/rows.h"
#include "support/start_site.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

namespace t = ui::testing;
using Strings = std::vector<std::string>;

// Today is 15 March 2026 throughout.
const vb::Date kToday = vb::DateSerial(2026, 3, 15);

// Gives the date that many days before kToday as month-first text, so Back(1) is "03/14/2026" and
// Back(30) is "02/13/2026". The text keeps this order even where a test switches the program to
// day first.
std::string Back(int days) {
  return vb::Format(vb::Variant(vb::Date{kToday.serial - days}), "mm/dd/yyyy");
}

// A site with a fixed clock, an administrator's access level and both order files emptied, so each
// count comes from rows the test adds itself. Rows and slots have to be in place before the
// dashboard is opened, as its captions are read straight after.
struct DashSite : test::StartSite {
  DashSite() {
    // The clock is shared by the whole test program, so the destructor has to put it back;
    // otherwise later tests would still run on 15 March 2026.
    vb::SetClock([] { return kToday; });
    core::Settings& s = p().Get<core::Settings>();
    s.PriorityName1 = "EMERGENCY";
    p().UserInfo.AccessLevel = "2";
    test::Exec(site.qtasks(), "Delete from OpenWO");
    test::Exec(site.qwoc(), "Delete from WOC");
  }
  ~DashSite() { vb::ResetClock(); }
  // The order comes by value: a test names the few fields it cares about in braces, the others
  // keep the struct's defaults, and the number is filled in here.
  void Open(const std::string& number, test::OpenWO o) {
    o.WONum = number;
    Add(site, o);
  }
  void Closed(const std::string& number, test::WOC o) {
    o.WONum = number;
    Add(site, o);
  }
  // Writes a slot's definition straight into Dash, around the editor and its checks, which lets a
  // test store a filter the editor would refuse. It is an update, so the row for that slot number
  // must already exist.
  void Slot(int n, const std::string& base, const std::string& subtitle, const std::string& filter,
            const std::string& active) {
    // The parameters follow the question marks from left to right, with the slot number last for
    // the where clause.
    test::Exec(site.qtasks(),
               "Update Dash set dm_base = ?, dm_subtitle = ?, dm_filter = ?, dm_active = ? where "
               "dm_indno = ?",
               {base, subtitle, filter, active, std::to_string(n)});
  }
  frmDashBoard& Dashboard() { return p().Form<frmDashBoard>(); }
  // Shows the dashboard as the main window's button does and acts in it.
  void With(const std::function<void(frmDashBoard&)>& use) {
    // The expectations inside the callback run only if the window really opens. Without this flag,
    // a button that showed nothing would let the test pass unnoticed.
    bool shown = false;
    driver.OnModalOnce<frmDashBoard>([&](frmDashBoard& w) {
      shown = true;
      use(w);
      // The callback may already have closed the window; if not, it is unloaded here so that the
      // modal call returns and the next opening starts from a fresh load.
      if (p().IfLoaded<frmDashBoard>()) ui::Unload(w);
    });
    p().Get<core::MainCommandHooks>().showDashboard();
    EXPECT_TRUE(shown);
  }
  // Reads a slot back as one string with "|" between the columns: base, subtitle, filter, active.
  // A slot that is empty and disabled reads "|||0".
  Strings Dash(int n) {
    return test::Rows(site.qtasks(),
                      "Select dm_base, dm_subtitle, dm_filter, dm_active from Dash where dm_indno "
                      "= ?",
                      {std::to_string(n)});
  }
};

// The same rows are counted under both date orders and must give the same figures, since the
// stored dates stay month first whatever the user's display order is.
TEST(Dashboard, FixedCountsCoverBothFilesTheSameUnderBothDateOrders) {
  for (bool monthFirst : {true, false}) {
    SCOPED_TRACE(monthFirst ? "month first" : "day first");
    DashSite f;
    // The order flag and the display format are changed together so that the two agree.
    f.p().MonthFirst = monthFirst;
    f.p().Flags.DateFmt = monthFirst ? "MM/DD/YYYY" : "DD/MM/YYYY";
    const int days[] = {0, 1, 29, 30, 31};
    // Both files get one row for each age in days. In the open file, rows 0 and 1 are due today
    // and rows 2 to 4 were due yesterday.
    for (int i = 0; i < 5; ++i) {
      const std::string n = std::to_string(i);
      f.Open("90000" + n, {.DueOn = i < 2 ? Back(0) : Back(1), .WOGenDate = Back(days[i])});
      f.Closed("80000" + n, {.WOGenDate = Back(days[i]), .CloseDate = Back(days[i])});
    }
    // Empty and unreadable dates match no test and fail nothing.
    f.Open("900010", {.DueOn = "", .WOGenDate = ""});
    // Neither order can read 13/45/2026: no month has 45 days, and there is no month 45.
    f.Open("900011", {.DueOn = "soon", .WOGenDate = "13/45/2026"});
    f.Closed("800010", {.WOGenDate = "", .CloseDate = "??"});
    frmDashBoard& w = f.Dashboard();
    EXPECT_EQ(w.Caption(), "Palveron");
    // One order generated yesterday in each file: the opened counts add the open and the closed
    // file together.
    EXPECT_EQ(w.lblOpenedYesterday.Caption(), "2");
    // Four of the five ages count in each file, 4 + 4 = 8, while the closed count below takes its
    // 4 from the history file alone.
    EXPECT_EQ(w.lblOpened30.Caption(), "8");
    EXPECT_EQ(w.lblClosedYesterday.Caption(), "1");
    EXPECT_EQ(w.lblClosed30.Caption(), "4");
    // Only the three orders due yesterday count; one that is due today is not past due yet. Three
    // is below the ten at which the shade turns red.
    EXPECT_EQ(w.lblPastDue.Caption(), "3");
    EXPECT_EQ(w.shpPastDue.FillColor(), predictive::kYellow);
  }
}

// Three switches decide whether the counts take work orders, project requests or both. Each case
// runs on the same five rows, so the differences in the figures come from the scope alone.
TEST(Dashboard, TheScopeFollowsProjectRequestsAndCombineWOPR) {
  struct Case {
    const char* name;
    bool projReqOn, showWOs, combine;
    const char* heading;
    const char* waiting;
    const char* closedYesterday;
    bool checkShown;
  };
  // Three open rows wait for approval, two work orders and one request, which gives 3, 2, 1 and 3
  // again. In the last case CombineWOPR overrides the choice of requests alone.
  const Case cases[] = {
      {"off", false, true, false, "In-Application Dashboard Indicator", "3", "2", false},
      {"work orders", true, true, false, "In-Application Dashboard Indicator - Work Orders", "2",
       "1", true},
      {"requests", true, false, false, "In-Application Dashboard Indicator - Project Requests", "1",
       "1", true},
      {"combined", true, false, true, "In-Application Dashboard Indicator", "3", "2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DashSite f;
    f.p().Get<core::Settings>().ProjReqOn = c.projReqOn;
    f.p().Get<core::QueueState>().ShowWOs = c.showWOs;
    f.p().Get<core::PrefSwitches>().CombineWOPR = c.combine ? 1 : 0;
    f.Open("900001", {.ReqApproval = "1", .NWOProj = "0"});
    // NWOProj is left at the struct's default here, and the row counts as a work order like the
    // one marked "0".
    f.Open("900002", {.ReqApproval = "1"});
    f.Open("900003", {.ReqApproval = "1", .NWOProj = "1"});
    f.Closed("800001", {.CloseDate = Back(1), .NWOProj = "1"});
    // An empty NWOProj puts the closed row with the work orders, so each single scope finds one
    // row closed yesterday.
    f.Closed("800002", {.CloseDate = Back(1), .NWOProj = ""});
    f.With([&](frmDashBoard& w) {
      EXPECT_EQ(w.Label7.Caption(), c.heading);
      EXPECT_EQ(w.lblReqApproval.Caption(), c.waiting);
      EXPECT_EQ(w.lblClosedYesterday.Caption(), c.closedYesterday);
      EXPECT_EQ(w.Check2.Visible(), c.checkShown);
      EXPECT_EQ(w.Check2.Value() == ui::vbChecked, c.combine);
      // Only a scope that is narrowed to one kind can be widened by the check box. The click must
      // bring the heading and the count up to date in the open window, without a reload.
      if (c.projReqOn && !c.combine) {
        t::Click(w.Check2);  // combined now
        EXPECT_EQ(w.Label7.Caption(), "In-Application Dashboard Indicator");
        EXPECT_EQ(w.lblReqApproval.Caption(), "3");
      }
    });
  }
}

TEST(Dashboard, ShadesFontsAndTheAverageFollowTheirThresholds) {
  using predictive::kGrey, predictive::kYellow, predictive::kRed;
  using predictive::Shade;
  struct Case {
    Shade shade;
    long count;
    ui::Color colour;
  };
  // Values sit on both sides of the limits: past due is yellow at 9 and red at 10, on hold is
  // still grey at 5 and red at 6, finished is yellow at 40 and red at 41. Timespans stays yellow
  // even at 500.
  const Case cases[] = {
      {Shade::PastDue, 0, kGrey},       {Shade::PastDue, 9, kYellow},
      {Shade::PastDue, 10, kRed},       {Shade::ReqApproval, 1, kYellow},
      {Shade::ReqApproval, 10, kRed},   {Shade::Timespans, 0, kGrey},
      {Shade::Timespans, 500, kYellow}, {Shade::Emergency, 0, kGrey},
      {Shade::Emergency, 1, kRed},      {Shade::OnHold, 5, kGrey},
      {Shade::OnHold, 6, kRed},         {Shade::WaitingParts, 10, kYellow},
      {Shade::WaitingParts, 11, kRed},  {Shade::Finished, 10, kGrey},
      {Shade::Finished, 12, kYellow},   {Shade::Finished, 40, kYellow},
      {Shade::Finished, 41, kRed},
  };
  for (const Case& c : cases) {
    // The trace prints the shade's numeric value, as the enum has no text of its own.
    SCOPED_TRACE(std::to_string(static_cast<int>(c.shade)) + " at " + std::to_string(c.count));
    EXPECT_EQ(predictive::ShadeColour(c.shade, c.count), c.colour);
  }
  // The font shrinks as digits are added: up to four digits use 50, five use 40 and six use 30.
  EXPECT_EQ(predictive::CountFontSize(9999), 50);
  EXPECT_EQ(predictive::CountFontSize(10000), 40);
  EXPECT_EQ(predictive::CountFontSize(99999), 40);
  EXPECT_EQ(predictive::CountFontSize(100000), 30);
  EXPECT_EQ(predictive::AverageText(45.6), "46%");
  EXPECT_EQ(predictive::AverageText(999), "999%");
  // Above 999 the text is capped, so 1250 shows as "999+" without the percent sign.
  EXPECT_EQ(predictive::AverageText(1250), "999+");
  // The average is judged the other way round from the counts: a low value is the bad one, with 20
  // still yellow and 19.9 red.
  EXPECT_EQ(predictive::AverageColour(50), kGrey);
  EXPECT_EQ(predictive::AverageColour(20), kYellow);
  EXPECT_EQ(predictive::AverageColour(19.9), kRed);
}

TEST(Dashboard, TheAverageAndAFailedFileShowZero) {
  {
    // An average over no rows counts as a true 0, which lies under 20 and therefore shows red. The
    // unreadable value further down gives the same text on grey.
    DashSite f;  // no open orders at all
    frmDashBoard& w = f.Dashboard();
    EXPECT_EQ(w.lblAvgPerComp.Caption(), "0%");
    EXPECT_EQ(w.shpAvgPerComp.FillColor(), predictive::kRed);
  }
  {
    DashSite f;
    f.Open("900001", {.PerComp = "40", .wStat = "F"});
    f.Open("900002", {.PerComp = "51.2", .wStat = "H"});
    f.Closed("800001", {.WOGenDate = Back(1)});
    frmDashBoard& w = f.Dashboard();
    // (40 + 51.2) / 2 = 45.6, rounded to 46 for the text and yellow by its threshold.
    EXPECT_EQ(w.lblAvgPerComp.Caption(), "46%");
    EXPECT_EQ(w.shpAvgPerComp.FillColor(), predictive::kYellow);
    EXPECT_EQ(w.lblFinished.Caption(), "1");
    EXPECT_EQ(w.lblOnHold.Caption(), "1");
    // This one comes from the history file, whose only row was generated yesterday.
    EXPECT_EQ(w.lblOpenedYesterday.Caption(), "1");
    // The window must be unloaded first: the next Dashboard() call then loads it anew and counts
    // again.
    ui::Unload(w);
    // A PerComp that is no number: no average, on grey. Without the history
    // file the opened counts show the open part and the closed ones 0.
    f.Open("900003", {.WOGenDate = Back(1), .PerComp = "half"});
    // Cached connections are closed before the file is removed, as an open handle could block the
    // removal or go on serving the deleted file.
    jet::CloseAllCached();
    std::filesystem::remove(f.site.qwoc());
    frmDashBoard& again = f.Dashboard();
    EXPECT_EQ(again.lblAvgPerComp.Caption(), "0%");
    EXPECT_EQ(again.shpAvgPerComp.FillColor(), predictive::kGrey);
    // Now the count is 900003 from the open file; the closed order that gave the 1 before has gone
    // with its file.
    EXPECT_EQ(again.lblOpenedYesterday.Caption(), "1");
    EXPECT_EQ(again.lblClosedYesterday.Caption(), "0");
  }
}

// Open: a WO generated yesterday, one 40 days back, a request yesterday, a
// WO 200 days back. Closed: a WO generated and closed yesterday, one closed
// 50 days back, a request closed yesterday, a WO closed 100 days back.
struct CustomSite : DashSite {
  // The ages are spread so that the longer spans pick up further rows: 40 days enters at 60, 70 at
  // 90, and 200 and 300 only at 365. The two requests carry the same priority and dates as work
  // orders, which shows whether a base leaves them out.
  CustomSite() {
    Open("900001", {.WOGenDate = Back(1), .Priority = "EMERGENCY"});
    Open("900002", {.WOGenDate = Back(40), .Priority = "HIGH"});
    Open("900003", {.WOGenDate = Back(1), .Priority = "EMERGENCY", .NWOProj = "1"});
    Open("900004", {.WOGenDate = Back(200), .Priority = "LOW"});
    Closed("800001", {.WOGenDate = Back(1), .Priority = "EMERGENCY", .CloseDate = Back(1)});
    Closed("800002", {.WOGenDate = Back(70), .Priority = "HIGH", .CloseDate = Back(50)});
    Closed("800003",
           {.WOGenDate = Back(1), .Priority = "EMERGENCY", .CloseDate = Back(1), .NWOProj = "1"});
    Closed("800004", {.WOGenDate = Back(300), .Priority = "LOW", .CloseDate = Back(100)});
  }
};

TEST(DashboardCustom, TheFourteenBasesCountTheirFiles) {
  CustomSite f;
  // For the opened bases both files add up: yesterday gives 900001 and 800001, 60 days adds
  // 900002, 90 days adds 800002, and 365 days adds 900004 and 800004, six in all. "WO's Closed
  // Yesterday" counts 800001 and the request 800003, while the 30-day base counts 800001 alone. A
  // name that is no base gives an empty text, not "Err".
  const std::pair<const char*, const char*> cases[] = {
      {"Open Work Orders", "3"},
      {"WO's Opened Yesterday", "2"},
      {"WO's Opened last 30 Days", "2"},
      {"WO's Opened last 60 Days", "3"},
      {"WO's Opened last 90 Days", "4"},
      {"WO's Opened last 180 Days", "4"},
      {"WO's Opened last 365 Days", "6"},
      {"Closed Work Orders", "3"},
      {"WO's Closed Yesterday", "2"},
      {"WO's Closed last 30 Days", "1"},
      {"WO's Closed last 60 Days", "2"},
      {"WO's Closed last 90 Days", "2"},
      {"WO's Closed last 180 Days", "3"},
      {"WO's Closed last 365 Days", "3"},
      {"Closed Orders", ""},
  };
  for (const auto& [base, count] : cases) {
    SCOPED_TRACE(base);
    EXPECT_EQ(predictive::CountCustomIndicator(f.p(), base, ""), count);
  }
  // A filter joins in brackets: its "or" stays within the base.
  EXPECT_EQ(predictive::CountCustomIndicator(f.p(), "Closed Work Orders",
                                             "Priority = `EMERGENCY` or Priority = `HIGH`"),
            "2");
  // Grave accents in a filter stand for apostrophes. Of the four EMERGENCY rows, the two requests
  // stay out and 900001 and 800001 remain.
  EXPECT_EQ(predictive::CountCustomIndicator(f.p(), "WO's Opened last 365 Days",
                                             "Priority = `EMERGENCY`"),
            "2");
  // A column that WOC lacks fails the opened bases only.
  EXPECT_EQ(predictive::CountCustomIndicator(f.p(), "WO's Opened Yesterday", "wStat = 'F'"), "Err");
  // This base reads OpenWO alone, which has the column, so the count succeeds.
  EXPECT_EQ(predictive::CountCustomIndicator(f.p(), "Open Work Orders", "wStat Is Null"), "3");
}

// A filter is placed in brackets behind the base's own condition, so it has to be one complete
// condition that cannot end those brackets, start another statement or reach into another file.
TEST(DashboardCustom, FiltersThatEscapeTheirConditionAreRefused) {
  // The fourth entry has as many opening as closing brackets, yet its first one closes the bracket
  // around the filter: "(x) or (1=1)" would be true for every row. Counting brackets is therefore
  // not enough; their order matters.
  const char* refused[] = {
      "1=1; delete from WOC",
      "WONum in (select WONum from OpenWO union select WONum from WOC)",
      "WONum in (select WONum from [;database=/tmp/other/QTASKS.MDB].OpenWO)",
      "x) or (1=1",
      "1=1 order by WONum",
      "WONum = ?",
      "Priority = 'HIGH",
  };
  for (const char* filter : refused) {
    SCOPED_TRACE(filter);
    EXPECT_FALSE(predictive::FilterAccepted(filter));
  }
  // Nested brackets and a subquery on a table of the same file are allowed, and an empty filter
  // means no further condition.
  for (const char* filter : {"", "Priority = 'A' or (Priority = 'B' and wStat = 'H')",
                             "WONum in (select WONum from WOParts)"}) {
    SCOPED_TRACE(filter);
    EXPECT_TRUE(predictive::FilterAccepted(filter));
  }
  // A stored filter that fails the test counts "Err", in red.
  CustomSite f;
  // Stored without passing the editor, so the dashboard has to test the filter again when it
  // counts.
  f.Slot(1, "Closed Work Orders", "All", "x) or (1=1", "1");
  frmDashBoard& w = f.Dashboard();
  EXPECT_EQ(w.Label21.Caption(), "Err");
  EXPECT_EQ(w.Label21.ForeColor(), ui::RGB(255, 0, 0));
}

// A count stopped at the time limit shows "Err" as any failed count does,
// and says why to the pointer resting on it; the other slots count on.
TEST(DashboardCustom, ACountStoppedAtTheTimeLimitSaysWhy) {
  CustomSite f;
  test::Exec(f.site.qtasks(), "CREATE TABLE Big (N LONG)");
  test::Exec(f.site.qtasks(), "INSERT INTO Big (N) VALUES (1)");
  // Each pass doubles the table, so ten passes make 1,024 rows. Joined with itself three times in
  // the filter, that is over a thousand million combinations, far more than 300 milliseconds
  // allow.
  for (int i = 0; i < 10; ++i)
    test::Exec(f.site.qtasks(), "INSERT INTO Big (N) SELECT N + 1 FROM Big");
  f.Slot(1, "Open Work Orders", "Slow", "(select count(*) from Big a, Big b, Big c) > 0", "1");
  f.Slot(2, "Closed Work Orders", "All", "", "1");
  // The limits are not tied to this site, so the former ones are kept and put back as soon as the
  // dashboard has counted, before any expectation is checked.
  const jet::QueryLimits before = jet::GetQueryLimits();
  jet::SetQueryLimits({.userMilliseconds = 300});
  frmDashBoard& w = f.Dashboard();
  jet::SetQueryLimits(before);
  EXPECT_EQ(w.Label21.Caption(), "Err");
  EXPECT_EQ(w.Label21.ForeColor(), ui::RGB(255, 0, 0));
  EXPECT_EQ(w.Label21.ToolTipText(),
            "The query took too long and was stopped after 300 milliseconds. Narrow its "
            "conditions and run it again.");
  // The second slot still gets its count and carries no tip, so one stopped query does not end the
  // round.
  EXPECT_EQ(w.Label19.Caption(), "3");
  EXPECT_EQ(w.Label19.ToolTipText(), "");
}

TEST(DashboardCustom, TheEditorSavesASlotWithGraveAccentsAndShowsIt) {
  CustomSite f;
  f.With([&](frmDashBoard& w) {
    EXPECT_FALSE(w.picCustom.Visible());
    t::Click(w.Command1);
    EXPECT_TRUE(w.picCustom.Visible());
    // The fourteen bases and a blank entry at the top, which stands for no base chosen.
    ASSERT_EQ(w.Combo1.ListCount(), 15);
    EXPECT_EQ(w.Combo1.List(0), " ");
    EXPECT_EQ(w.Combo1.List(14), "WO's Closed last 365 Days");
    EXPECT_TRUE(w.Picture4.Visible());
    t::Click(w.Picture4);  // slot 3, disabled: opens empty
    EXPECT_EQ(w.Label31.Caption(), "1:003");
    // Both buttons stay disabled while the editor is open, and are enabled again once it closes by
    // a save or a cancel.
    EXPECT_FALSE(w.Command1.Enabled());
    EXPECT_FALSE(w.Command15.Enabled());
    EXPECT_TRUE(w.picCust.Visible());
    EXPECT_EQ(w.Combo1.Text(), " ");
    // The field list is the report catalogue's window, reached through its hook.
    int fieldLists = 0;
    // The hook is replaced by a counter, so the test sees the request without needing the real
    // window.
    f.p().Get<predictive::DashboardHooks>().showSchema = [&] { ++fieldLists; };
    t::Click(w.Command2);
    EXPECT_EQ(fieldLists, 1);
    // Without a base the save only puts the focus there.
    t::Click(w.Command21);
    // The row is unchanged, so the refused save wrote nothing.
    EXPECT_EQ(f.Dash(3), Strings{"|||0"});
    w.Combo1.SetText("WO's Closed last 365 Days");
    w.Text2.SetText("Rita's urgent");
    w.Text1.SetText("Priority = 'EMERGENCY' or Priority = 'HIGH'");
    t::Click(w.Command21);
    // Apostrophes are stored as grave accents in all three texts and turned back for display, and
    // saving with a base also sets the slot active.
    EXPECT_EQ(f.Dash(3), Strings{"WO`s Closed last 365 Days|Rita`s urgent|Priority = `EMERGENCY` "
                                 "or Priority = `HIGH`|1"});
    EXPECT_FALSE(w.picCust.Visible());
    EXPECT_TRUE(w.Command1.Enabled());
    EXPECT_TRUE(w.Command15.Enabled());
    EXPECT_EQ(w.Label9.Caption(), "WO's Closed last 365 Days");
    EXPECT_EQ(w.Label29.Caption(), "Rita's urgent");
    // 800001 and 800002 match; 800003 is a request and 800004 has priority LOW.
    EXPECT_EQ(w.Label10.Caption(), "2");
    EXPECT_EQ(w.Label10.ForeColor(), ui::RGB(0, 0, 128));
    // Opening it again shows the apostrophes; disabling it with every box
    // empty hides the slot.
    t::Click(w.Picture4);
    EXPECT_EQ(w.Text2.Text(), "Rita's urgent");
    EXPECT_EQ(w.Text1.Text(), "Priority = 'EMERGENCY' or Priority = 'HIGH'");
    // With the disabling box ticked, the save goes through without a base, unlike the attempt
    // above.
    w.Combo1.SetText(" ");
    w.Text2.SetText("");
    w.Text1.SetText("");
    w.Check1.SetValue(ui::vbChecked);
    t::Click(w.Command21);
    EXPECT_EQ(f.Dash(3), Strings{"|||0"});
    EXPECT_EQ(w.Label9.Caption(), "");
    EXPECT_EQ(w.Label10.Caption(), "");
    EXPECT_EQ(w.Label10.GetFont().Size, 50);
  });
}

TEST(DashboardCustom, TheEditorRefusesBadFiltersFailedSavesAndNonAdministrators) {
  CustomSite f;
  f.Slot(2, "Open Work Orders", "Now", "", "1");
  const Strings before = f.Dash(2);
  // The closed orders are listed beforehand to prove that the "delete from WOC" in the first
  // filter never ran.
  const Strings closed = test::Rows(f.site.qwoc(), "Select WONum from WOC order by WONum");
  f.With([&](frmDashBoard& w) {
    t::Click(w.Command1);
    t::Click(w.Picture3);
    EXPECT_EQ(w.Text2.Text(), "Now");
    for (const char* filter : {"1=1; delete from WOC", "x) or (1=1"}) {
      w.Text1.SetText(filter);
      // The box is announced before the click, since it appears and must be answered while the
      // click is still running.
      f.driver.ExpectMsgBox("Invalid Filter");
      t::Click(w.Command21);
      EXPECT_EQ(f.Dash(2), before);
      EXPECT_TRUE(w.picCust.Visible());
    }
    EXPECT_EQ(test::Rows(f.site.qwoc(), "Select WONum from WOC order by WONum"), closed);
    // An insert that fails after the delete keeps the former definition.
    test::ExecRaw(f.site.qtasks(),
                  "CREATE TRIGGER no_insert BEFORE INSERT ON Dash BEGIN SELECT RAISE(ABORT, "
                  "'refused'); END;");
    // This filter is valid, so the save gets as far as the database and fails at the trigger. The
    // old row survives only if the delete is undone together with the failed insert.
    w.Text1.SetText("Priority = 'LOW'");
    f.driver.ExpectMsgBox("PV416 : Update Failed");
    t::Click(w.Command21);
    EXPECT_EQ(f.Dash(2), before);
    EXPECT_TRUE(w.picCust.Visible());
    EXPECT_NE(f.site.HostLogText().find("ERROR: PV416 : Update Failed"), std::string::npos);
    // Cancelling closes the editor without a save and gives the window's buttons back.
    t::Click(w.Command20);
    EXPECT_FALSE(w.picCust.Visible());
    EXPECT_TRUE(w.Command15.Enabled());
  });
  // A regular account sees no edit pictures, and a save is refused.
  f.p().UserInfo.AccessLevel = "1";
  f.With([&](frmDashBoard& regular) {
    EXPECT_FALSE(regular.Picture3.Visible());
    // The pictures that open the editor are hidden for this account, so the test sets the slot
    // number and shows the editor by hand. This proves that the save checks the access level
    // itself and does not rely on hidden controls.
    regular.Label31.SetCaption("1:002");
    regular.picCust.SetVisible(true);
    regular.Check1.SetValue(ui::vbChecked);
    f.driver.ExpectMsgBox("Invalid Access");
    t::Click(regular.Command21);
    EXPECT_EQ(f.Dash(2), before);
  });
}

TEST(DashboardStartUp, TheDashboardOpensByDashStartBeforeThePendingCheck) {
  for (const char* dashStart : {"7", "0"}) {
    SCOPED_TRACE(dashStart);
    DashSite f;
    f.SetKey("DASHSTART", dashStart);
    f.SetKey("REFSTART", "0");
    f.Open("900001", {.ReqApproval = "1"});
    int opened = 0;
    // The handler stays in place for the whole start, so a second opening would be counted as
    // well.
    f.driver.OnModal<frmDashBoard>([&](frmDashBoard& w) {
      ++opened;
      EXPECT_TRUE(f.p().Visible<frmMain>());
      // The main window is up but its pending count is not shown yet, which fixes the order:
      // dashboard first, pending check after it.
      EXPECT_FALSE(f.p().Form<frmMain>().picAppCount.Visible());
      EXPECT_EQ(w.lblReqApproval.Caption(), "1");
      // Closing the window lets the modal call return, so that the start can go on.
      t::Click(w.Command15);
    });
    f.Start();
    EXPECT_EQ(opened, std::string(dashStart) == "7" ? 1 : 0);
    // The pending check finds the waiting order in both cases, whether the dashboard opened or
    // not.
    EXPECT_EQ(f.p().Form<frmMain>().lblAppCount.Caption(), "1");
  }
}

}  // namespace
