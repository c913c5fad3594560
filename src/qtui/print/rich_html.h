// Pages as Qt's rich text shows and prints them. Its HTML engine takes the
// widths of tables and cells only from their width attributes, while pages
// written for browsers, the program's print templates and a site's own
// copies of them among them, give those widths in CSS.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTextFormat>
#include <vector>

class QTextDocument;

namespace qtui::detail {

// The title of the HTML file at `path` as a browser shows it; empty when it
// has none or cannot be read.
QString HtmlPageTitle(const QString& path);

// The page as Qt's rich text reads it: its tags put in order, with the
// widths CssWidths gives (BalancedHtml).
QString PageHtml(const QString& page);

// The widths a page's style sheets give its tables and cells, of which the
// simple rules count ("td", ".k", "td.k", and lists of them; the more
// specific rule wins, then the later one). Widths in per cent and in pixels
// are carried over; other lengths stay with the engine, which ignores them.
class CssWidths {
 public:
  // Takes the rules of a style sheet's text (without its <style> tags).
  void AddStyleSheet(const QString& css);
  // The start tag `tag` of a table, td or th with a width attribute where it
  // has none but gets a width from its own style attribute, else from the
  // rules; as it is otherwise.
  QString Apply(QStringView tag) const;

 private:
  struct Rule {
    QString tag;  // lower case; empty for any
    QString cls;  // empty for any
    int specificity;
    QString width;  // as an attribute value
  };
  std::vector<Rule> rules_;
};

// The page with a width attribute for every table, td and th that has none
// but gets a width from CSS (CssWidths, with all the page's style sheets).
QString RichTextHtml(const QString& html);

// Scales every picture of the document wider than the room its paragraph
// leaves in a text `width` pixels wide down to that room, keeping its
// proportions, as a browser fits a page to the paper: a banner drawn for a
// wide window otherwise runs into the margin. With `height`, a picture
// taller than that is scaled down to it too: a picture is printed on one
// sheet. A picture that cannot be read keeps the size it asks for, within
// the same bounds.
void FitPicturesToWidth(QTextDocument& doc, qreal width, qreal height = 0);

// Keeps each web and e-mail address and each code (an item's, a part's:
// letters and digits joined by hyphens or slashes, with a digit or in
// capitals, as "P3L3-CONV-01") of an HTML page's text on one line: a line
// may otherwise end after any hyphen or slash in it. Word joiners (U+2060,
// which show nothing) go after those. One pass over the page before it is
// read into a document; each run of text between two tags counts as one.
QString KeepAddressesAndCodesWholeInHtml(const QString& html);
// The same for a plain text, as a label that wraps shows it.
QString KeepAddressesAndCodesWhole(const QString& text);

// A paragraph of many lines (a text report's, each line ending in <br>) is
// made of paragraphs of kParagraphLines lines that follow each other
// without space between them: Qt lays out and draws a paragraph as a whole,
// so that each sheet of one long paragraph would cost as much as all of
// them. For a document that is not laid out yet.
inline constexpr int kParagraphLines = 100;
void SplitLongParagraphs(QTextDocument& doc);
// Ends a paragraph at each line separator at `at` (ascending), one
// character for one, so that the positions after it stay where they were:
// the parts follow each other without the paragraph's space between them,
// each marked as lines of a text (kTextLines).
void EndParagraphsAt(QTextDocument& doc, const std::vector<int>& at);

// The mark of a paragraph (a property of its format) whose lines are a
// text's lines, each up to its line break, as a text report writes them,
// though it may hold one line only: the sheets keep the rows of each such
// line together (page_sheets.h), as they do in a paragraph of several.
inline constexpr int kTextLines = QTextFormat::UserProperty + 1;

}  // namespace qtui::detail
