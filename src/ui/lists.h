// Combo boxes and list boxes.
//
// Both keep a list of texts with a number each (ItemData). A sorted list
// inserts new texts in order, ignoring letter case. Setting ListIndex from
// code fires Click as a user's choice does: a combo box fires it at every
// assignment of an entry, a list box only when the selection changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/editable_text.h"
#include "ui/list_entries.h"

namespace ui {

class ListControl : public Control {
 public:
  // Adds at `index` (-1: at the end, or in order when Sorted). Error 5 when
  // the index is beyond the end.
  void AddItem(std::string item, int index = -1);
  // Error 5 when the index does not exist.
  void RemoveItem(int index);
  void Clear();
  // Puts `entries` in place of every entry at once, as Clear and an AddItem
  // of each would (NewIndex as after Clear): a list filled aside while the
  // old one stays, which the drivers then show whole.
  void TakeEntries(ListEntries entries);
  // The texts of the entries as they stand (ListEntries::TextsShot).
  ListEntries::Shot TextsShot() const { return items_.TextsShot(); }
  // The text of an entry; "" outside the list.
  std::string List(int index) const;
  // The same text read in place, valid until the list changes.
  std::string_view ListView(int index) const;
  // Lists of many entries (a report's lines) are held compactly; this is
  // what their texts take.
  size_t TextBytes() const { return items_.BlockBytes(); }
  void SetList(int index, std::string text);  // error 381 outside the list
  int ListCount() const { return static_cast<int>(items_.size()); }
  int ListIndex() const { return listIndex_; }
  // -1 clears the selection; outside -1..ListCount-1 is error 380.
  virtual void SetListIndex(int index) = 0;
  // Error 381 outside the list.
  long ItemData(int index) const;
  void SetItemData(int index, long value);
  // The index of the entry added last (-1 after Clear).
  int NewIndex() const { return newIndex_; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int v);  // error 380 outside the list

  // The index of the entry whose text equals `text` ignoring letter case,
  // from `start` on; -1 when none.
  int FindExact(std::string_view text, int start = 0) const;
  // The first entry whose text starts with `prefix`, ignoring case; -1.
  int FindPrefix(std::string_view prefix, int start = 0) const;

  void CopyDesignFrom(const Control& other) override;

 protected:
  using Control::Control;
  void CheckIndex(int index, long error) const;
  // Called after an entry was inserted at or removed from `index`.
  virtual void ItemInserted(int index);
  virtual void ItemRemoved(int index);
  virtual void ItemsCleared();

  ListEntries items_;
  int listIndex_ = -1;
  int newIndex_ = -1;
  bool sorted_ = false;
  int topIndex_ = 0;
};

class ComboBox : public ListControl, public EditableText {
 public:
  ComboBox(Form* form, std::string name, int index = -1);
  std::string_view TypeName() const override { return "ComboBox"; }
  // As a text box: a locked list takes keys only when the program listens
  // for them.
  bool TakesKeys() const override { return !Locked() || KeyDown || KeyPress || KeyUp; }

  // 0 drop-down combo (editable text), 2 drop-down list (text from the list).
  int Style() const { return style_; }
  void SetStyle(int v);

  // An entry fires Click (even when it was already selected) and its text
  // becomes the combo's text; -1 clears both and fires nothing.
  void SetListIndex(int index) override;
  // Style 2 selects the entry of that text (Click) or raises error 383
  // "'Text' property is read-only" when there is none. Style 0 takes the text
  // (Change) and selects the entry of that text, if any.
  void SetText(std::string v);
  // Style 2 raises error 383; otherwise as setting Text to the text with the
  // selection replaced, the caret after the new part.
  void SetSelText(std::string_view v);

  // The width and height of the open list in pixels (0: as the box).
  int DropWidth() const { return dropWidth_; }
  void SetDropWidth(int pixels);
  int DropHeight() const { return dropHeight_; }
  void SetDropHeight(int pixels);

  Event<> Change;
  Event<> DropDown;

  // --- For drivers and test helpers ---
  // The user picks an entry from the open list (Click fires).
  void UserPick(int index);
  // The user's typing left this text in a Style 0 box: Change fires and no
  // entry is selected.
  void UserSetText(std::string v);
  // The user typed or pasted `v` over the selection (not in a list-only
  // combo, nor when Locked).
  void UserSetSelText(std::string_view v);
  // Types one character in a Style 0 box (backspace 8 deletes); in a Style 2
  // box a character selects the next entry starting with it.
  bool UserTypeChar(int keyAscii);

  void CopyDesignFrom(const Control& other) override;

 protected:
  void ItemRemoved(int index) override;
  void ItemsCleared() override;
  void EditChanged(Prop what) override { Changed(what); }

 private:
  int style_ = 0;
  int dropWidth_ = 0;
  int dropHeight_ = 0;
};

struct ListBoxArrayEvents;

class ListBox : public ListControl {
 public:
  ListBox(Form* form, std::string name, int index = -1);
  std::string_view TypeName() const override { return "ListBox"; }
  using ArrayEvents = ListBoxArrayEvents;

  // 0 plain, 1 check boxes (Selected is the check mark).
  int Style() const { return style_; }
  void SetStyle(int v);
  // 0 one entry, 1 simple (a click toggles), 2 extended.
  int MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(int v);

  // In a single-selection list the selected entry; in a multiple-selection
  // or check-box list the entry with the focus. A change fires Click.
  void SetListIndex(int index) override;
  // The text of the ListIndex entry.
  std::string Text() const { return List(listIndex_); }
  // Error 381 outside the list. In a single-selection list, selecting an
  // entry sets ListIndex (Click); in a multiple-selection list a change
  // fires Click; in a check-box list it fires ItemCheck.
  bool Selected(int index) const;
  void SetSelected(int index, bool v);
  int SelCount() const;
  // The horizontal scroll range in pixels (0: none).
  int HorizontalExtent() const { return horizontalExtent_; }
  void SetHorizontalExtent(int pixels);
  int Columns() const { return columns_; }
  void SetColumns(int v);
  // An entry wider than the list ends in "..." on screen, cut at a whole
  // character (it shows whole in its tooltip). Ours: for a list of free
  // texts; by default an entry is clipped at the list's edge, as entries
  // of tab-stopped columns need.
  bool CutToDots() const { return cutToDots_; }
  void SetCutToDots(bool v);

  Event<int> ItemCheck;  // Item
  Event<> Scroll;

  // --- For drivers and test helpers ---
  // The user clicks an entry: selects it, or toggles it in a simple
  // multiple-selection list, or toggles its check box in a check-box list
  // (ItemCheck, then Click).
  void UserClickItem(int index, int shift = 0);

  void CopyDesignFrom(const Control& other) override;

 private:
  bool MultipleSelection() const { return multiSelect_ != 0 || style_ == 1; }
  void TakeSingleSelection();
  int style_ = 0;
  int multiSelect_ = 0;
  int horizontalExtent_ = 0;
  int columns_ = 0;
  bool cutToDots_ = false;
};

}  // namespace ui
