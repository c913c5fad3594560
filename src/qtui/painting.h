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
QImage PictureImage(const ui::Picture& picture);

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

// An image of an image list, at the list's image size.
QPixmap ListImagePixmap(const ui::ListImage& image, int width, int height);

// A window outline in pixels.
QRegion ToQRegion(const ui::Region& region);

}  // namespace qtui::detail
