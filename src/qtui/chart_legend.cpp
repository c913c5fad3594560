// The legend of chart_legend.h: the entries flowed in lines across the top
// or bottom of the chart, centred, or stacked at its side; the chart's
// margin on that side is the legend's extent, so that the plot keeps clear
// of it.
#include "qtui/chart_legend.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qtui::detail {
namespace {

// In pixels: the chart's own margin, the legend's inside margin, the gaps
// between entries side by side and between lines, and between a marker
// and its text.
constexpr qreal kChartMargin = 4, kPadding = 4, kEntryGap = 14, kLineGap = 2, kMarkerGap = 5;
// A legend at the chart's side takes at most this share of its width.
constexpr qreal kSideShare = 0.4;

}  // namespace

ChartLegend::ChartLegend(QChart& chart, std::vector<Entry> entries, Side side, QFont font,
                         QColor text, QColor back)
    : QGraphicsItem(&chart),
      chart_(chart),
      entries_(std::move(entries)),
      side_(side),
      font_(std::move(font)),
      text_(text),
      back_(back) {
  setData(kLegendKey, QString::fromLatin1(kLegendName));
  setZValue(10);
  for (const Entry& e : entries_) {
    auto* t = new QGraphicsSimpleTextItem(e.label, this);
    t->setFont(font_);
    t->setBrush(text_);
    texts_.push_back(t);
  }
  markers_.resize(entries_.size());
  QObject::connect(&chart, &QGraphicsWidget::geometryChanged, &chart, [this] { Layout(); });
}

QStringList ChartLegend::Break(const QString& label, qreal width) const {
  const QFontMetricsF fm(font_);
  if (fm.horizontalAdvance(label) <= width) return {label};
  QStringList lines;
  QString line;
  const auto put = [&](const QString& word) {
    const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (line.isEmpty() || fm.horizontalAdvance(joined) <= width) {
      line = joined;
    } else {
      lines << line;
      line = word;
    }
    // A word wider than the line is broken where the line ends.
    while (fm.horizontalAdvance(line) > width && line.size() > 1) {
      qsizetype fits = 1;
      while (fits < line.size() && fm.horizontalAdvance(line.left(fits + 1)) <= width) ++fits;
      lines << line.left(fits);
      line = line.mid(fits);
    }
  };
  for (const QString& word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts)) put(word);
  if (!line.isEmpty()) lines << line;
  return lines;
}

void ChartLegend::Layout() {
  prepareGeometryChange();
  // The chart's background, inside its layout's margins.
  QRectF area = chart_.rect();
  if (QGraphicsLayout* layout = chart_.layout()) {
    qreal l = 0, t = 0, r = 0, b = 0;
    layout->getContentsMargins(&l, &t, &r, &b);
    area.adjust(l, t, -r, -b);
  }
  const QFontMetricsF fm(font_);
  const qreal lineHeight = fm.height();
  const qreal marker = std::round(lineHeight * 0.7);
  const bool across = side_ == Side::Top || side_ == Side::Bottom;
  const qreal outer = across ? area.width() - 2 * kChartMargin : area.width() * kSideShare;
  const qreal room = std::max(marker * 4, outer - 2 * kPadding);
  // Each entry's lines and size.
  struct Size {
    qreal width, height;
  };
  std::vector<Size> sizes;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const QStringList lines = Break(entries_[i].label, room - marker - kMarkerGap);
    texts_[i]->setText(lines.join(QLatin1Char('\n')));
    qreal widest = 0;
    for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
    sizes.push_back({std::ceil(marker + kMarkerGap + widest), lines.size() * lineHeight});
  }
  // The lines of entries: across, as many side by side as fit, and then
  // shared out evenly over the lines that takes where they fit that way
  // too; at a side, one to a line.
  const auto flow = [&](size_t most) {
    std::vector<std::vector<size_t>> rows;
    qreal x = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      if (rows.empty() || !across || x + sizes[i].width > room || rows.back().size() >= most) {
        rows.emplace_back();
        x = 0;
      }
      rows.back().push_back(i);
      x += sizes[i].width + kEntryGap;
    }
    return rows;
  };
  std::vector<std::vector<size_t>> rows = flow(sizes.size());
  if (across && rows.size() > 1) {
    const size_t even = (sizes.size() + rows.size() - 1) / rows.size();
    std::vector<std::vector<size_t>> shared = flow(even);
    if (shared.size() == rows.size()) rows = std::move(shared);
  }
  // A line's entries side by side.
  const auto lineSize = [&](const std::vector<size_t>& row) {
    Size line{0, 0};
    for (size_t i : row) {
      line.width += sizes[i].width + (line.width > 0 ? kEntryGap : 0);
      line.height = std::max(line.height, sizes[i].height);
    }
    return line;
  };
  qreal height = 2 * kPadding, widest = 0;
  for (const auto& row : rows) {
    const Size line = lineSize(row);
    widest = std::max(widest, line.width);
    height += line.height + (&row != &rows.front() ? kLineGap : 0);
  }
  const qreal width = across ? outer : widest + 2 * kPadding;
  QPointF at;
  switch (side_) {
    case Side::Top:
      at = area.topLeft() + QPointF(kChartMargin, kChartMargin);
      break;
    case Side::Bottom:
      at = {area.left() + kChartMargin, area.bottom() - kChartMargin - height};
      break;
    case Side::Left:
      at = {area.left() + kChartMargin,
            area.top() + std::max(kChartMargin, (area.height() - height) / 2)};
      break;
    case Side::Right:
      at = {area.right() - kChartMargin - width,
            area.top() + std::max(kChartMargin, (area.height() - height) / 2)};
      break;
  }
  box_ = QRectF(at, QSizeF(width, height));
  qreal y = at.y() + kPadding;
  for (const auto& row : rows) {
    const Size line = lineSize(row);
    qreal left = at.x() + kPadding + (across ? (room - line.width) / 2 : 0);
    for (size_t i : row) {
      markers_[i] = QRectF(left, y + (lineHeight - marker) / 2, marker, marker);
      texts_[i]->setPos(left + marker + kMarkerGap, y);
      left += sizes[i].width + kEntryGap;
    }
    y += line.height + kLineGap;
  }
  // The plot keeps clear of the legend.
  const int extent = static_cast<int>(std::ceil((across ? height : width) + 2 * kChartMargin));
  const int m = static_cast<int>(kChartMargin);
  const QMargins margins(side_ == Side::Left ? extent : m, side_ == Side::Top ? extent : m,
                         side_ == Side::Right ? extent : m, side_ == Side::Bottom ? extent : m);
  if (chart_.margins() != margins) chart_.setMargins(margins);
  update();
}

void ChartLegend::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setPen(QPen(Qt::black));
  painter->setBrush(back_);
  painter->drawRect(box_.adjusted(0.5, 0.5, -0.5, -0.5));
  for (size_t i = 0; i < entries_.size(); ++i) {
    painter->setPen(QPen(entries_[i].colour.darker(130)));
    painter->setBrush(entries_[i].colour);
    painter->drawRect(markers_[i]);
  }
}

}  // namespace qtui::detail
