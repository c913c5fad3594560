// A form's top-level window: flags, size and place, colours, shape, the
// client area, keys and mouse on the form itself, and focus.
#include "qtui/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "qtui/control_view.h"
#include "qtui/painting.h"
#include "ui/form.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/region.h"

namespace qtui::detail {

// Keeps a top-level window in step with one ui::Form, in both directions. Build makes views and
// menu links for the form's controls; later ApplyForm carries the form's changes to the window,
// and the event handlers carry moves, states, mouse and keys back through Guarded. While syncing_
// is above zero, ReportMoved and changeEvent stay silent, so the window's own updates do not
// return as the user's. Controls added later that cannot be seen wait in deferred_ without a view.
// Detach ends the link by setting form_ to null, which the handlers test for.
ClientArea::ClientArea(FormWindow& window) : QWidget(&window), window_(window) {
  setAutoFillBackground(true);
}

// The background colour comes from the palette through the automatic fill, so only a picture has
// to be drawn here, from the top left corner.
void ClientArea::paintEvent(QPaintEvent*) {
  ui::Form* f = window_.form();
  if (!f) return;
  if (const ui::Picture& pic = f->GetPicture()) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), PictureImage(pic, devicePixelRatio()));
  }
}

FormWindow::FormWindow(QtDriver& driver, ui::Form& form)
    : QWidget(nullptr, Qt::Window), driver_(driver), form_(&form) {
  client_ = new ClientArea(*this);
  // The form's mouse events happen on the client area, not on this window; the filter brings them
  // to eventFilter.
  client_->installEventFilter(this);
  setFocusPolicy(Qt::NoFocus);
}

// Most windows have no menus: the bar is made with the first one.
QMenuBar* FormWindow::Bar() const {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(const_cast<FormWindow*>(this));
    // The bar has to lie inside the window, because MenuBarHeightPx and LayoutClient reckon with
    // its height. It stays hidden until LayoutClient finds a visible menu.
    menuBar_->setNativeMenuBar(false);
    menuBar_->hide();
  }
  return menuBar_;
}

FormWindow::~FormWindow() = default;

// The horizontal ratio serves for tops and heights too.
int FormWindow::tpp() const {
  return driver_.TwipsPerPixelX();
}

// Works in passes, because a control may come before its container in Controls(): all views are
// registered, then all are built on the client area, and only then is each one moved to its place.
void FormWindow::Build() {
  ++syncing_;
  // Each view's state would restack its container once per view; the
  // containers are stacked once below, when every widget is in place.
  building_ = true;
  for (ui::Control* c : form_->Controls()) {
    if (auto* m = dynamic_cast<ui::Menu*>(c)) {
      menus_.push_back(std::make_unique<MenuLink>(*this, *m));
      continue;
    }
    // A control for which MakeView gives null stays out of views_, byControl_ and the driver's
    // list alike.
    if (ControlView* v = MakeView(*this, *c)) {
      views_.push_back(v);
      byControl_[c] = v;
      driver_.AddView(*c, v);
    }
  }
  for (ControlView* v : views_) v->Build(client_);
  // Containers exist now: every control goes into its own.
  for (ControlView* v : views_) v->ApplyGeometry();
  for (ui::Prop p : {ui::Prop::Text, ui::Prop::Colors, ui::Prop::Font, ui::Prop::Other,
                     ui::Prop::Enabled, ui::Prop::Geometry}) {
    ApplyForm(p);
  }
  RebuildMenus();
  // Restack returns at once while this flag is set, so it must fall before the calls below.
  building_ = false;
  Restack(client_);
  for (ControlView* v : views_) {
    // A view whose content is the client area itself is passed over, as that has just been
    // stacked.
    if (v->content() && v->content() != client_) Restack(v->content());
  }
  ApplyTabOrder();
  --syncing_;
}

// Adds a control after Build. Nothing happens once the form is detached, or when the control
// already has a view or is waiting for one.
void FormWindow::AddControl(ui::Control& control) {
  if (!form_ || byControl_.count(&control) || deferred_.count(&control)) return;
  if (auto* m = dynamic_cast<ui::Menu*>(&control)) {
    menus_.push_back(std::make_unique<MenuLink>(*this, *m));
    ScheduleMenuRebuild();
    return;
  }
  // Waiting takes up the control's observer slot, so a control that already has an observer gets
  // its view at once, even out of sight.
  if (!CanBeSeen(control) && !control.Observer()) {
    // The number records the order of adding, which ContainerChanged restores. deferredIn_ files
    // the same controls by container, so the two must change together.
    deferred_.emplace(&control, Deferred{++deferredSeq_, control.Container()});
    deferredIn_[control.Container()].insert(&control);
    control.SetObserver(&deferredWatcher_);
    return;
  }
  BuildView(control);
}

// Looks at the control's own Visible and at its overlap with its container. A control directly on
// the form counts as seen wherever it lies.
bool FormWindow::CanBeSeen(const ui::Control& c) const {
  if (!c.Visible()) return false;
  const ui::Control* box = c.Container();
  if (!box) return true;
  // While the container has no view, its contents wait too; BuildView tries them again when the
  // container gets one.
  if (!ViewFor(box)) return false;
  // Edges that only touch do not count: in a box 1000 wide, a control at Left 1000 is out of
  // sight, and so is one at Left -300 with Width 300.
  return c.Left() < box->Width() && c.Top() < box->Height() && c.Left() + c.Width() > 0 &&
         c.Top() + c.Height() > 0;
}

// Does for one control what Build does for all, but builds it straight in its container. The last
// call tries the controls waiting inside this one, so one call can build several nested levels.
void FormWindow::BuildView(ui::Control& control) {
  ControlView* v = MakeView(*this, control);
  if (!v) return;
  views_.push_back(v);
  byControl_[&control] = v;
  driver_.AddView(control, v);
  v->Build(ContentFor(control.Container()));
  v->ApplyGeometry();
  ScheduleTabOrder();
  ContainerChanged(control);
}

void DeferredWatcher::ControlChanged(ui::Control& control, ui::Prop what) {
  // Other changes are dropped: a waiting control has no widget to update, and its text or colours
  // do not decide whether it can be seen.
  if (what == ui::Prop::Visible || what == ui::Prop::Geometry) window_.DeferredChanged(control);
}

// Reached by a change of the control itself and, through ContainerChanged, by one of its
// container. A control still out of sight goes on waiting; the others leave the list and get a
// view.
void FormWindow::DeferredChanged(ui::Control& control) {
  auto it = deferred_.find(&control);
  if (it == deferred_.end()) return;
  if (!CanBeSeen(control)) {
    // Filed under the container it is in now, for ContainerChanged.
    if (it->second.box != control.Container()) {
      deferredIn_[it->second.box].erase(&control);
      it->second.box = control.Container();
      deferredIn_[it->second.box].insert(&control);
    }
    return;
  }
  Undefer(control);
  // Cleared only while the slot still holds this window's watcher, so that an observer set since
  // then stays.
  if (control.Observer() == &deferredWatcher_) control.SetObserver(nullptr);
  BuildView(control);
}

// Looks under the container the control was filed in, which need not be the one it is in now. Only
// the control's address is used, so this also works for one that is being destroyed.
void FormWindow::Undefer(const ui::Control& control) {
  auto it = deferred_.find(&control);
  if (it == deferred_.end()) return;
  auto in = deferredIn_.find(it->second.box);
  if (in != deferredIn_.end()) {
    in->second.erase(const_cast<ui::Control*>(&control));
    if (in->second.empty()) deferredIn_.erase(in);
  }
  deferred_.erase(it);
}

// Tries the controls waiting in this container again. They are copied out first, because each one
// that gets its view is erased from the set, which would break a loop over the set itself.
void FormWindow::ContainerChanged(const ui::Control& container) {
  auto in = deferredIn_.find(&container);
  if (in == deferredIn_.end()) return;
  std::vector<std::pair<std::uint64_t, ui::Control*>> inside;
  inside.reserve(in->second.size());
  for (ui::Control* c : in->second) inside.emplace_back(deferred_.at(c).seq, c);
  // Pairs compare by their number first, so controls added as 1, 2 and 3 are tried in that order,
  // whatever their addresses.
  std::sort(inside.begin(), inside.end());
  for (const auto& entry : inside) DeferredChanged(*entry.second);
}

// The observer slots are given back before the lists are cleared: the watcher belongs to this
// window and must not be called by controls that outlive it.
void FormWindow::ReleaseDeferred() {
  for (const auto& entry : deferred_) {
    auto* c = const_cast<ui::Control*>(entry.first);
    if (c->Observer() == &deferredWatcher_) c->SetObserver(nullptr);
  }
  deferred_.clear();
  deferredIn_.clear();
}

// Drops the window's references to a control that is being destroyed. It is waiting, has a view or
// is a menu, so the first match ends the search.
void FormWindow::ControlGone(ui::Control& control, ControlView* view) {
  inStrip_.erase(&control);
  std::erase(stripHolders_, &control);
  if (deferred_.count(&control)) {
    Undefer(control);
    return;
  }
  if (view) {
    // Taken from both lists before Detach, so that a lookup made from there no longer finds this
    // view.
    std::erase(views_, view);
    byControl_.erase(&control);
    view->Detach(false);
    return;
  }
  auto it = std::find_if(menus_.begin(), menus_.end(),
                         [&](const auto& link) { return link->menu() == &control; });
  if (it == menus_.end()) return;
  (*it)->Release();
  menus_.erase(it);
  // The control is being destroyed, so it is no longer a Menu: find its
  // action by address instead of casting it back.
  auto a = std::find_if(actionOfMenu_.begin(), actionOfMenu_.end(), [&](const auto& entry) {
    return static_cast<const void*>(entry.first) == static_cast<const void*>(&control);
  });
  if (a != actionOfMenu_.end()) {
    menuOfAction_.erase(a->second);
    // Hidden at once, because the rebuild that takes the menu off the bar is only scheduled below.
    if (a->second) a->second->setVisible(false);
    actionOfMenu_.erase(a);
  }
  ScheduleMenuRebuild();
}

void FormWindow::Detach() {
  // A modal loop running for this window has to be told to end before the form is let go.
  EndModal();
  // The window goes first: its widgets, hidden one by one below, then only
  // drop out of a window nobody sees, without a focus move or a repaint
  // each.
  ++syncing_;
  hide();
  --syncing_;
  ReleaseDeferred();
  for (ControlView* v : views_) {
    if (v->control()) driver_.RemoveView(*v->control(), v);
    v->Detach(true);
  }
  views_.clear();
  byControl_.clear();
  for (auto& link : menus_) link->Release();
  menus_.clear();
  menuOfAction_.clear();
  actionOfMenu_.clear();
  // Set before Discard, so that events still arriving at this window find no form to pass them to.
  form_ = nullptr;
  driver_.Discard(this);
}

// Gives null for a waiting control, a menu and a null pointer, so that callers such as SyncFocus
// can pass what they have and test only the result.
ControlView* FormWindow::ViewFor(const ui::Control* control) const {
  auto it = byControl_.find(control);
  return it == byControl_.end() ? nullptr : it->second;
}

// Falls back to the client area when the container has no view or its view has no content.
QWidget* FormWindow::ContentFor(const ui::Control* container) const {
  if (!container) return client_;
  ControlView* v = ViewFor(container);
  return v && v->content() ? v->content() : client_;
}

void FormWindow::FlushViews() {
  // Loops over a copy, so that a Flush that changes views_ does not break the iteration. A menu
  // rebuild that is still scheduled is then done at once.
  for (ControlView* v : std::vector<ControlView*>(views_)) v->Flush();
  if (menuRebuildScheduled_) RebuildMenus();
}

// ---------------------------------------------------------------------------
// The form's properties

void FormWindow::ApplyForm(ui::Prop what) {
  if (!form_) return;
  // Raised around the whole switch, so that moves and state changes made by the Apply methods are
  // not reported to the form as the user's.
  ++syncing_;
  switch (what) {
    case ui::Prop::Text:
      setWindowTitle(ToQ(form_->Caption()));
      break;
    case ui::Prop::Geometry:
      ApplyGeometry();
      break;
    case ui::Prop::Enabled:
      setEnabled(form_->Enabled());
      break;
    case ui::Prop::Colors:
      ApplyColors();
      break;
    case ui::Prop::Font:
      // The second argument is pixels per point: 20 twips to a point, divided by the twips of a
      // pixel.
      client_->setFont(MapFont(form_->GetFont(), 20.0 / tpp()));
      break;
    case ui::Prop::Picture:
      // Refresh: draw now, and let the form's Paint draw its part.
      client_->update();
      if (isVisible()) repaint();
      SchedulePaint();
      break;
    case ui::Prop::Selection:
      SyncFocus();
      ScrollToFocus();
      break;
    case ui::Prop::Other:
      ApplyFlags();
      ApplyShape();
      ApplyPointer();
      break;
    default:
      break;
  }
  --syncing_;
}

void FormWindow::ApplyFlags() {
  const int style = form_->BorderStyle();
  Qt::WindowFlags f = Qt::Window;
  if (style == ui::vbBSNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    // Assigned and not added, because Tool and Dialog are window types of their own that take the
    // place of Qt::Window.
    if (style == ui::vbFixedToolWindow || style == ui::vbSizableToolWindow) f = Qt::Tool;
    if (style == ui::vbFixedDialog) f = Qt::Dialog;
    // CustomizeWindowHint turns off Qt's default set of title bar parts, so only those named here
    // are asked for.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form_->ControlBox()) {
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      // Dialog and tool frames get no minimise or maximise button, whatever the form's properties
      // say, and without ControlBox there is no button at all.
      const bool plain = style == ui::vbFixedSingle || style == ui::vbSizable;
      if (plain && form_->MinButton()) f |= Qt::WindowMinimizeButtonHint;
      if (plain && form_->MaxButton()) f |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (form_->Topmost()) f |= Qt::WindowStaysOnTopHint;
  // setWindowFlags hides the window, so it is called only for a real change, and a window that was
  // showing is shown again.
  if (f != windowFlags()) {
    const bool shown = isVisible();
    setWindowFlags(f);
    if (shown) show();
  }
  ApplyGeometry();
}

// The frame is taken off in twips before the conversion: at 15 twips a pixel, a width of 6000 with
// a frame of 120 gives 392 pixels. A form smaller than its frame gives 0. The menu bar is not part
// of this size; ApplyGeometry adds its height.
QSize FormWindow::ClientSizePx() const {
  const ui::Extent frame = driver_.FormFrameSize(*form_);
  const int t = tpp();
  return QSize(std::max(0, Px(form_->Width() - frame.Width, t)),
               std::max(0, Px(form_->Height() - frame.Height, t)));
}

// A result above 0 means that there is a visible menu, hence the lower limit of 1. Bar() is
// reached only in that case, so asking for the height makes no bar for a form without menus.
int FormWindow::MenuBarHeightPx() const {
  if (!form_) return 0;
  for (ui::Menu* m : form_->MenuBar()) {
    if (m->Visible()) return std::max(Bar()->sizeHint().height(), 1);
  }
  return 0;
}

// Brings the window's state, size and place in line with the form. Maximised and minimised forms
// return early, as the normal size does not apply to them; if the window is hidden, ShowWindow
// puts it into that state later.
void FormWindow::ApplyGeometry() {
  if (!form_) return;
  const int state = form_->WindowState();
  if (state == ui::vbMaximized) {
    if (isVisible() && !isMaximized()) ShowMaximizedOnScreen();
    return;
  }
  if (state == ui::vbMinimized) {
    if (isVisible() && !isMinimized()) showMinimized();
    return;
  }
  if (isVisible() && (isMaximized() || isMinimized())) showNormal();
  const QSize client = ClientSizePx();
  const QSize size(client.width(), client.height() + MenuBarHeightPx());
  const int style = form_->BorderStyle();
  const bool fixed =
      style == ui::vbFixedSingle || style == ui::vbFixedDialog || style == ui::vbFixedToolWindow;
  // Larger than the screen's free area when it first shows, or later: a
  // window that cannot lay itself out for a smaller size scrolls its
  // inside from then on.
  if (placed_ && !body_ && driver_.FitsWindowsToScreen() && TooLargeFor(ScreenArea())) {
    ScrollInside();
    return;
  }
  if (body_ && ClientSizePx() != stripFor_) ChooseStrip();
  const QSize shown = body_ ? ScrolledSize(RoomIn(ScreenArea())) : size;
  if (fixed) {
    setFixedSize(shown);
  } else {
    // Limits left over from setFixedSize are lifted first, since resize would be held to them.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(shown);
  }
  // Until the first showing has chosen a place, the form's Left and Top do not decide where the
  // window goes.
  if (placed_) move(Px(form_->Left(), tpp()), Px(form_->Top(), tpp()));
  // Called here as well as from resizeEvent, because an unchanged size brings no such event
  // although the menu bar may have come or gone.
  LayoutClient();
}

void FormWindow::LayoutClient() {
  const int bar = MenuBarHeightPx();
  if (menuBar_) {
    menuBar_->setVisible(bar > 0);
    menuBar_->setGeometry(0, 0, width(), bar);
  }
  if (body_) {
    LayoutScrolled();
    return;
  }
  // The client area takes what the bar leaves: in a window 300 high with a bar of 22, it starts at
  // 22 and is 278 high.
  client_->setGeometry(0, bar, width(), std::max(0, height() - bar));
}

void FormWindow::ApplyColors() {
  QPalette pal = client_->palette();
  pal.setColor(QPalette::Window, ToQColor(form_->BackColor()));
  pal.setColor(QPalette::WindowText, ToQColor(form_->ForeColor()));
  client_->setPalette(pal);
  client_->update();
  BackdropChanged(nullptr);
}

void FormWindow::ApplyShape() {
  const ui::Region* shape = form_->WindowShape();
  if (!shape) {
    clearMask();
    return;
  }
  // The outline is given for the whole window, frame included.
  QRegion region = ToQRegion(*shape);
  if (form_->BorderStyle() != ui::vbBSNone) {
    const ui::Extent frame = driver_.FormFrameSize(*form_);
    const int side = Px(frame.Width, tpp()) / 2;
    // The mask counts from inside the frame, so the outline moves left by one side border and up
    // by the title bar. The menu bar is left out of the shift, as it lies within this window: a
    // frame of 8 by 54 pixels with a bar of 20 gives a side of 4 and a shift of -4 and -30.
    region.translate(-side, -(Px(frame.Height, tpp()) - side - MenuBarHeightPx()));
  }
  setMask(region);
}

void FormWindow::ApplyPointer() {
  Qt::CursorShape shape;
  // shape has a value only when this returns true; otherwise the client area goes back to the
  // pointer it inherits.
  if (CursorShapeFor(form_->MousePointer(), shape)) {
    client_->setCursor(shape);
  } else {
    client_->unsetCursor();
  }
}

// ---------------------------------------------------------------------------
// Showing

void FormWindow::ShowWindow(bool modal, ui::Form* owner) {
  // Kept up until the window is showing, so that the moves and sizes made on the way are not taken
  // for the user's.
  ++syncing_;
  if (owner) {
    if (FormWindow* o = driver_.WindowOf(*owner)) {
      // The transient parent is set on the native window handles, which exist only after create().
      create();
      o->create();
      if (windowHandle() && o->windowHandle()) {
        windowHandle()->setTransientParent(o->windowHandle());
      }
    }
  }
  const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
  if (windowModality() != modality) {
    const bool shown = isVisible();
    // Qt applies a new modality only when a window is shown, so a visible one is hidden first and
    // shown again below.
    if (shown) hide();
    setWindowModality(modality);
  }
  if (!placed_) {
    // With placed_ still false this only sizes the window, without moving it or making it scroll,
    // so that FitToArea has a size to compare.
    ApplyGeometry();
    const QRect area = ScreenArea();
    const int t = tpp();
    if (driver_.FitsWindowsToScreen()) FitToArea(area);
    // Placed now: still too large, the window scrolls its inside.
    placed_ = true;
    ApplyGeometry();
    const QSize size = frameGeometry().size().expandedTo(this->size());
    QPoint at(Px(form_->Left(), t), Px(form_->Top(), t));
    const int how = form_->StartUpPosition();
    const bool placedByProgram = form_->Left() != 0 || form_->Top() != 0;
    FormWindow* ownerWindow = owner ? driver_.WindowOf(*owner) : nullptr;
    // Without a visible owner, a start over the owner becomes one in the middle of the screen. The
    // default start centres only a form still at 0, 0; another position counts as chosen by the
    // program.
    if (how == ui::vbStartUpOwner && ownerWindow && ownerWindow->isVisible()) {
      at = ownerWindow->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
    } else if (how == ui::vbStartUpScreen || how == ui::vbStartUpOwner ||
               (how == ui::vbStartUpWindowsDefault && !placedByProgram)) {
      at = area.center() - QPoint(size.width() / 2, size.height() / 2);
    }
    if (driver_.FitsWindowsToScreen()) {
      // QRect::right() is the last column inside, hence the + 1: in an area 1920 wide from 0, a
      // window of 500 gets an x of at most 1420. The left and top limits are applied afterwards,
      // so they win when the window is larger than the area.
      at.setX(std::min(at.x(), area.right() + 1 - size.width()));
      at.setY(std::min(at.y(), area.bottom() + 1 - size.height()));
    }
    at.setX(std::max(area.left(), at.x()));
    at.setY(std::max(area.top(), at.y()));
    move(at);
    if (at != QPoint(Px(form_->Left(), t), Px(form_->Top(), t))) {
      ui::Form& f = *form_;
      // The form has to be told here, because ReportMoved does nothing while syncing_ is raised.
      // Its size is passed on unchanged.
      Guarded(driver_, [&] { f.NotifyMoved(at.x() * t, at.y() * t, f.Width(), f.Height()); });
    }
  }
  // Tested again, because the calls into the form above may have led to Detach.
  if (form_) {
    switch (form_->WindowState()) {
      case ui::vbMaximized:
        ShowMaximizedOnScreen();
        break;
      case ui::vbMinimized:
        showMinimized();
        break;
      default:
        show();
        break;
    }
    raise();
    activateWindow();
  }
  --syncing_;
  // Shown maximised: the form learns the size the window got.
  if (isMaximized()) ReportMoved();
}

// Shrinks a sizable window to the screen's free area, through the form, so
// that its Resize lays it out for the smaller size. One without a Resize
// keeps its size and scrolls its inside instead (TooLargeFor).
void FormWindow::FitToArea(const QRect& area) {
  if (!form_ || !form_->Resize) return;
  const int border = form_->BorderStyle();
  if (border != ui::vbSizable && border != ui::vbSizableToolWindow) return;
  if (form_->WindowState() != ui::vbNormal) return;
  // The form's outer size counts the frame a window manager adds; the
  // window's own frame is not known before it shows.
  ui::Form& f = *form_;
  const int t = tpp();
  const QSize size = frameGeometry()
                         .size()
                         .expandedTo(this->size())
                         .expandedTo(QSize(Px(f.Width(), t), Px(f.Height(), t)));
  const int over_x = std::max(0, size.width() - area.width());
  const int over_y = std::max(0, size.height() - area.height());
  if (over_x == 0 && over_y == 0) return;
  // Takes off what sticks out, but stops at the minimum: 200 pixels too many at 15 twips are 3000,
  // so a width of 12000 becomes 9000, or 10000 if that is MinWidth. The inner min keeps a form
  // already below its minimum from growing.
  const int width = std::max(f.Width() - over_x * t, std::min(f.Width(), f.MinWidth()));
  const int height = std::max(f.Height() - over_y * t, std::min(f.Height(), f.MinHeight()));
  Guarded(driver_, [&] { f.Move(f.Left(), f.Top(), width, height); });
}

// Maximised: a window manager may honour the request, and without one the
// window still covers the screen's free area by its own size.
void FormWindow::ShowMaximizedOnScreen() {
  QScreen* screen = windowHandle() && windowHandle()->screen() ? windowHandle()->screen()
                                                               : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    // A fixed border leaves equal minimum and maximum sizes behind, which would hold setGeometry
    // to the old size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(area);
  }
  showMaximized();
}

// The pointer is cleared as soon as the loop is told to exit, so a second call does nothing.
void FormWindow::EndModal() {
  if (modalLoop_) {
    modalLoop_->exit();
    modalLoop_ = nullptr;
  }
}

// The loop is only borrowed: EndModal ends it but does not delete it.
void FormWindow::SetModalLoop(QEventLoop* loop) {
  modalLoop_ = loop;
}

// Moves Qt's focus to the form's active control. Nothing happens if there is none, if it has no
// view, or if its widget is disabled and so could not take the focus.
void FormWindow::SyncFocus() {
  if (!form_) return;
  ControlView* v = ViewFor(form_->ActiveControl());
  QWidget* w = v ? v->widget() : nullptr;
  if (!w || !w->isEnabled()) return;
  QWidget* now = QApplication::focusWidget();
  // The focus may sit in a child of the control's widget; setting it again would take it away from
  // that child.
  if (now == w || (now && w->isAncestorOf(now))) return;
  ++syncing_;
  w->setFocus(Qt::OtherFocusReason);
  --syncing_;
}

// The widget raised last ends on top, so the children are raised from the bottom up. Windowed
// controls lie above all others, so one of rank 1 covers an unwindowed one of rank 9. Within each
// group the higher rank is on top, and equal ranks keep the order of views_.
void FormWindow::Restack(QWidget* container) {
  if (!container || building_) return;
  struct Entry {
    ControlView* view;
    size_t order;
  };
  std::vector<Entry> children;
  for (size_t i = 0; i < views_.size(); ++i) {
    QWidget* w = views_[i]->widget();
    if (w && views_[i]->control() && w->parentWidget() == container) {
      children.push_back({views_[i], i});
    }
  }
  std::stable_sort(children.begin(), children.end(), [](const Entry& a, const Entry& b) {
    if (a.view->IsWindowed() != b.view->IsWindowed()) return !a.view->IsWindowed();
    const int ra = a.view->control()->ZOrderRank(), rb = b.view->control()->ZOrderRank();
    if (ra != rb) return ra < rb;
    return a.order < b.order;
  });
  for (const Entry& e : children) e.view->widget()->raise();
}

void FormWindow::ApplyTabOrder() {
  std::vector<ControlView*> order;
  for (ControlView* v : views_) {
    if (v->widget() && v->control() && v->control()->CanFocus()) order.push_back(v);
  }
  std::stable_sort(order.begin(), order.end(), [](ControlView* a, ControlView* b) {
    return a->control()->TabIndex() < b->control()->TabIndex();
  });
  // Each call links one pair, so the chain is laid from the front: with the indexes 2, 0 and 1,
  // first 0 to 1 and then 1 to 2. Controls with the same TabIndex keep the order of views_.
  for (size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
  }
}

// A window that loads hundreds of controls at once puts them in order once,
// before the next key can reach it.
void FormWindow::ScheduleTabOrder() {
  if (tabOrderScheduled_) return;
  tabOrderScheduled_ = true;
  // Runs when control is back in the event loop; requests made until then are covered by the flag.
  // As this window is the timer's context, nothing runs if it is destroyed first.
  QTimer::singleShot(0, this, [this] {
    tabOrderScheduled_ = false;
    ApplyTabOrder();
  });
}

void FormWindow::SchedulePaint() {
  if (paintScheduled_) return;
  paintScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    // Lowered before the form's code runs, so that a request made from inside Paint gets a timer
    // of its own and is not lost.
    paintScheduled_ = false;
    FireFormPaint();
  });
}

void FormWindow::FireFormPaint() {
  // Tested when the timer fires and not when it is set, because the form may have been detached or
  // the window hidden in between.
  if (!form_ || !isVisible()) return;
  ui::Form& f = *form_;
  Guarded(driver_, [&] { f.NotifyPaint(); });
}

// ---------------------------------------------------------------------------
// Events

bool FormWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && form_ && form_->Visible()) {
    ui::Form& f = *form_;
    Guarded(driver_, [&] { driver_.WindowActivated(f); });
  }
  return QWidget::event(e);
}

void FormWindow::closeEvent(QCloseEvent* e) {
  // The form decides: its QueryUnload and Unload may refuse; if it unloads,
  // the driver closes this window.
  e->ignore();
  if (!form_) return;
  ui::Form& f = *form_;
  Guarded(driver_, [&] { f.NotifyCloseRequested(); });
}

void FormWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  ReportMoved();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Must come before ReportMoved, which measures the client area and would otherwise see its old
  // size.
  LayoutClient();
  ReportMoved();
}

// The user moved or sized the window: the form follows (Resize fires when
// its size changed by at least a pixel). A maximised window reports the size
// it really got, which depends on the window manager (or its absence), so
// that the form lays out the client area it has.
void FormWindow::ReportMoved() {
  // Changes made by this class, those before the first placing and the geometry of a minimised
  // window say nothing about the form's size and place.
  if (!form_ || syncing_ || !isVisible() || !placed_ || isMinimized()) return;
  const int t = tpp();
  const ui::Extent frame = driver_.FormFrameSize(*form_);
  const QPoint at = frameGeometry().topLeft();
  // Rebuilds the form's outer size from the client area and the driver's frame size, the reverse
  // of ClientSizePx, so a real frame of another size does not change the form.
  const int width = client_->width() + Px(frame.Width, t);
  const int height = client_->height() + Px(frame.Height, t);
  ui::Form& f = *form_;
  // Compared in pixels, because a form's twips need not be whole pixels: at 15 twips a pixel, a
  // Left of 1007 could never equal a window position turned into twips.
  const bool same = at.x() == Px(f.Left(), t) && at.y() == Px(f.Top(), t) &&
                    width == Px(f.Width(), t) && height == Px(f.Height(), t);
  if (same) return;
  // A window whose inside scrolls keeps its form at the size it is laid
  // out for.
  const bool resized = !body_ && (width != Px(f.Width(), t) || height != Px(f.Height(), t));
  Guarded(driver_, [&] {
    // If the size has not changed, the form's own twips are passed back: a width of 6007 would
    // come back from 400 pixels as 6000.
    f.NotifyMoved(at.x() * t, at.y() * t, resized ? width * t : f.Width(),
                  resized ? height * t : f.Height());
  });
  if (resized) SchedulePaint();
}

void FormWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange || !form_ || syncing_) return;
  // Minimised is tested first, since a window minimised while maximised can carry both states.
  const int state = isMinimized()   ? ui::vbMinimized
                    : isMaximized() ? ui::vbMaximized
                                    : ui::vbNormal;
  if (state == form_->WindowState()) return;
  ui::Form& f = *form_;
  // Raised so that a change the form makes to the window in answer is not reported back again.
  ++syncing_;
  Guarded(driver_, [&] { f.SetWindowState(state); });
  --syncing_;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched != client_ || !form_) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // True swallows the event, so a form that accepts no input gets neither the press nor the
      // release.
      if (!ui::AcceptsInput(*form_)) return true;
      return ClientMouse(e);
    default:
      return false;
  }
}

// Mouse events on the form itself (outside its controls).
bool FormWindow::ClientMouse(QEvent* e) {
  auto* me = static_cast<QMouseEvent*>(e);
  const int t = tpp();
  // From pixels in the client area to twips, with the fraction kept: 20.5 pixels at 15 twips give
  // 307.5.
  const float x = static_cast<float>(me->position().x() * t);
  const float y = static_cast<float>(me->position().y() * t);
  const int shift = VbShift(me->modifiers());
  ui::Form& f = *form_;
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      const int button = VbButton(me->button());
      pressed_ = true;
      Guarded(driver_, [&] { f.Fire(f.MouseDown, button, shift, x, y); });
      break;
    }
    case QEvent::MouseButtonDblClick:
      // Qt sends a double click in place of the second press. With the flag down, the release that
      // follows fires MouseUp but no second Click.
      pressed_ = false;
      Guarded(driver_, [&] { f.Fire(f.DblClick); });
      break;
    case QEvent::MouseButtonRelease: {
      const int button = VbButton(me->button());
      // A click needs a press that began on the form and a release inside it. Qt sends the release
      // to the widget that was pressed even when the pointer has left it, so the place is checked.
      const bool click = pressed_ && client_->rect().contains(me->position().toPoint());
      pressed_ = false;
      Guarded(driver_, [&] {
        f.Fire(f.MouseUp, button, shift, x, y);
        // The MouseUp handler may unload the form, and Detach then clears form_; f must not be
        // used after that.
        if (click && form_) f.Fire(f.Click);
      });
      break;
    }
    default:
      if (f.MouseMove) {
        const int buttons = VbButtons(me->buttons());
        Guarded(driver_, [&] { f.Fire(f.MouseMove, buttons, shift, x, y); });
      }
      break;
  }
  return true;
}

// Keys reach the form itself when none of its controls has the focus (a
// focused control's view has routed them through the form already).
bool FormWindow::FormKey(QKeyEvent* e, bool press) {
  // False hands the key to QWidget, true means that it is used up. Tab and Backtab are left to Qt.
  if (!form_ || (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) return false;
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (w == this) break;
    for (ControlView* v : views_) {
      // Passing the key on from here as well would fire the form's key events twice.
      if (v->widget() == w) return true;
    }
  }
  if (!ui::AcceptsInput(*form_)) return true;
  const int code = VbKeyCode(*e);
  const int shift = VbShift(e->modifiers());
  ui::Form& f = *form_;
  if (!press) {
    // Releases from auto-repeat come while the key is still held down, so they are no KeyUp.
    if (e->isAutoRepeat() || code == 0) return false;
    // The release of a key whose press was refused is swallowed too, once, and the mark is then
    // cleared.
    if (keyTaken_ == code) {
      keyTaken_ = 0;
      return true;
    }
    Guarded(driver_, [&] { f.UserKeyUp(code, shift); });
    return true;
  }
  const int ch = KeyChar(*e, nullptr);
  if (code == 0 && ch == 0) return false;
  bool ok = true;
  Guarded(driver_, [&] { ok = ui::UserKeyStroke(f, code, shift, ch); });
  // UserKeyStroke has refused the key; the code is kept for the release that follows.
  if (!ok) keyTaken_ = code;
  return true;
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
  if (!FormKey(e, true)) QWidget::keyPressEvent(e);
}

// Goes the same way as the press, so that the mark left in keyTaken_ is found and cleared.
void FormWindow::keyReleaseEvent(QKeyEvent* e) {
  if (!FormKey(e, false)) QWidget::keyReleaseEvent(e);
}

}  // namespace qtui::detail
