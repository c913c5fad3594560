// Long work on the windows' thread under the Qt driver: the windows have
// their events, the program's timers wait (but those that tick through long
// work), the progress window shows with its text and its Cancel stops the
// work, by a click or by a key pressed while the window is shown, never by
// a key held since before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "sample_form.h"
#include "small_form.h"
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
  // A timer that only moves or hides its window keeps its time.
  ui::Timer tmrBalloon{&form, "tmrBalloon"};
  int balloonTicks = 0;
  tmrBalloon.SetTicksThroughLongWork(true);
  tmrBalloon.Tick = [&] { ++balloonTicks; };
  tmrBalloon.SetInterval(1);
  tmrBalloon.SetEnabled(true);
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
    EXPECT_GT(balloonTicks, 0) << "a timer that ticks through long work waited";
    tmrBalloon.SetEnabled(false);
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

// A driver whose progress window shows at the work's first events.
class ShowsAtOnce : public qtui::QtDriver {
 public:
  BusyPace PaceOfBusyWork() const override { return {0, 0}; }
};

// A key event as the platform delivers it to a window.
struct Key {
  Qt::Key key;
  bool press;
  bool repeat = false;
};

void Send(QWindow* window, const Key& k) {
  const QString text = k.key == Qt::Key_Return   ? QStringLiteral("\r")
                       : k.key == Qt::Key_Space  ? QStringLiteral(" ")
                       : k.key == Qt::Key_Escape ? QString(QChar(27))
                                                 : QString();
  QTest::simulateEvent(window, k.press, k.key, Qt::NoModifier, text, k.repeat);
}

TEST(QtDriverBusyWork, TheCancelTakesAKeyPressedWhileItShowsNeverOneHeldFromBefore) {
  struct Case {
    const char* what;
    std::vector<Key> before;  // on the form, before the work starts
    std::vector<Key> shown;   // on the progress window
    bool cancels;
  };
  const std::vector<Case> cases = {
      {"Enter held on the form, its repeats and its release",
       {{Qt::Key_Return, true}},
       {{Qt::Key_Return, true, true},
        {Qt::Key_Return, false, true},
        {Qt::Key_Return, true, true},
        {Qt::Key_Return, false}},
       false},
      {"Space held on the form, pressed on without repeats",
       {{Qt::Key_Space, true}},
       {{Qt::Key_Space, true}, {Qt::Key_Space, true}, {Qt::Key_Space, false}},
       false},
      {"Esc held on the form",
       {{Qt::Key_Escape, true}},
       {{Qt::Key_Escape, true, true}, {Qt::Key_Escape, false}},
       false},
      {"a repeat alone", {}, {{Qt::Key_Return, true, true}}, false},
      {"Enter held, let go, then pressed again",
       {{Qt::Key_Return, true}},
       {{Qt::Key_Return, true, true}, {Qt::Key_Return, false}, {Qt::Key_Return, true}},
       true},
      {"Space tapped before, Esc while shown",
       {{Qt::Key_Space, true}, {Qt::Key_Space, false}},
       {{Qt::Key_Escape, true}, {Qt::Key_Escape, false}},
       true},
      {"Enter while shown", {}, {{Qt::Key_Return, true}, {Qt::Key_Return, false}}, true},
      {"Space while shown", {}, {{Qt::Key_Space, true}, {Qt::Key_Space, false}}, true},
  };
  ShowsAtOnce driver;
  // The keys before the work go to a text box, where none of them acts.
  SmallForm form(driver);
  form.Show();
  Settle();
  QWidget* formWindow = qtui::WindowOf(form);
  ASSERT_NE(formWindow, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    formWindow->activateWindow();
    form.txtLine[0].SetFocus();
    Settle();
    for (const Key& k : c.before) Send(formWindow->windowHandle(), k);
    bool cancelled = false;
    try {
      ui::BusyWork busy(driver, "Report", [] { return std::string("Working..."); });
      busy.Step();
      QProgressDialog* window = ShownProgressWindow();
      ASSERT_NE(window, nullptr);
      ASSERT_NE(window->windowHandle(), nullptr);
      for (const Key& k : c.shown) Send(window->windowHandle(), k);
      for (int i = 0; i < 3; ++i) busy.Step();
    } catch (const vb::Cancelled&) {
      cancelled = true;
    }
    EXPECT_EQ(cancelled, c.cancels);
    // Whatever the case left down is let go before the next.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
      Send(formWindow->windowHandle(), {key, false});
    Settle();
  }
  ui::Unload(form);
  Settle();
}

// The window the progress window stands over may be unloaded while the
// work runs (a balloon that leaves on its time): the progress window goes
// with it and is made again over another, and the work goes on.
TEST(QtDriverBusyWork, AProgressWindowWhoseOwnerIsUnloadedIsMadeAgain) {
  ShowsAtOnce driver;
  SmallForm main(driver, "frmMain");
  main.Show();
  Settle();
  SmallForm balloon(driver, "frmBalloon");
  balloon.Show();
  Settle();
  ui::BusyWork busy(driver, "Report", [] { return std::string("Working..."); });
  busy.Step();
  QProgressDialog* first = ShownProgressWindow();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->parentWidget(), qtui::WindowOf(balloon));
  ui::Unload(balloon);
  for (int i = 0; i < 3; ++i) busy.Step();
  QProgressDialog* again = ShownProgressWindow();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->labelText(), "Working...");
  EXPECT_EQ(again->parentWidget(), qtui::WindowOf(main));
  EXPECT_FALSE(busy.Cancelled());
  ui::Unload(main);
  Settle();
}

}  // namespace
}  // namespace qtui_test
