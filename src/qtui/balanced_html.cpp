#include "qtui/balanced_html.h"

#include <QStringView>
#include <initializer_list>
#include <vector>

namespace qtui::detail {

namespace {

bool IsSpace(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
         c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

bool IsAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool In(const QString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

// Elements that never have content.
bool IsVoid(const QString& name) {
  return In(name, {"area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img", "input",
                   "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose content is text up to their own end tag.
bool IsRawText(const QString& name) {
  return In(name, {"style", "script", "title", "textarea", "xmp"});
}

bool IsTableElement(const QString& name) {
  return In(name, {"table", "tbody", "thead", "tfoot", "tr", "td", "th", "caption"});
}

// The attributes of a start tag as written ("<td width=25% class='k'>"):
// names in lower case, values without their quotes.
std::vector<std::pair<QString, QString>> Attributes(QStringView tag) {
  std::vector<std::pair<QString, QString>> out;
  const qsizetype n = tag.size();
  qsizetype i = 1;
  while (i < n && !IsSpace(tag[i]) && tag[i] != QLatin1Char('>') && tag[i] != QLatin1Char('/')) ++i;
  while (i < n) {
    while (i < n && (IsSpace(tag[i]) || tag[i] == QLatin1Char('/'))) ++i;
    if (i >= n || tag[i] == QLatin1Char('>')) break;
    const qsizetype nameAt = i;
    while (i < n && !IsSpace(tag[i]) && tag[i] != QLatin1Char('>') && tag[i] != QLatin1Char('/') &&
           tag[i] != QLatin1Char('='))
      ++i;
    QString name = tag.mid(nameAt, i - nameAt).toString().toLower();
    QString value;
    qsizetype j = i;
    while (j < n && IsSpace(tag[j])) ++j;
    if (j < n && tag[j] == QLatin1Char('=')) {
      i = j + 1;
      while (i < n && IsSpace(tag[i])) ++i;
      if (i < n && (tag[i] == QLatin1Char('"') || tag[i] == QLatin1Char('\''))) {
        qsizetype close = tag.indexOf(tag[i], i + 1);
        if (close < 0) close = n;
        value = tag.mid(i + 1, close - i - 1).toString();
        i = close + 1;
      } else {
        const qsizetype valueAt = i;
        while (i < n && !IsSpace(tag[i]) && tag[i] != QLatin1Char('>')) ++i;
        value = tag.mid(valueAt, i - valueAt).toString();
      }
    }
    out.emplace_back(std::move(name), std::move(value));
  }
  return out;
}

const QString* Attribute(const std::vector<std::pair<QString, QString>>& attributes,
                         const char* name) {
  for (const auto& [n, v] : attributes)
    if (n == QLatin1String(name)) return &v;
  return nullptr;
}

// The parts of a page: text, a start or end tag, or something that passes
// through as written (a comment, a doctype).
class Balancer {
 public:
  explicit Balancer(const QString& html) : in_(html) {
    out_.reserve(html.size() + html.size() / 8);
  }

  QString Run() {
    const qsizetype n = in_.size();
    while (at_ < n) {
      const qsizetype lt = in_.indexOf(QLatin1Char('<'), at_);
      if (lt < 0) {
        out_ += in_.mid(at_);
        break;
      }
      out_ += in_.mid(at_, lt - at_);
      at_ = lt;
      ReadMarkup();
    }
    while (!open_.empty()) PopTop();
    return std::move(out_);
  }

 private:
  // At a '<'.
  void ReadMarkup() {
    const qsizetype n = in_.size();
    const QChar next = at_ + 1 < n ? in_[at_ + 1] : QChar();
    if (in_.mid(at_, 4) == QLatin1String("<!--")) {
      const qsizetype end = in_.indexOf(QLatin1String("-->"), at_ + 4);
      const qsizetype to = end < 0 ? n : end + 3;
      out_ += in_.mid(at_, to - at_);
      at_ = to;
      return;
    }
    if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
      const qsizetype end = in_.indexOf(QLatin1Char('>'), at_);
      const qsizetype to = end < 0 ? n : end + 1;
      out_ += in_.mid(at_, to - at_);
      at_ = to;
      return;
    }
    const bool isEnd = next == QLatin1Char('/');
    const qsizetype nameAt = at_ + (isEnd ? 2 : 1);
    if (nameAt >= n || !IsAsciiLetter(in_[nameAt])) {
      // A '<' that opens no tag is text, as a browser shows it.
      out_ += QLatin1String("&lt;");
      ++at_;
      return;
    }
    qsizetype i = nameAt;
    while (i < n && !IsSpace(in_[i]) && in_[i] != QLatin1Char('/') && in_[i] != QLatin1Char('>'))
      ++i;
    const QString name = in_.mid(nameAt, i - nameAt).toString().toLower();
    bool selfClosing = false;
    const qsizetype end = TagEnd(i, selfClosing);
    if (end < 0) {  // the page ends inside the tag
      at_ = n;
      return;
    }
    const QStringView raw = in_.mid(at_, end - at_);
    at_ = end;
    if (isEnd) {
      EndTag(name);
      return;
    }
    StartTag(name, raw, selfClosing);
    if (IsRawText(name) && !selfClosing) {
      const qsizetype close = RawTextEnd(name);
      out_ += in_.mid(at_, close - at_);
      at_ = close;
    }
  }

  // The position after the '>' that ends a tag whose attributes begin at
  // `i`; -1 when the page ends first. Quoted values may hold '>'.
  qsizetype TagEnd(qsizetype i, bool& selfClosing) {
    const qsizetype n = in_.size();
    while (i < n) {
      const QChar c = in_[i];
      if (c == QLatin1Char('>')) return i + 1;
      if (c == QLatin1Char('/')) {
        selfClosing = i + 1 < n && in_[i + 1] == QLatin1Char('>');
        ++i;
        continue;
      }
      if (IsSpace(c)) {
        ++i;
        continue;
      }
      // An attribute: its name, then perhaps '=' and a value.
      while (i < n && !IsSpace(in_[i]) && in_[i] != QLatin1Char('>') &&
             in_[i] != QLatin1Char('/') && in_[i] != QLatin1Char('='))
        ++i;
      qsizetype j = i;
      while (j < n && IsSpace(in_[j])) ++j;
      if (j >= n || in_[j] != QLatin1Char('=')) continue;
      i = j + 1;
      while (i < n && IsSpace(in_[i])) ++i;
      if (i < n && (in_[i] == QLatin1Char('"') || in_[i] == QLatin1Char('\''))) {
        const qsizetype close = in_.indexOf(in_[i], i + 1);
        if (close < 0) return -1;
        i = close + 1;
      } else {
        while (i < n && !IsSpace(in_[i]) && in_[i] != QLatin1Char('>')) ++i;
      }
    }
    return -1;
  }

  // Where the end tag of raw text element `name` begins (the page's end
  // when it has none).
  qsizetype RawTextEnd(const QString& name) const {
    const qsizetype n = in_.size();
    for (qsizetype i = at_; (i = in_.indexOf(QLatin1String("</"), i)) >= 0; i += 2) {
      const qsizetype after = i + 2 + name.size();
      if (after <= n && in_.mid(i + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
          (after == n || IsSpace(in_[after]) || in_[after] == QLatin1Char('>') ||
           in_[after] == QLatin1Char('/')))
        return i;
    }
    return n;
  }

  // The innermost open element named one of `names`, looking no further out
  // than one named one of `stops`; -1 when there is none.
  int Find(std::initializer_list<const char*> names,
           std::initializer_list<const char*> stops) const {
    for (int k = static_cast<int>(open_.size()) - 1; k >= 0; --k) {
      if (In(open_[k], names)) return k;
      if (In(open_[k], stops)) return -1;
    }
    return -1;
  }
  int FindName(const QString& name, std::initializer_list<const char*> stops) const {
    for (int k = static_cast<int>(open_.size()) - 1; k >= 0; --k) {
      if (open_[k] == name) return k;
      if (In(open_[k], stops)) return -1;
    }
    return -1;
  }

  void PopTop() {
    out_ += QLatin1String("</");
    out_ += open_.back();
    out_ += QLatin1Char('>');
    if (open_.back() == QLatin1String("table")) --tables_;
    open_.pop_back();
  }
  // Closes the elements opened after element `k`.
  void PopAbove(int k) {
    while (static_cast<int>(open_.size()) > k + 1) PopTop();
  }
  // Closes element `k` and those opened after it.
  void PopThrough(int k) {
    while (static_cast<int>(open_.size()) > k) PopTop();
  }

  void Push(const QString& name) {
    if (static_cast<int>(open_.size()) >= kMaxHtmlDepth) PopTop();
    if (name == QLatin1String("table")) ++tables_;
    open_.push_back(name);
  }

  // A table nested deeper than kMaxHtmlTables is written as its text: its
  // cells apart by a space, its rows by a line break. Answers whether the
  // tag was such a table's.
  bool FlattenedStart(const QString& name) {
    if (!IsTableElement(name) && !In(name, {"col", "colgroup"})) return false;
    if (flattened_ == 0 && !(name == QLatin1String("table") && tables_ >= kMaxHtmlTables))
      return false;
    if (name == QLatin1String("table")) {
      if (flattened_++ == 0) out_ += QLatin1String("<br>");
    } else if (name == QLatin1String("tr")) {
      out_ += QLatin1String("<br>");
    } else if (In(name, {"td", "th"})) {
      out_ += QLatin1Char(' ');
    }
    return true;
  }
  bool FlattenedEnd(const QString& name) {
    if (flattened_ == 0 || (!IsTableElement(name) && name != QLatin1String("colgroup")))
      return false;
    if (name == QLatin1String("table") && --flattened_ == 0) out_ += QLatin1String("<br>");
    return true;
  }

  // A cell or row goes into the row or table it belongs to, closing what
  // stands open in between.
  void OpenTablePart(const QString& name) {
    static constexpr std::initializer_list<const char*> kParts = {
        "td", "th", "tr", "tbody", "thead", "tfoot", "caption", "table"};
    int k = Find(kParts, {});
    if (k < 0) return;  // not in a table: as written
    const bool cell = In(name, {"td", "th"});
    const bool row = name == QLatin1String("tr");
    // Out of the cell (or caption) that is open.
    if (In(open_[k], {"td", "th", "caption"})) {
      PopThrough(k);
      k = Find(kParts, {});
    }
    // A row closes the row before it; a section the row and section.
    if (k >= 0 && open_[k] == QLatin1String("tr") && !cell) {
      PopThrough(k);
      k = Find(kParts, {});
    }
    if (k >= 0 && In(open_[k], {"tbody", "thead", "tfoot"}) && !cell && !row) {
      PopThrough(k);
      k = Find(kParts, {});
    }
    if (k < 0) return;
    PopAbove(k);
    if (open_[k] == QLatin1String("table") && (cell || row)) BeginRow();
    if (cell && open_[k] != QLatin1String("tr")) {
      out_ += QLatin1String("<tr>");
      Push(QStringLiteral("tr"));
    }
  }

  // A long table on its own (not in another table's cell) is written as
  // consecutive tables of kHtmlTableRows rows at most, where that shows
  // the same: no border, no cell spacing, a width of its own and a width
  // for each cell of its first row, no header, footer, caption or row
  // groups, no cell spanning rows. Qt lays a table out all at once, each
  // part of it on its own.
  struct LongTable {
    bool splits = false;   // may still be split
    int rows = 0;          // in the part being written
    bool firstRow = true;  // still in the table's first row
    qsizetype tagAt = -1;  // where the first part's start tag ends in out_
    QString tag;           // the parts' start tag
  };

  void BeginTable(QStringView raw) {
    if (tables_ != 1) return;
    table_ = LongTable();
    const auto attributes = Attributes(raw);
    const QString* border = Attribute(attributes, "border");
    const QString* spacing = Attribute(attributes, "cellspacing");
    table_.splits = (!border || border->trimmed() == QLatin1String("0")) && spacing &&
                    spacing->trimmed() == QLatin1String("0") && Attribute(attributes, "width") &&
                    !Attribute(attributes, "style");
    if (!table_.splits) return;
    // The parts carry a dotted border style, which a table without a border
    // never shows: the sheets know them by it.
    QString tag = raw.toString();
    qsizetype close = tag.size() - 1;
    if (close > 0 && tag[close - 1] == QLatin1Char('/')) --close;
    tag.insert(close, kPartStyle);
    table_.tag = std::move(tag);
    table_.tagAt = out_.size() - raw.size() + close;
  }

  void BeginRow() {
    if (!table_.splits || tables_ != 1) return;
    if (table_.rows > 0) table_.firstRow = false;
    if (table_.rows >= kHtmlTableRows) {
      if (table_.tagAt >= 0) {  // the first part's tag gets its mark now
        out_.insert(table_.tagAt, kPartStyle);
        table_.tagAt = -1;
      }
      out_ += QLatin1String("</table>");
      out_ += table_.tag;
      table_.rows = 0;
    }
    ++table_.rows;
  }

  void TableCell(const QString& name, QStringView raw) {
    if (!table_.splits || tables_ != 1) return;
    if (In(name, {"thead", "tbody", "tfoot", "caption", "colgroup", "col"})) {
      table_.splits = false;
      return;
    }
    if (!In(name, {"td", "th"})) return;
    const auto attributes = Attributes(raw);
    const QString* rowspan = Attribute(attributes, "rowspan");
    if (rowspan && rowspan->trimmed().toInt() > 1) table_.splits = false;
    if (table_.firstRow && !Attribute(attributes, "width")) table_.splits = false;
  }

  void StartTag(const QString& name, QStringView raw, bool selfClosing) {
    if (FlattenedStart(name)) return;
    TableCell(name, raw);
    static constexpr std::initializer_list<const char*> kCellScope = {"td", "th", "table",
                                                                      "caption", "html"};
    if (In(name, {"td", "th", "tr", "tbody", "thead", "tfoot", "caption", "colgroup"})) {
      OpenTablePart(name);
    } else if (name == QLatin1String("p")) {
      if (const int k = FindName(name, kCellScope); k >= 0) PopThrough(k);
    } else if (name == QLatin1String("li")) {
      if (const int k = Find({"li"}, {"ul", "ol", "td", "th", "table", "html"}); k >= 0)
        PopThrough(k);
    } else if (In(name, {"dt", "dd"})) {
      if (const int k = Find({"dt", "dd"}, {"dl", "td", "th", "table", "html"}); k >= 0)
        PopThrough(k);
    } else if (In(name, {"a", "option"})) {
      if (const int k = FindName(name, kCellScope); k >= 0) PopThrough(k);
    } else if (In(name, {"h1", "h2", "h3", "h4", "h5", "h6"})) {
      if (!open_.empty() && In(open_.back(), {"h1", "h2", "h3", "h4", "h5", "h6"})) PopTop();
    }
    out_ += raw;
    // An element written as empty ("<span/>") stays empty.
    if (!IsVoid(name) && !selfClosing) Push(name);
    if (name == QLatin1String("table") && !selfClosing) BeginTable(raw);
  }

  void EndTag(const QString& name) {
    // The page's own end comes with the end of what it holds.
    if (In(name, {"body", "html"})) return;
    if (name == QLatin1String("br")) {
      out_ += QLatin1String("<br>");
      return;
    }
    if (IsVoid(name) || FlattenedEnd(name)) return;
    int k;
    if (name == QLatin1String("table")) {
      k = FindName(name, {"html"});
    } else if (IsTableElement(name)) {
      k = FindName(name, {"table", "html"});
    } else {
      k = FindName(name, {"td", "th", "table", "caption", "html"});
    }
    if (k >= 0) PopThrough(k);
  }

  QStringView in_;
  qsizetype at_ = 0;
  QString out_;
  std::vector<QString> open_;
  int tables_ = 0;     // open tables
  int flattened_ = 0;  // open tables written as text
  LongTable table_;    // the table on its own being written
  static inline const QString kPartStyle = QStringLiteral(" style=\"border-style: dotted\"");
};

}  // namespace

QString BalancedHtml(const QString& html) {
  return Balancer(html).Run();
}

}  // namespace qtui::detail
