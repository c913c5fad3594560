// Views of the controls the driver draws itself: frames, picture boxes,
// images, shapes, lines and the data control's bar.
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/painting.h"
#include "qtui/views.h"
#include "ui/controls.h"
#include "ui/datacontrol.h"
#include "ui/form.h"

namespace qtui::detail {

namespace {

// A widget whose painting is a function of its view.
class PaintedWidget : public QWidget {
 public:
  // The callable stays with the widget for its whole life, and the views below pass lambdas that
  // capture the view itself, so a view has to exist for as long as its widget can still paint.
  PaintedWidget(QWidget* parent, std::function<void(QPainter&, const QRect&)> paint)
      : QWidget(parent), paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Qt does not support exceptions passing through its event handlers, so one derived from
    // std::exception must end here.
    try {
      if (paint_) paint_(p, rect());
    } catch (const std::exception&) {
      // A control read in the middle of a change; the next paint draws it.
    }
  }

 private:
  std::function<void(QPainter&, const QRect&)> paint_;
};

// The sunken edge of the classic 3-D look: grey and black outside, white
// and light grey inside.
void DrawSunken(QPainter& p, const QRect& r, int width) {
  static const QColor kTopLeft[] = {QColor(0x80, 0x80, 0x80), QColor(0x40, 0x40, 0x40)};
  static const QColor kBottomRight[] = {QColor(0xFF, 0xFF, 0xFF), QColor(0xD4, 0xD0, 0xC8)};
  QRect edge = r;
  // Each pass draws one ring a pixel inside the last; both tables hold two colours, so a larger
  // width still gives two rings. For corners (0,0) and (99,49) the second ring runs from (1,1) to
  // (98,48).
  for (int i = 0; i < width && i < 2; ++i) {
    p.setPen(kTopLeft[i]);
    p.drawLine(edge.topLeft(), edge.topRight());
    p.drawLine(edge.topLeft(), edge.bottomLeft());
    // The light edges come second and therefore own the two corners they share with the dark ones,
    // top right and bottom left.
    p.setPen(kBottomRight[i]);
    p.drawLine(edge.bottomLeft(), edge.bottomRight());
    p.drawLine(edge.topRight(), edge.bottomRight());
    edge.adjust(1, 1, -1, -1);
  }
}

// --- Frame -------------------------------------------------------------------

class FrameView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  // The cast is unchecked: it relies on MakeGraphicView having tested the control's type, and on
  // the caller having made sure that control_ is not null.
  ui::Frame& frame() const { return static_cast<ui::Frame&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* w = new PaintedWidget(parent, [this](QPainter& p, const QRect& r) { Paint(p, r); });
    // Qt fills the background from the palette before the paint event, so Paint adds just the
    // etched line and the caption.
    w->setAutoFillBackground(true);
    return w;
  }
  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    // Qt does not know what the paint function reads, so a new caption would stay unseen without
    // this. update() queues a paint and does not draw at once.
    if (what == ui::Prop::Text || what == ui::Prop::Other) widget_->update();
  }

  // The etched line, broken at the top by the caption.
  void Paint(QPainter& p, const QRect& r) {
    if (!control_) return;
    const QFontMetrics fm(widget_->font());
    const QString caption = PlainText(frame().Caption(), true);
    // The line's top runs through the middle of the caption: a font 16 pixels high puts it at 8.
    // Without a caption it sits on the widget's top edge.
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    if (frame().BorderStyle() == 1) {
      p.setPen(QColor(0x80, 0x80, 0x80));
      // A one-pixel outline reaches one pixel beyond its rectangle's size. In a widget 100 wide
      // the grey one covers x 0 to 98 and the white one, shifted by one, 1 to 99, so both fit and
      // together look like a groove.
      p.drawRect(QRect(0, top, r.width() - 2, r.height() - top - 2));
      p.setPen(Qt::white);
      p.drawRect(QRect(1, top + 1, r.width() - 2, r.height() - top - 2));
    }
    if (caption.isEmpty()) return;
    const QRect text(8, 0, fm.horizontalAdvance(caption) + 4, fm.height());
    // This wipes the stretch of line behind the caption, so it must follow the two outlines and
    // precede the text. A caption 40 pixels wide clears 44 from x 8 and starts at x 10, which
    // leaves 2 pixels free on either side.
    p.fillRect(text, ToQColor(frame().BackColor()));
    p.setPen(widget_->isEnabled() ? ToQColor(frame().ForeColor()) : QColor(0x80, 0x80, 0x80));
    p.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
  }
};

// --- PictureBox ----------------------------------------------------------------

// The outer widget draws the border; the inner one (where contained controls
// sit) draws the background, the picture and the drawing.
class PictureBoxView : public ControlView {
 public:
  using ControlView::ControlView;
  // inner_ is null until CreateWidget has made it and again once Qt has destroyed it; the outer
  // widget stands in then.
  QWidget* content() const override { return inner_ ? inner_.data() : widget_.data(); }

 protected:
  ui::PictureBox& box() const { return static_cast<ui::PictureBox&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* outer =
        new PaintedWidget(parent, [this](QPainter& p, const QRect& r) { PaintBorder(p, r); });
    inner_ = new PaintedWidget(outer, [this](QPainter& p, const QRect& r) { PaintInside(p, r); });
    // PaintInside begins by filling its whole rectangle, so Qt need not erase first. If that fill
    // is ever dropped or made smaller, old pixels will remain in the uncovered part.
    inner_->setAttribute(Qt::WA_OpaquePaintEvent);
    inner_->setFocusPolicy(Qt::NoFocus);
    Watch(inner_);
    return outer;
  }

  // The width must match what PaintBorder draws: two rings for the 3-D look, one black line for
  // the flat one. Apply insets the inner widget by it, so a smaller value would let the inside
  // cover the border.
  int BorderPx() const {
    if (!box().BorderStyle()) return 0;
    return box().Appearance() ? 2 : 1;
  }

  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    switch (what) {
      case ui::Prop::Geometry:
      case ui::Prop::Other: {
        const int b = BorderPx();
        // The base class has run already, and the inner rectangle follows from the outer one as it
        // is now. With a 3-D border, 100 by 60 outside leaves 96 by 56 inside at (2,2).
        inner_->setGeometry(widget_->rect().adjusted(b, b, -b, -b));
        widget_->update();
        if (what == ui::Prop::Other) SchedulePaintEvent();  // Refresh
        break;
      }
      case ui::Prop::Picture:
      case ui::Prop::Colors:
        inner_->update();
        break;
      default:
        break;
    }
  }

  void AfterBuild() override { SchedulePaintEvent(); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A resize schedules Paint but is not consumed; the base filter still sees the event and
    // decides the result.
    if (watched == inner_ && event->type() == QEvent::Resize) SchedulePaintEvent();
    return ControlView::eventFilter(watched, event);
  }

  // A picture box with a Paint handler draws its content there; the window
  // layer clears a drawing that is not kept (AutoRedraw off) first. A box
  // without one keeps what the program drew.
  void SchedulePaintEvent() {
    // Requests made while one is pending merge into it, so a burst of resizes and refreshes fires
    // one Paint. control_ is tested before box() dereferences it.
    if (paintPending_ || !control_ || !box().Paint) return;
    paintPending_ = true;
    // The zero delay moves the handler out of the current Apply or resize event into a later pass
    // of the event loop. With the view as context object, Qt drops the call if the view is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
      // Cleared before the checks and the handler: an early return must not block later requests,
      // and a change the handler itself makes may schedule another Paint.
      paintPending_ = false;
      if (!Alive() || !widget_ || !widget_->isVisible()) return;
      Call([&] { box().NotifyPaint(); });
    });
  }

  void PaintBorder(QPainter& p, const QRect& r) {
    if (!control_ || !box().BorderStyle()) return;
    if (box().Appearance()) {
      DrawSunken(p, r.adjusted(0, 0, -1, -1), 2);
    } else {
      p.setPen(Qt::black);
      // The outline covers one pixel more than the rectangle's size, so a box 100 wide is drawn as
      // 99 to end on its last pixel.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }

  void PaintInside(QPainter& p, const QRect& r) {
    if (!control_) return;
    // The order is the stacking: background, then picture, then the program's drawing on top.
    p.fillRect(r, ToQColor(box().BackColor()));
    if (const ui::Picture& pic = box().GetPicture())
      p.drawImage(QPoint(0, 0), PictureImage(pic, p.device()->devicePixelRatio()));
    DrawScale scale;
    // The drawing is kept in twips, of which 20 make a point. At 15 twips per pixel, 1500 twips
    // become 100 pixels and a point becomes 1.33 pixels.
    scale.x = scale.y = 1.0 / tpp();
    scale.pixelsPerPoint = 20.0 / tpp();
    PaintDrawList(p, box().Drawing(), scale, ToQColor(box().BackColor()));
  }

  // Mouse positions in the box's own scale, from its inner top left corner.
  QPointF Twips(QWidget* target, QPointF pos) const override {
    // The event may come from the outer widget or the inner one; mapping to inner_ first leaves
    // the border out of the result. ScaleX and ScaleY convert a distance, so the scale's own
    // origin is added afterwards. At 15 twips per pixel, 10 pixels are 150 twips; if those make 10
    // units and ScaleLeft is 5, the result is 15.
    const QPointF local = MapBetween(target, inner_, pos);
    const double tx = local.x() * tpp(), ty = local.y() * tpp();
    return QPointF(box().ScaleLeft() + box().ScaleX(tx, ui::vbTwips, ui::vbUser),
                   box().ScaleTop() + box().ScaleY(ty, ui::vbTwips, ui::vbUser));
  }

 private:
  QPointer<QWidget> inner_;
  // True from the scheduling of a Paint until its timer runs.
  bool paintPending_ = false;
};

// --- Image -------------------------------------------------------------------

class ImageView : public ControlView {
 public:
  using ControlView::ControlView;
  bool IsWindowed() const override { return false; }

 protected:
  ui::Image& image() const { return static_cast<ui::Image&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    return new PaintedWidget(parent, [this](QPainter& p, const QRect& r) {
      if (!control_) return;
      if (const ui::Picture& pic = image().GetPicture()) {
        const QImage img = PictureImage(pic, p.device()->devicePixelRatio());
        if (image().Stretch()) {
          p.setRenderHint(QPainter::SmoothPixmapTransform);
          // Stretched, the picture fills the whole widget without regard to its proportions;
          // otherwise it keeps its size and the widget's edge cuts it off.
          p.drawImage(r, img);
        } else {
          p.drawImage(QPoint(0, 0), img);
        }
      }
      // The border comes after the picture and lies over its outermost pixels.
      if (image().BorderStyle()) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
    });
  }
  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    if (what == ui::Prop::Picture || what == ui::Prop::Other) widget_->update();
  }
};

// --- Shape -------------------------------------------------------------------

class ShapeView : public ControlView {
 public:
  using ControlView::ControlView;
  bool IsWindowed() const override { return false; }

 protected:
  ui::Shape& shape() const { return static_cast<ui::Shape&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* w = new PaintedWidget(parent, [this](QPainter& p, const QRect& r) { Paint(p, r); });
    // Shapes take no mouse input: what lies below them gets it.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
  }
  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    // Every property Paint reads changes the look, so any change repaints without sorting them
    // out.
    widget_->update();
  }

  void Paint(QPainter& p, const QRect& r) {
    if (!control_) return;
    const ui::Shape& s = shape();
    const int kind = s.GetShape();
    QRectF box = r;
    // These kinds keep equal sides, centred in the control: 100 by 60 gives a square of 60 at x
    // 20, y 0.
    if (kind == ui::vbShapeSquare || kind == ui::vbShapeCircle ||
        kind == ui::vbShapeRoundedSquare) {
      const double side = std::min(r.width(), r.height());
      box = QRectF(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    }
    const int width = std::max(1, s.BorderWidth());
    const bool border = s.BorderStyle() != 0;
    // The border lies inside the shape's outline.
    const double inset = border ? width / 2.0 : 0;
    // A pen is centred on its path, so the path moves in by half the width: a border of 4 in a box
    // 100 wide runs from 2 to 98 and its stroke covers 0 to 100. A one-pixel pen gives up one more
    // pixel at the right and bottom to stay within the widget.
    box.adjust(inset, inset, -inset - (width == 1 ? 1 : 0), -inset - (width == 1 ? 1 : 0));
    static const Qt::PenStyle kStyles[] = {Qt::NoPen,    Qt::SolidLine,   Qt::DashLine,
                                           Qt::DotLine,  Qt::DashDotLine, Qt::DashDotDotLine,
                                           Qt::SolidLine};
    // The clamp keeps an unexpected style inside the table of seven; style 6 is drawn solid, like
    // style 1.
    QPen pen(ToQColor(s.BorderColor()), width, kStyles[std::clamp(s.BorderStyle(), 0, 6)]);
    // A sixth of the shorter side: a box of 120 by 60 gets corners of radius 10.
    const double radius = std::min(box.width(), box.height()) / 6;
    // Back colour, fill and border go through the same outline, so they coincide. The painter
    // keeps its brush, pen and hints between calls, which is why each call sets them all.
    auto draw = [&](const QBrush& brush, const QPen& outline) {
      p.setBrush(brush);
      p.setPen(outline);
      switch (kind) {
        case ui::vbShapeOval:
        case ui::vbShapeCircle:
          p.setRenderHint(QPainter::Antialiasing, true);
          p.drawEllipse(box);
          break;
        case ui::vbShapeRoundedRectangle:
        case ui::vbShapeRoundedSquare:
          p.setRenderHint(QPainter::Antialiasing, true);
          p.drawRoundedRect(box, radius, radius);
          break;
        default:
          p.setRenderHint(QPainter::Antialiasing, false);
          p.drawRect(box);
          break;
      }
    };
    // The back colour goes first because a hatched fill leaves gaps through which it shows. The
    // border is last, so neither fill covers its inner half.
    if (s.BackStyle() == ui::vbOpaque) draw(ToQColor(s.BackColor()), Qt::NoPen);
    if (s.FillStyle() != ui::vbFSTransparent) {
      static const Qt::BrushStyle kFills[] = {
          Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
          Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      draw(QBrush(ToQColor(s.FillColor()), kFills[std::clamp(s.FillStyle(), 0, 7)]), Qt::NoPen);
    }
    if (border) draw(Qt::NoBrush, pen);
  }
};

// --- Line --------------------------------------------------------------------

class LineView : public ControlView {
 public:
  using ControlView::ControlView;
  bool IsWindowed() const override { return false; }

 protected:
  ui::Line& line() const { return static_cast<ui::Line&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    auto* w = new PaintedWidget(parent, [this](QPainter& p, const QRect&) {
      if (!control_ || line().BorderStyle() == 0) return;
      static const Qt::PenStyle kStyles[] = {Qt::NoPen,    Qt::SolidLine,   Qt::DashLine,
                                             Qt::DotLine,  Qt::DashDotLine, Qt::DashDotDotLine,
                                             Qt::SolidLine};
      p.setPen(QPen(ToQColor(line().BorderColor()), std::max(1, line().BorderWidth()),
                    kStyles[std::clamp(line().BorderStyle(), 0, 6)]));
      // Both ends are relative to the widget and are set by GeometryPx, which must therefore have
      // run for the current position before this paints.
      p.drawLine(from_, to_);
    });
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
  }

  // The widget covers the line's ends; the line is drawn between them.
  QRect GeometryPx() const override {
    const int t = tpp();
    const QPoint a(Px(line().X1(), t), Px(line().Y1(), t));
    const QPoint b(Px(line().X2(), t), Px(line().Y2(), t));
    const int pad = std::max(1, line().BorderWidth());
    // The ends may come in any order, hence the normalizing; the padding gives a level or upright
    // line room for its thickness. With ends (10,20) and (50,40) and width 1 the box runs from
    // (9,19) to (51,41), and the stored ends become (1,1) and (41,21).
    const QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad);
    from_ = a - box.topLeft();
    to_ = b - box.topLeft();
    return box;
  }
  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    // The box depends on the border width through its padding, so a change reported as Other works
    // out the place and both ends again before repainting.
    if (what == ui::Prop::Other) ApplyGeometry();
    widget_->update();
  }

 private:
  // Written by the const GeometryPx and read when painting, hence mutable.
  mutable QPoint from_, to_;
};

// --- Data control ----------------------------------------------------------

// The record navigation bar: the arrows at both ends, the caption between.
class DataControlView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  ui::DataControl& data() const { return static_cast<ui::DataControl&>(*control_); }

  QWidget* CreateWidget(QWidget* parent) override {
    return new PaintedWidget(parent, [this](QPainter& p, const QRect& r) {
      if (!control_) return;
      p.fillRect(r, ToQColor(data().BackColor()));
      DrawSunken(p, r.adjusted(0, 0, -1, -1), 1);
      // Square arrow cells, narrower when the bar is too short for four.
      const int side = std::max(1, std::min(r.height(), r.width() / 4));
      // fromUtf8 reads these below, so the compiler has to encode narrow strings as UTF-8.
      static const char* kArrows[] = {"|\u25C0", "\u25C0", "\u25B6", "\u25B6|"};
      p.setPen(ToQColor(data().ForeColor()));
      for (int i = 0; i < 4; ++i) {
        // Two cells count from the left end and two from the right: with a width of 200 and cells
        // of 30 they start at 0, 30, 140 and 170.
        const int x = i < 2 ? i * side : r.width() - (4 - i) * side;
        const QRect cell(x, 0, side, side);
        p.drawRect(cell.adjusted(1, 1, -2, -2));
        p.drawText(cell, Qt::AlignCenter, QString::fromUtf8(kArrows[i]));
      }
      // The caption keeps 4 pixels away from the arrows on both sides, which in the same bar
      // leaves it x 64 to 136.
      p.drawText(r.adjusted(2 * side + 4, 0, -2 * side - 4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                 ToQ(data().Caption()));
    });
  }
  void Apply(ui::Prop what) override {
    ControlView::Apply(what);
    widget_->update();
  }
};

}  // namespace

// The tests here are what make the unchecked casts in the views valid, so each type must be paired
// with its own view. The result is nullptr for a control of none of these types, and the caller
// has to handle that.
ControlView* MakeGraphicView(FormWindow& window, ui::Control& c) {
  if (dynamic_cast<ui::Frame*>(&c)) return new FrameView(window, c);
  if (dynamic_cast<ui::PictureBox*>(&c)) return new PictureBoxView(window, c);
  if (dynamic_cast<ui::Image*>(&c)) return new ImageView(window, c);
  if (dynamic_cast<ui::Shape*>(&c)) return new ShapeView(window, c);
  if (dynamic_cast<ui::Line*>(&c)) return new LineView(window, c);
  if (dynamic_cast<ui::DataControl*>(&c)) return new DataControlView(window, c);
  return nullptr;
}

}  // namespace qtui::detail
