// The print preview under the Qt driver: it covers the screen's free area
// by itself (no window manager needs to honour the maximised state), its
// close button lies inside it, and Escape closes it. A work order's page
// shows on sheets laid out as the printer gets them, spans them as the
// template means, and without a printer it is printed into a PDF file named
// after the order.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/qt_app.h"
#include "core/frmPrint.h"
#include "core/option_store.h"
#include "core/print_page.h"
#include "core/print_templates.h"
#include "core/settings.h"
#include "program/install_all.h"
#include "qtui/app.h"
#include "qtui/print/page_job.h"
#include "qtui/print/page_sheets.h"
#include "qtui/qt_driver.h"
#include "qtui/print/page_job.h"
#include "qtui/print/sheet_view.h"
#include "support/demo_program.h"
#include "support/lookup_site.h"
#include "support/rows.h"
#include "vb/datetime.h"
#include "workorders/printout.h"

namespace {

TEST(PrintPreviewQt, FillsTheScreenShowsItsCloseButtonAndClosesOnEscape) {
  test::DemoProgramFixture f;
  qtui::QtDriver driver;
  auto program = app_test::QtProgramOn(f, driver);
  core::Program& p = *program;
  core::LoadSettings(p);
  p.Get<core::OptionStore>().SetChecked(core::kBoxNoPrintPreview, false);
  test::WriteFile(core::PageFilePath(p), "<html><body><p>Work order 000120</p></body></html>");

  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QRect frame, window, close;
  bool closeShown = false, closedByEscape = false;
  auto* poll = new QTimer;
  // The preview is waited for however long it takes to show; Escape is
  // pressed in it until it closes, a few times at most.
  int escapes = 0;
  QObject::connect(poll, &QTimer::timeout, poll, [&] {
    frmPrint* preview = p.IfLoaded<frmPrint>();
    QWidget* w = preview ? qtui::WindowOf(*preview) : nullptr;
    if (escapes == 3) {  // Escape did nothing
      poll->stop();
      if (preview) ui::Unload(*preview);
      return;
    }
    if (!w || !w->isVisible() || !QApplication::activeModalWidget()) return;
    poll->stop();
    app_test::Settle();
    frame = w->frameGeometry();
    window = w->geometry();
    QWidget* button = qtui::WidgetOf(preview->Picture2);
    ASSERT_NE(button, nullptr);
    closeShown = button->isVisible();
    close = QRect(button->mapTo(w, QPoint(0, 0)), button->size());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    ++escapes;
    QTest::keyClick(target, Qt::Key_Escape);
    closedByEscape = p.IfLoaded<frmPrint>() == nullptr;
    if (!closedByEscape) poll->start(10);
  });
  poll->start(10);
  core::ShowPrintPage(p, "", "");
  delete poll;

  // The window with its frame covers the free area.
  EXPECT_EQ(frame, area);
  EXPECT_TRUE(closeShown);
  EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(close))
      << close.x() << "," << close.y() << " " << close.width() << "x" << close.height();
  EXPECT_TRUE(closedByEscape);
  EXPECT_EQ(p.IfLoaded<frmPrint>(), nullptr);
  program.reset();
  app_test::Settle();
}

// Where the preview lays out a table and the top of one of its cells, in
// pixels of the page.
QRectF TableRect(QTextDocument& doc, QTextTable& table) {
  return doc.documentLayout()->frameBoundingRect(&table);
}
QRectF CellRect(QTextDocument& doc, QTextTable& table, int row, int col) {
  return doc.documentLayout()->blockBoundingRect(
      table.cellAt(row, col).firstCursorPosition().block());
}

// The lines of every paragraph and cell of a laid-out page, and the page on
// which each begins.
template <typename Sheets>
QStringList LaidOutLines(QTextDocument& doc, const Sheets& sheets) {
  QStringList lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int sheet = sheets.SheetAt(layout->position().y() + line.y());
      lines << QString::number(sheet) + QLatin1Char(' ') +
                   b.text().mid(line.textStart(), line.textLength());
    }
  }
  return lines;
}

TEST(PrintPreviewQt, AWorkOrderShowsAsItPrintsAndPrintsIntoAFileNamedAfterIt) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  test::DemoProgramFixture f;
  qtui::QtDriver driver;
  QTemporaryDir pdfs;
  driver.SetPdfFolder(pdfs.path().toStdString());
  auto program = app_test::QtProgramOn(f, driver);
  core::Program& p = *program;
  core::LoadSettings(p);
  core::WriteProgramTemplates(p.AppFolder);
  p.Get<core::OptionStore>().SetChecked(core::kBoxNoPrintPreview, false);
  // An order whose item list has codes with hyphens.
  const std::string wo =
      test::Rows(
          f.site.qtasks(),
          "Select top 1 WONum from OpenWO where RoutType = 'MULTIPLE ITEM TASK' order by WONum")
          .at(0);
  vb::SetClock([] { return vb::Date{vb::DateSerial(2026, 3, 11).serial + 0.5}; });

  double textWidth = 0;
  int sheets = 0;
  QStringList shown;
  std::vector<QRectF> tables;
  QRectF byWho, date, notes, completion;
  int told = 0;
  auto* poll = new QTimer;
  // However long the page takes to be read and laid out (its thread may
  // fall far behind on a busy machine), the preview is waited for: a page
  // that is never laid out is left to the test command's time limit.
  QObject::connect(poll, &QTimer::timeout, poll, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++told;  // where the PDF file went
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    frmPrint* preview = p.IfLoaded<frmPrint>();
    QWidget* view = preview ? qtui::WidgetOf(preview->wb) : nullptr;
    auto* sheetView = dynamic_cast<qtui::detail::SheetView*>(view);
    // Shown once the page is laid out on its sheets.
    if (!tables.empty() || !sheetView || !view->isVisible() || preview->wb.Busy() ||
        !sheetView->Job() || !sheetView->Job()->Finished())
      return;
    app_test::Settle();
    // A work order is a page of one slice.
    QTextDocument* doc = sheetView->Job()->FirstDocument();
    ASSERT_NE(doc, nullptr);
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    textWidth = doc->pageSize().width() - root.leftMargin() - root.rightMargin();
    sheets = sheetView->SheetCount();
    shown = LaidOutLines(*doc, *sheetView->Job());
    QTextTable* last = nullptr;
    for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
      if (auto* table = qobject_cast<QTextTable*>(frame)) {
        tables.push_back(TableRect(*doc, *table));
        last = table;
      }
    }
    if (last && last->rows() == 2 && last->columns() == 4) {
      completion = TableRect(*doc, *last);
      byWho = CellRect(*doc, *last, 0, 1);
      date = CellRect(*doc, *last, 0, 3);
      notes = CellRect(*doc, *last, 1, 1);
    }
    // Printed from outside this timer, which must still answer the box.
    QTimer::singleShot(0, [&p] {
      if (frmPrint* shown = p.IfLoaded<frmPrint>())
        QTest::mouseClick(qtui::WidgetOf(shown->Picture3), Qt::LeftButton);
    });
  });
  poll->start(10);
  workorders::PrintWO(p, wo, 0);
  delete poll;
  vb::ResetClock();

  // The preview's lines and sheets are those of the page as it prints on
  // the printer's paper, the item codes whole among them.
  QTextDocument printed;
  ASSERT_TRUE(qtui::detail::LoadHtmlPage(printed, QString::fromStdString(core::PageFilePath(p))));
  const qtui::detail::PageSheets paper(printed, driver.Printer().pageLayout());
  EXPECT_EQ(sheets, paper.Count());
  EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(),
            LaidOutLines(printed, paper).join(QLatin1Char('\n')).toStdString());
  for (const QString& line : shown)
    EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("[A-Z0-9]-\\s*$"))))
        << line.toStdString();
  // Every table spans the sheet's text.
  ASSERT_EQ(tables.size(), 4u);
  for (const QRectF& t : tables)
    EXPECT_GT(t.width(), textWidth - 4) << t.width() << " of " << textWidth;
  // The completion row's cells for a name and a date take a third of the
  // width each and a hand's line in height (36 pixels, 9.5 mm); the notes
  // box several lines.
  ASSERT_FALSE(completion.isEmpty());
  EXPECT_GT(byWho.width(), completion.width() / 4);
  EXPECT_GT(date.width(), completion.width() / 4);
  EXPECT_GT(notes.top() - completion.top(), 36);
  EXPECT_GT(completion.bottom() - notes.top(), 110);
  // Printed from the preview without a printer: a PDF named after the
  // order and the time, and the user is told where it is.
  ASSERT_EQ(driver.PdfFiles().size(), 1u);
  EXPECT_EQ(QFileInfo(QString::fromStdString(driver.PdfFiles()[0])).fileName().toStdString(),
            "Work Order " + wo + " 2026-03-11 12.00.00.pdf");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(p.IfLoaded<frmPrint>(), nullptr);
  program.reset();
  app_test::Settle();
}

}  // namespace
