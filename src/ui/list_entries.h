// The entries of a list box or combo box: their texts held compactly (a
// report viewer's list holds millions of lines), and their numbers
// (ItemData) and selection flags, which take memory only once some entry
// has one.
//
// The texts can be kept as they stand at no cost (Shot): a window that opens
// a modal one keeps what its lists show, to tell afterwards whether they
// show something else. The list and such a shot share the texts until the
// list next changes them, which then copies them first; a list emptied or
// filled anew (Clear, or entries filled aside and put in whole) copies
// nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vb/text_list.h"

namespace ui {

class ListEntries {
 public:
  size_t size() const { return texts_ ? texts_->size() : 0; }
  bool empty() const { return size() == 0; }

  // Valid until the list is cleared or changed.
  std::string_view Text(size_t i) const { return (*texts_)[i]; }
  long Data(size_t i) const { return data_.empty() ? 0 : data_[i]; }
  bool Selected(size_t i) const { return !selected_.empty() && selected_[i]; }

  // A new entry at `i` (0..size()), with no data and not selected.
  void Insert(size_t i, std::string_view text);
  void Erase(size_t i);
  void Clear();
  void SetText(size_t i, std::string_view text) { OwnTexts().Set(i, text); }
  void SetData(size_t i, long value);
  void SetSelected(size_t i, bool on);
  void ClearSelection() { std::vector<bool>().swap(selected_); }
  size_t SelectedCount() const;

  // Puts the entries in a stable order by `less` on their texts.
  template <class Less>
  void StableSort(Less less);

  // The bytes the blocks of texts take.
  size_t BlockBytes() const { return texts_ ? texts_->BlockBytes() : 0; }

  // The texts as they stand now, kept until the shot is let go whatever
  // the list does meanwhile; and whether two shots hold the same texts
  // (at no cost when the list has not changed them in between).
  using Shot = std::shared_ptr<const vb::TextList>;
  Shot TextsShot() const { return texts_; }
  static bool SameTexts(const Shot& a, const Shot& b);

 private:
  void Reorder(const std::vector<uint32_t>& order);
  // The texts to change: a list of their own when a shot shares them.
  vb::TextList& OwnTexts();

  std::shared_ptr<vb::TextList> texts_;  // null until filled, and after Clear
  std::vector<long> data_;      // empty while every entry's data is 0
  std::vector<bool> selected_;  // empty while no entry is selected
};

template <class Less>
void ListEntries::StableSort(Less less) {
  std::vector<uint32_t> order(size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return less(Text(a), Text(b)); });
  Reorder(order);
}

}  // namespace ui
