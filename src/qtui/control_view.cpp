// The common part of every control's view: placing, colours, fonts and
// flags, and the user's mouse, keys, focus and drag and drop.
#include "qtui/control_view.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "qtui/form_window.h"
#include "qtui/views.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/input.h"

namespace qtui::detail {

const char kControlMime[] = "application/x-palveron-control";
const char kViewProperty[] = "palveronView";

ControlView::ControlView(FormWindow& window, ui::Control& control)
    : QObject(&window), window_(window), control_(&control) {
  control.SetObserver(this);
}

ControlView::~ControlView() {
  if (control_ && control_->Observer() == this) control_->SetObserver(nullptr);
}

QtDriver& ControlView::driver() const {
  return window_.driver();
}

int ControlView::tpp() const {
  return window_.tpp();
}

void ControlView::Build(QWidget* parent) {
  widget_ = CreateWidget(parent);
  if (!widget_) return;
  widget_->setProperty(kViewProperty, true);
  Watch(widget_);
  if (control_->MouseMove) widget_->setMouseTracking(true);
  if (control_->DragDrop || control_->DragOver) widget_->setAcceptDrops(true);
  ++syncing_;
  building_ = true;
  Guarded(driver(), [&] {
    for (ui::Prop p : {ui::Prop::Font, ui::Prop::Colors, ui::Prop::List, ui::Prop::Text,
                       ui::Prop::Value, ui::Prop::Selection, ui::Prop::Picture, ui::Prop::Other,
                       ui::Prop::Geometry, ui::Prop::Enabled, ui::Prop::Visible}) {
      Apply(p);
    }
  });
  building_ = false;
  --syncing_;
  AfterBuild();
  // A new widget shows its entries, rows or nodes at once.
  Flush();
}

void ControlView::Rebuild() {
  if (!widget_ || !control_) return;
  QWidget* parent = widget_->parentWidget();
  QWidget* old = widget_;
  widget_ = nullptr;
  driver().Discard(old);
  Build(parent);
  if (widget_ && widget_->parentWidget()) window_.Restack(widget_->parentWidget());
}

void ControlView::Watch(QWidget* w) {
  if (w) w->installEventFilter(this);
}

void ControlView::Detach(bool controlAlive) {
  if (control_) Guarded(driver(), [&] { BeforeDetach(controlAlive); });
  if (control_ && controlAlive && control_->Observer() == this) control_->SetObserver(nullptr);
  control_ = nullptr;
  driver().Discard(widget_);
  driver().Discard(this);
}

void ControlView::ControlChanged(ui::Control& c, ui::Prop what) {
  if (&c != control_ || !widget_) return;
  FormWindow::SyncScope scope(window_);
  ++syncing_;
  Guarded(driver(), [&] { Apply(what); });
  --syncing_;
  if (what == ui::Prop::Geometry && control_) window_.ContainerChanged(*control_);
  if ((what == ui::Prop::Colors || what == ui::Prop::Picture) && control_)
    window_.BackdropChanged(control_);
}

void ControlView::ScheduleFlush() {
  if (flushScheduled_) return;
  flushScheduled_ = true;
  QTimer::singleShot(0, this, [this] { Flush(); });
}

void ControlView::Flush() {
  if (!flushScheduled_) return;
  flushScheduled_ = false;
  if (!control_ || !widget_) return;
  FormWindow::SyncScope scope(window_);
  ++syncing_;
  Guarded(driver(), [&] { ApplyDeferred(); });
  --syncing_;
}

void ControlView::Apply(ui::Prop what) {
  ApplyCommon(what);
}

void ControlView::ApplyCommon(ui::Prop what) {
  switch (what) {
    case ui::Prop::Geometry:
      ApplyGeometry();
      break;
    case ui::Prop::Visible:
      widget_->setVisible(control_->Visible());
      break;
    case ui::Prop::Enabled:
      widget_->setEnabled(control_->Enabled());
      break;
    case ui::Prop::Font:
      widget_->setFont(MapFont(control_->GetFont(), 20.0 / tpp()));
      break;
    case ui::Prop::Colors:
      ApplyColors();
      break;
    case ui::Prop::Other: {
      widget_->setToolTip(ToQ(control_->ToolTipText()));
      Qt::CursorShape shape;
      if (CursorShapeFor(control_->MousePointer(), shape)) {
        widget_->setCursor(shape);
      } else {
        widget_->unsetCursor();
      }
      if (!control_->CanFocus()) {
        widget_->setFocusPolicy(Qt::NoFocus);
      } else {
        widget_->setFocusPolicy(control_->TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
      }
      if (widget_->parentWidget()) window_.Restack(widget_->parentWidget());
      // Refresh: draw now, not at the next pass of the event loop.
      if (widget_->isVisible()) widget_->repaint();
      break;
    }
    default:
      break;
  }
}

QRect ControlView::GeometryPx() const {
  const int t = tpp();
  const int l = control_->Left(), top = control_->Top();
  const int x = Px(l, t), y = Px(top, t);
  return QRect(x, y, Px(l + control_->Width(), t) - x, Px(top + control_->Height(), t) - y);
}

void ControlView::ApplyGeometry() {
  if (!widget_ || !control_) return;
  QRect rect = GeometryPx();
  QWidget* parent = window_.Place(*control_, rect);
  if (parent && widget_->parentWidget() != parent) {
    widget_->setParent(parent);
    widget_->setVisible(control_->Visible());
    window_.Restack(parent);
  }
  widget_->setGeometry(rect);
}

void ControlView::ApplyColors() {
  QPalette pal = widget_->palette();
  const QColor back = ToQColor(control_->BackColor());
  const QColor fore = ToQColor(control_->ForeColor());
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, fore);
  pal.setColor(QPalette::Button, back);
  pal.setColor(QPalette::ButtonText, fore);
  widget_->setPalette(pal);
}

void ControlView::ApplyFieldColors() {
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Base, ToQColor(control_->BackColor()));
  pal.setColor(QPalette::Text, ToQColor(control_->ForeColor()));
  widget_->setPalette(pal);
}

// ---------------------------------------------------------------------------
// Input

bool ControlView::TakesInput() const {
  return control_ && ui::AcceptsInput(*control_);
}

namespace {

// Whether an event is the user's input to the control (Qt passes a disabled
// widget's mouse events to its event filters all the same).
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// Whether a key reaching `target` belongs to another control: Qt hands a
// key that the focused widget leaves (Shift or Ctrl alone, say) on to the
// widgets holding it, and one of those may be a container control's. Keys
// sent to a widget directly (not from within) are its own.
bool KeyOfAnotherControl(const QWidget* target) {
  bool inner = false;
  for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (w == target) return inner;
    if (w->property(kViewProperty).toBool()) inner = true;
  }
  return false;
}

}  // namespace

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
  if (!control_ || !widget_) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  if (!target) return false;
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      KeyOfAnotherControl(target))
    return false;
  if (event->type() == QEvent::Wheel) return Wheel(target, static_cast<QWheelEvent*>(event));
  if (IsInput(event->type()) && !TakesInput()) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop) {
      static_cast<QDropEvent*>(event)->ignore();
    }
    pressed_ = false;
    return true;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return MousePress(target, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      return MouseRelease(target, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
      return MouseDoubleClick(target, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      return MouseMove(target, static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
      return KeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
      return KeyRelease(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      FocusIn(static_cast<QFocusEvent*>(event)->reason());
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      return DragEvent(target, event);
    default:
      return false;
  }
}

// Qt passes a wheel that no widget took on to the parent widgets, so that
// a container sees the turns over the controls it holds. One that holds a
// vertical scroll bar (the scrolled panes of the program's windows) gives
// them to the bar, which moves as under a wheel of its own: by its small
// change times the desktop's lines per notch, firing Change. A control that
// takes no input lets the wheel pass on to its container.
bool ControlView::Wheel(QWidget* target, QWheelEvent* e) {
  if (!TakesInput()) {
    e->ignore();
    return true;
  }
  if (!control_->IsContainer()) return false;
  ControlView* bar = nullptr;
  for (ControlView* v : window_.views()) {
    const ui::Control* c = v->control();
    if (c && c->Container() == control_ && dynamic_cast<const ui::VScrollBar*>(c) && v->widget() &&
        v->widget()->isVisible() && v->TakesInput()) {
      bar = v;
      break;
    }
  }
  if (!bar) return false;
  QWidget* to = bar->widget();
  QWheelEvent passed(MapBetween(target, to, e->position()), e->globalPosition(), e->pixelDelta(),
                     e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted(),
                     e->source(), e->pointingDevice());
  QApplication::sendEvent(to, &passed);
  e->setAccepted(passed.isAccepted());
  return true;
}

QPointF ControlView::Twips(QWidget* target, QPointF pos) const {
  const QPointF local = MapBetween(target, widget_, pos);
  return local * tpp();
}

bool ControlView::TakeFocus() {
  ui::Form* f = control_->Parent();
  if (!f || !control_->CanFocus() || f->ActiveControl() == control_) return true;
  bool ok = true;
  Call([&] { ok = f->MoveFocus(control_); });
  return ok;
}

void ControlView::RestoreFocus() {
  QPointer<FormWindow> w(&window_);
  QTimer::singleShot(0, &window_, [w] {
    if (w) w->SyncFocus();
  });
}

void ControlView::FocusIn(Qt::FocusReason reason) {
  if (syncing_ || window_.Syncing() || !control_->CanFocus()) return;
  ui::Form* f = control_->Parent();
  if (!f || f->ActiveControl() == control_) return;
  // A window that becomes active before its form has chosen a control (its
  // Activate handler lets events run) gets the first widget of Qt's chain,
  // often a background picture: the form's own first choice wins.
  if (reason == Qt::ActiveWindowFocusReason && !f->ActiveControl()) {
    Call([&] { f->FocusFirst(); });
    if (!Alive() || f->ActiveControl() == control_) return;
    if (f->ActiveControl()) {
      RestoreFocus();
      return;
    }
  }
  if (TakeFocus() || !Alive()) return;
  // The press that brought the focus must do nothing more.
  if (reason == Qt::MouseFocusReason) {
    focusRefused_ = true;
    QTimer::singleShot(0, this, [this] { focusRefused_ = false; });
  }
  RestoreFocus();
}

bool ControlView::MousePress(QWidget* target, QMouseEvent* e) {
  const int button = VbButton(e->button());
  if (!button) return true;
  if (focusRefused_) {
    focusRefused_ = false;
    return true;
  }
  if (button == ui::vbLeftButton && control_->DragMode() == 1) {
    StartAutomaticDrag();
    return true;
  }
  const QPointF p = Twips(target, e->position());
  bool ok = false;
  pressGlobal_ = e->globalPosition();
  pressing_ = true;
  Call([&] {
    ok = ui::UserMouseDown(*control_, button, VbShift(e->modifiers()), static_cast<float>(p.x()),
                           static_cast<float>(p.y()));
  });
  if (!Alive()) return true;
  pressing_ = false;
  if (!ok) {
    RestoreFocus();
    return true;
  }
  pressed_ = true;
  doublePress_ = false;
  return !PassMouse();
}

bool ControlView::MouseRelease(QWidget* target, QMouseEvent* e) {
  // A drag begun by the press that never moved far enough: a click.
  if (driver().DragPendingFrom(control_)) driver().CancelPendingDrag();
  const int button = VbButton(e->button());
  if (!pressed_ || !button) return !PassMouse();
  pressed_ = false;
  const QPointF p = Twips(target, e->position());
  const float x = static_cast<float>(p.x()), y = static_cast<float>(p.y());
  const int shift = VbShift(e->modifiers());
  const bool inside =
      widget_->rect().contains(MapBetween(target, widget_, e->position()).toPoint());
  ui::Control& c = *control_;
  const bool click = !doublePress_ && inside && ClicksOnRelease();
  doublePress_ = false;
  Call([&] { ui::UserMouseUp(c, button, shift, x, y, click); });
  return !PassMouse();
}

bool ControlView::MouseDoubleClick(QWidget* target, QMouseEvent* e) {
  if (VbButton(e->button()) != ui::vbLeftButton) return MousePress(target, e);
  // The second press of a double click fires DblClick instead of MouseDown;
  // its release fires MouseUp only.
  ui::Control& c = *control_;
  Call([&] { ui::UserDblClick(c); });
  if (!Alive()) return true;
  pressed_ = true;
  doublePress_ = true;
  return !PassMouse();
}

bool ControlView::MouseMove(QWidget* target, QMouseEvent* e) {
  if (pressed_ && driver().DragPendingFrom(control_) && (e->buttons() & Qt::LeftButton) &&
      (e->globalPosition() - pressGlobal_).manhattanLength() >=
          QApplication::startDragDistance()) {
    EndPress();
    driver().StartPendingDrag();
    return true;
  }
  if (control_->MouseMove) {
    const QPointF p = Twips(target, e->position());
    ui::Control& c = *control_;
    Call([&] {
      ui::UserMouseMove(c, VbButtons(e->buttons()), VbShift(e->modifiers()),
                        static_cast<float>(p.x()), static_cast<float>(p.y()));
    });
  }
  return false;
}

bool ControlView::KeyPress(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
      !(e->modifiers() & Qt::ControlModifier)) {
    return false;  // focus moves, as the original does, without key events
  }
  ui::Form* f = control_->Parent();
  if (!f) return false;
  // A key reaches the focused control; one sent here directly moves it first.
  if (control_->CanFocus() && f->ActiveControl() != control_ && (!TakeFocus() || !Alive())) {
    return true;
  }
  const int code = VbKeyCode(*e);
  const int ch = KeyChar(*e, &wideChar_);
  if (code == 0 && ch == 0 && wideChar_.isEmpty()) return false;
  const QWidget* const focus = QApplication::focusWidget();
  bool ok = true;
  Call([&] { ok = ui::UserKeyStroke(*f, code, VbShift(e->modifiers()), ch); });
  if (!Alive()) return true;
  if (!ok) {
    keyTaken_ = code;  // no KeyUp follows
    return true;
  }
  // The key has been through the form. When its handlers moved the focus,
  // or opened a window that closed before the focus came back, what Qt does
  // next with a key the widget leaves (hand it to the boxes and the window
  // holding it) would take it for a key of theirs and route it again: one
  // F12 would open its window a second time.
  if (QApplication::focusWidget() != focus) return true;
  return KeyConsumed(e, ch, code);
}

bool ControlView::KeyRelease(QKeyEvent* e) {
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->isAutoRepeat()) return false;
  const int code = VbKeyCode(*e);
  if (code == 0) return false;
  if (keyTaken_ == code) {
    keyTaken_ = 0;
    return true;
  }
  ui::Form* f = control_->Parent();
  if (f) Call([&] { f->UserKeyUp(code, VbShift(e->modifiers())); });
  return false;
}

bool ControlView::KeyConsumed(QKeyEvent*, int, int) {
  return false;
}

// ---------------------------------------------------------------------------
// Drag and drop between controls

void ControlView::StartAutomaticDrag() {
  ui::Control& c = *control_;
  Call([&] { driver().ControlDrag(c, 1); });
}

bool ControlView::DragEvent(QWidget* target, QEvent* event) {
  ui::Control* source = driver().DragSource();
  ui::Control& c = *control_;
  if (event->type() == QEvent::DragLeave) {
    if (source) {
      Call([&] { ui::UserDragOver(c, *source, 0.0f, 0.0f, static_cast<int>(ui::vbLeave)); });
    }
    return true;
  }
  auto* drop = static_cast<QDropEvent*>(event);
  if (!source || !drop->mimeData()->hasFormat(QString::fromLatin1(kControlMime))) {
    drop->ignore();
    return true;
  }
  // Qt hands a drag over a child that takes no drops to its parent; the
  // drop belongs to the control under the pointer, so a child control there
  // takes it (or nobody does).
  for (QWidget* w = target->childAt(drop->position().toPoint()); w && w != target;
       w = w->parentWidget()) {
    if (w->property(kViewProperty).toBool()) {
      drop->ignore();
      return true;
    }
  }
  const QPointF p = MapBetween(target, widget_, drop->position()) * tpp();
  const float x = static_cast<float>(p.x()), y = static_cast<float>(p.y());
  drop->acceptProposedAction();
  switch (event->type()) {
    case QEvent::DragEnter:
      Call([&] { ui::UserDragOver(c, *source, x, y, static_cast<int>(ui::vbEnter)); });
      break;
    case QEvent::DragMove:
      Call([&] { ui::UserDragOver(c, *source, x, y, static_cast<int>(ui::vbOver)); });
      break;
    default:
      Call([&] {
        ui::UserDragDrop(c, *source, x, y);
        if (driver().DragSource() == source) driver().ControlDrag(*source, ui::vbEndDrag);
      });
      break;
  }
  return true;
}

// ---------------------------------------------------------------------------

ControlView* MakeView(FormWindow& window, ui::Control& control) {
  for (auto make : {MakeSimpleView, MakeGraphicView, MakeListView, MakeGridView, MakeTreeView,
                    MakeChartView, MakeHtmlView}) {
    if (ControlView* v = make(window, control)) return v;
  }
  return nullptr;
}

}  // namespace qtui::detail
