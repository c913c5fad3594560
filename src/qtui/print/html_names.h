// What the reading of a page (html_slices.h) knows of HTML: the kinds of
// its elements, and the attributes of a start tag as written.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <vector>

namespace qtui::detail {

bool IsHtmlSpace(QChar c);
bool IsAsciiLetter(QChar c);
bool NameIn(const QString& name, std::initializer_list<const char*> names);

// Elements that never have content.
bool IsVoid(const QString& name);
// Elements whose content is text up to their own end tag.
bool IsRawText(const QString& name);
bool IsTableElement(const QString& name);
bool IsHeadingName(const QString& name);
// Elements that begin or end a block: a slice may end before one begins or
// after one ends.
bool IsBlock(const QString& name);
// Elements whose start or end ends the paragraph before them, and whose
// start begins one of their own.
bool BeginsParagraph(const QString& name);
// Elements that may stand open where a slice ends between two blocks: the
// next slice opens them again with their own start tags, and shows the same.
bool ReopensAroundBlocks(const QString& name);
// The same where a slice ends between two lines of a paragraph: the
// paragraph's own element goes on in the next slice too.
bool ReopensAroundLines(const QString& name);

// An attribute of a start tag as written ("<td width=25% class='k'>"): its
// name in lower case, its value without its quotes, and where the value
// stands in the tag (-1 without one).
struct Attribute {
  QString name, value;
  qsizetype valueAt = -1, valueEnd = -1;  // the value as written, quotes included
};
std::vector<Attribute> AttributesOf(QStringView tag);

// A span attribute's number as browsers read it: its leading digits; 1
// when it has none, or is 0 (which no layout here takes).
int SpanOf(const QString& value);

}  // namespace qtui::detail
