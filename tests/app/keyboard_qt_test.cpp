// The program's windows under the Qt driver, used from the keyboard with key
// events sent to their widgets: a window laid out on a background picture
// takes what is typed first in its first box, every input box opens on its
// text selected, a box that selects its text on focus keeps what is typed
// with Shift, and the administration window's pages are reached with Tab
// and Space or an access key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "admin/frmAdmin.h"
#include "admin/frmLookup.h"
#include "app/qt_app.h"
#include "calendar/frmInputBoxWL.h"
#include "core/frmBigLogo.h"
#include "core/frmDateRange.h"
#include "core/frmMain.h"
#include "core/settings.h"
#include "generation/frmBadDays.h"
#include "history/frmBarCode.h"
#include "history/frmEditTaskDesc.h"
#include "predictive/frmAssetGpSave.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "queue/frmWOSearch.h"
#include "reports/frmInputBox.h"
#include "reports/frmSelInput.h"
#include "routines/frmGenericHier.h"
#include "routines/frmMetRecord.h"
#include "routines/frmRoutineMgr.h"
#include "routines/routine_manager.h"
#include "support/demo_program.h"
#include "tasks/frmSaveTemp.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/frmWKInst.h"
#include "tasks/frmWOSetup.h"
#include "tasks/task_manager.h"
#include "tasks/tasks.h"
#include "vb/strings.h"
#include "workorders/frmAttachName.h"
#include "workorders/frmWorkRequest.h"
#include "workorders/work_request.h"

namespace {

using app_test::Settle;

struct QtSite {
  // `twipsPerPixel` 10 draws the windows at 144 dots per inch.
  explicit QtSite(int twipsPerPixel = 0) : driver(twipsPerPixel) {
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

// Opens a window of class W modally as the program does (`open` returns
// once it closes); once it waits for the user, active on screen, `user` acts
// in it from the keyboard. A window the user leaves open is closed after.
template <class W>
void WhileOpen(core::Program& p, const std::function<void()>& open,
               const std::function<void(W&)>& user) {
  // The window's opening may let events run before its own event loop
  // starts: the user comes only in that loop.
  const int level = QThread::currentThread()->loopLevel();
  bool acted = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    W* w = p.IfLoaded<W>();
    if (!w || w->IsUnloaded() || QThread::currentThread()->loopLevel() <= level) return;
    poll.stop();
    if (QTest::qWaitForWindowActive(qtui::WindowOf(*w))) {
      Settle();
      user(*w);
      acted = true;
    }
    if ((w = p.IfLoaded<W>()) && !w->IsUnloaded()) ui::Unload(*w);
  });
  poll.start();
  open();
  EXPECT_TRUE(acted) << "the window did not open";
}

// While it lives, acts in the next box that the driver draws itself (an
// input box) once it is active on screen; a box the user leaves open is
// cancelled after.
class InNextBox {
 public:
  explicit InNextBox(std::function<void()> user) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this, user = std::move(user)] {
      QPointer<QDialog> box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      poll_.stop();
      if (QTest::qWaitForWindowActive(box)) {
        Settle();
        user();
        acted = true;
      }
      if (box && box->isVisible()) box->reject();
    });
    poll_.start();
  }
  bool acted = false;

 private:
  QTimer poll_;
};

// Presses an access key in the active window; the button clicks a moment
// later.
void AccessKey(Qt::Key key) {
  QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
  QTest::qWait(200);
  Settle();
}

TEST(KeyboardQt, WhatIsTypedFirstLandsInTheFirstBoxOfAWindowOnABackground) {
  QtSite site;
  core::Program& p = *site.program;
  // The description editor, as its button opens it: typed over the
  // description, in capitals, and saved with its access key.
  std::optional<std::string> saved;
  WhileOpen<frmEditTaskDesc>(
      p, [&] { saved = history::EditTaskDesc(p, "GREASE THE BEARINGS"); },
      [&](frmEditTaskDesc& w) {
        EXPECT_EQ(w.ActiveControl(), &w.Text1);
        EXPECT_EQ(QApplication::focusWidget(), qtui::WidgetOf(w.Text1));
        TypeWithShift("abc");
        Settle();
        EXPECT_EQ(w.Text1.Text(), "ABC");
        AccessKey(Qt::Key_S);
      });
  EXPECT_EQ(saved, "ABC");
  // A task: its number is locked, the description comes next.
  WhileOpen<frmWOSetup>(
      p, [&] { tasks::OpenTask(p, "000001", true); },
      [&](frmWOSetup& w) {
        EXPECT_EQ(w.ActiveControl(), &w.Text5);
        w.Text5.SetSelStart(0);
        TypeWithShift("new ");
        Settle();
        EXPECT_EQ(w.Text5.Text().rfind("NEW ", 0), 0u) << w.Text5.Text();
      });
  // The new work list's name.
  WhileOpen<frmInputBoxWL>(
      p, [&] { p.Form<frmInputBoxWL>().Show(ui::vbModal); },
      [&](frmInputBoxWL& w) {
        EXPECT_EQ(w.ActiveControl(), &w.Text2);
        TypeWithShift("North Pumps");
        Settle();
        EXPECT_EQ(w.Text2.Text(), "North Pumps");
      });
}

// The text box that has the focus: its whole text is selected, so that what
// is typed first replaces it.
void ExpectFocusedWithItsTextSelected(ui::TextBox& box) {
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_TRUE(edit && edit == qtui::WidgetOf(box)) << "the focus is elsewhere";
  EXPECT_EQ(edit->selectedText().toStdString(), box.Text());
}

// A window that plays an input box, opened modally as its opener leaves it
// (`fill`): it opens on its box, the text selected.
template <class W>
void ExpectInputBoxOpensOnItsText(core::Program& p, ui::TextBox W::*box,
                                  const std::function<void(W&)>& fill = {}) {
  SCOPED_TRACE(p.Form<W>().Caption());
  WhileOpen<W>(
      p,
      [&] {
        W& w = p.Form<W>();
        if (fill) fill(w);
        w.Show(ui::vbModal);
      },
      [&](W& w) {
        ExpectFocusedWithItsTextSelected(w.*box);
        TypeWithShift("AB12");
        Settle();
        EXPECT_EQ((w.*box).Text(), "AB12");
      });
}

bool Listed(const ui::ListBox& list, const std::string& item) {
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == item) return true;
  }
  return false;
}

// Every input box opens on its text box, its text selected, on any screen:
// the driver's own (the non-working days' "Enter Date", which Enter then
// answers) and each window that plays one.
TEST(KeyboardQt, EveryInputBoxOpensOnItsTextSelected) {
  QtSite site;
  core::Program& p = *site.program;
  WhileOpen<frmBadDays>(
      p, [&] { generation::ShowNonWorkingDays(p); },
      [&](frmBadDays& w) {
        ASSERT_FALSE(Listed(w.List1, "11/26"));
        InNextBox typing([] {
          TypeWithShift("11/26");
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::mouseClick(qtui::WidgetOf(w.Command10), Qt::LeftButton);
        Settle();
        EXPECT_TRUE(typing.acted) << "no input box";
        EXPECT_TRUE(Listed(w.List1, "11/26"));
      });
  ExpectInputBoxOpensOnItsText(p, &frmInputBox::Text2);
  ExpectInputBoxOpensOnItsText(p, &frmInputBoxWL::Text2);
  ExpectInputBoxOpensOnItsText(p, &frmSelInput::Text1);
  ExpectInputBoxOpensOnItsText<frmAssetGpSave>(
      p, &frmAssetGpSave::Text5, [](frmAssetGpSave& w) { w.Text5.SetText("NORTH LINE"); });
  ExpectInputBoxOpensOnItsText<frmRename>(p, &frmRename::Text1,
                                          [](frmRename& w) { w.Label3.SetCaption("PUMP ROOM"); });
  ExpectInputBoxOpensOnItsText(p, &frmSaveTemp::Text5);
  ExpectInputBoxOpensOnItsText(p, &frmAttachName::Text2);
  ExpectInputBoxOpensOnItsText(p, &frmWOSearch::Text1);
  ExpectInputBoxOpensOnItsText(p, &frmBarCode::Text1);
}

// The non-working days' range, at 96 and at 144 dots per inch: its boxes
// take what is typed, and Enter adds the typed range and nothing else.
TEST(KeyboardQt, TheRangeOfNonWorkingDaysIsTyped) {
  for (int twipsPerPixel : {0, 10}) {
    SCOPED_TRACE(twipsPerPixel);
    QtSite site(twipsPerPixel);
    core::Program& p = *site.program;
    WhileOpen<frmBadDays>(
        p, [&] { generation::ShowNonWorkingDays(p); },
        [&](frmBadDays& w) {
          const int before = w.List1.ListCount();
          ASSERT_FALSE(Listed(w.List1, "08/11"));
          WhileOpen<frmDateRange>(
              p, [&] { QTest::mouseClick(qtui::WidgetOf(w.Command3), Qt::LeftButton); },
              [&](frmDateRange& r) {
                ExpectFocusedWithItsTextSelected(r.Text2);
                TypeWithShift("08/10/2026");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                Settle();
                ASSERT_EQ(QApplication::focusWidget(), qtui::WidgetOf(r.Text1));
                ExpectFocusedWithItsTextSelected(r.Text1);
                TypeWithShift("08/12/2026");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                Settle();
              });
          EXPECT_EQ(w.List1.ListCount(), before + 3);
          for (const char* day : {"08/10", "08/11", "08/12"}) EXPECT_TRUE(Listed(w.List1, day));
        });
  }
}

// The hierarchy picker lets events run while it is activated, before its
// form chooses where the focus goes: the tree still gets it, not the
// picture under it, and the arrow keys move through it.
TEST(KeyboardQt, TheHierarchyPickerOpensOnItsTree) {
  QtSite site;
  core::Program& p = *site.program;
  WhileOpen<frmGenericHier>(
      p, [&] { routines::ShowPicker(p, "3", "2"); },
      [&](frmGenericHier& w) {
        EXPECT_EQ(w.ActiveControl(), &w.TV1);
        ASSERT_EQ(QApplication::focusWidget(), qtui::WidgetOf(w.TV1));
        ASSERT_GT(w.TV1.Nodes.Count(), 1);
        const ui::NodePtr before = w.TV1.SelectedItem();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        Settle();
        EXPECT_NE(w.TV1.SelectedItem(), before);
      });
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
  AccessKey(Qt::Key_G);
  EXPECT_EQ(page(), 2);
  AccessKey(Qt::Key_W);
  EXPECT_EQ(page(), 3);
  AccessKey(Qt::Key_R);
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

// Presses Esc in each window that opens over `window` while it lives, and
// counts those windows.
class WindowCounter {
 public:
  explicit WindowCounter(QWidget* window) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this, window] {
      QWidget* active = QApplication::activeWindow();
      if (!active || active == window || !active->isVisible()) return;
      ++opened;
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : active, Qt::Key_Escape);
    });
    poll_.start();
  }
  int opened = 0;

 private:
  QTimer poll_;
};

// Hot keys pressed on a control: the main window's on one of its buttons,
// the bar-code window (F12) and the order search (Ctrl+F), and the date
// range's calendar (F2 in its start date). Each opens its window once.
TEST(KeyboardQt, AHotKeyOpensItsWindowOnce) {
  QtSite site;
  core::Program& p = *site.program;
  frmMain& m = p.Form<frmMain>();
  m.Show();
  frmDateRange& range = p.Form<frmDateRange>();
  range.Text2.SetText("01/05/2027");
  range.Show();
  Settle();
  struct Case {
    const char* name;
    ui::Control& focus;
    QKeyCombination key;
  } cases[] = {
      {"F12", m.Command12, QKeyCombination(Qt::Key_F12)},
      {"Ctrl+F", m.Command12, QKeyCombination(Qt::ControlModifier, Qt::Key_F)},
      {"F2", range.Text2, QKeyCombination(Qt::Key_F2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* window = qtui::WindowOf(*c.focus.Parent());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    c.focus.SetFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), qtui::WidgetOf(c.focus));
    WindowCounter counter(window);
    QTest::keyClick(QApplication::focusWidget(), c.key.key(), c.key.keyboardModifiers());
    Settle();
    EXPECT_EQ(counter.opened, 1);
  }
  ui::Unload(range);
  ui::Unload(m);
}
// The image zoom, opened by a click on the main window's item picture, has
// no button: Esc closes it, and the main window takes the keys again.
TEST(KeyboardQt, EscClosesTheImageZoom) {
  QtSite site;
  core::Program& p = *site.program;
  frmMain& m = p.Form<frmMain>();
  m.Show();
  Settle();
  WhileOpen<frmBigLogo>(
      p, [&] { QTest::mouseClick(qtui::WidgetOf(m.Image1), Qt::LeftButton); },
      [&](frmBigLogo& z) {
        // As the keyboard sends it: to the active window, whatever has the
        // focus in it.
        QTest::keyClick(qtui::WindowOf(z)->windowHandle(), Qt::Key_Escape);
        Settle();
        EXPECT_TRUE(z.IsUnloaded());
      });
  EXPECT_TRUE(QTest::qWaitForWindowActive(qtui::WindowOf(m)));
  ui::Unload(m);
}

// Esc leaves a window through its exit button only while nothing typed in
// it would be lost: the two managers close, and so do the task window and
// the request form opened and left as they were; with something typed they
// stay open and keep it.
TEST(KeyboardQt, EscLeavesAWindowOnlyWhileNothingTypedIsLost) {
  QtSite site;
  core::Program& p = *site.program;
  const auto esc = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Settle();
  };
  WhileOpen<frmTaskMgr>(
      p, [&] { tasks::OpenTaskManager(p); },
      [&](frmTaskMgr& w) {
        esc();
        EXPECT_TRUE(w.IsUnloaded());
      });
  WhileOpen<frmRoutineMgr>(
      p, [&] { routines::OpenRoutineManager(p, routines::RoutineManagerOpener::MainWindow); },
      [&](frmRoutineMgr& w) {
        esc();
        EXPECT_TRUE(w.IsUnloaded());
      });
  for (const bool typing : {false, true}) {
    SCOPED_TRACE(typing ? "typed" : "as opened");
    WhileOpen<frmWOSetup>(
        p, [&] { tasks::OpenTask(p, "000001", true); },
        [&](frmWOSetup& w) {
          if (typing) TypeWithShift("pump ");
          Settle();
          const std::string typed = w.Text5.Text();
          esc();
          EXPECT_EQ(w.IsUnloaded(), !typing);
          EXPECT_EQ(w.Text5.Text(), typed);
        });
    WhileOpen<frmWorkRequest>(
        p, [&] { workorders::OpenNewRequest(p); },
        [&](frmWorkRequest& w) {
          w.Text6.SetFocus();
          Settle();
          if (typing) TypeWithShift("Leak");
          Settle();
          esc();
          EXPECT_EQ(w.IsUnloaded(), !typing);
          EXPECT_EQ(w.Text6.Text(), typing ? "LEAK" : "");
        });
  }
}

// Meter recording at 144 dpi, from the keyboard and the window's close
// box: a meter chosen in its list is no work to lose, so Esc leaves the
// window as before the choice; a reading typed and not recorded makes Esc
// and the close box ask, and No keeps the window open with the reading;
// once the reading is recorded (the window kept open for the next) Esc
// leaves again; Yes leaves the reading behind.
TEST(KeyboardQt, TheMeterRecordingAsksBeforeATypedReadingIsLeftBehind) {
  QtSite site(10);
  core::Program& p = *site.program;
  p.Get<core::Settings>().QuietMode = true;  // no "saved" box after recording
  const auto choose = [](frmMetRecord& w) {
    w.Combo1.SetFocus();
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    Settle();
    ASSERT_FALSE(vb::Trim(w.Combo1.Text()).empty());
    ASSERT_EQ(QApplication::focusWidget(), qtui::WidgetOf(w.Text1));
  };
  const auto esc = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Settle();
  };
  // The window's close box, as the window manager presses it.
  const auto closeBox = [](frmMetRecord& w) {
    return [&w] {
      qtui::WindowOf(w)->close();
      Settle();
    };
  };
  const auto open = [&] { routines::ShowMeterRecording(p, {}, true); };
  WhileOpen<frmMetRecord>(p, open, [&](frmMetRecord& w) {
    choose(w);
    esc();
    EXPECT_TRUE(w.IsUnloaded());
  });
  WhileOpen<frmMetRecord>(p, open, [&](frmMetRecord& w) {
    choose(w);
    ASSERT_EQ(w.Check1.Value(), ui::vbChecked);  // kept open after a recording
    QTest::keyClicks(QApplication::focusWidget(), "5");
    Settle();
    // Esc and the window's close box ask before the typed reading is left
    // behind; Esc on the question keeps it.
    const std::function<void()> ways[] = {esc, closeBox(w)};
    for (const auto& leave : ways) {
      InNextBox box([] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->text().toStdString(),
                  "The reading 5 has not been recorded.\n\nClose without recording it?");
        QTest::keyClick(question, Qt::Key_Escape);
      });
      leave();
      EXPECT_TRUE(box.acted) << "nothing asked";
      ASSERT_FALSE(w.IsUnloaded());
      EXPECT_EQ(w.Text1.Text(), "5");
      // The window manager gives the window back the focus the closed
      // question had (the offscreen platform has none to do it).
      qtui::WindowOf(w)->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::WindowOf(w)));
      EXPECT_EQ(QApplication::focusWidget(), qtui::WidgetOf(w.Text1));
    }
    // A reading one above the last, recorded with Enter.
    const long next = static_cast<long>(vb::Val(w.lblMeterPrev.Caption())) + 1;
    w.Text1.SetFocus();
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QString::number(next));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
    ASSERT_FALSE(w.IsUnloaded());
    EXPECT_EQ(w.Label9.Caption(), "1");
    EXPECT_EQ(w.Text1.Text(), "");
    EXPECT_TRUE(w.EscLeaves());
  });
  // Yes leaves the reading behind.
  WhileOpen<frmMetRecord>(p, open, [&](frmMetRecord& w) {
    choose(w);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    Settle();
    InNextBox box([] {
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(question, nullptr);
      QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
    });
    closeBox(w)();
    EXPECT_TRUE(box.acted) << "nothing asked";
    EXPECT_TRUE(w.IsUnloaded());
  });
}

// Real keys in a child window: typed work instructions keep their window
// open on Esc; stored with OK, they keep the task window open on Esc.
TEST(KeyboardQt, EscKeepsWhatWasTypedInAChildWindowAndWhatItStored) {
  QtSite site;
  core::Program& p = *site.program;
  const auto esc = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Settle();
  };
  WhileOpen<frmWOSetup>(
      p, [&] { tasks::OpenTask(p, "000001", true); },
      [&](frmWOSetup& w) {
        WhileOpen<frmWKInst>(
            p,
            [&] {
              QTest::mouseClick(qtui::WidgetOf(w.Command6), Qt::LeftButton);
              Settle();
            },
            [&](frmWKInst& k) {
              k.Text1.SetText("");
              k.Text1.SetFocus();
              Settle();
              TypeWithShift("Drain");
              Settle();
              esc();
              EXPECT_FALSE(k.IsUnloaded());
              EXPECT_EQ(k.Text1.Text(), "Drain");
              AccessKey(Qt::Key_O);
              EXPECT_TRUE(k.IsUnloaded());
            });
        Settle();
        EXPECT_EQ(w.Text6.Text(), "Drain");
        esc();
        EXPECT_FALSE(w.IsUnloaded());
        EXPECT_EQ(w.Text6.Text(), "Drain");
      });
}

}  // namespace
