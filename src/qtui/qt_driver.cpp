// The Qt driver: forms and their windows, activation, modal shows, timers,
// the clipboard, the desktop, the screen and drag and drop.
#include "qtui/qt_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <set>

#include "qtui/control_view.h"
#include "qtui/form_window.h"
#include "qtui/painting.h"
#include "qtui/print/page_job.h"
#include "qtui/qt_util.h"
#include "qtui/views.h"
#include "ui/busy.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "vb/error.h"

namespace qtui {

using detail::ControlView;
using detail::FormWindow;
using detail::Guarded;
using detail::ToQ;

// The keys that reach the progress window of long work. Its Cancel takes
// Esc, Enter or Space pressed while it is shown, never a key held since
// before it showed: the Enter that started the work and is still down, the
// X server's repeats of it, or presses of a key that was down when the
// window showed, until that key is let go. The user's input that waited
// for the window (BusyEvents) is dropped before the window shows, its keys
// noted, since the window would otherwise take it as its own.
class QtDriver::BusyKeys : public QObject {
 public:
  BusyKeys() { QCoreApplication::instance()->installEventFilter(this); }

  // The window shows: the input that waited goes, and the keys down now
  // were pressed before it.
  void Showing(QWidget* window) {
    draining_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    draining_ = false;
    window_ = window;
    held_ = down_;
  }
  void Closed() {
    window_ = nullptr;
    held_.clear();
  }

  bool eventFilter(QObject* target, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        return !TakesKey(target, static_cast<QKeyEvent*>(e));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::ContextMenu:
        return draining_;
      case QEvent::ApplicationDeactivate:
        down_.clear();  // their releases go elsewhere
        return false;
      default:
        return false;
    }
  }

 private:
  bool TakesKey(QObject* target, QKeyEvent* k) {
    const int key = k->key();
    const bool repeat = k->isAutoRepeat();
    if (!repeat && k->type() == QEvent::KeyPress) down_.insert(key);
    if (!repeat && k->type() == QEvent::KeyRelease) down_.erase(key);
    if (draining_) return Refuse(k);
    if (!window_ || !IsIn(target)) return true;
    if (repeat) return Refuse(k);
    if (held_.count(key)) {
      if (k->type() == QEvent::KeyRelease) held_.erase(key);
      return Refuse(k);
    }
    return true;
  }
  // A refused shortcut override is taken, so that no shortcut (the
  // window's Esc) runs on it; the key's press is refused in turn.
  static bool Refuse(QKeyEvent* k) {
    if (k->type() == QEvent::ShortcutOverride) k->accept();
    return false;
  }
  bool IsIn(QObject* target) const {
    for (QObject* o = target; o; o = o->parent())
      if (o == window_) return true;
    // The window's own QWindow, which platform events reach first.
    return window_->windowHandle() && target == window_->windowHandle();
  }

  QPointer<QWidget> window_;
  std::set<int> down_;  // pressed and not let go, as seen by the program
  std::set<int> held_;  // down when the window showed, and not let go since
  bool draining_ = false;
};

struct QtDriver::Leftovers {
  std::vector<QPointer<QObject>> discarded;
  std::set<QTimer*> firing;
  QObject context;  // calls queued by the driver end with it
};

QtDriver::QtDriver(int twipsPerPixel) : leftovers_(std::make_unique<Leftovers>()) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    throw std::logic_error("QtDriver needs a QApplication");
  }
  busyKeys_ = std::make_unique<BusyKeys>();
  // Twips per pixel from the screen's real resolution (15 at 96 dpi).
  if (twipsPerPixel > 0) {
    tpp_ = twipsPerPixel;
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    const double dpi = s->logicalDotsPerInchX();
    if (dpi >= 48 && dpi <= 480) tpp_ = std::max(1, static_cast<int>(1440.0 / dpi + 0.5));
  }
}

QtDriver::~QtDriver() {
  if (busyWindow_) {
    busyWindow_->disconnect();
    delete std::exchange(busyWindow_, nullptr);
  }
  for (auto& [form, window] : windows_) window->Detach();
  windows_.clear();
  for (auto& [timer, qt] : timers_) delete qt;
  timers_.clear();
  programDepth_ = 0;
  Purge();
  if (overrideCursor_) QApplication::restoreOverrideCursor();
  // The pages' reading threads end soon once their jobs are gone; they
  // read Qt's application-wide settings (its palette for links), which the
  // application takes down after the driver.
  detail::EndPageReadings(10000);
}

void QtDriver::ReportError(const std::string& message) {
  try {
    if (errorHandler_) {
      errorHandler_(message);
    } else {
      qWarning("Palveron: %s", message.c_str());
    }
  } catch (...) {
  }
}

int QtDriver::Run() {
  if (ended_) return exitCode_;
  running_ = true;
  const int code = stack_.empty() ? exitCode_ : QApplication::exec();
  running_ = false;
  return ended_ ? exitCode_ : code;
}

void QtDriver::FlushPending() {
  for (auto& [form, window] : windows_) window->FlushViews();
}

// ---------------------------------------------------------------------------
// Forms

FormWindow* QtDriver::WindowOf(const ui::Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second;
}

FormWindow* QtDriver::DialogOwner() const {
  // A window shows itself when a box's worth of it lies on a screen; a
  // window that the program puts out of sight ends up as a sliver at the
  // screen's edge, since no window is placed beyond it.
  constexpr int kSeen = 48;  // pixels each way
  auto seen = [this](const ui::Form* f) -> FormWindow* {
    FormWindow* w = f ? WindowOf(*f) : nullptr;
    if (!w || !w->isVisible() || w->isMinimized()) return nullptr;
    const QRect frame = w->frameGeometry();
    for (const QScreen* s : QGuiApplication::screens()) {
      const QRect shown = frame & s->geometry();
      if (shown.width() >= kSeen && shown.height() >= kSeen) return w;
    }
    return nullptr;
  };
  if (FormWindow* w = seen(active_)) return w;
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if (FormWindow* w = seen(*it)) return w;
  return nullptr;
}

FormWindow* QtDriver::EnsureWindow(ui::Form& form) {
  if (FormWindow* w = WindowOf(form)) return w;
  auto* w = new FormWindow(*this, form);
  windows_[&form] = w;
  w->Build();
  return w;
}

ControlView* QtDriver::ViewOf(const ui::Control* control) const {
  auto it = views_.find(control);
  return it == views_.end() ? nullptr : it->second;
}

void QtDriver::AddView(ui::Control& control, ControlView* view) {
  views_[&control] = view;
}

void QtDriver::RemoveView(ui::Control& control, const ControlView* view) {
  auto it = views_.find(&control);
  if (it != views_.end() && it->second == view) views_.erase(it);
}

void QtDriver::ShowForm(ui::Form& form, bool modal, ui::Form* owner) {
  // Where questions are answered, the window shows for the run's own
  // closer to close.
  if (modal) AnswerUnattended("window", form.Caption(), form.Name(), "it is closed");
  const bool made = WindowOf(form) == nullptr;
  FormWindow* w = EnsureWindow(form);
  w->ShowWindow(modal, owner);
  Activate(form);
  if (!form.Visible() || form.IsUnloaded()) return;
  if ((w = WindowOf(form))) w->SyncFocus();
  form.NotifyPaint();
  if (!modal || !form.Visible() || form.IsUnloaded() || !(w = WindowOf(form))) return;
  // The modal show: events run here until the form hides or unloads.
  QEventLoop loop;
  w->SetModalLoop(&loop);
  const QPointer<FormWindow> shown(w);
  loops_.push_back(&loop);
  loop.exec(QEventLoop::DialogExec);
  std::erase(loops_, &loop);
  if ((w = WindowOf(form))) w->SetModalLoop(nullptr);
  // A window made for this show and unloaded in it goes now, with its
  // views and widgets and what they hold (a preview's page): none of its
  // own code runs once its show has ended, while the code that showed it
  // may run on for long (a report viewer under its preview), and what else
  // was let go waits for all of that to return (Purge).
  if (made && shown && shown != w) {
    const auto it = std::find(leftovers_->discarded.begin(), leftovers_->discarded.end(), shown);
    if (it != leftovers_->discarded.end()) delete shown.data();
  }
  // The form under the modal one becomes active once the show ends.
  RemoveFromStack(form, true);
}

void QtDriver::HideForm(ui::Form& form) {
  if (FormWindow* w = WindowOf(form)) {
    w->EndModal();
    w->hide();
  }
  if (active_ == &form) {
    active_ = nullptr;
    form.NotifyDeactivated();
  }
  RemoveFromStack(form, !form.IsModal());
  QuitWhenNoFormIsVisible();
}

void QtDriver::ActivateForm(ui::Form& form) {
  if (!form.Visible()) return;
  if (FormWindow* w = WindowOf(form)) {
    w->raise();
    w->activateWindow();
  }
  Activate(form);
}

void QtDriver::WindowActivated(ui::Form& form) {
  if (form.Visible() && !form.IsUnloaded() && active_ != &form &&
      std::find(stack_.begin(), stack_.end(), &form) != stack_.end()) {
    Activate(form);
  }
}

void QtDriver::Activate(ui::Form& form) {
  std::erase(stack_, &form);
  stack_.push_back(&form);
  if (active_ == &form) return;
  ui::Form* previous = active_;
  active_ = &form;
  if (previous) previous->NotifyDeactivated();
  if (active_ == &form) form.NotifyActivated();
}

void QtDriver::RemoveFromStack(ui::Form& form, bool activateNext) {
  std::erase(stack_, &form);
  if (active_ == &form) active_ = nullptr;
  if (!activateNext || active_) return;
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (!(*it)->IsUnloading()) {
      ui::Form& next = **it;
      if (FormWindow* w = WindowOf(next)) {
        w->raise();
        w->activateWindow();
      }
      Activate(next);
      return;
    }
  }
}

void QtDriver::DropWindow(ui::Form& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  FormWindow* w = it->second;
  windows_.erase(it);
  w->Detach();
}

void QtDriver::FormUnloaded(ui::Form& form) {
  RemoveFromStack(form, !form.IsModal());
  DropWindow(form);
  QuitWhenNoFormIsVisible();
}

void QtDriver::FormDestroyed(ui::Form& form) {
  std::erase(stack_, &form);
  if (active_ == &form) active_ = nullptr;
  DropWindow(form);
}

void QtDriver::FormChanged(ui::Form& form, ui::Prop what) {
  if (FormWindow* w = WindowOf(form)) w->ApplyForm(what);
}

void QtDriver::ControlCreated(ui::Control& control) {
  if (!control.Parent()) return;
  if (FormWindow* w = WindowOf(*control.Parent())) w->AddControl(control);
}

void QtDriver::ControlDestroyed(ui::Control& control) {
  if (dragSource_ == &control) {
    dragSource_ = nullptr;
    dragPending_ = false;
  }
  ControlView* view = ViewOf(&control);
  views_.erase(&control);
  // Only the control's base part is left: its form is read as an identity.
  if (ui::Form* f = control.Parent()) {
    if (FormWindow* w = WindowOf(*f)) w->ControlGone(control, view);
  }
}

void QtDriver::LeaveProgram() {
  if (--programDepth_ == 0 && !leftovers_->discarded.empty()) {
    if (!purgeScheduled_) {
      purgeScheduled_ = true;
      QTimer::singleShot(0, &leftovers_->context, [this] {
        purgeScheduled_ = false;
        Purge();
      });
    }
  }
}

void QtDriver::Discard(QObject* object) {
  if (!object) return;
  if (auto* w = qobject_cast<QWidget*>(object)) w->hide();
  leftovers_->discarded.emplace_back(object);
  if (programDepth_ == 0) {
    ++programDepth_;  // deleted at the next pass of the event loop
    LeaveProgram();
  }
}

void QtDriver::Purge() {
  if (programDepth_ > 0) return;  // LeaveProgram comes back here
  std::vector<QPointer<QObject>> gone;
  gone.swap(leftovers_->discarded);
  // A window takes its views and widgets along: those pointers clear.
  for (QPointer<QObject>& o : gone) delete o.data();
}

void QtDriver::QuitWhenNoFormIsVisible() {
  if (!running_) return;
  // Later, so that a form hidden to show another one does not end the run.
  QTimer::singleShot(0, &leftovers_->context, [this] {
    if (running_ && loops_.empty() && stack_.empty()) QCoreApplication::exit(exitCode_);
  });
}

void QtDriver::End() {
  ended_ = true;
  for (auto& [timer, qt] : timers_) qt->stop();
  for (QEventLoop* loop : loops_) loop->exit();
  if (running_) QCoreApplication::exit(exitCode_);
}

ui::Menu* QtDriver::ShowPopupMenu(ui::Form& form, ui::Menu& menu, int flags, float x, float y,
                                  ui::Menu* boldItem) {
  FormWindow* w = WindowOf(form);
  if (!w || !w->isVisible()) return nullptr;
  return w->PopupMenu(menu, flags, x, y, boldItem);
}

void QtDriver::BeginFormMove(ui::Form& form) {
  if (FormWindow* w = WindowOf(form); w && w->windowHandle()) w->windowHandle()->startSystemMove();
}

ui::Extent QtDriver::FormFrameSize(const ui::Form& form) const {
  const int style = form.BorderStyle();
  if (style == ui::vbBSNone) return {0, 0};
  const int caption =
      (style == ui::vbFixedToolWindow || style == ui::vbSizableToolWindow) ? 15 : 19;
  int menuBar = 0;
  if (FormWindow* w = WindowOf(form)) {
    menuBar = w->MenuBarHeightPx();
  } else {
    for (ui::Menu* m : form.MenuBar()) {
      if (m->Visible()) {
        menuBar = 20;
        break;
      }
    }
  }
  return {8 * tpp_, (8 + caption + menuBar) * tpp_};
}

// ---------------------------------------------------------------------------
// Drag and drop

void QtDriver::ControlDrag(ui::Control& control, int action) {
  dragPending_ = false;
  if (action != ui::vbBeginDrag) {
    dragSource_ = nullptr;
    return;
  }
  dragSource_ = &control;
  // Begun by the press itself: the mouse must move first.
  if (ControlView* view = ViewOf(&control); view && view->Pressing()) {
    dragPending_ = true;
    return;
  }
  // After the handler that started it, with the button still down.
  QTimer::singleShot(0, &leftovers_->context, [this] { StartDrag(); });
}

void QtDriver::StartPendingDrag() {
  if (!dragPending_) return;
  dragPending_ = false;
  StartDrag();
}

void QtDriver::CancelPendingDrag() {
  if (!dragPending_) return;
  dragPending_ = false;
  dragSource_ = nullptr;
}

void QtDriver::StartDrag() {
  ControlView* view = ViewOf(dragSource_);
  QWidget* source = view ? view->widget() : nullptr;
  if (!source || QGuiApplication::mouseButtons() == Qt::NoButton) return;
  auto* drag = new QDrag(source);
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(detail::kControlMime), QByteArray());
  drag->setMimeData(mime);
  // The original drags the control's outline.
  QPixmap outline(source->size());
  outline.fill(Qt::transparent);
  {
    QPainter p(&outline);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(outline.rect().adjusted(0, 0, -1, -1));
  }
  drag->setPixmap(outline);
  drag->setHotSpot(source->mapFromGlobal(QCursor::pos()));
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  dragSource_ = nullptr;
}

// ---------------------------------------------------------------------------
// Timers

void QtDriver::TimerChanged(ui::Timer& timer) {
  QTimer*& qt = timers_[&timer];
  if (!qt) {
    qt = new QTimer;
    ui::Timer* key = &timer;
    QTimer* self = qt;
    QObject::connect(qt, &QTimer::timeout, qt, [this, key, self] {
      if (timersHeld_ > 0 && !key->TicksThroughLongWork()) {
        if (std::find(timersDue_.begin(), timersDue_.end(), key) == timersDue_.end())
          timersDue_.push_back(key);
        return;
      }
      FireTimer(key, self);
    });
  }
  if (timer.Running() && !ended_) {
    qt->start(timer.Interval());
  } else {
    qt->stop();
  }
}

void QtDriver::FireTimer(ui::Timer* key, QTimer* self) {
  // The timer may be gone, or still busy in its own Tick.
  auto it = timers_.find(key);
  if (it == timers_.end() || it->second != self || ended_) return;
  if (!leftovers_->firing.insert(self).second) return;
  Guarded(*this, [&] { key->NotifyElapsed(); });
  leftovers_->firing.erase(self);
}

void QtDriver::HoldTimers(bool hold) {
  timersHeld_ += hold ? 1 : -1;
  if (timersHeld_ > 0 || timersDue_.empty()) return;
  // Each timer that came due ticks once, after the code running now.
  for (ui::Timer* key : std::exchange(timersDue_, {})) {
    const auto it = timers_.find(key);
    if (it == timers_.end()) continue;
    QTimer::singleShot(0, &leftovers_->context, [this, key, self = it->second] {
      if (timersHeld_ > 0) {
        timersDue_.push_back(key);
        return;
      }
      if (self->isActive()) FireTimer(key, self);
    });
  }
}

// ---------------------------------------------------------------------------
// Long work

bool QtDriver::BusyEvents(const ui::BusyProgress* progress) {
  if (progress && !unattended_) {
    if (!busyWindow_) {
      FormWindow* owner = DialogOwner();
      busyWindow_ = new QProgressDialog(QString(), QStringLiteral("Cancel"), 0, 0, owner);
      busyWindow_->setWindowModality(Qt::ApplicationModal);
      busyWindow_->setAutoClose(false);
      busyWindow_->setAutoReset(false);
      busyWindow_->setMinimumWidth(360);
      busyCancelled_ = false;
      QObject::connect(busyWindow_, &QProgressDialog::canceled, busyWindow_,
                       [this] { busyCancelled_ = true; });
      QObject::connect(busyWindow_, &QObject::destroyed, [this] {
        busyKeys_->Closed();
        busyWindow_ = nullptr;
      });
      busyWindow_->setWindowTitle(ToQ(progress->title));
      busyWindow_->setLabelText(ToQ(progress->text));
      busyKeys_->Showing(busyWindow_);
      busyWindow_->show();
    } else if (const QString text = ToQ(progress->text); busyWindow_->labelText() != text) {
      busyWindow_->setLabelText(text);
    }
  }
  // Until the progress window shows, the user's input waits for it; then
  // the window's modality keeps it from the others.
  QCoreApplication::processEvents(busyWindow_ ? QEventLoop::AllEvents
                                              : QEventLoop::ExcludeUserInputEvents);
  return busyCancelled_;
}

void QtDriver::CloseBusyWindow() {
  if (!busyWindow_) return;
  busyKeys_->Closed();
  busyWindow_->disconnect();
  Discard(std::exchange(busyWindow_, nullptr));
  busyCancelled_ = false;
}

void QtDriver::TimerDestroyed(ui::Timer& timer) {
  std::erase(timersDue_, &timer);
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  QTimer* qt = it->second;
  timers_.erase(it);
  qt->stop();
  Discard(qt);  // it may be in its own timeout
}

void QtDriver::DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ---------------------------------------------------------------------------
// Clipboard

void QtDriver::ClipboardClear() {
  QGuiApplication::clipboard()->clear();
}

void QtDriver::ClipboardSetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQ(text));
}

std::string QtDriver::ClipboardGetText() {
  return detail::FromQ(QGuiApplication::clipboard()->text());
}

void QtDriver::ClipboardSetPicture(const ui::Picture& picture) {
  if (!picture) return;
  QGuiApplication::clipboard()->setImage(detail::PictureImage(picture));
}

ui::Picture QtDriver::ClipboardGetPicture() {
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return {};
  const std::string path = ScratchFile(".png");
  if (path.empty() || !image.save(ToQ(path), "PNG")) return {};
  return ui::Picture::Load(path);
}

bool QtDriver::ClipboardHasFormat(int format) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return false;
  if (format == ui::vbCFText) return data->hasText();
  if (format == ui::vbCFBitmap || format == ui::vbCFDIB) return data->hasImage();
  return false;
}

std::string QtDriver::ScratchFile(const std::string& suffix) {
  if (!scratch_) scratch_ = std::make_unique<QTemporaryDir>();
  if (!scratch_->isValid()) return {};
  return detail::FromQ(scratch_->filePath(QStringLiteral("picture-%1").arg(++scratchCount_))) +
         suffix;
}

// ---------------------------------------------------------------------------
// The desktop

bool QtDriver::ShellOpen(const std::string& target, const std::string& verb) {
  const QString t = ToQ(target);
  if (t.trimmed().isEmpty()) return false;
  const bool address = t.contains(QLatin1String("://")) || t.startsWith(QLatin1String("mailto:"));
  if (verb == "print") {
    // Documents go to the print spooler as an argument, never through a shell.
    if (address || !QFileInfo::exists(t)) return false;
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    return !lp.isEmpty() && QProcess::startDetached(lp, {QFileInfo(t).absoluteFilePath()});
  }
  const QUrl url = address ? QUrl(t) : QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath());
  if (!address && !QFileInfo::exists(t)) return false;
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (address || xdgOpen.isEmpty()) return QDesktopServices::openUrl(url);
  // The desktop's opener says by its exit status whether a program took the
  // file; one still running after a while has started the program.
  auto* opener = new QProcess;
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  opener->start(xdgOpen, {QFileInfo(t).absoluteFilePath()});
  if (!opener->waitForStarted(3000)) {
    delete opener;
    return false;
  }
  // Long work that shows a file (a workbook at an export's end) lets the
  // windows have their events while it waits; a cancel then comes too late
  // to take anything back.
  ui::BusyWork* work = RunningWork();
  QElapsedTimer waited;
  waited.start();
  while (opener->state() != QProcess::NotRunning && waited.elapsed() < 3000) {
    opener->waitForFinished(work ? 20 : 3000);
    try {
      if (work) work->Step();
    } catch (const vb::Cancelled&) {
      work = nullptr;
    }
  }
  if (opener->state() == QProcess::NotRunning) {
    const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    delete opener;
    return opened;
  }
  QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
  return true;
}

bool QtDriver::SavePicture(const ui::Picture& picture, const std::string& path) {
  if (!picture) return false;
  const QImage image = detail::PictureImage(picture);
  // A PNG image for a ".png" name, otherwise a bitmap whatever the name's
  // extension, as the original writes.
  const char* format = ui::PicturePathIsPng(path) ? "PNG" : "BMP";
  return !image.isNull() &&
         detail::SaveImageWhole(image.convertToFormat(QImage::Format_RGB888), path, format);
}

// ---------------------------------------------------------------------------
// Screen and text

int QtDriver::ScreenWidth() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return (s ? s->geometry().width() : 1024) * tpp_;
}

int QtDriver::ScreenHeight() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return (s ? s->geometry().height() : 768) * tpp_;
}

void QtDriver::SetScreenMousePointer(int pointer) {
  mousePointer_ = pointer;
  Qt::CursorShape shape;
  if (detail::CursorShapeFor(pointer, shape)) {
    if (overrideCursor_) {
      QApplication::changeOverrideCursor(shape);
    } else {
      QApplication::setOverrideCursor(shape);
      overrideCursor_ = true;
    }
  } else if (overrideCursor_) {
    QApplication::restoreOverrideCursor();
    overrideCursor_ = false;
  }
}

double QtDriver::TextWidth(const ui::Font& font, std::string_view text) const {
  const QFontMetricsF fm(detail::MapFont(font, 20.0 / tpp_));
  return fm.horizontalAdvance(ToQ(text)) * tpp_;
}

std::optional<ui::ScreenPlace> QtDriver::PlaceOnScreen(const ui::Control& control) const {
  const ui::Form* form = control.Parent();
  FormWindow* window = form ? WindowOf(*form) : nullptr;
  if (!window) return std::nullopt;
  return window->PlaceOnScreen(control);
}

std::vector<std::string> QtDriver::ValueAxisLabels(const ui::Control& chart, int axisId) const {
  const detail::ControlView* view = ViewOf(&chart);
  if (!view) return {};
  return detail::ChartValueLabels(*view, axisId);
}

double QtDriver::CaptionTop(const ui::Control& label) const {
  const detail::ControlView* view = ViewOf(&label);
  const std::optional<int> top = view ? detail::LabelCaptionTop(*view) : std::nullopt;
  return top ? *top * tpp_ : ui::Driver::CaptionTop(label);
}

double QtDriver::TextHeight(const ui::Font& font) const {
  const QFontMetricsF fm(detail::MapFont(font, 20.0 / tpp_));
  return fm.height() * tpp_;
}

}  // namespace qtui
