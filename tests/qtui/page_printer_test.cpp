// Prints of pages that lose or mix no file: one print at a time, a file
// written whole or not at all (a full disk too) with the mode it should
// have, a cancelled print that leaves nothing of its own and touches
// nothing of another's, a killed one whose leftover the next print removes,
// and its progress window gone before its message shows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/file_size_limit.h"
#include "common/small_disk.h"
#include "common/spawn_self.h"
#include "qt_test_env.h"
#include "qtui/pdf_file.h"
#include "qtui/print/page_printer.h"
#include "qtui/qt_driver.h"
#include "ui/printer.h"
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

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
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

  // A folder on a disk of `kilobytes` of its own, for the test's thread;
  // empty where none can be mounted.
  QString SmallDiskFolder(size_t kilobytes) {
    const QString folder = out.filePath(QStringLiteral("small"));
    QDir().mkpath(folder);
    disk_ = std::make_unique<test_files::SmallDisk>(folder.toStdString(), kilobytes);
    return disk_->Mounted() ? folder : QString();
  }

  qtui::QtDriver driver;
  QTemporaryDir out, pages;

 private:
  std::unique_ptr<test_files::SmallDisk> disk_;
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

// Cancel leaves nothing of the print: no file under a name, nor its
// temporary file; another program's file of the same title and second,
// which has the first name, stays as it was.
TEST_F(QtPagePrinter, ACancelledPrintLeavesNoFileAndTouchesNoOther) {
  const QString other =
      QDir(out.path()).filePath(QStringLiteral("Report A 2026-03-11 18.00.00.pdf"));
  ASSERT_TRUE(WriteAll(other, "another workstation's print"));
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
  // While it printed, nothing of it stood under a name of its own.
  EXPECT_FALSE(during.contains(QStringLiteral("Report A 2026-03-11 18.00.00 (2).pdf")))
      << during.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Files(out.path()), QStringList{QStringLiteral("Report A 2026-03-11 18.00.00.pdf")});
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("another workstation's print"));
  EXPECT_TRUE(driver.PdfFiles().empty());
}

// Draws `sheets` numbered sheets into the PDF file at `path`, as a print
// does; what Qt answers, which is true even when the disk refused the file.
bool DrawPdf(const QString& path, int sheets) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (int i = 0; i < sheets; ++i) {
    if (i > 0) printer.newPage();
    painter.drawText(200, 200, QStringLiteral("Sheet %1 of a print").arg(i + 1));
  }
  return painter.end();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_mode & 07777;
}

// A file the print goes to is replaced only by a whole one, which keeps the
// replaced file's mode: cancelled, or cut short by a full disk (which Qt's
// writer does not tell), the user's file stays as it was; and no
// temporary file stays behind either way.
TEST(QtPdfFile, AnExistingFileIsReplacedOnlyByAWholeOne) {
  QTemporaryDir dir;
  const QString old = dir.filePath(QStringLiteral("old.pdf"));
  struct Case {
    const char* what;
    int sheets;
    bool diskFull, commit, replaced;
  } cases[] = {
      {"cancelled", 3, false, false, false},
      {"cut short by a full disk", 80, true, true, false},
      {"whole", 3, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QFile file(old);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write("the user's file");
    }
    ::chmod(QFile::encodeName(old).constData(), 0640);
    {
      qtui::detail::PdfFile pdf(old);
      ASSERT_TRUE(pdf.Ok());
      std::optional<test_files::FileSizeLimit> full;
      if (c.diskFull) full.emplace(8 * 1024);
      EXPECT_TRUE(DrawPdf(pdf.TemporaryPath(), c.sheets));
      // Not committed, it goes as a print that did not end.
      if (c.commit) {
        EXPECT_EQ(pdf.Commit(), c.replaced);
      }
      full.reset();
      if (c.commit && !c.replaced) {
        EXPECT_EQ(pdf.Problem(), "Cannot save \"" + old.toStdString() +
                                     "\": the file is larger than may be written there.");
      }
    }
    const QByteArray now = ReadAll(old);
    EXPECT_EQ(now.startsWith("%PDF"), c.replaced);
    if (!c.replaced) {
      EXPECT_EQ(now, QByteArray("the user's file"));
    }
    EXPECT_EQ(ModeOf(old), 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.pdf"});
  }
}

// Whether a PDF file is whole is read from the file itself: its end, and
// the table of its parts where the end says it begins.
TEST(QtPdfFile, AWholeFileIsToldFromOneThatLostBytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("whole.pdf"));
  ASSERT_TRUE(DrawPdf(path, 5));
  const QByteArray whole = ReadAll(path);
  const qsizetype middle = whole.size() / 2;
  struct Case {
    const char* what;
    QByteArray bytes;
    bool whole;
  } cases[] = {
      {"whole", whole, true},
      {"cut short", whole.left(whole.size() - 200), false},
      {"its end alone lost", whole.left(whole.size() - 6), false},
      {"bytes lost in the middle", whole.left(middle) + whole.mid(middle + 512), false},
      {"bytes lost in the table",
       whole.left(whole.lastIndexOf("trailer") - 20) + whole.mid(whole.lastIndexOf("trailer")),
       false},
      {"empty", QByteArray(), false},
      {"no PDF", QByteArray("%%EOF"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile file(dir.filePath(QStringLiteral("case.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    file.write(c.bytes);
    file.flush();
    EXPECT_EQ(qtui::detail::WholePdf(file.handle(), c.bytes.size()), c.whole);
  }
}

// Answers the windows a print shows for as long as it lasts: a message box
// with Return, the print dialog with the file `dialogFile` names then, in
// the colour mode `dialogMode` names ("color" or "grayscale").
class PrintWindowsAnswered {
 public:
  PrintWindowsAnswered() {
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        told << box->windowTitle() + QStringLiteral(": ") + box->text();
        QTest::keyClick(box, Qt::Key_Return);
      } else if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* mode = dialog->findChild<QRadioButton*>(dialogMode);
        if (!name || !mode) return dialog->reject();
        name->setText(dialogFile);
        mode->setChecked(true);
        dialog->accept();
      }
    });
    poll_.start(10);
  }
  QString dialogFile;
  QString dialogMode = QStringLiteral("color");
  QStringList told;

 private:
  QTimer poll_;
};

// A print into a new file: whole, with the mode any new file of the user
// gets; on a full disk, no file at all, and a message that names the file
// and why.
TEST_F(QtPagePrinter, APrintIsWholeWithANewFilesModeOrFailsSayingWhy) {
  const mode_t mask = ::umask(022);
  PrintWindowsAnswered answer;
  const QStringList& told = answer.told;
  const QString small = LongPage(pages, QStringLiteral("Report D"), 200);
  EXPECT_TRUE(driver.PrintHtml(small.toStdString(), false));
  const QString printed =
      QDir(out.path()).filePath(QStringLiteral("Report D 2026-03-11 18.00.00.pdf"));
  EXPECT_EQ(ModeOf(printed), 0644u);
  const QString large = LongPage(pages, QStringLiteral("Report E"), 20000);
  {
    test_files::FileSizeLimit full(256 * 1024);
    EXPECT_FALSE(driver.PrintHtml(large.toStdString(), false));
  }
  ::umask(mask);
  EXPECT_EQ(Files(out.path()), QStringList{QStringLiteral("Report D 2026-03-11 18.00.00.pdf")});
  ASSERT_EQ(told.size(), 2) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("No Printer: "))) << told[0].toStdString();
  const QString lost =
      QDir(out.path()).filePath(QStringLiteral("Report E 2026-03-11 18.00.00.pdf"));
  EXPECT_EQ(told[1], QStringLiteral("Printing: The page \"Report E\" could not be printed.\n"
                                    "Cannot save \"%1\": the file is larger than may be written "
                                    "there.")
                         .arg(lost));
  EXPECT_EQ(driver.PdfFiles(), std::vector<std::string>{printed.toStdString()});
}

// The whole PDF file at `path`.
bool IsWholePdf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && qtui::detail::WholePdf(file.handle(), file.size());
}

// A print that failed on a full disk leaves nothing behind in the printer:
// the next print, chosen in the print dialog or not, into a folder with
// room, and the next document, are whole. In colour, and in grey, which the
// printer's own writer writes.
TEST_F(QtPagePrinter, AFailedPrintLeavesTheNextOnesClean) {
  const QString full = SmallDiskFolder(16);
  if (full.isEmpty()) GTEST_SKIP() << "no file system of its own can be mounted here";
  const QString old = QDir(full).filePath(QStringLiteral("Report E.pdf"));
  ASSERT_TRUE(WriteAll(old, "the user's file"));
  const QString page = LongPage(pages, QStringLiteral("Report E"), 3000);
  for (const char* mode : {"color", "grayscale"}) {
    SCOPED_TRACE(mode);
    qtui::QtDriver printing;
    QTemporaryDir folder;
    printing.SetPdfFolder(folder.path().toStdString());
    PrintWindowsAnswered answer;
    answer.dialogFile = old;
    answer.dialogMode = QString::fromLatin1(mode);
    EXPECT_FALSE(printing.PrintHtml(page.toStdString(), true));
    EXPECT_EQ(ReadAll(old), QByteArray("the user's file"));
    EXPECT_EQ(Files(full), QStringList{QStringLiteral("Report E.pdf")});

    EXPECT_TRUE(printing.PrintHtml(page.toStdString(), false));
    const QString exported =
        QDir(folder.path()).filePath(QStringLiteral("Report E 2026-03-11 18.00.00.pdf"));
    EXPECT_TRUE(IsWholePdf(exported));
    {
      ui::Printer document(printing);
      document.SetDocumentName("Work order 004711");
      document.Print("Work order 004711");
      document.EndDoc();
    }
    const QString documented =
        QDir(folder.path()).filePath(QStringLiteral("Work order 004711 2026-03-11 18.00.00.pdf"));
    EXPECT_TRUE(IsWholePdf(documented));
    const QString chosen = folder.filePath(QStringLiteral("chosen.pdf"));
    answer.dialogFile = chosen;
    EXPECT_TRUE(printing.PrintHtml(page.toStdString(), true));
    EXPECT_TRUE(IsWholePdf(chosen));

    const QString saved = QStringLiteral(
        "No Printer: No printer is installed on this computer. The document is saved as:\n%1");
    const QStringList expected = {
        QStringLiteral("Printing: The page \"Report E\" could not be printed.\nCannot save "
                       "\"%1\": there is not enough space on the disk.")
            .arg(old),
        saved.arg(exported), saved.arg(documented), saved.arg(chosen)};
    EXPECT_EQ(answer.told, expected) << answer.told.join(QLatin1Char('|')).toStdString();
  }
}

// A full disk stops a print at the sheet it cannot hold, not after the last
// one: the sheets drawn once the disk is full are at most the one whose
// write failed, and the user is told why; nothing of the print stays, and
// no other file is touched.
TEST_F(QtPagePrinter, AFullDiskStopsThePrintAtTheSheetItCannotHold) {
  const QString full = SmallDiskFolder(256);
  if (full.isEmpty()) GTEST_SKIP() << "no file system of its own can be mounted here";
  const QString other = QDir(full).filePath(QStringLiteral("other.pdf"));
  ASSERT_TRUE(WriteAll(other, "another print"));
  driver.SetPdfFolder(full.toStdString());
  const QString page = LongPage(pages, QStringLiteral("Report F"), 20000);
  // The bytes the print's file may still take at each sheet, as the print
  // reaches it: the disk's free blocks, and what is left of the file's last.
  std::vector<long long> room;
  const SheetHookFor hook([&](int) {
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(QFile::encodeName(full).constData(), &fs), 0);
    long long left = static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
    for (const QString& name : Files(full)) {
      if (!name.endsWith(QStringLiteral(".part"))) continue;
      const long long size = QFileInfo(QDir(full).filePath(name)).size();
      left += (size + fs.f_frsize - 1) / fs.f_frsize * fs.f_frsize - size;
    }
    room.push_back(left);
  });
  PrintWindowsAnswered answer;
  EXPECT_FALSE(driver.PrintHtml(page.toStdString(), false));
  EXPECT_EQ(answer.told,
            QStringList{
                QStringLiteral("Printing: The page \"Report F\" could not be printed.\n"
                               "Cannot save \"%1\": there is not enough space on the disk.")
                    .arg(QDir(full).filePath(QStringLiteral("Report F 2026-03-11 18.00.00.pdf")))});
  EXPECT_EQ(Files(full), QStringList{QStringLiteral("other.pdf")});
  EXPECT_EQ(ReadAll(other), QByteArray("another print"));
  ASSERT_GT(room.size(), 2u);
  // A write that fails fills the disk to its last byte.
  const auto drawnOnAFullDisk = std::count(room.begin(), room.end(), 0LL);
  EXPECT_LE(drawnOnAFullDisk, 1) << "of " << room.size() << " sheets";
  // It stopped for want of room: the last sheet found less than two
  // sheets' bytes left.
  long long sheet = 0;
  for (size_t i = 1; i < room.size(); ++i) sheet = std::max(sheet, room[i - 1] - room[i]);
  EXPECT_LE(room.back(), 2 * sheet) << room.size() << " sheets";
}

constexpr const char* kKilledPrintFolder = "PALVERON_KILLED_PRINT_FOLDER";

// Run by AKilledPrintsFileIsRemovedByTheNextPrint in a copy of the test
// program, which it kills while the print writes its file.
TEST_F(QtPagePrinter, PrintUntilKilled) {
  const char* folder = std::getenv(kKilledPrintFolder);
  if (!folder) GTEST_SKIP() << "run by QtPagePrinter.AKilledPrintsFileIsRemovedByTheNextPrint";
  driver.SetPdfFolder(folder);
  driver.SetUnattended(true);
  driver.PrintHtml(LongPage(pages, QStringLiteral("Report K"), 20000).toStdString(), false);
}

// A print killed while it writes its file leaves nothing under a name, and
// what it left the next print into that folder removes.
TEST_F(QtPagePrinter, AKilledPrintsFileIsRemovedByTheNextPrint) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kKilledPrintFolder) + "=" + out.path().toStdString());
  const std::string log = pages.filePath(QStringLiteral("child.log")).toStdString();
  const pid_t child =
      test_processes::StartSelf("qtui_tests", "QtPagePrinter.PrintUntilKilled", env, log);
  ASSERT_GT(child, 0);
  // Killed once its file has some sheets.
  QElapsedTimer waited;
  waited.start();
  QStringList left;
  while (waited.elapsed() < 180000) {
    left = Files(out.path());
    if (left.size() == 1 && QFileInfo(QDir(out.path()).filePath(left[0])).size() > 4096) break;
    QThread::msleep(20);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(left.size(), 1) << ReadAll(QString::fromStdString(log)).toStdString();
  EXPECT_TRUE(left[0].startsWith(QLatin1Char('.')) && left[0].endsWith(QStringLiteral(".part")))
      << left[0].toStdString();
  EXPECT_EQ(Files(out.path()), left) << "nothing under a name of its own";

  driver.SetUnattended(true);
  EXPECT_TRUE(
      driver.PrintHtml(LongPage(pages, QStringLiteral("Report L"), 10).toStdString(), false));
  EXPECT_EQ(Files(out.path()), QStringList{QStringLiteral("Report L 2026-03-11 18.00.00.pdf")});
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
