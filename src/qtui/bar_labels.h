// The value labels of a chart's bars. Qt's own bar labels print every value
// in its shortest form ("112.1") whatever the series' number format, so a
// chart beside a grid that shows "112.10" would read one value two ways,
// and they run into each other where bars are narrower than their values
// ("146.25143.83"). These are text items of the chart's own, with the text
// the control gives each point, placed where the series asks (beyond the
// bar's end, inside it at its end, at its middle or at its base) on the
// bars as Qt lays them out, again whenever the plot moves.
//
// No label lies over another label, over a bar other than its own, or out
// of the plot area (the half line above it where the value axis's top
// label stands counts as the plot's). When the labels do not all fit so across
// in their size, all are drawn smaller, then upright, then upright and
// smaller: the first of these ways that shows every label is taken, else
// the one that shows the most, and a label with no room that way is left
// out. A label meant beyond its bar's end that would leave the plot there
// (the tallest bars') goes inside the bar's end instead, in the colour
// that shows on the bar.
//
// Each placing costs in proportion to the number of bars and labels (times
// the log of it): the labels are tried in the order of their bars, each
// against the labels already placed and the bars near it.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstddef>
#include <vector>

class QChart;
class QAbstractBarSeries;

namespace qtui::detail {

// A bar as drawn: its set (0-based, in the order the sets were appended),
// its category (0-based) and its ends in values (stacked bars start on
// those below).
struct BarSpan {
  int set;
  int category;
  double base, top;
};

// A bar's value label.
struct BarLabel {
  size_t bar;  // its bar, an index into the spans
  QString text;
  QColor beyond;  // the text's colour beyond the bar's end
  QColor onBar;   // and on the bar
  QFont font;
  int location;  // ui::VtChLabelLocationType
};

// Places `labels` on the bars `spans` of `bars` (a series of `chart`, which
// owns the labels' items). The bars lie as Qt lays them out: a category's
// group the series' bar width wide, centred on it, split evenly among the
// sets (stacked sets share the whole width). `axisFont` is the value axis's
// labels' font, whose half line above the plot the labels may use.
void PlaceBarLabels(QChart& chart, QAbstractBarSeries* bars, std::vector<BarSpan> spans,
                    std::vector<BarLabel> labels, bool stacked, const QFont& axisFont);

}  // namespace qtui::detail
