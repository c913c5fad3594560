// A small raster image for drawing the program's own pictures: filled
// shapes with anti-aliased edges, and the PNG encoding of the result.
//
// Coordinates are in pixels as floating-point numbers, (0, 0) the top left
// corner of the first pixel. Every shape is painted "over" what is there
// with its colour's alpha times the share of the pixel it covers (4 x 4
// samples); Erase takes the covered share away instead, making holes.
//
// An image of scale 2 has twice the pixels each way and takes the same
// coordinates: the same drawing, as sharp as its size allows, for a screen
// that shows two pixels for one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core::raster {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};
inline constexpr Rgba Hex(uint32_t rgb, uint8_t alpha = 255) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb), alpha};
}

struct Point {
  double x = 0, y = 0;
};

// Whether a sample point lies inside a shape.
using Inside = std::function<bool(double x, double y)>;

class Image {
 public:
  Image(int width, int height, int scale = 1, Rgba fill = {0, 0, 0, 0});
  // The size in pixels as stored: `scale` times the drawing's.
  int width() const { return width_; }
  int height() const { return height_; }
  int scale() const { return scale_; }
  Rgba At(int x, int y) const;

  // The general shape: `inside` over the bounding box (x0, y0)-(x1, y1).
  void Fill(double x0, double y0, double x1, double y1, const Inside& inside, Rgba color);
  void Erase(double x0, double y0, double x1, double y1, const Inside& inside);

  void Rect(double x0, double y0, double x1, double y1, Rgba color);
  void RoundRect(double x0, double y0, double x1, double y1, double radius, Rgba color);
  // The outline of a rounded rectangle, `width` wide, inside its edges.
  void RoundFrame(double x0, double y0, double x1, double y1, double radius, double width,
                  Rgba color);
  void Circle(double cx, double cy, double r, Rgba color);
  void Ring(double cx, double cy, double r, double width, Rgba color);
  // A ring from angle a0 to a1 (degrees, counter-clockwise from 3 o'clock).
  void Arc(double cx, double cy, double r, double width, double a0, double a1, Rgba color);
  // A pie slice from a0 to a1 (degrees, as Arc).
  void Sector(double cx, double cy, double r, double a0, double a1, Rgba color);
  // A line with round ends.
  void Line(double x0, double y0, double x1, double y1, double width, Rgba color);
  void Polyline(const std::vector<Point>& points, double width, Rgba color);
  void Polygon(const std::vector<Point>& points, Rgba color);
  void EraseCircle(double cx, double cy, double r);
  void EraseRect(double x0, double y0, double x1, double y1);
  // Top to bottom from `top` to `bottom` colour (opaque).
  void VerticalGradient(Rgba top, Rgba bottom);
  void HorizontalGradient(Rgba left, Rgba right);

  // The image as a PNG file (8-bit RGBA, deflated).
  std::string EncodePng() const;

 private:
  void Paint(double x0, double y0, double x1, double y1, const Inside& inside, Rgba color,
             bool erase);
  int width_, height_, scale_;
  std::vector<Rgba> pixels_;
};

// The zlib stream of `data`; exposed for tests.
std::string ZlibCompress(const std::string& data);

}  // namespace core::raster
