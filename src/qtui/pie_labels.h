// The value labels of a chart's pies, each shown whole. Qt Charts puts a
// slice's label at the end of an arm from the slice and hides one that
// leaves the plot area (the labels of the slices at the top, under the
// title) while its arm still runs there, and it lets the labels of small
// slices side by side lie over each other. These stand in a column at each
// side of their pie, in the order of their slices, clear of each other and
// inside the plot area, each with a line from its slice; the pie is made
// as large as leaves them that room. Each label's text is a text item of
// its own on the labels' item.
#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <QString>
#include <map>
#include <vector>

class QChart;
class QPieSeries;
class QPieSlice;

namespace qtui::detail {

class PieLabels : public QGraphicsItem {
 public:
  // What the labels' item carries as its data(kPieLabelsKey), so that a
  // reader of the scene (the driver's tests) can find it.
  static constexpr int kPieLabelsKey = 0x504C;
  static constexpr const char* kPieLabelsName = "pie labels";

  // Labels on `chart` (which owns them) in `font`, kept laid out as the
  // chart's plot area changes.
  PieLabels(QChart& chart, QFont font);

  // A label outside `slice` of `pie` (a series added to the chart, that
  // Qt's own label of the slice is left off for).
  void Add(QPieSeries* pie, QPieSlice* slice, const QString& text, const QColor& colour);

  QRectF boundingRect() const override { return box_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

  // Sizes the pies and places the labels on the chart's present plot area.
  void Layout();

 private:
  struct Label {
    QPieSeries* pie;
    QPieSlice* slice;
    QGraphicsSimpleTextItem* text;
    QColor colour;
    QLineF line;  // from the slice to where the text starts
  };

  QChart& chart_;
  QFont font_;
  std::vector<Label> labels_;
  std::map<const QPieSeries*, qreal> designed_;  // each pie's size as built
  QRectF box_;
};

}  // namespace qtui::detail
