// Prints of pages that lose or mix no file: one print at a time, a file
// written whole or not at all, a cancelled print that leaves nothing of its
// own and touches nothing of another's, and its progress window gone
// before its message shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>

#include "qt_test_env.h"
#include "qtui/print/page_printer.h"
#include "qtui/qt_driver.h"
#include "vb/datetime.h"

namespace qtui_test {
namespace {

// A page titled `title` of `lines` lines, enough to print for a while.
QString LongPage(const QTemporaryDir& dir, const QString& title, int lines) {
  const QString path = dir.filePath(title + QStringLiteral(".htm"));
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QByteArray html = "<html><head><title>" + title.toUtf8() + "</title></head><body>";
  for (int i = 0; i < lines; ++i)
    html += title.toUtf8() + " line " + QByteArray::number(i) + "<br>\n";
  file.write(html + "<p>Printed</p></body></html>");
  return path;
}

QStringList Files(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A hook at each sheet a print draws, for as long as it lasts.
struct SheetHookFor {
  explicit SheetHookFor(qtui::detail::SheetHook hook) {
    qtui::detail::SetSheetHook(std::move(hook));
  }
  ~SheetHookFor() { qtui::detail::SetSheetHook(nullptr); }
  SheetHookFor(const SheetHookFor&) = delete;
  SheetHookFor& operator=(const SheetHookFor&) = delete;
};

class QtPagePrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
    vb::SetClock([] { return vb::Date{vb::DateSerial(2026, 3, 11).serial + 0.75}; });
    driver.SetPdfFolder(out.path().toStdString());
  }
  void TearDown() override { vb::ResetClock(); }

  qtui::QtDriver driver;
  QTemporaryDir out, pages;
};

// A second print started while one runs (a double click) is refused with
// a message: the first one's file holds the first page, and only it.
TEST_F(QtPagePrinter, ASecondPrintWhileOneRunsIsRefused) {
  driver.SetUnattended(true);
  const QString a = LongPage(pages, QStringLiteral("Report A"), 3000);
  const QString b = LongPage(pages, QStringLiteral("Report B"), 10);
  bool second = true;
  QTimer::singleShot(0, [&] { second = driver.PrintHtml(b.toStdString(), false); });
  EXPECT_TRUE(driver.PrintHtml(a.toStdString(), false));
  EXPECT_FALSE(second);
  EXPECT_EQ(Files(out.path()), QStringList{QStringLiteral("Report A 2026-03-11 18.00.00.pdf")});
  // Printing goes on once the first has ended.
  EXPECT_TRUE(driver.PrintHtml(b.toStdString(), false));
  EXPECT_EQ(Files(out.path()).size(), 2);
}

// Cancel leaves nothing of the print: not its file, whose name it took at
// once, nor its temporary file; another program's file of the same title
// and second, which took the first name, stays as it was.
TEST_F(QtPagePrinter, ACancelledPrintLeavesNoFileAndTouchesNoOther) {
  const QString other =
      QDir(out.path()).filePath(QStringLiteral("Report A 2026-03-11 18.00.00.pdf"));
  {
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("another workstation's print");
  }
  const QString page = LongPage(pages, QStringLiteral("Report A"), 2000);
  QStringList during;
  bool shown = false;
  // Cancelled in its progress window at its first sheet, which waits for
  // the window however quick the print.
  const SheetHookFor hook([&](int sheet) {
    if (sheet > 0) return;
    QProgressDialog* progress = nullptr;
    shown = QTest::qWaitFor([&] {
      progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      return progress && progress->isVisible();
    });
    during = Files(out.path());
    if (shown) progress->cancel();
  });
  EXPECT_FALSE(driver.PrintHtml(page.toStdString(), false));
  ASSERT_TRUE(shown);
  // While it printed, its name was taken beside the other's.
  EXPECT_TRUE(during.contains(QStringLiteral("Report A 2026-03-11 18.00.00 (2).pdf")))
      << during.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Files(out.path()), QStringList{QStringLiteral("Report A 2026-03-11 18.00.00.pdf")});
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("another workstation's print"));
  EXPECT_TRUE(driver.PdfFiles().empty());
}

// A file the print goes to is replaced only by a whole one: discarded, the
// user's file stays as it was; committed, it is the new one; and no
// temporary file stays behind either way.
TEST(QtPdfFile, AnExistingFileIsReplacedOnlyByACompleteOne) {
  QTemporaryDir dir;
  const QString old = dir.filePath(QStringLiteral("old.pdf"));
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    {
      QFile file(old);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write("the user's file");
    }
    {
      qtui::detail::PdfFile pdf(old, false);
      ASSERT_TRUE(pdf.Ok());
      QFile part(pdf.TemporaryPath());
      ASSERT_TRUE(part.open(QIODevice::WriteOnly));
      part.write("12 sheets of a print");
      part.close();
      if (complete) {
        EXPECT_TRUE(pdf.Commit());
      }
      // Otherwise it goes as a print that did not end.
    }
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              complete ? QByteArray("12 sheets of a print") : QByteArray("the user's file"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.pdf"});
  }
  // A name taken for the print is given up again, but not a file another
  // program has put in its place.
  const QString taken = dir.filePath(QStringLiteral("taken.pdf"));
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced);
    QFile(taken).open(QIODevice::WriteOnly);
    {
      qtui::detail::PdfFile pdf(taken, true);
      if (replaced) {
        QFile::remove(taken);
        QFile file(taken);
        file.open(QIODevice::WriteOnly);
        file.write("another program's file");
      }
    }
    EXPECT_EQ(QFileInfo::exists(taken), replaced);
  }
}

// A print that ends closes its progress window before it tells where its
// file went: the message stands alone and answers at once.
TEST_F(QtPagePrinter, AFinishedPrintsProgressWindowClosesBeforeItsMessage) {
  const QString page = LongPage(pages, QStringLiteral("Report C"), 2000);
  bool progressShown = false, progressAtMessage = true;
  QString told;
  // The print waits at its first sheet until its progress window shows.
  const SheetHookFor hook([&](int sheet) {
    if (sheet > 0) return;
    progressShown = QTest::qWaitFor([] {
      auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      return progress && progress->isVisible();
    });
  });
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      progressAtMessage = false;
      for (QWidget* w : QApplication::topLevelWidgets())
        progressAtMessage =
            progressAtMessage || (qobject_cast<QProgressDialog*>(w) && w->isVisible());
      told = box->windowTitle();
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  poll->start(10);
  EXPECT_TRUE(driver.PrintHtml(page.toStdString(), false));
  delete poll;
  EXPECT_TRUE(progressShown);
  EXPECT_EQ(told, QStringLiteral("No Printer"));
  EXPECT_FALSE(progressAtMessage);
}

}  // namespace
}  // namespace qtui_test
