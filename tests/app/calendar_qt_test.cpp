// The calendar under the Qt driver: drag events sent to the widgets as the
// window system sends them, clicks on a bar, and the mouse wheel. A drop
// belongs to the control under the pointer; a press on a bar is a click
// until the mouse moves; the wheel over the grid scrolls it.
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

#include "app/qt_app.h"
#include "calendar/calendar.h"
#include "calendar/frmCalSched.h"
#include "core/frmRepDisplay.h"
#include "core/settings.h"
#include "program/install_all.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"
#include "support/lookup_site.h"
#include "support/rows.h"

namespace {

using app_test::Settle;

// The demo site's files with a program of their own under the Qt driver;
// Wednesday 11 March 2026, five week rows, the work-order view.
struct QtCalendar {
  QtCalendar() {
    vb::SetClock([] { return vb::Date{vb::DateSerial(2026, 3, 11).serial + 0.4}; });
    test::Exec(f.site.qtasks(), "Delete from OpenWO");
    for (const char* wo : {"000120", "000123"}) {
      Add(f.site, test::OpenWO{.WONum = wo, .DueOn = "03/09/2026", .TaskDesc = "GREASE",
                               .Priority = "NORMAL", .ReqApproval = "0"});
    }
    program = app_test::QtProgramOn(f, driver);
    core::Program& p = *program;
    core::LoadSettings(p);
    p.UserInfo.AccessLevel = "2";
    p.Get<core::Settings>().VSStartView = "1";
    p.Get<calendar::Geometry>().CalWeeks = 5;
    w = &p.Form<frmCalSched>();
    w->Show();
    app_test::Settle();
  }
  ~QtCalendar() {
    if (w && !w->IsUnloaded()) ui::Unload(*w);
    app_test::Settle();
    program.reset();
    app_test::Settle();
    vb::ResetClock();
  }
  // Drops the bar on the widget of `target` at a point (pixels) of it.
  void Drop(ui::Control& bar, ui::Control& target, QPoint at) {
    bar.Drag(ui::vbBeginDrag);
    QWidget* widget = qtui::WidgetOf(target);
    ASSERT_NE(widget, nullptr);
    QMimeData data;
    data.setData(QStringLiteral("application/x-palveron-control"), {});
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &drop);
    bar.Drag(ui::vbCancelDrag);
    app_test::Settle();
  }
  std::string DueOn(const char* wo) {
    return test::Rows(f.site.qtasks(), "Select DueOn from OpenWO where WONum = ?", {wo}).at(0);
  }

  test::DemoProgramFixture f;
  qtui::QtDriver driver;
  std::unique_ptr<core::Program> program;
  frmCalSched* w = nullptr;
};

TEST(CalendarQt, ADropOnACellMovesTheBarOnABarOrDateStripNothing) {
  QtCalendar c;
  frmCalSched& w = *c.w;
  ASSERT_EQ(w.BarCount(), 2);
  const int tpp = c.driver.TwipsPerPixelY();
  ui::PictureBox& monday = w.picMain[9];
  // Over the second bar and over the date strip of Monday's cell: the
  // child controls there take no drop, so nothing happens.
  c.Drop(w.lblWODesc[1], monday, QPoint(30, (w.picWOBg[2].Top() + 60) / tpp));
  c.Drop(w.lblWODesc[1], monday, QPoint(30, 80 / tpp));
  EXPECT_EQ(w.picWOBg[1].Tag(), "9|1");
  EXPECT_EQ(c.DueOn("000120"), "03/09/2026");
  // An empty place of Thursday's cell takes it.
  c.Drop(w.lblWODesc[1], w.picMain[12], QPoint(30, 1500 / tpp));
  EXPECT_EQ(w.picWOBg[1].Tag(), "12|1");
  EXPECT_EQ(c.DueOn("000120"), "03/12/2026");
}

TEST(CalendarQt, AClickAndADoubleClickOnABarStayClicks) {
  QtCalendar c;
  frmCalSched& w = *c.w;
  ASSERT_EQ(w.BarCount(), 2);
  int clicks = 0;
  w.lblWODesc.Click = [&](int) { ++clicks; };
  QWidget* bar = qtui::WidgetOf(w.lblWODesc[2]);
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 5));
  app_test::Settle();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w.DragBarIndex, 2);
  EXPECT_EQ(c.driver.DragSource(), nullptr);
  QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(5, 5));
  app_test::Settle();
  EXPECT_TRUE(w.picWODetails.Visible());
  EXPECT_EQ(w.lblWONum.Caption(), "000123");
  EXPECT_EQ(c.driver.DragSource(), nullptr);
  EXPECT_EQ(c.DueOn("000123"), "03/09/2026");
}

TEST(CalendarQt, TheWheelOverTheGridMovesTheScrollBarByRowsOfBars) {
  QtCalendar c;
  frmCalSched& w = *c.w;
  ASSERT_EQ(w.BarCount(), 2);
  const calendar::Geometry& g = c.program->Get<calendar::Geometry>();
  int changes = 0;
  const auto change = w.VScroll1.Change.handler();
  w.VScroll1.Change = [&] {
    ++changes;
    change();
  };
  // One notch down over a bar, as the window system sends it to the
  // window; then one up over the date strip of a cell.
  auto wheel = [&](ui::Control& over, int notches) {
    QWidget* target = qtui::WidgetOf(over);
    ASSERT_NE(target, nullptr);
    QWidget* window = target->window();
    const QPointF at = target->mapTo(window, QPoint(4, 4));
    QWheelEvent e(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    // Through notify, as QTest sends its events: sendEvent would make it
    // the program's own, which Qt passes on to no parent.
    qApp->notify(window->windowHandle(), &e);
    Settle();
  };
  wheel(w.lblWODesc[1], 1);
  const int step = QApplication::wheelScrollLines() * w.VScroll1.SmallChange();
  // A row of bars per line of the wheel.
  EXPECT_NEAR(w.VScroll1.SmallChange() * g.CalScrollFactor, g.CalBarPitch, 1);
  EXPECT_EQ(w.VScroll1.Value(), step);
  EXPECT_EQ(w.picScroller[0].Top(), static_cast<int>(-step * g.CalScrollFactor));
  EXPECT_EQ(qobject_cast<QScrollBar*>(qtui::WidgetOf(w.VScroll1))->value(), step);
  wheel(w.lblDate[9], -1);
  EXPECT_EQ(w.VScroll1.Value(), 0);
  EXPECT_EQ(w.picScroller[0].Top(), 0);
  EXPECT_EQ(changes, 2);
}

// The report's question, asked by a click on Report, is answered No by Esc
// and by the window's close box (Alt+F4): no report is made.
TEST(CalendarQt, EscAndTheCloseBoxAnswerTheReportsQuestionNo) {
  QtCalendar c;
  frmCalSched& w = *c.w;
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Esc" : "close box");
    QString asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      poll.stop();
      asked = box->windowTitle();
      if (escape) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        box->close();
      }
      Settle();
      // A box left waiting for a button is answered here, so the test ends.
      if (box && box->isVisible()) {
        ADD_FAILURE() << "the question is still open";
        box->button(QMessageBox::No)->click();
      }
    });
    poll.start(10);
    QTest::mouseClick(qtui::WidgetOf(w.cmdReport), Qt::LeftButton);
    Settle();
    EXPECT_EQ(asked, QStringLiteral("Generate Maintenance Schedule?"));
    EXPECT_FALSE(c.program->IfLoaded<frmRepDisplay>());
  }
}

}  // namespace
