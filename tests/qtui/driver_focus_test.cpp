// The Qt driver and the focus the program moves: in a window whose inside
// scrolls, the box given the focus comes into view, and a window opens at
// its top left while its focus shows there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace qtui_test {
namespace {

// A box that the program gives the focus after a message, when the user
// has answered it, comes into view in a window whose inside scrolls.
TEST(QtDriverFocus, ABoxFocusedAfterAMessageComesIntoView) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  qtui::QtDriver driver;
  driver.SetFitWindowsToScreen(true);
  ui::Form form(driver, "frmLarge");
  form.SetBorderStyle(ui::vbFixedDialog);
  const int t = driver.TwipsPerPixelX();
  const int wide = (area.width() + 200) * t, tall = (area.height() + 400) * t;
  form.Move(0, 0, wide, tall);
  const int inside = tall - driver.FormFrameSize(form).Height;
  ui::TextBox first(&form, "First"), details(&form, "Details");
  ui::CommandButton save(&form, "cmdSave");
  first.Move(120, 120, 2000, 315);
  details.Move(120, inside - 2400, 4000, 1200);
  details.SetMultiLine(true);
  save.SetCaption("Save");
  save.Move(2400, 120, 1200, 400);
  save.Click = [&] {
    driver.MsgBox("No DETAILS have been entered.", ui::vbCritical, "Missing Information");
    details.SetFocus();
  };
  form.Show();
  Settle();
  QWidget* w = qtui::WindowOf(form);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  auto* body = w->findChild<QScrollArea*>();
  ASSERT_TRUE(body);
  QWidget* box = qtui::WidgetOf(details);
  const auto shown = [&] { return InView(*body, *box); };
  ASSERT_FALSE(shown());
  WhenModal([](QWidget* message) { QTest::keyClick(message, Qt::Key_Return); });
  QTest::mouseClick(qtui::WidgetOf(save), Qt::LeftButton);
  Settle();
  EXPECT_EQ(form.ActiveControl(), &details);
  EXPECT_TRUE(shown());
  // The box had the focus already and the user scrolled away from it.
  body->verticalScrollBar()->setValue(0);
  ASSERT_FALSE(shown());
  WhenModal([](QWidget* message) { QTest::keyClick(message, Qt::Key_Return); });
  save.Fire(save.Click);
  Settle();
  EXPECT_TRUE(shown());
  ui::Unload(form);
  Settle();
}

// A window whose inside scrolls opens at its top left, where it says what
// it shows, while the box with the focus shows there from its top left
// corner, if not whole (a list at its right edge, a tall box under its
// heading); a box beyond that view brings the inside as little as shows it.
TEST(QtDriverFocus, AScrolledWindowOpensAtItsTopLeftWhileItsFocusShowsThere) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    int left, top, width, height;  // the focused box, in pixels of the window
    bool across, down;             // the inside scrolls that way
  } cases[] = {
      {"a list cut off at the right", area.width() - 200, 60, 400, 120, false, false},
      {"a tall box cut off at the foot", 10, 80, 200, area.height() + 100, false, false},
      {"a box beyond the right", area.width() + 40, 60, 120, 30, true, false},
      {"a box below the foot", 10, area.height() + 40, 120, 30, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qtui::QtDriver driver;
    driver.SetFitWindowsToScreen(true);
    ui::Form form(driver, "frmLarge");
    form.SetBorderStyle(ui::vbFixedDialog);
    const int t = driver.TwipsPerPixelX();
    form.Move(0, 0, (area.width() + 300) * t, (area.height() + 300) * t);
    ui::Label heading(&form, "Heading");
    heading.SetCaption("Work Order #");
    heading.Move(120, 120, 1500, 255);
    ui::TextBox box(&form, "Box");
    box.SetMultiLine(true);
    box.Move(c.left * t, c.top * t, c.width * t, c.height * t);
    form.Show();
    Settle();
    EXPECT_EQ(form.ActiveControl(), &box);
    QWidget* w = qtui::WindowOf(form);
    auto* body = w->findChild<QScrollArea*>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->horizontalScrollBar()->value() > 0, c.across);
    EXPECT_EQ(body->verticalScrollBar()->value() > 0, c.down);
    QWidget* shown = qtui::WidgetOf(box);
    const QRect port(body->viewport()->mapTo(w, QPoint(0, 0)), body->viewport()->size());
    const QRect at(shown->mapTo(w, QPoint(0, 0)), shown->size());
    EXPECT_TRUE(port.contains(at.topLeft()));
    // Brought in as little as shows it.
    if (c.across) {
      EXPECT_EQ(at.right(), port.right());
    }
    if (c.down) {
      EXPECT_EQ(at.bottom(), port.bottom());
    }
    ui::Unload(form);
    Settle();
  }
}

}  // namespace
}  // namespace qtui_test
