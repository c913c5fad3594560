// The user's actions through Qt events reach the controls with the same
// events, in the same order, as the headless driver's helpers give for the
// same actions.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>

#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "sample_form.h"
#include "ui/headless_driver.h"
#include "ui/testing.h"

namespace qtui_test {
namespace {

void QtClick(ui::Control& c, QPoint at = {}) {
  QWidget* w = qtui::WidgetOf(c);
  ASSERT_NE(w, nullptr) << c.Name();
  QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
  Settle();
}

void QtPickCombo(ui::ComboBox& combo, int index) {
  auto* box = qobject_cast<QComboBox*>(qtui::WidgetOf(combo));
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton);
  Settle();
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(list->isVisible()) << "the list did not open";
  // The open list ignores a release that may still belong to the opening
  // click; a user's pick comes later, after pointing at the entry.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QPoint entry = list->visualRect(list->model()->index(index, 0)).center();
  QTest::mouseMove(list->viewport(), entry);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
  Settle();
}

void QtClickCell(ui::FlexGrid& grid, long row, long col) {
  auto* view = qobject_cast<QTableView*>(qtui::WidgetOf(grid));
  ASSERT_NE(view, nullptr);
  const QModelIndex index = view->model()->index(static_cast<int>(row - grid.FixedRows()),
                                                 static_cast<int>(col - grid.FixedCols()));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  Settle();
}

TEST(QtUserEvents, MatchTheHeadlessHelpers) {
  // The same session of a user, acted once by the test helpers and once
  // with Qt events on the screen.
  ui::HeadlessDriver headless;
  SampleForm expected(headless, AssetsDir());
  expected.Show();
  {
    namespace t = ui::testing;
    t::Click(expected.cmdOK);
    t::Click(expected.txtName);
    t::Type(expected.txtName, "Ab");
    t::Pick(expected.cboPriority, 0);
    t::Click(expected.chkUrgent);
    t::Click(expected.optClosed);
    t::ClickCell(expected.grdOrders, 3, 2);
    t::Pick(expected.lstTasks, 3);
    t::PressKey(expected.txtName, ui::vbKeyReturn);
  }

  qtui::QtDriver driver;
  SampleForm actual(driver, AssetsDir());
  actual.Show();
  Settle();
  QtClick(actual.cmdOK);
  QWidget* name = qtui::WidgetOf(actual.txtName);
  QtClick(actual.txtName, QPoint(name->width() - 4, name->height() / 2));
  QTest::keyClicks(name, QStringLiteral("Ab"));
  QtPickCombo(actual.cboPriority, 0);
  QtClick(actual.chkUrgent, QPoint(6, 8));
  QtClick(actual.optClosed, QPoint(6, 8));
  QtClickCell(actual.grdOrders, 3, 2);
  auto* tasks = qobject_cast<QAbstractItemView*>(qtui::WidgetOf(actual.lstTasks));
  ASSERT_NE(tasks, nullptr);
  QTest::mouseClick(tasks->viewport(), Qt::LeftButton, {},
                    tasks->visualRect(tasks->model()->index(3, 0)).center());
  QTest::keyClick(name, Qt::Key_Return);
  Settle();

  EXPECT_EQ(actual.log, expected.log);
  EXPECT_EQ(actual.txtName.Text(), "Ab");
  EXPECT_EQ(actual.cboPriority.ListIndex(), 0);
  EXPECT_EQ(actual.chkUrgent.Value(), ui::vbChecked);
  EXPECT_TRUE(actual.optClosed.Value());
  EXPECT_FALSE(actual.optOpen.Value());
  EXPECT_EQ(actual.grdOrders.Row(), 3);
  EXPECT_EQ(actual.grdOrders.Col(), 2);
  EXPECT_EQ(actual.lstTasks.ListIndex(), 3);
  ui::Unload(actual);
  Settle();
}

}  // namespace
}  // namespace qtui_test
