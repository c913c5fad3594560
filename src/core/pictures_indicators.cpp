// The pictures of the queue's indicators: who requested an order, its
// timespan and category marks, contracted work, the meter reading, the
// multi-item mark, the snap indicators of the grid and the sixteen images
// of the open-order hierarchy. Flat shapes in the palette of pictures.cpp.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/picture_entries.h"
#include "core/pictures.h"

namespace core {

namespace {

using raster::Hex;
using raster::Image;
using raster::Rgba;

using namespace palette;

// `size` is the side in drawing units and `k` goes to the Image alone, so a body works in
// fractions of `s` and never has to allow for the scale it is drawn at.
Image Square(int size, int k, const std::function<void(Image&, double)>& body) {
  Image im(size, size, k);
  body(im, size);
  return im;
}

// A person: head and shoulders.
void Person(Image& im, double cx, double s, Rgba color) {
  // Only `cx` moves the figure; its heights are fixed fractions of `s`. The shoulders reach 0.3 of
  // `s` to each side, so a centre between 0.3 and 0.7 of `s` keeps them inside the picture.
  im.Circle(cx, s * 0.3, s * 0.17, color);
  im.RoundRect(cx - s * 0.3, s * 0.54, cx + s * 0.3, s * 0.94, s * 0.14, color);
}

// A gear of eight teeth as one polygon of 32 points around (cx, cy), each tooth taking two points
// on the outer radius and two on the inner. The hub's hole is cut last, since the filled polygon
// would cover it.
void GearMark(Image& im, double cx, double cy, double r, Rgba color) {
  std::vector<raster::Point> pts;
  for (int i = 0; i < 32; ++i) {
    // The half step back centres the first tooth on angle 0: points 0 and 1 lie at -5.625 and
    // +5.625 degrees.
    const double a = (i - 0.5) * std::numbers::pi * 2 / 32;
    const double rr = (i % 4 < 2) ? r : r * 0.74;
    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  im.Polygon(pts, color);
  im.EraseCircle(cx, cy, r * 0.34);
}

// A label with its point to the right. The hole lies at the height of the point, 0.52 of `s`, and
// is cut after the fill.
void Tag(Image& im, double s, Rgba color) {
  im.Polygon({{s * 0.08, s * 0.2},
              {s * 0.6, s * 0.2},
              {s * 0.92, s * 0.52},
              {s * 0.6, s * 0.84},
              {s * 0.08, s * 0.84}},
             color);
  im.EraseCircle(s * 0.26, s * 0.52, s * 0.08);
}

// The face goes down first, then the rim over its edge, then the hands on top. The knob ends at
// 0.16 of `s`, just where the face begins (0.56 - 0.4), so a change to the radius or centre has to
// move the knob too.
void Stopwatch(Image& im, double s, Rgba rim) {
  im.Circle(s / 2, s * 0.56, s * 0.4, kPaper);
  im.Ring(s / 2, s * 0.56, s * 0.4, s * 0.08, rim);
  im.Rect(s * 0.43, s * 0.04, s * 0.57, s * 0.16, rim);
  im.Line(s / 2, s * 0.56, s / 2, s * 0.3, s * 0.07, kNavy);
  im.Line(s / 2, s * 0.56, s * 0.68, s * 0.62, s * 0.07, kNavy);
}

// A thermometer filled to `level` (0 to 1) in `color`: activity health.
Image Thermometer(double level, Rgba color, int k) {
  return Square(16, k, [=](Image& im, double s) {
    im.RoundRect(s * 0.36, s * 0.04, s * 0.64, s * 0.72, s * 0.14, kLight);
    im.Circle(s / 2, s * 0.76, s * 0.2, color);
    // Heights count from the top, so a fuller column has a smaller `top`: at `s` 16, level 1 gives
    // 1.6 and level 0.4 gives 7.36. The bulb begins at 0.56 of `s`, so a level of 0.2 or less
    // stays hidden within it and only the bulb shows.
    const double top = s * (0.7 - 0.6 * level);
    im.RoundRect(s * 0.42, top, s * 0.58, s * 0.74, s * 0.08, color);
  });
}

// The sixteen tree images by their use.
void TreeImage(Image& im, double s, int n) {
  switch (n) {
    case 1:  // item
      GearMark(im, s / 2, s / 2, s * 0.44, kBlue);
      break;
    case 2:  // order made by generation
      im.RoundRect(s * 0.1, s * 0.06, s * 0.82, s * 0.94, 1.5, kGrey);
      // The paper laid 0.08 of `s` inside the grey sheet leaves the grey as a border; the gear
      // comes last and overlaps the sheet's right edge.
      im.RoundRect(s * 0.18, s * 0.14, s * 0.74, s * 0.86, 1, kPaper);
      GearMark(im, s * 0.66, s * 0.7, s * 0.3, kLeaf);
      break;
    case 3:  // order requested by a user
      im.RoundRect(s * 0.1, s * 0.06, s * 0.82, s * 0.94, 1.5, kGrey);
      im.RoundRect(s * 0.18, s * 0.14, s * 0.74, s * 0.86, 1, kPaper);
      im.Circle(s * 0.66, s * 0.62, s * 0.13, kOrange);
      im.RoundRect(s * 0.46, s * 0.78, s * 0.86, s, s * 0.08, kOrange);
      break;
    case 4:  // class
      Person(im, s * 0.34, s, kSky);
      // Drawn second, so this figure stands in front of the paler one where their shoulders
      // overlap.
      Person(im, s * 0.64, s, kBlue);
      break;
    case 5:  // status
      im.Line(s * 0.2, s * 0.06, s * 0.2, s * 0.96, s * 0.1, kGrey);
      im.Polygon({{s * 0.26, s * 0.08}, {s * 0.9, s * 0.24}, {s * 0.26, s * 0.5}}, kRed);
      break;
    case 6:  // task
      im.RoundRect(s * 0.12, s * 0.06, s * 0.88, s * 0.94, 1.5, kBlue);
      im.RoundRect(s * 0.2, s * 0.14, s * 0.8, s * 0.86, 1, kPaper);
      for (int i = 0; i < 3; ++i)
        im.Line(s * 0.3, s * (0.34 + i * 0.2), s * 0.7, s * (0.34 + i * 0.2), 1.2, kSky);
      break;
    case 7:  // routine
      // The arc covers 300 of the 360 degrees; the gap leaves room for the arrowhead.
      im.Arc(s / 2, s / 2, s * 0.4, s * 0.12, 30, 330, kLeaf);
      im.Polygon({{s * 0.74, s * 0.1}, {s * 0.96, s * 0.34}, {s * 0.66, s * 0.38}}, kLeaf);
      break;
    case 8:  // priority
      im.Polygon({{s / 2, s * 0.04}, {s * 0.96, s * 0.9}, {s * 0.04, s * 0.9}}, kOrange);
      im.Line(s / 2, s * 0.36, s / 2, s * 0.62, s * 0.1, kWhite);
      im.Circle(s / 2, s * 0.76, s * 0.06, kWhite);
      break;
    case 9:  // contractor
      // The same case, with the same measures, as kPicContracted below; a change to one needs the
      // other changed to keep them alike.
      im.RoundRect(s * 0.06, s * 0.34, s * 0.94, s * 0.9, 1.5, kOrange);
      im.RoundFrame(s * 0.34, s * 0.12, s * 0.66, s * 0.4, 1, s * 0.08, kOrange);
      break;
    case 10:  // type
      Tag(im, s, kPurple);
      break;
    case 11:  // person
      Person(im, s / 2, s, kBlue);
      break;
    case 12:  // project
      im.RoundRect(s * 0.06, s * 0.22, s * 0.94, s * 0.88, 1.5, kYellow);
      im.RoundRect(s * 0.06, s * 0.12, s * 0.44, s * 0.3, 1.5, kYellow);
      break;
    case 13:  // due date
      im.RoundRect(s * 0.08, s * 0.14, s * 0.92, s * 0.92, 1.5, kGrey);
      im.RoundRect(s * 0.14, s * 0.34, s * 0.86, s * 0.86, 1, kPaper);
      // The red band goes over the sheet's top, rounded corners included, and stops at 0.32 of
      // `s`, just short of the paper at 0.34.
      im.Rect(s * 0.08, s * 0.14, s * 0.92, s * 0.32, kRed);
      break;
    case 14:  // routine category
      Tag(im, s, kLeaf);
      break;
    case 15:  // completion
      im.Circle(s / 2, s / 2, s * 0.44, kLight);
      // 270 of the 360 degrees over the light disc: three quarters done.
      im.Sector(s / 2, s / 2, s * 0.44, 90, 360, kLeaf);
      break;
    // Any number outside 1 to 15 lands here, so a new image needs its own case above.
    default:  // 16, work list
      for (int i = 0; i < 3; ++i) {
        // The rows lie at 0.22, 0.5 and 0.78 of `s`.
        const double y = s * (0.22 + i * 0.28);
        im.Circle(s * 0.16, y, s * 0.08, kBlue);
        im.Line(s * 0.34, y, s * 0.9, y, s * 0.1, kGrey);
      }
      break;
  }
}

}  // namespace

// The number is padded to two digits: 1 gives "tree_01.png" and 16 "tree_16.png", 11 characters
// and the closing null in a buffer of 16. A longer name would be cut short, not written past the
// end.
std::string TreePicture(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "tree_%02d.png", n);
  return name;
}

// Appends one entry per picture to `e`, leaving what is already there. Nothing is drawn here: each
// entry holds a function that draws its picture when called with a scale.
void AddIndicatorPictures(std::vector<PictureEntry>& e) {
  auto add = [&](std::string file, int size, std::function<void(Image&, double)> body) {
    // Size and body are captured by value because the entry outlives this call and both
    // parameters.
    e.push_back({std::move(file), [size, body](int k) { return Square(size, k, body); }});
  };
  add(kPicReqSystem, 16, [](Image& im, double s) { GearMark(im, s / 2, s / 2, s * 0.46, kGrey); });
  add(kPicReqUserWO, 16, [](Image& im, double s) { Person(im, s / 2, s, kBlue); });
  add(kPicReqUserPR, 16, [](Image& im, double s) { Person(im, s / 2, s, kOrange); });
  add(kPicTimespanOwn, 32, [](Image& im, double s) { Stopwatch(im, s, kRed); });
  add(kPicTimespanOther, 32, [](Image& im, double s) { Stopwatch(im, s, kYellow); });
  add(kPicCategories, 32, [](Image& im, double s) { Tag(im, s, kLeaf); });
  add(kPicOverride, 32, [](Image& im, double s) {
    im.Circle(s / 2, s / 2, s * 0.42, kBlue);
    im.Line(s * 0.28, s * 0.4, s * 0.72, s * 0.4, s * 0.08, kWhite);
    im.Polygon({{s * 0.64, s * 0.3}, {s * 0.78, s * 0.4}, {s * 0.64, s * 0.5}}, kWhite);
    im.Line(s * 0.28, s * 0.62, s * 0.72, s * 0.62, s * 0.08, kWhite);
    im.Polygon({{s * 0.36, s * 0.52}, {s * 0.22, s * 0.62}, {s * 0.36, s * 0.72}}, kWhite);
  });
  add(kPicCategoriesOverride, 32, [](Image& im, double s) {
    Tag(im, s, kLeaf);
    // The badge is drawn after the tag so that it covers the tag's lower right part.
    im.Circle(s * 0.76, s * 0.76, s * 0.22, kBlue);
    im.Line(s * 0.66, s * 0.76, s * 0.86, s * 0.76, s * 0.07, kWhite);
  });
  add(kPicContracted, 16, [](Image& im, double s) {
    im.RoundRect(s * 0.06, s * 0.34, s * 0.94, s * 0.9, 1.5, kOrange);
    im.RoundFrame(s * 0.34, s * 0.12, s * 0.66, s * 0.4, 1, s * 0.08, kOrange);
  });
  add(kPicMeterMark, 16, [](Image& im, double s) {
    im.Circle(s / 2, s * 0.56, s * 0.44, kPaper);
    im.Arc(s / 2, s * 0.56, s * 0.44, s * 0.12, 0, 180, kBlue);
    im.Line(s / 2, s * 0.56, s * 0.74, s * 0.28, s * 0.1, kNavy);
  });
  add(kPicMultiItem, 16, [](Image& im, double s) {
    GearMark(im, s * 0.34, s * 0.34, s * 0.3, kBlue);
    // The gears overlap: their centres are about 0.48 of `s` apart and their radii add up to 0.58.
    // The paler one, drawn later, lies on top.
    GearMark(im, s * 0.68, s * 0.68, s * 0.28, kSky);
  });
  // Thermometer makes its own 16-unit square, so these four skip `add`. The levels fall by 0.3
  // from band to band, and the last, 0.1, shows as a bare bulb.
  e.push_back({kPicHealthHot, [](int k) { return Thermometer(1.0, kRed, k); }});
  e.push_back({kPicHealthWarm, [](int k) { return Thermometer(0.7, kOrange, k); }});
  e.push_back({kPicHealthCold, [](int k) { return Thermometer(0.4, kSky, k); }});
  e.push_back({kPicHealthFrozen, [](int k) { return Thermometer(0.1, kBlue, k); }});
  add(kPicHealthNone, 16,
      [](Image& im, double s) { im.Ring(s / 2, s / 2, s * 0.36, s * 0.1, kGrey); });
  add(kPicMissingAsset, 16, [](Image& im, double s) {
    im.Ring(s / 2, s / 2, s * 0.4, s * 0.1, kGrey);
    im.Line(s * 0.24, s * 0.76, s * 0.76, s * 0.24, s * 0.1, kGrey);
  });
  add(kPicAssetNo, 16, [](Image& im, double s) {
    im.Circle(s / 2, s / 2, s * 0.44, kRed);
    im.Line(s * 0.3, s / 2, s * 0.7, s / 2, s * 0.14, kWhite);
  });
  for (int n = 1; n <= 16; ++n) {
    // `n` is captured by value so that each entry keeps its own number after the loop has moved
    // on; the name and the drawing come from the same `n`.
    add(TreePicture(n), 16, [n](Image& im, double s) { TreeImage(im, s, n); });
  }
}

}  // namespace core
