#include "qtui/print/report_lines.h"

#include "qtui/print/rich_html.h"

#include <QFile>
#include <QFontMetricsF>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace qtui::detail {

// ---- the widths ----

namespace {

// Bins 1% apart: a width of w pixels falls in bin log(w) / log(1.01).
constexpr double kBinStep = 1.01;

size_t BinOf(double width) {
  return static_cast<size_t>(std::log(std::max(1.0, width)) / std::log(kBinStep));
}

}  // namespace

void ReportLineWidths::Add(double width) {
  const size_t bin = BinOf(width);
  if (bin >= counts_.size()) {
    counts_.resize(bin + 1, 0);
    widest_.resize(bin + 1, 0);
  }
  ++counts_[bin];
  widest_[bin] = std::max(widest_[bin], width);
  ++count_;
}

double ReportLineWidths::SetWidth() const {
  if (count_ == 0) return 0;
  // The line at the 95th percentile, the widest of its bin.
  const long long rank = static_cast<long long>(0.95 * static_cast<double>(count_ - 1));
  long long below = 0;
  double ordinary = 0;
  for (size_t b = 0; b < counts_.size(); ++b) {
    below += counts_[b];
    if (below > rank) {
      ordinary = widest_[b];
      break;
    }
  }
  double set = 0;
  for (size_t b = 0; b < counts_.size(); ++b)
    if (counts_[b] > 0 && widest_[b] <= kWideLine * ordinary) set = std::max(set, widest_[b]);
  return set;
}

// ---- rules ----

namespace {

// Whether `c` shows nothing: a blank, or a place to break or not to break.
bool Blank(char32_t c) {
  return c == ' ' || c == 0xA0 || c == '\t' || c == 0x200B || c == 0x2060;
}

// Whether a rule may be drawn with `c`.
bool RuleChar(char32_t c) {
  return c > ' ' && !Blank(c) && !QChar::isLetterOrNumber(c) && !QChar::isSpace(c);
}

// A line's characters, one at a time, read as a rule.
class RuleReading {
 public:
  void Add(char32_t c) {
    if (Blank(c)) return;
    if (count_ == 0 && RuleChar(c)) first_ = c;
    if (c != first_) first_ = 0;
    ++count_;
  }
  bool Rule() const { return first_ != 0 && count_ >= kRuleChars; }

 private:
  char32_t first_ = 0;
  int count_ = 0;
};

}  // namespace

bool IsRule(QStringView line) {
  RuleReading rule;
  for (const char32_t c : line.toUcs4()) rule.Add(c);
  return rule.Rule();
}

// ---- a page's lines in one pass ----

namespace {

// The advance of each character in a font, measured once.
class CharWidths {
 public:
  CharWidths(const QFont& font, QPaintDevice* device) : metrics_(font, device), bmp_(0x10000, -1) {}
  double Of(char32_t c) {
    if (c >= 0x10000) return metrics_.horizontalAdvance(QString::fromUcs4(&c, 1));
    float& w = bmp_[c];
    if (w < 0) w = static_cast<float>(metrics_.horizontalAdvance(QChar(static_cast<char16_t>(c))));
    return w;
  }

 private:
  QFontMetricsF metrics_;
  std::vector<float> bmp_;
};

// The character an entity's name (without '&' and ';') stands for; a
// stand-in of a letter's width for one not known here.
char32_t EntityChar(const QByteArray& name) {
  static const std::map<QByteArray, char32_t> named = {
      {"nbsp", 0xA0}, {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  if (name.startsWith('#')) {
    bool ok = false;
    const uint code = name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                          ? name.mid(2).toUInt(&ok, 16)
                          : name.mid(1).toUInt(&ok, 10);
    return ok && code > 0 && code < 0x110000 ? code : U'x';
  }
  const auto it = named.find(name);
  return it == named.end() ? U'x' : it->second;
}

// A text report's lines as a page file holds them, read byte by byte in one
// pass: each line's width the sum of its characters' advances. A line ends
// at a line break and where a block begins or ends; it is a report's line
// where it is no table's, has a non-breaking blank and no other blank
// between its characters. The characters are read as UTF-8, or through
// `single` (each byte's character) for a character set of one byte each.
class ReportLineScan {
 public:
  ReportLineScan(CharWidths& widths, ReportLineWidths& lines,
                 const std::array<char32_t, 256>* single)
      : widths_(widths), lines_(lines), single_(single) {}

  void Read(const char* data, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) Byte(static_cast<unsigned char>(data[i]));
  }
  void End() { EndLine(); }

 private:
  enum class State { Text, Entity, TagName, Tag, Comment, RawText };

  static bool Space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  }
  static bool Letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }

  void Char(char32_t c) {
    if (pendingSpace_ && chars_ > 0) spaced_ = true;
    pendingSpace_ = false;
    nbsp_ = nbsp_ || c == 0xA0;
    ++chars_;
    width_ += widths_.Of(c);
    rule_.Add(c);
  }

  void EndLine() {
    if (chars_ > 0 && nbsp_ && !spaced_ && tables_ == 0 && !rule_.Rule()) lines_.Add(width_);
    chars_ = 0;
    width_ = 0;
    nbsp_ = spaced_ = pendingSpace_ = false;
    rule_ = {};
  }

  // A tag's name is read: what it does to the lines.
  void Tag() {
    const QByteArray name = QByteArray(name_, nameLength_).toLower();
    static const char* const kBlocks[] = {
        "br",         "p",       "div",    "hr",     "h1",   "h2",      "h3",   "h4",   "h5",
        "h6",         "pre",     "ul",     "ol",     "li",   "dl",      "dt",   "dd",   "center",
        "blockquote", "address", "tr",     "td",     "th",   "caption", "body", "html", "head",
        "section",    "article", "header", "footer", "form", "table"};
    for (const char* block : kBlocks) {
      if (name != block) continue;
      EndLine();
      break;
    }
    if (name == "table") tables_ = std::max(0, tables_ + (endTag_ ? -1 : 1));
    raw_.clear();
    if (!endTag_ && (name == "style" || name == "script" || name == "title" || name == "textarea" ||
                     name == "xmp"))
      raw_ = "</" + name;
  }

  void Text(unsigned char c) {
    if (c < 0x80 || single_) {
      following_ = 0;
      Char(single_ ? (*single_)[c] : c);
    } else if ((c & 0xC0) == 0x80) {
      if (following_ == 0) return;  // a stray byte
      code_ = (code_ << 6) | (c & 0x3F);
      if (--following_ == 0) Char(code_);
    } else {
      following_ = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
      code_ = c & (0x3F >> following_);
    }
  }

  void Byte(unsigned char c) {
    switch (state_) {
      case State::Text:
        if (c == '<') {
          state_ = State::TagName;
          nameLength_ = 0;
          endTag_ = false;
          bang_ = false;
        } else if (c == '&') {
          state_ = State::Entity;
          entityLength_ = 0;
        } else if (Space(c)) {
          pendingSpace_ = true;
        } else {
          Text(c);
        }
        return;
      case State::Entity:
        if (c == ';' || !(Letter(c) || c == '#') || entityLength_ >= 10) {
          Char(entityLength_ == 0 ? U'&' : EntityChar(QByteArray(entity_, entityLength_)));
          state_ = State::Text;
          if (c != ';') Byte(c);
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
          Char(U'<');
          state_ = State::Text;
          Byte(c);
        } else {
          Tag();
          state_ = State::Tag;
          quote_ = 0;
          Byte(c);
        }
        return;
      case State::Tag:
        if (quote_) {
          if (c == quote_) quote_ = 0;
        } else if (c == '"' || c == '\'') {
          quote_ = c;
        } else if (c == '>') {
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
            raw_.clear();
          }
        } else {
          rawMatch_ = lower == '<' ? 1 : 0;
        }
        return;
      }
    }
  }

  CharWidths& widths_;
  ReportLineWidths& lines_;
  const std::array<char32_t, 256>* single_;
  State state_ = State::Text;
  // The line being read.
  int chars_ = 0;
  double width_ = 0;
  bool nbsp_ = false, spaced_ = false, pendingSpace_ = false;
  RuleReading rule_;
  int following_ = 0;  // bytes of a UTF-8 character still to come
  char32_t code_ = 0;
  // The markup being read.
  char name_[16] = {};
  int nameLength_ = 0;
  bool endTag_ = false, bang_ = false;
  int dashes_ = 0;
  unsigned char quote_ = 0;
  char entity_[10] = {};
  int entityLength_ = 0;
  QByteArray raw_;  // the end tag that ends the raw text being read
  int rawMatch_ = 0;
  int tables_ = 0;
};

}  // namespace

std::optional<ReportLineWidths> PageReportLineWidths(const QString& path, const QFont& font,
                                                     QPaintDevice* device,
                                                     const std::function<bool()>& stopped) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QStringDecoder decoder = QStringDecoder::decoderForHtml(file.peek(4096));
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  const QByteArray encoding = decoder.name() ? QByteArray(decoder.name()).toLower() : "utf-8";
  if (encoding.startsWith("utf-16") || encoding.startsWith("utf-32")) return std::nullopt;
  // Each byte's character, for a character set of one byte each (a byte
  // that begins a character of more stands for a letter).
  std::array<char32_t, 256> single{};
  const bool utf8 = encoding == "utf-8";
  if (!utf8) {
    for (int b = 0; b < 256; ++b) {
      QStringDecoder one(decoder.name());
      const QString c = one.decode(QByteArray(1, static_cast<char>(b)));
      single[static_cast<size_t>(b)] = c.size() == 1 && !one.hasError() ? c[0].unicode() : U'x';
    }
  }
  CharWidths widths(font, device);
  ReportLineWidths lines;
  ReportLineScan scan(widths, lines, utf8 ? nullptr : &single);
  constexpr qint64 kRead = 1 << 20;
  QByteArray chunk(kRead, Qt::Uninitialized);
  for (;;) {
    if (stopped && stopped()) return std::nullopt;
    const qint64 n = file.read(chunk.data(), kRead);
    if (n <= 0) break;
    scan.Read(chunk.constData(), n);
  }
  scan.End();
  return lines;
}

const ReportLineWidths* PageReportLines::Widths(const QFont& font, QPaintDevice* device) {
  if (!measured_) {
    widths_ = PageReportLineWidths(path_, font, device, stopped_);
    measured_ = true;
  }
  return widths_ ? &*widths_ : nullptr;
}

// ---- a document's report lines ----

namespace {

// Whether a paragraph is a text report's line or lines: blanks it has, but
// only non-breaking ones.
bool IsReportLines(const QTextBlock& block) {
  const QString text = block.text();
  return text.contains(QChar(0xA0)) && !text.contains(QLatin1Char(' ')) && !block.textList();
}

// A line of a paragraph: where its text begins and ends in the document
// (without its line break), and its width as its fonts draw it.
struct Line {
  int from, to;
  qreal width;
  bool rule = false;
};

// The lines of a paragraph; the fonts' measures kept in `measures` for the
// next paragraph.
std::vector<Line> LinesOf(const QTextBlock& block, const QFont& base, QPaintDevice* device,
                          std::map<QString, QFontMetricsF>& measures) {
  std::vector<Line> lines;
  Line line{block.position(), block.position(), 0};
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
      line.width +=
          measure->second.horizontalAdvance(QStringView(text).mid(from, i - from).toString());
      line.to = fragment.position() + static_cast<int>(i);
      if (i < text.size()) {
        lines.push_back(line);
        line = {line.to + 1, line.to + 1, 0};
      }
      from = i + 1;
    }
  }
  lines.push_back(line);
  const QString text = block.text();
  for (Line& l : lines)
    l.rule = IsRule(QStringView(text).mid(l.from - block.position(), l.to - l.from));
  return lines;
}

// Makes paragraph `block`, a report line too wide for the sheet, wrap at
// its blanks, its later rows indented past its first's leading blanks.
void WrapAtBlanks(QTextCursor& cursor, const QTextBlock& block, QPaintDevice* device, qreal room) {
  const QString text = block.text();
  const QTextCharFormat format =
      block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
  const QFont font = format.font().resolve(block.document()->defaultFont());
  const qreal space = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char(' '));
  int lead = 0;
  while (lead < text.size() && (text[lead] == QChar(0xA0) || text[lead] == QLatin1Char(' ')))
    ++lead;
  const qreal indent = std::min(room / 2, (lead + 4) * space);
  // Its blanks may break; a place to break that the reading gave a long
  // run of text inside a word (a zero-width space) may not.
  auto blank = [&](qsizetype i) {
    return i < 0 || i >= text.size() || text[i] == QChar(0xA0) || text[i] == QLatin1Char(' ');
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar now;
    if (text[i] == QChar(0xA0)) {
      now = QLatin1Char(' ');
    } else if (text[i] == QChar(0x200B) && !blank(i - 1) && !blank(i + 1)) {
      now = QChar(0x2060);
    } else {
      continue;
    }
    const int at = block.position() + static_cast<int>(i);
    cursor.setPosition(at);
    cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
    cursor.insertText(QString(now), cursor.charFormat());
  }
  cursor.setPosition(block.position());
  QTextBlockFormat f = cursor.blockFormat();
  f.setLeftMargin(f.leftMargin() + indent);
  f.setTextIndent(f.textIndent() - indent);
  f.setNonBreakableLines(false);
  cursor.setBlockFormat(f);
}

// Cuts the rule from `from` to `to` (laid out for `device`) where it comes
// to `room` pixels in its font: it ends at the sheet's edge.
void CutRule(QTextCursor& cursor, int from, int to, qreal room, QPaintDevice* device) {
  QTextDocument& doc = *cursor.document();
  const QTextBlock block = doc.findBlock(from);
  QFont font = doc.defaultFont();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.isValid() && f.position() <= from && from < f.position() + f.length()) {
      font = f.charFormat().font().resolve(doc.defaultFont());
      break;
    }
  }
  const QFontMetricsF metrics(font, device);
  const QString text = block.text().mid(from - block.position(), to - from);
  if (metrics.horizontalAdvance(text) <= room) return;
  // The most characters that fit.
  int fit = 0, over = static_cast<int>(text.size());
  while (over - fit > 1) {
    const int mid = (fit + over) / 2;
    if (metrics.horizontalAdvance(text.left(mid)) <= room) {
      fit = mid;
    } else {
      over = mid;
    }
  }
  cursor.setPosition(from + fit);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

}  // namespace

void KeepReportLinesWhole(QTextDocument& doc, qreal width, QPaintDevice* device,
                          ReportScale* scale) {
  struct Lines {
    int from, to;  // where the paragraph begins and ends
    qreal room;
    std::vector<Line> lines;
  };
  std::vector<Lines> paragraphs;
  std::map<QString, QFontMetricsF> measures;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (!IsReportLines(block) || doc.frameAt(block.position()) != doc.rootFrame()) continue;
    const QTextBlockFormat f = block.blockFormat();
    const qreal room = width - f.leftMargin() - f.rightMargin() - f.textIndent();
    if (room <= 0) continue;
    paragraphs.push_back({block.position(), block.position() + block.length(), room,
                          LinesOf(block, doc.defaultFont(), device, measures)});
  }
  if (paragraphs.empty()) return;
  // The widths of the page's lines where known, else of these.
  const QTextBlock first = doc.findBlock(paragraphs.front().from);
  QFont font = doc.defaultFont();
  for (auto it = first.begin(); !it.atEnd(); ++it)
    if (it.fragment().isValid()) {
      font = it.fragment().charFormat().font().resolve(doc.defaultFont());
      break;
    }
  const ReportLineWidths* widths =
      scale && scale->page ? scale->page->Widths(font, device) : nullptr;
  ReportLineWidths own;
  if (!widths) {
    for (const Lines& p : paragraphs)
      for (const Line& l : p.lines)
        if (!l.rule) own.Add(l.width);
    widths = &own;
  }
  // A little room for the layout's own measures.
  constexpr qreal kSlack = 0.98;
  const qreal room = paragraphs.front().room;
  const qreal set = widths->SetWidth();
  qreal factor = set > kSlack * room ? std::max(kSmallest, kSlack * room / set) : 1;
  if (scale) {
    factor = scale->known ? scale->factor : std::min(factor, std::max(kSmallest, scale->factor));
    scale->factor = factor;
  }
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  std::set<int> splits, wide;  // line breaks that end paragraphs; where wide lines begin
  struct Rule {
    int from, to;
    qreal room;
  };
  std::vector<Rule> rules;  // too wide for the sheet
  for (const Lines& p : paragraphs) {
    if (factor < 1) {
      struct Run {
        int from, length;
        QFont font;
      };
      std::vector<Run> runs;  // read before any is changed
      for (auto it = doc.findBlock(p.from).begin(); !it.atEnd(); ++it) {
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
    // A line too wide even at this size becomes a paragraph of its own,
    // with a text (not its last line's break alone) before and after it;
    // a rule is cut to the sheet's width instead.
    const int end = p.to - 1;  // where the paragraph's text ends
    for (const Line& l : p.lines) {
      if (l.width * factor <= p.room || l.to <= l.from) continue;
      if (l.rule) {
        rules.push_back({l.from, l.to, p.room});
        continue;
      }
      wide.insert(l.from);
      if (l.from > p.from) splits.insert(l.from - 1);
      if (l.to + 1 < end) splits.insert(l.to);
    }
  }
  EndParagraphsAt(doc, std::vector<int>(splits.begin(), splits.end()));
  for (const Lines& p : paragraphs) {
    for (QTextBlock block = doc.findBlock(p.from); block.isValid() && block.position() < p.to;
         block = block.next()) {
      QTextBlockFormat lines;
      lines.setProperty(kTextLines, true);
      if (wide.count(block.position())) {
        WrapAtBlanks(cursor, block, device, p.room);
      } else {
        lines.setNonBreakableLines(true);
      }
      cursor.setPosition(block.position());
      cursor.mergeBlockFormat(lines);
    }
  }
  // From the last, so that the places of those before stay where they are.
  for (auto r = rules.rbegin(); r != rules.rend(); ++r)
    CutRule(cursor, r->from, r->to, r->room, device);
  cursor.endEditBlock();
}

}  // namespace qtui::detail
