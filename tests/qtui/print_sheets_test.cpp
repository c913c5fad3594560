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
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qt_test_env.h"
#include "qtui/print/html_slices.h"
#include "qtui/print/page_job.h"
#include "qtui/print/page_sheets.h"
#include "qtui/print/report_lines.h"

namespace qtui_test {
namespace {

using qtui::detail::PageJob;
using qtui::detail::PageSheets;

// A device whose engine keeps the text drawn on it, as a PDF file keeps it:
// clipped or not; where each piece is drawn, and in which size.
class TextRecorder : public QPaintDevice {
 public:
  struct Drawn {
    QString text;
    QPointF at;  // on the sheet, in pixels
    qreal size;  // of its font, in points
  };
  QPaintEngine* paintEngine() const override { return &engine_; }
  QStringList Texts() const { return engine_.texts; }
  const std::vector<Drawn>& Items() const { return engine_.items; }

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
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      texts << item.text();
      const QFont font = item.font();
      items.push_back({item.text(), painter()->combinedTransform().map(p),
                       font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75});
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return User; }
    QStringList texts;
    std::vector<Drawn> items;
  };
  mutable Engine engine_;
};

// What each sheet draws, one entry a sheet.
template <typename Sheets>
std::vector<std::vector<TextRecorder::Drawn>> SheetItems(Sheets& sheets, int count) {
  std::vector<std::vector<TextRecorder::Drawn>> out;
  for (int i = 0; i < count; ++i) {
    TextRecorder recorder;
    QPainter painter(&recorder);
    sheets.Draw(painter, i);
    painter.end();
    out.push_back(recorder.Items());
  }
  return out;
}

// The text each sheet draws, one entry a sheet.
template <typename Sheets>
std::vector<QString> SheetTexts(Sheets& sheets, int count) {
  std::vector<QString> out;
  for (const auto& items : SheetItems(sheets, count)) {
    QStringList texts;
    for (const TextRecorder::Drawn& d : items) texts << d.text;
    out.push_back(texts.join(QLatin1Char('\n')));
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
    const QRegularExpression whole(
        QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(mark)));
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
  html +=
      QStringLiteral("<BR><TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"600\">");
  for (int r = 1; r <= records; ++r) {
    for (const char* field : {"ITEM", "TOTAL"}) {
      html +=
          QStringLiteral(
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
// sheet before or after it as text cut off by the sheet's edge, none on
// neither where lines overlap a little (their height past the distance to
// the next).
TEST(QtPrintSheets, ASheetDrawsOnlyWhatLiesOnIt) {
  QString html = QStringLiteral("<p>");
  for (int i = 1; i <= 60; ++i) html += QStringLiteral("Line%1<br>").arg(i);
  html += QStringLiteral("</p><table border=1 width=\"100%\">");
  for (int i = 1; i <= 60; ++i) html += QStringLiteral("<tr><td>Row%1</td></tr>").arg(i);
  html += QStringLiteral("</table><p style=\"line-height: 80%\">");
  for (int i = 1; i <= 90; ++i) html += QStringLiteral("Tight%1<br>").arg(i);
  html += QStringLiteral("</p>");
  QTextDocument doc;
  doc.setHtml(html);
  const PageSheets sheets(doc, SquarePaper());
  ASSERT_GT(sheets.Count(), 7);
  QStringList marks;
  for (int i = 1; i <= 60; ++i)
    marks << QStringLiteral("Line%1").arg(i) << QStringLiteral("Row%1").arg(i);
  for (int i = 1; i <= 90; ++i) marks << QStringLiteral("Tight%1").arg(i);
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
  for (const auto& [records, lead] : {std::pair{30, 0},
                                      {400, 0},
                                      {400, 3},
                                      {400, 6},
                                      {400, 9},
                                      {400, 12},
                                      {400, 15},
                                      {400, 18}}) {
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

// A text report's section (a line after an empty one: "Items Due on: ...",
// "Item: ...") does not leave its first line alone at a sheet's foot: in
// one paragraph, as the last line of one of a long paragraph's 100-line
// parts, nor where that line wraps to two rows. The sections begin at
// other places of the sheets with each lead.
TEST(QtPrintSheets, ASectionsFirstLineStaysWithTheSection) {
  struct Style {
    const char* name;
    // The body of section `n`; its head holds H<n> and ends with E<n>, the
    // line after it holds N<n>.
    QString (*section)(int n);
  };
  const Style styles[] = {
      {"items due",
       [](int n) {
         QString s =
             QStringLiteral("Items&nbsp;Due&nbsp;on:&nbsp;Day&nbsp;H%1&nbsp;E%1<br>\r\n").arg(n);
         for (int i = 0; i < 1 + n % 4; ++i)
           s += QStringLiteral("%1.&nbsp;%2%3&nbsp;-&nbsp;WO&nbsp;#00%3<br>\r\n")
                    .arg(i + 1)
                    .arg(QLatin1Char(i == 0 ? 'N' : 'M'))
                    .arg(n);
         return s + QStringLiteral("&nbsp;<br>\r\n");
       }},
      {"item totals",
       [](int n) {
         return QStringLiteral(
                    "Item:&nbsp;H%1&nbsp;E%1&nbsp;-<br>\r\nTotal&nbsp;Downtime:&nbsp;N%1<br>\r\n"
                    "<br>\r\n")
             .arg(n);
       }},
      {"wrapped heads",
       [](int n) {
         return QStringLiteral(
                    "%1. WORK ORDER H%1 (CLOSED) - CHECK THE STRANGE NOISE OF THE DRIVE E%1<br>\r\n"
                    "N%1 [TW: 0 HOURS 5 MINUTES]<br>\r\nGrinding noise after each start.<br>\r\n"
                    "<br>\r\n")
             .arg(n);
       }},
  };
  QTemporaryDir dir;
  for (const Style& style : styles) {
    SCOPED_TRACE(style.name);
    int apart = 0;
    for (int lead = 0; lead < 12; ++lead) {
      QString body = QStringLiteral("Report&nbsp;title<br>\r\n");
      for (int i = 0; i < lead; ++i) body += QStringLiteral("Selected:&nbsp;all<br>\r\n");
      body += QStringLiteral("<br>\r\n");
      for (int n = 1; n <= 90; ++n) body += style.section(n);
      QTextDocument doc;
      ASSERT_TRUE(qtui::detail::LoadHtmlPage(
          doc, PageFile(dir, QStringLiteral("report.htm"),
                        QStringLiteral("<html><body style=\"font-family: monospace\"><hr>\r\n") +
                            body + QStringLiteral("<hr><p>Printed today</p></body></html>"))));
      const PageSheets sheets(doc, SquarePaper());
      ASSERT_GT(sheets.Count(), 8);
      QStringList marks;
      for (int n = 1; n <= 90; ++n)
        marks << QStringLiteral("H%1").arg(n) << QStringLiteral("E%1").arg(n)
              << QStringLiteral("N%1").arg(n);
      const auto texts = SheetTexts(sheets, sheets.Count());
      const auto at = WhereDrawn(texts, marks);
      for (int n = 1; n <= 90; ++n) {
        const auto head = at.at(QStringLiteral("H%1").arg(n));
        apart += head != at.at(QStringLiteral("E%1").arg(n)) ||
                 head != at.at(QStringLiteral("N%1").arg(n));
      }
    }
    EXPECT_EQ(apart, 0);
  }
}

// The footer does not stand alone on a sheet: what stands before it (past a
// rule and empty lines) comes along where both fit on one: a table with
// its heading, or where that began on a sheet before, its last lines or
// records: a report's last line, a grid's last record.
TEST(QtPrintSheets, TheFooterComesWithWhatStandsBeforeIt) {
  struct Case {
    const char* name;
    QString (*page)(int n);
  };
  const Case cases[] = {
      {"short tables",
       [](int n) {
         QString html = QStringLiteral("<p>Week 1</p><table border=1 width=\"100%\">");
         for (int r = 0; r < 12 + n; ++r)
           html += QStringLiteral("<tr><td>day</td><td>WO</td></tr>");
         html += QStringLiteral("</table><p>Week 2</p><table border=1 width=\"100%\">");
         for (int r = 0; r < 4; ++r) html += QStringLiteral("<tr><td>day</td><td>WO</td></tr>");
         return html + QStringLiteral("</table><hr><p>Printed on 12/16/2026</p>");
       }},
      {"report lines",
       [](int n) {
         QString html = QStringLiteral("<html><body style=\"font-family: monospace\"><hr>\r\n");
         for (int i = 1; i <= 40 + n; ++i) html += QStringLiteral("Line&nbsp;%1<br>\r\n").arg(i);
         return html + QStringLiteral("<hr><p>Printed on 12/16/2026</p></body></html>");
       }},
      {"report lines and an empty one",
       [](int n) {
         QString html = QStringLiteral("<html><body style=\"font-family: monospace\"><hr>\r\n");
         for (int i = 1; i <= 40 + n; ++i) html += QStringLiteral("Line&nbsp;%1<br>\r\n").arg(i);
         return html + QStringLiteral("<br>\r\n<hr><p>Printed on 12/16/2026</p></body></html>");
       }},
      {"grid", [](int n) { return GridPage(20 + n / 2, n % 2); }},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int alone = 0;
    for (int n = 0; n < 16; ++n) {
      QTextDocument doc;
      ASSERT_TRUE(
          qtui::detail::LoadHtmlPage(doc, PageFile(dir, QStringLiteral("page.htm"), c.page(n))));
      const PageSheets sheets(doc, SquarePaper());
      ASSERT_GT(sheets.Count(), 1);
      const QString last = SheetTexts(sheets, sheets.Count()).back();
      alone += QString(last)
                   .remove(QRegularExpression(QStringLiteral("Page \\d+ of \\d+")))
                   .trimmed()
                   .startsWith(QStringLiteral("Printed"));
    }
    EXPECT_EQ(alone, 0);
  }
}

// A line wrapped onto rows of its own is not parted by a sheet's edge: a
// text report's line too wide for the sheet (its blanks non-breaking, the
// line made a paragraph that wraps) and a line of a report written to wrap,
// whichever place of the sheets the lines come to.
TEST(QtPrintSheets, AWrappedLineStaysOnOneSheet) {
  QTemporaryDir dir;
  for (const bool breakable : {false, true}) {
    SCOPED_TRACE(breakable);
    int parted = 0;
    for (int lead = 0; lead < 12; ++lead) {
      // Wide lines few among many: the report is set for the others.
      QString body = QStringLiteral("Report title<br>\r\n");
      for (int i = 0; i < lead; ++i) body += QStringLiteral("Selected: all<br>\r\n");
      for (int n = 1; n <= 12; ++n) {
        for (int i = 0; i < 30; ++i) body += QStringLiteral("%1. Check the drive<br>\r\n").arg(i);
        body += QStringLiteral("  A%1 Assigned To: MECHANIC - Staff Qty: 1 %2 [___] C%1<br>\r\n")
                    .arg(n)
                    .arg(QStringLiteral("and the belt ").repeated(3));
      }
      if (!breakable) body.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
      QTextDocument doc;
      ASSERT_TRUE(qtui::detail::LoadHtmlPage(
          doc, PageFile(dir, QStringLiteral("report.htm"),
                        QStringLiteral("<html><body style=\"font-family: monospace\"><hr>\r\n") +
                            body + QStringLiteral("<hr><p>Printed today</p></body></html>"))));
      const PageSheets sheets(doc, SquarePaper());
      ASSERT_GT(sheets.Count(), 8);
      // Where each line's first and last marks are drawn: sheet and row.
      std::map<QString, std::pair<int, qreal>> at;
      const auto items = SheetItems(sheets, sheets.Count());
      for (size_t sheet = 0; sheet < items.size(); ++sheet)
        for (const TextRecorder::Drawn& d : items[sheet])
          for (const QString& word : QString(d.text)
                                         .replace(QChar(0xA0), QLatin1Char(' '))
                                         .split(QLatin1Char(' '), Qt::SkipEmptyParts))
            at[word] = {static_cast<int>(sheet), d.at.y()};
      for (int n = 1; n <= 12; ++n) {
        const auto first = at.find(QStringLiteral("A%1").arg(n));
        const auto last = at.find(QStringLiteral("C%1").arg(n));
        ASSERT_TRUE(first != at.end() && last != at.end()) << n;
        ASSERT_NE(first->second, last->second) << "line " << n << " is not wrapped";
        parted += first->second.first != last->second.first;
      }
    }
    EXPECT_EQ(parted, 0);
  }
}

// What counts as a text report's rule: one character that draws a line, at
// least four of it, in one run or in runs parted by blanks; a line with
// anything else in it, of letters or digits, or of fewer is none.
TEST(QtPrintSheets, ARuleIsALineOfOneCharacterThatDrawsALine) {
  const std::pair<const char*, bool> cases[] = {
      {"----", true},
      {"\u00A0-\u00A0-\u00A0-\u00A0-\u00A0", true},
      {"----------      -------------------       ----", true},
      {"  ====  ", true},
      {"________", true},
      {"---", false},
      {"", false},
      {"\u00A0\u00A0\u00A0\u00A0", false},
      {"---- TOTAL ----", false},
      {"-=-=-=-=", false},
      {"xxxxxxxx", false},
      {"11111111", false},
  };
  for (const auto& [line, rule] : cases)
    EXPECT_EQ(qtui::detail::IsRule(QString::fromUtf8(line)), rule) << line;
}

// A rule wider than the sheet is cut at the sheet's edge, on its one row,
// and sets no size: the report takes the sheets it takes with short rules,
// its lines at the same size, and each long rule runs at least as far as
// the report's lines do.
TEST(QtPrintSheets, ARuleWiderThanTheSheetIsCutAtItsEdge) {
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
  struct Case {
    const char* name;
    QString (*rule)(int chars);
  };
  const Case cases[] = {
      {"dashes", [](int n) { return QString(n, QLatin1Char('-')); }},
      {"dashed", [](int n) { return QStringLiteral(" -").repeated(n / 2); }},
      {"underlines",
       [](int n) { return QStringLiteral("----------      ").repeated(n / 16 + 1).left(n); }},
      {"underscores", [](int n) { return QString(n, QLatin1Char('_')); }},
  };
  // Lines of 70 characters, and after every tenth a rule of 80 (a little
  // wider than they are, as wide as the sheet or wider), 120 or 400; or of
  // 8 (`shortRules`).
  constexpr int kLine = 70, kLines = 400;
  auto page = [](const Case& c, bool shortRules) {
    QString body;
    for (int i = 1; i <= kLines; ++i) {
      body += QStringLiteral("L%1 PUMP-01 CHECK THE SEALS AND THE BELT 12/01/2024 OPEN WO #%1")
                  .arg(i, 5, 10, QLatin1Char('0'))
                  .leftJustified(kLine, QLatin1Char('.')) +
              QStringLiteral("<br>\r\n");
      if (i % 10 == 0) {
        const int widths[] = {80, 120, 400};
        body += c.rule(shortRules ? 8 : widths[i / 10 % 3]) + QStringLiteral("<br>\r\n");
      }
    }
    body.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return QStringLiteral(
               "<html><head><style>body { font-family: \"Courier New\", monospace; font-size: "
               "9pt; margin: 16px; }</style></head><body><hr>\r\n") +
           body + QStringLiteral("<hr><p>Printed today</p></body></html>");
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QChar mark = c.rule(8).trimmed().front();
    struct Drawn {
      int sheets = 0;
      std::map<std::pair<int, qreal>, int> rules;  // each rule's row, and its characters drawn
      std::set<qreal> sizes;                       // of the lines
    };
    auto drawn = [&](bool shortRules) {
      JobSheets sheets(
          PageFile(dir, QStringLiteral("rules%1.htm").arg(shortRules), page(c, shortRules)), a4);
      Drawn d;
      d.sheets = sheets.job->SheetCount();
      const auto items = SheetItems(sheets, d.sheets);
      for (size_t sheet = 0; sheet < items.size(); ++sheet) {
        for (const TextRecorder::Drawn& item : items[sheet]) {
          if (item.text.startsWith(QLatin1Char('L')))
            d.sizes.insert(std::round(item.size * 100) / 100);
          const QString shown = QString(item.text).remove(QChar(0xA0)).remove(QLatin1Char(' '));
          if (shown.isEmpty() || shown.count(mark) != shown.size()) continue;
          d.rules[{static_cast<int>(sheet), std::round(item.at.y())}] +=
              static_cast<int>(item.text.size());
        }
      }
      return d;
    };
    const Drawn cut = drawn(false), asShort = drawn(true);
    EXPECT_EQ(cut.rules.size(), kLines / 10u) << "a rule on more than one row";
    EXPECT_EQ(cut.sheets, asShort.sheets);
    EXPECT_EQ(cut.sizes, asShort.sizes);
    EXPECT_EQ(cut.sizes.size(), 1u);
    int shortest = INT_MAX;
    for (const auto& [row, chars] : cut.rules) shortest = std::min(shortest, chars);
    EXPECT_GE(shortest, kLine) << "a rule cut short of the sheet's edge";
  }
}

// A page whose text comes to a slice's size at its footer's end, so that
// all its next slice would hold is the page's end tags, makes no sheet of
// those: the footer comes with what stands before it onto the last sheet,
// whichever place of a sheet it falls on.
TEST(QtPrintSheets, APagesLastEndTagsMakeNoSheetOfTheirOwn) {
  QTemporaryDir dir;
  for (int lines = 20; lines < 60; lines += 3) {
    SCOPED_TRACE(lines);
    QString html = QStringLiteral("<html><body><p>");
    for (int i = 1; i <= lines; ++i) html += QStringLiteral("Line%1<br>").arg(i);
    html += QStringLiteral("</p>");
    // As many characters before the footer whatever the lines, in a
    // comment that shows nothing.
    const int pad = qtui::detail::kSliceChars - 300 - static_cast<int>(html.size()) - 7;
    html += QStringLiteral("<!--") + QString(pad, QLatin1Char('x')) + QStringLiteral("-->");
    html += QStringLiteral("<hr><p>Printed on 12/16/2026 ") +
            QStringLiteral("for all ").repeated(80) + QStringLiteral("End</p></body></html>");
    {
      const auto slicer = qtui::detail::HtmlSlicer::OfText(html);
      qtui::detail::HtmlSlice slice;
      QString last;
      while (slicer->Next(slice)) last = slice.html;
      EXPECT_TRUE(last.contains(QStringLiteral("Printed"))) << "a slice of end tags";
    }
    JobSheets sheets(PageFile(dir, QStringLiteral("page%1.htm").arg(lines), html), SquarePaper());
    const QString final = SheetTexts(sheets, sheets.job->SheetCount()).back();
    EXPECT_TRUE(final.contains(QStringLiteral("Printed")) && final.contains(QStringLiteral("End")))
        << final.toStdString();
    EXPECT_TRUE(final.contains(QRegularExpression(QStringLiteral("Line\\d+"))))
        << final.toStdString();
  }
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
  const QString page = PageFile(
      dir, QStringLiteral("long.htm"),
      QStringLiteral("<html><body>") + body + QStringLiteral("<p>Printed</p></body></html>"));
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

// A text report read in slices is set at one size on every sheet, that of
// its widest line wherever that stands, and its lines begin at one place
// on every sheet, as in one document.
TEST(QtPrintSheets, ATextReportIsSetAtOneSizeOnEverySheet) {
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
  const int lines = 3 * qtui::detail::kSliceChars / 60;
  QTemporaryDir dir;
  for (const int wide : {0, 1, lines - 5}) {
    SCOPED_TRACE(wide);
    QString body;
    for (int i = 1; i <= lines; ++i) {
      QString line =
          QStringLiteral("L%1&nbsp;%2").arg(i).arg(QStringLiteral("-&nbsp;").repeated(6));
      if (i == wide) line += QStringLiteral("&nbsp;x").repeated(70);
      body += line + QStringLiteral("<br>\r\n");
    }
    JobSheets sheets(
        PageFile(dir, QStringLiteral("report%1.htm").arg(wide),
                 QStringLiteral("<html><head><style>body { font-family: monospace; font-size: 9pt; "
                                "margin: 16px; }</style></head><body><hr>\r\n") +
                     body + QStringLiteral("<hr><p>Printed today</p></body></html>")),
        a4);
    const int count = sheets.job->SheetCount();
    ASSERT_GT(count, 10);
    std::set<qreal> sizes, lefts;
    for (const auto& sheet : SheetItems(sheets, count)) {
      for (const TextRecorder::Drawn& d : sheet) {
        if (!d.text.startsWith(QLatin1Char('L'))) continue;
        sizes.insert(std::round(d.size * 100) / 100);
        lefts.insert(std::round(d.at.x()));
      }
    }
    EXPECT_EQ(sizes.size(), 1u);
    EXPECT_EQ(lefts.size(), 1u);
  }
}

// A text report is set at the size its ordinary lines need, measured by
// their width in its font: a line much wider than the rest wraps at its
// blanks, its later rows indented, and shrinks no other line; lines of few
// wide letters set the size where they are many.
TEST(QtPrintSheets, ALineMuchWiderThanTheRestWrapsAndShrinksNoOther) {
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
  auto nb = [](QString line) { return line.replace(QLatin1Char(' '), QStringLiteral("&nbsp;")); };
  auto page = [](const char* font, const QString& body) {
    return QStringLiteral(
               "<html><head><style>body { font-family: %1; margin: 16px; }</style>"
               "</head><body><hr>\r\n")
               .arg(QString::fromLatin1(font)) +
           body + QStringLiteral("<hr><p>Printed today</p></body></html>");
  };
  QTemporaryDir dir;
  {
    SCOPED_TRACE("one wide line");
    // 3,000 lines of columns and, in the middle, one of 150 characters or
    // of 4,000: its words are numbered.
    for (const int wide : {150, 4000}) {
      SCOPED_TRACE(wide);
      QString body, words;
      int count = 0;
      while (words.size() < wide) words += QStringLiteral("xw%1 ").arg(++count);
      for (int i = 1; i <= 3000; ++i) {
        body += nb(QStringLiteral("L%1 PUMP-01 Check the seals and the belt 12/01/2024 OPEN")
                       .arg(i, 5, 10, QLatin1Char('0'))) +
                QStringLiteral("<br>\r\n");
        if (i == 1500) body += nb(QStringLiteral("  ") + words) + QStringLiteral("<br>\r\n");
      }
      JobSheets sheets(PageFile(dir, QStringLiteral("wide%1.htm").arg(wide),
                                page("\"Courier New\", monospace; font-size: 9pt", body)),
                       a4);
      std::set<qreal> sizes;
      std::map<int, int> drawn;  // each word of the wide line, as often as it is drawn whole
      qreal firstLeft = -1, restLeft = 1e9;
      for (const auto& sheet : SheetItems(sheets, sheets.job->SheetCount())) {
        for (const TextRecorder::Drawn& d : sheet) {
          if (d.text.startsWith(QLatin1Char('L'))) sizes.insert(std::round(d.size * 100) / 100);
          if (!d.text.contains(QLatin1String("xw"))) continue;
          const QString shown = QString(d.text).remove(QChar(0x200B)).remove(QChar(0x2060));
          for (const QString& w : shown.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const auto m = QRegularExpression(QStringLiteral("^xw(\\d+)$")).match(w);
            ++drawn[m.hasMatch() ? m.captured(1).toInt() : -1];
          }
          if (firstLeft < 0) {
            firstLeft = d.at.x();
          } else {
            restLeft = std::min(restLeft, d.at.x());
          }
        }
      }
      EXPECT_EQ(sizes, std::set<qreal>{9}) << "every ordinary line at its own size";
      EXPECT_EQ(drawn.count(-1), 0u) << "a word cut inside";
      EXPECT_EQ(static_cast<int>(drawn.size()), count);
      EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](auto& d) { return d.second != 1; }),
                0);
      EXPECT_GT(restLeft, firstLeft + 10) << "its later rows indented";
    }
  }
  {
    SCOPED_TRACE("wide letters");
    // Lines of 110 narrow letters, and lines of 75 wide ones: one of them
    // (wrapped) or every tenth (the size fits them, whichever font draws).
    for (const int every : {2500, 10}) {
      SCOPED_TRACE(every);
      QString body;
      for (int i = 1; i <= 3000; ++i) {
        body += i % every == 0 ? QStringLiteral("W&nbsp;") + QStringLiteral("W").repeated(73)
                               : QStringLiteral("i").repeated(55) + QStringLiteral("&nbsp;") +
                                     QStringLiteral("i").repeated(55);
        body += QStringLiteral("<br>\r\n");
      }
      JobSheets sheets(PageFile(dir, QStringLiteral("letters%1.htm").arg(every),
                                page("Arial, Helvetica, sans-serif; font-size: 10.5pt", body)),
                       a4);
      std::set<qreal> sizes;
      std::map<qreal, int> rows;  // of the wide lines, by where they are drawn
      int sheet = 0;
      for (const auto& items : SheetItems(sheets, sheets.job->SheetCount())) {
        for (const TextRecorder::Drawn& d : items) {
          if (d.text.startsWith(QLatin1Char('i')) || d.text.startsWith(QLatin1Char('W')))
            sizes.insert(std::round(d.size * 100) / 100);
          if (d.text.startsWith(QLatin1Char('W'))) ++rows[sheet * 10000 + std::round(d.at.y())];
        }
        ++sheet;
      }
      EXPECT_EQ(sizes.size(), 1u) << "one size on every sheet";
      if (every == 10) {
        EXPECT_EQ(rows.size(), 300u) << "each wide line on a row of its own";
      }
    }
  }
}

// A table cut by a slice's end is laid out as one table: a short one moves
// onto a sheet whole, as every other does; a cell spanning more rows than
// a slice holds keeps the cells beside it in their columns, rows are cut
// between, not through, and its label shows where its rows go on in the
// next slice; the columns of a long bordered table stay where its first
// rows put them, unless later rows hold wider words or lines, and its rows
// join where its slices do as they join inside it.
TEST(QtPrintSheets, ATableCutBySlicesIsLaidOutAsOne) {
  QTemporaryDir dir;
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
  {
    SCOPED_TRACE("short tables");
    // Each stays in one slice, where the sheets move it whole (as
    // QtPages.TablesThatFitOnASheetAreNotSplitAcrossTwo shows).
    QString html = QStringLiteral("<html><body>");
    for (int t = 0; t < 3 * qtui::detail::kSliceChars / 2600; ++t) {
      html += QStringLiteral("<p>Week %1</p><table border=1 width=\"100%\">").arg(t);
      for (int r = 0; r < 25; ++r)
        html += QStringLiteral(
                    "<tr><td>T%1R%2 day</td><td>work order text of row %2, table %1"
                    "</td></tr>\n")
                    .arg(t)
                    .arg(r);
      html += QStringLiteral("</table>");
    }
    const auto slicer = qtui::detail::HtmlSlicer::OfText(html + QStringLiteral("</body></html>"));
    qtui::detail::HtmlSlice slice;
    int slices = 0, cut = 0;
    while (slicer->Next(slice)) {
      ++slices;
      cut += slice.endsInTable;
    }
    EXPECT_GT(slices, 2);
    EXPECT_EQ(cut, 0);
  }
  {
    SCOPED_TRACE("a cell spanning 600 rows");
    QString html = QStringLiteral("<html><body><p>Heading</p><table border=1 width=\"100%\">");
    for (int r = 1; r <= 600; ++r)
      html += r == 1 ? QStringLiteral("<tr><td rowspan=600>SPAN</td><td>Row1</td></tr>\n")
                     : QStringLiteral("<tr><td>Row%1</td></tr>\n").arg(r);
    JobSheets sheets(
        PageFile(dir, QStringLiteral("span.htm"), html + QStringLiteral("</table></body></html>")),
        a4);
    const auto items = SheetItems(sheets, sheets.job->SheetCount());
    std::map<int, int> drawn;
    std::set<qreal> lefts;
    for (const auto& sheet : items)
      for (const TextRecorder::Drawn& d : sheet)
        if (d.text.startsWith(QStringLiteral("Row"))) {
          ++drawn[d.text.mid(3).toInt()];
          lefts.insert(std::round(d.at.x()));
        }
    EXPECT_EQ(drawn.size(), 600u);
    EXPECT_EQ(
        std::count_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.second != 1; }), 0);
    EXPECT_EQ(lefts.size(), 1u) << "rows out of their column";
    EXPECT_TRUE(
        std::any_of(items.front().begin(), items.front().end(),
                    [](const TextRecorder::Drawn& d) { return d.text == QStringLiteral("Row1"); }))
        << "the first sheet holds only the heading";
    // Where the slice after its first rows goes on, the cell shows its label
    // again, beside the first row there.
    std::vector<int> labels;
    int goesOn = -1;
    for (size_t i = 0; i < items.size(); ++i)
      for (const TextRecorder::Drawn& d : items[i]) {
        if (d.text == QStringLiteral("SPAN")) labels.push_back(static_cast<int>(i));
        if (d.text == QStringLiteral("Row%1").arg(2 * qtui::detail::kSliceRows + 1))
          goesOn = static_cast<int>(i);
      }
    EXPECT_EQ(labels, (std::vector<int>{0, goesOn}));
  }
  {
    SCOPED_TRACE("later rows wider");
    // Rows 201 on hold codes of 36 characters without a blank, or long
    // notes, where the first 200 held short ones: the table takes the
    // sheets it takes as one document, and every code is drawn whole.
    struct Case {
      const char* name;
      const char* table;
      QString (*row)(int r);
    };
    const Case cases[] = {
        {"codes", "<table border=1 cellpadding=2>",
         [](int r) {
           return QStringLiteral("<tr><td>%1</td><td>pump %2, check the seals</td></tr>\n")
               .arg(r <= 200 ? QStringLiteral("A%1").arg(r % 10)
                             : QStringLiteral("Q%1").arg(r, 35, 10, QLatin1Char('7')))
               .arg(r);
         }},
        {"notes", "<table border=1 cellpadding=2>",
         [](int r) {
           return QStringLiteral("<tr><td>WO%1</td><td>PUMP-01</td><td>%2</td></tr>\n")
               .arg(r)
               .arg(r <= 200 ? QStringLiteral("ok")
                             : QStringLiteral("the belt was worn and replaced, the seals "
                                              "checked and the motor cleaned of dust"));
         }},
        {"notes in a table of the sheet's width", "<table border=1 width=\"100%\">",
         [](int r) {
           return QStringLiteral("<tr><td>WO%1</td><td>PUMP-01</td><td>%2</td></tr>\n")
               .arg(r)
               .arg(r <= 200 ? QStringLiteral("ok")
                             : QStringLiteral("the belt was worn and replaced, the seals "
                                              "checked and the motor cleaned of dust, twice"));
         }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      QString html = QStringLiteral("<html><body>") + QString::fromLatin1(c.table);
      for (int r = 1; r <= 600; ++r) html += c.row(r);
      const QString path = PageFile(dir, QStringLiteral("wider.htm"),
                                    html + QStringLiteral("</table></body></html>"));
      QTextDocument whole;
      ASSERT_TRUE(qtui::detail::LoadHtmlPage(whole, path));
      const int asOne = PageSheets(whole, a4).Count();
      JobSheets sheets(path, a4);
      EXPECT_LE(sheets.job->SheetCount(), asOne + 1);
      int codes = 0;
      for (const auto& sheet : SheetItems(sheets, sheets.job->SheetCount()))
        for (const TextRecorder::Drawn& d : sheet) codes += d.text.startsWith(QLatin1Char('Q'));
      if (QLatin1String(c.name) == QLatin1String("codes")) {
        EXPECT_EQ(codes, 400) << "a code cut inside";
      }
    }
  }
  {
    SCOPED_TRACE("a bordered table");
    // Its first slice of 200 rows holds wider text than the next ones.
    QString html = QStringLiteral("<html><body><table border=1 cellpadding=2>");
    for (int r = 1; r <= 600; ++r)
      html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>C%3</td></tr>\n")
                  .arg(r <= 200 ? QStringLiteral("aaaaaaa") : QStringLiteral("a"))
                  .arg(r <= 200 ? QStringLiteral("bbbbbbbbbbbbbbbbbbbb") : QStringLiteral("b"))
                  .arg(r);
    JobSheets sheets(PageFile(dir, QStringLiteral("bordered.htm"),
                              html + QStringLiteral("</table></body></html>")),
                     a4);
    std::set<qreal> lefts;
    std::map<int, qreal> tops;  // of each row on its sheet, where the row before is on it too
    std::set<qreal> steps;      // from one row to the next
    for (const auto& sheet : SheetItems(sheets, sheets.job->SheetCount())) {
      tops.clear();
      for (const TextRecorder::Drawn& d : sheet) {
        if (!d.text.startsWith(QLatin1Char('C'))) continue;
        const int r = d.text.mid(1).toInt();
        lefts.insert(std::round(d.at.x()));
        tops[r] = d.at.y();
        if (tops.count(r - 1)) steps.insert(std::round((tops[r] - tops[r - 1]) * 10) / 10);
      }
    }
    EXPECT_EQ(lefts.size(), 1u) << "the columns move";
    EXPECT_EQ(steps.size(), 1u) << "rows join at slices' ends as they do elsewhere";
  }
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
         f.write(
             "<html><body><TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" "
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
