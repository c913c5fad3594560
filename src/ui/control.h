// The base of every control of the window layer.
//
// Controls are plain objects: the program's code sets and reads their
// properties and the window layer fires their events, with no toolkit behind
// them. A driver (the headless one in tests, the Qt one on a screen) watches
// a control through its ControlObserver and draws it. Sizes and positions
// are in twips.
//
// Properties follow one naming rule: the getter has the property's name
// (`Text()`), the setter puts "Set" before it (`SetText(...)`). Events are
// public Event members named after the event (`Click`, `Change`); a form
// assigns its handler in its constructor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vb {
class TextList;
}

namespace ui {

class Form;
class Control;
struct CommonArrayEvents;

// Colours as the original toolkit keeps them: 0x00BBGGRR, with the system
// colours as 0x80000000 | index (vbButtonFace 0x8000000F...).
using Color = uint32_t;
inline constexpr Color RGB(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr Color kBlack = RGB(0, 0, 0);
inline constexpr Color kWhite = RGB(255, 255, 255);
inline constexpr Color kRed = RGB(255, 0, 0);
inline constexpr Color kBlue = RGB(0, 0, 255);
inline constexpr Color kYellow = RGB(255, 255, 0);
inline constexpr Color kNavy = RGB(0, 0, 128);

struct Font {
  std::string Name = "MS Sans Serif";
  double Size = 8.25;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// A caption as shown without its access keys: each "&" marker dropped, "&&"
// shown as one "&".
std::string StripAccessKeys(std::string_view caption);

// A handler slot. Assigning sets the one handler; calling fires it when set.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  Event& operator=(Handler h) {
    handler_ = std::move(h);
    return *this;
  }
  template <class... A>
  void operator()(A&&... args) const {
    if (handler_) handler_(std::forward<A>(args)...);
  }
  explicit operator bool() const { return static_cast<bool>(handler_); }
  const Handler& handler() const { return handler_; }

 private:
  Handler handler_;
};

// Mouse buttons and shift states as the original passes them.
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// What changed on a control, so a driver can update only that.
enum class Prop {
  Geometry,
  Visible,
  Enabled,
  Text,  // Caption or Text (a grid's cell texts and formatting)
  Value,
  Font,
  Colors,
  List,  // items of a list, combo, grid, tree or chart
  Selection,
  Picture,  // drawing surface or picture
  Other,
};

// What one control of a form shows: its text, or a list's entries, kept
// shared with the list rather than copied (ListEntries::Shot), so that
// keeping a list of half a million orders costs nothing.
struct ShownValue {
  const Control* control = nullptr;
  std::string text;
  std::shared_ptr<const vb::TextList> entries;
};

// Marks a form busy while one of its event handlers runs, so that a form
// unloaded by its own handler is destroyed only after the handler returns.
// Every place that fires a control's or form's event holds one. The scopes
// of a driver nest: the innermost one is the handler running now.
//
// A handler that opens a modal window keeps what its form showed just
// before; when the handler ends, a form that shows something else (the
// answer of a date picker put in a box, the frequency a child window wrote
// into hidden boxes) counts as changed by the user (Form::UserEdited).
class HandlerScope {
 public:
  explicit HandlerScope(Form* form);
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  friend class Form;
  Form* form_;
  HandlerScope* outer_ = nullptr;
  // Kept once a modal window opens in this handler.
  bool watching_ = false;
  bool handedChange_ = false;
  std::vector<ShownValue> shownBefore_;
};

class ControlObserver {
 public:
  virtual ~ControlObserver() = default;
  virtual void ControlChanged(Control& control, Prop what) = 0;
};

class Control {
 public:
  Control(Form* form, std::string name, int index = -1);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The control's type name as TypeOf tests it ("TextBox", "Label"...).
  virtual std::string_view TypeName() const = 0;
  // Whether the control can take the focus at all (labels, frames, shapes,
  // images, timers and menus cannot).
  virtual bool CanFocus() const { return true; }
  // Whether a key typed on the control does something there: it edits,
  // moves or presses it, or the program listens for keys on it. A picture
  // box or a chart takes the focus but has no keys of its own.
  virtual bool TakesKeys() const { return CanFocus(); }
  // Frames and picture boxes hold other controls.
  virtual bool IsContainer() const { return false; }

  // The events a ControlArray of this type forwards with the member's index.
  using ArrayEvents = CommonArrayEvents;

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // -1 outside a control array
  Form* Parent() const { return form_; }

  // The frame or picture box the control sits in; nullptr for the form.
  Control* Container() const { return container_; }
  void SetContainer(Control* container);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void Move(int left, int top = -1, int width = -1, int height = -1);  // -1 keeps
  // Position in the form's client area (adds the containers' positions).
  int FormLeft() const;
  int FormTop() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  // Enabled and every container enabled too (what the user can reach).
  bool EffectivelyEnabled() const;
  bool EffectivelyVisible() const;

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string v) { tag_ = std::move(v); }
  const std::string& ToolTipText() const { return toolTip_; }
  void SetToolTipText(std::string v);
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int v) { tabIndex_ = v; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }

  const Font& GetFont() const { return font_; }
  Font& MutableFont();  // marks the font changed (before the caller changes it)
  void SetFont(const Font& f);
  void SetFontName(std::string name);
  void SetFontSize(double size);
  void SetFontBold(bool v);
  void SetFontItalic(bool v);
  void SetFontUnderline(bool v);
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c);
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c);
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int v) { mousePointer_ = v; }
  int DragMode() const { return dragMode_; }
  void SetDragMode(int v) { dragMode_ = v; }
  // Whether moving the focus to this control first validates the control
  // that loses it.
  bool CausesValidation() const { return causesValidation_; }
  void SetCausesValidation(bool v) { causesValidation_ = v; }
  // Whether what the user changes here is no work of theirs to lose: it
  // only chooses what the window shows (which meter's values), or is
  // stored the moment it changes. The window stays unchanged for Esc
  // (Form::UserEdited), as a window that saves nothing does.
  bool SavesNothing() const { return savesNothing_; }
  void SetSavesNothing(bool v) { savesNothing_ = v; }

  // Gives the control the focus (Validate of the control losing it, then
  // LostFocus and GotFocus fire). Error 5 when it is invisible or disabled,
  // cannot take the focus, or its form is not shown, as the original raises.
  void SetFocus();
  bool HasFocus() const;
  // 0 brings the control to the front of its siblings, 1 sends it back.
  void ZOrder(int position = 0);
  // Higher ranks draw above lower ones.
  int ZOrderRank() const { return zRank_; }
  void Refresh();
  // Starts or ends a manual drag (vbBeginDrag 1, vbEndDrag 2, vbCancelDrag 0).
  void Drag(int action = 1);

  // Events common to all controls (a control that has no such event never
  // fires it).
  Event<> Click;
  Event<> DblClick;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<int, int, float, float> MouseDown;  // Button, Shift, X, Y
  Event<int, int, float, float> MouseMove;
  Event<int, int, float, float> MouseUp;
  Event<int&, int> KeyDown;  // KeyCode, Shift (KeyCode may be set to 0)
  Event<int&> KeyPress;      // KeyAscii (may be changed or set to 0)
  Event<int&, int> KeyUp;
  Event<Control&, float, float> DragDrop;       // Source, X, Y
  Event<Control&, float, float, int> DragOver;  // Source, X, Y, State
  Event<bool&> Validate;                        // Cancel

  // Fires one of this control's events (or an event it forwards to) while
  // marking its form busy. Controls and drivers fire every event this way.
  template <class... Params, class... A>
  void Fire(const Event<Params...>& event, A&&... args) {
    if (!event) return;
    HandlerScope scope(form_);
    event(std::forward<A>(args)...);
  }

  // Driver attachment.
  void SetObserver(ControlObserver* o) { observer_ = o; }
  ControlObserver* Observer() const { return observer_; }

  // Copies design state (geometry, font, colours, flags, handlers) from a
  // template member, for Load of a control-array member at run time.
  virtual void CopyDesignFrom(const Control& other);

 protected:
  // Tells the observer that a property changed; OnChanged runs first.
  void Changed(Prop what);
  // The user is changing the control's value: typing, pasting, picking,
  // ticking or choosing (Form::UserEdited).
  void UserEdits();
  // For controls that act on their own changes (a timer re-arms itself).
  virtual void OnChanged(Prop) {}

 private:
  friend class Form;
  Form* form_;
  std::string name_;
  int index_;
  Control* container_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 1215, height_ = 495;
  bool visible_ = true;
  bool enabled_ = true;
  bool tabStop_ = true;
  bool causesValidation_ = true;
  bool savesNothing_ = false;
  std::string tag_;
  std::string toolTip_;
  int tabIndex_ = 0;
  Font font_;
  Color foreColor_ = 0x80000012;  // vbButtonText
  Color backColor_ = 0x8000000F;  // vbButtonFace
  int mousePointer_ = 0;
  int dragMode_ = 0;
  int zRank_ = 0;
  ControlObserver* observer_ = nullptr;
  bool removed_ = false;  // already taken off its form (Form::RemoveControls)
};

}  // namespace ui
