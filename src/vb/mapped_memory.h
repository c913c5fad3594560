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

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace vb {

// `bytes` of zeroed memory of its own (rounded up to whole pages); throws
// std::bad_alloc when the system has none.
void* MapPiece(size_t bytes);
// Gives a piece of MapPiece back; nullptr does nothing.
void UnmapPiece(void* piece, size_t bytes) noexcept;
// A piece of `bytes` that holds what the first `had` bytes of `piece` held
// (moved there by the system, not copied); nullptr maps a new one. Throws
// std::bad_alloc when the system has no room, leaving `piece` as it was.
void* RemapPiece(void* piece, size_t had, size_t bytes);

// Between the pieces of a large store given back: hundreds of megabytes
// take the system a while to take back, and long work running on this
// thread (ui::BusyWork) has its windows' events between them. `between` is
// what the database layer installs for that (it asks whether long work
// runs); BetweenPieces does nothing until it is set.
void SetBetweenPieces(void (*between)() noexcept);
void BetweenPieces() noexcept;

// Gives the heap's free pages back to the system when it holds more than
// `atLeast` bytes free: after a long work whose many small allocations
// (cells, strings, rows of a statement) are freed, the heap keeps them
// otherwise, since it only shrinks from its top. A few milliseconds.
void GiveBackFreeHeap(size_t atLeast) noexcept;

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

// A vector of plain records (copied as bytes) held in one mapping of its
// own: it grows without copying its records (the system moves their pages)
// and without room kept for as many again, and gives its memory back to the
// system when cleared or destroyed. For the millions of records of a long
// list.
template <class T>
class MappedVector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  MappedVector() = default;
  MappedVector(MappedVector&& o) noexcept { Swap(o); }
  MappedVector& operator=(MappedVector&& o) noexcept {
    MappedVector(std::move(o)).Swap(*this);
    return *this;
  }
  ~MappedVector() { UnmapPiece(data_, capacity_ * sizeof(T)); }
  MappedVector(const MappedVector&) = delete;
  MappedVector& operator=(const MappedVector&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

  void push_back(const T& v) { insert(size_, v); }
  void insert(size_t at, const T& v) {
    if (size_ == capacity_) Grow();
    std::memmove(data_ + at + 1, data_ + at, (size_ - at) * sizeof(T));
    data_[at] = v;
    ++size_;
  }
  void erase(size_t at) {
    std::memmove(data_ + at, data_ + at + 1, (size_ - at - 1) * sizeof(T));
    --size_;
  }
  void Swap(MappedVector& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
  }

 private:
  // A page's worth at first, then a quarter more each time.
  void Grow() {
    const size_t page = 4096 / sizeof(T) + 1;
    const size_t capacity = std::max(page, capacity_ + capacity_ / 4);
    data_ = static_cast<T*>(
        RemapPiece(data_, capacity_ * sizeof(T), capacity * sizeof(T)));
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace vb
