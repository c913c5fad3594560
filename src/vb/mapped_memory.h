// Memory for the large stores that fill and empty as a whole (the rows of a
// recordset, the texts of a report's list), taken from the system in pieces
// of their own and given straight back when they are freed.
//
// From the allocator's heap, the hundreds of megabytes a report over a
// whole history reads would stay with the process after it: a few small
// allocations made meanwhile end up above them, and the heap only shrinks
// from its top. A piece mapped on its own goes back to the system at once;
// its cost is a page fault per page on first use, which fresh memory from
// the heap costs as well.
#pragma once

#include <cstddef>
#include <memory>

namespace vb {

// `bytes` of zeroed memory of its own (rounded up to whole pages); throws
// std::bad_alloc when the system has none.
void* MapPiece(size_t bytes);
// Gives a piece of MapPiece back; nullptr does nothing.
void UnmapPiece(void* piece, size_t bytes) noexcept;

// An owned array of bytes of its own mapping.
class MappedBytes {
 public:
  MappedBytes() = default;
  explicit MappedBytes(size_t bytes) : bytes_(static_cast<char*>(MapPiece(bytes))), size_(bytes) {}
  MappedBytes(MappedBytes&& o) noexcept : bytes_(o.bytes_), size_(o.size_) {
    o.bytes_ = nullptr;
    o.size_ = 0;
  }
  MappedBytes& operator=(MappedBytes&& o) noexcept {
    if (this != &o) {
      UnmapPiece(bytes_, size_);
      bytes_ = o.bytes_;
      size_ = o.size_;
      o.bytes_ = nullptr;
      o.size_ = 0;
    }
    return *this;
  }
  ~MappedBytes() { UnmapPiece(bytes_, size_); }
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;

  char* get() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  char* bytes_ = nullptr;
  size_t size_ = 0;
};

}  // namespace vb
