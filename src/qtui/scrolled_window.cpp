// The inside of a window too large for the screen's free area. A window
// that cannot lay itself out for a smaller size (a fixed dialog, a sizable
// window without a Resize, or one that names a least size larger than the
// screen) keeps its form's size and layout: its client area scrolls in a
// body as large as the screen allows, and the row of commands along its
// bottom moves into a strip below the body, in view however the body is
// scrolled. The strip draws what lies under the row in the window, so the
// row looks as it does at the bottom of the whole window.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/window_commands.h"

namespace qtui::detail {
namespace {

// The strip's band starts at most this far above the row, or where what
// lies above the row ends; and a strip narrower than the row keeps this
// margin at its right end.
constexpr int kStripMarginPx = 8;
// The strip takes at most a third of the room, so that the body keeps the
// most of it; a row higher up in the window is no row along its bottom.
constexpr int kStripShare = 3;
// A box the focus goes to shows at least this much of itself from its top
// or left edge before a body at that edge scrolls to it.
constexpr int kEdgePartPx = 120;

}  // namespace

CommandStrip::CommandStrip(FormWindow& window) : QWidget(&window), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CommandStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  window_.PaintStrip(p);
}

QRect FormWindow::ScreenArea() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The room the window's own area has in `area`: the frame comes off, as
// the form counts it until the window system has shown the real one.
QSize FormWindow::RoomIn(const QRect& area) const {
  const int t = tpp();
  const ui::Extent frame = driver_.FormFrameSize(*form_);
  QSize decor(Px(frame.Width, t), std::max(0, Px(frame.Height, t) - MenuBarHeightPx()));
  if (isVisible()) decor = decor.expandedTo(frameGeometry().size() - size());
  return QSize(std::max(1, area.width() - decor.width()),
               std::max(1, area.height() - decor.height()));
}

// A sizable window that lays itself out in its Resize is fitted through
// its form instead (FitToArea), as far as its least size allows.
bool FormWindow::TooLargeFor(const QRect& area) const {
  if (!form_ || form_->WindowState() != ui::vbNormal) return false;
  const int style = form_->BorderStyle();
  const bool sizable = style == ui::vbSizable || style == ui::vbSizableToolWindow;
  const bool fits = sizable && form_->Resize && !form_->MinWidth() && !form_->MinHeight();
  if (style == ui::vbBSNone || fits) return false;
  const QSize client = ClientSizePx();
  const QSize room = RoomIn(area);
  return client.width() > room.width() || client.height() + MenuBarHeightPx() > room.height();
}

void FormWindow::ScrollInside() {
  body_ = new QScrollArea(this);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setWidgetResizable(false);
  body_->setFocusPolicy(Qt::NoFocus);
  holder_ = new QWidget;
  client_->setParent(holder_);
  client_->move(0, 0);
  body_->setWidget(holder_);
  client_->show();
  ChooseStrip();
  body_->show();
  // What takes the focus in the body comes into view: Tab brings it there
  // itself, the program's SetFocus and a click on a half-seen box do not.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (body_ && now && holder_->isAncestorOf(now)) ScrollTo(now);
  });
  ApplyGeometry();
}

// The control the program gave the focus comes into view at once, also in
// a window that is not active yet (one a message box has just left): Qt
// moves its focus only when the window is activated.
void FormWindow::ScrollToFocus() {
  if (!body_ || !form_) return;
  ControlView* v = ViewFor(form_->ActiveControl());
  QWidget* w = v ? v->widget() : nullptr;
  if (w && holder_->isAncestorOf(w)) ScrollTo(w);
}

// Scrolls the body as little as brings `w` into view; of a box larger than
// the body, its top left part. A body at its top or left edge stays there
// while the box shows from its own edge on that side, kEdgePartPx of it at
// least: the window's top and left hold what tells the user where they are
// (an order's number, the labels of its fields, a list's heading), and a
// box cut off at its far side is still seen and typed into.
void FormWindow::ScrollTo(QWidget* w) {
  const QRect r(w->mapTo(holder_, QPoint(0, 0)), w->size());
  const QSize port = body_->viewport()->size();
  const auto bring = [](QScrollBar* bar, int from, int length, int room) {
    int at = bar->value();
    if (at == 0 && from >= 0 && from + std::min(length, kEdgePartPx) <= room) return;
    if (from + length > at + room) at = from + length - room;
    if (from < at) at = from;
    bar->setValue(at);
  };
  bring(body_->horizontalScrollBar(), r.left(), r.width(), port.width());
  bring(body_->verticalScrollBar(), r.top(), r.height(), port.height());
}

// The strip holds the band of the window from a margin above its lowest
// row of commands down: everything wholly in the band that lies in the
// holder of the row (the innermost one that holds all of it) or in the
// holders around that. What reaches into the band from above stays in the
// body, which then goes on as far as it reaches. Chosen again whenever the
// form's size changes: a form laid out anew has its row elsewhere.
void FormWindow::ChooseStrip() {
  std::vector<const ui::Control*> before;
  for (const auto& entry : inStrip_) before.push_back(entry.first);
  inStrip_.clear();
  stripHolders_.clear();
  arrangement_ = {};
  stripFor_ = ClientSizePx();
  if (FindBand(RoomIn(ScreenArea()))) {
    if (!strip_) {
      strip_ = new CommandStrip(*this);
      strip_->show();
    }
  }
  // Members that left the strip go back to their holders first.
  for (const ui::Control* c : before) {
    if (ControlView* v = ViewFor(c); v && !inStrip_.count(c)) v->ApplyGeometry();
  }
  for (const auto& entry : inStrip_) {
    if (ControlView* v = ViewFor(entry.first)) v->ApplyGeometry();
  }
  if (strip_ && inStrip_.empty()) {
    driver_.Discard(strip_);
    strip_ = nullptr;
  }
}

bool FormWindow::FindBand(const QSize& room) {
  const std::vector<const ui::Control*> row = ui::BottomCommands(*form_);
  if (row.empty()) return false;
  const ui::Control* level = ui::RowHolder(row);
  std::vector<const ui::Control*> chain;
  for (const ui::Control* h = level; h; h = h->Container()) chain.insert(chain.begin(), h);
  int rowTop = INT_MAX;
  for (const ui::Control* c : row)
    rowTop = std::min(rowTop, ui::PlaceInForm(*ui::HolderChild(level, *c)).top);

  const int t = tpp();
  std::vector<const ui::Control*> pool;
  for (const ui::Control* c : form_->Controls()) {
    if (dynamic_cast<const ui::Menu*>(c)) continue;
    const bool elsewhere =
        c->Container() && std::find(chain.begin(), chain.end(), c->Container()) == chain.end();
    if (elsewhere || std::find(chain.begin(), chain.end(), c) != chain.end()) continue;
    pool.push_back(c);
  }
  int top = rowTop - kStripMarginPx * t;
  for (const ui::Control* c : pool) {
    const ui::TwipBox box = ui::PlaceInForm(*c);
    if (box.bottom <= rowTop) top = std::max(top, box.bottom);
  }
  const int topPx = Px(top, t);
  const int height = ClientSizePx().height() - topPx;
  if (height <= 0 || height * kStripShare > room.height()) return false;

  stripHolders_ = chain;
  stripTop_ = topPx;
  holderBottom_ = topPx;
  for (const ui::Control* c : pool) {
    const ui::TwipBox box = ui::PlaceInForm(*c);
    if (box.top >= top) {
      QPoint origin;
      if (const ui::Control* in = c->Container()) {
        const ui::TwipBox place = ui::PlaceInForm(*in);
        const int inner = ui::InnerOffset(*in);
        ControlView* v = ViewFor(in);
        origin = v && v->content() ? v->content()->mapTo(client_, QPoint(0, 0))
                                   : QPoint(Px(place.left + inner, t), Px(place.top + inner, t));
      }
      inStrip_.emplace(c, origin - QPoint(0, topPx));
    } else if (box.bottom > top) {
      holderBottom_ = std::max(holderBottom_, Px(box.bottom, t));
    }
  }
  return !inStrip_.empty();
}

// The window's size: the body as large as the room allows, with room for
// the scroll bars it needs, and the strip below it.
QSize FormWindow::ScrolledSize(const QSize& room) const {
  const QSize client = ClientSizePx();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, body_);
  const int bodyHeight = strip_ ? std::min(client.height(), holderBottom_) : client.height();
  const auto stripHeight = [&](int width) {
    return strip_ ? client.height() - stripTop_ + ArrangeStrip(width).extra : 0;
  };
  const int narrow = std::min(client.width(), room.width());
  const bool down = MenuBarHeightPx() + bodyHeight + stripHeight(narrow) > room.height();
  const int wide = client.width() + (down ? bar : 0);
  const int width = std::min(wide, room.width());
  const int tall = MenuBarHeightPx() + bodyHeight + stripHeight(width) + (wide > width ? bar : 0);
  return QSize(width, std::min(tall, room.height()));
}

void FormWindow::LayoutScrolled() {
  const int bar = MenuBarHeightPx();
  const QSize client = ClientSizePx();
  const StripArrangement arrangement = strip_ ? ArrangeStrip(width()) : StripArrangement{};
  const int stripHeight = strip_ ? std::max(0, client.height() - stripTop_) + arrangement.extra : 0;
  client_->setGeometry(0, 0, client.width(), client.height());
  holder_->resize(client.width(),
                  strip_ ? std::min(client.height(), holderBottom_) : client.height());
  body_->setGeometry(0, bar, width(), std::max(0, height() - bar - stripHeight));
  if (!strip_) return;
  strip_->setGeometry(0, height() - stripHeight, width(), stripHeight);
  ApplyArrangement(arrangement);
  strip_->update();
}

// A strip narrower than its row first moves what lies right of the widest
// gap in the row (the room at its left end counted) to the left, as far as
// the gap allows; when that is not room enough, it breaks the row before
// the first part that does not fit and puts the rest on a second line
// below, from where the first starts. Either way every command stays in
// view, whole, as long as each line fits.
FormWindow::StripArrangement FormWindow::ArrangeStrip(int width) const {
  const int t = tpp();
  struct Span {
    int left, right;
  };
  std::vector<Span> spans;
  int top = INT_MAX, bottom = 0;
  for (const auto& entry : inStrip_) {
    const ui::TwipBox box = ui::PlaceInForm(*entry.first);
    spans.push_back({Px(box.left, t), Px(box.right, t)});
    top = std::min(top, Px(box.top, t));
    bottom = std::max(bottom, Px(box.bottom, t));
  }
  StripArrangement out;
  if (spans.empty()) return out;
  // What lies side by side, overlaps merged.
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.left < b.left; });
  std::vector<Span> parts;
  for (const Span& s : spans) {
    if (!parts.empty() && s.left < parts.back().right) {
      parts.back().right = std::max(parts.back().right, s.right);
    } else {
      parts.push_back(s);
    }
  }
  const int right = parts.back().right;
  const int margin = std::clamp(ClientSizePx().width() - right, 0, kStripMarginPx);
  const int over = right + margin - width;
  if (over <= 0) return out;
  int end = 0, widest = -1;
  for (const Span& p : parts) {
    if (p.left - end > widest) {
      widest = p.left - end;
      out.from = p.left;
    }
    end = p.right;
  }
  if (widest - kStripMarginPx >= over) {
    out.move = QPoint(-over, 0);
    return out;
  }
  // The break goes at the widest gap where both lines fit, so that blocks
  // of commands stay together; else before the first part that does not
  // fit.
  size_t cut = 1;
  while (cut + 1 < parts.size() && parts[cut].right + margin <= width) ++cut;
  int widestGap = -1;
  for (size_t k = 1; k < parts.size(); ++k) {
    const bool firstFits = parts[k - 1].right + margin <= width;
    const bool secondFits = right - parts[k].left + parts.front().left + margin <= width;
    const int gap = parts[k].left - parts[k - 1].right;
    if (firstFits && secondFits && gap > widestGap) {
      widestGap = gap;
      cut = k;
    }
  }
  if (cut >= parts.size()) return out;
  const int down = bottom - top + kStripMarginPx / 2;
  out.from = parts[cut].left;
  out.move = QPoint(parts.front().left - parts[cut].left, down);
  out.extra = down;
  return out;
}

void FormWindow::ApplyArrangement(const StripArrangement& arrangement) {
  if (arrangement == arrangement_) return;
  arrangement_ = arrangement;
  for (const auto& entry : inStrip_) {
    if (ControlView* v = ViewFor(entry.first)) v->ApplyGeometry();
  }
}

QWidget* FormWindow::Place(const ui::Control& control, QRect& rect) const {
  const auto it = inStrip_.find(&control);
  if (it == inStrip_.end() || !strip_) return ContentFor(control.Container());
  rect.translate(it->second);
  if (rect.left() >= arrangement_.from) rect.translate(arrangement_.move);
  return strip_;
}

// What lies under the band, unshifted: the window's background and
// picture, then each holder's own drawing (border, colour, picture), without
// the controls they hold.
void FormWindow::PaintStrip(QPainter& painter) {
  // Drawn into a picture of its own first: rendered straight into the
  // strip's painter, the window's and holders' drawing does not show. The
  // picture has the screen's pixels, so that it is as sharp as the rest.
  const qreal ratio = strip_->devicePixelRatio();
  QPixmap under(strip_->size() * ratio);
  under.setDevicePixelRatio(ratio);
  under.fill(client_->palette().color(QPalette::Window));
  const QRect band(0, stripTop_, client_->width(), strip_->height());
  client_->render(&under, QPoint(0, -stripTop_), QRegion(band), QWidget::DrawWindowBackground);
  for (const ui::Control* h : stripHolders_) {
    ControlView* v = ViewFor(h);
    if (!v || !v->widget() || !h->EffectivelyVisible()) continue;
    for (QWidget* w : {v->widget(), v->content()}) {
      if (!w) continue;
      const QPoint at = w->mapTo(client_, QPoint(0, 0));
      const QRect part = band.translated(-at).intersected(w->rect());
      if (!part.isEmpty())
        w->render(&under, at - QPoint(0, stripTop_), QRegion(part), QWidget::DrawWindowBackground);
    }
  }
  painter.drawPixmap(0, 0, under);
}

void FormWindow::BackdropChanged(const ui::Control* control) {
  if (!strip_) return;
  if (!control ||
      std::find(stripHolders_.begin(), stripHolders_.end(), control) != stripHolders_.end())
    strip_->update();
}

// Where a control shows: its widget's rectangle, cut off by each widget
// around it. In the body it is taken as scrolled into view first: the body
// scrolls to whatever takes the focus, and the user scrolls to the rest.
std::optional<ui::ScreenPlace> FormWindow::PlaceOnScreen(const ui::Control& control) const {
  ControlView* v = ViewFor(&control);
  QWidget* w = v ? v->widget() : nullptr;
  if (!w || !isVisible() || !w->isVisibleTo(this)) return std::nullopt;
  QRect whole(w->mapTo(this, QPoint(0, 0)), w->size());
  QRect seen = whole;
  bool scrolls = false;
  for (QWidget* a = w->parentWidget(); a && a != this; a = a->parentWidget()) {
    const QRect area(a->mapTo(this, QPoint(0, 0)), a->size());
    if (body_ && a == body_->viewport()) {
      int dx = 0, dy = 0;
      if (whole.right() > area.right()) dx = area.right() - whole.right();
      if (whole.left() + dx < area.left()) dx = area.left() - whole.left();
      if (whole.bottom() > area.bottom()) dy = area.bottom() - whole.bottom();
      if (whole.top() + dy < area.top()) dy = area.top() - whole.top();
      whole.translate(dx, dy);
      seen.translate(dx, dy);
      scrolls = true;
    }
    seen &= area;
  }
  seen &= rect();
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  whole.translate(origin);
  seen.translate(origin);
  const auto box = [](const QRect& r) {
    return ui::PixelBox{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  };
  ui::ScreenPlace place;
  place.whole = box(whole);
  place.seen = seen.isEmpty() ? ui::PixelBox{place.whole.left, place.whole.top, place.whole.left,
                                             place.whole.top}
                              : box(seen);
  place.scrolls = scrolls;
  return place;
}

}  // namespace qtui::detail
