// Combo boxes and list boxes.
#include "ui/lists.h"

#include <algorithm>

#include "ui/constants.h"
#include "ui/errors.h"
#include "ui/input.h"
#include "ui/utf8.h"
#include "vb/error.h"

namespace ui {

// --- ListControl ---

void ListControl::CheckIndex(int index, long error) const {
  // Keeps the entries of combo and list boxes in step with the chosen index, the text and the
  // selection flags. ListControl changes the entries first, then calls ItemInserted, ItemRemoved
  // or ItemsCleared to correct the chosen index, and reports through Changed last. A combo box
  // also holds the text it shows, while a list box that takes several entries keeps flags in the
  // entries beside the index. Setters raise an error on a bad value, whereas the User methods
  // ignore input the control does not accept and call UserEdits before they change a value.
  // Handlers fired along the way may see the control between two steps, so the order of the
  // assignments matters.
  if (index < 0 || index >= ListCount()) RaiseError(error);
}

// An index of -1 asks for the default place: the end, or the sorted place in a sorted list. An
// index given outright is used as it stands, even when the list is sorted.
void ListControl::AddItem(std::string item, int index) {
  if (index < -1 || index > ListCount()) RaiseError(vb::kErrInvalidCall);
  if (index == -1) {
    if (sorted_) {
      // After the entries that sort before or equal to it.
      int lo = 0, hi = ListCount();
      // Halves the range until lo is the first entry that sorts after the item. For "b" in "a",
      // "B", "b", "c" it looks at 2 and then 3 and ends at 3, behind both equal entries. This
      // relies on the entries already being in order.
      while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (utf8::CompareNoCase(item, items_.Text(static_cast<size_t>(mid))) < 0) {
          hi = mid;
        } else {
          lo = mid + 1;
        }
      }
      index = lo;
    } else {
      index = ListCount();
    }
  }
  items_.Insert(static_cast<size_t>(index), item);
  newIndex_ = index;
  // Comes after the insertion, so that the chosen index follows its entry before anyone hears of
  // the change.
  ItemInserted(index);
  Changed(Prop::List);
}

void ListControl::RemoveItem(int index) {
  CheckIndex(index, vb::kErrInvalidCall);
  items_.Erase(static_cast<size_t>(index));
  // Forgets the newest entry if it is the one removed, else moves its index down with it: 4
  // becomes 3 when entry 2 goes. The -1 set here cannot meet the next condition, since index is at
  // least 0.
  if (newIndex_ == index) newIndex_ = -1;
  if (newIndex_ > index) --newIndex_;
  ItemRemoved(index);
  // Brings the first visible entry back into range when the end of the list was removed; an empty
  // list gets 0.
  if (topIndex_ >= ListCount()) topIndex_ = std::max(0, ListCount() - 1);
  Changed(Prop::List);
}

void ListControl::Clear() {
  items_.Clear();
  newIndex_ = -1;
  topIndex_ = 0;
  ItemsCleared();
  Changed(Prop::List);
}

// Replaces all entries at once, with one sort and one Changed instead of one for each entry. The
// item data and selection flags that come with the entries move with them in the sort.
void ListControl::TakeEntries(ListEntries entries) {
  items_ = std::move(entries);
  if (sorted_) {
    items_.StableSort(
        [](std::string_view a, std::string_view b) { return utf8::CompareNoCase(a, b) < 0; });
  }
  newIndex_ = -1;
  topIndex_ = 0;
  // The old chosen index referred to the entries just replaced, so it is dropped as after Clear.
  ItemsCleared();
  Changed(Prop::List);
}

// Gives an empty string for an index out of range, where ItemData and SetList raise an error.
std::string ListControl::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return std::string(items_.Text(static_cast<size_t>(index)));
}

// The view points into the list's own texts, so it must not be kept past the next change to the
// list.
std::string_view ListControl::ListView(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return items_.Text(static_cast<size_t>(index));
}

// Changes the text in place: the entry keeps its index, and no sort follows.
void ListControl::SetList(int index, std::string text) {
  CheckIndex(index, kErrInvalidPropertyIndex);
  items_.SetText(static_cast<size_t>(index), text);
  Changed(Prop::List);
}

long ListControl::ItemData(int index) const {
  CheckIndex(index, kErrInvalidPropertyIndex);
  return items_.Data(static_cast<size_t>(index));
}

void ListControl::SetItemData(int index, long value) {
  CheckIndex(index, kErrInvalidPropertyIndex);
  items_.SetData(static_cast<size_t>(index), value);
}

// Turning sorting off leaves the entries in their present order; later additions without an index
// then go to the end.
void ListControl::SetSorted(bool v) {
  sorted_ = v;
  if (v) {
    items_.StableSort(
        [](std::string_view a, std::string_view b) { return utf8::CompareNoCase(a, b) < 0; });
    Changed(Prop::List);
  }
}

void ListControl::SetTopIndex(int v) {
  // 0 is allowed even in an empty list, where every other value is out of range.
  if (v < 0 || (v >= ListCount() && v != 0)) RaiseError(kErrInvalidPropertyValue);
  topIndex_ = v;
  Changed(Prop::Selection);
}

// Looks through the entries in turn, ignoring case, and gives the first match or -1. A negative
// start counts as 0, and one past the end finds nothing.
int ListControl::FindExact(std::string_view text, int start) const {
  for (int i = std::max(0, start); i < ListCount(); ++i) {
    if (utf8::EqualNoCase(items_.Text(static_cast<size_t>(i)), text)) return i;
  }
  return -1;
}

int ListControl::FindPrefix(std::string_view prefix, int start) const {
  for (int i = std::max(0, start); i < ListCount(); ++i) {
    if (utf8::StartsWithNoCase(items_.Text(static_cast<size_t>(i)), prefix)) return i;
  }
  return -1;
}

void ListControl::ItemInserted(int index) {
  // An entry put in at or before the chosen one pushes it down: chosen 2 becomes 3 on an insertion
  // at 2. With nothing chosen, -1 stays below any index.
  if (listIndex_ >= index) ++listIndex_;
}

void ListControl::ItemRemoved(int index) {
  if (listIndex_ == index) {
    listIndex_ = -1;
  } else if (listIndex_ > index) {
    --listIndex_;
  }
}

void ListControl::ItemsCleared() {
  listIndex_ = -1;
}

void ListControl::CopyDesignFrom(const Control& other) {
  Control::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const ListControl*>(&other)) {
    // The copy shares the texts with the original until one of the two changes them, when
    // ListEntries gives the changing one its own.
    items_ = o->items_;
    sorted_ = o->sorted_;
    // What was chosen or selected in the original is not part of the design, so the copy starts
    // with neither.
    listIndex_ = -1;
    items_.ClearSelection();
  }
}

// --- ComboBox ---

ComboBox::ComboBox(Form* form, std::string name, int index)
    : ListControl(form, std::move(name), index) {
  SetBackColor(0x80000005);
  SetForeColor(0x80000008);
}

void ComboBox::SetStyle(int v) {
  if (v < 0 || v > 2) RaiseError(kErrInvalidPropertyValue);
  style_ = v;
  Changed(Prop::Other);
}

// Takes the entry's text as the combo's text and fires Click even when the index is the one
// already chosen. -1 empties the text and fires no Click.
void ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) RaiseError(kErrInvalidPropertyValue);
  const std::string before = text_;
  listIndex_ = index;
  text_ = index < 0 ? std::string() : std::string(items_.Text(static_cast<size_t>(index)));
  selStart_ = 0;
  // The new text is selected whole, except in style 2, whose text cannot be edited.
  selLength_ = style_ == 2 ? 0 : utf8::Length(text_);
  Changed(Prop::Selection);
  if (text_ != before) Changed(Prop::Text);
  if (index >= 0) Fire(Click);
}

// In style 2 the text must match an entry, ignoring case, and setting it is the same as choosing
// that entry: with "Red" in the list, "red" shows "Red" and fires Click, not Change. In the other
// styles the text stays as given, the index follows the match or becomes -1, and Change fires if
// the text differs.
void ComboBox::SetText(std::string v) {
  int match = FindExact(v);
  if (style_ == 2) {
    if (match < 0) RaiseError(kErrTextReadOnly);
    SetListIndex(match);
    return;
  }
  listIndex_ = match;
  Changed(Prop::Selection);
  if (v == text_) return;
  text_ = std::move(v);
  selStart_ = 0;
  selLength_ = 0;
  Changed(Prop::Text);
  Fire(Change);
}

void ComboBox::SetSelText(std::string_view v) {
  if (style_ == 2) RaiseError(kErrTextReadOnly);
  std::string next = Spliced(v);
  // Worked out before SetText, which puts the caret back to 0 when the text changes. With the
  // selection starting at 1 and three characters put in, the caret ends at 4.
  int caret = selStart_ + utf8::Length(v);
  SetText(std::move(next));
  selStart_ = caret;
  selLength_ = 0;
}

void ComboBox::SetDropWidth(int pixels) {
  if (pixels < 0) RaiseError(kErrInvalidPropertyValue);
  dropWidth_ = pixels;
  Changed(Prop::Other);
}

void ComboBox::SetDropHeight(int pixels) {
  if (pixels < 0) RaiseError(kErrInvalidPropertyValue);
  dropHeight_ = pixels;
  Changed(Prop::Other);
}

void ComboBox::UserPick(int index) {
  if (!AcceptsInput(*this)) return;
  if (index < 0 || index >= ListCount() || locked_) return;
  // Picking the entry already chosen is no edit by the user, but SetListIndex still runs and fires
  // Click.
  if (index != listIndex_) UserEdits();
  SetListIndex(index);
}

// Differs from SetText in that the index becomes -1 even if the text equals an entry, and the
// caret goes to the end.
void ComboBox::UserSetText(std::string v) {
  if (!AcceptsInput(*this)) return;
  if (style_ == 2 || locked_ || v == text_) return;
  UserEdits();
  text_ = std::move(v);
  listIndex_ = -1;
  selStart_ = utf8::Length(text_);
  selLength_ = 0;
  Changed(Prop::Text);
  Fire(Change);
}

void ComboBox::UserSetSelText(std::string_view v) {
  // Style 2 and a locked box are turned away here, so the user's input does not reach the error
  // SetSelText raises for style 2.
  if (!AcceptsInput(*this) || style_ == 2 || locked_) return;
  UserEdits();
  SetSelText(v);
}

// Returns true when the key was used. In style 2 a character chooses the next entry starting with
// it; in the other styles it edits the text at the caret.
bool ComboBox::UserTypeChar(int keyAscii) {
  if (!AcceptsInput(*this)) return false;
  if (locked_ || keyAscii <= 0) return false;
  if (style_ == 2) {
    if (keyAscii < 32) return false;
    const std::string key = utf8::FromKey(keyAscii);
    // The search starts after the chosen entry and goes round to the top. With "Blue", "Black",
    // "Red" and the first chosen, one B goes to "Black" and the next B back to "Blue".
    int found = FindPrefix(key, listIndex_ + 1);
    if (found < 0) found = FindPrefix(key, 0);
    if (found < 0 || found == listIndex_) return false;
    UserEdits();
    SetListIndex(found);
    return true;
  }
  std::string next = text_;
  // selStart_ and selLength_ count characters while substr counts bytes, so both ends are
  // converted before the text is cut.
  size_t a = utf8::Offset(text_, selStart_);
  size_t b = utf8::Offset(text_, selStart_ + selLength_);
  int caret = selStart_;
  if (keyAscii == vbKeyBack) {
    // Without a selection, backspace takes the character before the caret: "abc" with the caret at
    // 2 becomes "ac" with the caret at 1. With a selection, it removes just that and the caret
    // stays at its start.
    if (a == b) {
      if (selStart_ == 0) return false;
      a = utf8::Offset(text_, selStart_ - 1);
      --caret;
    }
    next = text_.substr(0, a) + text_.substr(b);
  } else if (keyAscii >= 32) {
    std::string ch = utf8::FromKey(keyAscii);
    next = text_.substr(0, a) + ch + text_.substr(b);
    ++caret;
  } else {
    return false;
  }
  UserSetText(std::move(next));
  // UserSetText leaves the caret at the end of the text, so its place is set again afterwards. A
  // Change handler runs before this line.
  selStart_ = caret;
  return true;
}

void ComboBox::ItemRemoved(int index) {
  // Must be read before the base method runs, which sets the index to -1 when this entry goes.
  const bool wasSelected = listIndex_ == index;
  ListControl::ItemRemoved(index);
  // In style 2 the text belongs to the removed entry and goes with it; in the other styles it
  // stays.
  if (wasSelected && style_ == 2) {
    text_.clear();
    Changed(Prop::Text);
  }
}

void ComboBox::ItemsCleared() {
  ListControl::ItemsCleared();
  // Emptying the list clears the text in every style. The driver side hears of it through Changed,
  // but no Change event fires.
  if (!text_.empty()) {
    text_.clear();
    selStart_ = selLength_ = 0;
    Changed(Prop::Text);
  }
}

void ComboBox::CopyDesignFrom(const Control& other) {
  ListControl::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const ComboBox*>(&other)) {
    style_ = o->style_;
    // The copy has no chosen entry, so a style 2 box starts with no text either; the other styles
    // take the original's.
    text_ = o->style_ == 2 ? std::string() : o->text_;
    locked_ = o->locked_;
    dropWidth_ = o->dropWidth_;
    dropHeight_ = o->dropHeight_;
    Change = o->Change.handler();
    DropDown = o->DropDown.handler();
  }
}

// --- ListBox ---

ListBox::ListBox(Form* form, std::string name, int index)
    : ListControl(form, std::move(name), index) {
  SetBackColor(0x80000005);
  SetForeColor(0x80000008);
}

void ListBox::SetStyle(int v) {
  if (v < 0 || v > 1) RaiseError(kErrInvalidPropertyValue);
  // Read before the style changes: a list that already took several entries keeps its flags, and
  // one that starts to do so takes over its single choice.
  const bool multiple = MultipleSelection();
  style_ = v;
  if (!multiple) TakeSingleSelection();
  Changed(Prop::Other);
}

void ListBox::SetMultiSelect(int v) {
  if (v < 0 || v > 2) RaiseError(kErrInvalidPropertyValue);
  const bool multiple = MultipleSelection();
  multiSelect_ = v;
  if (!multiple) TakeSingleSelection();
  Changed(Prop::Other);
}

// A list that starts taking several entries starts with the one it had.
void ListBox::TakeSingleSelection() {
  if (!MultipleSelection()) return;
  // Flags may be left from an earlier time when the list took several entries, so they are cleared
  // before the chosen one is set.
  items_.ClearSelection();
  if (listIndex_ >= 0) items_.SetSelected(static_cast<size_t>(listIndex_), true);
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) RaiseError(kErrInvalidPropertyValue);
  // Choosing the same entry again does nothing, unlike in ComboBox; any real change, to -1 too,
  // fires Click.
  if (index == listIndex_) return;
  listIndex_ = index;
  Changed(Prop::Selection);
  Fire(Click);
}

bool ListBox::Selected(int index) const {
  CheckIndex(index, kErrInvalidPropertyIndex);
  // A list that takes one entry answers from the chosen index, since its flags are not kept up to
  // date in that state.
  if (!MultipleSelection()) return index == listIndex_;
  return items_.Selected(static_cast<size_t>(index));
}

void ListBox::SetSelected(int index, bool v) {
  CheckIndex(index, kErrInvalidPropertyIndex);
  if (!MultipleSelection()) {
    if (v) {
      SetListIndex(index);
    } else if (index == listIndex_) {
      // Unselecting the chosen entry leaves none chosen; unselecting any other changes nothing.
      SetListIndex(-1);
    }
    return;
  }
  if (items_.Selected(static_cast<size_t>(index)) == v) return;
  items_.SetSelected(static_cast<size_t>(index), v);
  Changed(Prop::Selection);
  // A list of style 1 reports the changed tick with its index, the others a plain Click. The
  // chosen index does not move in either case.
  if (style_ == 1) {
    Fire(ItemCheck, index);
  } else {
    Fire(Click);
  }
}

int ListBox::SelCount() const {
  if (!MultipleSelection()) return listIndex_ >= 0 ? 1 : 0;
  return static_cast<int>(items_.SelectedCount());
}

void ListBox::SetHorizontalExtent(int pixels) {
  if (pixels < 0) RaiseError(kErrInvalidPropertyValue);
  horizontalExtent_ = pixels;
  Changed(Prop::Other);
}

void ListBox::SetColumns(int v) {
  if (v < 0) RaiseError(kErrInvalidPropertyValue);
  columns_ = v;
  Changed(Prop::Other);
}

void ListBox::SetCutToDots(bool v) {
  cutToDots_ = v;
  Changed(Prop::Other);
}

// Style 1 toggles the entry's tick, a plain list moves its choice, and the rest change the flags
// by mode and Ctrl key.
void ListBox::UserClickItem(int index, int shift) {
  if (!AcceptsInput(*this)) return;
  if (index < 0 || index >= ListCount()) return;
  // Ticking an entry, or choosing entries of a list that takes several,
  // is a value the user gives; moving through a plain list is not.
  if (style_ == 1) {
    UserEdits();
    items_.SetSelected(static_cast<size_t>(index), !items_.Selected(static_cast<size_t>(index)));
    Changed(Prop::Selection);
    // ItemCheck fires before the chosen index moves, so its handler finds the clicked entry in the
    // argument and not yet in the index.
    Fire(ItemCheck, index);
    listIndex_ = index;
    Fire(Click);
    return;
  }
  if (multiSelect_ == 0) {
    if (index == listIndex_) return;
    SetListIndex(index);
    return;
  }
  UserEdits();
  const auto at = static_cast<size_t>(index);
  // In mode 1 every click toggles its entry; in mode 2 Ctrl is needed for that. With 1 and 3
  // selected in mode 2, a plain click on 5 leaves just 5, while Ctrl and a click on 3 leave just
  // 1.
  if (multiSelect_ == 1 || (shift & vbCtrlMask)) {
    items_.SetSelected(at, !items_.Selected(at));
  } else {
    items_.ClearSelection();
    items_.SetSelected(at, true);
  }
  // The index follows the click even when the click took the entry out of the selection.
  listIndex_ = index;
  Changed(Prop::Selection);
  Fire(Click);
}

void ListBox::CopyDesignFrom(const Control& other) {
  ListControl::CopyDesignFrom(other);
  if (auto* o = dynamic_cast<const ListBox*>(&other)) {
    // Set directly and not through SetStyle and SetMultiSelect: the base has just cleared the
    // choice and the flags, so there is no single selection to carry over.
    style_ = o->style_;
    multiSelect_ = o->multiSelect_;
    horizontalExtent_ = o->horizontalExtent_;
    columns_ = o->columns_;
    cutToDots_ = o->cutToDots_;
    ItemCheck = o->ItemCheck.handler();
    Scroll = o->Scroll.handler();
  }
}

}  // namespace ui
