// Pages on sheets as a reader expects them, and pages of any size printed
// in bounded memory: what each sheet draws (the text a PDF file gets, read
// by a paint engine that records it), records, section heads and footers
// kept with what belongs to them, the rules held across the slices of a
// long page, and the peak memory of a print of millions of lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextItem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qt_test_env.h"
#include "qtui/print/html_slices.h"
#include "qtui/print/page_job.h"
#include "qtui/print/page_sheets.h"

namespace qtui_test {
namespace {

using qtui::detail::PageJob;
using qtui::detail::PageSheets;

// A device whose engine keeps the text drawn on it, as a PDF file keeps it:
// clipped or not.
class TextRecorder : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine_; }
  QStringList Texts() const { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return 2000;
      case PdmHeight:
        return 4000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default:
        return 1000;
    }
  }

 private:
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return User; }
    QStringList texts;
  };
  mutable Engine engine_;
};

// The text each sheet draws, one entry a sheet.
template <typename Sheets>
std::vector<QString> SheetTexts(Sheets& sheets, int count) {
  std::vector<QString> out;
  for (int i = 0; i < count; ++i) {
    TextRecorder recorder;
    QPainter painter(&recorder);
    sheets.Draw(painter, i);
    painter.end();
    out.push_back(recorder.Texts().join(QLatin1Char('\n')));
  }
  return out;
}

// Paper of 300 by 300 points (400 by 400 pixels) without unprintable
// margins: sheets with the text some 290 pixels tall.
QPageLayout SquarePaper() {
  return QPageLayout(QPageSize(QSizeF(300, 300), QPageSize::Point), QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// The sheets on which each of `marks` is drawn.
std::map<QString, std::vector<int>> WhereDrawn(const std::vector<QString>& sheets,
                                               const QStringList& marks) {
  std::map<QString, std::vector<int>> at;
  for (const QString& mark : marks) {
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(mark)));
    for (size_t s = 0; s < sheets.size(); ++s)
      if (sheets[s].contains(whole)) at[mark].push_back(static_cast<int>(s));
  }
  return at;
}

// Writes `html` as a page file in `dir`.
QString PageFile(const QTemporaryDir& dir, const QString& name, const QString& html) {
  const QString path = dir.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(html.toUtf8());
  return path;
}

// A job's page, read in slices and cut, with each of its sheets at hand.
struct JobSheets {
  explicit JobSheets(const QString& path, const QPageLayout& paper)
      : job(std::make_shared<PageJob>(path, paper)) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return job->Finished(); }, 120000));
  }
  void Draw(QPainter& painter, int index) {
    job->Want(index, index);
    EXPECT_TRUE(QTest::qWaitFor([&] { return job->HasSheet(index); }, 60000));
    job->Draw(painter, index);
  }
  std::shared_ptr<PageJob> job;
};

// The grid of a custom report as its print writes it: each record a row per
// field and a row of rules, three rows, so that a slice of 200 rows would
// end inside a record.
QString GridPage(int records, int lead = 0) {
  QString html = QStringLiteral("<html><body><h3>OPEN WORK ORDER COUNT - BY ITEM</h3>");
  for (int i = 0; i < lead; ++i) html += QStringLiteral("<div>Selected: all items</div>");
  html += QStringLiteral(
      "<BR><TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"600\">");
  for (int r = 1; r <= records; ++r) {
    for (const char* field : {"ITEM", "TOTAL"}) {
      html += QStringLiteral(
                  "<TD WIDTH =\"25%\" VALIGN='TOP'><SPAN STYLE=\"Font-Size : 7pt\"><FONT "
                  "FACE=\"Arial\">%1</TD></FONT></SPAN><TD WIDTH =\"75%\" VALIGN='TOP'><SPAN "
                  "STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial\"><b>%1%2</b></TD></FONT></SPAN></TR>")
                  .arg(QString::fromLatin1(field))
                  .arg(r);
    }
    html += QStringLiteral("<TR><TD><HR></TD><TD><HR></TD></TR>");
  }
  return html + QStringLiteral("</TABLE><hr><p>Printed today</p></body></html>");
}

// Each line and row is drawn on the one sheet it lies on: none on the
// sheet before or after it as text cut off by the sheet's edge.
TEST(QtPrintSheets, ASheetDrawsOnlyWhatLiesOnIt) {
  QString html = QStringLiteral("<p>");
  for (int i = 1; i <= 60; ++i) html += QStringLiteral("Line%1<br>").arg(i);
  html += QStringLiteral("</p><table border=1 width=\"100%\">");
  for (int i = 1; i <= 60; ++i) html += QStringLiteral("<tr><td>Row%1</td></tr>").arg(i);
  html += QStringLiteral("</table>");
  QTextDocument doc;
  doc.setHtml(html);
  const PageSheets sheets(doc, SquarePaper());
  ASSERT_GT(sheets.Count(), 4);
  QStringList marks;
  for (int i = 1; i <= 60; ++i) marks << QStringLiteral("Line%1").arg(i) << QStringLiteral("Row%1").arg(i);
  const auto at = WhereDrawn(SheetTexts(sheets, sheets.Count()), marks);
  for (const QString& mark : marks) {
    ASSERT_EQ(at.count(mark), 1u) << mark.toStdString() << " is drawn nowhere";
    EXPECT_EQ(at.at(mark).size(), 1u) << mark.toStdString() << " is drawn on several sheets";
  }
}

// A record of a report's grid is never split by a sheet's edge: its fields'
// rows stand on one sheet, in one slice of the page as in many.
TEST(QtPrintSheets, ARecordOfAGridStaysOnOneSheet) {
  QTemporaryDir dir;
  // Records each ending at another place of its sheet.
  for (const auto& [records, lead] : {std::pair{30, 0}, {400, 0}, {400, 3}, {400, 6}, {400, 9}, {400, 12}, {400, 15}, {400, 18}}) {
    SCOPED_TRACE(records);
    SCOPED_TRACE(lead);
    JobSheets sheets(PageFile(dir, QStringLiteral("grid%1-%2.htm").arg(records).arg(lead),
                              GridPage(records, lead)),
                     SquarePaper());
    const int count = sheets.job->SheetCount();
    ASSERT_GT(count, 3);
    QStringList marks;
    for (int r = 1; r <= records; ++r)
      marks << QStringLiteral("ITEM%1").arg(r) << QStringLiteral("TOTAL%1").arg(r);
    const auto at = WhereDrawn(SheetTexts(sheets, count), marks);
    int broken = 0;
    for (int r = 1; r <= records; ++r) {
      const auto first = at.find(QStringLiteral("ITEM%1").arg(r));
      const auto last = at.find(QStringLiteral("TOTAL%1").arg(r));
      ASSERT_TRUE(first != at.end() && last != at.end()) << r;
      broken += first->second != last->second;
    }
    EXPECT_EQ(broken, 0);
    const std::vector<QString> texts = SheetTexts(sheets, count);
    EXPECT_TRUE(texts.back().contains(QStringLiteral("Printed today")));
  }
}

// A text report's section ("Items Due on: ..." after an empty line) does
// not leave its first line alone at a sheet's foot, in one paragraph or
// across the parts of a long one.
TEST(QtPrintSheets, ASectionsFirstLineStaysWithTheSection) {
  QString body;
  for (int day = 1; day <= 60; ++day) {
    body += QStringLiteral("Items&nbsp;Due&nbsp;on:&nbsp;Day&nbsp;D%1<br>\r\n").arg(day);
    for (int i = 0; i < 1 + day % 4; ++i)
      body += QStringLiteral("%1.&nbsp;E%2x%1&nbsp;-&nbsp;WO&nbsp;#00%2<br>\r\n").arg(i + 1).arg(day);
    body += QStringLiteral("&nbsp;<br>\r\n");
  }
  QTemporaryDir dir;
  const QString page = PageFile(
      dir, QStringLiteral("report.htm"),
      QStringLiteral("<html><body style=\"font-family: monospace\"><hr>\r\n") + body +
          QStringLiteral("<hr><p>Printed today</p></body></html>"));
  JobSheets sheets(page, SquarePaper());
  const int count = sheets.job->SheetCount();
  ASSERT_GT(count, 4);
  QStringList marks;
  for (int day = 1; day <= 60; ++day)
    marks << QStringLiteral("D%1").arg(day) << QStringLiteral("E%1x1").arg(day);
  const auto at = WhereDrawn(SheetTexts(sheets, count), marks);
  for (int day = 1; day <= 60; ++day) {
    EXPECT_EQ(at.at(QStringLiteral("D%1").arg(day)), at.at(QStringLiteral("E%1x1").arg(day)))
        << "day " << day;
  }
}

// The footer does not stand alone on a sheet: the last table before it
// (past a rule) comes along where both fit on one.
TEST(QtPrintSheets, TheFooterComesWithWhatStandsBeforeIt) {
  int alone = 0, moved = 0;
  for (int rows = 8; rows <= 22; ++rows) {
    QString html = QStringLiteral("<p>Week 1</p><table border=1 width=\"100%\">");
    for (int r = 0; r < rows; ++r) html += QStringLiteral("<tr><td>day</td><td>WO</td></tr>");
    html += QStringLiteral("</table><p>Week 2</p><table border=1 width=\"100%\">");
    for (int r = 0; r < 4; ++r) html += QStringLiteral("<tr><td>day</td><td>WO</td></tr>");
    html += QStringLiteral("</table><hr><p>Printed on 12/16/2026</p>");
    QTextDocument doc;
    doc.setHtml(html);
    const PageSheets sheets(doc, SquarePaper());
    const std::vector<QString> texts = SheetTexts(sheets, sheets.Count());
    if (texts.back().trimmed() == QStringLiteral("Printed on 12/16/2026")) ++alone;
    if (texts.back().contains(QStringLiteral("Week 2")) && sheets.Count() > 1) ++moved;
  }
  EXPECT_EQ(alone, 0);
  EXPECT_GT(moved, 0) << "the fixture must move the last table along";
}

// A page read in many slices reads as the same page: every line once, in
// order, numbered sheets "Page N of M" once the count is known.
TEST(QtPrintSheets, ALongPageReadInSlicesKeepsEveryLineInOrder) {
  QString body;
  // More slices than the job keeps at hand: most sheets are drawn from
  // slices read again.
  const int lines = (qtui::detail::kStripsAtHand + 4) * qtui::detail::kSliceChars / 20;
  for (int i = 1; i <= lines; ++i) body += QStringLiteral("Entry%1&nbsp;text<br>\n").arg(i);
  QTemporaryDir dir;
  const QString page = PageFile(dir, QStringLiteral("long.htm"),
                                QStringLiteral("<html><body>") + body +
                                    QStringLiteral("<p>Printed</p></body></html>"));
  JobSheets sheets(page, SquarePaper());
  const int count = sheets.job->SheetCount();
  const std::vector<QString> texts = SheetTexts(sheets, count);
  const QString all = QStringList(texts.begin(), texts.end()).join(QLatin1Char('\n'));
  QRegularExpression entry(QStringLiteral("Entry(\\d+)"));
  int expected = 1;
  for (auto it = entry.globalMatch(all); it.hasNext();) {
    const int n = it.next().captured(1).toInt();
    ASSERT_EQ(n, expected) << "after entry " << expected - 1;
    ++expected;
  }
  EXPECT_EQ(expected - 1, lines);
  EXPECT_TRUE(texts.back().contains(QStringLiteral("Page %1 of %1").arg(count)));
}

// A page of two million lines, and a grid of 100,000 records, print into
// PDF files in memory that does not grow with the page: a document of the
// whole page would take gigabytes.
TEST(QtPrintMemory, APageOfMillionsOfLinesPrintsInBoundedMemory) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    std::function<void(QFile&)> write;
  };
  const Case cases[] = {
      {"lines.htm",
       [](QFile& f) {
         f.write("<html><head><style>body { font-size: 6pt; }</style></head><body>\n");
         QByteArray chunk;
         for (int i = 0; i < 2000000; ++i) {
           chunk += QByteArray::number(i) + "<br>\n";
           if (chunk.size() > (1 << 16)) f.write(std::exchange(chunk, {}));
         }
         f.write(chunk + "<p>Printed</p></body></html>");
       }},
      {"grid.htm",
       [](QFile& f) {
         f.write("<html><body><TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" "
                 "WIDTH=\"600\">");
         QByteArray chunk;
         for (int i = 0; i < 100000; ++i) {
           chunk += "<TD WIDTH=\"25%\">ITEM</TD><TD WIDTH=\"75%\"><b>P" + QByteArray::number(i) +
                    "</b></TD></TR><TR><TD><HR></TD><TD><HR></TD></TR>";
           if (chunk.size() > (1 << 16)) f.write(std::exchange(chunk, {}));
         }
         f.write(chunk + "</TABLE><p>Printed</p></body></html>");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString page = dir.filePath(QString::fromLatin1(c.name));
    {
      QFile file(page);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      c.write(file);
    }
    const QString pdf = page + QStringLiteral(".pdf");
    QProcess probe;
    probe.start(QStringLiteral(PALVERON_PRINT_PAGE_PROBE), {page, pdf});
    ASSERT_TRUE(probe.waitForFinished(-1));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_GT(QFile(pdf).size(), 100000);
    // The whole page as one document took 15 to 50 times the page's size
    // (over a gigabyte here).
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    const auto peak = QRegularExpression(QStringLiteral("peak (\\d+) kB")).match(out);
    ASSERT_TRUE(peak.hasMatch()) << out.toStdString();
    EXPECT_LT(peak.captured(1).toLongLong(), 300 * 1024) << out.toStdString();
  }
}

}  // namespace
}  // namespace qtui_test
