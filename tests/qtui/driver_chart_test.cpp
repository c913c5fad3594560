// The Qt driver's charts: each type drawn with its series, value ranges and
// labels that fit, a legend whose entries show whole, values that show on
// what lies under them, and charts saved as pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtCharts>
#include <map>
#include <set>
#include <string>

#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/chart_legend.h"
#include "qtui/pie_labels.h"
#include "qtui/qt_driver.h"
#include "qtui/qt_util.h"
#include "sample_form.h"
#include "ui/headless_driver.h"
#include "ui/layout_check.h"

namespace qtui_test {
namespace {

QColor ToQColorForTest(ui::Color c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

TEST(QtDriverChart, EveryChartTypeDrawsItsSeries) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  ui::Chart& c = form.chtHours;
  c.Series(1).SetMarkerVisible(true).SetMarkerStyle(ui::VtMarkerStyleFilledDiamond);
  c.Series(1).SetLabelLocation(ui::VtChLabelLocationTypeAbove);
  c.Series(2).SetSecondaryAxis(true);
  form.Show();
  // The first series drawn, in its automatic colour (an XY chart's first
  // series is its second column, against the first).
  for (int type : {ui::VtChChartType2dBar, ui::VtChChartType2dLine, ui::VtChChartType2dArea,
                   ui::VtChChartType2dStep, ui::VtChChartType2dCombination, ui::VtChChartType2dPie,
                   ui::VtChChartType2dXY}) {
    c.SetChartType(type);
    c.SetStacking(type == ui::VtChChartType2dArea);
    QWidget* w = qtui::WidgetOf(c);
    const QImage img = Grab(form).copy(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()));
    const QColor first =
        ToQColorForTest(ui::Chart::AutoColor(type == ui::VtChChartType2dXY ? 2 : 1));
    int drawn = 0;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) drawn += img.pixelColor(x, y) == first ? 1 : 0;
    }
    EXPECT_GT(drawn, 8) << "chart type " << type;
  }
  ui::Unload(form);
  Settle();
}

// A chart of empty series, or of one value throughout, still has a value
// axis to draw, and Qt has nothing to complain about.
TEST(QtDriverChart, EmptyAndFlatSeriesGetAValueRange) {
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains(QLatin1String("NaN")) || text.contains(QLatin1String("range")))
          warnings << text;
      });
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  ui::Chart& c = form.chtHours;
  form.Show();
  for (bool empty : {true, false}) {
    for (int r = 1; r <= c.RowCount(); ++r) {
      for (int col = 1; col <= c.ColumnCount(); ++col) {
        if (empty) {
          c.SetNull(r, col);
        } else {
          c.SetValue(r, col, 0);
        }
      }
    }
    for (int type : {ui::VtChChartType2dBar, ui::VtChChartType2dLine, ui::VtChChartType2dXY}) {
      c.SetChartType(type);
      Grab(form);
      auto* view = qobject_cast<QChartView*>(qtui::WidgetOf(c));
      ASSERT_NE(view, nullptr);
      for (QAbstractAxis* axis : view->chart()->axes()) {
        if (auto* values = qobject_cast<QValueAxis*>(axis)) {
          EXPECT_LT(values->min(), values->max()) << "empty " << empty << ", chart type " << type;
        }
      }
    }
  }
  ui::Unload(form);
  Settle();
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// On a short chart the value axis has no more ticks than lines of its
// labels fit (Qt would cut each label to "..."); a tall one keeps its own.
TEST(QtDriverChart, AShortChartsValueLabelsHaveRoomForTheirText) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  ui::Chart& c = form.chtHours;
  form.Show();
  std::vector<int> ticks;
  for (int height : {6000, 1800, 6000}) {
    SCOPED_TRACE(height);
    c.Move(c.Left(), c.Top(), c.Width(), height);
    c.SetChartType(ui::VtChChartType2dBar);
    Grab(form);
    Settle();
    auto* view = qobject_cast<QChartView*>(qtui::WidgetOf(c));
    ASSERT_NE(view, nullptr);
    const QRectF plot = view->chart()->plotArea();
    const QList<QAbstractAxis*> axes = view->chart()->axes(Qt::Vertical);
    ASSERT_FALSE(axes.isEmpty());
    auto* values = qobject_cast<QValueAxis*>(axes.front());
    ASSERT_NE(values, nullptr);
    const qreal line = QFontMetricsF(values->labelsFont()).height();
    EXPECT_LE(values->tickCount() * line, plot.height()) << values->tickCount();
    EXPECT_FALSE(values->truncateLabels());
    ticks.push_back(values->tickCount());
  }
  EXPECT_LT(ticks[1], ticks[0]);
  EXPECT_EQ(ticks[2], ticks[0]);
  ui::Unload(form);
  Settle();
}

// The texts of a chart's legend, each entry's lines joined by spaces, and
// where each lies in the chart view's coordinates.
struct LegendEntries {
  QStringList texts;
  std::vector<QRectF> places;
  QRectF box;
};
LegendEntries LegendOf(QChartView& view) {
  LegendEntries out;
  for (QGraphicsItem* item : view.scene()->items()) {
    if (item->data(qtui::detail::ChartLegend::kLegendKey).toString() !=
        QLatin1String(qtui::detail::ChartLegend::kLegendName))
      continue;
    out.box = view.mapFromScene(item->sceneBoundingRect()).boundingRect();
    for (QGraphicsItem* child : item->childItems()) {
      auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(child);
      if (!text) continue;
      out.texts << text->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
      out.places.push_back(view.mapFromScene(text->sceneBoundingRect()).boundingRect());
    }
  }
  return out;
}

// A chart's size, in twips.
struct ChartSize {
  int width, height;
};

// The view of chart `c` of `form`, once the chart is moved to `size` and
// drawn.
QChartView* ChartViewAt(SampleForm& form, ui::Chart& c, ChartSize size) {
  c.Move(c.Left(), c.Top(), size.width, size.height);
  Grab(form);
  Settle();
  return qobject_cast<QChartView*>(qtui::WidgetOf(c));
}

// The number of decimals of each label of a chart's value axis.
std::set<size_t> Decimals(const std::vector<std::string>& labels) {
  std::set<size_t> out;
  for (const std::string& l : labels) {
    const size_t point = l.find('.');
    out.insert(point == std::string::npos ? 0 : l.size() - point - 1);
  }
  return out;
}

// Every label of a value axis has the same number of decimals, on a scale
// the program fixes at its highest value (a predictive chart's 1513) and
// on one chosen by the driver, at a height that takes every tick and at
// one that takes fewer; the window check names an axis that mixes them.
TEST(QtDriverChart, AValueAxisWritesItsLabelsWithOnePrecision) {
  struct Case {
    const char* what;
    double maximum;  // 0: the driver's own scale
    double division;
    std::set<size_t> decimals;
  } cases[] = {{"fixed at 1513", 1513, 1513.0 / 15, {0}},
               {"fixed at 2.5 by halves", 2.5, 0.5, {1}},
               {"the driver's", 0, 0, {0}}};
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  ui::Chart& c = form.chtHours;
  c.SetChartType(ui::VtChChartType2dLine);
  form.Show();
  for (const Case& k : cases) {
    for (int height : {6000, 2400}) {
      SCOPED_TRACE(testing::Message() << k.what << ", height " << height);
      if (k.maximum > 0) {
        c.Axis(ui::VtChAxisIdY).SetMinimum(0).SetMaximum(k.maximum).SetMajorDivision(k.division);
      } else {
        c.Axis(ui::VtChAxisIdY).SetAuto(true);
      }
      ChartViewAt(form, c, {c.Width(), height});
      Settle();
      const std::vector<std::string> labels = driver.ValueAxisLabels(c, ui::VtChAxisIdY);
      ASSERT_GE(labels.size(), 2u);
      EXPECT_EQ(Decimals(labels), k.decimals) << labels.front() << " .. " << labels.back();
      for (const ui::LayoutProblem& problem : ui::CheckLayout(form))
        EXPECT_EQ(problem.text.find("mixes precisions"), std::string::npos) << problem.text;
    }
  }
  ui::Unload(form);
  Settle();
}

// A pie's legend names its slices, once each, even while their labels show
// percentages.
TEST(QtDriverChart, APiesLegendNamesItsSlices) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  ui::Chart& c = form.chtHours;
  c.SetChartType(ui::VtChChartType2dPie);
  for (int s = 1; s <= 2; ++s)
    c.Series(s)
        .SetLabelComponent(ui::VtChLabelComponentPercent)
        .SetLabelLocation(ui::VtChLabelLocationTypeOutside);
  form.Show();
  Settle();
  auto* view = qobject_cast<QChartView*>(qtui::WidgetOf(c));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(LegendOf(*view).texts, (QStringList{"Planned", "Done"}));
  ui::Unload(form);
  Settle();
}

// Every entry of a legend shows its whole label, inside the chart, clear of
// the other entries and of the plot, however small the chart and large the
// fonts: ten months side by side (the performance charts' legend), and a
// label wider than the chart itself.
TEST(QtDriverChart, EveryLegendEntryShowsWholeAtEverySize) {
  for (int twipsPerPixel : {15, 12}) {
    qtui::QtDriver driver(twipsPerPixel);
    SampleForm form(driver, AssetsDir());
    ui::Chart& c = form.chtHours;
    c.SetChartType(ui::VtChChartType2dBar);
    c.SetRowCount(1);
    c.SetColumnCount(11);
    QStringList labels;
    for (int s = 1; s <= 10; ++s) {
      const std::string month =
          "2026/" + std::string(s < 4 ? "1" : "0") + std::to_string(s < 4 ? 3 - s : 13 - s);
      c.SetColumnLabelAt(s, month);
      c.SetValue(1, s, 40 + 11 * s);
      labels << QString::fromStdString(month);
    }
    const std::string wide = "CLOSED WORK ORDERS OF THE ROTARY SCREW AIR COMPRESSORS";
    c.SetColumnLabelAt(11, wide);
    labels << QString::fromStdString(wide);
    form.Show();
    for (ChartSize size : {ChartSize{11000, 7000}, ChartSize{5000, 4200}, ChartSize{3600, 3400}}) {
      SCOPED_TRACE(testing::Message()
                   << twipsPerPixel << " twips a pixel, " << size.width << " x " << size.height);
      QChartView* view = ChartViewAt(form, c, size);
      ASSERT_NE(view, nullptr);
      const LegendEntries legend = LegendOf(*view);
      EXPECT_EQ(legend.texts, labels);
      const QRectF shown = QRectF(view->rect());
      for (size_t i = 0; i < legend.places.size(); ++i) {
        EXPECT_TRUE(shown.contains(legend.places[i])) << legend.texts[i].toStdString();
        EXPECT_TRUE(legend.box.contains(legend.places[i])) << legend.texts[i].toStdString();
        for (size_t j = i + 1; j < legend.places.size(); ++j)
          EXPECT_FALSE(legend.places[i].intersects(legend.places[j]))
              << legend.texts[i].toStdString() << " and " << legend.texts[j].toStdString();
      }
      const QRectF plot = view->mapFromScene(view->chart()->plotArea()).boundingRect();
      EXPECT_FALSE(plot.intersects(legend.box));
      EXPECT_GT(plot.height(), 0);
    }
    ui::Unload(form);
    Settle();
  }
}

// A row of days under a bar chart narrower than their dates side by side
// shows every date whole, upright, clear of the others and inside the
// chart, with both screens' fonts; a wide chart shows them across.
TEST(QtDriverChart, DatesUnderBarsShowWholeWhenTheirBandsAreNarrow) {
  for (int twipsPerPixel : {15, 12}) {
    qtui::QtDriver driver(twipsPerPixel);
    SampleForm form(driver, AssetsDir());
    ui::Chart& c = form.chtHours;
    c.SetChartType(ui::VtChChartType2dBar);
    c.SetShowLegend(false);
    c.SetColumnCount(1);
    c.SetRowCount(21);
    std::set<std::string> dates;
    for (int r = 1; r <= 21; ++r) {
      const std::string date = "12/" + std::to_string(10 + r) + "/2026";
      c.SetRowLabelAt(r, date);
      c.SetValue(r, 1, 30 * r);
      dates.insert(date);
    }
    form.Show();
    for (bool wide : {false, true}) {
      SCOPED_TRACE(testing::Message() << twipsPerPixel << " twips a pixel, wide " << wide);
      QChartView* view =
          ChartViewAt(form, c, {(wide ? 1900 : 640) * twipsPerPixel, 360 * twipsPerPixel});
      ASSERT_NE(view, nullptr);
      Grab(form);
      const QRectF chart = view->chart()->rect();
      std::set<std::string> shown;
      std::vector<QRectF> places;
      for (QGraphicsItem* item : view->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || !dates.count(text->toPlainText().toStdString()))
          continue;
        shown.insert(text->toPlainText().toStdString());
        const QRectF place = text->sceneBoundingRect();
        EXPECT_TRUE(chart.contains(place)) << text->toPlainText().toStdString();
        for (const QRectF& other : places)
          EXPECT_FALSE(place.intersects(other)) << text->toPlainText().toStdString();
        places.push_back(place);
        EXPECT_EQ(place.height() > place.width(), !wide) << text->toPlainText().toStdString();
      }
      EXPECT_EQ(shown, dates);
    }
    ui::Unload(form);
    Settle();
  }
}

// Every slice of a pie keeps its value label, whole, inside the plot (clear
// of the title and the legend) and clear of the other labels, in the
// series' label size or near it, at every size and with both screens'
// fonts: nine task types, a few of them thin slices side by side at the
// top, where Qt's own labels are left out and their arms run into the
// title.
TEST(QtDriverChart, EveryPieSliceKeepsItsValueLabelAtEverySize) {
  const std::pair<const char*, double> types[] = {
      {"PREVENTIVE", 732},  {"CORRECTIVE", 629}, {"INSPECTION", 610},
      {"LUBRICATION", 242}, {"SAFETY", 234},     {"BREAKDOWN", 221},
      {"PREDICTIVE", 124},  {"CALIBRATION", 40}, {"ADMINISTRATIVE", 5}};
  for (int twipsPerPixel : {15, 12}) {
    qtui::QtDriver driver(twipsPerPixel);
    SampleForm form(driver, AssetsDir());
    ui::Chart& c = form.chtHours;
    c.SetChartType(ui::VtChChartType2dPie);
    c.SetTitleText("WORK ORDERS BY TASK TYPE");
    c.SetRowCount(1);
    c.SetColumnCount(9);
    for (int s = 1; s <= 9; ++s) {
      c.SetColumnLabelAt(s, types[s - 1].first);
      c.SetValue(1, s, types[s - 1].second);
      c.Series(s)
          .SetLabelComponent(ui::VtChLabelComponentPercent)
          .SetLabelPercentFormat("0%")
          .SetLabelFontSize(12)
          .SetLabelLocation(ui::VtChLabelLocationTypeOutside);
    }
    std::multiset<std::string> wanted;
    for (int s = 1; s <= 9; ++s) wanted.insert(c.PointLabelText(1, s));
    const int sized = 12 * 20 / twipsPerPixel;  // the label size, in pixels
    form.Show();
    for (ChartSize size : {ChartSize{11000, 7000}, ChartSize{5460, 5460}, ChartSize{5000, 4200},
                           ChartSize{3600, 3400}}) {
      SCOPED_TRACE(testing::Message()
                   << twipsPerPixel << " twips a pixel, " << size.width << " x " << size.height);
      QChartView* view = ChartViewAt(form, c, size);
      ASSERT_NE(view, nullptr);
      const QRectF plot = view->chart()->plotArea();
      std::multiset<std::string> shown;
      std::vector<QRectF> places;
      for (QGraphicsItem* item : view->scene()->items()) {
        QString text;
        QFont font;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) {
          text = t->toPlainText();
          font = t->font();
        } else if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
          text = t->text();
          font = t->font();
        }
        if (!item->isVisible() || !wanted.count(text.toStdString())) continue;
        shown.insert(text.toStdString());
        const QRectF place = item->sceneBoundingRect();
        EXPECT_TRUE(plot.contains(place)) << text.toStdString();
        for (const QRectF& other : places)
          EXPECT_FALSE(place.intersects(other)) << text.toStdString();
        places.push_back(place);
        EXPECT_GE(font.pixelSize(), std::min(sized, 12)) << text.toStdString();
      }
      EXPECT_EQ(shown, wanted);
      // The lines from the slices to their labels stay in the plot too.
      for (QGraphicsItem* item : view->scene()->items()) {
        if (item->data(qtui::detail::PieLabels::kPieLabelsKey).isValid()) {
          EXPECT_TRUE(plot.contains(item->sceneBoundingRect()));
        }
      }
    }
    ui::Unload(form);
    Settle();
  }
}

// A bar's value shows above it in the chart's text colour (Qt's theme
// draws values in white, for inside their bars), and one on a bar in black
// or white as shows on the bar; each reads in its series' number format
// ("45.00", not Qt's "45") and lies where it is placed: outside above its
// bar, inside at the top of its own.
TEST(QtDriverChart, BarValuesShowOnWhatLiesUnderThem) {
  qtui::QtDriver driver;
  SampleForm form(driver, AssetsDir());
  ui::Chart& c = form.chtHours;
  c.SetChartType(ui::VtChChartType2dBar);
  c.SetRowCount(1);
  c.Series(1)
      .SetLabelLocation(ui::VtChLabelLocationTypeOutside)
      .SetLabelValueFormat("0.00")
      .SetFillColor(ui::RGB(255, 255, 0));
  c.Series(2).SetLabelLocation(ui::VtChLabelLocationTypeInside).SetFillColor(ui::RGB(0, 0, 128));
  c.SetValue(1, 1, 45);
  c.SetValue(1, 2, 89);
  form.Show();
  Grab(form);
  Settle();
  auto* view = qobject_cast<QChartView*>(qtui::WidgetOf(c));
  ASSERT_NE(view, nullptr);
  const QImage img =
      Grab(form).copy(QRect(view->mapTo(view->window(), QPoint(0, 0)), view->size()));
  std::map<std::string, QGraphicsTextItem*> shown;
  for (QGraphicsItem* item : view->scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (text && text->isVisible() && !text->toPlainText().isEmpty())
      shown[text->toPlainText().toStdString()] = text;
  }
  ASSERT_EQ(shown.count("45.00"), 1u);
  ASSERT_EQ(shown.count("89"), 1u);
  EXPECT_EQ(shown.count("45"), 0u);
  EXPECT_EQ(shown["45.00"]->defaultTextColor(), QColor(Qt::black));  // above a yellow bar
  EXPECT_EQ(shown["89"]->defaultTextColor(), QColor(Qt::white));     // on a navy bar
  auto place = [&](const char* text) {
    return view->mapFromScene(shown[text]->sceneBoundingRect()).boundingRect();
  };
  const QRect above = place("45.00"), on = place("89");
  EXPECT_EQ(img.pixelColor(above.center().x(), above.bottom() + 3), QColor(255, 255, 0));
  EXPECT_EQ(img.pixelColor(on.center().x(), on.top() + 1), QColor(0, 0, 128));
  EXPECT_LT(above.right(), on.left());  // the first series' bar stands left
  ui::Unload(form);
  Settle();
}

// The bar value labels of a chart as drawn: each one shown, by its text,
// with its place in the chart's coordinates and its font.
struct ShownValue {
  QRectF place;
  QFont font;
};
std::map<std::string, ShownValue> BarValuesOf(QChartView& view,
                                              const std::map<std::string, int>& values) {
  std::map<std::string, ShownValue> out;
  for (QGraphicsItem* item : view.scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (!text || !text->isVisible() || !values.count(text->toPlainText().toStdString())) continue;
    out[text->toPlainText().toStdString()] = {text->sceneBoundingRect(), text->font()};
  }
  return out;
}

// Bar values without room across their bars are drawn smaller, upright or
// left out, never over one another, over another series' bar or the
// category labels, or outside the chart: 25 months side by side with
// values like "146.25" (the charts window's one row of series), two series
// over 24 months above and at the base of their bars (the open-order
// analysis), and 60 long values, at the charts window's size on an 800x600
// screen, at the analysis' size and on a large screen, with both screens'
// fonts. A large chart shows every value, and the months side by side
// across in their size.
TEST(QtDriverChart, BarValuesNeverLieOverEachOther) {
  constexpr int kOutside = ui::VtChLabelLocationTypeOutside, kBase = ui::VtChLabelLocationTypeBase;
  struct Case {
    const char* name;
    int rows, series;
    int locations[2];  // of the first series and of the others
    const char* format;
    double first, step;  // the values, in row then series order
    int labelSize;
    bool acrossWhenLarge;
  };
  const Case cases[] = {
      {"months side by side", 1, 25, {kOutside, kOutside}, "0.00", 146.25, -2.42, 7, true},
      {"two series over months", 24, 2, {kOutside, kBase}, "0.00", 121.37, 0.81, 8, false},
      {"long values", 1, 60, {kOutside, kOutside}, "#,##0.00", 12345.67, 1001.17, 7, false},
  };
  struct Size {
    int width, height;  // in pixels
    bool large;
  };
  for (int twipsPerPixel : {15, 12}) {
    for (const Case& k : cases) {
      qtui::QtDriver driver(twipsPerPixel);
      SampleForm form(driver, AssetsDir());
      ui::Chart& c = form.chtHours;
      c.SetChartType(ui::VtChChartType2dBar);
      c.SetTitleText("WORK ACTIVITY BY MONTH (ALL)");
      c.SetShowLegend(false);
      c.SetRowCount(k.rows);
      c.SetColumnCount(k.series);
      std::map<int, QColor> fills;
      for (int s = 1; s <= k.series; ++s) {
        const ui::Color fill = ui::RGB(40 + 3 * s, 200 - 2 * s, 90 + s);
        fills[s] = ToQColorForTest(fill);
        c.Series(s)
            .SetFillColor(fill)
            .SetLabelValueFormat(k.format)
            .SetLabelFontSize(k.labelSize)
            .SetLabelLocation(k.locations[s == 1 ? 0 : 1]);
      }
      std::map<std::string, int> values;  // each value's series
      std::set<std::string> categories;
      double v = k.first;
      for (int r = 1; r <= k.rows; ++r) {
        const std::string month = "2026/" + std::to_string(10 + r);
        c.SetRowLabelAt(r, month);
        categories.insert(month);
        for (int s = 1; s <= k.series; ++s, v += k.step) {
          c.SetValue(r, s, v);
          values[c.PointLabelText(r, s)] = s;
        }
      }
      ASSERT_EQ(values.size(), static_cast<size_t>(k.rows * k.series)) << k.name;
      ui::Font designed = c.GetFont();
      designed.Size = k.labelSize;
      const int designedPx = qtui::detail::MapFont(designed, 20.0 / twipsPerPixel).pixelSize();
      form.Show();
      for (Size size : {Size{450, 290, false}, Size{816, 320, false}, Size{1400, 700, true}}) {
        SCOPED_TRACE(testing::Message() << k.name << ", " << twipsPerPixel << " twips a pixel, "
                                        << size.width << " x " << size.height);
        QChartView* view =
            ChartViewAt(form, c, {size.width * twipsPerPixel, size.height * twipsPerPixel});
        ASSERT_NE(view, nullptr);
        const QImage img = view->grab().toImage();
        const std::map<std::string, ShownValue> shown = BarValuesOf(*view, values);
        std::vector<QRectF> names;
        for (QGraphicsItem* item : view->scene()->items()) {
          auto* text = dynamic_cast<QGraphicsTextItem*>(item);
          if (text && text->isVisible() && categories.count(text->toPlainText().toStdString()))
            names.push_back(text->sceneBoundingRect());
        }
        ASSERT_FALSE(names.empty());
        const QRectF chart = view->chart()->rect();
        std::vector<std::string> faults;
        for (auto a = shown.begin(); a != shown.end(); ++a) {
          const QRectF& place = a->second.place;
          if (!chart.contains(place)) faults.push_back(a->first + " leaves the chart");
          for (auto b = std::next(a); b != shown.end(); ++b)
            if (place.intersects(b->second.place)) faults.push_back(a->first + " on " + b->first);
          for (const QRectF& name : names)
            if (place.intersects(name)) faults.push_back(a->first + " on a category");
          // No other series' bar shows under the label.
          const QRect drawn =
              view->mapFromScene(place).boundingRect().adjusted(1, 1, -1, -1) & img.rect();
          std::set<int> under;
          for (int y = drawn.top(); y <= drawn.bottom(); ++y)
            for (int x = drawn.left(); x <= drawn.right(); ++x)
              for (const auto& [series, fill] : fills)
                if (series != values.at(a->first) && img.pixelColor(x, y) == fill)
                  under.insert(series);
          if (!under.empty()) faults.push_back(a->first + " on a bar");
          if (size.large && k.acrossWhenLarge &&
              (place.height() > place.width() || a->second.font.pixelSize() != designedPx))
            faults.push_back(a->first + " not across in its size");
        }
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first " << faults.front();
        // At the charts window's size on an 800x600 screen, months side by
        // side keep their values, upright.
        if (size.large || (size.width == 450 && k.acrossWhenLarge)) {
          EXPECT_EQ(shown.size(), values.size());
        }
      }
      ui::Unload(form);
      Settle();
    }
  }
}

// A chart saved by its rendered picture: a PNG image for a ".png" name and
// a bitmap for any other, from the Qt driver and from the headless one
// (whose white image of the chart's size must read back as well).
TEST(QtDriverChart, SavedPicturesArePngForPngNamesAndBitmapsOtherwise) {
  QTemporaryDir dir;
  const auto file = [&](const char* name) { return dir.filePath(name).toStdString(); };
  const auto formatOf = [](const std::string& path) {
    return QImageReader(QString::fromStdString(path)).format().toStdString();
  };
  {
    qtui::QtDriver driver;
    SampleForm form(driver, AssetsDir());
    form.Show();
    Settle();
    const ui::Picture shown = form.chtHours.RenderPicture();
    ASSERT_TRUE(shown);
    for (const char* name : {"chart.png", "CHART2.PNG", "chart.bmp", "chart.jpg"})
      ASSERT_TRUE(driver.SavePicture(shown, file(name))) << name;
    EXPECT_EQ(formatOf(file("chart.png")), "png");
    EXPECT_EQ(formatOf(file("CHART2.PNG")), "png");
    EXPECT_EQ(formatOf(file("chart.bmp")), "bmp");
    EXPECT_EQ(formatOf(file("chart.jpg")), "bmp");
    const QImage saved(QString::fromStdString(file("chart.png")));
    EXPECT_EQ(saved.width(), shown.WidthPixels());
    EXPECT_EQ(saved.height(), shown.HeightPixels());
    ui::Unload(form);
    Settle();
  }
  ui::HeadlessDriver headless;
  const ui::Picture blank = ui::Picture::Blank(300, 70000 / 300 + 1);  // past one deflate block
  ASSERT_TRUE(headless.SavePicture(blank, file("blank.png")));
  ASSERT_TRUE(headless.SavePicture(blank, file("blank.bmp")));
  for (const char* name : {"blank.png", "blank.bmp"}) {
    const QImage image(QString::fromStdString(file(name)));
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(300, 234)) << name;
    EXPECT_EQ(image.pixelColor(299, 233), QColor(Qt::white)) << name;
  }
  EXPECT_EQ(formatOf(file("blank.png")), "png");
  EXPECT_EQ(formatOf(file("blank.bmp")), "bmp");
  // A picture of a file is copied when it already is in the format asked.
  const ui::Picture logo = ui::Picture::Load(AssetsDir() + "/logo.png");
  ASSERT_TRUE(headless.SavePicture(logo, file("logo.png")));
  ASSERT_TRUE(headless.SavePicture(logo, file("logo.bmp")));
  EXPECT_EQ(QImage(QString::fromStdString(file("logo.png"))),
            QImage(QString::fromStdString(AssetsDir() + "/logo.png")));
  EXPECT_EQ(formatOf(file("logo.bmp")), "bmp");
}

}  // namespace
}  // namespace qtui_test
