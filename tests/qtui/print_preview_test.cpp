// The print preview's work ends with it: closed while its page is still
// read and cut, its window, its job, its reading threads and its steps go
// at once, even where the code that showed it goes on (as the report
// viewer stays open under it); and ten previews of a large page keep no
// more memory than one.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/print/page_job.h"
#include "qtui/print/sheet_view.h"
#include "qtui/qt_driver.h"
#include "small_form.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/htmlview.h"

namespace qtui_test {
namespace {

using qtui::detail::PageWork;
using qtui::detail::PageWorkNow;

// A reading thread ends at its next tag, or once the slice it is reading
// into a document is read, within moments of the close (preview_bench
// measures how long: stop_ms). One still reading after this long never
// ends.
constexpr int kNeverEndsMs = 20000;

// A text report of `lines` lines, as the program writes its reports: some
// hundred slices of the reading.
QString ReportPage(const QTemporaryDir& dir, int lines) {
  const QString path = dir.filePath(QStringLiteral("report.htm"));
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(
      "<html><head><style>body { font-family: monospace; font-size: 9pt; }</style>"
      "</head><body>\n");
  QByteArray chunk;
  for (int i = 0; i < lines; ++i) {
    chunk += QByteArray::number(i) + ". WORK&nbsp;ORDER&nbsp;#50" + QByteArray::number(i % 9973) +
             "&nbsp;(OPEN)&nbsp;-&nbsp;P1L3-PACK-01&nbsp;CASE&nbsp;JAM<br>\n";
    if (chunk.size() > (1 << 16)) file.write(std::exchange(chunk, {}));
  }
  file.write(chunk + "<p>Printed</p></body></html>");
  return path;
}

// A print preview: the page on sheets, and its close button.
class PreviewForm : public ui::Form {
 public:
  explicit PreviewForm(ui::Driver& d) : Form(d, "frmPreview") {
    Move(0, 0, 9000, 9000);
    wb.SetShowsSheets(true);
    wb.Move(0, 500, 8800, 8000);
    cmdClose.SetCaption("Close");
    cmdClose.Move(100, 50, 1000, 375);
    cmdClose.Click = [this] { ui::Unload(*this); };
  }
  ui::HtmlView wb{this, "wb"};
  ui::CommandButton cmdClose{this, "cmdClose"};
};

// Runs the events for `ms` milliseconds, or until `done` answers true.
template <typename Done>
void RunEvents(int ms, Done done) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms && !done()) {
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// Closed from its button while its page is still being cut, as the user
// closes it, the preview stops: its window and its job are gone at once,
// no step is taken (no sheet made) and no slice handed over after the
// close, and the reading threads end. The preview is shown from a window's
// button, and that window stays (as the report viewer stays under its
// preview), so the program's code has not returned when the preview
// closes. Three previews in a row: none keeps a window, a job or a thread.
TEST(QtPrintPreview, AClosedPreviewStopsAllItsWorkAtOnce) {
  QTemporaryDir dir;
  const QString page = ReportPage(dir, 200000);
  const PageWork before = PageWorkNow();
  qtui::QtDriver driver;
  SmallForm viewer(driver, "frmViewer");
  struct Close {
    int sheets = 0;
    bool finished = true;
    bool windowKept = true;
    PageWork at, after;
    bool stopped = false;
  };
  std::vector<Close> closes;
  viewer.cmdClose.Click = [&] {
    for (int i = 0; i < 3; ++i) {
      PreviewForm preview(driver);
      preview.wb.Navigate(page.toStdString());
      Close close;
      QPointer<QWidget> window;
      // Closed once its first sheets show and its page is still being cut.
      auto* poll = new QTimer;
      QObject::connect(poll, &QTimer::timeout, poll, [&] {
        auto* view = dynamic_cast<qtui::detail::SheetView*>(qtui::WidgetOf(preview.wb));
        if (!view || !view->Job() || view->SheetCount() < 3) return;
        poll->stop();
        close.sheets = view->SheetCount();
        close.finished = view->Job()->Finished();
        window = qtui::WindowOf(preview);
        QTest::mouseClick(qtui::WidgetOf(preview.cmdClose), Qt::LeftButton);
      });
      poll->start(5);
      preview.Show(ui::vbModal, viewer);
      delete poll;
      close.at = PageWorkNow();
      close.windowKept = !window.isNull();
      RunEvents(kNeverEndsMs, [] { return PageWorkNow().readings == 0; });
      close.stopped = PageWorkNow().readings == 0;
      // And nothing after it either.
      RunEvents(200, [] { return false; });
      close.after = PageWorkNow();
      closes.push_back(close);
    }
  };
  viewer.Show();
  Settle();
  QTest::mouseClick(qtui::WidgetOf(viewer.cmdClose), Qt::LeftButton);
  ASSERT_EQ(closes.size(), 3u);
  for (const Close& c : closes) {
    EXPECT_GE(c.sheets, 3);
    EXPECT_FALSE(c.finished) << "the page must still be cut when the preview closes";
    EXPECT_EQ(c.at.jobs, before.jobs);
    EXPECT_FALSE(c.windowKept) << "the closed preview's window, and what it holds, stays";
    EXPECT_EQ(c.after.steps, c.at.steps);
    EXPECT_EQ(c.after.slices, c.at.slices);
    EXPECT_EQ(c.after.jobs, before.jobs);
    EXPECT_EQ(c.after.readings, 0);
    EXPECT_TRUE(c.stopped) << "the reading threads went on";
  }
  Settle();
}

// Ten previews of a large page opened and closed one after the other keep
// no more memory than the first: what a reading thread took goes back when
// it ends. Measured in a child built from the print path's sources, without
// the sanitizers, so that its memory is the preview's own.
TEST(QtPrintMemory, TenPreviewsKeepNoMoreThanOne) {
  QTemporaryDir dir;
  const QString page = ReportPage(dir, 100000);
  QProcess probe;
  probe.start(QStringLiteral(PALVERON_PRINT_PAGE_PROBE),
              {QStringLiteral("--previews"), QStringLiteral("10"), page});
  ASSERT_TRUE(probe.waitForFinished(-1));
  const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
  ASSERT_EQ(probe.exitCode(), 0) << out.toStdString();
  std::vector<long long> rss;
  for (auto it = QRegularExpression(QStringLiteral("closed (\\d+) kB")).globalMatch(out);
       it.hasNext();)
    rss.push_back(it.next().captured(1).toLongLong());
  ASSERT_EQ(rss.size(), 10u) << out.toStdString();
  // A few megabytes of the allocator's and Qt's own, once.
  EXPECT_LT(*std::max_element(rss.begin(), rss.end()) - rss.front(), 4 * 1024) << out.toStdString();
}

}  // namespace
}  // namespace qtui_test
