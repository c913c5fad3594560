#include "qtui/print/html_slices.h"

#include <QStringView>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "qtui/print/html_names.h"
#include "qtui/print/page_text.h"
#include "qtui/print/rich_html.h"

namespace qtui::detail {

namespace {

// The style sheets a slice carries are cut short past this: a page of
// megabytes of style is no page a site prints.
constexpr qsizetype kMaxStyleChars = 1 << 20;

}  // namespace

// What the reading holds open at a slice's start.
struct OpenElement {
  QString name;
  QString tag;  // its start tag as written out
};

// A table being written, and the rows of its part in the slice.
struct OpenTable {
  int rows = 0;      // rows begun in this part
  int rowCells = 0;  // columns taken in the row being written
  int cells = 0;     // cells of the row being written
  int spanEnd = 0;   // the first row no cell of the rows so far spans into
  int widest = 0;    // cells in the part's widest row
  // Rows of rules only (<hr> in their cells, nothing else), which end a
  // report's records: whether the table has one, and whether the row
  // before the one being written is one.
  bool ruled = false, afterRule = false;
  bool rowRule = false, rowContent = false;  // of the row being written
  qsizetype firstOut = -1;                   // where its part begins in the slice's text
  struct Span {
    qsizetype at;  // where the five digits of its span stand in the slice's text
    int row, span;
    bool columns;  // a colspan, else a rowspan
  };
  std::vector<Span> spans;
  // Counted from the table's first row, over all its parts: the row being
  // written, and the column its next cell takes.
  int row = -1, column = 0;
  // Its cells spanning rows below the one being written: the columns they
  // take, the row below their last, their start tag; and whether the part
  // being written began inside them and owes its first row a cell that
  // stands for them (so that the cells beside keep their columns).
  struct Spanning {
    int column, columns, from, end;
    QString tag;
    bool owed;
    // What it holds (its label), which the cell standing for it repeats;
    // and while it is being written, where that begins in the slice's text.
    QString label;
    qsizetype labelAt = -1;
  };
  std::vector<Spanning> spanning;
};

struct SliceStart {
  int index = 0;
  qint64 chunkByte = 0;  // where the chunk holding the slice's start begins in the file
  qsizetype skip = 0;    // what of that chunk's text comes before the slice
  QByteArray encoding;
  std::vector<OpenElement> open;
  std::vector<OpenTable> tables;  // only ever the table on its own, at its part's start
  QString styles;
  bool inText = false, inTable = false;
  bool ownParagraph = true;
};

// The reading: the page's text as far as it is read (`in_`, from `at_` on
// not yet written), the elements open, and the slice being written.
struct HtmlSlicer::Reading {
  std::unique_ptr<ChunkReader> chunks;
  bool ok = true;
  bool sliced = true;  // false: the whole page as one slice

  QString in;
  qsizetype at = 0;
  qint64 base = 0;  // the position in the page's text of in[0]
  bool eof = false;
  struct Chunk {
    qint64 text;  // where it begins in the page's text
    qint64 byte;  // and in the file
  };
  std::vector<Chunk> chunkStarts;

  QString out;
  qsizetype prefix = 0;  // of `out`, what opens the slice again
  std::vector<OpenElement> open;
  std::vector<OpenTable> tables;  // open tables not written as text, outermost first
  int flattened = 0;              // open tables written as text
  QString styles;                 // the page's style sheets so far, with their tags
  CssWidths widths;
  int wordRun = 0;        // characters of the text's last word so far
  bool inEntity = false;  // the text's last word ends inside a character reference

  // The slice being written.
  int index = 0;
  bool startsInText = false, startsInTable = false;
  // Qt gives the paragraph a block element begins (the body's first, a
  // div's, a <p>) that element's margins, but one that follows another
  // block in it none: whether the text read now stands in the former, and
  // whether the slice begins inside a paragraph of the latter kind.
  bool ownParagraph = true;
  bool startsPlain = false;
  std::shared_ptr<const SliceStart> start;
  // Whether the slice being written shows anything past what opens it
  // again: text, or an element begun (end tags, comments and blanks show
  // nothing).
  bool shows = false;
  std::optional<HtmlSlice> ready;
  bool done = false;
  const std::atomic<bool>* stop = nullptr;

  // ---- the page's text ----

  // Reads the next chunk onto the text; false at the page's end.
  bool Fill() {
    if (eof) return false;
    QString text;
    qint64 byte = 0;
    if (!chunks->Read(text, byte)) {
      eof = true;
      return false;
    }
    // Let go of what is written, now and then.
    if (at > (1 << 20) && at > in.size() / 2) {
      in.remove(0, at);
      base += at;
      at = 0;
    }
    const qint64 textAt = base + in.size();
    chunkStarts.push_back({textAt, byte});
    while (chunkStarts.size() > 2 && chunkStarts[1].text <= base + at) {
      chunkStarts.erase(chunkStarts.begin());
    }
    in += text;
    return true;
  }

  // Reads on until what is not yet written is at least twice as long as
  // now: a tag or comment that runs past what is read is looked at again
  // only a few times, however long it is.
  bool FillMore() {
    const qsizetype wanted = 2 * (in.size() - at) + 1;
    bool any = false;
    while (in.size() - at < wanted && Fill()) any = true;
    return any;
  }

  // ---- the slices ----

  std::shared_ptr<const SliceStart> StartAt(qsizetype position, bool inText, bool inTable) {
    auto s = std::make_shared<SliceStart>();
    s->index = index;
    const qint64 text = base + position;
    const Chunk* chunk = &chunkStarts.front();
    for (const Chunk& c : chunkStarts)
      if (c.text <= text) chunk = &c;
    s->chunkByte = chunk->byte;
    s->skip = static_cast<qsizetype>(text - chunk->text);
    s->encoding = chunks->Encoding();
    s->open = open;
    s->tables = tables;
    for (OpenTable& t : s->tables) {
      t.rows = t.rowCells = t.cells = t.widest = t.spanEnd = 0;
      t.firstOut = -1;
      t.spans.clear();
    }
    s->styles = styles;
    s->inText = inText;
    s->inTable = inTable;
    s->ownParagraph = ownParagraph;
    return s;
  }

  // What a slice begins with: the page's style sheets, and the elements open
  // where it begins, opened again.
  QString Reopened() const {
    QString r;
    size_t k = 0;
    if (!open.empty() && open[0].name == QLatin1String("html")) {
      r += open[0].tag;
      k = 1;
    }
    r += QLatin1String("<head>");
    r += styles;
    r += QLatin1String("</head>");
    for (; k < open.size(); ++k) {
      if (open[k].name == QLatin1String("head")) continue;
      r += open[k].tag;
    }
    return r;
  }

  bool Over() const {
    return sliced && (out.size() - prefix >= kSliceChars ||
                      (tables.size() == 1 && tables[0].rows >= kSliceRows));
  }

  // The slice written so far, whole, is the one Next gives.
  void MakeReady(QString html, bool inText, bool inTable, bool last) {
    HtmlSlice s;
    s.index = index;
    s.html = std::move(html);
    s.continuesText = startsInText;
    s.plainStart = startsPlain;
    s.continuesTable = startsInTable;
    s.endsInText = inText;
    s.endsInTable = inTable;
    s.last = last;
    s.start = start;
    ready = std::move(s);
  }

  // Ends the slice here, `resume` being where the next one begins in the
  // text, and begins the next.
  void Cut(qsizetype resume, bool inText, bool inTable) {
    if (inTable && !tables.empty()) FixRowSpans(tables.front());
    QString html = std::move(out);
    for (size_t k = open.size(); k-- > 0;) {
      html += QLatin1String("</");
      html += open[k].name;
      html += QLatin1Char('>');
    }
    MakeReady(std::move(html), inText, inTable, false);
    ++index;
    startsInText = inText;
    startsInTable = inTable;
    startsPlain = inText && !ownParagraph;
    for (OpenTable& t : tables) {
      t.rows = t.rowCells = t.cells = t.widest = t.spanEnd = 0;
      t.spans.clear();
      t.firstOut = 0;
      for (OpenTable::Spanning& c : t.spanning) c.owed = c.end > t.row + 1;
    }
    start = StartAt(resume, inText, inTable);
    out = Reopened();
    prefix = out.size();
    shows = false;
  }

  // Whether the slice may end where all that is open may be opened again.
  bool OpenReopens(bool lines) const {
    if (!tables.empty() || flattened > 0) return false;
    for (const OpenElement& e : open)
      if (!(lines ? ReopensAroundLines(e.name) : ReopensAroundBlocks(e.name))) return false;
    return true;
  }

  // Before a block begins at `tagAt`.
  void MaybeCutBefore(qsizetype tagAt) {
    if (Over() && OpenReopens(false)) Cut(tagAt, false, false);
  }
  // After a block ended or a line broke.
  void MaybeCutAfter(bool line) {
    if (Over() && OpenReopens(line)) Cut(at, line, false);
  }

  // ---- the balancing ----

  int Find(std::initializer_list<const char*> names,
           std::initializer_list<const char*> stops) const {
    for (int k = static_cast<int>(open.size()) - 1; k >= 0; --k) {
      if (NameIn(open[k].name, names)) return k;
      if (NameIn(open[k].name, stops)) return -1;
    }
    return -1;
  }
  int FindName(const QString& name, std::initializer_list<const char*> stops) const {
    for (int k = static_cast<int>(open.size()) - 1; k >= 0; --k) {
      if (open[k].name == name) return k;
      if (NameIn(open[k].name, stops)) return -1;
    }
    return -1;
  }

  void PopTop() {
    if (open.back().name == QLatin1String("tr") && !tables.empty()) PayOwed(tables.back());
    if (NameIn(open.back().name, {"td", "th"}) && !tables.empty()) {
      for (OpenTable::Spanning& c : tables.back().spanning) {
        if (c.labelAt < 0) continue;
        if (c.labelAt <= out.size() && out.size() - c.labelAt <= kMaxSpanLabel)
          c.label = out.mid(c.labelAt);
        c.labelAt = -1;
      }
    }
    out += QLatin1String("</");
    out += open.back().name;
    out += QLatin1Char('>');
    if (open.back().name == QLatin1String("table") && !tables.empty()) {
      FixRowSpans(tables.back());
      tables.pop_back();
    }
    open.pop_back();
  }
  void PopAbove(int k) {
    while (static_cast<int>(open.size()) > k + 1) PopTop();
  }
  void PopThrough(int k) {
    while (static_cast<int>(open.size()) > k) PopTop();
  }

  void Push(const QString& name, QString tag) {
    if (static_cast<int>(open.size()) >= kMaxHtmlDepth) PopTop();
    open.push_back({name, std::move(tag)});
  }

  // A cell spans no row past its table's last (or its part's in the
  // slice), and no column past its widest row's cells.
  void FixRowSpans(OpenTable& t) {
    const int widest = std::max(t.widest, t.cells);
    for (const OpenTable::Span& s : t.spans) {
      const int span = s.columns ? std::clamp(std::min(s.span, widest), 1, kMaxColSpan)
                                 : std::clamp(std::min(s.span, t.rows - s.row), 1, kMaxRowSpan);
      if (span == s.span || s.at < 0 || s.at + 5 > out.size()) continue;
      const QString digits = QStringLiteral("%1").arg(span, 5, 10, QLatin1Char('0'));
      out.replace(s.at, 5, digits);
    }
    t.spans.clear();
  }

  bool FlattenedStart(const QString& name) {
    if (!IsTableElement(name) && !NameIn(name, {"col", "colgroup"})) return false;
    if (flattened == 0 &&
        !(name == QLatin1String("table") && static_cast<int>(tables.size()) >= kMaxHtmlTables))
      return false;
    if (name == QLatin1String("table")) {
      if (flattened++ == 0) out += QLatin1String("<br>");
    } else if (name == QLatin1String("tr")) {
      out += QLatin1String("<br>");
    } else if (NameIn(name, {"td", "th"})) {
      out += QLatin1Char(' ');
    }
    return true;
  }
  bool FlattenedEnd(const QString& name) {
    if (flattened == 0 || (!IsTableElement(name) && name != QLatin1String("colgroup")))
      return false;
    if (name == QLatin1String("table") && --flattened == 0) out += QLatin1String("<br>");
    return true;
  }

  void BeginRow() {
    if (tables.empty()) return;
    OpenTable& t = tables.back();
    ++t.rows;
    ++t.row;
    t.column = 0;
    std::erase_if(t.spanning, [&](const OpenTable::Spanning& c) { return c.end <= t.row; });
    t.widest = std::max(t.widest, t.cells);
    t.rowCells = t.cells = 0;
    t.afterRule = t.rowRule && !t.rowContent;
    t.ruled = t.ruled || t.afterRule;
    t.rowRule = t.rowContent = false;
  }

  // Writes, at the column the row being written has come to, the cell it
  // owes cell `c`, which spans into it from the part before: its own start
  // tag, spanning the rows it has left.
  void PayOwed(OpenTable& t, OpenTable::Spanning& c) {
    c.owed = false;
    QString tag = c.tag;
    const auto attributes = AttributesOf(tag);
    for (auto a = attributes.rbegin(); a != attributes.rend(); ++a)
      if (a->name == QLatin1String("rowspan") && a->valueAt >= 0)
        tag.replace(a->valueAt, a->valueEnd - a->valueAt,
                    QStringLiteral("\"%1\"").arg(c.end - t.row, 5, 10, QLatin1Char('0')));
    const int row = t.rows - 1;
    for (const Attribute& a : AttributesOf(tag)) {
      const bool col = a.name == QLatin1String("colspan");
      if ((!col && a.name != QLatin1String("rowspan")) || a.valueAt < 0) continue;
      t.spans.push_back({out.size() + a.valueAt + 1, row, col ? c.columns : c.end - t.row, col});
    }
    t.spanEnd = std::max(t.spanEnd, row + c.end - t.row);
    out += tag;
    out += c.label;
    out += tag.startsWith(QLatin1String("<th"), Qt::CaseInsensitive) ? QLatin1String("</th>")
                                                                     : QLatin1String("</td>");
    ++t.cells;
    t.rowCells += c.columns;
    t.column = c.column + c.columns;
  }

  // The row being written ends: the cells it owes right of its own, with
  // empty cells where it ends short of them, as Qt shows a row's missing
  // cells.
  void PayOwed(OpenTable& t) {
    for (;;) {
      OpenTable::Spanning* next = nullptr;
      for (OpenTable::Spanning& c : t.spanning)
        if (c.owed && c.from < t.row && c.end > t.row && (!next || c.column < next->column))
          next = &c;
      if (!next) return;
      if (next->column < t.column) {  // taken by a cell of the row
        next->owed = false;
        continue;
      }
      for (; t.column < next->column; ++t.column) {
        out += QLatin1String("<td></td>");
        ++t.cells;
        ++t.rowCells;
      }
      PayOwed(t, *next);
    }
  }

  // The column a cell of `columns` columns takes in the row being written:
  // the next one no cell of the rows above spans into (the cells owed to
  // those written first).
  int TakeColumn(OpenTable& t, int columns) {
    for (bool moved = true; moved;) {
      moved = false;
      for (OpenTable::Spanning& c : t.spanning) {
        if (c.from >= t.row || c.end <= t.row || t.column < c.column ||
            t.column >= c.column + c.columns)
          continue;
        if (c.owed) {
          PayOwed(t, c);
        } else {
          t.column = c.column + c.columns;
        }
        moved = true;
      }
    }
    const int column = t.column;
    t.column += columns;
    return column;
  }

  // A cell or row goes into the row or table it belongs to, closing what
  // stands open in between.
  void OpenTablePart(const QString& name) {
    static constexpr std::initializer_list<const char*> kParts = {
        "td", "th", "tr", "tbody", "thead", "tfoot", "caption", "table"};
    int k = Find(kParts, {});
    if (k < 0) return;  // not in a table: as written
    const bool cell = NameIn(name, {"td", "th"});
    const bool row = name == QLatin1String("tr");
    if (NameIn(open[k].name, {"td", "th", "caption"})) {
      PopThrough(k);
      k = Find(kParts, {});
    }
    if (k >= 0 && open[k].name == QLatin1String("tr") && !cell) {
      PopThrough(k);
      k = Find(kParts, {});
    }
    if (k >= 0 && NameIn(open[k].name, {"tbody", "thead", "tfoot"}) && !cell && !row) {
      PopThrough(k);
      k = Find(kParts, {});
    }
    if (k < 0) return;
    PopAbove(k);
    if (row) BeginRow();
    if (cell && open[k].name != QLatin1String("tr")) {
      BeginRow();
      out += QLatin1String("<tr>");
      Push(QStringLiteral("tr"), QStringLiteral("<tr>"));
    }
  }

  // Whether a row begins with tag `name` in the table on its own, where a
  // slice may end before it: no cell of the rows above spans into it, no
  // row group, head or caption stands open, and all that stands open around
  // the table may be opened again.
  bool RowMayBeginSlice(const QString& name) const {
    if (tables.size() != 1 || flattened > 0) return false;
    const bool cell = NameIn(name, {"td", "th"});
    if (!cell && name != QLatin1String("tr")) return false;
    int k = static_cast<int>(open.size()) - 1;
    while (k >= 0 && open[k].name != QLatin1String("table")) {
      const QString& n = open[k].name;
      if (n == QLatin1String("tr")) {
        if (cell) return false;  // a cell of the row being written
      } else if (!NameIn(n, {"td", "th", "tbody"}) && !ReopensAroundLines(n)) {
        return false;
      }
      if (NameIn(n, {"thead", "tfoot", "caption"})) return false;
      --k;
    }
    if (k < 0) return false;
    for (int j = 0; j < k; ++j)
      if (!ReopensAroundBlocks(open[j].name)) return false;
    const OpenTable& t = tables.front();
    if (t.rows >= 2 * kSliceRows) return true;
    // Not inside a record of a table whose records end with rules, nor
    // inside a cell spanning rows.
    if (t.ruled && !(t.rowRule && !t.rowContent)) return false;
    return t.rows >= t.spanEnd;
  }

  // A table on its own is cut into parts of kSliceRows rows, not where the
  // slice's characters come to their count: a table of fewer rows stays in
  // one slice, and moves onto a sheet whole where it fits on one (unless
  // its rows hold more than kTableSliceChars).
  void MaybeCutBeforeRow(const QString& name, qsizetype tagAt) {
    if (!sliced || tables.size() != 1) return;
    if (tables[0].rows < kSliceRows && out.size() - prefix < kTableSliceChars) return;
    if (!RowMayBeginSlice(name)) return;
    // The row before ends here, in this slice.
    int k = static_cast<int>(open.size()) - 1;
    while (k >= 0 && !NameIn(open[k].name, {"table", "tbody"})) --k;
    if (k < 0) return;
    PopAbove(k);
    Cut(tagAt, false, true);
  }

  // The start tag as it is written out: spans within bounds (a rowspan in
  // five digits, so that it can be cut to its table's rows in place), the
  // width its style sheets give it.
  QString CellTag(QStringView raw, int& colspan, int& rowspan) {
    colspan = rowspan = 1;
    QString tag = raw.toString();
    const auto attributes = AttributesOf(raw);
    // From the end, so that the places before stay where they are.
    for (auto a = attributes.rbegin(); a != attributes.rend(); ++a) {
      const bool col = a->name == QLatin1String("colspan");
      const bool row = a->name == QLatin1String("rowspan");
      if ((!col && !row) || a->valueAt < 0) continue;
      const int span = SpanOf(a->value);
      if (col) {
        colspan = std::min(span, kMaxColSpan);
        tag.replace(a->valueAt, a->valueEnd - a->valueAt,
                    QStringLiteral("\"%1\"").arg(colspan, 5, 10, QLatin1Char('0')));
      } else {
        rowspan = std::min(span, kMaxRowSpan);
        tag.replace(a->valueAt, a->valueEnd - a->valueAt,
                    QStringLiteral("\"%1\"").arg(rowspan, 5, 10, QLatin1Char('0')));
      }
    }
    return widths.Apply(tag);
  }

  void StartTag(const QString& name, QStringView raw, bool selfClosing, qsizetype tagAt) {
    if (IsBlock(name) || IsTableElement(name) || name == QLatin1String("br")) wordRun = 0;
    if (!tables.empty() && flattened == 0) {
      if (name == QLatin1String("hr")) tables.back().rowRule = true;
      if (NameIn(name, {"img", "input", "table"})) tables.back().rowContent = true;
    }
    if (sliced && !ready && flattened == 0) {
      if (IsBlock(name)) MaybeCutBefore(tagAt);
      if (!ready && tables.size() == 1) MaybeCutBeforeRow(name, tagAt);
    }
    shows = true;
    if (BeginsParagraph(name)) ownParagraph = !IsVoid(name) && !selfClosing;
    if (FlattenedStart(name)) return;
    // A table's parts outside any table are no markup to a browser: Qt
    // would make frames of them nested in whatever stands open.
    if (tables.empty() && (IsTableElement(name) || NameIn(name, {"col", "colgroup"})) &&
        name != QLatin1String("table"))
      return;
    static constexpr std::initializer_list<const char*> kCellScope = {"td", "th", "table",
                                                                      "caption", "html"};
    QString tag;
    int colspan = 1, rowspan = 1;
    const bool cell = NameIn(name, {"td", "th"});
    if (cell) {
      tag = CellTag(raw, colspan, rowspan);
      // A row holds so many columns at most; a cell past them begins a row.
      const int k = Find({"tr"}, {"table"});
      if (k >= 0 && !tables.empty() && tables.back().rowCells > 0 &&
          tables.back().rowCells + colspan > kMaxRowCells) {
        OpenTablePart(QStringLiteral("tr"));
        out += QLatin1String("<tr>");
        Push(QStringLiteral("tr"), QStringLiteral("<tr>"));
      }
    } else if (name == QLatin1String("table")) {
      tag = widths.Apply(raw);
    } else {
      tag = raw.toString();
    }
    if (NameIn(name, {"td", "th", "tr", "tbody", "thead", "tfoot", "caption", "colgroup"})) {
      OpenTablePart(name);
    } else if (name == QLatin1String("p")) {
      if (const int k = FindName(name, kCellScope); k >= 0) PopThrough(k);
    } else if (name == QLatin1String("li")) {
      if (const int k = Find({"li"}, {"ul", "ol", "td", "th", "table", "html"}); k >= 0)
        PopThrough(k);
    } else if (NameIn(name, {"dt", "dd"})) {
      if (const int k = Find({"dt", "dd"}, {"dl", "td", "th", "table", "html"}); k >= 0)
        PopThrough(k);
    } else if (NameIn(name, {"a", "option"})) {
      if (const int k = FindName(name, kCellScope); k >= 0) PopThrough(k);
    } else if (IsHeadingName(name)) {
      if (!open.empty() && IsHeadingName(open.back().name)) PopTop();
    }
    bool spanning = false;
    if (cell && !tables.empty() && Find({"tr"}, {"table"}) >= 0) {
      OpenTable& t = tables.back();
      const int column = TakeColumn(t, colspan);
      if (rowspan > 1) {
        t.spanning.push_back({column, colspan, t.row, t.row + rowspan, tag, false, {}, -1});
        spanning = true;
      }
      const int row = t.rows - 1;
      t.rowCells += colspan;
      ++t.cells;
      // The spans' digits, found in the tag as written, from the end.
      const auto attributes = AttributesOf(tag);
      for (const Attribute& a : attributes) {
        const bool col = a.name == QLatin1String("colspan");
        if ((!col && a.name != QLatin1String("rowspan")) || a.valueAt < 0) continue;
        const int span = col ? colspan : rowspan;
        if (span > 1) t.spans.push_back({out.size() + a.valueAt + 1, row, span, col});
      }
      if (rowspan > 1) t.spanEnd = std::max(t.spanEnd, row + rowspan);
    }
    out += tag;
    if (spanning && !selfClosing) tables.back().spanning.back().labelAt = out.size();
    if (!IsVoid(name) && !selfClosing) {
      if (name == QLatin1String("table")) {
        OpenTable t;
        t.firstOut = out.size();
        // Pushed after the depth check may have closed one.
        Push(name, std::move(tag));
        tables.push_back(t);
      } else {
        Push(name, std::move(tag));
      }
    }
    if (name == QLatin1String("br") && !ready) MaybeCutAfter(true);
  }

  void EndTag(const QString& name) {
    if (IsBlock(name) || IsTableElement(name) || name == QLatin1String("br")) wordRun = 0;
    if (NameIn(name, {"body", "html"})) return;
    if (name == QLatin1String("br")) {
      out += QLatin1String("<br>");
      if (!ready) MaybeCutAfter(true);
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
    if (k < 0) return;
    PopThrough(k);
    if (BeginsParagraph(name)) ownParagraph = false;
    if (IsBlock(name) && !ready) MaybeCutAfter(false);
  }

  // ---- reading the markup ----

  enum class Read { Done, More };

  // The position after the '>' that ends a tag whose attributes begin at
  // `i`; -1 when the text read so far ends first. Quoted values may hold '>'.
  qsizetype TagEnd(qsizetype i, bool& selfClosing) const {
    const qsizetype n = in.size();
    while (i < n) {
      const QChar c = in[i];
      if (c == QLatin1Char('>')) return i + 1;
      if (c == QLatin1Char('/')) {
        selfClosing = i + 1 < n && in[i + 1] == QLatin1Char('>');
        ++i;
        continue;
      }
      if (IsHtmlSpace(c)) {
        ++i;
        continue;
      }
      while (i < n && !IsHtmlSpace(in[i]) && in[i] != QLatin1Char('>') &&
             in[i] != QLatin1Char('/') && in[i] != QLatin1Char('='))
        ++i;
      qsizetype j = i;
      while (j < n && IsHtmlSpace(in[j])) ++j;
      if (j >= n) return -1;
      if (in[j] != QLatin1Char('=')) continue;
      i = j + 1;
      while (i < n && IsHtmlSpace(in[i])) ++i;
      if (i < n && (in[i] == QLatin1Char('"') || in[i] == QLatin1Char('\''))) {
        const qsizetype close = in.indexOf(in[i], i + 1);
        if (close < 0) return -1;
        i = close + 1;
      } else {
        while (i < n && !IsHtmlSpace(in[i]) && in[i] != QLatin1Char('>')) ++i;
      }
    }
    return -1;
  }

  // Where the end tag of raw text element `name` begins, from `from` on; -1
  // when the text read so far has none.
  qsizetype RawTextEnd(const QString& name, qsizetype from) const {
    const qsizetype n = in.size();
    for (qsizetype i = from; (i = in.indexOf(QLatin1String("</"), i)) >= 0; i += 2) {
      const qsizetype after = i + 2 + name.size();
      if (after >= n) return -1;
      if (QStringView(in).mid(i + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
          (IsHtmlSpace(in[after]) || in[after] == QLatin1Char('>') ||
           in[after] == QLatin1Char('/')))
        return i;
    }
    return -1;
  }

  // At a '<': writes what it begins, or asks for more of the text.
  Read ReadMarkup() {
    const qsizetype n = in.size();
    if (at + 4 > n && !eof) return Read::More;
    const QChar next = at + 1 < n ? in[at + 1] : QChar();
    if (QStringView(in).mid(at, 4) == QLatin1String("<!--")) {
      const qsizetype end = in.indexOf(QLatin1String("-->"), at + 4);
      if (end < 0 && !eof) return Read::More;
      const qsizetype to = end < 0 ? n : end + 3;
      out += QStringView(in).mid(at, to - at);
      at = to;
      return Read::Done;
    }
    if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
      const qsizetype end = in.indexOf(QLatin1Char('>'), at);
      if (end < 0 && !eof) return Read::More;
      const qsizetype to = end < 0 ? n : end + 1;
      out += QStringView(in).mid(at, to - at);
      at = to;
      return Read::Done;
    }
    const bool isEnd = next == QLatin1Char('/');
    const qsizetype nameAt = at + (isEnd ? 2 : 1);
    if (nameAt >= n || !IsAsciiLetter(in[nameAt])) {
      out += QLatin1String("&lt;");
      ++at;
      return Read::Done;
    }
    qsizetype i = nameAt;
    while (i < n && !IsHtmlSpace(in[i]) && in[i] != QLatin1Char('/') && in[i] != QLatin1Char('>'))
      ++i;
    if (i >= n && !eof) return Read::More;
    bool selfClosing = false;
    const qsizetype end = i >= n ? -1 : TagEnd(i, selfClosing);
    if (end < 0) {
      if (!eof) return Read::More;
      at = n;  // the page ends inside the tag
      return Read::Done;
    }
    const QString name = in.mid(nameAt, i - nameAt).toLower();
    if (!isEnd && IsRawText(name) && !selfClosing) {
      const qsizetype close = RawTextEnd(name, end);
      if (close < 0 && !eof) return Read::More;
      const qsizetype to = close < 0 ? n : close;
      const qsizetype tagAt = at;
      const QString raw = in.mid(at, end - at);
      at = end;
      StartTag(name, raw, false, tagAt);
      const QString content = in.mid(end, to - end);
      // Qt reads tags inside a style sheet or script as markup: what a
      // browser reads as their text, it gets as text.
      QString text = content;
      const bool code = NameIn(name, {"style", "script"});
      text.replace(QLatin1Char('<'), code ? QStringLiteral("\\3c ") : QStringLiteral("&lt;"));
      out += text;
      if (name == QLatin1String("style") && styles.size() < kMaxStyleChars) {
        styles += raw;
        styles += text;
        styles += QLatin1String("</style>");
        widths.AddStyleSheet(content);
      }
      at = to;
      return Read::Done;
    }
    const qsizetype tagAt = at;
    const QString raw = in.mid(at, end - at);
    at = end;
    if (isEnd) {
      EndTag(name);
    } else {
      StartTag(name, raw, selfClosing, tagAt);
    }
    return Read::Done;
  }

  // Text as written, but a word longer than kLongestWord characters gets a
  // place to break after each kLongestWord of them or a little more (a
  // zero-width space), never inside a character reference: Qt lays a word out in
  // time that grows with the square of its length, and a browser would cut
  // it off at the paper's edge in any case.
  void WriteText(QStringView text) {
    if (!shows || (!tables.empty() && !tables.back().rowContent)) {
      for (QChar c : text)
        if (!IsHtmlSpace(c)) {
          shows = true;
          if (!tables.empty()) tables.back().rowContent = true;
          break;
        }
    }
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (IsHtmlSpace(c)) {
        wordRun = 0;
        inEntity = false;
        continue;
      }
      if (inEntity) {
        inEntity = c.isLetterOrNumber() || c == QLatin1Char('#');
      } else {
        inEntity = c == QLatin1Char('&');
      }
      if (++wordRun < kLongestWord || inEntity) continue;
      // Right after a non-breaking blank where one comes soon: the words of
      // a text report's line (joined by such blanks) stay whole.
      const bool afterBlank =
          c == QChar(0xA0) ||
          (i >= 5 && text.mid(i - 5, 6).compare(QLatin1String("&nbsp;"), Qt::CaseInsensitive) == 0);
      if (!afterBlank && wordRun < 2 * kLongestWord) continue;
      out += text.mid(from, i + 1 - from);
      out += QChar(0x200B);
      from = i + 1;
      wordRun = 0;
    }
    out += text.mid(from);
  }

  // Reads on until a slice is ready or the page ends.
  bool Step() {
    if (at >= in.size() && !Fill()) return false;
    if (in[at] != QLatin1Char('<')) {
      const qsizetype lt = in.indexOf(QLatin1Char('<'), at);
      const qsizetype to = lt < 0 ? in.size() : lt;
      WriteText(QStringView(in).mid(at, to - at));
      at = to;
      return true;
    }
    inEntity = false;
    while (ReadMarkup() == Read::More)
      if (!FillMore()) eof = true;
    return true;
  }

  bool Next(HtmlSlice& slice) {
    if (done || !ok) return false;
    // A slice cut is given once what follows it shows something: where the
    // page ends first (with its last end tags), it is the page's last, and
    // no slice of nothing makes a sheet of its own.
    while (!ready || !(done || shows)) {
      if (stop && stop->load(std::memory_order_relaxed)) return false;
      if (Step()) continue;
      // The page's end: what is open is closed there.
      while (!open.empty()) PopTop();
      if (ready) {
        ready->last = true;
        ready->endsInText = ready->endsInTable = false;
      } else {
        MakeReady(std::move(out), false, false, true);
      }
      done = true;
    }
    slice = std::move(*ready);
    ready.reset();
    return true;
  }
};

HtmlSlicer::HtmlSlicer() : r_(std::make_unique<Reading>()) {}

HtmlSlicer::HtmlSlicer(const QString& path) : HtmlSlicer() {
  auto file = std::make_unique<FileChunks>(path);
  r_->ok = file->Ok();
  r_->chunks = std::move(file);
  r_->chunkStarts.push_back({0, 0});
  r_->start = r_->StartAt(0, false, false);
}

HtmlSlicer::HtmlSlicer(const QString& path, std::shared_ptr<const SliceStart> from) : HtmlSlicer() {
  auto file = std::make_unique<FileChunks>(path, from->encoding, from->chunkByte);
  r_->ok = file->Ok();
  r_->chunks = std::move(file);
  Reading& r = *r_;
  r.index = from->index;
  r.open = from->open;
  r.tables = from->tables;
  for (OpenTable& t : r.tables) t.firstOut = 0;
  r.styles = from->styles;
  // The rules of the style sheets carried, as the first reading had them.
  for (qsizetype i = 0;
       (i = r.styles.indexOf(QLatin1String("<style"), i, Qt::CaseInsensitive)) >= 0;) {
    const qsizetype open = r.styles.indexOf(QLatin1Char('>'), i);
    const qsizetype close = r.styles.indexOf(QLatin1String("</style>"), open);
    if (open < 0 || close < 0) break;
    r.widths.AddStyleSheet(r.styles.mid(open + 1, close - open - 1));
    i = close;
  }
  r.startsInText = from->inText;
  r.ownParagraph = from->ownParagraph;
  r.startsPlain = from->inText && !from->ownParagraph;
  r.startsInTable = from->inTable;
  r.start = from;
  QString text;
  qint64 byte = 0;
  // Positions in the text count from the chunk's start.
  if (r.ok && r.chunks->Read(text, byte)) {
    r.chunkStarts.push_back({0, byte});
    r.in = std::move(text);
    r.at = std::min(from->skip, r.in.size());
  } else {
    r.eof = true;
    r.chunkStarts.push_back({0, from->chunkByte});
  }
  if (r.index > 0) r.out = r.Reopened();
  r.prefix = r.out.size();
}

std::unique_ptr<HtmlSlicer> HtmlSlicer::OfText(const QString& html, bool sliced) {
  std::unique_ptr<HtmlSlicer> s(new HtmlSlicer());
  s->r_->sliced = sliced;
  s->r_->chunks = std::make_unique<TextChunks>(html);
  s->r_->chunkStarts.push_back({0, 0});
  s->r_->start = s->r_->StartAt(0, false, false);
  return s;
}

HtmlSlicer::~HtmlSlicer() = default;

bool HtmlSlicer::Ok() const {
  return r_->ok;
}

bool HtmlSlicer::Next(HtmlSlice& slice) {
  return r_->Next(slice);
}

void HtmlSlicer::StopWhen(const std::atomic<bool>& stop) {
  r_->stop = &stop;
}

qint64 HtmlSlicer::BytesRead() const {
  return r_->chunks ? r_->chunks->BytesRead() : 0;
}

qint64 HtmlSlicer::Size() const {
  return r_->chunks ? r_->chunks->Size() : 0;
}

QString BalancedHtml(const QString& html) {
  std::unique_ptr<HtmlSlicer> s = HtmlSlicer::OfText(html, false);
  HtmlSlice slice;
  s->Next(slice);
  return slice.html;
}

}  // namespace qtui::detail
