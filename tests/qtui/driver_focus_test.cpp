// The Qt driver and the focus the program moves: in a window whose inside
// scrolls, the box given the focus comes into view.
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

}  // namespace
}  // namespace qtui_test
