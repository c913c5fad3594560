// HTML pages under the Qt driver: the widths a page gives its tables and
// cells in CSS reach Qt's rich text as attributes, and a page printed
// without a printer becomes a PDF file named after the page's title.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "qt_test_env.h"
#include "qtui/print/page_sheets.h"
#include "qtui/print/rich_html.h"
#include "qtui/qt_driver.h"
#include "vb/datetime.h"

namespace qtui_test {
namespace {

using qtui::detail::RichTextHtml;

TEST(QtPages, CssWidthsOfTablesAndCellsBecomeWidthAttributes) {
  const QString sheet = QStringLiteral(
      "<style>\n"
      "table { border-collapse: collapse; width: 100%; }\n"
      "/* td { width: 99%; } */\n"
      "td.k, th.k { background: #E8EEF5; width: 17%; }\n"
      ".wide { width: 40% !important; }\n"
      "TD { max-width: 5%; border-width: 2px; }\n"
      "table td { width: 1%; }\n"
      "td.px { width: 120px; } td.em { width: 12em; }\n"
      "td.late { width: 10%; } td.late { width: 20%; }\n"
      "</style>\n");
  struct Case {
    const char* element;
    const char* shown;
  };
  const Case cases[] = {
      {"<table>", "<table width=\"100%\">"},
      {"<TABLE border=1>", "<TABLE width=\"100%\" border=1>"},
      {"<td class=\"k\">", "<td width=\"17%\" class=\"k\">"},
      {"<th class='x k'>", "<th width=\"17%\" class='x k'>"},
      {"<td title=\"a>b\" class=k>", "<td width=\"17%\" title=\"a>b\" class=k>"},
      // Plain cells: no rule of theirs gives a width (comments, other
      // properties and selectors of more than one element do not count).
      {"<td>", "<td>"},
      {"<td class=\"K\">", "<td class=\"K\">"},
      // A class beats a tag, the style attribute beats both, the later of
      // two equal rules wins, and a width attribute of its own is kept.
      {"<td class=\"wide\">", "<td width=\"40%\" class=\"wide\">"},
      {"<td class=\"k\" style=\"color: red; width: 25%\">",
       "<td width=\"25%\" class=\"k\" style=\"color: red; width: 25%\">"},
      {"<td class=\"late\">", "<td width=\"20%\" class=\"late\">"},
      {"<td class=\"k\" WIDTH=\"30%\">", "<td class=\"k\" WIDTH=\"30%\">"},
      // Pixels as Qt's plain numbers; lengths Qt cannot take stay as they are.
      {"<td class=\"px\">", "<td width=\"120\" class=\"px\">"},
      {"<td class=\"em\">", "<td class=\"em\">"},
      // Only tables and their cells.
      {"<div class=\"k\" style=\"width: 50%\">", "<div class=\"k\" style=\"width: 50%\">"},
      {"<tdx class=\"k\">", "<tdx class=\"k\">"},
  };
  for (const Case& c : cases) {
    const QString page = sheet + QString::fromUtf8(c.element);
    EXPECT_EQ(RichTextHtml(page), sheet + QString::fromUtf8(c.shown)) << c.element;
  }
  // Without a style sheet only style attributes count.
  EXPECT_EQ(
      RichTextHtml(QStringLiteral("<table style=\"width:100%\"><tr><td>x</td></tr></table>")),
      QStringLiteral("<table width=\"100%\" style=\"width:100%\"><tr><td>x</td></tr></table>"));
}

// Pictures wider than the page's text are scaled to its width with their
// proportions; narrower ones, and those whose picture cannot be read, stay.
TEST(QtPages, PicturesWiderThanThePageAreFittedToIt) {
  QTemporaryDir dir;
  QImage banner(720, 90, QImage::Format_RGB32);
  banner.fill(Qt::blue);
  ASSERT_TRUE(banner.save(dir.filePath("BANNER.JPG")));
  QImage logo(100, 50, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
  struct Case {
    const char* img;
    double width, height;  // as laid out; 0 for the picture's own size
  };
  const Case cases[] = {
      {"<img src=\"BANNER.JPG\">", 600, 75},
      {"<img src=\"BANNER.JPG\" width=\"1200\">", 600, 75},
      {"<img src=\"BANNER.JPG\" height=\"180\">", 600, 75},
      {"<img src=\"logo.png\">", 0, 0},
      {"<img src=\"BANNER.JPG\" width=\"300\">", 300, 0},
      {"<img src=\"missing.png\">", 0, 0},
      // The page's own margin narrows the room.
      {"<body style=\"margin: 20px\"><img src=\"BANNER.JPG\"></body>", 560, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.img);
    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
    doc.setHtml(QStringLiteral("<p>Text</p>") + QString::fromUtf8(c.img));
    qtui::detail::FitPicturesToWidth(doc, 600);
    std::vector<QTextImageFormat> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
          images.push_back(it.fragment().charFormat().toImageFormat());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_DOUBLE_EQ(images[0].width(), c.width);
    EXPECT_DOUBLE_EQ(images[0].height(), c.height);
  }
}

// Paper of 300 by 300 points (400 by 400 pixels) without unprintable
// margins: sheets with the text some 290 pixels tall.
QPageLayout SmallPaper() {
  return QPageLayout(QPageSize(QSizeF(300, 300), QPageSize::Point), QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// A table that would run over a sheet's foot although it fits on a sheet
// starts on the next sheet, with the heading line right above it; one taller
// than a sheet runs on.
TEST(QtPages, TablesThatFitOnASheetAreNotSplitAcrossTwo) {
  QString html;
  const int rowsOf[] = {6, 6, 6, 6, 30, 6, 6};
  for (int rows : rowsOf) {
    html += QStringLiteral("<p>Week</p><table border=1 width=\"100%\">");
    for (int r = 0; r < rows; ++r) html += QStringLiteral("<tr><td>day</td><td>bar</td></tr>");
    html += QStringLiteral("</table>");
  }
  QTextDocument doc;
  doc.setHtml(html);
  const qtui::detail::PageSheets sheets(doc, SmallPaper());
  std::vector<std::pair<QTextFrame*, QTextBlock>> tables;  // with the line above each
  QTextBlock above;
  for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
    if (it.currentFrame())
      tables.emplace_back(it.currentFrame(), above);
    else
      above = it.currentBlock();
  }
  ASSERT_EQ(tables.size(), 7u);
  ASSERT_GT(sheets.Count(), 4) << "the fixture must fill several sheets";
  int moved = 0;  // tables whose heading begins a sheet
  for (size_t i = 0; i < tables.size(); ++i) {
    const auto [first, last] = sheets.SheetsOf(tables[i].first);
    if (i == 4) {
      EXPECT_LT(first, last) << "taller than a sheet";
      continue;
    }
    EXPECT_EQ(first, last) << "table " << i;
    ASSERT_EQ(tables[i].second.text(), QStringLiteral("Week"));
    const int heading = sheets.SheetsOf(tables[i].second).first;
    EXPECT_EQ(heading, first) << "heading of table " << i;
    if (i > 0) moved += heading > sheets.SheetsOf(tables[i - 1].first).second;
  }
  EXPECT_GT(moved, 0);
}

// A heading that would end a sheet while its section begins the next moves
// to the next sheet with it: a band over an entry, a heading level; a plain
// line does not move.
TEST(QtPages, AHeadingStaysWithWhatFollowsIt) {
  const QString headings[] = {
      QStringLiteral("<div style=\"font-weight: bold; background: #1F4E79\">Activity</div>"),
      QStringLiteral("<h3>Activity</h3>"),
      QStringLiteral("<p>Activity</p>"),
  };
  for (const QString& heading : headings) {
    SCOPED_TRACE(heading.toStdString());
    const bool kept = !heading.contains(QLatin1String("<p>"));
    int apart = 0, begins = 0;
    // More steps above the heading each time, and a little more room, until
    // the heading is the last line a sheet has room for, whatever the font.
    for (int n = 8; n <= 30; ++n)
      for (int room = 0; room <= 12; room += 4) {
        QString html =
            QStringLiteral("<div>Steps</div><div style=\"margin-top: %1px\">0</div>").arg(room);
        for (int i = 1; i < n; ++i) html += QStringLiteral("<div>Step %1</div>").arg(i);
        html += heading + QStringLiteral(
                              "<div style=\"white-space: pre-wrap\">[Diego - 09/24/2026]:\n"
                              "Work finished.</div><div>Printed on 09/24/2026</div>");
        QTextDocument doc;
        doc.setHtml(html);
        const qtui::detail::PageSheets sheets(doc, SmallPaper());
        QTextBlock title = doc.begin();
        while (title.isValid() && title.text() != QStringLiteral("Activity")) title = title.next();
        ASSERT_TRUE(title.isValid());
        const bool split = sheets.SheetsOf(title).second != sheets.SheetsOf(title.next()).first;
        apart += split;
        begins += sheets.SheetsOf(title).first > sheets.SheetsOf(title.previous()).second;
        if (kept) {
          EXPECT_FALSE(split) << n << " steps, " << room;
        }
      }
    if (kept) {
      EXPECT_GT(begins, 0) << "the fixture must move the heading";
    } else {
      EXPECT_GT(apart, 0) << "the fixture must part a plain line from what follows";
    }
  }
}

// A text report's lines (their blanks non-breaking) stay whole on the
// sheet, all set smaller by one factor where the widest does not fit; a
// report whose blanks may break (written to wrap) wraps.
TEST(QtPages, ATextReportKeepsItsLinesWhole) {
  QTemporaryDir folder;
  auto sheetsOf = [&](const QString& body, QTextDocument& doc) {
    const QString path = folder.filePath(QStringLiteral("tbltmp.htm"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((QStringLiteral("<html><head><style>body { font-family: \"Courier New\", "
                               "monospace; font-size: 9pt; }</style></head><body><hr>\r\n") +
                body + QStringLiteral("<hr><p>Printed today</p></body></html>"))
                   .toUtf8());
    file.close();
    EXPECT_TRUE(qtui::detail::LoadHtmlPage(doc, path));
  };
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
  for (bool breakable : {false, true}) {
    SCOPED_TRACE(breakable);
    QString body;
    for (int i = 1; i <= 250; ++i) {
      QString line = QStringLiteral(
                         "    %1. P3L3-CONV-%2 : LUBRICATE THE DRIVE CHAIN AND CHECK ITS "
                         "TENSION  (1 Hrs 30 Min) - WO #00%3")
                         .arg(i)
                         .arg(i % 40)
                         .arg(5000 + i);
      if (i % 10 == 0) line = QStringLiteral("Items Due on: Monday, 12/%1/2026").arg(i / 10);
      if (!breakable) line.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
      body += line + QStringLiteral("<br>\r\n");
    }
    QTextDocument doc;
    sheetsOf(body, doc);
    const qtui::detail::PageSheets sheets(doc, a4);
    ASSERT_GT(sheets.Count(), 2);
    int lines = 0, shown = 0;  // report lines written, and laid out
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      if (!b.text().contains(QLatin1String("Items Due")) &&
          !b.text().contains(QLatin1String("WO #")) &&
          !b.text().contains(QStringLiteral("WO\u00A0#")))
        continue;
      lines += static_cast<int>(b.text().count(QChar::LineSeparator)) +
               (b.text().endsWith(QChar::LineSeparator) ? 0 : 1);
      shown += b.layout()->lineCount();
      if (!breakable) {
        EXPECT_LT(b.begin().fragment().charFormat().font().pointSizeF(), 9) << "set smaller";
      }
    }
    EXPECT_EQ(lines, 250);
    if (breakable) {
      EXPECT_GT(shown, lines + 50) << "a report written to wrap wraps";
    } else {
      // Each line whole, with the empty line after the last <br>.
      EXPECT_LE(shown, lines + 3);
    }
  }
}

// At any width that has room for each address and code a line may end
// before one, never inside it; words joined by a hyphen still break there.
TEST(QtPages, AddressesAndCodesAreNotBrokenAtTheirHyphensOrSlashes) {
  const QString wholes[] = {
      QStringLiteral("www.lakeside-tool-and-die.example"),
      QStringLiteral("help-desk@lakeside-tad.example"),
      QStringLiteral("https://lakeside.example/work-orders/open"),
      QStringLiteral("P3L3-CONV-01"),
      QStringLiteral("BLT-SPLICE-KIT"),
      QStringLiteral("WLD-LINER-15FT"),
  };
  const QString text = QStringLiteral("Tel. 555-0100 Fax 555-0101 ") + wholes[0] +
                       QStringLiteral(" or mail ") + wholes[1] + QStringLiteral(" and see ") +
                       wholes[2] + QStringLiteral(" for items (3) ") + wholes[3] +
                       QStringLiteral(", ") + wholes[4] + QStringLiteral(", ") + wholes[5] +
                       QStringLiteral(" and pre-heated, well-kept, heat-resistant parts.");
  int brokenBefore = 0, wordsBroken = 0;
  for (bool whole : {false, true}) {
    for (int width = 300; width <= 600; width += 10) {
      QTextDocument doc;
      const QString page = QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
      doc.setHtml(whole ? qtui::detail::KeepAddressesAndCodesWholeInHtml(page) : page);
      doc.setTextWidth(width);
      doc.size();  // laid out
      const QTextBlock block = doc.begin();
      QStringList lines;
      for (int i = 0; i < block.layout()->lineCount(); ++i) {
        const QTextLine line = block.layout()->lineAt(i);
        lines << block.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
      }
      EXPECT_EQ(lines.join(QString()).toStdString(), text.toStdString());
      bool broken = false;
      for (const QString& a : wholes) {
        if (lines.filter(a).isEmpty()) broken = true;
      }
      if (!whole) {
        brokenBefore += broken;
      } else {
        EXPECT_FALSE(broken) << width << ": " << lines.join(QLatin1Char('|')).toStdString();
        for (const QString& l : lines) {
          wordsBroken += l.endsWith(QLatin1String("pre-")) || l.endsWith(QLatin1String("well-")) ||
                         l.endsWith(QLatin1String("heat-"));
        }
      }
    }
  }
  EXPECT_GT(brokenBefore, 5) << "the fixture must break addresses and codes";
  EXPECT_GT(wordsBroken, 0);
}

TEST(QtPages, APagePrintedWithoutAPrinterIsNamedAfterWhatItShowsElseItsTitleAndTheTime) {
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
  // What the page shows, when the program names it, names the file instead.
  ASSERT_TRUE(driver.PrintHtml(page.toStdString(), false, "Open & Closed: March"));
  delete answer;
  vb::ResetClock();
  ASSERT_EQ(driver.PdfFiles().size(), 3u);
  EXPECT_EQ(QFileInfo(QString::fromStdString(driver.PdfFiles()[0])).fileName(),
            QStringLiteral("Work Order #000120 2026-03-11 18.00.00.pdf"));
  EXPECT_EQ(QFileInfo(QString::fromStdString(driver.PdfFiles()[1])).fileName(),
            QStringLiteral("Work Order #000120 2026-03-11 18.00.00 (2).pdf"));
  EXPECT_GT(QFileInfo(QString::fromStdString(driver.PdfFiles()[1])).size(), 500);
  EXPECT_EQ(QFileInfo(QString::fromStdString(driver.PdfFiles()[2])).fileName(),
            QStringLiteral("Open & Closed March 2026-03-11 18.00.00.pdf"));
  EXPECT_EQ(told, 3);
}

}  // namespace
}  // namespace qtui_test
