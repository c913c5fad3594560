// A form on the screen: its top-level window, the menu bar, the client area
// the controls sit in, and the views of its controls.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "qtui/qt_util.h"
#include "ui/control.h"
#include "ui/driver.h"

class QEventLoop;
class QScrollArea;
class QScrollBar;
class QMenu;
class QMenuBar;
class QAction;

namespace ui {
class Form;
class Menu;
}  // namespace ui

namespace qtui::detail {

class ControlView;
class FormWindow;

// Watches one menu item of the form for the window's menu bar.
class MenuLink : public ui::ControlObserver {
 public:
  MenuLink(FormWindow& window, ui::Menu& menu);
  ~MenuLink() override { Release(); }
  ui::Menu* menu() const { return menu_; }
  // Stops watching (the item or the window is going).
  void Release();
  void ControlChanged(ui::Control& control, ui::Prop what) override;

 private:
  FormWindow& window_;
  ui::Menu* menu_;
};

// The area below the menu bar: the form's background, its picture, and its
// own mouse events.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(class FormWindow& window);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  FormWindow& window_;
};

// The strip along the bottom of a window whose inside scrolls: it holds
// the window's row of commands and draws what lies under them.
class CommandStrip : public QWidget {
 public:
  explicit CommandStrip(class FormWindow& window);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  FormWindow& window_;
};

// Watches the run-time controls that have no view yet because nothing of
// them can be seen; each change of their visibility or place asks the
// window again.
class DeferredWatcher : public ui::ControlObserver {
 public:
  explicit DeferredWatcher(FormWindow& window) : window_(window) {}
  void ControlChanged(ui::Control& control, ui::Prop what) override;

 private:
  FormWindow& window_;
};

class FormWindow : public QWidget {
 public:
  FormWindow(QtDriver& driver, ui::Form& form);
  ~FormWindow() override;

  QtDriver& driver() const { return driver_; }
  ui::Form* form() const { return form_; }
  ClientArea* client() const { return client_; }
  int tpp() const;

  // Creates the views of the form's controls and shows the form's state.
  void Build();
  // The form's property changed.
  void ApplyForm(ui::Prop what);
  // A control added at run time. One that cannot be seen yet (hidden, wholly
  // outside its container, or in a container without a widget) gets its
  // view once it can: a window may load thousands of members of a control
  // array of which a few hundred show.
  void AddControl(ui::Control& control);
  // A control waiting for its view changed; builds the view if it shows now.
  void DeferredChanged(ui::Control& control);
  // A control's size changed or it got its view: members waiting inside it
  // may show now.
  void ContainerChanged(const ui::Control& container);
  // A control (or menu) is being destroyed.
  void ControlGone(ui::Control& control, ControlView* view);
  // The form unloaded or is being destroyed: every link to it ends and the
  // window deletes itself later.
  void Detach();

  // Shows the window for the form's show; places it the first time.
  void ShowWindow(bool modal, ui::Form* owner);
  // The nested event loop of the form's modal show, which EndModal ends.
  void SetModalLoop(QEventLoop* loop);
  void EndModal();
  // The window is pushing the form's state into Qt.
  bool Syncing() const { return syncing_ > 0; }
  // While the program's changes go into the widgets: Qt's own reactions (a
  // hidden or disabled widget passing the focus on) are no user's action.
  class SyncScope {
   public:
    explicit SyncScope(FormWindow& w) : w_(w) { ++w_.syncing_; }
    ~SyncScope() { --w_.syncing_; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

   private:
    FormWindow& w_;
  };

  // Gives the Qt focus to the form's focused control.
  void SyncFocus();
  // Restacks the widgets of one container by their ranks.
  void Restack(QWidget* container);
  void ApplyTabOrder();
  void ScheduleTabOrder();
  // The parent widget for a control: its container's content, or the
  // client area.
  QWidget* ContentFor(const ui::Control* container) const;
  // Where a control's widget goes: its container's content, or the command
  // strip of a window whose inside scrolls. `rect`, the control's place in
  // its container in pixels, becomes its place in the widget returned.
  QWidget* Place(const ui::Control& control, QRect& rect) const;
  // Where a control shows on the screen (ui::Driver::PlaceOnScreen).
  std::optional<ui::ScreenPlace> PlaceOnScreen(const ui::Control& control) const;
  // A control's background changed: a command strip drawing it draws again.
  void BackdropChanged(const ui::Control* control);
  ControlView* ViewFor(const ui::Control* control) const;
  const std::vector<ControlView*>& views() const { return views_; }

  // Applies every gathered change of the views now.
  void FlushViews();
  // Fires the form's and its picture boxes' Paint at the next pass.
  void SchedulePaint();

  // Menus.
  void RebuildMenus();
  void ScheduleMenuRebuild();
  void MenuChanged(ui::Menu& menu, ui::Prop what);
  // Fills a Qt menu with the items of a menu of the form. An item chosen
  // from the bar fires its Click; one chosen from a pop-up menu is returned
  // by PopupMenu. Sub-menus fire their Click as they open.
  void FillMenu(QMenu* qmenu, ui::Menu& menu, bool popup, ui::Menu* boldItem);
  // Shows a pop-up menu at (x, y) twips of the client area (-1: at the
  // mouse) and returns the item chosen, or nullptr.
  ui::Menu* PopupMenu(ui::Menu& menu, int flags, float x, float y, ui::Menu* boldItem);
  // The menu item behind an action of a pop-up menu, if it still exists.
  ui::Menu* MenuOf(QAction* action) const;
  int MenuBarHeightPx() const;

  // The client area size for the form's size, in pixels.
  QSize ClientSizePx() const;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class ClientArea;
  friend class CommandStrip;
  void ApplyFlags();
  void ApplyGeometry();
  void ShowMaximizedOnScreen();
  void FitToArea(const QRect& area);
  void ApplyColors();
  void ApplyShape();
  void ApplyPointer();
  void LayoutClient();
  // The scrolled inside (scrolled_window.cpp).
  QRect ScreenArea() const;
  QSize RoomIn(const QRect& area) const;
  bool TooLargeFor(const QRect& area) const;
  void ScrollInside();
  void ScrollTo(QWidget* w);
  void ScrollToFocus();
  void ChooseStrip();
  bool FindBand(const QSize& room);
  QSize ScrolledSize(const QSize& room) const;
  void LayoutScrolled();
  void PaintStrip(QPainter& painter);
  void ReportMoved();
  bool ClientMouse(QEvent* e);
  bool FormKey(QKeyEvent* e, bool press);
  void FireFormPaint();
  QMenuBar* Bar() const;

  QtDriver& driver_;
  ui::Form* form_;
  ClientArea* client_ = nullptr;
  mutable QMenuBar* menuBar_ = nullptr;
  std::vector<ControlView*> views_;  // in the order of the form's controls
  std::unordered_map<const ui::Control*, ControlView*> byControl_;
  // Run-time controls without a view yet, with the order they came in.
  bool CanBeSeen(const ui::Control& control) const;
  void BuildView(ui::Control& control);
  void ReleaseDeferred();
  void Undefer(const ui::Control& control);
  DeferredWatcher deferredWatcher_{*this};
  struct Deferred {
    std::uint64_t seq;       // the order they came in
    const ui::Control* box;  // the container it is filed under
  };
  std::unordered_map<const ui::Control*, Deferred> deferred_;
  std::unordered_map<const ui::Control*, std::unordered_set<ui::Control*>> deferredIn_;
  std::uint64_t deferredSeq_ = 0;
  std::vector<std::unique_ptr<MenuLink>> menus_;
  std::unordered_map<QAction*, ui::Menu*> menuOfAction_;
  std::unordered_map<const ui::Menu*, QPointer<QAction>> actionOfMenu_;
  // A window too large for the screen's free area shows its client area
  // in a scrolled body; the row of commands along its bottom sits in a
  // strip below the body, always in view. `holder_` is the body's content:
  // the client area, cut off where nothing but the strip's band is left.
  QScrollArea* body_ = nullptr;
  QWidget* holder_ = nullptr;
  CommandStrip* strip_ = nullptr;
  // The controls in the strip, with the place of their container's origin
  // in the strip (the band's top taken off).
  std::unordered_map<const ui::Control*, QPoint> inStrip_;
  // The holders the band lies in, outermost first (the form's client area
  // is not among them); their backgrounds are drawn in the strip.
  std::vector<const ui::Control*> stripHolders_;
  QSize stripFor_;        // the client area's size the strip was chosen for
  int stripTop_ = 0;      // the band's top in the client area, in pixels
  int holderBottom_ = 0;  // where the body's content ends, in pixels
  // How a strip narrower than its row makes room: the members from x `from`
  // (client pixels) on move by `move`, to the left or onto a second line
  // that makes the strip `extra` pixels higher.
  struct StripArrangement {
    int from = 0;
    QPoint move;
    int extra = 0;
    friend bool operator==(const StripArrangement&, const StripArrangement&) = default;
  };
  StripArrangement ArrangeStrip(int width) const;
  void ApplyArrangement(const StripArrangement& arrangement);
  StripArrangement arrangement_;
  QEventLoop* modalLoop_ = nullptr;
  int syncing_ = 0;
  bool building_ = false;
  bool placed_ = false;
  bool paintScheduled_ = false;
  bool tabOrderScheduled_ = false;
  bool menuRebuildScheduled_ = false;
  int openMenus_ = 0;
  int keyTaken_ = 0;
  bool pressed_ = false;
};

}  // namespace qtui::detail
