// Drawing surfaces: scales, the pen, and the display list.
#include "ui/canvas.h"

#include <algorithm>

#include "ui/driver.h"
#include "ui/errors.h"
#include "ui/utf8.h"

namespace ui {

// Turns drawing calls made in the surface's own scale into commands in twips and appends them to
// the display list. A call takes a copy of the pen settings through Base, converts its positions
// and sizes with the ToTwips functions, and goes through Add, which also reports the change. The
// conversions all rest on TwipsPerUnit, which gives the size of one unit along an axis. The pen
// position stays in scale units, so a change of scale moves the place it stands for, while
// commands already in the list keep theirs.
double DefaultTextWidth(const Font& font, std::string_view text) {
  return utf8::Length(text) * font.Size * 10.0;
}

double DefaultTextHeight(const Font& font) {
  return font.Size * 24.0;
}

// Here vbUser means the surface's present scale, whichever mode that is, so it passes on to
// scaleMode_ when that is another mode. With a real user scale the factor is the surface's size
// over its units: 4800 twips across 100 units is 48 twips each. A negative width or height gives a
// negative factor, which turns the axis round.
double Canvas::TwipsPerUnit(int mode, bool horizontal) const {
  switch (mode) {
    case vbUser: {
      if (scaleMode_ != vbUser) return TwipsPerUnit(scaleMode_, horizontal);
      Extent size = CanvasSize();
      double units = horizontal ? userWidth_ : userHeight_;
      // A surface without size leaves a user scale of 0 units when its mode is switched; 1 avoids
      // the division by zero.
      if (units == 0) return 1;
      return (horizontal ? size.Width : size.Height) / units;
    }
    case vbTwips:
      return 1;
    case vbPoints:
      return 20;
    case vbPixels: {
      const Driver* d = CanvasDriver();
      // Without a driver a pixel is 15 twips, which is 96 pixels to the inch (1440 / 96).
      if (!d) return 15;
      return horizontal ? d->TwipsPerPixelX() : d->TwipsPerPixelY();
    }
    case vbCharacters:
      return horizontal ? 120 : 240;
    case vbInches:
      return 1440;
    case vbMillimeters:
      return 1440 / 25.4;
    case vbCentimeters:
      return 1440 / 2.54;
    case vbHimetric:
      return 1440 / 2540.0;
    default:
      RaiseError(kErrInvalidPropertyValue);
  }
}

void Canvas::SetScaleMode(int mode) {
  if (mode < vbUser || mode > vbCentimeters) RaiseError(kErrInvalidPropertyValue);
  // The user scale starts out with the size of the scale it replaces, so the units keep their
  // size. The values must be read before scaleMode_ changes, since ScaleWidth() would then return
  // userWidth_ itself. A surface 4800 twips wide, in pixels of 15 twips, starts with a width of
  // 320.
  if (mode == vbUser && scaleMode_ != vbUser) {
    userLeft_ = 0;
    userTop_ = 0;
    userWidth_ = ScaleWidth();
    userHeight_ = ScaleHeight();
  }
  scaleMode_ = mode;
}

double Canvas::ScaleLeft() const {
  return scaleMode_ == vbUser ? userLeft_ : 0;
}
double Canvas::ScaleTop() const {
  return scaleMode_ == vbUser ? userTop_ : 0;
}

double Canvas::ScaleWidth() const {
  if (scaleMode_ == vbUser) return userWidth_;
  return CanvasSize().Width / TwipsPerUnit(scaleMode_, true);
}

double Canvas::ScaleHeight() const {
  if (scaleMode_ == vbUser) return userHeight_;
  return CanvasSize().Height / TwipsPerUnit(scaleMode_, false);
}

void Canvas::SetScaleLeft(double v) {
  SetScaleMode(vbUser);
  userLeft_ = v;
}

void Canvas::SetScaleTop(double v) {
  SetScaleMode(vbUser);
  userTop_ = v;
}

void Canvas::SetScaleWidth(double v) {
  // The width is a divisor in TwipsPerUnit, so 0 is refused, and before the mode changes: a failed
  // call leaves the scale as it was.
  if (v == 0) RaiseError(kErrInvalidPropertyValue);
  SetScaleMode(vbUser);
  userWidth_ = v;
}

void Canvas::SetScaleHeight(double v) {
  if (v == 0) RaiseError(kErrInvalidPropertyValue);
  SetScaleMode(vbUser);
  userHeight_ = v;
}

// The corners may run backwards. Scale(0, 100, 100, 0) gives a height of -100, so y = 100 lies at
// the top edge and y = 0 at the bottom.
void Canvas::Scale(double x1, double y1, double x2, double y2) {
  if (x2 == x1 || y2 == y1) RaiseError(kErrInvalidPropertyValue);
  scaleMode_ = vbUser;
  userLeft_ = x1;
  userTop_ = y1;
  userWidth_ = x2 - x1;
  userHeight_ = y2 - y1;
}

// Converts a length by way of twips, so the scale's origin plays no part: 2 inches are 2 * 1440 /
// 20 = 144 points.
double Canvas::ScaleX(double v, int from, int to) const {
  return v * TwipsPerUnit(from, true) / TwipsPerUnit(to, true);
}

double Canvas::ScaleY(double v, int from, int to) const {
  return v * TwipsPerUnit(from, false) / TwipsPerUnit(to, false);
}

// Positions are measured from the scale's origin; ToTwipsW and ToTwipsH take lengths and leave the
// origin out.
double Canvas::ToTwipsX(double x) const {
  return (x - ScaleLeft()) * TwipsPerUnit(vbUser, true);
}
double Canvas::ToTwipsY(double y) const {
  return (y - ScaleTop()) * TwipsPerUnit(vbUser, false);
}
double Canvas::ToTwipsW(double w) const {
  return w * TwipsPerUnit(vbUser, true);
}
double Canvas::ToTwipsH(double h) const {
  return h * TwipsPerUnit(vbUser, false);
}

void Canvas::SetDrawWidth(int v) {
  if (v < 1 || v > 32767) RaiseError(kErrInvalidPropertyValue);
  drawWidth_ = v;
}

// The settings are copied at the time of the call, and kForeColor becomes a real colour here, so
// later changes to the pen or the ForeColor don't touch what is already drawn.
DrawCommand Canvas::Base(DrawCommand::Kind kind, Color color) const {
  DrawCommand c;
  c.kind = kind;
  c.PenColor = Pen(color);
  c.DrawWidth = drawWidth_;
  c.DrawStyle = drawStyle_;
  c.DrawMode = drawMode_;
  c.FillStyle = fillStyle_;
  c.FillColor = fillColor_;
  c.FontTransparent = fontTransparent_;
  return c;
}

void Canvas::Add(DrawCommand cmd) {
  drawing_.Commands.push_back(std::move(cmd));
  CanvasChanged();
}

void Canvas::Cls() {
  drawing_.Commands.clear();
  // The pen goes to the scale's origin, which in a user scale need not be (0, 0).
  currentX_ = ScaleLeft();
  currentY_ = ScaleTop();
  CanvasChanged();
}

void Canvas::Line(double x1, double y1, double x2, double y2, Color color, LineKind kind) {
  DrawCommand::Kind k = kind == LineKind::Line  ? DrawCommand::Kind::Line
                        : kind == LineKind::Box ? DrawCommand::Kind::Box
                                                : DrawCommand::Kind::FilledBox;
  DrawCommand c = Base(k, color);
  c.X1 = ToTwipsX(x1);
  c.Y1 = ToTwipsY(y1);
  c.X2 = ToTwipsX(x2);
  c.Y2 = ToTwipsY(y2);
  currentX_ = x2;
  currentY_ = y2;
  Add(std::move(c));
}

void Canvas::LineTo(double x2, double y2, Color color, LineKind kind) {
  Line(currentX_, currentY_, x2, y2, color, kind);
}

void Canvas::Circle(double x, double y, double radius, Color color, double start, double end,
                    double aspect) {
  DrawCommand c = Base(DrawCommand::Kind::Circle, color);
  c.X1 = ToTwipsX(x);
  c.Y1 = ToTwipsY(y);
  // The radius is a length in the horizontal scale, also where the vertical units have another
  // size.
  c.Radius = ToTwipsW(radius);
  c.StartAngle = start;
  c.EndAngle = end;
  c.Aspect = aspect;
  currentX_ = x;
  currentY_ = y;
  Add(std::move(c));
}

void Canvas::PSet(double x, double y, Color color) {
  DrawCommand c = Base(DrawCommand::Kind::Point, color);
  c.X1 = ToTwipsX(x);
  c.Y1 = ToTwipsY(y);
  currentX_ = x;
  currentY_ = y;
  Add(std::move(c));
}

// Each line but the last sends the pen to the left edge of the scale, not to the column where the
// text began. An empty line adds no command but still moves the pen, so Print without text is a
// line feed.
void Canvas::Print(std::string_view text, bool newLine) {
  const std::vector<std::string_view> lines = utf8::SplitLines(text);
  const double lineHeight = TextHeight();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty()) {
      DrawCommand c = Base(DrawCommand::Kind::Text, kForeColor);
      c.X1 = ToTwipsX(currentX_);
      c.Y1 = ToTwipsY(currentY_);
      c.Text = std::string(lines[i]);
      c.TextFont = CanvasFont();
      Add(std::move(c));
    }
    const bool last = i + 1 == lines.size();
    if (!last || newLine) {
      currentX_ = ScaleLeft();
      currentY_ += lineHeight;
    } else {
      currentX_ += TextWidth(lines[i]);
    }
  }
}

void Canvas::TextOut(double x, double y, std::string_view text, const Font& font, int escapement,
                     Color color) {
  DrawCommand c = Base(DrawCommand::Kind::Text, color);
  c.X1 = ToTwipsX(x);
  c.Y1 = ToTwipsY(y);
  c.Text = std::string(text);
  c.TextFont = font;
  c.Escapement = escapement;
  Add(std::move(c));
}

double Canvas::TextWidth(std::string_view text) const {
  const Driver* d = CanvasDriver();
  double widest = 0;
  for (std::string_view line : utf8::SplitLines(text)) {
    // Both sources measure in twips; the widest line counts, and the sum is turned into scale
    // units only at the end.
    double w = d ? d->TextWidth(CanvasFont(), line) : DefaultTextWidth(CanvasFont(), line);
    widest = std::max(widest, w);
  }
  return widest / TwipsPerUnit(vbUser, true);
}

double Canvas::TextHeight(std::string_view text) const {
  const Driver* d = CanvasDriver();
  const double line = d ? d->TextHeight(CanvasFont()) : DefaultTextHeight(CanvasFont());
  // Two lines of the default 8.25-point font without a driver are 2 * 198 = 396 twips high, or
  // 26.4 in a scale of 15-twip pixels.
  return line * static_cast<double>(utf8::SplitLines(text).size()) / TwipsPerUnit(vbUser, false);
}

void Canvas::PaintPicture(const Picture& picture, double x, double y, double width, double height,
                          double srcX, double srcY, double srcWidth, double srcHeight) {
  if (!picture) RaiseError(kErrInvalidPicture);
  DrawCommand c = Base(DrawCommand::Kind::Picture, kForeColor);
  c.Image = picture;
  c.X1 = ToTwipsX(x);
  c.Y1 = ToTwipsY(y);
  // The picture's own size is in twips already, so only a size given by the caller is converted.
  c.Width = width < 0 ? picture.WidthTwips() : ToTwipsW(width);
  c.Height = height < 0 ? picture.HeightTwips() : ToTwipsH(height);
  c.SrcX = ToTwipsW(srcX);
  c.SrcY = ToTwipsH(srcY);
  // The -1 that stands for the whole picture must pass unconverted: in pixels of 15 twips it would
  // turn into -15.
  c.SrcWidth = srcWidth < 0 ? -1 : ToTwipsW(srcWidth);
  c.SrcHeight = srcHeight < 0 ? -1 : ToTwipsH(srcHeight);
  Add(std::move(c));
}

}  // namespace ui
