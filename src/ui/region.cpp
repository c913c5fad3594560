// Window regions and their point test.
#include "ui/region.h"

#include <cmath>

namespace ui {

// Describes a window's outline as one of five kinds and decides whether a pixel belongs to it. The
// factories set only the fields their kind uses, and Contains chooses its test by that kind. A
// combined region holds two others, so Contains calls itself down the tree until it meets simple
// shapes.
Region Region::Rectangle(int x1, int y1, int x2, int y2) {
  Region r;
  r.kind_ = Kind::Rectangle;
  r.x1_ = x1;
  r.y1_ = y1;
  r.x2_ = x2;
  r.y2_ = y2;
  return r;
}

Region Region::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) {
  Region r = Rectangle(x1, y1, x2, y2);
  r.kind_ = Kind::RoundRect;
  r.ew_ = ellipseWidth;
  r.eh_ = ellipseHeight;
  return r;
}

Region Region::Ellipse(int x1, int y1, int x2, int y2) {
  Region r = Rectangle(x1, y1, x2, y2);
  r.kind_ = Kind::Ellipse;
  return r;
}

Region Region::Polygon(std::vector<PointPx> points, int fillMode) {
  Region r;
  r.kind_ = Kind::Polygon;
  r.points_ = std::move(points);
  r.fillMode_ = fillMode;
  return r;
}

Region Region::Combine(const Region& a, const Region& b, Op op) {
  Region r;
  r.kind_ = Kind::Combined;
  r.op_ = op;
  // The operands are copied, so the result does not depend on how long `a` and `b` live.
  r.a_ = std::make_shared<const Region>(a);
  r.b_ = std::make_shared<const Region>(b);
  return r;
}

namespace {

// Inside the ellipse centred at (cx, cy) with half axes rx, ry.
bool InEllipse(double px, double py, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return false;
  double dx = (px - cx) / rx, dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace

bool Region::Contains(int x, int y) const {
  // The curved and polygon tests use the pixel's centre. In an ellipse from 0 to 10 both ways,
  // pixel (0, 0) gives 0.81 + 0.81 and is outside, while (0, 5) gives 0.81 + 0.01 and is inside.
  const double px = x + 0.5, py = y + 0.5;
  switch (kind_) {
    case Kind::Rectangle:
      return x >= x1_ && x < x2_ && y >= y1_ && y < y2_;
    case Kind::Ellipse:
      return InEllipse(px, py, (x1_ + x2_) / 2.0, (y1_ + y2_) / 2.0, (x2_ - x1_) / 2.0,
                       (y2_ - y1_) / 2.0);
    case Kind::RoundRect: {
      if (!(x >= x1_ && x < x2_ && y >= y1_ && y < y2_)) return false;
      const double rx = ew_ / 2.0, ry = eh_ / 2.0;
      // Only the corner squares can fall outside: test them against their
      // corner's ellipse.
      double cx = px < x1_ + rx ? x1_ + rx : (px > x2_ - rx ? x2_ - rx : px);
      double cy = py < y1_ + ry ? y1_ + ry : (py > y2_ - ry ? y2_ - ry : py);
      // Clamping left this coordinate alone, so the point lies between the corners. With x from 0
      // to 100 and rx = 10, 50.5 stays as it is but 0.5 becomes 10.
      if (cx == px || cy == py) return true;
      return InEllipse(px, py, cx, cy, rx, ry);
    }
    case Kind::Polygon: {
      // Crossing number (alternate) or winding number.
      int winding = 0, crossings = 0;
      const size_t n = points_.size();
      for (size_t i = 0; i < n; ++i) {
        const PointPx& a = points_[i];
        // The modulo joins the last point to the first; without points the loop does not run and
        // nothing is inside.
        const PointPx& b = points_[(i + 1) % n];
        // The edge must pass from one side of py to the other, so a level edge is skipped and the
        // division below never meets zero.
        if ((a.Y <= py) != (b.Y <= py)) {
          double t = (py - a.Y) / static_cast<double>(b.Y - a.Y);
          double xc = a.X + t * (b.X - a.X);
          if (px < xc) {
            ++crossings;
            winding += b.Y > a.Y ? 1 : -1;
          }
        }
      }
      // Inside a square traced twice in the same direction there are 2 crossings and a winding of
      // 2 or -2: outside by alternate, inside by winding.
      return fillMode_ == kWinding ? winding != 0 : (crossings % 2) == 1;
    }
    case Kind::Combined: {
      bool inA = a_->Contains(x, y), inB = b_->Contains(x, y);
      switch (op_) {
        case Op::And:
          return inA && inB;
        case Op::Or:
          return inA || inB;
        case Op::Xor:
          return inA != inB;
        case Op::Diff:
          return inA && !inB;
      }
      return false;
    }
  }
  return false;
}

}  // namespace ui
