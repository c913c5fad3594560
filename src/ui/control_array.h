// Control arrays: controls that share a name and a set of handlers, told
// apart by their Index.
//
//   ui::ControlArray<ui::CheckBox> Check1{this, "Check1", {0, 1, 2}};
//   ...
//   Check1.Click = [this](int Index) { ... };
//   Check1.Load(3);  // a new member, a copy of the lowest one, not visible
//
// Handlers assigned on the array receive the member's index first; each
// member forwards its own events to them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ui/control.h"
#include "ui/errors.h"
#include "ui/form.h"

namespace ui {

class TextBox;
class RangeControl;
class ListBox;
class Timer;

// Events every control has.
struct CommonArrayEvents {
  Event<int> Click;
  Event<int> DblClick;
  Event<int> GotFocus;
  Event<int> LostFocus;
  Event<int, int, int, float, float> MouseDown;  // Index, Button, Shift, X, Y
  Event<int, int, int, float, float> MouseMove;
  Event<int, int, int, float, float> MouseUp;
  Event<int, int&, int> KeyDown;  // Index, KeyCode, Shift
  Event<int, int&> KeyPress;      // Index, KeyAscii
  Event<int, int&, int> KeyUp;
  Event<int, Control&, float, float> DragDrop;
  Event<int, Control&, float, float, int> DragOver;
  Event<int, bool&> Validate;

  void Bind(Control& c, int index);
};

// Text boxes add Change.
struct TextBoxArrayEvents : CommonArrayEvents {
  Event<int> Change;
  void Bind(TextBox& c, int index);
};

// Scroll bars and sliders add Change and Scroll.
struct ScrollArrayEvents : CommonArrayEvents {
  Event<int> Change;
  Event<int> Scroll;
  void Bind(RangeControl& c, int index);
};

// List boxes add ItemCheck (Index, Item).
struct ListBoxArrayEvents : CommonArrayEvents {
  Event<int, int> ItemCheck;
  void Bind(ListBox& c, int index);
};

// Timers fire Tick.
struct TimerArrayEvents : CommonArrayEvents {
  Event<int> Tick;
  void Bind(Timer& c, int index);
};

template <class T>
class ControlArray : public T::ArrayEvents {
 public:
  // Members that exist from the start (design time), by index.
  ControlArray(Form* form, std::string name, std::initializer_list<int> indexes)
      : form_(form), name_(std::move(name)) {
    for (int i : indexes) Add(i, true);
  }
  // Members 0 to count - 1.
  ControlArray(Form* form, std::string name, int count) : form_(form), name_(std::move(name)) {
    for (int i = 0; i < count; ++i) Add(i, true);
  }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;
  // Takes every member off the form in one pass, then frees them and the
  // kept storage.
  ~ControlArray() {
    if (form_ && !members_.empty()) {
      std::vector<Control*> controls;
      controls.reserve(members_.size());
      for (const auto& e : members_) controls.push_back(e.second.get());
      form_->RemoveControls(controls);
    }
    members_.clear();
    for (void* mem : spare_) ::operator delete(mem, sizeof(T));
  }

  const std::string& Name() const { return name_; }

  // Error 340 when there is no member of that index.
  T& operator[](int index) const { return *Find(index, true); }
  T& operator()(int index) const { return *Find(index, true); }
  bool Exists(int index) const { return Find(index, false) != nullptr; }

  // Loads a new member at run time: a copy of the design state of the
  // lowest member, not visible. Error 360 when the index is loaded.
  T& Load(int index) {
    if (Exists(index)) RaiseError(kErrObjectAlreadyLoaded);
    if (members_.empty()) RaiseError(kErrControlArrayElement, index);
    const T& model = *members_.front().second;
    T& m = Add(index, false);
    m.CopyDesignFrom(model);
    this->Bind(m, index);
    m.SetVisible(false);
    if (form_) form_->ControlCreated(m);
    return m;
  }
  // Unloads a member loaded at run time (error 362 for a design-time one,
  // 340 for a missing one).
  void Unload(int index) {
    auto it = std::find_if(members_.begin(), members_.end(),
                           [index](const auto& e) { return e.first == index; });
    if (it == members_.end()) RaiseError(kErrControlArrayElement, index);
    if (std::find(design_.begin(), design_.end(), index) != design_.end()) {
      RaiseError(kErrCantUnloadDesignControl);
    }
    members_.erase(it);
  }

  // Unloads every member loaded at run time, keeping the design-time ones:
  // what a loop of Unload calls does, in one pass.
  void UnloadLoaded() {
    auto gone = std::stable_partition(members_.begin(), members_.end(), [this](const auto& e) {
      return std::find(design_.begin(), design_.end(), e.first) != design_.end();
    });
    if (gone == members_.end()) return;
    if (form_) {
      std::vector<Control*> controls;
      controls.reserve(static_cast<size_t>(members_.end() - gone));
      for (auto it = gone; it != members_.end(); ++it) controls.push_back(it->second.get());
      form_->RemoveControls(controls);
    }
    // A window that redraws unloads and loads thousands of members at a
    // time; their storage is kept for the next Load rather than handed back.
    for (auto it = gone; it != members_.end(); ++it) {
      T* m = it->second.release();
      m->~T();
      spare_.push_back(m);
    }
    members_.erase(gone, members_.end());
  }

  int Count() const { return static_cast<int>(members_.size()); }
  int LBound() const { return members_.empty() ? 0 : members_.front().first; }
  int UBound() const { return members_.empty() ? -1 : members_.back().first; }

  // Iterates the members in index order.
  class iterator {
   public:
    using Inner = typename std::vector<std::pair<int, std::unique_ptr<T>>>::const_iterator;
    explicit iterator(Inner it) : it_(it) {}
    T& operator*() const { return *it_->second; }
    T* operator->() const { return it_->second.get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const iterator& o) const { return it_ == o.it_; }

   private:
    Inner it_;
  };
  iterator begin() const { return iterator(members_.begin()); }
  iterator end() const { return iterator(members_.end()); }

 private:
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  T& Add(int index, bool design) {
    auto pos = std::lower_bound(members_.begin(), members_.end(), index,
                                [](const auto& e, int i) { return e.first < i; });
    void* mem = nullptr;
    if (spare_.empty()) {
      mem = ::operator new(sizeof(T));
    } else {
      mem = spare_.back();
      spare_.pop_back();
    }
    std::unique_ptr<T> member;
    try {
      member.reset(new (mem) T(form_, name_, index));
    } catch (...) {
      spare_.push_back(mem);
      throw;
    }
    auto it = members_.emplace(pos, index, std::move(member));
    if (design) {
      design_.push_back(index);
      this->Bind(*it->second, index);
    }
    return *it->second;
  }
  T* Find(int index, bool raise) const {
    auto pos = std::lower_bound(members_.begin(), members_.end(), index,
                                [](const auto& e, int i) { return e.first < i; });
    if (pos != members_.end() && pos->first == index) return pos->second.get();
    if (raise) RaiseError(kErrControlArrayElement, index);
    return nullptr;
  }

  Form* form_;
  std::string name_;
  std::vector<std::pair<int, std::unique_ptr<T>>> members_;
  std::vector<int> design_;
  std::vector<void*> spare_;  // storage of unloaded members, for the next Load
};

}  // namespace ui
