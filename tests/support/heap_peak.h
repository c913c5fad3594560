// The most heap memory held at once over a piece of work, as the
// AddressSanitizer allocator that every test program runs on sees it:
// malloc and new alike, SQLite's memory included, every thread's.
//
//   test::HeapPeak peak;
//   RunTheWork();
//   EXPECT_LT(peak.Bytes(), limit);
//
// The counting hooks are installed on first use and stay for the life of
// the process (the allocator cannot remove them); each costs an addition.
// Without the sanitizer's runtime, Available() is false and Bytes() 0.
#pragma once

#include <atomic>
#include <cstddef>

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*))
    __attribute__((weak));
size_t __sanitizer_get_allocated_size(const volatile void* p) __attribute__((weak));
int __sanitizer_get_ownership(const volatile void* p) __attribute__((weak));
}

namespace test {

class HeapPeak {
 public:
  HeapPeak() {
    static const bool installed = Install();
    (void)installed;
    base_ = held_.load();
    peak_.store(base_);
  }
  static bool Available() { return __sanitizer_install_malloc_and_free_hooks != nullptr; }
  // The most bytes held at once since the start, beyond those held then.
  size_t Bytes() const {
    const long long most = peak_.load() - base_;
    return most > 0 ? static_cast<size_t>(most) : 0;
  }

 private:
  static bool Install() {
    if (!Available()) return false;
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return true;
  }
  static void OnMalloc(const volatile void*, size_t size) {
    const long long now =
        held_.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long seen = peak_.load();
    while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
    }
  }
  // Called before the block is given back, while its size is still known.
  static void OnFree(const volatile void* p) {
    if (p && __sanitizer_get_ownership(p))
      held_.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
  }

  static inline std::atomic<long long> held_{0};
  static inline std::atomic<long long> peak_{0};
  long long base_ = 0;
};

}  // namespace test
