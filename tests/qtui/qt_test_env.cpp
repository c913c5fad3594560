// The Qt driver's test environment.
#include "qt_test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "qtui/app.h"
#include "qtui/print/page_job.h"
#include "qtui/qt_driver.h"
#include "support/unanswered_boxes.h"
#include "ui/form.h"

namespace qtui_test {

namespace {

// Registers a global gtest environment that builds the one QApplication before the tests run and
// takes it down after them, keeping it in file-level pointers. The helpers lean on that
// application. AssetsDir writes its folder on the first call and then hands back the same path.
// Grab settles pending events before it draws a window, while WhenModal must be called before the
// modal window opens, since its timer fires inside that window's own event loop.
std::unique_ptr<QApplication> app;
std::unique_ptr<test::UnansweredBoxes> unanswered;
std::unique_ptr<QTemporaryDir> assets;
std::string assetsPath;

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // outlive SetUp.
    static int argc = 1;
    static char name[] = "qtui_tests";
    static char* argv[] = {name, nullptr};
    qtui::ScaleScreensByWholeFactors();
    app = std::make_unique<QApplication>(argc, argv);
    // Tests close their windows one after another; the last one closing must not ask the shared
    // application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    qtui::ApplyClassicLook();
    unanswered = std::make_unique<test::UnansweredBoxes>();
  }
  void TearDown() override {
    unanswered.reset();
    assets.reset();
    // The pages' reading threads read the application's palette and fonts.
    qtui::detail::EndPageReadings(10000);
    app.reset();
  }
};

// Runs during static initialisation, ahead of RUN_ALL_TESTS. gtest owns the environment and
// deletes it.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

const std::string& AssetsDir() {
  if (!assets) {
    assets = std::make_unique<QTemporaryDir>();
    const QDir dir(assets->path());
    // A small logo: a blue tile with a white cross.
    QImage logo(32, 32, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 170));
    QPainter p(&logo);
    p.fillRect(13, 4, 6, 24, Qt::white);
    p.fillRect(4, 13, 24, 6, Qt::white);
    // The painter must let go of the image before it is saved.
    p.end();
    logo.save(dir.filePath(QStringLiteral("logo.png")), "PNG");
    QFile html(dir.filePath(QStringLiteral("notes.html")));
    if (html.open(QIODevice::WriteOnly)) {
      html.write(
          "<html><body><h3>Pump 3</h3><p>Seals worn on the <b>drive side</b>.</p>"
          "<ul><li>Order seal kit</li><li>Book a fitter</li></ul></body></html>");
    }
    assetsPath = assets->path().toStdString();
  }
  return assetsPath;
}

std::string ScreenshotDir() {
  const char* env = std::getenv("PALVERON_SCREENSHOT_DIR");
  // A variable that is set but empty counts as unset.
  const std::string dir =
      env && *env ? env : std::string(PALVERON_BINARY_DIR) + "/qtui-screenshots";
  QDir().mkpath(QString::fromStdString(dir));
  return dir;
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents);
    // What the driver let go of goes now, as it would on return to the
    // application's event loop (the tests run outside it).
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void WhenModal(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
      // Stopped before acting, because act may run events itself and a further tick would act
      // twice. The timer is deleted later, as this code runs inside its own signal.
      poll->stop();
      poll->deleteLater();
      act(w);
    }
  });
  poll->start(10);
}

bool InView(const QScrollArea& body, const QWidget& box) {
  const QWidget* w = body.window();
  // Both rectangles are taken to window coordinates, so they compare however deep the box is
  // nested. A box cut off by even one pixel row is not in view.
  const QRect port(body.viewport()->mapTo(w, QPoint(0, 0)), body.viewport()->size());
  return port.contains(QRect(box.mapTo(w, QPoint(0, 0)), box.size()));
}

QImage Grab(ui::Form& form) {
  Settle();
  QWidget* w = qtui::WindowOf(form);
  return w ? w->grab().toImage() : QImage();
}

}  // namespace qtui_test
