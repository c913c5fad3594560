// A control on the screen: the widget that shows one control of the window
// layer, kept in step with it both ways.
//
// The view observes its control: each change is pushed into the widget
// (while `syncing_` is set, so that the widget's own signals do not come back
// as user actions). Changes that rebuild a whole list, grid, tree or chart
// are gathered and applied once, at the next pass of the event loop. What
// the user does arrives through the view's event filter and goes to the
// control through the window layer's user-input entry points, in the same
// order of events the test helpers give.
//
// A control may be destroyed, or its form unloaded, from inside any of its
// own events: a view then detaches (its control pointer becomes null) and
// deletes itself later, so every path re-checks `control_` after calling
// into the program.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "qtui/qt_util.h"
#include "ui/control.h"

class QMouseEvent;
class QKeyEvent;
class QDropEvent;
class QWheelEvent;

namespace ui {
class Form;
}

namespace qtui::detail {

class FormWindow;

class ControlView : public QObject, public ui::ControlObserver {
 public:
  ControlView(FormWindow& window, ui::Control& control);
  ~ControlView() override;

  ui::Control* control() const { return control_; }
  QWidget* widget() const { return widget_; }
  // The control's MouseDown handler is running (a drag it begins waits for
  // the mouse to move).
  bool Pressing() const { return pressing_; }

  // Where the controls this one contains are placed (frames, picture boxes).
  virtual QWidget* content() const { return widget_; }
  // Graphical controls (labels, shapes, lines, images) always lie below the
  // windowed ones of their container.
  virtual bool IsWindowed() const { return true; }
  FormWindow& window() const { return window_; }
  QtDriver& driver() const;
  int tpp() const;

  // Creates the widget in `parent` and shows the control's state.
  void Build(QWidget* parent);
  // Places the widget in its container at the control's position.
  void ApplyGeometry();
  // Ends the link to the control: it is being destroyed (only its identity
  // is left), or it lives on and its window closes. Stops observing, hides
  // the widget and deletes both later.
  void Detach(bool controlAlive);
  // Applies gathered changes now (see ScheduleFlush).
  void Flush();
  // Replaces the widget by a new one (a text box that became multi-line).
  void Rebuild();
  bool HasPendingFlush() const { return flushScheduled_; }

  void ControlChanged(ui::Control& control, ui::Prop what) final;

 protected:
  virtual QWidget* CreateWidget(QWidget* parent) = 0;
  // Pushes one kind of change into the widget; syncing_ is set.
  virtual void Apply(ui::Prop what);
  // Applies the changes gathered by ScheduleFlush.
  virtual void ApplyDeferred() {}
  virtual void ApplyColors();
  // ApplyColors of a field that holds typed text or entries (text, combo
  // and list boxes, trees): the control's colours are the field's.
  void ApplyFieldColors();
  // Called after the widget is built and shows the control's state.
  virtual void AfterBuild() {}
  // Called when the link to the control ends, before `control_` is cleared:
  // views that gave the control something of theirs take it back when the
  // control lives on, and every view lets go of what points at it.
  virtual void BeforeDetach(bool /*controlAlive*/) {}
  virtual QRect GeometryPx() const;

  // Gathers a change to apply at the next pass of the event loop.
  void ScheduleFlush();
  // Watches a widget the control's input arrives at (the widget itself is
  // watched already; lists and text areas add their viewports).
  void Watch(QWidget* w);

  // Whether the user can act on the control now (ui::AcceptsInput): every
  // input the view passes on, from Qt's events and from its widgets'
  // signals alike, asks here first.
  bool TakesInput() const;

  // --- Input. Each returns true when Qt must not handle the event. ---
  virtual bool MousePress(QWidget* target, QMouseEvent* e);
  virtual bool MouseRelease(QWidget* target, QMouseEvent* e);
  virtual bool MouseDoubleClick(QWidget* target, QMouseEvent* e);
  virtual bool MouseMove(QWidget* target, QMouseEvent* e);
  virtual bool KeyPress(QKeyEvent* e);
  virtual bool KeyRelease(QKeyEvent* e);
  virtual void FocusIn(Qt::FocusReason reason);
  // A wheel turned over the widget, or over a child whose widget left it.
  bool Wheel(QWidget* target, QWheelEvent* e);
  // After the key went through the form: whether the widget must not see it.
  // `ch` is the character KeyPress carried (0: none).
  virtual bool KeyConsumed(QKeyEvent* e, int ch, int code);
  // Whether the widget needs the mouse itself (editing, scrolling).
  virtual bool PassMouse() const { return false; }
  // Whether a press and release make a click here.
  virtual bool ClicksOnRelease() const { return true; }

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The mouse position in twips of the control.
  virtual QPointF Twips(QWidget* target, QPointF pos) const;
  // Moves the form's focus to this control as the user's action does;
  // false when the control losing it refuses. Does nothing for controls
  // that cannot take the focus.
  bool TakeFocus();
  // Sends the Qt focus back to the form's focused control.
  void RestoreFocus();
  // Program code from a Qt callback (exceptions reported, not thrown).
  template <class F>
  bool Call(F&& f) {
    return Guarded(driver(), std::forward<F>(f));
  }
  // Still attached after calling into the program.
  bool Alive() const { return control_ != nullptr; }
  // A press here was accepted and its release has not come yet.
  bool Pressed() const { return pressed_; }
  // ...and it was the second press of a double click.
  bool DoublePress() const { return doublePress_; }
  void EndPress() { pressed_ = doublePress_ = false; }
  // A Default or Cancel button took this key: its release fires no KeyUp.
  void TakeKey(int code) { keyTaken_ = code; }

  FormWindow& window_;
  ui::Control* control_;
  QPointer<QWidget> widget_;
  int syncing_ = 0;
  // Set while Build pushes every kind of change into the new widget, in an
  // order that ends with its place and size.
  bool building_ = false;
  QString wideChar_;  // a typed character beyond 255, for KeyConsumed

 private:
  void ApplyCommon(ui::Prop what);
  bool DragEvent(QWidget* target, QEvent* e);
  void StartAutomaticDrag();

  bool flushScheduled_ = false;
  bool pressed_ = false;       // a press started here and was accepted
  bool pressing_ = false;      // its MouseDown handler runs
  QPointF pressGlobal_;        // where that press was, on the screen
  bool doublePress_ = false;   // the press of a double click
  bool focusRefused_ = false;  // the focus move of this press was refused
  int keyTaken_ = 0;           // a key a Default or Cancel button took
};

// The format of a drag between controls (the source is the driver's).
extern const char kControlMime[];
// The dynamic property that marks the widget of a control's view.
extern const char kViewProperty[];

// Makes the view for a control (owned by the window as a QObject child), or
// nullptr for controls without a widget (timers, image lists, common
// dialogs, menus).
ControlView* MakeView(FormWindow& window, ui::Control& control);

}  // namespace qtui::detail
