/*
 * Builds one QApplication before the first test and tears it down after the last, through a
 * GoogleTest environment registered during static initialization. Unless another platform is
 * named, setup first writes a screen description to a temporary file and points Qt at it. Tests
 * then build programs against that application and drain its events between steps.
 */
#include "app/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>
#include <memory>

#include "program/install_all.h"
#include "qtui/app.h"
#include "support/lookup_site.h"
#include "support/unanswered_boxes.h"

namespace app_test {
namespace {

std::unique_ptr<QApplication> application;
std::unique_ptr<test::UnansweredBoxes> unanswered;

// The offscreen screen is the smallest the program is made for, 800 by 600
// pixels, so that windows opened as a person sees them are fitted to it.
std::unique_ptr<QTemporaryFile> screenConfig;

void UseSmallOffscreenScreen() {
  screenConfig = std::make_unique<QTemporaryFile>();
  if (!screenConfig->open()) return;
  screenConfig->write(
      R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 800, "height": 600,)"
      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  // Flushed because Qt opens the file by name, through its own handle, and would miss text still
  // buffered here.
  screenConfig->flush();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenConfig->fileName()).toUtf8());
}

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Qt reads the variable while QApplication is constructed, so it is set first; a value such as
    // "xcb" is left alone.
    if (platform.isEmpty() || platform == "offscreen") UseSmallOffscreenScreen();
    // QApplication keeps references to argc and argv, so they must outlive this function.
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    qtui::ScaleScreensByWholeFactors();
    application = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    unanswered = std::make_unique<test::UnansweredBoxes>();
  }
  void TearDown() override {
    unanswered.reset();
    application.reset();
    screenConfig.reset();
  }
};
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

std::unique_ptr<core::Program> QtProgramOn(test::DemoProgramFixture& site, qtui::QtDriver& driver,
                                           std::shared_ptr<const host::HostProfile> profile) {
  // The program gets a bare pointer to the driver, so the driver must outlive the returned
  // program.
  core::Program::Config config;
  config.driver = &driver;
  config.profile = profile ? profile : site.site.sharedProfile();
  config.appFolder = site.site.appFolder();
  auto program = std::make_unique<core::Program>(std::move(config));
  core::Program& p = *program;
  core::TakeProfile(p, p.Profile());
  p.DataFolder = site.site.dataFolder().string();
  p.BackupFolder = (site.site.root() / "backup").string();
  test::KnowSite(p, site.site, true);
  InstallAll(p);
  return program;
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents);
    // processEvents can leave deferred deletions pending, so they are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace app_test
