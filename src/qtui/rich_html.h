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

// Scales every picture of the document wider than `width` pixels down to
// that width, keeping its proportions, as a browser fits a page to the
// paper: a banner drawn for a wide window otherwise runs into the margin.
void FitPicturesToWidth(QTextDocument& doc, qreal width);

}  // namespace qtui::detail
