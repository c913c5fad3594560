// The print preview under the Qt driver: it covers the screen's free area
// by itself (no window manager needs to honour the maximised state), its
// close button lies inside it, and Escape closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/frmPrint.h"
#include "core/option_store.h"
#include "core/print_page.h"
#include "core/settings.h"
#include "program/install_all.h"
#include "app/qt_app.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"
#include "support/lookup_site.h"

namespace {

TEST(PrintPreviewQt, FillsTheScreenShowsItsCloseButtonAndClosesOnEscape) {
  test::DemoProgramFixture f;
  qtui::QtDriver driver;
  auto program = app_test::QtProgramOn(f, driver);
  core::Program& p = *program;
  core::LoadSettings(p);
  p.Get<core::OptionStore>().SetChecked(core::kBoxNoPrintPreview, false);
  test::WriteFile(core::PageFilePath(p), "<html><body><p>Work order 000120</p></body></html>");

  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QRect frame, window, close;
  bool closeShown = false, closedByEscape = false;
  auto* poll = new QTimer;
  int waited = 0;
  QObject::connect(poll, &QTimer::timeout, poll, [&] {
    frmPrint* preview = p.IfLoaded<frmPrint>();
    QWidget* w = preview ? qtui::WindowOf(*preview) : nullptr;
    if (++waited > 500) {  // five seconds: Escape did nothing
      poll->stop();
      if (preview) ui::Unload(*preview);
      return;
    }
    if (!w || !w->isVisible() || !QApplication::activeModalWidget()) return;
    poll->stop();
    app_test::Settle();
    frame = w->frameGeometry();
    window = w->geometry();
    QWidget* button = qtui::WidgetOf(preview->Picture2);
    ASSERT_NE(button, nullptr);
    closeShown = button->isVisible();
    close = QRect(button->mapTo(w, QPoint(0, 0)), button->size());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, Qt::Key_Escape);
    closedByEscape = p.IfLoaded<frmPrint>() == nullptr;
    if (!closedByEscape) poll->start(10);
  });
  poll->start(10);
  core::ShowPrintPage(p, "");
  delete poll;

  // The window with its frame covers the free area.
  EXPECT_EQ(frame, area);
  EXPECT_TRUE(closeShown);
  EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(close))
      << close.x() << "," << close.y() << " " << close.width() << "x" << close.height();
  EXPECT_TRUE(closedByEscape);
  EXPECT_EQ(p.IfLoaded<frmPrint>(), nullptr);
  program.reset();
  app_test::Settle();
}

}  // namespace
