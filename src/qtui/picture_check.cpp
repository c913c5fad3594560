// The check of picture_check.h: each picture is drawn again, by the widget
// that shows it and without what lies over it, at the screen's resolution,
// and its pixels looked at.
#include "qtui/picture_check.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/painting.h"
#include "qtui/qt_driver.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace qtui {

namespace {

// The least difference, in a colour channel, that makes an edge a sharp
// drawing shows with pixels of its own; a gradient's steps are no edge.
constexpr int kEdgeContrast = 64;
// A picture with fewer edges says nothing either way (a flat colour, a
// rectangle).
constexpr int kLeastEdges = 8;

QRgb PixelAt(const QImage& image, int x, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

int Contrast(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// What `widget` itself draws in `area` (its own pixels), without the
// widgets over it, at `ratio` device pixels to a pixel.
QImage DrawnBy(QWidget& widget, const QRect& area, int ratio) {
  QImage image(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
  return image;
}

// Where `control` shows its picture, and the widget that draws it; no
// widget when it shows none.
struct Shown {
  QWidget* widget = nullptr;
  QRect area;
};

Shown PictureOf(QtDriver& driver, ui::Control& control) {
  detail::ControlView* view = driver.ViewOf(&control);
  if (!view || !view->widget() || !view->widget()->isVisible()) return {};
  const auto size = [](const ui::Picture& p) { return QSize(p.WidthPixels(), p.HeightPixels()); };
  if (auto* box = dynamic_cast<ui::PictureBox*>(&control); box && box->GetPicture()) {
    QWidget* inside = view->content();
    return {inside, QRect(QPoint(), size(box->GetPicture())) & inside->rect()};
  }
  auto* image = dynamic_cast<ui::Image*>(&control);
  if (image && image->GetPicture() && !image->Stretch()) {
    QWidget* w = view->widget();
    return {w, QRect(QPoint(), size(image->GetPicture())) & w->rect()};
  }
  return {};
}

// Whether `drawn`, in the pixels of a device of `ratio` (2, 3...) device
// pixels to a pixel, looks drawn at one pixel to a pixel and made larger:
// it has edges of some contrast, and every square of ratio x ratio of its
// pixels along them, counted from its top left corner, is one colour. A
// drawing at the device's resolution gives the edges of its letters and
// of its slanted or rounded shapes pixels of their own.
bool DrawnAtLowerResolution(const QImage& drawn, int ratio) {
  if (ratio < 2) return false;
  const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
  const int right = image.width() - 1, bottom = image.height() - 1;
  int edges = 0, sharp = 0;
  for (int y0 = 0; y0 + ratio <= image.height(); y0 += ratio) {
    for (int x0 = 0; x0 + ratio <= image.width(); x0 += ratio) {
      // The square, with the pixels just past it to the right and below:
      // an edge along its side counts as well.
      const QRgb first = PixelAt(image, x0, y0);
      bool oneColour = true;
      int contrast = 0;
      for (int y = y0; y <= std::min(y0 + ratio, bottom); ++y) {
        for (int x = x0; x <= std::min(x0 + ratio, right); ++x) {
          const QRgb c = PixelAt(image, x, y);
          contrast = std::max(contrast, Contrast(c, first));
          if (x < x0 + ratio && y < y0 + ratio && c != first) oneColour = false;
        }
      }
      if (contrast < kEdgeContrast) continue;
      ++edges;
      if (!oneColour) ++sharp;
    }
  }
  // A few squares split by something drawn over the picture (a line of
  // the screen's own pixels) leave it made larger all the same.
  return edges >= kLeastEdges && sharp * 20 <= edges;
}

}  // namespace

std::vector<ui::LayoutProblem> CheckPictureResolution(ui::Form& form) {
  std::vector<ui::LayoutProblem> found;
  auto* driver = dynamic_cast<QtDriver*>(&form.GetDriver());
  detail::FormWindow* window = driver ? driver->WindowOf(form) : nullptr;
  if (!window || !window->isVisible()) return found;
  const int ratio = detail::WholeRatio(window->devicePixelRatio());
  if (ratio < 2) return found;
  const auto check = [&](const std::string& name, const Shown& shown) {
    if (!shown.widget || shown.area.isEmpty()) return;
    if (DrawnAtLowerResolution(DrawnBy(*shown.widget, shown.area, ratio), ratio))
      found.push_back({name, name + ": its picture is drawn at a lower resolution than the "
                                    "screen's and made larger"});
  };
  if (const ui::Picture& picture = form.GetPicture()) {
    QWidget* client = window->client();
    check(form.Name(),
          {client, QRect(0, 0, picture.WidthPixels(), picture.HeightPixels()) & client->rect()});
  }
  for (ui::Control* c : form.Controls()) check(ui::ShownName(*c), PictureOf(*driver, *c));
  return found;
}

}  // namespace qtui
