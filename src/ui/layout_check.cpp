// The checks of layout_check.h. Sizes are measured with the driver's own
// text metrics, so that under the Qt driver a caption is measured in the
// font the screen shows. The small allowances (a pixel at an edge, a few
// pixels of a line's descent) are what a reader does not notice.
#include "ui/layout_check.h"
#include "ui/layout_check_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>

#include "ui/canvas.h"
#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/driver.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/utf8.h"
#include "ui/window_commands.h"

namespace ui {

std::string ShownName(const Control& c) {
  return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

namespace {

using namespace layout_text;

bool IsAny(const Control& c, std::initializer_list<std::string_view> types) {
  return std::find(types.begin(), types.end(), c.TypeName()) != types.end();
}

// Controls with no place on screen.
bool Unseen(const Control& c) {
  return IsAny(c, {"Timer", "Menu", "CommonDialog", "ImageList", "Data"});
}

// Controls that make a background: others may lie on them (as long as they
// are not drawn over what lies on them).
bool IsBackground(const Control& c) {
  return IsAny(c, {"Frame", "PictureBox", "Image", "Shape", "Line"});
}

// Labels, images, shapes and lines are painted on what holds them, under
// every control with a window of its own.
bool IsWindowed(const Control& c) {
  return !IsAny(c, {"Label", "Image", "Shape", "Line"});
}

// Whether `a` is drawn above `b` (same container): windowed controls above
// painted ones, then by z-order, then by creation order.
bool DrawnAbove(const Control& a, size_t orderA, const Control& b, size_t orderB) {
  if (IsWindowed(a) != IsWindowed(b)) return IsWindowed(a);
  if (a.ZOrderRank() != b.ZOrderRank()) return a.ZOrderRank() > b.ZOrderRank();
  return orderA > orderB;
}

// A label with nothing to show draws nothing over its neighbours.
bool DrawsNothing(const Control& c) {
  if (const auto* l = dynamic_cast<const Label*>(&c)) {
    return l->BackStyle() == vbTransparent && l->BorderStyle() == 0 &&
           StripAccessKeys(l->Caption()).find_first_not_of(' ') == std::string::npos;
  }
  return false;
}

struct Area {
  int width, height;
};

Area ClientArea(const Form& f, const Control* container, int px) {
  if (!container) return {f.ScaleWidth(), f.ScaleHeight()};
  int border = 0;
  if (const auto* pic = dynamic_cast<const PictureBox*>(container))
    border = pic->BorderStyle() ? 2 * px : 0;
  // A frame's etched line takes its last two pixels each way; what it holds
  // is placed from its outer corner.
  if (const auto* frame = dynamic_cast<const Frame*>(container); frame && frame->BorderStyle())
    return {container->Width() - 2 * px, container->Height() - 2 * px};
  return {container->Width() - 2 * border, container->Height() - 2 * border};
}

// Why a grid's columns need scrolling across to be read though the window
// could show them: a heading lies past the right edge of what the grid
// shows, while the widths the columns need (their headings', or their own
// where narrower or without a heading) fit the width the grid would have
// with the same margin on its right as on its left. Empty when they show.
std::string ColumnsOutOfView(const Form& form, const FlexGrid& g, int px) {
  if (!(g.ScrollBars() & flexScrollBarHorizontal)) return {};
  const long view = g.ClientWidth();
  long x = 0, need = 0, first = -1;
  for (long c = 0; c < g.Cols(); ++c) {
    const long width = std::max(0L, g.ColWidth(c));
    if (width == 0) continue;
    const long heading = g.HeadingWidth(c);
    const long least = heading > 0 ? std::min(width, heading) : width;
    if (first < 0 && x + least > view + px) first = c;
    x += width;
    need += least;
  }
  if (first < 0) return {};
  const int holder = ClientArea(form, g.Container(), px).width;
  const long room = holder - 2L * std::max(0, g.Left()) - (g.Width() - view);
  if (need > room) return {};
  const std::string_view heading = g.FixedRows() > 0 ? g.TextMatrixView(0, first) : "";
  return "its columns from " +
         (heading.empty() ? "column " + std::to_string(first)
                          : "\"" + std::string(heading) + "\"") +
         " on need scrolling across though its window has room for them";
}

struct Box {
  int left, top, right, bottom;
};

bool Encloses(const Control& outer, const Control& inner) {
  return outer.Left() <= inner.Left() && outer.Top() <= inner.Top() &&
         outer.Left() + outer.Width() >= inner.Left() + inner.Width() &&
         outer.Top() + outer.Height() >= inner.Top() + inner.Height();
}

// The face colour a window and its boxes have until given another; a picture
// box left in it is a place for a picture, not a block of colour.
constexpr Color kFaceColour = 0x8000000F;  // vbButtonFace

// A box this many pixels each way or more, left empty in a colour of its
// own, is an area waiting for its content (a chart, a picture), not a bar,
// a swatch or a marker.
constexpr int kAreaPixels = 48;

bool HoldsAny(const std::vector<const Control*>& shown, const Control& c) {
  return std::any_of(shown.begin(), shown.end(),
                     [&](const Control* o) { return o->Container() == &c; });
}

// Whether holder `under` shows nothing of its own around box `at` but its
// colour: no picture, drawing or painting, and either no border or nothing
// else on it (a frame around the box alone). What lies under it then shows
// wherever it has the box's colour.
bool SeenThrough(const std::vector<const Control*>& shown, size_t at, const Control& under) {
  const auto* box = dynamic_cast<const PictureBox*>(&under);
  if (!box || box->GetPicture() || !box->Drawing().Commands.empty() || box->Paint) return false;
  if (box->BorderStyle() == 0) return true;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (i != at && shown[i]->Container() == box) return false;
  }
  return true;
}

// Whether `colour`, shown by picture box `at`, differs from what lies under
// it: the topmost background neighbour drawn below it that holds all of it,
// else what holds it. A picture there (the window's, a banner's) is never
// one plain colour, but whether it differs from a colour of the program's
// choosing is not known: `onPicture` answers for it. A box of the same
// colour with nothing of its own is seen through, so what counts is what
// lies under that.
bool StandsOut(const Form& form, const std::vector<const Control*>& shown, size_t at, Color colour,
               bool onPicture = true) {
  const Control& box = *shown[at];
  const Control* under = box.Container();
  size_t underAt = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    const Control& o = *shown[i];
    if (i == at || o.Container() != box.Container() || !IsBackground(o) ||
        IsAny(o, {"Line", "Shape"}) || !Encloses(o, box) || DrawnAbove(o, i, box, at))
      continue;
    if (under == box.Container() || DrawnAbove(o, i, *under, underAt)) {
      under = &o;
      underAt = i;
    }
  }
  if (!under) return form.GetPicture() ? onPicture : colour != form.BackColor();
  if (const auto* pic = dynamic_cast<const PictureBox*>(under); pic && pic->GetPicture())
    return onPicture;
  if (const auto* image = dynamic_cast<const Image*>(under); image && image->GetPicture())
    return onPicture;
  if (under->BackColor() == colour && SeenThrough(shown, at, *under)) {
    if (under == box.Container()) {
      const auto holder = std::find(shown.begin(), shown.end(), under);
      if (holder == shown.end()) return false;
      underAt = static_cast<size_t>(holder - shown.begin());
    }
    return StandsOut(form, shown, underAt, colour, onPicture);
  }
  return colour != under->BackColor();
}

// What a picture box with nothing on it but pictures shows of a colour that
// is neither its picture's nor that of what lies under it: all of itself
// when it has no picture, drawing or painting (an empty rectangle on screen,
// not a background), or the part its picture or the pictures it holds
// leave, or the ground a drawn picture (a logo made to the box's size) was
// made on. Only a box left in the face colour counts, or a large empty one:
// a small box given a colour of its own is a block of colour on purpose (a
// bar, a swatch, a marker). Empty when it shows none.
std::string BarePatch(const Form& form, const std::vector<const Control*>& shown, size_t at,
                      int px) {
  const auto* box = dynamic_cast<const PictureBox*>(shown[at]);
  if (!box || !box->Drawing().Commands.empty() || box->Paint) return {};
  const Picture& pic = box->GetPicture();
  // A box that holds pictures alone (a frame around a logo) shows its colour
  // beside them unless one covers it; one that holds anything else is a
  // panel, and one around an empty box shows what that box shows.
  bool holdsPictures = false;
  const int inner = box->BorderStyle() ? 2 * px : 0;
  for (const Control* c : shown) {
    if (c->Container() != box) continue;
    const auto* inBox = dynamic_cast<const PictureBox*>(c);
    const auto* image = dynamic_cast<const Image*>(c);
    if (!(inBox && inBox->GetPicture()) && !(image && image->GetPicture())) return {};
    if (HoldsAny(shown, *c)) return {};
    if (c->Left() <= 0 && c->Top() <= 0 && c->Left() + c->Width() >= box->Width() - 2 * inner &&
        c->Top() + c->Height() >= box->Height() - 2 * inner)
      return {};
    holdsPictures = true;
  }
  if (holdsPictures) {
    if (pic || box->BackColor() != kFaceColour || !StandsOut(form, shown, at, kFaceColour))
      return {};
    return "its colour shows beside its picture on a different background";
  }
  if (!pic) {
    // A large box of a colour of its own counts only on a plain colour: on
    // a picture it may be meant to match it.
    const bool face = box->BackColor() == kFaceColour;
    const bool area = box->Width() >= kAreaPixels * px && box->Height() >= kAreaPixels * px;
    if (!face && !area) return {};
    if (!StandsOut(form, shown, at, box->BackColor(), face)) return {};
    return "an empty picture box on a different background";
  }
  if (pic.Drawing() && pic.BackColor() == kFaceColour && StandsOut(form, shown, at, kFaceColour))
    return "its colour shows beside its picture on a different background";
  if (box->BorderStyle() != 0 || box->BackColor() != kFaceColour) return {};
  if (pic.WidthPixels() * px + px >= box->Width() && pic.HeightPixels() * px + px >= box->Height())
    return {};
  if (!StandsOut(form, shown, at, kFaceColour)) return {};
  return "its colour shows beside its picture on a different background";
}

// Whether a picture box in the face colour shows that colour past the end
// of a background picture: one mostly cut off by the box one way (a band, a
// fading picture) that ends inside it the other way, as a header band
// widened with its window past its picture's width, or the background of a
// panel (a box holding controls) that ends inside it. A box given a colour
// of its own takes it to go on from its picture.
bool EndsShortOfPicture(const Form& form, const std::vector<const Control*>& shown,
                        const Control& c, int px) {
  const auto* box = dynamic_cast<const PictureBox*>(&c);
  if (!box || box->BackColor() != kFaceColour || box->Paint) return false;
  const Picture& pic = box->GetPicture();
  if (!pic || pic.Drawing()) return false;
  // What shows of the box: what its holder leaves of it.
  const int border = box->BorderStyle() ? 2 * px : 0;
  const Area holder = ClientArea(form, box->Container(), px);
  const int roomX = (std::min(box->Width(), holder.width - box->Left()) - 2 * border) / px;
  const int roomY = (std::min(box->Height(), holder.height - box->Top()) - 2 * border) / px;
  const int slack = 2;
  const bool shortX = pic.WidthPixels() + slack < roomX,
             shortY = pic.HeightPixels() + slack < roomY;
  // A band: the box cuts the picture one way and it ends inside the box the
  // other, however much of the box it leaves (a toolbar on a wide screen).
  const bool band =
      (pic.HeightPixels() > 2 * roomY && shortX) || (pic.WidthPixels() > 2 * roomX && shortY);
  // A panel's picture that reaches half way across it each way is its
  // background too; a smaller one is a mark beside what the panel holds.
  if (HoldsAny(shown, *box))
    return band ||
           ((shortX || shortY) && 2 * pic.WidthPixels() > roomX && 2 * pic.HeightPixels() > roomY);
  return band;
}

// The part of a picture that shows something, in its pixels: all of a
// picture from a file; the pictures placed on a drawing (a logo made to a
// box's size), its ground aside.
struct PixelArea {
  double left, top, right, bottom;
};
PixelArea PictureContent(const Picture& pic) {
  PixelArea all{0, 0, double(pic.WidthPixels()), double(pic.HeightPixels())};
  const DrawList* drawing = pic.Drawing();
  if (!drawing) return all;
  std::optional<PixelArea> placed;
  for (const DrawCommand& c : drawing->Commands) {
    if (c.kind != DrawCommand::Kind::Picture) return all;
    const PixelArea one{c.X1 / 15, c.Y1 / 15, (c.X1 + c.Width) / 15, (c.Y1 + c.Height) / 15};
    placed =
        placed ? PixelArea{std::min(placed->left, one.left), std::min(placed->top, one.top),
                           std::max(placed->right, one.right), std::max(placed->bottom, one.bottom)}
               : one;
  }
  return placed.value_or(all);
}

// Whether a picture box with nothing on it shows only part of its picture,
// drawn from its top left corner at the picture's size and cut by the box
// or by what holds the box. A picture of which more than half shows each
// way is meant to be seen whole (a logo, a mark); one mostly cut off is a
// background (a band, a fading picture).
bool CutsPicture(const Form& form, const std::vector<const Control*>& shown, size_t at, int px) {
  const auto* box = dynamic_cast<const PictureBox*>(shown[at]);
  if (!box || HoldsAny(shown, *box) || !box->GetPicture()) return false;
  const PixelArea content = PictureContent(box->GetPicture());
  // What shows of the box, in pixels from its inner top left corner.
  const int border = box->BorderStyle() ? 2 * px : 0;
  const Area holder = ClientArea(form, box->Container(), px);
  const double left = std::max(0, -(box->Left() + border)) / double(px);
  const double top = std::max(0, -(box->Top() + border)) / double(px);
  const double right =
      std::min(box->Width() - 2 * border, holder.width - box->Left() - border) / double(px);
  const double bottom =
      std::min(box->Height() - 2 * border, holder.height - box->Top() - border) / double(px);
  const double width = content.right - content.left, height = content.bottom - content.top;
  const double seenX = std::min(right, content.right) - std::max(left, content.left);
  const double seenY = std::min(bottom, content.bottom) - std::max(top, content.top);
  if (seenX >= width - 1 && seenY >= height - 1) return false;
  return 2 * seenX > width && 2 * seenY > height;
}

// Whether a control answers the mouse: a click, a double click, a press or
// a release does something.
bool ActsOnClick(const Control& c) {
  return c.Click || c.DblClick || c.MouseDown || c.MouseUp;
}

// Whether a picture box that answers the mouse shows nothing a user could
// find it by: no picture, drawing, painting or border, nothing on it, and
// the colour of what lies under it. Labels and images are left out: their
// caption or picture is a value a window fills from its data (an order's
// number, an item's picture), empty while there is none to show, and a
// click on them then does nothing.
bool ShowsNothing(const Form& form, const std::vector<const Control*>& shown, size_t at) {
  const auto* box = dynamic_cast<const PictureBox*>(shown[at]);
  if (!box || box->GetPicture() || !box->Drawing().Commands.empty() || box->Paint ||
      box->BorderStyle() != 0 || HoldsAny(shown, *box))
    return false;
  return !StandsOut(form, shown, at, box->BackColor());
}

// Whether the form's focus lies on a control that takes no keys (a picture
// box used as a background or a panel, a chart) while another that does
// could have it: what the user types then goes nowhere until they click.
bool FocusGoesNowhere(const Form& form, const Control& c) {
  if (form.ActiveControl() != &c || c.TakesKeys()) return false;
  return std::any_of(form.Controls().begin(), form.Controls().end(), [](const Control* o) {
    return o->CanFocus() && o->TabStop() && o->TakesKeys() && o->EffectivelyVisible() &&
           o->EffectivelyEnabled();
  });
}

// Where a control draws: a label with a clear background draws only its
// caption's lines; every other control its whole rectangle.
Box DrawnBox(const Control& c, const Driver& d) {
  Box box{c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
  const auto* l = dynamic_cast<const Label*>(&c);
  if (!l || l->BackStyle() != vbTransparent || l->BorderStyle() != 0) return box;
  const std::string text = l->UseMnemonic() ? StripAccessKeys(l->Caption()) : l->Caption();
  const int rows = l->OneLine() ? 1 : std::max(1, WrappedRows(d, c.GetFont(), text, c.Width()));
  const int used = static_cast<int>(std::ceil(
      std::min<double>(c.Width(), rows > 1 ? c.Width() : WidestLine(d, c.GetFont(), text))));
  if (l->Alignment() == vbRightJustify) {
    box.left = box.right - used;
  } else if (l->Alignment() == vbCenter) {
    box.left += (c.Width() - used) / 2;
    box.right = box.left + used;
  } else {
    box.right = box.left + used;
  }
  box.bottom = std::min(box.bottom, box.top + static_cast<int>(rows * d.TextHeight(c.GetFont())));
  return box;
}

// What cuts part of a control off: the first container (nullptr for the
// window) whose client area does not hold all of it, or the control itself
// when nothing does. A pane that scrolls inside its holder shows all of
// its content in turn, so the search stops there.
const Control* Cutter(const Form& form, const Control& c, const std::set<std::string>& scrolled,
                      int px) {
  // A control that draws a frame on its edges loses it to a single pixel
  // cut off: it must lie within the pixels the screen gives its holder.
  const bool framed = IsWindowed(c) && !IsAny(c, {"CheckBox", "OptionButton"});
  const auto pixel = [px](int twips) { return static_cast<int>(std::lround(double(twips) / px)); };
  const auto outside = [&](int from, int to, int room) {
    if (framed) return pixel(from) < 0 || pixel(to) > pixel(room);
    return from < -px || to > room + px;
  };
  // A background from its holder's edge on (a band, a panel) may run past
  // the far edge that way: it is cut on both sides alike.
  const bool bandX = IsBackground(c) && c.Left() <= 0, bandY = IsBackground(c) && c.Top() <= 0;
  int left = c.Left(), top = c.Top(), right = left + c.Width(), bottom = top + c.Height();
  for (const Control* holder = c.Container();; holder = holder->Container()) {
    const Area area = ClientArea(form, holder, px);
    if ((!bandX && outside(left, right, area.width)) ||
        (!bandY && outside(top, bottom, area.height)))
      return holder;
    if (!holder || scrolled.count(ShownName(*holder))) return &c;
    left += holder->Left();
    right += holder->Left();
    top += holder->Top();
    bottom += holder->Top();
  }
}

// Whether a control shows a border of its own along its edges: a box, a
// list, a button, a grid, a bordered picture box or frame. Switches,
// labels, images, shapes, lines and bare picture boxes do not.
bool DrawsEdges(const Control& c) {
  if (!IsWindowed(c) ||
      IsAny(c, {"CheckBox", "OptionButton", "VScrollBar", "HScrollBar", "MSChart"}))
    return false;
  if (const auto* box = dynamic_cast<const PictureBox*>(&c)) return box->BorderStyle() != 0;
  if (const auto* frame = dynamic_cast<const Frame*>(&c)) return frame->BorderStyle() != 0;
  return true;
}

// Where a control sits against the far edge of the window or of a holder
// with a border of its own, on its last pixel or just past it, though it
// stands clear of the near edge: its border runs into the window's frame or the
// holder's border, and reads as cut off. "" when it sits clear. A control
// that stretches from edge to edge is a band across, not one cut off, and
// one along a whole edge is a bar docked there; a switch counts inside a
// bordered holder, where it runs into the border.
std::string AgainstEdge(const Form& form, const Control& c, const std::set<std::string>& scrolled,
                        int px) {
  const auto pixel = [px](int twips) { return static_cast<int>(std::lround(double(twips) / px)); };
  const bool edges = DrawsEdges(c);
  if (!edges && !IsAny(c, {"CheckBox", "OptionButton"})) return {};
  int left = c.Left(), top = c.Top();
  for (const Control* holder = c.Container();; holder = holder->Container()) {
    const Area area = ClientArea(form, holder, px);
    const bool bordered = !holder || DrawsEdges(*holder);
    if (bordered && (edges || holder)) {
      const int right = left + c.Width(), bottom = top + c.Height();
      const char* where = nullptr;
      // A bar along an edge from end to end (a status bar) is docked there.
      const bool across = pixel(left) <= 1 && pixel(right) >= pixel(area.width);
      const bool down = pixel(top) <= 1 && pixel(bottom) >= pixel(area.height);
      if (!down && pixel(left) > 1 && pixel(right) >= pixel(area.width) && right <= area.width + px)
        where = "right";
      else if (!across && pixel(top) > 1 && pixel(bottom) >= pixel(area.height) &&
               bottom <= area.height + px)
        where = "bottom";
      if (where)
        return std::string("sits against the ") + where + " edge of " +
               (holder ? ShownName(*holder) : std::string("the window"));
    }
    if (!holder || scrolled.count(ShownName(*holder))) return {};
    left += holder->Left();
    top += holder->Top();
  }
}

// The colour a control's own area shows where nothing covers it, or nothing
// when a picture covers it.
std::optional<Color> PlainColour(const Form& form, const Control* c) {
  if (!c) {
    if (form.GetPicture()) return std::nullopt;
    return form.BackColor();
  }
  if (const auto* box = dynamic_cast<const PictureBox*>(c)) {
    if (box->GetPicture() || !box->Drawing().Commands.empty() || box->Paint) return std::nullopt;
  }
  return c->BackColor();
}

// Whether a picture box's sunken border shows no right or bottom edge: the
// classic border lights those edges, white outside and the face colour
// inside, so that on a white holder a box in the face colour shows them
// nowhere and looks open, or cut off, there.
bool HidesLitEdges(const Form& form, const Control& c) {
  const auto* box = dynamic_cast<const PictureBox*>(&c);
  if (!box || box->BorderStyle() == 0 || box->Appearance() == 0) return false;
  const auto white = [](Color colour) {
    return colour == RGB(255, 255, 255) || colour == 0x80000005;
  };
  const auto face = [](Color colour) {
    return colour == kFaceColour || colour == RGB(212, 208, 200);
  };
  const std::optional<Color> inside = PlainColour(form, box);
  const std::optional<Color> under = PlainColour(form, box->Container());
  return inside && under && face(*inside) && white(*under);
}

// A filled shape at least this many pixels each way is a box, not a dot,
// a swatch or a bar.
constexpr int kBoxPixels = 15;

// Whether a filled shape stands apart as an empty box: it holds, frames or
// touches no other control and marks no place on a picture, so nothing
// tells what its colour stands for.
bool EmptyShape(const std::vector<const Control*>& shown, size_t at, int px) {
  const auto* shape = dynamic_cast<const Shape*>(shown[at]);
  if (!shape || shape->FillStyle() != vbFSSolid) return false;
  if (shape->Width() < kBoxPixels * px || shape->Height() < kBoxPixels * px) return false;
  // A mark on a picture (a scale, a chart) points at a place on it.
  if (const auto* holder = dynamic_cast<const PictureBox*>(shape->Container());
      holder && (holder->GetPicture() || !holder->Drawing().Commands.empty() || holder->Paint))
    return false;
  const auto pixel = [px](int twips) { return static_cast<int>(std::lround(double(twips) / px)); };
  for (size_t i = 0; i < shown.size(); ++i) {
    const Control& o = *shown[i];
    if (i == at || o.Container() != shape->Container() || IsAny(o, {"Line"})) continue;
    // Within a pixel of it, or over it.
    const int w = pixel(std::min(o.Left() + o.Width(), shape->Left() + shape->Width())) -
                  pixel(std::max(o.Left(), shape->Left()));
    const int h = pixel(std::min(o.Top() + o.Height(), shape->Top() + shape->Height())) -
                  pixel(std::max(o.Top(), shape->Top()));
    if (w >= -1 && h >= -1) return false;
  }
  return true;
}

// Whether `other` lies in a blank of a check box's or option's caption;
// windows put a picture or an entry box there on purpose.
bool InCaptionBlank(const Control& c, const Box& other, int px) {
  for (const CaptionBlank& blank : CaptionBlanks(c)) {
    if (other.left >= blank.left - px && other.right <= blank.right + px) return true;
  }
  return false;
}

// Whether two controls drawn in boxes `x` and `y` share more than a pixel's
// edge, on the whole pixels the screen places them on.
bool Intersect(const Box& x, const Box& y, int px) {
  const auto pixel = [px](int twips) { return static_cast<int>(std::lround(double(twips) / px)); };
  const int w = pixel(std::min(x.right, y.right)) - pixel(std::max(x.left, y.left));
  const int h = pixel(std::min(x.bottom, y.bottom)) - pixel(std::max(x.top, y.top));
  return w > 1 && h > 1;
}

// Whether a label shows only its caption's text, on what holds it.
bool IsBareCaption(const Control& c) {
  const auto* l = dynamic_cast<const Label*>(&c);
  return l && l->BackStyle() == vbTransparent && l->BorderStyle() == 0 && !DrawsNothing(c);
}

// Where a control's ink lies, in twips of its holder: a bare caption's
// letters (a line without the blanks it starts or ends with, which draw
// nothing), the picture of a picture box with nothing else on it (drawn
// at its own size from the box's corner), else the whole control.
struct Ink {
  double left, top, right, bottom;
};
Ink InkOf(const Control& c, const Box& box, const Driver& d, int px) {
  Ink whole{double(box.left), double(box.top), double(box.right), double(box.bottom)};
  if (const auto* pic = dynamic_cast<const PictureBox*>(&c)) {
    if (pic->BorderStyle() != 0 || !pic->GetPicture() || pic->Paint ||
        !pic->Drawing().Commands.empty())
      return whole;
    const PixelArea area = PictureContent(pic->GetPicture());
    return {c.Left() + area.left * px, c.Top() + area.top * px,
            std::min(whole.right, c.Left() + area.right * px),
            std::min(whole.bottom, c.Top() + area.bottom * px)};
  }
  if (!IsBareCaption(c)) return whole;
  const auto& l = static_cast<const Label&>(c);
  const std::string text = l.UseMnemonic() ? StripAccessKeys(l.Caption()) : l.Caption();
  if (text.find_first_of("\r\n") != std::string::npos) return whole;
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  const double lead = d.TextWidth(c.GetFont(), text.substr(0, first));
  const double ink = d.TextWidth(c.GetFont(), text.substr(first, last + 1 - first));
  const double used = d.TextWidth(c.GetFont(), text);
  if (lead + ink > c.Width()) return whole;  // wrapped or cut
  double start = c.Left();
  if (l.Alignment() == vbRightJustify) start += c.Width() - used;
  if (l.Alignment() == vbCenter) start += (c.Width() - used) / 2;
  return {start + lead, whole.top, start + lead + ink, whole.bottom};
}

// Whether the line a box shape draws around itself runs through a label's
// text: the label's ink reaches over the line, neither wholly inside the
// box (a caption it frames) nor clear of it. The ink's lowest pixels may
// reach a little past the line below: a line's descent leaves them blank.
bool OutlineCrosses(const Control& back, const Control& front, const Box& drawn, const Driver& d,
                    int px) {
  const auto* shape = dynamic_cast<const Shape*>(&back);
  if (!shape || shape->BorderStyle() == 0 || shape->GetShape() == vbShapeOval ||
      shape->GetShape() == vbShapeCircle || !dynamic_cast<const Label*>(&front))
    return false;
  const Ink ink = InkOf(front, drawn, d, px);
  const double left = shape->Left(), top = shape->Top();
  const double right = left + shape->Width(), bottom = top + shape->Height();
  const double across = std::min(ink.right, right) - std::max(ink.left, left);
  const double down = std::min(ink.bottom, bottom) - std::max(ink.top, top);
  if (across <= px || down <= px) return false;
  const double line = std::max(1, shape->BorderWidth()) * px;
  const bool inside = ink.left >= left + line - px && ink.right <= right - line + px &&
                      ink.top >= top + line - px && ink.bottom <= bottom - line + 3 * px;
  return !inside;
}

// How close a caption's letters may come to a neighbour beside them before
// they seem to run into it.
constexpr double kCaptionRoomPixels = 2.5;

// Whether a control is a bar docked along a whole side of what holds it,
// across it (`across`) or down it: what meets it there meets its edge.
bool Docked(const Form& form, const Control& c, bool across, int px) {
  const auto pixel = [px](int twips) { return static_cast<int>(std::lround(double(twips) / px)); };
  const Area area = ClientArea(form, c.Container(), px);
  if (across) return pixel(c.Left()) <= 1 && pixel(c.Left() + c.Width()) >= pixel(area.width) - 1;
  return pixel(c.Top()) <= 1 && pixel(c.Top() + c.Height()) >= pixel(area.height) - 1;
}

// One control as the check sees it on screen: where it draws, and where
// its ink lies (found when asked).
struct Seen {
  const Control& c;
  Box drawn;
  std::optional<Ink> ink;
};

// Two neighbours that do not lie over each other but stand against each
// other: a caption's letters running up to a neighbour's ink beside them,
// two pixels or less away, or two bordered controls with no pixel between
// their borders, one beside or over the other along part of its edge only.
// Lined up along the whole edge they make one control (a date box and its
// calendar button), and a bar docked along a side of the window (a tool
// bar, a status bar) meets what it docks against. The control to name and
// the finding; none when they stand clear.
std::optional<std::pair<const Control*, std::string>> StandAgainst(const Form& form, Seen& a,
                                                                   Seen& b, const Driver& d,
                                                                   int px) {
  const Box &x = a.drawn, &y = b.drawn;
  const auto pixel = [px](int twips) { return static_cast<int>(std::lround(double(twips) / px)); };
  // Far apart either way: nothing to find.
  const int across = pixel(std::min(x.right, y.right)) - pixel(std::max(x.left, y.left));
  const int down = pixel(std::min(x.bottom, y.bottom)) - pixel(std::max(x.top, y.top));
  if (across < -kCaptionRoomPixels - 1 || down < -1) return {};
  // A background may hold its neighbour.
  if ((IsBackground(a.c) && Encloses(a.c, b.c)) || (IsBackground(b.c) && Encloses(b.c, a.c)))
    return {};
  const auto ink = [&](Seen& one) -> const Ink& {
    if (!one.ink) one.ink = InkOf(one.c, one.drawn, d, px);
    return *one.ink;
  };
  for (Seen* caption : {&a, &b}) {
    if (!IsBareCaption(caption->c)) continue;
    Seen& other = caption == &a ? b : a;
    const Ink& i = ink(*caption);
    const Ink& o = ink(other);
    const double shared = std::min(i.bottom, o.bottom) - std::max(i.top, o.top);
    const double gap = std::max(o.left - i.right, i.left - o.right);
    if (shared > px && gap > -px && gap < kCaptionRoomPixels * px)
      return std::pair{&caption->c, "its caption runs up against " + ShownName(other.c)};
  }
  if (!DrawsEdges(a.c) || !DrawsEdges(b.c)) return {};
  const auto lined = [&](int from1, int to1, int from2, int to2) {
    return std::abs(pixel(from1) - pixel(from2)) <= 1 && std::abs(pixel(to1) - pixel(to2)) <= 1;
  };
  const bool side = down > 1 && across >= 0 && across <= 1 &&
                    !lined(x.top, x.bottom, y.top, y.bottom) && !Docked(form, a.c, false, px) &&
                    !Docked(form, b.c, false, px);
  const bool over = across > 1 && down >= 0 && down <= 1 &&
                    !lined(x.left, x.right, y.left, y.right) && !Docked(form, a.c, true, px) &&
                    !Docked(form, b.c, true, px);
  if (side || over) return std::pair{&b.c, "sits against the border of " + ShownName(a.c)};
  return {};
}

// Why a button shows nothing a user could know it by: neither caption nor
// picture, or only a picture and no tooltip to name it. "" when it shows
// either.
std::string BlankButton(const Control& c) {
  const auto* b = dynamic_cast<const CommandButton*>(&c);
  if (!b || !StripAccessKeys(b->Caption()).empty()) return {};
  if (b->Style() != 1 || !b->GetPicture()) return "a button with neither caption nor picture";
  if (b->ToolTipText().empty()) return "a picture button without a tooltip";
  return {};
}

}  // namespace

std::vector<CaptionBlank> CaptionBlanks(const Control& c) {
  std::string caption;
  if (const auto* k = dynamic_cast<const CheckBox*>(&c); k && k->Alignment() == 0)
    caption = StripAccessKeys(k->Caption());
  if (const auto* o = dynamic_cast<const OptionButton*>(&c); o && o->Alignment() == 0)
    caption = StripAccessKeys(o->Caption());
  std::vector<CaptionBlank> out;
  if (caption.empty() || !c.Parent()) return out;
  const Driver& d = c.Parent()->GetDriver();
  const int box = c.Left() + kIndicatorTwips, text = c.Left() + kCaptionIndentTwips;
  for (size_t at = caption.find(' '); at != std::string::npos;) {
    const size_t end = std::min(caption.find_first_not_of(' ', at), caption.size());
    if (at == 0 || end - at >= 2) {
      out.push_back({at == 0 ? box : text + d.TextWidth(c.GetFont(), caption.substr(0, at)),
                     text + d.TextWidth(c.GetFont(), caption.substr(0, end))});
    }
    at = caption.find(' ', end);
  }
  return out;
}

std::vector<LayoutProblem> CheckLayout(const Form& form, const std::set<std::string>& scrolled) {
  const Driver& d = form.GetDriver();
  const int px = std::max(1, d.TwipsPerPixelX());
  std::vector<const Control*> shown;
  for (const Control* c : form.Controls()) {
    if (!Unseen(*c) && c->EffectivelyVisible() && c->Width() > 0 && c->Height() > 0)
      shown.push_back(c);
  }
  std::vector<LayoutProblem> out;
  auto report = [&](const Control& c, const std::string& what) {
    out.push_back({ShownName(c), ShownName(c) + ": " + what});
  };
  std::vector<Seen> seen;
  seen.reserve(shown.size());
  for (const Control* c : shown) seen.push_back({*c, DrawnBox(*c, d), std::nullopt});
  // A button hidden now only with the panel that holds it shows as it is
  // once the panel does.
  for (const Control* c : form.Controls()) {
    const Control* panel = c->Container();
    if (!c->Visible() || c->EffectivelyVisible() || !panel) continue;
    while (panel->Visible() && panel->Container()) panel = panel->Container();
    if (const std::string why = BlankButton(*c); !why.empty())
      report(*c, why + ", where " + ShownName(*panel) + " shows it");
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    const Control& c = *shown[i];
    // A background may reach past its window unless it draws a border,
    // which it would lose there.
    if (!IsBackground(c) || DrawsEdges(c)) {
      if (const Control* cut = Cutter(form, c, scrolled, px); cut != &c)
        report(c, "lies outside " + (cut ? ShownName(*cut) : std::string("the window")));
      else if (const std::string why = AgainstEdge(form, c, scrolled, px); !why.empty())
        report(c, why);
    }
    if (const std::string why = CaptionTrouble(c, d, px); !why.empty()) report(c, why);
    if (const auto* grid = dynamic_cast<const FlexGrid*>(&c)) {
      for (const std::string& why : CutHeadings(*grid, d, px)) report(c, why);
      if (const std::string why = FewRows(*grid); !why.empty()) report(c, why);
      if (const std::string why = ColumnsOutOfView(form, *grid, px); !why.empty()) report(c, why);
    }
    if (const std::string why = BarePatch(form, shown, i, px); !why.empty()) report(c, why);
    if (CutsPicture(form, shown, i, px)) report(c, "its picture is cut off by the box");
    if (EndsShortOfPicture(form, shown, c, px))
      report(c, "its colour shows past the end of its picture");
    if (const std::string why = MixedPrecisions(c, d); !why.empty()) report(c, why);
    if (HidesLitEdges(form, c)) report(c, "its sunken border shows no right or bottom edge");
    if (EmptyShape(shown, i, px)) report(c, "an empty box: it holds, frames or touches nothing");
    if (const std::string why = FewLines(c, d, px); !why.empty()) report(c, why);
    if (const std::string why = OffMiddle(c, d, px); !why.empty()) report(c, why);
    if (ActsOnClick(c) && ShowsNothing(form, shown, i))
      report(c, "acts on a click but shows nothing");
    if (FocusGoesNowhere(form, c)) report(c, "has the focus but takes no keys");
    if (const std::string why = BlankButton(c); !why.empty()) report(c, why);
    if (DrawsNothing(c) || IsAny(c, {"Line"})) continue;
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Control& o = *shown[j];
      if (o.Container() != c.Container() || DrawsNothing(o) || IsAny(o, {"Line"})) continue;
      if (IsBackground(c) && IsBackground(o)) continue;
      if (!Intersect(seen[i].drawn, seen[j].drawn, px)) {
        if (const auto against = StandAgainst(form, seen[i], seen[j], d, px))
          report(*against->first, against->second);
        continue;
      }
      if (InCaptionBlank(c, seen[j].drawn, px) || InCaptionBlank(o, seen[i].drawn, px)) continue;
      if (IsBackground(c) || IsBackground(o)) {
        // Lying on a background is the design; being covered by it is not,
        // nor a box's line drawn through a caption.
        const bool cBack = IsBackground(c);
        const Control& back = cBack ? c : o;
        const Control& front = cBack ? o : c;
        if (OutlineCrosses(back, front, seen[cBack ? j : i].drawn, d, px)) {
          report(front, "its caption is crossed by the line of " + ShownName(back));
          continue;
        }
        if (DrawnAbove(back, cBack ? i : j, front, cBack ? j : i))
          report(front, "is covered by " + ShownName(back));
        continue;
      }
      report(c, "overlaps " + ShownName(o));
    }
  }
  return out;
}

std::vector<LayoutProblem> CheckCommandsOnScreen(const Form& form,
                                                 const std::set<std::string>& scrolled) {
  const Driver& d = form.GetDriver();
  const int px = std::max(1, d.TwipsPerPixelX());
  const PixelBox screen{0, 0, d.ScreenWidth() / px, d.ScreenHeight() / px};
  // The commands that must stay in view however the inside scrolls: the
  // row along the bottom, and every line of commands in the window's lower
  // third that lies where that row does (on the window, or in the row's
  // holder): its row of buttons in one line or several. A line inside a
  // panel (its tabs, its own buttons) goes with the panel.
  std::vector<const Control*> row = BottomCommands(form);
  const Control* holder = row.empty() ? nullptr : RowHolder(row);
  const int height = form.Height() - d.FormFrameSize(form).Height;
  const auto lowerThird = [&](const Control* c) {
    return c->Container() == holder && 3 * (height - PlaceInForm(*c).top) <= height;
  };
  for (const Control* c : CommandRows(form)) {
    if (lowerThird(c)) row.push_back(c);
  }
  // So does every command there that stands below all else its holder
  // shows but commands, switches and labels: the window's own commands
  // under its content, as a tree's expand and collapse buttons.
  if (!row.empty()) {
    for (const Control* c : WindowCommands(form)) {
      if (!lowerThird(c) || std::find(row.begin(), row.end(), c) != row.end()) continue;
      const int top = PlaceInForm(*c).top;
      const bool under =
          std::none_of(form.Controls().begin(), form.Controls().end(), [&](const Control* o) {
            return o->Container() == holder && o->EffectivelyVisible() && !Unseen(*o) &&
                   !IsCommand(*o) &&
                   !IsAny(*o, {"CheckBox", "OptionButton", "Label", "Line", "Shape"}) &&
                   PlaceInForm(*o).bottom > top;
          });
      if (under) row.push_back(c);
    }
  }
  std::vector<LayoutProblem> out;
  for (const Control* c : WindowCommands(form)) {
    const Control* shown = c;
    for (const Control* h = c->Container(); h && shown; h = h->Container()) {
      if (scrolled.count(ShownName(*h))) shown = h->Container();
    }
    if (!shown) continue;
    const std::optional<ScreenPlace> place = d.PlaceOnScreen(*shown);
    if (!place) continue;
    std::string why;
    if (!screen.Holds(place->whole)) {
      why = "lies outside the screen";
    } else if (place->seen != place->whole) {
      why = "is cut off on the screen";
    } else if (place->scrolls && std::find(row.begin(), row.end(), c) != row.end()) {
      why = "scrolls out of view with the window's inside";
    }
    if (!why.empty()) out.push_back({ShownName(*c), ShownName(*c) + ": " + why});
  }
  return out;
}

}  // namespace ui
