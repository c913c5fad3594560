// The faces of a chart's buttons: show or hide a series (drawn as the
// chart draws it, in the chart's own colour for that series), show or hide
// the point markers, raise, lower and reset the value axis, and change the
// chart's size. Flat shapes in the palette of pictures.cpp.
#include <functional>
#include <string_view>
#include <vector>

#include "core/picture_entries.h"
#include "core/pictures.h"
#include "ui/chart.h"

namespace core {

namespace {

using raster::Hex;
using raster::Image;
using raster::Point;
using raster::Rgba;

using namespace palette;

constexpr int kSize = 18;

// The chart's colour of series `n` (ui::Color is 0x00BBGGRR).
Rgba SeriesColour(int n) {
  const ui::Color c = ui::Chart::AutoColor(n);
  return Hex(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// The corner of a chart's axes.
void Axes(Image& im, double s) {
  im.Line(s * 0.1, s * 0.06, s * 0.1, s * 0.9, 1.4, kGrey);
  im.Line(s * 0.1, s * 0.9, s * 0.94, s * 0.9, 1.4, kGrey);
}

// The value axis with its ticks, at the left.
void ValueAxis(Image& im, double s) {
  im.Line(s * 0.22, s * 0.06, s * 0.22, s * 0.94, 1.6, kGrey);
  for (double y : {0.2, 0.44, 0.68}) im.Line(s * 0.1, s * y, s * 0.22, s * y, 1.4, kGrey);
}

// A vertical arrow from y0 to y1 (pointing at y1), at x.
void Arrow(Image& im, double s, double x, double y0, double y1, Rgba color) {
  const double head = y1 < y0 ? s * 0.2 : -s * 0.2;
  im.Line(x, y0, x, y1 + head * 0.6, 2.2, color);
  im.Polygon({{x - s * 0.17, y1 + head}, {x, y1}, {x + s * 0.17, y1 + head}}, color);
}

Image Square(int k, const std::function<void(Image&, double)>& body) {
  Image im(kSize, kSize, k);
  body(im, kSize);
  return im;
}

}  // namespace

void AddChartButtonPictures(std::vector<PictureEntry>& e) {
  auto add = [&](std::string_view role, std::function<void(Image&, double)> body) {
    e.push_back({ButtonPicture(role), [body](int k) { return Square(k, body); }});
  };
  // The three series as the predictive chart shows them: a level near the
  // top, a zigzag in the middle, spikes on the base line.
  add("chart_series1", [](Image& im, double s) {
    Axes(im, s);
    im.Polyline(
        {{s * 0.16, s * 0.7}, {s * 0.3, s * 0.36}, {s * 0.5, s * 0.24}, {s * 0.9, s * 0.18}}, 2.2,
        SeriesColour(1));
  });
  add("chart_series2", [](Image& im, double s) {
    Axes(im, s);
    im.Polyline({{s * 0.16, s * 0.66},
                 {s * 0.34, s * 0.4},
                 {s * 0.5, s * 0.58},
                 {s * 0.7, s * 0.34},
                 {s * 0.9, s * 0.46}},
                2.2, SeriesColour(2));
  });
  add("chart_series3", [](Image& im, double s) {
    Axes(im, s);
    im.Polyline({{s * 0.16, s * 0.82},
                 {s * 0.3, s * 0.82},
                 {s * 0.38, s * 0.3},
                 {s * 0.46, s * 0.82},
                 {s * 0.66, s * 0.82},
                 {s * 0.74, s * 0.5},
                 {s * 0.82, s * 0.82},
                 {s * 0.92, s * 0.82}},
                2, SeriesColour(3));
  });
  add("chart_markers", [](Image& im, double s) {
    const std::vector<Point> points = {
        {s * 0.14, s * 0.72}, {s * 0.4, s * 0.34}, {s * 0.64, s * 0.56}, {s * 0.88, s * 0.22}};
    im.Polyline(points, 1.4, kGrey);
    for (const Point& pt : points)
      im.Rect(pt.x - s * 0.1, pt.y - s * 0.1, pt.x + s * 0.1, pt.y + s * 0.1, kBlue);
  });
  add("chart_axis_up", [](Image& im, double s) {
    ValueAxis(im, s);
    Arrow(im, s, s * 0.64, s * 0.92, s * 0.08, kLeaf);
  });
  add("chart_axis_down", [](Image& im, double s) {
    ValueAxis(im, s);
    Arrow(im, s, s * 0.64, s * 0.08, s * 0.92, kOrange);
  });
  add("chart_axis_reset", [](Image& im, double s) {
    ValueAxis(im, s);
    im.Arc(s * 0.64, s * 0.52, s * 0.26, s * 0.11, 40, 320, kBlue);
    im.Polygon({{s * 0.72, s * 0.18}, {s * 0.98, s * 0.3}, {s * 0.76, s * 0.46}}, kBlue);
  });
  add("chart_size", [](Image& im, double s) {
    im.RoundFrame(s * 0.08, s * 0.08, s * 0.92, s * 0.92, 1.5, 1.4, kGrey);
    Arrow(im, s, s * 0.5, s * 0.5, s * 0.16, kNavy);
    Arrow(im, s, s * 0.5, s * 0.5, s * 0.84, kNavy);
  });
}

}  // namespace core
