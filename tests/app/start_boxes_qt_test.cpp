// The boxes a start shows in the middle of the screen under the Qt driver,
// at 96, 120 and 144 dpi: while another workstation upgrades the site (the
// wait, then the holder named) and while this one upgrades it (the
// progress), no other window of the program shows around the box, as the
// start-up's "Loading..." window would with its edges above and below it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "admin/frmUpgradeWait.h"
#include "admin/frmVersionUpdate.h"
#include "admin/upgrade.h"
#include "app/qt_app.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/registry.h"
#include "core/startup.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"

namespace {

// The other windows of the program that show in part around `box`: those
// it covers only partly.
std::set<std::string> ShownAround(ui::Form& box) {
  std::set<std::string> out;
  QWidget* window = qtui::WindowOf(box);
  if (!window || !window->isVisible()) return out;
  const QRect area = window->frameGeometry();
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !other->isVisible()) continue;
    const QRect r = other->frameGeometry();
    if (!r.intersects(area) || area.contains(r)) continue;
    const QString title = other->windowTitle();
    out.insert(
        box.Name() + ": " +
        (title.isEmpty() ? QStringLiteral("a window without a title") : title).toStdString() +
        QStringLiteral(" at %1,%2 %3x%4 around %5,%6 %7x%8")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height())
            .toStdString());
  }
  return out;
}

TEST(StartBoxesQt, NoOtherWindowShowsAroundTheUpgradesBoxes) {
  constexpr int k144Dpi = 10;
  for (int twipsPerPixel : {0, 12, k144Dpi}) {
    SCOPED_TRACE(twipsPerPixel);
    test::DemoProgramFixture site;
    // A site the last upgrade step has not yet run on, whose upgrade another
    // workstation holds.
    test::Exec(site.site.qmparm(), "DELETE FROM eKeys WHERE Variable = 'V130'");
    const std::string claimFile = (site.site.dataFolder() / "UPGRADE.LOCK").string();
    int claim = ::open(claimFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    ASSERT_GE(claim, 0);
    ASSERT_EQ(::flock(claim, LOCK_EX | LOCK_NB), 0);

    qtui::QtDriver driver(twipsPerPixel);
    auto program = app_test::QtProgramOn(site, driver);
    core::Program& p = *program;
    p.Get<core::StartUpState>().instanceLockFile = site.site.root() / "run" / "instance.lock";
    p.Get<core::Registry>().UseFile(site.site.root() / "config" / "registry.ini");
    admin::UpgradeWait& wait = p.Get<admin::UpgradeWait>();
    wait.noticeAfter = std::chrono::milliseconds(0);
    wait.giveUpAfter = std::chrono::milliseconds(200);

    std::set<std::string> around, seen;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
      for (ui::Form* box : std::initializer_list<ui::Form*>{
               p.IfLoaded<admin::frmUpgradeWait>(), p.IfLoaded<admin::frmVersionUpdate>()}) {
        if (!box || !box->Visible()) continue;
        seen.insert(box->Name());
        around.merge(ShownAround(*box));
      }
      // The other workstation is done once the holder has been named.
      const admin::frmUpgradeWait* w = p.IfLoaded<admin::frmUpgradeWait>();
      if (claim >= 0 && w && w->Visible() && w->cmdExit.Visible()) {
        seen.insert("holder named");
        ::close(claim);
        claim = -1;
      }
    });
    look.start();
    qtui::QuestionCloser closer;
    core::clsMain(p).M_Execute();
    frmMain& m = p.Form<frmMain>();
    for (int i = 0; i < 500 && (m.Timer1.Enabled() || m.Timer2.Enabled()); ++i) {
      driver.DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    look.stop();
    if (claim >= 0) ::close(claim);
    EXPECT_EQ(seen, (std::set<std::string>{"frmUpgradeWait", "frmVersionUpdate", "holder named"}));
    EXPECT_EQ(around, std::set<std::string>{});
    EXPECT_TRUE(m.Visible());
    program->Slot<frmMain>().Unload();
    app_test::Settle();
  }
}

}  // namespace
