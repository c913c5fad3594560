// A new user on the demo site, the program started: an order selected in
// the queue is closed through the Close Work Order window with 1 h 30 and a
// comment; it leaves the queue and its history row holds the entry, the
// totals and the failure mode.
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
#include "queue/detail_pane.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

using ui::testing::Click;

TEST(CloseWindowOnTheDemoSite, AnOrderOfTheQueueClosed) {
  test::DemoProgramFixture f;
  core::Program& p = f.p();
  p.Get<core::StartUpState>().instanceLockFile = f.site.root() / "instance.lock";
  core::clsMain(p).M_Execute();
  f.driver.AdvanceTime(10);
  frmMain& m = p.Form<frmMain>();

  // A single-item order of the queue without a running timespan.
  std::string wo;
  long row = -1;
  for (long r = 1; r < m.MF1.Rows() && wo.empty(); ++r) {
    const std::string n = m.MF1.TextMatrix(r, 0);
    if (test::Rows(f.site.qtasks(),
                   "SELECT WONum FROM OpenWO AS o WHERE WONum = ? AND Nz(TSActive, 'N') <> 'Y' AND "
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

}  // namespace
