// A custom report's grid printed under the Qt driver, as a user prints it
// from the report's output window: the page its print writes (each cell's
// end tags out of order) reaches Qt as a tree one table deep, is laid out on
// sheets, and goes to a PDF file with as many pages; a page of the same form
// with a thousand records likewise. A print of a long page shows how far it
// is and can be cancelled, leaving no file behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <string>

#include "app/qt_app.h"
#include "core/frmPrint.h"
#include "core/option_store.h"
#include "core/print_page.h"
#include "core/print_templates.h"
#include "core/settings.h"
#include "qtui/print/page_sheets.h"
#include "qtui/qt_driver.h"
#include "reports/custom_reports.h"
#include "reports/frmOutput.h"
#include "support/demo_program.h"

namespace {

int Depth(QTextFrame* frame) {
  int deepest = 0;
  for (QTextFrame* child : frame->childFrames()) deepest = std::max(deepest, Depth(child));
  return deepest + 1;
}

// The pages of a PDF file, as its page objects.
int PdfPages(const QString& file) {
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly)) return -1;
  static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page\b(?!s))"));
  return static_cast<int>(QString::fromLatin1(pdf.readAll()).count(page));
}

// The sheets of the page file `path` on the driver's paper, and the depth of
// the frames Qt builds from it.
std::pair<int, int> SheetsAndDepth(qtui::QtDriver& driver, const QString& path) {
  QTextDocument doc;
  EXPECT_TRUE(qtui::detail::LoadHtmlPage(doc, path));
  const qtui::detail::PageSheets sheets(doc, driver.Printer().pageLayout());
  return {sheets.Count(), Depth(doc.rootFrame())};
}

// Answers each box that says where a PDF file went.
struct BoxAnswers {
  BoxAnswers() {
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++told;
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    timer.start(10);
  }
  QTimer timer;
  int told = 0;
};

// The page of a report of `records` records: the report's own page with its
// records repeated.
QString RepeatedRecords(const QString& page, int times) {
  const qsizetype from = page.indexOf(QLatin1String("WIDTH=\"600\">")) + 12;
  const qsizetype to = page.lastIndexOf(QLatin1String("</TABLE>"));
  if (from < 12 || to < from) return QString();
  return page.left(from) + page.mid(from, to - from).repeated(times) + page.mid(to);
}

TEST(PagePrintQt, AReportGridPrintsOnSheetsLikeAnyPage) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  test::DemoProgramFixture f;
  qtui::QtDriver driver;
  QTemporaryDir pdfs;
  driver.SetPdfFolder(pdfs.path().toStdString());
  auto program = app_test::QtProgramOn(f, driver);
  core::Program& p = *program;
  core::LoadSettings(p);
  core::WriteProgramTemplates(p.AppFolder);
  p.Get<core::PrintClock>().wait = [](int) {};
  // Printed at once, as bulk print and the "no preview" option do.
  p.Get<core::OptionStore>().SetChecked(core::kBoxNoPrintPreview, true);

  const std::string title = "OPEN WORK ORDER COUNT - BY ITEM";
  ASSERT_TRUE(reports::RunCustom(p, title, reports::CustomRunner::User));
  frmOutput& out = p.Form<frmOutput>();
  out.SetCaption("Report (Output) - " + title);
  const long records = out.MFG1.Rows() - 1;
  ASSERT_GT(records, 20);
  BoxAnswers answers;
  out.Command10_Click();
  ui::Unload(out);
  app_test::Settle();

  const QString page = QString::fromStdString(core::PageFilePath(p));
  const auto [sheets, depth] = SheetsAndDepth(driver, page);
  EXPECT_EQ(depth, 2) << "the grid is one table under the page";
  EXPECT_GT(sheets, 1);
  ASSERT_EQ(driver.PdfFiles().size(), 1u);
  EXPECT_EQ(PdfPages(QString::fromStdString(driver.PdfFiles()[0])), sheets);
  EXPECT_EQ(answers.told, 1);

  // The same form with more than a thousand records.
  QFile in(page);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QString large = RepeatedRecords(QString::fromUtf8(in.readAll()), 1000 / records + 1);
  ASSERT_FALSE(large.isEmpty());
  const QString largeFile = pdfs.filePath(QStringLiteral("large.htm"));
  QFile write(largeFile);
  ASSERT_TRUE(write.open(QIODevice::WriteOnly));
  write.write(large.toUtf8());
  write.close();
  const auto [largeSheets, largeDepth] = SheetsAndDepth(driver, largeFile);
  EXPECT_EQ(largeDepth, 2);
  EXPECT_GT(largeSheets, 5 * sheets);
  ASSERT_TRUE(driver.PrintHtml(largeFile.toStdString(), false));
  ASSERT_EQ(driver.PdfFiles().size(), 2u);
  EXPECT_EQ(PdfPages(QString::fromStdString(driver.PdfFiles()[1])), largeSheets);
  program.reset();
  app_test::Settle();
}

// A long page's print shows a window with its progress; Cancel there stops
// the print, and nothing of it stays behind.
TEST(PagePrintQt, ALongPrintShowsItsProgressAndCanBeCancelled) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  qtui::QtDriver driver;
  QTemporaryDir folder;
  driver.SetPdfFolder(folder.filePath(QStringLiteral("pdf")).toStdString());
  // A text report of many lines.
  QString lines;
  for (int i = 0; i < 40000; ++i)
    lines += QStringLiteral("WO#&nbsp;%1&nbsp;&nbsp;PUMP-%2&nbsp;:&nbsp;FEED&nbsp;PUMP<br>\r\n")
                 .arg(100000 + i)
                 .arg(i % 97);
  const QString file = folder.filePath(QStringLiteral("tbltmp.htm"));
  QFile page(file);
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write((QStringLiteral("<html><head><title>Long Report</title></head><body>") + lines +
              QStringLiteral("</body></html>"))
                 .toUtf8());
  page.close();

  int shown = 0;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, &cancel, [&] {
    if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
      ++shown;
      auto* button = progress->findChild<QPushButton*>();
      if (progress->value() > 0 && button) QTest::mouseClick(button, Qt::LeftButton);
    }
  });
  cancel.start(20);
  EXPECT_FALSE(driver.PrintHtml(file.toStdString(), false));
  cancel.stop();
  EXPECT_GT(shown, 0);
  EXPECT_TRUE(driver.PdfFiles().empty());
  EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("pdf")))
                  .entryList(QDir::Files | QDir::NoDotAndDotDot)
                  .isEmpty());
}

}  // namespace
