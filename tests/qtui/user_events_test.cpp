// The user's actions through Qt events reach the controls with the same
// events, in the same order, as the headless driver's helpers give for the
// same actions.
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "sample_form.h"
#include "ui/design.h"
#include "ui/headless_driver.h"
#include "ui/lists.h"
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

// A pane as the program's windows scroll one: a box holding its content
// and a vertical scroll bar that moves the content.
class PaneForm : public ui::Form {
 public:
  explicit PaneForm(ui::Driver& driver) : Form(driver, "frmPane") {
    Move(0, 0, 6000, 4500);
    d(picPane).At(120, 120, 4500, 3000);
    d(VScroll1).In(picPane).At(4200, 0, 255, 3000);
    d(picContent).In(picPane).At(0, 0, 2000, 9000);
    d(lblLine).In(picContent).At(100, 100, 1800, 300);
    d(lblOff).In(picContent).At(100, 600, 1800, 300);
    d(lstItems).In(picPane).At(2200, 100, 1800, 1200);
    VScroll1.SetMax(6000);
    VScroll1.SetSmallChange(150);
    VScroll1.SetLargeChange(1500);
    lblOff.SetEnabled(false);
    for (int i = 0; i < 40; ++i) lstItems.AddItem("Item " + std::to_string(i));
    VScroll1.Change = [this] {
      log.push_back("Change " + std::to_string(VScroll1.Value()));
      picContent.SetTop(-VScroll1.Value());
    };
    VScroll1.Scroll = [this] { log.push_back("Scroll"); };
  }
  ui::PictureBox picPane{this, "picPane"};
  ui::VScrollBar VScroll1{this, "VScroll1"};
  ui::PictureBox picContent{this, "picContent"};
  ui::Label lblLine{this, "lblLine"};
  ui::Label lblOff{this, "lblOff"};
  ui::ListBox lstItems{this, "lstItems"};
  std::vector<std::string> log;
};

// Notches of the wheel (down when positive) over a point of a control, as
// the window system sends them: to the window, which gives them to the
// widget under the pointer.
void Wheel(ui::Control& c, int notches, QPoint at = QPoint(4, 4)) {
  QWidget* w = qtui::WidgetOf(c);
  ASSERT_NE(w, nullptr) << c.Name();
  QWidget* window = w->window();
  const QPointF pos = w->mapTo(window, at);
  QWheelEvent e(pos, window->mapToGlobal(pos), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&e);
  // Through notify, as QTest sends its events: sendEvent would make it the
  // program's own, which Qt passes on to no parent.
  qApp->notify(window->windowHandle(), &e);
  Settle();
}

TEST(QtUserEvents, TheWheelOverAPaneMovesItsScrollBarAsTheBarsOwnWheelDoes) {
  qtui::QtDriver driver;
  PaneForm f(driver);
  f.Show();
  Settle();
  const int notch = QApplication::wheelScrollLines() * 150;
  // Over a label of the content, a disabled one too, over the bar, and
  // back up over the content.
  Wheel(f.lblLine, 1);
  EXPECT_EQ(f.VScroll1.Value(), notch);
  EXPECT_EQ(f.picContent.Top(), -notch);
  Wheel(f.lblOff, 2);
  Wheel(f.VScroll1, 1, QPoint(8, 100));
  EXPECT_EQ(f.VScroll1.Value(), 4 * notch);
  Wheel(f.picPane, -1);
  EXPECT_EQ(f.log,
            (std::vector<std::string>{
                "Change " + std::to_string(notch), "Change " + std::to_string(3 * notch),
                "Change " + std::to_string(4 * notch), "Change " + std::to_string(3 * notch)}));
  EXPECT_EQ(qobject_cast<QScrollBar*>(qtui::WidgetOf(f.VScroll1))->value(), 3 * notch);
  // A list in the pane scrolls itself.
  f.log.clear();
  auto* list = qobject_cast<QAbstractItemView*>(qtui::WidgetOf(f.lstItems));
  ASSERT_NE(list, nullptr);
  Wheel(f.lstItems, 1, QPoint(30, 30));
  EXPECT_GT(list->verticalScrollBar()->value(), 0);
  // A bar that cannot be used takes no wheel.
  f.VScroll1.SetEnabled(false);
  Wheel(f.picPane, 1);
  f.VScroll1.SetEnabled(true);
  f.VScroll1.SetVisible(false);
  Wheel(f.picPane, 1);
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(f.VScroll1.Value(), 3 * notch);
  ui::Unload(f);
  Settle();
}

// Entry boxes as the program's windows hold them, on a picture box and in a
// frame: each selects its whole text when it gets the focus, turns what is
// typed into capitals and records its KeyDown.
class EntryForm : public ui::Form {
 public:
  explicit EntryForm(ui::Driver& driver) : Form(driver, "frmEntry") {
    Move(0, 0, 5400, 2400);
    d(picBack).Border(0).At(0, 0, 5400, 900);
    d(Text1).In(picBack).At(120, 240, 4000, 315);
    d(fraEntry).Caption("Entry").At(120, 960, 5000, 900);
    d(Text2).In(fraEntry).At(120, 360, 4000, 315);
    for (ui::TextBox* t : {&Text1, &Text2}) {
      t->GotFocus = [this, t] {
        log.push_back(t->Name() + " selects");
        t->SetSelStart(0);
        t->SetSelLength(static_cast<int>(t->Text().size()));
      };
      t->KeyPress = [](int& key) {
        if (key >= 'a' && key <= 'z') key -= 32;
      };
      t->KeyDown = [this, t](int& key, int) {
        if (key == ui::vbKeyShift || key == ui::vbKeyControl)
          log.push_back(t->Name() + " KeyDown " + std::to_string(key));
      };
    }
  }
  ui::PictureBox picBack{this, "picBack"};
  ui::TextBox Text1{this, "Text1"};
  ui::Frame fraEntry{this, "fraEntry"};
  ui::TextBox Text2{this, "Text2"};
  std::vector<std::string> log;
};

// Types `text` as a keyboard does: a capital with Shift held down.
void TypeWithShift(QWidget* w, const std::string& text) {
  for (char ch : text) {
    const bool capital = ch >= 'A' && ch <= 'Z';
    QTest::keyClick(w, ch, capital ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

TEST(QtUserEvents, ShiftOrCtrlAloneLeavesTheFocusAndSelectionOfABox) {
  qtui::QtDriver driver;
  EntryForm f(driver);
  // The first box has the focus from the start: its text is there before.
  for (ui::TextBox* box : {&f.Text1, &f.Text2}) box->SetText("old text");
  f.Show();
  Settle();
  for (ui::TextBox* box : {&f.Text1, &f.Text2}) {
    SCOPED_TRACE(box->Name());
    box->SetFocus();
    Settle();
    f.log.clear();
    QWidget* w = qtui::WidgetOf(*box);
    TypeWithShift(w, "Pump Motor");
    QTest::keyClick(w, Qt::Key_Shift);
    QTest::keyClick(w, Qt::Key_Control);
    QTest::keyClick(w, 'q');
    Settle();
    EXPECT_EQ(box->Text(), "PUMP MOTORQ");
    EXPECT_EQ(f.ActiveControl(), box);
    // Each Shift and Ctrl is one KeyDown of the box, and nothing selects
    // the text again.
    const std::string down = box->Name() + " KeyDown ";
    EXPECT_EQ(f.log,
              (std::vector<std::string>{down + "16", down + "16", down + "16", down + "17"}));
  }
  ui::Unload(f);
  Settle();
}

// A window whose hot keys open a modal dialog, as the main window's F12 and
// Ctrl+F and a date box's F2 do: F12 through the form's KeyPreview, F2 in a
// box's own KeyDown. The dialog has a Cancel button and a box of its own.
class HotKeyForm : public ui::Form {
 public:
  explicit HotKeyForm(ui::Driver& driver) : Form(driver, "frmHotKeys") {
    Move(0, 0, 5400, 2400);
    SetKeyPreview(true);
    d(cmdGo).Caption("Go").At(120, 120, 1200, 400);
    d(txtDate).At(120, 720, 2000, 315);
    KeyDown = [this](int& key, int) {
      if (key == ui::vbKeyF12) OpenDialog();
    };
    txtDate.KeyDown = [this](int& key, int) {
      if (key == ui::vbKeyF2) OpenDialog();
    };
  }
  void OpenDialog() {
    ++opened;
    ui::Form dialog(GetDriver(), "frmDialog");
    dialog.Move(0, 0, 3600, 1800);
    ui::TextBox text(&dialog, "Text1");
    ui::CommandButton cancel(&dialog, "cmdCancel");
    d(text).At(120, 120, 2000, 315);
    d(cancel).Caption("Cancel").At(120, 600, 1200, 400);
    cancel.SetCancel(true);
    cancel.Click = [&dialog] { ui::Unload(dialog); };
    text.KeyPress = [&dialog](int& key) {
      if (key == ui::vbKeyReturn) ui::Unload(dialog);
    };
    dialog.Show(ui::vbModal, this);
  }
  ui::CommandButton cmdGo{this, "cmdGo"};
  ui::TextBox txtDate{this, "txtDate"};
  int opened = 0;
};

// Presses `key` in each dialog that opens over `window`, once it is active,
// while it lives.
class DialogLeaver {
 public:
  DialogLeaver(QWidget* window, Qt::Key key) {
    poll_.setInterval(20);
    QObject::connect(&poll_, &QTimer::timeout, [window, key] {
      QWidget* active = QApplication::activeWindow();
      if (!active || active == window || !active->isVisible()) return;
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : active, key);
    });
    poll_.start();
  }

 private:
  QTimer poll_;
};

// One press of a hot key opens one dialog, however the dialog is left: the
// key that opened it must not go on to the window or the boxes holding the
// control it was pressed on once the dialog is gone.
TEST(QtUserEvents, AHotKeyOpensItsDialogOnce) {
  qtui::QtDriver driver;
  HotKeyForm f(driver);
  f.Show();
  Settle();
  QWidget* window = qtui::WindowOf(f);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  struct Case {
    const char* name;
    ui::Control& focus;
    Qt::Key key;
    Qt::Key leave;
  } cases[] = {
      {"F12 on a button, left with Esc", f.cmdGo, Qt::Key_F12, Qt::Key_Escape},
      {"F12 on a button, left with Enter", f.cmdGo, Qt::Key_F12, Qt::Key_Return},
      {"F2 in a box, left with Esc", f.txtDate, Qt::Key_F2, Qt::Key_Escape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.opened = 0;
    c.focus.SetFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), qtui::WidgetOf(c.focus));
    {
      DialogLeaver leaver(window, c.leave);
      QTest::keyClick(QApplication::focusWidget(), c.key);
      Settle();
    }
    EXPECT_EQ(f.opened, 1);
  }
  ui::Unload(f);
  Settle();
}

}  // namespace
}  // namespace qtui_test
