// The sample form under the Qt driver on the offscreen platform: it is
// drawn (a screenshot is written for people to look at), and its pixels
// show what the controls hold.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTableView>
#include <QWidget>

#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "sample_form.h"

namespace qtui_test {
namespace {

// Where a widget lies in its window's picture.
QRect InWindow(QWidget* w) {
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

bool Near(QColor a, QColor b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

int CountNear(const QImage& img, const QRect& area, QColor colour, int tolerance = 40) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (img.rect().contains(x, y) && Near(img.pixelColor(x, y), colour, tolerance)) ++n;
    }
  }
  return n;
}

class QtSampleForm : public ::testing::Test {
 protected:
  qtui::QtDriver driver;
  SampleForm form{driver, AssetsDir()};
  void TearDown() override {
    if (!form.IsUnloaded()) ui::Unload(form);
    Settle();
  }
};

TEST_F(QtSampleForm, WritesAScreenshotOfTheWholeWindow) {
  form.Show();
  const std::string path = ScreenshotDir() + "/sample_form.png";
  ASSERT_TRUE(qtui::SaveScreenshot(form, path)) << path;
  const QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  // The client area, the menu bar and the drawn frame and title bar.
  EXPECT_GE(shot.width(), 760);
  EXPECT_GE(shot.height(), 520 + 18);
  // The title bar's close box, in the face colour, only on a window with
  // a control box.
  for (bool controlBox : {true, false}) {
    form.SetControlBox(controlBox);
    ASSERT_TRUE(qtui::SaveScreenshot(form, path));
    const QImage again(QString::fromStdString(path));
    const QColor box = again.pixelColor(again.width() - 8, 6);
    EXPECT_EQ(box == QColor(0xD4, 0xD0, 0xC8), controlBox) << box.name().toStdString();
  }
}

TEST_F(QtSampleForm, PixelsShowTheControlsContent) {
  form.Show();
  const QImage img = Grab(form);
  ASSERT_FALSE(img.isNull());

  // The grid's emergency cell (row 1, the priority column) has its colour.
  auto* grid = qobject_cast<QTableView*>(qtui::WidgetOf(form.grdOrders));
  ASSERT_NE(grid, nullptr);
  const QRect cell = grid->visualRect(grid->model()->index(0, 2));
  ASSERT_TRUE(cell.isValid());
  const QPoint inCell = grid->viewport()->mapTo(grid->window(), cell.topLeft() + QPoint(3, 3));
  EXPECT_TRUE(Near(img.pixelColor(inCell), QColor(220, 40, 40)))
      << img.pixelColor(inCell).name().toStdString();
  // Its header row is drawn, with text, in the fixed colour.
  EXPECT_GT(CountNear(img, InWindow(grid).adjusted(0, 0, 0, -150), Qt::black, 60), 20);

  // The status label's text is drawn: dark pixels on the face colour.
  const QRect label = InWindow(qtui::WidgetOf(form.lblStatus));
  EXPECT_GT(CountNear(img, label.adjusted(2, 2, -2, -2), Qt::black, 80), 40);

  // The picture box's drawing: the filled bar and the turned caption.
  QWidget* pic = qtui::WidgetOf(form.picGauge);
  const QPoint bar = pic->mapTo(pic->window(), QPoint(2 + 50, 2 + 90));
  EXPECT_TRUE(Near(img.pixelColor(bar), QColor(0, 90, 160)))
      << img.pixelColor(bar).name().toStdString();
  const QRect turned = InWindow(pic).adjusted(2 + 110, 2 + 20, 0, -12);
  EXPECT_GT(CountNear(img, turned, QColor(0, 90, 160), 60), 15);

  // The shape is a green lamp.
  const QRect lamp = InWindow(qtui::WidgetOf(form.shpLamp));
  EXPECT_TRUE(Near(img.pixelColor(lamp.center()), QColor(0, 170, 0)));
}

TEST_F(QtSampleForm, ProgramChangesShowAfterTheEventLoop) {
  form.Show();
  auto* grid = qobject_cast<QTableView*>(qtui::WidgetOf(form.grdOrders));
  ASSERT_NE(grid, nullptr);
  const QRect cell = grid->visualRect(grid->model()->index(1, 2));
  const QPoint inCell = grid->viewport()->mapTo(grid->window(), cell.topLeft() + QPoint(3, 3));
  EXPECT_FALSE(Near(Grab(form).pixelColor(inCell), QColor(220, 40, 40)));
  form.grdOrders.SetRow(2);
  form.grdOrders.SetCol(3);
  form.grdOrders.SetCellBackColor(kEmergencyBack);
  EXPECT_TRUE(Near(Grab(form).pixelColor(inCell), QColor(220, 40, 40)));
}

TEST_F(QtSampleForm, ACellsTextRedrawsTheGridAndOnlyNewRowsRebuildIt) {
  form.Show();
  Settle();
  auto* grid = qobject_cast<QTableView*>(qtui::WidgetOf(form.grdOrders));
  ASSERT_NE(grid, nullptr);
  // "Pump 3" of rows 1 and 2 is one block of the merged item column.
  EXPECT_EQ(grid->rowSpan(0, 1), 2);
  QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
  form.grdOrders.SetTextMatrix(2, 2, "Pump 4");
  Settle();
  EXPECT_EQ(grid->rowSpan(0, 1), 1);
  EXPECT_EQ(resets.count(), 0);
  form.grdOrders.AddItem("\t004719\tPump 5");
  Settle();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(grid->model()->rowCount(), 9);
}

}  // namespace
}  // namespace qtui_test
