// The pending-approval count at start-up, the "Items Pending" balloon (its
// outline, its ticks on the virtual clock, following the main window) and
// the read-only preview of the waiting orders.
#include <gtest/gtest.h>

#include <string>

#include "approvals/frmAppPreview.h"
#include "approvals/frmApprovals.h"
#include "approvals/frmApproveBox.h"
#include "approvals/pending.h"
#include "approvals_site.h"
#include "core/frmMain.h"
#include "core/main_command_hooks.h"
#include "core/option_store.h"
#include "core/shared.h"
#include "core/startup.h"
#include "ui/busy.h"
#include "ui/region.h"
#include "ui/testing.h"

namespace {

using approvals_test::ApprovalsSite;
namespace t = ui::testing;

// A site with no waiting orders, no automatic approval rows and a user who may approve. Tests add
// orders through Waiting, so the counts they expect are exactly the orders they added.
struct PendingSite : ApprovalsSite {
  PendingSite() {
    p().UserInfo.AccessLevel = "2";
    test::Exec(site.qtasks(), "Delete from OpenWO where ReqApproval = '1'");
    test::Exec(site.qtasks(), "Delete from AutoApprove");
    // The orders below carry priorities by name, so the names have to be set up before any order
    // is added.
    settings().PriorityName1 = "EMERGENCY";
    settings().PriorityName2 = "HIGH";
    frmMain& m = p().Form<frmMain>();
    // A known place and size, because the balloon tests work out their expected positions from
    // 600, 900 and the height of 9000.
    m.Move(600, 900, 12000, 9000);
    // The approvals button decides whether the balloon may appear, so it starts enabled; tests for
    // users who may not approve switch it off.
    m.Command31.SetEnabled(true);
    m.Command31.SetVisible(true);
  }
  // The blanks around the item and the description are deliberate: the preview test expects them
  // trimmed. The date is stored month first, whatever format the program displays.
  void Waiting(const std::string& number, const std::string& priority = "HIGH",
               const std::string& generated = "03/05/2026") {
    Add(site, test::OpenWO{.WONum = number,
                           .RoutType = "EQUIPMENT",
                           .RoutItem = " P-" + number + " ",
                           .WOGenDate = generated,
                           .TaskDesc = " FIX " + number + " ",
                           .Priority = priority,
                           .ReqBy = "RITA REQUESTER",
                           .ReqApproval = "1"});
  }
  frmMain& main() { return p().Form<frmMain>(); }
  // Looks the form up without loading it, so asking cannot create the balloon. Armed means that
  // the timer runs; the form may still be hidden, as it is until the first tick.
  bool BalloonArmed() {
    frmApproveBox* b = p().IfLoaded<frmApproveBox>();
    return b && b->Timer1.Enabled();
  }
};

// The outline is drawn for 15 twips per pixel and scaled by 15 divided by the current value.
// Individual points are checked by index, so the order of the points matters to this test.
TEST(PendingApprovals, TheBalloonOutlineScalesWithTheScreen) {
  PendingSite f;
  const ui::Region at15 = approvals::BuildBalloonRegion(f.p(), 1, 1, 0, 0);
  ASSERT_EQ(at15.Points().size(), 23u);
  EXPECT_EQ(at15.GetKind(), ui::Region::Kind::Polygon);
  EXPECT_EQ(at15.GetFillMode(), ui::Region::kAlternate);
  // 102 x 54 with the tail down to (48, 74).
  EXPECT_EQ(at15.Points()[2].X, 102);
  EXPECT_EQ(at15.Points()[4].Y, 54);
  EXPECT_EQ(at15.Points()[16].X, 48);
  EXPECT_EQ(at15.Points()[16].Y, 74);
  EXPECT_TRUE(at15.Contains(50, 30));
  EXPECT_TRUE(at15.Contains(49, 72));  // inside the tail
  // Lies below the body, which ends at 54, and to the left of the tail, so it is outside although
  // it is within the outline's bounding box.
  EXPECT_FALSE(at15.Contains(10, 70));
  // At 12 twips per pixel every coordinate grows by 1.25, halves to even.
  f.driver.SetTwipsPerPixel(12, 12);
  const ui::Region at12 = approvals::BuildBalloonRegion(f.p(), 1, 1, 0, 0);
  EXPECT_EQ(at12.Points()[2].X, 128);  // 127.5
  EXPECT_EQ(at12.Points()[4].Y, 68);   // 67.5
  EXPECT_EQ(at12.Points()[15].X, 61);  // 61.25
  EXPECT_EQ(at12.Points()[15].Y, 92);  // 92.5
  EXPECT_EQ(at12.Points()[16].X, 60);
  EXPECT_EQ(at12.Points()[16].Y, 92);
  // Scale and offset apply after the rounding.
  const ui::Region moved = approvals::BuildBalloonRegion(f.p(), 2, 1, 5, 7);
  // The rounded 128 gives 2 x 128 + 5 = 261. Scaling before rounding would give 2 x 127.5 + 5 =
  // 260, so this value tells the two orders apart.
  EXPECT_EQ(moved.Points()[2].X, 261);
  EXPECT_EQ(moved.Points()[2].Y, 13);
}

// The check only loads, shapes and arms the balloon. Each tick of 300 ms then places it relative
// to the main window, the first one also shows it, and the ninth unloads it.
TEST(PendingApprovals, TheBalloonShowsForItsTicksFollowingTheMainWindow) {
  PendingSite f;
  f.Waiting("990001");
  f.Waiting("990002");
  approvals::CheckPendingApprovals(f.p());
  frmMain& m = f.main();
  EXPECT_TRUE(m.picAppCount.Visible());
  EXPECT_EQ(m.lblAppCount.Caption(), "2");
  ASSERT_TRUE(f.BalloonArmed());
  frmApproveBox& b = f.p().Form<frmApproveBox>();
  EXPECT_FALSE(b.Visible());
  ASSERT_NE(b.WindowShape(), nullptr);
  EXPECT_EQ(b.WindowShape()->Points().size(), 23u);
  EXPECT_TRUE(static_cast<bool>(b.GetPicture()));

  f.driver.AdvanceTime(300);
  EXPECT_TRUE(b.Visible());
  EXPECT_EQ(b.Left(), 600 + 1680);
  // Measured up from the main window's lower edge: 900 + 9000 - 1700 = 8200.
  EXPECT_EQ(b.Top(), 900 + 9000 - 1700);
  // The balloon follows a moved main window on the next tick.
  m.Move(2000, 1000);
  f.driver.AdvanceTime(300);
  EXPECT_EQ(b.Left(), 2000 + 1680);
  EXPECT_EQ(b.Top(), 1000 + 9000 - 1700);
  // Two ticks have passed already, so six more make eight, the last one at which the balloon is
  // still loaded.
  f.driver.AdvanceTime(6 * 300);  // tick 8
  EXPECT_TRUE(f.p().IfLoaded<frmApproveBox>());
  f.driver.AdvanceTime(300);  // tick 9
  EXPECT_EQ(f.p().IfLoaded<frmApproveBox>(), nullptr);
  // The count is held outside the form, so it can still be read after the balloon is gone.
  EXPECT_EQ(f.p().Get<approvals::BalloonState>().BalloonTicks, 9);
}

// Long work holds the program's timers while it runs, but not the
// balloon's: it shows and leaves on its time all the same.
TEST(PendingApprovals, TheBalloonLeavesOnItsTimeWhileLongWorkRuns) {
  PendingSite f;
  f.Waiting("990001");
  approvals::CheckPendingApprovals(f.p());
  ASSERT_TRUE(f.BalloonArmed());
  ui::BusyWork work(f.driver, "Report", [] { return std::string("12 lines so far"); });
  // Confirms that ordinary timers really are held; otherwise the ticks below would prove nothing
  // about the balloon's exemption.
  ASSERT_TRUE(f.driver.TimersHeld());
  // Taken after the work has begun, so the comparison at the end covers only the balloon's own
  // ticks, which must not pump events.
  const int events = f.driver.DoEventsCount();
  f.driver.AdvanceTime(300);
  ASSERT_NE(f.p().IfLoaded<frmApproveBox>(), nullptr);
  EXPECT_TRUE(f.p().Form<frmApproveBox>().Visible());
  // One tick has shown the balloon, and eight more reach the ninth, which unloads it just as
  // without long work.
  f.driver.AdvanceTime(8 * 300);
  EXPECT_EQ(f.p().IfLoaded<frmApproveBox>(), nullptr);
  EXPECT_EQ(f.p().Get<approvals::BalloonState>().BalloonTicks, 9);
  EXPECT_EQ(f.driver.DoEventsCount(), events) << "the work has the windows' events";
}

TEST(PendingApprovals, LargeFontsPlaceTheBalloonByTheirOwnOffsets) {
  PendingSite f;
  // Set before the check, so the balloon is placed at this scale from its first tick. The offsets
  // become 1780 and 1600, giving 2380 and 8300.
  f.driver.SetTwipsPerPixel(12, 12);
  f.Waiting("990001");
  approvals::CheckPendingApprovals(f.p());
  f.driver.AdvanceTime(300);
  frmApproveBox& b = f.p().Form<frmApproveBox>();
  EXPECT_EQ(b.Left(), 600 + 1780);
  EXPECT_EQ(b.Top(), 900 + 9000 - 1600);
}

// Badge and balloon are switched independently. The caption holds the count in every case, even
// where the badge is hidden, and a user who may not approve still sees the badge but gets no
// balloon.
TEST(PendingApprovals, BadgeAndBalloonFollowTheirOptions) {
  struct Case {
    const char* name;
    bool bypassBubble, hideBadge, approvalsEnabled;
    bool badge, balloon;
  };
  const Case cases[] = {
      {"plain", false, false, true, true, true},
      {"BYPBUBBLE", true, false, true, true, false},
      {"AppButtonHide", false, true, true, false, true},
      {"no approver", false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PendingSite f;
    f.Waiting("990001");
    f.p().Get<core::OptionStore>().SetChecked(core::kBoxNoPendingBalloon, c.bypassBubble);
    f.p().Get<core::PrefSwitches>().AppButtonHide = c.hideBadge ? 1 : 0;
    f.main().Command31.SetEnabled(c.approvalsEnabled);
    approvals::CheckPendingApprovals(f.p());
    EXPECT_EQ(f.main().picAppCount.Visible(), c.badge);
    EXPECT_EQ(f.main().lblAppCount.Caption(), "1");
    EXPECT_EQ(f.BalloonArmed(), c.balloon);
  }
}

TEST(PendingApprovals, AQueueEmptiedByTheRuleShowsNeitherBadgeNorBalloon) {
  PendingSite f;
  f.Waiting("990001", "EMERGENCY");
  // Made visible beforehand so that the check has to hide it; a badge that was never shown would
  // pass without any work being done.
  f.main().picAppCount.SetVisible(true);
  test::Exec(
      f.site.qtasks(),
      "Insert into AutoApprove (AppType, aaResp, aaClass, aaAssignTo, aaIHCostC, "
      "aaStaffQty, aaIHTax, aaContractor, aaRateHR, aaConCostC, aaConTax, aaTaxOpt, "
      "aaTaxMisc) values ('1000', '0', '', 'BOB FIXER', 'CC-1', '2', '5', '', '', '', '', '3', "
      "'1')");
  approvals::CheckPendingApprovals(f.p());
  EXPECT_FALSE(f.main().picAppCount.Visible());
  EXPECT_FALSE(f.BalloonArmed());
  // The order was approved by the rule and not merely left out of the count: its waiting mark is
  // now 0 in the table.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "Select ReqApproval from OpenWO where WONum = '990001'"),
            (std::vector<std::string>{"0"}));
}

TEST(PendingApprovals, TheBadgeOpensThePreviewForUsersWhoMayNotApprove) {
  PendingSite f;
  f.p().Flags.DateFmt = "DD.MM.YYYY";
  // Added in the order 3, 1, 2 so that the preview's sorting by number shows. One order has no
  // date, which must stay blank instead of being formatted.
  f.Waiting("990003", "HIGH", "12/24/2025");
  f.Waiting("990001");
  f.Waiting("990002", "HIGH", "");
  approvals::CheckPendingApprovals(f.p());
  // Switched off after the count, so that the click on the badge leads to the read-only preview.
  f.main().Command31.SetEnabled(false);
  f.main().Show();
  bool shown = false;
  // Registered before the click, because the modal window runs within it and the click returns
  // only once the window has closed.
  f.driver.OnModalOnce<frmAppPreview>([&](frmAppPreview& w) {
    shown = true;
    EXPECT_EQ(w.Caption(), "Approval Queue View");
    EXPECT_EQ(w.Label51.Caption(), "3");
    // One heading row and three orders. The test stops here if the count differs, as the cells
    // below would not exist.
    ASSERT_EQ(w.MF1.Rows(), 4);
    EXPECT_EQ(w.MF1.TextMatrix(0, 0), "WO#");
    EXPECT_EQ(w.MF1.TextMatrix(0, 3), "Generated On");
    EXPECT_EQ(w.MF1.ColWidth(1), 3800);
    EXPECT_EQ(w.MF1.TextMatrix(1, 0), "990001");
    EXPECT_EQ(w.MF1.TextMatrix(1, 1), "FIX 990001");
    EXPECT_EQ(w.MF1.TextMatrix(1, 2), "P-990001");
    EXPECT_EQ(w.MF1.TextMatrix(1, 3), "05.03.2026");
    EXPECT_EQ(w.MF1.TextMatrix(2, 3), "");
    EXPECT_EQ(w.MF1.TextMatrix(3, 0), "990003");
    EXPECT_EQ(w.MF1.TextMatrix(3, 3), "24.12.2025");
    // The preview relies on the approvals window being loaded, but that window must stay hidden
    // from a user who may not approve.
    EXPECT_TRUE(f.p().IfLoaded<frmApprovals>());
    EXPECT_FALSE(f.p().Visible<frmApprovals>());
    t::Click(w.Command15);
  });
  t::Click(f.main().picAppCount);
  EXPECT_TRUE(shown);
}

TEST(PendingApprovals, ThePreviewWithNothingWaitingShowsItsHeadingAlone) {
  PendingSite f;
  f.driver.OnModalOnce<frmAppPreview>([&](frmAppPreview& w) {
    EXPECT_EQ(w.Label51.Caption(), "0");
    EXPECT_EQ(w.MF1.Rows(), 1);
    EXPECT_EQ(w.MF1.TextMatrix(0, 0), "WO#");
    t::Click(w.Command15);
  });
  // Opened through the hook and not by the badge, which is not shown when nothing is waiting.
  f.p().Get<core::MainCommandHooks>().showAppPreview();
}

}  // namespace
