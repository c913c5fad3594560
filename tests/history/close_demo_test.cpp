// A new user on the demo site (the small one, and the old one), the
// program started: an order selected in the queue is closed through the
// Close Work Order window with 1 h 30 and a comment; it leaves the queue
// and its history row holds the entry, the totals and the failure mode.
// And orders of every kind across the queue closed, skipped and deleted
// from the main window's buttons: each goes where it should, with no
// message but the confirmations, and no reservation is left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/close_window_hooks.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/log_window_hooks.h"
#include "core/startup.h"
#include "history/frmCloseWO.h"
#include "history/frmDeleteSI.h"
#include "history/frmSkipSI.h"
#include "queue/detail_pane.h"
#include "queue/views.h"
#include "support/demo_program.h"
#include "support/reservations.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

using ui::testing::Click;

// The demo site with the program started as a user starts it.
struct StartedDemo : test::DemoProgramFixture {
  explicit StartedDemo(host::DemoSize demo) : DemoProgramFixture({.demo = demo}) {
    p().Get<core::StartUpState>().instanceLockFile = site.root() / "instance.lock";
    core::clsMain(p()).M_Execute();
    driver.AdvanceTime(10);
  }
};

class ClosingOnDemoSite : public testing::TestWithParam<host::DemoSize> {};
INSTANTIATE_TEST_SUITE_P(Tidy, ClosingOnDemoSite, testing::Values(host::DemoSize::Small));
INSTANTIATE_TEST_SUITE_P(Old, ClosingOnDemoSite, testing::Values(host::DemoSize::Old));

TEST_P(ClosingOnDemoSite, AnOrderOfTheQueueClosedInTheCloseWindow) {
  StartedDemo f(GetParam());
  core::Program& p = f.p();
  frmMain& m = p.Form<frmMain>();

  // A single-item order of the queue without a running timespan, not on
  // hold (which the site lets nobody log work against).
  std::string wo;
  long row = -1;
  for (long r = 1; r < m.MF1.Rows() && wo.empty(); ++r) {
    const std::string n = m.MF1.TextMatrix(r, 0);
    if (test::Rows(f.site.qtasks(),
                   "SELECT WONum FROM OpenWO AS o WHERE WONum = ? AND Nz(TSActive, 'N') <> 'Y' AND "
                   "Nz(wStat, '') <> 'H' AND "
                   "NOT EXISTS (SELECT miWONum FROM oMultiItem AS i WHERE i.miWONum = o.WONum)",
                   {n})
            .empty())
      continue;
    wo = n;
    row = r;
  }
  ASSERT_FALSE(wo.empty());
  const long before = std::lround(vb::Val(
      test::Rows(f.site.qtasks(), "SELECT CmpMin FROM OpenWO WHERE WONum = ?", {wo}).at(0)));
  const std::string code =
      test::Rows(f.site.qtasks(), "SELECT TOP 1 FailCode FROM FailCode ORDER BY FailCode").at(0);
  m.MF1.SetRow(row);
  queue::LoadWODetails(p, wo);

  f.driver.OnMsgBox([](const ui::MsgBoxCall& box) -> std::optional<int> {
    if (box.Prompt == "Work Order successfully closed.") return ui::vbOK;
    return std::nullopt;
  });
  bool shown = false;
  std::optional<core::LogPresets> log;
  p.Get<core::LogWindowHooks>().showLog = [&](const core::LogPresets& l) { log = l; };
  f.driver.OnModalOnce<frmCloseWO>([&](frmCloseWO& w) {
    shown = true;
    EXPECT_EQ(vb::Trim(w.Label9.Caption()), wo);
    // The log button opens the activity log on the same order first.
    Click(w.cmdLogWork);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->Label9, m.Label9.Caption());
    EXPECT_FALSE(log->multiItem);
    EXPECT_EQ(log->Label22.rfind(m.Label26.Caption(), 0), 0u);
    ui::testing::Type(w.txtWorkTrail, "Belt replaced");
    ui::testing::Type(w.Text4, "1");
    ui::testing::Type(w.Text5, "30");
    w.Combo5.SetText(vb::Trim(code));
    Click(w.cmdSave);
  });
  p.Get<core::CloseWindowHooks>().showCloseWO(core::CloseWOPresetsFromPane(p));
  ASSERT_TRUE(shown);
  EXPECT_FALSE(p.IfLoaded<frmCloseWO>());

  for (long r = 1; r < m.MF1.Rows(); ++r) EXPECT_NE(m.MF1.TextMatrix(r, 0), wo);
  EXPECT_TRUE(
      test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO WHERE WONum = ?", {wo}).empty());
  const std::vector<std::string> closed = test::Rows(
      f.site.qwoc(), "SELECT CmpMin, FailCode, CloseType FROM WOC WHERE WONum = ?", {wo});
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0], std::to_string(before + 90) + "|" + vb::Trim(code) + "|0");
  const std::string trail =
      test::Rows(f.site.qwoc(), "SELECT AuditTrail FROM WOC WHERE WONum = ?", {wo}).at(0);
  EXPECT_NE(trail.find("Belt replaced"), std::string::npos);
}

// The queue's row of an order, made current with its pane filled, as a
// click on the row does; -1 when the queue does not list it.
long SelectRow(StartedDemo& f, const std::string& wo) {
  frmMain& m = f.p().Form<frmMain>();
  for (long r = 1; r < m.MF1.Rows(); ++r) {
    if (m.MF1.TextMatrix(r, 0) != wo) continue;
    {
      queue::QuietRowChanges quiet(f.p());
      m.MF1.SetRow(r);
      m.MF1.SetCol(0);
    }
    queue::LoadWODetails(f.p(), wo);
    return r;
  }
  return -1;
}

TEST_P(ClosingOnDemoSite, OrdersAcrossTheQueueClosedSkippedAndDeleted) {
  StartedDemo f(GetParam());
  core::Program& p = f.p();
  frmMain& m = p.Form<frmMain>();
  const std::string failCode =
      test::Rows(f.site.qtasks(), "SELECT TOP 1 FailCode FROM FailCode ORDER BY FailCode").at(0);
  const std::string cause =
      test::Rows(f.site.qtasks(), "SELECT TOP 1 RCFACode FROM RCFACode ORDER BY RCFACode").at(0);
  int confirmed = 0;
  f.driver.OnMsgBox([&](const ui::MsgBoxCall& box) -> std::optional<int> {
    for (const char* done : {"Work Order successfully closed.", "Work Order successfully skipped.",
                             "Work Order successfully deleted."}) {
      if (box.Prompt == done) return ++confirmed, ui::vbOK;
    }
    return std::nullopt;
  });

  // 24 orders spread over the queue, in turn closed, skipped and deleted;
  // a multi-item order (closed through the activity log) is skipped or
  // deleted instead. The site lets nobody close an order on hold.
  std::vector<std::string> listed;
  for (long r = 1; r < m.MF1.Rows(); ++r) {
    if (m.MF1.TextMatrix(r, 1) != "H") listed.push_back(m.MF1.TextMatrix(r, 0));
  }
  ASSERT_GT(listed.size(), 48u);
  std::vector<std::string> closed, skipped, deleted;
  for (size_t i = 0; i < 24; ++i) {
    const std::string wo = listed[i * listed.size() / 24];
    SCOPED_TRACE(wo);
    ASSERT_GT(SelectRow(f, wo), 0);
    const int action = m.picMulti.Visible() && i % 3 == 0 ? 1 + i % 2 : i % 3;
    if (action == 0) {
      bool shown = false;
      f.driver.OnModalOnce<frmCloseWO>([&](frmCloseWO& w) {
        shown = true;
        ui::testing::Type(w.txtWorkTrail, "Done as the operator's sheet says");
        ui::testing::Type(w.Text4, "0");
        ui::testing::Type(w.Text5, "45");
        w.Combo5.SetText(vb::Trim(failCode));
        w.Combo1.SetText(vb::Trim(cause));
        Click(w.cmdSave);
        if (w.IsLoaded()) {
          ADD_FAILURE() << "not closed";
          Click(w.cmdExit);
        }
      });
      Click(m.Command18);
      EXPECT_TRUE(shown);
      closed.push_back(wo);
    } else if (action == 1) {
      f.driver.OnModalOnce<frmSkipSI>([](frmSkipSI& d) { d.Command1_Click(); });
      Click(m.Command19);
      skipped.push_back(wo);
    } else {
      f.driver.OnModalOnce<frmDeleteSI>([&](frmDeleteSI& d) {
        f.driver.AdvanceTime(3000);
        d.Command1_Click();
      });
      Click(m.Command21);
      deleted.push_back(wo);
    }
  }
  EXPECT_EQ(confirmed, 24);
  EXPECT_TRUE(f.driver.Failures().empty());
  for (const auto& [orders, closeType] :
       {std::pair{&closed, "0"}, std::pair{&skipped, "1"}, std::pair{&deleted, ""}}) {
    for (const std::string& wo : *orders) {
      SCOPED_TRACE(wo);
      EXPECT_EQ(SelectRow(f, wo), -1);
      EXPECT_TRUE(
          test::Rows(f.site.qtasks(), "SELECT WONum FROM OpenWO WHERE WONum = ?", {wo}).empty());
      const std::vector<std::string> filed = test::Rows(
          f.site.qwoc(), "SELECT DISTINCT CloseType FROM WOC WHERE Left(WONum, 6) = ?", {wo});
      EXPECT_EQ(filed,
                *closeType ? std::vector<std::string>{closeType} : std::vector<std::string>{});
    }
  }
  // Start-up handed the waiting reservations over; the orders that left
  // the queue hold none.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT COUNT(*) FROM ResvPending"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(test::ReservationFaults(f.site), "");
  EXPECT_EQ(f.site.HostLogErrors(), "");
}

}  // namespace
