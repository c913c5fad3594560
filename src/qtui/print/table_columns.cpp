#include "qtui/print/table_columns.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <map>
#include <numeric>

namespace qtui::detail {

namespace {

// A column widened for what it holds gets a little more than the fonts'
// measures, which differ a little from the layout's own; one whose width
// is within kTolerance of what it holds is taken to hold it.
qreal WithSlack(qreal width) {
  return width * 1.02 + 1;
}
constexpr qreal kTolerance = 0.5;

qreal At(const std::vector<qreal>& v, size_t c) {
  return c < v.size() ? v[c] : 0;
}

qreal Sum(const std::vector<qreal>& v) {
  return std::accumulate(v.begin(), v.end(), qreal(0));
}

// The widest word and the widest line of a paragraph, as its fonts draw
// them; the fonts' measures kept in `measures`.
void MeasureBlock(const QTextBlock& block, QPaintDevice* device,
                  std::map<QString, QFontMetricsF>& measures, qreal& word, qreal& line) {
  struct Run {
    int from, to;  // in the paragraph's text
    const QFontMetricsF* measure;
    qreal picture;  // the width of a picture the run is
  };
  std::vector<Run> runs;
  const QFont base = block.document()->defaultFont();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (!f.isValid()) continue;
    const QTextCharFormat format = f.charFormat();
    const QFont font = format.font().resolve(base);
    auto measure = measures.find(font.key());
    if (measure == measures.end())
      measure = measures.emplace(font.key(), QFontMetricsF(font, device)).first;
    const int from = f.position() - block.position();
    runs.push_back({from, from + f.length(), &measure->second,
                    format.isImageFormat() ? format.toImageFormat().width() : -1});
  }
  const QString text = block.text();
  // The width of text from `from` to `to`, across its runs.
  auto width = [&](int from, int to) {
    qreal w = 0;
    for (const Run& r : runs) {
      const int a = std::max(from, r.from), b = std::min(to, r.to);
      if (a >= b) continue;
      w += r.picture >= 0
               ? r.picture
               : r.measure->horizontalAdvance(QStringView(text).mid(a, b - a).toString());
    }
    return w;
  };
  // Its lines, each up to a line break.
  int lineFrom = 0;
  for (int i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != QChar::LineSeparator) continue;
    line = std::max(line, width(lineFrom, i));
    lineFrom = i + 1;
  }
  // Its words: from one place a line may break to the next, without the
  // blanks a line ends with.
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  int from = 0;
  for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
    int to = static_cast<int>(at);
    while (to > from && (text[to - 1].isSpace() || text[to - 1] == QChar::LineSeparator)) --to;
    if (to > from) word = std::max(word, width(from, to));
    from = static_cast<int>(at);
  }
}

}  // namespace

void ColumnNeeds::Merge(const ColumnNeeds& more) {
  auto merge = [](std::vector<qreal>& into, const std::vector<qreal>& from) {
    if (into.size() < from.size()) into.resize(from.size(), 0);
    for (size_t c = 0; c < from.size(); ++c) into[c] = std::max(into[c], from[c]);
  };
  merge(words, more.words);
  merge(lines, more.lines);
}

ColumnNeeds MeasureColumns(QTextTable* table, QPaintDevice* device) {
  ColumnNeeds needs;
  if (!table) return needs;
  const size_t columns = static_cast<size_t>(table->columns());
  needs.words.assign(columns, 0);
  needs.lines.assign(columns, 0);
  QTextDocument* doc = table->document();
  const QTextTableFormat format = table->format();
  std::map<QString, QFontMetricsF> measures;
  for (int r = 0; r < table->rows(); ++r) {
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() != r || cell.column() != c || cell.columnSpan() != 1) continue;
      // Its padding, and with collapsed borders half of the rule on each
      // side, as the layout gives them.
      const QTextTableCellFormat f = cell.format().toTableCellFormat();
      const qreal padding = format.cellPadding();
      const qreal edges =
          (f.hasProperty(QTextFormat::TableCellLeftPadding) ? f.leftPadding() : padding) +
          (f.hasProperty(QTextFormat::TableCellRightPadding) ? f.rightPadding() : padding) +
          (format.borderCollapse() ? format.border() : 0);
      qreal& word = needs.words[static_cast<size_t>(c)];
      qreal& line = needs.lines[static_cast<size_t>(c)];
      for (QTextBlock b = doc->findBlock(cell.firstPosition());
           b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
        if (doc->frameAt(b.position()) != table) continue;  // a table's in the cell
        const QTextBlockFormat bf = b.blockFormat();
        const qreal margins =
            bf.leftMargin() + bf.rightMargin() + std::max<qreal>(0, bf.textIndent());
        qreal w = 0, l = 0;
        MeasureBlock(b, device, measures, w, l);
        if (w > 0) word = std::max(word, w + margins + edges);
        if (l > 0) line = std::max(line, l + margins + edges);
      }
    }
  }
  return needs;
}

std::vector<qreal> WidenColumns(const TableColumns& table, const ColumnNeeds& next) {
  std::vector<qreal> w = table.widths;
  const size_t n = w.size();
  if (n == 0) return w;
  std::vector<qreal> words(n), lines(n);
  for (size_t c = 0; c < n; ++c) {
    words[c] = std::max(At(table.needs.words, c), At(next.words, c));
    lines[c] = std::max(At(table.needs.lines, c), At(next.lines, c));
  }
  // Takes up to `amount` from the columns, each in proportion to what it
  // may give; what it took.
  auto take = [&](qreal amount, const std::vector<qreal>& may) {
    const qreal all = Sum(may);
    if (all <= 0 || amount <= 0) return qreal(0);
    const qreal taken = std::min(amount, all);
    for (size_t c = 0; c < n; ++c) w[c] -= may[c] * taken / all;
    return taken;
  };
  // What each column holds past its widest line and word so far.
  std::vector<qreal> spare(n);
  auto findSpare = [&] {
    for (size_t c = 0; c < n; ++c)
      spare[c] = std::max<qreal>(0, w[c] - WithSlack(std::max(lines[c], words[c])));
  };
  const qreal most = std::max<qreal>(table.most, 1);
  // Each column holds its widest word. Room taken past the table's width
  // comes from the columns that hold more than their lines, then from
  // those wider than their words, then from past the table's width up to
  // the sheet's text: past that, words are cut after all.
  for (size_t c = 0; c < n; ++c)
    if (words[c] > w[c] + kTolerance) w[c] = WithSlack(words[c]);
  findSpare();
  qreal over = Sum(w) - most;
  if (over > 0) over -= take(over, spare);
  if (over > 0) {
    std::vector<qreal> slack(n);
    for (size_t c = 0; c < n; ++c) slack[c] = std::max<qreal>(0, w[c] - WithSlack(words[c]));
    take(over, slack);
  }
  if (table.widest > 0 && Sum(w) > table.widest) {
    const qreal k = table.widest / Sum(w);
    for (qreal& x : w) x *= k;
  }
  // The columns whose lines wrap in these rows take the room the table has
  // left, and what the others hold past their own lines.
  std::vector<qreal> wanting(n);
  for (size_t c = 0; c < n; ++c)
    if (At(next.lines, c) > w[c] + kTolerance) wanting[c] = WithSlack(At(next.lines, c)) - w[c];
  const qreal wanted = Sum(wanting);
  if (wanted > 1) {
    findSpare();
    for (size_t c = 0; c < n; ++c)
      if (wanting[c] > 0) spare[c] = 0;
    const qreal free = std::max<qreal>(0, most - Sum(w));
    const qreal given = std::min(wanted, free + Sum(spare));
    if (given > 0) {
      take(given - std::min(given, free), spare);
      for (size_t c = 0; c < n; ++c) w[c] += wanting[c] * given / wanted;
    }
  }
  return w;
}

}  // namespace qtui::detail
