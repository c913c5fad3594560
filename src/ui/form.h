// Forms: the windows of the program, and the holder that loads a form when
// it is first touched and starts it again from its design state after it
// unloads.
//
// A window is a class derived from Form. Its controls are members built with
// the form's pointer and their name, its constructor sets their design state
// and assigns their handlers:
//
//   class frmAbout : public ui::Form {
//    public:
//     explicit frmAbout(ui::Driver& d) : Form(d, "frmAbout") {
//       cmdClose.Click = [this] { ui::Unload(*this); };
//     }
//     ui::CommandButton cmdClose{this, "cmdClose"};
//   };
//
// The program keeps one FormSlot per window; `slot->` creates the form and
// fires its Load the first time, as the original toolkit loads a form the
// first time any of its members is used.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/constants.h"
#include "ui/control.h"
#include "ui/picture.h"

namespace ui {

class Driver;
class Menu;
class Region;

class Form {
 public:
  Form(Driver& driver, std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  Driver& GetDriver() const { return driver_; }

  // --- Properties ---
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  // -1 keeps a value. Error 384 while the form is minimised or maximised.
  void Move(int left, int top = -1, int width = -1, int height = -1);
  // The client area in twips (the window less its frame and caption).
  int ScaleWidth() const;
  int ScaleHeight() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v);  // True shows modeless, False hides
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  // Maximised, the form takes the screen; back to normal, its old place.
  int WindowState() const { return windowState_; }
  void SetWindowState(int v);
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c);
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f);
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int v);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string v) { tag_ = std::move(v); }
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v);
  bool ControlBox() const { return controlBox_; }
  void SetControlBox(bool v);
  bool MinButton() const { return minButton_; }
  void SetMinButton(bool v) { minButton_ = v; }
  bool MaxButton() const { return maxButton_; }
  void SetMaxButton(bool v) { maxButton_ = v; }
  bool ShowInTaskbar() const { return showInTaskbar_; }
  void SetShowInTaskbar(bool v) { showInTaskbar_ = v; }
  int StartUpPosition() const { return startUpPosition_; }
  void SetStartUpPosition(int v) { startUpPosition_ = v; }
  // The smallest size (twips, frame included) a sizable form's Resize lays
  // it out whole at; 0 for any. A screen smaller than that does not shrink
  // the window further: its inside scrolls instead.
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  void SetMinSize(int width, int height) {
    minWidth_ = width;
    minHeight_ = height;
  }
  // Background picture, drawn at the top left of the client area.
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture p);

  // Above all other windows of the desktop.
  bool Topmost() const { return topmost_; }
  void SetTopmost(bool v);
  // The window's outline in pixels of its whole window; no shape is the
  // plain rectangle.
  const Region* WindowShape() const { return shape_.get(); }
  void SetWindowShape(const Region& r);
  void ClearWindowShape();

  // --- State ---
  // Load has fired and the form has not unloaded since.
  bool IsLoaded() const { return loaded_ && !unloaded_; }
  // Unloaded: the object is dead and will be replaced on the next touch of
  // its slot.
  bool IsUnloaded() const { return unloaded_; }
  // Between QueryUnload and the end of its unload.
  bool IsUnloading() const { return unloading_; }
  // Shown modally and not yet hidden or unloaded.
  bool IsModal() const { return modal_; }
  Form* Owner() const { return owner_; }
  // An event handler of this form is running.
  bool Busy() const { return busy_ > 0; }

  // --- Methods ---
  // Fires Load once (a form held by a slot is loaded by the slot; a form made
  // as a plain object loads on Show or here).
  void EnsureLoaded();
  // Shows the form. vbModal returns only when the form is hidden or unloaded.
  // Error 364 when the form is unloaded, 400 when a visible modeless form is
  // shown modally.
  void Show(int style = vbModeless, Form* owner = nullptr);
  void Show(int style, Form& owner) { Show(style, &owner); }
  void Hide();
  // Fires QueryUnload and Unload; unless one cancels, hides the form, stops
  // its timers, unloads the forms it owns and marks it unloaded. Returns false
  // when cancelled. ui::Unload(form) is the usual spelling.
  bool UnloadForm(int mode = vbFormCode);
  void SetFocus();
  Control* ActiveControl() const { return activeControl_; }
  void Refresh();
  // Shows a pop-up menu; the chosen item's Click fires before it returns.
  // x and y are in twips of the client area (-1: at the mouse).
  void PopupMenu(Menu& menu, int flags = 0, float x = -1, float y = -1, Menu* boldItem = nullptr);
  // Starts moving the window with the mouse, as pressing its caption does.
  void BeginMove();

  // --- Controls ---
  // Every control, menus included, in creation order.
  const std::vector<Control*>& Controls() const { return controls_; }
  // By name, ignoring letter case; index -1 takes a control outside an array
  // or the first member of an array. nullptr when there is none.
  Control* FindControl(std::string_view name, int index = -1) const;
  // The menus of the menu bar (menus without a parent menu), in order.
  std::vector<Menu*> MenuBar() const;
  // The enabled, visible Default and Cancel buttons, if any.
  Control* DefaultButton() const;
  Control* CancelButton() const;
  // The button Esc clicks: the Cancel button, else the one button shown
  // that leaves the window ("Close", "Exit" or "Cancel", or one marked so),
  // as Esc leaves a dialog on any desktop, but only while the user has
  // changed nothing in the window: a stray Esc must not throw typed work
  // away through a button that closes without asking. nullptr when there is
  // none, or more than one.
  Control* EscapeButton() const;
  // A window that only shows something and has no button to leave by (an
  // enlarged picture): Esc closes it as its frame's close button does, the
  // one way out where no window manager draws a frame.
  bool ClosesOnEsc() const { return closesOnEsc_; }
  void SetClosesOnEsc(bool v) { closesOnEsc_ = v; }
  // Whether Esc leaves the window as it is now.
  bool EscLeaves() const { return EscapeButton() || closesOnEsc_; }

  // Whether the user changed a value in the window (typed or pasted text,
  // picked an entry, ticked a box or a list's entry, chose entries of a list
  // that takes several, chose an option) since it was shown; a
  // hidden window starts afresh when it is shown again. What a modal window
  // opened from one of its handlers changed in it counts too (HandlerScope):
  // the frequency set in the frequency window, a date picked with a
  // calendar button.
  bool UserEdited() const { return userEdited_; }
  // The window keeps nothing the user enters in it: a viewer whose boxes
  // only choose what it shows, a list whose one box is stored the moment it
  // is ticked. What the user changed there is no unsaved work.
  bool SavesNothing() const { return savesNothing_; }
  void SetSavesNothing(bool v) { savesNothing_ = v; }
  // For controls: the user is changing a value.
  void NoteUserEdit() { userEdited_ = true; }
  // For a window that stores what the user changed and stays open (a
  // reading recorded, the next one to come): nothing typed so far would be
  // lost now, and Esc leaves again until the next change.
  void ChangesSaved();
  // For a modal window whose confirmation changes what the window it was
  // opened from keeps outside its controls (lines held for that window's
  // own save): that window counts as changed by the user.
  void HandChangeToOpener() { handedChange_ = true; }

  // --- Events ---
  Event<> Load;
  Event<> Activate;
  Event<> Deactivate;
  Event<> Resize;
  Event<> Paint;
  Event<bool&, int> QueryUnload;  // Cancel, UnloadMode
  Event<bool&> Unload;            // Cancel
  Event<int&, int> KeyDown;       // KeyCode, Shift
  Event<int&> KeyPress;           // KeyAscii
  Event<int&, int> KeyUp;
  Event<> Click;
  Event<> DblClick;
  Event<int, int, float, float> MouseDown;  // Button, Shift, X, Y
  Event<int, int, float, float> MouseMove;
  Event<int, int, float, float> MouseUp;

  template <class... Params, class... A>
  void Fire(const Event<Params...>& event, A&&... args) {
    if (!event) return;
    HandlerScope scope(this);
    event(std::forward<A>(args)...);
  }

  // --- For drivers: what the user or the window system does ---
  void NotifyActivated();
  void NotifyDeactivated();
  void NotifyPaint();
  // The user moved or resized the window (fires Resize on a size change).
  void NotifyMoved(int left, int top, int width, int height);
  // The user pressed the window's close button. Returns false when cancelled.
  bool NotifyCloseRequested() { return UnloadForm(vbFormControlMenu); }
  // Key routing. The form sees a key first when KeyPreview is on (or when
  // no control has the focus), then the focused control; a KeyDown or KeyUp
  // handler that sets the code to 0 swallows it, a KeyPress handler that sets
  // the character to 0 cancels it. Enter and Esc click the Default and
  // Escape buttons instead, and Esc closes a window that ClosesOnEsc:
  // UserKeyDown returns false then, and no KeyPress follows. UserKeyPress
  // returns the character left to type (0: none).
  bool UserKeyDown(int& keyCode, int shift);
  int UserKeyPress(int keyAscii);
  void UserKeyUp(int keyCode, int shift);
  // Moves the focus as a user click or Tab does: validates the control that
  // loses it (when `target` causes validation) and refuses the move when its
  // Validate cancels. Returns whether the focus moved.
  bool MoveFocus(Control* target);
  // Gives the focus to the first control in tab order that can take it,
  // passing over those that take no keys (a background picture) when
  // another can take them.
  void FocusFirst();

  // --- For controls ---
  void AddControl(Control& c);
  void RemoveControl(Control& c);
  // Removes many controls about to be destroyed in one pass over the form's
  // controls (rather than one pass per control); their destructors then
  // leave the form alone.
  void RemoveControls(const std::vector<Control*>& gone);
  // A control made at run time (a control-array member) is complete.
  void ControlCreated(Control& c);
  int NextZRank(bool front);
  void EnterHandler() { ++busy_; }
  void LeaveHandler() { --busy_; }

 protected:
  // Tells the driver that a property changed. Prop::Picture asks for a
  // repaint (Refresh); Prop::Selection says the focus moved.
  void Changed(Prop what);

 private:
  Control* KeyTarget() const;
  friend class Control;
  friend class HandlerScope;
  friend class Driver;
  // The innermost running handler, when it is one of a form shown on screen
  // other than `shown`: the window a modal window or a dialog of the driver
  // (an input box) is opened from. It keeps what its form shows from now
  // until it ends.
  static HandlerScope* WatchOpener(Driver& driver, const Form* shown);
  // What the controls that hold a value show, in order.
  std::vector<ShownValue> ShownValues() const;
  void EndChildWatch(const HandlerScope& scope);
  void SetActiveControl(Control* c);
  void SetBounds(int left, int top, int width, int height);
  void SyncTimers();
  void ReleaseOwned(Form* owned);

  Driver& driver_;
  std::string name_;
  std::string caption_;
  int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  bool visible_ = false;
  bool enabled_ = true;
  int windowState_ = vbNormal;
  int normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 0, normalHeight_ = 0;
  Color backColor_ = 0x8000000F;
  Color foreColor_ = 0x80000012;
  Font font_;
  int mousePointer_ = 0;
  bool keyPreview_ = false;
  std::string tag_;
  int borderStyle_ = vbSizable;
  bool controlBox_ = true;
  bool minButton_ = true;
  bool maxButton_ = true;
  bool showInTaskbar_ = true;
  int startUpPosition_ = vbStartUpWindowsDefault;
  int minWidth_ = 0, minHeight_ = 0;
  Picture picture_;
  bool topmost_ = false;
  std::shared_ptr<const Region> shape_;

  bool loaded_ = false;
  bool unloaded_ = false;
  bool unloading_ = false;
  bool modal_ = false;
  bool shownOnce_ = false;
  bool userEdited_ = false;
  bool savesNothing_ = false;
  bool handedChange_ = false;
  bool closesOnEsc_ = false;
  int busy_ = 0;
  Form* owner_ = nullptr;
  std::vector<Form*> owned_;
  Control* activeControl_ = nullptr;
  std::vector<Control*> controls_;
  int zTop_ = 0, zBottom_ = 0;
};

// The statements `Unload frmX`/`Unload Me` and `Load frmX`.
inline bool Unload(Form& form, int mode = vbFormCode) {
  return form.UnloadForm(mode);
}
inline void Load(Form& form) {
  form.EnsureLoaded();
}

// Holds one window of the program. Touching it (`slot->`, `*slot`, Get())
// creates the form and fires its Load when it is not loaded; after the form
// unloads, the next touch starts a new one from its design state. A form
// unloaded by one of its own handlers stays alive until that handler has
// returned.
template <class T>
class FormSlot {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;
  explicit FormSlot(Factory make) : make_(std::move(make)) {}
  FormSlot(const FormSlot&) = delete;
  FormSlot& operator=(const FormSlot&) = delete;

  T& Get() {
    Retire();
    if (!form_) {
      form_ = make_();
      form_->EnsureLoaded();
    }
    return *form_;
  }
  T* operator->() { return &Get(); }
  T& operator*() { return Get(); }

  // Whether the form is loaded, without loading it.
  bool Loaded() const { return form_ && form_->IsLoaded(); }
  // The loaded form, or nullptr (never loads).
  T* IfLoaded() { return Loaded() ? form_.get() : nullptr; }
  // Visible without loading it (a form that is not loaded is not visible).
  bool Visible() const { return Loaded() && form_->Visible(); }
  // Unloads the form when it is loaded. Returns false when it refused.
  bool Unload(int mode = vbFormCode) { return Loaded() ? form_->UnloadForm(mode) : true; }

 private:
  // Moves an unloaded form out of the slot; destroys retired forms that no
  // handler is running in.
  void Retire() {
    if (form_ && form_->IsUnloaded()) retired_.push_back(std::move(form_));
    std::erase_if(retired_, [](const std::unique_ptr<T>& f) { return !f->Busy(); });
  }

  Factory make_;
  std::unique_ptr<T> form_;
  std::vector<std::unique_ptr<T>> retired_;
};

}  // namespace ui
