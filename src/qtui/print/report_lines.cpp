#include "qtui/print/report_lines.h"

#include <QFile>
#include <QFontMetricsF>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace qtui::detail {

namespace {

// Whether a paragraph is a text report's line or lines: blanks it has, but
// only non-breaking ones.
bool IsReportLines(const QTextBlock& block) {
  const QString text = block.text();
  return text.contains(QChar(0xA0)) && !text.contains(QLatin1Char(' ')) && !block.textList();
}

// The width of the widest line of a paragraph as its fonts draw it; the
// fonts' measures kept in `measures` for the next paragraph.
qreal WidestLine(const QTextBlock& block, const QFont& base, QPaintDevice* device,
                 std::map<QString, QFontMetricsF>& measures) {
  qreal widest = 0, line = 0;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QFont font = fragment.charFormat().font().resolve(base);
    auto measure = measures.find(font.key());
    if (measure == measures.end())
      measure = measures.emplace(font.key(), QFontMetricsF(font, device)).first;
    const QString text = fragment.text();
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != QChar::LineSeparator) continue;
      line += measure->second.horizontalAdvance(QStringView(text).mid(from, i - from).toString());
      if (i < text.size()) {
        widest = std::max(widest, line);
        line = 0;
      }
      from = i + 1;
    }
  }
  return std::max(widest, line);
}

// A text report's lines as a page file holds them, read byte by byte in one
// pass without decoding: each line's characters counted, and where the
// longest begin and end in the file kept. A line ends at a line break and
// where a block begins or ends; it is a report's line where it is no
// table's, has a non-breaking blank and no other blank between its
// characters. For character sets that leave ASCII as it is.
class ReportLineScan {
 public:
  ReportLineScan(int count, bool utf8) : count_(count), utf8_(utf8) {}

  void Read(const char* data, qsizetype n, qint64 at) {
    for (qsizetype i = 0; i < n; ++i) Byte(static_cast<unsigned char>(data[i]), at + i);
  }
  void End(qint64 at) { EndLine(at); }

  // The longest lines, where they begin and end in the file, the longest
  // first.
  std::vector<std::pair<qint64, qint64>> Longest() const {
    std::vector<Line> lines = longest_;
    std::sort(lines.begin(), lines.end(),
              [](const Line& a, const Line& b) { return a.chars > b.chars; });
    std::vector<std::pair<qint64, qint64>> out;
    for (const Line& l : lines) out.emplace_back(l.from, l.to);
    return out;
  }

 private:
  enum class State { Text, Entity, TagName, Tag, Comment, RawText };
  struct Line {
    int chars;
    qint64 from, to;
  };

  static bool Space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  }
  static bool Letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }

  void Visible(bool nbsp) {
    if (pendingSpace_ && chars_ > 0) spaced_ = true;
    pendingSpace_ = false;
    nbsp_ = nbsp_ || nbsp;
    ++chars_;
  }

  void EndLine(qint64 at) {
    if (chars_ > 0 && nbsp_ && !spaced_ && tables_ == 0 &&
        (static_cast<int>(longest_.size()) < count_ || chars_ > longest_.front().chars)) {
      auto fewer = [](const Line& a, const Line& b) { return a.chars > b.chars; };
      if (static_cast<int>(longest_.size()) >= count_) {
        std::pop_heap(longest_.begin(), longest_.end(), fewer);
        longest_.pop_back();
      }
      longest_.push_back({chars_, lineFrom_, at});
      std::push_heap(longest_.begin(), longest_.end(), fewer);
    }
    chars_ = 0;
    nbsp_ = spaced_ = pendingSpace_ = false;
    lineFrom_ = at;
  }

  // A tag's name is read: what it does to the lines.
  void Tag(qint64 at) {
    const QByteArray name = QByteArray(name_, nameLength_).toLower();
    static const char* const kBlocks[] = {
        "br",         "p",       "div",    "hr",     "h1",   "h2",      "h3",   "h4",   "h5",
        "h6",         "pre",     "ul",     "ol",     "li",   "dl",      "dt",   "dd",   "center",
        "blockquote", "address", "tr",     "td",     "th",   "caption", "body", "html", "head",
        "section",    "article", "header", "footer", "form", "table"};
    for (const char* block : kBlocks) {
      if (name != block) continue;
      EndLine(tagAt_);
      lineFrom_ = at;  // moved on past the tag once it ends
      breakAfter_ = true;
      break;
    }
    if (name == "table") tables_ = std::max(0, tables_ + (endTag_ ? -1 : 1));
    raw_.clear();
    if (!endTag_ && (name == "style" || name == "script" || name == "title" || name == "textarea" ||
                     name == "xmp"))
      raw_ = "</" + name;
  }

  void Byte(unsigned char c, qint64 at) {
    switch (state_) {
      case State::Text:
        if (c == '<') {
          state_ = State::TagName;
          tagAt_ = at;
          nameLength_ = 0;
          endTag_ = false;
          bang_ = false;
        } else if (c == '&') {
          state_ = State::Entity;
          entityLength_ = 0;
        } else if (Space(c)) {
          pendingSpace_ = true;
        } else if (!utf8_ || (c & 0xC0) != 0x80) {
          // A character's first byte; U+00A0 is C2 A0 in UTF-8.
          Visible(utf8_ ? false : c == 0xA0);
          lastLead_ = c;
        } else if (lastLead_ == 0xC2 && c == 0xA0) {
          nbsp_ = true;
        }
        return;
      case State::Entity:
        if (c == ';' || !(Letter(c) || c == '#') || entityLength_ >= 10) {
          const QByteArray e = QByteArray(entity_, entityLength_).toLower();
          Visible(e == "nbsp" || e == "#160" || e == "#xa0");
          state_ = State::Text;
          if (c != ';') Byte(c, at);
          return;
        }
        entity_[entityLength_++] = static_cast<char>(c);
        return;
      case State::TagName:
        if (nameLength_ == 0 && !endTag_ && c == '/') {
          endTag_ = true;
        } else if (nameLength_ == 0 && !endTag_ && c == '!') {
          bang_ = true;
          dashes_ = 0;
          nameLength_ = -1;
        } else if (bang_) {
          // "<!--" begins a comment; anything else is a declaration.
          if (c == '-' && ++dashes_ == 2) {
            state_ = State::Comment;
            dashes_ = 0;
          } else if (c != '-') {
            state_ = c == '>' ? State::Text : State::Tag;
          }
        } else if (Letter(c) && nameLength_ < static_cast<int>(sizeof name_)) {
          name_[nameLength_++] = static_cast<char>(c);
        } else if (nameLength_ == 0) {
          // No tag: a '<' of the text.
          Visible(false);
          state_ = State::Text;
          Byte(c, at);
        } else {
          breakAfter_ = false;
          Tag(at + 1);
          state_ = State::Tag;
          quote_ = 0;
          Byte(c, at);
        }
        return;
      case State::Tag:
        if (quote_) {
          if (c == quote_) quote_ = 0;
        } else if (c == '"' || c == '\'') {
          quote_ = c;
        } else if (c == '>') {
          if (breakAfter_) lineFrom_ = at + 1;
          state_ = raw_.isEmpty() ? State::Text : State::RawText;
          rawMatch_ = 0;
        }
        return;
      case State::Comment:
        if (c == '-') {
          ++dashes_;
        } else {
          if (c == '>' && dashes_ >= 2) state_ = State::Text;
          dashes_ = 0;
        }
        return;
      case State::RawText: {
        const unsigned char want = static_cast<unsigned char>(raw_[rawMatch_]);
        const unsigned char lower = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
        if (lower == want) {
          if (++rawMatch_ == raw_.size()) {
            // Its end tag, read on as a tag.
            state_ = State::Tag;
            quote_ = 0;
            breakAfter_ = false;
            raw_.clear();
          }
        } else {
          rawMatch_ = lower == '<' ? 1 : 0;
        }
        return;
      }
    }
  }

  int count_;
  bool utf8_;
  State state_ = State::Text;
  // The line being read.
  int chars_ = 0;
  bool nbsp_ = false, spaced_ = false, pendingSpace_ = false;
  qint64 lineFrom_ = 0;
  unsigned char lastLead_ = 0;
  // The markup being read.
  char name_[16] = {};
  int nameLength_ = 0;
  bool endTag_ = false, bang_ = false, breakAfter_ = false;
  qint64 tagAt_ = 0;
  int dashes_ = 0;
  unsigned char quote_ = 0;
  char entity_[10] = {};
  int entityLength_ = 0;
  QByteArray raw_;  // the end tag that ends the raw text being read
  int rawMatch_ = 0;
  int tables_ = 0;
  std::vector<Line> longest_;  // a heap, the shortest first
};

// The text a line of the page shows, from its markup.
QString ShownText(const QString& html) {
  return QTextDocumentFragment::fromHtml(html).toRawText();
}

}  // namespace

QStringList LongestReportLines(const QString& path, const std::function<bool()>& stopped,
                               int count) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringDecoder decoder = QStringDecoder::decoderForHtml(file.peek(4096));
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  const QByteArray encoding = decoder.name() ? QByteArray(decoder.name()).toLower() : "utf-8";
  if (encoding.startsWith("utf-16") || encoding.startsWith("utf-32")) return {};
  ReportLineScan scan(count, encoding == "utf-8");
  constexpr qint64 kRead = 1 << 20;
  QByteArray chunk(kRead, Qt::Uninitialized);
  qint64 at = 0;
  for (;;) {
    if (stopped && stopped()) return {};
    const qint64 n = file.read(chunk.data(), kRead);
    if (n <= 0) break;
    scan.Read(chunk.constData(), n, at);
    at += n;
  }
  scan.End(at);
  QStringList lines;
  for (const auto& [from, to] : scan.Longest()) {
    if (!file.seek(from)) break;
    QStringDecoder line(decoder.name() ? decoder.name() : "UTF-8");
    lines << ShownText(line.decode(file.read(std::min<qint64>(to - from, 1 << 20))));
  }
  return lines;
}

void KeepReportLinesWhole(QTextDocument& doc, qreal width, QPaintDevice* device, qreal* scale,
                          const QStringList& longest) {
  struct Lines {
    QTextBlock block;
    qreal over;  // its widest line over the room it has
  };
  std::vector<Lines> lines;
  std::map<QString, QFontMetricsF> measures;
  qreal widest = 0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (!IsReportLines(block) || doc.frameAt(block.position()) != doc.rootFrame()) continue;
    const QTextBlockFormat f = block.blockFormat();
    const qreal room = width - f.leftMargin() - f.rightMargin() - f.textIndent();
    if (room <= 0) continue;
    const qreal over = WidestLine(block, doc.defaultFont(), device, measures) / room;
    lines.push_back({block, over});
    widest = std::max(widest, over);
  }
  if (lines.empty()) return;
  // The page's longest lines, as wide as this slice's lines set them: the
  // size that fits the widest line of the whole page.
  if (!longest.isEmpty()) {
    const QTextBlock first = lines.front().block;
    const QTextBlockFormat f = first.blockFormat();
    const qreal room = width - f.leftMargin() - f.rightMargin() - f.textIndent();
    QFont font = doc.defaultFont();
    for (auto it = first.begin(); !it.atEnd(); ++it)
      if (it.fragment().isValid()) {
        font = it.fragment().charFormat().font().resolve(doc.defaultFont());
        break;
      }
    const QFontMetricsF measure(font, device);
    for (const QString& line : longest)
      widest = std::max(widest, measure.horizontalAdvance(line) / room);
  }
  // A little room for the layout's own measures.
  constexpr qreal kMinimum = 0.5, kSlack = 0.98;
  qreal factor = widest > kSlack ? std::max(kMinimum, kSlack / widest) : 1;
  if (scale) {
    factor = std::min(factor, std::max(kMinimum, *scale));
    *scale = factor;
  }
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  for (const Lines& l : lines) {
    if (factor < 1) {
      struct Run {
        int from, length;
        QFont font;
      };
      std::vector<Run> runs;  // read before any is changed
      for (auto it = l.block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
          runs.push_back({fragment.position(), fragment.length(),
                          fragment.charFormat().font().resolve(doc.defaultFont())});
      }
      for (const Run& run : runs) {
        QTextCharFormat smaller;
        if (run.font.pixelSize() > 0) {
          smaller.setProperty(QTextFormat::FontPixelSize, qRound(run.font.pixelSize() * factor));
        } else {
          smaller.setFontPointSize(run.font.pointSizeF() * factor);
        }
        cursor.setPosition(run.from);
        cursor.setPosition(run.from + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(smaller);
      }
    }
    // Whole lines where they fit now; a paragraph too wide even at the
    // smallest size wraps.
    if (l.over * factor <= 1) {
      QTextBlockFormat whole;
      whole.setNonBreakableLines(true);
      cursor.setPosition(l.block.position());
      cursor.mergeBlockFormat(whole);
    }
  }
  cursor.endEditBlock();
}

}  // namespace qtui::detail
