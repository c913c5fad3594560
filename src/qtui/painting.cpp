// Pictures, display lists, icons and window outlines drawn with QPainter.
#include "qtui/painting.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <cmath>
#include <list>
#include <numbers>
#include <utility>

#include "qtui/qt_util.h"

namespace qtui::detail {

namespace {

// The larger copy of the picture file `path` for a device of `ratio`
// device pixels to a pixel: "logo@2x.png" beside "logo.png".
QString LargerCopyPath(const std::string& path, int ratio) {
  const QFileInfo file(ToQ(path));
  QString name = file.completeBaseName() + QStringLiteral("@%1x").arg(ratio);
  if (!file.suffix().isEmpty()) name += QLatin1Char('.') + file.suffix();
  return file.dir().filePath(name);
}

// Whether `large`, `ratio` times the size of `image`, shows the same
// picture: each square of ratio x ratio of its pixels comes on average
// close to the pixel of `image` it covers. A copy drawn by the same hand at
// the larger size differs only along the edges of its shapes; a picture
// the site has put in place of the smaller file, and left the older copy
// beside, differs all over.
bool SamePictureLarger(const QImage& image, const QImage& large, int ratio) {
  // This exact size test also keeps the row and column arithmetic below inside `large`; without it
  // a smaller copy would be read past its end.
  if (large.size() != image.size() * ratio) return false;
  // Both go to one premultiplied format, so the channels compare directly and the colour behind a
  // fully transparent pixel counts for nothing.
  const QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = large.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int n = ratio * ratio;
  double difference = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* small = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      int sum[4] = {};
      for (int dy = 0; dy < ratio; ++dy) {
        const auto* row = reinterpret_cast<const QRgb*>(b.constScanLine(y * ratio + dy));
        for (int dx = 0; dx < ratio; ++dx) {
          const QRgb c = row[x * ratio + dx];
          sum[0] += qRed(c);
          sum[1] += qGreen(c);
          sum[2] += qBlue(c);
          sum[3] += qAlpha(c);
        }
      }
      const QRgb c = small[x];
      // The sum of a square is set against n times the small pixel, which avoids a division per
      // pixel. With a ratio of 2, reds of 98, 102, 104 and 100 over a pixel of 100 give 404 - 400
      // = 4.
      difference += std::abs(sum[0] - n * qRed(c)) + std::abs(sum[1] - n * qGreen(c)) +
                    std::abs(sum[2] - n * qBlue(c)) + std::abs(sum[3] - n * qAlpha(c));
    }
  }
  // The mean difference of a channel, out of 255.
  constexpr double kMostMeanDifference = 8;
  const double pixels = static_cast<double>(a.width()) * a.height();
  // Dividing by 4 channels, n and the pixel count brings the total back to a mean per channel. A
  // copy whose red alone is off by 32 everywhere comes to 32 / 4 = 8 and just passes. An empty
  // image fails before the division by zero.
  return pixels > 0 && difference / (4.0 * n * pixels) <= kMostMeanDifference;
}

// Decoded pictures by identity and device pixel ratio. The entry keeps the
// picture alive, so its identity cannot be taken by another picture while
// it is cached.
class PictureCache {
 public:
  // Searches from the most recently used entry and moves a hit to the front. Splicing relinks the
  // list node without copying it, so `it` is still valid when its image is returned.
  QImage Get(const ui::Picture& picture, int ratio) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->picture == picture && it->ratio == ratio) {
        entries_.splice(entries_.begin(), entries_, it);
        return it->image;
      }
    }
    // Whatever comes back is cached, the blank image of an unreadable file included, so the file
    // is not looked at again until its entry drops out.
    QImage image = Decode(picture, ratio);
    entries_.push_front({picture, ratio, image});
    // The new entry is already at the front, so the one dropped is the least recently used.
    if (entries_.size() > kCapacity) entries_.pop_back();
    return image;
  }

 private:
  // This counts entries, not bytes, and one picture shown at two ratios takes two of them.
  static constexpr size_t kCapacity = 64;

  struct Entry {
    ui::Picture picture;
    int ratio;
    QImage image;
  };

  // Tries the picture's file first, with its larger copies, and falls back to a canvas of the
  // picture's size, which holds its display list if it has one. The size in pixels of a file's
  // image comes from the file and not from `w` and `h`.
  static QImage Decode(const ui::Picture& picture, int ratio) {
    // At least one pixel each way, because a QImage with a zero side is null and could not be
    // painted on.
    const int w = std::max(1, picture.WidthPixels());
    const int h = std::max(1, picture.HeightPixels());
    if (!picture.Path().empty()) {
      QImage image(ToQ(picture.Path()));
      if (!image.isNull()) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Its own pixels, whatever its name says ("photo@2x.jpg").
        image.setDevicePixelRatio(1);
        // The largest copy that fits wins: a ratio of 3 tries "@3x", then "@2x", then keeps the
        // file itself. At a ratio of 1 the loop does not run.
        for (int larger = ratio; larger > 1; --larger) {
          QImage copy(LargerCopyPath(picture.Path(), larger));
          if (copy.isNull() || !SamePictureLarger(image, copy, larger)) continue;
          copy = copy.convertToFormat(QImage::Format_ARGB32_Premultiplied);
          // The copy carries its own factor, not the device's: an "@2x" copy found for a ratio of
          // 3 is marked 2, so it still covers the size of the small file.
          copy.setDevicePixelRatio(larger);
          return copy;
        }
        return image;
      }
    }
    QImage image(w * ratio, h * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that drawing uses coordinates of `w` by `h` while
    // filling `ratio` times as many pixels. That is why the scale below leaves `ratio` out.
    image.setDevicePixelRatio(ratio);
    image.fill(picture.Drawing() ? ToQColor(picture.BackColor()) : QColor(Qt::white));
    if (const ui::DrawList* list = picture.Drawing()) {
      QPainter p(&image);
      DrawScale scale;
      // Pixels per twip: 96 pixels for 1440 twips give 1/15. A picture without a width in twips
      // keeps the default, which is also 1/15.
      if (picture.WidthTwips() > 0) scale.x = static_cast<double>(w) / picture.WidthTwips();
      if (picture.HeightTwips() > 0) scale.y = static_cast<double>(h) / picture.HeightTwips();
      // A point is 20 twips, so a scale of 1/15 gives 20/15 pixels per point. Fonts follow the
      // vertical scale.
      scale.pixelsPerPoint = 20.0 * scale.y;
      PaintDrawList(p, *list, scale, ToQColor(picture.BackColor()));
    }
    return image;
  }

  // Ordered from the most to the least recently used.
  std::list<Entry> entries_;
};

Qt::PenStyle PenStyleFor(int drawStyle) {
  switch (drawStyle) {
    case ui::vbDash:
      return Qt::DashLine;
    case ui::vbDot:
      return Qt::DotLine;
    case ui::vbDashDot:
      return Qt::DashDotLine;
    case ui::vbDashDotDot:
      return Qt::DashDotDotLine;
    case ui::vbInvisible:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

// A style not listed gives no brush, so the shape shows its outline alone.
QBrush FillBrush(int fillStyle, ui::Color color) {
  const QColor c = ToQColor(color);
  switch (fillStyle) {
    case ui::vbFSSolid:
      return QBrush(c);
    case ui::vbHorizontalLine:
      return QBrush(c, Qt::HorPattern);
    case ui::vbVerticalLine:
      return QBrush(c, Qt::VerPattern);
    case ui::vbUpwardDiagonal:
      return QBrush(c, Qt::BDiagPattern);
    case ui::vbDownwardDiagonal:
      return QBrush(c, Qt::FDiagPattern);
    case ui::vbCross:
      return QBrush(c, Qt::CrossPattern);
    case ui::vbDiagonalCross:
      return QBrush(c, Qt::DiagCrossPattern);
    default:
      return Qt::NoBrush;
  }
}

// Puts a draw mode into effect through the pen's colour or the painter's composition mode. It has
// to run before `pen` is handed to the painter, since the painter keeps its own copy.
void SetDrawMode(QPainter& p, int mode, QPen& pen) {
  const bool raster = p.device() && (p.device()->devType() == QInternal::Image ||
                                     p.device()->devType() == QInternal::Pixmap ||
                                     p.device()->devType() == QInternal::Widget);
  switch (mode) {
    case ui::vbBlackness:
      pen.setColor(Qt::black);
      break;
    case ui::vbWhiteness:
      pen.setColor(Qt::white);
      break;
    case ui::vbXorPen:
      // The raster operations combine with pixels already on the device, so they are set only for
      // images, pixmaps and widgets; elsewhere the painter's mode is left as it is.
      if (raster) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      return;
    case ui::vbInvert:
      if (raster) p.setCompositionMode(QPainter::RasterOp_NotDestination);
      return;
    default:
      break;
  }
  // Resets what an earlier command in xor or invert mode left on the same painter.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void DrawCircle(QPainter& p, const ui::DrawCommand& c, const DrawScale& s, const QPen& pen) {
  double rx = c.Radius, ry = c.Radius;
  // The radius is the longer half axis. With a radius of 100, an aspect of 0.5 gives 100 by 50 and
  // an aspect of 2 gives 50 by 100; zero or a negative aspect leaves a circle.
  if (c.Aspect > 0 && c.Aspect < 1) {
    ry = c.Radius * c.Aspect;
  } else if (c.Aspect >= 1) {
    rx = c.Radius / c.Aspect;
  }
  const QRectF box((c.X1 - rx) * s.x, (c.Y1 - ry) * s.y, 2 * rx * s.x, 2 * ry * s.y);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(pen);
  if (c.StartAngle == 0 && c.EndAngle == 0) {
    p.setBrush(FillBrush(c.FillStyle, c.FillColor));
    p.drawEllipse(box);
  } else {
    // Negative angles also draw the radius to that end of the arc.
    constexpr double kDeg = 180.0 / std::numbers::pi;
    const double start = std::fabs(c.StartAngle), end = std::fabs(c.EndAngle);
    double span = end - start;
    // The arc runs counterclockwise from start to end, so a span that is not positive goes on
    // through zero: from 270 to 90 degrees is -180 + 360 = 180. Equal angles make a full turn.
    if (span <= 0) span += 2 * std::numbers::pi;
    // Qt takes arc angles in sixteenths of a degree: a quarter turn is 90 * 16 = 1440.
    const int a = static_cast<int>(std::lround(start * kDeg * 16));
    const int len = static_cast<int>(std::lround(span * kDeg * 16));
    // Two radii close the shape, so it can be filled; an arc with one radius or none stays open
    // and takes no brush.
    if (c.StartAngle < 0 && c.EndAngle < 0) {
      p.setBrush(FillBrush(c.FillStyle, c.FillColor));
      p.drawPie(box, a, len);
    } else {
      p.setBrush(Qt::NoBrush);
      p.drawArc(box, a, len);
      const QPointF centre = box.center();
      auto radius = [&](double angle) {
        // The sine is subtracted because y grows downwards on the device while angles grow
        // counterclockwise.
        p.drawLine(centre, QPointF(centre.x() + rx * s.x * std::cos(angle),
                                   centre.y() - ry * s.y * std::sin(angle)));
      };
      if (c.StartAngle < 0) radius(start);
      if (c.EndAngle < 0) radius(end);
    }
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawText(QPainter& p, const ui::DrawCommand& c, const DrawScale& s, QColor back) {
  const QFont font = MapFont(c.TextFont, s.pixelsPerPoint);
  const QFontMetricsF fm(font, p.device());
  const QString text = ToQ(c.Text);
  p.save();
  p.setFont(font);
  p.translate(c.X1 * s.x, c.Y1 * s.y);
  // The escapement is in tenths of a degree counterclockwise and QPainter turns clockwise, so 900
  // becomes -90. The origin has been moved to the text's top left corner first, which makes that
  // corner the pivot.
  if (c.Escapement != 0) p.rotate(-c.Escapement / 10.0);
  // Filled after the rotation, so the background turns with the text.
  if (!c.FontTransparent) p.fillRect(QRectF(0, 0, fm.horizontalAdvance(text), fm.height()), back);
  p.setPen(ToQColor(c.PenColor));
  // QPainter places text by its baseline, so the ascent moves it down from the top edge.
  p.drawText(QPointF(0, fm.ascent()), text);
  p.restore();
}

void DrawPicture(QPainter& p, const ui::DrawCommand& c, const DrawScale& s) {
  const QImage image = PictureImage(c.Image, p.device()->devicePixelRatio());
  if (image.isNull()) return;
  const QRectF target(c.X1 * s.x, c.Y1 * s.y, c.Width * s.x, c.Height * s.y);
  // The source rectangle is in twips of the picture.
  const double kx = c.Image.WidthTwips() > 0
                        ? static_cast<double>(image.width()) / c.Image.WidthTwips()
                        : 1.0 / 15;
  const double ky = c.Image.HeightTwips() > 0
                        ? static_cast<double>(image.height()) / c.Image.HeightTwips()
                        : 1.0 / 15;
  // A negative source width or height means the rest of the picture from SrcX or SrcY on.
  const QRectF source(c.SrcX * kx, c.SrcY * ky,
                      c.SrcWidth < 0 ? image.width() - c.SrcX * kx : c.SrcWidth * kx,
                      c.SrcHeight < 0 ? image.height() - c.SrcY * ky : c.SrcHeight * ky);
  p.drawImage(target, image, source);
}

// Icons the image lists name instead of giving a file.
QPixmap BuiltInIcon(const std::string& name, int w, int h, int ratio) {
  static const std::pair<const char*, QStyle::StandardPixmap> kIcons[] = {
      {"folder", QStyle::SP_DirClosedIcon},
      {"closed", QStyle::SP_DirClosedIcon},
      {"parent", QStyle::SP_DirClosedIcon},
      {"group", QStyle::SP_DirClosedIcon},
      {"folder-open", QStyle::SP_DirOpenIcon},
      {"open", QStyle::SP_DirOpenIcon},
      {"file", QStyle::SP_FileIcon},
      {"document", QStyle::SP_FileIcon},
      {"child", QStyle::SP_FileIcon},
      {"item", QStyle::SP_FileIcon},
      {"computer", QStyle::SP_ComputerIcon},
      {"drive", QStyle::SP_DriveHDIcon},
      {"info", QStyle::SP_MessageBoxInformation},
      {"warning", QStyle::SP_MessageBoxWarning},
      {"error", QStyle::SP_MessageBoxCritical},
      {"question", QStyle::SP_MessageBoxQuestion},
      {"check", QStyle::SP_DialogApplyButton},
      {"cancel", QStyle::SP_DialogCancelButton},
      {"trash", QStyle::SP_TrashIcon},
  };
  // "Folder-Inactive" is looked up as "folder": lower case first, then the 8 letters of "inactive"
  // go, then the hyphens left at the end. The ending picks the disabled look.
  QString lower = ToQ(name).toLower();
  bool inactive = lower.endsWith(QLatin1String("inactive"));
  if (inactive) lower.chop(8);
  while (lower.endsWith(QLatin1Char('-'))) lower.chop(1);
  if (QApplication::style()) {
    for (const auto& [key, sp] : kIcons) {
      if (lower == QLatin1String(key)) {
        return QApplication::style()->standardIcon(sp).pixmap(
            w, h, inactive ? QIcon::Disabled : QIcon::Normal);
      }
    }
  }
  // Any other name: a tile with its first letter, coloured after the name.
  QPixmap pm(w * ratio, h * ratio);
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The hash is reduced to a hue from 0 to 359, with saturation and brightness fixed so that the
  // white letter stands out.
  const QColor colour = QColor::fromHsv(static_cast<int>(qHash(lower) % 360), 140, 200);
  p.setBrush(inactive ? QColor(Qt::lightGray) : colour);
  p.setPen(colour.darker(150));
  // The half pixel inset keeps the outline, one pixel wide, inside the tile.
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
  QFont f = p.font();
  f.setPixelSize(std::max(6, h * 2 / 3));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, lower.left(1).toUpper());
  return pm;
}

}  // namespace

// The cache is shared by all callers and has no lock, so calls must not overlap on different
// threads. An empty picture gives a null image, unlike one that cannot be read, and callers test
// for it.
QImage PictureImage(const ui::Picture& picture, qreal ratio) {
  static PictureCache cache;
  if (!picture) return {};
  return cache.Get(picture, WholeRatio(ratio));
}

// Rounds up, so 1.25 gives 2, while the 0.01 lets a ratio a hair over a whole number stay there:
// 2.005 gives 2. Anything below 1 gives 1.
int WholeRatio(qreal ratio) {
  return std::max(1, static_cast<int>(std::ceil(ratio - 0.01)));
}

// Replays the commands in order, later ones over earlier ones, setting up pen and mode afresh for
// each. Saving and restoring the painter keeps those settings from the caller.
void PaintDrawList(QPainter& p, const ui::DrawList& list, const DrawScale& s, QColor back) {
  p.save();
  for (const ui::DrawCommand& c : list.Commands) {
    QPen pen(ToQColor(c.PenColor));
    // DrawWidth counts pixels of 15 twips: a width of 2 is 2 device pixels at a scale of 1/15 and
    // 4 at 2/15.
    pen.setWidthF(std::max(1.0, c.DrawWidth * 15.0 * s.x));
    pen.setStyle(PenStyleFor(c.DrawStyle));
    // A cosmetic pen keeps its width whatever transform the painter carries, so thin lines stay
    // thin.
    if (c.DrawWidth <= 1 && pen.style() != Qt::NoPen) pen.setCosmetic(true);
    SetDrawMode(p, c.DrawMode, pen);
    switch (c.kind) {
      case ui::DrawCommand::Kind::Line:
        p.setPen(pen);
        p.drawLine(QPointF(c.X1 * s.x, c.Y1 * s.y), QPointF(c.X2 * s.x, c.Y2 * s.y));
        break;
      case ui::DrawCommand::Kind::Box:
        p.setPen(pen);
        p.setBrush(FillBrush(c.FillStyle, c.FillColor));
        p.drawRect(
            QRectF(QPointF(c.X1 * s.x, c.Y1 * s.y), QPointF(c.X2 * s.x, c.Y2 * s.y)).normalized());
        break;
      case ui::DrawCommand::Kind::FilledBox:
        // The far corner belongs to the box, hence the extra pixel: corners (0, 0) and (9, 9) fill
        // 10 by 10 pixels. Normalizing first makes the order of the corners irrelevant.
        p.fillRect(QRectF(QPointF(c.X1 * s.x, c.Y1 * s.y), QPointF(c.X2 * s.x, c.Y2 * s.y))
                       .normalized()
                       .adjusted(0, 0, 1, 1),
                   pen.color());
        break;
      case ui::DrawCommand::Kind::Circle:
        DrawCircle(p, c, s, pen);
        break;
      case ui::DrawCommand::Kind::Point: {
        const double size = std::max(1.0, c.DrawWidth * 15.0 * s.x);
        // Centres the square on the pixel, not on its corner: at x = 10 a size of 1 covers 10 to
        // 11 and a size of 3 covers 9 to 12.
        p.fillRect(QRectF(c.X1 * s.x - size / 2 + 0.5, c.Y1 * s.y - size / 2 + 0.5, size, size),
                   pen.color());
        break;
      }
      case ui::DrawCommand::Kind::Text:
        DrawText(p, c, s, back);
        break;
      case ui::DrawCommand::Kind::Picture:
        DrawPicture(p, c, s);
        break;
    }
  }
  p.restore();
}

QPixmap ListImagePixmap(const ui::ListImage& image, int width, int height, qreal ratio) {
  width = std::max(1, width);
  height = std::max(1, height);
  const int whole = WholeRatio(ratio);
  // A built-in name takes precedence over a picture in the same entry.
  if (!image.BuiltIn.empty()) return BuiltInIcon(image.BuiltIn, width, height, whole);
  const QImage img = PictureImage(image.Picture, ratio);
  if (img.isNull()) return {};
  // Stretched to the list's size without keeping proportions. A 16 by 16 image at a ratio of 1.25
  // gets 32 by 32 pixels, and the ratio of 2 set below makes it cover 16 by 16 again.
  QImage scaled =
      img.scaled(width * whole, height * whole, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(whole);
  return QPixmap::fromImage(scaled);
}

QRegion ToQRegion(const ui::Region& r) {
  // X2 and Y2 lie just outside: from 10 to 30 is a width of 20, covering pixels 10 to 29.
  const QRect rect(r.X1(), r.Y1(), r.X2() - r.X1(), r.Y2() - r.Y1());
  switch (r.GetKind()) {
    case ui::Region::Kind::Rectangle:
      return QRegion(rect.normalized());
    case ui::Region::Kind::RoundRect: {
      QPainterPath path;
      // The region holds the full width and height of the corner ellipse, and Qt wants radii, so
      // both are halved.
      path.addRoundedRect(QRectF(rect.normalized()), r.EllipseWidth() / 2.0,
                          r.EllipseHeight() / 2.0);
      return QRegion(path.toFillPolygon().toPolygon());
    }
    case ui::Region::Kind::Ellipse:
      return QRegion(rect.normalized(), QRegion::Ellipse);
    case ui::Region::Kind::Polygon: {
      QPolygon poly;
      for (const ui::PointPx& pt : r.Points()) poly << QPoint(pt.X, pt.Y);
      return QRegion(poly,
                     r.GetFillMode() == ui::Region::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    }
    case ui::Region::Kind::Combined: {
      // Operands are converted recursively, and an absent one counts as empty: And then gives
      // nothing, while the default union gives the other operand. For Diff the order matters, as
      // the second is cut out of the first.
      const QRegion a = r.First() ? ToQRegion(*r.First()) : QRegion();
      const QRegion b = r.Second() ? ToQRegion(*r.Second()) : QRegion();
      switch (r.GetOp()) {
        case ui::Region::Op::And:
          return a & b;
        case ui::Region::Op::Xor:
          return a ^ b;
        case ui::Region::Op::Diff:
          return a - b;
        default:
          return a | b;
      }
    }
  }
  return {};
}

}  // namespace qtui::detail
