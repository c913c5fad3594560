// Pieces of memory mapped on their own (mapped_memory.h).
#include "vb/mapped_memory.h"

#include <sys/mman.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <new>

namespace vb {

// Wraps anonymous memory mappings, a process-wide hook and heap trimming; a piece must be unmapped
// or remapped with the size it was last given.
void* MapPiece(size_t bytes) {
  // mmap refuses a length of zero, so an empty piece takes one byte, here and in the calls below.
  void* p = mmap(nullptr, bytes ? bytes : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                 -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void UnmapPiece(void* piece, size_t bytes) noexcept {
  if (piece) munmap(piece, bytes ? bytes : 1);
}

void* RemapPiece(void* piece, size_t had, size_t bytes) {
  if (!piece) return MapPiece(bytes);
  // The piece may move, so old pointers into it are invalid after success.
  void* p = mremap(piece, had ? had : 1, bytes ? bytes : 1, MREMAP_MAYMOVE);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

namespace {
std::atomic<void (*)() noexcept> gBetween{nullptr};
}  // namespace

void SetBetweenPieces(void (*between)() noexcept) {
  gBetween.store(between);
}

void BetweenPieces() noexcept {
  if (auto* between = gBetween.load(std::memory_order_relaxed)) between();
}

void GiveBackFreeHeap(size_t atLeast) noexcept {
#ifdef __GLIBC__
  if (mallinfo2().fordblks > atLeast) malloc_trim(0);
#else
  (void)atLeast;
#endif
}

}  // namespace vb
