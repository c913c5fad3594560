// The detail pane: its fields for each kind of order, the completion badge,
// the deferred stage under both date orders, the item picture and its
// failures, the activity-log counts, and the links.
#include <gtest/gtest.h>

#include <fstream>

#include "core/frmDateDetail.h"
#include "core/shared.h"
#include "pane_site.h"
#include "ui/testing.h"
#include "support/upgraded_site.h"

namespace {

using queue_test::PaneSite;
using test::OpenWO;

// The grey of the "N/A" that stands in Label45 for a work request.
constexpr ui::Color kGrey = ui::RGB(114, 114, 114);

TEST(DetailPane, HoursAndMinutes) {
  // The singular is used for exactly 1, so 0 takes the plural. Minutes are rounded before they are
  // split into hours: 59.6 becomes 60 and gives "1 HOUR 0 MINUTES", not "0 HOURS 60 MINUTES".
  const std::pair<double, const char*> cases[] = {
      {125, "2 HOURS 5 MINUTES"}, {90, "1 HOUR 30 MINUTES"}, {1, "0 HOURS 1 MINUTE"},
      {0, "0 HOURS 0 MINUTES"},   {61, "1 HOUR 1 MINUTE"},   {59.6, "1 HOUR 0 MINUTES"},
  };
  for (const auto& [minutes, text] : cases)
    EXPECT_EQ(queue::HoursMinutes(minutes), text) << minutes;
}

// Three orders go through one pane in turn: a work request without a routine, a routine over
// several items, and a contracted order on one item. Showing them one after another also proves
// that each fill resets what the one before it left visible.
TEST(DetailPane, EachKindOfOrderShowsItsFields) {
  PaneSite f;
  // The work request: its routine number is "N/A". The leading space in WOGenDate and the empty
  // Class and AssignTo are deliberate inputs, checked below as a trimmed date and as "N/A".
  f.Add(OpenWO{.WONum = "000101",
               .DueOn = "03/20/2025",
               .RoutNum = "N/A",
               .RoutType = "CONTACT",
               .RoutItem = "ACME",
               .WOGenDate = " 03/01/2025",
               .TaskDesc = "FIX DOOR",
               .Priority = "(2) HIGH",
               .EstTime = "125",
               .Resp = "0",
               .Class = "",
               .AssignTo = "",
               .IHCostC = "100-A",
               .StaffQty = "2",
               .ReqBy = "Pat O'Brien",
               .CmpMin = "1",
               .RVariable = "0",
               .Downtime = "90",
               .FailCode = "F1",
               .RCFACode = "R1"});
  f.Add(OpenWO{.WONum = "000102",
               .RoutNum = "000007",
               .RoutType = "MULTIPLE ITEM TASK",
               .RoutItem = "MULTIPLE ITEM TASK",
               .TaskNum = "000003",
               .ReqBy = "SYSTEM"});
  // PUMP-1 is listed twice, so the four rows must be counted and named as three items.
  for (const char* item : {"PUMP-1", "FAN-2", "PUMP-1", "GEN-3"}) {
    test::Add(f.site, test::rMultiItem{.miRoutNum = "000007", .miRoutItem = item, .miResp = "0"});
  }
  // Class and AssignTo are filled in although the order has a contractor, to show that the
  // contractor takes their place in the pane.
  f.Add(OpenWO{.WONum = "000103",
               .RoutNum = "000008",
               .RoutType = "EQUIPMENT",
               .RoutItem = "PUMP-1",
               .TaskNum = "000004",
               .Resp = "1",
               .Class = "MECH",
               .AssignTo = "SAM",
               .Contractor = "O'NEIL ELECTRIC",
               .ConCostC = "9100",
               .rCat2 = "NORTH",
               .RtOR = "1",
               .wStat = "Q",
               .ScheduleDate = "03/12/2025",
               .MeterPost = "1234",
               .WorkList = "NIGHTS"});
  test::Add(f.site, test::Equip{.e_ID = "PUMP-1", .e_Desc = "FEED PUMP", .Image = "(NONE)"});
  f.Start();
  frmMain& m = f.main();

  f.Show("000101");
  EXPECT_EQ(m.Label9.Caption(), "000101");
  EXPECT_EQ(m.lblAttachPrintNum.Caption(), "000101");
  EXPECT_EQ(m.Label23.Caption(), "03/01/2025");
  EXPECT_EQ(m.Text5.Text(), "03/01/2025");
  EXPECT_EQ(m.Label46.Caption(), "  (2) HIGH  ");
  EXPECT_EQ(m.Label36.Caption(), "2 HOURS 5 MINUTES");
  EXPECT_EQ(m.Label48.Caption(), "0 HOURS 1 MINUTE");
  EXPECT_EQ(m.Label52.Caption(), "1 HOUR 30 MINUTES");
  // Next to the worded durations the pane holds the plain minutes: 125, 1 and 90 for the estimate,
  // the time worked and the downtime.
  EXPECT_EQ(m.Label55.Caption() + "/" + m.Label53.Caption() + "/" + m.Label54.Caption(),
            "125/1/90");
  // The three captions are joined for one comparison: "F1", "R1" and "0" give "F1R10".
  EXPECT_EQ(m.lblFail.Caption() + m.lblRCFA.Caption() + m.lblVar.Caption(), "F1R10");
  EXPECT_EQ(m.Label37.Caption(), "N/A");
  EXPECT_EQ(m.Label39.Caption(), "N/A");
  EXPECT_EQ(m.Label38.Caption(), "2");
  EXPECT_EQ(m.Label47.Caption(), "N/A");
  EXPECT_EQ(m.Label50.Caption(), "N/A");
  EXPECT_FALSE(m.Label63.Visible());
  EXPECT_FALSE(m.Label67.Visible());
  EXPECT_FALSE(m.picOR.Visible());
  EXPECT_EQ(m.Picture22.GetPicture(), m.Picture24.GetPicture());
  // A work request has no deferred stage: grey "N/A", no badge.
  EXPECT_EQ(m.Label45.Caption(), "N/A");
  EXPECT_EQ(m.Label45.ForeColor(), kGrey);
  EXPECT_EQ(m.Text6.Text(), "N/A");
  EXPECT_FALSE(m.Picture42.Visible());

  // With false as its second argument, Show leaves the deferred stage waiting on its timer, so the
  // placeholder "Retrieving..." can be seen before the items arrive.
  f.Show("000102", false);
  EXPECT_TRUE(m.picMulti.Visible());
  EXPECT_FALSE(m.Label50.Visible());
  EXPECT_FALSE(m.Picture14.Visible());
  EXPECT_EQ(m.Label26.ForeColor(), ui::RGB(0, 0, 255));
  EXPECT_EQ(m.Label70.Caption(), "Retrieving...");
  EXPECT_EQ(m.Picture22.GetPicture(), m.Picture23.GetPicture());
  // Moving the driver's clock on fires the timer, and the deferred stage then fills in the items
  // and the last performance.
  f.driver.AdvanceTime(10);
  EXPECT_EQ(m.Label69.Caption(), "Associated Items: (3)");
  // The duplicate is dropped and the items keep the order in which they were added; they are not
  // sorted.
  EXPECT_EQ(m.Label70.Caption(), "PUMP-1, FAN-2, GEN-3");
  EXPECT_EQ(m.Label45.Caption(), "NO HISTORY");
  EXPECT_TRUE(m.Picture42.Visible());
  EXPECT_EQ(m.Label84.Caption(), "0");

  f.Show("000103");
  EXPECT_EQ(m.Check2.Value(), ui::vbChecked);
  EXPECT_TRUE(m.picContracted.Visible());
  // The contractor is shown where an order done in house has its own staff, and Label37 and
  // Label38 fall back to "N/A" although this order has a class and an assignee.
  EXPECT_EQ(m.Label39.Caption(), "O'NEIL ELECTRIC");
  EXPECT_EQ(m.lblCost.Caption(), "9100");
  EXPECT_EQ(m.Label37.Caption(), "N/A");
  EXPECT_EQ(m.Label38.Caption(), "N/A");
  EXPECT_EQ(m.Label50.Caption(), "FEED PUMP");
  EXPECT_TRUE(m.Label63.Visible());
  EXPECT_EQ(m.Label66.Caption(), "03/12/2025");
  // The list type is spelled out because the controls are of different classes, so a bare braced
  // list of their addresses has no common type to deduce.
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&m.Label67, &m.Label68, &m.Shape5, &m.picMeter}) {
    EXPECT_TRUE(c->Visible()) << c->Name();
  }
  EXPECT_EQ(m.Label68.Caption(), "1234");
  EXPECT_EQ(m.picOR.GetPicture(), m.picOR3.GetPicture());
  EXPECT_TRUE(m.picBanner.Visible());
  EXPECT_EQ(m.picBanner.ToolTipText(), "Worklist: NIGHTS");
  EXPECT_TRUE(m.picReopened.Visible());

  // Back to the work request before the timer of the order with a routine
  // fires: the contracted picture goes, and the request stays without a
  // last performance, though another request has closed.
  f.AddHistory(
      test::WOC{.WONum = "000090", .RoutNum = "N/A", .TaskNum = "N/A", .CloseDate = "12/14/2024"});
  f.Show("000103", false);
  f.Show("000101");
  EXPECT_EQ(m.Check2.Value(), ui::vbUnchecked);
  EXPECT_FALSE(m.picContracted.Visible());
  EXPECT_EQ(m.Label45.Caption(), "N/A");
  EXPECT_EQ(m.Text6.Text(), "N/A");
}

TEST(DetailPane, CompletionBadgeBarAndQueueCell) {
  struct Case {
    const char* est;
    const char* worked;
    const char* badge;
    const char* tip;
    const char* cell;
    bool full;
  };
  // The percentage is time worked over the estimate: 75 of 60 minutes is 125%, with 15 minutes
  // over. An estimate of 0 gives 0% and no division by zero. 200 of 10 minutes would be 2000%,
  // which the badge caps as "999+%" and the queue cell as "999%", while the tip keeps the real 190
  // minutes.
  const Case cases[] = {
      {"0", "0", " 0% ", "Over: 0 minutes.", "0%", false},
      {"60", "75", " 125% ", "Over: 15 minutes.", "125%", true},
      {"60", "30", " 50% ", "Under: -30 minutes.", "50%", false},
      {"10", "200", " 999+% ", "Over: 190 minutes.", "999%", true},
  };
  for (const Case& c : cases) {
    PaneSite f;
    f.Add(OpenWO{.WONum = "000201", .RoutNum = "N/A", .EstTime = c.est, .CmpMin = c.worked});
    // The pane is checked straight after Start, without a Show: the only order in the queue is
    // already selected and filled in.
    f.Start();
    frmMain& m = f.main();
    EXPECT_EQ(m.Label30.Caption(), c.badge) << c.worked;
    EXPECT_EQ(m.Label30.ToolTipText(), c.tip) << c.worked;
    EXPECT_EQ(m.Label30.BackColor(), c.full ? ui::RGB(200, 0, 0) : ui::RGB(0, 0, 192));
    EXPECT_EQ(m.MF1.TextMatrix(1, 2), c.cell) << c.worked;
    if (c.full) {
      EXPECT_EQ(m.Picture19.Left(), 0);
    } else {
      // Of the cases that are not full, one has an estimate of 0 and the other stands at 50%. A
      // new case below 100% needs its own figure here.
      const double percent = c.est[0] == '0' ? 0 : 50;
      // Picture19 slides along Picture18 so that its right edge lies at the percentage of that
      // width. At 0% its Left is minus its own width, at 50% its right edge is in the middle, and
      // a full bar has Left 0.
      EXPECT_EQ(m.Picture19.Left(),
                static_cast<int>(percent * m.Picture18.Width() / 100 - m.Picture19.Width()));
    }
  }
}

// The last performed date is the latest closing of the routine and task
// by date (12/30/2024 before 01/02/2025), shown in the host's format and
// kept month first; skipped orders count in the badge only.
TEST(DetailPane, DeferredStageUnderBothDateOrders) {
  for (const bool dayFirst : {false, true}) {
    PaneSite f(dayFirst ? queue_test::DayFirst() : test::SiteOptions{});
    f.Add(OpenWO{.WONum = "000301",
                 .DueOn = "03/04/2025",
                 .RoutNum = "000009",
                 .RoutType = "EQUIPMENT",
                 .RoutItem = "GEN-3",
                 .TaskNum = "000005",
                 .ScheduleDate = "03/15/2025"});
    // This order's routine and task have no closed orders, so it serves as the one without
    // history.
    f.Add(OpenWO{.WONum = "000302", .RoutNum = "000010", .TaskNum = "000006"});
    // As text, "12/30/2024" sorts after "01/02/2025", so picking the latest closing by comparing
    // strings would choose this row.
    f.AddHistory(test::WOC{.WONum = "000001",
                           .RoutNum = "000009",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "GEN-3",
                           .TaskNum = "000005",
                           .CloseDate = "12/30/2024"});
    f.AddHistory(test::WOC{.WONum = "000002",
                           .RoutNum = "000009",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "GEN-3",
                           .TaskNum = "000005",
                           .CloseDate = "01/02/2025"});
    // The latest closing of all, but CloseType "1" marks it as skipped: it must not become the
    // last performed date, yet it raises the badge to 3.
    f.AddHistory(test::WOC{.WONum = "000003",
                           .RoutNum = "000009",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "GEN-3",
                           .TaskNum = "000005",
                           .CloseType = "1",
                           .CloseDate = "02/01/2025"});
    test::Add(f.site, test::Equip{.e_ID = "GEN-3"});
    f.Start();
    frmMain& m = f.main();
    const std::string why = dayFirst ? "day first" : "month first";

    // A second fill before the timer fires: the stage reads the pane as it
    // stands then.
    f.Show("000302", false);
    EXPECT_EQ(m.Label45.Caption(), "Retrieving...") << why;
    EXPECT_EQ(m.Label45.ForeColor(), ui::RGB(100, 0, 0));
    f.Show("000301");
    // Day first, 2 January reads "02/01/2025", which is also the stored text of the skipped row.
    // Text6 settles which row was used, as it stays month first at "01/02/2025".
    EXPECT_EQ(m.Label45.Caption(), dayFirst ? "02/01/2025" : "01/02/2025") << why;
    EXPECT_EQ(m.Text6.Text(), "01/02/2025") << why;
    EXPECT_TRUE(m.Label45.GetFont().Underline);
    EXPECT_EQ(m.Label84.Caption(), "3") << why;
    EXPECT_TRUE(m.Picture42.Visible());
    EXPECT_FALSE(m.Timer2.Enabled());
    // The due date is stored month first as 03/04/2025, 4 March, and turns into 04/03/2025 on a
    // day-first host.
    EXPECT_EQ(m.Text4.Text(), dayFirst ? "04/03/2025" : "03/04/2025") << why;
    EXPECT_EQ(m.Text7.Text(), dayFirst ? "15/03/2025" : "03/15/2025") << why;

    // The date popups: the due date is past, six days ago.
    f.driver.OnModalOnce<frmDateDetail>([&](frmDateDetail& d) {
      EXPECT_EQ(d.lblDUD.Caption(), "Days past due:") << why;
      // Both counts rest on the same current date, 10 March 2025: 4 March is 6 days back, and 2
      // January is 29 + 28 + 10 = 67 days back. Reading either date in the wrong order would give
      // another number.
      EXPECT_EQ(d.lblDaysUntilDue.Caption(), "6") << why;
      EXPECT_EQ(d.lblDayofWeek.Caption(), "Tuesday") << why;
      ui::Unload(d);
    });
    m.Label28.Fire(m.Label28.Click);
    f.driver.OnModalOnce<frmDateDetail>([&](frmDateDetail& d) {
      EXPECT_EQ(d.lblDate.Caption(), "Closed on:");
      EXPECT_EQ(d.lblDaysUntilDue.Caption(), "67") << why;
      EXPECT_EQ(d.Text1.Text(), dayFirst ? "02/01/2025" : "01/02/2025") << why;
      ui::Unload(d);
    });
    m.Label45.Fire(m.Label45.Click);

    f.Show("000302");
    EXPECT_EQ(m.Label45.Caption(), "NO HISTORY");
    // No popup for an order without history.
    m.Label45.Fire(m.Label45.Click);
  }
}

TEST(DetailPane, ItemPictureAndItsFailures) {
  struct Case {
    const char* what;
    const char* image;  // Equip.Image; nullptr: no Equip row
    bool bypass;        // MISSIMAGE
    const char* shows;  // "none", "bad", "file"
  };
  // The directory and the two path strings must outlive the table of cases, which holds only
  // pointers into the strings.
  test::TempDir files;
  test::WritePictures(files.path());
  const std::string good = (files.path() / core::kPicLogo).string();
  const std::string bad = (files.path() / "broken.png").string();
  // The file exists and has a picture's extension but holds plain text, so it fails when it is
  // loaded and not when it is looked up.
  std::ofstream(bad) << "not a picture";
  const Case cases[] = {
      {"no row, reported", nullptr, false, "none"}, {"no row, bypassed", nullptr, true, "none"},
      {"(NONE)", "(NONE)", false, "none"},          {"*.bmp", "*.bmp", false, "none"},
      {"unreadable", bad.c_str(), false, "bad"},    {"readable", good.c_str(), false, "file"},
  };
  for (const Case& c : cases) {
    PaneSite f;
    f.SetKey("MISSIMAGE", c.bypass ? "1" : "0");
    // The apostrophe in the item's name checks that the lookup of the equipment record copes with
    // a quote in its key.
    f.Add(OpenWO{
        .WONum = "000401", .RoutNum = "N/A", .RoutType = "EQUIPMENT", .RoutItem = "O'NEIL-PUMP"});
    if (c.image) {
      test::Add(f.site,
                test::Equip{.e_ID = "O'NEIL-PUMP", .e_Desc = "O'NEIL PUMP", .Image = c.image});
    }
    // The message box is expected before Start, since Start already fills the pane for the only
    // order. It comes up just when the equipment row is missing and MISSIMAGE is "0"; with "1" the
    // same gap goes unreported.
    if (!c.image && !c.bypass) f.driver.ExpectMsgBox("PV211 : Retrieval Failure");
    f.Start();
    frmMain& m = f.main();
    const std::string& path = f.p().Get<core::PictureZoom>().BigPicPath;
    if (std::string(c.shows) == "none") {
      EXPECT_EQ(m.Image1.GetPicture(), m.Image3.GetPicture()) << c.what;
    } else if (std::string(c.shows) == "bad") {
      EXPECT_EQ(m.Image1.GetPicture(), m.Image4.GetPicture()) << c.what;
      // The path is kept even though the picture could not be loaded.
      EXPECT_EQ(path, bad);
    } else {
      EXPECT_NE(m.Image1.GetPicture(), m.Image3.GetPicture()) << c.what;
      EXPECT_NE(m.Image1.GetPicture(), m.Image4.GetPicture()) << c.what;
      EXPECT_EQ(path, good);
    }
    // A pattern such as "*.bmp" is no file name, so the path for the enlarged picture must stay
    // empty.
    if (c.image && std::string(c.image).find('*') != std::string::npos) {
      EXPECT_EQ(path, "");
    }
    // The description comes from the same file.
    EXPECT_EQ(m.Label50.Caption(), c.image ? "O'NEIL PUMP"
                                           : "*Could not obtain description. Check the "
                                             "associated equipment record.")
        << c.what;
  }
}

// The attachments and parts are counted the same way with INDAUDIT on or off; only the activity
// log's own fields change to "N/A".
TEST(DetailPane, ActivityLogCountsWithIndividualLoggingOnAndOff) {
  for (const bool on : {false, true}) {
    PaneSite f;
    f.SetKey("INDAUDIT", on ? "1" : "0");
    f.Add(OpenWO{.WONum = "000501", .RoutNum = "N/A"});
    f.Add(OpenWO{.WONum = "000502", .RoutNum = "N/A"});
    // The earlier entry has the greater text, since "12/30/2024" sorts after "01/02/2025". The
    // pane must show the later date as the last entry.
    test::Add(f.site, test::Ind_Audit{.WONum = "000502", .LogDate = "12/30/2024 11:15:00 PM"});
    test::Add(f.site, test::Ind_Audit{.WONum = "000502", .LogDate = "01/02/2025 08:05:09 AM"});
    test::Add(f.site, test::WOAttach{.WONum = "000502"});
    // The quantities are added up, not the rows: 1.5 and 2 give "3.5". An order without parts
    // shows "0.0".
    test::Add(f.site, test::WOParts{.WONum = "000502", .PartQty = "1.5"});
    test::Add(f.site, test::WOParts{.WONum = "000502", .PartQty = "2"});
    f.Start();
    frmMain& m = f.main();
    EXPECT_EQ(m.Label29.Caption(), "0");
    EXPECT_EQ(m.Label20.Caption(), "0.0");
    EXPECT_EQ(m.Command13.GetPicture(), m.picNoAttach.GetPicture());
    if (on) {
      EXPECT_EQ(m.Label64.Caption(), "0");
      EXPECT_EQ(m.Label65.Caption(), "NO RECORDS");
    } else {
      EXPECT_EQ(m.Label64.Caption(), "N/A");
      EXPECT_EQ(m.Label65.Caption(), "N/A");
      EXPECT_EQ(m.Label60.ForeColor(), ui::RGB(128, 128, 128));
    }
    f.Show("000502");
    EXPECT_EQ(m.Label29.Caption(), "1");
    EXPECT_EQ(m.Label20.Caption(), "3.5");
    EXPECT_EQ(m.Command13.GetPicture(), m.picHasAttach.GetPicture());
    // Order 000502 has two log entries in both runs, so "N/A" comes from the setting and not from
    // an empty log.
    EXPECT_EQ(m.Label64.Caption(), on ? "2" : "N/A");
    EXPECT_EQ(m.Label65.Caption(), on ? "01/02/2025 08:05:09 AM" : "N/A");
  }
}

TEST(DetailPane, AnOrderNoLongerOpenHidesThePaneAndAFailureIsReported) {
  PaneSite f;
  f.Add(OpenWO{.WONum = "000601", .RoutNum = "N/A"});
  f.Start();
  frmMain& m = f.main();
  EXPECT_TRUE(m.Picture6.Visible());
  // No order with this number was added, which stands for one that has left the open orders since
  // the queue was read.
  f.Show("000999");
  EXPECT_FALSE(m.Picture6.Visible());
  EXPECT_FALSE(m.VScroll1.Visible());
  EXPECT_TRUE(m.Picture5.Visible());

  // A file that cannot be read: PV156 after the attempts, the pane's
  // background shown.
  test::ExecRaw(f.site.qtasks(), "ALTER TABLE OpenWO RENAME TO OpenWOGone");
  f.driver.ExpectMsgBox("PV156 : Retrieval Failure");
  f.Show("000601", false);
  EXPECT_TRUE(m.Picture5.Visible());
}

// Each link is clicked twice, in effect: once as an administrator and once as a regular account,
// with the same two settings. What opens is recorded by name in f.opened, in order.
TEST(DetailPane, LinksOpenTheirWindowsUnderTheirGuards) {
  PaneSite f;
  f.SetKey("DISABLELINX", "1");
  f.SetKey("CATBREAK", "0");
  f.Add(OpenWO{.WONum = "000701",
               .RoutNum = "000011",
               .RoutType = "MULTIPLE ITEM TASK",
               .RoutItem = "MULTIPLE ITEM TASK",
               .TaskNum = "---"});
  test::Add(f.site, test::rMultiItem{.miRoutNum = "000011", .miRoutItem = "A", .miResp = "0"});
  f.Start();
  frmMain& m = f.main();
  // Fires the control's Click handler directly, so the links are tested without regard to where
  // they lie in the pane.
  auto click = [](ui::Control& c) { c.Fire(c.Click); };

  // An administrator follows the routine link; the task "---" has none.
  click(m.Label16);
  click(m.Label24);
  click(m.Label26);
  click(m.Label51);
  // Four clicks give three entries: Label24, the task link, adds nothing because the task is
  // "---".
  EXPECT_EQ(f.opened,
            (std::vector<std::string>{"routine 000011", "associations 000011", "breakdown"}));

  // A regular account: DISABLELINX keeps the routine closed, and without
  // CATBREAK the count opens nothing.
  f.opened.clear();
  // The access level is changed in the running program, so the guards have to read it at each
  // click and not once at the start.
  f.p().UserInfo.AccessLevel = "1";
  click(m.Label16);
  click(m.Label51);
  EXPECT_TRUE(f.opened.empty());

  // Without activity logs the history says so.
  m.picAuditHist.SetVisible(true);
  f.driver.ExpectMsgBox("No activity logs exist.");
  click(m.Label30);
}

}  // namespace
