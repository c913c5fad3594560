// Pages as Qt's rich text shows and prints them. Its HTML engine takes the
// widths of tables and cells only from their width attributes, while pages
// written for browsers, the program's print templates and a site's own
// copies of them among them, give those widths in CSS.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace qtui::detail {

// The text of an HTML file, in the character set its meta tag names; UTF-8
// when it names none.
QString DecodeHtml(const QByteArray& bytes);

// The page with a width attribute for every table, td and th that has none
// but gets a width from CSS: from its own style attribute, else from the
// page's style sheets, of which the simple rules count ("td", ".k", "td.k",
// and lists of them; the more specific rule wins, then the later one).
// Widths in per cent and in pixels are carried over; other lengths stay
// with the engine, which ignores them.
QString RichTextHtml(const QString& html);

// Scales every picture of the document wider than the room its paragraph
// leaves in a text `width` pixels wide down to that room, keeping its
// proportions, as a browser fits a page to the paper: a banner drawn for a
// wide window otherwise runs into the margin.
void FitPicturesToWidth(QTextDocument& doc, qreal width);

// Keeps each web and e-mail address and each code (an item's, a part's:
// letters and digits joined by hyphens or slashes, with a digit or in
// capitals, as "P3L3-CONV-01") of the document on one line: a line may
// otherwise end after any hyphen or slash in it. Word joiners (U+2060, which
// show nothing) go after those.
void KeepAddressesAndCodesWhole(QTextDocument& doc);
// The same for a plain text, as a label that wraps shows it.
QString KeepAddressesAndCodesWhole(const QString& text);

// Starts on a new page every table of the document's body that would run
// from one page onto the next although it fits on one, as a calendar's week
// or a form's completion box should; a line of its own right above such a
// table is its heading and moves with it. Likewise a heading (a heading
// level, or one line in bold: a band over a section) that would end a page
// while what follows it begins the next. The body's last paragraph, its
// footer, stays whole on one page and not alone on one: what stands before
// it comes along where both fit on a page. The document's page size and
// margins must be set.
void KeepTogetherOnPages(QTextDocument& doc);

}  // namespace qtui::detail
