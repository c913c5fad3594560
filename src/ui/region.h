// Window regions: the outline of a shaped window (a rounded rectangle, an
// ellipse, a polygon, a rectangle, or a combination of them), in pixels of
// the window.
#pragma once

#include <memory>
#include <vector>

namespace ui {

struct PointPx {
  int X = 0;
  int Y = 0;
};

class Region {
 public:
  enum class Kind { Rectangle, RoundRect, Ellipse, Polygon, Combined };
  // How two regions combine, with the values of the system's region calls.
  enum class Op { And = 1, Or = 2, Xor = 3, Diff = 4 };
  // Polygon filling: alternate (even-odd) 1, winding 2.
  enum FillMode { kAlternate = 1, kWinding = 2 };

  // Rectangles span [x1, x2) x [y1, y2), as the system's region calls do.
  static Region Rectangle(int x1, int y1, int x2, int y2);
  // Corners rounded by ellipses `ellipseWidth` x `ellipseHeight`.
  static Region RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
  static Region Ellipse(int x1, int y1, int x2, int y2);
  static Region Polygon(std::vector<PointPx> points, int fillMode = kAlternate);
  static Region Combine(const Region& a, const Region& b, Op op);

  Kind GetKind() const { return kind_; }
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  int EllipseWidth() const { return ew_; }
  int EllipseHeight() const { return eh_; }
  const std::vector<PointPx>& Points() const { return points_; }
  int GetFillMode() const { return fillMode_; }
  // For combined regions.
  Op GetOp() const { return op_; }
  const Region* First() const { return a_.get(); }
  const Region* Second() const { return b_.get(); }

  // Whether the pixel (x, y) lies inside (tested at its centre).
  bool Contains(int x, int y) const;

 private:
  Region() = default;
  Kind kind_ = Kind::Rectangle;
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int ew_ = 0, eh_ = 0;
  std::vector<PointPx> points_;
  int fillMode_ = kAlternate;
  Op op_ = Op::Or;
  std::shared_ptr<const Region> a_, b_;
};

}  // namespace ui
