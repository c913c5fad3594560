// Collection: the language's 1-based list of values with optional text keys
// (keys compare without regard to letter case).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace vb {

class Collection {
 public:
  // Adds at the end, or before/after a 1-based position. A key that is
  // already present raises error 457; a bad position error 5.
  void Add(Variant item, std::string_view key = {});
  void AddBefore(Variant item, long before, std::string_view key = {});
  void AddAfter(Variant item, long after, std::string_view key = {});
  long Count() const { return static_cast<long>(items_.size()); }
  // By 1-based position (error 9 when out of range) or by key (error 5 when
  // missing), as the language's Collection raises them.
  const Variant& Item(long index) const;
  const Variant& Item(std::string_view key) const;
  Variant& Item(long index);
  bool Exists(std::string_view key) const;
  void Remove(long index);  // same errors as Item
  void Remove(std::string_view key);
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  struct Entry {
    Variant value;
    std::string key;
  };

 private:
  std::vector<Entry> items_;
  long FindKey(std::string_view key) const;  // 0-based, -1 when absent
};

}  // namespace vb
