// HTML pages under the Qt driver: a page printed without a printer becomes
// a PDF file named after the page's title.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>

#include "qt_test_env.h"
#include "qtui/qt_driver.h"
#include "vb/datetime.h"

namespace qtui_test {
namespace {

TEST(QtPages, APagePrintedWithoutAPrinterIsNamedAfterItsTitleAndTheTime) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  vb::SetClock([] { return vb::Date{vb::DateSerial(2026, 3, 11).serial + 0.75}; });
  qtui::QtDriver driver;
  QTemporaryDir out, pages;
  driver.SetPdfFolder(out.path().toStdString());
  const QString page = pages.filePath(QStringLiteral("tbltmp.htm"));
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "<html><head><title>Work Order #000120</title></head>"
      "<body><p>GREASE</p></body></html>");
  file.close();
  // Each print tells the user where the file went.
  int told = 0;
  auto* answer = new QTimer;
  QObject::connect(answer, &QTimer::timeout, answer, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++told;
      QTest::keyClick(box, Qt::Key_Escape);
    }
  });
  answer->start(10);
  ASSERT_TRUE(driver.PrintHtml(page.toStdString(), false));
  ASSERT_TRUE(driver.PrintHtml(page.toStdString(), false));
  delete answer;
  vb::ResetClock();
  ASSERT_EQ(driver.PdfFiles().size(), 2u);
  EXPECT_EQ(QFileInfo(QString::fromStdString(driver.PdfFiles()[0])).fileName(),
            QStringLiteral("Work Order 000120 2026-03-11 18.00.00.pdf"));
  EXPECT_EQ(QFileInfo(QString::fromStdString(driver.PdfFiles()[1])).fileName(),
            QStringLiteral("Work Order 000120 2026-03-11 18.00.00 (2).pdf"));
  EXPECT_GT(QFileInfo(QString::fromStdString(driver.PdfFiles()[1])).size(), 500);
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace qtui_test
