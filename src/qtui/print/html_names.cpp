/*
 * Sorts element names into the kinds that decide how the slicer balances and cuts a page, and
 * takes start tags apart. The kind tests are exact lookups through NameIn, so names must come in
 * lower case, as the slicer passes them. AttributesOf gives value positions as offsets into the
 * tag it was handed; the slicer rewrites spans there from the last attribute to the first, so that
 * earlier offsets stay valid.
 */
#include "qtui/print/html_names.h"

#include <algorithm>

namespace qtui::detail {

bool IsHtmlSpace(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
         c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

bool IsAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool NameIn(const QString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

bool IsVoid(const QString& name) {
  return NameIn(name, {"area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img",
                       "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

bool IsRawText(const QString& name) {
  return NameIn(name, {"style", "script", "title", "textarea", "xmp"});
}

bool IsTableElement(const QString& name) {
  return NameIn(name, {"table", "tbody", "thead", "tfoot", "tr", "td", "th", "caption"});
}

bool IsHeadingName(const QString& name) {
  return NameIn(name, {"h1", "h2", "h3", "h4", "h5", "h6"});
}

bool IsBlock(const QString& name) {
  return NameIn(name, {"p",      "div",        "table",   "h1",      "h2",      "h3",     "h4",
                       "h5",     "h6",         "pre",     "hr",      "ul",      "ol",     "dl",
                       "center", "blockquote", "address", "section", "article", "header", "footer",
                       "nav",    "aside",      "main",    "form"});
}

bool BeginsParagraph(const QString& name) {
  return IsBlock(name) || NameIn(name, {"li", "dt", "dd", "td", "th", "caption"});
}

// A name not listed here, such as ul or ol, forbids a cut for as long as it stands open.
bool ReopensAroundBlocks(const QString& name) {
  return NameIn(name, {"html",    "body",   "div",    "center", "blockquote", "font", "span",
                       "b",       "strong", "i",      "em",     "u",          "s",    "strike",
                       "small",   "big",    "a",      "tt",     "code",       "nobr", "section",
                       "article", "header", "footer", "nav",    "aside",      "main", "form"});
}

bool ReopensAroundLines(const QString& name) {
  return ReopensAroundBlocks(name) ||
         NameIn(name, {"p", "pre", "h1", "h2", "h3", "h4", "h5", "h6", "address", "sub", "sup"});
}

std::vector<Attribute> AttributesOf(QStringView tag) {
  std::vector<Attribute> out;
  const qsizetype n = tag.size();
  qsizetype i = 1;
  while (i < n && !IsHtmlSpace(tag[i]) && tag[i] != QLatin1Char('>') && tag[i] != QLatin1Char('/'))
    ++i;
  while (i < n) {
    while (i < n && (IsHtmlSpace(tag[i]) || tag[i] == QLatin1Char('/'))) ++i;
    if (i >= n || tag[i] == QLatin1Char('>')) break;
    const qsizetype nameAt = i;
    while (i < n && !IsHtmlSpace(tag[i]) && tag[i] != QLatin1Char('>') &&
           tag[i] != QLatin1Char('/') && tag[i] != QLatin1Char('='))
      ++i;
    Attribute a;
    a.name = tag.mid(nameAt, i - nameAt).toString().toLower();
    // Looks past blanks for a '=' without moving i, so in "<td nowrap width=5>" nowrap keeps
    // valueAt -1 and width is read next.
    qsizetype j = i;
    while (j < n && IsHtmlSpace(tag[j])) ++j;
    if (j < n && tag[j] == QLatin1Char('=')) {
      i = j + 1;
      while (i < n && IsHtmlSpace(tag[i])) ++i;
      // In <td width="25%"> valueAt is 10, the opening quote, and valueEnd is 15, just past the
      // closing one, while value holds 25% alone.
      a.valueAt = i;
      if (i < n && (tag[i] == QLatin1Char('"') || tag[i] == QLatin1Char('\''))) {
        qsizetype close = tag.indexOf(tag[i], i + 1);
        // An unclosed quote takes the rest of the tag; the min below then keeps i from passing n.
        if (close < 0) close = n;
        a.value = tag.mid(i + 1, close - i - 1).toString();
        i = std::min(n, close + 1);
      } else {
        while (i < n && !IsHtmlSpace(tag[i]) && tag[i] != QLatin1Char('>')) ++i;
        // A slash belongs to an unquoted value, so href=a/b stays whole.
        a.value = tag.mid(a.valueAt, i - a.valueAt).toString();
      }
      a.valueEnd = i;
    }
    out.push_back(std::move(a));
  }
  return out;
}

int SpanOf(const QString& value) {
  qint64 n = 0;
  qsizetype i = 0;
  while (i < value.size() && IsHtmlSpace(value[i])) ++i;
  // The bound is tested before each digit, so n ends below 100,000,000 however long the number:
  // 99999999 is read whole, then clamped to 10,000,000. "12px" gives 12, "-3" gives 1.
  for (; i < value.size() && value[i].isDigit() && n < 10'000'000; ++i)
    n = n * 10 + value[i].digitValue();
  return n < 1 ? 1 : static_cast<int>(std::min<qint64>(n, 10'000'000));
}

}  // namespace qtui::detail
