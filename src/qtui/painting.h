// Drawing the window layer's pictures, display lists, icons and window
// outlines with QPainter, on the screen and on paper.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <string>

#include "ui/canvas.h"
#include "ui/imagelist.h"
#include "ui/picture.h"
#include "ui/region.h"

class QPainter;

namespace qtui::detail {

// The picture's pixels: decoded from its file, or drawn from its display
// list. A picture that cannot be read gives a blank image of its size.
// Decoded pictures are kept, so drawing one again costs nothing.
//
// For a device with `ratio` device pixels to a pixel (a screen Qt scales
// by two) the picture comes at the device's resolution where it can: a
// drawing is drawn at it, text included, and a file is taken from the
// larger copy of itself beside it ("logo@2x.png" beside "logo.png") when
// that copy shows the same picture. The image then carries the ratio
// (QImage::devicePixelRatio), so that it still covers the picture's size.
QImage PictureImage(const ui::Picture& picture, qreal ratio = 1);

// The whole device pixel ratio pictures are made for on a device of
// `ratio`: 1, 2, 3...
int WholeRatio(qreal ratio);

// How a display list is placed on a device: device pixels per twip, and the
// device pixels per point for fonts.
struct DrawScale {
  double x = 1.0 / 15;
  double y = 1.0 / 15;
  double pixelsPerPoint = 20.0 / 15;
};

// Replays a display list; `back` is the surface's colour, behind opaque
// text.
void PaintDrawList(QPainter& p, const ui::DrawList& list, const DrawScale& scale, QColor back);

// An image of an image list, at the list's image size, for a device of
// `ratio` (as PictureImage).
QPixmap ListImagePixmap(const ui::ListImage& image, int width, int height, qreal ratio = 1);

// A window outline in pixels.
QRegion ToQRegion(const ui::Region& region);

}  // namespace qtui::detail
