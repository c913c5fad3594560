// A list of texts held compactly.
//
// A report holds millions of lines; an object per text (a string with its
// own allocation) costs several times the text itself. Here the texts stand
// one after another in large blocks that never move, and each is a record
// of 12 bytes saying where it is. A text read in place stays valid until
// the list is cleared or compacted: a text removed or changed may leave its
// old bytes in a block until enough such bytes make the blocks worth
// rewriting.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vb/mapped_memory.h"

namespace vb {

class TextList {
 public:
  TextList() = default;
  ~TextList();
  TextList(const TextList& other);
  TextList& operator=(const TextList& other);
  TextList(TextList&&) noexcept = default;
  TextList& operator=(TextList&&) noexcept = default;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view operator[](size_t i) const;

  void push_back(std::string_view text) { entries_.push_back(Store(text)); }
  // A new text at `i` (0..size()).
  void Insert(size_t i, std::string_view text);
  void Erase(size_t i);
  void Set(size_t i, std::string_view text);
  // Empties the list and gives its memory back at once (between its
  // blocks, long work has its events: vb::BetweenPieces).
  void Clear();
  // Puts the texts in the order `order` gives: order[k] is the place before
  // of the text that comes k-th.
  void Reorder(const std::vector<uint32_t>& order);

  // The bytes the blocks of texts take.
  size_t BlockBytes() const;

 private:
  struct Entry {
    uint32_t block = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
  };
  // Blocks of their own mappings: a list of a million lines emptied
  // leaves nothing behind in the allocator's heap.
  struct Block {
    MappedBytes bytes;
    size_t capacity = 0;
    size_t used = 0;
  };

  Entry Store(std::string_view text);
  void CompactIfWasteful();

  // A list of millions grows without copying its records and without room
  // kept for as many again, and gives them back to the system at once when
  // cleared.
  MappedVector<Entry> entries_;
  std::vector<Block> blocks_;
  size_t filling_ = SIZE_MAX;  // the block small texts go into
  size_t stored_ = 0;          // bytes of texts in the blocks
  size_t dead_ = 0;            // of which no entry uses any more
};

}  // namespace vb
