// The activity log window as the main window's log button opens it: the
// button's guards, the presets of a single and a multi-item order, the
// user and code lists, the key rules of the time fields and the exit.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "activity/frmLog.h"
#include "core/picklists.h"
#include "log_site.h"
#include "support/upgraded_site.h"
#include "vb/strings.h"

namespace {

using activity_test::Click;
using activity_test::kFirst;
using activity_test::kMulti;
using activity_test::kOnHold;
using activity_test::LogSite;
using activity_test::Strings;
using activity_test::Type;

Strings Entries(const ui::ListBox& list) {
  Strings out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

TEST(ActivityLogWindow, TheLogButtonsGuards) {
  {
    LogSite f;
    f.Select(kOnHold);
    f.driver.ExpectMsgBox("You cannot log work against a work order that is on-hold.");
    Click(f.main().cmdLogWork);
  }
  {
    LogSite f;
    f.Select(kFirst);
    test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = ?", {kFirst});
    f.driver.ExpectMsgBox(
        "Another user has already closed this work order. Please refresh your listing.");
    Click(f.main().cmdLogWork);
  }
}

TEST(ActivityLogWindow, PresetsOfSingleAndMultiItemOrders) {
  LogSite f;
  f.Log(kFirst, [&](frmLog& w) {
    EXPECT_EQ(w.Caption(), "Activity Log");
    EXPECT_EQ(w.Label9.Caption(), kFirst);
    EXPECT_EQ(w.Label21.Caption(), "EQUIPMENT");
    EXPECT_EQ(w.Label22.Caption().rfind("LOG-PRESS-1 : ", 0), 0u) << w.Label22.Caption();
    EXPECT_FALSE(w.picMulti.Visible());
    EXPECT_EQ(w.txtWorkTrail.Width(), 10575);
    EXPECT_TRUE(w.Command14.Visible());
    // The timespan panel offers a start.
    EXPECT_TRUE(w.Picture13.Visible());
    EXPECT_EQ(w.Command4.Caption(), "ACTIVATE");
  });
  // A demo press: its line carries the equipment's description.
  test::Add(f.site, test::rMultiItem{.miRoutNum = "009900",
                                     .miRoutType = "EQUIPMENT",
                                     .miRoutItem = "P2L3-PRESS-03",
                                     .miResp = "0",
                                     .miClass = "MECHANIC",
                                     .miAssignTo = "FELIX MARSH"});
  f.Log(kMulti, [&](frmLog& w) {
    EXPECT_TRUE(w.picMulti.Visible());
    EXPECT_TRUE(w.Label22.GetFont().Bold);
    EXPECT_EQ(w.Label22.Caption(), "MULTIPLE ITEM TASK");
    EXPECT_EQ(w.txtWorkTrail.Width(), 6600);
    EXPECT_FALSE(w.Command14.Visible());
    EXPECT_FALSE(w.Picture6.Visible());
    EXPECT_EQ(w.chkKeepVisible.Value(), ui::vbChecked);
    EXPECT_FALSE(w.Picture13.Visible());
    const Strings lines = Entries(w.List1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].rfind("P2L3-PRESS-03 : ", 0), 0u);
    const size_t who = lines[3].find(
        " (IH\xC2\xB7MECHANIC\xC2\xB7"
        "FELIX MARSH) - EQUIPMENT");
    ASSERT_NE(who, std::string::npos) << lines[3];
    EXPECT_GT(who, 17u) << lines[3];  // a description between
    EXPECT_EQ(lines[1],
              "ACME : (CW\xC2\xB7"
              "ACME) - CONTACT");
    EXPECT_NE(lines[0].find(" (IH\xC2\xB7MECHANIC\xC2\xB7) - EQUIPMENT"), std::string::npos)
        << lines[0];
    const activity::ItemLine parsed = activity::ParseItemLine(lines[0]);
    EXPECT_EQ(parsed.item + "|" + parsed.type + "|" + parsed.resp, "LOG-PRESS-1|EQUIPMENT|0");
    // Invert keeps the current line.
    w.List1.SetSelected(0, true);
    Click(w.Command9);
    EXPECT_EQ(std::to_string(w.List1.Selected(0)) + std::to_string(w.List1.Selected(1)) +
                  std::to_string(w.List1.Selected(2)),
              "011");
  });
}

// On large fonts the logo moves right; the header holding the order's
// number and item stays across the window's top.
TEST(ActivityLogWindow, LargeFontsMoveTheLogoWithinTheHeader) {
  LogSite f;
  f.driver.SetTwipsPerPixel(12, 12);
  f.Log(kFirst, [&](frmLog& w) {
    EXPECT_EQ(w.Picture3.Left(), 9030);
    EXPECT_EQ(w.Picture3.Top(), 360);
    EXPECT_EQ(w.Picture12.Left(), 0);
  });
}

bool Overlap(const ui::Control& a, const ui::Control& b) {
  return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
         a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

// The multi-item banner shows whole wherever the picture beside it goes:
// from the log button and when closing through the log, from the zoom
// window (which says where the picture goes) and from the main window
// (which leaves that to the log window), with both screens' fonts. It lies
// inside the header and the window, under no picture, the header picture
// at the left it was given.
TEST(ActivityLogWindow, TheMultiItemBannerShowsWholeInEveryPlacement) {
  struct Case {
    const char* opener;
    int twipsPerPixel;
    bool close;
    std::optional<int> left, top, banner;
    int pictureLeft;
  };
  LogSite f;
  for (const Case& c : {Case{"log button", 15, false, {}, {}, {}, 9100},
                        Case{"log button", 12, false, {}, {}, {}, 9030},
                        Case{"zoom close", 15, true, 7720, 340, 7715, 7720},
                        Case{"zoom close", 12, true, 7720, 340, 7715, 7720},
                        Case{"main close", 15, true, {}, {}, {}, 8960},
                        Case{"main close", 12, true, {}, {}, {}, 8960}}) {
    SCOPED_TRACE(std::string(c.opener) + " " + std::to_string(c.twipsPerPixel));
    f.driver.SetTwipsPerPixel(c.twipsPerPixel, c.twipsPerPixel);
    f.Select(kMulti);
    core::LogPresets presets;
    presets.Label9 = kMulti;
    presets.multiItem = true;
    presets.workTrailWidth = 6600;
    presets.closeOrder = c.close;
    presets.closePictureLeft = c.left;
    presets.closePictureTop = c.top;
    presets.bannerLeft = c.banner;
    bool shown = false;
    f.driver.OnModalOnce<frmLog>([&](frmLog& w) {
      shown = true;
      const ui::Label& banner = w.Label25;
      EXPECT_TRUE(banner.Visible());
      EXPECT_EQ(w.Picture17.Visible(), c.close);
      EXPECT_EQ(w.Picture3.Left(), c.pictureLeft);
      EXPECT_GE(banner.Left(), 0);
      EXPECT_LE(banner.Left() + banner.Width(), w.Picture12.Width());
      EXPECT_LE(banner.Left() + banner.Width(), w.ScaleWidth());
      EXPECT_LE(banner.Top() + banner.Height(), w.Picture12.Height());
      EXPECT_FALSE(Overlap(banner, w.Picture3));
      EXPECT_FALSE(Overlap(banner, w.Picture17));
      // Under the picture, as at design.
      EXPECT_LE(w.Picture3.Top() + w.Picture3.Height(), banner.Top());
      EXPECT_LT(banner.Left(), w.Picture3.Left() + w.Picture3.Width());
      EXPECT_GT(banner.Left() + banner.Width(), w.Picture3.Left());
      ui::Unload(w);
    });
    activity::ShowLog(f.p(), presets);
    EXPECT_TRUE(shown);
  }
}

// Without a main window to read, the order counts as showing a timespan.
TEST(ActivityLogWindow, AnUnreadableTimespanIndicatorCountsAsShown) {
  test::UpgradedProgramFixture f;
  InstallAll(f.p());
  f.driver.OnModalOnce<frmLog>([](frmLog& w) { ui::Unload(w); });
  activity::ShowLog(f.p(), core::LogPresets{});
  EXPECT_TRUE(f.p().Get<activity::LogState>().LogTSActive);
}

TEST(ActivityLogWindow, UserAndCodeLists) {
  LogSite f;
  // A code the order holds that the table lacks is still listed.
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET FailCode = 'GONE' WHERE WONum = ?", {kFirst});
  f.Log(kFirst, [&](frmLog& w) {
    EXPECT_EQ(w.Combo5.Text(), "GONE");
    EXPECT_EQ(w.Combo5.List(0), " ");
    EXPECT_EQ(w.Combo12.Text(), vb::UCase(f.p().UserInfo.FullName));
  });
  EXPECT_EQ(f.p().Get<core::PickLists>().EmpListBusy, 0);

  // No employees: "SYSTEM" alone, not selected.
  test::Exec(f.site.userDbFolder() / "q_udat.mdb", "DELETE FROM EMPS");
  f.Log(kFirst, [&](frmLog& w) {
    EXPECT_EQ(w.Combo12.ListCount(), 1);
    EXPECT_EQ(w.Combo12.List(0), "SYSTEM");
    EXPECT_EQ(w.Combo12.Text(), "");
  });
}

TEST(ActivityLogWindow, KeyRulesAndExit) {
  LogSite f;
  f.Log(kFirst, [&](frmLog& w) {
    Type(w.Text5, "65");
    EXPECT_EQ(w.Text5.Text(), "6");
    w.Text2.SetText("");
    Type(w.Text2, "59");
    EXPECT_EQ(w.Text2.Text(), "59");
    Type(w.Text4, "1a2");
    EXPECT_EQ(w.Text4.Text(), "12");
    Type(w.txtWorkTrail, "a|b");
    EXPECT_EQ(w.txtWorkTrail.Text(), "ab");
    // A long description asks before it is dropped; No stays.
    w.txtWorkTrail.SetText(std::string(51, 'x'));
    f.driver.ExpectMsgBox("Abort Log?", ui::vbNo);
    Click(w.cmdExit);
    EXPECT_TRUE(w.Visible());
    w.txtWorkTrail.SetText(std::string(50, 'x'));
    Click(w.cmdExit);
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_EQ(f.LogRows(kFirst, "*"), Strings{});
}

}  // namespace
