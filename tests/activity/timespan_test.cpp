// Downtime timespans on a press with three open orders: the start and the
// end through the log window with their flags, marks and minutes, the
// checks of SET and of the save, the numbering of closed spans, the links
// of new orders, the request's activation window and the list of active
// timespans.
#include <gtest/gtest.h>

#include <string>

#include "activity/frmActiveTS.h"
#include "activity/frmLog.h"
#include "activity/frmNewTS.h"
#include "activity/timespans.h"
#include "core/main_command_hooks.h"
#include "jet/database.h"
#include "log_site.h"
#include "workorders/request_hooks.h"

namespace {

using activity_test::kFirst;
using activity_test::kOnHold;
using activity_test::kSecond;
using activity_test::kThird;
using activity_test::Click;
using activity_test::LogSite;
using activity_test::Type;
using activity_test::Strings;

// Joins the three TSActive values in fixed order (first, second, third order), so one string shows
// the whole group: "YAA" means the first order runs the span and the other two are linked to it,
// "NNN" that none is held.
std::string Flags(LogSite& f) {
  return f.Order(kFirst, "TSActive") + f.Order(kSecond, "TSActive") + f.Order(kThird, "TSActive");
}

// ACTIVATE or DEACTIVATE, the moment typed over the current one, SET.
void SetMoment(frmLog& w, const char* moment) {
  // Command4 comes first on each fresh window. After a refused SET the typed box stays open, so a
  // caller can put in another moment and click Command5 alone, as the end of the span below does.
  Click(w.Command4);
  w.txtTimeSpan.SetText(moment);
  Click(w.Command5);
}

// Follows one span through three log windows: started on the first order, seen locked from the
// second, ended on the first. Each expected message is queued before the click that raises it.
TEST(ActivityTimespans, StartLinkAndEndThroughTheLogWindow) {
  LogSite f;
  f.driver.ExpectMsgBox("Log entry successfully recorded.");
  f.Log(kFirst, [&](frmLog& w) {
    SetMoment(w, "03/10/2025 10:00:30");
    EXPECT_EQ(w.Label13.Caption(), "1");
    EXPECT_EQ(w.Text1.Text() + w.Text2.Text(), "00");
    // Downtime cannot be typed with a start, because the minutes are only known at the end; the
    // entry is stored with 0.
    EXPECT_FALSE(w.Text2.Enabled());
    EXPECT_FALSE(w.chkKeepVisible.Enabled());
    w.txtWorkTrail.SetText("Press stopped");
    Click(w.cmdSave);
  });
  // A running span carries the bare mark START. The number is added when the end is saved, which
  // also rewrites this row.
  EXPECT_EQ(f.LogRows(kFirst, "TimeMark, TimeSpan, Downtime"),
            Strings{"START|03/10/2025 10:00:30|0"});
  EXPECT_EQ(Flags(f), "YAA");

  // A linked order: downtime and the finished mark locked, the banner
  // names the initiating order.
  f.Log(kSecond, [&](frmLog& w) {
    EXPECT_TRUE(w.Picture13.Visible());
    EXPECT_FALSE(w.Picture13.Enabled());
    EXPECT_TRUE(w.Picture16.Visible());
    EXPECT_EQ(w.Label15.Caption(),
              "Downtime is locked due to an active timespan.  To end this timespan, perform an "
              "activity log on work order #009101.");
    EXPECT_FALSE(w.Text1.Enabled());
    EXPECT_FALSE(w.Check2.Enabled());
    EXPECT_TRUE(w.Line1.Visible());
  });

  // The end: a moment before the start is refused at SET; the span's
  // minutes, seconds dropped, become the entry's downtime.
  f.SetTime(2025, 3, 10, 10, 46, 0);
  f.driver.ExpectMsgBox("Log entry successfully recorded.");
  f.Log(kFirst, [&](frmLog& w) {
    EXPECT_EQ(w.Command4.Caption(), "DEACTIVATE");
    EXPECT_FALSE(w.Picture16.Visible());
    f.driver.ExpectMsgBox(
        "The date you selected to deactivate the timespan is before the timespan starting date.");
    // One second before the start of 10:00:30 is already refused, so this check compares seconds
    // although the minutes ignore them. Label13 stays "0": no moment is set.
    SetMoment(w, "03/10/2025 10:00:29");
    EXPECT_EQ(w.Label13.Caption(), "0");
    w.txtTimeSpan.SetText("03/10/2025 10:45:10");
    Click(w.Command5);
    w.txtWorkTrail.SetText("Press running");
    Click(w.cmdSave);
  });
  // Saving the end numbers both rows as pair 1. The minutes run from 10:00 to 10:45, giving 45,
  // where the true length of 44 minutes 40 seconds would round down to 44.
  EXPECT_EQ(f.LogRows(kFirst, "TimeMark, TimeSpan, Downtime"),
            (Strings{"_START1|03/10/2025 10:00:30|0", "_END1|03/10/2025 10:45:10|45"}));
  EXPECT_EQ(Flags(f), "NNN");
  EXPECT_EQ(f.Order(kFirst, "Downtime"), "45");
}

// A span started elsewhere since the window opened: the save refuses a
// second one on the same item.
TEST(ActivityTimespans, ASecondRunningSpanOnTheItemIsRefused) {
  LogSite f;
  f.Log(kSecond, [&](frmLog& w) {
    // Written straight to the database behind the open window, which therefore shows no lock; only
    // the check made by the save can notice it.
    test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = 'Y' WHERE WONum = ?", {kFirst});
    SetMoment(w, "03/10/2025 10:00:30");
    w.txtWorkTrail.SetText("Press stopped");
    // The refusal names the order that holds the span, not the one being saved.
    f.driver.ExpectMsgBox(activity::LockedText(kFirst));
    Click(w.cmdSave);
    EXPECT_TRUE(w.Visible());
  });
  // The refused save leaves neither a log row nor a changed flag behind.
  EXPECT_EQ(f.LogRows(kSecond, "*"), Strings{});
  EXPECT_EQ(f.Order(kSecond, "TSActive"), "N");
}

// Seconds are cut from both ends before subtracting: 10:00:59 to 10:01:00 is one second but counts
// 1 minute, and 23:59:00 to 00:01:59 crosses midnight and counts 2.
TEST(ActivityTimespans, MinutesAndMoments) {
  struct Case {
    const char *start, *end;
    long minutes;
  };
  for (const Case& c : {Case{"03/10/2025 10:00:30", "03/10/2025 10:45:10", 45},
                        Case{"03/10/2025 10:00:59", "03/10/2025 10:01:00", 1},
                        Case{"03/10/2025 23:59:00", "03/11/2025 00:01:59", 2},
                        Case{"03/10/2025 10:00:00", "03/10/2025 10:00:00", 0}}) {
    SCOPED_TRACE(c.start);
    const auto s = activity::ReadStoredMoment(c.start);
    const auto e = activity::ReadStoredMoment(c.end);
    ASSERT_TRUE(s && e);
    EXPECT_EQ(activity::SpanMinutes(*s, *e), c.minutes);
    // Writing the moment back must give the same text, seconds included, since that text is what
    // the log row keeps.
    EXPECT_EQ(activity::StoredMoment(*s), c.start);
  }
  // A date without a time is no moment, and a month of 13 is refused rather than read day first.
  EXPECT_FALSE(activity::ReadStoredMoment("03/10/2025"));
  EXPECT_FALSE(activity::ReadStoredMoment("13/10/2025 10:00:00"));
}

// Numbers follow the highest present: after pair 1 of 2 was deleted the
// next span is 3, so no number is used twice.
TEST(ActivityTimespans, TheNextSpanNumberFollowsTheHighest) {
  LogSite f;
  for (const char* mark : {"_START2", "_END2", "START", "END"})
    test::Add(f.site, test::Ind_Audit{.WONum = kFirst, .AccountID = "1001",
                                      .LogDate = "03/10/2025 09:00:00 am", .CmpMin = "0",
                                      .Downtime = "0", .AuditTrail = mark, .TimeMark = mark});
  {
    // The block ends the database object's life before the rows are read back.
    jet::Database db = f.p().OpenData(core::kQTasks);
    // The highest number present is 2, so the bare START and END both become 3. Counting the pairs
    // would give 2 again and mix two spans.
    activity::ApplySpanMark(db, kFirst, "END");
  }
  EXPECT_EQ(test::Rows(f.site.qtasks(),
                       "SELECT TimeMark FROM Ind_Audit WHERE WONum = ? ORDER BY TimeMark",
                       {kFirst}),
            (Strings{"_END2", "_END3", "_START2", "_START3"}));
}

// The orders start as running, linked, Null and blank. The first two keep their flags, the Null
// one on the same press becomes A, and the blank one becomes N.
TEST(ActivityTimespans, RefreshLinksNewOrders) {
  LogSite f;
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = 'Y' WHERE WONum = ?", {kFirst});
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = 'A' WHERE WONum = ?", {kSecond});
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = Null WHERE WONum = ?", {kThird});
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = ' ' WHERE WONum = ?", {kOnHold});
  f.p().Get<core::StartUpHooks>().refreshTSLinks();
  EXPECT_EQ(Flags(f), "YAA");
  EXPECT_EQ(f.Order(kOnHold, "TSActive"), "N");
}

TEST(ActivityTimespans, RequestActivationWindow) {
  LogSite f;
  auto show = [&] {
    return f.p().Get<workorders::RequestHooks>().showNewTimespan("");
  };
  // The steps go wrong in the order a user could: save before activating, save before SET, then a
  // badly written moment.
  f.driver.OnModalOnce<frmNewTS>([&](frmNewTS& w) {
    f.driver.ExpectMsgBox("Cannot save; you have not activated a timespan date.");
    Click(w.cmdSave);
    Click(w.Command4);
    f.driver.ExpectMsgBox("Cannot save; you must set the timespan before continuing.");
    Click(w.cmdSave);
    // The same moment as the accepted one below, but without the leading zeros, which the check
    // insists on.
    w.txtTimeSpan.SetText("3/10/2025 9:05:00");
    f.driver.ExpectMsgBox("Timespan value is not a valid date.");
    Click(w.Command5);
    w.txtTimeSpan.SetText("03/10/2025 09:05:00");
    Click(w.Command5);
    EXPECT_FALSE(w.txtTimeSpan.Enabled());
    Click(w.cmdSave);
  });
  EXPECT_EQ(show(), "03/10/2025 09:05:00");
  // Leaving by Command1 answers an empty text, which tells the caller that no span was chosen.
  f.driver.OnModalOnce<frmNewTS>([&](frmNewTS& w) { Click(w.Command1); });
  EXPECT_EQ(show(), "");
}

TEST(ActivityTimespans, ActiveTimespansListAndLocate) {
  LogSite f;
  // Clears the flags of the demo's own orders, then links the whole press, then makes one order
  // the runner. In another order the later updates would overwrite the earlier ones.
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = 'N'");
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = 'A' WHERE RoutItem = ?",
             {activity_test::kPress});
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET TSActive = 'Y' WHERE WONum = ?", {kSecond});
  f.Select(kFirst);
  f.driver.OnModalOnce<frmActiveTS>([&](frmActiveTS& w) {
    ASSERT_EQ(w.List1.ListCount(), 1);
    EXPECT_EQ(w.List1.List(0), "009102 : LOG-PRESS-1 - 2 linked.");
    EXPECT_EQ(w.Label51.Caption(), "1");
    EXPECT_EQ(w.Label4.Caption(), "2");
    EXPECT_EQ(w.List2.List(0).rfind("0091", 0), 0u);
    // The first order was selected beforehand, so the second one's number in the main window can
    // only come from this double click.
    ui::testing::DblClick(w.List1);
    EXPECT_EQ(f.main().Label9.Caption(), kSecond);
    Click(w.Command2);
  });
  f.p().Get<core::MainCommandHooks>().showActiveTimespans();
}

}  // namespace
