// The bar labels of bar_labels.h. Each label's text is measured once in
// each of its sizes; a placing maps the bars onto the plot, then tries the
// ways of drawing the labels in turn, placing them one by one in the order
// of their bars and leaving out each that would lie over what is placed.
#include "qtui/bar_labels.h"

#include <QAbstractBarSeries>
#include <QChart>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>

#include "ui/chart.h"

namespace qtui::detail {
namespace {

// In pixels: the room kept clear between a label and the labels beside
// it, a label's margin around its text, and the smallest text a label
// shrinks to.
constexpr qreal kBarLabelGap = 2, kBarLabelMargin = 1;
constexpr int kBarLeastTextPx = 7;

// The sizes a label is tried in, as shares of its own.
constexpr double kBarLabelScales[] = {1.0, 0.85, 0.7};
constexpr size_t kScales = std::size(kBarLabelScales);

// A way of drawing all the labels, in the order they are tried.
struct Way {
  size_t scale;
  bool upright;
};
constexpr Way kWays[] = {{0, false}, {1, false}, {2, false}, {0, true}, {1, true}, {2, true}};

// Where one way puts a label.
struct Spot {
  QRectF rect;
  bool onBar = false;
  bool shown = false;
};

// The bars as the plot shows them now.
struct Geometry {
  QRectF room;  // where labels may lie
  std::vector<QRectF> bars;
  std::vector<bool> up;        // the bar's end above its base
  std::vector<size_t> byLeft;  // the bars by their left edges
  qreal widest = 0;            // the widest bar
};

QFont Scaled(const QFont& font, double scale) {
  if (scale == 1.0) return font;
  const int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  QFont out = font;
  out.setPixelSize(
      std::max(std::min(kBarLeastTextPx, px), static_cast<int>(std::lround(px * scale))));
  return out;
}

class BarLabelPlacer {
 public:
  BarLabelPlacer(QChart& chart, QAbstractBarSeries* bars, std::vector<BarSpan> spans,
                 std::vector<BarLabel> labels, bool stacked, qreal slack)
      : chart_(chart),
        bars_(bars),
        spans_(std::move(spans)),
        labels_(std::move(labels)),
        stacked_(stacked),
        slack_(slack) {
    fonts_.resize(labels_.size());
    sizes_.resize(labels_.size());
    for (size_t i = 0; i < labels_.size(); ++i) {
      const BarLabel& l = labels_[i];
      auto* item = new QGraphicsTextItem(l.text, &chart);
      item->document()->setDocumentMargin(kBarLabelMargin);
      item->setZValue(1000);  // above the bars
      for (size_t k = 0; k < kScales; ++k) {
        fonts_[i][k] = Scaled(l.font, kBarLabelScales[k]);
        item->setFont(fonts_[i][k]);
        sizes_[i][k] = item->boundingRect().size();
      }
      item->setFont(fonts_[i][0]);
      items_.push_back(item);
    }
    drawnScale_.assign(labels_.size(), 0);
    order_.resize(labels_.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
      const BarSpan &x = spans_[labels_[a].bar], &y = spans_[labels_[b].bar];
      return x.category != y.category ? x.category < y.category : x.set < y.set;
    });
  }

  void Place() {
    const Geometry g = Measure();
    std::vector<Spot> best;
    size_t bestShown = 0;
    Way bestWay = kWays[0];
    if (!g.room.isEmpty()) {
      for (const Way& way : kWays) {
        size_t shown = 0;
        std::vector<Spot> spots = Try(way, g, shown);
        if (best.empty() || shown > bestShown) {
          best = std::move(spots);
          bestShown = shown;
          bestWay = way;
        }
        if (shown == labels_.size()) break;
      }
    }
    for (size_t i = 0; i < items_.size(); ++i) {
      QGraphicsTextItem* item = items_[i];
      if (best.empty() || !best[i].shown) {
        item->setVisible(false);
        continue;
      }
      const Spot& s = best[i];
      if (drawnScale_[i] != bestWay.scale) {
        item->setFont(fonts_[i][bestWay.scale]);
        drawnScale_[i] = bestWay.scale;
      }
      item->setDefaultTextColor(s.onBar ? labels_[i].onBar : labels_[i].beyond);
      // Upright, the text runs up from the item's corner.
      item->setRotation(bestWay.upright ? -90 : 0);
      item->setPos(bestWay.upright ? s.rect.bottomLeft() : s.rect.topLeft());
      item->setVisible(true);
    }
  }

 private:
  Geometry Measure() const {
    Geometry g;
    g.room = chart_.plotArea().adjusted(0, -slack_, 0, 0);
    const qreal width = bars_->barWidth();
    const qreal share = stacked_ ? width : width / std::max(1, static_cast<int>(bars_->count()));
    for (const BarSpan& s : spans_) {
      const qreal left = s.category - width / 2 + (stacked_ ? 0 : s.set) * share;
      const QPointF base = chart_.mapToPosition(QPointF(left, s.base), bars_);
      const QPointF end = chart_.mapToPosition(QPointF(left + share, s.top), bars_);
      g.bars.push_back(QRectF(base, end).normalized());
      // Screen y grows downwards: "up" is away from the base.
      g.up.push_back(end.y() <= base.y());
      g.widest = std::max(g.widest, g.bars.back().width());
    }
    g.byLeft.resize(g.bars.size());
    std::iota(g.byLeft.begin(), g.byLeft.end(), size_t{0});
    std::sort(g.byLeft.begin(), g.byLeft.end(),
              [&g](size_t a, size_t b) { return g.bars[a].left() < g.bars[b].left(); });
    return g;
  }

  // Each label placed one way, in the order of the bars; `shown` counts
  // those that have room.
  std::vector<Spot> Try(const Way& way, const Geometry& g, size_t& shown) const {
    std::vector<Spot> spots(labels_.size());
    std::multimap<qreal, QRectF> placed;  // by left edge
    qreal widestPlaced = 0;
    for (size_t i : order_) {
      const QSizeF text = sizes_[i][way.scale];
      Spot s;
      if (!SpotOf(labels_[i], way.upright ? text.transposed() : text, g, s)) continue;
      if (!ClearOfBars(s.rect, labels_[i].bar, g)) continue;
      const QRectF near = s.rect.adjusted(-kBarLabelGap, -kBarLabelGap, kBarLabelGap, kBarLabelGap);
      bool clear = true;
      for (auto it = placed.lower_bound(near.left() - widestPlaced);
           clear && it != placed.end() && it->first < near.right(); ++it)
        clear = !near.intersects(it->second);
      if (!clear) continue;
      s.shown = true;
      spots[i] = s;
      placed.emplace(s.rect.left(), s.rect);
      widestPlaced = std::max(widestPlaced, s.rect.width());
      ++shown;
    }
    return spots;
  }

  // Where a label of `size` lies on its bar; false when the plot has no
  // room for it.
  static bool SpotOf(const BarLabel& l, QSizeF size, const Geometry& g, Spot& s) {
    if (size.width() > g.room.width() || size.height() > g.room.height()) return false;
    const QRectF& bar = g.bars[l.bar];
    const bool up = g.up[l.bar];
    const qreal end = up ? bar.top() : bar.bottom();
    const qreal base = up ? bar.bottom() : bar.top();
    const qreal h = size.height();
    qreal y = 0;
    s.onBar = true;
    switch (l.location) {
      case ui::VtChLabelLocationTypeCenter:
        y = (end + base - h) / 2;
        break;
      case ui::VtChLabelLocationTypeBase:
        y = up ? base - h : base;
        break;
      case ui::VtChLabelLocationTypeInside:
        y = up ? end : end - h;
        break;
      default:  // beyond the bar's end, else inside it there
        y = up ? end - h : end;
        s.onBar = up ? y < g.room.top() : y + h > g.room.bottom();
        if (s.onBar) y = up ? end : end - h;
        break;
    }
    const qreal x = std::clamp(bar.center().x() - size.width() / 2, g.room.left(),
                               g.room.right() - size.width());
    y = std::clamp(y, g.room.top(), g.room.bottom() - h);
    s.rect = QRectF(QPointF(x, y), size);
    return true;
  }

  // Whether `rect` keeps off every bar but `own` (and, stacked, off the
  // bars of its own stack, which its label stands on or beside as meant).
  bool ClearOfBars(const QRectF& rect, size_t own, const Geometry& g) const {
    const auto from =
        std::lower_bound(g.byLeft.begin(), g.byLeft.end(), rect.left() - g.widest,
                         [&g](size_t b, qreal left) { return g.bars[b].left() < left; });
    for (auto it = from; it != g.byLeft.end() && g.bars[*it].left() < rect.right(); ++it) {
      if (*it == own || (stacked_ && spans_[*it].category == spans_[own].category)) continue;
      if (rect.intersects(g.bars[*it])) return false;
    }
    return true;
  }

  QChart& chart_;
  QAbstractBarSeries* bars_;
  const std::vector<BarSpan> spans_;
  const std::vector<BarLabel> labels_;
  const bool stacked_;
  const qreal slack_;
  std::vector<QGraphicsTextItem*> items_;  // the chart's children
  std::vector<std::array<QFont, kScales>> fonts_;
  std::vector<std::array<QSizeF, kScales>> sizes_;  // each label across, in each size
  std::vector<size_t> drawnScale_;
  std::vector<size_t> order_;  // the labels in the order of their bars
};

}  // namespace

void PlaceBarLabels(QChart& chart, QAbstractBarSeries* bars, std::vector<BarSpan> spans,
                    std::vector<BarLabel> labels, bool stacked, const QFont& axisFont) {
  if (labels.empty()) return;
  const qreal slack = QFontMetricsF(axisFont).height() / 2;
  auto placer = std::make_shared<BarLabelPlacer>(chart, bars, std::move(spans), std::move(labels),
                                                 stacked, slack);
  QObject::connect(&chart, &QChart::plotAreaChanged, bars,
                   [placer](const QRectF&) { placer->Place(); });
  placer->Place();
}

}  // namespace qtui::detail
