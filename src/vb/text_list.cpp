// A list of texts held compactly. See text_list.h.
#include "vb/text_list.h"

#include <cstring>
#include <limits>

#include "vb/error.h"

namespace vb {

namespace {

// Texts go into blocks of this size; a text longer than a quarter of it
// gets a block of its own, so that no block is left mostly empty. A list
// that has grown large takes larger blocks, up to kLargestBlock, so that a
// report of millions of lines is a few dozen mappings.
constexpr size_t kBlockBytes = size_t{1} << 18;
constexpr size_t kLargestBlock = size_t{8} << 20;
// The blocks are rewritten once the texts no entry uses are more than
// those in use, and more than this.
constexpr size_t kWasteBytes = size_t{1} << 20;

}  // namespace

TextList::TextList(const TextList& other) {
  *this = other;
}

TextList& TextList::operator=(const TextList& other) {
  if (this == &other) return *this;
  TextList copy;
  for (size_t i = 0; i < other.size(); ++i) copy.entries_.push_back(copy.Store(other[i]));
  *this = std::move(copy);
  return *this;
}

std::string_view TextList::operator[](size_t i) const {
  const Entry& e = entries_[i];
  if (e.size == 0) return {};
  return std::string_view(blocks_[e.block].bytes.get() + e.offset, e.size);
}

TextList::Entry TextList::Store(std::string_view text) {
  Entry e;
  if (text.empty()) return e;
  if (text.size() > std::numeric_limits<uint32_t>::max()) throw Error(kErrOutOfMemory);
  e.size = static_cast<uint32_t>(text.size());
  const bool large = text.size() > kBlockBytes / 4;
  const bool fits = filling_ < blocks_.size() &&
                    blocks_[filling_].capacity - blocks_[filling_].used >= text.size();
  size_t into = filling_;
  if (large || !fits) {
    // A large text gets a block of its own; the block being filled goes on
    // taking the small ones.
    Block b;
    b.capacity = large ? text.size() : std::clamp(stored_ / 4 / kBlockBytes * kBlockBytes,
                                                  kBlockBytes, kLargestBlock);
    b.bytes = MappedBytes(b.capacity);
    blocks_.push_back(std::move(b));
    into = blocks_.size() - 1;
    if (!large) filling_ = into;
  }
  Block& block = blocks_[into];
  e.block = static_cast<uint32_t>(into);
  e.offset = static_cast<uint32_t>(block.used);
  std::memcpy(block.bytes.get() + block.used, text.data(), text.size());
  block.used += text.size();
  stored_ += text.size();
  return e;
}

void TextList::Insert(size_t i, std::string_view text) {
  const Entry e = Store(text);
  entries_.insert(i, e);
}

void TextList::Erase(size_t i) {
  dead_ += entries_[i].size;
  entries_.erase(i);
  if (entries_.empty()) {
    Clear();
  } else {
    CompactIfWasteful();
  }
}

void TextList::Set(size_t i, std::string_view text) {
  Entry& e = entries_[i];
  if (text.size() <= e.size && e.size > 0) {
    // In place: the rest of the old text is no entry's any more.
    std::memcpy(blocks_[e.block].bytes.get() + e.offset, text.data(), text.size());
    dead_ += e.size - text.size();
    e.size = static_cast<uint32_t>(text.size());
  } else {
    const Entry stored = Store(text);
    dead_ += entries_[i].size;
    entries_[i] = stored;
  }
  CompactIfWasteful();
}

TextList::~TextList() {
  Clear();
}

void TextList::Clear() {
  // Swapped with empty ones, so that the memory goes now, not at the next
  // fill; a block at a time, so that long work has its events between.
  MappedVector<Entry>().Swap(entries_);
  while (!blocks_.empty()) {
    blocks_.pop_back();
    BetweenPieces();
  }
  std::vector<Block>().swap(blocks_);
  filling_ = SIZE_MAX;
  stored_ = dead_ = 0;
}

void TextList::Reorder(const std::vector<uint32_t>& order) {
  MappedVector<Entry> entries;
  for (const uint32_t from : order) entries.push_back(entries_[from]);
  entries_.Swap(entries);
}

size_t TextList::BlockBytes() const {
  size_t bytes = 0;
  for (const Block& b : blocks_) bytes += b.capacity;
  return bytes;
}

void TextList::CompactIfWasteful() {
  if (dead_ <= kWasteBytes || dead_ <= stored_ - dead_) return;
  TextList copy(*this);
  *this = std::move(copy);
}

}  // namespace vb
