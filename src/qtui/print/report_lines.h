// A text report's lines on sheets: each kept whole, and all of them at one
// size that fits the widest.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPaintDevice;
class QTextDocument;

namespace qtui::detail {

// Keeps the lines of a text report whole on a sheet `width` pixels wide
// (laid out for `device`): a paragraph whose blanks are all non-breaking
// (its lines are columns, as a text report writes them) is never wrapped;
// where its widest line is wider than the sheet, all such paragraphs are
// set smaller by one factor, down to half their size, so that the columns
// of the whole report stay in line. A paragraph still too wide at half size
// wraps as before. For a document that is not laid out yet.
// With `scale`, the size is at most *scale of the lines' own, and *scale
// gets the size set: the slices of one report are set alike, but where a
// later slice needs them smaller.
// With `longest` (LongestReportLines), the lines measured include those of
// the whole page, so that the size is the page's from its first slice on.
void KeepReportLinesWhole(QTextDocument& doc, qreal width, QPaintDevice* device,
                          qreal* scale = nullptr, const QStringList& longest = {});

// The `count` longest lines of a text report's page file (of the most
// characters; KeepReportLinesWhole takes the widest of them), found in one
// pass over the file before its slices are read; empty when the file cannot
// be read, its character set is UTF-16 or UTF-32, or `stopped` answers true.
QStringList LongestReportLines(const QString& path, const std::function<bool()>& stopped = {},
                               int count = 32);

}  // namespace qtui::detail
