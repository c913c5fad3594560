// The pie labels of pie_labels.h. Each pie keeps its share of the plot
// area's width (the chart's view places the pies side by side); within it
// the labels right of the pie's upright centre line stand in a column at
// its right, the others at its left, each as near the height of its slice
// as the labels before it leave room for.
#include "qtui/pie_labels.h"

#include <QChart>
#include <QFontMetricsF>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <map>

namespace qtui::detail {
namespace {

// In pixels: the room between a pie and its labels' columns, between a
// column and its texts, the least radius a pie keeps, and the smallest
// text the labels shrink to when a column of them is taller than the plot.
constexpr qreal kPieArm = 12, kPieTextGap = 3, kPieLeastRadius = 8;
constexpr int kPieLeastTextPx = 8;

}  // namespace

PieLabels::PieLabels(QChart& chart, QFont font)
    : QGraphicsItem(&chart), chart_(chart), font_(std::move(font)) {
  setData(kPieLabelsKey, QString::fromLatin1(kPieLabelsName));
  setZValue(9);
  setAcceptedMouseButtons(Qt::NoButton);
  QObject::connect(&chart, &QChart::plotAreaChanged, &chart, [this] { Layout(); });
}

void PieLabels::Add(QPieSeries* pie, QPieSlice* slice, const QString& text, const QColor& colour) {
  auto* item = new QGraphicsSimpleTextItem(text, this);
  item->setBrush(colour);
  item->setAcceptedMouseButtons(Qt::NoButton);
  labels_.push_back({pie, slice, item, colour, {}});
  designed_.emplace(pie, pie->pieSize());
}

void PieLabels::Layout() {
  prepareGeometryChange();
  box_ = QRectF();
  const QRectF plot = chart_.plotArea();
  if (plot.width() <= 0 || plot.height() <= 0 || labels_.empty()) return;
  int pies = 0;
  for (QAbstractSeries* s : chart_.series()) pies += qobject_cast<QPieSeries*>(s) ? 1 : 0;
  pies = std::max(1, pies);
  const qreal width = plot.width() / pies;
  const qreal unit = std::min(plot.width(), plot.height()) / 2;  // Qt's radius at pie size 1

  // Each label's side of its pie, by the angle of its slice's middle.
  struct Place {
    size_t label;
    qreal angle;  // degrees clockwise from the top, 0 to 360
    bool right;
  };
  std::map<QPieSeries*, std::vector<Place>> byPie;
  for (size_t i = 0; i < labels_.size(); ++i) {
    const QPieSlice* s = labels_[i].slice;
    const qreal angle = std::fmod(s->startAngle() + s->angleSpan() / 2 + 360.0, 360.0);
    byPie[labels_[i].pie].push_back({i, angle, angle < 180});
  }
  // A column taller than the plot takes a smaller text, down to the least.
  const auto lineOf = [&](const QFont& font) {
    qreal line = QFontMetricsF(font).height();
    for (Label& l : labels_) {
      l.text->setFont(font);
      line = std::max(line, l.text->boundingRect().height());
    }
    return line;
  };
  size_t most = 0;
  for (const auto& [pie, places] : byPie) {
    const auto right =
        std::count_if(places.begin(), places.end(), [](const Place& p) { return p.right; });
    most = std::max({most, static_cast<size_t>(right), places.size() - right});
  }
  QFont font = font_;
  qreal line = lineOf(font);
  if (font.pixelSize() > 0 && most * line > plot.height()) {
    const qreal share = plot.height() / (most * line);
    font.setPixelSize(std::max(kPieLeastTextPx, static_cast<int>(font.pixelSize() * share)));
    line = lineOf(font);
  }

  for (auto& [pie, places] : byPie) {
    // The pie as large as leaves its labels room at its sides, an exploded
    // slice's offset counted, and no larger than designed.
    qreal widest = 0, explode = 0;
    for (const Place& p : places) {
      widest = std::max(widest, labels_[p.label].text->boundingRect().width());
    }
    for (QPieSlice* s : pie->slices()) {
      if (s->isExploded()) explode = std::max(explode, s->explodeDistanceFactor());
    }
    const qreal reach = 1 + explode;
    const qreal radius = std::max(
        kPieLeastRadius, std::min({designed_.at(pie) * unit, (plot.height() / 2 - 2) / reach,
                                   (width / 2 - kPieArm - kPieTextGap - widest) / reach}));
    if (std::abs(pie->pieSize() - radius / unit) > 1e-4) pie->setPieSize(radius / unit);
    const QPointF centre(plot.left() + plot.width() * pie->horizontalPosition(),
                         plot.top() + plot.height() * pie->verticalPosition());
    const qreal column = radius * reach + kPieArm;

    for (bool right : {true, false}) {
      std::vector<const Place*> side;
      for (const Place& p : places) {
        if (p.right == right) side.push_back(&p);
      }
      // Each text as near its slice's height as the ones above it leave
      // room for, and the lowest no lower than the plot's foot.
      const auto wanted = [&](const Place* p) {
        return centre.y() - std::cos(qDegreesToRadians(p->angle)) * column - line / 2;
      };
      std::sort(side.begin(), side.end(),
                [&](const Place* a, const Place* b) { return wanted(a) < wanted(b); });
      std::vector<qreal> tops(side.size());
      for (size_t k = 0; k < side.size(); ++k) {
        tops[k] = std::max(wanted(side[k]), plot.top());
        if (k > 0) tops[k] = std::max(tops[k], tops[k - 1] + line);
      }
      for (size_t k = side.size(); k-- > 0;) {
        const qreal lowest = k + 1 < side.size() ? tops[k + 1] - line : plot.bottom() - line;
        tops[k] = std::max(plot.top(), std::min(tops[k], lowest));
      }
      for (size_t k = 0; k < side.size(); ++k) {
        Label& l = labels_[side[k]->label];
        const qreal radians = qDegreesToRadians(side[k]->angle);
        const QPointF way(std::sin(radians), -std::cos(radians));
        const qreal out = l.slice->isExploded() ? l.slice->explodeDistanceFactor() : 0;
        const QPointF edge = centre + way * radius * (1 + out);
        const qreal textWidth = l.text->boundingRect().width();
        const qreal x = right ? centre.x() + column : centre.x() - column;
        const QPointF start(x, tops[k] + line / 2);
        l.line = QLineF(edge, start);
        l.text->setPos(right ? x + kPieTextGap : x - kPieTextGap - textWidth, tops[k]);
        box_ |= l.text->mapRectToParent(l.text->boundingRect());
        box_ |= QRectF(l.line.p1(), l.line.p2()).normalized().adjusted(-1, -1, 1, 1);
      }
    }
  }
  update();
}

void PieLabels::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setRenderHint(QPainter::Antialiasing);
  for (const Label& l : labels_) {
    painter->setPen(QPen(l.colour, 1));
    painter->drawLine(l.line);
  }
}

}  // namespace qtui::detail
