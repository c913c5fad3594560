// The program's pictures, drawn with flat shapes: a consistent palette of
// blues with a few accent colours, icons on transparent ground so that
// they sit on any button face.
#include "core/pictures.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "core/picture_entries.h"
#include "core/program.h"
#include "core/program_files.h"
#include "core/raster.h"
#include "core/shared.h"
#include "ui/controls.h"
#include "vb/strings.h"

namespace core {

namespace {

using raster::Hex;
using raster::Image;
using raster::Point;
using raster::Rgba;

using namespace palette;

// --- Building blocks ---

// A sheet of paper with a folded corner and `lines` text lines.
void Sheet(Image& im, double x0, double y0, double x1, double y1, int lines) {
  // The dog-ear takes 0.3 of the width on both axes, so the cut runs at 45 degrees whatever the
  // sheet's proportions. The grey outline goes down first, the paper is laid over it, and the
  // light flap covers the cut corner last.
  const double fold = (x1 - x0) * 0.3;
  im.Polygon({{x0, y0}, {x1 - fold, y0}, {x1, y0 + fold}, {x1, y1}, {x0, y1}}, kGrey);
  // The paper is inset by 1.5 units. The extra 0.6 at the two ends of the slanted edge moves that
  // edge by 1.5 + 0.6 = 2.1 along an axis, which is 2.1 / 1.414, or about 1.5, measured across it,
  // so the border looks equally wide there.
  im.Polygon({{x0 + 1.5, y0 + 1.5},
              {x1 - fold - 0.6, y0 + 1.5},
              {x1 - 1.5, y0 + fold + 0.6},
              {x1 - 1.5, y1 - 1.5},
              {x0 + 1.5, y1 - 1.5}},
             kPaper);
  im.Polygon({{x1 - fold, y0}, {x1 - fold, y0 + fold}, {x1, y0 + fold}}, kLight);
  // Dividing by lines + 1 leaves space after the last line. For the "new" button (26 units, 4
  // lines) the fold is about 4.5 and the gap about 3.3, so the lines fall at roughly 7.5, 10.8,
  // 14.0 and 17.3 on a sheet that ends at 22.4. With no lines the loop does not run.
  const double gap = (y1 - y0 - fold) / (lines + 1);
  for (int i = 1; i <= lines; ++i) {
    const double y = y0 + fold * 0.6 + gap * i;
    // Odd lines stop 3 units short, which gives the text a ragged right edge. The margins of 4 are
    // fixed units, so a narrow sheet leaves little room for the lines.
    im.Line(x0 + 4, y, x1 - 4 - (i % 2) * 3, y, 1.6, kSky);
  }
}

// The handle starts 0.7 r along both axes, about 0.99 r from the centre, so the rim drawn last
// hides the joint. It runs on to 1.8 r to the right and below, which the caller has to leave room
// for: with the centre at 0.4 s and r = 0.28 s it ends at 0.904 s.
void Magnifier(Image& im, double cx, double cy, double r, Rgba rim) {
  im.Line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.8, cy + r * 1.8, r * 0.55, kNavy);
  // The glass is partly transparent, so what was drawn before the call shows through it; the
  // "analyzer" picture relies on this for its bars.
  im.Circle(cx, cy, r, Hex(0xFFFFFF, 200));
  im.Ring(cx, cy, r, r * 0.32, rim);
}

// The point (x, y) is the top left of the mark, which is s wide and 0.88 s high, measured along
// the middle of the stroke. In the check box, 3.4, 4.2 and 8.2 give the corners (3.4, 8.3), (6.5,
// 11.4) and (11.6, 4.2); half the stroke width lies outside these.
void CheckMark(Image& im, double x, double y, double s, double width, Rgba color) {
  im.Polyline({{x, y + s * 0.5}, {x + s * 0.38, y + s * 0.88}, {x + s, y}}, width, color);
}

// Paint order makes the depth: the body covers the foot of the upper sheet, which reaches 0.42 s
// while the body begins at 0.36 s, and the printed sheet then lies over the body's lower part. The
// outlines and text lines keep a fixed width of 1.2 units whatever s is.
void Printer(Image& im, double s) {
  im.Rect(s * 0.28, s * 0.12, s * 0.72, s * 0.42, kPaper);
  im.RoundFrame(s * 0.28, s * 0.12, s * 0.72, s * 0.42, 0.5, 1.2, kGrey);
  im.RoundRect(s * 0.1, s * 0.36, s * 0.9, s * 0.72, s * 0.08, kBlue);
  im.Circle(s * 0.78, s * 0.46, s * 0.035, kYellow);
  im.Rect(s * 0.28, s * 0.6, s * 0.72, s * 0.9, kPaper);
  im.RoundFrame(s * 0.28, s * 0.6, s * 0.72, s * 0.9, 0.5, 1.2, kGrey);
  im.Line(s * 0.36, s * 0.72, s * 0.64, s * 0.72, 1.2, kSky);
  im.Line(s * 0.36, s * 0.8, s * 0.58, s * 0.8, 1.2, kSky);
}

void Calendar(Image& im, double s, Rgba band) {
  im.RoundRect(s * 0.1, s * 0.16, s * 0.9, s * 0.9, s * 0.08, kGrey);
  im.RoundRect(s * 0.14, s * 0.2, s * 0.86, s * 0.86, s * 0.05, kPaper);
  im.RoundRect(s * 0.1, s * 0.16, s * 0.9, s * 0.36, s * 0.08, band);
  // This squares off the lower corners of the rounded band above, whose radius of 0.08 s is
  // exactly this strip's height, from 0.28 s to 0.36 s. The upper corners stay round to follow the
  // frame.
  im.Rect(s * 0.1, s * 0.28, s * 0.9, s * 0.36, band);
  im.Line(s * 0.3, s * 0.08, s * 0.3, s * 0.24, s * 0.07, kNavy);
  im.Line(s * 0.7, s * 0.08, s * 0.7, s * 0.24, s * 0.07, kNavy);
}

void Gear(Image& im, double cx, double cy, double r, Rgba color) {
  std::vector<Point> pts;
  const int teeth = 8;
  // Four points make one tooth, two on the outer radius and two at 0.76 of it, 32 in all and 11.25
  // degrees apart. The half step in the angle puts points 0 and 1 at -5.6 and +5.6 degrees, so
  // that the first tooth is centred on the horizontal axis.
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = (i - 0.5) * std::numbers::pi * 2 / (teeth * 4);
    const double rr = (i % 4 == 0 || i % 4 == 1) ? r : r * 0.76;
    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  im.Polygon(pts, color);
  // Erasing cuts through to the transparent ground, so it would also remove whatever was drawn
  // under the gear before the call.
  im.EraseCircle(cx, cy, r * 0.32);
}

// The rim is 0.18 r wide and lies inside r, and the hands reach at most 0.55 r, so they stay clear
// of it. Everything scales with r, which lets the same face serve both as a whole icon and as a
// small part of one.
void ClockFace(Image& im, double cx, double cy, double r, Rgba rim) {
  im.Circle(cx, cy, r, kPaper);
  im.Ring(cx, cy, r, r * 0.18, rim);
  im.Line(cx, cy, cx, cy - r * 0.55, r * 0.14, kNavy);
  im.Line(cx, cy, cx + r * 0.42, cy + r * 0.1, r * 0.14, kNavy);
}

void Paperclip(Image& im, double s, Rgba color) {
  // Three nested rounded loops of one wire.
  im.RoundFrame(s * 0.3, s * 0.08, s * 0.72, s * 0.92, s * 0.21, s * 0.08, color);
  // This opens the lower left side of the outer loop, so that it reads as bent wire and not as a
  // closed frame. The cut comes before the inner loop is drawn, as its strip ends at 0.4 s, just
  // where that loop's left side begins.
  im.EraseRect(s * 0.3, s * 0.5, s * 0.4, s * 0.92);
  im.RoundFrame(s * 0.4, s * 0.22, s * 0.62, s * 0.78, s * 0.11, s * 0.08, color);
  // The same cut in the upper right side of the inner loop. Both cuts erase everything in their
  // rectangles, so the clip has to be drawn before other shapes that overlap them.
  im.EraseRect(s * 0.53, s * 0.22, s * 0.62, s * 0.5);
}

// --- The pictures ---

using Entry = PictureEntry;

// The body is given the size in design units, not in pixels; the scale k goes to the image alone.
// One body therefore draws both the 22-pixel picture at k = 1 and its 44-pixel copy at k = 2. It
// runs before Icon returns, so a lambda written in the call may capture locals by reference.
Image Icon(int size, int k, const std::function<void(Image&, double)>& body) {
  Image im(size, size, k);
  body(im, size);
  return im;
}

Image Logo(int k) {
  Image im(48, 48, k);
  im.RoundRect(1, 1, 47, 47, 10, kNavy);
  im.RoundRect(3, 3, 45, 45, 8, kBlue);
  // A faint white sheen over the upper part, bounded below by a slanting line: it reaches down to
  // y = 23.55 at the left edge (x = 3) and to 17.25 at the right (x = 45). The test works in
  // design units, so the slope is the same at every scale.
  im.Fill(
      3, 3, 45, 24, [](double x, double y) { return y < 24 - x * 0.15; }, Hex(0xFFFFFF, 28));
  // A "P" of a stem and a bowl, with a small gear-like dot for maintenance.
  // The bowl's two bars run level with the ends of its arc, so that no step
  // shows where they meet, however large the logo is drawn.
  im.Line(17, 12, 17, 37, 6, kWhite);
  // The radius is the outer one and the width is taken inwards, so the middle of the stroke lies
  // at 10.25 - 2.75 = 7.5 from the centre. The two bars must therefore stand at 18.25 - 7.5 =
  // 10.75 and 18.25 + 7.5 = 25.75; a change to the radius, the width or the centre has to move
  // them too.
  im.Arc(22, 18.25, 10.25, 5.5, -90, 90, kWhite);
  im.Line(17, 10.75, 22, 10.75, 5.5, kWhite);
  im.Line(17, 25.75, 22, 25.75, 5.5, kWhite);
  im.Circle(34, 35, 4.5, kYellow);
  return im;
}

// The windows' fading background, large enough for every window at its
// design size on a screen of 144 dpi, where a twip is a tenth of a pixel.
Image Fade(int k) {
  // At a tenth of a pixel to a twip this covers a window of 15360 by 11520 twips.
  Image im(1536, 1152, k);
  im.VerticalGradient(Hex(0xFFFFFF), Hex(0xE3EAF1));
  return im;
}

// The colours are plain 0xRRGGBB numbers, converted here, so the entries below can give a gradient
// by its two ends.
Image Band(uint32_t top, uint32_t bottom, int k) {
  Image im(1600, 120, k);
  im.VerticalGradient(Hex(top), Hex(bottom));
  return im;
}

Image ItemPicture(bool broken, int k) {
  Image im(96, 72, k);
  im.RoundRect(0, 0, 96, 72, 6, kLight);
  im.RoundRect(2, 2, 94, 70, 5, kPaper);
  im.Circle(68, 22, 8, kYellow);
  im.Polygon({{8, 62}, {34, 30}, {52, 50}, {62, 40}, {88, 62}}, kSky);
  // The cross goes over the same landscape as the intact picture, centred on (48, 36), the middle
  // of the 96 by 72 area.
  if (broken) {
    im.Line(30, 18, 66, 54, 6, kRed);
    im.Line(66, 18, 30, 54, 6, kRed);
  }
  return im;
}

Image CheckBoxPicture(bool on, int k) {
  Image im(15, 15, k);
  // The border is what the white square leaves showing of this grey one: 1 unit on each side.
  im.RoundRect(0.5, 0.5, 14.5, 14.5, 2.5, kGrey);
  im.RoundRect(1.5, 1.5, 13.5, 13.5, 1.8, kWhite);
  if (on) CheckMark(im, 3.4, 4.2, 8.2, 2.2, kLeaf);
  return im;
}

Image LockPicture(bool closed, int k) {
  Image im(16, 16, k);
  if (closed) {
    // Angles count in degrees from the right and anticlockwise, so 0 to 180 is the upper half. The
    // outer radius 4.6 and width 1.9 put the arc's ends at x = 3.4 to 5.3 and 10.7 to 12.6, the
    // very edges of the two legs below.
    im.Arc(8, 7, 4.6, 1.9, 0, 180, kGrey);
    im.Rect(3.4, 6.8, 5.3, 8, kGrey);
    im.Rect(10.7, 6.8, 12.6, 8, kGrey);
  } else {
    // The open shackle is moved 3 units to the right and 2 up and gets a leg on its right side
    // only, at 13.3 to 15.2, so its left end hangs free above the body.
    im.Arc(11, 5, 4.2, 1.9, 0, 180, kGrey);
    im.Rect(13.3, 4.8, 15.2, 8, kGrey);
  }
  // The body comes after the shackle, since the legs run on to y = 8 and the body begins at 7.5:
  // the overlap hides the joint.
  im.RoundRect(2, 7.5, 14, 15, 1.6, closed ? kOrange : kGreen);
  im.Line(8, 10, 8, 12.5, 1.6, kWhite);
  return im;
}

Image Arrow(bool up, int k) {
  Image im(12, 12, k);
  // y grows downwards, so the tip at y = 3 points up. The two triangles mirror each other about y
  // = 6, the middle of the picture, and so do not seem to jump when one replaces the other.
  if (up) {
    im.Polygon({{1.5, 8.5}, {6, 3}, {10.5, 8.5}}, kNavy);
  } else {
    im.Polygon({{1.5, 3.5}, {6, 9}, {10.5, 3.5}}, kNavy);
  }
  return im;
}

Image QueueSwitch(bool workOrders, int k) {
  return Icon(22, k, [&](Image& im, double s) {
    im.RoundRect(1, 1, s - 1, s - 1, 4, workOrders ? kBlue : kOrange);
    for (int i = 0; i < 3; ++i) {
      // The rows fall at y = 6, 11 and 16, centred in the 22 units. These distances are fixed, so
      // a change of the icon's size needs new ones.
      const double y = 6 + i * 5;
      im.Circle(6, y, 1.3, kWhite);
      im.Line(9, y, s - 5, y, 1.8, kWhite);
    }
  });
}

// A person with a pair of exchange arrows: another user's or class's view.
Image OverridePicture(bool on, int k) {
  return Icon(24, k, [on](Image& im, double s) {
    const Rgba body = on ? kBlue : kGrey;
    im.Circle(s * 0.34, s * 0.3, s * 0.14, body);
    im.RoundRect(s * 0.12, s * 0.5, s * 0.56, s * 0.9, s * 0.12, body);
    // In the off state the figure turns grey and the arrows pale, while the shapes stay in place.
    const Rgba arrows = on ? kOrange : kLight;
    im.Line(s * 0.64, s * 0.3, s * 0.92, s * 0.3, 2, arrows);
    im.Polygon({{s * 0.92, s * 0.18}, {s, s * 0.3}, {s * 0.92, s * 0.42}}, arrows);
    im.Line(s * 0.64, s * 0.62, s * 0.92, s * 0.62, 2, arrows);
    im.Polygon({{s * 0.64, s * 0.5}, {s * 0.56, s * 0.62}, {s * 0.64, s * 0.74}}, arrows);
  });
}

// The mark is drawn last, over both the disc and its faint dark rim. It gets the image alone and
// so has to use the fixed coordinates of a 32-unit square, whose centre is (16, 16).
Image Badge(Rgba color, int k, const std::function<void(Image&)>& mark) {
  Image im(32, 32, k);
  im.Circle(16, 16, 15, color);
  im.Ring(16, 16, 15, 1.5, Hex(0x000000, 40));
  mark(im);
  return im;
}

// The image is taken by value and handed back, so a star can be laid over a finished picture
// within one expression. Ten points 36 degrees apart alternate between r and 0.45 r; starting at
// -90 degrees, with y growing downwards, puts the first tip at the top.
Image Star(double cx, double cy, double r, Rgba color, Image im) {
  std::vector<Point> pts;
  for (int i = 0; i < 10; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double rr = i % 2 ? r * 0.45 : r;
    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  im.Polygon(pts, color);
  return im;
}

// The bottom row's buttons (32 pixels) and the work order's buttons (24).
const std::vector<Entry>& Entries() {
  // The list is built on the first call and kept until the program ends. WriteProgramPictures
  // holds references to its elements, so it must not be changed or made a local copy.
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> e;
    e.push_back({kPicLogo, Logo});
    e.push_back({kPicFade, Fade, false});
    e.push_back({kPicDetailWO, [](int k) { return Band(0xFFFFFF, 0xE8EEF5, k); }, false});
    e.push_back({kPicDetailPR, [](int k) { return Band(0xFFFFFF, 0xF4ECDD, k); }, false});
    // These checks compare the two constants with the literals written here, not with the
    // arguments of Band below. A new panel colour has to be entered in the constant, in the check
    // and in the call.
    static_assert(kPanelTopColour == ui::RGB(0xF2, 0xF5, 0xF9));
    static_assert(kPanelFootColour == ui::RGB(0xDC, 0xE4, 0xEE));
    e.push_back({kPicPanel, [](int k) { return Band(0xF2F5F9, 0xDCE4EE, k); }, false});
    // Ending in kCalNoWorkEnd and kCalUrgentEnd.
    e.push_back({kPicCalNoWork, [](int k) { return Band(0x9AA3AD, 0x7D8792, k); }, false});
    e.push_back({kPicCalUrgent, [](int k) { return Band(0xD9534F, 0xB52B27, k); }, false});
    e.push_back({kPicBarUrgent, [](int k) { return Band(0xE0463F, 0xB8231D, k); }, false});
    e.push_back({kPicBarHigh, [](int k) { return Band(0xFFD24D, 0xF0B400, k); }, false});
    e.push_back({kPicBarRest, [](int k) { return Band(0xB9DCF7, 0x8CC3EE, k); }, false});
    e.push_back({kPicBarLow, [](int k) { return Band(0xCDEBC4, 0xA6D89A, k); }, false});
    e.push_back({kPicBarForecast, [](int k) { return Band(0xE7D4F5, 0xC9A8E6, k); }, false});
    // The lambdas fix the flag or colours and leave the scale as the one parameter, which is the
    // form PictureEntry::draw asks for.
    e.push_back({kPicNoImage, [](int k) { return ItemPicture(false, k); }});
    e.push_back({kPicBadImage, [](int k) { return ItemPicture(true, k); }});
    e.push_back({kPicHourglass, [](int k) {
                   return Icon(48, k, [](Image& im, double) {
                     im.RoundRect(8, 3, 40, 8, 2, kNavy);
                     im.RoundRect(8, 40, 40, 45, 2, kNavy);
                     // One outline makes both bulbs: 24 units wide at top and bottom, narrowing to
                     // 4 at the neck at y = 24. The sand is laid over it afterwards.
                     im.Polygon({{12, 8}, {36, 8}, {26, 24}, {36, 40}, {12, 40}, {22, 24}}, kSky);
                     im.Polygon({{16, 40}, {32, 40}, {24, 31}}, kYellow);
                     im.Polygon({{17, 12}, {31, 12}, {24, 20}}, kYellow);
                   });
                 }});
    e.push_back({kPicLockClosed, [](int k) { return LockPicture(true, k); }});
    e.push_back({kPicLockOpen, [](int k) { return LockPicture(false, k); }});
    e.push_back({kPicCheckYes, [](int k) { return CheckBoxPicture(true, k); }});
    e.push_back({kPicCheckNo, [](int k) { return CheckBoxPicture(false, k); }});
    e.push_back({kPicArrowUp, [](int k) { return Arrow(true, k); }});
    e.push_back({kPicArrowDown, [](int k) { return Arrow(false, k); }});
    e.push_back({kPicViewWO, [](int k) { return QueueSwitch(true, k); }});
    e.push_back({kPicViewPR, [](int k) { return QueueSwitch(false, k); }});
    e.push_back({kPicHasAttach, [](int k) {
                   return Icon(22, k, [](Image& im, double s) {
                     Paperclip(im, s, kBlue);
                     im.Circle(s * 0.78, s * 0.76, s * 0.17, kLeaf);
                   });
                 }});
    e.push_back({kPicNoAttach, [](int k) {
                   return Icon(22, k, [](Image& im, double s) { Paperclip(im, s, kGrey); });
                 }});
    e.push_back({kPicCloseOnTime, [](int k) {
                   return Badge(kLeaf, k,
                                [](Image& im) { CheckMark(im, 8.5, 10, 15, 3.4, kWhite); });
                 }});
    e.push_back({kPicCloseOnTimeStar, [](int k) {
                   // The empty mark gives a plain disc for the star to lie on. A five-pointed star
                   // reaches r above its centre but only about 0.81 r below it, so the centre is
                   // set at 16.5: the star then spans 6.5 to 24.6, close to the middle of the
                   // badge.
                   return Star(16, 16.5, 10, kYellow, Badge(kLeaf, k, [](Image&) {}));
                 }});
    e.push_back({kPicCloseLate, [](int k) {
                   return Badge(kRed, k, [](Image& im) {
                     im.Line(16, 8, 16, 18.5, 3.6, kWhite);
                     im.Circle(16, 24, 2.2, kWhite);
                   });
                 }});
    e.push_back({kPicCloseEarly, [](int k) {
                   return Badge(kBlue, k, [](Image& im) {
                     im.Polyline({{12, 9}, {19, 16}, {12, 23}}, 3.4, kWhite);
                   });
                 }});
    e.push_back({kPicTabLight, [](int k) {
                   // A lamp is two discs, the smaller over the larger, so the rim is the
                   // difference of their radii: 0.12 of 16, about 1.9 units. The unlit lamp uses
                   // the same radii and differs in colour alone.
                   return Icon(16, k, [](Image& im, double s) {
                     im.Circle(s / 2, s / 2, s * 0.44, kNavy);
                     im.Circle(s / 2, s / 2, s * 0.32, kLeaf);
                   });
                 }});
    e.push_back({kPicTabNoLight, [](int k) {
                   return Icon(16, k, [](Image& im, double s) {
                     im.Circle(s / 2, s / 2, s * 0.44, kGrey);
                     im.Circle(s / 2, s / 2, s * 0.32, kLight);
                   });
                 }});
    e.push_back({kPicNewDot, [](int k) {
                   return Icon(10, k, [](Image& im, double s) {
                     // A white disc under the green one leaves a rim 1.3 units wide, which sets
                     // the dot off from a coloured ground.
                     im.Circle(s / 2, s / 2, s / 2 - 0.5, kWhite);
                     im.Circle(s / 2, s / 2, s / 2 - 1.8, kLeaf);
                   });
                 }});
    e.push_back({kPicOverrideOn, [](int k) { return OverridePicture(true, k); }});
    e.push_back({kPicOverrideOff, [](int k) { return OverridePicture(false, k); }});
    e.push_back({kPicTaskAttach, [](int k) {
                   // The wire is 0.08 of the size, just under 1 unit here against 1.76 in the
                   // 22-unit clip.
                   return Icon(12, k, [](Image& im, double s) { Paperclip(im, s, kBlue); });
                 }});
    e.push_back({kPicSeason, [](int k) {
                   return Icon(12, k, [](Image& im, double s) {
                     Calendar(im, s, kOrange);
                     im.Circle(s / 2, s * 0.62, s * 0.14, kBlue);
                   });
                 }});
    e.push_back({kPicTaskMulti, [](int k) {
                   return Icon(12, k, [](Image& im, double s) {
                     im.RoundRect(s * 0.08, s * 0.08, s * 0.62, s * 0.62, 1, kGrey);
                     im.RoundRect(s * 0.38, s * 0.38, s * 0.92, s * 0.92, 1, kBlue);
                   });
                 }});

    auto button = [&](const char* role, int size, std::function<void(Image&, double)> body) {
      e.push_back({ButtonPicture(role), [size, body](int k) { return Icon(size, k, body); }});
    };
    // --- The bottom row ---
    button("exit", 26, [](Image& im, double s) {
      // The arc runs 300 degrees, from 120 on past 360 to 420, which is 60 again. That leaves a
      // gap of 60 degrees at the top, where the upright stroke stands.
      im.Arc(s / 2, s / 2 + 1, s * 0.36, s * 0.11, 120, 420, kRed);
      im.Line(s / 2, s * 0.1, s / 2, s * 0.48, s * 0.11, kRed);
    });
    button("new", 26, [](Image& im, double s) {
      Sheet(im, s * 0.14, s * 0.06, s * 0.72, s * 0.86, 4);
      im.Circle(s * 0.72, s * 0.72, s * 0.22, kLeaf);
      im.Line(s * 0.72, s * 0.6, s * 0.72, s * 0.84, 2.6, kWhite);
      im.Line(s * 0.6, s * 0.72, s * 0.84, s * 0.72, 2.6, kWhite);
    });
    button("meter", 26, [](Image& im, double s) {
      im.Circle(s / 2, s * 0.55, s * 0.42, kPaper);
      im.Arc(s / 2, s * 0.55, s * 0.42, s * 0.1, 0, 180, kBlue);
      // The red part is painted over the right end of the blue half circle, so it has to come
      // second.
      im.Arc(s / 2, s * 0.55, s * 0.42, s * 0.1, 0, 40, kRed);
      im.Line(s / 2, s * 0.55, s * 0.72, s * 0.3, s * 0.08, kNavy);
      im.Circle(s / 2, s * 0.55, s * 0.07, kNavy);
    });
    button("approvals", 26, [](Image& im, double s) {
      im.Circle(s / 2, s / 2, s * 0.42, kLeaf);
      CheckMark(im, s * 0.27, s * 0.32, s * 0.46, s * 0.11, kWhite);
    });
    button("balance", 26, [](Image& im, double s) {
      im.Line(s * 0.1, s * 0.88, s * 0.9, s * 0.88, 1.6, kGrey);
      im.RoundRect(s * 0.16, s * 0.5, s * 0.32, s * 0.86, 1.5, kSky);
      im.RoundRect(s * 0.42, s * 0.26, s * 0.58, s * 0.86, 1.5, kBlue);
      im.RoundRect(s * 0.68, s * 0.4, s * 0.84, s * 0.86, 1.5, kSky);
      // The line comes after the bars so that it crosses them: the middle bar, with its top at
      // 0.26 s, stands well above it, while the first, at 0.5 s, stays below.
      im.Line(s * 0.1, s * 0.42, s * 0.9, s * 0.42, 1.4, kOrange);
    });
    button("scheduler", 26, [](Image& im, double s) {
      Calendar(im, s, kBlue);
      im.RoundRect(s * 0.2, s * 0.46, s * 0.6, s * 0.56, 1.5, kOrange);
      im.RoundRect(s * 0.38, s * 0.64, s * 0.8, s * 0.74, 1.5, kGreen);
    });
    button("worklists", 26, [](Image& im, double s) {
      for (int i = 0; i < 4; ++i) {
        // Rows at 0.2, 0.4, 0.6 and 0.8 of the height. The first two look done, the others open;
        // the mark starts 0.06 s above its row because it is about 0.12 s high, which centres it.
        const double y = s * (0.2 + i * 0.2);
        CheckMark(im, s * 0.1, y - s * 0.06, s * 0.14, 2, i < 2 ? kLeaf : kLight);
        im.Line(s * 0.36, y, s * 0.88, y, 2.6, i < 2 ? kBlue : kGrey);
      }
    });
    button("predictive", 26, [](Image& im, double s) {
      im.Line(s * 0.1, s * 0.88, s * 0.9, s * 0.88, 1.6, kGrey);
      im.Line(s * 0.1, s * 0.1, s * 0.1, s * 0.88, 1.6, kGrey);
      im.Polyline(
          {{s * 0.16, s * 0.74}, {s * 0.36, s * 0.56}, {s * 0.52, s * 0.64}, {s * 0.7, s * 0.36}},
          2.6, kBlue);
      // The orange stretch starts at the very point where the blue curve ends, so the two read as
      // one line; move both points together.
      im.Polyline({{s * 0.7, s * 0.36}, {s * 0.86, s * 0.18}}, 2.2, kOrange);
      im.Circle(s * 0.86, s * 0.18, s * 0.07, kOrange);
    });
    button("admin", 26, [](Image& im, double s) { Gear(im, s / 2, s / 2, s * 0.44, kGrey); });
    button("refresh", 26, [](Image& im, double s) {
      im.Arc(s / 2, s / 2, s * 0.38, s * 0.12, 30, 330, kBlue);
      im.Polygon({{s * 0.62, s * 0.16}, {s * 0.92, s * 0.3}, {s * 0.66, s * 0.48}}, kBlue);
    });
    button("calendar", 26, [](Image& im, double s) {
      Calendar(im, s, kRed);
      for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
          // Cells are 0.12 s wide and 0.1 s high, at steps of 0.2 s and 0.18 s. The last one, in
          // orange, ends at 0.76 s and 0.74 s, inside the paper that Calendar lays out to 0.86 s.
          im.Rect(s * (0.24 + c * 0.2), s * (0.46 + r * 0.18), s * (0.36 + c * 0.2),
                  s * (0.56 + r * 0.18), r == 1 && c == 2 ? kOrange : kSky);
        }
      }
    });
    button("tasks", 26, [](Image& im, double s) {
      im.RoundRect(s * 0.18, s * 0.12, s * 0.82, s * 0.94, 2, Hex(0xB5835A));
      im.Rect(s * 0.24, s * 0.2, s * 0.76, s * 0.88, kPaper);
      im.RoundRect(s * 0.36, s * 0.04, s * 0.64, s * 0.18, 1.5, kGrey);
      for (int i = 0; i < 3; ++i) {
        const double y = s * (0.36 + i * 0.18);
        CheckMark(im, s * 0.3, y - s * 0.05, s * 0.12, 1.8, kLeaf);
        im.Line(s * 0.48, y, s * 0.7, y, 2, kBlue);
      }
    });
    button("charts", 26, [](Image& im, double s) {
      im.Circle(s / 2, s / 2, s * 0.42, kSky);
      im.Sector(s / 2, s / 2, s * 0.42, 90, 200, kBlue);
      // This sector runs through zero, from 330 to 90, a sweep of 120 degrees. Its centre is
      // shifted by 0.04 s to the right and upwards, so that the slice looks pulled out of the pie.
      im.Sector(s * 0.54, s * 0.46, s * 0.42, 330, 90, kOrange);
    });
    button("routines", 26, [](Image& im, double s) {
      im.Arc(s / 2, s / 2, s * 0.42, s * 0.1, 100, 350, kGreen);
      im.Polygon({{s * 0.84, s * 0.3}, {s * 0.98, s * 0.56}, {s * 0.7, s * 0.56}}, kGreen);
      // The face's radius of 0.26 s fits inside the arc, whose inner edge lies at 0.42 s - 0.1 s =
      // 0.32 s.
      ClockFace(im, s / 2, s / 2, s * 0.26, kBlue);
    });
    button("setup", 26, [](Image& im, double s) {
      for (int i = 0; i < 3; ++i) {
        const double y = s * (0.22 + i * 0.28);
        im.Line(s * 0.12, y, s * 0.88, y, 2, kGrey);
        // The knobs stand at different places along their rails. Their size is fixed at 6 by 9
        // units, unlike their positions, which scale with s.
        const double x = s * (i == 0 ? 0.66 : i == 1 ? 0.32 : 0.56);
        im.RoundRect(x - 3, y - 4.5, x + 3, y + 4.5, 1.5, kBlue);
      }
    });
    button("reports", 26, [](Image& im, double s) {
      Sheet(im, s * 0.18, s * 0.06, s * 0.82, s * 0.94, 5);
      im.Rect(s * 0.3, s * 0.7, s * 0.38, s * 0.84, kOrange);
      im.Rect(s * 0.44, s * 0.62, s * 0.52, s * 0.84, kBlue);
    });
    button("analyzer", 26, [](Image& im, double s) {
      im.Rect(s * 0.08, s * 0.56, s * 0.2, s * 0.9, kSky);
      im.Rect(s * 0.26, s * 0.4, s * 0.38, s * 0.9, kSky);
      Magnifier(im, s * 0.58, s * 0.4, s * 0.24, kBlue);
    });
    button("bulkprint", 26, [](Image& im, double s) {
      // A second sheet behind the printer's own. It is drawn first and sticks out above and to the
      // right, since Printer's sheet covers 0.28 s to 0.72 s across and starts at 0.12 s.
      im.Rect(s * 0.34, s * 0.04, s * 0.8, s * 0.3, kLight);
      Printer(im, s);
    });
    button("search", 26,
           [](Image& im, double s) { Magnifier(im, s * 0.4, s * 0.4, s * 0.28, kBlue); });
    button("help", 26, [](Image& im, double s) {
      im.Circle(s / 2, s / 2, s * 0.44, kBlue);
      // The hook of the question mark sweeps 240 degrees, from the left over the top to the lower
      // right. The short slanting line below joins its end to the stem.
      im.Arc(s / 2, s * 0.38, s * 0.16, s * 0.09, -60, 180, kWhite);
      im.Line(s / 2, s * 0.5, s / 2, s * 0.62, s * 0.09, kWhite);
      im.Line(s * 0.54, s * 0.47, s / 2, s * 0.52, s * 0.09, kWhite);
      im.Circle(s / 2, s * 0.76, s * 0.055, kWhite);
    });
    // --- The work order's row ---
    button("close", 22, [](Image& im, double s) {
      im.RoundRect(s * 0.08, s * 0.08, s * 0.92, s * 0.92, 3, kLeaf);
      CheckMark(im, s * 0.24, s * 0.3, s * 0.52, 2.8, kWhite);
    });
    button("skip", 22, [](Image& im, double s) {
      im.Polyline({{s * 0.16, s * 0.22}, {s * 0.44, s * 0.5}, {s * 0.16, s * 0.78}}, 3, kOrange);
      im.Polyline({{s * 0.5, s * 0.22}, {s * 0.78, s * 0.5}, {s * 0.5, s * 0.78}}, 3, kOrange);
    });
    button("delete", 22, [](Image& im, double s) {
      im.RoundRect(s * 0.16, s * 0.16, s * 0.84, s * 0.28, 1, kRed);
      im.RoundRect(s * 0.38, s * 0.06, s * 0.62, s * 0.2, 1, kRed);
      im.Polygon(
          {{s * 0.22, s * 0.32}, {s * 0.78, s * 0.32}, {s * 0.72, s * 0.94}, {s * 0.28, s * 0.94}},
          kRed);
      for (double x : {0.4, 0.5, 0.6}) im.Line(s * x, s * 0.44, s * x, s * 0.82, 1.2, kWhite);
    });
    button("edit", 22, [](Image& im, double s) {
      im.Line(s * 0.26, s * 0.74, s * 0.8, s * 0.2, s * 0.2, kOrange);
      // The grey end lies over the last part of the orange shaft, with the same width and the same
      // end point, so the two must be changed together.
      im.Line(s * 0.7, s * 0.3, s * 0.8, s * 0.2, s * 0.2, kGrey);
      im.Polygon({{s * 0.1, s * 0.9}, {s * 0.16, s * 0.64}, {s * 0.36, s * 0.84}}, kNavy);
    });
    button("zoom", 22, [](Image& im, double s) {
      Magnifier(im, s * 0.4, s * 0.4, s * 0.28, kBlue);
      im.Line(s * 0.28, s * 0.4, s * 0.52, s * 0.4, 2, kNavy);
      im.Line(s * 0.4, s * 0.28, s * 0.4, s * 0.52, 2, kNavy);
    });
    button("logwork", 22, [](Image& im, double s) {
      // The button of the stopwatch ends at 0.16 s, just above the face, whose top is at 0.56 s -
      // 0.38 s = 0.18 s.
      im.Line(s * 0.5, s * 0.04, s * 0.5, s * 0.16, 3, kGrey);
      ClockFace(im, s * 0.5, s * 0.56, s * 0.38, kGreen);
    });
    button("snapshot", 22, [](Image& im, double s) {
      im.RoundRect(s * 0.06, s * 0.24, s * 0.94, s * 0.86, 3, kNavy);
      im.RoundRect(s * 0.3, s * 0.14, s * 0.56, s * 0.3, 1, kNavy);
      im.Circle(s * 0.5, s * 0.55, s * 0.22, kSky);
      im.Circle(s * 0.5, s * 0.55, s * 0.12, kBlue);
    });
    button("item", 22, [](Image& im, double s) {
      im.Circle(s / 2, s / 2, s * 0.44, kBlue);
      im.Circle(s / 2, s * 0.28, s * 0.07, kWhite);
      im.Line(s / 2, s * 0.44, s / 2, s * 0.76, s * 0.13, kWhite);
    });
    button("clipboard", 22, [](Image& im, double s) {
      im.RoundRect(s * 0.14, s * 0.12, s * 0.86, s * 0.96, 2, Hex(0xB5835A));
      im.Rect(s * 0.22, s * 0.22, s * 0.78, s * 0.88, kPaper);
      im.RoundRect(s * 0.34, s * 0.04, s * 0.66, s * 0.2, 1, kGrey);
      for (int i = 0; i < 3; ++i)
        im.Line(s * 0.32, s * (0.42 + i * 0.16), s * 0.68, s * (0.42 + i * 0.16), 1.6, kBlue);
    });
    button("costs", 22, [](Image& im, double s) {
      // The coins are drawn from the bottom up, so that each covers the back of the one below:
      // they are 0.28 s high but stand only 0.2 s apart. The yellow one on top is i = 0.
      for (int i = 2; i >= 0; --i) {
        const double y = s * (0.3 + i * 0.2);
        im.Fill(
            s * 0.1, y - s * 0.14, s * 0.9, y + s * 0.14,
            [=](double x, double yy) {
              // Scaling the distances by the half width 0.4 s and the half height 0.14 s turns the
              // ellipse into a unit circle.
              const double dx = (x - s / 2) / (s * 0.4), dy = (yy - y) / (s * 0.14);
              return dx * dx + dy * dy <= 1;
            },
            i == 0 ? kYellow : Hex(0xD4A843));
      }
    });
    button("tools", 22, [](Image& im, double s) {
      im.Line(s * 0.26, s * 0.74, s * 0.62, s * 0.38, s * 0.16, kGrey);
      im.Circle(s * 0.68, s * 0.32, s * 0.22, kGrey);
      // Cuts the jaw out of the wrench's head. It erases whatever lies there, so the head must
      // already be drawn, as must the lower end before its hole is cut.
      im.EraseRect(s * 0.64, s * 0.04, s * 0.96, s * 0.32);
      im.Circle(s * 0.22, s * 0.78, s * 0.14, kGrey);
      im.EraseCircle(s * 0.22, s * 0.78, s * 0.05);
    });
    button("mail", 22, [](Image& im, double s) {
      im.RoundRect(s * 0.06, s * 0.2, s * 0.94, s * 0.82, 2, kBlue);
      im.RoundRect(s * 0.1, s * 0.24, s * 0.9, s * 0.78, 1.5, kPaper);
      im.Polyline({{s * 0.1, s * 0.26}, {s * 0.5, s * 0.56}, {s * 0.9, s * 0.26}}, 1.8, kBlue);
    });
    button("print", 22, [](Image& im, double s) { Printer(im, s); });
    button("reminder", 18, [](Image& im, double s) {
      im.Fill(
          s * 0.16, s * 0.14, s * 0.84, s * 0.8,
          [=](double x, double y) {
            // Half the bell's width at height y: it grows from 0.18 s at the top of the box to
            // 0.34 s at its foot, where it just fills the box from 0.16 s to 0.84 s. Above 0.3 s a
            // circle of radius 0.22 s forms the dome instead; at the change the two half widths
            // are about 0.219 s and 0.212 s, so no visible step appears.
            const double half = s * (0.18 + 0.16 * (y - s * 0.14) / (s * 0.66));
            return y >= s * 0.3 ? std::abs(x - s / 2) <= half
                                : std::hypot(x - s / 2, y - s * 0.36) <= s * 0.22;
          },
          kYellow);
      im.Rect(s * 0.12, s * 0.74, s * 0.88, s * 0.82, Hex(0xC9A227));
      im.Circle(s / 2, s * 0.9, s * 0.09, Hex(0xC9A227));
    });
    button("filter", 18, [](Image& im, double s) {
      im.Polygon({{s * 0.08, s * 0.12},
                  {s * 0.92, s * 0.12},
                  {s * 0.58, s * 0.52},
                  {s * 0.58, s * 0.9},
                  {s * 0.42, s * 0.8},
                  {s * 0.42, s * 0.52}},
                 kBlue);
    });
    button("timespans", 18,
           [](Image& im, double s) { ClockFace(im, s / 2, s / 2, s * 0.44, kOrange); });
    button("dashboard", 18, [](Image& im, double s) {
      im.Arc(s / 2, s * 0.62, s * 0.44, s * 0.16, 0, 180, kSky);
      im.Arc(s / 2, s * 0.62, s * 0.44, s * 0.16, 120, 180, kLeaf);
      im.Line(s / 2, s * 0.62, s * 0.74, s * 0.3, s * 0.1, kNavy);
    });
    button("queue", 18, [](Image& im, double s) {
      for (int i = 0; i < 3; ++i)
        im.RoundRect(s * 0.1, s * (0.1 + i * 0.3), s * 0.9, s * (0.3 + i * 0.3), 1,
                     i == 0 ? kOrange : kBlue);
    });
    // --- The picture buttons of the dialogs ---
    button("save", 18, [](Image& im, double s) {
      im.RoundRect(s * 0.08, s * 0.08, s * 0.92, s * 0.92, 1.5, kNavy);
      im.Rect(s * 0.26, s * 0.08, s * 0.74, s * 0.36, kLight);
      im.Rect(s * 0.58, s * 0.12, s * 0.68, s * 0.32, kNavy);
      im.Rect(s * 0.2, s * 0.54, s * 0.8, s * 0.92, kPaper);
    });
    button("select", 18,
           [](Image& im, double s) { CheckMark(im, s * 0.1, s * 0.12, s * 0.8, 2.6, kLeaf); });
    button("deselect", 18, [](Image& im, double s) {
      im.Line(s * 0.18, s * 0.18, s * 0.82, s * 0.82, 2.6, kRed);
      im.Line(s * 0.82, s * 0.18, s * 0.18, s * 0.82, 2.6, kRed);
    });
    button("export", 18, [](Image& im, double s) {
      im.Rect(s * 0.06, s * 0.1, s * 0.7, s * 0.9, kLeaf);
      for (double y : {0.3, 0.5, 0.7}) im.Line(s * 0.06, s * y, s * 0.7, s * y, 1, kWhite);
      im.Line(s * 0.38, s * 0.1, s * 0.38, s * 0.9, 1, kWhite);
      im.Polygon({{s * 0.6, s * 0.34}, {s * 0.98, s * 0.5}, {s * 0.6, s * 0.66}}, kNavy);
    });
    button("start", 18, [](Image& im, double s) {
      im.Polygon({{s * 0.24, s * 0.12}, {s * 0.86, s * 0.5}, {s * 0.24, s * 0.88}}, kLeaf);
    });
    button("pause", 18, [](Image& im, double s) {
      im.Rect(s * 0.22, s * 0.14, s * 0.42, s * 0.86, kBlue);
      im.Rect(s * 0.58, s * 0.14, s * 0.78, s * 0.86, kBlue);
    });
    button("corner", 18, [](Image& im, double s) {
      im.RoundRect(s * 0.06, s * 0.06, s * 0.94, s * 0.94, 1.5, kGrey);
      im.Rect(s * 0.12, s * 0.12, s * 0.88, s * 0.88, kPaper);
      im.Rect(s * 0.56, s * 0.6, s * 0.88, s * 0.88, kBlue);
      im.Line(s * 0.24, s * 0.24, s * 0.54, s * 0.56, 1.8, kNavy);
    });
    button("hierarchy", 16, [](Image& im, double s) {
      im.Rect(s * 0.06, s * 0.06, s * 0.4, s * 0.34, kBlue);
      // The trunk hangs from the middle of the upper box (0.23 s), and the branches meet the lower
      // boxes at half their height, 0.5 s and 0.8 s. Moving a box means moving its line.
      im.Line(s * 0.23, s * 0.34, s * 0.23, s * 0.8, 1.4, kGrey);
      im.Line(s * 0.23, s * 0.8, s * 0.56, s * 0.8, 1.4, kGrey);
      im.Line(s * 0.23, s * 0.5, s * 0.56, s * 0.5, 1.4, kGrey);
      im.Rect(s * 0.56, s * 0.38, s * 0.94, s * 0.62, kSky);
      im.Rect(s * 0.56, s * 0.68, s * 0.94, s * 0.92, kSky);
    });
    button("history", 16, [](Image& im, double s) {
      im.Arc(s / 2, s / 2, s * 0.44, s * 0.14, 60, 360, kBlue);
      im.Polygon({{s * 0.02, s * 0.2}, {s * 0.36, s * 0.2}, {s * 0.14, s * 0.48}}, kBlue);
      im.Line(s / 2, s / 2, s / 2, s * 0.26, 1.6, kNavy);
      im.Line(s / 2, s / 2, s * 0.68, s * 0.6, 1.6, kNavy);
    });
    // The pictures of the other sources join the same list, which is how they come to be written
    // and listed along with these.
    AddIndicatorPictures(e);
    AddChartButtonPictures(e);
    return e;
  }();
  return entries;
}

}  // namespace

// The role has to be one that an entry was made for, as it is turned into a file name without a
// check. A picture that fails to load does not stop the caller: the button gets an empty one and
// the error is left in p.Err.
void PictureButton(Program& p, ui::CommandButton& button, std::string_view role) {
  button.SetStyle(1);
  button.SetPicture(ProgramPicture(p, ButtonPicture(role)));
  // The exit picture says what an "Exit" caption says.
  if (role == "exit") button.SetLeavesWindow(true);
}

std::string ButtonPicture(std::string_view role) {
  return "btn_" + std::string(role) + ".png";
}

// Loads a picture once per program and serves it from the store after that. A file rewritten later
// is therefore not read again while its entry is there.
ui::Picture ProgramPicture(Program& p, std::string_view file) {
  ProgramPictures& store = p.Get<ProgramPictures>();
  if (auto it = store.loaded.find(file); it != store.loaded.end()) return it->second;
  ui::Picture picture;
  try {
    picture = ui::Picture::Load(JoinPath(p.AppFolder, file));
  } catch (...) {
    // The failure is recorded for the caller to look at and does not leave this function.
    // `picture` keeps its empty value.
    p.Err.SetFromCurrentException();
  }
  // This runs after a failure too, so a bad file is tried once; later calls return the empty
  // picture and leave p.Err untouched.
  store.loaded.emplace(std::string(file), picture);
  return picture;
}

// Turns the box into a hidden, borderless holder at the origin. AutoSize is switched on before the
// picture is set, so that the box can take the picture's own size.
void StorePicture(Program& p, ui::PictureBox& box, std::string_view file) {
  box.SetVisible(false);
  box.SetBorderStyle(0);
  box.SetAutoSize(true);
  box.Move(0, 0);
  box.SetPicture(ProgramPicture(p, file));
}

std::string LargerPicture(std::string_view file) {
  const size_t dot = file.rfind('.');
  const size_t end = dot == std::string_view::npos ? file.size() : dot;
  return std::string(file.substr(0, end)) + "@2x" + std::string(file.substr(end));
}

// Lists the names without drawing anything. The test of `twice` must stay the same as in
// WriteProgramPictures, or the list and the files written would differ.
std::vector<std::string> ProgramPictureFiles() {
  std::vector<std::string> files;
  for (const Entry& e : Entries()) {
    files.push_back(e.file);
    if (e.twice) files.push_back(LargerPicture(e.file));
  }
  return files;
}

std::vector<std::filesystem::path> WriteProgramPictures(const std::filesystem::path& folder,
                                                        bool overwrite) {
  // The version changes with the drawing code, so a start on a folder
  // whose manifest has it draws nothing but the missing pictures.
  ProgramFileSet set{kPicturesManifest, ProgramPicturesVersion(), {}, {}, false};
  for (const Entry& e : Entries()) {
    // The file is drawn and encoded when this function is called, not while the set is being
    // filled, so the pictures that are not needed cost nothing. Capturing e by reference holds
    // because the entries live in the static list.
    set.files.push_back({e.file, [&e] { return e.draw(1).EncodePng(); }});
    if (e.twice)
      set.files.push_back({LargerPicture(e.file), [&e] { return e.draw(2).EncodePng(); }});
  }
  return RefreshProgramFiles(folder, set, overwrite);
}

void ShowItemPicture(Program& p, ui::Image& image, const std::string& file, const ui::Picture& none,
                     const ui::Picture& unreadable) {
  // A reference into the program's zoom state: the assignments below change what is stored there.
  std::string& bigPicPath = p.Get<PictureZoom>().BigPicPath;
  // Trimming and upper case serve the comparison alone, so " (none) " counts as no picture. The
  // path is stored and loaded below exactly as it was given.
  const std::string upper = vb::UCase(vb::Trim(file));
  if (upper.empty() || upper == "(NONE)" || upper == "*.BMP") {
    image.SetPicture(none);
    // Clearing the path keeps the zoom state from still naming the picture of the item shown
    // before.
    bigPicPath.clear();
    return;
  }
  // Set before the load, so the path is kept even when the file cannot be read and the
  // `unreadable` picture is shown in its place.
  bigPicPath = file;
  try {
    image.SetPicture(ui::Picture::Load(file));
  } catch (...) {
    p.Err.SetFromCurrentException();
    image.SetPicture(unreadable);
  }
}

}  // namespace core
