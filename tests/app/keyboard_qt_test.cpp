// The program's windows under the Qt driver, used from the keyboard with key
// events sent to their widgets: a box that selects its text on focus keeps
// what is typed with Shift, and the administration window's pages are
// reached with Tab and Space or an access key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "admin/frmAdmin.h"
#include "app/qt_app.h"
#include "core/settings.h"
#include "history/frmEditTaskDesc.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"

namespace {

using app_test::Settle;

struct QtSite {
  QtSite() {
    program = app_test::QtProgramOn(f, driver);
    core::LoadSettings(*program);
  }
  ~QtSite() {
    Settle();
    program.reset();
    Settle();
  }
  test::DemoProgramFixture f;
  qtui::QtDriver driver;
  std::unique_ptr<core::Program> program;
};

// Types `text` as a keyboard does, a capital with Shift held down, into the
// widget that has the focus.
void TypeWithShift(const std::string& text) {
  for (char ch : text) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    const bool capital = ch >= 'A' && ch <= 'Z';
    QTest::keyClick(w, ch, capital ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

TEST(KeyboardQt, TheTaskDescriptionKeepsWhatIsTypedWithShift) {
  QtSite site;
  frmEditTaskDesc& w = site.program->Form<frmEditTaskDesc>();
  w.Text1.SetText("GREASE THE BEARINGS");
  w.Show();
  Settle();
  w.Text1.SetFocus();
  Settle();
  EXPECT_EQ(w.Text1.SelLength(), 19);  // the whole text, to be typed over
  TypeWithShift("Pump Motor");
  Settle();
  EXPECT_EQ(w.Text1.Text(), "PUMP MOTOR");
  TypeWithShift("xyz");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
  TypeWithShift("q");
  Settle();
  EXPECT_EQ(w.Text1.Text(), "PUMP MOTORXYZQ");
  ui::Unload(w);
}

TEST(KeyboardQt, EachAdministrationPageIsReachedFromTheKeyboard) {
  QtSite site;
  frmAdmin& a = site.program->Form<frmAdmin>();
  a.Show();
  Settle();
  auto page = [&] {
    const bool shown[] = {a.Picture3.Visible(), a.Picture6.Visible(), a.Picture8.Visible()};
    const bool marked[] = {a.Shape2.Visible(), a.Shape3.Visible(), a.Shape4.Visible()};
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown[i], marked[i]) << "page " << i + 1;
      if (shown[i]) n = n * 10 + i + 1;
    }
    return n;
  };
  ASSERT_EQ(page(), 1);
  QWidget* window = qtui::WidgetOf(a.Frame2)->window();
  // Access keys, as the keyboard sends them: to the focused widget of the
  // active window. A button pressed by its key clicks a moment later.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto accessKey = [](Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QTest::qWait(200);
    Settle();
  };
  accessKey(Qt::Key_G);
  EXPECT_EQ(page(), 2);
  accessKey(Qt::Key_W);
  EXPECT_EQ(page(), 3);
  accessKey(Qt::Key_R);
  EXPECT_EQ(page(), 1);
  // Tab from the backup folder's field to the third selector, then Space.
  a.Text2.SetFocus();
  Settle();
  for (int i = 0; i < 10 && a.ActiveControl() != &a.Picture7; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
  }
  ASSERT_EQ(a.ActiveControl(), &a.Picture7);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  Settle();
  EXPECT_EQ(page(), 3);
  EXPECT_TRUE(a.Picture7.GetFont().Bold);
  EXPECT_FALSE(a.Picture4.GetFont().Bold);
  a.Hide();
}

}  // namespace
