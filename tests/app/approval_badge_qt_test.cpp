// The main window's approval-count badge in the fonts the screen draws it
// with: it shows every count itself, whole, on its button's corner, with
// normal and large fonts and at 144 dpi.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qt_app.h"
#include "approvals/auto_approve.h"
#include "core/frmMain.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"
#include "ui/layout_check.h"

namespace {

TEST(ApprovalBadgeQt, EveryCountFitsTheBadge) {
  for (int twipsPerPixel : {15, 12, 10}) {
    SCOPED_TRACE(twipsPerPixel);
    test::DemoProgramFixture f;
    qtui::QtDriver driver(twipsPerPixel);
    auto program = app_test::QtProgramOn(f, driver);
    core::Program& p = *program;
    frmMain& m = p.Form<frmMain>();
    m.picAppCount.SetVisible(true);
    const int right = m.picAppCount.Left() + m.picAppCount.Width();
    struct Case {
      long count;
      const char* caption;
    };
    for (const Case& c : {Case{7, "7"}, Case{999, "999"}, Case{1000, "1000"}, Case{5290, "5290"},
                          Case{123456, "123456"}, Case{98765432, "98765432"}, Case{2, "2"}}) {
      approvals::ShowApprovalCount(p, c.count);
      EXPECT_EQ(m.lblAppCount.Caption(), c.caption);
      EXPECT_EQ(m.picAppCount.ToolTipText(),
                std::to_string(c.count) + " work orders await approval.");
      EXPECT_EQ(m.picAppCount.Left() + m.picAppCount.Width(), right) << c.count;
      // On the approvals button alone.
      EXPECT_GE(m.picAppCount.Left(), m.Command31.Left()) << c.count;
      std::vector<std::string> findings;
      for (const ui::LayoutProblem& problem : ui::CheckLayout(m))
        if (problem.control == "lblAppCount") findings.push_back(problem.text);
      EXPECT_EQ(findings, std::vector<std::string>{}) << c.count;
    }
    program.reset();
    app_test::Settle();
  }
}

}  // namespace
