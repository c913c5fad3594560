// The Qt driver's grid, its text boxes, its printing into files and the
// conversions it makes between the program's values and Qt's.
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

// The grid's one fixed row and one fixed column are not in the Qt model: 50001 grid rows give
// 50000 model rows, and grid column 1 is model column 0. The test fills two columns, scrolls near
// the end and checks that view and grid agree on the row at the top.
TEST(QtDriverGrid, FiftyThousandRowsCostOnlyTheCellsOnScreen) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  form.Show();
  Settle();
  ui::FlexGrid& g = form.grdOrders;
  QElapsedTimer clock;
  clock.start();
  // Redraw stays off until all 100000 cells are written, so that the grid has one refresh to make
  // at the end instead of one for each change.
  g.SetRedraw(false);
  g.SetRows(50001);
  for (long r = 1; r < g.Rows(); ++r) {
    g.SetTextMatrix(r, 1, std::to_string(100000 + r));
    g.SetTextMatrix(r, 2, "Item " + std::to_string(r % 97));
  }
  g.SetRedraw(true);
  g.SetTopRow(49990);
  // Taken before the clock is read, so that drawing the rows in view counts towards the time as
  // well as filling them.
  const QImage img = Grab(form);
  // Generous even for a sanitized build: a refresh per cell would take
  // minutes.
  EXPECT_LT(clock.elapsed(), 20000);
  auto* view = qobject_cast<QTableView*>(qtui::WidgetOf(g));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->rowCount(), 50000);
  const int first = view->rowAt(0);
  // TopRow() is asked again rather than taken to be 49990, so the check holds wherever the grid
  // came to rest. Adding the fixed rows turns a model row into a grid row.
  EXPECT_EQ(first + g.FixedRows(), g.TopRow());
  EXPECT_EQ(view->model()->index(first, 0).data().toString().toStdString(),
            g.TextMatrix(g.TopRow(), 1));
  ui::Unload(form);
  Settle();
}

// Records the bounding rectangle of every paint a widget gets.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
  std::vector<QRect> rects;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      rects.push_back(static_cast<QPaintEvent*>(e)->region().boundingRect());
    // False passes the event on, so the widget still paints as it would without the log.
    return false;
  }
};

TEST(QtDriverGrid, AWindowOpeningOverTheGridRepaintsOnlyItsFocusedCell) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  form.Show();
  Settle();
  ui::FlexGrid& g = form.grdOrders;
  g.SetMergeCells(ui::flexMergeNever);  // a merged grid repaints whole
  g.SetFocusRect(ui::flexFocusHeavy);
  g.SetFocus();
  g.SetRow(2);
  g.SetCol(2);
  Settle();
  auto* view = qobject_cast<QTableView*>(qtui::WidgetOf(g));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->hasFocus());
  const QRect current =
      view->visualRect(view->model()->index(1, 1));  // below the fixed row and column
  // A table view paints its cells on its viewport, so the filter goes there, and the recorded
  // rectangles share their coordinates with visualRect(). The log starts only now, after Settle(),
  // to leave out the paints that setting up the grid caused.
  PaintLog log(view->viewport());

  SampleForm over(driver, AssetsDir());
  over.Show();
  Settle();
  ASSERT_FALSE(view->hasFocus());
  ui::Unload(over);
  Settle();
  ASSERT_TRUE(view->hasFocus());

  // The focus rectangle went and came back; nothing else of the grid changed.
  EXPECT_FALSE(log.rects.empty());
  // Each entry bounds a whole paint region, so even two small areas painted far apart in one event
  // would reach outside the cell and fail here.
  for (const QRect& r : log.rects)
    EXPECT_TRUE(current.contains(r))
        << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  ui::Unload(form);
  Settle();
}

// The program's text breaks lines with two characters, the widget's with one. Position 5 in the
// box is therefore 4 in the widget; typing X adds one and Return adds two in the box, which puts
// the caret at 8.
TEST(QtDriverText, TypingInAMultiLineBoxKeepsTheBoxsLineBreaks) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  form.Show();
  form.txtNotes.SetText("ab\r\ncd");
  form.txtNotes.SetFocus();
  form.txtNotes.SetSelStart(5);  // after "ab", the line break and "c"
  Settle();
  auto* area = qobject_cast<QPlainTextEdit*>(qtui::WidgetOf(form.txtNotes));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->toPlainText(), QStringLiteral("ab\ncd"));
  EXPECT_EQ(area->textCursor().position(), 4);
  QTest::keyClicks(area, QStringLiteral("X"));
  QTest::keyClick(area, Qt::Key_Return);
  EXPECT_EQ(form.txtNotes.Text(), "ab\r\ncX\r\nd");
  EXPECT_EQ(area->toPlainText(), QStringLiteral("ab\ncX\nd"));
  EXPECT_EQ(form.txtNotes.SelStart(), 8);
  ui::Unload(form);
  Settle();
}

TEST(QtDriverPrinting, DocumentsBecomePdfFilesWithoutAPrinter) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  // The clock is held at a quarter of a day past midnight, which is the 06.00.00 expected in the
  // file's name. It is reset only after EndDoc(), once the file has been named.
  vb::SetClock([] { return vb::Date{vb::DateSerial(2026, 3, 11).serial + 0.25}; });
  qtui::QtDriver driver;
  QTemporaryDir out;
  driver.SetPdfFolder(out.path().toStdString());
  ui::Printer printer(driver);
  printer.SetDocumentName("Work order 004711");
  printer.Print("Work order 004711");
  printer.NewPage();
  printer.Line(0, 0, 1440, 1440);
  // The user is told that there is no printer, and where the file went.
  QString told;
  // This has to be set up before EndDoc(), which does not return while its message is open.
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    told = box->windowTitle() + QLatin1Char('|') + box->text();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  printer.EndDoc();
  vb::ResetClock();
  ASSERT_EQ(driver.PdfFiles().size(), 1u);
  const QFileInfo pdf(QString::fromStdString(driver.PdfFiles().front()));
  EXPECT_EQ(pdf.fileName(), QStringLiteral("Work order 004711 2026-03-11 06.00.00.pdf"));
  EXPECT_GT(pdf.size(), 500);
  EXPECT_EQ(told, QStringLiteral("No Printer|No printer is installed on this computer. The "
                                 "document is saved as:\n") +
                      pdf.filePath());
}

// In a print run the PDF files are not told one by one: the run answers
// them, to tell at its end.
TEST(QtDriverPrinting, APrintRunTellsItsPdfFilesAtItsEnd) {
  qtui::QtDriver driver;
  if (driver.HasPrinter()) GTEST_SKIP() << "a printer is installed";
  QTemporaryDir out;
  driver.SetPdfFolder(out.path().toStdString());
  QStringList told;
  // Declared after `told`, so it is destroyed first and takes any timer still waiting with it;
  // none can then write to a list that is gone.
  QObject context;
  auto closeBoxes = [&] {
    QTimer::singleShot(200, &context, [&] {
      // A timer that finds no box adds nothing, so `told` lists only boxes that really appeared.
      if (QWidget* w = QApplication::activeModalWidget()) {
        told << w->windowTitle();
        QTest::keyClick(w, Qt::Key_Escape);
      }
    });
  };
  driver.BeginPrintRun();
  for (const char* name : {"Work order 004711", "Work order 004712"}) {
    ui::Printer printer(driver);
    printer.SetDocumentName(name);
    printer.Print(name);
    closeBoxes();
    printer.EndDoc();
  }
  // A document whose file cannot be written is not among them, and is
  // told: the first of the run alone.
  QFile blocker(out.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  driver.SetPdfFolder(out.filePath("blocker/pdf").toStdString());
  std::vector<std::string> logged;
  driver.SetErrorHandler([&](const std::string& m) { logged.push_back(m); });
  for (const char* name : {"Work order 004713", "Work order 004714"}) {
    ui::Printer printer(driver);
    printer.SetDocumentName(name);
    printer.Print(name);
    closeBoxes();
    printer.EndDoc();
  }
  const std::vector<std::string> files = driver.EndPrintRun();
  EXPECT_EQ(files, driver.PdfFiles());
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(told, QStringList{"Printing"});
  // The first failure, 004713, was shown in the "Printing" box and did not reach the handler; the
  // second, 004714, reached the handler without a box.
  ASSERT_EQ(logged.size(), 1u);
  const std::string failed =
      "The document \"Work order 004714\" could not be printed.\r\n"
      "Cannot save \"" +
      out.filePath("blocker/pdf").toStdString();
  // Only the start of the message is compared; what follows the path is left open.
  EXPECT_EQ(logged[0].rfind(failed, 0), 0u) << logged[0];
  // The first call handed over the run's files and left none behind for a second.
  EXPECT_TRUE(driver.EndPrintRun().empty());
}

TEST(QtDriverConversions, FileFiltersBecomeQtNameFilters) {
  // A pattern in the description's brackets gives way to the full list, while brackets holding
  // other words, as in "Orders (current)", stay and the list is added. An empty description is
  // replaced by the pattern itself.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Text (*.txt)", "*.txt"},         {"Spreadsheets", "*.xls;*.xlsx"},
      {"Excel (*.xls)", "*.xls;*.xlsx"}, {"Orders (current)", "*.txt"},
      {"All files (*.*)", "*.*"},        {"", "*.csv"},
  };
  EXPECT_EQ(qtui::detail::NameFilters(pairs),
            (QStringList{"Text (*.txt)", "Spreadsheets (*.xls *.xlsx)", "Excel (*.xls *.xlsx)",
                         "Orders (current) (*.txt)", "All files (*)", "*.csv (*.csv)"}));
}

TEST(QtDriverConversions, TextPositionsBetweenTheBoxAndItsWidget) {
  using namespace qtui::detail;
  struct Case {
    std::string text;
    bool multi;
    // `model` counts characters of the program's text, with a line break as two; `widget` counts
    // Qt's 16-bit units, with a break as one in a multi-line box. In "a\r\n\r\nb" the 5 characters
    // before "b" are thus 3 units.
    int model, widget;
  };
  // "\xF0\x9F\x94\xA7" is one character beyond 16 bits: two units in Qt.
  const Case cases[] = {
      {"ab\r\ncd", true, 5, 4},          {"ab\r\ncd", false, 5, 5},
      {"\xC3\xA9t\xC3\xA9", true, 2, 2}, {"x\xF0\x9F\x94\xA7y", false, 2, 3},
      {"a\r\n\r\nb", true, 5, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWidgetPos(c.text, c.model, c.multi), c.widget) << c.text;
    EXPECT_EQ(ToModelPos(c.text, c.widget, c.multi), c.model) << c.text;
  }
  // A lone carriage return becomes a line break too.
  EXPECT_EQ(WidgetText("ab\r\ncd\re", true), QStringLiteral("ab\ncd\ne"));
  EXPECT_EQ(ModelText(QStringLiteral("ab\ncd"), true), "ab\r\ncd");
  // The count is in characters, not bytes: the two kept here take three bytes.
  EXPECT_EQ(FirstChars("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
}

}  // namespace
}  // namespace qtui_test
