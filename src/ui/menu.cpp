// Menu items and their tree.
#include "ui/menu.h"

#include <algorithm>

#include "ui/form.h"
#include "ui/utf8.h"

namespace ui {

// Keeps a tree of menu items in pointers that own nothing: an item points to its parent, and the
// parent lists it in display order. Both sides must change together, so SetParentMenu,
// CopyDesignFrom and the destructor first take the item out of its old place through Detach.
Menu::Menu(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

Menu::Menu(Form* form, std::string name, Menu& parent) : Control(form, std::move(name)) {
  SetParentMenu(&parent);
}

Menu::~Menu() {
  Detach();
  // The sub-items may live on; without this their own Detach would reach into a destroyed list.
  for (Menu* m : items_) m->parent_ = nullptr;
}

void Menu::Detach() {
  if (parent_) std::erase(parent_->items_, this);
  parent_ = nullptr;
}

void Menu::SetCaption(std::string v) {
  if (v == caption_) return;
  caption_ = std::move(v);
  Changed(Prop::Text);
}

std::string Menu::PlainCaption() const {
  return StripAccessKeys(caption_);
}

void Menu::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Changed(Prop::Value);
}

void Menu::SetShortcut(std::string v) {
  shortcut_ = std::move(v);
  Changed(Prop::Text);
}

void Menu::SetParentMenu(Menu* parent) {
  // Setting the same parent again keeps the item's place, where detaching and appending would move
  // it to the end.
  if (parent == parent_) return;
  Detach();
  parent_ = parent;
  if (parent_) parent_->items_.push_back(this);
  Changed(Prop::List);
}

Menu* Menu::FindItem(std::string_view caption) const {
  for (Menu* m : items_) {
    if (m->Visible() && !m->IsSeparator() && utf8::EqualNoCase(m->PlainCaption(), caption)) {
      return m;
    }
  }
  return nullptr;
}

bool Menu::Reachable() const {
  for (const Menu* m = this; m; m = m->parent_) {
    if (!m->Visible() || !m->Enabled()) return false;
  }
  return true;
}

void Menu::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  auto* o = dynamic_cast<const Menu*>(&other);
  if (!o) return;
  caption_ = o->caption_;
  checked_ = o->checked_;
  shortcut_ = o->shortcut_;
  Detach();
  if (Menu* p = o->parent_) {
    // After the last item of the same array, so that the array stays
    // together in the menu.
    auto pos = std::find(p->items_.begin(), p->items_.end(), o);
    while (pos != p->items_.end() && (*pos)->Name() == Name()) ++pos;
    // With items a(0), a(1), b and `other` being a(0), `pos` has stopped at b, so the copy lands
    // between a(1) and b.
    parent_ = p;
    p->items_.insert(pos, this);
  }
}

}  // namespace ui
