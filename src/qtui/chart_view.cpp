// The chart's view: a Qt Charts chart rebuilt from the chart control once
// per batch of changes.
//
// Rows are the categories (the points of a series), columns the series: a
// bar chart has a bar set per series, a line, step or area chart a line per
// series, a pie chart one pie per row whose slices are the series, an XY
// chart a line per pair of columns (x, y). Series on the secondary axis are
// drawn against a second value axis at the right.
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QtCharts>
#include <algorithm>
#include <cmath>
#include <vector>

#include "qtui/bar_labels.h"
#include "qtui/chart_legend.h"
#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/pie_labels.h"
#include "qtui/qt_driver.h"
#include "qtui/views.h"
#include "ui/chart.h"

namespace qtui::detail {

namespace {

Qt::PenStyle PenStyleOf(int vt) {
  switch (vt) {
    case ui::VtPenStyleNull:
      return Qt::NoPen;
    case ui::VtPenStyleDashed:
      return Qt::DashLine;
    case ui::VtPenStyleDotted:
      return Qt::DotLine;
    case ui::VtPenStyleDashDot:
      return Qt::DashDotLine;
    case ui::VtPenStyleDashDotDot:
      return Qt::DashDotDotLine;
    default:
      return Qt::SolidLine;
  }
}

// Qt cuts a category's label to the width of its band, down to "..." on a
// small chart ("12/15/..." of a row of days). Labels too wide for their
// bands stand upright instead, whole, while a line of their text fits a
// band; when not even that fits, labels whose bands are too narrow for a
// letter before the dots are left out, as a reader gets nothing from a row
// of dots (a larger chart shows them). Labels once upright lie down again
// only with some room to spare, so that a plot that changes its width a
// little as they turn does not turn them back.
void FitCategoryLabels(QChart& qc, QBarCategoryAxis* axis) {
  QObject::connect(
      &qc, &QChart::plotAreaChanged, axis,
      [axis](const QRectF& plot) {
        const QStringList names = axis->categories();
        if (names.isEmpty()) return;
        const QFontMetrics metrics(axis->labelsFont());
        int widest = 0;
        for (const QString& name : names)
          widest = std::max(widest, metrics.horizontalAdvance(name));
        const qreal band = plot.width() / names.size();
        const bool wasUpright = axis->labelsAngle() != 0;
        const bool across = widest + (wasUpright ? 12 : 4) <= band;
        const bool upright = !across && metrics.height() + 2 <= band;
        const int least = std::min(widest, metrics.horizontalAdvance(QStringLiteral("W\u2026")));
        const bool fit = across || upright || least + 4 <= band;
        if (upright != wasUpright) {
          axis->setLabelsAngle(upright ? -90 : 0);
          axis->setTruncateLabels(!upright);
        }
        if (axis->labelsVisible() != fit) axis->setLabelsVisible(fit);
      },
      Qt::QueuedConnection);
}

// Qt cuts a value label to "..." when the height the axis gives each tick
// is less than a line of its text, as on a short chart. A number cut short
// says nothing: the axis gets no more ticks than lines fit (at least its two
// ends), its own count back once the chart is tall enough, and its labels
// are never cut. Fewer ticks are some of its own, evenly spaced, so that
// their values stay as round as its scale's.
void FitValueTicks(QChart& qc, QValueAxis* axis) {
  axis->setTruncateLabels(false);
  const int wanted = axis->tickCount();
  QObject::connect(
      &qc, &QChart::plotAreaChanged, axis,
      [axis, wanted](const QRectF& plot) {
        const qreal line = QFontMetricsF(axis->labelsFont()).height() + 4;
        int fit = std::clamp(static_cast<int>(plot.height() / line), 2, wanted);
        while (fit > 2 && (wanted - 1) % (fit - 1) != 0) --fit;
        if (axis->tickCount() != fit) axis->setTickCount(fit);
      },
      Qt::QueuedConnection);
}

// The values a value axis labels, from its minimum up.
std::vector<double> TickValues(const QValueAxis& axis) {
  const int ticks = std::max(2, axis.tickCount());
  std::vector<double> out;
  for (int i = 0; i < ticks; ++i)
    out.push_back(axis.min() + i * (axis.max() - axis.min()) / (ticks - 1));
  return out;
}

// One number of decimals for every label of a value axis: the fewest that
// show each tick's value exactly, and no more than three significant digits
// of the step between ticks give ("%g" wrote 1386.92, 882.583 and 756.5 on
// one axis).
QString OnePrecision(const QValueAxis& axis) {
  const std::vector<double> values = TickValues(axis);
  const double step = values[1] - values[0];
  if (!(step > 0) || !std::isfinite(step)) return QStringLiteral("%.0f");
  const int most = std::clamp(2 - static_cast<int>(std::floor(std::log10(step))), 0, 6);
  for (int d = 0; d < most; ++d) {
    const double scale = std::pow(10.0, d);
    const bool exact = std::all_of(values.begin(), values.end(), [&](double v) {
      return std::abs(v * scale - std::round(v * scale)) <
             1e-6 * std::max(1.0, std::abs(v * scale));
    });
    if (exact) return QStringLiteral("%.%1f").arg(d);
  }
  return QStringLiteral("%.%1f").arg(most);
}

// Keeps a value axis's labels to one precision as its range and its
// number of ticks change.
void KeepOnePrecision(QValueAxis* axis) {
  const auto apply = [axis] {
    const QString format = OnePrecision(*axis);
    if (axis->labelFormat() != format) axis->setLabelFormat(format);
  };
  apply();
  QObject::connect(axis, &QValueAxis::rangeChanged, axis, apply);
  QObject::connect(axis, &QValueAxis::tickCountChanged, axis, apply);
}

// The marker of a series point as an image Qt Charts draws at each point.
QImage MarkerImage(int style, int size, QColor fill, QColor pen) {
  size = std::max(4, size);
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0.5, 0.5, size - 1, size - 1);
  const bool filled = style >= ui::VtMarkerStyleFilledCircle;
  p.setPen(QPen(pen, 1));
  p.setBrush(filled ? QBrush(fill) : QBrush(Qt::NoBrush));
  const QPointF c = r.center();
  const QPolygonF diamond{
      {c.x(), r.top()}, {r.right(), c.y()}, {c.x(), r.bottom()}, {r.left(), c.y()}};
  const QPolygonF up{{c.x(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
  const QPolygonF down{{r.left(), r.top()}, {r.right(), r.top()}, {c.x(), r.bottom()}};
  switch (style) {
    case ui::VtMarkerStyleDash:
      p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
      break;
    case ui::VtMarkerStylePlus:
      p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
      p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
      break;
    case ui::VtMarkerStyleX:
      p.drawLine(r.topLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomLeft());
      break;
    case ui::VtMarkerStyleStar:
      p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
      p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
      p.drawLine(r.topLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomLeft());
      break;
    case ui::VtMarkerStyleSquare:
    case ui::VtMarkerStyleFilledSquare:
      p.drawRect(r);
      break;
    case ui::VtMarkerStyleDiamond:
    case ui::VtMarkerStyleFilledDiamond:
      p.drawPolygon(diamond);
      break;
    case ui::VtMarkerStyleUpTriangle:
    case ui::VtMarkerStyleFilledUpTriangle:
      p.drawPolygon(up);
      break;
    case ui::VtMarkerStyleDownTriangle:
    case ui::VtMarkerStyleFilledDownTriangle:
      p.drawPolygon(down);
      break;
    default:
      p.drawEllipse(r);
      break;
  }
  return img;
}

class ChartControlView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  ui::Chart& chart() const { return static_cast<ui::Chart&>(*control_); }
  QChartView* w() const { return static_cast<QChartView*>(widget_.data()); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* v = new QChartView(parent);
    v->setRenderHint(QPainter::Antialiasing);
    v->setFrameStyle(QFrame::NoFrame);
    Watch(v->viewport());
    return v;
  }

  void AfterBuild() override {
    // EditCopy copies the chart as it is drawn here.
    QPointer<ChartControlView> self(this);
    chart().SetRenderer([self](const ui::Chart&) -> ui::Picture {
      if (!self || !self->widget_) return {};
      self->Flush();
      const std::string path = self->driver().ScratchFile(".png");
      if (path.empty() || !self->widget_->grab().save(ToQ(path), "PNG")) return {};
      return ui::Picture::Load(path);
    });
  }
  void BeforeDetach(bool controlAlive) override {
    if (controlAlive) chart().SetRenderer(nullptr);
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    switch (what) {
      case ui::Prop::List:
      case ui::Prop::Text:
      case ui::Prop::Font:
      case ui::Prop::Colors:
      case ui::Prop::Other:
      case ui::Prop::Selection:
        ScheduleFlush();
        break;
      default:
        break;
    }
  }

  QColor SeriesColor(int col) const {
    const ui::SeriesStyle& s = chart().SeriesAt(col);
    if (s.fillColorSet) return ToQColor(s.fillColor);
    return ToQColor(s.penColorSet ? s.penColor : ui::Chart::AutoColor(col));
  }
  QColor LineColor(int col) const {
    const ui::SeriesStyle& s = chart().SeriesAt(col);
    return ToQColor(s.penColorSet ? s.penColor : ui::Chart::AutoColor(col));
  }
  QString RowName(int row) const {
    const std::string& label = chart().RowLabelAt(row);
    return label.empty() ? QString::number(row) : ToQ(label);
  }
  QString ColumnName(int col) const {
    const std::string& label = chart().ColumnLabelAt(col);
    return label.empty() ? QStringLiteral("C%1").arg(col) : ToQ(label);
  }

  void ApplyDeferred() override {
    const ui::Chart& c = chart();
    auto* qc = new QChart;
    qc->setAnimationOptions(QChart::NoAnimation);
    qc->setBackgroundRoundness(0);
    qc->setMargins(QMargins(4, 4, 4, 4));
    qc->setBackgroundBrush(ToQColor(c.BackdropColor()));
    qc->setPlotAreaBackgroundBrush(ToQColor(c.PlotBackdropColor()));
    qc->setPlotAreaBackgroundVisible(true);
    const double ppp = 20.0 / tpp();
    const QFont font = MapFont(c.GetFont(), ppp);
    if (!c.TitleText().empty()) {
      qc->setTitle(ToQ(c.TitleText()));
      qc->setTitleFont(MapFont(c.TitleFont(), ppp));
      qc->setTitleBrush(ToQColor(c.TitleColor()));
    }
    PieLabels* pieLabels = nullptr;
    switch (c.ChartType()) {
      case ui::VtChChartType2dPie:
        pieLabels = BuildPies(*qc, font);
        break;
      case ui::VtChChartType2dLine:
      case ui::VtChChartType2dStep:
      case ui::VtChChartType2dArea:
      case ui::VtChChartType2dXY:
        BuildLines(*qc, font);
        break;
      default:
        BuildBars(*qc, font);
        break;
    }
    // Qt's legend cuts its entries short on a small chart: the chart's
    // legend is one of ours.
    qc->legend()->setVisible(false);
    ChartLegend* legend = nullptr;
    if (c.ShowLegend()) {
      std::vector<ChartLegend::Entry> entries = LegendEntries();
      if (!entries.empty())
        legend = new ChartLegend(*qc, std::move(entries), LegendSide(c.LegendLocation()), font,
                                 ToQColor(c.LegendColor()), ToQColor(c.LegendBackColor()));
    }
    QChart* old = w()->chart();
    w()->setChart(qc);
    delete old;
    if (legend) legend->Layout();
    if (pieLabels) pieLabels->Layout();
  }

  // The legend's entries: a series' name and colour, for each series shown
  // (of an XY chart, each y column; of pies, each slice once).
  std::vector<ChartLegend::Entry> LegendEntries() const {
    const ui::Chart& c = chart();
    const int type = c.ChartType();
    const bool xy = type == ui::VtChChartType2dXY;
    std::vector<ChartLegend::Entry> out;
    for (int col = xy ? 2 : 1; col <= c.ColumnCount(); col += xy ? 2 : 1) {
      const ui::SeriesStyle& s = c.SeriesAt(col);
      if (s.hidden) continue;
      const bool line = type == ui::VtChChartType2dLine || type == ui::VtChChartType2dStep || xy ||
                        (type == ui::VtChChartType2dCombination && s.secondaryAxis);
      out.push_back({ColumnName(col), line ? LineColor(col) : SeriesColor(col)});
    }
    return out;
  }

  static ChartLegend::Side LegendSide(int location) {
    switch (location) {
      case ui::VtChLocationTypeTop:
      case ui::VtChLocationTypeTopLeft:
      case ui::VtChLocationTypeTopRight:
        return ChartLegend::Side::Top;
      case ui::VtChLocationTypeLeft:
        return ChartLegend::Side::Left;
      case ui::VtChLocationTypeBottom:
      case ui::VtChLocationTypeBottomLeft:
      case ui::VtChLocationTypeBottomRight:
        return ChartLegend::Side::Bottom;
      default:
        return ChartLegend::Side::Right;
    }
  }

  // The value axis of a scale, or nullptr.
  QValueAxis* ValueAxis(int id, const QFont& font) const {
    const ui::AxisScale& scale = chart().AxisAt(id);
    auto* axis = new QValueAxis;
    axis->setLabelsFont(font);
    if (!scale.title.empty()) axis->setTitleText(ToQ(scale.title));
    if (!scale.autoScale && scale.maximum > scale.minimum) {
      axis->setRange(scale.minimum, scale.maximum);
      if (scale.majorDivision > 0) {
        const double ticks = (scale.maximum - scale.minimum) / scale.majorDivision + 1;
        axis->setTickCount(std::clamp(static_cast<int>(std::lround(ticks)), 2, 50));
      }
      if (scale.minorDivision > 0) axis->setMinorTickCount(static_cast<int>(scale.minorDivision));
    }
    return axis;
  }

  // An axis whose series are empty, or all of one value, has no range of
  // its own, and Qt cannot lay out labels for an empty one: it gets the
  // unit above its value.
  static void GiveRange(QValueAxis* axis) {
    double lo = axis->min(), hi = axis->max();
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0;
    if (hi <= lo) axis->setRange(lo, lo + 1);
  }

  void FinishValueAxis(QChart& qc, QValueAxis* axis, int id) const {
    if (chart().AxisAt(id).autoScale) {
      if (axis->min() > 0) axis->setMin(0);                   // bars and lines rise from zero
      if (axis->max() > 0) axis->setMax(axis->max() * 1.05);  // room above the highest
      GiveRange(axis);
      axis->applyNiceNumbers();
    }
    GiveRange(axis);
    KeepOnePrecision(axis);
    if (axis->orientation() == Qt::Vertical) FitValueTicks(qc, axis);
  }

  void BuildBars(QChart& qc, const QFont& font) {
    const ui::Chart& c = chart();
    const bool combination = c.ChartType() == ui::VtChChartType2dCombination;
    QAbstractBarSeries* bars =
        c.Stacking() ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries) : new QBarSeries;
    std::vector<QLineSeries*> lines;
    std::vector<BarSpan> spans;
    std::vector<BarLabel> labels;
    std::vector<double> stackUp(static_cast<size_t>(std::max(0, c.RowCount())), 0.0);
    std::vector<double> stackDown(stackUp.size(), 0.0);
    int sets = 0;
    for (int col = 1; col <= c.ColumnCount(); ++col) {
      const ui::SeriesStyle& s = c.SeriesAt(col);
      if (s.hidden) continue;
      if (combination && s.secondaryAxis) {
        lines.push_back(MakeLine(col, false));
        continue;
      }
      auto* set = new QBarSet(ColumnName(col));
      for (int row = 1; row <= c.RowCount(); ++row) {
        *set << (c.IsNull(row, col) ? 0.0 : c.Value(row, col));
      }
      set->setColor(SeriesColor(col));
      set->setBorderColor(LineColor(col).darker(130));
      QObject::connect(set, &QBarSet::clicked, this, [this, col](int index) {
        if (Alive()) Call([&] { chart().UserClickPoint(col, index + 1); });
        clicked_ = true;
      });
      bars->append(set);
      ++sets;
      for (int row = 1; row <= c.RowCount(); ++row) {
        const double v = c.IsNull(row, col) ? 0.0 : c.Value(row, col);
        double base = 0;
        if (c.Stacking()) {
          double& below = v < 0 ? stackDown[static_cast<size_t>(row - 1)]
                                : stackUp[static_cast<size_t>(row - 1)];
          base = below;
          below += v;
        }
        if (c.IsNull(row, col)) continue;
        spans.push_back({sets - 1, row - 1, base, base + v});
        if (s.labelLocation == ui::VtChLabelLocationTypeNone) continue;
        // Qt's theme draws bar values in white: on the plot above a bar they
        // would not show. A value beyond its bar takes the chart's text
        // colour, one on its bar black or white as shows on the bar.
        const QColor bar = SeriesColor(col);
        const QColor onBar = bar.lightnessF() < 0.55 ? QColor(Qt::white) : QColor(Qt::black);
        ui::Font values = c.GetFont();
        if (s.labelFontSize > 0) values.Size = s.labelFontSize;
        labels.push_back({spans.size() - 1, ToQ(c.PointLabelText(row, col)),
                          s.labelColor ? ToQColor(s.labelColor) : QColor(Qt::black),
                          s.labelColor ? ToQColor(s.labelColor) : onBar,
                          MapFont(values, 20.0 / tpp()), s.labelLocation});
      }
    }
    // The gap between groups is a share of one bar's width.
    if (sets > 0) bars->setBarWidth(sets / (sets + std::max(0, c.BarGap()) / 100.0));
    qc.addSeries(bars);
    for (QLineSeries* l : lines) qc.addSeries(l);
    auto* x = new QBarCategoryAxis;
    for (int row = 1; row <= c.RowCount(); ++row) x->append(RowName(row));
    x->setLabelsFont(font);
    if (!c.AxisAt(ui::VtChAxisIdX).title.empty())
      x->setTitleText(ToQ(c.AxisAt(ui::VtChAxisIdX).title));
    qc.addAxis(x, Qt::AlignBottom);
    FitCategoryLabels(qc, x);
    QValueAxis* y = ValueAxis(ui::VtChAxisIdY, font);
    qc.addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    if (!lines.empty()) {
      QValueAxis* y2 = ValueAxis(ui::VtChAxisIdY2, font);
      qc.addAxis(y2, Qt::AlignRight);
      for (QLineSeries* l : lines) {
        l->attachAxis(x);
        l->attachAxis(y2);
      }
      FinishValueAxis(qc, y2, ui::VtChAxisIdY2);
    }
    FinishValueAxis(qc, y, ui::VtChAxisIdY);
    PlaceBarLabels(qc, bars, std::move(spans), std::move(labels), c.Stacking(), font);
  }

  // A line through a series' points; `xy` takes x from the column before.
  QLineSeries* MakeLine(int col, bool xy) {
    const ui::Chart& c = chart();
    const ui::SeriesStyle& s = c.SeriesAt(col);
    const bool step = c.ChartType() == ui::VtChChartType2dStep;
    auto* line = new QLineSeries;
    line->setName(ColumnName(col));
    for (int row = 1; row <= c.RowCount(); ++row) {
      if (c.IsNull(row, col)) continue;
      const double v = c.Value(row, col);
      const double x = xy ? (c.IsNull(row, col - 1) ? 0 : c.Value(row, col - 1)) : row - 1;
      if (step) {
        line->append(x - 0.5, v);
        line->append(x + 0.5, v);
      } else {
        line->append(x, v);
      }
    }
    QPen pen(LineColor(col));
    pen.setWidthF(std::max(1.0, s.penWidth / static_cast<double>(tpp())));
    pen.setStyle(PenStyleOf(s.penStyle));
    line->setPen(pen);
    if (s.markerVisible) {
      const int size = std::max(4, Px(s.markerSize, tpp()));
      line->setMarkerSize(size);
      line->setLightMarker(MarkerImage(
          s.markerStyle, size, s.markerFillColor ? ToQColor(s.markerFillColor) : pen.color(),
          s.markerPenColor ? ToQColor(s.markerPenColor) : pen.color()));
      line->setPointsVisible(true);
    }
    if (s.labelLocation != ui::VtChLabelLocationTypeNone) {
      line->setPointLabelsVisible(true);
      line->setPointLabelsFormat(QStringLiteral("@yPoint"));
      if (s.labelColor) line->setPointLabelsColor(ToQColor(s.labelColor));
    }
    QObject::connect(line, &QLineSeries::clicked, this, [this, col, xy](const QPointF& p) {
      clicked_ = true;
      if (!Alive()) return;
      const int point = xy ? 0 : static_cast<int>(std::lround(p.x())) + 1;
      Call([&] {
        if (point >= 1) {
          chart().UserClickPoint(col, point);
        } else {
          chart().UserClickSeries(col);
        }
      });
    });
    return line;
  }

  void BuildLines(QChart& qc, const QFont& font) {
    const ui::Chart& c = chart();
    const bool xy = c.ChartType() == ui::VtChChartType2dXY;
    const bool area = c.ChartType() == ui::VtChChartType2dArea;
    QAbstractAxis* x = nullptr;
    if (xy) {
      x = ValueAxis(ui::VtChAxisIdX, font);
    } else {
      auto* cats = new QBarCategoryAxis;
      for (int row = 1; row <= c.RowCount(); ++row) cats->append(RowName(row));
      cats->setLabelsFont(font);
      if (!c.AxisAt(ui::VtChAxisIdX).title.empty()) {
        cats->setTitleText(ToQ(c.AxisAt(ui::VtChAxisIdX).title));
      }
      FitCategoryLabels(qc, cats);
      x = cats;
    }
    qc.addAxis(x, Qt::AlignBottom);
    QValueAxis* y = ValueAxis(ui::VtChAxisIdY, font);
    qc.addAxis(y, Qt::AlignLeft);
    QValueAxis* y2 = nullptr;
    QLineSeries* below = nullptr;  // the stacked area under the next one
    for (int col = xy ? 2 : 1; col <= c.ColumnCount(); col += xy ? 2 : 1) {
      const ui::SeriesStyle& s = c.SeriesAt(col);
      if (s.hidden) continue;
      QLineSeries* line = MakeLine(col, xy);
      QAbstractSeries* shown = line;
      if (area) {
        if (c.Stacking() && below) {
          const auto base = below->points();
          auto pts = line->points();
          for (qsizetype i = 0; i < pts.size() && i < base.size(); ++i) pts[i].ry() += base[i].y();
          line->replace(pts);
        }
        QLineSeries* lower = c.Stacking() && below ? below : nullptr;
        auto* a = new QAreaSeries(line, lower);
        line->setParent(a);  // the area does not own its lines
        a->setName(ColumnName(col));
        a->setColor(SeriesColor(col));
        a->setBorderColor(LineColor(col));
        shown = a;
        below = line;
      }
      qc.addSeries(shown);
      shown->attachAxis(x);
      if (s.secondaryAxis) {
        if (!y2) {
          y2 = ValueAxis(ui::VtChAxisIdY2, font);
          qc.addAxis(y2, Qt::AlignRight);
        }
        shown->attachAxis(y2);
      } else {
        shown->attachAxis(y);
      }
    }
    if (!xy) {
      // Categories sit at 0, 1, ...: the lines span them edge to edge.
      x->setRange(QVariant(RowName(1)), QVariant(RowName(std::max(1, c.RowCount()))));
    }
    FinishValueAxis(qc, y, ui::VtChAxisIdY);
    if (y2) FinishValueAxis(qc, y2, ui::VtChAxisIdY2);
    if (xy) GiveRange(static_cast<QValueAxis*>(x));
  }

  // One pie per row, side by side; the slices are the series. A value
  // outside its slice is one of our labels (pie_labels.h), in the series'
  // label size.
  PieLabels* BuildPies(QChart& qc, const QFont& font) {
    const ui::Chart& c = chart();
    const int rows = std::max(1, c.RowCount());
    PieLabels* outside = nullptr;
    for (int row = 1; row <= c.RowCount(); ++row) {
      auto* pie = new QPieSeries;
      pie->setName(RowName(row));
      pie->setHorizontalPosition((row - 0.5) / rows);
      pie->setPieSize(std::min(0.9, 0.9 / rows * 1.6));
      for (int col = 1; col <= c.ColumnCount(); ++col) {
        const ui::SeriesStyle& s = c.SeriesAt(col);
        if (s.hidden || c.IsNull(row, col)) continue;
        QPieSlice* slice = pie->append(ColumnName(col), std::max(0.0, c.Value(row, col)));
        slice->setBrush(SeriesColor(col));
        slice->setBorderColor(Qt::black);
        slice->setBorderWidth(1);
        if (c.SelectedSeries() == col && c.SelectedPoint() == row) slice->setExploded(true);
        if (s.labelLocation != ui::VtChLabelLocationTypeNone) {
          QFont values = font;
          if (s.labelFontSize > 0) {
            ui::Font sized = c.GetFont();
            sized.Size = s.labelFontSize;
            values = MapFont(sized, 20.0 / tpp());
          }
          const QString text = ToQ(c.PointLabelText(row, col));
          if (s.labelLocation == ui::VtChLabelLocationTypeInside ||
              s.labelLocation == ui::VtChLabelLocationTypeCenter) {
            slice->setLabel(text);
            slice->setLabelFont(values);
            slice->setLabelVisible(true);
            slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
            if (s.labelColor) slice->setLabelColor(ToQColor(s.labelColor));
          } else {
            if (!outside) outside = new PieLabels(qc, values);
            outside->Add(pie, slice, text,
                         s.labelColor ? ToQColor(s.labelColor) : QColor(Qt::black));
          }
        }
        QObject::connect(slice, &QPieSlice::clicked, this, [this, row, col] {
          clicked_ = true;
          if (Alive()) Call([&] { chart().UserClickPoint(col, row); });
        });
      }
      qc.addSeries(pie);
    }
    return outside;
  }

  // A click on a series or a point goes to the chart (selection events,
  // then Click); a click elsewhere fires Click alone.
  bool PassMouse() const override { return true; }
  bool MouseRelease(QWidget* target, QMouseEvent* e) override {
    if (!Pressed()) return false;
    const bool second = DoublePress();
    EndPress();
    const QPointF p = Twips(target, e->position());
    const int button = VbButton(e->button());
    const int shift = VbShift(e->modifiers());
    ui::Chart& c = chart();
    Call([&] {
      c.Fire(c.MouseUp, button, shift, static_cast<float>(p.x()), static_cast<float>(p.y()));
    });
    if (second || !Alive()) return true;
    clicked_ = false;
    // The series' click signals come while Qt handles this release.
    QTimer::singleShot(0, this, [this] {
      if (!clicked_ && Alive()) Call([&] { chart().Fire(chart().Click); });
    });
    return false;
  }

 private:
  bool clicked_ = false;
};

}  // namespace

std::vector<std::string> ChartValueLabels(const ControlView& view, int axisId) {
  const auto* chartView = qobject_cast<const QChartView*>(view.content());
  const QChart* qc = chartView ? chartView->chart() : nullptr;
  if (!qc) return {};
  const Qt::Alignment side = axisId == ui::VtChAxisIdY2 ? Qt::AlignRight : Qt::AlignLeft;
  for (QAbstractAxis* a : qc->axes(Qt::Vertical)) {
    const auto* axis = qobject_cast<const QValueAxis*>(a);
    if (!axis || axis->alignment() != side || !axis->isVisible() || !axis->labelsVisible())
      continue;
    std::vector<std::string> out;
    const QByteArray format = axis->labelFormat().toLatin1();
    const std::vector<double> values = TickValues(*axis);
    for (auto v = values.rbegin(); v != values.rend(); ++v)
      out.push_back(QString::asprintf(format.constData(), *v).toStdString());
    return out;
  }
  return {};
}

ControlView* MakeChartView(FormWindow& window, ui::Control& c) {
  if (dynamic_cast<ui::Chart*>(&c)) return new ChartControlView(window, c);
  return nullptr;
}

}  // namespace qtui::detail
