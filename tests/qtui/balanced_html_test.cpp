// Pages with their tags put in order before Qt reads them: what a browser
// makes of misplaced, missing and stray tags, long tables written in parts,
// tables nested too deep written as text; and the depth of the document Qt
// builds from the program's own report page, which took minutes to lay out
// when its end tags reached Qt out of order.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QRegularExpression>
#include <QString>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <memory>

#include "qt_test_env.h"
#include "qtui/print/html_slices.h"
#include "qtui/print/page_sheets.h"
#include "qtui/print/rich_html.h"

namespace qtui_test {
namespace {

using qtui::detail::BalancedHtml;

TEST(QtBalancedHtml, TagsComeOutInOrder) {
  struct Case {
    const char* page;
    const char* balanced;
  };
  const Case cases[] = {
      // End tags out of order close what was opened after them.
      {"<table><tr><td><span><font>a</td></font></span><td>b</td></tr></table>",
       "<table><tr><td><span><font>a</font></span></td><td>b</td></tr></table>"},
      // A cell or a row closes the one before; a cell straight in a table
      // gets its row.
      {"<TABLE><TD>a<TD>b</TR><TD>c</TABLE>",
       "<TABLE><tr><TD>a</td><TD>b</td></tr><tr><TD>c</td></tr></table>"},
      {"<table><tr><td>a<tr><td>b</table>",
       "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>"},
      // Elements left open are closed at their cell's end or the page's.
      {"<table><td><font color=red>1. <b>x</b><br><font>2.</td></table>",
       "<table><tr><td><font color=red>1. <b>x</b><br><font>2.</font></font></td></tr></table>"},
      // A table's parts outside a table are dropped, as a browser does.
      {"<ul><li><td>a</td><tr>b</tr></ul>", "<ul><li>ab</li></ul>"},
      {"<p>one<p>two", "<p>one</p><p>two</p>"},
      {"<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>"},
      // Stray end tags are dropped, never reach out of a cell.
      {"<b>x</b></b></font>", "<b>x</b>"},
      {"<font><table><tr><td>x</font>y</td></tr></table></font>",
       "<font><table><tr><td>xy</td></tr></table></font>"},
      // Text, comments, attributes, raw text and entities as written.
      {"<!-- </td> --><a title=\"x>y\" href='/a'>a &amp; b</a> 1 < 2",
       "<!-- </td> --><a title=\"x>y\" href='/a'>a &amp; b</a> 1 &lt; 2"},
      // Qt would read tags in a style sheet or title as markup.
      {"<style>td > b { }</style><title>A</b></title>",
       "<style>td > b { }</style><title>A&lt;/b></title>"},
      {"<style>p { } <b>x</b>", "<style>p { } \\3c b>x\\3c /b></style>"},
      {"<br/><img src=x><span/>z</br>", "<br/><img src=x><span/>z<br>"},
      // The page's own end waits for the end of what it holds.
      {"<html><body>x</body></html>y", "<html><body>xy</body></html>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BalancedHtml(QString::fromUtf8(c.page)).toStdString(), c.balanced) << c.page;
  }
  // A word too long to lay out in one piece may break after each so many
  // characters, never inside an entity (a text report's line joined by
  // "&nbsp;" showed "&nb" and "sp;").
  const QString word = QStringLiteral("a&nbsp;").repeated(300);
  const QString balanced = BalancedHtml(word);
  EXPECT_TRUE(balanced.contains(QChar(0x200B)));
  EXPECT_EQ(QString(balanced).remove(QChar(0x200B)), word);
  EXPECT_FALSE(balanced.contains(QRegularExpression(QStringLiteral("&[a-z]*\\x{200B}"))));
}

// Tables nested deeper than a page means them are written as text; elements
// nest no deeper than the cap.
TEST(QtBalancedHtml, DepthIsBounded) {
  QString deep;
  for (int i = 0; i < 30; ++i) deep += QStringLiteral("<table><tr><td>x%1").arg(i);
  const QString balanced = BalancedHtml(deep);
  EXPECT_EQ(balanced.count(QStringLiteral("<table>")), qtui::detail::kMaxHtmlTables);
  EXPECT_TRUE(balanced.contains(QStringLiteral("x29")));
  QString fonts;
  for (int i = 0; i < 5000; ++i) fonts += QStringLiteral("<font>f");
  QTextDocument doc;
  doc.setHtml(BalancedHtml(fonts));
  EXPECT_EQ(doc.toPlainText().count(QLatin1Char('f')), 5000);
}

// The grid of a custom report as its print writes it: each record a row
// per field, every cell's end tags out of order.
QString ReportPage(int records) {
  QString table =
      QStringLiteral("<BR><TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"600\">");
  for (int r = 1; r <= records; ++r) {
    const QString b = r == 1 ? QString() : r % 2 == 0 ? QStringLiteral("#E0E0E0") : "#FFFFFF";
    for (const char* field : {"ITEM", "TOTAL"}) {
      const QString value = QString::fromLatin1(field) == QLatin1String("ITEM")
                                ? QStringLiteral("P3L3-CONV-%1").arg(r)
                                : QString::number(r % 17);
      table += QStringLiteral(
                   "<TD WIDTH =\"25%\" VALIGN='TOP' BGCOLOR=%1><SPAN STYLE=\"Font-Size : "
                   "7pt\"><FONT FACE=\"Arial, Helvetica\">%2</TD></FONT></SPAN>")
                   .arg(b, QString::fromLatin1(field));
      table += QStringLiteral(
                   "<TD WIDTH =\"75%\" VALIGN='TOP' BGCOLOR=%1><SPAN STYLE=\"Font-Size : "
                   "7pt\"><FONT FACE=\"Arial, Helvetica\"><b>%2</b></TD></FONT></SPAN></TR>")
                   .arg(b, value);
    }
    table += QStringLiteral("<TR><TD><HR></TD><TD><HR></TD></TR>");
  }
  table += QStringLiteral("</TABLE>");
  return QStringLiteral("<html><body><h3>OPEN WORK ORDER COUNT - BY ITEM</h3>") + table +
         QStringLiteral("<p>Printed today</p></body></html>");
}

int Depth(QTextFrame* frame) {
  int deepest = 0;
  for (QTextFrame* child : frame->childFrames()) deepest = std::max(deepest, Depth(child));
  return deepest + 1;
}

// A long report is read in slices, each a page of its own one table level
// deep: the grid's rows in order, each record once, the style sheets in
// every slice, and its footer on the last sheet.
TEST(QtBalancedHtml, AReportGridIsReadInSlicesOfOneLevel) {
  for (int records : {20, 1000}) {
    SCOPED_TRACE(records);
    const QString page = QStringLiteral("<html><head><style>td.x { width: 10%; }</style></head>") +
                         ReportPage(records).mid(6);
    std::unique_ptr<qtui::detail::HtmlSlicer> slicer = qtui::detail::HtmlSlicer::OfText(page);
    qtui::detail::HtmlSlice slice;
    int rows = 0, slices = 0, item = 0;
    bool ordered = true, last = false;
    while (slicer->Next(slice)) {
      ++slices;
      last = slice.last;
      EXPECT_TRUE(slice.html.contains(QStringLiteral("td.x { width: 10%; }")));
      EXPECT_EQ(slice.continuesTable, slices > 1);
      QTextDocument doc;
      doc.setPageSize(QSizeF(0, 0));
      doc.setHtml(slice.html);
      EXPECT_EQ(Depth(doc.rootFrame()), 2);
      for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->columns(), 2);
        EXPECT_LE(table->rows(), 2 * qtui::detail::kSliceRows);
        rows += table->rows();
      }
      const QString text = doc.toPlainText();
      for (qsizetype at = 0; (at = text.indexOf(QStringLiteral("P3L3-CONV-"), at)) >= 0;) {
        const int n = text.mid(at + 10, 5).section(QLatin1Char('\n'), 0, 0).toInt();
        ordered = ordered && n == item + 1;
        item = n;
        at += 10;
      }
    }
    EXPECT_TRUE(last);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(item, records);
    EXPECT_EQ(rows, records * 3);
    EXPECT_EQ(slices > 1, records * 3 > qtui::detail::kSliceRows);
  }
}

}  // namespace
}  // namespace qtui_test
