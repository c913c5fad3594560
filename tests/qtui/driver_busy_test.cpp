// Long work on the windows' thread under the Qt driver: the windows have
// their events, the program's timers wait, the progress window shows with
// its text and its Cancel stops the work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "qt_test_env.h"
#include "qtui/qt_driver.h"
#include "sample_form.h"
#include "ui/busy.h"
#include "vb/error.h"

namespace qtui_test {
namespace {

QProgressDialog* ShownProgressWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QProgressDialog*>(w);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

TEST(QtDriverBusyWork, TheWindowsAnswerTimersWaitAndCancelStopsTheWork) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  int ticks = 0;
  form.tmrClock.Tick = [&] { ++ticks; };
  form.tmrClock.SetInterval(1);
  form.tmrClock.SetEnabled(true);
  form.Show();
  QElapsedTimer clock;
  clock.start();
  while (ticks == 0 && clock.elapsed() < 10000) QTest::qWait(5);
  ASSERT_GT(ticks, 0);

  ticks = 0;
  bool posted = false;
  QTimer::singleShot(0, [&] { posted = true; });
  long steps = 0;
  bool postedBeforeWindow = false;
  QString shownText;
  bool modal = false;
  bool cancelled = false;
  clock.restart();
  try {
    ui::BusyWork busy(driver, "Cost Report",
                      [&] { return "Generating report... " + std::to_string(steps) + " lines"; });
    for (;; ++steps) {
      busy.Step();
      if (QProgressDialog* window = ShownProgressWindow()) {
        postedBeforeWindow = posted;
        shownText = window->labelText();
        modal = window->windowModality() == Qt::ApplicationModal;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Cost Report"));
        auto* cancel = window->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
      }
      ASSERT_LT(clock.elapsed(), 30000) << "no progress window";
    }
    EXPECT_EQ(ticks, 0) << "a timer ticked during the work";
    for (;;) busy.Step();
  } catch (const vb::Cancelled&) {
    cancelled = true;
  }
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(postedBeforeWindow);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(shownText.startsWith("Generating report... ")) << shownText.toStdString();
  EXPECT_TRUE(shownText.endsWith(" lines"));
  // The timer that came due ticks again once the work has ended.
  clock.restart();
  while (ticks == 0 && clock.elapsed() < 10000) QTest::qWait(5);
  EXPECT_GT(ticks, 0);
  Settle();
  EXPECT_EQ(ShownProgressWindow(), nullptr);
  form.tmrClock.SetEnabled(false);
  ui::Unload(form);
  Settle();
}

}  // namespace
}  // namespace qtui_test
