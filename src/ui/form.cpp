// Forms: properties, the load/show/unload lifecycle, focus and key routing.
#include "ui/form.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "ui/controls.h"
#include "ui/driver.h"
#include "ui/errors.h"
#include "ui/input.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/region.h"
#include "ui/timer.h"
#include "ui/utf8.h"
#include "vb/error.h"

namespace ui {

// Keeps a window's state and turns calls from the program and the driver into property changes,
// events and focus moves. Setters store the new value first and then tell the driver through
// Changed. EnsureLoaded fires Load, Show calls it before handing the form to the driver, and
// UnloadForm runs the cancellable events before it marks the form unloaded, after which Show
// raises an error. Handlers may hide, unload or refocus the form while an event fires, so flags
// and activeControl_ are read again afterwards. Modal shows feed userEdited_, which decides
// whether Esc may click a button that leaves the window.
Form::Form(Driver& driver, std::string name)
    : driver_(driver), name_(std::move(name)), caption_(name_) {}

// Cuts the owner link in both directions, so neither the owner nor the owned forms keep a pointer
// to this object. Owned forms are not unloaded here; that happens in UnloadForm.
Form::~Form() {
  if (owner_) owner_->ReleaseOwned(this);
  for (Form* f : owned_) f->owner_ = nullptr;
  driver_.FormDestroyed(*this);
}

void Form::Changed(Prop what) {
  driver_.FormChanged(*this, what);
}

void Form::SetCaption(std::string v) {
  if (v == caption_) return;
  caption_ = std::move(v);
  Changed(Prop::Text);
}

void Form::Move(int left, int top, int width, int height) {
  // Sizes are checked before the window state, so a width of -5 raises the property error even on
  // a maximised form. The left value has no "keep" marker: a left of -1 is a real position.
  if ((width < 0 && width != -1) || (height < 0 && height != -1)) {
    RaiseError(kErrInvalidPropertyValue);
  }
  if (windowState_ != vbNormal) RaiseError(kErrCantMoveMinMax);
  SetBounds(left, top == -1 ? top_ : top, width == -1 ? width_ : width,
            height == -1 ? height_ : height);
}

void Form::SetLeft(int v) {
  Move(v, top_, width_, height_);
}
void Form::SetTop(int v) {
  // Does not go through Move, which would read a top of -1 as "keep the present one"; here -1 is a
  // position like any other.
  if (windowState_ != vbNormal) RaiseError(kErrCantMoveMinMax);
  SetBounds(left_, v, width_, height_);
}
void Form::SetWidth(int v) {
  Move(left_, top_, v, height_);
}
void Form::SetHeight(int v) {
  Move(left_, top_, width_, v);
}

void Form::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != width_ || height != height_;
  // Ends the echo when the window system reports back bounds the form already has: no Changed and
  // no second Resize.
  if (!resized && left == left_ && top == top_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed(Prop::Geometry);
  // The fields are written and the driver told before this, so a Resize handler reads the new
  // size. Bounds set before loading, as in a constructor, fire nothing.
  if (resized && IsLoaded()) Fire(Resize);
}

int Form::ScaleWidth() const {
  // Held at 0 or more: a form 100 twips wide with a frame of 120 reports 0, not -20.
  return std::max(0, width_ - driver_.FormFrameSize(*this).Width);
}

int Form::ScaleHeight() const {
  return std::max(0, height_ - driver_.FormFrameSize(*this).Height);
}

void Form::SetVisible(bool v) {
  if (v) {
    Show();
  } else {
    Hide();
  }
}

void Form::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed(Prop::Enabled);
}

void Form::SetWindowState(int v) {
  if (v < vbNormal || v > vbMaximized) RaiseError(kErrInvalidPropertyValue);
  if (v == windowState_) return;
  const int old = windowState_;
  windowState_ = v;
  if (v == vbMaximized) {
    if (old == vbNormal) {
      normalLeft_ = left_;
      normalTop_ = top_;
      normalWidth_ = width_;
      normalHeight_ = height_;
    }
    left_ = 0;
    top_ = 0;
    width_ = driver_.ScreenWidth();
    height_ = driver_.ScreenHeight();
  } else if (v == vbNormal && old == vbMaximized) {
    left_ = normalLeft_;
    top_ = normalTop_;
    width_ = normalWidth_;
    height_ = normalHeight_;
  }
  // Minimising changes the state alone and leaves the bounds as they were. On a loaded form each
  // change of state fires Resize, even when the numbers stay the same.
  Changed(Prop::Geometry);
  if (IsLoaded()) Fire(Resize);
}

void Form::SetBackColor(Color c) {
  if (c == backColor_) return;
  backColor_ = c;
  Changed(Prop::Colors);
}

void Form::SetForeColor(Color c) {
  if (c == foreColor_) return;
  foreColor_ = c;
  Changed(Prop::Colors);
}

void Form::SetFont(const Font& f) {
  if (f == font_) return;
  font_ = f;
  Changed(Prop::Font);
}

void Form::SetMousePointer(int v) {
  if (v == mousePointer_) return;
  mousePointer_ = v;
  Changed(Prop::Other);
}

void Form::SetBorderStyle(int v) {
  if (v < vbBSNone || v > vbSizableToolWindow) RaiseError(kErrInvalidPropertyValue);
  borderStyle_ = v;
  Changed(Prop::Other);
}

void Form::SetControlBox(bool v) {
  controlBox_ = v;
  Changed(Prop::Other);
}

void Form::SetPicture(Picture p) {
  picture_ = std::move(p);
  Changed(Prop::Picture);
}

void Form::SetTopmost(bool v) {
  if (v == topmost_) return;
  topmost_ = v;
  Changed(Prop::Other);
}

void Form::SetWindowShape(const Region& r) {
  // Keeps its own copy, so later changes to the caller's region do not alter the window's outline.
  shape_ = std::make_shared<const Region>(r);
  Changed(Prop::Other);
}

void Form::ClearWindowShape() {
  if (!shape_) return;
  shape_.reset();
  Changed(Prop::Other);
}

void Form::EnsureLoaded() {
  if (loaded_ || unloaded_) return;
  // Set before Load fires, so a Load handler that calls Show or EnsureLoaded on its own form does
  // not start Load again.
  loaded_ = true;
  Fire(Load);
  // Timers are reported only after Load has run, with the settings it gave them, and not at all
  // when Load unloaded the form.
  if (!unloaded_) SyncTimers();
}

void Form::Show(int style, Form* owner) {
  if (unloaded_) RaiseError(kErrObjectUnloaded);
  EnsureLoaded();
  if (unloaded_) RaiseError(kErrObjectUnloaded);  // its Load unloaded it
  const bool modal = style == vbModal;
  if (modal && visible_) RaiseError(kErrFormAlreadyShown);
  // A form cannot own itself. With no owner given, an owner from an earlier Show stays in place.
  if (owner == this) owner = nullptr;
  if (owner && owner != owner_) {
    if (owner_) owner_->ReleaseOwned(this);
    owner_ = owner;
    owner->owned_.push_back(this);
  }
  visible_ = true;
  // The first showing fires Resize so that the handler can lay the controls out once before the
  // window appears. That handler may hide or unload the form, and then the show ends quietly.
  if (!shownOnce_) {
    shownOnce_ = true;
    Fire(Resize);
    if (!visible_ || unloaded_) return;
  }
  if (!modal) {
    driver_.ShowForm(*this, false, owner);
    return;
  }
  // Found before this form's own scope is opened. The opener's handler is still running further up
  // the call stack, so the pointer stays good until the modal show returns.
  HandlerScope* opener = WatchOpener(driver_, this);
  // Clears a mark left by an earlier showing, so only a HandChangeToOpener call made during this
  // one is passed on.
  handedChange_ = false;
  // The form must outlive the modal show even when it unloads meanwhile.
  HandlerScope scope(this);
  modal_ = true;
  // Clears the flag on every way out, an exception included. Declared after the scope, it is
  // destroyed first, while the form is still held.
  struct ModalReset {
    bool& flag;
    ~ModalReset() { flag = false; }
  } reset{modal_};
  Driver::Question question(driver_);
  driver_.ShowForm(*this, true, owner);
  if (opener && handedChange_) opener->handedChange_ = true;
}

HandlerScope* Form::WatchOpener(Driver& driver, const Form* shown) {
  for (HandlerScope* s = driver.innermostHandler_; s; s = s->outer_) {
    // Scopes of the form being shown are passed over. The first scope of another form settles the
    // matter: if that form is not on screen, the search ends with nullptr and does not go on to
    // outer handlers.
    if (s->form_ == shown) continue;
    const Form& f = *s->form_;
    if (!f.visible_ || !f.loaded_ || f.unloaded_) return nullptr;
    // One snapshot serves the whole handler. If it opens two modal windows in turn, the second
    // keeps the values taken before the first, so changes made through either are noticed.
    if (!s->watching_) {
      s->shownBefore_ = f.ShownValues();
      s->watching_ = true;
    }
    return s;
  }
  return nullptr;
}

std::vector<ShownValue> Form::ShownValues() const {
  std::vector<ShownValue> values;
  const auto add = [&](const Control* c, std::string text) {
    values.push_back(ShownValue{c, std::move(text), nullptr});
  };
  for (const Control* c : controls_) {
    if (auto* t = dynamic_cast<const TextBox*>(c)) {
      add(c, t->Text());
    } else if (auto* combo = dynamic_cast<const ComboBox*>(c)) {
      add(c, combo->Text());
    } else if (auto* label = dynamic_cast<const Label*>(c)) {
      add(c, label->Caption());
    } else if (auto* check = dynamic_cast<const CheckBox*>(c)) {
      add(c, std::to_string(check->Value()));
    } else if (auto* option = dynamic_cast<const OptionButton*>(c)) {
      add(c, option->Value() ? "1" : "0");
    } else if (auto* list = dynamic_cast<const ListBox*>(c)) {
      // A list is kept as a shot of its entries' texts, not as one string; which entry is chosen
      // is not part of the comparison.
      values.push_back(ShownValue{c, {}, list->TextsShot()});
    }
  }
  return values;
}

// The program's own filling in the same handler (a list refilled and its
// choice put back) leaves the form as it was and counts for nothing.
void Form::EndChildWatch(const HandlerScope& scope) {
  if (!loaded_ || unloaded_ || !visible_) return;
  if (scope.handedChange_) {
    userEdited_ = true;
    return;
  }
  const std::vector<ShownValue> now = ShownValues();
  const std::vector<ShownValue>& before = scope.shownBefore_;
  // Both ends are given, so lists of different length compare unequal and a value control added or
  // removed counts as a change. A text box that went from "5" to "7" does too; one set to "7" and
  // back to "5" does not.
  const bool same = std::equal(now.begin(), now.end(), before.begin(), before.end(),
                               [](const ShownValue& a, const ShownValue& b) {
                                 return a.control == b.control && a.text == b.text &&
                                        ListEntries::SameTexts(a.entries, b.entries);
                               });
  if (!same) userEdited_ = true;
}

void Form::ChangesSaved() {
  userEdited_ = false;
  // What its running handlers watch since a modal window opened from them
  // is stored too.
  for (HandlerScope* s = driver_.innermostHandler_; s; s = s->outer_) {
    if (s->form_ != this) continue;
    // The old snapshot is dropped, so the next modal window opened from the same handler takes a
    // fresh one and is compared with the saved values.
    s->watching_ = false;
    s->handedChange_ = false;
  }
}

void Form::Hide() {
  // Hiding a form that was not loaded yet loads it and fires Load, though nothing is shown.
  EnsureLoaded();
  if (!visible_) return;
  visible_ = false;
  userEdited_ = false;
  driver_.HideForm(*this);
}

bool Form::UnloadForm(int mode) {
  // A form with nothing to unload counts as success. So does a nested call from its own
  // QueryUnload or Unload handler, which would otherwise fire the events again without end.
  if (!loaded_ || unloaded_ || unloading_) return true;
  HandlerScope scope(this);
  unloading_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{unloading_};

  bool cancel = false;
  Fire(QueryUnload, cancel, mode);
  if (cancel) return false;
  // The forms this one owns go with it.
  for (Form* f : std::vector<Form*>(owned_)) {
    if (!f->UnloadForm(vbFormOwner)) return false;
  }
  Fire(Unload, cancel);
  if (cancel) return false;

  // The flags change before the timers and the driver are told, so both calls find the form
  // already unloaded and hidden.
  unloaded_ = true;
  visible_ = false;
  SyncTimers();
  driver_.FormUnloaded(*this);
  if (owner_) {
    owner_->ReleaseOwned(this);
    owner_ = nullptr;
  }
  return true;
}

void Form::ReleaseOwned(Form* owned) {
  std::erase(owned_, owned);
}

void Form::SetFocus() {
  if (!visible_ || !enabled_) RaiseError(vb::kErrInvalidCall);
  driver_.ActivateForm(*this);
}

void Form::Refresh() {
  Changed(Prop::Picture);
}

void Form::PopupMenu(Menu& menu, int flags, float x, float y, Menu* boldItem) {
  HandlerScope scope(this);
  Menu* chosen = driver_.ShowPopupMenu(*this, menu, flags, x, y, boldItem);
  if (chosen) chosen->Fire(chosen->Click);
}

void Form::BeginMove() {
  driver_.BeginFormMove(*this);
}

Control* Form::FindControl(std::string_view name, int index) const {
  for (Control* c : controls_) {
    if (utf8::EqualNoCase(c->Name(), name) && (index == -1 || c->Index() == index)) return c;
  }
  return nullptr;
}

std::vector<Menu*> Form::MenuBar() const {
  std::vector<Menu*> bar;
  for (Control* c : controls_) {
    if (auto* m = dynamic_cast<Menu*>(c); m && !m->ParentMenu()) bar.push_back(m);
  }
  return bar;
}

namespace {

bool Usable(const Control& c) {
  return c.EffectivelyVisible() && c.EffectivelyEnabled();
}

}  // namespace

Control* Form::DefaultButton() const {
  for (Control* c : controls_) {
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default() && Usable(*b)) return b;
  }
  return nullptr;
}

Control* Form::CancelButton() const {
  for (Control* c : controls_) {
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel() && Usable(*b)) return b;
  }
  return nullptr;
}

namespace {

// The whole caption must match, whatever its letter case: "CLOSE" counts, "Close all" does not.
// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of non-ASCII text can have.
bool LeavesWindow(const CommandButton& b) {
  if (b.LeavesWindow()) return true;
  std::string caption = StripAccessKeys(b.Caption());
  for (char& ch : caption) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return caption == "close" || caption == "exit" || caption == "cancel";
}

}  // namespace

Control* Form::EscapeButton() const {
  if (Control* cancel = CancelButton()) return cancel;
  // A real Cancel button has been returned by now, edits or not. This test holds back only the
  // button guessed from its mark or caption.
  if (userEdited_ && !savesNothing_) return nullptr;
  Control* found = nullptr;
  for (Control* c : controls_) {
    auto* b = dynamic_cast<CommandButton*>(c);
    if (!b || !Usable(*b) || !LeavesWindow(*b)) continue;
    if (found) return nullptr;
    found = b;
  }
  return found;
}

void Form::NotifyActivated() {
  Fire(Activate);
  // The Activate handler may have set a focus, hidden the form or unloaded it; the first usable
  // control gets the focus only if none of these happened.
  if (!activeControl_ && !unloaded_ && visible_) FocusFirst();
}

void Form::NotifyDeactivated() {
  Fire(Deactivate);
}

void Form::NotifyPaint() {
  Fire(Paint);
}

void Form::NotifyMoved(int left, int top, int width, int height) {
  // Bypasses the window state check in Move, since the window system may size a maximised window
  // too.
  SetBounds(left, top, width, height);
}

// Keys go to the focused control while the user can act on it; a focused
// control that was disabled or hidden since leaves them to the form.
Control* Form::KeyTarget() const {
  return activeControl_ && AcceptsInput(*activeControl_) ? activeControl_ : nullptr;
}

bool Form::UserKeyDown(int& keyCode, int shift) {
  if (!AcceptsInput(*this)) return false;
  HandlerScope scope(this);
  Control* focus = KeyTarget();
  if (keyCode == vbKeyReturn) {
    auto* text = dynamic_cast<TextBox*>(focus);
    // A focused button takes Enter ahead of the Default button. In a multi-line text box Enter
    // goes on as an ordinary key, so it can start a new line.
    if (auto* button = dynamic_cast<CommandButton*>(focus); button && AcceptsInput(*button)) {
      button->Fire(button->Click);
      return false;
    }
    if (!(text && text->MultiLine())) {
      if (auto* def = dynamic_cast<CommandButton*>(DefaultButton()); def && AcceptsInput(*def)) {
        def->Fire(def->Click);
        return false;
      }
    }
  } else if (keyCode == vbKeyEscape) {
    if (auto* cancel = dynamic_cast<CommandButton*>(EscapeButton());
        cancel && AcceptsInput(*cancel)) {
      cancel->Fire(cancel->Click);
      return false;
    }
    // Asked again because a button may exist that accepts no input just now, for instance; the
    // window is then not closed behind its back. A refused unload still uses up the key.
    if (closesOnEsc_ && !EscapeButton()) {
      UnloadForm(vbFormControlMenu);
      return false;
    }
  }
  if (keyPreview_ || !focus) {
    Fire(KeyDown, keyCode, shift);
    if (keyCode == 0) return true;
  }
  // The form's handler may have moved the focus or removed the control. The pointer is compared
  // with activeControl_ before it is used, so a removed control is not touched.
  if (focus && activeControl_ == focus) focus->Fire(focus->KeyDown, keyCode, shift);
  return true;
}

int Form::UserKeyPress(int keyAscii) {
  if (!AcceptsInput(*this)) return 0;
  HandlerScope scope(this);
  Control* focus = KeyTarget();
  int key = keyAscii;
  if (keyPreview_ || !focus) {
    // The handler gets the local variable by reference, so it can replace the character: turning
    // 97 ("a") into 65 ("A") makes the focused control and the caller see 65.
    Fire(KeyPress, key);
    if (key == 0) return 0;
  }
  if (focus && activeControl_ == focus) focus->Fire(focus->KeyPress, key);
  return key;
}

void Form::UserKeyUp(int keyCode, int shift) {
  if (!AcceptsInput(*this)) return;
  HandlerScope scope(this);
  Control* focus = KeyTarget();
  // A copy, because handlers may change the code; a change reaches the control's handler but not
  // the caller.
  int code = keyCode;
  if (keyPreview_ || !focus) {
    Fire(KeyUp, code, shift);
    if (code == 0) return;
  }
  if (focus && activeControl_ == focus) focus->Fire(focus->KeyUp, code, shift);
}

bool Form::MoveFocus(Control* target) {
  if (target == activeControl_) return true;
  HandlerScope scope(this);
  // The control about to get the focus decides whether validation runs, so a Help button that does
  // not cause validation can be reached from a field with bad input. Clearing the focus with
  // nullptr skips validation.
  if (activeControl_ && target && target->CausesValidation()) {
    bool cancel = false;
    activeControl_->Fire(activeControl_->Validate, cancel);
    if (cancel) return false;
  }
  SetActiveControl(target);
  return true;
}

// Many windows put a picture box first, as a background or a panel under
// the other controls; typing there goes nowhere, so the focus goes to the
// first control in tab order that takes keys, and only to one that takes
// none when the window has no other.
void Form::FocusFirst() {
  Control* best = nullptr;
  for (Control* c : controls_) {
    if (!c->CanFocus() || !c->TabStop() || !Usable(*c)) continue;
    // Taking keys ranks above tab order. With a picture box at index 0 and text boxes at 3 and 2,
    // the text box at 2 wins. On equal indexes the control created first stays.
    if (!best || (c->TakesKeys() && !best->TakesKeys()) ||
        (c->TakesKeys() == best->TakesKeys() && c->TabIndex() < best->TabIndex()))
      best = c;
  }
  if (best) SetActiveControl(best);
}

void Form::SetActiveControl(Control* c) {
  Control* old = activeControl_;
  if (old == c) return;
  activeControl_ = c;
  Changed(Prop::Selection);
  if (old) old->Fire(old->LostFocus);
  // LostFocus runs with the new control already active. If its handler moves the focus elsewhere,
  // that nested call has fired its own GotFocus, and this control, no longer active, gets none.
  if (c && activeControl_ == c) c->Fire(c->GotFocus);
}

void Form::AddControl(Control& c) {
  controls_.push_back(&c);
}

void Form::RemoveControl(Control& c) {
  std::erase(controls_, &c);
  // The focus is dropped without LostFocus, since the control is going away. Controls that sat in
  // it lose their container, so no pointer to it is left in the form.
  if (activeControl_ == &c) activeControl_ = nullptr;
  for (Control* other : controls_) {
    if (other->container_ == &c) other->container_ = nullptr;
  }
  driver_.ControlDestroyed(c);
}

void Form::RemoveControls(const std::vector<Control*>& gone) {
  if (gone.empty()) return;
  // The set makes each lookup cheap, so the work grows with the number of controls plus the number
  // removed, not with their product.
  const std::unordered_set<const Control*> set(gone.begin(), gone.end());
  std::erase_if(controls_, [&set](const Control* c) { return set.count(c) != 0; });
  if (activeControl_ && set.count(activeControl_)) activeControl_ = nullptr;
  for (Control* other : controls_) {
    if (other->container_ && set.count(other->container_)) other->container_ = nullptr;
  }
  for (Control* c : gone) {
    // Marks the control as already taken out, which lets its destructor leave the form alone.
    c->removed_ = true;
    driver_.ControlDestroyed(*c);
  }
}

void Form::ControlCreated(Control& c) {
  // True already while Load is running, so controls made in a Load handler are reported at once.
  // Timers made before that are reported by SyncTimers once Load has returned.
  if (IsLoaded()) {
    driver_.ControlCreated(c);
    if (auto* t = dynamic_cast<Timer*>(&c)) driver_.TimerChanged(*t);
  }
}

int Form::NextZRank(bool front) {
  // Each call goes one step past the ranks given before: to the front 1, 2, 3, to the back -1, -2,
  // -3. Other controls need no renumbering, and 0 is not handed out.
  return front ? ++zTop_ : --zBottom_;
}

// Runs after loading and again after unloading, so the driver looks at each timer afresh under the
// form's new state.
void Form::SyncTimers() {
  for (Control* c : controls_) {
    if (auto* t = dynamic_cast<Timer*>(c)) driver_.TimerChanged(*t);
  }
}

}  // namespace ui
