// A chart's legend that shows every entry whole. Qt Charts' own legend
// keeps its entries on one line and cuts each label to "..." when they do
// not fit, down to the marker alone on a small chart; this one lets the
// entries take as many lines as they need, breaks a label wider than the
// chart over lines of its own, and gives the chart the room it takes.
// Each entry's text is a text item of its own on the legend's item.
#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QString>
#include <vector>

class QChart;

namespace qtui::detail {

class ChartLegend : public QGraphicsItem {
 public:
  // What the legend's item carries as its data(kLegendKey), so that a
  // reader of the scene (the driver's tests) can find it.
  static constexpr int kLegendKey = 0x4C47;
  static constexpr const char* kLegendName = "legend";

  struct Entry {
    QString label;
    QColor colour;
  };
  enum class Side { Top, Bottom, Left, Right };

  // A legend on `chart` (which owns it), kept laid out as the chart's size
  // changes.
  ChartLegend(QChart& chart, std::vector<Entry> entries, Side side, QFont font, QColor text,
              QColor back);

  QRectF boundingRect() const override { return box_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

  // Lays the entries out on the chart's present size and sets the chart's
  // margins around them.
  void Layout();

 private:
  // The lines of `label` in `width` pixels: one when it fits, else broken
  // at spaces, and inside a word longer than the width.
  QStringList Break(const QString& label, qreal width) const;

  QChart& chart_;
  std::vector<Entry> entries_;
  Side side_;
  QFont font_;
  QColor text_, back_;
  QRectF box_;
  std::vector<QGraphicsSimpleTextItem*> texts_;
  std::vector<QRectF> markers_;
};

}  // namespace qtui::detail
