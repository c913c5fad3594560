// Anti-aliased shapes on an RGBA buffer, and a PNG writer (zlib does the
// compression), enough for flat pictures.
#include "core/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <zlib.h>

namespace core::raster {

namespace {

constexpr int kSamples = 4;

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

// Projects the point onto the segment and clamps the position t to its ends, so past an end the
// distance is to the end point; that is what rounds the ends of lines. A segment of no length
// takes t = 0, which avoids a division by zero.
double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
  t = Clamp01(t);
  const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

// Pulls the point to the nearest spot of the rectangle shrunk by r and asks whether it lies within
// r of it. For 0 to 10 with r = 3, (1, 1) is pulled to (3, 3): 4 + 4 = 8 is within 9, while (0, 0)
// gives 18 and is out. std::clamp needs r to be at most half the shorter side.
bool InRoundRect(double x, double y, double x0, double y0, double x1, double y1, double r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const double cx = std::clamp(x, x0 + r, x1 - r);
  const double cy = std::clamp(y, y0 + r, y1 - r);
  const double dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= r * r;
}

// Angle of (x, y) around the centre, 0 to 360, counter-clockwise from 3
// o'clock with y growing downwards.
double AngleOf(double x, double y, double cx, double cy) {
  // cy - y turns the downward y axis up; atan2 answers -180 to 180, so straight down comes as -90
  // and leaves as 270.
  double a = std::atan2(cy - y, x - cx) * 180 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}

// Folds both limits into one turn; adding 720 keeps fmod from answering a negative for limits down
// to -720. When the start then exceeds the end, the span crosses 3 o'clock: -30 to 30 becomes 330
// to 30 and holds both 350 and 10.
bool InAngle(double a, double a0, double a1) {
  a0 = std::fmod(a0 + 720, 360);
  a1 = std::fmod(a1 + 720, 360);
  return a0 <= a1 ? a >= a0 && a <= a1 : a >= a0 || a <= a1;
}

// Flips at each edge that a ray to the right crosses, so a region the outline winds round twice is
// a hole. Testing both ends with the same strict > counts a shared corner once and skips level
// edges, whose b.y - a.y would divide by zero.
bool InPolygon(const std::vector<Point>& pts, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Point& a = pts[i];
    const Point& b = pts[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// --- PNG ---

// The smallest box that holds the points: its top left and bottom right.
struct Bounds {
  double x0, y0, x1, y1;
};

// Starts from pts[0], so the list must not be empty; the callers check the count first.
Bounds BoundsOf(const std::vector<Point>& pts) {
  Bounds b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Point& p : pts) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// The CRC-32 that PNG chunks carry, through a table built on the first call. The value is inverted
// on entry and exit, so an earlier result passed as `crc` continues that sum.
uint32_t Crc32(const std::string& data, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (unsigned char ch : data) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Put32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

// The length counts the data alone, while the checksum covers type and data. `type` must have four
// characters, as that many are read.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, Crc32(body));
}

}  // namespace

// compressBound gives room for the worst case; compress2 then sets `size` to the length really
// used and the string is cut to it. A failure answers an empty string.
std::string ZlibCompress(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_SPEED) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

// pixels_ is sized from width_ and height_, so it must stay declared after them.
Image::Image(int width, int height, int scale, Rgba fill)
    : width_(width * scale),
      height_(height * scale),
      scale_(scale),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Rgba Image::At(int x, int y) const {
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::Paint(double x0, double y0, double x1, double y1, const Inside& inside, Rgba color,
                  bool erase) {
  // The pixels of the drawing the box touches, as stored: a shape whose
  // `inside` reaches past its box covers the same ground at every scale.
  // The samples are taken in the drawing's coordinates.
  const int k = scale_;
  const double kk = k;
  // The box is widened to whole drawing pixels before scaling, then cut to the image. With k = 2,
  // x from 1.5 to 3.2 gives stored columns 2 to 9.
  const int px0 = std::max(0, static_cast<int>(std::floor(x0)) * k);
  const int py0 = std::max(0, static_cast<int>(std::floor(y0)) * k);
  const int px1 = std::min(width_ - 1, (static_cast<int>(std::ceil(x1)) + 1) * k - 1);
  const int py1 = std::min(height_ - 1, (static_cast<int>(std::ceil(y1)) + 1) * k - 1);
  for (int y = py0; y <= py1; ++y) {
    for (int x = px0; x <= px1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          if (inside((x + (sx + 0.5) / kSamples) / kk, (y + (sy + 0.5) / kSamples) / kk)) ++hits;
        }
      }
      if (!hits) continue;
      const double cover = static_cast<double>(hits) / (kSamples * kSamples);
      Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
      // Erasing lowers alpha only and leaves the colour: 8 hits of 16 take an alpha of 200 to 100.
      if (erase) {
        d.a = static_cast<uint8_t>(std::lround(d.a * (1 - cover)));
        continue;
      }
      // Stored colours are not multiplied by alpha, so each is weighted by its share and divided
      // by the resulting alpha. Opaque white covering half a pixel of opaque black gives 128; on a
      // clear pixel it stays white with alpha 128.
      const double sa = color.a / 255.0 * cover;
      const double da = d.a / 255.0;
      const double oa = sa + da * (1 - sa);
      // A clear colour on a clear pixel would divide by zero in `mix`.
      if (oa <= 0) continue;
      auto mix = [&](uint8_t s, uint8_t dst) {
        return static_cast<uint8_t>(std::lround((s * sa + dst * da * (1 - sa)) / oa));
      };
      d = {mix(color.r, d.r), mix(color.g, d.g), mix(color.b, d.b),
           static_cast<uint8_t>(std::lround(oa * 255))};
    }
  }
}

void Image::Fill(double x0, double y0, double x1, double y1, const Inside& inside, Rgba color) {
  Paint(x0, y0, x1, y1, inside, color, false);
}

void Image::Erase(double x0, double y0, double x1, double y1, const Inside& inside) {
  Paint(x0, y0, x1, y1, inside, {}, true);
}

void Image::Rect(double x0, double y0, double x1, double y1, Rgba color) {
  Fill(
      x0, y0, x1, y1, [=](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; },
      color);
}

void Image::RoundRect(double x0, double y0, double x1, double y1, double r, Rgba color) {
  Fill(
      x0, y0, x1, y1, [=](double x, double y) { return InRoundRect(x, y, x0, y0, x1, y1, r); },
      color);
}

void Image::RoundFrame(double x0, double y0, double x1, double y1, double r, double width,
                       Rgba color) {
  // The inner radius shrinks by the width so that the band stays even round the corners: r 8 and
  // width 2 leave 6. From a width of r on, the inner corners are square.
  const double ir = std::max(0.0, r - width);
  Fill(
      x0, y0, x1, y1,
      [=](double x, double y) {
        return InRoundRect(x, y, x0, y0, x1, y1, r) &&
               !InRoundRect(x, y, x0 + width, y0 + width, x1 - width, y1 - width, ir);
      },
      color);
}

void Image::Circle(double cx, double cy, double r, Rgba color) {
  Fill(
      cx - r, cy - r, cx + r, cy + r,
      [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
      color);
}

void Image::Ring(double cx, double cy, double r, double width, Rgba color) {
  Arc(cx, cy, r, width, 0, 360, color);
}

void Image::Arc(double cx, double cy, double r, double width, double a0, double a1, Rgba color) {
  // InAngle folds 0 and 360 to the same angle, so a full turn has to skip it.
  const bool full = a1 - a0 >= 360;
  Fill(
      cx - r, cy - r, cx + r, cy + r,
      [=](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > r || d < r - width) return false;
        return full || InAngle(AngleOf(x, y, cx, cy), a0, a1);
      },
      color);
}

void Image::Sector(double cx, double cy, double r, double a0, double a1, Rgba color) {
  Fill(
      cx - r, cy - r, cx + r, cy + r,
      [=](double x, double y) {
        return std::hypot(x - cx, y - cy) <= r && InAngle(AngleOf(x, y, cx, cy), a0, a1);
      },
      color);
}

void Image::Line(double x0, double y0, double x1, double y1, double width, Rgba color) {
  const double h = width / 2;
  Fill(
      std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
      [=](double x, double y) { return SegmentDistance(x, y, x0, y0, x1, y1) <= h; }, color);
}

// All segments form one shape, so a half-transparent colour is not laid twice where they meet.
// Fewer than two points draw nothing.
void Image::Polyline(const std::vector<Point>& points, double width, Rgba color) {
  if (points.size() < 2) return;
  const Bounds b = BoundsOf(points);
  const double h = width / 2;
  Fill(
      b.x0 - h, b.y0 - h, b.x1 + h, b.y1 + h,
      [=](double x, double y) {
        for (size_t i = 1; i < points.size(); ++i) {
          if (SegmentDistance(x, y, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y) <=
              h)
            return true;
        }
        return false;
      },
      color);
}

void Image::Polygon(const std::vector<Point>& points, Rgba color) {
  if (points.size() < 3) return;
  const Bounds b = BoundsOf(points);
  Fill(
      b.x0, b.y0, b.x1, b.y1, [=](double x, double y) { return InPolygon(points, x, y); }, color);
}

void Image::EraseCircle(double cx, double cy, double r) {
  Erase(cx - r, cy - r, cx + r, cy + r,
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
}

void Image::EraseRect(double x0, double y0, double x1, double y1) {
  Erase(x0, y0, x1, y1,
        [=](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}

// Replaces every pixel, alpha included, so it belongs before the shapes.
void Image::VerticalGradient(Rgba top, Rgba bottom) {
  for (int y = 0; y < height_; ++y) {
    // The last row gets `bottom` exactly; an image one row high would divide by zero and takes
    // `top`. From 0 to 100 over five rows, row 1 has t = 0.25 and gets 25.
    const double t = height_ > 1 ? static_cast<double>(y) / (height_ - 1) : 0;
    auto lerp = [&](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(std::lround(a + (b - a) * t));
    };
    const Rgba c{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b), 255};
    std::fill_n(pixels_.begin() + static_cast<size_t>(y) * width_, width_, c);
  }
}

void Image::HorizontalGradient(Rgba left, Rgba right) {
  for (int x = 0; x < width_; ++x) {
    const double t = width_ > 1 ? static_cast<double>(x) / (width_ - 1) : 0;
    auto lerp = [&](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(std::lround(a + (b - a) * t));
    };
    const Rgba c{lerp(left.r, right.r), lerp(left.g, right.g), lerp(left.b, right.b), 255};
    for (int y = 0; y < height_; ++y) pixels_[static_cast<size_t>(y) * width_ + x] = c;
  }
}

std::string Image::EncodePng() const {
  // Each row after the first is filtered "Up" (the difference to the row
  // above), which turns flat areas and gradients into long runs.
  std::string raw;
  const size_t stride = static_cast<size_t>(width_) * 4;
  raw.reserve((stride + 1) * height_);
  std::string above(stride, '\0');
  for (int y = 0; y < height_; ++y) {
    std::string row(stride, '\0');
    for (int x = 0; x < width_; ++x) {
      const Rgba& c = pixels_[static_cast<size_t>(y) * width_ + x];
      row[x * 4] = static_cast<char>(c.r);
      row[x * 4 + 1] = static_cast<char>(c.g);
      row[x * 4 + 2] = static_cast<char>(c.b);
      row[x * 4 + 3] = static_cast<char>(c.a);
    }
    // Each row starts with its filter type, which a decoder needs to undo it: 0 for none, 2 for
    // Up.
    raw += static_cast<char>(y == 0 ? 0 : 2);
    for (size_t i = 0; i < stride; ++i) {
      // The difference wraps modulo 256: 10 below 250 is stored as 16, and 250 + 16 wraps back to
      // 10.
      raw += y == 0 ? row[i]
                    : static_cast<char>(static_cast<unsigned char>(row[i]) -
                                        static_cast<unsigned char>(above[i]));
    }
    above = std::move(row);
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<uint32_t>(width_));
  Put32(header, static_cast<uint32_t>(height_));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", ZlibCompress(raw));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace core::raster
