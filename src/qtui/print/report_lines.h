// A text report's lines on sheets: each kept whole, all of them at the one
// size its ordinary lines need.
//
// The size rule. A report's lines are measured by their width in the font
// they are set in (not by their count of characters), and the report is set
// for its ordinary lines: for the widest line that is at most kWideLine
// times as wide as the line at the 95th percentile of widths. Where that
// line is wider than the sheet, every line is set smaller by one factor,
// down to half its size (kSmallest), so that the columns stay in line. A
// line wider than the sheet at that size (a long note, a description) wraps
// at its blanks, its later rows indented under its first, and shrinks no
// other line.
//
// Rules. A rule is a line drawn with one character: past its blanks, at
// least kRuleChars of one character that is no letter, digit or blank (a
// dash, an equals sign, an underscore, an asterisk...), and nothing else,
// in one run or in runs parted by blanks (a dashed rule "- - -", the
// underlines of a report's column headings "-----   ------"). A rule wider
// than the sheet is cut at the sheet's edge, on its one row, never wrapped;
// and the size rule does not count it among the lines it measures: a rule
// takes the sheet's width, whatever the lines it stands between.
//
// For a page read in slices, the widths of all its report lines are taken
// in one streaming pass over the page file (its bytes read once, the
// widths kept as a histogram of bounded size), in the font of the first
// report line read, before that line's slice is laid out: every slice gets
// the same size from the first on.
#pragma once

#include <QFont>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

class QPaintDevice;
class QTextDocument;

namespace qtui::detail {

inline constexpr double kWideLine = 1.25;
inline constexpr double kSmallest = 0.5;
inline constexpr int kRuleChars = 4;

// Whether a line (its blanks ordinary or non-breaking) is a rule.
bool IsRule(QStringView line);

// The widths of a report's lines, one at a time, kept as a histogram: bins
// 1% apart, each with the widest width it holds, so that its memory does
// not grow with the lines.
class ReportLineWidths {
 public:
  void Add(double width);
  long long Count() const { return count_; }
  // The width the report is set for (the size rule above); 0 when it has
  // no lines.
  double SetWidth() const;

 private:
  std::vector<long long> counts_;
  std::vector<double> widest_;
  long long count_ = 0;
};

// The widths of the report lines of the page file at `path` in `font` (on
// `device`), in one pass over its bytes: a line ends at a line break and
// where a block begins or ends, and is a report's line where it is no
// table's, has a non-breaking blank and no other blank between its
// characters, and is no rule. None when the file cannot be read, its
// character set is UTF-16 or UTF-32, or `stopped` answers true.
std::optional<ReportLineWidths> PageReportLineWidths(const QString& path, const QFont& font,
                                                     QPaintDevice* device,
                                                     const std::function<bool()>& stopped = {});

// The report lines of a page read in slices: measured once (PageReportLineWidths),
// when a slice first asks, in the font of that slice's first report line.
class PageReportLines {
 public:
  explicit PageReportLines(QString path, std::function<bool()> stopped = {})
      : path_(std::move(path)), stopped_(std::move(stopped)) {}
  const ReportLineWidths* Widths(const QFont& font, QPaintDevice* device);

 private:
  QString path_;
  std::function<bool()> stopped_;
  bool measured_ = false;
  std::optional<ReportLineWidths> widths_;
};

// How a slice's report lines are sized: the size set (of the lines' own),
// whether it is known before (a slice read again is set as it was), and the
// lines of its whole page.
struct ReportScale {
  qreal factor = 1;
  bool known = false;
  PageReportLines* page = nullptr;
};

// Keeps the lines of a text report whole on a sheet `width` pixels wide
// (laid out for `device`): a paragraph whose blanks are all non-breaking
// (its lines are columns, as a text report writes them) is set at the size
// the size rule gives and not wrapped; a line too wide for the sheet at
// that size becomes a paragraph of its own that wraps at its blanks with a
// hanging indent, but a rule is cut at the sheet's edge. Each such
// paragraph is marked as lines of a text (kTextLines). A report written to
// wrap (ordinary blanks) is left as it is. For a document that is not laid
// out yet.
// With `scale`, the size is at most scale->factor of the lines' own (or
// just that where it is known), and scale->factor gets the size set; with
// scale->page, the widths are those of the whole page, else those of the
// document's own lines.
void KeepReportLinesWhole(QTextDocument& doc, qreal width, QPaintDevice* device,
                          ReportScale* scale = nullptr);

}  // namespace qtui::detail
