// The entries of a list. See list_entries.h.
#include "ui/list_entries.h"

#include "vb/mapped_memory.h"

namespace ui {

namespace {

// A list that let go of more than this gives the memory back to the system
// at once (a closed report viewer), not only to the next allocation.
constexpr size_t kTrimBytes = size_t{64} << 20;

template <class T>
void InsertAt(std::vector<T>& v, size_t i, T value) {
  if (!v.empty()) v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), value);
}

template <class T>
void EraseAt(std::vector<T>& v, size_t i) {
  if (!v.empty()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}

template <class T>
void Permute(std::vector<T>& v, const std::vector<uint32_t>& order) {
  if (v.empty()) return;
  std::vector<T> out(order.size());
  for (size_t i = 0; i < order.size(); ++i) out[i] = v[order[i]];
  v.swap(out);
}

}  // namespace

vb::TextList& ListEntries::OwnTexts() {
  if (!texts_) {
    texts_ = std::make_shared<vb::TextList>();
  } else if (texts_.use_count() > 1) {
    texts_ = std::make_shared<vb::TextList>(*texts_);
  }
  return *texts_;
}

bool ListEntries::SameTexts(const Shot& a, const Shot& b) {
  if (a == b) return true;
  const size_t n = a ? a->size() : 0;
  if (n != (b ? b->size() : 0)) return false;
  for (size_t i = 0; i < n; ++i)
    if ((*a)[i] != (*b)[i]) return false;
  return true;
}

void ListEntries::Insert(size_t i, std::string_view text) {
  OwnTexts().Insert(i, text);
  InsertAt(data_, i, 0L);
  InsertAt(selected_, i, false);
}

void ListEntries::Erase(size_t i) {
  OwnTexts().Erase(i);
  EraseAt(data_, i);
  EraseAt(selected_, i);
}

void ListEntries::Clear() {
  // The texts and their records go back to the system by themselves
  // (vb::TextList), unless a shot still holds them; the item data and
  // selection come from the heap.
  const size_t held = data_.capacity() * sizeof(long) + selected_.capacity() / 8;
  texts_.reset();
  std::vector<long>().swap(data_);
  std::vector<bool>().swap(selected_);
  if (held > kTrimBytes) vb::GiveBackFreeHeap(0);
}

void ListEntries::SetData(size_t i, long value) {
  if (data_.empty()) {
    if (value == 0) return;
    data_.assign(size(), 0);
  }
  data_[i] = value;
}

void ListEntries::SetSelected(size_t i, bool on) {
  if (selected_.empty()) {
    if (!on) return;
    selected_.assign(size(), false);
  }
  selected_[i] = on;
}

size_t ListEntries::SelectedCount() const {
  return static_cast<size_t>(std::count(selected_.begin(), selected_.end(), true));
}

void ListEntries::Reorder(const std::vector<uint32_t>& order) {
  if (texts_) OwnTexts().Reorder(order);
  Permute(data_, order);
  Permute(selected_, order);
}

}  // namespace ui
