#include "qtui/print/rich_html.h"

#include "qtui/print/html_slices.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace qtui::detail {

namespace {

using RE = QRegularExpression;

// A CSS width as Qt's width attribute takes it: "17%" or pixels "120".
std::optional<QString> AttributeWidth(const QString& value) {
  static const RE length(
      QStringLiteral(R"(^\s*(\d+(?:\.\d+)?|\.\d+)\s*(%|px)?\s*(?:!\s*important\s*)?$)"),
      RE::CaseInsensitiveOption);
  const auto m = length.match(value);
  if (!m.hasMatch()) return std::nullopt;
  const double n = m.captured(1).toDouble();
  if (m.captured(2) == QLatin1String("%")) return QString::number(n) + QLatin1Char('%');
  if (n <= 0) return std::nullopt;
  return QString::number(qRound(n));
}

// The width a list of declarations gives, the last one counting.
std::optional<QString> DeclaredWidth(const QString& declarations) {
  std::optional<QString> width;
  for (const QString& d : declarations.split(QLatin1Char(';'))) {
    const qsizetype colon = d.indexOf(QLatin1Char(':'));
    if (colon < 0 || d.left(colon).trimmed().compare(QLatin1String("width"), Qt::CaseInsensitive))
      continue;
    if (auto w = AttributeWidth(d.mid(colon + 1))) width = std::move(w);
  }
  return width;
}

}  // namespace

void CssWidths::AddStyleSheet(const QString& css) {
  static const RE comment(QStringLiteral(R"(/\*.*?\*/)"), RE::DotMatchesEverythingOption);
  static const RE rule(QStringLiteral(R"(([^{}]*)\{([^{}]*)\})"));
  static const RE simple(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9]*)?(?:\.([-_A-Za-z0-9]+))?$)"));
  if (!css.contains(QLatin1String("width"), Qt::CaseInsensitive)) return;
  QString text = css;
  text.remove(comment);
  for (auto r = rule.globalMatch(text); r.hasNext();) {
    const auto m = r.next();
    const auto width = DeclaredWidth(m.captured(2));
    if (!width) continue;
    for (const QString& selector : m.captured(1).split(QLatin1Char(','))) {
      const auto s = simple.match(selector.trimmed());
      if (!s.hasMatch() || selector.trimmed().isEmpty()) continue;
      Rule w{s.captured(1).toLower(), s.captured(2), 0, *width};
      w.specificity = (w.tag.isEmpty() ? 0 : 1) + (w.cls.isEmpty() ? 0 : 10);
      rules_.push_back(std::move(w));
    }
  }
}

QString CssWidths::Apply(QStringView tag) const {
  static const RE element(QStringLiteral(R"(^<(table|td|th)\b((?:[^>"']|"[^"]*"|'[^']*')*)>$)"),
                          RE::CaseInsensitiveOption);
  static const RE attribute(
      QStringLiteral(R"(([^\s=/>"']+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s>"']+))?)"));
  if (rules_.empty() && !tag.contains(QLatin1String("width"), Qt::CaseInsensitive))
    return tag.toString();
  const QString text = tag.toString();
  const auto e = element.match(text);
  if (!e.hasMatch()) return text;
  const QString name = e.captured(1).toLower();
  QStringList classes;
  std::optional<QString> width;
  for (auto a = attribute.globalMatch(e.captured(2)); a.hasNext();) {
    const auto m = a.next();
    const QString attr = m.captured(1).toLower();
    QString value = m.captured(2);
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
      value = value.mid(1, value.size() - 2);
    if (attr == QLatin1String("width")) return text;
    if (attr == QLatin1String("class")) classes = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (attr == QLatin1String("style")) width = DeclaredWidth(value);
  }
  if (!width) {
    int best = -1;
    for (const Rule& r : rules_) {
      if (!r.tag.isEmpty() && r.tag != name) continue;
      if (!r.cls.isEmpty() && !classes.contains(r.cls)) continue;
      if (r.specificity >= best) {
        best = r.specificity;
        width = r.width;
      }
    }
  }
  if (!width) return text;
  const qsizetype afterName = e.capturedEnd(1);
  return text.left(afterName) + QStringLiteral(" width=\"%1\"").arg(*width) + text.mid(afterName);
}

QString HtmlPageTitle(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // The title stands in the page's head, near its top.
  const QString head = DecodeHtml(file.read(256 * 1024));
  static const RE title(QStringLiteral(R"(<title\b[^>]*>(.*?)</title\s*>)"),
                        RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption);
  const auto m = title.match(head);
  if (!m.hasMatch()) return QString();
  return QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified();
}

QString PageHtml(const QString& page) {
  return BalancedHtml(page);
}

QString RichTextHtml(const QString& html) {
  if (!html.contains(QLatin1String("width"), Qt::CaseInsensitive)) return html;
  static const RE style(QStringLiteral(R"(<style\b[^>]*>(.*?)</style\s*>)"),
                        RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption);
  CssWidths widths;
  for (auto sheet = style.globalMatch(html); sheet.hasNext();)
    widths.AddStyleSheet(sheet.next().captured(1));
  static const RE element(QStringLiteral(R"(<(table|td|th)\b((?:[^>"']|"[^"]*"|'[^']*')*)>)"),
                          RE::CaseInsensitiveOption);
  QString out;
  out.reserve(html.size() + html.size() / 16);
  qsizetype done = 0;
  for (auto it = element.globalMatch(html); it.hasNext();) {
    const auto e = it.next();
    out += QStringView(html).mid(done, e.capturedStart() - done);
    out += widths.Apply(QStringView(html).mid(e.capturedStart(), e.capturedLength()));
    done = e.capturedEnd();
  }
  if (done == 0) return html;
  out += QStringView(html).mid(done);
  return out;
}

void FitPicturesToWidth(QTextDocument& doc, qreal width, qreal height) {
  struct Picture {
    int position, length;
    QTextImageFormat format;
  };
  std::vector<Picture> wide;
  const qreal tallest = height > 0 ? height : std::numeric_limits<qreal>::max();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat paragraph = block.blockFormat();
    const qreal room = std::max<qreal>(
        1, width - paragraph.leftMargin() - paragraph.rightMargin() - paragraph.textIndent());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || !fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat image = fragment.charFormat().toImageFormat();
      qreal w = image.width(), h = image.height();
      if (w <= 0 || h <= 0) {
        const QVariant data = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
        const QImage natural =
            data.canConvert<QImage>() ? data.value<QImage>() : QImage::fromData(data.toByteArray());
        if (natural.isNull()) {
          // A picture that cannot be read shows as a mark of the size it
          // asks for, within the sheet's text.
          if (w <= room && h <= tallest) continue;
          if (w > room) image.setWidth(room);
          if (h > tallest) image.setHeight(tallest);
          wide.push_back({fragment.position(), fragment.length(), image});
          continue;
        }
        if (w <= 0 && h <= 0) {
          w = natural.width();
          h = natural.height();
        } else if (w <= 0) {
          w = natural.width() * h / natural.height();
        } else {
          h = natural.height() * w / natural.width();
        }
      }
      const qreal scale = std::min({qreal(1), room / w, tallest / std::max<qreal>(h, 1)});
      if (scale >= 1) continue;
      image.setWidth(w * scale);
      image.setHeight(h * scale);
      wide.push_back({fragment.position(), fragment.length(), image});
    }
  }
  // One edit: a laid-out document is laid out anew once, not per picture.
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  for (const Picture& p : wide) {
    cursor.setPosition(p.position);
    cursor.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(p.format);
  }
  cursor.endEditBlock();
}

namespace {

// The places in `text` after which a word joiner keeps an address or a
// code whole: after each of its hyphens and slashes but the last character.
std::vector<qsizetype> WholeRunBreaks(const QString& text) {
  static const RE address(QStringLiteral(R"((?:\b(?:https?|ftp)://|\bwww\.)[^\s<>"]+)"
                                         R"(|[\w.%+-]+@[\w-]+(?:\.[\w-]+)+)"),
                          RE::CaseInsensitiveOption | RE::UseUnicodePropertiesOption);
  std::set<qsizetype> breaks;
  auto keep = [&](qsizetype from, qsizetype to) {
    for (qsizetype i = from; i + 1 < to; ++i) {
      const QChar c = text.at(i);
      if (c == QLatin1Char('-') || c == QLatin1Char('/')) breaks.insert(i + 1);
    }
  };
  const bool addresses = text.contains(QLatin1String("://")) || text.contains(QLatin1Char('@')) ||
                         text.contains(QLatin1String("www."), Qt::CaseInsensitive);
  for (auto it = addresses ? address.globalMatch(text) : QRegularExpressionMatchIterator();
       it.hasNext();) {
    const auto m = it.next();
    keep(m.capturedStart(), m.capturedEnd());
  }
  // Codes: letters and digits joined by hyphens or slashes, not part of a
  // path or an address (nothing of those right before or after them), with
  // a digit or no small letter: "P3L3-CONV-01", "BLT-SPLICE-KIT", but not
  // "heat-resistant". Read by hand: a regular expression per run of text
  // costs more than reading the whole page.
  auto word = [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_'); };
  auto separator = [](QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('/'); };
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    if (!word(text[i])) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    qsizetype end = i;
    int words = 0;
    for (qsizetype j = i;;) {
      qsizetype k = j;
      while (k < n && word(text[k])) ++k;
      ++words;
      end = k;
      if (k + 1 < n && separator(text[k]) && word(text[k + 1])) {
        j = k + 1;
        continue;
      }
      break;
    }
    i = end;
    if (words < 2) continue;
    const QChar before = start > 0 ? text[start - 1] : QChar();
    if (before == QLatin1Char('@') || before == QLatin1Char('.') || separator(before)) continue;
    const QChar after = end < n ? text[end] : QChar();
    if (after == QLatin1Char('@') || separator(after) ||
        (after == QLatin1Char('.') && end + 1 < n && word(text[end + 1])))
      continue;
    const QStringView code = QStringView(text).mid(start, end - start);
    bool digit = false, small = false;
    for (QChar c : code) {
      digit = digit || c.isDigit();
      small = small || c.isLower();
    }
    if (digit || !small) keep(start, end);
  }
  return {breaks.begin(), breaks.end()};
}

}  // namespace

namespace {

// The character an entity ("&amp;", "&#45;") at `at` of `html` stands for
// and its length; U+FFFD for a name not known here, which is no letter.
std::pair<QChar, qsizetype> Entity(const QString& html, qsizetype at) {
  const qsizetype end = html.indexOf(QLatin1Char(';'), at);
  if (end < 0 || end - at > 10) return {QLatin1Char('&'), 1};
  const QStringView name = QStringView(html).mid(at + 1, end - at - 1);
  const qsizetype length = end - at + 1;
  if (name.startsWith(QLatin1Char('#'))) {
    bool ok = false;
    const uint code =
        name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
            ? name.mid(2).toUInt(&ok, 16)
            : name.mid(1).toUInt(&ok, 10);
    return {ok && code < 0x10000 ? QChar(static_cast<char16_t>(code)) : QChar(0xFFFD), length};
  }
  static const std::pair<const char*, char16_t> kNames[] = {
      {"nbsp", 0xA0}, {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [n, c] : kNames)
    if (name == QLatin1String(n)) return {QChar(c), length};
  return {QChar(0xFFFD), length};
}

// Whether a text may hold an address or a code: a hyphen or a slash between
// two letters or digits. The regular expressions cost most of the pass, and
// most texts (a report's columns among them) hold neither.
bool MayJoin(const QString& text) {
  for (qsizetype i = 1; i + 1 < text.size(); ++i) {
    const QChar c = text[i];
    if ((c == QLatin1Char('-') || c == QLatin1Char('/')) && text[i - 1].isLetterOrNumber() &&
        (text[i + 1].isLetterOrNumber() || text[i + 1] == QLatin1Char('_')))
      return true;
  }
  return false;
}

// The name of the element whose start tag is at `at`, when its contents
// are no page text (a style sheet, a script, the title); else empty.
QString RawTextElementAt(const QString& html, qsizetype at) {
  for (const char* name : {"style", "script", "title", "textarea"}) {
    const qsizetype length = static_cast<qsizetype>(std::strlen(name));
    if (at + 1 + length > html.size()) continue;
    if (QStringView(html).mid(at + 1, length).compare(QLatin1String(name), Qt::CaseInsensitive))
      continue;
    const qsizetype after = at + 1 + length;
    if (after == html.size() || !html[after].isLetterOrNumber()) return QString::fromLatin1(name);
  }
  return QString();
}

}  // namespace

QString KeepAddressesAndCodesWholeInHtml(const QString& html) {
  QString out;
  out.reserve(html.size() + html.size() / 32);
  QString text;                 // a run of text as it shows
  std::vector<qsizetype> ends;  // where each of its characters ends in `html`
  qsizetype done = 0;           // what of `html` is in `out`
  auto flush = [&] {
    const bool joins = MayJoin(text);
    for (qsizetype after : joins ? WholeRunBreaks(text) : std::vector<qsizetype>()) {
      const qsizetype at = ends[static_cast<size_t>(after - 1)];
      out += QStringView(html).mid(done, at - done);
      out += QChar(0x2060);
      done = at;
    }
    text.clear();
    ends.clear();
  };
  const qsizetype n = html.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = html[i];
    if (c == QLatin1Char('<')) {
      flush();
      // Past the tag (quoted values may hold '>'), a comment, or the
      // contents of an element whose text is no page text.
      qsizetype end;
      const QString raw = RawTextElementAt(html, i);
      if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
        end = html.indexOf(QLatin1String("-->"), i + 4);
        end = end < 0 ? n : end + 3;
      } else if (!raw.isEmpty()) {
        end = html.indexOf(QLatin1String("</") + raw, i + 1, Qt::CaseInsensitive);
        end = end < 0 ? n : end;
      } else {
        QChar quote;
        for (end = i + 1; end < n; ++end) {
          const QChar e = html[end];
          if (!quote.isNull()) {
            if (e == quote) quote = QChar();
          } else if (e == QLatin1Char('"') || e == QLatin1Char('\'')) {
            quote = e;
          } else if (e == QLatin1Char('>')) {
            ++end;
            break;
          }
        }
      }
      i = std::min(end, n);
      continue;
    }
    if (c == QLatin1Char('&')) {
      const auto [shown, length] = Entity(html, i);
      text += shown;
      i += length;
      ends.push_back(i);
      continue;
    }
    text += c;
    ends.push_back(++i);
  }
  flush();
  out += QStringView(html).mid(done);
  return out;
}

QString KeepAddressesAndCodesWhole(const QString& text) {
  QString out = text;
  const std::vector<qsizetype> breaks = WholeRunBreaks(text);
  for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) out.insert(*it, QChar(0x2060));
  return out;
}

void SplitLongParagraphs(QTextDocument& doc) {
  std::vector<int> at;  // line separators that become paragraph ends
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.textList()) continue;  // each part would be an item of its own
    const QString text = block.text();
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] == QChar::LineSeparator && ++lines % kParagraphLines == 0 && i + 1 < text.size())
        at.push_back(block.position() + static_cast<int>(i));
    }
  }
  EndParagraphsAt(doc, at);
}

void EndParagraphsAt(QTextDocument& doc, const std::vector<int>& at) {
  if (at.empty()) return;
  // Each separator gives way to a paragraph end, one character for one, so
  // that the positions after it stay where they were.
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  for (int position : at) {
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextBlockFormat paragraph = cursor.blockFormat();
    const QTextCharFormat text = cursor.charFormat();
    cursor.removeSelectedText();
    QTextBlockFormat part = paragraph;
    part.setTopMargin(0);
    part.setTextIndent(0);
    part.setProperty(kTextLines, true);
    cursor.insertBlock(part, text);
    // The part before ends without the paragraph's space below it.
    QTextCursor before(cursor.block().previous());
    QTextBlockFormat first = before.blockFormat();
    first.setBottomMargin(0);
    first.setProperty(kTextLines, true);
    before.setBlockFormat(first);
  }
  cursor.endEditBlock();
}

}  // namespace qtui::detail
