#include "qtui/rich_html.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace qtui::detail {

namespace {

using RE = QRegularExpression;

// A rule of the style sheets that gives a width to a tag, a class, or a tag
// with a class.
struct WidthRule {
  QString tag;  // lower case; empty for any
  QString cls;  // empty for any
  int specificity;
  QString width;  // as an attribute value
};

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

std::vector<WidthRule> StyleSheetWidths(const QString& html) {
  static const RE style(QStringLiteral(R"(<style\b[^>]*>(.*?)</style\s*>)"),
                        RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption);
  static const RE comment(QStringLiteral(R"(/\*.*?\*/)"), RE::DotMatchesEverythingOption);
  static const RE rule(QStringLiteral(R"(([^{}]*)\{([^{}]*)\})"));
  static const RE simple(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9]*)?(?:\.([-_A-Za-z0-9]+))?$)"));
  std::vector<WidthRule> rules;
  for (auto sheet = style.globalMatch(html); sheet.hasNext();) {
    QString text = sheet.next().captured(1);
    text.remove(comment);
    for (auto r = rule.globalMatch(text); r.hasNext();) {
      const auto m = r.next();
      const auto width = DeclaredWidth(m.captured(2));
      if (!width) continue;
      for (const QString& selector : m.captured(1).split(QLatin1Char(','))) {
        const auto s = simple.match(selector.trimmed());
        if (!s.hasMatch() || selector.trimmed().isEmpty()) continue;
        WidthRule w{s.captured(1).toLower(), s.captured(2), 0, *width};
        w.specificity = (w.tag.isEmpty() ? 0 : 1) + (w.cls.isEmpty() ? 0 : 10);
        rules.push_back(std::move(w));
      }
    }
  }
  return rules;
}

}  // namespace

QString DecodeHtml(const QByteArray& bytes) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  return decoder.decode(bytes);
}

QString RichTextHtml(const QString& html) {
  if (!html.contains(QLatin1String("width"), Qt::CaseInsensitive)) return html;
  const std::vector<WidthRule> rules = StyleSheetWidths(html);
  static const RE element(QStringLiteral(R"(<(table|td|th)\b((?:[^>"']|"[^"]*"|'[^']*')*)>)"),
                          RE::CaseInsensitiveOption);
  static const RE attribute(
      QStringLiteral(R"(([^\s=/>"']+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s>"']+))?)"));
  QString out;
  out.reserve(html.size() + html.size() / 16);
  qsizetype done = 0;
  for (auto it = element.globalMatch(html); it.hasNext();) {
    const auto e = it.next();
    const QString tag = e.captured(1).toLower();
    QStringList classes;
    std::optional<QString> width;
    bool hasWidth = false;
    for (auto a = attribute.globalMatch(e.captured(2)); a.hasNext();) {
      const auto m = a.next();
      const QString name = m.captured(1).toLower();
      QString value = m.captured(2);
      if (value.size() >= 2 &&
          (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
      if (name == QLatin1String("width")) hasWidth = true;
      if (name == QLatin1String("class"))
        classes = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (name == QLatin1String("style")) width = DeclaredWidth(value);
    }
    if (hasWidth) continue;
    if (!width) {
      int best = -1;
      for (const WidthRule& r : rules) {
        if (!r.tag.isEmpty() && r.tag != tag) continue;
        if (!r.cls.isEmpty() && !classes.contains(r.cls)) continue;
        if (r.specificity >= best) {
          best = r.specificity;
          width = r.width;
        }
      }
    }
    if (!width) continue;
    const qsizetype afterName = e.capturedEnd(1);
    out += QStringView(html).mid(done, afterName - done);
    out += QStringLiteral(" width=\"%1\"").arg(*width);
    done = afterName;
  }
  if (done == 0) return html;
  out += QStringView(html).mid(done);
  return out;
}

void FitPicturesToWidth(QTextDocument& doc, qreal width) {
  struct Picture {
    int position, length;
    QTextImageFormat format;
  };
  std::vector<Picture> wide;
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
        if (natural.isNull()) continue;
        if (w <= 0 && h <= 0) {
          w = natural.width();
          h = natural.height();
        } else if (w <= 0) {
          w = natural.width() * h / natural.height();
        } else {
          h = natural.height() * w / natural.width();
        }
      }
      if (w <= room) continue;
      image.setWidth(room);
      image.setHeight(h * room / w);
      wide.push_back({fragment.position(), fragment.length(), image});
    }
  }
  for (const Picture& p : wide) {
    QTextCursor cursor(&doc);
    cursor.setPosition(p.position);
    cursor.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(p.format);
  }
}

namespace {

// The places in `text` after which a word joiner keeps an address or a
// code whole: after each of its hyphens and slashes but the last character.
std::vector<qsizetype> WholeRunBreaks(const QString& text) {
  static const RE address(QStringLiteral(R"((?:\b(?:https?|ftp)://|\bwww\.)[^\s<>"]+)"
                                         R"(|[\w.%+-]+@[\w-]+(?:\.[\w-]+)+)"),
                          RE::CaseInsensitiveOption | RE::UseUnicodePropertiesOption);
  // Letters and digits joined by hyphens or slashes, not part of a path or
  // an address.
  static const RE code(QStringLiteral(R"((?<![\w@./-])\w+(?:[-/]\w+)+(?![\w@/-]|\.\w))"),
                       RE::UseUnicodePropertiesOption);
  static const RE digit(QStringLiteral(R"(\d)"));
  std::set<qsizetype> breaks;
  auto keep = [&](qsizetype from, qsizetype to) {
    for (qsizetype i = from; i + 1 < to; ++i) {
      const QChar c = text.at(i);
      if (c == QLatin1Char('-') || c == QLatin1Char('/')) breaks.insert(i + 1);
    }
  };
  for (auto it = address.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    keep(m.capturedStart(), m.capturedEnd());
  }
  // A code has a digit or no small letter: "P3L3-CONV-01", "BLT-SPLICE-KIT",
  // but not "heat-resistant".
  for (auto it = code.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    const QString c = m.captured();
    if (c.contains(digit) || c == c.toUpper()) keep(m.capturedStart(), m.capturedEnd());
  }
  return {breaks.begin(), breaks.end()};
}

}  // namespace

void KeepAddressesAndCodesWhole(QTextDocument& doc) {
  std::vector<int> breaks;  // document positions after which a joiner goes
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (qsizetype at : WholeRunBreaks(block.text()))
      breaks.push_back(block.position() + static_cast<int>(at));
  }
  // From the end, so that the positions before stay where they were.
  QTextCursor cursor(&doc);
  for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
    cursor.setPosition(*it);
    cursor.insertText(QString(QChar(0x2060)));
  }
}

QString KeepAddressesAndCodesWhole(const QString& text) {
  QString out = text;
  const std::vector<qsizetype> breaks = WholeRunBreaks(text);
  for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) out.insert(*it, QChar(0x2060));
  return out;
}

namespace {

// Whether a block is a heading: one line of a heading level, or of bold
// text only (a band or caption over what follows).
bool IsHeading(const QTextBlock& block) {
  if (!block.layout() || block.layout()->lineCount() != 1 || block.text().trimmed().isEmpty())
    return false;
  if (block.blockFormat().headingLevel() > 0) return true;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.isValid() && !f.text().trimmed().isEmpty() && f.charFormat().fontWeight() < QFont::Bold)
      return false;
  }
  return true;
}

// The page (from 0) on which a block's first or last line is laid out.
int PageOfLine(const QTextBlock& block, bool last, qreal page) {
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return -1;
  const QTextLine line = layout->lineAt(last ? layout->lineCount() - 1 : 0);
  return static_cast<int>((layout->position().y() + line.rect().bottom() - 1) / page);
}

void BreakBefore(const QTextBlock& block) {
  QTextCursor cursor(block);
  QTextBlockFormat format = block.blockFormat();
  format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
  cursor.setBlockFormat(format);
}

}  // namespace

namespace {

// A block or a table of the document's body.
struct BodyItem {
  QTextBlock block;
  QTextTable* table = nullptr;
};

std::vector<BodyItem> BodyItems(QTextDocument& doc) {
  std::vector<BodyItem> items;
  for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
      items.push_back({QTextBlock(), table});
    } else if (it.currentBlock().isValid()) {
      items.push_back({it.currentBlock(), nullptr});
    }
  }
  return items;
}

QRectF ItemRect(QTextDocument& doc, const BodyItem& item) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  return item.table ? layout->frameBoundingRect(item.table) : layout->blockBoundingRect(item.block);
}

bool HasText(const BodyItem& item) {
  return item.table || !item.block.text().trimmed().isEmpty();
}

// The height of a block's lines and margins, as if on one page.
qreal LinesHeight(const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  qreal height = block.blockFormat().topMargin() + block.blockFormat().bottomMargin();
  for (int i = 0; layout && i < layout->lineCount(); ++i) height += layout->lineAt(i).height();
  return height;
}

// Keeps the body's last paragraph, its footer ("Printed ... on ..."), whole
// on one sheet, and not alone on one: when it would run from one sheet onto
// the next, or begin a sheet while what stands before it ends the sheet
// before, that (with its heading) goes to the next sheet with it where both
// fit on one; else the footer alone. Answers whether it moved anything.
bool KeepFooterWithItsPage(QTextDocument& doc, qreal page, qreal room) {
  const std::vector<BodyItem> items = BodyItems(doc);
  int footer = static_cast<int>(items.size()) - 1;
  while (footer >= 0 && !HasText(items[footer])) --footer;
  if (footer < 0 || items[footer].table) return false;
  const QTextBlock& last = items[footer].block;
  doc.documentLayout()->blockBoundingRect(last);  // laid out anew up to its end
  const qreal height = LinesHeight(last);
  if (height > room) return false;
  const int firstPage = PageOfLine(last, false, page);
  const bool split = firstPage != PageOfLine(last, true, page);
  int before = footer - 1;
  while (before >= 0 && !HasText(items[before])) --before;
  const QRectF beforeBox = before >= 0 ? ItemRect(doc, items[before]) : QRectF();
  const bool alone = before >= 0 && static_cast<int>((beforeBox.bottom() - 1) / page) < firstPage;
  if (!split && !alone) return false;
  if (before >= 0) {
    // A table comes with the line right above it, a paragraph with its
    // heading.
    int from = before;
    if (before > 0 && !items[before - 1].table && HasText(items[before - 1]) &&
        items[before - 1].block.layout() && items[before - 1].block.layout()->lineCount() == 1 &&
        (items[before].table || IsHeading(items[before - 1].block)))
      from = before - 1;
    const qreal top = ItemRect(doc, items[from]).top();
    const int topPage = static_cast<int>(top / page);
    const qreal topMargin = doc.rootFrame()->frameFormat().topMargin();
    const bool beginsSheet = top - topPage * page <= topMargin + 1;
    const bool onOneSheet = topPage == static_cast<int>((beforeBox.bottom() - 1) / page);
    if (!beginsSheet && onOneSheet &&
        beforeBox.bottom() - top + last.blockFormat().topMargin() + height <= room) {
      if (items[from].table) {
        QTextTableFormat format = items[from].table->format();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        items[from].table->setFormat(format);
      } else {
        BreakBefore(items[from].block);
      }
      return true;
    }
  }
  if (!split) return false;
  BreakBefore(last);
  return true;
}

// The tables and headings of KeepTogetherOnPages.
void KeepTablesAndHeadingsOnPages(QTextDocument& doc) {
  const qreal page = doc.pageSize().height();
  if (page <= 0) return;
  const QTextFrameFormat root = doc.rootFrame()->frameFormat();
  const qreal room = page - root.topMargin() - root.bottomMargin();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  QTextBlock before;  // the block right before this one, if any
  for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
    auto* table = qobject_cast<QTextTable*>(it.currentFrame());
    if (!table) {
      // Laid out anew after each break (up to this block), so each block is
      // placed after the breaks before it; likewise each table.
      const QTextBlock block = it.currentBlock();
      if (block.isValid()) layout->blockBoundingRect(block);
      if (block.isValid() && before.isValid() && IsHeading(before) &&
          !(before.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) &&
          PageOfLine(block, false, page) > PageOfLine(before, true, page))
        BreakBefore(before);
      before = block;
      continue;
    }
    const QRectF box = layout->frameBoundingRect(table);
    // A line of its own right above the table is its heading.
    QTextBlock heading = before;
    before = QTextBlock();
    if (heading.isValid() && (heading.text().trimmed().isEmpty() || !heading.layout() ||
                              heading.layout()->lineCount() != 1))
      heading = QTextBlock();
    if (box.height() > room) continue;
    const int firstPage = static_cast<int>(box.top() / page);
    const int lastPage = static_cast<int>((box.bottom() - 1) / page);
    const qreal headingTop =
        heading.isValid() ? layout->blockBoundingRect(heading).top() : box.top();
    if (firstPage == lastPage && static_cast<int>(headingTop / page) == firstPage) continue;
    if (heading.isValid() && box.bottom() - headingTop <= room) {
      BreakBefore(heading);
      continue;
    }
    if (firstPage == lastPage) continue;
    QTextTableFormat format = table->format();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    table->setFormat(format);
  }
}

}  // namespace

void KeepTogetherOnPages(QTextDocument& doc) {
  const qreal page = doc.pageSize().height();
  if (page <= 0) return;
  KeepTablesAndHeadingsOnPages(doc);
  const QTextFrameFormat root = doc.rootFrame()->frameFormat();
  const qreal room = page - root.topMargin() - root.bottomMargin();
  // What moves with the footer may leave a heading of its own behind.
  if (KeepFooterWithItsPage(doc, page, room)) KeepTablesAndHeadingsOnPages(doc);
}

}  // namespace qtui::detail
