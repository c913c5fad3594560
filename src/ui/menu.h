// Menu items: a form's menu bar, its sub-menus and its pop-up menus.
//
// Each item is a control of the form (named as the program names it). A
// top-level item has no parent menu; the items of a sub-menu name their
// parent. A caption of "-" makes a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

class Menu : public Control {
 public:
  Menu(Form* form, std::string name, int index = -1);
  Menu(Form* form, std::string name, Menu& parent);
  ~Menu() override;
  std::string_view TypeName() const override { return "Menu"; }
  bool CanFocus() const override { return false; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v);
  // The caption without its access-key markers ("&File" reads "File").
  std::string PlainCaption() const;
  bool IsSeparator() const { return caption_ == "-"; }
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  // The shortcut shown beside the caption ("Ctrl+R", "F5"); the form's
  // code handles the key itself.
  const std::string& Shortcut() const { return shortcut_; }
  void SetShortcut(std::string v);

  Menu* ParentMenu() const { return parent_; }
  // Appends the item to `parent`'s items (nullptr: the menu bar).
  void SetParentMenu(Menu* parent);
  const std::vector<Menu*>& Items() const { return items_; }
  // The visible sub-item whose plain caption matches, ignoring case.
  Menu* FindItem(std::string_view caption) const;
  // Visible and enabled, and so are all its parents.
  bool Reachable() const;

  // Takes the parent of `other` and sits right after it there.
  void CopyDesignFrom(const Control& other) override;

 private:
  void Detach();
  std::string caption_;
  bool checked_ = false;
  std::string shortcut_;
  Menu* parent_ = nullptr;
  std::vector<Menu*> items_;
};

}  // namespace ui
