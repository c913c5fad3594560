// The Qt driver's own behaviour: modal shows, message boxes, list boxes,
// lifetimes of forms and controls, exceptions from handlers, timers and
// menus (its grid, printing and conversions: driver_grid_print_test.cpp;
// its charts: driver_chart_test.cpp; windows larger than the screen:
// driver_screen_test.cpp).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <functional>
#include <memory>

#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/file_filters.h"
#include "qtui/qt_driver.h"
#include "qtui/text_positions.h"
#include "sample_form.h"
#include "small_form.h"
#include "ui/control_array.h"
#include "ui/layout_check.h"
#include "ui/printer.h"
#include "ui/region.h"
#include "vb/datetime.h"

namespace qtui_test {
namespace {

TEST(QtDriverForms, ModalShowReturnsWhenTheFormUnloads) {
  qtui::QtDriver driver;
  SmallForm owner(driver, "frmOwner");
  owner.Show();
  Settle();
  SmallForm dialog(driver, "frmDialog");
  WhenModal([&](QWidget* w) {
    EXPECT_EQ(w, qtui::WindowOf(dialog));
    QTest::mouseClick(qtui::WidgetOf(dialog.cmdClose), Qt::LeftButton);
  });
  dialog.Show(ui::vbModal, owner);
  EXPECT_TRUE(dialog.IsUnloaded());
  EXPECT_EQ(driver.ActiveForm(), &owner);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"frmOwner.Activate", "frmOwner.Deactivate",
                                                 "frmOwner.Activate"}));
  ui::Unload(owner);
  Settle();
}

TEST(QtDriverForms, MessageBoxesAnswerWithTheOriginalsCodes) {
  qtui::QtDriver driver;
  struct Case {
    int buttons;
    std::function<void(QMessageBox*)> user;
    int answer;
  };
  auto click = [](QMessageBox::StandardButton b) {
    return [b](QMessageBox* box) { QTest::mouseClick(box->button(b), Qt::LeftButton); };
  };
  auto key = [](Qt::Key k) { return [k](QMessageBox* box) { QTest::keyClick(box, k); }; };
  const Case cases[] = {
      {ui::vbOKOnly, key(Qt::Key_Escape), ui::vbOK},
      {ui::vbOKCancel, key(Qt::Key_Escape), ui::vbCancel},
      {ui::vbYesNo | ui::vbQuestion, click(QMessageBox::No), ui::vbNo},
      {ui::vbYesNoCancel | ui::vbDefaultButton2, key(Qt::Key_Return), ui::vbNo},
      {ui::vbAbortRetryIgnore | ui::vbCritical, click(QMessageBox::Ignore), ui::vbIgnore},
      {ui::vbRetryCancel, click(QMessageBox::Retry), ui::vbRetry},
      // Without Cancel, Esc does not answer: the box waits for a button.
      {ui::vbYesNo,
       [](QMessageBox* box) {
         QTest::keyClick(box, Qt::Key_Escape);
         EXPECT_TRUE(box->isVisible());
         box->close();
         EXPECT_TRUE(box->isVisible());
         QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
       },
       ui::vbYes},
      // A question whose No changes nothing: Esc and the close box say No.
      {ui::vbYesNo | ui::kMsgBoxEscapeNo, key(Qt::Key_Escape), ui::vbNo},
      {ui::vbYesNo | ui::kMsgBoxEscapeNo, [](QMessageBox* box) { box->close(); }, ui::vbNo},
      // A question of a series: Yes and No only, and Esc and the close box
      // answer Cancel, which stops the series.
      {ui::vbYesNo | ui::kMsgBoxEscapeCancel,
       [](QMessageBox* box) {
         EXPECT_EQ(box->buttons().size(), 2);
         QTest::keyClick(box, Qt::Key_Escape);
       },
       ui::vbCancel},
      {ui::vbYesNo | ui::kMsgBoxEscapeCancel, [](QMessageBox* box) { box->close(); },
       ui::vbCancel},
  };
  for (const Case& c : cases) {
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), QStringLiteral("Save the order?\nIt changed."));
      c.user(box);
    });
    EXPECT_EQ(driver.MsgBox("Save the order?\r\nIt changed.", c.buttons, "Orders"), c.answer)
        << "buttons " << c.buttons;
  }
}

TEST(QtDriverForms, ValuesSetByTheProgramFireTheirEventOnce) {
  // The widget follows the control without its own signals coming back as
  // the user's changes.
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  int changes = 0;
  form.txtNotes.Change = [&] { ++changes; };
  form.hsbZoom.Change = [&] { ++changes; };
  form.sldDays.Change = [&] { ++changes; };
  form.cboPriority.Click = [&] { ++changes; };
  form.lstTasks.Click = [&] { ++changes; };
  form.chkUrgent.Click = [&] { ++changes; };
  form.optClosed.Click = [&] { ++changes; };
  form.Show();
  Settle();
  form.txtNotes.SetText("Done.\r\nSigned off.");
  form.hsbZoom.SetValue(75);
  form.sldDays.SetValue(8);
  form.cboPriority.SetListIndex(1);
  form.lstTasks.SetListIndex(4);
  form.chkUrgent.SetValue(ui::vbChecked);
  form.optClosed.SetValue(true);
  Settle();
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(qtui::WidgetOf(form.txtNotes))->toPlainText(),
            QStringLiteral("Done.\nSigned off."));
  EXPECT_EQ(qobject_cast<QAbstractSlider*>(qtui::WidgetOf(form.hsbZoom))->value(), 75);
  EXPECT_EQ(qobject_cast<QComboBox*>(qtui::WidgetOf(form.cboPriority))->currentIndex(), 1);
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(qtui::WidgetOf(form.optClosed))->isChecked());
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(qtui::WidgetOf(form.optOpen))->isChecked());
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, ListBoxesShowTheirSelectionAndCheckMarks) {
  // A multiple-selection list highlights its selected entries; a check-box
  // list checks them and highlights only the entry with the focus.
  qtui::QtDriver driver;
  SmallForm form(driver);
  ui::ListBox picks(&form, "lstPicks"), checks(&form, "lstChecks");
  picks.SetMultiSelect(2);
  checks.SetStyle(1);
  for (ui::ListBox* l : {&picks, &checks}) {
    for (const char* t : {"A", "B", "C", "D", "E", "F"}) l->AddItem(t);
  }
  picks.Move(100, 600, 1200, 1200);
  checks.Move(1400, 600, 1200, 1200);
  auto shown = [](ui::ListBox& l) {
    std::string rows, marks;
    auto* w = qobject_cast<QListView*>(qtui::WidgetOf(l));
    for (int i = 0; i < w->model()->rowCount(); ++i) {
      const QModelIndex at = w->model()->index(i, 0);
      if (w->selectionModel()->isSelected(at)) rows += std::to_string(i);
      if (at.data(Qt::CheckStateRole).toInt() == Qt::Checked) marks += std::to_string(i);
    }
    return rows + "/" + marks;
  };
  for (int i : {1, 2, 4}) {
    picks.SetSelected(i, true);
    checks.SetSelected(i, true);
  }
  checks.SetListIndex(2);
  form.Show();
  Settle();
  EXPECT_EQ(shown(picks), "124/");
  EXPECT_EQ(shown(checks), "2/124");
  picks.SetSelected(2, false);
  picks.SetSelected(5, true);
  checks.SetSelected(1, false);
  checks.SetListIndex(5);
  Settle();
  EXPECT_EQ(shown(picks), "145/");
  EXPECT_EQ(shown(checks), "5/24");
  ui::Unload(form);
  Settle();
}

// An entry the list's width cuts short shows whole in a tooltip, in a
// plain list and in a check-box list; over an entry that shows whole, the
// list's own tooltip.
TEST(QtDriverForms, AListEntryCutShortShowsWholeInATooltip) {
  qtui::QtDriver driver;
  SmallForm form(driver);
  ui::ListBox plain(&form, "lstPlain"), checks(&form, "lstChecks");
  checks.SetStyle(1);
  const std::string cut = "CLOSED WORK ORDERS BY TECHNICIAN AND COST CENTER FOR THE QUARTER";
  for (ui::ListBox* l : {&plain, &checks}) {
    l->AddItem(cut);
    l->AddItem("OK");
    l->SetToolTipText("Report listing.");
  }
  plain.Move(100, 600, 1500, 1200);
  checks.Move(1700, 600, 1500, 1200);
  form.Show();
  Settle();
  for (ui::ListBox* l : {&plain, &checks}) {
    SCOPED_TRACE(l->Name());
    auto* w = qobject_cast<QListView*>(qtui::WidgetOf(*l));
    ASSERT_NE(w, nullptr);
    const auto tipAt = [&](int row) {
      QToolTip::hideText();
      const QPoint at = w->visualRect(w->model()->index(row, 0)).center();
      QHelpEvent help(QEvent::ToolTip, at, w->viewport()->mapToGlobal(at));
      QApplication::sendEvent(w->viewport(), &help);
      return QToolTip::text().toStdString();
    };
    EXPECT_EQ(tipAt(0), cut);
    EXPECT_EQ(tipAt(1), "Report listing.");
  }
  QToolTip::hideText();
  ui::Unload(form);
  Settle();
}

// A combo box's list drops down as wide as the drop width the program gives
// it (pixels of a 96-dpi screen, scaled as the box is): an entry that fits
// that width shows whole, one wider still is clipped at the list's edge,
// never shortened with dots in its middle. Entries that differ in their
// middle show apart when whole; entries that differ only past the list's
// edge show alike when clipped.
TEST(QtDriverForms, AComboBoxListDropsToItsDropWidthAndClipsWhatIsWiderStill) {
  for (int twipsPerPixel : {15, 10}) {
    SCOPED_TRACE(twipsPerPixel);
    qtui::QtDriver driver(twipsPerPixel);
    SmallForm form(driver);
    ui::ComboBox items(&form, "cboItem");
    items.SetStyle(2);
    const std::string wide(120, 'W');
    for (const std::string& entry :
         {std::string("P1L2-CNC-01 : CNC MACHINING CENTER 01"),
          std::string("P1L2-CNC-01 : CNC MACHINING CENTRE 01"), wide + " KORVAN", wide + " HALDEN"})
      items.AddItem(entry);
    items.Move(100, 600, 1500, 315);
    items.SetDropWidth(400);
    form.Show();
    Settle();
    auto* box = qobject_cast<QComboBox*>(qtui::WidgetOf(items));
    ASSERT_NE(box, nullptr);
    box->showPopup();
    Settle();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->window()->width(), 400 * 15 / twipsPerPixel);
    EXPECT_LT(box->width(), list->window()->width());
    const auto row = [&](int r) {
      const QRect shown = list->visualRect(list->model()->index(r, 0)) & list->viewport()->rect();
      return list->viewport()->grab(shown).toImage();
    };
    EXPECT_FALSE(row(0) == row(1)) << "the entries that fit are shortened";
    EXPECT_TRUE(row(2) == row(3)) << "the ends of the wide entries show";
    box->hidePopup();
    ui::Unload(form);
    Settle();
  }
}

TEST(QtDriverForms, AFormDestroyedWhileShownTakesItsWindowAlong) {
  qtui::QtDriver driver;
  auto form = std::make_unique<SmallForm>(driver);
  form->Show();
  Settle();
  QPointer<QWidget> window = qtui::WindowOf(*form);
  ASSERT_TRUE(window);
  form.reset();
  Settle();
  EXPECT_TRUE(window.isNull());
}

TEST(QtDriverForms, ControlsComeAndGoWhileTheFormIsShown) {
  qtui::QtDriver driver;
  SmallForm form(driver);
  form.Show();
  auto& added = form.txtLine.Load(1);
  added.SetVisible(true);
  added.SetText("added");
  QPointer<QWidget> w = qtui::WidgetOf(added);
  ASSERT_TRUE(w);
  EXPECT_EQ(qobject_cast<QLineEdit*>(w.data())->text(), QStringLiteral("added"));
  // The member unloads itself from its own Click, under the user's mouse.
  added.Click = [&] { form.txtLine.Unload(1); };
  QTest::mouseClick(w, Qt::LeftButton);
  Settle();
  EXPECT_FALSE(form.txtLine.Exists(1));
  EXPECT_TRUE(w.isNull());
  ui::Unload(form);
  Settle();
}

// A box of bars: picture boxes loaded at run time into a small box, each
// holding a label, as the calendar's cells hold their bars.
class BarsForm : public ui::Form {
 public:
  explicit BarsForm(ui::Driver& d) : Form(d, "frmBars") {
    Move(0, 0, 4000, 4000);
    picBox.Move(0, 0, 2000, 1000);
  }
  // Loads bar i at the i-th place from the top of the box, shown.
  void AddBar(int i) {
    ui::PictureBox& bar = picBar.Load(i);
    ui::Label& text = lblBar.Load(i);
    text.SetContainer(&bar);
    bar.SetContainer(&picBox);
    bar.Move(0, (i - 1) * 300, 1500, 250);
    bar.SetVisible(true);
    text.SetVisible(true);
  }
  ui::PictureBox picBox{this, "picBox"};
  ui::ControlArray<ui::PictureBox> picBar{this, "picBar", {0}};
  ui::ControlArray<ui::Label> lblBar{this, "lblBar", {0}};
};

TEST(QtDriverForms, RunTimeMembersGetWidgetsOnceTheyCanBeSeen) {
  qtui::QtDriver driver;
  BarsForm form(driver);
  form.Show();
  Settle();
  for (int i = 1; i <= 8; ++i) form.AddBar(i);
  ui::PictureBox& hidden = form.picBar.Load(9);
  hidden.SetContainer(&form.picBox);
  // The box shows bars 1 to 4 (tops 0 to 900 of 1000); the rest wait, and
  // so do their labels, whose container has no widget.
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(qtui::WidgetOf(form.picBar[i]) != nullptr, i <= 4) << i;
    EXPECT_EQ(qtui::WidgetOf(form.lblBar[i]) != nullptr, i <= 4) << i;
  }
  EXPECT_EQ(qtui::WidgetOf(hidden), nullptr);
  // Growing the box brings the waiting bars in, each label inside its bar.
  form.picBox.SetHeight(3000);
  for (int i = 1; i <= 8; ++i) {
    QWidget* bar = qtui::WidgetOf(form.picBar[i]);
    ASSERT_NE(bar, nullptr) << i;
    QWidget* text = qtui::WidgetOf(form.lblBar[i]);
    ASSERT_NE(text, nullptr) << i;
    EXPECT_TRUE(bar->isAncestorOf(text)) << i;
    EXPECT_EQ(bar->geometry().top(), (i - 1) * 300 / driver.TwipsPerPixelX()) << i;
  }
  EXPECT_EQ(qtui::WidgetOf(hidden), nullptr);
  hidden.SetVisible(true);
  EXPECT_NE(qtui::WidgetOf(hidden), nullptr);
  // Members that never got a widget unload, and the form with waiting ones.
  form.AddBar(20);
  form.lblBar.UnloadLoaded();
  form.picBar.UnloadLoaded();
  form.AddBar(30);
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, ControlsAreStackedByKindAndZOrder) {
  qtui::QtDriver driver;
  SmallForm form(driver);
  // Made after the button, the label would lie on top by creation order.
  ui::Label lblOver{&form, "lblOver"};
  ui::TextBox txtBack{&form, "txtBack"};
  lblOver.Move(100, 100, 1000, 375);
  txtBack.Move(100, 100, 1000, 375);
  txtBack.ZOrder(1);
  form.Show();
  Settle();
  QWidget* button = qtui::WidgetOf(form.cmdClose);
  QWidget* label = qtui::WidgetOf(lblOver);
  QWidget* text = qtui::WidgetOf(txtBack);
  const QObjectList& order = button->parentWidget()->children();  // bottom to top
  EXPECT_LT(order.indexOf(label), order.indexOf(text));
  EXPECT_LT(order.indexOf(text), order.indexOf(button));
  ui::Unload(form);
  Settle();
}

// A caption too wide for one line is broken at spaces when the button, box
// or option is tall enough for two lines, and the lines follow its size.
TEST(QtDriverForms, CaptionsTooWideForOneLineWrapWhenTheControlIsTallEnough) {
  qtui::QtDriver driver;
  SmallForm form(driver);
  ui::CommandButton button{&form, "cmdWide"};
  ui::CheckBox check{&form, "chkWide"};
  ui::OptionButton option{&form, "optWide"};
  const std::string caption = "Inverse selections of every class";
  button.SetCaption(caption);
  check.SetCaption(caption);
  option.SetCaption(caption);
  form.Show();
  Settle();
  for (ui::Control* c : std::initializer_list<ui::Control*>{&button, &check, &option}) {
    auto* widget = qobject_cast<QAbstractButton*>(qtui::WidgetOf(*c));
    ASSERT_TRUE(widget) << c->Name();
    const QString whole = QString::fromStdString(caption);
    c->Move(100, 100, 1400, 900);
    EXPECT_TRUE(widget->text().contains('\n')) << c->Name();
    EXPECT_EQ(QString(widget->text()).replace('\n', ' '), whole) << c->Name();
    c->Move(100, 100, 1400, 255);  // one line high: the caption stays on one line
    EXPECT_EQ(widget->text(), whole) << c->Name();
    c->Move(100, 100, 6000, 900);  // wide enough for one line
    EXPECT_EQ(widget->text(), whole) << c->Name();
  }
  ui::Unload(form);
  Settle();
}

// A label that wraps its caption ends its lines at spaces only, never after
// the hyphen inside an item's code: a multi-item order's items, at every
// width from a few codes' to all of them.
TEST(QtDriverForms, AWrappedLabelKeepsItemCodesWhole) {
  qtui::QtDriver driver;
  SmallForm form(driver);
  ui::Label items{&form, "lblItems"};
  const QStringList codes = {"P3L1-PRESS-01", "P3L2-FORK-03", "P3L2-CONV-01",
                             "P3L3-CONV-01",  "P3L4-BOIL-01", "P3L4-PUMP-01"};
  items.SetCaption(codes.join(QStringLiteral(", ")).toStdString());
  form.Show();
  Settle();
  auto* label = qobject_cast<QLabel*>(qtui::WidgetOf(items));
  ASSERT_TRUE(label);
  const int t = driver.TwipsPerPixelX();
  for (int width = 120; width <= 480; width += 8) {
    items.Move(100, 100, width * t, 1200);
    Settle();
    QTextLayout layout(label->text(), label->font());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
      line.setLineWidth(label->contentsRect().width());
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      QString text = label->text().mid(line.textStart(), line.textLength()).trimmed();
      text.remove(QChar(0x2060));
      for (const QString& part : text.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        QString code = part;
        code.remove(QLatin1Char(','));
        EXPECT_TRUE(codes.contains(code)) << width << " pixels: " << code.toStdString();
      }
    }
  }
  ui::Unload(form);
  Settle();
}

// A bar of colour shows its caption of one line in its middle, at 96 and
// at 144 dpi, where the bar is taller than the line by more; a label on
// its holder's colour, and one without a colour of its own, at its top as
// labels draw. The window check finds none of them off.
TEST(QtDriverForms, ABarOfColourShowsItsCaptionInItsMiddle) {
  for (const int twipsPerPixel : {15, 10}) {
    SCOPED_TRACE(twipsPerPixel);
    qtui::QtDriver driver(twipsPerPixel);
    SmallForm form(driver);
    form.Move(0, 0, 6000, 3000);
    ui::Label bar{&form, "Bar"}, plain{&form, "Plain"}, clear{&form, "Clear"};
    bar.SetBackColor(ui::RGB(0, 0, 192));
    bar.SetForeColor(ui::RGB(255, 255, 255));
    plain.SetBackColor(form.BackColor());
    clear.SetBackStyle(ui::vbTransparent);
    int top = 600;
    for (ui::Label* l : {&bar, &plain, &clear}) {
      l->SetCaption(" 0% ");
      l->Move(600, top, 900, 255);
      top += 400;
    }
    form.Show();
    Settle();
    const double line = driver.TextHeight(bar.GetFont());
    const double above = driver.CaptionTop(bar);
    EXPECT_LE(std::abs((bar.Height() - line - above) - above), 2.0 * twipsPerPixel);
    EXPECT_EQ(driver.CaptionTop(plain), 0);
    EXPECT_EQ(driver.CaptionTop(clear), 0);
    for (const ui::LayoutProblem& problem : ui::CheckLayout(form)) {
      if (problem.control == "Bar" || problem.control == "Plain" || problem.control == "Clear")
        ADD_FAILURE() << problem.text;
    }
    ui::Unload(form);
    Settle();
  }
}

TEST(QtDriverForms, AFormUnloadedDuringDoEventsInItsOwnHandler) {
  // The button's handler yields (DoEvents) and the form unloads meanwhile:
  // the button, its view and the window must outlive the handler.
  qtui::QtDriver driver;
  SmallForm form(driver);
  bool after = false;
  form.cmdClose.Click = [&] {
    QTimer::singleShot(0, [&] { ui::Unload(form); });
    for (int i = 0; i < 3; ++i) driver.DoEvents();
    after = true;
  };
  form.Show();
  Settle();
  QPointer<QWidget> window = qtui::WindowOf(form);
  QTest::mouseClick(qtui::WidgetOf(form.cmdClose), Qt::LeftButton);
  EXPECT_TRUE(after);
  EXPECT_TRUE(form.IsUnloaded());
  Settle();
  EXPECT_TRUE(window.isNull());
}

TEST(QtDriverForms, AGridWhosePressUnloadsItsForm) {
  // A pick list chooses on the press and closes: the grid's view is left
  // without its control while Qt is still delivering the press.
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  form.grdOrders.MouseDown = [&](int, int, float, float) { ui::Unload(form); };
  form.Show();
  Settle();
  auto* view = qobject_cast<QTableView*>(qtui::WidgetOf(form.grdOrders));
  ASSERT_NE(view, nullptr);
  const QRect cell = view->visualRect(view->model()->index(1, 1));
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_TRUE(form.IsUnloaded());
  Settle();
}

TEST(QtDriverForms, ExceptionsFromHandlersAreReportedNotThrownIntoQt) {
  qtui::QtDriver driver;
  std::vector<std::string> errors;
  driver.SetErrorHandler([&](const std::string& m) { errors.push_back(m); });
  SmallForm form(driver);
  form.cmdClose.Click = [] { throw std::runtime_error("handler failed"); };
  form.Show();
  Settle();
  QTest::mouseClick(qtui::WidgetOf(form.cmdClose), Qt::LeftButton);
  Settle();
  EXPECT_EQ(errors, std::vector<std::string>{"handler failed"});
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, FocusPassedOnByQtIsNoUserAction) {
  // Disabling the focused box makes Qt focus the next widget; the form's
  // focus and its events stay the program's.
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  form.Show();
  Settle();
  ASSERT_EQ(form.ActiveControl(), &form.txtName);
  ASSERT_TRUE(qtui::WidgetOf(form.txtName)->hasFocus());
  form.log.clear();
  form.txtName.SetEnabled(false);
  Settle();
  EXPECT_TRUE(form.log.empty()) << form.log.front();
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, ShapedAndTopmostWindows) {
  qtui::QtDriver driver;
  SmallForm form(driver);
  form.SetBorderStyle(ui::vbBSNone);
  form.SetTopmost(true);
  form.SetWindowShape(ui::Region::Ellipse(0, 0, 200, 133));
  form.Show();
  Settle();
  QWidget* w = qtui::WindowOf(form);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w->mask().contains(QPoint(100, 66)));
  EXPECT_FALSE(w->mask().contains(QPoint(2, 2)));
  form.ClearWindowShape();
  EXPECT_TRUE(w->mask().isEmpty());
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, PictureBoxesDrawInTheirPaintEvent) {
  qtui::QtDriver driver;
  SmallForm form(driver);
  ui::PictureBox pic(&form, "picDraw");
  pic.Move(100, 600, 1500, 900);
  int paints = 0;
  pic.Paint = [&] {
    ++paints;
    pic.Line(0, 0, 600, 600, ui::RGB(255, 0, 0), ui::LineKind::FilledBox);
  };
  form.Show();
  QWidget* w = qtui::WidgetOf(pic);
  ASSERT_NE(w, nullptr);
  const QPoint inside = w->mapTo(w->window(), QPoint(2 + 10, 2 + 10));
  EXPECT_EQ(Grab(form).pixelColor(inside), QColor(255, 0, 0));
  EXPECT_GE(paints, 1);
  // Refresh paints again; the drawing that is not kept does not pile up.
  const int before = paints;
  pic.Refresh();
  Settle();
  EXPECT_GT(paints, before);
  EXPECT_EQ(pic.Drawing().Commands.size(), 1u);
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, TimersTickFromTheEventLoop) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  int ticks = 0;
  form.tmrClock.Tick = [&] {
    if (++ticks == 2) form.tmrClock.SetEnabled(false);
  };
  form.tmrClock.SetInterval(10);
  form.tmrClock.SetEnabled(true);
  form.Show();
  QElapsedTimer clock;
  clock.start();
  while (ticks < 2 && clock.elapsed() < 5000) QTest::qWait(10);
  QTest::qWait(50);
  EXPECT_EQ(ticks, 2);
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, MenusFireTheirClicksAsTheyOpenAndAreChosen) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  for (ui::Menu* m : {&form.mnuFile, &form.mnuFileOpen, &form.mnuFileExit}) {
    m->Click = [&form, m] { form.log.push_back(m->Name()); };
  }
  form.Show();
  Settle();
  form.log.clear();
  auto* bar = qtui::WindowOf(form)->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QMenu* file = bar->actions().front()->menu();
  ASSERT_NE(file, nullptr);
  file->popup(QPoint(0, 0));  // opening it fills it
  Settle();
  const QList<QAction*> items = file->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), QStringLiteral("&Open...\tCtrl+O"));
  EXPECT_TRUE(items[1]->isSeparator());
  items[2]->trigger();
  file->hide();
  Settle();
  EXPECT_EQ(form.log, (std::vector<std::string>{"mnuFile", "mnuFileExit"}));
  // Opened again, it is still the program's menu.
  form.log.clear();
  file->popup(QPoint(0, 0));
  Settle();
  file->hide();
  Settle();
  EXPECT_EQ(form.log, std::vector<std::string>{"mnuFile"});
  EXPECT_EQ(file->actions().size(), 3);
  ui::Unload(form);
  Settle();
}

// The input box opens on its text, selected: what is typed first replaces
// it, and Enter answers it.
TEST(QtDriverForms, InputBoxOpensOnItsTextAndReturnsItOrNothingOnCancel) {
  qtui::QtDriver driver;
  WhenModal([](QWidget* w) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget* focus = QApplication::focusWidget();
    auto* edit = qobject_cast<QLineEdit*>(focus);
    EXPECT_TRUE(edit && edit->selectedText() == QStringLiteral("10"));
    QTest::keyClicks(focus ? focus : w, QStringLiteral("12"));
    QTest::keyClick(focus ? focus : w, Qt::Key_Return);
  });
  EXPECT_EQ(driver.InputBox("Hours worked:", "Close", "10"), "12");
  WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(driver.InputBox("Hours worked:", "Close", "10"), "");
}

TEST(QtDriverForms, DroppingAControlOnAnotherFiresItsDragEvents) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  form.lstTasks.DragOver = [&](ui::Control& source, float, float, int state) {
    form.log.push_back("DragOver:" + source.Name() + ":" + std::to_string(state));
  };
  form.lstTasks.DragDrop = [&](ui::Control& source, float, float) {
    form.log.push_back("DragDrop:" + source.Name());
  };
  form.Show();
  Settle();
  form.log.clear();
  form.grdOrders.Drag(ui::vbBeginDrag);
  QWidget* target = qtui::WidgetOf(form.lstTasks);
  QMimeData data;
  data.setData(QStringLiteral("application/x-palveron-control"), {});
  QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(12, 12), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &drop);
  EXPECT_EQ(form.log, (std::vector<std::string>{"DragOver:grdOrders:0", "DragDrop:grdOrders"}));
  EXPECT_EQ(driver.DragSource(), nullptr);
  // Data dragged from another program is no control of ours.
  form.log.clear();
  form.grdOrders.Drag(ui::vbBeginDrag);
  QMimeData text;
  text.setText(QStringLiteral("004711"));
  QDragEnterEvent foreign(QPoint(10, 10), Qt::MoveAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(target, &foreign);
  EXPECT_FALSE(foreign.isAccepted());
  EXPECT_TRUE(form.log.empty());
  form.grdOrders.Drag(ui::vbCancelDrag);
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, TheClipboardCarriesTextAndPictures) {
  qtui::QtDriver driver;
  driver.ClipboardSetText("WO 004711");
  EXPECT_EQ(driver.ClipboardGetText(), "WO 004711");
  EXPECT_TRUE(driver.ClipboardHasFormat(ui::vbCFText));
  driver.ClipboardSetPicture(ui::Picture::Load(AssetsDir() + "/logo.png"));
  EXPECT_TRUE(driver.ClipboardHasFormat(ui::vbCFBitmap));
  const ui::Picture pasted = driver.ClipboardGetPicture();
  EXPECT_EQ(pasted.WidthPixels(), 32);
  EXPECT_EQ(pasted.HeightPixels(), 32);
  driver.ClipboardClear();
  EXPECT_FALSE(driver.ClipboardHasFormat(ui::vbCFText));
}

TEST(QtDriverForms, PopupMenusReturnTheChosenItem) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  form.mnuViewGrid.Click = [&] { form.log.push_back("mnuViewGrid"); };
  form.Show();
  Settle();
  form.log.clear();
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poll->deleteLater();
    poll->stop();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  poll->start(10);
  form.PopupMenu(form.mnuView, 0, 300, 300, &form.mnuViewGrid);
  EXPECT_EQ(form.log, std::vector<std::string>{"mnuViewGrid"});
  ui::Unload(form);
  Settle();
}

TEST(QtDriverForms, FileDialogsFillTheCommonDialog) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  ui::CommonDialog& dlg = form.dlgFile;
  dlg.SetFilter("Reports (*.htm)|*.htm;*.html|All files (*.*)|*.*");
  dlg.SetFilterIndex(2);
  dlg.SetInitDir(AssetsDir());
  dlg.SetDialogTitle("Save the report");
  WhenModal([](QWidget* w) {
    auto* fd = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(fd, nullptr);
    EXPECT_EQ(fd->windowTitle(), QStringLiteral("Save the report"));
    EXPECT_EQ(fd->nameFilters(), (QStringList{"Reports (*.htm *.html)", "All files (*)"}));
    EXPECT_EQ(fd->selectedNameFilter(), QStringLiteral("All files (*)"));
    fd->selectNameFilter(QStringLiteral("Reports (*.htm *.html)"));
    fd->selectFile(QStringLiteral("week.htm"));
    QMetaObject::invokeMethod(fd, "accept");
  });
  dlg.ShowSave();
  EXPECT_FALSE(dlg.Cancelled());
  EXPECT_EQ(dlg.FileName(), AssetsDir() + "/week.htm");
  EXPECT_EQ(dlg.FileTitle(), "week.htm");
  EXPECT_EQ(dlg.FilterIndex(), 1);
  WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  dlg.ShowOpen();
  EXPECT_TRUE(dlg.Cancelled());
  EXPECT_EQ(dlg.FileName(), AssetsDir() + "/week.htm");
}

// A name typed without an extension takes the chosen type's, before the
// dialog asks whether to replace a file of that name.
TEST(QtDriverForms, ASaveDialogAddsTheChosenTypesExtension) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  ui::CommonDialog& dlg = form.dlgFile;
  dlg.SetFilter("CSV File (*.csv)|*.csv|All files (*.*)|*.*");
  dlg.SetInitDir(folder);
  auto typeAndSave = [](const QString& name, const QString& filter) {
    WhenModal([name, filter](QWidget* w) {
      auto* fd = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(fd, nullptr);
      if (!filter.isEmpty()) {
        // As the user chooses a type in the dialog's list of them.
        auto* types = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        const int index = types->findText(filter);
        types->setCurrentIndex(index);
        emit types->activated(index);
        emit types->textActivated(filter);
        ASSERT_EQ(fd->selectedNameFilter(), filter);
      }
      auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      edit->setText(name);
      QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
  };
  typeAndSave(QStringLiteral("wo_count"), {});
  dlg.ShowSave();
  EXPECT_EQ(dlg.FileName(), folder + "/wo_count.csv");
  EXPECT_EQ(dlg.FileTitle(), "wo_count.csv");
  typeAndSave(QStringLiteral("wo_count"), QStringLiteral("All files (*)"));
  dlg.ShowSave();
  EXPECT_EQ(dlg.FileName(), folder + "/wo_count");

  QFile existing(dir.filePath(QStringLiteral("wo_count.csv")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  dlg.SetFlags(ui::cdlOFNOverwritePrompt);
  dlg.SetFilterIndex(1);
  QString asked;
  QTimer question;
  QObject::connect(&question, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    question.stop();
    asked = box->text();
    box->button(QMessageBox::Yes)->click();
  });
  question.start(10);
  typeAndSave(QStringLiteral("wo_count"), {});
  dlg.ShowSave();
  EXPECT_TRUE(asked.contains(QStringLiteral("wo_count.csv"))) << asked.toStdString();
  EXPECT_EQ(dlg.FileName(), folder + "/wo_count.csv");
}

TEST(QtDriverForms, TheHourglassIsTheWaitCursor) {
  qtui::QtDriver driver;
  driver.SetScreenMousePointer(ui::vbHourglass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  driver.SetScreenMousePointer(ui::vbHourglass);
  driver.SetScreenMousePointer(ui::vbDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace qtui_test
